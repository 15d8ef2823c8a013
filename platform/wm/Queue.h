// Messages and timers: sending (synchronous, re-entrant), posting, the queue and the message loop's calls.
//
// Retrieval order, as on the platform: posted messages in the order they were posted, then WM_QUIT once
// PostQuitMessage was called, then WM_PAINT for a window that waits for painting, then WM_TIMER for a timer that is
// due. WM_PAINT and WM_TIMER are never queued: they are made when nothing else is there, so a window gets at most
// one WM_PAINT and a timer at most one WM_TIMER however long the queue was busy (ticks that fall due meanwhile are
// lost; the timer keeps its rhythm). GetMessage and WaitMessage with nothing to do wait through the backend until
// the next timer is due, never spinning.
//
// Single-threaded: every call comes from the thread that runs the message loop.
#pragma once

#include "platform/wm/Types.h"

namespace wm {

// Calls the window's procedure at once and returns its answer; 0 for a window that does not exist (any more).
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the window (or, with a null window, for the loop itself). False for a stale window.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Looks for a message for the window (and its children; null: any window and the loop's own) within [min, max]
// (0, 0: every message) without waiting. PM_REMOVE takes it out; WM_PAINT stays until the window is painted.
bool PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags);
// Waits for a message and takes it: 0 for WM_QUIT, -1 for a stale window filter, otherwise a positive value.
int GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max);
// Waits until a message can be retrieved.
bool WaitMessage();
// Readdresses the messages posted to From that are still queued to To, keeping their places in the queue; returns
// how many there were. The framework re-creates a control's window (a new handle) without losing what was posted
// to the old one.
int RedirectPostedMessages(HWND from, HWND to);
// Hands a retrieved message to its window's procedure (a timer with a callback: to the callback); returns the
// answer. Messages for no window, or for one destroyed meanwhile, go nowhere.
LRESULT DispatchMessage(const MSG* msg);

// How the message now being handled arrived: Posted while DispatchMessage delivers it (posted messages, WM_PAINT,
// WM_TIMER), Sent inside SendMessage and the layer's own notifications.
enum class Delivery { Sent, Posted };
Delivery CurrentDelivery();

// Starts or restarts the window's timer Id (elapse below USER_TIMER_MINIMUM counts as the minimum). With a null
// window the loop's own timer is made and its new identifier returned. Returns 0 for a stale window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
bool KillTimer(HWND hwnd, UINT_PTR id);

// The clock's milliseconds, wrapping as the platform's 32-bit counter does.
DWORD GetTickCount();

} // namespace wm
