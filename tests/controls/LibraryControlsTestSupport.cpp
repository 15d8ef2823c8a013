// The fixture of the label, bar and panel tests (LibraryControlsTestSupport.h).
#include "LibraryControlsTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"

namespace bases_test {

void RegisterLibraryControls() {
    RegisterTestClasses();
    RegisterClasses<TLMDLabel, TLMDSimpleLabel, TLMDInformationLabel, TLMDStatusBar, TLMDStatusCustomPanel,
                    TLMDSimplePanel, TLMDFormDisplay>();
}

std::string LibraryControlsTest::Picture(TControl* Control, const gdi::testing::Legend& Legend,
                                         const gdi::TRect* Rect) {
    gdi::TRect r = InSurface(Control);
    if (Rect) {
        gdi::TRect part = *Rect;
        gdi::OffsetRect(part, r.Left, r.Top);
        r = part;
    }
    return gdi::testing::RenderGrid(surface(), r, Legend);
}

gdi::TRect LibraryControlsTest::BoxOf(TControl* Control, gdi::TColor Color) {
    const gdi::TRect r = InSurface(Control);
    const gdi::COLORREF wanted = gdi::ColorToRGB(Color);
    gdi::TRect box{};
    bool any = false;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            if (surface().GetPixel(x, y) != wanted) continue;
            const int cx = x - r.Left, cy = y - r.Top;
            if (!any) box = {cx, cy, cx + 1, cy + 1};
            box = {std::min(box.Left, cx), std::min(box.Top, cy), std::max(box.Right, cx + 1),
                   std::max(box.Bottom, cy + 1)};
            any = true;
        }
    return box;
}

} // namespace bases_test
