// The edit engine's text model: a table of edits (typing, deleting, extending the selection, overwriting, undo and
// redo, a refused insertion) with the text, caret and selection after each; positions that count characters in a
// text of several-byte characters, a text's code points read in one pass and a code point written as UTF-8; line
// breaks kept whole; clipping of a selection past the end; the change events; and undo and redo back to the start
// after many random edits.
#include "controls/LMDApplication.h"
#include "controls/LMDBaseEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Insert, overwrite and Shift live in the one LMDApplication and not in the edit, so a test that
// changes them would alter later ones. The fixture saves the mode, starts each test in insert mode
// and puts the old mode back afterwards. The helpers act as keys would, through the edit's public
// calls.
class EditTextTest : public ::testing::Test {
protected:
    EditTextTest() : saved_(LMDApplication->EditMode()) { LMDApplication->SetEditMode({emInsert}); }
    ~EditTextTest() override { LMDApplication->SetEditMode(saved_); }

    // Typing is set for this one call only; SetSelText without it stands for a paste or a change
    // by other means.
    static void Type(TLMDEditText& e, const std::string& s) {
        e.Typing = true;
        e.SetSelText(s);
        e.Typing = false;
    }
    // With nothing selected, the character at the caret is selected first and then replaced by
    // nothing. At the end of the text that selection holds no character, so nothing is deleted.
    static void DeleteKey(TLMDEditText& e) {
        if (e.SelLength() == 0) {
            e.SetSelStart(e.CursorPos());
            e.SetSelLength(1);
        }
        e.SetSelText("");
    }
    static void Backspace(TLMDEditText& e) {
        if (e.SelLength() == 0) {
            if (e.CursorPos() == 1) return;
            e.SetSelStart(e.CursorPos() - 1);
            e.SetSelLength(1);
        }
        e.SetSelText("");
    }
    // SetCursorPos takes Shift from the shared edit mode, so the mode must be set before the call.
    // Afterwards it is plain insert mode, whatever it was before: a Move ends overwriting.
    static void Move(TLMDEditText& e, int by, bool shift) {
        LMDApplication->SetEditMode(shift ? TLMDEditModes{emInsert, emShift} : TLMDEditModes{emInsert});
        e.SetCursorPos(e.CursorPos() + by);
        LMDApplication->SetEditMode({emInsert});
    }
    static void Overwrite(bool on) { LMDApplication->SetEditMode(on ? TLMDEditModes{} : TLMDEditModes{emInsert}); }
    // The edit holds this text, with the caret and the selection there.
    static void ExpectTextAndSelection(TLMDEditText& e, const std::string& text, int caret, int selStart,
                                       int selLength) {
        EXPECT_EQ(e.Text(), text);
        EXPECT_EQ(e.CursorPos(), caret);
        EXPECT_EQ(e.SelStart(), selStart);
        EXPECT_EQ(e.SelLength(), selLength);
    }

private:
    TLMDEditModes saved_;
};

