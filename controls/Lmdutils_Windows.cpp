// The window helpers of the library's routines (see Lmdutils.h): placing windows and forms, modal forms, system
// menus, the previous instance, waiting, and the explode animations.
#include "controls/Lmdutils.h"

#include "controls/LMDApplication.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/SystemMenu.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/Paint.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// These metrics are those of the primary monitor, so the placing functions below keep windows to
// that one.
gdi::TSize Windows_ScreenSize() {
    return {gdi::GetSystemMetrics(gdi::SM_CXSCREEN), gdi::GetSystemMetrics(gdi::SM_CYSCREEN)};
}

gdi::TRect Windows_WindowRect(wm::HWND Window) {
    gdi::TRect r;
    wm::GetWindowRect(Window, &r);
    return r;
}

void Windows_MoveWindowTo(wm::HWND Window, int X, int Y) {
    // The flags leave size, stacking order and activation as they are, so the zero width and
    // height are ignored.
    wm::SetWindowPos(Window, nullptr, X, Y, 0, 0, wm::SWP_NOACTIVATE | wm::SWP_NOSIZE | wm::SWP_NOZORDER);
}

// A system menu of the window layer, as LMDCheckSystemMenu trims it.
class Windows_WindowSystemMenu : public ILMDSystemMenu {
public:
    // The menu handle is only borrowed: it stays with its window and is not destroyed here.
    explicit Windows_WindowSystemMenu(wm::HMENU menu) : menu_(menu) {}
    void DeleteMenu(int Position) override {
        // Deleting by position moves the later entries up by one, so a caller that removes several
        // has to count on the shortened menu or go from the end.
        wm::DeleteMenu(menu_, static_cast<wm::UINT>(Position), wm::MF_BYPOSITION);
    }

private:
    wm::HMENU menu_;
};

void Windows_CheckSystemMenu(wm::HWND Window, TLMDSysMenuEntries Entries, bool AppMenu) {
    // Asking with false gives this window its own copy of the system menu, so trimming it leaves
    // other windows alone. A window without such a menu is passed over.
    wm::HMENU menu = wm::GetSystemMenu(Window, false);
    if (!menu) return;
    Windows_WindowSystemMenu systemMenu(menu);
    LMDCheckSystemMenu(Entries, &systemMenu, AppMenu);
}

// The start point of the animations: the pointer when X is negative.
gdi::TPoint Windows_StartPoint(int X, int Y) {
    // Only X decides: a negative X means the pointer whatever Y is, and a negative Y with a valid
    // X is used as given.
    if (X >= 0) return {X, Y};
    gdi::TPoint p;
    wm::GetCursorPos(&p);
    return p;
}

} // namespace

bool LMDIsChild(vcl::TControl* Control, vcl::TControl* Ancestor) {
    // The walk starts at the control itself, so a control counts as its own child. A null control
    // or ancestor gives false.
    for (vcl::TControl* c = Control; c; c = c->Parent())
        if (c == Ancestor) return true;
    return false;
}

void LMDCenterChildWindow(wm::HWND Parent, wm::HWND Child, bool) {
    const gdi::TRect parent = Windows_WindowRect(Parent);
    const gdi::TRect child = Windows_WindowRect(Child);
    const gdi::TSize screen = Windows_ScreenSize();
    const int w = child.Width(), h = child.Height();
    int x = parent.Left + (parent.Width() - w) / 2;
    int y = parent.Top + (parent.Height() - h) / 2;
    if (x + w > screen.cx) x = screen.cx - w;
    if (y + h > screen.cy) y = screen.cy - h;
    // The top comes last, so it wins over the bottom: a child taller than the screen starts at 0
    // and overhangs below.
    y = std::max(y, 0);
    Windows_MoveWindowTo(Child, x, y);
}

