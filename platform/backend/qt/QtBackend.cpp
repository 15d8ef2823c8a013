// The Qt backend (QtBackend.h): the application, the loop, the screen, the pointer and the lock keys.
#include "platform/backend/qt/QtPrivate.h"

#include "platform/rtl/SysUtils.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QInputMethod>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace backend {

namespace {

// The right and bottom edges lie one past the last pixel, so they come from the width and height:
// a QRect at 0,0 of 1920 by 1080 gives {0, 0, 1920, 1080}, where QRect::right() would give 1919.
wm::TRect QtBackend_ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

// Null without an application or on a platform other than xcb, which callers take as "skip the X
// part". The connection is Qt's own and must not be closed by a caller.
xcb_connection_t* XConnection() {
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void SetXIconName(unsigned long window, const QString& name) {
    xcb_connection_t* c = XConnection();
    if (!c || !window) return;
    const QByteArray text = name.toLatin1(); // a character Latin-1 lacks becomes "?"
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), XCB_ATOM_WM_ICON_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(text.size()), text.constData());
    // xcb only queues requests; without the flush the new name could wait until something else is
    // sent.
    xcb_flush(c);
}

namespace {

// Messages the layer's queue may hand out in one go while a dialog's loop runs, before Qt gets its turn again.
constexpr int QtBackend_PumpBatch = 1000;

} // namespace

// ---- the application ---------------------------------------------------------------------------------------------

struct QtApplication::Impl {
    std::unique_ptr<QApplication> app;
};

// Runs before any QApplication exists, because constructing one on an unreachable display ends the
// process instead of returning an error. Why may be null and is written only on failure.
bool QtApplication::DisplayAvailable(std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A platform other than xcb needs no X display and is accepted unprobed; an unset, empty or
    // "xcb" value goes on to the checks of DISPLAY.
    if (platform && *platform && std::string(platform) != "xcb") return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (wayland && *wayland)
            return fail("the Wayland desktop offers no X server (DISPLAY is not set); the windows need X11");
        return fail("no display is set (DISPLAY is empty)");
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect reports failure through the connection's error state, not a null pointer, and a
    // failed connection still has to be disconnected to free it.
    const bool ok = c && !xcb_connection_has_error(c);
    if (c) xcb_disconnect(c);
    if (!ok) return fail("the X display named by DISPLAY does not answer");
    return true;
}

QtApplication::QtApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    // X11 also on a Wayland desktop: the layer places windows and popups at screen points.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Has to happen before the QApplication is constructed, which reads the variable then. A
    // platform the user has chosen stays.
    if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "xcb", 1);
    impl_->app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

// Defined here because the unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
QtApplication::~QtApplication() = default;

std::string QtApplication::Platform() const {
    return QGuiApplication::platformName().toStdString();
}

// ---- the backend's state -------------------------------------------------------------------------------------------

QtBackend::Impl::Impl() {
    // This runs before QtBackend's constructor has checked for an application; XConnection copes
    // with a missing one.
    x11 = XConnection() != nullptr;
    wake.setSingleShot(true);
    // Qt's default coarse timers may be off by some percent, which would make the layer's timers
    // late.
    wake.setTimerType(Qt::PreciseTimer);
    // The timer only wakes the loop; what is due is found by the layer.
    QObject::connect(&wake, &QTimer::timeout, [] {});
    // The dispatcher signals this each time an event loop of this thread has run dry and is about
    // to sleep, a dialog's loop included; that is how PumpLayer gets its turn there.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        idleHook = QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] { PumpLayer(); });
}

QtBackend::Impl::~Impl() {
    // The dispatcher can outlive this object, and the connected lambda holds a bare this.
    QObject::disconnect(idleHook);
}

// Puts work off until the Qt event handler that asks for it has returned. WaitForEvents and
// PumpLayer run the queue in the order it was filled.
void QtBackend::Impl::Defer(std::function<void()> action) {
    deferred.push_back(std::move(action));
}

