// The headless backend: no display. Top-level windows are their memory surfaces, last known states and the
// rectangles presented (so that tests see what would have reached the screen); the clock
// is a fake one that moves only when told (or when the loop waits for a timer, which takes no time at all); the
// dialogs are answered from a script the test sets, and a dialog the script did not expect is reported as a
// failure and answered cautiously (No, Cancel). The clipboard is a list of formats in memory; the printers are
// made up (their pages small), and every document printed is kept with its pages.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/wm/Backend.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace backend {

using wm::HWND;
using wm::TRect;
using wm::UINT;

class NullBackend final : public wm::Backend {
public:
    struct Options {
        TRect Screen{0, 0, 1024, 768};
        TRect WorkArea{0, 0, 1024, 740}; // a 28-pixel panel at the bottom
        int64_t StartTime = 0;
        // The printers (the first is the default one; none: no printer at all) and the page each one has.
        std::vector<std::string> Printers{"Null Printer"};
        wm::PrinterPage Page{850, 1100, 100, 100, 850, 1100, 0, 0}; // a letter sheet at 100 pixels an inch
    };

    NullBackend() : NullBackend(Options{}) {}
    explicit NullBackend(Options options);
    ~NullBackend() override;

    wm::FakeClock& Clock() { return clock_; }

    // ---- wm::Backend ----
    wm::Clock& GetClock() override { return clock_; }
    TRect ScreenRect() override { return options_.Screen; }
    TRect WorkArea() override { return options_.WorkArea; }
    // Runs the idle handler, if any; otherwise moves the clock to the deadline. Without a deadline and without an
    // idle handler that does something the loop would wait forever: that raises an error.
    void WaitForEvents(std::optional<int64_t> deadline) override;
    std::unique_ptr<wm::NativeWindow> CreateNativeWindow(HWND hwnd) override;
    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    int QuestionBox(HWND owner, const std::string& text, const std::string& caption, UINT icon,
                    const std::vector<int>& answers, int defaultAnswer) override;
    bool ShowFileDialog(wm::FileDialog& dialog) override;
    bool ShowPrintDialog(wm::PrintDialog& dialog) override;
    void Beep(UINT type) override { beeps_.push_back(type); }
    void SetInputMethodEnabled(HWND topLevel, bool enabled) override { inputMethod_.push_back({topLevel, enabled}); }
    std::string CompleteComposition(HWND topLevel) override;
    void SetInputMethodCaret(HWND topLevel, const TRect& caret) override { carets_.push_back({topLevel, caret}); }
    std::vector<wm::ClipboardItem> ClipboardFormats() override;
    std::optional<std::string> ClipboardData(const wm::ClipboardItem& format) override;
    void SetClipboard(std::vector<wm::ClipboardItem> items) override;
    std::vector<std::string> Printers() override { return options_.Printers; }
    std::string DefaultPrinter() override { return options_.Printers.empty() ? std::string() : options_.Printers[0]; }
    bool GetPrinterPage(const std::string& printer, wm::PrinterPage* page) override;
    std::unique_ptr<wm::PrintJob> StartPrintJob(const std::string& printer, const wm::DOCINFO& info) override;
    void SetCursorShape(wm::HCURSOR cursor, int systemId) override;
    void MovePointer(wm::TPoint screen) override { pointer_ = screen; }
    // The layer keeps the pointer where its input put it.
    std::optional<wm::TPoint> PointerPosition() override { return std::nullopt; }
    void GrabPointer(bool grab) override { grabbed_ = grab; }
    void ActivateNativeWindow(HWND hwnd) override { activated_.push_back(hwnd); }
    // The layer's own loop moves and sizes every window here, framed or not.
    bool BeginNativeMoveSize(HWND, wm::WPARAM) override { return false; }

    // ---- input ----
    // The IDC_ number of the pointer's shape (0: another cursor), and whether it shows.
    int CursorShape() const { return cursorShape_; }
    // The cursor last shown (a system cursor's handle or one the program made); null while the pointer is hidden.
    wm::HCURSOR Cursor() const { return cursor_; }
    bool CursorShown() const { return cursorShown_; }
    // Where SetCursorPos last put the pointer.
    wm::TPoint Pointer() const { return pointer_; }
    bool PointerGrabbed() const { return grabbed_; }
    // The windows the layer asked the desktop to bring forward, in order.
    const std::vector<HWND>& ActivationRequests() const { return activated_; }

    // ---- top-level windows ----
    // The last state the layer gave the window, or nullptr when it has none (a child or message-only window, or
    // one destroyed).
    const wm::NativeWindowState* WindowState(HWND hwnd) const;
    // How many state updates the window had.
    int UpdateCount(HWND hwnd) const;
    // The rectangles the layer asked to present (window coordinates), in order, since the window was made or
    // ClearPresented; and how many times it asked.
    std::vector<TRect> Presented(HWND hwnd) const;
    int PresentCount(HWND hwnd) const;
    void ClearPresented();

    // ---- the clipboard ----
    // What is on it, bytes included (another program may put something there through SetClipboard).
    const std::vector<wm::ClipboardItem>& Clipboard() const { return clipboard_; }
    // How many times the clipboard was replaced.
    int ClipboardWrites() const { return clipboardWrites_; }

