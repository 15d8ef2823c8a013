// Private to the Qt backend (and its test driver): the widget that shows a top-level window, the backend's state,
// and the translations between Qt and the window layer.
#pragma once

#include "platform/backend/qt/QtBackend.h"
#include "platform/wm/Input.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <string>

class QDialog;
class QKeyEvent;
class QPainter;
struct xcb_connection_t;

namespace backend {

class SurfaceWidget;

// The property of a message box's button that holds its answer (IDOK ... IDYESTOALL).
inline constexpr const char* kAnswerProperty = "wmAnswer";

class QtBackend::Impl {
public:
    Impl();
    ~Impl();

    wm::SteadyClock clock;
    std::map<wm::HWND, SurfaceWidget*> widgets;

    // ---- events for the layer --------------------------------------------------------------------------------------
    // What Qt reports while it handles its events is handed to the layer afterwards, outside every Qt event handler,
    // so that a window procedure may destroy the very window whose event it is about.
    void Defer(std::function<void()> action);
    // Runs what was deferred; true when there was something.
    bool RunDeferred();
    // While a loop of Qt's own runs (a dialog of ours), the layer's queue is handled each time Qt goes idle.
    void PumpLayer();
    void ArmWake(std::optional<int64_t> deadline);
    // Runs Qt's loop until Done holds or Ms milliseconds passed (user input is kept for later). False on time-out.
    bool WaitUntil(const std::function<bool()>& done, int ms);

    std::deque<std::function<void()>> deferred;
    bool waiting = false; // inside WaitForEvents
    int waitCount = 0;    // waits so far (a test sees that the loop does not spin)
    bool pumping = false; // inside PumpLayer
    int modalDepth = 0;   // Qt dialogs of ours running their loops
    int exposeWaits = 0;  // waiting for a window to appear
    QTimer wake;          // ends a wait at the layer's next timer
    QMetaObject::Connection idleHook;

    // ---- the display -----------------------------------------------------------------------------------------------
    bool x11 = false;
    // A round trip to the X server: everything sent before has been done when it returns.
    void SyncDisplay();
    // The lock keys' state from the X server, into the layer.
    void ReadLockKeys();
    // Whether the keyboard followed the pointer into one of the program's pop-ups (a dropped-down list): a window
    // manager whose focus follows the pointer hands the keyboard to whatever window the pointer is in (X's
    // pointer-root focus) once the pointer leaves a framed window, also when it goes into a pop-up, which no window
    // manager focuses.
    bool KeysFollowedPointerIntoPopup() const;
    // None of the program's windows has the desktop's focus any more: the layer hears that another program has the
    // keyboard (no active window), unless the keyboard only followed the pointer into a pop-up of the program. Then
    // the active window takes the focus back, as a pop-up never takes the activation on the desktop the program was
    // written for: the open list stays open, and a later move of the focus to another program is told as any is.
    void KeyboardLeft();

    // ---- pointer
    // ----------------------------------------------------------------------------------------------------- The shown
    // widget at a point of the layer's screen, the top one first; with NoPopups only windows that are no popups.
    SurfaceWidget* WidgetAtLayerPoint(wm::TPoint p, bool noPopups = false) const;
    SurfaceWidget* lastMouse = nullptr; // the widget that had the last mouse event
    SurfaceWidget* grabber = nullptr;
    bool grabbed = false;
    QCursor cursor{Qt::ArrowCursor};
    void ApplyCursor(SurfaceWidget* w) const;
    void Forget(SurfaceWidget* w);

    // The Qt widget to own a dialog for a layer window (its top-level window's widget), or nullptr.
    QWidget* DialogOwner(wm::HWND owner) const;
    // A dialog's loop, with the layer's queue handled meanwhile; the owner's window (if any) is the dialog's
    // transient parent. The dialog's result; the layer's windows it stood over show again when it returns.
    int RunModal(QDialog& dialog, wm::HWND owner);
    // A window of Qt's own went from this part of the display (Qt's global coordinates): the layer's windows under it
    // paint it again now, since the desktop's request to show it waits in Qt's queue until the layer's loop runs.
    void Uncovered(const QRect& global);
};

// The X server's connection, when Qt runs on X11.
xcb_connection_t* XConnection();
// Names a top-level X window's icon for the window managers of the older convention (twm), which read WM_ICON_NAME
// where Qt writes only _NET_WM_ICON_NAME; Latin-1 text, as the older convention has it. Nothing off X11.
void SetXIconName(unsigned long window, const QString& name);

// Whether the desktop gives the window its frame: windows with a caption that are not children.
bool HasDesktopFrame(wm::DWORD style);

// One top-level window of the layer.
class SurfaceWidget final : public QWidget {
public:
    SurfaceWidget(QtBackend::Impl& backend, wm::HWND hwnd);
    ~SurfaceWidget() override;

