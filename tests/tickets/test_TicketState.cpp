// Tests of the ticket window's kept state (TicketState.h): pick counts, kept picks and pages, Save As.
#include "tickets/TicketState.h"

#include "TicketsTestSupport.h"
#include "platform/rtl/UserMessage.h"

#include <gtest/gtest.h>

using testing_support::ReadFile;
using testing_support::WriteFile;
using ticketstest::GameFolderTest;
using ticketstest::Lines;
using ticketstest::Rows;

namespace {

// Both ends are included, so (6, 49) gives 44 counts; a last below first gives an empty list.
std::vector<int> TicketWindow_Range(int first, int last) {
    std::vector<int> counts;
    for (int n = first; n <= last; ++n) counts.push_back(n);
    return counts;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// "01" to the two-digit text of Count, as lines of a file and as texts.
std::string NumberLines(int count) {
    std::string out;
    // Numbers below ten get a leading zero, so 9 becomes "09" and 10 stays "10". The final line
    // ends in CRLF too, so the file has exactly as many line ends as numbers.
    for (int i = 1; i <= count; ++i) out += (i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    return out;
}
// Formats like NumberLines but without line ends, so NumberTexts(16) equals the first sixteen
// lines of NumberLines(60).
std::vector<std::string> NumberTexts(int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back((i < 10 ? "0" : "") + std::to_string(i));
    return out;
}

// The resize appends empty strings after the given texts: Texts({"01"}, 14) has 15 entries, the
// first "01" and the rest blank.
std::vector<std::string> Texts(std::initializer_list<const char*> texts, size_t emptyAfter = 0) {
    std::vector<std::string> out(texts.begin(), texts.end());
    out.resize(out.size() + emptyAfter);
    return out;
}

} // namespace

TEST(TicketWindow, PickCountsStopAtTheEditsThereAreOrAtTheHighestNumber) {
    EXPECT_EQ(GeneratePickCounts(6, 49), TicketWindow_Range(6, 49));
    EXPECT_EQ(GeneratePickCounts(6, 50), TicketWindow_Range(6, 50));
    // With 80 numbers in the game the list still ends at 50, while 49 above ends it at 49: the
    // smaller of the two limits wins.
    EXPECT_EQ(GeneratePickCounts(6, 80), TicketWindow_Range(6, 50));
    EXPECT_EQ(WheelsPickCounts(6, 30), TicketWindow_Range(6, 30));
    EXPECT_EQ(WheelsPickCounts(6, 35), TicketWindow_Range(6, 35));
    // The wheels list has its own ceiling of 35, so 40 gives the same counts as 35.
    EXPECT_EQ(WheelsPickCounts(6, 40), TicketWindow_Range(6, 35));
    EXPECT_EQ(WheelsPickCounts(5, 15), TicketWindow_Range(5, 15));
}

class TicketWindowFiles : public GameFolderTest {};

TEST_F(TicketWindowFiles, GeneratePicksComeFromFullNumberIniOrMakeIt) {
    const std::string folder = Game("");
    // First opening of a 6/49 game: the eleventh entry, 16 empty edits, and the file written with 16 empty lines.
    EXPECT_EQ(ShowGeneratePicks(folder, 6, 49), (TSavedPicks{10, Texts({}, 16)}));
    // The counts start at 6, so index 10 stands for 6 + 10 = 16 picks, and the new file holds one
    // blank line for each.
    EXPECT_EQ(ReadFile(Game("Full_Number.ini")), Repeat("\r\n", 16));

    // For a count on offer, the index is the number of lines minus 6: six lines give 0, seven give
    // 1. Texts such as "7", "ab" or a blank line come back unchanged, since nothing is validated
    // or padded on reading.
    struct Case {
        const char* name;
        std::string content;
        TSavedPicks shown;
    } cases[] = {
        {"six picks", "03\r\n07\r\n12\r\n25\r\n33\r\n41\r\n", {0, Texts({"03", "07", "12", "25", "33", "41"})}},
        {"as typed", "7\r\nab\r\n\r\n25\r\n33\r\n41\r\n49\r\n", {1, Texts({"7", "ab", "", "25", "33", "41", "49"})}},
        // Line counts the combo does not offer: the eleventh entry, the lines there are, empty edits after them.
        {"too few", "01\r\n02\r\n", {10, Texts({"01", "02"}, 14)}},
        {"too many", NumberLines(60), {10, NumberTexts(16)}}, // the combo stops at 49
        {"empty", "", {10, Texts({}, 16)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Game("Full_Number.ini"), c.content);
        EXPECT_EQ(ShowGeneratePicks(folder, 6, 49), c.shown);
        EXPECT_EQ(ReadFile(Game("Full_Number.ini")), c.content); // showing never rewrites an existing file
    }

    // A small game whose combo has fewer than eleven entries falls back on its last one.
    rtl::DeleteFile(Game("Full_Number.ini"));
    // The counts 8 to 15 make eight entries, so index 10 does not exist and the last one, 7,
    // stands for 15 edits. The old file had to be deleted first, because an existing one is read
    // and left as it is.
    EXPECT_EQ(ShowGeneratePicks(folder, 8, 15), (TSavedPicks{7, Texts({}, 15)}));
    EXPECT_EQ(ReadFile(Game("Full_Number.ini")), Repeat("\r\n", 15));
    WriteFile(Game("Full_Number.ini"), "01\r\n");
    // One line is not a count on offer here either, so the fallback to 15 edits applies: the one
    // text read, then 14 blanks.
    EXPECT_EQ(ShowGeneratePicks(folder, 8, 15), (TSavedPicks{7, Texts({"01"}, 14)}));
}

TEST_F(TicketWindowFiles, WheelsPicksComeFromRotateNumberIniWhichIsNeverMadeOnShow) {
    const std::string folder = Game("");
    EXPECT_EQ(ShowWheelsPicks(folder, 6, 49), (TSavedPicks{10, Texts({}, 16)}));
    EXPECT_FALSE(rtl::FileExists(Game("Rotate_Number.ini")));
    WriteFile(Game("Rotate_Number.ini"), "01\r\n02\r\n03\r\n04\r\n05\r\n06\r\n07\r\n");
    EXPECT_EQ(ShowWheelsPicks(folder, 6, 49), (TSavedPicks{1, Texts({"01", "02", "03", "04", "05", "06", "07"})}));
    // Seven lines still give index 1 (7 - 6) when the counts end at 10, because the index depends
    // on the first count and not on the length of the list.
    EXPECT_EQ(ShowWheelsPicks(folder, 6, 10), (TSavedPicks{1, Texts({"01", "02", "03", "04", "05", "06", "07"})}));

    // Closing writes one line per visible edit, as typed.
    WriteSavedPicks(Game("Rotate_Number.ini"), {"01", "7", "", "ab"});
    // The blank pick keeps its own line, so the texts after it return to the same edits when the
    // file is read.
    EXPECT_EQ(ReadFile(Game("Rotate_Number.ini")), "01\r\n7\r\n\r\nab\r\n");
}

TEST_F(TicketWindowFiles, TheLastPageIsLineZeroOfMainSetIni) {
    const std::string folder = Game("");
    // An absent file gives no value at all, which keeps it distinct from page 0.
    EXPECT_EQ(ReadTicketPage(folder), std::nullopt);
    EXPECT_FALSE(WriteTicketPage(folder, 4)); // no file: not created
    EXPECT_FALSE(rtl::FileExists(Game("mainset.ini")));
    WriteFile(Game("mainset.ini"), "0\r\n7\r\n3\r\n");
    EXPECT_TRUE(WriteTicketPage(folder, 4));
    // Only the first line changes from 0 to 4; the 7 and 3 after it belong to other settings and
    // must survive the write.
    EXPECT_EQ(ReadFile(Game("mainset.ini")), "4\r\n7\r\n3\r\n");
    EXPECT_EQ(ReadTicketPage(folder), 4);
    WriteFile(Game("mainset.ini"), "Check\r\n");
    // A first line that is not a number reads as no page, the same as a missing file.
    EXPECT_EQ(ReadTicketPage(folder), std::nullopt);
}

TEST(TicketSaveAs, NamesEndInTck) {
    // Three spellings of the ending, .Tck, .tck and .TCK, are normalised to .Tck. Another mix such
    // as .tCk counts as part of the name and gets the ending added, and a dot in a folder name is
    // not taken for an extension.
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"mine", "mine.Tck"},
        {"mine.Tck", "mine.Tck"},
        {"mine.tck", "mine.Tck"},
        {"mine.TCK", "mine.Tck"},
        {"mine.tCk", "mine.tCk.Tck"},
        {"mine.txt", "mine.txt.Tck"},
        {"/g/a.b/mine", "/g/a.b/mine.Tck"},
        {".tck", ".Tck"},
    };
    for (const auto& c : cases) EXPECT_EQ(TicketSaveAsName(c.chosen), c.written) << c.chosen;
}

TEST_F(TicketWindowFiles, SaveAsCopiesThePageTicketsAskingBeforeReplacing) {
    rtl::ScriptedMessages messages;
    const std::string tickets = Lines({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    WriteFile(Game("Custom_Tickets.Txt"), tickets);
    // Loads the two tickets into the fixture's query, whose open state and record count are
    // checked again after the saves below.
    ImportTicketFile(nullptr, Game("Custom_Tickets.Txt"), query, "CustomTickets", 6);
    const std::string folder = Game("");

    EXPECT_TRUE(SaveTicketsAs(folder, "Custom_Tickets.Txt", dir / "saved", query));
    EXPECT_EQ(ReadFile(dir / "saved.Tck"), tickets);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_TRUE(query.Active()); // opened again

    // An existing target: No leaves it, Yes replaces it.
    WriteFile(dir / "old.Tck", "keep");
    // The answer is queued before the call, since the question is asked and answered inside
    // SaveTicketsAs.
    messages.Answer(rtl::MessageAnswer::No);
    EXPECT_FALSE(SaveTicketsAs(folder, "Custom_Tickets.Txt", dir / "old", query));
    // This must be an ASSERT: with an empty list the next check would index past its end.
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0], (rtl::UserMessage{"Replace?", "The file has exist, replace? ",
                                                   rtl::MessageButtons::YesNo, rtl::MessageIcon::Warning}));
    EXPECT_EQ(ReadFile(dir / "old.Tck"), "keep");
    messages.Answer(rtl::MessageAnswer::Yes);
    // The name old.TCK is normalised to old.Tck before the existence check matters, so this meets
    // the same kept file and uses up the Yes.
    EXPECT_TRUE(SaveTicketsAs(folder, "Custom_Tickets.Txt", dir / "old.TCK", query));
    EXPECT_EQ(ReadFile(dir / "old.Tck"), tickets);

    // A copy that fails is reported, never taken for saved.
    messages.Shown.clear();
    // The parent folder is missing, so there is no target to replace and the single message
    // expected is the error, not a question.
    EXPECT_FALSE(SaveTicketsAs(folder, "Custom_Tickets.Txt", dir / "no such folder/mine", query));
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Error!");
    EXPECT_NE(messages.Shown[0].Text.find("could not be copied"), std::string::npos) << messages.Shown[0].Text;
    EXPECT_NE(messages.Shown[0].Text.find("No such file or directory"), std::string::npos) << messages.Shown[0].Text;
    // A failed copy must also leave the query open with both tickets, or the page would lose its
    // rows.
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 2);

    // An empty page is saved as an empty file.
    WriteFile(Game("Wheels_Tickets.Txt"), "");
    // This query was not opened beforehand, so saving must work without it and leave it closed,
    // unlike the open one above.
    db::TQuery closed;
    EXPECT_TRUE(SaveTicketsAs(folder, "Wheels_Tickets.Txt", dir / "empty", closed));
    EXPECT_EQ(ReadFile(dir / "empty.Tck"), "");
    EXPECT_FALSE(closed.Active());
}
