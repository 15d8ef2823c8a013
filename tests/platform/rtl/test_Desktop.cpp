// Tests of the desktop services: opening files and addresses, the program's folder (Desktop.h).
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rtl;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WaitFor;
using testing_support::WriteFile;

namespace {

// A shell script standing in for the opener or the printer: it appends its arguments to Log and ends with Status.
std::string FakeProgram(const TempDir& dir, const std::string& name, const std::string& log, int status = 0) {
    const std::string path = dir / name;
    WriteFile(path, "#!/bin/sh\necho \"$@\" >> '" + log + "'\nexit " + std::to_string(status) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Standard error of this process and of the programs it starts goes to a file while the object lives.
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const std::string& path) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardErrorToFile() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }

private:
    int saved_ = -1;
};

bool FileHolds(const std::string& path, const std::string& text) {
    return FileExists(path) && ReadFile(path).find(text) != std::string::npos;
}

} // namespace

TEST(Desktop, AddressesAndDocumentsGoToTheOpener) {
    TempDir dir;
    const std::string log = dir / "opened.log";
    XdgDesktopServices desktop(FakeProgram(dir, "opener", log), FakeProgram(dir, "printer", log));
    WriteFile(dir / "print.txt", "tickets");
    EXPECT_TRUE(desktop.Open("https://www.morvenna.example/"));
    EXPECT_TRUE(desktop.Open("mailto:someone@morvenna.example"));
    EXPECT_TRUE(desktop.Open(dir / "PRINT.TXT")); // found without regard to case
    EXPECT_TRUE(desktop.Print(dir / "print.txt"));
    ASSERT_TRUE(WaitFor([&] {
        if (!FileExists(log)) return false;
        const std::string text = ReadFile(log);
        size_t lines = 0;
        for (char c : text) lines += c == '\n';
        return lines == 4;
    }));
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("https://www.morvenna.example/\n"), std::string::npos);
    EXPECT_NE(text.find("mailto:someone@morvenna.example\n"), std::string::npos);
    // The document and the printed file appear under their stored spelling.
    size_t first = text.find(dir / "print.txt\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find(dir / "print.txt\n", first + 1), std::string::npos);
}

TEST(Desktop, AProgramFileIsStartedItself) {
    TempDir dir;
    const std::string log = dir / "started.log";
    const std::string update = FakeProgram(dir, "data update.exe", log);
    XdgDesktopServices desktop(dir / "no-opener-needed", dir / "no-printer");
    EXPECT_TRUE(desktop.Open(update));
    // Started with no arguments: the script's echo writes an empty line.
    EXPECT_TRUE(WaitFor([&] { return FileExists(log) && !ReadFile(log).empty(); }));
    EXPECT_EQ(ReadFile(log), "\n");
}

TEST(Desktop, WhatCannotBeOpenedIsOneLineOnStandardErrorAndNothingElse) {
    TempDir dir;
    const std::string log = dir / "opened.log";
    const std::string errors = dir / "stderr.txt";
    {
        StandardErrorToFile redirect(errors);
        // A missing document: refused before anything starts.
        XdgDesktopServices good(FakeProgram(dir, "opener", log), FakeProgram(dir, "printer", log));
        EXPECT_FALSE(good.Open(dir / "help.chm"));
        EXPECT_FALSE(good.Print(dir / "print.txt"));
        EXPECT_FALSE(good.Open(""));
        // No opener on the machine.
        XdgDesktopServices none(dir / "xdg-open", "no-such-printer-program");
        EXPECT_FALSE(none.Open("https://www.morvenna.example/"));
        // An opener that starts but fails: its line comes from the detached watcher, later.
        XdgDesktopServices failing(FakeProgram(dir, "failing", dir / "failing.log", 4), "lp");
        EXPECT_TRUE(failing.Open("https://www.fernhollow.example/"));
        EXPECT_TRUE(WaitFor([&] { return FileHolds(errors, "reported a failure"); }));
    }
    const std::string text = ReadFile(errors);
    EXPECT_NE(text.find("Cannot open \"" + (dir / "help.chm") + "\": No such file or directory."), std::string::npos);
    EXPECT_NE(text.find("Cannot print \"" + (dir / "print.txt") + "\": the file does not exist."), std::string::npos);
    EXPECT_NE(text.find("the program \"" + (dir / "xdg-open") + "\" was not found."), std::string::npos);
    EXPECT_NE(
        text.find("Cannot open \"https://www.fernhollow.example/\": \"" + (dir / "failing") + "\" reported a failure."),
        std::string::npos)
        << text;
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 5u) << text;
    EXPECT_FALSE(FileExists(log)); // nothing was started for the refused ones
}

