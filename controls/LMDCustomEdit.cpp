// The single-line edit (LMDCustomEdit.h).
#include "controls/LMDCustomEdit.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDCaret.h"
#include "controls/LMDConst.h"
#include "controls/LMDEditAutoComplete.h"
#include "controls/LMDSpecialButton.h"
#include "controls/LMDSpeedButton.h"
#include "controls/Lmdutils.h"
#include "controls/Lmdutils_Clip.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/wm/StdControls.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace vcl;

namespace {

// Texts up to this many characters are drawn whole; longer ones only where they show.
constexpr int kCustomEdit_DrawAllBelow = 256;

// Count characters of a well-formed UTF-8 text from the 1-based position At.
std::string_view CustomEdit_Part(std::string_view S, int At, int Count) {
    // The characters before At are measured as a prefix whose byte size gives the offset to cut
    // at, so a multi-byte character is not split. With At 3 and Count 2, "aébc" has the head "aé"
    // (3 bytes) and yields "bc".
    const std::string_view head = LMDEditCharPrefix(S, At - 1);
    return LMDEditCharPrefix(S.substr(head.size()), Count);
}

} // namespace

// ---- life ---------------------------------------------------------------------------------------------------------

TLMDCustomEdit::TLMDCustomEdit(TComponent* AOwner)
    : TLMDBaseEdit(AOwner), customButtons_(std::make_unique<TLMDSpecialButtons>(this, true)) {
    SetSelectAllToEnd(true);
}

TLMDCustomEdit::~TLMDCustomEdit() {
    // The buttons are children of the edit: they go before the edit does.
    customButtons_.reset();
}

void TLMDCustomEdit::DescribeClass(TClassBuilder& p) {
    p.Message(CM_FONTCHANGED, &TLMDCustomEdit::CMFontChanged);
    p.Message(CM_LMDBEVELCHANGED, &TLMDCustomEdit::CMBevelChanged);
    p.Message(wm::EM_GETPASSWORDCHAR, &TLMDCustomEdit::EMGetPasswordChar);
    p.Message(wm::EM_SETPASSWORDCHAR, &TLMDCustomEdit::EMSetPasswordChar);
    p.Message(wm::WM_KILLFOCUS, &TLMDCustomEdit::WMKillFocus);
}

void TLMDCustomEdit::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomEdit;
    // Each name is matched by itself, so the properties are registered in the order the caller
    // lists them.
    for (std::string_view name : Names) {
        if (name == "AutoSize") {
            p.Prop("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
        } else if (name == "PasswordChar") {
            // A one-character text of the description ('*', '●', #9679), stored as itself, always, #0 included.
            p.Prop<C>(
                "PasswordChar",
                [](const C& e) { return e.PasswordChar() == 0 ? std::string(1, '\0') : LMDEditChar(e.PasswordChar()); },
                [](C& e, const std::string& v) {
                    // The text is decoded first, so that a character of several UTF-8 bytes counts
                    // as one; positions in TLMDEditText start at 1.
                    TLMDEditText t;
                    t.SetText(v);
                    e.SetPasswordChar(t.CharAt(1));
                });
        } else if (name == "CustomButtons") {
            p.Prop("CustomButtons", &C::CustomButtons, &C::SetCustomButtons);
        } else if (name == "CustomButtonsStyle") {
            p.Prop("CustomButtonsStyle", &C::CustomButtonsStyle, &C::SetCustomButtonStyle).Default(ubsIntegrated);
        } else if (name == "CustomButtonWidth") {
            p.Prop("CustomButtonWidth", &C::CustomButtonWidth, &C::SetCustomButtonWidth).Default(16);
        } else if (name == "CustomButtonParentCtlXP") {
            p.Prop("CustomButtonParentCtlXP", &C::CustomButtonParentCtlXP, &C::SetCustomButtonXP).Default(false);
        } else if (name == "OnBtnClick") {
            p.Prop("OnBtnClick", &C::OnBtnClick);
        } else if (name == "AutoComplete") {
            p.Prop("AutoComplete", &C::AutoComplete, &C::SetAutoComplete);
        } else {
            // Names not handled above go to the base class one at a time, which keeps the caller's
            // order across both classes.
            TLMDBaseEdit::Publish(p, {name});
        }
    }
}

