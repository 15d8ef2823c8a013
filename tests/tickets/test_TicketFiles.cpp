// Tests of the ticket files (TicketFiles.h): reading, writing and refusing odd lines.
#include "tickets/TicketFiles.h"

#include "TicketsTestSupport.h"
#include "platform/rtl/Random.h"
#include "tickets/BonusNumbers.h"
#include "tickets/PrintLayout.h"
#include "tickets/WinningsCheck.h"
#include "platform/rtl/UserMessage.h"
#include "shell/Generalunit.h"
#include "tests/platform/rtl/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::WriteFile;
using ticketstest::GameFolderTest;
using ticketstest::Lines;
using ticketstest::RecordingProgress;
using ticketstest::RefusalOf;
using ticketstest::Rows;

namespace {

// Every ticket of the file, read back.
std::vector<std::vector<int>> ReadTickets(TicketFileReader& reader) {
    std::vector<std::vector<int>> tickets;
    reader.ForEach(
        [&](int64_t, std::span<const int> numbers) { tickets.emplace_back(numbers.begin(), numbers.end()); });
    return tickets;
}

} // namespace

// The layout check of a run of records reads eight bytes at a time; on runs of records of every width where one record
// (at any place of the run) has any one byte replaced by any value, it stops where the check record by record does.
TEST(TicketLine, ARunOfRecordsIsCheckedAsEachRecordByItself) {
    constexpr int kRun = 20;
    for (int n = MinTicketNumbers; n <= MaxTicketNumbers; ++n) {
        std::string record;
        for (int i = 0; i < n; ++i) record += rtl::Format("%.2d ", (i * 7 + 3) % 100);
        record += "  \r\n";
        ASSERT_EQ(static_cast<int>(record.size()), TicketLineLength(n));
        ASSERT_TRUE(TicketFileReader::IsTicketRecord(record.data(), n));
        std::string run;
        for (int k = 0; k < kRun; ++k) run += record;
        EXPECT_EQ(TicketFileReader::CountTicketRecords(run.data(), kRun, n), kRun) << n;
        for (size_t at = 0; at < record.size(); ++at)
            for (int value = 0; value < 256; ++value) {
                std::string changed = record;
                changed[at] = static_cast<char>(value);
                const int k = static_cast<int>((at * 7 + static_cast<size_t>(value)) % kRun);
                std::string broken = run;
                broken.replace(static_cast<size_t>(k) * record.size(), record.size(), changed);
                const int64_t expected = TicketFileReader::IsTicketRecord(changed.data(), n) ? kRun : k;
                ASSERT_EQ(TicketFileReader::CountTicketRecords(broken.data(), kRun, n), expected)
                    << n << " numbers, record " << k << ", byte " << at << " set to " << value;
                ASSERT_EQ(TicketFileReader::CountTicketRecords(changed.data(), 1, n), expected == kRun ? 1 : 0);
            }
    }
}

TEST(TicketLine, IsThreeBytesANumberThenTwoBlanksAndCrLf) {
    EXPECT_EQ(TicketLineText(std::vector<int>{1, 7, 12, 25, 33, 41}), "01 07 12 25 33 41   \r\n");
    EXPECT_EQ(TicketLineText(std::vector<int>{1, 7, 12, 25, 33, 41}).size(), 22u);
    EXPECT_EQ(TicketLineText(std::vector<int>{0, 99}), "00 99   \r\n");
    EXPECT_THROW(TicketLineText(std::vector<int>{1, -1}), rtl::Exception);
    EXPECT_THROW(TicketLineText(std::vector<int>{100}), rtl::Exception);
}

class TicketFiles : public GameFolderTest {};

