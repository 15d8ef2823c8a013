// What the tests of the check box, radio button and combo box share: a headless window layer with the framework's
// application object, a form made from a description whose handlers log what they hear ("<event> <sender name>",
// "<event> nil" for a call without a sender), and the pixels of a control as letters.
#pragma once

#include "ControlBasesTestSupport.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDImageList.h"
#include "controls/LMDRadioButton.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace choice_test {

using namespace vcl;
using Lines = std::vector<std::string>;

Lines& Log();

// The description of a choice form of that size in the test font around the controls described (each of their lines
// indented for a child of the form).
inline std::string ChoiceForm(int Width, int Height, std::string_view Controls) {
    return "object F: TChoiceForm\n  Width = " + std::to_string(Width) + "\n  Height = " + std::to_string(Height) +
           "\n  Font.Name = 'Test Box'\n" + std::string(Controls) + "end\n";
}

// A form made from a description; its published handlers log: Clicked "click", Changed "change", Selected
// "select", EditClicked "edit-click", DroppedDown "drop-down", Entered "enter", Exited "exit"; and for a drag
// DraggedOver "drag-enter" / "drag-move" / "drag-leave" (it accepts), DroppedOn "drop", DragStarted "start-drag",
// DragEnded "end-drag", followed by the point and the other control ("drop From 10,5 from Other").
class TChoiceForm : public TForm {
    VCL_CLASS(TChoiceForm, TForm)
public:
    explicit TChoiceForm(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);
    static TChoiceForm* Make(std::string_view Description);

    void Clicked(TObject* Sender);
    void Changed(TObject* Sender);
    void Selected(TObject* Sender);
    void EditClicked(TObject* Sender);
    void DroppedDown(TObject* Sender);
    void Entered(TObject* Sender);
    void Exited(TObject* Sender);
    void DraggedOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void DroppedOn(TObject* Sender, TObject* Source, int X, int Y);
    void DragStarted(TObject* Sender, TDragObject*& DragObject);
    void DragEnded(TObject* Sender, TObject* Target, int X, int Y);
};

// Public throughout, so that the cases of a table can be lambdas taking the fixture.
// An image list whose first image is a strip of Cells cells, each Size pixels square in a colour of its own
// (CellColor).
TLMDImageList* MakeStrip(TComponent* Owner, int Cells, int Size);
gdi::TColor CellColor(int Cell);

class ChoiceTest : public bases_test::FormFixture<TChoiceForm> {
public:
    ChoiceTest();

    // Makes the form from the description, shows it, lets it paint and makes it the active window; the log starts
    // empty.
    TChoiceForm* Show(std::string_view Description);
    // A control's window rectangle in the form's surface.
    gdi::TRect InSurface(TWinControl* Control);
    // The pixels of a part of a control's window (all of it when Rect is null) as letters.
    std::string Grid(TWinControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect = nullptr);
    // Saves the control's window (each pixel Scale x Scale) as a PNG for a person to look at.
    void SavePng(TWinControl* Control, std::string_view Name, int Scale = 1);
    // A click of the left button at a client point of the control, through the input path.
    void ClickAt(TWinControl* Control, wm::TPoint Client);
    // The colour on the screen at a point of a control's window.
    gdi::COLORREF PixelAt(TWinControl* Control, wm::TPoint Point);
    // Which cell of a strip made by MakeStrip the control shows in the middle of its glyph (-1: none of them).
    int ShownCell(TLMDButtonControl* Control);
};

} // namespace choice_test
