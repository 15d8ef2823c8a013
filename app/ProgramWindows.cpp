// The program's child windows (ProgramWindows.h).
#include "app/ProgramWindows.h"

#include "statistics/U_Child.h"

namespace app {

void RegisterProgramWindows() {
    RegisterStatisticsWindow();
}

} // namespace app