TEST_F(TicketFiles, ReaderTakesTheLineLengthFromTheFirstLineAndReadsEveryRecord) {
    struct Case {
        const char* name;
        std::string bytes;
        int numbers;
        std::vector<std::vector<int>> tickets;
    };
    const Case cases[] = {
        {"two lines of six",
         Lines({{1, 7, 12, 25, 33, 41}, {2, 8, 13, 26, 34, 42}}),
         6,
         {{1, 7, 12, 25, 33, 41}, {2, 8, 13, 26, 34, 42}}},
        {"two numbers", Lines({{5, 9}}), 2, {{5, 9}}},
        {"fifteen numbers",
         Lines({{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}}),
         15,
         {{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}}},
        {"numbers in any order, repeated", Lines({{33, 7, 7}}), 3, {{33, 7, 7}}},
        {"last line without CR LF", Lines({{1, 2, 3}}) + "04 05 06   ", 3, {{1, 2, 3}, {4, 5, 6}}},
        {"last line without its end and its blanks", Lines({{1, 2, 3}}) + "04 05 06", 3, {{1, 2, 3}, {4, 5, 6}}},
        {"last line without LF", Lines({{1, 2, 3}}) + "04 05 06   \r", 3, {{1, 2, 3}, {4, 5, 6}}},
        {"the only line without its end", "04 05 06", 3, {{4, 5, 6}}},
        {"the only line without CR LF", "04 05 06   ", 3, {{4, 5, 6}}},
        {"the only line without LF",
         "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15   \r",
         15,
         {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}},
        {"empty", "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Game("t.Txt"), c.bytes);
        TicketFileReader reader(Game("t.Txt"));
        EXPECT_EQ(reader.Numbers(), c.numbers);
        EXPECT_EQ(reader.LineLength(), c.numbers ? 3 * c.numbers + 4 : 0);
        EXPECT_EQ(reader.Count(), static_cast<int64_t>(c.tickets.size()));
        EXPECT_EQ(ReadTickets(reader), c.tickets);
    }
}

TEST_F(TicketFiles, ReaderRefusesFilesThatAreNoTicketFiles) {
    const std::string six = Lines({{1, 2, 3, 4, 5, 6}}), five = Lines({{1, 2, 3, 4, 5}});
    std::string nulInFirstLine = six;
    nulInFirstLine[11] = '\0';
    struct Case {
        const char* name;
        std::string bytes;
        const char* inText;
        const char* misleading = nullptr; // what the message must not say
    };
    const Case cases[] = {
        {"sixteen numbers: no line feed in the first 51 bytes",
         Lines({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}), "no line ends within its first 51 bytes"},
        {"text without line ends", "hello", "it holds no line end"},
        {"one number without its line end", "07", "it holds no line end"},
        {"sixteen numbers without a line end", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16",
         "it holds no line end"},
        {"a short line without its end and junk", "01 02 03  x", "it holds no line end"},
        {"starts with a line feed", "\n" + six, "first line is 1 bytes long"},
        {"one number", Lines({{1}, {2}}), "first line is 7 bytes long"},
        {"a shorter second line", six + Lines({{1, 2, 3, 4, 5}}) + six, "is not laid out like its first line"},
        {"a longer second line", six + Lines({{1, 2, 3, 4, 5, 6, 7}}), "is not laid out like its first line"},
        {"a longer line further on", six + six + Lines({{1, 2, 3, 4, 5, 6, 7}}) + Lines({{1, 2, 3, 4, 5}}),
         "Line 3 of"},
        {"a letter", six + six + "01 02 0x 04 05 06   \r\n", "Line 3 of"},
        {"a one-digit number", six + "1  02 03 04 05 06   \r\n", "Line 2 of"},
        {"no blank after a number", six + "01 02,03 04 05 06   \r\n", "Line 2 of"},
        {"LF in place of CR LF", six + "01 02 03 04 05 06    \n", "Line 2 of"},
        {"a cut last line", six + "01 02 0", "Line 2 of"},
        {"a last line with junk after it", six + "01 02 03 04 05 06 x", "Line 2 of"},
        // A first line of numbers and words whose length is that of nine numbers holds no nine numbers.
        {"words on the first line", "01 02 03this is garbage, and \r\n" + six, "its first line is no line of numbers",
         "9 numbers"},
        {"a NUL before the first line end", nulInFirstLine + six + six, "byte 12 of its first line is a NUL byte",
         "no line ends"},
        {"a NUL in the only line", nulInFirstLine, "byte 12 of its first line is a NUL byte", "no line end"},
        {"lines of five after lines of six", six + six + six + five + five, "Line 4 of", "Line 5 of"},
        // Lines ended by a carriage return alone: said so, not taken for long lines or for no line end at all.
        {"lines of six ending in CR alone", "01 02 03 04 05 06   \r01 02 03 04 05 07   \r01 02 03 04 05 08   \r",
         "its lines end in CR alone", "first 51 bytes"},
        {"two short lines ending in CR alone", "01 02 03   \r04 05 06   \r", "its lines end in CR alone",
         "no line end"},
        {"lines of fifteen ending in CR alone",
         "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15   \r01 02 03 04 05 06 07 08 09 10 11 12 13 14 15   \r",
         "its lines end in CR alone", "first 51 bytes"},
        // Lines ended by a line feed alone or by CR CR LF: said so, not taken for lines of a length out of range.
        {"lines of six ending in LF alone", "01 02 03 04 05 06   \n01 02 03 04 05 07   \n", "its lines end in LF alone",
         "bytes long"},
        {"lines of two ending in LF alone", "01 02   \n03 04   \n", "its lines end in LF alone", "bytes long"},
        {"lines of sixteen ending in LF alone",
         "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16   \n01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16   \n",
         "its lines end in LF alone", "first 51 bytes"},
        {"lines of six ending in CR CR LF", "01 02 03 04 05 06   \r\r\n01 02 03 04 05 07   \r\r\n",
         "its lines end in CR CR LF", "bytes long"},
        {"lines of fifteen ending in CR CR LF", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15   \r\r\n",
         "its lines end in CR CR LF", "bytes long"},
        {"lines of two ending in CR CR LF", "01 02   \r\r\n03 04   \r\r\n", "its lines end in CR CR LF", "bytes long"},
        // Sixteen numbers: the line feed lies past the first 51 bytes, the carriage returns within; no CR alone.
        {"lines of sixteen ending in CR CR LF",
         "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16   \r\r\n01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16   "
         "\r\r\n",
         "first 51 bytes", "CR alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Game("bad.Tck"), c.bytes);
        rtl::UserMessage m = RefusalOf([&] {
            TicketFileReader reader(Game("bad.Tck"));
            ReadTickets(reader);
        });
        EXPECT_EQ(m.Title, "Error!");
        EXPECT_NE(m.Text.find(c.inText), std::string::npos) << m.Text;
        if (c.misleading) {
            EXPECT_EQ(m.Text.find(c.misleading), std::string::npos) << m.Text;
        }
        EXPECT_NE(m.Text.find(Game("bad.Tck")), std::string::npos) << m.Text;
    }
    EXPECT_THROW(TicketFileReader(Game("missing.Txt")), rtl::EFOpenError);
}

// Every message that names a ticket file (or the game folder it is in) quotes the name as messages show names: a file
// named with a right-to-left override cannot turn the rest of its refusal around.
TEST_F(TicketFiles, MessagesQuoteTicketFileNamesAsMessagesShowNames) {
    const std::string six = Lines({{1, 2, 3, 4, 5, 6}});
    const auto refused = [](const std::string& bytes) {
        return [bytes](const std::string& at) {
            WriteFile(at, bytes);
            TicketFileReader reader(at);
            ReadTickets(reader);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const std::string& at)> fail; // At: the name in the game folder, nothing there yet
    };
    rtl::TRandom random(7);
    const Case cases[] = {
        {"a NUL in the first line", refused("01 02\0" + six)},
        {"lines ending in CR alone", refused("01 02 03   \r04 05 06   \r")},
        {"lines ending in LF alone", refused("01 02 03   \n04 05 06   \n")},
        {"lines ending in CR CR LF", refused("01 02 03   \r\r\n")},
        {"no line end", refused("hello")},
        {"no line end in 51 bytes", refused(std::string(60, '1') + "\r\n")},
        {"a first line of one number", refused(Lines({{1}, {2}}))},
        {"a first line of words", refused("01 02 03this is garbage, and \r\n" + six)},
        {"a broken line", refused(six + "01 02 0x 04 05 06   \r\n")},
        {"a named pipe",
         [](const std::string& at) {
             ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
             TicketFileReader reader(at);
         }},
        {"a named pipe imported",
         [&](const std::string& at) {
             ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
             ImportTicketFile(nullptr, at, query, "CheckWinnings", 3);
         }},
        {"a missing file copied", [&](const std::string& at) { CopyTicketFile(at, Game("copy.Tck")); }},
        {"a file written into a missing folder", [](const std::string& at) { ReplacingFileWriter out(at + "/t.Txt"); }},
        {"a file larger than the disk's room",
         [](const std::string& at) { ReplacingFileWriter out(at, int64_t{1} << 60); }},
        {"a winnings check in a missing game folder",
         [](const std::string& at) { RunWinningsCheck(at + "/", TWinningDrawing{}, 3, 6, 0); }},
        {"bonus numbers for a missing file",
         [&](const std::string& at) {
             AppendBonusNumbers(at, at + ".new", 6, 1, true, {1, 2, 3}, {}, random);
         }},
        {"bonus numbers for too short tickets",
         [&](const std::string& at) {
             WriteFile(at, Lines({{1, 2}}));
             AppendBonusNumbers(at, at + ".new", 6, 1, true, {1, 2, 3}, {}, random);
         }},
        {"a missing file printed", [](const std::string& at) { ForEachTextLine(at, [](std::string_view) {}); }},
        {"a preview nothing can show",
         [](const std::string& at) {
             ASSERT_TRUE(rtl::ForceDirectories(at));
             WriteFile(at + "/tmp_print.txt", Lines({{1, 2, 3}}));
             rtl::ScriptedMessages messages;
             testing_support::FakeDesktop desktop;
             desktop.Answer = false;
             PreviewTickets(at + "/", {}, 0);
             ASSERT_EQ(messages.Shown.size(), 1u);
             throw rtl::Exception(messages.Shown[0].Text);
         }},
    };
    testing_support::HangGuard guard;
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string at = Game(name.Name);
            try {
                c.fail(at);
                ADD_FAILURE() << "no error for " << name.Shown;
            } catch (const rtl::Exception& e) {
                testing_support::ExpectQuotes(e.Message, name);
            }
            std::filesystem::remove_all(at);
        }
    }
}

