// The spin edits: stepping tables by button, arrow keys, Page keys and wheel within the range; a value typed outside
// the range brought into it on leaving; the fraction step of a float edit; EditorEnabled and ReadOnly; the held button
// repeating on the fake clock; a one-character field that never spins past 9; the button's place; the integer
// properties; the older "BorderStyle"; and the picture of a spin edit.
#include "EditTestSupport.h"

#include "controls/LMDBevel.h"
#include "controls/LMDSpinButton.h"
#include "controls/LMDSpinEdit.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

class SpinEditTest : public EditTest {
protected:
    SpinEditTest() { RegisterClasses<TLMDSpinEdit>(); }

    // The rule editors' spin edit S (Extra lines go into it) and an edit N to leave it for.
    void ShowSpin(const std::string& Extra = "") {
        Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 300\n  Height = 100\n"
             "  Font.Name = 'Test Box'\n"
             "  object S: TLMDSpinEdit\n    Left = 20\n    Top = 20\n    Width = 60\n    Height = 21\n"
             "    Bevel.Mode = bmWindows\n    Caret.BlinkRate = 530\n    CtlXP = False\n    AutoSelect = True\n"
             "    CustomButtons = <>\n    TabOrder = 0\n    MaxValue = 99\n" +
             Extra +
             "  end\n"
             "  object N: TLMDEdit\n    Left = 150\n    Top = 20\n    Width = 60\n    Height = 21\n"
             "    TabOrder = 1\n  end\n"
             "end\n");
        spin = Find<TLMDSpinEdit>("S");
        next = Find<TLMDEdit>("N");
        spin->OnSpinBtnUpClick = [this](TObject*) { clicks += "u"; };
        spin->OnSpinBtnDownClick = [this](TObject*) { clicks += "d"; };
        Log().clear();
    }
    // A point of the spin button's up (Up) or down part, in the edit's client coordinates.
    wm::TPoint ButtonPoint(bool Up) {
        TLMDSpinButton* b = spin->SpinButton();
        return Up ? wm::TPoint{b->Left() + 2, b->Top() + 2}
                  : wm::TPoint{b->Left() + b->Width() - 3, b->Top() + b->Height() - 3};
    }
    void Leave() {
        next->SetFocus();
        app.pump();
    }

    TLMDSpinEdit* spin = nullptr;
    TLMDEdit* next = nullptr;
    std::string clicks;
};

TEST_F(SpinEditTest, KeysWheelAndButtonStepWithinTheRangeAndReachItsEndsExactly) {
    ShowSpin();
    struct Case {
        const char* start;
        const char* action;
        const char* result;
    };
    const Case cases[] = {
        {"5", "Up", "6"},
        {"5", "Down", "4"},
        {"95", "PageUp", "99"},
        {"99", "PageUp", "99"},
        {"99", "Up", "99"},
        {"5", "PageDown", "0"},
        {"0", "Down", "0"},
        {"20", "PageDown", "10"},
        {"5", "wheel up", "6"},
        {"5", "wheel down", "4"},
        {"0", "wheel down", "0"},
        {"5", "wheel without the focus", "5"}, // left to the parent
        {"5", "button up", "6"},
        {"5", "button down", "4"},
        {"99", "button up", "99"},
        // A value typed outside the range first goes to the bound it passed, as with the float types.
        {"-5", "Up", "1"},
        {"150", "Down", "98"},
    };
    for (const Case& c : cases) {
        Focus(spin);
        spin->SetText(c.start);
        const std::string a = c.action;
        if (a == "Up") Tap(wm::VK_UP);
        if (a == "Down") Tap(wm::VK_DOWN);
        if (a == "PageUp") Tap(wm::VK_PRIOR);
        if (a == "PageDown") Tap(wm::VK_NEXT);
        if (a.starts_with("wheel")) {
            if (a == "wheel without the focus") Leave();
            input.moveTo(spin->Handle(), {10, 10});
            input.wheel(a == "wheel up" ? 120 : -120);
            app.pump();
        }
        if (a.starts_with("button")) {
            input.click(spin->Handle(), ButtonPoint(a == "button up"));
            app.pump();
            app.advance(1000);
        }
        EXPECT_EQ(spin->Text(), c.result) << c.start << " " << c.action;
    }
}

TEST_F(SpinEditTest, AValueTypedOutsideTheRangeIsBroughtIntoItWhenTheEditIsLeft) {
    ShowSpin("    MinValue = 1\n");
    struct Case {
        const char* typed;
        const char* left;
    };
    const Case cases[] = {{"150", "99"}, {"0", "1"}, {"42", "42"}};
    for (const Case& c : cases) {
        Focus(spin);
        spin->SelectAll();
        Type(c.typed);
        EXPECT_EQ(spin->Text(), c.typed);
        Leave();
        EXPECT_EQ(spin->Text(), c.left) << c.typed;
        EXPECT_EQ(spin->Value(), std::stoi(c.left));
        EXPECT_EQ(wm::GetFocus(), next->Handle()) << "the clamped field lets the focus go";
    }
    // A value given in code shows even when it is the one stored last: spinning changed only the text.
    spin->SetValue(42);
    Focus(spin);
    Tap(wm::VK_UP);
    EXPECT_EQ(spin->Text(), "43");
    spin->SetValue(42);
    EXPECT_EQ(spin->Text(), "42");
    spin->SetValue(1000);
    EXPECT_EQ(spin->Text(), "99");
}