    wm::HWND Hwnd() const { return hwnd_; }
    const wm::NativeWindowState& State() const { return state_; }
    void Apply(const wm::NativeWindowState& state);
    // Shows these rectangles of the surface (window coordinates) on the display before returning.
    void PresentNow(const std::vector<wm::TRect>& rects);
    // The layer's screen point of the widget's top-left pixel (the client area's, or the menu bar's above it, for a
    // framed window).
    wm::TPoint LayerOrigin() const;
    // What of the surface a framed window's widget shows (window coordinates): the client area with the menu bar
    // above it.
    static wm::TRect FramedContent(const wm::NativeWindowState& state);
    // The surface's point shown at the widget's top-left pixel.
    QPoint SurfaceOffset() const;
    bool Framed() const { return framed_; }
    // A popup (drop-down list, hint, menu): placed exactly, never decorated or activated by the desktop.
    bool IsPopup() const;
    // Where the desktop shows a popup relative to where the layer put it: as far as the desktop's frame puts the
    // client area the popup belongs to away from where the classic frame has it.
    QPoint PopupShift() const;
    // Waits (a moment at most, once a showing) until the desktop shows the window; true when it does.
    bool WaitExposed();
    // Waits up to ms until the desktop shows the window, whether or not a wait for this showing has run out before.
    bool WaitExposedFor(int ms);
    bool Exposed() const;
    // Ends the composition the desktop's input method has open in the widget (its pre-edit) as accepted; the text
    // composed, empty when none was open.
    std::string CompleteComposition();
    // Where the layer's caret stands in the window (window coordinates; empty: not in this window): the input method
    // is told, and the text being composed shows there.
    void SetCaret(const wm::TRect& caret);
    // Shows the text being composed at the caret, or hides it when none is or the input method is off.
    void ShowComposition();
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void Mouse(wm::MouseAction action, QPoint local, Qt::KeyboardModifiers modifiers, int wheel = 0);
    // The caret in the widget's coordinates (empty: none in this window).
    QRect CaretRect() const;
    std::string preedit_;            // what the input method is composing now (empty: no composition open)
    wm::TRect caret_;                // the caret in window coordinates (empty: none in this window)
    QWidget* composition_ = nullptr; // the text being composed, at the caret (made when first needed)
    bool completing_ = false;        // CompleteComposition waits for the input method's commit
    std::string completed_;          // and here is the text it committed
    // Paints Area of the widget that the surface does not cover.
    void FillBeyondSurface(QPainter& painter, const QRect& area);
    // The part of the surface the widget shows (surface coordinates).
    QRect ShownPart() const;
    void SyncModifiers(Qt::KeyboardModifiers modifiers);
    // The desktop moved or sized the window: the layer's window follows.
    void GeometryFromDesktop();
    Qt::WindowFlags FlagsFor(const wm::NativeWindowState& s) const;
    // The framed window whose client area a popup belongs to: its owner, else the window under its top-left corner,
    // else the one the pointer was last in. Null when that one has no desktop frame.
    const SurfaceWidget* PopupReference() const;
    void AttachToOwner();
    // The window region as the widget's mask.
    void ApplyShape(const wm::NativeWindowState& s);
    // The caption as the X window's WM_ICON_NAME (SetXIconName), when either changed since the last time.
    void NameIcon();

    QtBackend::Impl& backend_;
    wm::HWND hwnd_;
    wm::NativeWindowState state_;
    wm::NativeWindowState minimizedFrom_; // the last state before the window was minimised (its place and size)
    QImage image_;                        // the surface's pixels, not copied
    bool framed_ = false;
    Qt::WindowFlags flags_; // as last set
    bool flagsSet_ = false;
    bool applying_ = false;
    bool shownOnce_ = false;
    // The X window WM_ICON_NAME was written on last and the name written: Qt makes a new X window when a window's
    // kind changes, and the caption changes often (the last draw in it).
    unsigned long iconNamedWindow_ = 0;
    std::string iconName_;
};

// ---- translations -----------------------------------------------------------------------------------------------

// The virtual key of a Qt key event (0 when it has none) and whether it is an extended key.
struct VirtualKey {
    wm::BYTE vk = 0;
    bool extended = false;
};
VirtualKey VirtualKeyOf(const QKeyEvent& e);
Qt::CursorShape CursorShapeOf(int systemId);

} // namespace backend
