// Tests of the game catalogue and a game's sizes and files (LotteryGame.h).
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/CurrentGame.h"
#include "shell/GridCommands.h"
#include "shell/LotteryGame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The same names go through both rules, which differ in these tests only in the length they allow.
// Letters are ASCII letters: the two UTF-8 bytes after "Lotto" are refused like punctuation.
TEST(GameNameRule, LetterFirstThenLettersAndDigitsOnly) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"Jackpot", true},
        {"Lotto649", true},
        {"a", true},
        {"", false},
        {"6Lotto", false},
        {"Mega Jackpot", false},
        {"Mega_Jackpot", false},
        {"Mega.Jackpot", false},
        {"Mega-Jackpot", false},
        {"Jack'pot", false},
        {"Jack\"pot", false},
        {"Jack;pot", false},
        {"Jack/pot", false},
        {"Lotto\xC3\xA9", false},
        {"Jackpot;drop table x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsGameName(c.name), c.ok) << c.name;
        EXPECT_EQ(IsGameTableName(c.name), c.ok) << c.name;
    }
    // The game name leaves room in the catalogue entry for "-", Match and From; a table name is a name plus digits.
    EXPECT_TRUE(IsGameName(std::string(MaxGameNameLength, 'a')));
    EXPECT_FALSE(IsGameName(std::string(MaxGameNameLength + 1, 'a')));
    // Three digits more than the longest game name still make a valid table name.
    EXPECT_TRUE(IsGameTableName(std::string(MaxGameNameLength, 'a') + "859"));
}

// The accepted rows touch the limits: highest number 15 to 59, three to eight picks, up to two
// bonus numbers. Each refused row but the last breaks a single limit, so a failure points at the
// check concerned.
TEST(GameSizes, TheRangeTheNewLotteryDialogOffers) {
    EXPECT_TRUE(GameSizesSupported(49, 6, 0));
    EXPECT_TRUE(GameSizesSupported(15, 3, 2));
    EXPECT_TRUE(GameSizesSupported(59, 8, 1));
    EXPECT_FALSE(GameSizesSupported(60, 6, 0)); // beyond the number labels and primes
    EXPECT_FALSE(GameSizesSupported(14, 6, 0));
    EXPECT_FALSE(GameSizesSupported(49, 9, 0));
    EXPECT_FALSE(GameSizesSupported(49, 2, 0));
    EXPECT_FALSE(GameSizesSupported(49, 6, 3));
    EXPECT_FALSE(GameSizesSupported(0, 0, 0)); // what a missing number line reads as
}

TEST(CatalogueEntry, GivesDrawTableTitleAndSettingsLines) {
    // The title is the text before the first "-", unchanged. The table name is the entry without
    // that "-" and without blanks, so "Mega Jackpot-649" gives "MegaJackpot649".
    struct Case {
        const char* entry;
        const char* table;
        const char* title;
    } cases[] = {
        {"Jackpot-649", "Jackpot649", "Jackpot"},
        {"Mega Jackpot-649", "MegaJackpot649", "Mega Jackpot"},
        {"Lotto Texas-654", "LottoTexas654", "Lotto Texas"},
        {"NoHyphen 649", "NoHyphen649", ""},    // no "-": the whole entry without blanks, an empty title
        {"A-B-649", "AB-649", "A"},             // only the first "-" goes
        {" Lotto -649", "Lotto649", " Lotto "}, // the title keeps its blanks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawTableOfEntry(c.entry), c.table) << c.entry;
        EXPECT_EQ(GameTitleOfEntry(c.entry), c.title) << c.entry;
    }
    // The row holds region, entry, highest number, picks and bonus count. The group goes in front
    // and the title at the end, which makes the seven lines in the order ReadLottoSet reads them.
    TCatalogueRow row{"Ontario", "Mega Jackpot-649", "49", "6", "1"};
    EXPECT_EQ(LottoSetLinesOfRow("2", row),
              (std::vector<std::string>{"2", "Ontario", "MegaJackpot649", "49", "6", "1", "Mega Jackpot"}));
    // An empty fault text means that the row can be used.
    EXPECT_EQ(CatalogueRowFault(row), "");
}

