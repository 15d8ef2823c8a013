// The player-command sound service, with shell scripts standing in for the desktop's player: what the player gets,
// the three play modes, stopping, failures, and that no temporary file is left behind.
#include "platform/rtl/Files.h"
#include "platform/rtl/Sound.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

using namespace rtl;
using testing_support::HangGuard;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WaitFor;
using testing_support::WriteFile;

namespace {

const std::string kImage = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + std::string(20, '\x01') + "data";

// A player script: Body runs with the sound file as $1.
std::string Player(const TempDir& dir, const std::string& body) {
    const std::string path = dir / "player";
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// Temporary sound files go to a folder of the test's own while the object lives.
class TempFolderFor {
public:
    explicit TempFolderFor(const std::string& folder) {
        const char* old = std::getenv("TMPDIR");
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TempFolderFor() {
        if (had_)
            ::setenv("TMPDIR", old_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST(CommandSound, WaitingPlaysTheImageAndLeavesNoFile) {
    TempDir dir, scratch;
    TempFolderFor tmp(scratch.Path());
    CommandSoundServices sound({Player(dir, "cp \"$1\" '" + dir / "played" + "'")});
    ASSERT_TRUE(sound.WaveOutputAvailable());
    EXPECT_TRUE(sound.PlayWave(kImage, TSoundPlayMode::Wait));
    EXPECT_EQ(ReadFile(dir / "played"), kImage);
    EXPECT_TRUE(ListFiles(scratch.Path(), "*").empty());
}

TEST(CommandSound, APlayerThatFailsOrIsMissingAnswersFalse) {
    TempDir dir, scratch;
    TempFolderFor tmp(scratch.Path());
    CommandSoundServices failing({Player(dir, "exit 3")});
    EXPECT_FALSE(failing.PlayWave(kImage, TSoundPlayMode::Wait));
    CommandSoundServices none({"no-such-player-here", dir / "missing"});
    EXPECT_FALSE(none.WaveOutputAvailable());
    EXPECT_EQ(none.Player(), "");
    EXPECT_FALSE(none.PlayWave(kImage, TSoundPlayMode::NoWait));
    EXPECT_FALSE(none.PlayWave(kImage, TSoundPlayMode::Loop));
    EXPECT_TRUE(ListFiles(scratch.Path(), "*").empty());
}

TEST(CommandSound, PlayingWithoutWaitingReturnsAtOnceAndStopEndsThePlayer) {
    HangGuard guard;
    TempDir dir, scratch;
    TempFolderFor tmp(scratch.Path());
    CommandSoundServices sound({Player(dir, "echo started > '" + dir / "log" + "'\nsleep 30")});
    EXPECT_TRUE(sound.PlayWave(kImage, TSoundPlayMode::NoWait));
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir / "log"); }));
    sound.StopWave();
    EXPECT_TRUE(ListFiles(scratch.Path(), "*").empty()) << "the stopped sound's file goes too";
}

TEST(CommandSound, LoopingRepeatsUntilStoppedAndANewSoundReplacesIt) {
    HangGuard guard;
    TempDir dir, scratch;
    TempFolderFor tmp(scratch.Path());
    const std::string log = dir / "log";
    // Each run logs "x"; a run that is stopped logs "stopped" as it ends.
    CommandSoundServices sound({Player(dir, "trap 'echo stopped >> \"" + log + "\"; exit 1' TERM\necho x >> '" + log +
                                                "'\nsleep 0.05 &\nwait $!")});
    EXPECT_TRUE(sound.PlayWave(kImage, TSoundPlayMode::Loop));
    EXPECT_TRUE(WaitFor([&] { return FileExists(log) && ReadFile(log).size() >= 6; })) << "three runs";
    // A new sound stops the loop (its player ends: the marker) and waiting for it returns once it has played.
    EXPECT_TRUE(sound.PlayWave(kImage, TSoundPlayMode::Wait));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(log).find("stopped\n") != std::string::npos; }))
        << "the looping player has ended";
    EXPECT_TRUE(ListFiles(scratch.Path(), "*").empty());
}

TEST(CommandSound, TestsInstallTheirOwnService) {
    struct Silent : SoundServices {
        bool WaveOutputAvailable() override { return false; }
        bool PlayWave(std::string_view, TSoundPlayMode) override { return false; }
        void StopWave() override {}
    } silent;
    SoundServices* previous = SetSoundServices(&silent);
    EXPECT_EQ(&Sound(), &silent);
    SetSoundServices(previous);
    EXPECT_NE(&Sound(), &silent);
}

} // namespace
