// The edit tests' descendant and fixture (EditTestSupport.h).
#include "EditTestSupport.h"

#include "platform/wm/Caret.h"

#include <algorithm>

namespace bases_test {

// Draws and measures the text of a concrete edit for the tests, and sets up the form they run it
// on. DrawText, SetCaret and CalcMousePos share one rule: a position is 1-based, and its x is the
// left of the text rectangle, less the scroll offset, plus the width of the text before it. A
// change to one must be made in the others, or caret, selection and clicks drift apart. On the
// fixture's side ShowEdits comes first, since a, b and c are null until then, and the events of
// the edits go into the shared log.
void TTestEdit::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Bevel",    "Font",      "ParentFont",    "Enabled",       "TabOrder",          "TabStop",
                "Text",     "MaxLength", "ReadOnly",      "HideSelection", "AutoSelect",        "TabOnEnter",
                "CharCase", "Caret",     "HighlightBack", "HighlightText", "FocusOnMouseAbove", "Flat",
                "OnChange", "OnKeyDown", "OnKeyPress",    "OnKeyUp",       "OnEnter",           "OnExit"});
}

// Draws counts only the calls that get past the first check, so calls during an update or without
// a window handle leave it unchanged.
void TTestEdit::DrawText(int) {
    if (IsUpdating() || !HandleAllocated()) return;
    ++Draws;
    // Read before Disable, so that the end of the method enables only a caret that was showing.
    const bool shown = Caret()->Shown();
    Caret()->Disable();
    TCanvas* c = TargetCanvas();
    c->Font()->Assign(GetFont());
    RepaintBack(PaintRect());
    const gdi::TRect r = TextRect();
    const std::string& text = Model().Text();
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(Enabled() ? GetFont()->Color() : gdi::clGrayText);
    c->TextOut(r.Left - ScrollOffset(), r.Top, text);
    // The selected part is painted over the plain text already drawn. With 6-pixel characters,
    // SelStart 3 and SelLength 2, x1 is left + 12 and x2 is left + 24, cut at the right edge of
    // the text rectangle.
    if (SelLength() != 0 && !SelectionHidden() && SelStart() <= GetLength()) {
        const int left = r.Left - ScrollOffset();
        const int x1 = left + RowWidth(Copy(1, SelStart() - 1));
        const int x2 = std::min<int>(left + RowWidth(Copy(1, SelStart() + SelLength() - 1)), r.Right);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(HighlightBack());
        c->FillRect({x1, r.Top, x2, std::min<int>(r.Top + RowHeight(text), r.Bottom)});
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(HighlightText());
        c->TextOut(x1, r.Top, GetSelText());
    }
    // With a background bitmap the finished picture is copied from the target canvas to the
    // control's own canvas.
    if (EditBackBitmap()) Canvas()->CopyRect(PaintRect(), c, PaintRect());
    if (shown) Caret()->Enable();
}

void TTestEdit::SetCaret() {
    if (!Focused() || !Caret()->Shown()) return;
    // Scrolls so that the caret stays inside the text rectangle.
    const auto x = [this] { return TextRect().Left + RowWidth(Copy(1, CursorPos() - 1)) - ScrollOffset(); };
    // x() is worked out anew at each call, so it follows the scroll. With the right edge at 97,
    // offset 0 and the caret at 109, the offset becomes 12 and the caret lands on 97.
    if (x() > TextRect().Right) {
        SetScrollOffset(ScrollOffset() + x() - TextRect().Right);
        DrawText(-1);
    } else if (x() < TextRect().Left && ScrollOffset() != 0) {
        // With the left edge at 1, offset 30 and the caret at -11, the offset becomes 18 and the
        // caret lands on 1. The offset never goes below 0.
        SetScrollOffset(std::max(0, ScrollOffset() - (TextRect().Left - x())));
        DrawText(-1);
    }
    SetLMDCaretPos(x(), TextRect().Top);
}

// Picks the first character whose middle is at or right of the point. With the text at x 1 and 6
// pixels a character, the middle of character 2 is 1 + 12 - 3 = 10, so x 10 gives 2 and x 11 gives
// 3. Past the last middle, or in an empty text, the result is the length plus one.
int TTestEdit::CalcMousePos(const gdi::TPoint& Point) {
    const int n = GetLength();
    for (int p = 1; p <= n; ++p) {
        const int x = TextRect().Left - ScrollOffset() + RowWidth(Copy(1, p)) - RowWidth(Copy(p, 1)) / 2;
        if (x >= Point.X) return p;
    }
    return n + 1;
}

