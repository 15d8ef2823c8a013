// The child windows whose units are built on the main window's unit: the program fills the main window's hooks for
// them once, before the start-up (the main window's commands make them through these hooks).
#pragma once

namespace app {

void RegisterProgramWindows();

} // namespace app