// The sizes of the room message: never "0.0 MB" for a size that is not nothing.
TEST(DiskSizeText, SaysBytesKilobytesOrMegabytes) {
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"},          {1, "1 byte"},
                 {1023, "1,023 bytes"},   {1024, "1.0 KB"},
                 {1536, "1.5 KB"},        {1024 * 1024 - 1, "1,024.0 KB"},
                 {1024 * 1024, "1.0 MB"}, {int64_t{5} << 30, "5,120.0 MB"}};
    for (const auto& c : cases) EXPECT_EQ(DiskSizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(TicketFiles, ImportMakesOneRowATicketWithTwoDigitFields) {
    WriteFile(Game("Custom_Tickets.Txt"), Lines({{1, 7, 12, 25, 33, 41}, {2, 8, 13, 26, 34, 42}}));
    RecordingProgress gauge;
    ASSERT_FALSE(rtl::FileExists(Game("CustomTickets.db"))); // the first import's drop fails silently
    ImportTicketFile(&gauge, Game("Custom_Tickets.Txt"), query, "CustomTickets", 5);
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(gauge.Last, 2);
    EXPECT_EQ(gauge.Max, 2);
    const Rows rows = {{"01", "07", "12", "25", "33", "41"}, {"02", "08", "13", "26", "34", "42"}};
    EXPECT_EQ(ReadTable("CustomTickets"), rows);
    ASSERT_EQ(query.FieldCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(query.Fields(i)->FieldName(), "PK" + std::to_string(i + 1));
        EXPECT_EQ(query.Fields(i)->Size(), 4);
    }

    // Importing again drops and re-creates: the same table, not twice the rows.
    ImportTicketFile(nullptr, Game("Custom_Tickets.Txt"), query, "CustomTickets", 5);
    EXPECT_EQ(ReadTable("CustomTickets"), rows);
}

TEST_F(TicketFiles, ImportTakesEveryLineLengthAndTheLastLineWithoutItsEnd) {
    WriteFile(Game("Wheels_Tickets.Txt"), Lines({{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}}) +
                                              "99 98 97 96 95 94 93 92 91 90 89 88 87 86 85");
    ImportTicketFile(nullptr, Game("Wheels_Tickets.Txt"), query, "WheelsTickets", 6);
    Rows rows = ReadTable("WheelsTickets");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 15u);
    EXPECT_EQ(rows[0][6], "07");
    EXPECT_EQ(rows[0][7], "10");
    EXPECT_EQ(rows[1][14], "85");
}