void TTestEdit::SetNewText() {
    SetInteger(2, 0);
    ChangedText(1);
    if (Focused()) SetCaret();
}

void TTestEdit::Paint() {
    TLMDBaseEdit::Paint();
    DrawText(-1);
}

namespace {

// The placeholder stands directly before the "  end" of edit A, so extra lines must bring their
// own indentation and closing line break.
const char* Edit_Description = R"(object F: TBasesForm
  Left = 40
  Top = 40
  Width = 300
  Height = 100
  Font.Name = 'Test Box'
  object A: TTestEdit
    Left = 8
    Top = 8
    Width = 100
    Height = 21
    TabOrder = 0
%EXTRA%  end
  object B: TTestEdit
    Left = 120
    Top = 8
    Width = 100
    Height = 21
    TabOrder = 1
  end
  object C: TTestEdit
    Left = 8
    Top = 40
    Width = 100
    Height = 21
    TabOrder = 2
  end
end
)";

std::string Edit_KeyName(uint16_t key) {
    return key >= 'A' && key <= 'Z' ? std::string(1, static_cast<char>(key)) : std::to_string(key);
}

// The handlers hold the name by value; only the key-press handler also keeps the edit, to read its
// text at the moment of the event.
void Edit_Wire(TTestEdit* e) {
    const std::string n = e->Name();
    e->OnChange = [n](TObject*) { Log().push_back("change " + n); };
    e->OnTextChangedAt = [n](TObject*, int at) { Log().push_back("at " + n + " " + std::to_string(at)); };
    e->OnModified = [n](TObject*) { Log().push_back("modified " + n); };
    e->OnKeyDown = [n](TObject*, uint16_t& key, TShiftState) {
        Log().push_back("keydown " + n + " " + Edit_KeyName(key));
    };
    e->OnKeyPress = [n, e](TObject*, char32_t& key) {
        Log().push_back("keypress " + n + " " + LMDEditChar(key) + " " + e->Model().Text());
    };
    e->OnEnter = [n](TObject*) { Log().push_back("enter " + n); };
    e->OnExit = [n](TObject*) { Log().push_back("exit " + n); };
}

} // namespace

// The edit mode belongs to the application object, so it is saved before it is changed and the
// destructor puts it back for later tests.
EditTest::EditTest() : savedMode(LMDApplication->EditMode()) {
    RegisterClasses<TTestEdit>();
    LMDApplication->SetEditMode({emInsert});
    wm::SetCaretBlinkTime(530);
    // Tab and Enter reach the form as the program's message loop hands them over.
    app.setMessageFilter([](wm::MSG& msg) { return IsKeyMsg(msg); });
}

EditTest::~EditTest() {
    LMDApplication->SetEditMode(savedMode);
    wm::DestroyCaret();
    wm::SetCaretBlinkTime(530);
}

// The handlers are attached only after the form is shown, and the log is cleared last, so a test
// starts without lines from the set-up.
void EditTest::ShowEdits(const std::string& Extra) {
    std::string d = Edit_Description;
    d.replace(d.find("%EXTRA%"), 7, Extra);
    Show(d);
    a = Find<TTestEdit>("A");
    b = Find<TTestEdit>("B");
    c = Find<TTestEdit>("C");
    for (TTestEdit* e : {a, b, c}) Edit_Wire(e);
    Log().clear();
}

// Pumps before clearing, so that lines logged while waiting messages are handled do not reach the
// test.
void EditTest::Focus(TWinControl* Control) {
    Control->SetFocus();
    app.pump();
    Log().clear();
}

void EditTest::SavePng(TWinControl* Control, std::string_view Name, int Scale) {
    SaveAreaPng(surface(), InSurface(Control), Name, Scale);
}

std::string EditTest::State(TLMDBaseEdit* Edit) {
    return Edit->Model().Text() + "|" + std::to_string(Edit->CursorPos()) + "|" + std::to_string(Edit->SelStart()) +
           "|" + std::to_string(Edit->SelLength());
}

} // namespace bases_test
