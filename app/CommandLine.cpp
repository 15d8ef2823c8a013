// The program's command line (CommandLine.h).
#include "app/CommandLine.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Png.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Snapshot.h"
#include "platform/wm/Window.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// More messages than any start-up handles before it is idle: a window that keeps posting to itself.
constexpr int Picture_SettleLimit = 100000;

// Writes the picture's bytes to a scratch file beside the target and puts it in the target's place once they are all
// written, so a full disk or a killed run never leaves a cut picture under the target's name (a killed run leaves a
// hidden scratch file that the next start removes). The reason, from the system, when it fails.
bool Picture_WriteWhole(const std::string& file, const std::string& bytes, std::string& why) {
    std::string scratch;
    const int fd = rtl::StartScratchFile(file, "save", scratch);
    if (fd < 0) {
        why = rtl::ScratchFileFailure(errno);
        return false;
    }
    int error = 0;
    for (size_t done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && !rtl::ReplaceByScratchFile(scratch, file)) error = errno;
    if (error) {
        rtl::DiscardScratchFile(scratch);
        why = rtl::SysErrorMessage(error);
        return false;
    }
    return true;
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--appdir") == 0) {
            if (i + 1 >= argc || !*argv[i + 1]) {
                line.Error = "--appdir needs the installation's folder: --appdir <folder>";
                return line;
            }
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--png") != 0) continue;
        if (i + 2 >= argc || !*argv[i + 1] || !*argv[i + 2]) {
            line.Error = "--png needs the window's name and a file: --png <window> <file.png>";
            return line;
        }
        line.PictureOf = argv[i + 1];
        line.PictureFile = argv[i + 2];
        i += 2;
    }
    return line;
}

bool SaveWindowPicture(const std::string& name, const std::string& file, std::string* error) {
    wm::MSG msg;
    for (int n = 0; n < Picture_SettleLimit && wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_REMOVE); ++n) {
        if (msg.message == wm::WM_QUIT) break;
        wm::TranslateMessage(&msg);
        wm::DispatchMessage(&msg);
    }
    wm::HWND hwnd = wm::FindWindowByName(name);
    if (!hwnd) {
        if (error) *error = "No window \"" + rtl::ShownName(name) + "\" to save: the program shows no such window.";
        return false;
    }
    std::unique_ptr<gdi::Bitmap> pixels = wm::CopyWindowPixels(hwnd);
    if (!pixels) {
        if (error) *error = "The window \"" + rtl::ShownName(name) + "\" has no pixels to save (it has no size).";
        return false;
    }
    std::string why;
    if (!Picture_WriteWhole(file, gdi::EncodePng(*pixels), why)) {
        if (error)
            *error = "Cannot write the picture file \"" + rtl::ShownName(file) +
                     "\": " + why; // the reason ends with its full stop
        return false;
    }
    return true;
}

} // namespace app
