// The one narrow line between the window layer and whatever shows it. The layer keeps every window, message and
// pixel itself; a backend only shows top-level windows (each one's surface is a 32-bit gdi::Bitmap owned by the
// layer), reports the screen, keeps the clock, waits for its own events, and shows the system dialogs. A backend
// that receives an event (a click, a close button, an expose) turns it into calls of the layer: posted messages,
// SetWindowPos, input. Implementations: platform/backend/null (headless, for tests) and platform/backend/qt.
//
// Each concern adds the methods it needs here, so a backend never needs a type of the framework classes.
#pragma once

#include "platform/wm/Clipboard.h"
#include "platform/wm/Clock.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Printing.h"
#include "platform/wm/Types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdi {
class Bitmap;
}

namespace wm {

// A top-level window as the backend should show it. The layer sends the whole state after every change.
struct NativeWindowState {
    TRect Bounds; // the window rectangle in screen coordinates (frame included)
    TRect Client; // the client rectangle relative to the window's top-left corner
    // The menu bar relative to the window's top-left corner (empty without one): a desktop frame that stands for the
    // classic frame and caption shows the menu bar with the client area.
    TRect MenuBar;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    bool Visible = false; // the window's own WS_VISIBLE
    bool Minimized = false;
    bool Maximized = false;
    std::string Title;
    HWND Owner = nullptr;
    // The window region (SetWindowRgn) as disjoint rectangles in window coordinates; without one (Shaped false) the
    // window is its whole rectangle. The desktop should show and give input to the shape only.
    bool Shaped = false;
    std::vector<TRect> Shape;
    // The whole window rectangle, 32 bits a pixel. A new bitmap replaces it when the window's size changes; the old
    // one is freed after this update returns.
    gdi::Bitmap* Surface = nullptr;
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    virtual void Update(const NativeWindowState& state) = 0;
    // These rectangles of the surface (window coordinates, disjoint) were drawn since the last time: show them.
    virtual void Present(const std::vector<TRect>& rects) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual Clock& GetClock() = 0;
    // The screen is (0, 0, width, height); the work area is the part not covered by the desktop's panels.
    virtual TRect ScreenRect() = 0;
    virtual TRect WorkArea() = 0;

    // Returns when the backend has handled events of its own (which may have posted messages), or when the clock
    // has reached Deadline; without a deadline only events end the wait. Called by GetMessage and WaitMessage when
    // nothing is queued and no timer is due.
    virtual void WaitForEvents(std::optional<int64_t> deadline) = 0;

    // Called when a top-level window is created (not for message-only windows); the result lives as long as the
    // window.
    virtual std::unique_ptr<NativeWindow> CreateNativeWindow(HWND hwnd) = 0;

    // Input (Input.h). The pointer's shape: SystemId is the IDC_ number of a system cursor (0 for another one); a
    // null cursor hides the pointer.
    virtual void SetCursorShape(HCURSOR cursor, int systemId) = 0;
    // Moves the real pointer (SetCursorPos).
    virtual void MovePointer(TPoint screen) = 0;
    // Where the real pointer is, also outside the program's windows; nothing when the backend cannot tell (the
    // layer then answers where it last saw the pointer).
    virtual std::optional<TPoint> PointerPosition() = 0;
    // While grabbed, the pointer's events reach the program wherever the pointer is (a window has the capture).
    virtual void GrabPointer(bool grab) = 0;
    // The layer activated one of its top-level windows (null: none): the desktop should bring it forward.
    virtual void ActivateNativeWindow(HWND hwnd) = 0;
    // Moving or sizing a framed top-level window by the mouse (SC_MOVE, or SC_SIZE with the WMSZ_ edge): true when
    // the desktop does it with its own frame, false to let the layer's own loop do it.
    virtual bool BeginNativeMoveSize(HWND hwnd, WPARAM command) = 0;

    // The modal dialogs (Dialogs.h): the answer, and the files chosen.
    virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // A question box (QuestionBox in Dialogs.h): answers as QuestionBoxAnswers gives them, default one of them.
    virtual int QuestionBox(HWND owner, const std::string& text, const std::string& caption, UINT icon,
                            const std::vector<int>& answers, int defaultAnswer) = 0;
    virtual bool ShowFileDialog(FileDialog& dialog) = 0;
    virtual bool ShowPrintDialog(PrintDialog& dialog) = 0;
    // MessageBeep: the desktop's bell (type as MessageBeep's).
    virtual void Beep(UINT type) = 0;
    // The focus moved to a window of this top-level window (or its input-method setting changed): the desktop's
    // input method serves the window from now on, or not (EnableWindowInputMethod, Input.h).
    virtual void SetInputMethodEnabled(HWND topLevel, bool enabled) = 0;
    // The text the desktop's input method is composing for this top-level window (its pre-edit), ended there as if
    // the user had accepted it; empty when no composition is open (CompleteComposition, Input.h).
    virtual std::string CompleteComposition(HWND topLevel) = 0;
    // The caret (Caret.h) stands here in this top-level window (window coordinates), or no longer in it (an empty
    // rectangle): the desktop's input method shows what it composes there and opens its candidates beside it.
    virtual void SetInputMethodCaret(HWND topLevel, const TRect& caret) = 0;

    // The clipboard (Clipboard.h): the formats there now (their bytes left empty), the bytes of one of them
    // (nothing when it is gone), and a new content that replaces the whole clipboard at once. The new content is
    // handed over: a copy of a long grid selection runs to a hundred megabytes, which the backend keeps as it is.
    virtual std::vector<ClipboardItem> ClipboardFormats() = 0;
    virtual std::optional<std::string> ClipboardData(const ClipboardItem& format) = 0;
    virtual void SetClipboard(std::vector<ClipboardItem> items) = 0;

    // Printing (Printing.h): the printers, the default one (empty: none), a printer's page (false for an unknown
    // printer), and a document on a printer or, when DOCINFO's Output names a file, into that PDF file (null when
    // it cannot begin).
    virtual std::vector<std::string> Printers() = 0;
    virtual std::string DefaultPrinter() = 0;
    virtual bool GetPrinterPage(const std::string& printer, PrinterPage* page) = 0;
    virtual std::unique_ptr<PrintJob> StartPrintJob(const std::string& printer, const DOCINFO& info) = 0;
};

// Installs the backend the layer uses from now on and makes the desktop window (sized as the backend's screen).
// The screen size goes into the system metrics (SM_CXSCREEN, SM_CYSCREEN).
void Initialize(Backend& backend);
// Destroys every window that is left (with the usual messages), forgets the queue, the timers and the classes
// registered since Initialize, and uninstalls the backend. Handles stay unique: none made after a new Initialize
// equals one made before.
void Shutdown();
// The installed backend, or nullptr.
Backend* CurrentBackend();

// When the next timer of the layer is due (clock time), if any: a backend's wait, or a test's advance of a fake
// clock, stops there.
std::optional<int64_t> NextTimerDue();

} // namespace wm
