// The memo on the headless window layer in the test font (6 pixels a character): rows with word wrap and tabs,
// edits that keep the row count as a full count gives it, the caret keys, the line API and the edit messages, the
// wheel and its events, files loaded and saved unchanged (10 MB too), the scroll bars (in the memo's system look
// too), a picture with a selection, and the labeled memo.
#include "ControlsTestSupport.h"
#include "FakeThemeDrawing.h"

#include "controls/LMDApplication.h"
#include "controls/LMDBoundLabel.h"
#include "controls/LMDMemo.h"
#include "controls/LMDSpinButton.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"
#include "platform/wm/StdControls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct MemoTest : ::testing::Test {
    MemoTest() {
        LMDApplication->SetEditMode({emInsert});
        framework.application->CreateForm(form);
        form->SetBounds(0, 0, 400, 300);
        memo = new TLMDMemo(form);
        memo->Font()->SetName("Test Box");
        memo->SetParent(form);
        memo->SetBounds(8, 8, 120, 100);
        form->Show();
        framework.wm.pump();
        SetColumns(10);
    }
    // Makes the text rectangle Columns characters wide.
    void SetColumns(int Columns) {
        memo->SetWidth(memo->Width() + Columns * 6 - memo->MemoTextRect().Width());
        framework.wm.pump();
    }
    // Every row's text, through EM_GETLINE.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int row = 1; row <= memo->RowCount(); ++row) {
            char buffer[512] = {};
            const uint16_t size = 500;
            std::memcpy(buffer, &size, sizeof size);
            const auto n = memo->Perform(wm::EM_GETLINE, row, reinterpret_cast<wm::LPARAM>(buffer));
            out.emplace_back(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    // The caret's place in the text rectangle, as the window layer shows it.
    wm::TPoint CaretInText() {
        wm::TPoint caret;
        wm::GetCaretPos(&caret);
        const gdi::TRect t = memo->MemoTextRect();
        return {caret.X - t.Left, caret.Y - t.Top};
    }
    // Thirty short rows, "row 0" to "row 29", each with its line end.
    static std::string ThirtyRows() {
        std::string text;
        for (int i = 0; i < 30; ++i) text += "row " + std::to_string(i) + "\r\n";
        return text;
    }
    // The memo holds the text and has the focus.
    void FocusWithText(const std::string& Text) {
        memo->Lines()->SetTextStr(Text);
        memo->SetFocus();
        framework.wm.pump();
    }
    // The row count the memo keeps equals a full count.
    void ExpectCountKept() {
        const int kept = memo->RowCount();
        memo->CountRows();
        EXPECT_EQ(kept, memo->RowCount()) << memo->Text();
    }

    controls_test::FrameworkApp framework;
    wm::testing::InputInjector input{framework.wm};
    vcl::TForm* form = nullptr;
    TLMDMemo* memo = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(MemoTest, RowsWrapAfterTheLastDelimiterOrAtTheWidth) {
    struct Case {
        const char* text;
        Lines rows;
    } cases[] = {
        {"aaa bbb ccc", {"aaa bbb ", "ccc"}},
        {"abcdefghijklmno", {"abcdefghij", "klmno"}}, // one long word breaks at the width
        {"ab\r\ncd", {"ab", "cd"}},
        {"a,b,c,d,e,f,g", {"a,b,c,d,e,", "f,g"}},
        {"ab\r\n", {"ab", ""}},
        {"", {""}},
        {"\tab\tcd", {"\t", "ab\tcd"}}, // a tab goes to 48, "ab" ends at 60: the second tab breaks after the first
    };
    for (const Case& c : cases) {
        memo->Lines()->SetTextStr(c.text);
        EXPECT_EQ(Rows(), c.rows) << c.text;
    }
    SetColumns(4);
    memo->Lines()->SetTextStr("aaa bbb ccc");
    EXPECT_EQ(Rows(), (Lines{"aaa ", "bbb ", "ccc"}));
    memo->SetWordWrap(false);
    EXPECT_EQ(Rows(), (Lines{"aaa bbb ccc"}));
    EXPECT_EQ(memo->HorizontalRange(), 11 * 6 - 24);
}

TEST_F(MemoTest, TheLinesTakeTheTextOfAnyStringList) {
    rtl::TStringList list;
    list.Add("first");
    list.Add("second");
    memo->Lines()->Assign(list);
    EXPECT_EQ(memo->Text(), "first\r\nsecond\r\n");
    EXPECT_EQ(Rows(), (Lines{"first", "second", ""}));
}

// The memo's own lines assigned to themselves leave the text, the caret, the selection and the view as they are.
TEST_F(MemoTest, TheLinesAssignedToThemselvesChangeNothing) {
    const std::string text = ThirtyRows();
    FocusWithText(text);
    memo->SetCursorPos(120);
    memo->SetSelLength(5);
    const int top = memo->TopRow();
    ASSERT_GT(top, 1);
    memo->Lines()->Assign(memo->Lines());
    framework.wm.pump();
    EXPECT_EQ(memo->Text(), text);
    EXPECT_EQ(memo->CursorPos(), 120);
    EXPECT_EQ(memo->SelLength(), 5);
    EXPECT_EQ(memo->TopRow(), top);
}

TEST_F(MemoTest, LoneLineFeedsGetTheirCarriageReturn) {
    memo->Lines()->SetTextStr("one\ntwo\r\nthree\n");
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\nthree\r\n");
    memo->SetCursorPos(4);
    memo->SetSelText("x\ny");
    EXPECT_EQ(memo->Text(), "onex\r\ny\r\ntwo\r\nthree\r\n");
}

TEST_F(MemoTest, EditsKeepTheRowCountAFullCountGives) {
    memo->Lines()->SetTextStr("aaa bbb ccc ddd\r\neee\r\nfff ggg hhh iii jjj\r\n\r\nkkk");
    struct Step {
        int at, remove;
        const char* insert;
    } steps[] = {
        {5, 0, "x"},                          // inside a wrapped paragraph
        {1, 0, "long words here and there "}, // more rows at the start
        {20, 10, ""},                         // across a line end
        {3, 0, "\r\n\r\n"},                   // new paragraphs
        {1, 8, ""},
        {0, 0, "tail tail tail tail"}, // at the end
    };
    for (const Step& s : steps) {
        const int at = s.at == 0 ? memo->GetLength() + 1 : s.at;
        memo->Replace(at, s.remove, s.insert);
        ExpectCountKept();
    }
    // Typing and deleting through the keys.
    memo->SetFocus();
    memo->SetCursorPos(7);
    input.type("zz z");
    ExpectCountKept();
    for (int k = 0; k < 6; ++k) input.tap(wm::VK_BACK);
    ExpectCountKept();
    input.tap(wm::VK_RETURN);
    ExpectCountKept();
    memo->Undo();
    ExpectCountKept();
}

TEST_F(MemoTest, CaretKeysMoveByRowsAndToTheEnds) {
    memo->Lines()->SetTextStr("aaa bbb ccc\r\ndd\r\neeeeee");
    memo->SetFocus();
    framework.wm.pump();
    memo->SetCursorPos(3); // in "aaa bbb "
    input.tap(wm::VK_DOWN);
    EXPECT_EQ(memo->CursorPos(), 11); // "ccc", column 2
    input.tap(wm::VK_DOWN);
    EXPECT_EQ(memo->CursorPos(), 16); // "dd" is shorter: at its end
    input.tap(wm::VK_UP);
    EXPECT_EQ(memo->CursorPos(), 11);
    input.chord({wm::VK_CONTROL, wm::VK_END});
    EXPECT_EQ(memo->CursorPos(), memo->GetLength() + 1);
    input.chord({wm::VK_CONTROL, wm::VK_HOME});
    EXPECT_EQ(memo->CursorPos(), 1);
    input.tap(wm::VK_RETURN);
    EXPECT_EQ(memo->Text().substr(0, 5), "\r\naaa");
    memo->SetWantTabs(true);
    input.tap(wm::VK_TAB);
    EXPECT_EQ(memo->Text().substr(0, 4), "\r\n\ta");
}

TEST_F(MemoTest, BackspaceOnASelectionStartingAboveTheViewDeletesTheSelection) {
    const std::string many = ThirtyRows();
    FocusWithText(many);
    memo->SetSelStart(1);
    memo->SetSelLength(35); // the first five rows
    memo->Perform(wm::EM_LINESCROLL, 0, 8);
    ASSERT_GT(memo->FirstVisibleChar(), 1);
    input.tap(wm::VK_BACK);
    framework.wm.pump();
    EXPECT_EQ(memo->Text(), many.substr(35)) << "the selection goes, and nothing else";
    EXPECT_EQ(memo->CursorPos(), 1);
    EXPECT_EQ(memo->TopRow(), 1) << "the view follows the caret to the start";
    ExpectCountKept();
}

TEST_F(MemoTest, LineOperations) {
    TLMDMemoStrings* lines = memo->Lines();
    EXPECT_EQ(lines->Add("first"), 1);
    EXPECT_EQ(memo->Text(), "first") << "no line end before the first line";
    lines->Add("second");
    lines->Add("third");
    EXPECT_EQ(memo->Text(), "first\r\nsecond\r\nthird");
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* text;
    } cases[] = {
        {"set", [&] { lines->SetLine(1, "2nd"); }, "first\r\n2nd\r\nthird"},
        {"insert", [&] { lines->Insert(1, "one and a half"); }, "first\r\none and a half\r\n2nd\r\nthird"},
        {"delete", [&] { lines->Delete(1); }, "first\r\n2nd\r\nthird"},
        {"delete last", [&] { lines->Delete(2); }, "first\r\n2nd"},
        {"exchange", [&] { lines->Exchange(0, 1); }, "2nd\r\nfirst"},
        {"move", [&] { lines->Move(0, 1); }, "first\r\n2nd"},
        {"clear", [&] { lines->Clear(); }, ""},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(memo->Text(), c.text) << c.what;
        ExpectCountKept();
    }
    memo->Lines()->SetTextStr("ab\r\ncd");
    EXPECT_EQ(memo->GetLine(1), "cd");
    EXPECT_EQ(memo->LineCount(), 2);
}