void TLMDEdit::DescribeClass(TClassBuilder& p) {
    LMDEditPublished::Publish<TLMDEdit>(p, LMDEditPublished::Settings);
    Publish(p, {"CharCase", "Font3D", "AutoSize", "PasswordChar"});
    LMDEditPublished::Publish<TLMDEdit>(p, LMDEditPublished::CustomButtons);
    Publish(p, {"AutoComplete", "Text", "OnBtnClick"});
    LMDEditPublished::Publish<TLMDEdit>(p, LMDEditPublished::Events);
}

TLMDLabeledEdit::TLMDLabeledEdit(TComponent* AOwner) : TLMDEdit(AOwner) {
    SetHasLabel(true);
}

void TLMDLabeledEdit::DescribeClass(TClassBuilder& p) {
    Publish(p, {"LabelPosition", "LabelSpacing", "LabelSync", "EditLabel"});
}

void TLMDCustomEdit::Loaded() {
    TLMDBaseEdit::Loaded();
    // The size is worked out again once the stored properties are in. TLMDEdit publishes AutoSize
    // before CustomButtons, so a size computed while AutoSize is being read cannot count the
    // buttons yet.
    CorrectBounds();
}

void TLMDCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDBaseEdit::Notification(AComponent, Operation);
    // SetAutoComplete registers for this notice. Without the reset, the pointer would dangle once
    // the linked component is gone.
    if (Operation == opRemove && AComponent == autoComplete_) autoComplete_ = nullptr;
}

void TLMDCustomEdit::DefineProperties(TFiler& Filer) {
    TLMDBaseEdit::DefineProperties(Filer);
    // There is a reader but no writer, so the old name is accepted on loading and not stored
    // again. It differs from the present CustomButtonsStyle by one letter.
    Filer.DefineProperty(
        "CustomButtonStyle", [this](TReader& Reader) { ReadOldBtnStyle(Reader); }, nullptr, false);
}

void TLMDCustomEdit::ReadOldBtnStyle(TReader& Reader) {
    TLMDUserButtonStyle style = customButtonsStyle_;
    // Without a ready first button, the theme switch is still read from the stream together with
    // the style, and then dropped.
    TLMDSpecialButton* first = customButtons_->Count() > 0 ? customButtons_->ReadyItem(0) : nullptr;
    bool xp = first ? first->CtlXP() : false;
    LMDButtonReadExtStyle(&Reader, style, xp);
    SetCustomButtonStyle(style);
    if (first && xp != first->CtlXP()) first->SetCtlXP(xp);
}

// ---- settings -----------------------------------------------------------------------------------------------------

void TLMDCustomEdit::SetPasswordChar(char32_t Value) {
    // There is no test for an equal value: each call rebuilds the display text and counts as a
    // change from the first character on.
    passwordChar_ = Value;
    ChangedText(1);
}

void TLMDCustomEdit::SetAutoSize(bool Value) {
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    // Switching AutoSize off leaves the present size alone, because CorrectBounds returns at once
    // then.
    CorrectBounds();
}

void TLMDCustomEdit::SetCustomButtons(TLMDSpecialButtons* Value) {
    customButtons_->Assign(Value);
}

void TLMDCustomEdit::SetCustomButtonWidth(int Value) {
    if (customButtonWidth_ == Value) return;
    customButtonWidth_ = Value;
    // The size itself has not changed. The message makes the handling of a resize run again, since
    // the width takes effect where the buttons are laid out (ModifyPaintRect) and in
    // CorrectBounds.
    if (Parent()) Perform(wm::WM_SIZE, 0, 0);
}

void TLMDCustomEdit::SetCustomButtonStyle(TLMDUserButtonStyle Value) {
    if (customButtonsStyle_ == Value) return;
    customButtonsStyle_ = Value;
    // During loading or an update the style is just stored; ModifyPaintRect hands it to the
    // buttons the next time it runs.
    if (!ComponentState().Contains(csLoading) && !IsUpdating()) Perform(wm::WM_SIZE, 0, 0);
}

void TLMDCustomEdit::SetCustomButtonXP(bool Value) {
    if (customButtonParentCtlXP_ == Value) return;
    customButtonParentCtlXP_ = Value;
    // Switching this on copies the edit's CtlXP at once. Switching it off leaves the buttons with
    // the value they have.
    if (Value) SetCustomButtonsXPMode(CtlXP());
}

void TLMDCustomEdit::SetCustomButtonsXPMode(bool Value) {
    for (int i = 0; i < customButtons_->Count(); ++i)
        if (TLMDSpecialButton* item = customButtons_->ReadyItem(i)) item->SetCtlXP(Value);
}