    // ---- printing ----
    struct PrintedDocument {
        std::string Printer;
        wm::DOCINFO Info;
        std::vector<std::shared_ptr<gdi::Bitmap>> Pages;
        bool Finished = false;
        bool Aborted = false;
    };
    // Every document begun, in order.
    const std::vector<PrintedDocument>& Printed() const { return printed_; }
    // Where the next document fails: nowhere, when it begins, at its next page, or when it ends.
    enum class PrintFailure { None, AtStart, AtPage, AtFinish };
    void FailNextPrintJob(PrintFailure where) { printFailure_ = where; }

    // ---- waiting ----
    // Called when the loop has nothing to do; returns true when it did something (posted a message, closed a
    // window), false to let the clock run to the next timer.
    void SetIdleHandler(std::function<bool()> handler) { idle_ = std::move(handler); }

    // ---- the dialog script ----
    enum class DialogKind { MessageBox, OpenFile, SaveFile, Print };
    struct ShownDialog {
        DialogKind Kind = DialogKind::MessageBox;
        std::string Caption;      // message box caption, or file dialog title
        std::string Text;         // message box text
        UINT Type = 0;            // message box MB_* type (a question box: its MB_ICON* icon)
        std::vector<int> Answers; // message box: the answers its buttons offer, in order (IDOK ...)
        int DefaultAnswer = 0;    // message box: the answer Enter chooses
        wm::FileDialog File;      // the file dialog as the caller asked for it
        wm::PrintDialog Print;    // the print dialog as the caller asked for it
        int Answer = 0;           // message box answer (IDOK ...); file dialogs: 1 accepted, 0 cancelled
        bool Expected = true;
    };
    // The next message box (or question box) gets Answer; with TextContains its text must contain that. Without an
    // answer a box gets the cautious one: Cancel, No, Abort, No to All or OK, the first of them it offers.
    void ExpectMessageBox(int answer, std::string textContains = {});
    // The next open dialog returns these files (none: cancelled).
    void ExpectOpenFile(std::vector<std::string> files);
    // The next save dialog returns this file (empty: cancelled).
    void ExpectSaveFile(std::string file);
    // The next print dialog is accepted with these choices (printer, range, copies, output file), or cancelled.
    void ExpectPrintDialog(std::optional<wm::PrintDialog> choice);
    const std::vector<ShownDialog>& Shown() const { return shown_; }
    // Where the dialogs stand on the screen from now on (empty, the start: nowhere). A dialog that stood over windows
    // of the layer has them paint that part again when it goes, as the desktop's dialogs do.
    void PlaceDialogs(TRect screen) { dialogPlace_ = screen; }
    // The types of the beeps sounded (MessageBeep), in order.
    const std::vector<UINT>& Beeps() const { return beeps_; }
    void ClearBeeps() { beeps_.clear(); }
    // The input-method states the layer gave top-level windows as the focus moved, in order.
    struct InputMethodState {
        HWND TopLevel = nullptr;
        bool Enabled = true;
        bool operator==(const InputMethodState&) const = default;
    };
    const std::vector<InputMethodState>& InputMethodStates() const { return inputMethod_; }
    // Where the layer said the caret stands for the input method, in order (window coordinates; empty: none there).
    struct InputMethodCaret {
        HWND TopLevel = nullptr;
        TRect Caret;
        bool operator==(const InputMethodCaret&) const = default;
    };
    const std::vector<InputMethodCaret>& InputMethodCarets() const { return carets_; }
    // A composition the desktop's input method has open for a top-level window (empty: none), as a user composing
    // text leaves it; CompleteComposition takes it.
    void SetOpenComposition(HWND topLevel, std::string text) { composition_ = {topLevel, std::move(text)}; }
    // Answers set that no dialog has taken yet.
    size_t PendingAnswers() const { return script_.size(); }
    // Receives a description of every dialog the script did not expect (the test helper fails the test with it);
    // without one the description goes to standard error.
    void SetUnexpectedDialogHandler(std::function<void(const std::string&)> handler) {
        unexpected_ = std::move(handler);
    }

private:
    class Window;
    class Job;
    struct Scripted {
        DialogKind Kind;
        int Answer = 0;
        std::string TextContains;
        std::vector<std::string> Files;
        std::optional<wm::PrintDialog> Print;
    };
    // Shows a message or question box offering these answers: the scripted answer, else the cautious one.
    int Ask(const std::string& text, const std::string& caption, UINT type, const std::vector<int>& offered,
            int defaultAnswer);
    // The scripted answer when the next entry fits, otherwise nothing (and the failure is reported).
    std::optional<Scripted> TakeAnswer(DialogKind kind, const std::string& description, const std::string& text);
    void Unexpected(const std::string& description);
    // A dialog answered: the windows it stood over show again.
    void DialogGone();

    Options options_;
    wm::FakeClock clock_;
    std::function<bool()> idle_;
    std::map<HWND, Window*> windows_;
    std::deque<Scripted> script_;
    TRect dialogPlace_;
    std::vector<ShownDialog> shown_;
    std::vector<UINT> beeps_;
    std::vector<InputMethodState> inputMethod_;
    std::vector<InputMethodCaret> carets_;
    std::pair<HWND, std::string> composition_;
    std::function<void(const std::string&)> unexpected_;
    int cursorShape_ = 0;
    wm::HCURSOR cursor_ = nullptr;
    bool cursorShown_ = true;
    wm::TPoint pointer_;
    bool grabbed_ = false;
    std::vector<HWND> activated_;
    std::vector<wm::ClipboardItem> clipboard_;
    int clipboardWrites_ = 0;
    std::vector<PrintedDocument> printed_;
    PrintFailure printFailure_ = PrintFailure::None;
};

} // namespace backend
