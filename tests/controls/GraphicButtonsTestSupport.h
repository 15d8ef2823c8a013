// What the tests of the windowless buttons, the dock button and the data navigator share: a headless window layer
// with the framework's application object, a form made from a description whose handlers log what they hear
// ("<event> <sender name>"), a drop-down menu that logs where it was popped up instead of tracking, and the pixels
// of a control's rectangle on the form as letters.
#pragma once

#include "ControlBasesTestSupport.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace buttons_test {

using namespace vcl;
using Lines = std::vector<std::string>;

Lines& Log();

// The description of a buttons form of that size around the buttons described and the logged pop-up menu "Menu"
// they can drop down.
inline std::string ButtonsFormWithMenu(int Width, int Height, std::string_view Buttons) {
    return "object F: TButtonsForm\n  Width = " + std::to_string(Width) + "\n  Height = " + std::to_string(Height) +
           "\n" + std::string(Buttons) + "  object Menu: TLoggedPopupMenu\n  end\nend\n";
}

// Handlers: Clicked "click", DroppedDown "drop-down", Entered "enter", Exited "exit", DoubleClicked "dblclick".
class TButtonsForm : public TForm {
    VCL_CLASS(TButtonsForm, TForm)
public:
    explicit TButtonsForm(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);
    static TButtonsForm* Make(std::string_view Description);

    void Clicked(TObject* Sender);
    void DroppedDown(TObject* Sender);
    void Entered(TObject* Sender);
    void Exited(TObject* Sender);
    void DoubleClicked(TObject* Sender);
};

// Logs "popup <x>,<y>" (screen point) and returns at once, as a menu closed without a choice.
class TLoggedPopupMenu : public TPopupMenu {
    VCL_CLASS(TLoggedPopupMenu, TPopupMenu)
public:
    using TPopupMenu::TPopupMenu;
    void Popup(int X, int Y) override;
};

class ButtonsTest : public bases_test::FormFixture<TButtonsForm> {
public:
    ButtonsTest();

    // Makes the form from the description, shows it, lets it paint and makes it the active window; the log starts
    // empty.
    TButtonsForm* Show(std::string_view Description);
    // The control's bounds in the form's surface.
    gdi::TRect InSurface(TControl* Control);
    // The pixels of the control's bounds (or a part of them, in the control's coordinates) as letters.
    std::string Grid(TControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect = nullptr);
    // Saves the control's bounds (each pixel Scale x Scale) as a PNG for a person to look at.
    void SavePng(TControl* Control, std::string_view Name, int Scale = 1);
    // The mouse through the real input path, at client points of a control.
    void MoveTo(TControl* Control, gdi::TPoint Client);
    void PressAt(TControl* Control, gdi::TPoint Client);
    void ClickAt(TControl* Control, gdi::TPoint Client);
    // A point of the form far from every button.
    void MoveAway();
};

} // namespace buttons_test