bool QtBackend::Impl::RunDeferred() {
    bool any = false;
    while (!deferred.empty()) {
        // Taken out of the queue before it runs, since an action may defer more work or get back
        // here through a nested loop; each action thus runs once, and ones added meanwhile run in
        // this same pass.
        std::function<void()> action = std::move(deferred.front());
        deferred.pop_front();
        action();
        any = true;
    }
    return any;
}

// Starts the single wake-up timer for the layer's next deadline, replacing an earlier one; no
// deadline stops it.
void QtBackend::Impl::ArmWake(std::optional<int64_t> deadline) {
    if (!deadline) {
        wake.stop();
        return;
    }
    // With a deadline of 1500 and the clock at 1200 the timer gets 300 ms; at 1700 it gets 0 and
    // fires at once. The upper bound keeps a far deadline within the int that QTimer takes.
    const int64_t ms = std::clamp<int64_t>(*deadline - clock.Now(), 0, INT_MAX);
    wake.start(static_cast<int>(ms));
}

// Does one batch of the layer's work from inside a Qt loop. It stays out while WaitForEvents is
// waiting (the layer's own loop handles the messages then), while a batch is already running, and
// while a wait for an expose is on.
void QtBackend::Impl::PumpLayer() {
    // Only for loops of Qt that run while the layer's own loop does not: a dialog's.
    if (modalDepth == 0 || waiting || pumping || exposeWaits > 0 || !wm::CurrentBackend()) return;
    // A dispatched message may itself run a Qt loop that goes idle; the flag keeps that from
    // starting a second batch inside this one.
    pumping = true;
    RunDeferred();
    wm::MSG msg;
    for (int n = 0; n < QtBackend_PumpBatch && wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_REMOVE); ++n) {
        if (msg.message == wm::WM_QUIT) {
            // For the program's own loop, once the dialog is done.
            wm::PostQuitMessage(static_cast<int>(msg.wParam));
            // Without leaving the loop, the next PeekMessage would take the quit message just
            // posted again.
            break;
        }
        wm::TranslateMessage(&msg);
        wm::DispatchMessage(&msg);
    }
    // The dialog's loop knows nothing of the layer's timers. The wake-up brings it round when the
    // next one is due, and it pumps again before going back to sleep.
    ArmWake(wm::NextTimerDue());
    pumping = false;
}