TEST_F(MemoTest, EditMessages) {
    memo->Lines()->SetTextStr("abcdef\r\nxyz");
    char buffer[8] = {};
    const uint16_t size = 4;
    std::memcpy(buffer, &size, sizeof size);
    EXPECT_EQ(memo->Perform(wm::EM_GETLINE, 1, reinterpret_cast<wm::LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // Multi-byte characters: no more bytes than the buffer's size, cut at a whole character.
    memo->Lines()->SetTextStr("\xC3\xA4"
                              "bcdef\r\nxyz");
    std::memset(buffer, 'Z', sizeof buffer);
    std::memcpy(buffer, &size, sizeof size);
    EXPECT_EQ(memo->Perform(wm::EM_GETLINE, 1, reinterpret_cast<wm::LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 5), "\xC3\xA4"
                                      "bcZ");
    memo->Lines()->SetTextStr("abcdef\r\nxyz");
    EXPECT_EQ(memo->Perform(wm::EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(memo->Perform(wm::EM_LINEFROMCHAR, 10, 0), 2);
    EXPECT_EQ(memo->Perform(wm::EM_LINEINDEX, 2, 0), 9);
    EXPECT_EQ(memo->Perform(wm::EM_LINELENGTH, 10, 0), 3);
    EXPECT_EQ(memo->Perform(wm::EM_LINELENGTH, -1, 0), 0);
    EXPECT_EQ(memo->Perform(wm::EM_GETMARGINS, 0, 0), 0);

    memo->Lines()->SetTextStr(ThirtyRows());
    memo->Perform(wm::EM_LINESCROLL, 0, 8);
    EXPECT_EQ(memo->Perform(wm::EM_GETFIRSTVISIBLELINE, 0, 0), 9);
    memo->Perform(wm::EM_LINESCROLL, 0, -3);
    EXPECT_EQ(memo->TopRow(), 6);
    EXPECT_EQ(memo->Copy(memo->FirstVisibleChar(), 5), "row 5");
    memo->Perform(wm::EM_SCROLL, wm::SB_PAGEUP, 0);
    EXPECT_EQ(memo->TopRow(), 1);
}

TEST_F(MemoTest, TabCharsOutsideTheirRangeAreIgnored) {
    for (int value : {0, 200, -1}) {
        memo->SetTabChars(value);
        EXPECT_EQ(memo->TabChars(), 8) << value;
    }
    memo->SetTabChars(2);
    EXPECT_EQ(memo->TabChars(), 2);
}

// Without word wrap a caret past the right edge scrolls the text sideways so that the word it is in shows up to the
// next delimiter (the row's end when none follows), never further; a caret left of the view scrolls back.
TEST_F(MemoTest, ACaretPastTheRightEdgeShowsItsWordUpToTheNextDelimiter) {
    memo->SetWordWrap(false);
    FocusWithText("abcdefgh ijklmnop qrs"); // 6 pixels a character, 60 pixels of text shown
    ASSERT_EQ(memo->MemoTextRect().Width(), 60);
    struct Case {
        const char* where;
        int caret, offset;
    };
    const Case cases[] = {
        {"inside the view", 11, 0},
        {"on the blank after \"ijklmnop\": the caret at the edge", 18, 17 * 6 - 60},
        {"at the start: back to 0", 1, 0},
        {"in \"ijklmnop\": up to the blank after it", 13, 17 * 6 - 60},
        {"in the last word: up to the row's end", 20, 21 * 6 - 60},
        {"before the view: back, not below 0", 2, 0},
    };
    for (const Case& c : cases) {
        memo->SetCursorPos(c.caret);
        EXPECT_EQ(memo->HorizontalOffset(), c.offset) << c.where;
    }
    // Typing on at the right edge keeps the word shown to its end.
    input.tap(wm::VK_END);
    EXPECT_EQ(memo->HorizontalOffset(), 21 * 6 - 60);
    input.type("tu vw");
    EXPECT_EQ(memo->HorizontalOffset(), 26 * 6 - 60);
}

// A word wider than the view cannot show up to its next delimiter with the caret in it: the caret stands three
// quarters across the view instead, and the word's end, once the caret reaches it, at the right edge.
TEST_F(MemoTest, ACaretInAWordWiderThanTheViewStaysInTheView) {
    memo->SetWordWrap(false);
    FocusWithText(std::string(40, 'a') + " tail");
    ASSERT_EQ(memo->MemoTextRect().Width(), 60);
    struct Case {
        const char* where;
        int caret, offset, x;
    };
    const Case cases[] = {
        {"past the edge in the long word", 12, 11 * 6 - 45, 45},
        {"further in it", 25, 24 * 6 - 45, 45},
        {"before the blank after it: the word ends at the edge", 41, 40 * 6 - 60, 60},
        {"in \"tail\", which fits", 46, 45 * 6 - 60, 60},
        {"back in the long word, left of the view", 30, 29 * 6 - 15, 15},
    };
    for (const Case& c : cases) {
        memo->SetCursorPos(c.caret);
        EXPECT_EQ(memo->HorizontalOffset(), c.offset) << c.where;
        EXPECT_EQ(CaretInText().X, c.x) << c.where;
    }
}

// The view follows the caret wherever it goes, sideways too; what moves only the view (the wheel) leaves the caret
// where it is, and a repaint moves neither.
TEST_F(MemoTest, TheCaretAndTheViewStayTogether) {
    memo->SetWordWrap(false);
    memo->SetFocus();
    framework.wm.pump();
    const std::string longRow(40, 'x');
    // Ctrl+Home from the end of a long row below the view: back to the top left.
    std::string text;
    for (int i = 0; i < 20; ++i) text += "ab\r\n";
    memo->Lines()->SetTextStr(text + longRow);
    input.chord({wm::VK_CONTROL, wm::VK_END});
    ASSERT_EQ(memo->HorizontalOffset(), 40 * 6 - 60);
    ASSERT_GT(memo->TopRow(), 1);
    input.chord({wm::VK_CONTROL, wm::VK_HOME});
    EXPECT_EQ(memo->TopRow(), 1);
    EXPECT_EQ(memo->HorizontalOffset(), 0);
    EXPECT_EQ(CaretInText().X, 0);
    EXPECT_EQ(CaretInText().Y, 0);
    // Up from the end of a long row at the top of the view into a short row above it.
    memo->Lines()->SetTextStr("ab\r\n" + longRow + "\r\n" + text);
    memo->SetCursorPos(4 + 40 + 1);
    memo->Perform(wm::EM_LINESCROLL, 0, 1);
    ASSERT_EQ(memo->TopRow(), 2);
    ASSERT_EQ(memo->HorizontalOffset(), 40 * 6 - 60);
    input.tap(wm::VK_UP);
    EXPECT_EQ(memo->CursorPos(), 3);
    EXPECT_EQ(memo->TopRow(), 1);
    EXPECT_EQ(memo->HorizontalOffset(), 0);
    EXPECT_EQ(CaretInText().X, 12);
    EXPECT_EQ(CaretInText().Y, 0);
    // Five notches of the wheel: the view moves five rows, the caret stays on the first, and a repaint keeps both.
    memo->Lines()->SetTextStr(ThirtyRows());
    framework.wm.pump();
    input.moveTo(memo->Handle(), {20, 20});
    for (int i = 0; i < 5; ++i) input.wheel(-wm::WHEEL_DELTA);
    framework.wm.pump();
    EXPECT_EQ(memo->TopRow(), 6);
    memo->Repaint();
    framework.wm.pump();
    EXPECT_EQ(memo->TopRow(), 6) << "a repaint leaves the view";
    EXPECT_EQ(memo->CursorPos(), 1);
    EXPECT_LT(CaretInText().Y, 0) << "the caret waits above the view";
    // EM_SCROLLCARET brings the view to the caret, and the caret onto its row.
    memo->Perform(wm::EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(memo->TopRow(), 1);
    EXPECT_EQ(CaretInText().Y, 0);
}

// The wheel's events: OnMouseWheel hears each turn first and may take it; then each row a notch is an
// OnMouseWheelDown or OnMouseWheelUp, and the view scrolls by the rows no handler took.
TEST_F(MemoTest, TheWheelEventsComeFirstAndTheViewScrollsByTheRowsTheyLeave) {
    FocusWithText(ThirtyRows());
    input.moveTo(memo->Handle(), {20, 20});
    Lines heard;
    bool takeTurn = false, takeRow = false;
    memo->OnMouseWheel = [&](vcl::TObject*, vcl::TShiftState, int Delta, vcl::TPoint, bool& Handled) {
        heard.push_back("wheel " + std::to_string(Delta));
        Handled = takeTurn;
    };
    auto row = [&](const char* What) {
        return [&, What](vcl::TObject*, vcl::TShiftState, vcl::TPoint, bool& Handled) {
            heard.push_back(What);
            Handled = takeRow;
        };
    };
    memo->OnMouseWheelDown = row("down");
    memo->OnMouseWheelUp = row("up");
    struct Case {
        int delta;
        bool takeTurn, takeRow;
        Lines heard;
        int topRow;
    };
    const Case cases[] = {
        {-wm::WHEEL_DELTA, false, false, {"wheel -120", "down"}, 2},
        {-wm::WHEEL_DELTA / 2, false, false, {"wheel -60"}, 2},
        {-wm::WHEEL_DELTA / 2, false, false, {"wheel -60", "down"}, 3},
        {-wm::WHEEL_DELTA, false, true, {"wheel -120", "down"}, 3},
        {wm::WHEEL_DELTA, true, false, {"wheel 120"}, 3},
        {wm::WHEEL_DELTA, false, false, {"wheel 120", "up"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        heard.clear();
        takeTurn = c.takeTurn;
        takeRow = c.takeRow;
        input.wheel(c.delta);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(memo->TopRow(), c.topRow);
    }
    EXPECT_EQ(memo->CursorPos(), 1) << "the caret stays";
}

// Rows laid out anew (wrapping turned off, a memo made shorter) bring the focused memo's view to its caret.
TEST_F(MemoTest, TheViewFollowsTheCaretWhenTheRowsAreLaidOutAnew) {
    // The caret at the end of " tail" after 40 "a": with wrapping off its row is 270 pixels wide.
    FocusWithText(std::string(40, 'a') + " tail");
    memo->SetCursorPos(46);
    memo->SetWordWrap(false);
    framework.wm.pump();
    EXPECT_EQ(memo->HorizontalOffset(), 45 * 6 - 60);
    EXPECT_EQ(CaretInText().X, 60);
    // The caret on the last row shown, and the memo made 40 pixels shorter.
    memo->SetWordWrap(true);
    memo->Lines()->SetTextStr(ThirtyRows());
    const int rowHeight = 15;
    ASSERT_EQ(memo->MemoTextRect().Height() / rowHeight, 6);
    memo->SetCursorPos(1 + 7 * 9); // the start of "row 9", the tenth row
    framework.wm.pump();
    ASSERT_EQ(memo->TopRow(), 5);
    ASSERT_EQ(CaretInText().Y, 5 * rowHeight);
    memo->SetHeight(memo->Height() - 40);
    framework.wm.pump();
    ASSERT_EQ(memo->MemoTextRect().Height() / rowHeight, 3);
    EXPECT_EQ(memo->TopRow(), 8);
    EXPECT_EQ(CaretInText().Y, 2 * rowHeight);
}

// The window layer shows one caret, the focused control's: what a memo without the focus does (a repaint, a caret
// moved or scrolled to, a new layout) leaves it where the focused memo put it.
TEST_F(MemoTest, AMemoWithoutTheFocusLeavesTheCaretAlone) {
    auto* other = new TLMDMemo(form);
    other->Font()->SetName("Test Box");
    other->SetParent(form);
    other->SetBounds(200, 8, 120, 100);
    other->Lines()->SetTextStr(ThirtyRows());
    FocusWithText("one two three");
    memo->SetCursorPos(3);
    framework.wm.pump();
    wm::TPoint focused;
    wm::GetCaretPos(&focused);
    ASSERT_GT(focused.X, memo->MemoTextRect().Left);
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a repaint", [&] { other->Repaint(); }},
        {"EM_SCROLLCARET", [&] { other->Perform(wm::EM_SCROLLCARET, 0, 0); }},
        {"its caret moved", [&] { other->SetCursorPos(150); }},
        {"its rows scrolled", [&] { other->Perform(wm::EM_LINESCROLL, 0, -3); }},
        {"a new size", [&] { other->SetHeight(other->Height() - 20); }},
        {"wrapping turned off", [&] { other->SetWordWrap(false); }},
    };
    for (const Case& c : cases) {
        c.act();
        framework.wm.pump();
        wm::TPoint caret;
        wm::GetCaretPos(&caret);
        EXPECT_EQ(caret.X, focused.X) << c.what;
        EXPECT_EQ(caret.Y, focused.Y) << c.what;
    }
    EXPECT_TRUE(memo->Focused());
}

TEST_F(MemoTest, AutomaticScrollBarsShowWhenNeeded) {
    memo->SetScrollBars(LMDMemo::skAuto);
    memo->Lines()->SetTextStr("short");
    framework.wm.pump();
    ASSERT_TRUE(memo->VertBar());
    EXPECT_FALSE(memo->VertBar()->Visible()) << "all rows visible at the top";
    EXPECT_FALSE(memo->HorzBar()->Visible()) << "no horizontal bar with word wrap";
    memo->Lines()->SetTextStr(ThirtyRows());
    framework.wm.pump();
    EXPECT_TRUE(memo->VertBar()->Visible());
    // A step of the bar towards its end scrolls the text down one row.
    memo->VertBar()->DoInc(nullptr);
    EXPECT_EQ(memo->TopRow(), 2) << "the caret at the start does not pull the view back";
    memo->VertBar()->DoDec(nullptr);
    EXPECT_EQ(memo->TopRow(), 1);
}

TEST_F(MemoTest, TheScrollBarsTakeTheMemosSystemLook) {
    using controls_test::FakeThemeDrawing;
    FakeThemeDrawing theme;
    memo->SetCtlXP(false);
    memo->SetScrollBars(LMDMemo::skBoth);
    framework.wm.pump();
    ASSERT_TRUE(memo->VertBar() && memo->HorzBar());
    for (TLMDScrollBar* bar : {memo->VertBar(), memo->HorzBar()}) {
        EXPECT_FALSE(bar->CtlXP()) << "made with the memo's setting";
        EXPECT_FALSE(bar->UseXP());
    }
    memo->SetCtlXP(true);
    for (TLMDScrollBar* bar : {memo->VertBar(), memo->HorzBar()}) {
        EXPECT_TRUE(bar->CtlXP()) << "a theme change passes the setting on";
        EXPECT_TRUE(bar->UseXP());
        EXPECT_TRUE(bar->DecButton()->CtlXP());
    }
    // The vertical bar's track shows the theme's colour.
    FakeThemeDrawing::Calls().clear();
    wm::RedrawWindow(form->Handle(), nullptr, nullptr, wm::RDW_INVALIDATE | wm::RDW_ALLCHILDREN | wm::RDW_UPDATENOW);
    TLMDScrollBar* v = memo->VertBar();
    // A point of the track: before the thumb when there is room, else after it.
    const int trackY = v->Thumb()->Top() > 18 ? 17 : v->Thumb()->Top() + v->Thumb()->Height() + 1;
    ASSERT_LT(trackY, v->IncButton()->Top());
    const wm::TPoint at = input.screenPoint(v->Handle(), {8, trackY});
    gdi::TRect w;
    wm::GetWindowRect(form->Handle(), &w);
    EXPECT_EQ(framework.wm.surface(form->Handle())->GetPixel(at.X - w.Left, at.Y - w.Top),
              FakeThemeDrawing::TrackColour(1));
    memo->SetCtlXP(false);
    EXPECT_FALSE(memo->HorzBar()->CtlXP());
}

TEST_F(MemoTest, FilesAreLoadedAndSavedUnchanged) {
    const testing_support::TempDir made;
    const std::filesystem::path dir = made.Path();
    auto write = [](const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    };
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string big;
    big.reserve(10u << 20);
    for (int i = 0; big.size() < (10u << 20); ++i)
        big += "draw " + std::to_string(i) + ": 3 11 17 24 38 45, bonus 7\tnotes\r\n";
    for (const std::string& bytes : {std::string("first line\r\nsecond\tline\r\n\r\nlast"), big}) {
        write(dir / "in.txt", bytes);
        memo->LoadFromFile((dir / "in.txt").string());
        EXPECT_EQ(memo->CursorPos(), 1);
        EXPECT_EQ(memo->TopRow(), 1);
        memo->SaveToFile((dir / "out.txt").string());
        EXPECT_TRUE(read(dir / "out.txt") == bytes) << bytes.size();
    }
    EXPECT_GT(memo->RowCount(), 200000);
    EXPECT_THROW(memo->LoadFromFile((dir / "missing.txt").string()), rtl::Exception);
}

TEST_F(MemoTest, PictureWithASelectionAndAScrollBar) {
    memo->SetScrollBars(LMDMemo::skVertical);
    SetColumns(14);
    memo->Lines()->SetTextStr("The memo wraps long rows at delimiters.\r\nTabs\tgo\tto stops.\r\nlast row");
    memo->SetFocus();
    memo->SetSelStart(5);
    memo->SetSelLength(9);
    framework.wm.pump();
    wm::UpdateWindow(form->Handle());
    gdi::Bitmap* shot = framework.wm.surface(form->Handle());
    ASSERT_TRUE(shot);
    // The selection "memo wrap" is painted in the highlight colour on the first row.
    const wm::TPoint at =
        input.screenPoint(memo->Handle(), {memo->MemoTextRect().Left + 6 * 5, memo->MemoTextRect().Top + 3});
    gdi::TRect w;
    wm::GetWindowRect(form->Handle(), &w);
    EXPECT_EQ(shot->GetPixel(at.X - w.Left, at.Y - w.Top), gdi::ColorToRGB(gdi::clHighlight));
    gdi::Bitmap part(2 * 200, 2 * 130, 32);
    const wm::TPoint o = input.screenPoint(memo->Handle(), {0, 0});
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.SetPixel(x, y, shot->GetPixel(o.X - w.Left + x / 2, o.Y - w.Top + y / 2));
    gdi::testing::SaveTestPng(part, "memo_selection");
}

TEST_F(MemoTest, TypingRedrawsWhatAFullPaintShows) {
    memo->Lines()->SetTextStr("aaa bbb ccc ddd eee\r\nfff ggg\r\nhhh iii jjj kkk");
    memo->SetFocus();
    framework.wm.pump();
    memo->SetCursorPos(6);
    input.type("xx yy zz ");
    input.tap(wm::VK_BACK);
    framework.wm.pump();
    ASSERT_TRUE(memo->EditBackBitmap());
    auto pixels = [&] {
        const gdi::Bitmap& b = *memo->EditBackBitmap()->Handle();
        std::vector<gdi::COLORREF> out;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) out.push_back(b.GetPixel(x, y));
        return out;
    };
    const auto typed = pixels();
    memo->Repaint();
    EXPECT_TRUE(typed == pixels()) << "the rows drawn after the edit differ from a full drawing";
}

TEST_F(MemoTest, TheLabeledMemoKeepsItsLabelAndTextThroughADescriptionAndBack) {
    vcl::RegisterClasses<TLMDLabeledMemo>();
    // clang-format off
    vcl::ReadComponentDescription(form, "object F: TForm\n"
                                        "  object L: TLMDLabeledMemo\n"
                                        "    Left = 100\n    Top = 40\n    Width = 120\n    Height = 60\n"
                                        "    Font.Name = 'Test Box'\n    LabelPosition = lpLeft\n    LabelSpacing = 5\n"
                                        "    EditLabel.Caption = 'Notes'\n    Lines.Text = 'first row'#13#10'second row'\n"
                                        "  end\nend\n");
    // clang-format on
    auto* labeled = dynamic_cast<TLMDLabeledMemo*>(form->FindComponent("L"));
    ASSERT_NE(labeled, nullptr);
    framework.wm.pump();
    TLMDBoundLabel* label = labeled->EditLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Notes");
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(label->Left() + label->Width() + 5, labeled->Left()) << "left of the memo at the spacing";
    EXPECT_EQ(label->Top(), labeled->Top());
    labeled->SetBounds(150, 80, 120, 60);
    EXPECT_EQ(label->Left() + label->Width() + 5, 150) << "the label goes with the memo";
    EXPECT_EQ(labeled->Lines()->GetLine(1), "second row");
    // Still a memo: the text wraps into rows.
    labeled->Lines()->SetTextStr("one two three four five six seven eight nine ten eleven twelve");
    EXPECT_GT(labeled->RowCount(), 2);

    const std::string stored = vcl::WriteComponentDescription(form);
    for (const char* line : {"object L: TLMDLabeledMemo", "LabelPosition = lpLeft", "LabelSpacing = 5",
                             "EditLabel.Caption = 'Notes'", "Lines.Text = 'one two three four five six seven"})
        EXPECT_NE(stored.find(line), std::string::npos) << line << "\n" << stored;
    EXPECT_FALSE(memo->HasLabel()) << "a plain memo has no label";
}

TEST_F(MemoTest, PublishesTheEditEnginesSettingsAndEvents) {
    vcl::RegisterClasses<TLMDMemo>();
    vcl::ReadComponentDescription(form, "object F: TForm\n"
                                        "  object M: TLMDMemo\n"
                                        "    Width = 120\n    Height = 60\n"
                                        "    TabOnEnter = True\n    Transparent = True\n    ShowHint = True\n"
                                        "    Lines.Text = 'a'\n"
                                        "  end\nend\n");
    auto* read = dynamic_cast<TLMDMemo*>(form->FindComponent("M"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->TabOnEnter());
    EXPECT_TRUE(read->Transparent());
    EXPECT_TRUE(read->ShowHint());
    for (const char* name : {"Constraints", "Ctl3D", "CtlXP", "Flat", "ParentColor", "ParentShowHint", "PopupMenu",
                             "FocusOnMouseAbove", "UseGlobalTimer", "OnCursorPosChanged", "OnModified", "OnClick",
                             "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseExit"})
        EXPECT_NE(vcl::GetPropInfo(*read, name), nullptr) << name;
    EXPECT_EQ(vcl::GetPropInfo(*read, "Text"), nullptr) << "the text is stored through Lines";
}
