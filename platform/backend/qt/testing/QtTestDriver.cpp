// The Qt backend's test driver (QtTestDriver.h).
#include "platform/backend/qt/testing/QtTestDriver.h"

#include "platform/backend/qt/QtPrivate.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace backend::qttest {

namespace {

// The cast gives null both when no backend is set and when another kind is, so either case throws
// here instead of failing later on a null pointer.
QtBackend::Impl& QtTestDriver_Backend() {
    auto* b = dynamic_cast<QtBackend*>(wm::CurrentBackend());
    if (!b) throw std::logic_error("the Qt backend is not installed");
    return b->impl();
}

// Uses find rather than operator[], so asking about an unknown window throws and adds no empty
// entry to the backend's table.
SurfaceWidget* QtTestDriver_WidgetOf(wm::HWND topLevel) {
    auto& widgets = QtTestDriver_Backend().widgets;
    auto it = widgets.find(topLevel);
    if (it == widgets.end()) throw std::logic_error("the window has no Qt window");
    return it->second;
}

// The widget under a point of the layer's screen and the point in its coordinates.
SurfaceWidget* QtTestDriver_Target(wm::TPoint screen, QPoint* local) {
    // The window is found from the point alone, so a test that aims at a covered spot may hit
    // another window than it meant.
    SurfaceWidget* w = QtTestDriver_Backend().WidgetAtLayerPoint(screen);
    if (!w) throw std::logic_error("no Qt window of the layer at that point");
    // With the widget's origin at (100, 50), the screen point (130, 70) becomes (30, 20) in the
    // widget.
    const wm::TPoint o = w->LayerOrigin();
    *local = QPoint(screen.X - o.X, screen.Y - o.Y);
    return w;
}

Qt::MouseButton QtTestDriver_QtButton(Button b) {
    // There are two outcomes: whatever is not Left is sent as the right button.
    return b == Button::Left ? Qt::LeftButton : Qt::RightButton;
}

// Each bit is tested on its own, so combined modifiers add up and bits outside these three are
// ignored.
Qt::KeyboardModifiers QtTestDriver_QtModifiers(int m) {
    Qt::KeyboardModifiers q;
    if (m & Shift) q |= Qt::ShiftModifier;
    if (m & Control) q |= Qt::ControlModifier;
    if (m & Alt) q |= Qt::AltModifier;
    return q;
}

// Tries a single letter or digit first, then the named keys, then the function keys. The order
// matters for "F": alone it is the letter, and only with something after it can it be a function
// key.
Qt::Key QtTestDriver_QtKey(const std::string& key) {
    if (key.size() == 1) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        // Qt numbers the letter keys in a row, so "c" becomes 'C', two past 'A', and gives Key_A +
        // 2, which is Key_C.
        if (c >= 'A' && c <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
    }
    static const std::map<std::string, Qt::Key> names = {
        {"Tab", Qt::Key_Tab},     {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape}, {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},     {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},     {"Delete", Qt::Key_Delete}, {"Space", Qt::Key_Space},
    };
    if (auto it = names.find(key); it != names.end()) return it->second;
    if (key.size() >= 2 && key[0] == 'F') {
        // "F12" gives 12 and so Key_F1 + 11. Text that does not start with a number gives 0, fails
        // the range test and ends in the throw below.
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 24) return static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
    }
    throw std::invalid_argument("unknown key " + key);
}

