// The program's command line. The program itself takes no arguments (unknown ones are left alone, Qt's own among
// them); one switch serves a person who wants to look at a window without a display at hand:
//
//     morvenna --png <window> <file.png>
//
// runs the start-up, then saves the named window (a form's class name or caption, without regard to case) as a PNG
// file of its own pixels, and ends. "--appdir <folder>" names the installation's folder (rtl::InitApplicationDir
// reads it); without a folder after it the command line is refused.
#pragma once

#include <string>

namespace app {

struct CommandLine {
    std::string PictureOf;   // the window to save as a picture (empty: none)
    std::string PictureFile; // where
    std::string Error;       // what is wrong with the arguments; the program says so and ends
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// Handles what waits in the window layer's queue (without waiting for more), then saves the named window as a PNG
// file. False, with the reason in Error, when there is no such window, it has no pixels or the file cannot be
// written (the system's reason: a missing folder, a full disk). The picture is written aside and renamed: the file
// is either the whole picture or what it was before.
bool SaveWindowPicture(const std::string& name, const std::string& file, std::string* error);

} // namespace app
