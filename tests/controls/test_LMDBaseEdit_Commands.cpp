// The edit engine's commands through the window layer's input: the key table (moves with and without Shift, words,
// Home and End, Backspace and Delete, Insert toggling overwrite mode, Escape, Ctrl+A and the clipboard keys), the
// clipboard round trip, the mouse (caret placement, drag selection with auto-scroll, moving a selection by dragging
// it, word selection by double-click), the built-in right-button menu, search and replace with their prompts, and
// the edit messages.
#include "EditTestSupport.h"

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <functional>

namespace bases_test {
namespace {

using EditCommandTest = EditTest;
using wm::VK_BACK, wm::VK_CONTROL, wm::VK_DELETE, wm::VK_END, wm::VK_ESCAPE, wm::VK_HOME, wm::VK_INSERT, wm::VK_LEFT,
    wm::VK_RIGHT, wm::VK_SHIFT, wm::VK_UP;

// Each case starts from a text with the caret at a position, runs its keys on the focused edit and expects the
// state "text|caret|selStart|selLength".
TEST_F(EditCommandTest, TheKeyTable) {
    // Positions count from 1: 1 stands before the first character and length plus 1 after the
    // last, so in "ab\r\ncd" 3 is before the line break and 5 after it. Without a selection
    // selStart normally equals the caret.
    struct Case {
        const char* what;
        const char* text;
        int caret;
        std::function<void(EditTest&)> keys;
        const char* state;
    };
    // The keys are copied into a vector because the array behind an initializer_list dies with the
    // call, while the returned function runs later, in the loop over the cases.
    auto taps = [](std::initializer_list<wm::BYTE> list) {
        return [keys = std::vector<wm::BYTE>(list)](EditTest& t) {
            for (wm::BYTE k : keys) t.Tap(k);
        };
    };
    // Each repetition is a chord of its own, with Shift pressed and released again, so a selection
    // has to survive Shift coming up between two steps.
    auto shifted = [](wm::BYTE key, int times) {
        return [key, times](EditTest& t) {
            for (int i = 0; i < times; ++i) t.Chord({VK_SHIFT, key});
        };
    };
    auto ctrl = [](wm::BYTE key) { return [key](EditTest& t) { t.Chord({VK_CONTROL, key}); }; };
    const Case cases[] = {
        {"Shift+Right three times", "abcde", 1, shifted(VK_RIGHT, 3), "abcde|4|1|3"},
        {"then Shift+Left shrinks", "abcde", 1,
         [&](EditTest& t) {
             // The anchor stays at 1 while the caret goes to 4 and back to 3, which leaves two
             // characters selected.
             shifted(VK_RIGHT, 3)(t);
             shifted(VK_LEFT, 1)(t);
         },
         "abcde|3|1|2"},
        {"Right without Shift at the end drops the selection", "abc", 1,
         [&](EditTest& t) {
             // The caret is already at 4, the end, so Right has nowhere to go. It still drops the
             // selection, but selStart keeps its 1 instead of following the caret.
             shifted(VK_RIGHT, 3)(t);
             t.Tap(VK_RIGHT);
         },
         "abc|4|1|0"},
        {"Left at the start does nothing", "abc", 1, taps({VK_LEFT}), "abc|1|1|0"},
        {"Up and Down are not the engine's", "abc", 2, taps({VK_UP}), "abc|2|2|0"},
        {"Ctrl+Right stops before the blank", "ab cd", 1, ctrl(VK_RIGHT), "ab cd|3|3|0"},
        {"Ctrl+Right twice reaches the end", "ab cd", 1,
         [&](EditTest& t) {
             // The first step goes from 1 to 3, before the blank; the second passes the blank and
             // "cd" together and ends at 6.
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
        {"Backspace deletes a selection only", "abcd", 2,
         [&](EditTest& t) {
             // "bc" is selected from 2 to 4. Backspace removes these two and leaves the "a" before
             // them alone.
             shifted(VK_RIGHT, 2)(t);
             t.Tap(VK_BACK);
         },
         "ad|2|2|0"},
        {"Delete", "abc", 2, taps({VK_DELETE}), "ac|2|2|0"},
        {"Delete at the end", "abc", 4, taps({VK_DELETE}), "abc|4|4|0"},
        {"Delete takes a line break whole", "ab\r\ncd", 3, taps({VK_DELETE}), "abcd|3|3|0"},
        {"Escape drops the selection", "abc", 1,
         [&](EditTest& t) {
             // Escape sets just the length to 0: the caret keeps its 3 and selStart its 1.
             shifted(VK_RIGHT, 2)(t);
             t.Tap(VK_ESCAPE);
         },
         "abc|3|1|0"},
        {"Insert toggles overwrite", "abc", 1,
         [](EditTest& t) {
             // In overwrite mode x and y take the places of a and b. After the second Insert z
             // goes in before c, giving "xyzc" with the caret at 4.
             t.Tap(VK_INSERT);
             t.Type("xy");
             t.Tap(VK_INSERT);
             t.Type("z");
         },
         "xyzc|4|4|0"},
        {"a capital typed with Shift over a selection replaces it", "abc", 1,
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
        // The caret is placed after SetText, because setting a new text puts it back to 1.
        a->SetCursorPos(c.caret);
        c.keys(*this);
        EXPECT_EQ(State(a), c.state);
        // The edit mode belongs to the application object and not to one edit, so it would outlive
        // the case; without this reset a case that left overwrite on would change the ones after
        // it.
        LMDApplication->SetEditMode({emInsert});
    }
}

TEST_F(EditCommandTest, DeleteAtTheEndStillCountsAsAChange) {
    ShowEdits();
    a->SetText("ab");
    Focus(a);
    Tap(VK_END);
    // The log is emptied after End, so what is compared below comes from Delete alone. Nothing
    // stands behind the caret at 3, yet the modified, at and change events fire.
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
    // Moving the caret drops the three-character selection. If it stayed, the length below would
    // be 3 whether or not the second Ctrl+A was stopped.
    a->SetCursorPos(1);
    // The key comes by reference, and a handler that sets it to 0 swallows it before the edit acts
    // on it.
    a->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        if (key == 'A') key = 0;
    };
    Chord({VK_CONTROL, 'A'});
    EXPECT_EQ(a->SelLength(), 0);
}

TEST_F(EditCommandTest, TheClipboardKeysRoundTripThroughTheWindowLayer) {
    ShowEdits();
    a->SetText("hello world");
    Focus(a);
    // "hello " has six characters, so 7 is before the w and Shift+End selects exactly "world".
    a->SetCursorPos(7);
    Chord({VK_SHIFT, VK_END});
    Chord({VK_CONTROL, 'C'});
    EXPECT_EQ(Clipboard()->AsText(), "world");
    // Copying leaves the selection standing, so Ctrl+X has the same word to cut.
    Chord({VK_CONTROL, 'X'});
    EXPECT_EQ(a->GetText(), "hello ");
    Chord({VK_CONTROL, 'V'});
    // Shift+Insert is the second paste key. Pasting does not use up the clipboard, so the word
    // goes in twice: 6 + 5 + 5 characters and the caret at 17.
    Chord({VK_SHIFT, VK_INSERT});
    EXPECT_EQ(State(a), "hello worldworld|17|17|0");
    Chord({VK_SHIFT, VK_LEFT});
    // Ctrl+Insert copies and Shift+Delete cuts, the older pair of clipboard keys, both working on
    // the last "d".
    Chord({VK_CONTROL, VK_INSERT});
    EXPECT_EQ(Clipboard()->AsText(), "d");
    Chord({VK_SHIFT, VK_DELETE});
    EXPECT_EQ(a->GetText(), "hello worldworl");
    // Another program's text, with a character of several bytes.
    Clipboard()->SetAsText("\u00FCber");
    Tap(VK_HOME);
    Chord({VK_CONTROL, 'V'});
    // The caret counts characters: four were pasted at 1, so it is at 5, although the first of
    // them takes two bytes in UTF-8.
    EXPECT_EQ(State(a), "\u00FCberhello worldworl|5|5|0");
    // One undo takes back the whole paste, not one character of it.
    a->Undo();
    EXPECT_EQ(a->GetText(), "hello worldworl");
}

TEST_F(EditCommandTest, AClickPlacesTheCaretAndADragSelects) {
    ShowEdits();
    a->SetText("abcdef");
    input.click(a->Handle(), CharPoint(3));
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(State(a), "abcdef|3|3|0") << "the middle of c: before it";
    app.advance(1000); // no double-click
    // One pixel right of the middle of c is enough to choose the gap after it, so the caret is 4
    // and not 3.
    input.click(a->Handle(), {CharPoint(3).X + 1, 8});
    EXPECT_EQ(State(a), "abcdef|4|4|0") << "right of the middle: after it";
    app.advance(1000);
    input.click(a->Handle(), {90, 8});
    EXPECT_EQ(State(a), "abcdef|7|7|0") << "right of the text: the end";
    app.advance(1000);
    // Both ends fall on the middle of a character and count as before it: the anchor is 2, the
    // caret 5, and b, c and d are selected.
    input.drag(input.screenPoint(a->Handle(), CharPoint(2)), input.screenPoint(a->Handle(), CharPoint(5)), 3);
    EXPECT_EQ(State(a), "abcdef|5|2|3");
    app.advance(1000);
    // The anchor is 6 and the caret ends at 1. selStart is the lower end whichever way the mouse
    // went, so it equals the caret here.
    input.drag(input.screenPoint(a->Handle(), CharPoint(6)), input.screenPoint(a->Handle(), {0, 8}), 2);
    EXPECT_EQ(State(a), "abcdef|1|1|5") << "dragged to the left";
}

// A mouse held right of the edit keeps extending the selection every 200 ms, the text scrolling under it.
TEST_F(EditCommandTest, AMouseHeldBesideTheTextAutoScrolls) {
    ShowEdits();
    // Forty characters are wider than the edit, so the end can be reached only by scrolling.
    a->SetText(std::string(40, 'x'));
    input.moveTo(a->Handle(), CharPoint(2));
    input.press();
    input.moveTo(a->Handle(), {130, 8});
    const int first = a->CursorPos();
    EXPECT_GT(first, 2);
    EXPECT_LT(first, 41);
    // The mouse does not move here; the passing of one 200 ms interval alone has to carry the
    // caret on.
    app.advance(200);
    EXPECT_GT(a->CursorPos(), first);
    app.advance(2000);
    // The caret stops at 41, after the last character, and the anchor is still 2 from the press:
    // 41 - 2 = 39 selected.
    EXPECT_EQ(State(a), std::string(40, 'x') + "|41|2|39");
    EXPECT_GT(a->ScrollOffset(), 0);
    input.release();
    const int offset = a->ScrollOffset();
    app.advance(1000);
    EXPECT_EQ(a->ScrollOffset(), offset) << "the timer goes with the button";
}

TEST_F(EditCommandTest, DraggingASelectionMovesItAndReleasingInsideCollapsesIt) {
    ShowEdits();
    a->SetText("ab cd ef");
    // The word "cd" takes 4 and 5. The caret stays at 5, where the click put it, and does not jump
    // to an end of the word.
    input.doubleClick(a->Handle(), CharPoint(5));
    EXPECT_EQ(State(a), "ab cd ef|5|4|2") << "a double-click selects the word";
    app.advance(1000);
    // A drag that begins inside the selection moves it. With "cd" taken out, "ab  ef" has six
    // characters, so the drop beyond the text inserts at 7, and the caret stays in front of the
    // moved word.
    input.drag(input.screenPoint(a->Handle(), CharPoint(5)), input.screenPoint(a->Handle(), {70, 8}), 4);
    EXPECT_EQ(State(a), "ab  efcd|7|7|0");
    // The first undo takes out the inserted "cd", the second puts back the removed one.
    a->Undo();
    EXPECT_EQ(a->GetText(), "ab  ef");
    a->Undo();
    EXPECT_EQ(a->GetText(), "ab cd ef") << "a move is two steps";
    a->SetSelStart(4);
    a->SetSelLength(2);
    app.advance(1000);
    // Pressing and releasing at the same point inside the selection moves nothing; the selection
    // collapses to a caret at that point, 5.
    input.drag(input.screenPoint(a->Handle(), CharPoint(5)), input.screenPoint(a->Handle(), CharPoint(5)), 1);
    EXPECT_EQ(State(a), "ab cd ef|5|5|0");
    // Moved to the front of the text.
    a->SetSelStart(4);
    a->SetSelLength(2);
    app.advance(1000);
    // Dropped at the front, "cd" goes in at 1, and again the caret stands before it.
    input.drag(input.screenPoint(a->Handle(), CharPoint(5)), input.screenPoint(a->Handle(), {0, 8}), 3);
    EXPECT_EQ(State(a), "cdab  ef|1|1|0");
}

TEST_F(EditCommandTest, TheBuiltInMenuItemsAndTheirStates) {
    struct Case {
        const char* what;
        std::function<void(EditTest&)> setup;
        const char* states; // per item: + enabled, - disabled, | separator
    };
    // The states read Undo, then Cut, Copy, Paste and Delete, then Select all. So "-|-+-+|+" is a
    // read-only edit with a selection: Copy, Delete and Select all are enabled, Undo, Cut and
    // Paste are not.
    const Case cases[] = {
        {"an empty read-only edit",
         [](EditTest& t) {
             t.a->SetReadOnly(true);
             // With text on the clipboard, the disabled Paste must come from the edit being
             // read-only and not from having nothing to paste.
             Clipboard()->SetAsText("x");
         },
         "-|----|-"},
        {"a selection, clipboard text and a step to undo",
         [](EditTest& t) {
             t.Focus(t.a);
             // The text is typed and not set, because typing records a step to undo; the cases
             // that use SetText expect Undo disabled.
             t.Type("abc");
             t.a->SelectAll();
             Clipboard()->SetAsText("x");
         },
         "+|++++|+"},
        {"read-only with a selection",
         [](EditTest& t) {
             t.a->SetText("abc");
             t.a->SelectAll();
             t.a->SetReadOnly(true);
             Clipboard()->SetAsText("x");
         },
         "-|-+-+|+"},
        {"no selection and an empty clipboard",
         [](EditTest& t) {
             t.a->SetText("abc");
             // The clipboard is shared by the cases, and the text left by the one before would
             // enable Paste.
             Clipboard()->Clear();
         },
         "-|----|+"},
        {"a selection in an edit that takes no typing",
         [](EditTest& t) {
             t.a->SetText("abc");
             t.a->SelectAll();
             t.a->SetEditable(false);
             Clipboard()->SetAsText("x");
         },
         "-|-+--|+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowEdits();
        c.setup(*this);
        // The caller owns the menu that MakeEditMenu returns, so each round frees its own.
        std::unique_ptr<TPopupMenu> menu(a->MakeEditMenu());
        std::string captions, states;
        for (int i = 0; i < menu->Items()->Count(); ++i) {
            TMenuItem* item = menu->Items()->Items(i);
            captions += item->Caption() + ";";
            states += item->IsLine() ? '|' : item->Enabled() ? '+' : '-';
        }
        EXPECT_EQ(captions, "&Undo;-;&Cut;&Copy;&Paste;&Delete;-;Select all;");
        EXPECT_EQ(states, c.states);
    }
}

TEST_F(EditCommandTest, ARightClickShowsTheBuiltInMenuAndRunsTheChosenItem) {
    ShowEdits();
    a->SetText("abc");
    Focus(a);
    a->SelectAll();
    bool chosen = false;
    // The menu has to be answered while it is open, so the key is sent from the idle handler,
    // which runs while the click below is being processed.
    app.backend().SetIdleHandler([&] {
        // Once the menu is up: its access key.
        bool shown = false;
        // Every window of the class is looked at, since the first one found may be hidden.
        for (wm::HWND h = wm::FindWindow("MenuDropDown", nullptr); h;
             h = wm::FindWindowEx(nullptr, h, "MenuDropDown", nullptr))
            shown = shown || wm::IsWindowVisible(h);
        // The flag lets the key go out once; the handler can be called again before the menu has
        // closed.
        if (chosen || !shown) return false;
        chosen = true;
        wm::KeyInput('D', true, "d");
        wm::KeyInput('D', false);
        return true;
    });
    // The right click keeps the selection, so Delete has "abc" to remove and not nothing.
    input.click(a->Handle(), CharPoint(2), wm::testing::Button::Right);
    // The handler refers to the local flag and must be taken out before this function ends.
    app.backend().SetIdleHandler(nullptr);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(a->GetText(), "") << "the access key of Delete";
    a->Undo();
    EXPECT_EQ(a->GetText(), "abc");
}

// Answers the prompts from a script and records the questions.
class ScriptedPrompts : public LMDEditPrompts {
public:
    // Installing the script hands back the prompts in force until then. The destructor puts them
    // back, so a test that stops early leaves no dangling pointer behind.
    ScriptedPrompts() : previous_(LMDSetEditPrompts(this)) {}
    ~ScriptedPrompts() override { LMDSetEditPrompts(previous_); }
    // Answering false declines the restart, so a search that reaches an end gives up and reports
    // failure.
    bool Restart(TWinControl*, const std::string& Text) override {
        Asked.push_back(Text);
        return false;
    }
    TLMDReplaceAnswer ConfirmReplace(TWinControl*, bool WithAll) override {
        Asked.push_back(WithAll ? "replace? (all)" : "replace?");
        // A question beyond the script gets Cancel, which ends the replacing instead of letting it
        // run on.
        if (Answers.empty()) return TLMDReplaceAnswer::Cancel;
        const TLMDReplaceAnswer a = Answers.front();
        Answers.erase(Answers.begin());
        return a;
    }
    std::vector<std::string> Asked;
    std::vector<TLMDReplaceAnswer> Answers;

private:
    LMDEditPrompts* previous_;
};

TEST_F(EditCommandTest, SearchFindsDownAndUpAndAsksToRestartAtAnEnd) {
    ShowEdits();
    ScriptedPrompts prompts;
    // The matches start at 1, 8 (inside "concat") and 12. In the calls below the two flags after
    // the start point are case-sensitive and whole-word.
    a->SetText("cat concat cat");
    EXPECT_TRUE(a->Search("CAT", stTop, false, false, sdDown));
    EXPECT_EQ(State(a), "cat concat cat|4|1|3");
    // The match before left the caret behind it, at 4, so searching from the caret goes on to the
    // next one and does not find the same again.
    EXPECT_TRUE(a->Search("cat", stCursor, false, false, sdDown));
    EXPECT_EQ(State(a), "cat concat cat|11|8|3") << "inside a word without whole-word";
    EXPECT_TRUE(a->Search("cat", stCursor, true, false, sdDown));
    EXPECT_EQ(State(a), "cat concat cat|15|12|3") << "a pattern that ends the text";
    EXPECT_FALSE(a->Search("cat", stCursor, true, false, sdDown));
    EXPECT_EQ(prompts.Asked, (Lines{"At bottom ... restart from top?"}));
    EXPECT_FALSE(a->Search("CAT", stTop, true, false, sdDown)) << "case-sensitive";
    EXPECT_TRUE(a->Search("cat", stBottom, false, true, sdUp));
    EXPECT_EQ(a->SelStart(), 12);
    EXPECT_TRUE(a->Search("cat", stCursor, false, true, sdUp));
    EXPECT_EQ(a->SelStart(), 1) << "concat is no whole word";
    // Emptied so that the list holds just the question of the search that follows.
    prompts.Asked.clear();
    EXPECT_FALSE(a->Search("cat", stCursor, false, true, sdUp));
    EXPECT_EQ(prompts.Asked, (Lines{"At top ... restart from bottom?"}));
    // A whole word must end before a delimiter near the end of the text too.
    a->SetText("cat concats");
    EXPECT_FALSE(a->Search("cat", stCursor, false, true, sdDown) && a->SelStart() == 9);
    EXPECT_FALSE(a->Search("", stTop, false, false, sdDown));
}

TEST_F(EditCommandTest, SearchAndReplaceWithAndWithoutConfirmation) {
    ShowEdits();
    ScriptedPrompts prompts;
    a->SetText("a-b-a-b");
    // The last two flags are confirm and replace-all. Searching the inserted "aa" again would find
    // another "a" each time and not come to an end.
    EXPECT_TRUE(a->SearchAndReplace("a", "aa", stTop, false, false, sdDown, false, true));
    EXPECT_EQ(a->GetText(), "aa-b-aa-b") << "the new text is not searched again";
    a->SetText("ab ab");
    // Upwards the search goes on before the inserted text, so the "ab" inside "abab" is not
    // replaced either.
    EXPECT_TRUE(a->SearchAndReplace("ab", "abab", stBottom, false, false, sdUp, false, true));
    EXPECT_EQ(a->GetText(), "abab abab");
    a->SetText("x x x");
    prompts.Asked.clear();
    prompts.Answers = {TLMDReplaceAnswer::Yes, TLMDReplaceAnswer::No, TLMDReplaceAnswer::Yes};
    EXPECT_TRUE(a->SearchAndReplace("x", "y", stTop, false, false, sdDown, true, true));
    EXPECT_EQ(a->GetText(), "y x y");
    // Three matches give three questions, and the fourth is the restart at the bottom. It is
    // declined, yet the call returns true because something was replaced.
    EXPECT_EQ(prompts.Asked, (Lines{"replace?", "replace?", "replace?", "At bottom ... restart from top?"}));
    prompts.Answers = {TLMDReplaceAnswer::Cancel};
    EXPECT_FALSE(a->SearchAndReplace("x", "z", stTop, false, false, sdDown, true, false));
    EXPECT_EQ(a->GetText(), "y x y");
    prompts.Answers = {TLMDReplaceAnswer::Yes};
    EXPECT_TRUE(a->SearchAndReplace("y", "z", stTop, false, false, sdDown, true, false));
    EXPECT_EQ(a->GetText(), "z x y") << "without replace-all only the first match";
    a->SetReadOnly(true);
    EXPECT_FALSE(a->SearchAndReplace("x", "q", stTop, false, false, sdDown, false, true));
}

TEST_F(EditCommandTest, TheDefaultReplacePromptOffersAllWithoutReplaceAll) {
    ShowEdits();
    a->SetText("x x x");
    // All leaves this match and goes on through every later one, asking about each (now without All).
    for (int answer : {wm::IDALL, wm::IDYES, wm::IDYES}) app.backend().ExpectMessageBox(answer, "Replace?");
    // The first box and the two later matches use up three answers; this one declines the restart
    // and ends the run.
    app.backend().ExpectMessageBox(wm::IDNO, "restart");
    EXPECT_TRUE(a->SearchAndReplace("x", "y", stTop, false, false, sdDown, true, false));
    EXPECT_EQ(a->GetText(), "x y y");
    const auto& shown = app.backend().Shown();
    // This one is an assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].Caption, "Replace?");
    EXPECT_EQ(shown[0].Answers, (std::vector<int>{wm::IDYES, wm::IDNO, wm::IDCANCEL, wm::IDALL}));
    EXPECT_EQ(shown[1].Answers, (std::vector<int>{wm::IDYES, wm::IDNO, wm::IDCANCEL}));
}

TEST_F(EditCommandTest, TheEditMessages) {
    ShowEdits();
    const wm::HWND h = a->Handle();
    a->SetText("hello");
    // The messages count from 0, the edit's own methods from 1. An end of -1 means the end of the
    // text, so 0 and -1 select everything.
    wm::SendMessage(h, wm::EM_SETSEL, 0, static_cast<wm::LPARAM>(-1));
    wm::DWORD start = 99, end = 99;
    const wm::LRESULT sel =
        wm::SendMessage(h, wm::EM_GETSEL, reinterpret_cast<wm::WPARAM>(&start), reinterpret_cast<wm::LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    // The result packs the start into the low word and the end into the high word: 0 and 5 give 5
    // << 16.
    EXPECT_EQ(sel, 5 << 16);
    // A start of -1 removes the selection.
    wm::SendMessage(h, wm::EM_SETSEL, static_cast<wm::WPARAM>(-1), 0);
    EXPECT_EQ(a->SelLength(), 0);
    // The end is exclusive: 1 to 3 covers the characters at 1 and 2, "el".
    wm::SendMessage(h, wm::EM_SETSEL, 1, 3);
    EXPECT_EQ(a->GetSelText(), "el");
    // The first parameter says whether the change can be undone; 1 records it, which the undo
    // messages below rely on.
    wm::SendMessage(h, wm::EM_REPLACESEL, 1, reinterpret_cast<wm::LPARAM>("ipp"));
    EXPECT_EQ(a->GetText(), "hipplo");
    EXPECT_EQ(wm::SendMessage(h, wm::EM_CANUNDO, 0, 0), 1);
    EXPECT_EQ(wm::SendMessage(h, wm::EM_UNDO, 0, 0), 0) << "answers whether more can be undone";
    EXPECT_EQ(a->GetText(), "hello");
    EXPECT_TRUE(a->CanRedo());
    wm::SendMessage(h, wm::EM_REPLACESEL, 0, reinterpret_cast<wm::LPARAM>("E"));
    EXPECT_EQ(a->GetText(), "hElo") << "over the \"el\" the undo selected";
    EXPECT_FALSE(a->CanUndo()) << "can-undo 0 empties the lists";
    a->SetSelLength(1);
    wm::SendMessage(h, wm::EM_REPLACESEL, 1, reinterpret_cast<wm::LPARAM>("e"));
    // Undoing a recorded change fills the redo list, so there is something to keep when the undo
    // list is emptied.
    a->Undo();
    wm::SendMessage(h, wm::EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(a->CanUndo());
    EXPECT_TRUE(a->CanRedo()) << "the redo list stays";
    wm::SendMessage(h, wm::EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(wm::SendMessage(h, wm::EM_GETLIMITTEXT, 0, 0), 3);
    EXPECT_EQ(a->GetText(), "hElo") << "the text is not cut";
    wm::SendMessage(h, wm::EM_SETMODIFY, 0, 0);
    EXPECT_EQ(wm::SendMessage(h, wm::EM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(wm::SendMessage(h, wm::EM_SETREADONLY, 1, 0), 1);
    EXPECT_TRUE(a->ReadOnly());
    EXPECT_EQ(wm::SendMessage(h, wm::EM_LINELENGTH, 0, 0), 4);
    EXPECT_EQ(wm::SendMessage(h, wm::EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(wm::SendMessage(h, wm::WM_GETTEXTLENGTH, 0, 0), 4);
    gdi::TRect r{};
    wm::SendMessage(h, wm::EM_GETRECT, 0, reinterpret_cast<wm::LPARAM>(&r));
    EXPECT_EQ(r, a->TextRect());
    gdi::TPoint p{};
    wm::SendMessage(h, wm::EM_POSFROMCHAR, reinterpret_cast<wm::WPARAM>(&p), 2);
    // Index 2 is the third character, two cells of 6 pixels right of the text rectangle's edge.
    EXPECT_EQ(p.X, r.Left + 12);
    EXPECT_EQ(wm::SendMessage(h, wm::EM_CHARFROMPOS, 0, 0x00050007), 0);
    // EM_GETLINE honours the size the caller wrote into the buffer's first word.
    char buffer[8] = {3, 0, '#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(wm::SendMessage(h, wm::EM_GETLINE, 0, reinterpret_cast<wm::LPARAM>(buffer)), 3);
    // The three characters overwrite the size word itself, and no terminating zero follows: the
    // fourth byte is still '#'.
    EXPECT_EQ(std::string(buffer, 8), "hEl#####");
}

TEST_F(EditCommandTest, TheClipboardMessages) {
    ShowEdits();
    const wm::HWND h = a->Handle();
    a->SetText("abc");
    a->SelectAll();
    wm::SendMessage(h, wm::WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard()->AsText(), "abc");
    a->SetSelStart(2);
    a->SetSelLength(1);
    wm::SendMessage(h, wm::WM_CUT, 0, 0);
    EXPECT_EQ(a->GetText(), "ac");
    EXPECT_EQ(Clipboard()->AsText(), "b");
    // The cut left the caret between a and c, so pasting there restores "abc".
    wm::SendMessage(h, wm::WM_PASTE, 0, 0);
    EXPECT_EQ(a->GetText(), "abc");
    a->SetSelStart(1);
    a->SetSelLength(1);
    wm::SendMessage(h, wm::WM_CLEAR, 0, 0);
    EXPECT_EQ(a->GetText(), "bc");
    a->SetEditable(false);
    a->SelectAll();
    // The "x" tells the messages apart: a cut that went through would put "bc" on the clipboard,
    // and a paste would put "x" into the text.
    Clipboard()->SetAsText("x");
    for (unsigned msg : {wm::WM_PASTE, wm::WM_CUT, wm::WM_CLEAR}) {
        SCOPED_TRACE(msg);
        wm::SendMessage(h, msg, 0, 0);
        EXPECT_EQ(a->GetText(), "bc") << "an edit that takes no entry takes no edits from messages either";
        EXPECT_EQ(Clipboard()->AsText(), "x");
    }
    wm::SendMessage(h, wm::WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard()->AsText(), "bc") << "copying still works";
}

TEST_F(EditCommandTest, EnterMovesOnWithTabOnEnterAndTheMouseCanTakeTheFocus) {
    // The extra property goes to A alone, which is why Enter moves on from A but not from B.
    ShowEdits("    TabOnEnter = True\n");
    Focus(a);
    Chord({VK_CONTROL, wm::VK_RETURN});
    EXPECT_TRUE(a->Focused()) << "not with Ctrl";
    Tap(wm::VK_RETURN);
    EXPECT_TRUE(b->Focused());
    Tap(wm::VK_RETURN);
    EXPECT_TRUE(b->Focused()) << "B does not move on";
    c->SetFocusOnMouseAbove(true);
    // The mouse only moves over C; no button is pressed.
    input.moveTo(c->Handle(), {5, 5});
    EXPECT_TRUE(c->Focused());
}

TEST_F(EditCommandTest, WordsAroundTheCaret) {
    ShowEdits();
    a->SetText("one two  three");
    // Position 6 is inside "two", between t and w, so the right part is "wo" and the left part
    // "t".
    a->SetCursorPos(6);
    EXPECT_EQ(a->GetCurrentWord(), "two");
    a->SelectRightWord();
    EXPECT_EQ(a->GetSelText(), "wo");
    a->SelectLeftWord();
    EXPECT_EQ(a->GetSelText(), "t");
    a->SelectCurrentWord();
    EXPECT_EQ(a->GetSelText(), "two");
    EXPECT_EQ(a->CursorPos(), 6) << "the caret stays";
    // The two blanks in a row count as one gap and add no empty word.
    EXPECT_EQ(a->CountWords(), 3);
    // With w as a delimiter too, "two" falls apart into "t" and "o": one, t, o and three make 4.
    a->SetDelimiters(U" w");
    EXPECT_EQ(a->CountWords(), 4);
}

} // namespace
} // namespace bases_test
