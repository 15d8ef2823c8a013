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

constexpr const char* Drag_WindowClass = "DragCapture";

struct Drag_State {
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

Drag_State* Drag_Drag = nullptr;

TObject* Drag_SourceOf(TDragObject* object) {
    if (auto* c = dynamic_cast<TBaseDragControlObject*>(object)) return c->Control;
    return object;
}

TPoint Drag_ToClient(TControl* c, TPoint screen) {
    try {
        return c->ScreenToClient(screen);
    } catch (const rtl::Exception&) {
        return screen; // a control taken off its parent meanwhile
    }
}

void Drag_ShowCursor(TCursor cursor) {
    wm::SetCursor(CursorHandle(cursor));
}

// Asks a target about the drag; false when it refuses (or is no target).
bool Drag_Ask(TControl* target, TDragState state, TPoint screen) {
    if (!target) return false;
    const TPoint p = Drag_ToClient(target, screen);
    bool accept = true;
    target->DragOver(Drag_SourceOf(Drag_Drag->object), p.X, p.Y, state, accept);
    return accept;
}

// The pointer moved to Screen: the target under it is asked, the one it left told.
void Drag_To(TPoint screen) {
    Drag_Drag->object->DragPos = screen;
    TControl* under = FindDragTarget(screen, false);
    if (under != Drag_Drag->target) {
        TControl* left = Drag_Drag->target;
        Drag_Drag->target = nullptr;
        if (left) Drag_Ask(left, dsDragLeave, screen);
        if (!Drag_Drag) return;
        Drag_Drag->target = under;
        Drag_Drag->accepted = Drag_Ask(under, dsDragEnter, screen);
    } else {
        Drag_Drag->accepted = Drag_Ask(under, dsDragMove, screen);
    }
    if (!Drag_Drag) return;
    Drag_Drag->object->DragTarget = Drag_Drag->target;
    const TPoint p = Drag_Drag->target ? Drag_ToClient(Drag_Drag->target, screen) : screen;
    Drag_ShowCursor(Drag_Drag->object->GetDragCursor(Drag_Drag->accepted, p.X, p.Y));
}

// Ends the drag: dropped on the target when Drop and it accepts, else cancelled.
void Drag_Done(bool drop) {
    if (!Drag_Drag) return;
    Drag_State state = *Drag_Drag;
    delete Drag_Drag;
    Drag_Drag = nullptr;
    if (state.window) {
        if (wm::GetCapture() == state.window) wm::ReleaseCapture();
        wm::DestroyWindow(state.window);
    }
    Drag_ShowCursor(crDefault);
    const bool dropped = drop && state.started && state.target && state.accepted;
    const TPoint screen = state.object->DragPos;
    TPoint p = dropped ? Drag_ToClient(state.target, screen) : screen;
    try {
        if (state.started && state.target && !dropped) {
            // The target the pointer was over hears that the drag left it.
            bool accept = false;
            const TPoint at = Drag_ToClient(state.target, screen);
            state.target->DragOver(Drag_SourceOf(state.object), at.X, at.Y, dsDragLeave, accept);
        }
        if (dropped) state.target->DragDrop(Drag_SourceOf(state.object), p.X, p.Y);
        state.object->Finished(dropped ? state.target : nullptr, p.X, p.Y, dropped);
        if (dropped) p = Drag_ToClient(state.target, screen);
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

wm::LRESULT Drag_WindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (!Drag_Drag || Drag_Drag->window != h) return wm::DefWindowProc(h, msg, w, l);
    switch (msg) {
    case wm::WM_MOUSEMOVE: {
        TPoint screen{wm::GET_X_LPARAM(l), wm::GET_Y_LPARAM(l)};
        wm::ClientToScreen(h, &screen);
        if (!Drag_Drag->started) {
            Drag_Drag->object->DragPos = screen;
            if (std::abs(screen.X - Drag_Drag->start.X) < Drag_Drag->threshold &&
                std::abs(screen.Y - Drag_Drag->start.Y) < Drag_Drag->threshold)
                return 0;
            Drag_Drag->started = true;
        }
        Drag_To(screen);
        return 0;
    }
    case wm::WM_LBUTTONUP:
    case wm::WM_RBUTTONUP:
        Drag_Done(true);
        return 0;
    case wm::WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(l) != h) Drag_Done(false);
        return 0;
    default:
        return wm::DefWindowProc(h, msg, w, l);
    }
}

HWND Drag_MakeDragWindow() {
    wm::WNDCLASS wc;
    if (!wm::GetClassInfo(nullptr, Drag_WindowClass, &wc)) {
        wc = wm::WNDCLASS{};
        wc.lpfnWndProc = Drag_WindowProc;
        wc.lpszClassName = Drag_WindowClass;
        wm::RegisterClass(wc);
    }
    // Hidden: it only holds the capture; its client area is the screen's origin, so its points are screen points.
    return wm::CreateWindowEx(wm::WS_EX_TOOLWINDOW, Drag_WindowClass, "", wm::WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
}

} // namespace

namespace detail {

bool DragKeyDown(const TMessage& Message) {
    if (!Drag_Drag || (Message.Msg != wm::WM_KEYDOWN && Message.Msg != wm::WM_SYSKEYDOWN)) return false;
    if (Message.WParam == wm::VK_ESCAPE) Drag_Done(false);
    return true; // keys do nothing else while a drag runs
}

void DragControlDestroyed(TControl* Control) {
    if (!Drag_Drag) return;
    if (Drag_Drag->target == Control) {
        Drag_Drag->target = nullptr;
        Drag_Drag->accepted = false;
    }
    if (Drag_Drag->source == Control) {
        // The source goes: its drag ends without it.
        Drag_State state = *Drag_Drag;
        delete Drag_Drag;
        Drag_Drag = nullptr;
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
    if (Drag_Drag || ComponentState().Contains(csDesigning)) return;
    const bool dock = DragKind == dkDock;
    TDragObject* object = nullptr;
    if (dock) {
        TDragDockObject* dockObject = nullptr;
        DoStartDock(dockObject);
        object = dockObject;
    } else {
        DoStartDrag(object);
    }
    if (Drag_Drag) return; // the handler began another drag
    auto* state = new Drag_State;
    state->source = this;
    state->dock = dock;
    state->ownsObject = object == nullptr;
    if (!object) object = dock ? static_cast<TDragObject*>(new TDragDockObject(this)) : new TDragControlObject(this);
    state->object = object;
    wm::GetCursorPos(&state->start);
    state->object->DragPos = state->start;
    state->threshold = Threshold >= 0 ? Threshold : gdi::GetSystemMetrics(gdi::SM_CXDRAG);
    state->started = Immediate;
    Drag_Drag = state;
    SetMouseCapture(false);
    state->window = Drag_MakeDragWindow();
    if (state->window) wm::SetCapture(state->window);
    if (Drag_Drag == state && Immediate) Drag_To(state->start);
}

void TControl::EndDrag(bool Drop) {
    if (Drag_Drag && Drag_Drag->source == this) Drag_Done(Drop);
}

bool TControl::Dragging() const {
    return Drag_Drag && Drag_Drag->source == this;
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
