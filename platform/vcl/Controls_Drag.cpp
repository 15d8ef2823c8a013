// Dragging a control onto others (Controls.h): the drag follows the pointer from a hidden window of the window layer
// that holds the mouse capture for as long as the drag runs; each control the pointer reaches is asked whether it
// accepts (DragOver with dsDragEnter, then dsDragMove, and dsDragLeave when the pointer leaves it); the cursor says
// whether it does. Releasing the button drops the drag on a target that accepts (DragDrop), anything else cancels
// it; OnEndDrag of the source ends every drag that began.
#include "platform/vcl/ControlsPrivate.h"
#include "platform/wm/Wm.h"

#include <cstdlib>

namespace vcl {

namespace {

constexpr const char* kDragWindowClass = "DragCapture";

struct DragState {
    TControl* source = nullptr;
    TDragObject* object = nullptr;
    bool ownsObject = false;
    bool started = false; // moved past the threshold (or immediate)
    TPoint start;
    int threshold = 0;
    TControl* target = nullptr;
    bool accepted = false;
    HWND window = nullptr;
    bool dock = false; // DragKind dkDock: the source hears OnStartDock and OnEndDock
};

DragState* drag = nullptr;

TObject* SourceOf(TDragObject* object) {
    if (auto* c = dynamic_cast<TBaseDragControlObject*>(object)) return c->Control;
    return object;
}

TPoint ToClient(TControl* c, TPoint screen) {
    try {
        return c->ScreenToClient(screen);
    } catch (const rtl::Exception&) {
        return screen; // a control taken off its parent meanwhile
    }
}

void ShowCursor(TCursor cursor) {
    wm::SetCursor(CursorHandle(cursor));
}

// Asks a target about the drag; false when it refuses (or is no target).
bool Ask(TControl* target, TDragState state, TPoint screen) {
    if (!target) return false;
    const TPoint p = ToClient(target, screen);
    bool accept = true;
    target->DragOver(SourceOf(drag->object), p.X, p.Y, state, accept);
    return accept;
}

// The pointer moved to Screen: the target under it is asked, the one it left told.
void DragTo(TPoint screen) {
    drag->object->DragPos = screen;
    TControl* under = FindDragTarget(screen, false);
    if (under != drag->target) {
        TControl* left = drag->target;
        drag->target = nullptr;
        if (left) Ask(left, dsDragLeave, screen);
        if (!drag) return;
        drag->target = under;
        drag->accepted = Ask(under, dsDragEnter, screen);
    } else {
        drag->accepted = Ask(under, dsDragMove, screen);
    }
    if (!drag) return;
    drag->object->DragTarget = drag->target;
    const TPoint p = drag->target ? ToClient(drag->target, screen) : screen;
    ShowCursor(drag->object->GetDragCursor(drag->accepted, p.X, p.Y));
}

// Ends the drag: dropped on the target when Drop and it accepts, else cancelled.
void DragDone(bool drop) {
    if (!drag) return;
    DragState state = *drag;
    delete drag;
    drag = nullptr;
    if (state.window) {
        if (wm::GetCapture() == state.window) wm::ReleaseCapture();
        wm::DestroyWindow(state.window);
    }
    ShowCursor(crDefault);
    const bool dropped = drop && state.started && state.target && state.accepted;
    const TPoint screen = state.object->DragPos;
    TPoint p = dropped ? ToClient(state.target, screen) : screen;
    try {
        if (state.started && state.target && !dropped) {
            // The target the pointer was over hears that the drag left it.
            bool accept = false;
            const TPoint at = ToClient(state.target, screen);
            state.target->DragOver(SourceOf(state.object), at.X, at.Y, dsDragLeave, accept);
        }
        if (dropped) state.target->DragDrop(SourceOf(state.object), p.X, p.Y);
        state.object->Finished(dropped ? state.target : nullptr, p.X, p.Y, dropped);
        if (dropped) p = ToClient(state.target, screen);
        if (state.dock)
            state.source->DoEndDock(dropped ? state.target : nullptr, p.X, p.Y);
        else
            state.source->DoEndDrag(dropped ? state.target : nullptr, p.X, p.Y);
    } catch (...) {
        if (state.ownsObject) Free(state.object);
        throw;
    }
    if (state.ownsObject) Free(state.object);
}

wm::LRESULT DragWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (!drag || drag->window != h) return wm::DefWindowProc(h, msg, w, l);
    switch (msg) {
    case wm::WM_MOUSEMOVE: {
        TPoint screen{wm::GET_X_LPARAM(l), wm::GET_Y_LPARAM(l)};
        wm::ClientToScreen(h, &screen);
        if (!drag->started) {
            drag->object->DragPos = screen;
            if (std::abs(screen.X - drag->start.X) < drag->threshold &&
                std::abs(screen.Y - drag->start.Y) < drag->threshold)
                return 0;
            drag->started = true;
        }
        DragTo(screen);
        return 0;
    }
    case wm::WM_LBUTTONUP:
    case wm::WM_RBUTTONUP:
        DragDone(true);
        return 0;
    case wm::WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(l) != h) DragDone(false);
        return 0;
    default:
        return wm::DefWindowProc(h, msg, w, l);
    }
}