// The rows form one story on a single edit: each starts from what the row above left, so a row
// can't be moved or dropped alone, and one failure may bring others after it.
TEST_F(EditTextTest, ATableOfEditsLeavesTextCaretAndSelection) {
    struct Row {
        const char* what;
        std::function<void(TLMDEditText&)> op;
        const char* text;
        int caret, selStart, selLength;
    };
    const std::vector<Row> rows = {
        {"type a", [](auto& e) { Type(e, "a"); }, "a", 2, 2, 0},
        {"type b", [](auto& e) { Type(e, "b"); }, "ab", 3, 3, 0},
        {"type c", [](auto& e) { Type(e, "c"); }, "abc", 4, 4, 0},
        {"shift left", [](auto& e) { Move(e, -1, true); }, "abc", 3, 3, 1},
        {"shift left again", [](auto& e) { Move(e, -1, true); }, "abc", 2, 2, 2},
        {"shift right shrinks from the caret's side", [](auto& e) { Move(e, 1, true); }, "abc", 3, 3, 1},
        {"typing replaces the selection", [](auto& e) { Type(e, "X"); }, "abX", 4, 4, 0},
        {"undo puts c back selected", [](auto& e) { e.Undo(); }, "abc", 3, 3, 1},
        {"redo selects what it put back", [](auto& e) { e.Redo(); }, "abX", 4, 3, 1},
        {"caret home collapses the selection", [](auto& e) { e.SetCursorPos(-5); }, "abX", 1, 1, 0},
        {"shift right past the end", [](auto& e) { Move(e, 9, true); }, "abX", 4, 1, 3},
        {"shift left from the far edge", [](auto& e) { Move(e, -1, true); }, "abX", 3, 1, 2},
        {"left without shift", [](auto& e) { Move(e, -2, false); }, "abX", 1, 1, 0},
        {"overwrite replaces the character at the caret",
         [](auto& e) {
             Overwrite(true);
             Type(e, "Z");
         },
         "ZbX", 2, 2, 0},
        {"delete in overwrite mode", [](auto& e) { DeleteKey(e); }, "ZX", 2, 2, 0},
        {"undo the delete: only the deleted character comes back", [](auto& e) { e.Undo(); }, "ZbX", 2, 2, 1},
        {"undo the overwrite: the overwritten character comes back", [](auto& e) { e.Undo(); }, "abX", 1, 1, 1},
        {"insert mode again, the selection replaced by paste",
         [](auto& e) {
             // The undo above left the a selected, so the pasted 12 replaces it and abX becomes
             // 12bX.
             Overwrite(false);
             e.SetSelText("12");
         },
         "12bX", 3, 3, 0},
        {"backspace", [](auto& e) { Backspace(e); }, "1bX", 2, 2, 0},
        {"a limit refuses what does not fit",
         [](auto& e) {
             // The text 1bX already has three characters, so q is refused and leaves no undo step.
             // The next row shows it: its undo gives 12bX, four characters, so undo is not held to
             // the limit.
             e.SetMaxLength(3);
             Type(e, "q");
         },
         "1bX", 2, 2, 0},
        {"undo after a refusal takes back the backspace, not a character never typed", [](auto& e) { e.Undo(); },
         "12bX", 3, 2, 1},
        {"undo the paste", [](auto& e) { e.Undo(); }, "abX", 1, 1, 1},
        {"undo the replacement of c, typed before the overwrites", [](auto& e) { e.Undo(); }, "abc", 3, 3, 1},
        {"redo it", [](auto& e) { e.Redo(); }, "abX", 4, 3, 1},
        {"a new step empties the redo list",
         [](auto& e) {
             // A limit of 0 means none. X is still selected from the redo above, so the dash
             // replaces it, and the Redo after it finds an empty list.
             e.SetMaxLength(0);
             Type(e, "-");
             e.Redo();
         },
         "ab-", 4, 4, 0},
        {"undo to the start",
         [](auto& e) {
             while (e.CanUndo()) e.Undo();
         },
         "", 1, 1, 0},
    };
    TLMDEditText e;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.op(e);
        ExpectTextAndSelection(e, row.text, row.caret, row.selStart, row.selLength);
    }
    // Undoing all steps has moved them to the redo list; ClearUndo empties that list as well.
    EXPECT_TRUE(e.CanRedo());
    e.ClearUndo();
    EXPECT_FALSE(e.CanRedo());
}