TEST_F(TicketFiles, AnEmptyFileImportsAsAnEmptyTableOfPickCountFields) {
    WriteFile(Game("Random_Tickets.Txt"), "");
    RecordingProgress gauge;
    ImportTicketFile(&gauge, Game("Random_Tickets.Txt"), query, "RandomTickets", 5);
    EXPECT_TRUE(ReadTable("RandomTickets").empty());
    EXPECT_EQ(query.FieldCount(), 5);
}

TEST_F(TicketFiles, ImportOfABadOrMissingFileKeepsTheOldTable) {
    const Rows rows = {{"01", "02", "03"}};
    WriteFile(Game("Filters_Tickets.Txt"), Lines({{1, 2, 3}}));
    ImportTicketFile(nullptr, Game("Filters_Tickets.Txt"), query, "FiltersTickets", 3);

    WriteFile(Game("Filters_Tickets.Txt"), Lines({{1, 2, 3}}) + "\r\n");
    rtl::UserMessage m =
        RefusalOf([&] { ImportTicketFile(nullptr, Game("Filters_Tickets.Txt"), query, "FiltersTickets", 3); });
    EXPECT_NE(m.Text.find("Line 2 of"), std::string::npos);
    EXPECT_EQ(ReadTable("FiltersTickets"), rows);

    // A broken line further on is found while importing: the table is left empty, not half filled.
    WriteFile(Game("Filters_Tickets.Txt"), Lines({{1, 2, 3}, {4, 5, 6}}) + "07 08 9x   \r\n");
    m = RefusalOf([&] { ImportTicketFile(nullptr, Game("Filters_Tickets.Txt"), query, "FiltersTickets", 3); });
    EXPECT_NE(m.Text.find("Line 3 of"), std::string::npos);
    EXPECT_TRUE(ReadTable("FiltersTickets").empty());
    EXPECT_EQ(query.FieldCount(), 3);

    // A missing file holds no tickets: the table is made empty with PickCount fields, and nothing is said.
    WriteFile(Game("Filters_Tickets.Txt"), Lines({{1, 2, 3}}));
    ImportTicketFile(nullptr, Game("Filters_Tickets.Txt"), query, "FiltersTickets", 3);
    ImportTicketFile(nullptr, Game("None.Txt"), query, "FiltersTickets", 4);
    EXPECT_TRUE(ReadTable("FiltersTickets").empty());
    EXPECT_EQ(query.FieldCount(), 4);
}

TEST_F(TicketFiles, SortPutsTheNumbersOfEachLineInOrderAndKeepsTheLines) {
    WriteFile(Game("Random_Tickets.Txt"), Lines({{33, 7, 12}, {5, 4, 3}, {1, 2, 3}, {9, 41, 9}}));
    SortTicketFile(Game("Random_Tickets.Txt"));
    EXPECT_EQ(ReadFile(Game("Random_Tickets.Txt")), Lines({{7, 12, 33}, {3, 4, 5}, {1, 2, 3}, {9, 9, 41}}));

    WriteFile(Game("Wheels_Tickets.Txt"), "");
    SortTicketFile(Game("Wheels_Tickets.Txt"));
    EXPECT_EQ(ReadFile(Game("Wheels_Tickets.Txt")), "");

    const std::string bad = Lines({{3, 2, 1}}) + "junk\r\n";
    WriteFile(Game("Wheels_Tickets.Txt"), bad);
    EXPECT_THROW(SortTicketFile(Game("Wheels_Tickets.Txt")), rtl::EUserMessage);
    EXPECT_EQ(ReadFile(Game("Wheels_Tickets.Txt")), bad);
    EXPECT_EQ(GameFiles(), (std::vector<std::string>{"Random_Tickets.Txt", "Wheels_Tickets.Txt"}));
}