void LMDCenterWindow(wm::HWND Window, bool UpperThird) {
    const gdi::TRect r = Windows_WindowRect(Window);
    const gdi::TSize screen = Windows_ScreenSize();
    const int w = r.Width(), h = r.Height();
    const int x = std::max(0, std::min((screen.cx - w) / 2, screen.cx - w));
    // On a screen 1080 high, a window of 480 goes to 300, or to 200 with UpperThird. When the
    // window is larger than the screen both terms are negative and the result is 0.
    const int y = std::max(0, std::min((screen.cy - h) / (UpperThird ? 3 : 2), screen.cy - h));
    Windows_MoveWindowTo(Window, x, y);
}

void LMDPositionWindow(wm::HWND Window, const gdi::TRect& R, TLMDDlgPosition Position, bool) {
    const gdi::TRect r = Windows_WindowRect(Window);
    const gdi::TSize screen = Windows_ScreenSize();
    const int w = r.Width(), h = r.Height();
    // Column and row of the nine places: 0 left/top, 1 centre, 2 right/bottom.
    const int index = Position == bpCustom ? 0 : static_cast<int>(Position) - 1;
    // Position 6 becomes index 5, hence column 2 and row 1: the right edge at middle height. A
    // custom position is treated as the top left corner of R.
    const int column = index % 3, row = index / 3;
    int x = column == 0 ? R.Left : column == 1 ? R.Left + (R.Width() - w) / 2 : R.Right - w;
    int y = row == 0 ? R.Top : row == 1 ? R.Top + (R.Height() - h) / 2 : R.Bottom - h;
    // A window that would leave the screen is lined up with the far edge of R, not with that of
    // the screen; the move below then keeps its corner from going negative.
    if (y + h > screen.cy) y = R.Bottom - h;
    if (x + w > screen.cx) x = R.Right - w;
    Windows_MoveWindowTo(Window, std::max(x, 0), std::max(y, 0));
}

// A relation that cannot be met, such as no main form yet or no active form, falls through to the
// whole screen, so the caller gets a usable rectangle in each case.
gdi::TRect LMDDlgGetTargetRect(TLMDDlgPosRel Relation) {
    gdi::TRect r;
    switch (Relation) {
    case brScreenWorkArea:
        if (wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &r, 0)) return r;
        break;
    case brMainForm:
        if (vcl::Application && vcl::Application->MainForm()) return vcl::Application->MainForm()->BoundsRect();
        break;
    case brActiveWindow:
        if (vcl::Screen && vcl::Screen->ActiveForm()) return vcl::Screen->ActiveForm()->BoundsRect();
        break;
    default: break;
    }
    const gdi::TSize screen = Windows_ScreenSize();
    return {0, 0, screen.cx, screen.cy};
}

void LMDActivatePrevInstance() {
    if (!LMDApplication->IsPrevRunning() || !vcl::Application) return;
    const wm::HWND own = vcl::Application->Handle();
    // This program's window must not be the one found: its title goes while the other is looked for.
    const std::string title = wm::GetWindowText(own);
    wm::SetWindowText(own, "");
    // The search goes by window class and exact title, so an instance that shows another title is
    // not found.
    const wm::HWND other = wm::FindWindow("TApplication", title.c_str());
    if (!other) return;
    // A minimised window has to be restored to be seen; restoring also activates it, so the other
    // call is needed only for a window that is already open.
    if (wm::IsIconic(other))
        wm::ShowWindow(other, wm::SW_RESTORE);
    else
        wm::SetForegroundWindow(other);
}

void LMDWait(unsigned MilliSeconds) {
    if (MilliSeconds == 0) return;
    const wm::DWORD start = wm::GetTickCount();
    // A timer of the loop's own wakes the wait at the end, so the loop sleeps until then or a message comes.
    const wm::UINT_PTR wake = wm::SetTimer(nullptr, 0, MilliSeconds);
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 milliseconds.
    while (wm::GetTickCount() - start < MilliSeconds) {
        if (vcl::Application) {
            vcl::Application->ProcessMessages();
            // A program that is closing ends the wait early instead of holding up its exit.
            if (vcl::Application->Terminated()) break;
        } else {
            wm::MSG msg;
            while (wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_REMOVE)) {
                wm::TranslateMessage(&msg);
                wm::DispatchMessage(&msg);
            }
        }
        // Handling messages takes time and may have used up the timer's own message. Without this
        // second look the loop could go to sleep after the time is over and stay there until the
        // next message or timer period.
        if (wm::GetTickCount() - start >= MilliSeconds) break;
        wm::WaitMessage();
    }
    // A timer without a window gets its number from the system, so the returned value is needed to
    // stop it.
    wm::KillTimer(nullptr, wake);
}

