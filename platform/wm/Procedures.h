// Window procedures: the default one, calling one (the end of every subclass chain), and procedures bound to
// objects, the way the framework classes and hook components subclass windows with methods of their own. Also the
// framework's hidden utility windows (AllocateHWnd), message-only windows whose procedure is a method.
//
// A bound procedure is a WNDPROC like any other: stored with SetWindowLongPtr(GWL_WNDPROC), compared, called with
// CallWindowProc. Freeing it while it runs is safe (it is released when the call returns); calling it after it was
// freed does what DefWindowProc does.
#pragma once

#include "platform/wm/Types.h"

#include <functional>

namespace wm {

// The default handling of every message (sizes, text, showing, closing, ...).
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls a procedure: the previous one of a subclass chain, a class's. A null procedure returns 0.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A method that receives the framework's message record and leaves its answer in Result.
using TWndMethod = std::function<void(TMessage&)>;
// A procedure bound to anything callable with the window's handle.
using BoundWndProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// A new procedure that calls Method (the framework's object instance); free it with FreeObjectInstance.
WNDPROC MakeObjectInstance(TWndMethod method);
// A new procedure that calls Proc with the window; free it with FreeObjectInstance.
WNDPROC MakeWndProc(BoundWndProc proc);
// Frees a procedure made by MakeObjectInstance or MakeWndProc; other values (plain functions, null, a procedure
// freed before) are left alone.
void FreeObjectInstance(WNDPROC instance);

// A hidden message-only window (class "TPUtilWindow") whose messages go to Method; without a method it has
// DefWindowProc. It receives timers and posted messages, but is never shown, painted or found by FindWindow.
HWND AllocateHWnd(TWndMethod method);
// Destroys the window and frees the procedure AllocateHWnd made for it.
void DeallocateHWnd(HWND wnd);

} // namespace wm