TEST_F(TicketFiles, ReplacingWriterChangesTheTargetOnlyOnCommit) {
    WriteFile(Game("temp.txt"), "old");
    {
        ReplacingFileWriter out(Game("temp.txt"), 3);
        out.Write("new");
        EXPECT_EQ(ReadFile(Game("temp.txt")), "old");
    } // not committed: the scratch file goes, the old file stays
    EXPECT_EQ(ReadFile(Game("temp.txt")), "old");
    EXPECT_EQ(GameFiles(), std::vector<std::string>{"temp.txt"});

    ReplacingFileWriter out(Game("TEMP.TXT"), 3); // an existing file is found whatever the case
    out.Write("new");
    out.Commit();
    EXPECT_EQ(ReadFile(Game("temp.txt")), "new");
    EXPECT_EQ(GameFiles(), std::vector<std::string>{"temp.txt"});
}

TEST_F(TicketFiles, OutputThatDoesNotFitTheDiskIsRefusedBeforeWriting) {
    WriteFile(Game("temp.txt"), "old");
    const int64_t tooMuch = rtl::DiskFree(Game("")) + (int64_t{1} << 40);
    rtl::UserMessage m = RefusalOf([&] { ReplacingFileWriter out(Game("temp.txt"), tooMuch); });
    EXPECT_EQ(m.Title, "Error!");
    EXPECT_NE(m.Text.find("not enough room"), std::string::npos) << m.Text;
    EXPECT_EQ(ReadFile(Game("temp.txt")), "old");
    EXPECT_EQ(GameFiles(), std::vector<std::string>{"temp.txt"});
}

TEST_F(TicketFiles, AFailedCopyIsReported) {
    WriteFile(Game("a.Txt"), Lines({{1, 2}}));
    CopyTicketFile(Game("a.Txt"), Game("b.Txt"));
    EXPECT_EQ(ReadFile(Game("b.Txt")), Lines({{1, 2}}));
    EXPECT_THROW(CopyTicketFile(Game("missing.Txt"), Game("b.Txt")), rtl::Exception);
    EXPECT_THROW(CopyTicketFile(Game("a.Txt"), Game("no folder/b.Txt")), rtl::Exception);
    EXPECT_EQ(ReadFile(Game("b.Txt")), Lines({{1, 2}}));
}

namespace {

ino_t TicketFiles_Inode(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t TicketFiles_Mode(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// A file of the game folder put under another name without a copy: the same bytes (a last line without its end as it
// is), one file under two names until either is replaced by a rename, each name then keeping what it held; where the
// file system gives no second name, a copy; failures said as a failed copy says them.
TEST_F(TicketFiles, ASharedFileKeepsItsBytesUnderBothNamesUntilOneIsReplaced) {
    const std::string handMade = Lines({{1, 2, 3, 4, 5, 6}}) + "07 08 09 10 11 12";
    WriteFile(Game("Filters_Tickets.Txt"), handMade);
    WriteFile(Game("Can_Filters_Tickets.Txt"), "older");
    ShareTicketFile(Game("Filters_Tickets.Txt"), Game("Can_Filters_Tickets.Txt"));
    EXPECT_EQ(ReadFile(Game("Can_Filters_Tickets.Txt")), handMade);
    EXPECT_EQ(TicketFiles_Inode(Game("Can_Filters_Tickets.Txt")), TicketFiles_Inode(Game("Filters_Tickets.Txt")));
    // Shared again while both names hold that very file (the undo copy of a run after one that stopped half-way): the
    // names stay as they are and nothing is left beside them to hold the file once both are replaced, also where the
    // file system has no rename that exchanges two files.
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "renames that exchange" : "no renames that exchange");
        const bool previous = rtl::SetRenameExchangeRefused(!exchange);
        ShareTicketFile(Game("Filters_Tickets.Txt"), Game("Can_Filters_Tickets.Txt"));
        rtl::SetRenameExchangeRefused(previous);
        EXPECT_EQ(ReadFile(Game("Can_Filters_Tickets.Txt")), handMade);
        EXPECT_EQ(TicketFiles_Inode(Game("Can_Filters_Tickets.Txt")), TicketFiles_Inode(Game("Filters_Tickets.Txt")));
        EXPECT_EQ(GameFiles(), (std::vector<std::string>{"Can_Filters_Tickets.Txt", "Filters_Tickets.Txt"}));
    }
    // The page's file replaced as the program replaces it: the other name keeps the old bytes.
    const std::string kept = Lines({{1, 2, 3, 4, 5, 6}});
    WriteTicketFile(Game("Filters_Tickets.Txt"), std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}});
    EXPECT_EQ(ReadFile(Game("Filters_Tickets.Txt")), kept);
    EXPECT_EQ(ReadFile(Game("Can_Filters_Tickets.Txt")), handMade);
    EXPECT_EQ(GameFiles(), (std::vector<std::string>{"Can_Filters_Tickets.Txt", "Filters_Tickets.Txt"}));

    // Where the file system gives no second name: a copy.
    {
        testing_support::NoHardLinks noLinks;
        ShareTicketFile(Game("Filters_Tickets.Txt"), Game("Can_Filters_Tickets.Txt"));
    }
    EXPECT_EQ(ReadFile(Game("Can_Filters_Tickets.Txt")), kept);
    EXPECT_NE(TicketFiles_Inode(Game("Can_Filters_Tickets.Txt")), TicketFiles_Inode(Game("Filters_Tickets.Txt")));

    // A target the user made private stays so, and a source that others may read keeps its mode: they get a copy.
    ::chmod(Game("Can_Filters_Tickets.Txt").c_str(), 0600);
    ::chmod(Game("Filters_Tickets.Txt").c_str(), 0644);
    ShareTicketFile(Game("Filters_Tickets.Txt"), Game("Can_Filters_Tickets.Txt"));
    EXPECT_EQ(ReadFile(Game("Can_Filters_Tickets.Txt")), kept);
    EXPECT_NE(TicketFiles_Inode(Game("Can_Filters_Tickets.Txt")), TicketFiles_Inode(Game("Filters_Tickets.Txt")));
    EXPECT_EQ(TicketFiles_Mode(Game("Can_Filters_Tickets.Txt")), 0600);
    EXPECT_EQ(TicketFiles_Mode(Game("Filters_Tickets.Txt")), 0644);

    struct Case {
        const char* why;
        std::string source, target;
    } cases[] = {
        {"no source", Game("missing.Txt"), Game("Can_Filters_Tickets.Txt")},
        {"a folder as the source", Game(""), Game("Can_Filters_Tickets.Txt")},
        {"no folder for the target", Game("Filters_Tickets.Txt"), Game("no folder/b.Txt")},
        {"a folder as the target", Game("Filters_Tickets.Txt"), Game("Folder")},
    };
    std::filesystem::create_directory(Game("Folder"));
    for (const Case& c : cases) {
        try {
            ShareTicketFile(c.source, c.target);
            ADD_FAILURE() << c.why;
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find("could not be copied to"), std::string::npos) << c.why << ": " << e.Message;
        }
    }
    EXPECT_EQ(ReadFile(Game("Can_Filters_Tickets.Txt")), kept);
    EXPECT_EQ(GameFiles(), (std::vector<std::string>{"Can_Filters_Tickets.Txt", "Filters_Tickets.Txt"}));
}

