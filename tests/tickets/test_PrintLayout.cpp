// Tests of the print layout (PrintLayout.h): "print.txt" from the tickets to print.
#include "tickets/PrintLayout.h"

#include "TicketsTestSupport.h"
#include "platform/rtl/UserMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using testing_support::FakeDesktop;
using testing_support::ReadFile;
using testing_support::WriteFile;
using ticketstest::GameFolderTest;
using ticketstest::Lines;

namespace {

// 7 March 2024, 9:05:00 in the evening.
const rtl::TDateTime kNow = rtl::EncodeDate(2024, 3, 7) + rtl::EncodeTime(21, 5, 0, 0);

std::string Entry(int number, const std::string& ticket) {
    std::string n = std::to_string(number);
    return std::string(5 - n.size(), ' ') + n + ". " + ticket + "   ";
}

} // namespace

class PrintLayout : public GameFolderTest {
protected:
    // Writes "tmp_print.txt", builds "print.txt" and returns its bytes.
    std::string Printed(const std::string& toPrint, const TPrintLayout& layout) {
        WriteFile(Game("tmp_print.txt"), toPrint);
        BuildPrintFile(Game(""), layout, kNow);
        return ReadFile(Game("print.txt"));
    }
};

TEST_F(PrintLayout, TheFilesBytesForEachKindOfPage) {
    const std::string six = Lines({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}});
    // A ticket page: each line loses exactly its trailing blanks; two tickets a row, the last row the rest.
    EXPECT_EQ(Printed(six, {}), "\r\n" + Entry(1, "01 02 03 04 05 06") + Entry(2, "07 08 09 10 11 12") + "\r\n" +
                                    Entry(3, "13 14 15 16 17 18") + "\r\n");
    // Tickets with bonus numbers (eight numbers), one a row.
    TPrintLayout single;
    single.TicketsPerRow = 1;
    EXPECT_EQ(Printed(Lines({{1, 2, 3, 4, 5, 6, 7, 8}}), single),
              "\r\n" + Entry(1, "01 02 03 04 05 06 07 08") + "\r\n");
    // The Check Winning page's lines keep their whole count, "(3)" and "(2+1)" alike.
    const std::string winnings = "01 02 03 04 05 06 (3)\r\n07 08 09 10 11 12 13 (2+1)\r\n";
    EXPECT_EQ(Printed(winnings, single),
              "\r\n" + Entry(1, "01 02 03 04 05 06 (3)") + "\r\n" + Entry(2, "07 08 09 10 11 12 13 (2+1)") + "\r\n");
    // Title and date before the rows.
    TPrintLayout headed;
    headed.TicketsPerRow = 3;
    headed.PrintTitle = true;
    headed.Title = "My tickets";
    headed.PrintDateTime = true;
    EXPECT_EQ(Printed(six, headed), "\r\n" + std::string(11, ' ') + "My tickets\r\n\r\n" + std::string(24, ' ') +
                                        "Print datetime：3/7/2024 9:05:00 PM\r\n\r\n" + Entry(1, "01 02 03 04 05 06") +
                                        Entry(2, "07 08 09 10 11 12") + Entry(3, "13 14 15 16 17 18") + "\r\n");
    // No tickets: the header and one empty line.
    EXPECT_EQ(Printed("", headed), "\r\n" + std::string(11, ' ') + "My tickets\r\n\r\n" + std::string(24, ' ') +
                                       "Print datetime：3/7/2024 9:05:00 PM\r\n\r\n");
    EXPECT_EQ(Printed("", {}), "\r\n");
}

