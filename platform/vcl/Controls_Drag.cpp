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

Drag_State* Drag_Current = nullptr;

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
    target->DragOver(Drag_SourceOf(Drag_Current->object), p.X, p.Y, state, accept);
    return accept;
}

// The pointer moved to Screen: the target under it is asked, the one it left told.
void Drag_To(TPoint screen) {
    Drag_Current->object->DragPos = screen;
    TControl* under = FindDragTarget(screen, false);
    if (under != Drag_Current->target) {
        TControl* left = Drag_Current->target;
        Drag_Current->target = nullptr;
        if (left) Drag_Ask(left, dsDragLeave, screen);
        if (!Drag_Current) return;
        Drag_Current->target = under;
        Drag_Current->accepted = Drag_Ask(under, dsDragEnter, screen);
    } else {
        Drag_Current->accepted = Drag_Ask(under, dsDragMove, screen);
    }
    if (!Drag_Current) return;
    Drag_Current->object->DragTarget = Drag_Current->target;
    const TPoint p = Drag_Current->target ? Drag_ToClient(Drag_Current->target, screen) : screen;
    Drag_ShowCursor(Drag_Current->object->GetDragCursor(Drag_Current->accepted, p.X, p.Y));
}

// Ends the drag: dropped on the target when Drop and it accepts, else cancelled.
void Drag_Done(bool drop) {
    if (!Drag_Current) return;
    Drag_State state = *Drag_Current;
    delete Drag_Current;
    Drag_Current = nullptr;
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
    if (!Drag_Current || Drag_Current->window != h) return wm::DefWindowProc(h, msg, w, l);
    switch (msg) {
    case wm::WM_MOUSEMOVE: {
        TPoint screen{wm::GET_X_LPARAM(l), wm::GET_Y_LPARAM(l)};
        wm::ClientToScreen(h, &screen);
        if (!Drag_Current->started) {
            Drag_Current->object->DragPos = screen;
            if (std::abs(screen.X - Drag_Current->start.X) < Drag_Current->threshold &&
                std::abs(screen.Y - Drag_Current->start.Y) < Drag_Current->threshold)
                return 0;
            Drag_Current->started = true;
        }
        Drag_To(screen);
        return 0;
    }
    case wm::WM_LBUTTONUP:
    case wm::WM_RBUTTONUP: Drag_Done(true); return 0;
    case wm::WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(l) != h) Drag_Done(false);
        return 0;
    default: return wm::DefWindowProc(h, msg, w, l);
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
    if (!Drag_Current || (Message.Msg != wm::WM_KEYDOWN && Message.Msg != wm::WM_SYSKEYDOWN)) return false;
    if (Message.WParam == wm::VK_ESCAPE) Drag_Done(false);
    return true; // keys do nothing else while a drag runs
}

void DragControlDestroyed(TControl* Control) {
    if (!Drag_Current) return;
    if (Drag_Current->target == Control) {
        Drag_Current->target = nullptr;
        Drag_Current->accepted = false;
    }
    if (Drag_Current->source == Control) {
        // The source goes: its drag ends without it.
        Drag_State state = *Drag_Current;
        delete Drag_Current;
        Drag_Current = nullptr;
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
    if (Drag_Current || ComponentState().Contains(csDesigning)) return;
    const bool dock = DragKind == dkDock;
    TDragObject* object = nullptr;
    if (dock) {
        TDragDockObject* dockObject = nullptr;
        DoStartDock(dockObject);
        object = dockObject;
    } else {
        DoStartDrag(object);
    }
    if (Drag_Current) return; // the handler began another drag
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
    Drag_Current = state;
    SetMouseCapture(false);
    state->window = Drag_MakeDragWindow();
    if (state->window) wm::SetCapture(state->window);
    if (Drag_Current == state && Immediate) Drag_To(state->start);
}

void TControl::EndDrag(bool Drop) {
    if (Drag_Current && Drag_Current->source == this) Drag_Done(Drop);
}

bool TControl::Dragging() const {
    return Drag_Current && Drag_Current->source == this;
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
