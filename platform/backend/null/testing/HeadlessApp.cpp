// The headless application (HeadlessApp.h).
#include "platform/backend/null/testing/HeadlessApp.h"

#include "platform/wm/Backend.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"

#include <gtest/gtest.h>

namespace wm::testing {

namespace {
// More messages than any test handles in one pump: the queue is not emptying.
constexpr int HeadlessApp_PumpLimit = 100000;
} // namespace

HeadlessApp::HeadlessApp(backend::NullBackend::Options options) : backend_(options) {
    backend_.SetUnexpectedDialogHandler(
        [](const std::string& description) { ADD_FAILURE() << "Unexpected dialog: " << description; });
    Initialize(backend_);
}

HeadlessApp::~HeadlessApp() {
    // Checked before Shutdown, so dialogs shown during the shutdown cannot use up a leftover
    // answer unnoticed.
    if (backend_.PendingAnswers() > 0)
        ADD_FAILURE() << backend_.PendingAnswers() << " scripted dialog answer(s) were never taken";
    // The layer must end here, while backend_ still exists; the member is destroyed only after
    // this body.
    Shutdown();
}

int HeadlessApp::pump() {
    int handled = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (++handled > HeadlessApp_PumpLimit) {
            ADD_FAILURE() << "pump(): the queue does not empty (last message " << msg.message << ")";
            break;
        }
        if (msg.message == WM_QUIT) {
            // WM_QUIT does not stop the pump: messages behind it are still handled, and a later
            // WM_QUIT replaces the code.
            quit_ = static_cast<int>(msg.wParam);
            continue;
        }
        if (filter_ && filter_(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return handled;
}

void HeadlessApp::advance(int64_t ms) {
    // The target is fixed before the first pump, and a negative time counts as zero. From 0 with
    // timers due at 50 and 100, advance(120) pumps at 0, 50, 100 and 120.
    const int64_t target = clock().Now() + std::max<int64_t>(ms, 0);
    pump();
    for (;;) {
        std::optional<int64_t> next = NextTimerDue();
        if (!next || *next > target) break;
        const int64_t before = clock().Now();
        clock().Set(*next);
        // A timer still due after a pump that handled nothing would keep this loop at the same
        // time forever.
        if (pump() == 0 && clock().Now() == before) break; // nothing moves any more
    }
    clock().Set(target);
    pump();
}

gdi::Bitmap* HeadlessApp::surface(HWND topLevel) const {
    const NativeWindowState* state = backend_.WindowState(topLevel);
    return state ? state->Surface : nullptr;
}

} // namespace wm::testing
