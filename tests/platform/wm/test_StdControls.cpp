// The standard control classes: what the user does with edit fields, buttons, list boxes and combo boxes (through
// the real input path), what their parent hears, and the messages the framework classes rely on.
#include "WmTestSupport.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/Caret.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/MonthCal.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace wm_test {
namespace {

using wm::testing::InputInjector;

// The clipboard's text, as another program would read and write it.
std::optional<std::string> ClipText() {
    OpenClipboard(nullptr);
    std::optional<std::string> text = GetClipboardData(CF_TEXT);
    CloseClipboard();
    if (text) text->resize(std::string_view(text->c_str()).size());
    return text;
}

void PutClipText(const std::string& text) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text + '\0');
    CloseClipboard();
}

const std::map<WORD, const char*>& EditCodes() {
    static const std::map<WORD, const char*> m{{EN_SETFOCUS, "setfocus"}, {EN_KILLFOCUS, "killfocus"},
                                               {EN_CHANGE, "change"},     {EN_UPDATE, "update"},
                                               {EN_MAXTEXT, "maxtext"},   {EN_VSCROLL, "vscroll"}};
    return m;
}

const std::map<WORD, const char*>& ComboCodes() {
    static const std::map<WORD, const char*> m{{CBN_SELCHANGE, "selchange"},   {CBN_DBLCLK, "dblclk"},
                                               {CBN_SETFOCUS, "setfocus"},     {CBN_KILLFOCUS, "killfocus"},
                                               {CBN_EDITCHANGE, "editchange"}, {CBN_EDITUPDATE, "editupdate"},
                                               {CBN_DROPDOWN, "dropdown"},     {CBN_CLOSEUP, "closeup"},
                                               {CBN_SELENDOK, "selendok"},     {CBN_SELENDCANCEL, "selendcancel"}};
    return m;
}

// A parent that writes down the notifications of its children as "<id> <code>", and draws nothing of its own.
class StdControlTest : public WmTest {
protected:
    StdControlTest() {
        gdi::LOGFONT lf;
        lf.lfFaceName = gdi::kTestFontName;
        lf.lfHeight = 13;
        font_ = gdi::CreateFontIndirect(lf);
        parent = MakeHandled("parent",
                             [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                 if (m == WM_COMMAND) {
                                     const WORD code = HIWORD(wp);
                                     const int id = LOWORD(wp);
                                     const auto& names = id >= 300 ? ComboCodes() : EditCodes();
                                     auto named = names.find(code);
                                     std::string what = id >= 200 && id < 300  ? std::to_string(code)
                                                        : named != names.end() ? named->second
                                                                               : std::to_string(code);
                                     notes.push_back(std::to_string(id) + " " + what);
                                     if (onCommand) onCommand(id, code);
                                     return 0;
                                 }
                                 return DefWindowProc(h, m, wp, lp);
                             },
                             WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 240});
        SetActiveWindow(parent);
    }
    ~StdControlTest() override { gdi::DeleteObject(font_); }

    HWND Child(const char* cls, const char* text, DWORD style, TRect r, int id) {
        HWND h = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Width(), r.Height(),
                                parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 1);
        return h;
    }

    static std::string Text(HWND h) { return GetWindowText(h); }

    HWND parent = nullptr;
    Lines notes;
    std::function<void(int, WORD)> onCommand;
    InputInjector input{app};

private:
    gdi::HFONT font_ = nullptr;
};

// ---- edit fields ---------------------------------------------------------------------------------------------------

TEST_F(StdControlTest, TypingIntoAnEditFieldReportsEachChange) {
    HWND edit = Child(kEditClass, "", ES_AUTOHSCROLL, {10, 10, 110, 30}, 1);
    input.click(edit, {5, 5});
    input.type("ab");
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_EQ(notes, (Lines{"1 setfocus", "1 update", "1 change", "1 update", "1 change"}));
}

TEST_F(StdControlTest, SettingTheTextReportsAChangeOnlyInASingleLineField) {
    struct Case {
        DWORD style;
        Lines expected;
    };
    const Case cases[] = {{ES_AUTOHSCROLL, {"1 update", "1 change"}}, {ES_MULTILINE, {}}};
    for (const Case& c : cases) {
        HWND edit = Child(kEditClass, "", c.style, {10, 10, 110, 50}, 1);
        notes.clear();
        SetWindowText(edit, "new");
        EXPECT_EQ(Text(edit), "new");
        EXPECT_EQ(notes, c.expected) << c.style;
        DestroyWindow(edit);
    }
}