void TLMDCustomEdit::DoThemeChanged() {
    TLMDBaseEdit::DoThemeChanged();
    // The base class handles the change first; then the edit's CtlXP is passed on to the buttons
    // again.
    if (customButtonParentCtlXP_) SetCustomButtonsXPMode(CtlXP());
}

void TLMDCustomEdit::SetAutoComplete(TLMDEditAutoComplete* Value) {
    if (autoComplete_ == Value) return;
    // The old link is released while the pointer still names it, then the new one is registered.
    // Notification relies on this pairing to clear the pointer.
    if (autoComplete_) autoComplete_->RemoveFreeNotification(this);
    autoComplete_ = Value;
    if (Value) Value->FreeNotification(this);
}

// ---- auto-completion ----------------------------------------------------------------------------------------------

void TLMDCustomEdit::FinishedSetSelText() {
    if (autoComplete_) autoComplete_->AutoCompleteText(this, Text());
}

bool TLMDCustomEdit::BackOneMore() {
    return autoComplete_ && autoComplete_->Enabled() && autoComplete_->Mode().Contains(amText);
}

void TLMDCustomEdit::WMKillFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (autoComplete_ && autoComplete_->AddUnknownOn().Contains(aaControlExit)) autoComplete_->Add(this, Text());
}

// ---- buttons ------------------------------------------------------------------------------------------------------

void TLMDCustomEdit::BtnClick(int Index) {
    if (Index < 0 || Index >= customButtons_->Count()) return;
    if (TLMDSpecialButton* item = customButtons_->ReadyItem(Index)) item->DoClick();
}

void TLMDCustomEdit::DoAClick(TObject* Btn, int Index) {
    OnBtnClick(this, Btn, Index);
}

void TLMDCustomEdit::ModifyPaintRect(gdi::TRect& Rect) {
    const int count = customButtons_->Count();
    // Makes room for the buttons plus one pixel of gap, which is taken even without buttons. With
    // Right at 200 and two buttons of 16, Right becomes 167 and the buttons start at 168 and 184,
    // the last one ending at 200.
    Rect.Right -= count * customButtonWidth_ + 1;
    const bool windowsLook = GetBevel()->Mode() == bmWindows && !UseXP();
    for (int i = 0; i < count; ++i) {
        TLMDSpecialButton* item = customButtons_->ReadyItem(i);
        // An entry without a live button is skipped, but its room stays reserved, so the others
        // keep the places their indexes give them.
        if (!item || !item->Button()) continue;
        TLMDSpeedButton* button = item->Button();
        button->SetStyle(customButtonsStyle_);
        button->SetBounds(Rect.Right + 1 + i * customButtonWidth_, windowsLook ? 0 : Rect.Top, customButtonWidth_,
                          Rect.Height());
    }
}

// ---- text ---------------------------------------------------------------------------------------------------------

void TLMDCustomEdit::CreateSpecialText(std::string& S) {
    if (passwordChar_ == 0) {
        S = Text();
        return;
    }
    // The password character may take several bytes: five characters shown as '●' make 15 bytes.
    // Its count equals that of the real text, so caret and selection positions hold for both.
    const std::string c = LMDEditChar(passwordChar_);
    S.clear();
    S.reserve(c.size() * static_cast<size_t>(GetLength()));
    for (int i = 0; i < GetLength(); ++i) S += c;
}

void TLMDCustomEdit::ChangedText(int Position) {
    // The display text and its version are renewed before the base class runs, so that whatever it
    // sets off measures and draws the new text. The version is what makes Edit_PrefixWidth drop
    // its old widths; a change of displayText_ without it would leave them stale.
    CreateSpecialText(displayText_);
    ++displayVersion_;
    TLMDBaseEdit::ChangedText(Position);
}

void TLMDCustomEdit::SetNewText() {
    // The selection's positions belong to the old text, so it goes before the new one is measured
    // and drawn.
    SetSelLength(0);
    // A new text starts at its beginning; an offset left from a longer text would draw it out of sight while the
    // edit has no focus to place the caret.
    SetScrollOffset(0);
    ChangedText(1);
    if (Focused()) SetCaret();
}

// ---- measuring and the caret --------------------------------------------------------------------------------------

