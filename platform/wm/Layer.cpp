// The layer's state and its life: the handle table, Initialize/Shutdown with the two root windows, the last error,
// the screen, and the modal dialogs handed to the backend.
#include "platform/rtl/Desktop.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/SlotTable.h"
#include "platform/wm/StdControlsPrivate.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstring>

namespace wm {
namespace detail {

namespace {

// The handle table lives for the whole run, across Shutdown and Initialize, so handles stay unique. It is never
// destroyed: its windows hold native windows and surfaces of the backend, and a run that ends through exit() (the
// display went away and the toolkit ends the process) must not free them in the exit handlers, after or while the
// backend goes; Shutdown frees every window while the backend is still there.
SlotTable<Window>& Layer_Handles() {
    static auto* table = new SlotTable<Window>;
    return *table;
}

uint64_t Layer_ValueOf(HWND hwnd) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd));
}

// The screen metrics Initialize replaced, put back by Shutdown.
struct Layer_SavedMetrics {
    int cxScreen = 0, cyScreen = 0, cxFull = 0, cyFull = 0;
};
Layer_SavedMetrics Layer_SavedMetrics;

Window* Layer_MakeRoot(const char* className, const TRect& rect, DWORD style) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = className;
    RegisterClass(wc);
    auto w = std::make_unique<Window>();
    w->cls = FindClass(className);
    w->cls->windows++;
    w->proc = w->cls->proc;
    w->rect = rect;
    w->client = {0, 0, rect.Width(), rect.Height()};
    w->style = style;
    Window* raw = w.get();
    AddWindow(std::move(w));
    return raw;
}

void Layer_FreeRoot(Window*& root) {
    if (!root) return;
    root->cls->windows--;
    RemoveWindow(root->handle);
    root = nullptr;
}

} // namespace

Layer& L() {
    static Layer layer;
    return layer;
}

Backend& B() {
    if (!L().backend) throw rtl::EInvalidOperation("The window layer has no backend installed");
    return *L().backend;
}

Window* Lookup(HWND hwnd) {
    return Layer_Handles().Find(Layer_ValueOf(hwnd));
}

HWND AddWindow(std::unique_ptr<Window> window) {
    Window* raw = window.get();
    raw->handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(Layer_Handles().Add(std::move(window))));
    return raw->handle;
}

void RemoveWindow(HWND hwnd) {
    if (!Lookup(hwnd)) return;
    // The record goes after its handle is stale, so nothing reached through the handle sees it half-freed.
    Layer_Handles().Retire(Layer_ValueOf(hwnd));
    std::unique_ptr<Window> dead = Layer_Handles().Release(SlotTable<Window>::IndexOf(Layer_ValueOf(hwnd)));
}

std::vector<HWND> AllWindows() {
    std::vector<HWND> result;
    Layer_Handles().ForEach([&result](const Window& w) {
        if (!IsRoot(&w)) result.push_back(w.handle);
    });
    return result;
}

Window* TopLevelOf(Window* w) {
    if (!w || IsRoot(w)) return nullptr;
    while (w->parent && !IsRoot(w->parent)) w = w->parent;
    return w->parent == L().desktop ? w : nullptr;
}

TPoint ClientOrigin(const Window* w) {
    TPoint p{0, 0};
    for (; w && !IsRoot(w); w = w->parent) {
        p.X += w->rect.Left + w->client.Left;
        p.Y += w->rect.Top + w->client.Top;
    }
    return p;
}

} // namespace detail

using namespace detail;

// ---- life --------------------------------------------------------------------------------------------------------

