// Where the installation lives. The application folder holds the catalogue, the draw tables, the wheel tables,
// "lottoset.ini", the game folders, the alias configuration and the registry store. It is the executable's folder
// unless "--appdir DIR" or the environment variable MORVENNA_APPDIR names another. It always ends with "/".
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Decides the folder from the command line, the environment and the executable's location; returns it.
const std::string& InitApplicationDir(int argc, char** argv);
// The folder decided by InitApplicationDir or set by SetApplicationDir; the working folder if neither ran.
const std::string& ApplicationDir();
void SetApplicationDir(std::string_view dir);
// The running executable's folder, with "/".
std::string ExecutableDir();
// The running executable's full file name (the framework's ParamStr(0)).
std::string ExecutablePath();

} // namespace rtl