TEST_F(StdControlTest, SelectionCopyPasteAndUndoWorkWithTheKeys) {
    HWND edit = Child(kEditClass, "", ES_AUTOHSCROLL, {10, 10, 210, 30}, 1);
    input.click(edit, {5, 5});
    input.type("hello world");
    input.tap(VK_HOME);
    input.chord({VK_SHIFT, VK_CONTROL, VK_RIGHT});
    DWORD from = 0, to = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 6u);
    input.chord({VK_CONTROL, 'C'});
    EXPECT_EQ(ClipText(), std::optional<std::string>("hello "));
    input.tap(VK_END);
    input.chord({VK_CONTROL, 'V'});
    EXPECT_EQ(Text(edit), "hello worldhello ");
    input.chord({VK_CONTROL, 'Z'});
    EXPECT_EQ(Text(edit), "hello world");
    input.chord({VK_SHIFT, VK_LEFT});
    input.chord({VK_CONTROL, 'X'});
    EXPECT_EQ(Text(edit), "hello worl");
    EXPECT_EQ(ClipText(), std::optional<std::string>("d"));
}

// The clipboard keys go through the field's own WM_CUT, WM_COPY and WM_PASTE, so a subclass that handles those
// messages sees the keyboard too; one that swallows them stops the keys.
TEST_F(StdControlTest, ClipboardKeysSendTheFieldItsClipboardMessages) {
    struct Case {
        BYTE modifier, key;
        UINT message;
        const char* textAfter; // with the message passed on to the field
    };
    const Case cases[] = {
        {VK_CONTROL, 'V', WM_PASTE, "aclip"}, {VK_SHIFT, VK_INSERT, WM_PASTE, "aclip"},
        {VK_CONTROL, 'X', WM_CUT, "a"},       {VK_SHIFT, VK_DELETE, WM_CUT, "a"},
        {VK_CONTROL, 'C', WM_COPY, "ab"},     {VK_CONTROL, VK_INSERT, WM_COPY, "ab"},
    };
    for (const bool passOn : {true, false}) {
        for (const Case& c : cases) {
            HWND edit = Child(kEditClass, "ab", ES_AUTOHSCROLL, {10, 10, 210, 30}, 1);
            std::vector<UINT> seen;
            const WNDPROC previous = WNDPROC(GetWindowLongPtr(edit, GWL_WNDPROC));
            const WNDPROC hook = MakeWndProc([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                if (m == WM_CUT || m == WM_COPY || m == WM_PASTE) {
                    seen.push_back(m);
                    if (!passOn) return 0;
                }
                return CallWindowProc(previous, h, m, w, l);
            });
            SetWindowLongPtr(edit, GWL_WNDPROC, static_cast<LONG_PTR>(hook));
            input.click(edit, {5, 5});
            SendMessage(edit, EM_SETSEL, 1, 2);
            PutClipText("clip");
            input.chord({c.modifier, c.key});
            EXPECT_EQ(seen, std::vector<UINT>{c.message}) << c.message << " " << int(c.key);
            EXPECT_EQ(Text(edit), passOn ? c.textAfter : "ab") << c.message << " " << int(c.key);
            EXPECT_EQ(ClipText(), std::optional<std::string>(passOn && c.message != WM_PASTE ? "b" : "clip"))
                << c.message << " " << int(c.key);
            SetWindowLongPtr(edit, GWL_WNDPROC, static_cast<LONG_PTR>(previous));
            FreeObjectInstance(hook);
            DestroyWindow(edit);
        }
    }
}

TEST_F(StdControlTest, PastingIntoASingleLineFieldKeepsTheFirstLine) {
    HWND edit = Child(kEditClass, "", ES_AUTOHSCROLL, {10, 10, 210, 30}, 1);
    PutClipText("first\r\nsecond");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), "first");
}

TEST_F(StdControlTest, InputStopsAtTheLimit) {
    HWND edit = Child(kEditClass, "", ES_AUTOHSCROLL, {10, 10, 110, 30}, 1);
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    input.click(edit, {5, 5});
    notes.clear();
    input.type("abcd");
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(notes.back(), "1 maxtext");
    // A paste is cut at the limit too, never inside a character.
    SetWindowText(edit, "");
    PutClipText("x\xc3\xa9\xc3\xa9");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), "x\xc3\xa9");
}

TEST_F(StdControlTest, FieldStylesFilterWhatIsTyped) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {ES_READONLY, "ab", ""},    {ES_NUMBER, "a1b2", "12"}, {ES_UPPERCASE, "aB", "AB"},
        {ES_LOWERCASE, "aB", "ab"}, {ES_PASSWORD, "pw", "pw"},
    };
    for (const Case& c : cases) {
        HWND edit = Child(kEditClass, "", ES_AUTOHSCROLL | c.style, {10, 10, 110, 30}, 1);
        input.click(edit, {5, 5});
        input.type(c.typed);
        EXPECT_EQ(Text(edit), c.expected) << c.style;
        DestroyWindow(edit);
    }
}

