// The program's child windows (ProgramWindows.h).
#include "app/ProgramWindows.h"

#include "statistics/U_Child.h"
#include "tickets/U_Ticket.h"

namespace app {

void RegisterProgramWindows() {
    RegisterStatisticsWindow();
    RegisterTicketWindow();
}

} // namespace app