gdi::Bitmap QtTestDriver_ToBitmap(const QImage& from) {
    // Format_RGB32 stores one QRgb per pixel, which is what makes the cast of each scan line below
    // valid whatever format the picture came in.
    const QImage image = from.convertToFormat(QImage::Format_RGB32);
    gdi::Bitmap bmp(image.width(), image.height(), 32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            bmp.SetPixel(x, y, gdi::RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
    return bmp;
}

wm::TRect QtTestDriver_ToRect(const QRect& r) {
    // QRect::right() is left + width - 1, while TRect's right and bottom lie just past the last
    // pixel, so the edges are computed from the size: a QRect at (10, 20) of 30 by 40 becomes {10,
    // 20, 40, 60}.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Polls started and not yet finished. It goes up when a poll is set up and down when it succeeds
// or runs out of time; AnswerPending reads it.
int QtTestDriver_PendingAnswers = 0;

// Calls Attempt every 10 ms from Qt's loop until it returns true, or for kPatienceMs (a loaded machine is slow); then
// Late runs.
void QtTestDriver_Poll(std::function<bool()> attempt, std::function<void()> late) {
    // Counted at once, before the first tick, so AnswerPending is already true when this call
    // returns. Nothing happens until something runs Qt's loop; a modal dialog's own loop will do.
    ++QtTestDriver_PendingAnswers;
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, attempt = std::move(attempt), late = std::move(late)] {
        const bool tooLate = elapsed->elapsed() > kPatienceMs;
        // Late may be an empty function, as When passes it, and calling an empty std::function
        // throws; hence the test.
        if (tooLate && late) late();
        // On the late tick the short circuit skips attempt, so an action whose time has run out is
        // not carried out after all.
        if (tooLate || attempt()) {
            --QtTestDriver_PendingAnswers;
            timer->stop();
            // The timer is still emitting the signal that runs this lambda, and the lambda's
            // captures live in its connection, so the timer is deleted later from the loop rather
            // than here.
            timer->deleteLater();
            delete elapsed;
        }
    });
    timer->start(10);
}

// Looks for the next modal dialog of Qt; Act returns true once it has dealt with it. Too late, whatever is up is
// closed rather than left waiting for a user who never comes.
void QtTestDriver_WhenModalUp(std::function<bool(QWidget*)> act) {
    // The modal widget is asked for afresh on every tick, since dialogs may come and go while
    // waiting. A dialog that act refuses stays up and is offered again 10 ms later.
    QtTestDriver_Poll(
        [act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && act(modal);
        },
        [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
}

} // namespace

std::string PlatformName() {
    return QGuiApplication::platformName().toStdString();
}

namespace {

// Another client holds the root window's substructure redirection: that client is the window manager. Read from
// the union of every client's event mask on the root, without selecting the redirection ourselves: a probe that took
// it even for a moment would make a window manager starting in that moment fail and end, leaving none.
bool QtTestDriver_WindowManagerRunning(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The null last argument means errors are not reported separately; a failed request shows as a
    // null reply, which counts as no window manager.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, screen->root), nullptr);
    if (!attributes) return false;
    const bool redirected = (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    // xcb hands out replies allocated with malloc that the caller must free, so the flag is read
    // out before this.
    std::free(attributes);
    return redirected;
}

} // namespace

void SetKeyboardLight(int light, bool on) {
    if (xcb_connection_t* c = XConnection()) {
        // The X protocol takes these values in the order of their mask bits: the light first, then
        // its mode.
        const uint32_t values[] = {static_cast<uint32_t>(light), on ? XCB_LED_MODE_ON : XCB_LED_MODE_OFF};
        xcb_change_keyboard_control(c, XCB_KB_LED | XCB_KB_LED_MODE, values);
        QtTestDriver_Backend().SyncDisplay();
    }
    // Comes after the request and SyncDisplay, so the lock keys are read once the change has been
    // sent. It also runs when there is no X connection.
    QtTestDriver_Backend().ReadLockKeys();
}

// Looks at least once, even for a time of 0, then every 20 ms. It sleeps without running Qt's
// loop, so the program's windows do not react meanwhile.
bool WaitForWindowManager(int ms) {
    xcb_connection_t* c = XConnection();
    if (!c) return false;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!QtTestDriver_WindowManagerRunning(c)) {
        if (elapsed.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

namespace {

// The program's loop that takes the layer's queue (none: Pump dispatches it itself).
std::function<void()>& QtTestDriver_QueueHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

void HandleQueueWith(std::function<void()> handleQueue) {
    // Replaces the earlier handler; an empty function brings back Pump's own dispatching.
    QtTestDriver_QueueHandler() = std::move(handleQueue);
}

// Runs Qt's loop and the layer's queue in turn until both are idle. The result counts dispatched
// messages, or, when a handler is set, the calls made to that handler.
int Pump() {
    QtBackend::Impl& b = QtTestDriver_Backend();
    int handled = 0;
    // Works on a copy, so a handler that calls HandleQueueWith does not destroy the function that
    // is running.
    if (const std::function<void()> handler = QtTestDriver_QueueHandler()) {
        Pump([&] {
            ++handled;
            handler();
        });
        return handled;
    }
    // Qt's events can post messages and messages can cause Qt events, so one pass is not enough.
    // The limits on rounds and on messages per round keep a window that posts to itself without
    // end from hanging the test.
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const bool deferred = b.RunDeferred();
        int now = 0;
        wm::MSG msg;
        bool quit = false;
        while (now < 100000 && wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_REMOVE)) {
            if (msg.message == wm::WM_QUIT) {
                quit = true;
                // The quit message has been taken off the queue, so it is posted again with the
                // same exit code for the program's own loop to find. Pumping must then stop, or
                // the next round would take it again.
                wm::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            wm::TranslateMessage(&msg);
            wm::DispatchMessage(&msg);
            ++now;
        }
        handled += now;
        // Idle means that a whole round found no deferred work and no message, and that
        // dispatching left nothing new deferred.
        if (quit || (!deferred && now == 0 && b.deferred.empty())) break;
    }
    return handled;
}

// Here the queue is only peeked at, and taking messages out is up to handleQueue. If it leaves
// some behind, it is called again in the next round, up to 100 times.
void Pump(const std::function<void()>& handleQueue) {
    QtBackend::Impl& b = QtTestDriver_Backend();
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const bool deferred = b.RunDeferred();
        const bool waiting = wm::PeekMessage(nullptr, nullptr, 0, 0, wm::PM_NOREMOVE);
        if (waiting) handleQueue();
        if (!deferred && !waiting && b.deferred.empty()) break;
    }
}

void RunFor(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    wm::Backend* backend = wm::CurrentBackend();
    while (elapsed.elapsed() < ms) {
        Pump();
        std::optional<int64_t> due = wm::NextTimerDue();
        // The time left is put on the backend's clock so it can be compared with the next timer.
        // With 50 ms asked, 20 gone and the clock at 1000, the end is 1030; a timer due at 1010
        // makes the wait stop there, so Pump can run it on time.
        const int64_t end = backend->GetClock().Now() + (ms - elapsed.elapsed());
        backend->WaitForEvents(due ? std::min(*due, end) : end);
    }
    // The last wait may have ended with events or a timer just due; they are handled before
    // returning.
    Pump();
}

// The condition is tested after each Pump, so it sees a program that has caught up, and at least
// once even for a time of 0.
bool RunUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        Pump();
        if (done()) return true;
        if (elapsed.elapsed() > ms) return false;
        RunFor(10);
    }
}

// Runs Qt's events without calling Pump, so this loop takes nothing from the layer's queue and
// runs no deferred work. A test can use it to see what the desktop does while the program is busy.
bool RunDesktopOnlyUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    QtTestDriver_Backend().SyncDisplay();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QtTestDriver_Backend().SyncDisplay();
        if (done()) return true;
        if (elapsed.elapsed() > ms) return false;
        QThread::msleep(5);
    }
}

