// The headless application of window tests: the window layer on the null backend with a fake clock, for as long as
// the object lives.
//
//     wm::testing::HeadlessApp app;
//     HWND w = CreateWindowEx(...);
//     app.pump();          // everything there is to do now: posted messages, WM_PAINT, due timers
//     app.advance(150);    // 150 ms of an idle loop: every timer due on the way fires at its time
//     app.clock().Advance(150); app.pump();   // the same time spent busy: ticks due meanwhile collapse into one
//
// Dialogs are answered from the backend's script (app.backend().ExpectMessageBox(IDYES)); a dialog the script does
// not expect, and an answer no dialog took, fail the test.
#pragma once

#include "platform/backend/null/NullBackend.h"
#include "platform/wm/Types.h"

#include <functional>
#include <optional>

namespace gdi {
class Bitmap;
}

namespace wm::testing {

class HeadlessApp {
public:
    HeadlessApp() : HeadlessApp(backend::NullBackend::Options{}) {}
    explicit HeadlessApp(backend::NullBackend::Options options);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // Handles everything retrievable now without moving the clock (keys are translated, as the program's loop
    // does); returns how many messages were handled. A queue
    // that never empties (a WM_PAINT handler that never validates, a message that posts itself) fails the test.
    int pump();
    // Lets Ms milliseconds pass as an idle loop would: the clock stops at each timer due on the way and the queue is
    // pumped there, then at the end.
    void advance(int64_t ms);

    FakeClock& clock() { return backend_.Clock(); }
    backend::NullBackend& backend() { return backend_; }
    // A top-level window's surface, or nullptr.
    gdi::Bitmap* surface(HWND topLevel) const;
    // The exit code of the WM_QUIT that pump() met, if any.
    std::optional<int> quitCode() const { return quit_; }
    // Sees every message pump() takes before it is translated and dispatched, as an application's own loop does
    // (the framework's key handling); true consumes the message.
    void setMessageFilter(std::function<bool(MSG&)> filter) { filter_ = std::move(filter); }

private:
    backend::NullBackend backend_;
    std::optional<int> quit_;
    std::function<bool(MSG&)> filter_;
};

} // namespace wm::testing
