// What tests of the Qt backend do through Qt itself, behind a header without Qt: mouse and keys delivered the way the
// desktop delivers them (through Qt's window system interface, so they take Qt's whole path: shortcut overrides,
// the focus window, the widget), the pixels the display shows, the desktop's geometry of a window, pictures read by
// Qt's own readers, the desktop's clipboard as another program sees it, and answers to Qt's dialogs.
//
//     backend::QtApplication qt(argc, argv);     // once per test process (the test's main)
//     backend::QtBackend backend;
//     wm::Initialize(backend);
//     ... make and show windows ...
//     backend::qttest::Click({120, 80});          // a point of the layer's screen
//     backend::qttest::Pump();                    // Qt's events, then the layer's queue, until both are idle
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace backend::qttest {

enum Modifier { None = 0, Shift = 1, Control = 2, Alt = 4 };
enum class Button { Left, Right };

// The Qt platform the test runs on ("xcb" under Xvfb, "offscreen").
std::string PlatformName();
// Turns a keyboard light of the X server on or off (1 Caps Lock, 2 Num Lock, 3 Scroll Lock), then has the backend
// read the lock keys again, as it does when one of its windows is activated.
void SetKeyboardLight(int light, bool on);
// How long a test waits at most for what the desktop and the program do in their own time (a window shown or
// activated by the window manager, a paint that follows an event, a dialog coming up): enough for a machine loaded
// many times over and a sanitizer build. A wait ends as soon as what it waits for holds; one that runs out is a hang
// turned into a failure.
constexpr int kPatienceMs = 60000;

// Waits (Ms milliseconds at most) until a window manager runs on the X server; false when none does.
bool WaitForWindowManager(int ms = kPatienceMs);

// Runs Qt's pending events and the layer's queue (as the program's loop would, without waiting) until neither has
// anything left; returns how many of the layer's messages were handled. A WM_QUIT met on the way is put back.
int Pump();
// The same with the layer's queue handled by HandleQueue (e.g. the application object's ProcessMessages, which takes
// keys through the forms' shortcuts and dialog keys first), called while messages wait (WM_QUIT too).
void Pump(const std::function<void()>& handleQueue);
// From now on Pump() and RunFor hand the layer's queue to HandleQueue as Pump(HandleQueue) does (the running
// program's loop, through which a person's keys reach the menus' shortcuts first); Pump() then returns how many times
// messages waited. An empty function has them dispatch the queue themselves again.
void HandleQueueWith(std::function<void()> handleQueue);
// Runs Qt's loop and the layer's for Ms milliseconds of real time (the layer's timers fire on the way).
void RunFor(int ms);
// Runs Qt's loop and the layer's until Done holds (looked at every few milliseconds), Ms milliseconds at most;
// whether it held. What a test checks after an action waits for the state it checks, not for a time.
bool RunUntil(const std::function<bool()>& done, int ms = kPatienceMs);
// Runs only Qt's loop for Ms milliseconds: what the desktop shows before the layer has handled anything of it (what
// Qt reports for the layer waits).
void RunDesktopOnlyFor(int ms);
// The same until Done holds, Ms milliseconds at most; whether it held.
bool RunDesktopOnlyUntil(const std::function<bool()>& done, int ms = kPatienceMs);
// Runs Act from Qt's loop once Ready holds (looked at every 10 ms, for kPatienceMs at most; then Act is dropped):
// what a user does while a loop of the program runs (a modal form's, a dialog's).
void When(std::function<bool()> ready, std::function<void()> act);
// Whether something given to When (or an answer below) still waits.
bool AnswerPending();

// Whether the desktop shows the window now; WaitShown waits for it (kPatienceMs at most).
bool IsShown(wm::HWND topLevel);
bool WaitShown(wm::HWND topLevel);

// Mouse at a point of the layer's screen, delivered to the Qt window of the layer's top-level window there.
void Press(wm::TPoint screen, Button button = Button::Left);
void Release(wm::TPoint screen, Button button = Button::Left);
void Click(wm::TPoint screen, Button button = Button::Left);
// Qt's own double click (press, release, press with Qt's double-click event, release).
void DoubleClick(wm::TPoint screen);
void MoveTo(wm::TPoint screen);
// A turn of the wheel with the pointer at the point, as Qt delivers it to the window there: AngleDelta in eighths of a
// degree, 120 a notch of a common wheel (positive: away from the user), less for a turn of a finer wheel or a touch
// pad.
void Wheel(wm::TPoint screen, int angleDelta);

// A key pressed and released in the top-level window's Qt window, the modifiers pressed around it as a keyboard
// would. Key: a letter or digit ("F", "7"), or a name: "Tab", "Return", "Escape", "F1".."F12", "Left", "Right", "Up",
// "Down", "Home", "End", "Delete", "Space".
void KeyClick(wm::HWND topLevel, const std::string& key, int modifiers = None);

// What the desktop's input method sends the top-level window's Qt window: the text it is composing now (its pre-edit;
// empty: none any more) and the text it has composed (committed).
void InputMethodEvent(wm::HWND topLevel, const std::string& preedit, const std::string& commit = {});
// Where the window tells the desktop's input method its caret stands (Qt's cursor rectangle query), in the layer's
// screen coordinates.
wm::TRect InputMethodCaret(wm::HWND topLevel);

// The surface the backend shows for a top-level window, and presenting rectangles of it (window coordinates) as the
// layer does.
gdi::Bitmap* Surface(wm::HWND topLevel);
void Present(wm::HWND topLevel, const std::vector<wm::TRect>& rects);

// The pointer's shape over a top-level window's widget: Qt's shape number, and for a picture (Qt::BitmapCursor) its
// size, hot spot and pixels (0xAARRGGBB, row by row).
struct ShownCursor {
    int Shape = 0;
    int Width = 0, Height = 0;
    wm::TPoint HotSpot;
    std::vector<uint32_t> Pixels;
};
ShownCursor CursorOver(wm::HWND topLevel);

// What the desktop does to a window: its close button, moving its frame to a real screen point, sizing its client
// area, activating it.
void CloseFromDesktop(wm::HWND topLevel);
void MoveFromDesktop(wm::HWND topLevel, wm::TPoint frame);
void ResizeFromDesktop(wm::HWND topLevel, int clientWidth, int clientHeight);
// Activating waits until Qt has the window active (kPatienceMs at most); whether it has.
bool ActivateFromDesktop(wm::HWND topLevel);
// Whether the window's Qt window is the desktop's active window.
bool ActiveOnDesktop(wm::HWND topLevel);
// The window manager's own requests, as another program (a task bar, xdotool) sends them to the X server: iconify
// the window (a WM_CHANGE_STATE message to the root window), and map it again (which deiconifies it).
void IconifyFromDesktop(wm::HWND topLevel);
void MapFromDesktop(wm::HWND topLevel);
// The X window of a top-level window's Qt window (0 when it has none yet), for X tools such as xwininfo.
uint32_t XWindowId(wm::HWND topLevel);
// The window's state as the window manager says (WM_STATE): 1 normal, 3 iconic, 0 withdrawn (or no WM_STATE).
int DesktopWindowState(wm::HWND topLevel);
// A window of another program over a rectangle of the real screen while it lives (an X window of its own that no
// window manager frames), filled with one grey.
class ForeignWindow {
public:
    explicit ForeignWindow(const wm::TRect& screen);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;
    // The other program takes the keyboard: the X server's input focus goes to its window.
    void TakeFocus();

private:
    uint32_t id_ = 0;
};

// The window's icon name as the X server has it (_NET_WM_ICON_NAME, else WM_ICON_NAME).
std::string DesktopIconName(wm::HWND topLevel);

// How many times the backend has waited for events so far.
int WaitCount();

// The display's pixels of a rectangle of the real screen.
gdi::Bitmap GrabScreen(const wm::TRect& rect);
// The display's pixels of the window's Qt window (its client area for a framed window).
gdi::Bitmap GrabWindow(wm::HWND topLevel);
// The same once what the display shows has settled: grabbed again, both loops running in between, until Settled
// holds for the picture (kPatienceMs at most); the last picture taken. A test asserts on it as on any grab: waiting
// for the picture it expects takes nothing from the check.
gdi::Bitmap GrabScreenWhen(const wm::TRect& rect, const std::function<bool(const gdi::Bitmap&)>& settled);
gdi::Bitmap GrabWindowWhen(wm::HWND topLevel, const std::function<bool(const gdi::Bitmap&)>& settled);
// The display's pixels of the window's Qt window once they hold what the layer drew of it (the client area with the
// menu bar above it for a window in the desktop's frame, the whole surface for another; where a window of the program
// above it in the layer's order lies over it, whatever is there): the picture of a window that has settled.
gdi::Bitmap GrabWindowSettled(wm::HWND topLevel);

// Where the desktop has the window: its frame and its client area in real screen coordinates (from the display
// server where there is one).
struct Geometry {
    wm::TRect Frame;
    wm::TRect Client;
};
Geometry DesktopGeometry(wm::HWND topLevel);
// The window's Qt window flags say it has the desktop's frame.
bool HasDesktopFrame(wm::HWND topLevel);
// The title the desktop shows on the window's frame.
std::string DesktopTitle(wm::HWND topLevel);

// A picture file read by Qt's own readers, as a 32-bit bitmap; null when Qt cannot read it.
std::unique_ptr<gdi::Bitmap> ReadPicture(const std::string& path);

// The desktop's clipboard as another program puts and sees it: MIME type -> bytes.
void SetDesktopClipboard(const std::map<std::string, std::string>& content);
std::map<std::string, std::string> DesktopClipboard();
// Whether this program holds the desktop's clipboard (another program that takes it over does so in its own time).
bool OwnsDesktopClipboard();

// Answers the next dialog of Qt once it is up (looked for every 10 ms, for kPatienceMs at most, after which a dialog
// still up is closed): a message box by the button of the answer (IDOK, IDYES ...) once the desktop shows it; a file
// dialog with a file (empty: cancelled).
// With When, the answer waits until When holds. With Seen, the box's buttons (captions and answers, left to right),
// its default and escape answers are noted first, and a picture of the box is saved to Seen->Png when named.
struct SeenMessageBox {
    std::vector<std::string> Buttons;
    std::vector<int> Answers;
    int DefaultAnswer = 0;
    int EscapeAnswer = 0;
    std::string Png;
};
void AnswerNextMessageBox(int answer, std::function<bool()> when = {}, SeenMessageBox* seen = nullptr);
void AnswerNextFileDialog(const std::string& file);
// The print dialog: accepted as it stands, or cancelled.
void AnswerNextPrintDialog(bool accept);

// While it lives, a message box of Qt that comes up while no answer or When waits (AnswerPending is false) is one
// the test did not expect: a failure of the program under test. It is closed at once (by its escape button, else its
// first one) and its text kept, instead of waiting for a person who never comes.
class UnexpectedMessageBoxes {
public:
    UnexpectedMessageBoxes();
    ~UnexpectedMessageBoxes();
    UnexpectedMessageBoxes(const UnexpectedMessageBoxes&) = delete;
    UnexpectedMessageBoxes& operator=(const UnexpectedMessageBoxes&) = delete;
    // The boxes closed, each as its caption, ": " and its text.
    const std::vector<std::string>& Closed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Qt's own key bindings on the top-level window's Qt window: QShortcut and QAction objects on its widget or its
// QWindow and the actions added to the widget, each as its kind and keys ("QShortcut Ctrl+O", "QAction Alt+F").
std::vector<std::string> QtKeyBindings(wm::HWND topLevel);

// An application-wide Qt shortcut (e.g. "Ctrl+S") on a window of its own, counting how often Qt triggers it.
class ShortcutProbe {
public:
    explicit ShortcutProbe(const std::string& sequence);
    ~ShortcutProbe();
    int Activations() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace backend::qttest