void RunDesktopOnlyFor(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    // This clock starts before the one inside RunDesktopOnlyUntil, so the condition comes true by
    // the time the inner limit is reached, and the result needs no check.
    RunDesktopOnlyUntil([&] { return elapsed.elapsed() >= ms; }, ms);
}

// Act runs at most once, from Qt's loop, after this call has returned. If ready stays false for
// kPatienceMs, act is dropped silently. While it waits it counts for AnswerPending like an answer
// to a dialog.
void When(std::function<bool()> ready, std::function<void()> act) {
    QtTestDriver_Poll(
        [ready = std::move(ready), act = std::move(act)] {
            if (!ready()) return false;
            act();
            return true;
        },
        {});
}

bool IsShown(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    // isVisible is true as soon as the widget is told to show; isExposed waits for the window
    // system to have it on screen. The native window may not exist yet, hence the null test
    // between them.
    return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// A loaded machine (tests run in parallel, sanitizers) may take seconds to map a window.
bool WaitShown(wm::HWND topLevel) {
    // A failed wait is not the last word: the state is looked at once more before the answer is
    // no.
    return QtTestDriver_WidgetOf(topLevel)->WaitExposedFor(kPatienceMs) || IsShown(topLevel);
}

void Press(wm::TPoint screen, Button button) {
    QPoint local;
    SurfaceWidget* w = QtTestDriver_Target(screen, &local);
    // Sent to the native window rather than the widget, so the event takes Qt's usual way from
    // window to widget.
    QTest::mousePress(w->windowHandle(), QtTestDriver_QtButton(button), {}, local);
}

// The target is looked up again at the release point, so a drag that ends over another window of
// the program releases there, not in the window that was pressed.
void Release(wm::TPoint screen, Button button) {
    QPoint local;
    SurfaceWidget* w = QtTestDriver_Target(screen, &local);
    QTest::mouseRelease(w->windowHandle(), QtTestDriver_QtButton(button), {}, local);
}

void Click(wm::TPoint screen, Button button) {
    QPoint local;
    SurfaceWidget* w = QtTestDriver_Target(screen, &local);
    QTest::mouseClick(w->windowHandle(), QtTestDriver_QtButton(button), {}, local);
}

void DoubleClick(wm::TPoint screen) {
    QPoint local;
    SurfaceWidget* w = QtTestDriver_Target(screen, &local);
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, local);
}

void MoveTo(wm::TPoint screen) {
    QPoint local;
    SurfaceWidget* w = QtTestDriver_Target(screen, &local);
    QTest::mouseMove(w->windowHandle(), local);
}

