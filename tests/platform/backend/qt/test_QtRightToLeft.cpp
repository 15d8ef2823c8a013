// A form that reads right to left, shown through the Qt backend (a PNG for a person to look at), and the desktop's
// input method following the focus between an edit that turns it off and one that wants it, with the text it composes
// shown at the caret until it is committed or cancelled.
#include "QtFormSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"

namespace qt_test {
namespace {

using namespace vcl;

// Hebrew and Arabic captions mixed with digits and Latin, in the real font.
constexpr std::string_view kRightToLeftForm = R"(object RightToLeft: TForm
  Left = 60
  Top = 40
  BorderStyle = bsDialog
  Caption = 'Right to left'
  ClientWidth = 360
  ClientHeight = 230
  Color = clBtnFace
  BiDiMode = bdRightToLeft
  Font.Name = 'Arial'
  Font.Height = -13
  object Title: TLabel
    Left = 10
    Top = 10
    Width = 340
    Height = 16
    AutoSize = False
    Caption = #1492#1490#1512#1500#1492' 2024 - '#1500#1493#1496#1493' 6/49'
  end
  object Arabic: TLabel
    Left = 10
    Top = 32
    Width = 340
    Height = 16
    AutoSize = False
    Caption = #1575#1604#1587#1581#1576' '#1585#1602#1605' 42 (Lotto)'
  end
  object Name: TEdit
    Left = 10
    Top = 56
    Width = 340
    Height = 21
    Text = #1513#1500#1493#1501' 123'
  end
  object Box: TGroupBox
    Left = 10
    Top = 86
    Width = 340
    Height = 90
    Caption = #1488#1508#1513#1512#1493#1497#1493#1514
    object Keep: TCheckBox
      Left = 10
      Top = 22
      Width = 320
      Height = 17
      Caption = #1513#1502#1493#1512' 7 '#1502#1505#1508#1512#1497#1501
      Checked = True
    end
    object Hot: TRadioButton
      Left = 10
      Top = 48
      Width = 320
      Height = 17
      Caption = 'Hot numbers first'
    end
  end
  object Go: TButton
    Left = 10
    Top = 190
    Width = 100
    Height = 25
    Caption = #1488#1497#1513#1493#1512' OK'
  end
  object Fast: TSpeedButton
    Left = 250
    Top = 190
    Width = 100
    Height = 25
    Caption = 'Glyph left'
  end
end
)";

class QtRightToLeft : public QtFormTest {
protected:
    QtRightToLeft() {
        RegisterClasses<TForm, TLabel, TEdit, TGroupBox, TCheckBox, TRadioButton, TButton, TSpeedButton>();
    }
    TForm* Load(std::string_view description) {
        auto* form = New<TForm>(application);
        ReadComponentDescription(form, description, "test form");
        return form;
    }
};

// The leftmost and rightmost columns where the grabbed window is darker than the face, inside a control.
std::pair<int, int> InkColumns(const gdi::Bitmap& shown, const TRect& r) {
    int left = -1, right = -1;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (gdi::GetRValue(shown.GetPixel(x, y)) < 96) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

TEST_F(QtRightToLeft, AFormThatReadsRightToLeftShowsThroughQt) {
    TForm* form = Load(kRightToLeftForm);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    pump();
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "right_to_left_form_qt");
    // The grabbed client area shows what the layer drew.
    ExpectShownAsDrawn(form, shown, {TPoint{300, 18}, TPoint{340, 66}, TPoint{30, 200}});
    // The labels and the edit's text hug their right edges.
    for (const char* name : {"Title", "Arabic", "Name"}) {
        SCOPED_TRACE(name);
        auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
        ASSERT_NE(control, nullptr);
        TRect r = control->BoundsRect();
        gdi::InflateRect(r, -3, -3);
        const auto [left, right] = InkColumns(shown, r);
        EXPECT_GT(left, r.Left + r.Width() / 3) << "text on the right";
        EXPECT_GE(right, r.Right - 12);
    }
}

// The top-level window's input method is on while an edit that wants it has the focus and off in one that turns
// it off (imDisable), as the focus moves back and forth.
TEST_F(QtRightToLeft, TheInputMethodFollowsTheFocusedEdit) {
    TForm* form = Load(R"(object Ime: TForm
  Left = 80
  Top = 60
  ClientWidth = 200
  ClientHeight = 80
  object Off: TEdit
    Left = 10
    Top = 10
    Width = 180
    Height = 21
    ImeMode = imDisable
  end
  object On: TEdit
    Left = 10
    Top = 44
    Width = 180
    Height = 21
    ImeMode = imOpen
  end
end
)");
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    pump();
    auto* off = dynamic_cast<TEdit*>(form->FindComponent("Off"));
    auto* on = dynamic_cast<TEdit*>(form->FindComponent("On"));
    ASSERT_TRUE(off && on);
    const std::string written = WriteComponentDescription(form);
    EXPECT_NE(written.find("    ImeMode = imDisable\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    ImeMode = imOpen\n"), std::string::npos) << written;
    struct Step {
        TEdit* focus;
        bool enabled;
    };
    for (const Step& s : {Step{on, true}, Step{off, false}, Step{on, true}, Step{off, false}}) {
        SCOPED_TRACE(s.focus->Name());
        qt::Click(s.focus->ClientToScreen({20, 5}));
        pump();
        ASSERT_TRUE(s.focus->Focused());
        EXPECT_EQ(layer.backend.InputMethodEnabled(form->Handle()), s.enabled);
    }
}

// The pixels of the grabbed client area that differ from what the layer drew there, and their bounding box.
struct QtRightToLeft_Difference {
    int Pixels = 0;
    TRect Box;
};
QtRightToLeft_Difference QtRightToLeft_Differs(TForm* form, const gdi::Bitmap& shown) {
    const TPoint clientAt = form->ClientToScreen({0, 0});
    TRect window;
    GetWindowRect(form->Handle(), &window);
    const gdi::Bitmap& surface = *qt::Surface(form->Handle());
    QtRightToLeft_Difference d;
    d.Box = {form->ClientWidth(), form->ClientHeight(), 0, 0};
    for (int y = 0; y < form->ClientHeight(); ++y)
        for (int x = 0; x < form->ClientWidth(); ++x) {
            if (shown.GetPixel(x, y) == surface.GetPixel(clientAt.X - window.Left + x, clientAt.Y - window.Top + y))
                continue;
            ++d.Pixels;
            d.Box = {std::min(d.Box.Left, x), std::min(d.Box.Top, y), std::max(d.Box.Right, x + 1),
                     std::max(d.Box.Bottom, y + 1)};
        }
    return d;
}

// The desktop's input method composing in an edit: the window tells it where the caret stands (its candidates open
// there), the text being composed shows at the caret over the edit, and it goes when the text is committed into the
// edit, the caret then after it.
TEST_F(QtRightToLeft, TheTextBeingComposedShowsAtTheCaretUntilItIsCommitted) {
    TForm* form = Load(R"(object Composing: TForm
  Left = 80
  Top = 60
  ClientWidth = 260
  ClientHeight = 90
  Font.Name = 'Arial'
  Font.Height = -13
  object Name: TEdit
    Left = 10
    Top = 10
    Width = 240
    Height = 21
    Text = 'Lotto '
  end
  object Note: TLabel
    Left = 10
    Top = 50
    Caption = 'Nothing changes here'
  end
end
)");
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Name"));
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    edit->SetSelStart(6);
    pump();
    TPoint caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    caret = edit->ClientToScreen(caret);
    const TRect told = qt::InputMethodCaret(form->Handle());
    EXPECT_EQ(told.Left, caret.X);
    EXPECT_EQ(told.Top, caret.Y);
    EXPECT_GE(told.Height(), 13) << "as tall as the edit's line";

    qt::InputMethodEvent(form->Handle(), "\xE3\x83\xAD\xE3\x83\x88"); // ロト, being composed
    pump();
    const gdi::Bitmap composing = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(composing, "qt_input_method_composing");
    EXPECT_EQ(edit->Text(), "Lotto ") << "nothing is typed before the commit";
    // Only where the caret stands does the window show something else than the layer drew: the text being composed.
    const TPoint at = form->ScreenToClient(caret);
    const QtRightToLeft_Difference shown = QtRightToLeft_Differs(form, composing);
    EXPECT_GT(shown.Pixels, 100);
    EXPECT_EQ(shown.Box.Left, at.X);
    EXPECT_GE(shown.Box.Right, at.X + 20) << "two characters wide";
    EXPECT_LE(shown.Box.Right, at.X + 60);
    EXPECT_LE(std::abs((shown.Box.Top + shown.Box.Bottom) - (2 * at.Y + told.Height())), 4) << "on the caret's line";
    int dark = 0;
    for (int y = shown.Box.Top; y < shown.Box.Bottom; ++y)
        for (int x = shown.Box.Left; x < shown.Box.Right; ++x) dark += gdi::GetRValue(composing.GetPixel(x, y)) < 96;
    EXPECT_GT(dark, 20) << "the characters";

    qt::InputMethodEvent(form->Handle(), "", "\xE3\x83\xAD\xE3\x83\x88");
    pump();
    EXPECT_EQ(edit->Text(), "Lotto \xE3\x83\xAD\xE3\x83\x88");
    const gdi::Bitmap committed = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(committed, "qt_input_method_committed");
    EXPECT_EQ(QtRightToLeft_Differs(form, committed).Pixels, 0) << "the window shows what the layer drew, all of it";
    EXPECT_GT(qt::InputMethodCaret(form->Handle()).Left, told.Left) << "the caret after the committed text";

    // A composition cancelled goes as well, with nothing typed.
    qt::InputMethodEvent(form->Handle(), "\xE3\x81\x8B"); // か
    pump();
    EXPECT_GT(QtRightToLeft_Differs(form, qt::GrabWindow(form->Handle())).Pixels, 0);
    qt::InputMethodEvent(form->Handle(), "");
    pump();
    EXPECT_EQ(QtRightToLeft_Differs(form, qt::GrabWindow(form->Handle())).Pixels, 0);
    EXPECT_EQ(edit->Text(), "Lotto \xE3\x83\xAD\xE3\x83\x88");
}

// A composition left open as the focus goes to an edit that switches the input method off shows nowhere while the
// focus stays there (no text of it over the window), and at the caret again when the focus comes back to an edit that
// takes it, which the commit then goes into.
TEST_F(QtRightToLeft, ACompositionShowsNowhereWhileTheFocusIsWhereTheInputMethodIsOff) {
    TForm* form = Load(R"(object Ime: TForm
  Left = 80
  Top = 60
  ClientWidth = 200
  ClientHeight = 80
  Font.Name = 'Arial'
  Font.Height = -13
  object On: TEdit
    Left = 10
    Top = 10
    Width = 180
    Height = 21
  end
  object Off: TEdit
    Left = 10
    Top = 44
    Width = 180
    Height = 21
    ImeMode = imDisable
  end
end
)");
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    pump();
    auto* on = dynamic_cast<TEdit*>(form->FindComponent("On"));
    auto* off = dynamic_cast<TEdit*>(form->FindComponent("Off"));
    ASSERT_TRUE(on && off);
    const auto clickInto = [&](TEdit* edit) {
        qt::Click(edit->ClientToScreen({20, 5}));
        pump();
        ASSERT_TRUE(edit->Focused()) << edit->Name();
    };
    clickInto(on);
    qt::InputMethodEvent(form->Handle(), "\xE3\x83\xAD\xE3\x83\x88"); // ロト, being composed
    pump();
    const QtRightToLeft_Difference composing = QtRightToLeft_Differs(form, qt::GrabWindow(form->Handle()));
    EXPECT_GT(composing.Pixels, 100);
    EXPECT_LT(composing.Box.Bottom, off->Top()) << "at the caret in the first edit";

    clickInto(off);
    EXPECT_FALSE(layer.backend.InputMethodEnabled(form->Handle()));
    const gdi::Bitmap away = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(away, "qt_input_method_composition_off");
    EXPECT_EQ(QtRightToLeft_Differs(form, away).Pixels, 0) << "the window shows what the layer drew, all of it";

    clickInto(on);
    const gdi::Bitmap back = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(back, "qt_input_method_composition_back");
    EXPECT_GT(QtRightToLeft_Differs(form, back).Pixels, 100);
    qt::InputMethodEvent(form->Handle(), "", "\xE3\x83\xAD\xE3\x83\x88");
    pump();
    EXPECT_NE(on->Text().find("\xE3\x83\xAD\xE3\x83\x88"), std::string::npos);
    EXPECT_EQ(off->Text(), "");
    EXPECT_EQ(QtRightToLeft_Differs(form, qt::GrabWindow(form->Handle())).Pixels, 0);
}

} // namespace
} // namespace qt_test
