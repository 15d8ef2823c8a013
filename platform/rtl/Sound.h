// The desktop's sound service as the program uses it: play one wave sound from memory (a whole RIFF WAVE file image),
// waiting for its end, without waiting, or looping until stopped; stop it; and whether the machine can play wave
// sounds at all. One sound plays at a time: a new one replaces the one playing.
//
// Every caller goes through Sound(); tests install a fake with SetSoundServices. The real service hands the image to
// the desktop's player program (the first of "pw-play", "paplay" and "aplay" found on PATH) through a private
// temporary file, which goes when the player has finished; a machine with none of them has no wave output, and every
// play request answers false there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

enum class TSoundPlayMode {
    Wait,   // plays and returns when the sound has ended
    NoWait, // returns at once while the sound plays
    Loop,   // returns at once; the sound repeats until it is stopped or replaced
};

class SoundServices {
public:
    virtual ~SoundServices() = default;
    // True when wave sounds can be played on this machine.
    virtual bool WaveOutputAvailable() = 0;
    // Plays the RIFF image (the service keeps its own copy); false when it could not be started, or, in Wait mode,
    // when the player reported a failure.
    virtual bool PlayWave(std::string_view riffImage, TSoundPlayMode mode) = 0;
    // Stops the sound that plays, if any.
    virtual void StopWave() = 0;
};

// The sound services in use: the installed ones, or the player-command ones.
SoundServices& Sound();
// Installs Services (not owned; nullptr goes back to the player-command ones) and returns the previous installed ones.
SoundServices* SetSoundServices(SoundServices* services);

// Plays through the first of the player programs that is installed. The player runs in a process group of its own,
// so that stopping ends it and any player it started.
class CommandSoundServices : public SoundServices {
public:
    explicit CommandSoundServices(std::vector<std::string> players = {"pw-play", "paplay", "aplay"});
    ~CommandSoundServices() override;
    CommandSoundServices(const CommandSoundServices&) = delete;
    CommandSoundServices& operator=(const CommandSoundServices&) = delete;

    bool WaveOutputAvailable() override;
    bool PlayWave(std::string_view riffImage, TSoundPlayMode mode) override;
    void StopWave() override;

    // The player program's path, empty when none of them is installed.
    std::string Player() const;

private:
    void Reap(bool wait);
    std::vector<std::string> players_;
    long running_ = 0; // the process (group) of the sound that plays without being waited for, 0 when none
    std::string file_; // its temporary file
};

} // namespace rtl