// "ñ" takes two bytes and "€" three: every position, length and limit counts them as one character each.
TEST_F(EditTextTest, PositionsCountCharactersNotBytes) {
    // As in the table above, each row goes on from the last. The extra column checks the selected
    // text itself, since right numbers over wrong bytes would go unseen.
    struct Row {
        const char* what;
        std::function<void(TLMDEditText&)> op;
        const char* text;
        int caret, selStart, selLength;
        const char* selected;
    };
    const std::vector<Row> rows = {
        {"the text", [](auto& e) { e.SetText("a\u00F1b\u20ACc"); }, "a\u00F1b\u20ACc", 1, 1, 0, ""},
        {"length in characters", [](auto& e) { EXPECT_EQ(e.GetLength(), 5); }, "a\u00F1b\u20ACc", 1, 1, 0, ""},
        {"shift right twice selects a and n-tilde", [](auto& e) { Move(e, 2, true); }, "a\u00F1b\u20ACc", 3, 1, 2,
         "a\u00F1"},
        {"copy by characters", [](auto& e) { EXPECT_EQ(e.Copy(2, 3), "\u00F1b\u20AC"); }, "a\u00F1b\u20ACc", 3, 1, 2,
         "a\u00F1"},
        {"right moves over the euro sign whole", [](auto& e) { Move(e, 2, false); }, "a\u00F1b\u20ACc", 5, 5, 0, ""},
        {"backspace takes the euro sign", [](auto& e) { Backspace(e); }, "a\u00F1bc", 4, 4, 0, ""},
        {"typing a several-byte character", [](auto& e) { Type(e, "\u00FC"); }, "a\u00F1b\u00FCc", 5, 5, 0, ""},
        {"delete before the n-tilde takes it whole",
         [](auto& e) {
             e.SetCursorPos(2);
             DeleteKey(e);
         },
         "ab\u00FCc", 2, 2, 0, ""},
        {"overwriting a one-byte character with a two-byte one",
         [](auto& e) {
             Overwrite(true);
             Type(e, "\u00E9");
             Overwrite(false);
         },
         "a\u00E9\u00FCc", 3, 3, 0, ""},
        {"a limit counts characters",
         [](auto& e) {
             // Four characters are there, so the euro sign fits as the fifth, although the text
             // then has nine bytes; x would be the sixth and is refused.
             e.SetMaxLength(5);
             Type(e, "\u20AC");
             Type(e, "x");
         },
         "a\u00E9\u20AC\u00FCc", 4, 4, 0, ""},
        {"undo to the start and back",
         [](auto& e) {
             // SetText keeps no step of its own, so undo stops at the text it set and not at an
             // empty one.
             e.SetMaxLength(0);
             while (e.CanUndo()) e.Undo();
             EXPECT_EQ(e.Text(), "a\u00F1b\u20ACc");
             while (e.CanRedo()) e.Redo();
         },
         "a\u00E9\u20AC\u00FCc", 4, 3, 1, "\u20AC"},
        {"SetText cuts to the limit at a character",
         [](auto& e) {
             // Two characters are kept, six bytes; a cut at two bytes would split the first euro
             // sign.
             e.SetMaxLength(2);
             e.SetText("\u20AC\u20AC\u20AC");
         },
         "\u20AC\u20AC", 1, 1, 0, ""},
        {"bytes that are no character show as the replacement character",
         [](auto& e) {
             // C3 announces a second byte that does not come, and 80 continues nothing. Each
             // becomes one replacement character, and the bracket after C3 is not swallowed.
             e.SetMaxLength(0);
             e.SetText("a\xC3(\x80");
         },
         "a\uFFFD(\uFFFD", 1, 1, 0, ""},
    };
    TLMDEditText e;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.op(e);
        ExpectTextAndSelection(e, row.text, row.caret, row.selStart, row.selLength);
        EXPECT_EQ(e.GetSelText(), row.selected);
    }
}

// The code points of a text read in one pass are those the edit shows at each position, bytes that start no character
// each read as the replacement character.
TEST(EditChars, ReadInOnePassAsTheEditShowsThem) {
    // Each bad byte counts for itself: E2 82 lacks its third byte and gives two replacement
    // characters, the three bytes of a surrogate give three. Positions depend on this, so both
    // ways of reading must agree on it.
    struct Case {
        const char* text;
        std::u32string chars;
    } cases[] = {
        {"", U""},
        {"ab1", U"ab1"},
        {"a\u00F1b\u20AC\U0001F600", U"a\u00F1b\u20AC\U0001F600"},
        {"a\xC3(\x80", U"a\uFFFD(\uFFFD"},
        {"\xE2\x82", U"\uFFFD\uFFFD"},             // a sequence cut short
        {"\xED\xA0\x80x", U"\uFFFD\uFFFD\uFFFDx"}, // an encoded surrogate
        {"\xC0\xAF", U"\uFFFD\uFFFD"},             // an overlong form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LMDEditChars(c.text), c.chars);
        TLMDEditText e;
        e.SetText(c.text);
        std::u32string shown;
        for (int i = 1; i <= e.GetLength(); ++i) shown += e.CharAt(i);
        EXPECT_EQ(shown, c.chars);
    }
}

