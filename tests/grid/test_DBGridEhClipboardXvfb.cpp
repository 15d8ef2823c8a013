// A grid's copy as other programs on the desktop see it: on an X server of its own (Xvfb) with the Qt backend,
// xclip lists the formats of the clipboard after DBGridEh_DoCopyAction and reads the text back.
#include "grid/DBGridEhImpExp.h"

#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/rtl/Files.h"
#include "platform/wm/Wm.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

class ClipboardXvfbTest : public dbtest::DbTest {
protected:
    void SetUp() override {
        dbtest::DbTest::SetUp();
        wm::Initialize(backend);
    }
    void TearDown() override {
        grid.reset();
        source.reset();
        query.reset();
        DBGridEhUnitEnd();
        wm::Shutdown();
        dbtest::DbTest::TearDown();
    }

    // Runs xclip with these arguments while this process serves the clipboard; its output.
    std::string Xclip(const std::vector<std::string>& args) {
        const std::string out = dir / "xclip.out";
        std::vector<std::string> argv = {"xclip"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, "xclip", &actions, nullptr, raw.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            ADD_FAILURE() << "xclip does not start (install the package xclip)";
            return {};
        }
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(backend::qttest::kPatienceMs);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "xclip did not end";
                return {};
            }
            backend::qttest::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xclip failed";
        return rtl::ReadWholeFile(out);
    }

    backend::QtBackend backend;
    std::unique_ptr<db::TQuery> query;
    vcl::TObjectPtr<db::TDataSource> source;
    vcl::TObjectPtr<TDBGridEh> grid;

    // A grid with titles over a table of two records.
    void OpenGrid() {
        Exec("ldData", {"create table Clip (Name char(8), Num integer)"});
        query = std::make_unique<db::TQuery>();
        query->DatabaseName = "ldData";
        query->RequestLive = true;
        query->SQL().Add("select * from Clip");
        query->Open();
        AppendRows(*query, {{"Zoë", "1"}, {"b", "22"}});
        source.reset(new db::TDataSource(nullptr));
        source->SetDataSet(query.get());
        grid.reset(new TDBGridEh(nullptr));
        grid->SetDataSource(source.get());
        grid->SetOptions(grid->Options() + dgTitles);
    }
};

TEST_F(ClipboardXvfbTest, ACopyOffersTextCsvAndRtfAndTheTextIsTheTabText) {
    OpenGrid();
    DBGridEh_DoCopyAction(grid.get(), true);
    backend::qttest::Pump();

    const std::string targets = Xclip({"-selection", "clipboard", "-t", "TARGETS", "-o"});
    for (const char* target : {"text/plain", "UTF8_STRING", "text/csv", "text/rtf"})
        EXPECT_NE(targets.find(target), std::string::npos) << target << " missing from:\n" << targets;
    EXPECT_EQ(Xclip({"-selection", "clipboard", "-t", "text/plain", "-o"}), "Name\tNum\r\nZoë\t1\r\nb\t22");
    EXPECT_EQ(Xclip({"-selection", "clipboard", "-t", "text/csv", "-o"}),
              "\"Name\";\"Num\"\r\n\"Zoë\";\"1\"\r\n\"b\";\"22\"");
    EXPECT_EQ(Xclip({"-selection", "clipboard", "-t", "text/rtf", "-o"}).substr(0, 11), "{\\rtf0\\ansi");
}

// Copy and "Save Selected" with nothing selected: what another program put on the clipboard stays there (this process
// does not take the clipboard over), and the file keeps its bytes.
TEST_F(ClipboardXvfbTest, NothingSelectedLeavesAnotherProgramsClipboardAndTheFile) {
    OpenGrid();
    ASSERT_EQ(grid->Selection()->SelectionType(), gstNon);
    DBGridEh_DoCopyAction(grid.get(), true); // this process holds the clipboard first
    backend::qttest::Pump();
    const std::string given = dir / "given.txt";
    rtl::WriteWholeFile(given, "from another program");
    // xclip serves its text in the background for one request (the read below), then ends. The clipboard is its own
    // once this process has heard that it lost it (xclip's background process takes it in its own time).
    Xclip({"-selection", "clipboard", "-loops", "1", "-i", given});
    ASSERT_TRUE(backend::qttest::RunUntil([] { return !backend::qttest::OwnsDesktopClipboard(); }));
    DBGridEh_DoCopyAction(grid.get(), false);
    DBGridEh_DoCutAction(grid.get(), false);
    backend::qttest::Pump();
    EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}), "from another program");

    const std::string kept = dir / "kept.xls";
    rtl::WriteWholeFile(kept, "old");
    SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), kept, false);
    EXPECT_EQ(rtl::ReadWholeFile(kept), "old");
    EXPECT_EQ(query->RecordCount(), 2);
}

} // namespace