// Handles Qt's events until Done holds or Ms milliseconds have passed, and tells which. User input
// is left queued, so no click or key is acted on in the middle of the caller's work.
bool QtBackend::Impl::WaitUntil(const std::function<bool()>& done, int ms) {
    if (done()) return true;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {});
    while (!done()) {
        const qint64 left = ms - elapsed.elapsed();
        if (left <= 0) return false;
        // Waiting for events has no time limit of its own; the guard's timeout is the event that
        // ends it. With Ms 100 and 30 gone, it fires after 70.
        guard.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

// A round trip: the server handles a connection's requests in order, so once this reply is here,
// everything sent before it has been processed. The reply itself is of no interest.
void QtBackend::Impl::SyncDisplay() {
    if (xcb_connection_t* c = XConnection()) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Takes the toggle states from the X server, as a lock key pressed while another program had the
// keyboard sends no event here. A request that fails leaves its keys' toggles as they were.
void QtBackend::Impl::ReadLockKeys() {
    xcb_connection_t* c = XConnection();
    if (!c) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return;
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    xcb_get_keyboard_control_reply_t* keyboard =
        xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    if (pointer) {
        wm::SetKeyToggle(wm::VK_CAPITAL, (pointer->mask & XCB_MOD_MASK_LOCK) != 0);
        wm::SetKeyToggle(wm::VK_NUMLOCK, (pointer->mask & XCB_MOD_MASK_2) != 0);
    }
    // The third keyboard light is Scroll Lock's.
    if (keyboard) wm::SetKeyToggle(wm::VK_SCROLL, (keyboard->led_mask & 0x4) != 0);
    std::free(pointer);
    std::free(keyboard);
}

// With the focus at PointerRoot the server sends keys to whatever window the pointer is over. True
// only when that is one of our popups.
bool QtBackend::Impl::KeysFollowedPointerIntoPopup() const {
    xcb_connection_t* c = XConnection();
    if (!c) return false;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool followsPointer = focus && focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT;
    std::free(focus);
    if (!followsPointer) return false;
    // The X server's answer, which knows other programs' windows over ours.
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    auto* popup = under ? dynamic_cast<SurfaceWidget*>(under->window()) : nullptr;
    return popup && popup->IsPopup();
}

// Deferred so that the check sees how the focus change ended: if another window of the program is
// active by then, the layer is told nothing.
void QtBackend::Impl::KeyboardLeft() {
    Defer([this] {
        const wm::HWND active = wm::GetActiveWindow();
        if (QApplication::activeWindow() || !active) return;
        if (KeysFollowedPointerIntoPopup()) {
            auto it = widgets.find(active);
            if (it != widgets.end() && it->second->isVisible()) {
                // The keys only slipped into a popup under the pointer, so the layer's active
                // window asks for them back instead of being told it lost activation.
                it->second->activateWindow();
                return;
            }
        }
        wm::NativeActivated(nullptr);
    });
}

// Hit test in the layer's coordinates, which may differ from the screen's for framed windows.
// Hidden windows are passed over, popups too if NoPopups is set; null means the point is over none
// of ours.
SurfaceWidget* QtBackend::Impl::WidgetAtLayerPoint(wm::TPoint p, bool noPopups) const {
    // Top-level windows in the layer's z-order, the top first.
    for (wm::HWND h = wm::GetTopWindow(nullptr); h; h = wm::GetWindow(h, wm::GW_HWNDNEXT)) {
        auto it = widgets.find(h);
        if (it == widgets.end() || !it->second->isVisible() || (noPopups && it->second->IsPopup())) continue;
        const wm::TPoint o = it->second->LayerOrigin();
        // Right and bottom edges are outside: a window at X 100 with width 200 takes 100 to 299,
        // and 300 belongs to whatever lies beyond.
        if (p.X >= o.X && p.Y >= o.Y && p.X < o.X + it->second->width() && p.Y < o.Y + it->second->height())
            return it->second;
    }
    return nullptr;
}

void QtBackend::Impl::ApplyCursor(SurfaceWidget* w) const {
    w->setCursor(cursor);
}

// Drops each reference to a widget that is going away. Without it, lastMouse, grabber or the map
// would keep a dangling pointer for the next GrabPointer or hit test.
void QtBackend::Impl::Forget(SurfaceWidget* w) {
    if (lastMouse == w) lastMouse = nullptr;
    if (grabber == w) {
        w->releaseMouse();
        grabber = nullptr;
    }
    widgets.erase(w->Hwnd());
}

QWidget* QtBackend::Impl::DialogOwner(wm::HWND owner) const {
    if (!owner || !wm::IsWindow(owner)) return nullptr;
    // The owner may be a child window, but the map holds top-level ones, so the root is looked up.
    auto it = widgets.find(wm::GetAncestor(owner, wm::GA_ROOT));
    return it == widgets.end() ? nullptr : it->second;
}

// ---- the backend ---------------------------------------------------------------------------------------------------

QtBackend::QtBackend() : impl_(std::make_unique<Impl>()) {
    if (!qApp) throw rtl::EInvalidOperation("The Qt backend needs a Qt application");
    impl_->ReadLockKeys();
}

QtBackend::~QtBackend() {
    // The layer's windows hold native windows of this backend: they must go first.
    if (wm::CurrentBackend() == this) wm::Shutdown();
}

wm::Clock& QtBackend::GetClock() {
    return impl_->clock;
}

wm::TRect QtBackend::ScreenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen a fixed size stands in, so callers get a usable rectangle.
    return s ? QtBackend_ToRect(s->geometry()) : wm::TRect{0, 0, 1024, 768};
}

wm::TRect QtBackend::WorkArea() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? QtBackend_ToRect(s->availableGeometry()) : ScreenRect();
}