TEST_F(PrintLayout, GroupsEndWithAnEmptyLineTheLastRowCounted) {
    std::string seven;
    for (int i = 1; i <= 7; ++i) seven += Lines({{i, i + 10}});
    auto entry = [](int i) { return Entry(i, (i < 10 ? "0" : "") + std::to_string(i) + " " + std::to_string(i + 10)); };
    TPrintLayout grouped;
    grouped.GroupRows = true;
    grouped.RowsPerGroup = 2;
    EXPECT_EQ(Printed(seven, grouped), "\r\n" + entry(1) + entry(2) + "\r\n" + entry(3) + entry(4) + "\r\n\r\n" +
                                           entry(5) + entry(6) + "\r\n" + entry(7) + "\r\n\r\n");
    // Grouping off: the group size is read but makes no empty lines.
    grouped.GroupRows = false;
    EXPECT_EQ(Printed(seven, grouped), "\r\n" + entry(1) + entry(2) + "\r\n" + entry(3) + entry(4) + "\r\n" + entry(5) +
                                           entry(6) + "\r\n" + entry(7) + "\r\n");
    // Entry 12 starts with three blanks.
    std::string twelve;
    for (int i = 1; i <= 12; ++i) twelve += Lines({{1, 2}});
    TPrintLayout wide;
    wide.TicketsPerRow = 16;
    const std::string text = Printed(twelve, wide);
    EXPECT_NE(text.find("   12. 01 02   \r\n"), std::string::npos) << text;
}

TEST_F(PrintLayout, PrintNeedsAPrinterAndPreviewOpensTheFile) {
    rtl::ScriptedMessages messages;
    FakeDesktop desktop;
    WriteFile(Game("tmp_print.txt"), Lines({{1, 2, 3}}));
    EXPECT_FALSE(PrintTickets(Game(""), {}, kNow, false));
    EXPECT_EQ(messages.Shown,
              (std::vector<rtl::UserMessage>{{"Error!", "You have no install printer, please install the printer!",
                                              rtl::MessageButtons::Ok, rtl::MessageIcon::Error}}));
    EXPECT_FALSE(rtl::FileExists(Game("print.txt")));
    EXPECT_TRUE(desktop.Printed.empty());

    EXPECT_TRUE(PrintTickets(Game(""), {}, kNow, true));
    EXPECT_EQ(desktop.Printed, std::vector<std::string>{Game("print.txt")});
    EXPECT_EQ(ReadFile(Game("print.txt")), "\r\n" + Entry(1, "01 02 03") + "\r\n");
    PreviewTickets(Game(""), {}, kNow);
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{Game("print.txt")});
    // Both leave the dialog open: nothing else is said.
    EXPECT_EQ(messages.Shown.size(), 1u);
}

TEST_F(PrintLayout, AVeryLargePrintOrPreviewIsAskedForFirstNamingItsPages) {
    rtl::ScriptedMessages messages;
    EXPECT_TRUE(ConfirmLargePrint(LargePrintPages, TPrintUse::Print));
    EXPECT_TRUE(ConfirmLargePrint(0, TPrintUse::Preview));
    EXPECT_TRUE(messages.Shown.empty()) << "an ordinary print asks nothing";
    messages.Answer(rtl::MessageAnswer::No);
    EXPECT_FALSE(ConfirmLargePrint(23304, TPrintUse::Print));
    messages.Answer(rtl::MessageAnswer::Yes);
    EXPECT_TRUE(ConfirmLargePrint(LargePrintPages + 1, TPrintUse::Preview));
    ASSERT_EQ(messages.Shown.size(), 2u);
    EXPECT_EQ(messages.Shown[0].Title, "Print?");
    EXPECT_EQ(messages.Shown[0].Text, "The tickets fill 23304 pages. Send them all to the printer?");
    EXPECT_EQ(messages.Shown[1].Title, "Preview?");
    EXPECT_EQ(messages.Shown[1].Text, "The tickets fill 1001 pages. Open them all in the text viewer?");
}