TEST_F(StdControlTest, PasswordFieldsGiveNothingToTheClipboard) {
    HWND edit = Child(kEditClass, "secret", ES_AUTOHSCROLL | ES_PASSWORD, {10, 10, 110, 30}, 1);
    PutClipText("before");
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_COPY, 0, 0);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(ClipText(), std::optional<std::string>("before"));
    EXPECT_EQ(Text(edit), "secret");
}

TEST_F(StdControlTest, AMultiLineFieldWrapsWordsAndBreaksLines) {
    // The test font is 6 pixels a character: 10 characters fit between the margins. The blank after "bbb" hangs at
    // the end of the first line.
    HWND edit = Child(kEditClass, "aaa bbb ccc ddd", ES_MULTILINE, {10, 10, 72, 110}, 1);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 8);
    input.click(edit, {1 + 6 * 2, 1});
    input.tap(VK_DOWN); // the same column on the next line
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(10, 10));
    SendMessage(edit, EM_SETSEL, 8, 8);
    input.type("\n");
    EXPECT_EQ(Text(edit), "aaa bbb \r\nccc ddd");
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 10, 0), 1);
    // Backspace takes the whole line break.
    input.tap(VK_BACK);
    EXPECT_EQ(Text(edit), "aaa bbb ccc ddd");
}

TEST_F(StdControlTest, ReplacingTheSelectionCanBeUndoneOnlyWhenAsked) {
    HWND edit = Child(kEditClass, "abc", ES_AUTOHSCROLL, {10, 10, 110, 30}, 1);
    SendMessage(edit, EM_SETSEL, 1, 2);
    SendMessage(edit, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("XY"));
    EXPECT_EQ(Text(edit), "aXYc");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), 1);
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "abc");
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Z"));
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), 0);
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 1);
}

// ---- mixed reading order -------------------------------------------------------------------------------------------

// A line of Latin, Hebrew and digits shows in the order of the bidirectional algorithm: the caret stands where the
// characters show, a click finds the character shown under it, and a selection may show as several bands. Positions
// are bytes (a Hebrew letter takes two); the test font gives each character 6 pixels.
class MixedEditTest : public StdControlTest {
protected:
    // "ab אבג 12" in a field that reads left to right shows "ab 12 גבא"; "אב 12" in one that reads right to left shows
    // "12 בא".
    static constexpr const char* kLeftToRight = "ab \u05D0\u05D1\u05D2 12";
    static constexpr const char* kRightToLeft = "\u05D0\u05D1 12";

    HWND Field(const char* text, bool readsRightToLeft) {
        HWND edit = Child(kEditClass, text, ES_AUTOHSCROLL, {10, 10, 210, 30}, 1);
        if (readsRightToLeft)
            SetWindowLongPtr(edit, GWL_EXSTYLE, GetWindowLongPtr(edit, GWL_EXSTYLE) | WS_EX_RTLREADING);
        SetFocus(edit);
        // Where the line starts: the caret before a plain first character.
        HWND plain = Child(kEditClass, "x", ES_AUTOHSCROLL, {10, 40, 210, 60}, 2);
        left_ = LOWORD(SendMessage(plain, EM_POSFROMCHAR, 0, 0));
        DestroyWindow(plain);
        return edit;
    }
    int left_ = 0;
};

TEST_F(MixedEditTest, TheCaretStandsOnTheTrailingSideOfTheCharacterBeforeIt) {
    struct Case {
        const char* text;
        bool readsRightToLeft;
        int pos;
        int x; // from the line's start
    };
    const Case cases[] = {
        {kLeftToRight, false, 0, 0},   // before "a"
        {kLeftToRight, false, 2, 12},  // after "b"
        {kLeftToRight, false, 5, 48},  // after the first Hebrew letter: at its left, the line's far end
        {kLeftToRight, false, 7, 42},  // after the second
        {kLeftToRight, false, 9, 36},  // after the third
        {kLeftToRight, false, 10, 30}, // after the blank inside the Hebrew run: at its left
        {kLeftToRight, false, 11, 24}, // after "1", which shows before "2"
        {kLeftToRight, false, 12, 30}, // at the end: after "2"
        {kRightToLeft, true, 0, 30},   // before the first letter: at its right, the line's right end
        {kRightToLeft, true, 2, 24},   {kRightToLeft, true, 4, 18}, {kRightToLeft, true, 6, 6}, // after "1"
        {kRightToLeft, true, 7, 12},
    };
    for (const Case& c : cases) {
        HWND edit = Field(c.text, c.readsRightToLeft);
        SendMessage(edit, EM_SETSEL, c.pos, c.pos);
        TPoint caret;
        ASSERT_TRUE(GetCaretPos(&caret));
        EXPECT_EQ(caret.X - left_, c.x) << c.text << " at " << c.pos;
        DestroyWindow(edit);
    }
}

