// Tests of the drawings editor (U_nuEdit.h): adding, editing, deleting and loading draws.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Progress.h"
#include "platform/rtl/SysUtils.h"
#include "shell/U_nuEdit.h"
#include "tests/shell/ShellFixture.h"

#include <cstdio>
#include <sstream>
#include <sys/stat.h>

using rtl::MessageAnswer;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class DrawingsEditor : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgram();
        main->FormShow();
        OpenDrawsForEditing();
    }
    db::TQuery& Draws() { return *data->priQuery; }
};

TEST_F(DrawingsEditor, ShowsEveryDrawWithTheNewestCurrent) {
    EXPECT_EQ(Draws().RecordCount(), 1000);
    EXPECT_EQ(Draws().RecNo(), 1000);
    EXPECT_EQ(Draws().Fields(0)->AsString(), main->qhtoComboBox->Items()->Strings(999));
}

TEST_F(DrawingsEditor, SavedDrawsLoadBackTheSameInTheSameOrder) {
    auto before = Rows("DemoRandomDraws649");
    Draws().SetRecNo(17);
    ASSERT_TRUE(SaveToTxt(install / "draws"));
    EXPECT_EQ(Draws().RecNo(), 17); // the current draw stays
    std::string text = ReadFile(install / "draws.Txt");
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "1/3/2015 03 10 15 20 25 38 45 \r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1000);

    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(LoadFromTxt(install / "draws.Txt"));
    EXPECT_EQ(messages.Shown.at(0).Title, "Replace?");
    EXPECT_EQ(messages.Shown.at(0).Text,
              "Replace the 1000 drawings of Demo Random Draws by the 1000 drawings of draws.Txt?");
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
    EXPECT_EQ(Draws().RecordCount(), 1000);
}

// A file of a game with more numbers loads the first numbers of each line, once the user has been told.
TEST_F(DrawingsEditor, TextsBeyondADrawsNumbersAreIgnoredAfterTheQuestionSaysSo) {
    WriteFile(install / "more.txt", "3/7/2024 01 02 03 04 05 06 07 08\r\n3/9/2024 11 12 13 14 15 16 17\r\n");
    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(LoadFromTxt(install / "more.txt"));
    EXPECT_EQ(messages.Shown.at(0).Text,
              "Replace the 1000 drawings of Demo Random Draws by the 2 drawings of more.txt?\n1 line holds more than "
              "the 7 numbers of a drawing of this game: the texts after them are ignored.");
    EXPECT_EQ(Rows("DemoRandomDraws649"),
              (std::vector<std::string>{"3/7/2024|01|02|03|04|05|06|07", "3/9/2024|11|12|13|14|15|16|17"}));
}

// The draws are stored with the dataset's controls off (a bound grid is not repainted for each of them), and the
// progress counts them up to the whole; the controls are on again afterwards, also when the load fails.
TEST_F(DrawingsEditor, LoadingStoresTheDrawsWithTheControlsOffAndCountsThemAsProgress) {
    struct Watch : rtl::ProgressSink {
        explicit Watch(db::TQuery& draws) : Draws(draws) {}
        void ProgressChanged(int64_t position, int64_t max) override {
            Seen.push_back({position, max, Draws.ControlsDisabled()});
        }
        struct Step {
            int64_t Position, Max;
            bool ControlsOff;
            bool operator==(const Step&) const = default;
        };
        db::TQuery& Draws;
        std::vector<Step> Seen;
    };
    std::string text;
    for (int d = 1; d <= 300; ++d)
        text += rtl::DateToStr(rtl::EncodeDate(2001, 1, 1) + d) + " 01 02 03 04 05 06 07 \r\n";
    WriteFile(install / "many.txt", text);
    Watch watch(Draws());
    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(LoadFromTxt(install / "many.txt", &watch));
    EXPECT_EQ(Draws().RecordCount(), 300);
    EXPECT_FALSE(Draws().ControlsDisabled());
    ASSERT_GE(watch.Seen.size(), 3u);
    EXPECT_EQ(watch.Seen.front(), (Watch::Step{0, 300, true}));
    EXPECT_EQ(watch.Seen.back(), (Watch::Step{300, 300, true}));
    for (size_t i = 1; i < watch.Seen.size(); ++i) {
        EXPECT_GE(watch.Seen[i].Position, watch.Seen[i - 1].Position);
        EXPECT_TRUE(watch.Seen[i].ControlsOff);
    }
}