void Wheel(wm::TPoint screen, int angleDelta) {
    QPoint local;
    SurfaceWidget* w = QtTestDriver_Target(screen, &local);
    // The delta is in eighths of a degree, so 120 is one notch of a common mouse wheel. The global
    // position comes from Qt's mapping rather than from the layer's point, and the event goes
    // straight to the widget.
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void KeyClick(wm::HWND topLevel, const std::string& key, int modifiers) {
    // The key goes to the named window whether or not it is active. An unknown key name throws
    // before anything is sent.
    QTest::keyClick(QtTestDriver_WidgetOf(topLevel)->windowHandle(), QtTestDriver_QtKey(key),
                    QtTestDriver_QtModifiers(modifiers));
}

void InputMethodEvent(wm::HWND topLevel, const std::string& preedit, const std::string& commit) {
    // One event carries both the text still being composed and the finished text. An empty preedit
    // with a commit string is what an input method sends when composing ends.
    QInputMethodEvent e(QString::fromStdString(preedit), {});
    e.setCommitString(QString::fromStdString(commit));
    QCoreApplication::sendEvent(QtTestDriver_WidgetOf(topLevel), &e);
}

wm::TRect InputMethodCaret(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    const QRect r = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const wm::TPoint o = w->LayerOrigin();
    // Qt gives the caret in the widget's coordinates; adding the layer origin is the reverse of
    // the step in QtTestDriver_Target and gives layer screen coordinates.
    return QtTestDriver_ToRect(r.translated(o.X, o.Y));
}

// Hands out the backend's own pointer, not a copy. It can be null, which QtTestDriver_SurfaceShown
// allows for.
gdi::Bitmap* Surface(wm::HWND topLevel) {
    return QtTestDriver_WidgetOf(topLevel)->State().Surface;
}

void Present(wm::HWND topLevel, const std::vector<wm::TRect>& rects) {
    QtTestDriver_WidgetOf(topLevel)->PresentNow(rects);
}

ShownCursor CursorOver(wm::HWND topLevel) {
    const QCursor cursor = QtTestDriver_WidgetOf(topLevel)->cursor();
    ShownCursor shown;
    shown.Shape = static_cast<int>(cursor.shape());
    // A standard shape has no picture of its own here, so size, hot spot and pixels keep their
    // initial values.
    if (cursor.shape() != Qt::BitmapCursor) return shown;
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    shown.Width = image.width();
    shown.Height = image.height();
    shown.HotSpot = {cursor.hotSpot().x(), cursor.hotSpot().y()};
    // Pixels are stored row by row, so the one at (x, y) is Pixels[y * Width + x], as ARGB.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) shown.Pixels.push_back(image.pixel(x, y));
    return shown;
}

void CloseFromDesktop(wm::HWND topLevel) {
    // QWidget::close sends a close event first, which the widget may refuse, so the window can
    // still be there afterwards.
    QtTestDriver_WidgetOf(topLevel)->close();
}

void MoveFromDesktop(wm::HWND topLevel, wm::TPoint frame) {
    // For a top-level widget, move places the corner of the frame, whereas the resize in
    // ResizeFromDesktop sets the size without the frame.
    QtTestDriver_WidgetOf(topLevel)->move(frame.X, frame.Y);
}

void ResizeFromDesktop(wm::HWND topLevel, int clientWidth, int clientHeight) {
    QtTestDriver_WidgetOf(topLevel)->resize(clientWidth, clientHeight);
}

// Activation is a request that the desktop may grant late or not at all, so the result is the
// state found at the end. Only Qt's events run while waiting; a test must call Pump for the
// layer's messages.
bool ActivateFromDesktop(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    w->activateWindow();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!w->isActiveWindow() && elapsed.elapsed() < kPatienceMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return w->isActiveWindow();
}

bool ActiveOnDesktop(wm::HWND topLevel) {
    return QtTestDriver_WidgetOf(topLevel)->isActiveWindow();
}

namespace {

xcb_atom_t QtTestDriver_Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t QtTestDriver_XWindowOf(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    // A widget without a native window gives XCB_WINDOW_NONE, which the callers test before
    // sending requests.
    return w->windowHandle() ? static_cast<xcb_window_t>(w->windowHandle()->winId())
                             : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// A window property's bytes (empty when it is not there).
std::string QtTestDriver_WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (!reply) return {};
    // Built with an explicit length because the value may be binary and hold zero bytes, as
    // WM_STATE does.
    const std::string bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return bytes;
}

} // namespace

// Under X a program asks to be iconified by sending the root window a WM_CHANGE_STATE message, on
// which the window manager acts. Without one nothing happens.
void IconifyFromDesktop(wm::HWND topLevel) {
    xcb_connection_t* c = XConnection();
    const xcb_window_t window = QtTestDriver_XWindowOf(topLevel);
    if (!c || window == XCB_WINDOW_NONE) throw std::runtime_error("no X window to iconify");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = QtTestDriver_Atom(c, "WM_CHANGE_STATE");
    event.data.data32[0] = 3; // IconicState
    // Sent with the substructure masks on the root, the event reaches the client that holds the
    // redirection, which is the window manager.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // xcb keeps requests in a buffer until flushed. The call returns before the window manager has
    // acted, so a test has to wait for DesktopWindowState to change.
    xcb_flush(c);
}

void MapFromDesktop(wm::HWND topLevel) {
    xcb_connection_t* c = XConnection();
    const xcb_window_t window = QtTestDriver_XWindowOf(topLevel);
    if (!c || window == XCB_WINDOW_NONE) throw std::runtime_error("no X window to map");
    // Mapping is also how an iconified window is brought back: the window manager gets the request
    // and restores the window.
    xcb_map_window(c, window);
    xcb_flush(c);
}

uint32_t XWindowId(wm::HWND topLevel) {
    return QtTestDriver_XWindowOf(topLevel);
}

// Gives the first 32-bit value of WM_STATE: 1 for a normal window, 3 for an iconified one. 0
// stands for withdrawn and also for every case where the state cannot be read.
int DesktopWindowState(wm::HWND topLevel) {
    xcb_connection_t* c = XConnection();
    const xcb_window_t window = QtTestDriver_XWindowOf(topLevel);
    if (!c || window == XCB_WINDOW_NONE) return 0;
    const std::string state = QtTestDriver_WindowProperty(c, window, QtTestDriver_Atom(c, "WM_STATE"));
    if (state.size() < 4) return 0;
    uint32_t value = 0;
    // Copied rather than cast, since the string's bytes carry no promise of alignment for a 32-bit
    // number.
    std::memcpy(&value, state.data(), 4);
    return static_cast<int>(value);
}

// The window is made with plain X requests, so Qt has no QWindow for it and it acts as another
// program's would.
ForeignWindow::ForeignWindow(const wm::TRect& r) {
    xcb_connection_t* c = XConnection();
    if (!c) throw std::runtime_error("no X server for another program's window");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    id_ = xcb_generate_id(c);
    // The values must stand in the order of their mask bits, background pixel before override
    // redirect. The redirect flag keeps the window manager from framing or moving the window, so
    // it lies exactly at the given rectangle.
    const uint32_t values[] = {0x808080u, 1u}; // background pixel, override redirect
    // X carries positions and sizes in 16 bits, and a width or height of 0 is an error there, so
    // the rectangle must not be empty.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id_, screen->root, static_cast<int16_t>(r.Left),
                      static_cast<int16_t>(r.Top), static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height()),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, id_);
    QtTestDriver_Backend().SyncDisplay();
}