HWND MakeDragWindow() {
    wm::WNDCLASS wc;
    if (!wm::GetClassInfo(nullptr, kDragWindowClass, &wc)) {
        wc = wm::WNDCLASS{};
        wc.lpfnWndProc = DragWindowProc;
        wc.lpszClassName = kDragWindowClass;
        wm::RegisterClass(wc);
    }
    // Hidden: it only holds the capture; its client area is the screen's origin, so its points are screen points.
    return wm::CreateWindowEx(wm::WS_EX_TOOLWINDOW, kDragWindowClass, "", wm::WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
}

} // namespace

namespace detail {

bool DragKeyDown(const TMessage& Message) {
    if (!drag || (Message.Msg != wm::WM_KEYDOWN && Message.Msg != wm::WM_SYSKEYDOWN)) return false;
    if (Message.WParam == wm::VK_ESCAPE) DragDone(false);
    return true; // keys do nothing else while a drag runs
}

void DragControlDestroyed(TControl* Control) {
    if (!drag) return;
    if (drag->target == Control) {
        drag->target = nullptr;
        drag->accepted = false;
    }
    if (drag->source == Control) {
        // The source goes: its drag ends without it.
        DragState state = *drag;
        delete drag;
        drag = nullptr;
        if (state.window) wm::DestroyWindow(state.window);
        if (state.ownsObject) Free(state.object);
    }
}

} // namespace detail

// ---- drag objects ---------------------------------------------------------------------------------------------------

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) {
    return Accepted ? crDrag : crNoDrop;
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int, int) {
    return Accepted ? Control->DragCursor : crNoDrop;
}

// ---- TControl -------------------------------------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (drag || ComponentState().Contains(csDesigning)) return;
    const bool dock = DragKind == dkDock;
    TDragObject* object = nullptr;
    if (dock) {
        TDragDockObject* dockObject = nullptr;
        DoStartDock(dockObject);
        object = dockObject;
    } else {
        DoStartDrag(object);
    }
    if (drag) return; // the handler began another drag
    auto* state = new DragState;
    state->source = this;
    state->dock = dock;
    state->ownsObject = object == nullptr;
    if (!object) object = dock ? static_cast<TDragObject*>(new TDragDockObject(this)) : new TDragControlObject(this);
    state->object = object;
    wm::GetCursorPos(&state->start);
    state->object->DragPos = state->start;
    state->threshold = Threshold >= 0 ? Threshold : gdi::GetSystemMetrics(gdi::SM_CXDRAG);
    state->started = Immediate;
    drag = state;
    SetMouseCapture(false);
    state->window = MakeDragWindow();
    if (state->window) wm::SetCapture(state->window);
    if (drag == state && Immediate) DragTo(state->start);
}

void TControl::EndDrag(bool Drop) {
    if (drag && drag->source == this) DragDone(Drop);
}

bool TControl::Dragging() const {
    return drag && drag->source == this;
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = OnDragOver.Assigned();
    if (Accept) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    OnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
    OnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
    OnEndDock(this, Target, X, Y);
}

} // namespace vcl
