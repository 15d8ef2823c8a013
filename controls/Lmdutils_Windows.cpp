// The window helpers of the library's routines (see Lmdutils.h): placing windows and forms.
#include "controls/Lmdutils.h"

#include "platform/gdi/Types.h"
#include "platform/vcl/Controls.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace {

gdi::TSize ScreenSize() {
    return {gdi::GetSystemMetrics(gdi::SM_CXSCREEN), gdi::GetSystemMetrics(gdi::SM_CYSCREEN)};
}

gdi::TRect WindowRect(wm::HWND Window) {
    gdi::TRect r;
    wm::GetWindowRect(Window, &r);
    return r;
}

void MoveWindowTo(wm::HWND Window, int X, int Y) {
    wm::SetWindowPos(Window, nullptr, X, Y, 0, 0, wm::SWP_NOACTIVATE | wm::SWP_NOSIZE | wm::SWP_NOZORDER);
}

} // namespace

bool LMDIsChild(vcl::TControl* Control, vcl::TControl* Ancestor) {
    for (vcl::TControl* c = Control; c; c = c->Parent())
        if (c == Ancestor) return true;
    return false;
}

void LMDCenterChildWindow(wm::HWND Parent, wm::HWND Child, bool) {
    const gdi::TRect parent = WindowRect(Parent);
    const gdi::TRect child = WindowRect(Child);
    const gdi::TSize screen = ScreenSize();
    const int w = child.Width(), h = child.Height();
    int x = parent.Left + (parent.Width() - w) / 2;
    int y = parent.Top + (parent.Height() - h) / 2;
    if (x + w > screen.cx) x = screen.cx - w;
    if (y + h > screen.cy) y = screen.cy - h;
    y = std::max(y, 0);
    MoveWindowTo(Child, x, y);
}

void LMDCenterWindow(wm::HWND Window, bool UpperThird) {
    const gdi::TRect r = WindowRect(Window);
    const gdi::TSize screen = ScreenSize();
    const int w = r.Width(), h = r.Height();
    const int x = std::max(0, std::min((screen.cx - w) / 2, screen.cx - w));
    const int y = std::max(0, std::min((screen.cy - h) / (UpperThird ? 3 : 2), screen.cy - h));
    MoveWindowTo(Window, x, y);
}

void LMDPositionWindow(wm::HWND Window, const gdi::TRect& R, TLMDDlgPosition Position, bool) {
    const gdi::TRect r = WindowRect(Window);
    const gdi::TSize screen = ScreenSize();
    const int w = r.Width(), h = r.Height();
    // Column and row of the nine places: 0 left/top, 1 centre, 2 right/bottom.
    const int index = Position == bpCustom ? 0 : static_cast<int>(Position) - 1;
    const int column = index % 3, row = index / 3;
    int x = column == 0 ? R.Left : column == 1 ? R.Left + (R.Width() - w) / 2 : R.Right - w;
    int y = row == 0 ? R.Top : row == 1 ? R.Top + (R.Height() - h) / 2 : R.Bottom - h;
    if (y + h > screen.cy) y = R.Bottom - h;
    if (x + w > screen.cx) x = R.Right - w;
    MoveWindowTo(Window, std::max(x, 0), std::max(y, 0));
}

gdi::TRect LMDDlgGetTargetRect(TLMDDlgPosRel Relation) {
    if (Relation == brScreenWorkArea) {
        gdi::TRect work;
        if (wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &work, 0)) return work;
    }
    const gdi::TSize screen = ScreenSize();
    return {0, 0, screen.cx, screen.cy};
}