// The backend has to outlive this object, since SyncDisplay is reached through it.
ForeignWindow::~ForeignWindow() {
    if (xcb_connection_t* c = XConnection()) {
        xcb_destroy_window(c, id_);
        QtTestDriver_Backend().SyncDisplay();
    }
}

void ForeignWindow::TakeFocus() {
    if (xcb_connection_t* c = XConnection()) {
        // X gives the focus only to a viewable window, which is why the constructor maps it. If
        // the window goes away, the focus falls back to whatever is under the pointer.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, id_, XCB_CURRENT_TIME);
        QtTestDriver_Backend().SyncDisplay();
    }
}

std::string DesktopIconName(wm::HWND topLevel) {
    xcb_connection_t* c = XConnection();
    const xcb_window_t window = QtTestDriver_XWindowOf(topLevel);
    if (!c || window == XCB_WINDOW_NONE) return {};
    // The newer UTF-8 property is preferred. The older WM_ICON_NAME serves when it is absent or
    // empty, and its atom is predefined, so it needs no lookup.
    const std::string name = QtTestDriver_WindowProperty(c, window, QtTestDriver_Atom(c, "_NET_WM_ICON_NAME"));
    return name.empty() ? QtTestDriver_WindowProperty(c, window, XCB_ATOM_WM_ICON_NAME) : name;
}

int WaitCount() {
    return QtTestDriver_Backend().waitCount;
}

gdi::Bitmap GrabScreen(const wm::TRect& r) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen, so the picture holds whatever is visible in the
    // rectangle, including windows that lie on top.
    return QtTestDriver_ToBitmap(screen->grabWindow(0, r.Left, r.Top, r.Width(), r.Height()).toImage());
}

gdi::Bitmap GrabWindow(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    // The widget's own area without the desktop's frame. It is cut out of the screen, so a window
    // lying over this one shows up in the picture.
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    return GrabScreen(wm::TRect{origin.x(), origin.y(), origin.x() + w->width(), origin.y() + w->height()});
}