// One wait of the layer's loop. It may return with nothing due; the caller looks for messages and
// timers itself and calls again.
void QtBackend::WaitForEvents(std::optional<int64_t> deadline) {
    Impl& d = *impl_;
    // Events Qt delivered meanwhile (inside a dialog, while a window was being shown) come first.
    if (d.RunDeferred()) return;
    // An event handled below may lead to another wait inside this one; putting the old value back,
    // not false, keeps PumpLayer out until the outermost wait is over.
    const bool outerWaiting = d.waiting;
    d.waiting = true;
    ++d.waitCount;
    // A timer is already due: take the events that are there, but do not sleep.
    if (deadline && *deadline <= d.clock.Now()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        d.ArmWake(deadline);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        d.wake.stop();
    }
    d.waiting = outerWaiting;
    // Event handlers have queued work during the wait; it runs now, outside them, so its messages
    // are there when the layer looks.
    d.RunDeferred();
}

namespace {

// A cursor of the program's own as a picture with its hot spot.
QCursor QtBackend_OwnCursor(const wm::CursorPicture& picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) image.setPixel(x, y, picture.Argb(x, y));
    return QCursor(QPixmap::fromImage(image), picture.HotSpot.X, picture.HotSpot.Y);
}

} // namespace

// A null cursor hides the pointer, whatever the id. Otherwise an id picks a system shape, and
// without one the program's own picture is used if the cursor has one.
void QtBackend::SetCursorShape(wm::HCURSOR cursor, int systemId) {
    const wm::CursorPicture* own = systemId ? nullptr : wm::CursorPictureOf(cursor);
    impl_->cursor = !cursor ? QCursor(Qt::BlankCursor)
                    : own   ? QtBackend_OwnCursor(*own)
                            : QCursor(CursorShapeOf(systemId));
    for (auto& [hwnd, w] : impl_->widgets) impl_->ApplyCursor(w);
}

void QtBackend::MovePointer(wm::TPoint screen) {
    QPoint real(screen.X, screen.Y);
    // A desktop frame can put a window's content elsewhere than the layer has it. With a layer
    // origin of 100,100 and the content really at 104,130, the point 110,120 is 10,20 inside the
    // window and becomes 114,150 on the screen.
    if (SurfaceWidget* w = impl_->WidgetAtLayerPoint(screen)) {
        const wm::TPoint o = w->LayerOrigin();
        real = w->mapToGlobal(QPoint(screen.X - o.X, screen.Y - o.Y));
    }
    QCursor::setPos(real);
}

std::optional<wm::TPoint> QtBackend::PointerPosition() {
    // Over the program's own windows the layer's last mouse event is exact (and in the layer's coordinates); only
    // the X server knows the pointer elsewhere.
    if (!impl_->x11) return std::nullopt;
    const QPoint p = QCursor::pos();
    if (QWidget* w = QApplication::widgetAt(p); w && dynamic_cast<SurfaceWidget*>(w->window())) return std::nullopt;
    return wm::TPoint{p.x(), p.y()};
}

// Repeated calls with the same value do nothing. The grab goes to the widget that last had the
// mouse, else to the active window's.
void QtBackend::GrabPointer(bool grab) {
    Impl& d = *impl_;
    if (grab == d.grabbed) return;
    d.grabbed = grab;
    if (grab) {
        SurfaceWidget* w = d.lastMouse;
        if (!w) {
            auto it = d.widgets.find(wm::GetActiveWindow());
            w = it == d.widgets.end() ? nullptr : it->second;
        }
        // Qt lets only a visible widget grab the mouse. Without one, grabbed is still set but
        // grabber stays null, and the later release has nothing to undo.
        if (w && w->isVisible()) {
            w->grabMouse();
            d.grabber = w;
        }
    } else if (d.grabber) {
        d.grabber->releaseMouse();
        d.grabber = nullptr;
    }
}