TEST_F(MixedEditTest, AClickFindsTheCharacterShownUnderThePointer) {
    struct Case {
        const char* text;
        bool readsRightToLeft;
        int x; // from the line's start
        DWORD pos;
    };
    const Case cases[] = {
        {kLeftToRight, false, 4, 1},   // the right half of "a": after it
        {kLeftToRight, false, 49, 5},  // the left half of the first Hebrew letter: after it
        {kLeftToRight, false, 53, 3},  // its right half: before it
        {kLeftToRight, false, 40, 7},  // the right half of the third letter: before it
        {kLeftToRight, false, 19, 10}, // the left half of "1": before it
        {kLeftToRight, false, 29, 12}, // the right half of "2": after it
        {kLeftToRight, false, 150, 3}, // past the end: the right half of the last character shown
        {kRightToLeft, true, 28, 0},   // the right half of the first letter, at the right end
        {kRightToLeft, true, 13, 5},   // the left half of the blank: after it
        {kRightToLeft, true, 1, 5},    // the left half of "1": before it
    };
    for (const Case& c : cases) {
        HWND edit = Field(c.text, c.readsRightToLeft);
        input.click(edit, {left_ + c.x, 5});
        DWORD from = 0, to = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(to, c.pos) << c.text << " at x " << c.x;
        EXPECT_EQ(LOWORD(SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(left_ + c.x, 5))), c.pos) << c.text;
        DestroyWindow(edit);
    }
}

TEST_F(MixedEditTest, ASelectionShowsAsTheBandsOfTheCharactersItHolds) {
    HWND edit = Field(kLeftToRight, false);
    // "ab " and the first Hebrew letter: the left of the line and, apart, its right end. The field keeps showing
    // its selection without the focus, so that no caret stands in the picture.
    SetWindowLongPtr(edit, GWL_STYLE, GetWindowLongPtr(edit, GWL_STYLE) | ES_NOHIDESEL);
    SendMessage(edit, EM_SETSEL, 0, 5);
    SetFocus(parent);
    app.pump();
    gdi::Bitmap& surface = *app.surface(parent);
    const TRect field = WindowRect(edit), top = WindowRect(parent);
    const int x0 = field.Left - top.Left + left_, y0 = field.Top - top.Top + 1;
    gdi::testing::SaveTestPng(Enlarged(surface, 4), "EditMixedSelection");
    // One pixel row above the characters and one through them: 'H' the selection, 'W' text on it, 'K' text.
    EXPECT_PIXELS(surface, gdi::Rect(x0, y0 + 1, x0 + 56, y0 + 2),
                  ({{gdi::clHighlight, 'H'}, {gdi::clWhite, '.'}, {gdi::clBlack, 'K'}}),
                  "HHHHHHHHHHHHHHHHHH..............................HHHHHH..\n");
    EXPECT_PIXELS(surface, gdi::Rect(x0, y0 + 5, x0 + 56, y0 + 6),
                  ({{gdi::clHighlight, 'H'}, {gdi::clWhite, 'W'}, {gdi::clBlack, 'K'}}),
                  "HWWWWHHWWWWHHHHHHHWKKKKWWKKKKWWWWWWWWKKKKWWKKKKWHWWWWHWW\n");
}

// ---- buttons -------------------------------------------------------------------------------------------------------

TEST_F(StdControlTest, AButtonClicksWhenReleasedOverItOrWithTheSpaceBar) {
    HWND button = Child(kButtonClass, "OK", BS_PUSHBUTTON, {10, 10, 85, 35}, 200);
    input.click(button, {10, 10});
    EXPECT_EQ(notes, (Lines{"200 0"}));
    // Pressed, dragged away and released elsewhere: no click.
    input.moveTo(button, {10, 10});
    input.press();
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    input.moveTo(button, {200, 10});
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    input.release();
    input.tap(VK_SPACE);
    EXPECT_EQ(notes, (Lines{"200 0", "200 0"}));
}

TEST_F(StdControlTest, AutomaticButtonsChangeTheirCheckWhenClicked) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> checks; // after each of three clicks
    };
    const Case cases[] = {{BS_AUTOCHECKBOX, {1, 0, 1}},
                          {BS_AUTO3STATE, {1, 2, 0}},
                          {BS_CHECKBOX, {0, 0, 0}},
                          {BS_AUTORADIOBUTTON, {1, 1, 1}}};
    for (const Case& c : cases) {
        HWND button = Child(kButtonClass, "Box", c.style, {10, 10, 110, 27}, 201);
        std::vector<LRESULT> seen;
        for (int i = 0; i < 3; ++i) {
            input.click(button, {5, 5});
            seen.push_back(SendMessage(button, BM_GETCHECK, 0, 0));
        }
        EXPECT_EQ(seen, c.checks) << c.style;
        DestroyWindow(button);
    }
}