// Where the file system gives the source no second name, the target's scratch file is written as a copy and stays on
// the list of scratch files meanwhile: a copy killed part-way leaves a scratch file that the next start removes.
TEST_F(TicketFiles, AShareThatCopiesAndIsKilledLeavesNothingAfterTheNextStart) {
    testing_support::ScratchFileList list;
    std::string tickets;
    for (int i = 0; i < 1000; ++i) AppendTicketLine(tickets, std::vector<int>{1, 2, 3, 4, 5, 6 + i % 40});
    WriteFile(Game("Filters_Tickets.Txt"), tickets);
    ASSERT_TRUE(testing_support::KilledWritingPast(4096, [&] {
        testing_support::NoHardLinks noLinks;
        ShareTicketFile(Game("Filters_Tickets.Txt"), Game("Can_Filters_Tickets.Txt"));
    }));
    ASSERT_EQ(GameFiles().size(), 2u);
    EXPECT_EQ(rtl::KeepScratchFileList(list.File()), 1);
    EXPECT_EQ(GameFiles(), std::vector<std::string>{"Filters_Tickets.Txt"});
}

// A link (to a file of the user's, or to nothing) or a named pipe standing at the scratch name of a ticket file's save
// is passed by: each writer makes a file of its own under the next name and writes nothing through what it found.
TEST_F(TicketFiles, EachWriterWritesOnlyIntoTheScratchFileItMade) {
    const std::string tickets = Lines({{3, 2, 1}, {6, 5, 4}});
    const std::string sorted = Lines({{1, 2, 3}, {4, 5, 6}});
    WriteFile(Game("source.Txt"), tickets);
    const std::string target = Game("Custom_Tickets.Txt");
    struct Writer {
        const char* name;
        const char* kind;
        std::function<void()> save;
        std::string after;
    };
    const Writer writers[] = {
        {"WriteTicketFile", "new",
         [&] {
             WriteTicketFile(target, std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}});
         },
         sorted},
        {"SortTicketFile", "new",
         [&] {
             WriteFile(target, tickets);
             SortTicketFile(target);
         },
         sorted},
        {"CopyTicketFile", "copy", [&] { CopyTicketFile(Game("source.Txt"), target); }, tickets},
        {"ShareTicketFile", "copy", [&] { ShareTicketFile(Game("source.Txt"), target); }, tickets},
        {"a writer given the file read", "new",
         [&] {
             TicketFileReader reader(Game("source.Txt"));
             ReplacingFileWriter out(target);
             EXPECT_TRUE(reader.ShareWith(out));
             out.Commit();
         },
         tickets},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        testing_support::ExpectASavePassesWhatStandsAtItsScratchName(target, w.kind, w.save,
                                                                     [&] { EXPECT_EQ(ReadFile(target), w.after); });
        EXPECT_EQ(GameFiles(), (std::vector<std::string>{"Custom_Tickets.Txt", "source.Txt"}));
    }
}

// ---- imports killed or starved, damaged tables, files that are no files -----------------------------------------

namespace {

// A sink that ends the process, without any clean-up, once the import has got that far.
struct KillingProgress : rtl::ProgressSink {
    explicit KillingProgress(int64_t at) : At(at) {}
    void ProgressChanged(int64_t position, int64_t) override {
        if (position >= At) ::kill(::getpid(), SIGKILL);
    }
    int64_t At;
};

// Lines of Count tickets of six numbers.
std::string ManyTickets(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        AppendTicketLine(bytes, std::vector<int>{1 + i % 40, 2 + i % 40, 3, 4, 5, 6 + i % 43});
    return bytes;
}

} // namespace