int LMDCenterChild(vcl::TCustomForm* Parent, vcl::TCustomForm* Child, bool ShowModal) {
    if (!Parent || !Child) return 0;
    Child->SetPosition(vcl::poDefault);
    const gdi::TSize screen = Windows_ScreenSize();
    const int w = Child->Width(), h = Child->Height();
    int x = Parent->Left() + (Parent->Width() - w) / 2;
    int y = Parent->Top() + (Parent->Height() - h) / 2;
    if (x + w > screen.cx) x = screen.cx - w;
    if (y + h > screen.cy) y = screen.cy - h;
    Child->SetBounds(std::max(x, 0), std::max(y, 0), w, h);
    // Without ShowModal the form is only placed, not shown, and the result is 0.
    return ShowModal ? Child->ShowModal() : 0;
}

void LMDCenterForm(vcl::TCustomForm* Form) {
    if (!Form) return;
    const gdi::TSize screen = Windows_ScreenSize();
    // No limit is applied, so a form larger than the screen gets a negative position and overhangs
    // evenly on both sides.
    Form->SetBounds((screen.cx - Form->Width()) / 2, (screen.cy - Form->Height()) / 2, Form->Width(), Form->Height());
}

int LMDShowModal(vcl::TClass FormClass, vcl::TComponent* Owner) {
    // This check is what makes the static cast below valid, so it has to come before anything is
    // created.
    if (!FormClass || !FormClass->InheritsFrom(vcl::ClassOf<vcl::TCustomForm>()))
        throw rtl::EInvalidOperation("Invalid class typecast");
    vcl::TComponent* made = FormClass->CreateComponent(Owner);
    try {
        // This step is separate from creating the component, so a failure here has to free what
        // was already made.
        made->AfterConstruction();
    } catch (...) {
        vcl::Free(made);
        throw;
    }
    auto* form = static_cast<vcl::TCustomForm*>(made);
    int result = 0;
    try {
        result = form->ShowModal();
    } catch (...) {
        vcl::Free(form);
        throw;
    }
    // The result is taken before the form is freed, and the form is freed whether the dialog ends
    // normally or throws.
    vcl::Free(form);
    return result;
}

void LMDCheckFormSysMenu(vcl::TCustomForm* Form, TLMDSysMenuEntries Entries) {
    if (Form) Windows_CheckSystemMenu(Form->Handle(), Entries, false);
}

void LMDCheckApplicationSysMenu(TLMDSysMenuEntries Entries) {
    if (vcl::Application) Windows_CheckSystemMenu(vcl::Application->Handle(), Entries, true);
}

void LMDExplodeFormExt(vcl::TCustomForm* Form, int X, int Y, int Steps, int Delay) {
    if (!Form) return;
    const gdi::TPoint start = Windows_StartPoint(X, Y);
    // Step counts of 3 or less are replaced by 40. The form's rectangle is the goal of the
    // animation, so its bounds must be final before the call.
    LMDExplodeDraw(LMDExplodeSteps(Windows_WindowRect(Form->Handle()), start.X, start.Y, Steps <= 3 ? 40 : Steps),
                   Delay);
}

void LMDExplodeForm(vcl::TCustomForm* Form) {
    // The negative position makes the animation start from the mouse pointer.
    LMDExplodeFormExt(Form, -1, -1, 40, LMDApplication->EffectDelay);
}

void LMDExplodeFormExt2(vcl::TCustomForm* Form, int X, int Y, int Steps, int StartWidth, int StartHeight, int Delay,
                        bool ShowFlight) {
    if (!Form) return;
    const gdi::TPoint start = Windows_StartPoint(X, Y);
    LMDExplodeDraw(LMDExplodeSteps2(Windows_WindowRect(Form->Handle()), start.X, start.Y, Steps <= 3 ? 40 : Steps,
                                    StartWidth, StartHeight, ShowFlight),
                   Delay);
}

