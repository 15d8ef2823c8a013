// The input injector of window tests: mouse and keys as the backend delivers them (MouseInput, KeyInput), so they
// take the real path (the input queue, WM_NCHITTEST down the window tree, capture, activation, WM_SETCURSOR, the
// key state, TranslateMessage in the loop); after each event the application's queue is pumped.
//
//     wm::testing::InputInjector input(app);
//     input.click(child, {5, 5});                 // a point in the child's client area
//     input.press(); input.moveTo({400, 300}); input.release();
//     input.chord({VK_CONTROL, 'C'});             // Ctrl down, C down, C up, Ctrl up
//     input.type("Ab1");                          // the keys of the US layout, Shift where needed
#pragma once

#include "platform/wm/Input.h"
#include "platform/backend/null/testing/HeadlessApp.h"

#include <initializer_list>
#include <string>

namespace wm::testing {

enum class Button { Left, Right, Middle };

class InputInjector {
public:
    explicit InputInjector(HeadlessApp& app) : app_(app) {}

    // The screen point of a point in a window's client area.
    static TPoint screenPoint(HWND hwnd, TPoint client);

    void moveTo(TPoint screen);
    void moveTo(HWND hwnd, TPoint client) { moveTo(screenPoint(hwnd, client)); }
    // At the pointer's place.
    void press(Button button = Button::Left);
    void release(Button button = Button::Left);
    void click(HWND hwnd, TPoint client, Button button = Button::Left);
    // Two clicks at once (within the double-click time and place).
    void doubleClick(HWND hwnd, TPoint client);
    // Press at From, move to To in Steps moves, release there (screen points).
    void drag(TPoint from, TPoint to, int steps = 1);
    void wheel(int delta);

    void keyDown(BYTE vk, const std::string& text = {});
    void keyUp(BYTE vk);
    void tap(BYTE vk);
    // The keys down in order, then up in reverse order.
    void chord(std::initializer_list<BYTE> keys);
    // Each character of a text typed on the US layout (letters, digits, punctuation, blank, Enter for "\n").
    void type(const std::string& text);

    TPoint pointer() const { return pointer_; }

private:
    void Mouse(MouseAction action, int delta = 0);
    HeadlessApp& app_;
    TPoint pointer_;
};

} // namespace wm::testing
