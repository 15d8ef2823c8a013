// The folder a fuzz target keeps its files in: a fresh one below the system's temporary folder ($TMPDIR), removed with
// everything in it when the object goes (a static object: at the end of the run). A run that crashes never gets there:
// the test that runs a target gives it a temporary folder of its own and removes that whatever the end
// (RunFuzz.cmake).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz_support {

class FuzzTempFolder {
public:
    FuzzTempFolder() {
        std::string base = std::filesystem::temp_directory_path().string() + "/morvenna-fuzz-XXXXXX";
        if (!::mkdtemp(base.data())) std::abort();
        path_ = base + "/";
    }
    ~FuzzTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzTempFolder(const FuzzTempFolder&) = delete;
    FuzzTempFolder& operator=(const FuzzTempFolder&) = delete;
    // The folder, ending with "/".
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace fuzz_support