TEST(CatalogueEntry, RowsThatCannotBecomeTheCurrentGameAreNamed) {
    TCatalogueRow rows[] = {
        {"", "", "", "", ""},                 // an empty catalogue reads as empty fields
        {"X", "6 Lotto-649", "49", "6", "0"}, // the table would start with a digit
        {"X", "Lotto's-649", "49", "6", "0"}, // a quote would reach the SQL
        {"X", "Lotto-6", "", "6", "0"},       // no highest number
        {"X", "Lotto-690", "90", "6", "0"},   // too many numbers
        {"X", "Lotto-649", "49", "six", "0"},
    };
    // Only the presence of a fault text is checked here, not its wording.
    for (const auto& row : rows) EXPECT_NE(CatalogueRowFault(row), "") << row.Entry;
}

TEST(LottoSetFile, ReadsSevenLinesWhole) {
    TempDir dir;
    // The picks line has blanks around its number and still reads as 6, while the title keeps its
    // trailing blank. The eighth line is ignored.
    WriteFile(dir / "lottoset.ini", "2\r\nOntario\r\nMegaJackpot649\r\n49\r\n 6 \r\nx\r\nMega Jackpot \r\nextra\r\n");
    TLottoSet set = ReadLottoSet(dir / "lottoset.ini");
    EXPECT_EQ(set.Group, "2");
    EXPECT_EQ(set.Region, "Ontario");
    EXPECT_EQ(set.DrawTable, "MegaJackpot649");
    EXPECT_EQ(set.MaxNumber, 49);
    EXPECT_EQ(set.PickCount, 6);
    EXPECT_EQ(set.BonusCount, 0);          // no integer: 0
    EXPECT_EQ(set.Title, "Mega Jackpot "); // taken whole
    // LF alone ends lines as well.
    WriteFile(dir / "lottoset.ini", "1\nTexas\nLottoTexas654\n54\n6\n0\nLotto Texas");
    EXPECT_EQ(ReadLottoSet(dir / "lottoset.ini").Title, "Lotto Texas");
}

TEST(LottoSetFile, MissingShortOrUnsafeFilesRaiseClearErrors) {
    TempDir dir;
    // Nothing has been written yet, so this is the missing file. It raises the more specific open
    // error; the files below are caught as the general rtl::Exception.
    EXPECT_THROW(ReadLottoSet(dir / "lottoset.ini"), rtl::EFOpenError);
    // "Big6" is a valid table name, so its row gets past the name check and fails on the sizes: 80
    // is above the limit of 59.
    struct Case {
        const char* content;
        const char* says;
    } cases[] = {
        {"1\r\nTexas\r\nLottoTexas654\r\n", "holds 3 of its 7 lines"},
        {"", "holds 0 of its 7 lines"},
        {"1\r\nTexas\r\nLotto;delete from x\r\n54\r\n6\r\n0\r\nT\r\n", "is no valid name"},
        {"1\r\nTexas\r\n../etc\r\n54\r\n6\r\n0\r\nT\r\n", "is no valid name"},
        {"1\r\nTexas\r\nBig6\r\n80\r\n6\r\n0\r\nT\r\n", "does not handle"},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "lottoset.ini", c.content);
        try {
            ReadLottoSet(dir / "lottoset.ini");
            // Without this line a file that is wrongly accepted would pass unnoticed, since the
            // message is checked only in the handler.
            ADD_FAILURE() << c.content;
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find(c.says), std::string::npos) << e.Message;
        }
    }
}