namespace {

gdi::Bitmap QtTestDriver_GrabWhen(const std::function<gdi::Bitmap()>& grab,
                                  const std::function<bool(const gdi::Bitmap&)>& settled) {
    // Whatever waits is handled first (RunUntil pumps before it looks): a window shown a moment ago has not painted.
    std::optional<gdi::Bitmap> picture;
    // RunUntil calls the condition at least once, so picture is filled even on a timeout. The
    // unsettled picture is then returned instead of a throw, so the caller can still compare it.
    if (!RunUntil([&] {
            picture.emplace(grab());
            return settled(*picture);
        }))
        std::fprintf(stderr, "the display did not settle in %d ms: the last picture taken is used\n", kPatienceMs);
    return *picture;
}

// What the window's Qt window shows of the layer's surface, as the layer drew it: the client area with the menu bar
// above it for a window in the desktop's frame, the whole surface for another; from the Qt window's top-left pixel,
// as far as both reach (beyond, the backend fills what the surface does not cover).
gdi::Bitmap QtTestDriver_SurfaceShown(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    const gdi::Bitmap* surface = w->State().Surface;
    const QPoint offset = w->SurfaceOffset();
    // With no surface the result is empty, and GrabWindowSettled then has no pixel to compare and
    // accepts the first picture.
    if (!surface) return gdi::Bitmap(0, 0, 32);
    const wm::TRect content =
        w->Framed() ? SurfaceWidget::FramedContent(w->State()) : wm::TRect{0, 0, surface->Width(), surface->Height()};
    // The offset is the surface pixel shown at the window's top-left. With a widget 320 wide,
    // content ending at 310, a surface 318 wide and an offset of 4, the width is min(320, 306,
    // 314) = 306.
    const int width = std::min({w->width(), content.Right - offset.x(), surface->Width() - offset.x()});
    const int height = std::min({w->height(), content.Bottom - offset.y(), surface->Height() - offset.y()});
    // An offset beyond the content would make a size negative; it becomes 0 instead.
    gdi::Bitmap out(std::max(width, 0), std::max(height, 0), 32);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.SetPixel(x, y, surface->GetPixel(offset.x() + x, offset.y() + y));
    return out;
}

} // namespace

gdi::Bitmap GrabScreenWhen(const wm::TRect& rect, const std::function<bool(const gdi::Bitmap&)>& settled) {
    return QtTestDriver_GrabWhen([&] { return GrabScreen(rect); }, settled);
}

gdi::Bitmap GrabWindowWhen(wm::HWND topLevel, const std::function<bool(const gdi::Bitmap&)>& settled) {
    return QtTestDriver_GrabWhen([&] { return GrabWindow(topLevel); }, settled);
}

gdi::Bitmap GrabWindowSettled(wm::HWND topLevel) {
    // The pixels where another window of the program lies over this one show that window, not this one's surface:
    // they are left out.
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    const QRect own(w->mapToGlobal(QPoint(0, 0)), w->size());
    std::vector<QRect> covered;
    const auto& widgets = QtTestDriver_Backend().widgets;
    // Walks the layer's windows from the top down and stops at this one, as those after it lie
    // below and cannot cover it.
    for (wm::HWND above = wm::GetTopWindow(nullptr); above && above != topLevel;
         above = wm::GetWindow(above, wm::GW_HWNDNEXT)) {
        const auto it = widgets.find(above);
        if (it == widgets.end() || !it->second->isVisible()) continue;
        // The frame counts too, since the title bar and borders of a window above hide pixels as
        // well.
        const QRect frame = it->second->frameGeometry();
        // The overlap is kept in this window's coordinates. With this window at (100, 100), 200 by
        // 150, and a frame at (250, 180), 100 by 100, the overlap is 50 by 70 at (150, 80).
        if (frame.intersects(own)) covered.push_back(frame.intersected(own).translated(-own.topLeft()));
    }
    // The covered areas are worked out once, before the wait, so windows above must stay put
    // meanwhile. Capturing them by reference is fine because the call returns before they go out
    // of scope.
    return GrabWindowWhen(topLevel, [topLevel, &covered](const gdi::Bitmap& shown) {
        // Drawn again for every picture, because the pumping between two looks may repaint or
        // resize the surface.
        const gdi::Bitmap drawn = QtTestDriver_SurfaceShown(topLevel);
        // A picture smaller than the surface part means the window has not reached its new size
        // yet, so waiting goes on.
        if (shown.Width() < drawn.Width() || shown.Height() < drawn.Height()) return false;
        for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x)
                if (shown.GetPixel(x, y) != drawn.GetPixel(x, y) &&
                    std::none_of(covered.begin(), covered.end(), [&](const QRect& r) { return r.contains(x, y); }))
                    return false;
        return true;
    });
}