TEST_F(TicketFiles, AnImportKilledHalfwayLeavesThePreviousTableWhole) {
    WriteFile(Game("Custom_Tickets.Txt"), Lines({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}));
    ImportTicketFile(nullptr, Game("Custom_Tickets.Txt"), query, "CustomTickets", 6);
    const Rows before = ReadTable("CustomTickets");
    query.Close();
    WriteFile(Game("Custom_Tickets.Txt"), ManyTickets(400000)); // several write batches reach the disk first
    ASSERT_TRUE(testing_support::DiedBySignal(SIGKILL, [&] {
        KillingProgress killer(300000);
        ImportTicketFile(&killer, Game("Custom_Tickets.Txt"), query, "CustomTickets", 6);
    }));
    EXPECT_EQ(ReadTable("CustomTickets"), before);
    query.Close();
    // The half-built table is a scratch table of a process that no longer runs: the next opening of the folder
    // removes it, and the next import builds the table whole.
    EXPECT_EQ(GameFiles().size(), 3u);
    EXPECT_EQ(db::RemoveStaleScratchTables(Game("")), 1);
    ImportTicketFile(nullptr, Game("Custom_Tickets.Txt"), query, "CustomTickets", 6);
    EXPECT_EQ(query.RecordCount(), 400000);
    EXPECT_EQ(GameFiles(), (std::vector<std::string>{"CustomTickets.db", "Custom_Tickets.Txt"}));
}

TEST_F(TicketFiles, AnImportStoppedByAFullDiskSaysSoAndKeepsThePreviousTable) {
    WriteFile(Game("Random_Tickets.Txt"), Lines({{1, 2, 3, 4, 5, 6}}));
    ImportTicketFile(nullptr, Game("Random_Tickets.Txt"), query, "RandomTickets", 6);
    const Rows before = ReadTable("RandomTickets");
    query.Close();
    WriteFile(Game("Random_Tickets.Txt"), ManyTickets(100000));
    try {
        testing_support::FileSizeLimit full(1 << 20); // the new table needs 2.4 MB
        ImportTicketFile(nullptr, Game("Random_Tickets.Txt"), query, "RandomTickets", 6);
        ADD_FAILURE() << "imported";
    } catch (const db::EDBEngineError& e) {
        EXPECT_NE(e.Message.find("RandomTickets"), std::string::npos) << e.Message;
        EXPECT_EQ(e.Message.find(db::ScratchTableName("RandomTickets")), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find(std::strerror(EFBIG)), std::string::npos) << e.Message;
    }
    EXPECT_EQ(ReadTable("RandomTickets"), before);
    EXPECT_EQ(GameFiles(), (std::vector<std::string>{"RandomTickets.db", "Random_Tickets.Txt"}));
}

TEST_F(TicketFiles, ADamagedTableIsBuiltAgainFromItsTicketFileWithANote) {
    rtl::ScriptedMessages messages;
    WriteFile(Game("Filters_Tickets.Txt"), Lines({{1, 2, 3}, {4, 5, 6}}));
    EXPECT_FALSE(OpenTicketTable(query, "FiltersTickets", Game("Filters_Tickets.Txt"), 3)); // no table yet
    ImportTicketFile(nullptr, Game("Filters_Tickets.Txt"), query, "FiltersTickets", 3);
    query.Close();
    const std::string good = ReadFile(Game("FiltersTickets.db"));
    // Cut inside a record, cut inside the header, not a table at all.
    for (const std::string& bytes : {good.substr(0, good.size() - 5), good.substr(0, 30), std::string("junk")}) {
        messages.Shown.clear();
        WriteFile(Game("FiltersTickets.db"), bytes);
        ASSERT_TRUE(OpenTicketTable(query, "FiltersTickets", Game("Filters_Tickets.Txt"), 3));
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Title, "Tickets rebuilt");
        EXPECT_NE(messages.Shown[0].Text.find("\"FiltersTickets\" was damaged"), std::string::npos);
        EXPECT_NE(messages.Shown[0].Text.find("Filters_Tickets.Txt"), std::string::npos);
        EXPECT_TRUE(query.Active());
        EXPECT_EQ(ReadTable("FiltersTickets"), (Rows{{"01", "02", "03"}, {"04", "05", "06"}}));
        query.Close();
    }
    // A sound table opens without a word.
    messages.Shown.clear();
    EXPECT_TRUE(OpenTicketTable(query, "FiltersTickets", Game("Filters_Tickets.Txt"), 3));
    EXPECT_TRUE(messages.Shown.empty());
}

