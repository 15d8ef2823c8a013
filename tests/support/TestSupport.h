// What every test uses: temporary folders, a temporary copy of the installation as the application folder, and
// byte-exact file reading and writing.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A fresh folder below the system's temporary folder, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder, ending with "/".
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + std::string(name); }

private:
    std::string path_;
};

// A temporary copy of the pristine installation the build laid out from data/ (build/installation-template, never
// touched by running the program), made the application folder while the object lives. Its "wheels" folder is a
// link to the template's: the program only reads the wheel formula tables, and a test must not write them.
class TempInstallation {
public:
    TempInstallation();
    ~TempInstallation();
    const std::string& Path() const { return dir_.Path(); }
    std::string operator/(std::string_view name) const { return dir_ / name; }

private:
    TempDir dir_;
    std::string previous_;
};

// The folder of test fixtures (tests/data/), ending with "/".
std::string TestDataDir();
// The installation template the build laid out, ending with "/".
std::string InstallationTemplateDir();

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path); // the file's bytes; fails the test when it cannot be read

} // namespace testing_support