// "print.txt" is written line by line from "tmp_print.txt" read a block at a time: lines that cross the blocks, and
// a CR LF split between two blocks, come out as the whole file read at once lays them out.
TEST_F(PrintLayout, TheFileIsLaidOutAsItIsReadWhateverItsLineEndsAndBlocks) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Lines;
    };
    const std::string block(65535, '1');
    std::vector<Case> cases = {
        {"CR LF", "01 02   \r\n03 04   \r\n", {"01 02   ", "03 04   "}},
        {"LF", "01 02\n03 04\n", {"01 02", "03 04"}},
        {"CR", "01 02\r03 04\r", {"01 02", "03 04"}},
        {"no end on the last line", "01 02   \r\n03 04", {"01 02   ", "03 04"}},
        {"an empty line kept", "01 02\r\n\r\n03 04\r\n", {"01 02", "", "03 04"}},
        {"CR LF across two blocks", block + "\r\n05 06\r\n", {block, "05 06"}},
    };
    std::string many;
    std::vector<std::string> manyLines;
    for (int i = 0; i < 30000; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%02d %02d %02d   ", i % 40 + 1, i % 41 + 2, i % 43 + 3);
        manyLines.push_back(line);
        many += manyLines.back() + "\r\n";
    }
    cases.push_back({"thirty thousand tickets", many, manyLines});
    TPrintLayout layout;
    layout.TicketsPerRow = 3;
    layout.GroupRows = true;
    layout.RowsPerGroup = 4;
    layout.PrintDateTime = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string expected;
        const std::vector<std::string> lines = PrintLayoutLines(c.Lines, layout, kNow);
        for (const std::string& line : lines) expected += line + "\r\n";
        EXPECT_EQ(Printed(c.Bytes, layout), expected);
        // The summary counts the same lines and names the header and the longest row for the page's width.
        const TPrintFileSummary summary = SummarisePrintFile(Game(""), layout, kNow);
        EXPECT_EQ(summary.Lines, static_cast<int64_t>(lines.size()));
        ASSERT_EQ(summary.Widest.size(), 2u);
        EXPECT_EQ(summary.Widest[0], lines[0]);
        size_t longest = 0;
        for (size_t i = 2; i < lines.size(); ++i) longest = std::max(longest, lines[i].size());
        EXPECT_EQ(summary.Widest[1].size(), longest);
    }
    EXPECT_THROW(SummarisePrintFile(Game("missing/"), layout, kNow), rtl::EFOpenError);
}

TEST_F(PrintLayout, APreviewNothingCanShowIsSaid) {
    rtl::ScriptedMessages messages;
    FakeDesktop desktop;
    desktop.Answer = false;
    WriteFile(Game("tmp_print.txt"), Lines({{1, 2, 3}}));
    EXPECT_FALSE(PreviewTickets(Game(""), {}, kNow));
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{Game("print.txt")});
    EXPECT_EQ(messages.Shown,
              (std::vector<rtl::UserMessage>{
                  {"Error!",
                   "No program to show text files is installed, so the preview cannot be shown. The laid-out tickets "
                   "are in " +
                       Game("print.txt") + ".",
                   rtl::MessageButtons::Ok, rtl::MessageIcon::Error}}));
}

TEST_F(PrintLayout, PrintsCopiesThePageTicketsOrSaysWhyNot) {
    WriteFile(Game("Random_Tickets.Txt"), Lines({{5, 6}}));
    ImportTicketFile(nullptr, Game("Random_Tickets.Txt"), query, "RandomTickets", 2);
    CopyTicketsForPrint(Game(""), "random_tickets.txt", query); // found without regard to case
    EXPECT_EQ(ReadFile(Game("tmp_print.txt")), Lines({{5, 6}}));
    EXPECT_TRUE(query.Active());

    // A copy that fails leaves the older "tmp_print.txt" and says so, so that it is never printed for these.
    WriteFile(Game("tmp_print.txt"), "another page's tickets");
    EXPECT_THROW(CopyTicketsForPrint(Game(""), "Wheels_Tickets.Txt", query), rtl::Exception);
    EXPECT_EQ(ReadFile(Game("tmp_print.txt")), "another page's tickets");
    EXPECT_TRUE(query.Active());

    SaveWinningsForPrint(Game(""), {"01 02 03 04 05 06 (3)", "07 08 09 10 11 12 (2+1)"});
    EXPECT_EQ(ReadFile(Game("tmp_print.txt")), "01 02 03 04 05 06 (3)\r\n07 08 09 10 11 12 (2+1)\r\n");
}