int TLMDCustomEdit::Edit_PrefixWidth(int Count) {
    if (Count <= 0 || displayText_.empty()) return 0;
    const auto [font, tracing] = MeasureFont();
    // The widths hold for one display text, font and tracing; a change in any of them measures
    // again. The cache starts at version 0 and the text at 1, so the first question measures too.
    if (widths_.version != displayVersion_ || widths_.font != font || widths_.tracing != tracing) {
        RowWidths(displayText_, widths_.ends);
        widths_.version = displayVersion_;
        widths_.font = font;
        widths_.tracing = tracing;
    }
    if (widths_.ends.empty()) return 0;
    // Entry i holds the width up to and including character i + 1. With ends of 7, 15 and 20,
    // Count 2 gives 15, and any Count above 3 is capped and gives 20, which is how Edit_TextWidth
    // gets the whole width.
    return widths_.ends[static_cast<size_t>(std::min<int64_t>(Count, static_cast<int64_t>(widths_.ends.size())) - 1)];
}

// Halves the range, which works because prefix widths do not shrink as the count grows. With ends
// of 7, 15 and 20 and X at 7, the answer is 1: character 0 ends at 7, which is not beyond X.
int TLMDCustomEdit::Edit_FirstEndingAfter(int X, int Count) {
    int lo = 0, hi = Count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Edit_PrefixWidth(mid + 1) > X)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

bool TLMDCustomEdit::Edit_Fits() {
    return Edit_TextWidth() <= TextRect().Right - TextRect().Left;
}

void TLMDCustomEdit::Edit_SettleOffset() {
    // Left-aligned text is left out: it may keep an offset even when it fits.
    if (Alignment() != taLeftJustify && ScrollOffset() != 0 && Edit_Fits()) SetScrollOffset(0);
}

int TLMDCustomEdit::Edit_TextLeft(int L, int R) {
    // A text wider than the text rectangle starts at its left and scrolls as a left-aligned one: aligned right or
    // centred, its start would lie left of the box with no offset to scroll back to it.
    if (!Edit_Fits()) return L;
    // For L 2, R 102 and a text 40 wide, right alignment gives 62 and centring gives 32.
    switch (Alignment()) {
    case taRightJustify: return R - Edit_TextWidth();
    case taCenter: return L + (R - L - Edit_TextWidth()) / 2;
    default: return L;
    }
}

int TLMDCustomEdit::Edit_CaretX(int B, int Pos) {
    // Pos counts from 1, so the Pos - 1 characters before the caret are measured; Pos 1 gives the
    // start of the text.
    int x = B + Edit_PrefixWidth(Pos - 1) - ScrollOffset();
    const TLMD3DCaption* f = Font3D();
    if ((f->Style() == tdExtrude || f->Style() == tdExtrudeEnh) &&
        (f->Orientation() == toBottomLeft || f->Orientation() == toTopLeft))
        x += f->ShadowDepth();
    return x;
}

void TLMDCustomEdit::SetCaret() {
    // Without focus or a shown caret nothing happens, scrolling included.
    if (!Focused() || !Caret()->Shown()) return;
    Edit_SettleOffset();
    const int L = TextRect().Left, R = TextRect().Right, T = TextRect().Top;
    int b = Edit_TextLeft(L, R);
    // This is where the caret stands in an empty text: at the right, middle or left of the
    // rectangle. Otherwise it is replaced below.
    int x = Alignment() == taRightJustify ? R : Alignment() == taCenter ? L + (R - L) / 2 : L;
    const TLMD3DCaption* f = Font3D();
    if (f->Style() == tdSunken || f->Style() == tdSunkenShadow)
        b += f->ShadowDepth();
    else if (f->Style() == tdRaised || f->Style() == tdRaisedShadow)
        b += f->LightDepth();
    // From here on x is one pixel left of the final caret; the call at the end adds the pixel
    // back.
    b -= 1;
    const bool empty = displayText_.empty();
    if (!empty) x = Edit_CaretX(b, CursorPos());
    // A right-aligned or centred text that fits is not scrolled, since Edit_SettleOffset would
    // undo it. With L 2, R 100, x 130 and no offset, the offset becomes 34 and x falls to 96, a
    // little inside the right edge.
    if (x > R && (Alignment() == taLeftJustify || !Edit_Fits())) {
        SetScrollOffset(ScrollOffset() + x - R + L + 2);
        DrawText(-1);
    } else if (x < L && ScrollOffset() != 0) {
        // Before the first character x is normally L - 1, so without the offset test above an
        // unscrolled text would be redrawn for nothing. With L 2, x -10 and an offset of 50, the
        // offset becomes 36 and x rises to 4.
        SetScrollOffset(std::max(0, ScrollOffset() - (std::abs(x) + L + 2)));
        DrawText(-1);
    }
    // The offset may have changed above, so the place is computed again.
    if (!empty) x = Edit_CaretX(b, CursorPos());
    SetLMDCaretPos(x + 1, T);
}

