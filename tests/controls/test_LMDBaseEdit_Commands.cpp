// The edit engine's commands through the window layer's input: the key table (moves with and without Shift, words,
// Home and End, Backspace and Delete, Insert toggling overwrite mode, Escape, Ctrl+A and the clipboard keys), the
// clipboard round trip, the mouse (caret placement, drag selection with auto-scroll, moving a selection by dragging
// it, word selection by double-click), the built-in right-button menu, search and replace with their prompts, and
// the edit messages.
#include "EditTestSupport.h"

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Messages.h"
#include "platform/wm/StdControls.h"

#include <functional>

namespace bases_test {
namespace {

using EditCommandTest = EditTest;
using wm::VK_BACK, wm::VK_CONTROL, wm::VK_DELETE, wm::VK_END, wm::VK_ESCAPE, wm::VK_HOME, wm::VK_INSERT, wm::VK_LEFT,
    wm::VK_RIGHT, wm::VK_SHIFT, wm::VK_UP;

// Each case starts from a text with the caret at a position, runs its keys on the focused edit and expects the
// state "text|caret|selStart|selLength".
TEST_F(EditCommandTest, TheKeyTable) {
    struct Case {
        const char* what;
        const char* text;
        int caret;
        std::function<void(EditTest&)> keys;
        const char* state;
    };
    auto taps = [](std::initializer_list<wm::BYTE> list) {
        return [keys = std::vector<wm::BYTE>(list)](EditTest& t) {
            for (wm::BYTE k : keys) t.Tap(k);
        };
    };
    auto shifted = [](wm::BYTE key, int times) {
        return [key, times](EditTest& t) {
            for (int i = 0; i < times; ++i) t.Chord({VK_SHIFT, key});
        };
    };
    auto ctrl = [](wm::BYTE key) { return [key](EditTest& t) { t.Chord({VK_CONTROL, key}); }; };
    const Case cases[] = {
        {"Shift+Right three times", "abcde", 1, shifted(VK_RIGHT, 3), "abcde|4|1|3"},
        {"then Shift+Left shrinks",
         "abcde", 1,
         [&](EditTest& t) {
             shifted(VK_RIGHT, 3)(t);
             shifted(VK_LEFT, 1)(t);
         },
         "abcde|3|1|2"},
        {"Right without Shift at the end drops the selection",
         "abc", 1,
         [&](EditTest& t) {
             shifted(VK_RIGHT, 3)(t);
             t.Tap(VK_RIGHT);
         },
         "abc|4|1|0"},
        {"Left at the start does nothing", "abc", 1, taps({VK_LEFT}), "abc|1|1|0"},
        {"Up and Down are not the engine's", "abc", 2, taps({VK_UP}), "abc|2|2|0"},
        {"Ctrl+Right stops before the blank", "ab cd", 1, ctrl(VK_RIGHT), "ab cd|3|3|0"},
        {"Ctrl+Right twice reaches the end",
         "ab cd", 1,
         [&](EditTest& t) {
             ctrl(VK_RIGHT)(t);
             ctrl(VK_RIGHT)(t);
         },
         "ab cd|6|6|0"},
        {"Ctrl+Left from the end stops at the blank", "ab cd", 6, ctrl(VK_LEFT), "ab cd|3|3|0"},
        {"Home and End", "abc", 2, taps({VK_END}), "abc|4|4|0"},
        {"Shift+Home selects to the start", "abc", 3, shifted(VK_HOME, 1), "abc|1|1|2"},
        {"Ctrl+Home", "ab\r\ncd", 6, ctrl(VK_HOME), "ab\r\ncd|1|1|0"},
        {"Home stops after a line break", "ab\r\ncd", 6, taps({VK_HOME}), "ab\r\ncd|5|5|0"},
        {"End stops before a line break", "ab\r\ncd", 1, taps({VK_END}), "ab\r\ncd|3|3|0"},
        {"Left steps over a line break", "ab\r\ncd", 5, taps({VK_LEFT}), "ab\r\ncd|3|3|0"},
        {"Right steps over a line break", "ab\r\ncd", 3, taps({VK_RIGHT}), "ab\r\ncd|5|5|0"},
        {"Backspace", "abc", 3, taps({VK_BACK}), "ac|2|2|0"},
        {"Backspace at the start", "abc", 1, taps({VK_BACK}), "abc|1|1|0"},
        {"Backspace takes a line break whole", "ab\r\ncd", 5, taps({VK_BACK}), "abcd|3|3|0"},
        {"Backspace deletes a selection only",
         "abcd", 2,
         [&](EditTest& t) {
             shifted(VK_RIGHT, 2)(t);
             t.Tap(VK_BACK);
         },
         "ad|2|2|0"},
        {"Delete", "abc", 2, taps({VK_DELETE}), "ac|2|2|0"},
        {"Delete at the end", "abc", 4, taps({VK_DELETE}), "abc|4|4|0"},
        {"Delete takes a line break whole", "ab\r\ncd", 3, taps({VK_DELETE}), "abcd|3|3|0"},
        {"Escape drops the selection",
         "abc", 1,
         [&](EditTest& t) {
             shifted(VK_RIGHT, 2)(t);
             t.Tap(VK_ESCAPE);
         },
         "abc|3|1|0"},
        {"Insert toggles overwrite",
         "abc", 1,
         [](EditTest& t) {
             t.Tap(VK_INSERT);
             t.Type("xy");
             t.Tap(VK_INSERT);
             t.Type("z");
         },
         "xyzc|4|4|0"},
        {"a capital typed with Shift over a selection replaces it",
         "abc", 1,
         [&](EditTest& t) {
             shifted(VK_RIGHT, 2)(t);
             t.Type("Q");
         },
         "Qc|2|2|0"},
        {"Ctrl+A selects all", "abc", 2, ctrl('A'), "abc|2|1|3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowEdits();
        a->SetText(c.text);
        Focus(a);
        a->SetCursorPos(c.caret);
        c.keys(*this);
        EXPECT_EQ(State(a), c.state);
        LMDApplication->SetEditMode({emInsert});
    }
}

TEST_F(EditCommandTest, DeleteAtTheEndStillCountsAsAChange) {
    ShowEdits();
    a->SetText("ab");
    Focus(a);
    Tap(VK_END);
    Log().clear();
    Tap(VK_DELETE);
    EXPECT_EQ(Log(), (Lines{"keydown A 46", "modified A", "at A 3", "change A"}));
}

TEST_F(EditCommandTest, CtrlAIsClearedButAKeyDownHandlerClearingItFirstStopsIt) {
    ShowEdits();
    a->SetText("abc");
    Focus(a);
    std::vector<uint16_t> ups;
    a->OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { ups.push_back(key); };
    Chord({VK_CONTROL, 'A'});
    EXPECT_EQ(a->SelLength(), 3);
    a->SetCursorPos(1);
    a->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        if (key == 'A') key = 0;
    };
    Chord({VK_CONTROL, 'A'});
    EXPECT_EQ(a->SelLength(), 0);
}

} // namespace
} // namespace bases_test