TEST_F(StdControlTest, RadioButtonsCheckOneAnotherAndReportAClickOnKeyboardFocus) {
    HWND a = Child(kButtonClass, "A", BS_AUTORADIOBUTTON, {10, 10, 110, 27}, 202);
    HWND b = Child(kButtonClass, "B", BS_AUTORADIOBUTTON, {10, 30, 110, 47}, 203);
    input.click(a, {5, 5});
    notes.clear();
    SetFocus(b); // as the arrow keys move it
    EXPECT_EQ(notes, (Lines{"203 0"}));
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// ---- list boxes ----------------------------------------------------------------------------------------------------

TEST_F(StdControlTest, AListBoxReportsOnlyWhatTheUserSelects) {
    HWND list = Child(kListBoxClass, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL, {10, 10, 110, 49}, 2);
    for (const char* s : {"pear", "Apple", "fig", "banana"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    std::vector<std::string> items;
    for (int i = 0; i < 4; ++i) {
        char buffer[16];
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        items.push_back(buffer);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(notes.empty());
    // Items are 13 high: the third row is item 2.
    input.click(list, {5, 30});
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    input.tap(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    input.type("b");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notes, (Lines{"2 4", "2 1", "2 1", "2 1"})); // LBN_SETFOCUS, then three selection changes
    // The fourth item needed scrolling: the list shows three.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
}

// Finding and selecting by the first letters ignores case in any script: the prefix is counted in characters, so a
// letter that folds to another number of bytes still matches. A typed letter beyond ASCII selects too.
TEST_F(StdControlTest, AListBoxFindsItemsByTheirFirstLettersInAnyCase) {
    HWND list = Child(kListBoxClass, "", LBS_NOTIFY | WS_VSCROLL, {10, 10, 110, 90}, 2);
    for (const char* s : {"Apple", "\xC3\x89lan", "\xC3\xA9lite", "Kelvin", "\xC5\xBFtar", "Zebra"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    struct Case {
        UINT msg;
        const char* text;
        int found;
    };
    const Case cases[] = {
        {LB_FINDSTRING, "\xC3\xA9", 1}, // é: Élan, listed before élite
        {LB_FINDSTRING, "\xC3\x89LI", 2},
        {LB_FINDSTRING,
         "\xE2\x84\xAA"
         "E",
         3},                      // the Kelvin sign finds Kelvin
        {LB_FINDSTRING, "st", 4}, // the long s folds to s
        {LB_FINDSTRING, "e", LB_ERR},
        {LB_FINDSTRINGEXACT, "\xC3\x89LITE", 2},
        {LB_FINDSTRINGEXACT, "\xC3\xA9l", LB_ERR},
        {LB_SELECTSTRING, "\xC3\xA9L", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(list, c.msg, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.text)), c.found)
            << c.text;
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // A typed É goes on from the current item to the next that begins with it.
    SendMessage(list, WM_CHAR, 0xC9, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(StdControlTest, AnExtendedSelectionGrowsWithShiftAndCtrl) {
    HWND list = Child(kListBoxClass, "", LBS_NOTIFY | LBS_EXTENDEDSEL, {10, 10, 110, 90}, 2);
    for (const char* s : {"a", "b", "c", "d", "e"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    input.click(list, {5, 5});
    input.keyDown(VK_SHIFT);
    input.click(list, {5, 44});
    input.keyUp(VK_SHIFT);
    input.keyDown(VK_CONTROL);
    input.click(list, {5, 57});
    input.keyUp(VK_CONTROL);
    int selected[5] = {};
    const auto n = SendMessage(list, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(selected));
    EXPECT_EQ(std::vector<int>(selected, selected + n), (std::vector<int>{0, 1, 2, 3, 4}));
}

// A finer wheel or a touch pad turns less than a notch at a time. In the other controls that scroll by the wheel the
// turns add up as in the lists (test_CheckLst.cpp): three thirds of a notch move a multi-line field three lines and a
// calendar a month, as one notch does, and a turn the other way starts afresh.
TEST_F(StdControlTest, TurnsOfTheWheelFinerThanANotchAddUp) {
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
    HWND edit = Child(kEditClass, lines.c_str(), ES_MULTILINE | WS_VSCROLL, {10, 10, 110, 90}, 1);
    HWND calendar = Child(kMonthCalClass, "", 0, {10, 100, 250, 230}, 3);
    SYSTEMTIME day;
    day.wYear = 2024, day.wMonth = 3, day.wDay = 14;
    SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
    const struct {
        const char* name;
        HWND hwnd;
        std::function<int()> place;
        std::vector<int> moved;
    } controls[] = {
        {"multi-line field",
         edit,
         [&] { return static_cast<int>(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); },
         {1, 2, 3, 4, 6, 6, 5, 4, 3}},
        {"calendar",
         calendar,
         [&] {
             SYSTEMTIME shown;
             SendMessage(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
             return shown.wYear * 12 + shown.wMonth;
         },
         {0, 0, 1, 1, 2, 2, 2, 2, 1}},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        input.moveTo(control.hwnd, {20, 20});
        const int start = control.place();
        std::vector<int> moved;
        for (int delta : {-40, -40, -40, -60, -60, 30, 30, 30, 30}) {
            input.wheel(delta);
            moved.push_back(control.place() - start);
        }
        EXPECT_EQ(moved, control.moved);
    }
}

// ---- combo boxes ---------------------------------------------------------------------------------------------------

class ComboTest : public StdControlTest {
protected:
    HWND MakeCombo(DWORD kind) {
        HWND combo = Child(kComboBoxClass, "", kind | CBS_HASSTRINGS, {10, 10, 130, 200}, 300);
        for (const char* s : {"one", "two", "three", "four"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        COMBOBOXINFO info;
        GetComboBoxInfo(combo, &info);
        list = info.hwndList;
        edit = info.hwndItem;
        return combo;
    }
    HWND list = nullptr;
    HWND edit = nullptr;
};

TEST_F(ComboTest, ADropDownComboBoxKeepsTheHeightOfItsField) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    EXPECT_EQ(WindowRect(combo).Height(), 13 + 8);
}

TEST_F(ComboTest, TheListDropsDownBelowAndAClickChoosesAnItem) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    input.click(combo, {20, 5});
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    EXPECT_TRUE(IsWindowVisible(list));
    const TRect below = WindowRect(list);
    EXPECT_EQ(below.Top, WindowRect(combo).Bottom);
    EXPECT_EQ(below.Height(), 4 * 13 + 2);
    // The list takes no activation and no focus.
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(GetFocus(), combo);
    // Hovering highlights; a click on the third item chooses it.
    input.moveTo(list, {10, 2 * 13 + 3});
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), -1);
    input.click(list, {10, 2 * 13 + 3});
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(combo), "three");
    EXPECT_EQ(notes, (Lines{"300 setfocus", "300 dropdown", "300 selendok", "300 closeup", "300 selchange"}));
}

TEST_F(ComboTest, AClickOutsideTheListClosesItWithoutAChoice) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    input.click(combo, {20, 5});
    input.moveTo(list, {10, 3});
    input.click(parent, {250, 200});
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notes, (Lines{"300 setfocus", "300 dropdown", "300 selendcancel", "300 closeup"}));
}

TEST_F(ComboTest, KeysChooseClosedAndDroppedDown) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    notes.clear();
    input.tap(VK_DOWN); // closed: a choice at once
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    input.tap(VK_F4);
    input.tap(VK_DOWN);
    input.tap(VK_DOWN);
    input.tap(VK_RETURN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    input.type("f"); // the first item from "f"
    EXPECT_EQ(Text(combo), "four");
    input.chord({VK_MENU, VK_DOWN});
    input.tap(VK_ESCAPE);
    EXPECT_EQ(notes, (Lines{"300 selchange", "300 dropdown", "300 selchange", "300 selchange", "300 selendok",
                            "300 closeup", "300 selchange", "300 dropdown", "300 selendcancel", "300 closeup"}));
}

// A closed drop-down combo box with the focus (in its edit part, when it has one) steps its selection an item a notch
// of the wheel turned over it, each step a choice reported as Up and Down report theirs, finer turns adding up and a
// turn back dropping what was left; it stays at the last item. A box without the focus, a turn with Ctrl or Shift
// held, and a simple combo box leave the wheel to the parent.
TEST_F(ComboTest, TheWheelStepsAFocusedClosedBoxAndOtherwiseGoesToTheParent) {
    struct Case {
        const char* what;
        DWORD kind;
        bool focused;
        BYTE held;
        std::vector<int> deltas;
        std::vector<int> selections; // after each turn
        bool parentHears;
    };
    const Case cases[] = {
        {"drop-down list", CBS_DROPDOWNLIST, true, 0, {-120, -120, 120, -240, -120}, {2, 3, 2, 3, 3}, false},
        {"finer turns", CBS_DROPDOWNLIST, true, 0, {-40, -40, -40, -60, 60, 40}, {1, 1, 2, 2, 2, 2}, false},
        {"edit part", CBS_DROPDOWN, true, 0, {-120, 120, 120}, {2, 1, 0}, false},
        {"without the focus", CBS_DROPDOWNLIST, false, 0, {-120}, {1}, true},
        {"Ctrl held", CBS_DROPDOWNLIST, true, VK_CONTROL, {-120}, {1}, true},
        {"Shift held", CBS_DROPDOWN, true, VK_SHIFT, {-120}, {1}, true},
        {"simple", CBS_SIMPLE, true, 0, {-120}, {1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND combo = MakeCombo(c.kind);
        SendMessage(combo, CB_SETCURSEL, 1, 0);
        SetFocus(c.focused ? combo : parent);
        input.moveTo(combo, {20, 5});
        if (c.held) input.keyDown(c.held);
        notes.clear();
        spy.clear();
        std::vector<int> selections;
        Lines changes;
        int last = 1;
        for (int delta : c.deltas) {
            input.wheel(delta);
            const auto now = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
            selections.push_back(now);
            if (now != last) changes.push_back("300 selchange");
            last = now;
        }
        if (c.held) input.keyUp(c.held);
        EXPECT_EQ(selections, c.selections);
        EXPECT_EQ(notes, changes) << "a change reported at each step";
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0) << "the list stays closed";
        if (c.kind == CBS_DROPDOWN) {
            EXPECT_EQ(Text(edit), Text(combo)) << "the edit part shows the selection";
        }
        const Lines heard = spy.lines({WM_MOUSEWHEEL});
        EXPECT_EQ(
            std::count_if(heard.begin(), heard.end(),
                          [](const std::string& l) { return l.find("parent WM_MOUSEWHEEL") != std::string::npos; }) > 0,
            c.parentHears)
            << ::testing::PrintToString(heard);
        DestroyWindow(combo);
    }
}

TEST_F(ComboTest, TheEditPartReportsTypingAndTakesTheChosenText) {
    HWND combo = MakeCombo(CBS_DROPDOWN);
    ASSERT_NE(edit, combo);
    input.click(edit, {3, 3});
    notes.clear();
    input.type("x");
    EXPECT_EQ(notes, (Lines{"300 editupdate", "300 editchange"}));
    input.tap(VK_DOWN);
    EXPECT_EQ(Text(combo), "one");
    EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), MAKELRESULT(0, 3));
    // Setting the text from code reports nothing.
    notes.clear();
    SetWindowText(combo, "typed");
    EXPECT_EQ(Text(edit), "typed");
    EXPECT_TRUE(notes.empty());
}

TEST_F(ComboTest, TheListGoesAboveWhenTheScreenHasNoRoomBelow) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SetWindowPos(parent, nullptr, 0, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    EXPECT_EQ(WindowRect(list).Bottom, WindowRect(combo).Top);
    SendMessage(combo, CB_SHOWDROPDOWN, 0, 0);
}

TEST_F(ComboTest, ManyItemsGoInAtOnceWithTheListNotRedrawnForEach) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    const auto scrollMax = [&] {
        SCROLLINFO info{};
        info.fMask = SIF_RANGE;
        GetScrollInfo(list, SB_VERT, &info);
        return info.nMax;
    };
    ASSERT_EQ(scrollMax(), 3);
    // Room for 500 more, or none at all for more than memory holds: the items stay as they are.
    EXPECT_GE(SendMessage(combo, CB_INITSTORAGE, 500, 500 * 8), 504);
    EXPECT_EQ(SendMessage(combo, CB_INITSTORAGE, static_cast<WPARAM>(PTRDIFF_MAX), 0), CB_ERRSPACE);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);

    // With redrawing off the list takes the items without following them on its scroll bar; on again, it does.
    SendMessage(combo, WM_SETREDRAW, 0, 0);
    for (int i = 0; i < 500; ++i) {
        const std::string item = "item " + std::to_string(i);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    EXPECT_EQ(scrollMax(), 3);
    SendMessage(combo, WM_SETREDRAW, 1, 0);
    EXPECT_EQ(scrollMax(), 503);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 504);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("last"));
    EXPECT_EQ(scrollMax(), 504);
}

// Many items in one message end as the same items one at a time would: texts, order, selection, caret, anchor, top,
// item heights and scroll bar, and the same messages to the parent (an owner-drawn list is asked each item's height,
// in order, with the item already counted), whatever the list's style and what it held before.
TEST_F(StdControlTest, ManyItemsInOneMessageEndAsAddedOneAtATime) {
    const std::vector<std::string> items{"kiwi", "Apple", "fig", "apple", "date", "", "pear", "lime", "plum", "fig"};
    Lines heard;
    HWND list = nullptr;
    HWND owner = MakeHandled("owner",
                             [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                 if (m == WM_MEASUREITEM) {
                                     auto& mis = *reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
                                     mis.itemHeight = 10 + mis.itemID % 3;
                                     heard.push_back("measure " + std::to_string(mis.itemID) + " of " +
                                                     std::to_string(SendMessage(list, LB_GETCOUNT, 0, 0)));
                                     return 1;
                                 }
                                 if (m == WM_COMMAND) heard.push_back("command " + std::to_string(HIWORD(wp)));
                                 return DefWindowProc(h, m, wp, lp);
                             },
                             WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 240});
    const auto state = [&] {
        Lines s;
        const auto n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)), '\0');
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            s.push_back(text + " h" + std::to_string(SendMessage(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0)) +
                        " s" + std::to_string(SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0)));
        }
        SCROLLINFO info{};
        info.fMask = SIF_ALL;
        GetScrollInfo(list, SB_VERT, &info);
        s.push_back("count " + std::to_string(n) + " cur " + std::to_string(SendMessage(list, LB_GETCURSEL, 0, 0)) +
                    " caret " + std::to_string(SendMessage(list, LB_GETCARETINDEX, 0, 0)) + " anchor " +
                    std::to_string(SendMessage(list, LB_GETANCHORINDEX, 0, 0)) + " top " +
                    std::to_string(SendMessage(list, LB_GETTOPINDEX, 0, 0)) + " scroll " + std::to_string(info.nMax) +
                    "/" + std::to_string(info.nPage) + "/" + std::to_string(info.nPos));
        return s;
    };
    struct Case {
        const char* name;
        DWORD style;
        int before;   // items the list holds first
        int selected; // selected among them (or -1)
        bool redraw;
    };
    const Case cases[] = {
        {"empty", 0, 0, -1, true},
        {"selection kept", 0, 3, 2, true},
        {"redraw off", 0, 4, 3, false},
        {"sorted", LBS_SORT, 3, 1, true},
        {"owner-drawn, variable", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 2, 1, true},
        {"owner-drawn, fixed", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 2, 0, true},
        {"extended selection", LBS_EXTENDEDSEL, 3, 2, true},
    };
    int id = 400;
    for (const Case& c : cases) {
        Lines one, many;
        for (const bool bulk : {false, true}) {
            list =
                CreateWindowEx(0, kListBoxClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | c.style, 10, 10,
                               120, 60, owner, reinterpret_cast<HMENU>(static_cast<intptr_t>(++id)), nullptr, nullptr);
            for (int k = 0; k < c.before; ++k) {
                const std::string item = "z" + std::to_string(k);
                SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            }
            if (c.selected >= 0) {
                if (c.style & LBS_EXTENDEDSEL)
                    SendMessage(list, LB_SETSEL, 1, c.selected);
                else
                    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
                SendMessage(list, LB_SETCARETINDEX, static_cast<WPARAM>(c.selected), 0);
                SendMessage(list, LB_SETANCHORINDEX, static_cast<WPARAM>(c.selected), 0);
            }
            if (!c.redraw) SendMessage(list, WM_SETREDRAW, 0, 0);
            heard.clear();
            if (bulk) {
                EXPECT_EQ(SendMessage(list, LB_ADDSTRINGS, items.size(), reinterpret_cast<LPARAM>(items.data())),
                          c.before + static_cast<int>(items.size()))
                    << c.name;
            } else {
                for (const std::string& item : items)
                    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            }
            Lines& seen = bulk ? many : one;
            seen = heard;
            if (!c.redraw) SendMessage(list, WM_SETREDRAW, 1, 0);
            const Lines s = state();
            seen.insert(seen.end(), s.begin(), s.end());
            DestroyWindow(list);
        }
        EXPECT_EQ(many, one) << c.name;
        EXPECT_EQ(one.back().substr(0, 8), "count " + std::to_string(c.before + 10)) << c.name;
    }
}

TEST_F(ComboTest, ManyItemsInOneMessageEndAsAddedOneAtATime) {
    const std::vector<std::string> items{"five", "six", "seven"};
    Lines one, many;
    for (const bool bulk : {false, true}) {
        HWND combo = MakeCombo(CBS_DROPDOWNLIST);
        SendMessage(combo, CB_SETCURSEL, 2, 0);
        notes.clear();
        if (bulk)
            EXPECT_EQ(SendMessage(combo, CB_ADDSTRINGS, items.size(), reinterpret_cast<LPARAM>(items.data())), 7);
        else
            for (const std::string& item : items)
                SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        Lines& seen = bulk ? many : one;
        seen = notes;
        const auto n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[16] = {};
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            seen.push_back(text);
        }
        seen.push_back(std::to_string(SendMessage(combo, CB_GETCURSEL, 0, 0)) + " " + Text(combo));
        DestroyWindow(combo);
    }
    EXPECT_EQ(many, one);
    EXPECT_EQ(one.back(), "2 three");
}

TEST_F(ComboTest, DestroyingADroppedDownComboBoxTakesItsListAlong) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    DestroyWindow(combo);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
} // namespace wm_test