void LMDExplodeForm2(vcl::TCustomForm* Form) {
    LMDExplodeFormExt2(Form, -1, -1, 40, 20, 10, LMDApplication->EffectDelay, true);
}

std::vector<gdi::TRect> LMDExplodeSteps(const gdi::TRect& W, int X, int Y, int N) {
    std::vector<gdi::TRect> steps;
    if (N <= 0) return steps;
    // Position and size grow by equal parts, and the last rectangle is the window's. From (0, 0)
    // to {100, 100, 300, 200} in 4 steps, the first one is {25, 25, 75, 50}.
    const double dl = double(W.Left - X) / N, dt = double(W.Top - Y) / N;
    const double dw = double(W.Right - W.Left) / N, dh = double(W.Bottom - W.Top) / N;
    for (int i = 1; i <= N; ++i) {
        gdi::TRect r;
        r.Left = static_cast<int>(std::trunc(i * dl + X));
        r.Top = static_cast<int>(std::trunc(i * dt + Y));
        r.Right = static_cast<int>(std::trunc(i * dw + r.Left));
        r.Bottom = static_cast<int>(std::trunc(i * dh + r.Top));
        steps.push_back(r);
    }
    return steps;
}

// With Flight the list holds 2 * N rectangles, first the small one travelling and then its growth;
// without it only the N of the growth.
std::vector<gdi::TRect> LMDExplodeSteps2(const gdi::TRect& W, int X, int Y, int N, int StartWidth, int StartHeight,
                                         bool Flight) {
    std::vector<gdi::TRect> steps;
    if (N <= 0) return steps;
    auto at = [](double x, double y, double w, double h) {
        const int left = static_cast<int>(std::trunc(x)), top = static_cast<int>(std::trunc(y));
        return gdi::TRect{left, top, left + static_cast<int>(std::trunc(w)), top + static_cast<int>(std::trunc(h))};
    };
    // The flight ends half way to the window's left, at its bottom, where the growth starts.
    const int half = (W.Left - X) / 2;
    const int xm = X + half;
    if (Flight) {
        const double dx = double(half) / N, dy = double(W.Bottom - Y) / N;
        for (int i = 1; i <= N; ++i) steps.push_back(at(X + i * dx, Y + i * dy, StartWidth, StartHeight));
    }
    // The growth runs from the window's bottom up to its top. For a window {100, 100, 300, 200},
    // start (0, 0), start size 20 by 10 and 4 steps, it begins at (50, 200), and its first
    // rectangle is {62, 175, 127, 207}.
    const double dx = double(W.Left - xm) / N, dy = double(W.Top - W.Bottom) / N;
    const double dw = double(W.Width() - StartWidth) / N, dh = double(W.Height() - StartHeight) / N;
    for (int i = 1; i <= N; ++i)
        steps.push_back(at(xm + i * dx, W.Bottom + i * dy, StartWidth + i * dw, StartHeight + i * dh));
    return steps;
}

void LMDExplodeDraw(const std::vector<gdi::TRect>& Steps, int Delay) {
    // The platform's animation paused with an empty loop of Delay x 10000 turns before each step, about 10
    // microseconds a unit on the machines it was made for; a pause of that length stands in for it.
    const auto pause = std::chrono::microseconds(10 * std::max(Delay, 1));
    gdi::HDC dc = wm::GetDC(nullptr);
    if (!dc) return;
    // A focus rectangle is drawn by inverting pixels, so drawing it a second time removes it. The
    // first pass lays the trail and the second takes it away in the same order; both must go
    // through the same rectangles, or some would stay on the screen.
    for (int pass = 0; pass < 2; ++pass)
        for (const gdi::TRect& r : Steps) {
            // The pause applies in both passes: 40 steps with Delay 100 wait 80 times 1
            // millisecond, and the calling thread is held for that time.
            std::this_thread::sleep_for(pause);
            gdi::DrawFocusRect(dc, r);
        }
    wm::ReleaseDC(nullptr, dc);
}