// A run killed after it replaced a page's ticket file but before it replaced the table leaves a sound table that is
// not the file's copy. Opening the page's table finds out and builds it again from the file, silently; a table that
// is the file's copy opens as it is.
TEST_F(TicketFiles, ATableThatDisagreesWithItsFileIsBuiltAgainFromTheFile) {
    rtl::ScriptedMessages messages;
    const std::string file = Game("Filters_Tickets.Txt");
    struct Case {
        const char* what;
        std::string fileAfterTheKill;
        Rows table;
    } cases[] = {
        {"fewer tickets", Lines({{1, 2, 3}}), {{"01", "02", "03"}}},
        {"no tickets", "", {}},
        {"another first ticket",
         Lines({{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}),
         {{"07", "08", "09"}, {"04", "05", "06"}, {"01", "02", "03"}}},
        {"another later ticket",
         Lines({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}),
         {{"01", "02", "03"}, {"04", "05", "06"}, {"07", "08", "10"}}},
        {"more numbers", Lines({{1, 2, 3, 4}}), {{"01", "02", "03", "04"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, Lines({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
        ImportTicketFile(nullptr, file, query, "FiltersTickets", 3);
        query.Close();
        // The run's new file replaces the old one a while after the table was last made.
        WriteFile(file, c.fileAfterTheKill);
        const auto earlier = std::filesystem::last_write_time(file) - std::chrono::seconds(2);
        std::filesystem::last_write_time(Game("FiltersTickets.db"), earlier);
        ASSERT_TRUE(OpenTicketTable(query, "FiltersTickets", file, 3));
        EXPECT_TRUE(query.Active());
        EXPECT_EQ(ReadTable("FiltersTickets"), c.table);
        query.Close();
        // Now the copy of its file: opened as it stands.
        const auto made = std::filesystem::last_write_time(Game("FiltersTickets.db"));
        ASSERT_TRUE(OpenTicketTable(query, "FiltersTickets", file, 3));
        query.Close();
        EXPECT_EQ(std::filesystem::last_write_time(Game("FiltersTickets.db")), made);
    }
    EXPECT_TRUE(messages.Shown.empty());
}

TEST_F(TicketFiles, APipeOrAFolderChosenAsATicketFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(Game("pipe.Tck").c_str(), 0644), 0);
    ASSERT_TRUE(rtl::CreateDir(Game("folder.Tck")));
    WriteFile(Game("Check_Winnings.Txt"), Lines({{1, 2, 3}}));
    ImportTicketFile(nullptr, Game("Check_Winnings.Txt"), query, "CheckWinnings", 3);
    testing_support::HangGuard guard;
    for (const char* name : {"pipe.Tck", "folder.Tck"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(TicketFileReader reader(Game(name)), rtl::EFOpenError);
        try {
            ImportTicketFile(nullptr, Game(name), query, "CheckWinnings", 3);
            ADD_FAILURE() << "imported";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find("Can't open file：" + Game(name)), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find("not a regular file"), std::string::npos) << e.Message;
        }
        EXPECT_EQ(ReadTable("CheckWinnings"), (Rows{{"01", "02", "03"}}));
        EXPECT_EQ(FirstLineLength(Game(name)), 0);
    }
}

TEST_F(TicketFiles, ImportWritesTheRowsADatasetWritesAndTellsItsSourceOnce) {
    // Every line length, a last line without its end, and more rows than one write batch holds.
    struct Case {
        std::string bytes;
        int numbers;
    } cases[] = {
        {Lines({{1, 2}, {99, 0}}) + "07 08", 2},
        {ManyTickets(50000), 6},
        {Lines({{1, 2, 3, 4, 5, 6, 45}, {7, 8, 9, 10, 11, 12, 13}}) + "10 20 30 40 41 42 43  ", 7},
        {Lines({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                {99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85}}),
         15},
    };
    db::TDataSource source;
    int changes = 0, states = 0;
    source.OnDataChange = [&](vcl::TObject*, db::TField*) { ++changes; };
    source.OnStateChange = [&](vcl::TObject*) { ++states; };
    source.SetDataSet(&query);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbers);
        WriteFile(Game("Custom_Tickets.Txt"), c.bytes);
        changes = states = 0;
        ImportTicketFile(nullptr, Game("Custom_Tickets.Txt"), query, "CustomTickets", 6);
        EXPECT_LE(changes, 2);
        EXPECT_LE(states, 4);
        const auto length = static_cast<size_t>(TicketLineLength(c.numbers));
        EXPECT_EQ(query.RecordCount(), static_cast<int64_t>((c.bytes.size() + length - 1) / length));
        query.Close();

        // The table a dataset fills, row by row, with the two digits of each number.
        db::TQuery rows;
        rows.DatabaseName = "txtData";
        rows.RequestLive = true;
        std::string fields;
        for (int i = 1; i <= c.numbers; ++i) fields += (i > 1 ? ",PK" : "PK") + std::to_string(i) + " char(4)";
        rows.SQL().SetText("Create table ByRows (" + fields + ")");
        rows.ExecSQL();
        rows.SQL().SetText("select * from ByRows");
        rows.Open();
        TicketFileReader reader(Game("Custom_Tickets.Txt"));
        reader.ForEachRecord([&](int64_t, const char* r) {
            rows.Append();
            for (int i = 0; i < c.numbers; ++i) rows.Fields(i)->SetAsString(std::string_view(r + 3 * i, 2));
            rows.Post();
        });
        rows.Close();
        EXPECT_TRUE(ReadFile(Game("CustomTickets.db")) == ReadFile(Game("ByRows.db")));
        rows.SQL().SetText("drop table ByRows");
        rows.ExecSQL();
    }
    source.SetDataSet(nullptr);
}
