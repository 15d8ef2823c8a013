// The sound services (see Sound.h). A sound is played by a small process of its own: it leads a new process group,
// starts the player program on the temporary file (again and again when looping), removes the file when the player
// is done and ends. Stopping ends that group. Between fork and exec only async-signal-safe calls are made.
#include "platform/rtl/Sound.h"

#include "platform/rtl/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rtl {

namespace {

SoundServices*& Sound_Installed() {
    static SoundServices* services = nullptr;
    return services;
}

// The temporary file the player reads: a copy of the image, so that the caller's data may change while it plays.
// Its name goes into Path; false when it cannot be written.
bool Sound_WriteSoundFile(std::string_view image, std::string& path) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/morvenna-sound-XXXXXX.wav";
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return false;
    const char* p = image.data();
    size_t left = image.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
    path = name;
    return true;
}

int Sound_WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

} // namespace

SoundServices& Sound() {
    static CommandSoundServices players;
    return Sound_Installed() ? *Sound_Installed() : players;
}

SoundServices* SetSoundServices(SoundServices* services) {
    SoundServices* previous = Sound_Installed();
    Sound_Installed() = services;
    return previous;
}

CommandSoundServices::CommandSoundServices(std::vector<std::string> players) : players_(std::move(players)) {}

CommandSoundServices::~CommandSoundServices() {
    StopWave();
}

std::string CommandSoundServices::Player() const {
    for (const std::string& name : players_) {
        std::string file = FindProgram(name);
        if (!file.empty()) return file;
    }
    return {};
}

bool CommandSoundServices::WaveOutputAvailable() {
    return !Player().empty();
}

bool CommandSoundServices::PlayWave(std::string_view riffImage, TSoundPlayMode mode) {
    StopWave();
    std::string player = Player();
    if (player.empty() || riffImage.empty()) return false;
    std::string file;
    if (!Sound_WriteSoundFile(riffImage, file)) return false;

    // Everything the children need is made before the fork.
    std::vector<char*> argv{player.data(), file.data(), nullptr};
    const bool loop = mode == TSoundPlayMode::Loop;
    const pid_t leader = ::fork();
    if (leader < 0) {
        ::unlink(file.c_str());
        return false;
    }
    if (leader == 0) {
        ::setpgid(0, 0);
        int result = 1;
        for (;;) {
            const pid_t child = ::fork();
            if (child < 0) break;
            if (child == 0) ExecQuietly(argv.data());
            int status = 0;
            pid_t r;
            while ((r = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
            }
            result = r < 0 || !WIFEXITED(status) ? 1 : WEXITSTATUS(status);
            if (!loop || result != 0) break;
        }
        ::unlink(argv[1]);
        ::_exit(result == 0 ? 0 : 1);
    }
    // The group exists before the parent may signal it.
    ::setpgid(leader, leader);
    if (mode == TSoundPlayMode::Wait) {
        const int status = Sound_WaitFor(leader);
        return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    running_ = leader;
    file_ = file;
    return true;
}

void CommandSoundServices::Reap(bool wait) {
    if (running_ == 0) return;
    const auto pid = static_cast<pid_t>(running_);
    if (wait) {
        Sound_WaitFor(pid);
    } else {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == 0) return; // still playing
    }
    running_ = 0;
    // A stopped leader had no time to remove its file.
    if (!file_.empty()) ::unlink(file_.c_str());
    file_.clear();
}

void CommandSoundServices::StopWave() {
    Reap(false);
    if (running_ == 0) return;
    ::kill(-static_cast<pid_t>(running_), SIGTERM);
    Reap(true);
}

} // namespace rtl
