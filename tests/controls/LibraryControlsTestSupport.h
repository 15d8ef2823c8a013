// What the tests of the labels, the information label, the status bars and the simple panel share: the bases'
// fixture with the library's controls registered for descriptions, pictures of graphic controls, the box of the
// pixels of one colour, and a desktop that records what it is asked to open.
#pragma once

#include "ControlBasesTestSupport.h"

#include "controls/LMDFormDisplay.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDSimplePanel.h"
#include "controls/LMDStatusBar.h"
#include "platform/rtl/Desktop.h"

#include <string>
#include <vector>

namespace bases_test {

// Registers the library's label, bar and panel classes for descriptions.
void RegisterLibraryControls();

class LibraryControlsTest : public BasesTest {
protected:
    LibraryControlsTest() { RegisterLibraryControls(); }

    // The pixels of a control (or of a rectangle of it, in its client coordinates) as letters.
    std::string Picture(TControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect = nullptr);
    // The smallest rectangle (in the control's client coordinates) holding every pixel of the colour in it; empty
    // when there is none.
    gdi::TRect BoxOf(TControl* Control, gdi::TColor Color);
    // What the window layer's hit test answers at a client point of a control.
    static wm::LRESULT HitAt(TWinControl* Control, int X, int Y);
    // Checks the size grip of a 400-pixel bar along the bottom of the form: the hit test answers the bottom-right
    // corner at (392, 12) and the client left of the grip, and a drag from there 40 pixels to the right widens the
    // form, the bar following it.
    void ExpectTheGripSizesTheForm(TWinControl* Bar);
};

// Answers Open with Result and keeps the targets.
class RecordingDesktop : public rtl::DesktopServices {
public:
    RecordingDesktop() : previous_(rtl::SetDesktopServices(this)) {}
    ~RecordingDesktop() override { rtl::SetDesktopServices(previous_); }
    bool Open(const std::string& target) override {
        Opened.push_back(target);
        return Result;
    }
    bool Print(const std::string&) override { return false; }
    std::vector<std::string> Opened;
    bool Result = true;

private:
    rtl::DesktopServices* previous_;
};

// A form holding one label of class Class described by Lines (its properties, one per line), in the test font.
std::string LabelForm(const std::string& Class, const std::string& Lines);

} // namespace bases_test