TEST_F(SpinEditTest, HoldingTheUpPartStepsAtOnceAfter300msThenEvery100ms) {
    ShowSpin();
    spin->SetText("10");
    input.moveTo(spin->Handle(), ButtonPoint(true));
    input.press();
    app.pump();
    EXPECT_EQ(spin->Text(), "11");
    EXPECT_TRUE(spin->Focused()) << "the button gives the focus to its edit";
    app.advance(299);
    EXPECT_EQ(spin->Text(), "11");
    app.advance(1);
    EXPECT_EQ(spin->Text(), "12");
    app.advance(300);
    EXPECT_EQ(spin->Text(), "15");
    input.release();
    app.pump();
    app.advance(500);
    EXPECT_EQ(spin->Text(), "15");
    EXPECT_EQ(clicks, "uuuuu") << "each step fires OnSpinBtnUpClick";
}

TEST_F(SpinEditTest, EditorEnabledAndReadOnlyDecideWhatMayChangeTheText) {
    ShowSpin("    EditorEnabled = False\n");
    Focus(spin);
    spin->SetText("5");
    spin->SetCursorPos(2);
    Type("7");
    EXPECT_EQ(spin->Text(), "5") << "typing is off";
    Tap(wm::VK_UP);
    EXPECT_EQ(spin->Text(), "6") << "spinning is not";
    spin->SetEditorEnabled(true);
    spin->SetReadOnly(true);
    Tap(wm::VK_UP);
    input.moveTo(spin->Handle(), {10, 10});
    input.wheel(120);
    app.pump();
    input.click(spin->Handle(), ButtonPoint(true));
    app.pump();
    EXPECT_EQ(spin->Text(), "6");
}

TEST_F(SpinEditTest, AFloatEditStepsTheFractionWhenTheCaretStandsInIt) {
    ShowSpin();
    spin->SetType(ntFloat);
    spin->SetText("1.5");
    Focus(spin);
    spin->SetCursorPos(4); // after the 5
    spin->Increment(spin->Step());
    EXPECT_EQ(spin->Text(), "1.6");
    spin->SetText("1.5");
    spin->SetCursorPos(2); // before the separator
    spin->Increment(spin->Step());
    EXPECT_EQ(spin->Text(), "2.5");
    EXPECT_THROW(spin->Value(), ELMDWrongDataType);
}

TEST_F(SpinEditTest, AOneCharacterFieldNeverSpinsPastNine) {
    // The ticket window's count of allowed errors: one character, the default maximum of 100.
    ShowSpin("    MaxLength = 1\n    MaxValue = 100\n");
    Focus(spin);
    spin->SetText("8");
    Tap(wm::VK_UP);
    Tap(wm::VK_UP);
    EXPECT_EQ(spin->Text(), "9");
    Tap(wm::VK_PRIOR);
    EXPECT_EQ(spin->Text(), "9");
}

TEST_F(SpinEditTest, TheButtonIsAsWideAsTheTextAreaIsHighUnlessAWidthIsGiven) {
    ShowSpin();
    const gdi::TRect paint = spin->PaintRect();
    TLMDSpinButton* b = spin->SpinButton();
    EXPECT_EQ(b->Width(), paint.Height());
    EXPECT_EQ(b->Height(), paint.Height());
    EXPECT_EQ(b->Left(), paint.Right + 1);
    spin->SetSpinBtnWidth(12);
    app.pump();
    EXPECT_EQ(b->Width(), 12);
}

TEST_F(SpinEditTest, IntegerPropertiesAndTheOlderBorderStyleOfStoredForms) {
    ShowSpin("    LineSize = 3\n    PageSize = 20\n    BorderStyle = bsNone\n");
    EXPECT_EQ(spin->GetInteger(0), 3);
    EXPECT_EQ(spin->GetInteger(1), 20);
    EXPECT_EQ(spin->MaxValue(), 99);
    EXPECT_EQ(spin->Bevel()->Mode(), bmStandard);
    EXPECT_EQ(spin->Bevel()->StandardStyle(), lsNone);
    Focus(spin);
    spin->SetText("10");
    Tap(wm::VK_UP);
    EXPECT_EQ(spin->Text(), "13");
    Tap(wm::VK_NEXT);
    EXPECT_EQ(spin->Text(), "0");
    // The old name is read but never written.
    const std::string stored = WriteComponentDescription(spin);
    EXPECT_EQ(stored.find("BorderStyle"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Step = 3"), std::string::npos) << stored;
}

TEST_F(SpinEditTest, PictureOfASpinEdit) {
    ShowSpin();
    spin->SetText("42");
    app.pump();
    const Legend legend{{gdi::clWindow, '.'},   {gdi::clBlack, '#'}, {gdi::clBtnFace, '-'},
                        {gdi::clWhite, 'w'},    {gdi::clGray, 's'},  {gdi::RGB(192, 192, 192), 'v'},
                        {gdi::clHighlight, 'h'}};
    const std::string picture = Grid(spin, legend);
    // The text, then the button's face and its two arrows on the right.
    EXPECT_NE(picture.find('-'), std::string::npos) << picture;
    EXPECT_NE(picture.find("####"), std::string::npos) << picture;
    SavePng(spin, "spin_edit", 6);
}

} // namespace
} // namespace bases_test
