// The program's child windows (ProgramWindows.h).
#include "app/ProgramWindows.h"

#include "statistics/U_Child.h"
#include "statistics/U_chart.h"

namespace app {

void RegisterProgramWindows() {
    RegisterStatisticsWindow();
    InstallGraphWindow();
}

} // namespace app