TEST_F(DrawingsEditor, LoadingReplacesAllDrawsEvenByFewer) {
    WriteFile(install / "few.txt", "3/7/2024 3 15 27\r\n\r\n3/9/2024 01 02 03 04 05 06 07 \r\n");
    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(LoadFromTxt(install / "few.txt"));
    EXPECT_EQ(Rows("DemoRandomDraws649"),
              (std::vector<std::string>{"3/7/2024|03|15|27||||", "3/9/2024|01|02|03|04|05|06|07"}));
}

// The process's peak resident memory is set back to what it uses now (the kernel's "clear_refs" 5), so what a step
// needs at its peak can be read afterwards. False where the kernel does not offer it.
bool NuEdit_ResetPeakMemory() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool done = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && done;
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
long NuEdit_StatusKB(const std::string& key) {
    std::istringstream status(ReadFile("/proc/self/status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// A draws file of 20 MB that is nearly all blank lines needs memory near its own size, not a string per line.
TEST_F(DrawingsEditor, AFileOfMillionsOfBlankLinesLoadsInMemoryNearItsSize) {
    const size_t size = 20u << 20;
    std::string text(size, '\n');
    text += "3/7/2024 3 15 27\r\n";
    WriteFile(install / "blank.txt", text);
    text = std::string();
    if (!NuEdit_ResetPeakMemory()) GTEST_SKIP() << "the kernel cannot reset the peak memory";
    const long before = NuEdit_StatusKB("VmRSS");
    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(LoadFromTxt(install / "blank.txt"));
    const long grown = NuEdit_StatusKB("VmHWM") - before;
    EXPECT_LT(grown, static_cast<long>(4 * size / 1024)) << "kB above the memory in use before";
    EXPECT_EQ(Rows("DemoRandomDraws649"), (std::vector<std::string>{"3/7/2024|03|15|27||||"}));
    EXPECT_EQ(messages.Shown.at(0).Text,
              "Replace the 1000 drawings of Demo Random Draws by the 1 drawings of blank.txt?");
}

TEST_F(DrawingsEditor, ABadFileOrANoLeavesTheDrawsUntouched) {
    auto before = Rows("DemoRandomDraws649");
    struct Case {
        const char* content;
        MessageAnswer answer;
        const char* title;
        const char* text;
    } cases[] = {
        {"3/7/2024 01 02\r\n3/8/2024 01 02\r\n\r\n3/32/2024 01\r\n", MessageAnswer::Yes, "Error!",
         "Line 4 of in.txt is not a drawing: '3/32/2024' is not a valid date.\nThe drawings were not changed."},
        {"3/7/2024 01 50\r\n", MessageAnswer::Yes, "Error!",
         "Line 1 of in.txt is not a drawing: '50' is not a number from 1 to 49.\nThe drawings were not changed."},
        {"3/7/2024 01 02 03 04 05 06 07 08\r\n3/8/2024 01 02 03 04 05 06 07 08 09\r\n3/9/2024 01\r\n",
         MessageAnswer::No, "Replace?",
         "Replace the 1000 drawings of Demo Random Draws by the 3 drawings of in.txt?\n2 lines hold more than the 7 "
         "numbers of a drawing of this game: the texts after them are ignored."},
        {"\r\n  \r\n", MessageAnswer::Yes, "Empty!", "in.txt holds no drawing.\nThe drawings were not changed."},
        {"3/7/2024 01 02\r\n", MessageAnswer::No, "Replace?",
         "Replace the 1000 drawings of Demo Random Draws by the 1 drawings of in.txt?"},
    };
    for (const auto& c : cases) {
        WriteFile(install / "in.txt", c.content);
        messages.Shown.clear();
        messages.Answer(c.answer);
        EXPECT_FALSE(LoadFromTxt(install / "in.txt")) << c.content;
        ASSERT_EQ(messages.Shown.size(), 1u) << c.content;
        EXPECT_EQ(messages.Shown[0].Title, c.title);
        EXPECT_EQ(messages.Shown[0].Text, c.text);
        EXPECT_EQ(Rows("DemoRandomDraws649"), before) << c.content;
        if (c.answer == MessageAnswer::Yes) messages.Shown.clear(); // the unused answer stays queued otherwise
    }
    EXPECT_THROW(LoadFromTxt(install / "missing.txt"), rtl::EFOpenError);
    // A named pipe chosen in the dialog is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo((install / "pipe.txt").c_str(), 0644), 0);
    {
        testing_support::HangGuard guard;
        EXPECT_THROW(LoadFromTxt(install / "pipe.txt"), rtl::EFOpenError);
    }
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
}

// The messages of Load From Txt quote the draws file's name and the game's title as messages show names.
TEST_F(DrawingsEditor, LoadMessagesQuoteTheFileAndTheGameAsMessagesShowNames) {
    const std::string title = GameTitle;
    const auto before = Rows("DemoRandomDraws649");
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        GameTitle = name.Name;
        const struct {
            const char* content;
            bool asks; // whether the load asks before it replaces the draws
        } cases[] = {{"3/32/2024 01\r\n", false}, {"\r\n  \r\n", false}, {"3/7/2024 01 02\r\n", true}};
        for (const auto& [content, asks] : cases) {
            SCOPED_TRACE(content);
            WriteFile(install / (name.Name + ".txt"), content);
            messages.Shown.clear();
            if (asks) messages.Answer(MessageAnswer::No);
            EXPECT_FALSE(LoadFromTxt(install / (name.Name + ".txt")));
            ASSERT_EQ(messages.Shown.size(), 1u);
            testing_support::ExpectQuotes(messages.Shown[0].Text, name);
            if (asks) {
                // The title and the file, each quoted.
                const std::string& text = messages.Shown[0].Text;
                EXPECT_NE(text.find(name.Shown), text.rfind(name.Shown)) << text;
            }
            messages.Shown.clear();
        }
    }
    GameTitle = title;
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
}

TEST_F(DrawingsEditor, AFailureWhileReplacingRestoresThePreviousDraws) {
    auto before = Rows("DemoRandomDraws649");
    std::string text;
    for (int d = 1; d <= 28; ++d) text += "2/" + rtl::IntToStr(d) + "/2024 01 02 03 04 05 06 07\r\n";
    WriteFile(install / "in.txt", text);
    int posts = 0;
    Draws().BeforePost = [&](db::TDataSet*) {
        if (++posts == 20) throw rtl::Exception("disk full");
    };
    messages.Answer(MessageAnswer::Yes);
    EXPECT_THROW(LoadFromTxt(install / "in.txt"), rtl::Exception);
    Draws().BeforePost = nullptr;
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
    EXPECT_TRUE(Draws().Active());
    EXPECT_EQ(Draws().RecordCount(), 1000);
}

TEST_F(DrawingsEditor, SaveNamesAndTheReplaceQuestion) {
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"draws", "draws.Txt"},         {"draws.txt", "draws.txt"}, {"draws.Txt", "draws.Txt"},
                 {"draws.TXT", "draws.TXT.Txt"}, {"a.b", "a.b.Txt"},         {"x", "x.Txt"}};
    for (const auto& c : cases) EXPECT_EQ(DrawsTextFileName(c.chosen), c.written) << c.chosen;

    WriteFile(install / "old.Txt", "keep");
    messages.Answer(MessageAnswer::No);
    EXPECT_FALSE(SaveToTxt(install / "old.Txt"));
    EXPECT_EQ(messages.Shown.at(0).Text, "The file has exist, replace? ");
    EXPECT_EQ(messages.Shown.at(0).Title, "Replace?");
    EXPECT_EQ(ReadFile(install / "old.Txt"), "keep");
    messages.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(SaveToTxt(install / "old.Txt"));
    EXPECT_EQ(ReadFile(install / "old.Txt").substr(0, 10), "1/3/2015 0");
}

