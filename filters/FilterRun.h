// The filtering run over the Filters page's tickets, and its undo, without the window: the page's handlers collect
// the panel, call these and show what comes back (the run's closing message goes through the user-message sink).
//
// Files of the run, all in the game folder:
//   "Filters_Tickets.Txt"      the page's tickets: read, and at the end replaced by the kept tickets
//   "Can_Filters_Tickets.Txt"  the undo copy, made before anything is replaced; Cancel copies it back
//   "temp.txt"                 the kept tickets, in file order, before they replace the page's file
// The undo copy and the page's kept tickets are second names of the page's file and of "temp.txt" where the file
// system gives them and the two files' permissions agree (ShareTicketFile): these files are only ever replaced whole,
// by a rename, so each name keeps its bytes, and nothing is copied.
//   "filtercountlist.tmp"      100 lines: line k - 1 the count of tickets that passed filter k, the rest "0"
//   "Filters.INI"              the panel, saved by the run and parsed into its FILTER_SET
// Every copy is checked: a copy or write that fails stops the run with an exception naming the files, and the
// page's tickets are replaced only in one step, once the kept tickets are complete.
#pragma once

#include "filters/FilterPanel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace db {
class TQuery;
}
namespace rtl {
class ProgressSink;
}

inline constexpr const char* CanFiltersTicketsFile = "Can_Filters_Tickets.Txt";
inline constexpr const char* FilterOutputFile = "temp.txt";
inline constexpr const char* FilterCountListFile = "filtercountlist.tmp";
inline constexpr const char* FilteringStatus = "Filtering... Please wait a minute!";

// The steps of a run after its checks, in order.
enum class FilterRunPhase {
    Copies,    // the undo copy of the page's tickets
    CountFile, // "filtercountlist.tmp" emptied
    Test,      // every ticket tested, the kept ones written to "temp.txt" and to the page's new table
    WriteKept, // "temp.txt" and the new table completed
    Counts,    // the pass counts written
    CopyBack,  // the kept tickets replace the page's file
    Reimport,  // the new table replaces the page's table (made from the file when the run kept no ticket)
    Done,
};

struct FilterRunRequest {
    std::string GameFolder; // LotteryDir, ending with "/"
    FilterPanelState Panel;
    std::vector<int> Positions; // CheckedPositions as collected for this run
    bool PermitChecked = false; // "Max permit wrong"
    std::string PermitText;     // the permitted-failures edit
    int MaxNumber = 0;
    int PickCount = 0;
    // The range query (nuEditQuery): the run re-opens it on the draw range and reads its last three draws for
    // "Past 3 Drawings". None leaves those numbers empty.
    db::TQuery* RangeQuery = nullptr;
    // The page's ticket table query (filterTable).
    db::TQuery* Tickets = nullptr;
    // The status text ("Filtering... Please wait a minute!", cleared at the end) and the import's gauge.
    rtl::ProgressSink* Progress = nullptr;
    // The threads that test the tickets; 0 takes one a core of the machine. The result is the same for every count.
    int Threads = 0;
    // Told as each phase starts, for measuring the run; none by default.
    std::function<void(FilterRunPhase)> PhaseStarted;
};

struct FilterRunOutcome {
    // Set once this run's undo copy is made: the page then enables "Cancel" (also when the run stops later). A run
    // that stops before leaves "Cancel" as it was, so that it never gives back older tickets than the page held.
    bool CancelEnabled = false;
    // Set when the tickets were filtered and re-imported.
    bool Finished = false;
    int64_t TicketsBefore = 0; // rows of the ticket table when the run started
    int64_t TicketsAfter = 0;  // rows after the re-import
    std::array<int64_t, FilterCount> PassCounts{};
};

// The run ("Filtering Now!"). Returns at once when the ticket table is not open. User errors (no tickets, a rule text
// or condition that does not parse, a ticked filter without a condition, a wrong permitted count) raise
// rtl::EUserMessage with the message to show; they stop the run before the page's tickets change. The kept tickets
// replace the page's file and table together: when either cannot be written (a full disk) both stay as they were.
// At the end shows "Total deleted: <n>lines!" (title "Information!"). Fills Outcome as far as the run got.
void RunFilters(const FilterRunRequest& request, FilterRunOutcome& outcome);

// Fills PastDrawNumbers (numbers/U_filter.h) with the distinct numbers, ascending, at the positions of the last three
// draws of the range by date, after re-opening the range query on the current draw range; fewer draws give fewer
// numbers.
void FillPastDrawNumbers(db::TQuery& range, const std::vector<int>& positions);

// The undo ("Cancel"): asks "Cancel the last time filter!" (title "Cancel?", Yes and No); on Yes copies the undo copy
// over the page's tickets and re-imports the table. Returns whether it did; the page then disables "Cancel". A copy
// or a table that fails raises rtl::Exception and leaves the tickets and their open table as they were.
bool CancelFiltering(const std::string& gameFolder, db::TQuery& tickets, int pickCount, rtl::ProgressSink* progress);
// Its two steps, for a window that lets go of the table only once the answer is Yes: the question (true for Yes),
// and the copy back with the new table.
bool ConfirmCancelFiltering();
void UndoFiltering(const std::string& gameFolder, db::TQuery& tickets, int pickCount, rtl::ProgressSink* progress);
