// What the tests of the push button and the text button share: the choice controls' fixture (a form from a
// description whose handlers log, the pixels of a control as letters, input through the real hit-test path) with the
// buttons registered for descriptions, and the letters of the face colours.
#pragma once

#include "ChoiceControlsTestSupport.h"

#include "controls/LMDCustomButton.h"
#include "controls/LMDTextButton.h"

#include <algorithm>

namespace choice_test {

// W highlight, . face, S shadow, D dark shadow, K black, f the face inverted by the platform's focus rectangle,
// g grey text, r red, b blue.
inline const gdi::testing::Legend kFaceLegend{
    {gdi::clBtnHighlight, 'W'}, {gdi::clBtnFace, '.'},
    {gdi::clBtnShadow, 'S'},    {gdi::cl3DDkShadow, 'D'},
    {gdi::clBlack, 'K'},        {static_cast<gdi::TColor>(gdi::ColorToRGB(gdi::clBtnFace) ^ 0xFFFFFF), 'f'},
    {gdi::clGrayText, 'g'},     {gdi::clRed, 'r'},
    {gdi::clBlue, 'b'}};

// A choice form around the buttons described and the check box "E" that ShowButton gives the focus to.
inline std::string ButtonForm(int Width, int Height, std::string_view Buttons) {
    return ChoiceForm(Width, Height,
                      std::string(Buttons) +
                          "  object E: TLMDCheckBox\n    Left = 8\n    Top = 60\n    Caption = 'Box'\n  end\n");
}

class ButtonTest : public ChoiceTest {
public:
    ButtonTest() { RegisterClasses<TLMDButton, TLMDTextButton>(); }

    // Shows the form and returns its button of that name, with the focus on the form's check box "E" (away from the
    // button) and the log empty.
    template <class T> T* ShowButton(std::string_view Description, const std::string& Name) {
        Show(Description);
        T* button = Find<T>(Name);
        Find<TLMDCheckBox>("E")->SetFocus();
        app.pump();
        Log().clear();
        return button;
    }
    // The box of the pixels of one colour inside the button's face (2 pixels in from its edge); empty when none has
    // it.
    gdi::TRect BoxOf(TWinControl* Control, gdi::TColor Color) {
        gdi::TRect box{0, 0, 0, 0};
        bool any = false;
        const gdi::TRect r = InSurface(Control);
        for (int y = 2; y < r.Height() - 2; ++y)
            for (int x = 2; x < r.Width() - 2; ++x)
                if (PixelAt(Control, {x, y}) == gdi::ColorToRGB(Color)) {
                    box = any ? gdi::TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                           std::max(box.Bottom, y + 1)}
                              : gdi::TRect{x, y, x + 1, y + 1};
                    any = true;
                }
        return box;
    }
};

} // namespace choice_test
