// The edit engine's control: setting and reading the text as the program does (events, the length limit, the
// two-character selection of the pick fields), the event order of typing (OnKeyDown, OnKeyPress before the
// character goes in, OnChange after) also when the key-press handler moves the focus, read-only edits, the focus
// and caret life cycle (the caret, its blink time and the background bitmap exist only while focused; the selection
// hidden and shown; AutoSelect), and pictures of an edit with a selection and the caret and of a disabled edit.
#include "EditTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Caret.h"
#include "platform/wm/Messages.h"

#include <functional>

namespace bases_test {
namespace {

using EditControlTest = EditTest;

TEST_F(EditControlTest, SetTextFiresOnceForANewTextAndNothingForTheSameOne) {
    ShowEdits("    MaxLength = 2\n");
    a->SetText("42");
    EXPECT_EQ(Log(), (Lines{"at A 1", "change A"}));
    EXPECT_EQ(State(a), "42|1|1|0");
    EXPECT_FALSE(a->Modified()) << "filling a field is no user change";
    Log().clear();
    a->SetText("42");
    EXPECT_TRUE(Log().empty());
    a->SetText("12345");
    EXPECT_EQ(a->GetText(), "12") << "cut to MaxLength";
    Log().clear();
    a->SetText("12345");
    EXPECT_EQ(Log(), (Lines{"at A 1", "change A"})) << "a longer text cut back to the one shown is a new text";
    a->SetMaxLength(1);
    EXPECT_EQ(a->GetText(), "12") << "a smaller limit does not cut the present text";
}

TEST_F(EditControlTest, TheTicketWindowsTwoCharacterSelectionCountsFromSelStart) {
    ShowEdits();
    Focus(a);
    Type("42");
    a->SetInteger(2, 2);
    EXPECT_EQ(a->GetSelText(), "") << "after typing SelStart is 3: nothing is selected";
    a->SetText("17");
    a->SetInteger(2, 2);
    EXPECT_EQ(a->GetSelText(), "17");
}

TEST_F(EditControlTest, TheTextOperations) {
    struct Case {
        const char* what;
        std::function<void(TLMDBaseEdit*)> op;
        const char* state;
    };
    const Case cases[] = {
        {"Add", [](TLMDBaseEdit* e) { e->Add("!"); }, "Hello world!|1|1|0"},
        {"Insert keeps nothing selected", [](TLMDBaseEdit* e) { e->Insert(6, ","); }, "Hello, world|7|7|0"},
        {"Replace puts the selection values back",
         [](TLMDBaseEdit* e) {
             e->SetSelStart(2);
             e->SetSelLength(3);
             e->Replace(7, 5, "there");
         },
         "Hello there|12|2|3"},
        {"Cut hands over what it removes",
         [](TLMDBaseEdit* e) {
             std::string s;
             e->Cut(1, 6, s);
             EXPECT_EQ(s, "Hello ");
         },
         "world|1|1|0"},
        {"Upper and Lower", [](TLMDBaseEdit* e) { e->Upper(1, 3), e->Lower(1, 1); }, "hELlo world|2|1|0"},
        {"Clear", [](TLMDBaseEdit* e) { e->Clear(); }, "|1|1|0"},
        {"OEMConvert keeps what the OEM code page holds",
         [](TLMDBaseEdit* e) {
             e->SetOEMConvert(true);
             e->SetSelStart(6);
             e->SetSelLength(1);
             e->SetSelText("\u00E9\u0101\u2591");
         },
         "Hello\u00E9?\u2591world|9|9|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowEdits();
        a->SetText("Hello world");
        c.op(a);
        EXPECT_EQ(State(a), c.state);
    }
    a->SetText("a\u00F1bcd");
    a->SetSelStart(2);
    a->SetSelLength(3);
    char buffer[16] = {};
    EXPECT_EQ(a->GetSelTextBuf(buffer, 2), 2) << "at most the size asked";
    EXPECT_EQ(std::string(buffer), "\u00F1b");
}

TEST_F(EditControlTest, TypingFiresKeyDownThenKeyPressBeforeTheCharacterGoesIn) {
    ShowEdits();
    Focus(a);
    Type("7");
    EXPECT_EQ(Log(), (Lines{"keydown A 55", "keypress A 7 ", "modified A", "at A 1", "change A"}));
    EXPECT_EQ(State(a), "7|2|2|0");
    EXPECT_TRUE(a->Modified());
}

TEST_F(EditControlTest, ACharacterGoesIntoTheEditThatReceivedItWhenTheKeyPressHandlerMovesTheFocus) {
    ShowEdits("    MaxLength = 2\n");
    // The pick fields move on to the next field while the second digit is being typed.
    a->OnKeyPress = [this](TObject*, char32_t&) {
        Log().push_back("keypress A " + a->Model().Text());
        if (a->GetLength() == 1) b->SetFocus();
    };
    Focus(a);
    Type("123");
    EXPECT_EQ(a->GetText(), "12");
    EXPECT_EQ(b->GetText(), "3");
    EXPECT_EQ(Log(), (Lines{"keydown A 49", "keypress A ", "modified A", "at A 1", "change A", "keydown A 50",
                            "keypress A 1", "exit A", "enter B", "at A 2", "change A", "keydown B 51", "keypress B 3 ",
                            "modified B", "at B 1", "change B"}));
}

TEST_F(EditControlTest, AKeyPressHandlerDecidesWhatGoesIn) {
    ShowEdits();
    a->OnKeyPress = [](TObject*, char32_t& key) {
        if (key < '0' || key > '9') key = 0;
    };
    Focus(a);
    Type("a1,b2 ");
    EXPECT_EQ(a->GetText(), "12");
    a->OnKeyPress = [](TObject*, char32_t& key) { key = U'\u00E9'; };
    Type("x");
    EXPECT_EQ(a->GetText(), "12\u00E9");
    EXPECT_EQ(State(a), "12\u00E9|4|4|0") << "the caret counts characters, not bytes";
}

TEST_F(EditControlTest, CharCaseConvertsOnlyWhatIsTypedLater) {
    ShowEdits();
    a->SetText("ab");
    a->SetCharCase(ecUpperCase);
    Focus(a);
    Tap(wm::VK_END);
    Type("cd");
    EXPECT_EQ(a->GetText(), "abCD");
    a->SetCharCase(ecLowerCase);
    Type("E");
    EXPECT_EQ(a->GetText(), "abCDe");
}

TEST_F(EditControlTest, AReadOnlyEditTakesNoEditingButTheProgramStillFillsIt) {
    ShowEdits("    ReadOnly = True\n");
    a->SetText("123");
    Focus(a);
    Clipboard()->SetAsText("9");
    Type("4");
    Tap(wm::VK_DELETE);
    Tap(wm::VK_END);
    Tap(wm::VK_BACK);
    Chord({wm::VK_CONTROL, 'A'});
    Chord({wm::VK_CONTROL, 'X'});
    Chord({wm::VK_CONTROL, 'V'});
    EXPECT_EQ(a->GetText(), "123");
    EXPECT_FALSE(a->Modified());
    for (const std::string& line : Log()) EXPECT_EQ(line.rfind("change", 0), std::string::npos) << line;
    a->SetText("77");
    EXPECT_EQ(a->GetText(), "77");
}

TEST_F(EditControlTest, TheCaretAndTheBackBitmapLiveWhileTheEditHasTheFocus) {
    ShowEdits("    Caret.BlinkRate = 100\n");
    EXPECT_EQ(b->EditBackBitmap(), nullptr) << "B never had the focus";
    EXPECT_FALSE(b->Caret()->Shown());
    Focus(a); // the form gave A, its first control, the focus as it showed
    EXPECT_NE(a->EditBackBitmap(), nullptr);
    EXPECT_TRUE(a->Caret()->Shown());
    EXPECT_EQ(wm::GetCaretBlinkTime(), 100u);
    wm::TPoint caret;
    wm::GetCaretPos(&caret);
    EXPECT_EQ(caret.X, 1) << "before the first character: the text rectangle keeps a pixel of margin";
    Type("ab");
    wm::GetCaretPos(&caret);
    EXPECT_EQ(caret.X, 13) << "after two characters of 6 pixels";
    Focus(b);
    EXPECT_EQ(a->EditBackBitmap(), nullptr);
    EXPECT_FALSE(a->Caret()->Shown());
    EXPECT_EQ(wm::GetCaretBlinkTime(), 530u) << "B keeps the program's blink time";
    Focus(c);
    EXPECT_EQ(wm::GetCaretBlinkTime(), 530u);
    // An underline caret stands under the row, from the next focus on.
    a->Caret()->SetStyle(csUnder);
    Focus(a);
    wm::GetCaretPos(&caret);
    EXPECT_EQ(caret.Y, 1 + 13 - 3) << "the row of \"Qp\" is 13 pixels high";
}

// A field whose exit handler refuses to let the focus go (as the program's range checks do) keeps its caret and
// bitmap; the edit the focus passed through holds neither.
TEST_F(EditControlTest, AnExitHandlerThatTakesTheFocusBackLeavesOneCaret) {
    ShowEdits();
    bool refuse = true;
    a->OnExit = [&](TObject*) {
        Log().push_back("exit A");
        if (refuse) {
            refuse = false;
            a->SetFocus();
        }
    };
    Focus(a);
    Tap(wm::VK_TAB);
    app.pump();
    EXPECT_TRUE(a->Focused());
    EXPECT_NE(a->EditBackBitmap(), nullptr);
    EXPECT_TRUE(a->Caret()->Shown());
    EXPECT_EQ(b->EditBackBitmap(), nullptr);
    EXPECT_FALSE(b->Caret()->Shown());
    Type("x");
    EXPECT_EQ(a->GetText(), "x");
    EXPECT_EQ(b->GetText(), "");
}

TEST_F(EditControlTest, TheSelectionShowsOnlyWhileFocusedUnlessHideSelectionIsOff) {
    ShowEdits();
    c->SetText("abc");
    c->SelectAll();
    EXPECT_TRUE(c->SelectionHidden()) << "an edit that never had the focus hides its selection";
    a->SetText("abc");
    a->SelectAll();
    EXPECT_FALSE(a->SelectionHidden()) << "A has the focus the form gave its first control as it showed";
    Focus(b);
    EXPECT_TRUE(a->SelectionHidden());
    a->SetHideSelection(false);
    Focus(a);
    Focus(b);
    EXPECT_FALSE(a->SelectionHidden());
}

TEST_F(EditControlTest, AutoSelectSelectsAllOnKeyboardFocusButNotOnAClick) {
    ShowEdits("    AutoSelect = True\n");
    a->SetText("abc");
    Focus(b);
    Chord({wm::VK_SHIFT, wm::VK_TAB});

    EXPECT_EQ(State(a), "abc|1|1|3");
    Focus(b);
    input.click(a->Handle(), CharPoint(2));
    EXPECT_EQ(State(a), "abc|2|2|0");
}

// The pictures: a focused edit with "abcd", "bc" selected (white on the highlight) and the caret after "c"; then
// the same edit disabled (grey text, no caret). Columns 0 and 1 are the client edge; the text starts at x 4.
TEST_F(EditControlTest, PicturesOfAnEditWithSelectionAndCaretAndOfADisabledEdit) {
    ShowEdits();
    a->SetText("abcd");
    Focus(a);
    input.click(a->Handle(), CharPoint(2));
    Chord({wm::VK_SHIFT, wm::VK_RIGHT});
    Chord({wm::VK_SHIFT, wm::VK_RIGHT});
    app.pump();
    const gdi::testing::Legend legend{{gdi::clWindow, '.'},    {gdi::clWindowText, '#'}, {gdi::clHighlight, 'n'},
                                      {gdi::clBtnShadow, 'g'}, {gdi::cl3DDkShadow, 'k'}, {gdi::clGrayText, 'x'}};
    const gdi::TRect band{0, 3, 30, 14};
    SavePng(a, "edit_selection_caret", 4);
    // Client edge of 2 pixels, text from x 4 (window); characters cover columns 1..4 of their 6-pixel cells, rows
    // 2..9 of the 13-pixel row; the caret, one pixel wide, stands at the end of the selection.
    // clang-format off
    EXPECT_EQ(WindowGrid(surface(), a, legend, &band),
              "gk.......nnnnnnnnnnnn#........\n"
              "gk.......nnnnnnnnnnnn#........\n"
              "gk..####.n....nn....n#####....\n"
              "gk..####.n....nn....n#####....\n"
              "gk..####.n....nn....n#####....\n"
              "gk..####.n....nn....n#####....\n"
              "gk..####.n....nn....n#####....\n"
              "gk..####.n....nn....n#####....\n"
              "gk..####.n....nn....n#####....\n"
              "gk..####.n....nn....n#####....\n"
              "gk.......nnnnnnnnnnnn#........\n");
    // clang-format on
    a->SetEnabled(false);
    app.pump();
    SavePng(a, "edit_disabled", 4);
    // clang-format off
    EXPECT_EQ(WindowGrid(surface(), a, legend, &band),
              "gk............................\n"
              "gk............................\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk..gggg..gggg..gggg..gggg....\n"
              "gk............................\n");
    // clang-format on
}

} // namespace
} // namespace bases_test