// Each such line quotes the names in it as messages show names: a name cannot break the line or turn it around.
TEST(Desktop, TheLinesOnStandardErrorQuoteNamesAsMessagesShowNames) {
    TempDir dir;
    const std::string log = dir / "opened.log";
    const std::string errors = dir / "stderr.txt";
    const std::vector<testing_support::QuotedName>& names = testing_support::QuotedNames();
    {
        StandardErrorToFile redirect(errors);
        XdgDesktopServices good(FakeProgram(dir, "opener", log), FakeProgram(dir, "printer", log));
        for (const testing_support::QuotedName& name : names) {
            EXPECT_FALSE(good.Open(dir / name.Name));
            EXPECT_FALSE(good.View(dir / name.Name));
            EXPECT_FALSE(good.Print(dir / name.Name));
            XdgDesktopServices none(dir / (name.Name + "-opener"), "lp");
            EXPECT_FALSE(none.Open("https://www.morvenna.example/"));
            XdgDesktopServices failing(FakeProgram(dir, name.Name + "-failing", dir / "failing.log", 4), "lp");
            EXPECT_TRUE(failing.Open("https://www.fernhollow.example/"));
        }
        EXPECT_TRUE(WaitFor([&] {
            size_t failures = 0;
            const std::string text = FileExists(errors) ? ReadFile(errors) : std::string();
            for (size_t at = text.find("reported a failure"); at != std::string::npos;
                 at = text.find("reported a failure", at + 1))
                ++failures;
            return failures == names.size();
        }));
    }
    const std::string text = ReadFile(errors);
    for (const testing_support::QuotedName& name : names) testing_support::ExpectQuotes(text, name);
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 5 * names.size()) << text;
    EXPECT_FALSE(FileExists(log));
}

// View waits for the opener's verdict: an opener that ends at once in failure (nothing installed can show the kind)
// answers false; one that ends well, or is still showing the document when the wait is over, answers true.
TEST(Desktop, ViewSaysWhenTheOpenerHasNothingToShowTheDocumentWith) {
    TempDir dir;
    WriteFile(dir / "print.txt", "tickets");
    const std::string errors = dir / "stderr.txt";
    const std::string slow = dir / "slow";
    WriteFile(slow, "#!/bin/sh\necho \"$@\" >> '" + (dir / "slow.log") + "'\nsleep 3\n");
    ::chmod(slow.c_str(), 0755);
    struct Case {
        std::string Opener;
        std::string Document;
        int VerdictMs;
        bool Shown;
    } cases[] = {
        {FakeProgram(dir, "viewer", dir / "viewer.log"), dir / "print.txt", 10000, true},
        {FakeProgram(dir, "no-viewer", dir / "no-viewer.log", 3), dir / "print.txt", 10000, false},
        {slow, dir / "print.txt", 200, true},
        {FakeProgram(dir, "unused", dir / "unused.log"), dir / "missing.txt", 10000, false},
        {dir / "no-opener", dir / "print.txt", 10000, false},
    };
    StandardErrorToFile redirect(errors);
    for (const Case& c : cases) {
        XdgDesktopServices desktop(c.Opener, "lp", c.VerdictMs);
        EXPECT_EQ(desktop.View(c.Document), c.Shown) << c.Opener << " " << c.Document;
    }
    EXPECT_EQ(ReadFile(dir / "viewer.log"), (dir / "print.txt") + "\n");
    EXPECT_TRUE(FileHolds(dir / "slow.log", dir / "print.txt"));
    EXPECT_FALSE(FileExists(dir / "unused.log"));
}

TEST(Desktop, TheInstalledServicesServeEveryCaller) {
    struct Fake : DesktopServices {
        bool Open(const std::string& target) override {
            Opened.push_back(target);
            return true;
        }
        bool Print(const std::string&) override { return false; }
        std::vector<std::string> Opened;
    } fake;
    DesktopServices* previous = SetDesktopServices(&fake);
    EXPECT_TRUE(Desktop().Open("help.chm"));
    EXPECT_EQ(fake.Opened, std::vector<std::string>{"help.chm"});
    EXPECT_EQ(SetDesktopServices(previous), &fake);
    EXPECT_NE(&Desktop(), &fake);
}

TEST(Desktop, TheScreenSizeComesFromTheWindowLayer) {
    EXPECT_EQ(PrimaryScreenSize().Width, 0);
    SetPrimaryScreenSizeSource([] { return TScreenSize{1024, 768}; });
    EXPECT_EQ(PrimaryScreenSize().Width, 1024);
    EXPECT_EQ(PrimaryScreenSize().Height, 768);
    SetPrimaryScreenSizeSource(nullptr);
    EXPECT_EQ(PrimaryScreenSize().Height, 0);
}
