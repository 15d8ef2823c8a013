// The Filters page's ticket commands without the window: the "Filters" buttons of the Generate, Wheels and
// Hot-Cold-Prior pages, which move that page's tickets to the Filters page, the page's "Load", which takes a saved
// ".Tck" file, and its "Save As". The page binds its grid and shows its counts around these; the panel and its
// condition files are FilterPanel and FilterFiles, the filtering run FilterRun.
//
// Whatever comes from outside the page is read whole as a ticket file before it replaces "Filters_Tickets.Txt": a
// file that is no ticket file (or a named pipe, or a folder) is refused with a message and the page's tickets and
// table stay as they were. Every copy is checked, and the file and the table change together or not at all (a full
// disk fails the copy or the table: both stay as they were); the undo copy of the last filtering run is never
// touched.
#pragma once

#include <string>

namespace db {
class TQuery;
}
namespace rtl {
class ProgressSink;
}

// "Filters" of a ticket page: asks "Replace original tickets? " (title "Replace?", warning, Yes and No) while the
// Filters page's table is open, and stops unless the answer is Yes. Then checks the page's ticket file (LotteryDir +
// SourceFile), closes the page's and the Filters page's tickets, copies the file over "Filters_Tickets.Txt", opens
// the page's tickets again and imports the Filters page's table ("FiltersTickets"), leaving FilterTable open. A file
// that is no ticket file raises rtl::EUserMessage, a failed copy rtl::Exception, a table that cannot be built its
// error, each leaving the Filters page's file and table as they were. True when the tickets were moved; the window
// then shows the Filters page.
bool MoveTicketsToFilters(const std::string& lotteryDir, const std::string& sourceFile, db::TQuery& sourceTickets,
                          db::TQuery& filterTable, int pickCount, rtl::ProgressSink* gauge = nullptr);

// "Load" after its dialog: checks the chosen file as a ticket file, copies it over "Filters_Tickets.Txt" and imports
// the table. A file that cannot be opened raises rtl::EFOpenError, one that is no ticket file rtl::EUserMessage, a
// failed copy rtl::Exception, a table that cannot be built its error; each leaving the page's tickets and table as
// they were. The window then sets the position
// boxes for the new file and shows "Tickets Count: " with the table's count.
void LoadTicketsToFilters(const std::string& lotteryDir, const std::string& chosen, db::TQuery& filterTable,
                          int pickCount, rtl::ProgressSink* gauge = nullptr);

// "Save As" of the Filters page: SaveTicketsAs of "Filters_Tickets.Txt" (tickets/TicketState.h).
bool SaveFilterTicketsAs(const std::string& lotteryDir, const std::string& chosen, db::TQuery& filterTable);
