// Pictures of the check box and the radio button in every state: the standard glyphs unchecked, checked, grayed and
// disabled, the disabled caption, and the focus mark by FocusStyle and UseFocusColor. A gallery of them is saved as
// a PNG for a person to look at.
#include "ChoiceControlsTestSupport.h"

#include <functional>

namespace choice_test {
namespace {

using gdi::testing::Legend;

// A check box and a radio button with the one-letter caption "A" in the test font (6 pixels a letter).
const std::string kPair = ChoiceForm(300, 200, R"(  object C: TLMDCheckBox
    Left = 8
    Top = 8
    Width = 28
    Caption = 'A'
  end
  object R: TLMDRadioButton
    Left = 8
    Top = 40
    Width = 28
    Caption = 'A'
  end
)");

// W highlight and window, . face, S shadow and grey text, D dark shadow, K black, r red, f the face inverted by the
// platform's focus rectangle.
const Legend kLegend{{gdi::clBtnHighlight, 'W'},
                     {gdi::clBtnFace, '.'},
                     {gdi::clBtnShadow, 'S'},
                     {gdi::cl3DDkShadow, 'D'},
                     {gdi::clBlack, 'K'},
                     {gdi::clRed, 'r'},
                     {static_cast<gdi::TColor>(gdi::ColorToRGB(gdi::clBtnFace) ^ 0xFFFFFF), 'f'}};

// The fields and ShowPair are public because the lambdas in the case tables reach box through a
// ButtonPicturesTest reference from inside the test classes derived from it, where protected
// members would not be accessible.
class ButtonPicturesTest : public ChoiceTest {
public:
    // Both pointers are null until ShowPair has run. They are only looked up here, and nothing in
    // this class deletes the controls.
    TLMDCheckBox* box = nullptr;
    TLMDRadioButton* radio = nullptr;
    // Shows the pair described by kPair and looks both controls up by their component names, so
    // the names "C" and "R" here must match the description. The table tests call it once per
    // case: a state set in one case does not carry over to the next, and box and radio must be
    // read again after each call.
    void ShowPair() {
        Show(kPair);
        box = Find<TLMDCheckBox>("C");
        radio = Find<TLMDRadioButton>("R");
    }
};

// Runs a table of states. Each case shows a new pair, changes one control, and compares just the
// glyph's 13 by 13 pixels with a picture of one letter per pixel. The caption is left out, so a
// failure here points at the glyph drawing alone.
TEST_F(ButtonPicturesTest, TheGlyphOfEachState) {
    struct Case {
        const char* name;
        // Chooses the control that is compared: true for the radio button, false for the check
        // box.
        bool radio;
        // Brings the control into the state under test. It is null where the state from the
        // description is the one wanted. It takes the fixture, because box and radio get their
        // values only when ShowPair runs inside the loop.
        std::function<void(ButtonPicturesTest&)> set;
        // Thirteen rows of thirteen letters from kLegend, each row closed by a newline, the last
        // one too.
        const char* expected;
    };
    // The check mark covers columns 3 to 9 and rows 3 to 9 in each picture that has one, and the
    // state changes only its colour and the ground. Grayed fills the ground with a checkerboard:
    // counting from 0, W stands where column plus row is even, as at (2,2) and (3,3). Disabled and
    // grayed swaps the two colours, so W stands where the sum is odd, as at (3,2).
    const Case cases[] = {
        {"box unchecked", false, nullptr,
         "SSSSSSSSSSSSW\n"
         "SDDDDDDDDDD.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "S...........W\n"
         "WWWWWWWWWWWWW\n"},
        {"box checked", false, [](ButtonPicturesTest& t) { t.box->SetChecked(true); },
         "SSSSSSSSSSSSW\n"
         "SDDDDDDDDDD.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWKW.W\n"
         "SDWWWWWWKKW.W\n"
         "SDWKWWWKKKW.W\n"
         "SDWKKWKKKWW.W\n"
         "SDWKKKKKWWW.W\n"
         "SDWWKKKWWWW.W\n"
         "SDWWWKWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "S...........W\n"
         "WWWWWWWWWWWWW\n"},
        {"box grayed", false, [](ButtonPicturesTest& t) { t.box->SetState(cbGrayed); },
         "SSSSSSSSSSSSW\n"
         "SDDDDDDDDDD.W\n"
         "SDW.W.W.W.W.W\n"
         "SD.W.W.W.S..W\n"
         "SDW.W.W.SSW.W\n"
         "SD.S.W.SSS..W\n"
         "SDWSS.SSS.W.W\n"
         "SD.SSSSS.W..W\n"
         "SDW.SSS.W.W.W\n"
         "SD.W.S.W.W..W\n"
         "SDW.W.W.W.W.W\n"
         "S...........W\n"
         "WWWWWWWWWWWWW\n"},
        {"box disabled", false, [](ButtonPicturesTest& t) { t.box->SetEnabled(false); },
         "SSSSSSSSSSSSW\n"
         "SDDDDDDDDDD.W\n"
         "SD..........W\n"
         "SD..........W\n"
         "SD..........W\n"
         "SD..........W\n"
         "SD..........W\n"
         "SD..........W\n"
         "SD..........W\n"
         "SD..........W\n"
         "SD..........W\n"
         "S...........W\n"
         "WWWWWWWWWWWWW\n"},
        {"box disabled and grayed", false,
         [](ButtonPicturesTest& t) {
             // Both settings are needed for this picture: the grayed state brings the mark and the
             // checkerboard, and disabling swaps the checkerboard's two colours. Disabled alone
             // gives a plain face-coloured ground without a mark.
             t.box->SetState(cbGrayed);
             t.box->SetEnabled(false);
         },
         "SSSSSSSSSSSSW\n"
         "SDDDDDDDDDD.W\n"
         "SD.W.W.W.W..W\n"
         "SDW.W.W.WSW.W\n"
         "SD.W.W.WSS..W\n"
         "SDWSW.WSSSW.W\n"
         "SD.SSWSSSW..W\n"
         "SDWSSSSSW.W.W\n"
         "SD.WSSSW.W..W\n"
         "SDW.WSW.W.W.W\n"
         "SD.W.W.W.W..W\n"
         "S...........W\n"
         "WWWWWWWWWWWWW\n"},
        {"radio unchecked", true, nullptr,
         "....SSSSS....\n"
         "..SSDDDDDSS..\n"
         ".SSDWWWWWDWW.\n"
         ".SDWWWWWWW.W.\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         ".SDWWWWWWW.W.\n"
         ".SW.WWWWW.WW.\n"
         "..WW.....WW..\n"
         "....WWWWW....\n"},
        {"radio checked", true, [](ButtonPicturesTest& t) { t.radio->SetChecked(true); },
         "....SSSSS....\n"
         "..SSDDDDDSS..\n"
         ".SSDWWWWWDWW.\n"
         ".SDWWWWWWW.W.\n"
         "SDWWWKKWWWW.W\n"
         "SDWWKKKKWWW.W\n"
         "SDWWKKKKWWW.W\n"
         "SDWWWKKWWWW.W\n"
         "SDWWWWWWWWW.W\n"
         ".SDWWWWWWW.W.\n"
         ".SW.WWWWW.WW.\n"
         "..WW.....WW..\n"
         "....WWWWW....\n"},
        {"radio disabled and checked", true,
         [](ButtonPicturesTest& t) {
             // The dot keeps its shape, a 4 by 4 square without its corners. Disabling turns it
             // from black to the shadow colour and the ground around it from white to the face
             // colour.
             t.radio->SetChecked(true);
             t.radio->SetEnabled(false);
         },
         "....SSSSS....\n"
         "..SSDDDDDSS..\n"
         ".SSD.....DWW.\n"
         ".SD........W.\n"
         "SD...SS.....W\n"
         "SD..SSSS....W\n"
         "SD..SSSS....W\n"
         "SD...SS.....W\n"
         "SD..........W\n"
         ".SD........W.\n"
         ".SW.......WW.\n"
         "..WW.....WW..\n"
         "....WWWWW....\n"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure message below, since all cases share the same
        // expectation lines.
        SCOPED_TRACE(c.name);
        ShowPair();
        // An empty std::function throws when called, so the cases with a null set are skipped
        // here.
        if (c.set) c.set(*this);
        // The picture is read only after this pump, which follows the state change; read earlier,
        // it could still be that of the state before.
        app.pump();
        // The two branches have different pointer types, neither of which converts to the other.
        // Casting one to the base class gives the expression a common type.
        TLMDButtonControl* control = c.radio ? static_cast<TLMDButtonControl*>(radio) : box;
        // The rectangle comes from the control's own layout and also cuts out the pixels to
        // compare. Its position is therefore checked on its own: left 1, top 1, 13 wide and 13
        // high, which leaves one pixel of face colour above and to the left.
        const gdi::TRect glyph = control->LayoutRects().GlyphRect;
        EXPECT_EQ(glyph, gdi::Bounds(1, 1, 13, 13));
        EXPECT_EQ(Grid(control, kLegend, &glyph), c.expected);
    }
}

// Compares the whole control, caption included. The letter box is drawn in shadow at columns 20 to
// 23 and rows 3 to 10, over a highlight copy one pixel to the right and one down. Of that copy
// only column 24 and row 11 stay visible, which gives the sunken look.
TEST_F(ButtonPicturesTest, ADisabledCaptionIsGreyAndSunken) {
    ShowPair();
    box->SetChecked(true);
    box->SetEnabled(false);
    app.pump();
    EXPECT_EQ(Grid(box, kLegend), "............................\n"
                                  ".SSSSSSSSSSSSW..............\n"
                                  ".SDDDDDDDDDD.W..............\n"
                                  ".SD..........W......SSSS....\n"
                                  ".SD.......S..W......SSSSW...\n"
                                  ".SD......SS..W......SSSSW...\n"
                                  ".SD.S...SSS..W......SSSSW...\n"
                                  ".SD.SS.SSS...W......SSSSW...\n"
                                  ".SD.SSSSS....W......SSSSW...\n"
                                  ".SD..SSS.....W......SSSSW...\n"
                                  ".SD...S......W......SSSSW...\n"
                                  ".SD..........W.......WWWW...\n"
                                  ".S...........W..............\n"
                                  ".WWWWWWWWWWWWW..............\n"
                                  "............................\n"
                                  "............................\n"
                                  "............................\n");
}

// Takes the picture painted directly as the expected value instead of a written one, so the test
// holds whatever the exact glyph is. The box is checked and focused first, so that glyph, caption
// and focus mark all go through both ways of painting.
TEST_F(ButtonPicturesTest, ThroughAnOffScreenBitmapThePictureIsTheSame) {
    ShowPair();
    box->SetChecked(true);
    box->SetFocus();
    app.pump();
    const std::string direct = Grid(box, kLegend);
    box->SetUseBitmap(true);
    // Asks for a new paint, so that the second picture comes from the bitmap path and is not just
    // the pixels left by the first.
    box->Invalidate();
    app.pump();
    EXPECT_EQ(Grid(box, kLegend), direct);
}

// Runs a table of focus settings and compares the whole control, because the mark may lie round
// the text, the glyph or the entire control.
TEST_F(ButtonPicturesTest, TheFocusMarkFollowsFocusStyle) {
    struct Case {
        const char* name;
        bool radio;
        // Takes the base class, since the focus settings are common to both controls. Null keeps
        // the focus settings of the description.
        std::function<void(TLMDButtonControl*)> set;
        const char* expected;
    };
    // The platform's rectangle inverts each edge pixel whose column plus row is even, as at (18,0)
    // and (27,1). Round the glyph it falls on the bevel, so highlight turns to K and shadow to a
    // colour outside the legend, shown as '?'. The mark in the focus colour is instead a line of
    // three pixels on and three off, running clockwise from the upper left: in the top row columns
    // 18 to 20 and 24 to 26 are red, then 27 and the next two pixels down are off, and red resumes
    // at row 3.
    const Case cases[] = {
        {"round the text", false, nullptr,
         "..................f.f.f.f.f.\n"
         ".SSSSSSSSSSSSW.............f\n"
         ".SDDDDDDDDDD.W....f.........\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         ".SDWWWWWWWWW.W....f.KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         ".SDWWWWWWWWW.W....f.KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         ".SDWWWWWWWWW.W....f.KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         ".SDWWWWWWWWW.W....f.KKKK....\n"
         ".SDWWWWWWWWW.W.............f\n"
         ".S...........W....f.........\n"
         ".WWWWWWWWWWWWW.............f\n"
         "..................f.........\n"
         "...........................f\n"
         "..................f.f.f.f.f.\n"},
        {"in the focus colour", false,
         [](TLMDButtonControl* c) {
             // The flag and the colour are set together: the flag switches from the inverting
             // rectangle to the coloured dashes, and the colour is what the 'r' pixels show.
             c->SetUseFocusColor(true);
             c->SetFocusColor(gdi::clRed);
         },
         "..................rrr...rrr.\n"
         ".SSSSSSSSSSSSW....r.........\n"
         ".SDDDDDDDDDD.W....r.........\n"
         ".SDWWWWWWWWW.W......KKKK...r\n"
         ".SDWWWWWWWWW.W......KKKK...r\n"
         ".SDWWWWWWWWW.W......KKKK...r\n"
         ".SDWWWWWWWWW.W....r.KKKK....\n"
         ".SDWWWWWWWWW.W....r.KKKK....\n"
         ".SDWWWWWWWWW.W....r.KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK...r\n"
         ".SDWWWWWWWWW.W......KKKK...r\n"
         ".SDWWWWWWWWW.W.............r\n"
         ".S...........W....r.........\n"
         ".WWWWWWWWWWWWW....r.........\n"
         "..................r.........\n"
         "...........................r\n"
         "....................rrr...rr\n"},
        {"round the glyph", false, [](TLMDButtonControl* c) { c->SetFocusStyle(fcGlyph); },
         "............................\n"
         ".?S?S?S?S?S?SK..............\n"
         ".SDDDDDDDDDD.W..............\n"
         ".?DWWWWWWWWW.K......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".?DWWWWWWWWW.K......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".?DWWWWWWWWW.K......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".?DWWWWWWWWW.K......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".?DWWWWWWWWW.K..............\n"
         ".S...........W..............\n"
         ".KWKWKWKWKWKWK..............\n"
         "............................\n"
         "............................\n"
         "............................\n"},
        {"round the control", false, [](TLMDButtonControl* c) { c->SetFocusStyle(fcControl); },
         "f.f.f.f.f.f.f.f.f.f.f.f.f.f.\n"
         ".SSSSSSSSSSSSW.............f\n"
         "fSDDDDDDDDDD.W..............\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         "fSDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         "fSDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         "fSDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK...f\n"
         "fSDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W.............f\n"
         "fS...........W..............\n"
         ".WWWWWWWWWWWWW.............f\n"
         "f...........................\n"
         "...........................f\n"
         "f.f.f.f.f.f.f.f.f.f.f.f.f.f.\n"},
        {"none", false, [](TLMDButtonControl* c) { c->SetFocusStyle(fcNone); },
         "............................\n"
         ".SSSSSSSSSSSSW..............\n"
         ".SDDDDDDDDDD.W..............\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W......KKKK....\n"
         ".SDWWWWWWWWW.W..............\n"
         ".S...........W..............\n"
         ".WWWWWWWWWWWWW..............\n"
         "............................\n"
         "............................\n"
         "............................\n"},
        // The radio button's mark round the text sits two pixels left of and one above the check box's.
        {"radio round the text", true, nullptr,
         "..................f.f.f.f...\n"
         ".....SSSSS.......f..........\n"
         "...SSDDDDDSS............f...\n"
         "..SSDWWWWWDWW....f..KKKK....\n"
         "..SDWWWWWWW.W.......KKKKf...\n"
         ".SDWWWKKWWWW.W...f..KKKK....\n"
         ".SDWWKKKKWWW.W......KKKKf...\n"
         ".SDWWKKKKWWW.W...f..KKKK....\n"
         ".SDWWWKKWWWW.W......KKKKf...\n"
         ".SDWWWWWWWWW.W...f..KKKK....\n"
         "..SDWWWWWWW.W.......KKKKf...\n"
         "..SW.WWWWW.WW....f..........\n"
         "...WW.....WW............f...\n"
         ".....WWWWW.......f..........\n"
         "..................f.f.f.f...\n"
         "............................\n"
         "............................\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPair();
        TLMDButtonControl* control = c.radio ? static_cast<TLMDButtonControl*>(radio) : box;
        // The focus settings are made before the control takes the focus, so the mark is already
        // shown in the style under test when the focus arrives.
        if (c.set) c.set(control);
        // Taking the focus also checks a radio button, which is why the last case expects the dot
        // although it has no set function.
        control->SetFocus();
        app.pump();
        EXPECT_EQ(Grid(control, kLegend), c.expected);
    }
}

// Shows one form with the usual states side by side and saves its picture. The picture is compared
// with nothing; the one thing the test can fail on by itself is that R1 becomes checked. C5 covers
// a caption to the left of the glyph, which the picture tests above do not.
TEST_F(ButtonPicturesTest, Gallery) {
    Show(R"(object F: TChoiceForm
  Width = 260
  Height = 170
  Caption = 'Check boxes and radio buttons'
  object C1: TLMDCheckBox
    Left = 8
    Top = 8
    Caption = 'Unchecked'
  end
  object C2: TLMDCheckBox
    Left = 8
    Top = 30
    Caption = 'Checked'
    Checked = True
  end
  object C3: TLMDCheckBox
    Left = 8
    Top = 52
    Caption = 'Grayed'
    State = cbGrayed
  end
  object C4: TLMDCheckBox
    Left = 8
    Top = 74
    Caption = 'Disabled'
    Checked = True
    Enabled = False
  end
  object C5: TLMDCheckBox
    Left = 8
    Top = 96
    Width = 110
    Caption = 'Text at the left'
    Alignment.Alignment = agCenterRight
    Alignment.AlignText2Glyph = taLeft
  end
  object R1: TLMDRadioButton
    Left = 130
    Top = 8
    Caption = 'Radio focused'
  end
  object R2: TLMDRadioButton
    Left = 130
    Top = 30
    Caption = 'Radio'
  end
  object R3: TLMDRadioButton
    Left = 130
    Top = 52
    Caption = 'Disabled'
    Enabled = False
  end
end
)");
    // The description does not set Checked on R1, so the check below can only come from taking the
    // focus.
    Find<TLMDRadioButton>("R1")->SetFocus();
    app.pump();
    EXPECT_TRUE(Find<TLMDRadioButton>("R1")->Checked()) << "taking the focus checks it";
    SavePng(form(), "check_and_radio_gallery", 3);
}

} // namespace
} // namespace choice_test