Geometry DesktopGeometry(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    Geometry g;
    g.Frame = QtTestDriver_ToRect(w->frameGeometry());
    QPoint origin = w->mapToGlobal(QPoint(0, 0));
    // The X server's own answer, where there is one.
    if (xcb_connection_t* c = XConnection(); c && w->windowHandle()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const auto window = static_cast<xcb_window_t>(w->windowHandle()->winId());
        // A window manager often puts the window inside a frame window of its own, and
        // xcb_get_geometry gives positions relative to that parent. So the client's corner is
        // translated to the root, and only the size is taken from the geometry.
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, screen->root, 0, 0), nullptr);
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        // Both replies are needed. If either failed, the other is freed below, free accepting
        // null, and Qt's own figures are used instead.
        if (at && size) {
            g.Client = wm::TRect{at->dst_x, at->dst_y, at->dst_x + size->width, at->dst_y + size->height};
            std::free(at);
            std::free(size);
            return g;
        }
        std::free(at);
        std::free(size);
    }
    g.Client = wm::TRect{origin.x(), origin.y(), origin.x() + w->width(), origin.y() + w->height()};
    return g;
}

bool HasDesktopFrame(wm::HWND topLevel) {
    // Reads what was asked of Qt, not what the window manager did with it.
    return !(QtTestDriver_WidgetOf(topLevel)->windowFlags() & (Qt::FramelessWindowHint));
}

std::string DesktopTitle(wm::HWND topLevel) {
    return QtTestDriver_WidgetOf(topLevel)->windowTitle().toStdString();
}

std::unique_ptr<gdi::Bitmap> ReadPicture(const std::string& path) {
    QImage image(QString::fromStdString(path));
    // A missing file and one that Qt cannot decode both end here.
    if (image.isNull()) return nullptr;
    return std::make_unique<gdi::Bitmap>(QtTestDriver_ToBitmap(image));
}

void SetDesktopClipboard(const std::map<std::string, std::string>& content) {
    auto* mime = new QMimeData;
    for (const auto& [type, bytes] : content)
        mime->setData(QString::fromStdString(type), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

std::map<std::string, std::string> DesktopClipboard() {
    std::map<std::string, std::string> content;
    // The clipboard keeps owning this object, so the bytes are copied into the map.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return content;
    for (const QString& type : mime->formats()) {
        const QByteArray bytes = mime->data(type);
        content[type.toStdString()] = std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return content;
}

bool OwnsDesktopClipboard() {
    return QGuiApplication::clipboard()->ownsClipboard();
}

// Returns at once; the box is answered later from Qt's loop, often the box's own. So seen must
// stay alive until AnswerPending is false again, and the call belongs before the code that opens
// the box.
void AnswerNextMessageBox(int answer, std::function<bool()> when, SeenMessageBox* seen) {
    QtTestDriver_WhenModalUp([answer, when, seen](QWidget* modal) {
        // A person answers a box the desktop shows.
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any of these failing means "not yet": the poll looks again, so when can hold the answer
        // back until the test is ready.
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed() || (when && !when())) return false;
        if (seen) {
            // The buttons as the box lays them out, left to right.
            const QList<QAbstractButton*> list = box->buttons();
            std::vector<QAbstractButton*> buttons(list.begin(), list.end());
            std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
            });
            seen->Buttons.clear();
            for (QAbstractButton* b : buttons) {
                seen->Buttons.push_back(b->text().toStdString());
                seen->Answers.push_back(b->property(kAnswerProperty).toInt());
            }
            // 0 stands for "no such button". A button without the property also reads as 0.
            seen->DefaultAnswer = box->defaultButton() ? box->defaultButton()->property(kAnswerProperty).toInt() : 0;
            seen->EscapeAnswer = box->escapeButton() ? box->escapeButton()->property(kAnswerProperty).toInt() : 0;
            // The picture is taken before a button is clicked, as the click closes the box.
            if (!seen->Png.empty()) box->grab().save(QString::fromStdString(seen->Png), "PNG");
        }
        // Buttons are matched by the answer stored in their property, not by their text. If none
        // carries it, the box is rejected so that it does not stay open.
        QAbstractButton* found = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (b->property(kAnswerProperty).toInt() == answer) found = b;
        if (found)
            found->click();
        else
            box->reject();
        return true;
    });
}

