// The program's command line and the picture switch: which window a name finds, and the PNG written for it.
#include "app/CommandLine.h"

#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/gdi/Png.h"
#include "platform/wm/Wm.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace wm;

TEST(CommandLine, ThePictureSwitchTakesAWindowAndAFileAndEverythingElseIsLeftAlone) {
    struct Case {
        std::vector<const char*> args;
        const char* window;
        const char* file;
        bool error;
    };
    const Case cases[] = {
        {{"morvenna"}, "", "", false},
        {{"morvenna", "-platform", "xcb"}, "", "", false},
        {{"morvenna", "--png", "TfrmMain", "main.png"}, "TfrmMain", "main.png", false},
        {{"morvenna", "-style", "x", "--png", "Morvenna", "/tmp/m.png", "extra"}, "Morvenna", "/tmp/m.png", false},
        {{"morvenna", "--png", "TfrmMain"}, "", "", true},
        {{"morvenna", "--png"}, "", "", true},
        {{"morvenna", "--png", "", "x.png"}, "", "", true},
        {{"morvenna", "--appdir", "/opt/m", "--png", "TfrmMain", "m.png"}, "TfrmMain", "m.png", false},
        {{"morvenna", "--appdir"}, "", "", true},
        {{"morvenna", "--appdir", ""}, "", "", true},
        {{"morvenna", "--png", "TfrmMain", "m.png", "--appdir"}, "TfrmMain", "m.png", true},
    };
    for (const Case& c : cases) {
        const app::CommandLine line = app::ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(line.PictureOf, c.window) << c.args.size();
        EXPECT_EQ(line.PictureFile, c.file) << c.args.size();
        EXPECT_EQ(!line.Error.empty(), c.error) << c.args.size();
    }
}

using testing_support::ReadFile;

class PictureSwitch : public ::testing::Test {
protected:
    PictureSwitch() {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "TfrmMain";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(gdi::COLOR_APPWORKSPACE + 1));
        RegisterClass(wc);
        wc.lpszClassName = "TfrmSta";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(gdi::COLOR_WINDOW + 1));
        RegisterClass(wc);
        main = CreateWindowEx(0, "TfrmMain", "Morvenna", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300,
                              200, nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowEx(0, "TfrmSta", "Statistics", WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 10, 150, 100, main,
                               nullptr, nullptr, nullptr);
    }
    wm::testing::HeadlessApp headless;
    HWND main = nullptr, child = nullptr;
    // A folder of the test's own: other runs of these tests on the machine write the same names at the same time.
    const testing_support::TempDir temp;
    const std::string file = temp / "picture_switch.png";
};

TEST_F(PictureSwitch, TheNamedWindowIsSavedWithItsOwnPixelsOnceWhatWaitsIsPainted) {
    const struct {
        const char* name;
        HWND* window;
    } cases[] = {{"tfrmmain", &main}, {"MORVENNA", &main}, {"TfrmSta", &child}, {"Statistics", &child}};
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(app::SaveWindowPicture(c.name, file, &error)) << c.name << ": " << error;
        std::unique_ptr<gdi::Bitmap> pixels = CopyWindowPixels(*c.window);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(ReadFile(file), gdi::EncodePng(*pixels)) << c.name;
        TRect r;
        GetWindowRect(*c.window, &r);
        EXPECT_EQ(pixels->Width(), r.Width());
        EXPECT_EQ(pixels->Height(), r.Height());
    }
    // What waited was painted first: the main window's workspace colour inside it.
    std::unique_ptr<gdi::Bitmap> pixels = CopyWindowPixels(main);
    EXPECT_EQ(pixels->GetPixel(pixels->Width() - 20, pixels->Height() - 20), gdi::GetSysColor(gdi::COLOR_APPWORKSPACE));
}

TEST_F(PictureSwitch, AVisibleWindowIsFoundBeforeAHiddenOneAndAMissingOneIsReported) {
    HWND hidden =
        CreateWindowEx(0, "TfrmSta", "Statistics", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(FindWindowByName("Statistics"), child);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(FindWindowByName("statistics"), hidden) << "among hidden ones, the first in z-order";
    EXPECT_EQ(FindWindowByName("nothing"), nullptr);
    std::string error;
    EXPECT_FALSE(app::SaveWindowPicture("TfrmAbout", file, &error));
    EXPECT_NE(error.find("TfrmAbout"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(app::SaveWindowPicture("Morvenna", temp / "no/such/folder/x.png", &error));
    EXPECT_NE(error.find("Cannot write"), std::string::npos);
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // The window's and the file's names are quoted as messages show names.
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        EXPECT_FALSE(app::SaveWindowPicture(name.Name, file, &error));
        testing_support::ExpectQuotes(error, name);
        EXPECT_FALSE(app::SaveWindowPicture("Morvenna", temp / (name.Name + "/x.png"), &error));
        testing_support::ExpectQuotes(error, name);
    }
}

// A disk that fills up while the picture is written: the error says so, and the file keeps what it held before
// (here an older picture), with no scratch file left beside it.
TEST_F(PictureSwitch, AFullDiskIsNamedAndLeavesNoCutFile) {
    const std::string folder = temp / "picture_full/";
    std::filesystem::create_directories(folder);
    const std::string target = folder + "main.png";
    {
        std::ofstream old(target, std::ios::binary);
        old << "the older picture";
    }
    std::string error;
    {
        testing_support::FileSizeLimit full(64);
        EXPECT_FALSE(app::SaveWindowPicture("Morvenna", target, &error));
    }
    EXPECT_NE(error.find("Cannot write the picture file \"" + target + "\": "), std::string::npos) << error;
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_NE(error.substr(error.size() - 2), "..") << error; // one full stop
    EXPECT_EQ(ReadFile(target), "the older picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    ASSERT_TRUE(app::SaveWindowPicture("Morvenna", target, &error)) << error;
    EXPECT_EQ(ReadFile(target), gdi::EncodePng(*CopyWindowPixels(main)));
}

// A link (to a file of the user's, or to nothing) or a named pipe standing at the picture's scratch name is passed by:
// the picture is written into a file of its own under the next name, and nothing through what it found.
TEST_F(PictureSwitch, APictureIsWrittenOnlyIntoTheScratchFileItMade) {
    const std::string target = temp / "main.png";
    testing_support::ExpectASavePassesWhatStandsAtItsScratchName(
        target, "save",
        [&] {
            std::string error;
            EXPECT_TRUE(app::SaveWindowPicture("Morvenna", target, &error)) << error;
        },
        [&] { EXPECT_EQ(ReadFile(target), gdi::EncodePng(*CopyWindowPixels(main))); });
}

// A picture over a file keeps the file's permissions, and through a link replaces the file the link leads to.
TEST_F(PictureSwitch, APictureKeepsItsFilesModeAndLink) {
    const testing_support::TempDir made;
    const std::string folder = made.Path();
    std::filesystem::create_directories(folder + "elsewhere");
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link" : "the file itself");
        const std::string named = folder + (linked ? "link.png" : "main.png");
        const std::string file = linked ? folder + "elsewhere/main.png" : named;
        {
            std::ofstream old(file, std::ios::binary);
            old << "the older picture";
        }
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        if (linked) std::filesystem::create_symlink(file, named);
        std::string error;
        ASSERT_TRUE(app::SaveWindowPicture("Morvenna", named, &error)) << error;
        EXPECT_EQ(ReadFile(file), gdi::EncodePng(*CopyWindowPixels(main)));
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(std::filesystem::is_symlink(named), linked);
    }
}

} // namespace