void Initialize(Backend& backend) {
    Layer& l = L();
    if (l.backend) throw rtl::EInvalidOperation("The window layer is already initialized");
    l.backend = &backend;
    // The input state is made now, before the layer's first user is complete: a layer shut down at the end of the
    // process (a static application object) still finds it.
    ResetInput();
    TRect screen = backend.ScreenRect();
    TRect work = backend.WorkArea();
    l.desktop = Layer_MakeRoot("#32769", screen, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    l.messageRoot = Layer_MakeRoot("Message", TRect{}, WS_POPUP);
    RegisterScrollBarClass();
    RegisterMdiClasses();
    RegisterButtonClass();
    RegisterEditClass();
    RegisterListBoxClasses();
    RegisterComboBoxClass();
    RegisterMonthCalClass();

    Layer_SavedMetrics = {gdi::GetSystemMetrics(gdi::SM_CXSCREEN), gdi::GetSystemMetrics(gdi::SM_CYSCREEN),
                          gdi::GetSystemMetrics(gdi::SM_CXFULLSCREEN), gdi::GetSystemMetrics(gdi::SM_CYFULLSCREEN)};
    gdi::SetSystemMetric(gdi::SM_CXSCREEN, screen.Width());
    gdi::SetSystemMetric(gdi::SM_CYSCREEN, screen.Height());
    gdi::SetSystemMetric(gdi::SM_CXFULLSCREEN, work.Width());
    gdi::SetSystemMetric(gdi::SM_CYFULLSCREEN, work.Height() - gdi::GetSystemMetrics(gdi::SM_CYCAPTION));
    // What the program asks of the screen's size (rtl::PrimaryScreenSize) is the layer's screen.
    rtl::SetPrimaryScreenSizeSource([] {
        return rtl::TScreenSize{gdi::GetSystemMetrics(gdi::SM_CXSCREEN), gdi::GetSystemMetrics(gdi::SM_CYSCREEN)};
    });
}

void Shutdown() {
    Layer& l = L();
    if (!l.backend) return;
    // Top-level and message-only windows, each with its children and owned windows. A handler may make new windows
    // while others go; the bound keeps a misbehaving one from holding the shutdown forever.
    for (Window* root : {l.desktop, l.messageRoot}) {
        for (int guard = 0; guard < 100000 && !root->children.empty(); ++guard) {
            HWND h = root->children.front()->handle;
            if (!DestroyWindow(h) && Lookup(h)) break;
        }
    }
    ClearQueue();
    ResetInput();
    ForgetDCs();
    ResetClipboard();
    ResetPrinting();
    Layer_FreeRoot(l.desktop);
    Layer_FreeRoot(l.messageRoot);
    for (HWND h : AllWindows()) RemoveWindow(h); // whatever a handler left behind
    l.classes.clear();
    l.paintPending = 0;
    l.lastError = 0;
    l.cursorPos = {};
    gdi::SetSystemMetric(gdi::SM_CXSCREEN, Layer_SavedMetrics.cxScreen);
    gdi::SetSystemMetric(gdi::SM_CYSCREEN, Layer_SavedMetrics.cyScreen);
    gdi::SetSystemMetric(gdi::SM_CXFULLSCREEN, Layer_SavedMetrics.cxFull);
    gdi::SetSystemMetric(gdi::SM_CYFULLSCREEN, Layer_SavedMetrics.cyFull);
    rtl::SetPrimaryScreenSizeSource(nullptr);
    l.backend = nullptr;
}

Backend* CurrentBackend() {
    return L().backend;
}

// ---- errors, screen ----------------------------------------------------------------------------------------------

DWORD GetLastError() {
    return L().lastError;
}
void SetLastError(DWORD error) {
    L().lastError = error;
}

bool SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
    if (action == SPI_GETWORKAREA && pvParam && L().backend) {
        *static_cast<TRect*>(pvParam) = L().backend->WorkArea();
        return true;
    }
    return false;
}

// ---- dialogs -------------------------------------------------------------------------------------------------------

namespace {

// While a modal dialog is up its owner's top-level window is disabled, and enabled again afterwards (also when the
// dialog fails).
class Layer_ModalOwner {
public:
    explicit Layer_ModalOwner(HWND owner) {
        if (owner && IsWindow(owner)) top_ = GetAncestor(owner, GA_ROOT);
        if (top_ && IsWindowEnabled(top_))
            EnableWindow(top_, false);
        else
            top_ = nullptr;
    }
    ~Layer_ModalOwner() {
        if (top_ && IsWindow(top_)) EnableWindow(top_, true);
    }
    Layer_ModalOwner(const Layer_ModalOwner&) = delete;
    Layer_ModalOwner& operator=(const Layer_ModalOwner&) = delete;

private:
    HWND top_ = nullptr;
};

bool Layer_RunFileDialog(FileDialog& dialog, FileDialogKind kind) {
    Backend& backend = B();
    FileDialog shown = dialog;
    shown.Kind = kind;
    Layer_ModalOwner modal(dialog.Owner);
    if (!backend.ShowFileDialog(shown)) return false;
    dialog = std::move(shown);
    if (dialog.Files.empty() && !dialog.FileName.empty()) dialog.Files.push_back(dialog.FileName);
    if (dialog.FileName.empty() && !dialog.Files.empty()) dialog.FileName = dialog.Files.front();
    return true;
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    Backend& backend = B();
    Layer_ModalOwner modal(owner);
    return backend.MessageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

bool MessageBeep(UINT type) {
    B().Beep(type);
    return true;
}

std::vector<int> QuestionBoxAnswers(std::span<const int> answers) {
    std::vector<int> shown;
    for (int a : answers)
        if (a >= IDOK && a <= IDYESTOALL && std::find(shown.begin(), shown.end(), a) == shown.end()) shown.push_back(a);
    if (shown.empty()) shown.push_back(IDOK);
    return shown;
}

int QuestionBoxEscapeAnswer(std::span<const int> answers) {
    for (int a : {IDCANCEL, IDNO, IDOK})
        if (std::find(answers.begin(), answers.end(), a) != answers.end()) return a;
    return 0;
}

std::vector<int> MessageBoxAnswers(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int QuestionBox(HWND owner, const char* text, const char* caption, UINT icon, std::span<const int> answers,
                int defaultAnswer) {
    Backend& backend = B();
    const std::vector<int> shown = QuestionBoxAnswers(answers);
    if (std::find(shown.begin(), shown.end(), defaultAnswer) == shown.end()) defaultAnswer = shown.front();
    Layer_ModalOwner modal(owner);
    return backend.QuestionBox(owner, text ? text : "", caption ? caption : "Error", icon & MB_ICONMASK, shown,
                               defaultAnswer);
}

bool GetOpenFileName(FileDialog& dialog) {
    return Layer_RunFileDialog(dialog, FileDialogKind::Open);
}
bool GetSaveFileName(FileDialog& dialog) {
    return Layer_RunFileDialog(dialog, FileDialogKind::Save);
}

bool PrintDlg(PrintDialog& dialog) {
    Backend& backend = B();
    PrintDialog shown = dialog;
    Layer_ModalOwner modal(dialog.Owner);
    if (!backend.ShowPrintDialog(shown)) return false;
    if (shown.Copies < 1) shown.Copies = 1;
    dialog = std::move(shown);
    return true;
}

} // namespace wm
