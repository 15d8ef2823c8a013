// The fixture of the label, bar and panel tests (LibraryControlsTestSupport.h).
#include "LibraryControlsTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"

namespace bases_test {

// Describes and registers the library's controls for the tests, and checks them by their pixels
// and their answers to hit tests. The classes must be registered before a description naming them
// is shown. Picture and BoxOf both read the form's surface within the control's bounds, so they
// see what was last painted there.
void RegisterLibraryControls() {
    RegisterTestClasses();
    RegisterClasses<TLMDLabel, TLMDSimpleLabel, TLMDInformationLabel, TLMDStatusBar, TLMDStatusCustomPanel,
                    TLMDSimplePanel, TLMDFormDisplay>();
}

std::string LibraryControlsTest::Picture(TControl* Control, const gdi::testing::Legend& Legend,
                                         const gdi::TRect* Rect) {
    return AreaGrid(surface(), InSurface(Control), Legend, Rect);
}

gdi::TRect LibraryControlsTest::BoxOf(TControl* Control, gdi::TColor Color) {
    const gdi::TRect r = InSurface(Control);
    // Turns a system colour such as clBtnFace into the actual value, which is what the pixels
    // hold.
    const gdi::COLORREF wanted = gdi::ColorToRGB(Color);
    gdi::TRect box{};
    bool any = false;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            if (surface().GetPixel(x, y) != wanted) continue;
            const int cx = x - r.Left, cy = y - r.Top;
            // The first match sets the whole box, as growing it from zeros would pin its left and
            // top at 0. Right and bottom are exclusive: matches at 3,2 and 7,5 give {3, 2, 8, 6}.
            // Without a match the box stays all zeros.
            if (!any) box = {cx, cy, cx + 1, cy + 1};
            box = {std::min(box.Left, cx), std::min(box.Top, cy), std::max(box.Right, cx + 1),
                   std::max(box.Bottom, cy + 1)};
            any = true;
        }
    return box;
}

wm::LRESULT LibraryControlsTest::HitAt(TWinControl* Control, int X, int Y) {
    // WM_NCHITTEST carries screen coordinates, hence the conversion.
    const wm::TPoint p = Control->ClientToScreen({X, Y});
    return wm::SendMessage(Control->Handle(), wm::WM_NCHITTEST, 0, wm::MAKELPARAM(p.X, p.Y));
}

// Needs a bar 400 pixels wide: x 392 is then 8 from its right end, and the drag to 432 adds 40 to
// both form and bar.
void LibraryControlsTest::ExpectTheGripSizesTheForm(TWinControl* Bar) {
    EXPECT_EQ(HitAt(Bar, 392, 12), wm::HTBOTTOMRIGHT);
    EXPECT_EQ(HitAt(Bar, 300, 12), wm::HTCLIENT);
    const int width = form()->Width();
    input.drag(Bar->ClientToScreen({392, 12}), Bar->ClientToScreen({432, 12}), 4);
    EXPECT_EQ(form()->Width(), width + 40);
    EXPECT_EQ(Bar->Width(), 440) << "the bar follows its form";
}

// Lines follow the fixed properties and need their own indentation, but no final line break, which
// is added here.
std::string LabelForm(const std::string& Class, const std::string& Lines) {
    return "object F: TBasesForm\n  Width = 300\n  Height = 200\n  object L: " + Class +
           "\n    Left = 10\n    Top = 10\n    ParentFont = False\n    Font.Name = 'Test Box'\n    Font.Color = "
           "clBlack\n" +
           Lines + "\n  end\nend\n";
}

} // namespace bases_test