TEST_F(DrawingsEditor, AddInsertAndDeleteAskingFirst) {
    auto before = Rows("DemoRandomDraws649");
    // Delete asks; No keeps the draw.
    Draws().SetRecNo(2);
    messages.Answer(MessageAnswer::No);
    EXPECT_FALSE(DeleteCurrentDraw());
    EXPECT_EQ(messages.Shown.at(0), (rtl::UserMessage{"Delete?", "Delete current line?", rtl::MessageButtons::YesNo}));
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
    messages.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(DeleteCurrentDraw());
    before.erase(before.begin() + 1);
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);

    // Insert puts the new draw before the current one; Add after the last.
    Draws().SetRecNo(1);
    InsertDraw();
    Draws().Fields(0)->SetAsString("1/1/2015");
    Draws().Fields(1)->SetAsString("09");
    Draws().Post();
    AddDraw();
    Draws().Fields(0)->SetAsString("8/3/2024");
    Draws().Post();
    auto rows = Rows("DemoRandomDraws649");
    ASSERT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows.front(), "1/1/2015|09||||||");
    EXPECT_EQ(rows.back(), "8/3/2024|||||||");

    // An added draw that is left unchanged is not stored.
    AddDraw();
    Draws().First();
    EXPECT_EQ(Rows("DemoRandomDraws649").size(), 1001u);
}

