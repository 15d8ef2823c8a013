// The Filters page's ticket commands (see FilterPageCommands.h).
#include "filters/FilterPageCommands.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"
#include "tickets/TicketState.h"

namespace {

// Copies a checked ticket file over the page's file and imports the table, both or neither; the table stays open on
// what it showed when either fails.
void FilterPageCommands_ReplaceTickets(const std::string& lotteryDir, const std::string& source,
                                       db::TQuery& filterTable, int pickCount, rtl::ProgressSink* gauge) {
    const std::string target = lotteryDir + FiltersTicketsFile;
    // The copy is passed in as a step for ReplaceTicketPage to run rather than made beforehand: a
    // file already overwritten here would stay changed if the table then failed.
    ReplaceTicketPage(target, filterTable, FiltersTicketsTable, pickCount, gauge,
                      [&] { CopyTicketFile(source, target); });
}

} // namespace

bool MoveTicketsToFilters(const std::string& lotteryDir, const std::string& sourceFile, db::TQuery& sourceTickets,
                          db::TQuery& filterTable, int pickCount, rtl::ProgressSink* gauge) {
    // A closed table skips the question altogether. Any answer but Yes leaves before a file or
    // query is touched.
    if (filterTable.Active() &&
        rtl::ShowUserMessage("Replace?", "Replace original tickets? ", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return false;
    const std::string source = lotteryDir + sourceFile;
    // Checked while both queries are still as the caller left them, so a refusal needs nothing put
    // back.
    CheckTicketFile(source);
    // Noted before Close, since afterwards the query can no longer tell; one that came in closed
    // also stays closed at the end.
    const bool sourceOpen = sourceTickets.Active();
    sourceTickets.Close();
    try {
        FilterPageCommands_ReplaceTickets(lotteryDir, source, filterTable, pickCount, gauge);
    } catch (...) {
        // A failed move reopens the source as a successful one does, then passes the same error
        // on.
        if (sourceOpen) sourceTickets.Open();
        throw;
    }
    if (sourceOpen) sourceTickets.Open();
    return true;
}

void LoadTicketsToFilters(const std::string& lotteryDir, const std::string& chosen, db::TQuery& filterTable,
                          int pickCount, rtl::ProgressSink* gauge) {
    // Chosen is used as it stands, without LotteryDir in front, and no question about replacing is
    // asked here.
    CheckTicketFile(chosen);
    FilterPageCommands_ReplaceTickets(lotteryDir, chosen, filterTable, pickCount, gauge);
}

bool SaveFilterTicketsAs(const std::string& lotteryDir, const std::string& chosen, db::TQuery& filterTable) {
    return SaveTicketsAs(lotteryDir, FiltersTicketsFile, chosen, filterTable);
}
