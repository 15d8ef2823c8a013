// The program's child windows (ProgramWindows.h).
#include "app/ProgramWindows.h"

#include "statistics/U_Child.h"
#include "tickets/U_Ticket.h"
#include "statistics/U_chart.h"

namespace app {

void RegisterProgramWindows() {
    RegisterStatisticsWindow();
    RegisterTicketWindow();
    InstallGraphWindow();
}

} // namespace app
