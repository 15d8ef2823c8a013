// Helpers that several windows share. They keep no state between calls.
#pragma once

#include <string>

// The application folder, ending with "/": the executable's folder unless "--appdir" or MORVENNA_APPDIR named
// another at start-up. AppDir takes this value.
std::string GetAppPath();