void QtBackend::SetInputMethodEnabled(wm::HWND hwnd, bool enabled) {
    auto it = impl_->widgets.find(hwnd);
    if (it == impl_->widgets.end() || it->second->testAttribute(Qt::WA_InputMethodEnabled) == enabled) return;
    it->second->setAttribute(Qt::WA_InputMethodEnabled, enabled);
    // The input method serves the focused widget, so only then does it need to ask again.
    if (it->second->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    it->second->ShowComposition();
}

std::string QtBackend::CompleteComposition(wm::HWND hwnd) {
    auto it = impl_->widgets.find(hwnd);
    return it == impl_->widgets.end() ? std::string() : it->second->CompleteComposition();
}

void QtBackend::SetInputMethodCaret(wm::HWND hwnd, const wm::TRect& caret) {
    auto it = impl_->widgets.find(hwnd);
    if (it != impl_->widgets.end()) it->second->SetCaret(caret);
}

bool QtBackend::InputMethodEnabled(wm::HWND hwnd) const {
    auto it = impl_->widgets.find(hwnd);
    return it != impl_->widgets.end() && it->second->testAttribute(Qt::WA_InputMethodEnabled);
}

// A hidden or unknown window is left alone; one that is already active is only raised.
void QtBackend::ActivateNativeWindow(wm::HWND hwnd) {
    auto it = impl_->widgets.find(hwnd);
    if (it == impl_->widgets.end() || !it->second->isVisible()) return;
    it->second->raise();
    if (!it->second->isActiveWindow()) it->second->activateWindow();
}

// Hands the move or resize to the window manager. False means it did not start: no desktop frame,
// no X11, no native window yet, or a resize command without a direction.
bool QtBackend::BeginNativeMoveSize(wm::HWND hwnd, wm::WPARAM command) {
    auto it = impl_->widgets.find(hwnd);
    if (it == impl_->widgets.end() || !it->second->Framed() || !impl_->x11) return false;
    QWindow* window = it->second->windowHandle();
    if (!window) return false;
    // The low four bits of a system command carry extra detail, so they are masked off to compare;
    // for a resize they name the edge or corner.
    if ((command & 0xFFF0) == wm::SC_MOVE) return window->startSystemMove();
    Qt::Edges edges;
    switch (command & 0x000F) {
    case wm::WMSZ_LEFT: edges = Qt::LeftEdge; break;
    case wm::WMSZ_RIGHT: edges = Qt::RightEdge; break;
    case wm::WMSZ_TOP: edges = Qt::TopEdge; break;
    case wm::WMSZ_BOTTOM: edges = Qt::BottomEdge; break;
    case wm::WMSZ_TOPLEFT: edges = Qt::TopEdge | Qt::LeftEdge; break;
    case wm::WMSZ_TOPRIGHT: edges = Qt::TopEdge | Qt::RightEdge; break;
    case wm::WMSZ_BOTTOMLEFT: edges = Qt::BottomEdge | Qt::LeftEdge; break;
    case wm::WMSZ_BOTTOMRIGHT: edges = Qt::BottomEdge | Qt::RightEdge; break;
    default: return false;
    }
    return window->startSystemResize(edges);
}

// ---- windows -------------------------------------------------------------------------------------------------------

namespace {

// Owns the widget of one top-level window. The QPointer turns null should Qt destroy the widget
// first, which is why each call checks it; deleting null is harmless.
class QtBackend_QtNativeWindow final : public wm::NativeWindow {
public:
    QtBackend_QtNativeWindow(QtBackend::Impl& backend, wm::HWND hwnd) : widget_(new SurfaceWidget(backend, hwnd)) {}
    ~QtBackend_QtNativeWindow() override { delete widget_.data(); }
    void Update(const wm::NativeWindowState& state) override {
        if (widget_) widget_->Apply(state);
    }
    void Present(const std::vector<wm::TRect>& rects) override {
        if (widget_) widget_->PresentNow(rects);
    }

private:
    QPointer<SurfaceWidget> widget_;
};

} // namespace

std::unique_ptr<wm::NativeWindow> QtBackend::CreateNativeWindow(wm::HWND hwnd) {
    // The window keeps a reference to the backend's state, so it must be gone before the backend
    // is.
    return std::make_unique<QtBackend_QtNativeWindow>(*impl_, hwnd);
}

} // namespace backend
