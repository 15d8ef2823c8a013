// The backend that shows the window layer in real windows through Qt 6 (X11; Qt's offscreen platform in tests).
//
// Each top-level window of the layer (and each popup) is one Qt window showing the window's 32-bit surface without a
// copy. A window with a caption gets the desktop's own frame around a client area of the size the layer's classic
// frame leaves (the layer's sizes include that frame); every other window is frameless and draws its own border.
// Only damaged rectangles are presented, and a presentation reaches the display before it returns, also outside the
// event loop and for a window shown a moment ago.
//
// What the desktop does to a window (moves, sizes, activation, the close button, minimising) comes back to the layer
// as its messages, and mouse and keys go into the layer's input path (virtual keys, the lock keys; double clicks are
// the layer's own, timed by its clock). Nothing is registered with Qt as a shortcut: every key reaches the layer.
// The layer's loop waits in Qt's event loop until an event comes or its next timer is due; while a dialog of Qt runs
// its own loop (a message box, a file dialog) the layer's messages and timers are handled from that loop.
//
// Message boxes, the open/save/picture dialogs, the print dialog, the clipboard and printing (to a printer, or into
// a PDF file) go through Qt. Qt's headers stay inside this folder's .cpp files and private header.
#pragma once

#include "platform/wm/Backend.h"

#include <memory>
#include <string>

namespace backend {

// The Qt application every Qt window lives in: one per process, made before the backend and destroyed after it.
class QtApplication {
public:
    // Whether windows can be shown here: a Qt platform was chosen (QT_QPA_PLATFORM, e.g. "offscreen"), or an X
    // display answers (on a Wayland desktop through its X server). When not, Why says what is missing.
    static bool DisplayAvailable(std::string* why);

    // Argc and Argv must outlive the object (Qt keeps them).
    QtApplication(int& argc, char** argv);
    ~QtApplication();
    QtApplication(const QtApplication&) = delete;
    QtApplication& operator=(const QtApplication&) = delete;

    // The Qt platform in use ("xcb", "offscreen").
    std::string Platform() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class QtBackend final : public wm::Backend {
public:
    // Needs a QtApplication for its whole life.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    wm::Clock& GetClock() override;
    wm::TRect ScreenRect() override;
    wm::TRect WorkArea() override;
    void WaitForEvents(std::optional<int64_t> deadline) override;
    std::unique_ptr<wm::NativeWindow> CreateNativeWindow(wm::HWND hwnd) override;

    void SetCursorShape(wm::HCURSOR cursor, int systemId) override;
    void MovePointer(wm::TPoint screen) override;
    std::optional<wm::TPoint> PointerPosition() override;
    void GrabPointer(bool grab) override;
    void ActivateNativeWindow(wm::HWND hwnd) override;
    bool BeginNativeMoveSize(wm::HWND hwnd, wm::WPARAM command) override;

    int MessageBox(wm::HWND owner, const std::string& text, const std::string& caption, wm::UINT type) override;
    int QuestionBox(wm::HWND owner, const std::string& text, const std::string& caption, wm::UINT icon,
                    const std::vector<int>& answers, int defaultAnswer) override;
    bool ShowFileDialog(wm::FileDialog& dialog) override;
    bool ShowPrintDialog(wm::PrintDialog& dialog) override;
    void Beep(wm::UINT type) override;
    void SetInputMethodEnabled(wm::HWND topLevel, bool enabled) override;
    std::string CompleteComposition(wm::HWND topLevel) override;
    void SetInputMethodCaret(wm::HWND topLevel, const wm::TRect& caret) override;
    // Whether the desktop's input method serves the window's widget now.
    bool InputMethodEnabled(wm::HWND topLevel) const;

    std::vector<wm::ClipboardItem> ClipboardFormats() override;
    std::optional<std::string> ClipboardData(const wm::ClipboardItem& format) override;
    void SetClipboard(std::vector<wm::ClipboardItem> items) override;

    std::vector<std::string> Printers() override;
    std::string DefaultPrinter() override;
    bool GetPrinterPage(const std::string& printer, wm::PrinterPage* page) override;
    std::unique_ptr<wm::PrintJob> StartPrintJob(const std::string& printer, const wm::DOCINFO& info) override;

    // The printer that writes PDF files, always there (the default one when the desktop has no printer). A
    // document on it without an output file asks for one with a save dialog.
    static constexpr const char* kPdfPrinter = "PDF file";

    // The backend's inner state, for this folder's sources and its test driver.
    class Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace backend