// ---- draws typed into the grid ----------------------------------------------------------------------------------

TEST_F(DrawingsEditor, TypedTextIsCheckedByTheDrawsFileRulesBeforeItIsStored) {
    struct Case {
        int field;
        const char* typed;
        const char* stored; // nullptr: refused
        const char* message;
    } cases[] = {
        {1, "7", "07", nullptr},
        {1, "49", "49", nullptr},
        {1, "", "", nullptr},
        {0, "5/24/2003", "5/24/2003", nullptr},
        {0, "", "", nullptr}, // may be left empty while typing; the post asks for it
        {1, "99", nullptr, "PK1: '99' is not a number from 1 to 49.\nThe drawing was not stored."},
        {2, "123", nullptr, "PK2: '123' is not a number from 1 to 49.\nThe drawing was not stored."},
        {3, "ab", nullptr, "PK3: 'ab' is not a number from 1 to 49.\nThe drawing was not stored."},
        {7, "0", nullptr, "PK7: '0' is not a number from 1 to 49.\nThe drawing was not stored."},
        {1, " 7", nullptr, "PK1: ' 7' is not a number from 1 to 49.\nThe drawing was not stored."},
        {0, "ab", nullptr,
         "Dates: 'ab' is not a valid date. Please type the date as month/day/year, like 5/24/2003.\n"
         "The drawing was not stored."},
        {0, "2/30/2024", nullptr,
         "Dates: '2/30/2024' is not a valid date. Please type the date as month/day/year, like 5/24/2003.\n"
         "The drawing was not stored."},
    };
    const auto before = Rows("DemoRandomDraws649");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into field " + std::to_string(c.field));
        messages.Shown.clear();
        Draws().Last();
        Draws().Edit();
        const std::string old = Draws().Fields(c.field)->AsString();
        if (c.stored) {
            Draws().Fields(c.field)->SetText(c.typed);
            EXPECT_EQ(Draws().Fields(c.field)->AsString(), c.stored);
        } else {
            try {
                Draws().Fields(c.field)->SetText(c.typed);
                ADD_FAILURE() << "stored";
            } catch (const rtl::EUserMessage& e) {
                EXPECT_EQ(e.Msg.Title, "Error!");
                EXPECT_EQ(e.Msg.Text, c.message);
            }
            EXPECT_EQ(Draws().Fields(c.field)->AsString(), old);
            EXPECT_EQ(Draws().State(), db::dsEdit); // the draw stays in the editor
        }
        Draws().Cancel();
    }
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
}

