// The widget of a top-level window (QtPrivate.h): the surface shown without a copy, its frame and place, and what
// the desktop and the user do to it, handed to the layer.
#include "platform/backend/qt/QtPrivate.h"

#include "platform/gdi/Bitmap.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace backend {

namespace {

// How long the desktop gets to show a window before a presentation goes ahead without waiting any more.
constexpr int QtWindow_ExposeWaitMs = 2000;
// How far inside the surface's edge the column and row lie that fill room the surface does not cover yet.
constexpr int QtWindow_FillInset = 3;

QRect QtWindow_ToQRect(const wm::TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The key a text composed by the input method comes with (the platform's VK_PACKET: text no key typed).
constexpr wm::BYTE QtWindow_InputMethodKey = 0xE7;
// The room left and right of the text being composed, inside its frame.
constexpr int QtWindow_CompositionMargin = 2;

// Text the layer should take from the key, or empty to let its own keyboard layout decide (control characters).
std::string QtWindow_KeyText(const QKeyEvent& e) {
    const QString text = e.text();
    if (text.isEmpty()) return {};
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return {};
    return text.toStdString();
}

// The text the input method is composing, in a small window of the backend over the layer's picture at the caret
// (the desktop's composition window, where the program draws none itself): the text on the window colour in a thin
// frame, underlined with dots as long as it is not committed. It takes no input.
class QtWindow_Composition final : public QWidget {
public:
    explicit QtWindow_Composition(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // Shows Text over Caret (the widget's coordinates), kept inside the window.
    void ShowAt(const QString& text, const QRect& caret) {
        text_ = text;
        QFont f = font();
        f.setPixelSize(std::clamp(caret.height() - 2, 10, 48));
        setFont(f);
        const QFontMetrics metrics(f);
        const QSize size(metrics.horizontalAdvance(text_) + 2 * (QtWindow_CompositionMargin + 1), metrics.height() + 3);
        const QSize room = parentWidget()->size();
        const int x = std::max(0, std::min(caret.left(), room.width() - size.width()));
        const int y =
            std::max(0, std::min(caret.top() + (caret.height() - size.height()) / 2, room.height() - size.height()));
        setGeometry(QRect(QPoint(x, y), size));
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto color = [](int index) {
            const gdi::COLORREF c = gdi::GetSysColor(index);
            return QColor(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
        };
        painter.fillRect(rect(), color(gdi::COLOR_WINDOW));
        painter.setPen(color(gdi::COLOR_BTNSHADOW));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QFontMetrics metrics(font());
        const int left = QtWindow_CompositionMargin + 1, baseline = 1 + metrics.ascent();
        painter.setPen(color(gdi::COLOR_WINDOWTEXT));
        painter.drawText(left, baseline, text_);
        QPen dots(color(gdi::COLOR_WINDOWTEXT));
        dots.setStyle(Qt::DotLine);
        painter.setPen(dots);
        const int underline = std::min(height() - 2, baseline + 1);
        painter.drawLine(left, underline, left + metrics.horizontalAdvance(text_) - 1, underline);
    }

private:
    QString text_;
};

} // namespace

bool HasDesktopFrame(wm::DWORD style) {
    return (style & wm::WS_CAPTION) == wm::WS_CAPTION && !(style & wm::WS_CHILD);
}

SurfaceWidget::SurfaceWidget(QtBackend::Impl& backend, wm::HWND hwnd)
    : QWidget(nullptr), backend_(backend), hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Off until the layer says that the focused window wants it (QtBackend::SetInputMethodEnabled).
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    backend_.widgets[hwnd] = this;
    backend_.ApplyCursor(this);
}

SurfaceWidget::~SurfaceWidget() {
    backend_.Forget(this);
}

wm::TRect SurfaceWidget::FramedContent(const wm::NativeWindowState& s) {
    wm::TRect r = s.Client;
    if (s.MenuBar.Right > s.MenuBar.Left && s.MenuBar.Bottom > s.MenuBar.Top) {
        r.Left = std::min(r.Left, s.MenuBar.Left);
        r.Top = std::min(r.Top, s.MenuBar.Top);
        r.Right = std::max(r.Right, s.MenuBar.Right);
        r.Bottom = std::max(r.Bottom, s.MenuBar.Bottom);
    }
    return r;
}

QPoint SurfaceWidget::SurfaceOffset() const {
    if (!framed_) return QPoint(0, 0);
    const wm::TRect content = FramedContent(state_);
    return QPoint(content.Left, content.Top);
}

wm::TPoint SurfaceWidget::LayerOrigin() const {
    const QPoint offset = SurfaceOffset();
    return {state_.Bounds.Left + offset.x(), state_.Bounds.Top + offset.y()};
}

Qt::WindowFlags SurfaceWidget::FlagsFor(const wm::NativeWindowState& s) const {
    Qt::WindowFlags flags;
    if (HasDesktopFrame(s.Style)) {
        flags = (s.ExStyle & wm::WS_EX_TOOLWINDOW) ? Qt::Tool : s.Owner ? Qt::Dialog : Qt::Window;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (s.Style & wm::WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (s.Style & wm::WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        if (s.Style & wm::WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    } else if (s.ExStyle & (wm::WS_EX_TOOLWINDOW | wm::WS_EX_NOACTIVATE)) {
        // Drop-down lists, hints, menus: placed exactly where the layer says, never decorated or activated by the
        // desktop. A borderless window that is merely owned (a form without a border) is activated like any other.
        flags = Qt::ToolTip | Qt::FramelessWindowHint;
    } else {
        // A window without a border (a splash): the desktop places it exactly and gives it no frame. Window managers
        // that read no hint asking for none (twm) frame a window they manage, so the desktop does not manage it.
        flags = Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
    }
    if (s.ExStyle & wm::WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void SurfaceWidget::Apply(const wm::NativeWindowState& s) {
    applying_ = true;
    const bool wasFramed = framed_;
    const wm::HWND oldOwner = state_.Owner;
    state_ = s;
    framed_ = HasDesktopFrame(s.Style);

    const Qt::WindowFlags flags = FlagsFor(s);
    if (!flagsSet_ || flags != flags_ || wasFramed != framed_) {
        setWindowFlags(flags); // hides the window; it is shown again below
        flags_ = flags;
        flagsSet_ = true;
        shownOnce_ = false;
    }
    setAttribute(Qt::WA_ShowWithoutActivating,
                 (flags & Qt::ToolTip) == Qt::ToolTip || (s.ExStyle & wm::WS_EX_NOACTIVATE) != 0);
    if (windowTitle().toStdString() != s.Title) setWindowTitle(QString::fromStdString(s.Title));
    // The desktop names the window's icon (twm's icon, a task bar's entry) by its caption too: Qt's name for it
    // (_NET_WM_ICON_NAME) here, the older convention's once the window is there (below).
    if (windowIconText().toStdString() != s.Title) setWindowIconText(QString::fromStdString(s.Title));
    NameIcon(); // also while the window is an icon, when its name shows

    // The pixels: the surface itself, shown without a copy.
    gdi::Bitmap* surface = s.Surface;
    if (surface && surface->Width() > 0 && surface->Height() > 0 && surface->BitsPerPixel() == 32) {
        if (image_.constBits() != surface->ScanLine(0) || image_.width() != surface->Width() ||
            image_.height() != surface->Height()) {
            image_ = QImage(static_cast<const uchar*>(surface->ScanLine(0)), surface->Width(), surface->Height(),
                            surface->Stride(), QImage::Format_RGB32);
            update();
        }
    } else {
        image_ = QImage();
    }

    // A minimised window is the desktop's icon: the layer's small rectangle far off the screen and its empty client
    // area are not the desktop's business. The desktop keeps the window's place and size (the backend goes on
    // mapping points as there) until the layer restores it to them and paints it again.
    if (s.Minimized && s.Visible && framed_ && minimizedFrom_.Bounds.Width() > 0) {
        state_.Bounds = minimizedFrom_.Bounds;
        state_.Client = minimizedFrom_.Client;
        state_.MenuBar = minimizedFrom_.MenuBar;
        if (!isMinimized()) {
            if (!windowHandle()) create();
            showMinimized();
        }
        applying_ = false;
        return;
    }
    if (!s.Minimized && s.Visible) minimizedFrom_ = s;

    // The place: a framed window's frame at the window's place with the client area's size inside; a frameless
    // window exactly at its rectangle.
    const wm::TRect shown = FramedContent(s);
    const QRect content = framed_ ? QRect(0, 0, shown.Width(), shown.Height()) : QtWindow_ToQRect(s.Bounds);
    const QPoint place(s.Bounds.Left, s.Bounds.Top);
    if (framed_) {
        if (s.Style & wm::WS_THICKFRAME) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else if (!content.isEmpty()) {
            setFixedSize(content.size());
        }
        // Moved explicitly even where Qt has the window already: the desktop keeps a place asked for by the program
        // (a window at 0, 0 too) instead of choosing one of its own.
        if (pos() != place || !testAttribute(Qt::WA_Moved)) move(place);
        if (size() != content.size() && !content.isEmpty()) resize(content.size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QRect placed = content.translated(PopupShift());
        if ((geometry() != placed || !testAttribute(Qt::WA_Moved)) && !content.isEmpty()) setGeometry(placed);
    }
    if (s.Owner != oldOwner) AttachToOwner();
    ApplyShape(s);

    // Shown, minimised or hidden.
    const bool show = s.Visible && !content.isEmpty();
    if (!show) {
        if (isVisible()) hide();
        shownOnce_ = false;
    } else if (s.Minimized) {
        if (!isMinimized()) showMinimized();
    } else {
        if (!isVisible() || isMinimized()) {
            if (!windowHandle()) create();
            AttachToOwner();
            showNormal();
            shownOnce_ = false;
        }
    }
    NameIcon(); // a window Qt made just now
    applying_ = false;
}

void SurfaceWidget::NameIcon() {
    // Only on an X window there is already: asking for its id would make one before its place and size are set.
    if (!framed_ || !backend_.x11 || !windowHandle() || !windowHandle()->handle()) return;
    const auto window = static_cast<unsigned long>(winId());
    if (window == iconNamedWindow_ && state_.Title == iconName_) return;
    SetXIconName(window, QString::fromStdString(state_.Title));
    iconNamedWindow_ = window;
    iconName_ = state_.Title;
}

void SurfaceWidget::ApplyShape(const wm::NativeWindowState& s) {
    // The window region is in window coordinates; the widget of a framed window shows the client area only, so the
    // shape moves by the surface's offset there (the desktop's frame itself stays rectangular).
    if (!s.Shaped) {
        if (!mask().isEmpty()) clearMask();
        return;
    }
    const QPoint offset = SurfaceOffset();
    QRegion shape;
    for (const wm::TRect& r : s.Shape) shape += QtWindow_ToQRect(r).translated(-offset);
    // An empty region would mean "no mask" to the desktop: a window shaped to nothing keeps one pixel far outside.
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    if (mask() != shape) setMask(shape);
}

void SurfaceWidget::AttachToOwner() {
    // The desktop keeps an owned window above its owner (and a dialog with it).
    if (!windowHandle()) return;
    QWidget* owner = backend_.DialogOwner(state_.Owner);
    windowHandle()->setTransientParent(owner && owner != this ? owner->windowHandle() : nullptr);
}

bool SurfaceWidget::IsPopup() const {
    return (flags_ & Qt::ToolTip) == Qt::ToolTip;
}

const SurfaceWidget* SurfaceWidget::PopupReference() const {
    auto usable = [this](const SurfaceWidget* w) { return w && w != this && w->Framed() && w->isVisible(); };
    if (state_.Owner) {
        auto* owner = dynamic_cast<const SurfaceWidget*>(backend_.DialogOwner(state_.Owner));
        return usable(owner) ? owner : nullptr;
    }
    // A popup of nobody's (the hint window): the window it is shown over, or the one the pointer is in.
    if (const SurfaceWidget* under = backend_.WidgetAtLayerPoint({state_.Bounds.Left, state_.Bounds.Top}, true))
        return usable(under) ? under : nullptr;
    return usable(backend_.lastMouse) ? backend_.lastMouse : nullptr;
}

QPoint SurfaceWidget::PopupShift() const {
    // The layer places a popup by a client area's point as the classic frame has it; the desktop's frame puts that
    // client area elsewhere by as much.
    if (!IsPopup()) return {};
    const SurfaceWidget* reference = PopupReference();
    if (!reference) return {};
    const wm::TPoint layer = reference->LayerOrigin();
    return reference->mapToGlobal(QPoint(0, 0)) - QPoint(layer.X, layer.Y);
}

bool SurfaceWidget::WaitExposed() {
    if (Exposed()) return true;
    if (shownOnce_) return false; // waited for this showing already: the desktop keeps it hidden
    shownOnce_ = true;
    return WaitExposedFor(QtWindow_ExposeWaitMs);
}

bool SurfaceWidget::Exposed() const {
    const QWindow* window = windowHandle();
    return window && window->isExposed() && testAttribute(Qt::WA_Mapped);
}

bool SurfaceWidget::WaitExposedFor(int ms) {
    if (!isVisible() || isMinimized() || !windowHandle()) return false;
    if (Exposed()) return true;
    ++backend_.exposeWaits;
    QPointer<SurfaceWidget> self(this);
    const bool exposed = backend_.WaitUntil([&] { return !self || !self->isVisible() || self->Exposed(); }, ms);
    --backend_.exposeWaits;
    return exposed && self && self->isVisible();
}

void SurfaceWidget::PresentNow(const std::vector<wm::TRect>& rects) {
    if (image_.isNull() || !isVisible() || isMinimized()) return;
    const QPoint offset = SurfaceOffset();
    QRegion region;
    for (const wm::TRect& r : rects) region += QtWindow_ToQRect(r).translated(-offset) & rect();
    if (region.isEmpty()) return;
    QPointer<SurfaceWidget> self(this);
    if (!WaitExposed() || !self) return;
    // Painted and handed to the display now, not at the next turn of the loop.
    repaint(region);
    backend_.SyncDisplay();
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPoint offset = SurfaceOffset();
    const QRect shownPart = ShownPart();
    for (const QRect& r : e->region()) {
        const QRect source = r.translated(offset) & shownPart;
        if (!source.isEmpty()) painter.drawImage(source.topLeft() - offset, image_, source);
        const QRegion rest = QRegion(r) - QRegion(source.translated(-offset));
        for (const QRect& b : rest) FillBeyondSurface(painter, b);
    }
}

void SurfaceWidget::FillBeyondSurface(QPainter& painter, const QRect& area) {
    // The desktop made the window larger than its surface (the user sizes it; the layer has not caught up yet): a
    // column and a row near the surface's edge stretch over the new room, so bars and the workspace run on until the
    // layer's own picture comes, instead of a black band.
    const QRect part = image_.isNull() ? QRect() : ShownPart();
    if (part.isEmpty()) {
        const gdi::COLORREF face = gdi::GetSysColor(gdi::COLOR_BTNFACE);
        painter.fillRect(area, QColor(gdi::GetRValue(face), gdi::GetGValue(face), gdi::GetBValue(face)));
        return;
    }
    const QPoint offset = SurfaceOffset();
    const QRect shown = part.translated(-offset); // where the shown part of the surface lies in the widget
    // A column and a row just inside the edge: the edge itself is mostly a control's light border line.
    const int lastX = std::max(part.left(), part.right() - QtWindow_FillInset);
    const int lastY = std::max(part.top(), part.bottom() - QtWindow_FillInset);
    auto stretch = [&](const QRect& target, const QRect& from) {
        if (!target.isEmpty()) painter.drawImage(target, image_, from);
    };
    const QRect right = area & QRect(QPoint(shown.right() + 1, area.top()), QPoint(area.right(), shown.bottom()));
    stretch(right, QRect(lastX, right.top() + offset.y(), 1, right.height()));
    const QRect below = area & QRect(QPoint(area.left(), shown.bottom() + 1), QPoint(shown.right(), area.bottom()));
    stretch(below, QRect(below.left() + offset.x(), lastY, below.width(), 1));
    const QRect corner =
        area & QRect(QPoint(shown.right() + 1, shown.bottom() + 1), QPoint(area.right(), area.bottom()));
    stretch(corner, QRect(lastX, lastY, 1, 1));
    // Left of or above the surface (nothing the desktop does puts room there): the surface's first pixel.
    const QRegion rest = QRegion(area) - QRegion(shown) - QRegion(right) - QRegion(below) - QRegion(corner);
    for (const QRect& b : rest) painter.fillRect(b, image_.pixelColor(part.topLeft()));
}

QRect SurfaceWidget::ShownPart() const {
    // A framed window shows its client area and menu bar: the classic frame the layer keeps around them in the
    // surface is the desktop's business.
    if (!framed_) return image_.rect();
    return QtWindow_ToQRect(FramedContent(state_)) & image_.rect();
}

// ---- events for the layer -------------------------------------------------------------------------------------------

bool SurfaceWidget::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Every key goes to the layer: Qt resolves no shortcut of its own on the program's windows.
        e->accept();
        return true;
    case QEvent::KeyPress:
        // Before Qt's own use of Tab and Backtab (moving the focus among Qt widgets).
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    case QEvent::KeyRelease: keyReleaseEvent(static_cast<QKeyEvent*>(e)); return true;
    default: return QWidget::event(e);
    }
}

void SurfaceWidget::SyncModifiers(Qt::KeyboardModifiers modifiers) {
    // A modifier let go while another program had the keyboard: the layer would think it is still down.
    const std::pair<Qt::KeyboardModifier, wm::BYTE> keys[] = {
        {Qt::ShiftModifier, wm::VK_SHIFT}, {Qt::ControlModifier, wm::VK_CONTROL}, {Qt::AltModifier, wm::VK_MENU}};
    for (auto [modifier, vk] : keys) {
        const bool down = (modifiers & modifier) != 0;
        const wm::BYTE key = vk;
        backend_.Defer([down, key] {
            if ((wm::GetAsyncKeyState(key) < 0) != down) wm::KeyInput(key, down);
        });
    }
}

void SurfaceWidget::Mouse(wm::MouseAction action, QPoint local, Qt::KeyboardModifiers modifiers, int wheel) {
    backend_.lastMouse = this;
    SyncModifiers(modifiers);
    const wm::TPoint o = LayerOrigin();
    const wm::TPoint p{o.X + local.x(), o.Y + local.y()};
    const wm::HWND hwnd = hwnd_;
    backend_.Defer([action, p, wheel, hwnd] {
        if (wm::IsWindow(hwnd)) wm::MouseInput(action, p, wheel);
    });
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) {
    switch (e->button()) {
    case Qt::LeftButton: Mouse(wm::MouseAction::LeftDown, e->position().toPoint(), e->modifiers()); break;
    case Qt::RightButton: Mouse(wm::MouseAction::RightDown, e->position().toPoint(), e->modifiers()); break;
    case Qt::MiddleButton: Mouse(wm::MouseAction::MiddleDown, e->position().toPoint(), e->modifiers()); break;
    default: break;
    }
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) {
    switch (e->button()) {
    case Qt::LeftButton: Mouse(wm::MouseAction::LeftUp, e->position().toPoint(), e->modifiers()); break;
    case Qt::RightButton: Mouse(wm::MouseAction::RightUp, e->position().toPoint(), e->modifiers()); break;
    case Qt::MiddleButton: Mouse(wm::MouseAction::MiddleUp, e->position().toPoint(), e->modifiers()); break;
    default: break;
    }
}

// The layer tells double clicks itself (its own time and place): Qt's second press is a press.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
    Mouse(wm::MouseAction::Move, e->position().toPoint(), e->modifiers());
}

void SurfaceWidget::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta != 0) Mouse(wm::MouseAction::Wheel, e->position().toPoint(), e->modifiers(), delta);
    e->accept();
}

void SurfaceWidget::leaveEvent(QEvent*) {
    if (backend_.grabbed) return;
    const QPoint global = QCursor::pos();
    // Into another window of the program: that one's enter and moves tell the layer.
    if (QWidget* under = QApplication::widgetAt(global); under && dynamic_cast<SurfaceWidget*>(under->window()))
        if (under->window() != this) return;
    const wm::HWND hwnd = hwnd_;
    const wm::TPoint o = LayerOrigin();
    const QPoint local = mapFromGlobal(global);
    if (!rect().contains(local)) {
        // Off the window: one move there lets the layer end hover and leave tracking.
        const wm::TPoint p{o.X + local.x(), o.Y + local.y()};
        backend_.Defer([p, hwnd] {
            if (wm::IsWindow(hwnd)) wm::MouseInput(wm::MouseAction::Move, p);
        });
    }
    // Nothing of the program is under the pointer (the desktop, or another program's window came over this one):
    // what the layer had under the pointer (a hot tool button) hears that the mouse left.
    backend_.Defer([] {
        if (wm::CurrentBackend()) wm::PointerLeft();
    });
}

void SurfaceWidget::enterEvent(QEnterEvent* e) {
    // A window that comes up under a pointer that stands still takes the mouse over from the one it covers, as a
    // move would.
    if (!backend_.grabbed) Mouse(wm::MouseAction::Move, e->position().toPoint(), QApplication::keyboardModifiers());
    QWidget::enterEvent(e);
}

void SurfaceWidget::keyPressEvent(QKeyEvent* e) {
    e->accept();
    const VirtualKey key = VirtualKeyOf(*e);
    if (!key.vk) return;
    if (key.vk != wm::VK_SHIFT && key.vk != wm::VK_CONTROL && key.vk != wm::VK_MENU) SyncModifiers(e->modifiers());
    const std::string text = QtWindow_KeyText(*e);
    backend_.Defer([key, text] { wm::KeyInput(key.vk, true, text, key.extended); });
}

void SurfaceWidget::inputMethodEvent(QInputMethodEvent* e) {
    e->accept();
    // What the input method composed comes as typed text. The text being composed shows at the caret in a window of
    // the backend's own until it is committed or cancelled; the focused window hears when a composition starts and
    // when it ends.
    const std::string text = e->commitString().toStdString();
    if (completing_) {
        if (!text.empty()) completed_ = text;
        preedit_.clear();
        ShowComposition();
        return;
    }
    const std::string preedit = e->preeditString().toStdString();
    const bool started = preedit_.empty() && !preedit.empty();
    const bool ended = !preedit_.empty() && preedit.empty();
    preedit_ = preedit;
    ShowComposition();
    if (text.empty() && !started && !ended) return;
    backend_.Defer([text, started, ended] {
        if (started) wm::InputMethodComposing(true);
        if (!text.empty()) {
            wm::KeyInput(QtWindow_InputMethodKey, true, text);
            wm::KeyInput(QtWindow_InputMethodKey, false);
        }
        if (ended) wm::InputMethodComposing(false);
    });
}

std::string SurfaceWidget::CompleteComposition() {
    if (preedit_.empty()) return {};
    // The desktop's input method ends its composition; what it commits then is the text, else what it showed.
    completed_.clear();
    completing_ = true;
    if (hasFocus()) QGuiApplication::inputMethod()->commit();
    completing_ = false;
    std::string text = completed_.empty() ? preedit_ : completed_;
    preedit_.clear();
    completed_.clear();
    ShowComposition();
    return text;
}

QRect SurfaceWidget::CaretRect() const {
    if (caret_.Right <= caret_.Left || caret_.Bottom <= caret_.Top) return {};
    return QtWindow_ToQRect(caret_).translated(-SurfaceOffset());
}

void SurfaceWidget::SetCaret(const wm::TRect& caret) {
    if (caret == caret_) return;
    caret_ = caret;
    if (!preedit_.empty()) ShowComposition();
    // The desktop's candidate window follows the caret.
    if (hasFocus() && testAttribute(Qt::WA_InputMethodEnabled))
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImInputItemClipRectangle);
}

void SurfaceWidget::ShowComposition() {
    const QRect caret = CaretRect();
    // A composition left open while the focus is in a control that switched the input method off waits unseen, as
    // the desktop's composition window does, until the focus comes back to one that takes it.
    if (preedit_.empty() || !testAttribute(Qt::WA_InputMethodEnabled)) {
        if (composition_) composition_->hide();
        return;
    }
    if (!composition_) composition_ = new QtWindow_Composition(this);
    // Without a caret in the window the text shows at its top-left corner.
    static_cast<QtWindow_Composition*>(composition_)
        ->ShowAt(QString::fromStdString(preedit_), caret.isEmpty() ? QRect(0, 0, 1, 16) : caret);
}

QVariant SurfaceWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return testAttribute(Qt::WA_InputMethodEnabled);
    case Qt::ImCursorRectangle: {
        // The input method opens its candidates beside the caret of the focused control.
        const QRect caret = CaretRect();
        if (!caret.isEmpty()) return caret;
        break;
    }
    case Qt::ImInputItemClipRectangle: return rect();
    default: break;
    }
    return QWidget::inputMethodQuery(query);
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    // The desktop's key repeat is a row of presses, as the layer's programs know it.
    if (e->isAutoRepeat()) return;
    const VirtualKey key = VirtualKeyOf(*e);
    if (!key.vk) return;
    backend_.Defer([key] { wm::KeyInput(key.vk, false, {}, key.extended); });
}

void SurfaceWidget::closeEvent(QCloseEvent* e) {
    // The close button asks; the window's procedure decides (and destroys the window itself).
    e->ignore();
    wm::PostMessage(hwnd_, wm::WM_SYSCOMMAND, wm::SC_CLOSE, 0);
}

void SurfaceWidget::GeometryFromDesktop() {
    // Popups are placed by the layer alone; the desktop does not move them.
    if (applying_ || !isVisible() || IsPopup()) return;
    const wm::HWND hwnd = hwnd_;
    QPointer<SurfaceWidget> self(this);
    backend_.Defer([self, hwnd] {
        // A window the layer still has minimised follows the desktop once it is restored (to its old place).
        if (!self || !wm::IsWindow(hwnd) || !self->isVisible() || self->isMinimized() || wm::IsIconic(hwnd)) return;
        const wm::NativeWindowState& s = self->state_;
        wm::TRect now;
        wm::GetWindowRect(hwnd, &now);
        // The layer's rectangle that the desktop's geometry stands for.
        const QPoint place = self->framed_ ? self->pos() : self->geometry().topLeft();
        const wm::TRect shown = FramedContent(s);
        const int width = self->width() + (self->framed_ ? s.Bounds.Width() - shown.Width() : 0);
        const int height = self->height() + (self->framed_ ? s.Bounds.Height() - shown.Height() : 0);
        if (now.Left == place.x() && now.Top == place.y() && now.Width() == width && now.Height() == height) return;
        wm::SetWindowPos(hwnd, nullptr, place.x(), place.y(), width, height, wm::SWP_NOZORDER | wm::SWP_NOACTIVATE);
    });
}

void SurfaceWidget::moveEvent(QMoveEvent*) {
    GeometryFromDesktop();
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    GeometryFromDesktop();
}

void SurfaceWidget::changeEvent(QEvent* e) {
    const wm::HWND hwnd = hwnd_;
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            backend_.Defer([&backend = backend_, hwnd] {
                if (!wm::IsWindow(hwnd)) return;
                backend.ReadLockKeys();
                if (wm::GetActiveWindow() != hwnd) wm::NativeActivated(hwnd);
            });
        } else {
            // Another program (not a dialog of this one) took the keyboard, or the keyboard followed the pointer into
            // a pop-up of this one.
            backend_.KeyboardLeft();
        }
    } else if (e->type() == QEvent::WindowStateChange && !applying_) {
        const bool minimized = isMinimized();
        if (minimized != state_.Minimized)
            wm::PostMessage(hwnd, wm::WM_SYSCOMMAND, minimized ? wm::SC_MINIMIZE : wm::SC_RESTORE, 0);
    }
    QWidget::changeEvent(e);
}

} // namespace backend