void AnswerNextFileDialog(const std::string& file) {
    QtTestDriver_WhenModalUp([file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        // An empty name means the user cancels.
        if (file.empty()) {
            dialog->reject();
        } else {
            // The folder, then the name typed where a user types it.
            const QFileInfo info(QString::fromStdString(file));
            // For "/tmp/a/b.txt" the folder is "/tmp/a" and the name typed is "b.txt".
            dialog->setDirectory(info.absolutePath());
            // The edit field is found by the object name it has in Qt's own file dialog; where
            // there is none, the file is selected through the dialog's interface.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(info.fileName());
            else
                dialog->selectFile(info.absoluteFilePath());
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            // Going through accept keeps the dialog's own checks of the name.
            QMetaObject::invokeMethod(dialog, "accept");
        }
        return true;
    });
}

void AnswerNextPrintDialog(bool accept) {
    QtTestDriver_WhenModalUp([accept](QWidget* modal) {
        // A modal of another kind is left alone and the poll goes on.
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) return false;
        QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
        return true;
    });
}

bool AnswerPending() {
    // Waiting calls of When count here too, not just answers to dialogs.
    return QtTestDriver_PendingAnswers > 0;
}

struct UnexpectedMessageBoxes::Impl {
    QTimer timer;
    std::vector<std::string> closed;
};

UnexpectedMessageBoxes::UnexpectedMessageBoxes() : impl_(std::make_unique<Impl>()) {
    // The raw pointer stays valid because the timer is part of the same Impl: when Impl goes, the
    // timer and this connection go with it.
    QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box may be the one a planned answer waits for, so nothing is closed while a poll is
        // pending. The timer keeps running and takes the box later if it is still up.
        if (!box || AnswerPending()) return;
        // Recorded before the click, since closing may let the program destroy the box.
        impl->closed.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
        // Prefers the button that Escape would press, then the first one, and rejects a box with
        // no buttons, so the program's wait for an answer ends in each case.
        if (QAbstractButton* escape = box->escapeButton())
            escape->click();
        else if (!box->buttons().isEmpty())
            box->buttons().front()->click();
        else
            box->reject();
    });
    impl_->timer.start(20);
}

// Defaulted here, where Impl is complete; the unique_ptr could not delete it from a place that
// sees only its declaration.
UnexpectedMessageBoxes::~UnexpectedMessageBoxes() = default;

// A reference to the live list: it grows as further boxes are closed and ends with this object.
const std::vector<std::string>& UnexpectedMessageBoxes::Closed() const {
    return impl_->closed;
}

std::vector<std::string> QtKeyBindings(wm::HWND topLevel) {
    SurfaceWidget* w = QtTestDriver_WidgetOf(topLevel);
    std::vector<std::string> out;
    // PortableText gives the same text in every language, so tests can compare it, as in
    // "QShortcut Ctrl+S".
    auto keys = [](const QKeySequence& k) { return k.toString(QKeySequence::PortableText).toStdString(); };
    QList<QObject*> roots{w};
    // The native window is not a child of the widget, so it has to be searched separately.
    if (QWindow* window = w->windowHandle()) roots.append(window);
    // Starts with the actions attached to the widget, which may be owned elsewhere, and adds those
    // found as children. The contains test keeps an action that is both from being listed twice.
    QList<QAction*> actions = w->actions();
    for (QObject* root : roots) {
        for (QShortcut* s : root->findChildren<QShortcut*>()) out.push_back("QShortcut " + keys(s->key()));
        for (QAction* a : root->findChildren<QAction*>())
            if (!actions.contains(a)) actions.append(a);
    }
    for (QAction* a : actions) out.push_back("QAction " + keys(a->shortcut()));
    return out;
}

struct ShortcutProbe::Impl {
    QWidget window;
    // Owned by window as its child, so it is deleted with it and needs no cleanup here.
    QShortcut* shortcut = nullptr;
    int activations = 0;
};

ShortcutProbe::ShortcutProbe(const std::string& sequence) : impl_(std::make_unique<Impl>()) {
    impl_->shortcut = new QShortcut(QKeySequence(QString::fromStdString(sequence)), &impl_->window);
    // With this context the shortcut can fire while another window of the program is active, which
    // the probe relies on, as its own window is not meant to be activated.
    impl_->shortcut->setContext(Qt::ApplicationShortcut);
    // Qt takes no shortcut of a hidden widget, whatever its context: the window is shown, one pixel in a corner of
    // the screen, without taking the activation from the window the keys are sent to.
    impl_->window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    impl_->window.setAttribute(Qt::WA_ShowWithoutActivating);
    impl_->window.setGeometry(0, 0, 1, 1);
    impl_->window.show();
    QObject::connect(impl_->shortcut, &QShortcut::activated, [impl = impl_.get()] { ++impl->activations; });
}

ShortcutProbe::~ShortcutProbe() = default;

int ShortcutProbe::Activations() const {
    return impl_->activations;
}

} // namespace backend::qttest