TEST_F(DrawingsEditor, ADrawIsPostedOnlyWithItsDateAndGoodNumbers) {
    const auto before = Rows("DemoRandomDraws649");
    AddDraw();
    Draws().Fields(1)->SetText("3");
    Draws().Fields(2)->SetText("15");
    try {
        Draws().Post();
        ADD_FAILURE() << "posted without a date";
    } catch (const rtl::EUserMessage& e) {
        EXPECT_EQ(e.Msg.Text, "Dates: a drawing needs its date.\nThe drawing was not stored.");
    }
    // Nothing stored, nothing typed lost: the date is added and the draw goes in.
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
    EXPECT_EQ(Draws().State(), db::dsInsert);
    EXPECT_EQ(Draws().Fields(1)->AsString(), "03");
    Draws().Fields(0)->SetText("8/3/2024");
    Draws().Post();
    EXPECT_EQ(Rows("DemoRandomDraws649").back(), "8/3/2024|03|15|||||");

    // A number stored behind the editor's back (code writes fields directly) is refused at the post all the same,
    // unless it is two digits from 01 to 49.
    for (const char* stored : {"77", "7", "00", "5a", " 5"}) {
        SCOPED_TRACE(stored);
        Draws().Edit();
        Draws().Fields(4)->SetAsString(stored);
        EXPECT_THROW(Draws().Post(), rtl::EUserMessage);
        Draws().Cancel();
    }
    Draws().Edit();
    Draws().Fields(4)->SetAsString("49");
    Draws().Post();
    EXPECT_EQ(Rows("DemoRandomDraws649").back(), "8/3/2024|03|15||49|||");
    Draws().Edit();
    Draws().Fields(4)->SetAsString("");
    Draws().Post();
    // Moving off a draw that cannot be posted keeps it, with what was typed.
    Draws().Edit();
    Draws().Fields(0)->SetText("");
    EXPECT_THROW(Draws().First(), rtl::EUserMessage);
    EXPECT_EQ(Draws().State(), db::dsEdit);
    EXPECT_EQ(Draws().Fields(1)->AsString(), "03");
    Draws().Cancel();
    EXPECT_EQ(Rows("DemoRandomDraws649").back(), "8/3/2024|03|15|||||");
}

TEST_F(DrawingsEditor, WhatTheEditorStoresItsOwnLoadTakesBack) {
    AddDraw();
    Draws().Fields(0)->SetText("3/7/2024");
    for (int i = 1; i <= 7; ++i) Draws().Fields(i)->SetText(rtl::IntToStr(i * 7));
    Draws().Post();
    AddDraw();
    Draws().Fields(0)->SetText("3/9/2024");
    Draws().Fields(2)->SetText("1");
    Draws().Post();
    // The draws just typed survive a reopening of the editor (the checks come back with it).
    OpenDrawsForEditing();
    EXPECT_THROW(Draws().Fields(1)->SetText("50"), rtl::EUserMessage);
    const auto before = Rows("DemoRandomDraws649");
    ASSERT_TRUE(SaveToTxt(install / "mine"));
    messages.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(LoadFromTxt(install / "mine.Txt"));
    EXPECT_EQ(Rows("DemoRandomDraws649"), before);
    EXPECT_EQ(before.back(), "3/9/2024||01|||||");
    EXPECT_THROW(Draws().Fields(1)->SetText("50"), rtl::EUserMessage); // still checked after the load reopened it
}

TEST_F(DrawingsEditor, UpdateStartsTheUpdateProgramAndEndsTheProgramButGoesOnWithoutIt) {
    testing_support::FakeDesktop desktop;
    bool ended = false;
    main->TerminateApplication = [&] { ended = true; };
    // No update program in the installation: a message says so and the program goes on.
    UpdateDrawsAndEnd();
    EXPECT_TRUE(desktop.Opened.empty());
    EXPECT_FALSE(ended);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Error!");
    EXPECT_NE(messages.Shown[0].Text.find("is not installed"), std::string::npos) << messages.Shown[0].Text;

    testing_support::WriteFile(install / "data update.exe", "#!/bin/sh\n");
    messages.Shown.clear();
    UpdateDrawsAndEnd();
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{install / "data update.exe"});
    EXPECT_TRUE(ended);
    EXPECT_TRUE(messages.Shown.empty());
}

} // namespace