// Every message that names a game's file or folder, or quotes a catalogue entry, quotes it as messages show names: an
// entry or a folder named with a right-to-left override cannot turn the rest of its message around.
TEST(GameMessages, QuoteNamesAndEntriesAsMessagesShowNames) {
    // Each message builder gets the awkward name and a folder of its own. The names are appended
    // to dir without a separator, so dir must end with one for the files to land inside it.
    struct Case {
        const char* what;
        std::function<std::string(const std::string& name, const std::string& dir)> message;
    };
    // Returns a builder that stores the given settings under the awkward name and hands back the
    // error text. If the file is read without an error it returns "read", which quotes no name.
    const auto settingsRefused = [](const char* content) {
        return [content](const std::string& name, const std::string& dir) {
            WriteFile(dir + name, content);
            try {
                ReadLottoSet(dir + name);
            } catch (const rtl::Exception& e) {
                return e.Message;
            }
            return std::string("read");
        };
    };
    const Case cases[] = {
        {"settings of three lines", settingsRefused("1\r\nTexas\r\nLottoTexas654\r\n")},
        {"settings naming no valid table", settingsRefused("1\r\nTexas\r\n../etc\r\n54\r\n6\r\n0\r\nT\r\n")},
        {"settings of a game too large", settingsRefused("1\r\nTexas\r\nBig6\r\n80\r\n6\r\n0\r\nT\r\n")},
        {"an entry naming no valid table",
         [](const std::string& name, const std::string&) {
             return CatalogueRowFault({"X", name + "-649", "49", "6", "0"});
         }},
        {"an entry's sizes",
         [](const std::string& name, const std::string&) {
             // All three sizes carry the name, so whichever of them the message quotes, it is an
             // awkward one.
             return CatalogueRowFault({"X", "Lotto-649", name, name, name});
         }},
        {"a game folder that cannot be made",
         [](const std::string& name, const std::string& dir) {
             // A plain file stands where the parent folder would have to be, so making the folder
             // fails for every name.
             WriteFile(dir + "file", "a file, no folder");
             try {
                 CreateGameFolderWhenMissing(dir + "file/" + name + "/");
             } catch (const rtl::Exception& e) {
                 return e.Message;
             }
             return std::string("made");
         }},
        {"an export over an existing file",
         [](const std::string& name, const std::string& dir) {
             WriteFile(dir + name + ".txt", "exported before");
             rtl::ScriptedMessages messages;
             // No is enough here: the question itself holds the quoted name, and nothing has to be
             // exported.
             messages.Answer(rtl::MessageAnswer::No);
             GridExportTarget(dir + name + ".txt", 1);
             return messages.Shown.empty() ? std::string("not asked") : messages.Shown[0].Text;
         }},
    };
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A new folder for each pair of name and case keeps files left by one case, such as
            // "file", away from the next.
            TempDir dir;
            testing_support::ExpectQuotes(c.message(name.Name, dir.Path()), name);
        }
    }
}

TEST(LottoSetFile, WritingCreatesOrCompletesTheFileAndKeepsLaterLines) {
    TempDir dir;
    // These lines replace the first seven of the file, whatever its length: a missing or short
    // file ends up with exactly seven, and a longer one keeps its lines from the eighth on. Line
    // ends become CR LF throughout, also for kept lines that had LF alone.
    std::vector<std::string> seven{"1", "Texas", "LottoTexas654", "54", "6", "0", "Lotto Texas"};
    WriteLottoSet(dir / "lottoset.ini", seven); // missing
    EXPECT_EQ(ReadFile(dir / "lottoset.ini"), "1\r\nTexas\r\nLottoTexas654\r\n54\r\n6\r\n0\r\nLotto Texas\r\n");
    WriteFile(dir / "lottoset.ini", "2\r\nX\r\n"); // short
    WriteLottoSet(dir / "lottoset.ini", seven);
    EXPECT_EQ(ReadFile(dir / "lottoset.ini"), "1\r\nTexas\r\nLottoTexas654\r\n54\r\n6\r\n0\r\nLotto Texas\r\n");
    WriteFile(dir / "lottoset.ini", "2\nA\nB\n1\n2\n3\nC\nkept 1\nkept 2\n"); // longer
    WriteLottoSet(dir / "LOTTOSET.INI", seven);                               // found without regard to case
    EXPECT_EQ(ReadFile(dir / "lottoset.ini"),
              "1\r\nTexas\r\nLottoTexas654\r\n54\r\n6\r\n0\r\nLotto Texas\r\nkept 1\r\nkept 2\r\n");
    // A count of one also shows that writing to the upper-case name made no second file.
    EXPECT_EQ(rtl::ListFiles(dir.Path(), "*").size(), 1u); // no scratch file stays behind
}