// A code point written as UTF-8 at the edges of one to four bytes; a code that is no character (a surrogate, beyond
// U+10FFFF) is written as the replacement character.
TEST(EditChars, ACodePointAsUtf8) {
    struct Case {
        char32_t code;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(LMDEditChar(c.code), c.utf8) << std::hex << static_cast<uint32_t>(c.code);
    // The zero code can't go in the table: its text would read as an empty C string, while the
    // answer is one zero byte.
    EXPECT_EQ(LMDEditChar(0), std::string(1, '\0'));
}

// Counting and cutting a text by characters reads it eight bytes at a time: the answers are those of a walk byte by
// byte, for every length around a word's edge and characters of one to four bytes at every offset.
TEST(EditChars, CountAndPrefixAsAWalkByteByByte) {
    const std::string pieces[] = {"a", "\u00F1", "\u20AC", "\U0001F600", "7"};
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) text += pieces[random() % 5];
        SCOPED_TRACE(text);
        std::vector<size_t> starts; // the byte of each character, then the end
        // A byte whose top two bits are 10 continues a character; any other one starts it.
        for (size_t i = 0; i < text.size(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
        const int chars = static_cast<int>(starts.size());
        // The end goes in only after the characters are counted, so that a count equal to their
        // number finds the whole length. For "añ7" the list is 0, 1, 3 and then 4, so a count of 2
        // cuts at byte 3.
        starts.push_back(text.size());
        EXPECT_EQ(LMDEditCharCount(text), chars);
        for (int count = -1; count <= chars + 2; ++count) {
            const size_t bytes = count < 0 || count > chars ? text.size() : starts[static_cast<size_t>(count)];
            EXPECT_EQ(LMDEditCharPrefix(text, count), text.substr(0, bytes)) << count;
        }
    }
}

// A paste that does not fit the limit over part of a full field would delete the selection and put nothing in;
// it is refused whole instead, and still reported as the user's change.
TEST_F(EditTextTest, AReplacementThatDoesNotFitTheLimitLeavesTextAndSelection) {
    TLMDEditText e;
    e.SetText("12");
    e.SetMaxLength(2);
    int changes = 0;
    e.OnChangedText = [&](int) { ++changes; };
    e.SetSelStart(2);
    e.SetSelLength(1);
    e.SetSelText("345");
    EXPECT_EQ(e.Text(), "12");
    EXPECT_EQ(e.SelStart(), 2);
    EXPECT_EQ(e.SelLength(), 1);
    // The edit counts as modified and reports a change though its text is the same, but there is
    // no step to undo.
    EXPECT_TRUE(e.Modified());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(e.CanUndo());
    e.SetSelText("9");
    EXPECT_EQ(e.Text(), "19") << "what fits goes in";
}

TEST_F(EditTextTest, ALineBreakIsNeverSplit) {
    struct Case {
        const char* what;
        bool overwrite;
        int selStart, selLength;
        const char* insert;
        const char* text;
    };
    // In the text, a, CR, LF and b take positions 1 to 4, and 5 is the end. A selection from -1
    // with length 3 covers -1, 0 and 1, so only the a goes; one from -3 with length 2 ends before
    // the text and deletes nothing.
    const Case cases[] = {
        {"deleting the CR takes the LF", false, 2, 1, "", "ab"},
        {"deleting the LF takes the CR", false, 3, 1, "", "ab"},
        {"typing between CR and LF goes before the pair", false, 3, 0, "x", "ax\r\nb"},
        {"overwriting the pair replaces both", true, 2, 0, "x", "axb"},
        {"overwriting at the end appends", true, 5, 0, "x", "a\r\nbx"},
        {"a selection past the end takes what exists", false, 4, 9, "", "a\r\n"},
        {"a selection before the start holds nothing", false, -3, 2, "", "a\r\nb"},
        {"a selection from before the start is clipped to the text", false, -1, 3, "", "\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLMDEditText e;
        e.SetText("a\r\nb");
        Overwrite(c.overwrite);
        e.SetSelStart(c.selStart);
        e.SetSelLength(c.selLength);
        e.SetSelText(c.insert);
        Overwrite(false);
        EXPECT_EQ(e.Text(), c.text);
        e.Undo();
        EXPECT_EQ(e.Text(), "a\r\nb") << "undo restores exactly";
    }
}

TEST_F(EditTextTest, TheEventsTellOfEveryChange) {
    TLMDEditText e;
    std::vector<std::string> log;
    // The handler logs the position and the text at that moment, so the log shows that the text is
    // already new when the event fires. For typing, the caret event comes last.
    e.OnChangedText = [&](int at) { log.push_back("changed " + std::to_string(at) + " " + e.Text()); };
    e.OnModified = [&] { log.push_back(std::string("modified ") + (e.Modified() ? "on" : "off")); };
    e.OnCursorPosChanged = [&] { log.push_back("caret " + std::to_string(e.CursorPos())); };
    e.SetText("12");
    e.SetText("12");
    EXPECT_EQ(log, (std::vector<std::string>{"caret 1", "changed 1 12"})) << "the same text fires nothing";
    EXPECT_FALSE(e.Modified());
    log.clear();
    e.SetCursorPos(3);
    Type(e, "3");
    EXPECT_EQ(log, (std::vector<std::string>{"caret 3", "modified on", "changed 3 123", "caret 4"}));
    log.clear();
    // Read-only blocks typing and undo alike, and without an event; the steps stay until SetText
    // replaces the text.
    e.SetReadOnly(true);
    Type(e, "4");
    e.Undo();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.Text(), "123");
    EXPECT_TRUE(e.CanUndo()) << "a read-only edit keeps its steps";
    e.SetText("77");
    EXPECT_EQ(e.Text(), "77") << "the program still fills a read-only edit";
    EXPECT_FALSE(e.CanUndo()) << "steps of a text that is gone are dropped";
}

TEST_F(EditTextTest, AfterTwoTypedCharactersASelectionPastTheEndHoldsNothing) {
    TLMDEditText e;
    Type(e, "4");
    Type(e, "2");
    // The caret is at 3 after two characters, so the selection would start past the last one.
    // SetText leaves the start at 1 instead, and the same call selects 42.
    e.SetSelLength(2);
    EXPECT_EQ(e.SelStart(), 3);
    EXPECT_EQ(e.GetSelText(), "");
    TLMDEditText filled;
    filled.SetText("42");
    filled.SetSelLength(2);
    EXPECT_EQ(filled.GetSelText(), "42");
}

TEST_F(EditTextTest, UndoAndRedoGoBackToTheStartAfterManyRandomEdits) {
    std::mt19937 rng(44);
    TLMDEditText e;
    // CR and LF come singly, so the edits both build line breaks and try to split them.
    const std::string alphabet = "ab\r\n";
    for (int round = 0; round < 1000; ++round) {
        const int n = e.GetLength();
        switch (rng() % 8) {
        case 0: Type(e, std::string(1, alphabet[rng() % alphabet.size()])); break;
        case 1: DeleteKey(e); break;
        case 2: Backspace(e); break;
        case 3:
            // The start runs from 0 to n + 1, so it can lie just before the text or at its end,
            // and the length can reach past it.
            e.SetSelStart(static_cast<int>(rng() % (n + 2)));
            e.SetSelLength(static_cast<int>(rng() % 4));
            e.SetSelText(std::string(rng() % 3, alphabet[rng() % alphabet.size()]));
            break;
        case 4: Overwrite(rng() % 2 == 0); break;
        case 5: e.Undo(); break;
        case 6: e.Redo(); break;
        // Steps run from -2 to 2. Move also returns to insert mode, so overwriting lasts at most
        // until the next move.
        default: Move(e, static_cast<int>(rng() % 5) - 2, rng() % 2 == 0); break;
        }
    }
    Overwrite(false);
    const std::string end = e.Text();
    int steps = 0;
    while (e.CanUndo()) {
        e.Undo();
        ++steps;
    }
    EXPECT_EQ(e.Text(), "");
    // The redo list may already have held steps undone in the random rounds. Redoing until it is
    // empty could run past the saved text, so just the steps undone here are redone.
    for (int i = 0; i < steps; ++i) e.Redo();
    EXPECT_EQ(e.Text(), end);
}

} // namespace
