// The application folder (see AppPaths.h).
#include "platform/rtl/AppPaths.h"

#include "platform/rtl/Files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rtl {

namespace {
// Holds the application folder in one static string that the functions below fill and return by
// reference, so a later SetApplicationDir changes what earlier callers see. Paths are expanded and
// given a trailing delimiter before being stored.
std::string& AppPaths_Current() {
    static std::string dir;
    return dir;
}
} // namespace

std::string ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return IncludeTrailingPathDelimiter(std::filesystem::current_path().string());
    return IncludeTrailingPathDelimiter(exe.parent_path().string());
}

std::string ExecutablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

const std::string& InitApplicationDir(int argc, char** argv) {
    std::string chosen;
    // Stops one short of the end so that argv[i + 1] is a real argument; with several "--appdir"
    // options the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--appdir") chosen = argv[i + 1];
    if (chosen.empty())
        if (const char* env = std::getenv("MORVENNA_APPDIR"); env && *env) chosen = env;
    if (chosen.empty()) chosen = ExecutableDir();
    SetApplicationDir(chosen);
    return AppPaths_Current();
}

const std::string& ApplicationDir() {
    // The fallback is stored, so a later change of working folder does not move it.
    if (AppPaths_Current().empty()) SetApplicationDir(std::filesystem::current_path().string());
    return AppPaths_Current();
}

void SetApplicationDir(std::string_view dir) {
    AppPaths_Current() = IncludeTrailingPathDelimiter(ExpandFileName(dir));
}

} // namespace rtl