int TLMDCustomEdit::CalcMousePos(const gdi::TPoint& Point) {
    Edit_SettleOffset();
    const int n = LMDEditCharCount(displayText_);
    const int x0 = Edit_TextLeft(TextRect().Left, TextRect().Right) - ScrollOffset();
    // The middle of character p lies at x0 + width of the first p characters - (width of character p) div 2; the
    // answer is the first p whose middle reaches the point. The middles grow with p, so the search halves.
    auto middle = [&](int p) {
        const int end = Edit_PrefixWidth(p);
        return x0 + end - (end - Edit_PrefixWidth(p - 1)) / 2;
    };
    // The range includes n + 1, the position after the last character. With x0 at 2 and ends of 7,
    // 15 and 20 the middles are 6, 13 and 20: a point at 10 gives 2, a point at 30 gives 4. An
    // empty text gives 1.
    int lo = 1, hi = n + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (middle(mid) >= Point.X)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void TLMDCustomEdit::GetCommandKey(uint16_t& Key, TShiftState Shift) {
    if (Key == wm::VK_UP)
        Key = wm::VK_LEFT;
    else if (Key == wm::VK_DOWN)
        Key = wm::VK_RIGHT;
    // Enter is noted beforehand because the base class receives Key by reference and may change
    // it.
    const bool enter = Key == wm::VK_RETURN;
    TLMDBaseEdit::GetCommandKey(Key, Shift);
    if (enter && autoComplete_ && autoComplete_->AddUnknownOn().Contains(aaControlReturn))
        autoComplete_->Add(this, Text());
}

// ---- size ---------------------------------------------------------------------------------------------------------

void TLMDCustomEdit::CorrectBounds() {
    if (!autoSize_) return;
    // The height comes from a fixed sample with a capital and a descender, not from the text, so
    // typing does not change it. A row of 16 becomes 20, and 25 with the Windows bevel.
    const int row = RowHeight("Qp") * 5 / 4;
    const int h = GetBevel()->Mode() == bmWindows ? row + 5 : row + 2 * GetBevel()->GetBevelExtend();
    // The width grows when needed but does not shrink: two buttons of 16 ask for at least 62.
    const int w = std::max(Width(), customButtons_->Count() * customButtonWidth_ + 30);
    SetBounds(Left(), Top(), w, h);
}

// ---- painting -----------------------------------------------------------------------------------------------------

void TLMDCustomEdit::Paint() {
    if (IsUpdating() || IsLoadingOrGoing()) return;
    // The base class paints the background, so the text has to come after it.
    TLMDBaseEdit::Paint();
    DrawText(-1);
}

void TLMDCustomEdit::DrawText(int) {
    // The position is ignored: each call redraws the whole row. During updates and loading, or
    // without a window, nothing is drawn.
    if (IsUpdating() || IsLoadingOrGoing() || !HandleAllocated()) return;
    Edit_SettleOffset();
    const bool shown = Caret()->Shown();
    // The caret is taken off before the pixels under it change, and comes back at the end if it
    // was shown before.
    Caret()->Disable();
    TCanvas* c = TargetCanvas();
    // Assigning the font anew also removes the highlight colour that drawing a selection leaves on
    // the canvas font.
    c->Font()->Assign(GetFont());
    RepaintBack(PaintRect());
    DrawSpecialTextBackground(c, PaintRect());
    {
        gdi::TRect r = TextRect();
        // The clip is set just for a scrolled text and ends with this block, before the copy to
        // the edit's own canvas.
        std::optional<LMDClipScope> clip;
        if (ScrollOffset() != 0) {
            clip.emplace(c->Handle(), TextRect());
            r.Left -= ScrollOffset();
        }
        TLMD3DCaption* f = Font3D();
        // A text that does not fit gets back the left edge already moved by the offset; one that
        // fits has had its offset settled to 0.
        if (Alignment() != taLeftJustify) r.Left = Edit_TextLeft(r.Left, r.Right);
        // d moves the highlight box to the right, and d + e lengthens it downwards, to cover the
        // shadow and light of the 3D style. Other styles leave both at 0.
        int d = 0, e = 0;
        switch (f->Style()) {
        case tdSunken: e = f->LightDepth(); break;
        case tdRaised: d = f->LightDepth(); break;
        case tdSunkenShadow:
            d = f->ShadowDepth();
            e = f->LightDepth();
            break;
        case tdRaisedShadow:
            d = f->LightDepth();
            e = f->ShadowDepth();
            break;
        case tdExtrude: d = f->ShadowDepth(); break;
        case tdExtrudeEnh:
            d = f->LightDepth();
            e = f->ShadowDepth();
            break;
        default: break;
        }
        // A selection whose start lies outside the display text is not drawn.
        const bool selection =
            SelLength() != 0 && !SelectionHidden() && SelStart() >= 1 && SelStart() <= LMDEditCharCount(displayText_);
        int x1 = 0, x2 = 0;
        if (selection) {
            // SelStart counts from 1. With ends of 7, 15 and 20, a selection of 2 characters from
            // position 2 runs from 7 to 20 past the text's left.
            x1 = r.Left + Edit_PrefixWidth(SelStart() - 1);
            x2 = std::min<int>(r.Left + Edit_PrefixWidth(SelStart() + SelLength() - 1), r.Right);
            if (f->Style() == tdExtrudeEnh && (f->Orientation() == toBottomLeft || f->Orientation() == toTopLeft)) {
                x1 += e;
                x2 += e;
            }
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(HighlightBack());
            c->Pen()->SetColor(HighlightBack());
            c->Rectangle(x1 + d, TextRect().Top, x2 + d,
                         std::min<int>(TextRect().Top + RowHeight(displayText_) + d + e, TextRect().Bottom));
        }
        const unsigned format = gdi::DT_SINGLELINE | gdi::DT_NOPREFIX;
        const TLMDDrawTextStyles style{Enabled() ? dtEnabled : dtDisabled};
        c->Brush()->SetStyle(bsClear);
        // Only the characters that reach into the text rectangle are drawn, with two more on each side for glyphs
        // wider than their advance: the others lie in the clip's shadow anyway.
        const int count = LMDEditCharCount(displayText_);
        int first = 0, last = count;
        if (count > kCustomEdit_DrawAllBelow) {
            // With 1000 characters of 10 pixels, an offset of 500 and a rectangle 100 wide, the
            // first visible index is 50 and the last 60. After widening, first is 48 and last,
            // which is exclusive, is 63.
            first = Edit_FirstEndingAfter(TextRect().Left - r.Left, count);
            last = std::min(count, Edit_FirstEndingAfter(TextRect().Right - r.Left, count) + 3);
            first = std::max(0, first - 2);
        }
        gdi::TRect part = r;
        // The part starts where its first character stands in the full row, so leaving characters
        // out does not move the rest.
        part.Left = r.Left + Edit_PrefixWidth(first);
        LMDDrawTextExt(c, CustomEdit_Part(displayText_, first + 1, last - first), f, part, format, style, nullptr);
        if (selection) {
            // The selected characters are drawn a second time over the plain row, now in the
            // highlight colour.
            c->Font()->SetColor(HighlightText());
            // The selection is cut to the characters drawn above. In the left edge below, the term
            // with x1 comes to e for the enhanced extrusion facing left and to 0 otherwise, so the
            // second drawing follows the shift of the box.
            const int from = std::max(SelStart() - 1, first), to = std::min(SelStart() - 1 + SelLength(), last);
            if (from < to)
                LMDDrawTextExt(c, CustomEdit_Part(displayText_, from + 1, to - from), f,
                               {r.Left + Edit_PrefixWidth(from) + (x1 - r.Left - Edit_PrefixWidth(SelStart() - 1)),
                                r.Top, x2 + d + e, r.Bottom},
                               format, style, nullptr);
        }
    }
    // With a background bitmap the finished row is copied to the edit's own canvas in one step.
    if (EditBackBitmap()) Canvas()->CopyRect(PaintRect(), c, PaintRect());
    if (shown) Caret()->Enable();
}

// ---- messages -----------------------------------------------------------------------------------------------------

void TLMDCustomEdit::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The inherited handler goes first, so that the row height is measured after it has dealt with
    // the new font.
    CorrectBounds();
}

void TLMDCustomEdit::CMBevelChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The bevel's mode and extent enter the automatic height, so it is computed again here.
    CorrectBounds();
}

void TLMDCustomEdit::EMGetPasswordChar(TMessage& Message) {
    Message.Result = static_cast<LRESULT>(passwordChar_);
}

void TLMDCustomEdit::EMSetPasswordChar(TMessage& Message) {
    // Going through the setter rebuilds the display text, so the message has the same effect as
    // setting the property.
    SetPasswordChar(static_cast<char32_t>(Message.WParam));
}
