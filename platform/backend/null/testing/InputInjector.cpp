// The input injector (InputInjector.h).
#include "platform/backend/null/testing/InputInjector.h"

#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace wm::testing {

// Plays a user's mouse and keyboard for window tests by feeding input to the window layer. Mouse
// actions go through Mouse, which sends them at the remembered pointer_, so a press, release or
// wheel lands where the last move left the pointer. Keys go through keyDown and keyUp. The queue
// is pumped after each single event, so its effects are handled before the next one is sent.
// Larger gestures such as drags, chords and typed text are built from these steps.
TPoint InputInjector::screenPoint(HWND hwnd, TPoint client) {
    TPoint p = client;
    EXPECT_TRUE(ClientToScreen(hwnd, &p)) << "no such window";
    return p;
}

void InputInjector::Mouse(MouseAction action, int delta) {
    MouseInput(action, pointer_, delta);
    app_.pump();
}

void InputInjector::moveTo(TPoint screen) {
    pointer_ = screen;
    Mouse(MouseAction::Move);
}

void InputInjector::press(Button button) {
    Mouse(button == Button::Left    ? MouseAction::LeftDown
          : button == Button::Right ? MouseAction::RightDown
                                    : MouseAction::MiddleDown);
}

void InputInjector::release(Button button) {
    Mouse(button == Button::Left    ? MouseAction::LeftUp
          : button == Button::Right ? MouseAction::RightUp
                                    : MouseAction::MiddleUp);
}

void InputInjector::click(HWND hwnd, TPoint client, Button button) {
    moveTo(hwnd, client);
    press(button);
    release(button);
}

// Nothing here advances the clock between the two clicks; whether they count as a double click is
// for the layer to decide.
void InputInjector::doubleClick(HWND hwnd, TPoint client) {
    click(hwnd, client);
    click(hwnd, client);
}

void InputInjector::drag(TPoint from, TPoint to, int steps) {
    moveTo(from);
    press();
    // At least one move is made, so the button is never released at the starting point without
    // reaching the target.
    steps = std::max(steps, 1);
    // Multiplying before dividing keeps the rounding from adding up, and the last step lands
    // exactly on the target: from 0 to 10 in 3 steps gives 3, 6, 10.
    for (int i = 1; i <= steps; ++i)
        moveTo({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
    release();
}

void InputInjector::wheel(int delta) {
    Mouse(MouseAction::Wheel, delta);
}

void InputInjector::keyDown(BYTE vk, const std::string& text) {
    KeyInput(vk, true, text);
    app_.pump();
}

void InputInjector::keyUp(BYTE vk) {
    KeyInput(vk, false);
    app_.pump();
}

void InputInjector::tap(BYTE vk) {
    keyDown(vk);
    keyUp(vk);
}

void InputInjector::chord(std::initializer_list<BYTE> keys) {
    for (BYTE k : keys) keyDown(k);
    // Released in reverse order, so a modifier listed first is held until the keys after it are
    // up.
    for (auto it = keys.end(); it != keys.begin();) keyUp(*--it);
}

void InputInjector::type(const std::string& text) {
    // The position in the string is the digit: '@' is at index 2, so it is typed as Shift and the
    // key '2'.
    static const char* const kShiftedDigits = ")!@#$%^&*(";
    struct Punct {
        char plain, shifted;
        BYTE vk;
    };
    static const Punct kPunct[] = {{';', ':', VK_OEM_1},     {'=', '+', VK_OEM_PLUS},   {',', '<', VK_OEM_COMMA},
                                   {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                                   {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},      {'\\', '|', VK_OEM_5},
                                   {']', '}', VK_OEM_6},     {'\'', '"', VK_OEM_7}};
    for (char c : text) {
        BYTE vk = 0;
        bool shift = false;
        if (c >= 'a' && c <= 'z')
            vk = static_cast<BYTE>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            vk = static_cast<BYTE>(c), shift = true;
        else if (c >= '0' && c <= '9')
            vk = static_cast<BYTE>(c);
        else if (c == ' ')
            vk = VK_SPACE;
        else if (c == '\n' || c == '\r')
            vk = VK_RETURN;
        else if (c == '\t')
            vk = VK_TAB;
        else if (const char* d = std::strchr(kShiftedDigits, c); d && c)
            vk = static_cast<BYTE>('0' + (d - kShiftedDigits)), shift = true;
        else {
            for (const Punct& p : kPunct) {
                if (p.plain == c) vk = p.vk;
                if (p.shifted == c) vk = p.vk, shift = true;
            }
        }
        // Characters are taken byte by byte, so one without a key here fails the test and is
        // skipped while the rest is still typed.
        if (!vk) {
            ADD_FAILURE() << "type(): no key for '" << c << "'";
            continue;
        }
        // Shift is pressed and released around each character on its own, so "AB" gives two
        // separate Shift strokes.
        if (shift) keyDown(VK_SHIFT);
        tap(vk);
        if (shift) keyUp(VK_SHIFT);
    }
}

} // namespace wm::testing
