// The filtering run and its undo (see FilterRun.h).
#include "filters/FilterRun.h"

#include "filters/DrawPositions.h"
#include "filters/FilterFiles.h"
#include "filters/FilterPass.h"
#include "filters/FilterSet.h"
#include "filters/TestTicket.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Progress.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"

#include <algorithm>
#include <functional>

namespace {

[[noreturn]] void FilterRun_Refuse(const std::string& text) {
    throw rtl::EUserMessage(FilterMessageTitle, text);
}

// What keeps a filter's condition from being used.
enum class FilterRun_ConditionFault {
    None,
    LineBreak,  // any filter's condition: it cannot be stored on its line (saving the panel refuses it)
    Missing,    // a ticked filter without a condition (a blank is one), refused once the panel is saved
    RuleFormat, // a ticked rule text (filters 20 to 22, the OR note after "|" aside) that does not parse, refused
                // before anything is touched
    ListFormat, // a ticked number list (filters 1 to 19) that does not parse, refused when the conditions are read
};

struct FilterRun_FirstFault {
    int Filter = 0;
    FilterRun_ConditionFault Fault = FilterRun_ConditionFault::None;
    bool PanelSaves = true; // no condition holds a line break
};

FilterRun_ConditionFault FilterRun_FaultOf(const FilterPanelState& panel, int k) {
    const std::string& condition = panel.Conditions[static_cast<size_t>(k - 1)];
    if (condition.find_first_of("\r\n") != std::string::npos) return FilterRun_ConditionFault::LineBreak;
    if (!panel.Checked[static_cast<size_t>(k - 1)]) return FilterRun_ConditionFault::None;
    if (condition.empty()) return FilterRun_ConditionFault::Missing;
    try {
        if (k <= SimpleFilterCount) {
            ParseNumberList(condition);
            return FilterRun_ConditionFault::None;
        }
        const std::string text = RuleTextWithoutPermit(condition);
        if (k == 21)
            ParseListSpec(text);
        else
            ParsePairedSpec(text);
    } catch (const std::exception&) {
        return k <= SimpleFilterCount ? FilterRun_ConditionFault::ListFormat : FilterRun_ConditionFault::RuleFormat;
    }
    return FilterRun_ConditionFault::None;
}

// The checks of steps 2 to 9 run at their own steps, yet each of them finds the same filter: the first one, in filter
// order, whose condition cannot be used, so the message names the first bad filter whatever else is wrong further
// down the panel.
FilterRun_FirstFault FilterRun_FindFirstFault(const FilterPanelState& panel) {
    FilterRun_FirstFault first;
    for (int k = 1; k <= FilterCount; ++k) {
        const FilterRun_ConditionFault fault = FilterRun_FaultOf(panel, k);
        if (fault == FilterRun_ConditionFault::LineBreak) first.PanelSaves = false;
        if (fault != FilterRun_ConditionFault::None && first.Fault == FilterRun_ConditionFault::None)
            first.Filter = k, first.Fault = fault;
    }
    return first;
}

// The message of a missing or malformed condition (a line break is named by saving the panel).
std::string FilterRun_FaultText(const FilterRun_FirstFault& first) {
    const FilterInfo& filter = Filters[static_cast<size_t>(first.Filter - 1)];
    switch (first.Fault) {
    case FilterRun_ConditionFault::Missing: return std::string(filter.Caption) + " emptry!";
    case FilterRun_ConditionFault::RuleFormat: return RuleCheckFormatError(first.Filter);
    default: return filter.FormatError;
    }
}

void FilterRun_WriteCountList(const std::string& fileName, const std::array<int64_t, 100>* counts) {
    rtl::TStringList lines;
    for (size_t i = 0; i < 100; ++i) lines.Add(counts ? rtl::IntToStr((*counts)[i]) : std::string());
    ReplacingFileWriter out(fileName);
    out.Write(lines.Text());
    out.Commit();
}

// How the page's file gets the tickets of another file of the game folder.
enum class FilterRun_Put {
    // A second name of that file: the kept tickets of this run, written after the page's table was made.
    Share,
    // A copy, newer than the page's table: the undo copy holds the tickets of before the run, as old as they are, and
    // a table made from other tickets since then must be seen to be older than the page's file if the command is
    // killed before it replaces the table too.
    Copy,
};

// Puts Source over the page's file and re-creates the page's ticket table from it, or puts Built (the table of
// Source, closed) in its place, both or neither: when the file or the table fails (a full disk), the file and the
// table stay as they were. The query is left open on the table.
int64_t FilterRun_ReplaceTickets(const std::string& folder, const std::string& source, FilterRun_Put put,
                                 db::TQuery& tickets, int pickCount, rtl::ProgressSink* progress,
                                 const std::function<void()>& copied = {}, TicketTableBuild* built = nullptr) {
    const std::string ticketFile = folder + FiltersTicketsFile;
    const auto write = [&] {
        if (put == FilterRun_Put::Share)
            ShareTicketFile(source, ticketFile);
        else
            CopyTicketFile(source, ticketFile);
        if (copied) copied();
    };
    if (built)
        ReplaceTicketPage(ticketFile, *built, write);
    else
        ReplaceTicketPage(ticketFile, tickets, FiltersTicketsTable, pickCount, progress, write);
    if (!tickets.Active()) tickets.Open();
    return tickets.RecordCount();
}

// Clears the status text however the run ends.
struct FilterRun_StatusText {
    explicit FilterRun_StatusText(rtl::ProgressSink* sink) : sink_(sink) {
        if (sink_) sink_->StatusChanged(FilteringStatus);
    }
    ~FilterRun_StatusText() {
        if (sink_) sink_->StatusChanged("");
    }
    FilterRun_StatusText(const FilterRun_StatusText&) = delete;
    FilterRun_StatusText& operator=(const FilterRun_StatusText&) = delete;
    rtl::ProgressSink* sink_;
};

} // namespace

void RunFilters(const FilterRunRequest& request, FilterRunOutcome& outcome) {
    outcome = FilterRunOutcome{};
    const std::string& folder = request.GameFolder;
    db::TQuery* tickets = request.Tickets;

    // 1. The ticket table.
    if (!tickets || !tickets->Active()) return;
    if (tickets->RecordCount() == 0) FilterRun_Refuse("Tickets is emptry, can not filter!");
    // Without a ticked position among the tickets' numbers every ticket would be judged on no number at all.
    const int perTicket = tickets->FieldCount();
    if (std::none_of(request.Positions.begin(), request.Positions.end(),
                     [&](int p) { return p >= 1 && p <= perTicket; }))
        FilterRun_Refuse(
            "No position of the tickets' numbers is ticked: tick the positions to test, then filter again.");

    // 2 to 4. The ticked rule texts must parse before anything is touched. A fault ahead of a line break that keeps
    // the panel from being saved is named now as well.
    const FilterRun_FirstFault first = FilterRun_FindFirstFault(request.Panel);
    if (first.Fault == FilterRun_ConditionFault::RuleFormat ||
        (!first.PanelSaves && first.Fault != FilterRun_ConditionFault::LineBreak))
        FilterRun_Refuse(FilterRun_FaultText(first));
    outcome.TicketsBefore = tickets->RecordCount();

    // 6 and 7. The panel into "Filters.INI" (refused for a line break); every ticked filter has a condition.
    const std::string conditionFile = folder + FiltersIniFile;
    SaveFilterPanel(request.Panel, conditionFile);
    if (first.Fault == FilterRun_ConditionFault::Missing) FilterRun_Refuse(FilterRun_FaultText(first));

    // 8 and 9. The past draws, then every condition parsed: a malformed one stops the run here.
    PastDrawNumbers.clear();
    if (request.RangeQuery) FillPastDrawNumbers(*request.RangeQuery, request.Positions);
    FilterTestState state;
    state.Set = BuildFilterSet(conditionFile);

    // 10. The undo copy, checked: a second name of the page's file where the file system gives one, since the page's
    // file is only ever replaced whole, by a rename, and keeps its bytes under the other name. The pass reads the
    // page's file itself: nothing writes it until the kept tickets replace it in one step, so a scratch copy of it
    // would only cost time and disk.
    const auto phase = [&](FilterRunPhase p) {
        if (request.PhaseStarted) request.PhaseStarted(p);
    };
    phase(FilterRunPhase::Copies);
    tickets->Close();
    const std::string ticketFile = folder + FiltersTicketsFile;
    try {
        ShareTicketFile(ticketFile, folder + CanFiltersTicketsFile);
    } catch (...) {
        tickets->Open();
        throw;
    }
    tickets->Open();
    // 5. Cancel now has this run's undo copy to give back. A run that stops earlier leaves the button as it was: the
    // undo copy is still that of the run the button belongs to, not of older tickets than the page holds.
    outcome.CancelEnabled = true;

    // 11. The count file, empty until the run ends.
    phase(FilterRunPhase::CountFile);
    FilterRun_WriteCountList(folder + FilterCountListFile, nullptr);

    // 12 to 14. The run's state.
    state.Enabled = request.Panel.Checked;
    state.Positions = request.Positions;
    state.MaxNumber = request.MaxNumber;
    state.SelectedCount = SelectedFilterCount(request.Panel);
    state.PermitChecked = request.PermitChecked;
    if (request.PermitChecked) {
        if (rtl::Trim(request.PermitText).empty()) FilterRun_Refuse("Permit wrong is emptry!");
        try {
            state.PermitList = ParseNumberList(request.PermitText);
        } catch (const std::exception&) {
            FilterRun_Refuse("Permit wrong format error!");
        }
    }
    PrepareFilterTest(state);
    FilterRun_StatusText status(request.Progress);

    // 15 to 20. One pass over the page's tickets; the kept records go out unchanged, and as the rows of the page's
    // new table, built beside the old one while the file is written: the table that reading the kept tickets back
    // would make.
    phase(FilterRunPhase::Test);
    std::unique_ptr<TicketTableBuild> table;
    {
        std::unique_ptr<TicketFileReader> reader;
        try {
            reader = std::make_unique<TicketFileReader>(ticketFile);
        } catch (const rtl::EFOpenError&) {
            throw rtl::Exception("Open file failt!" + rtl::ShownName(ticketFile));
        }
        ReplacingFileWriter out(folder + FilterOutputFile, reader->Count() * reader->LineLength());
        const int numbers = reader->Numbers() > 0 ? reader->Numbers() : request.PickCount;
        table = std::make_unique<TicketTableBuild>(*tickets, FiltersTicketsTable, numbers);
        const int64_t kept = FilterTicketFile(*reader, state, out, request.Threads, request.Progress, table.get());
        phase(FilterRunPhase::WriteKept);
        out.Commit();
        // Closed after the file's last byte: the page's new table is never older than the file it is the copy of.
        table->Close();
        // The table of a file without tickets has PickCount fields: it is made from the empty file instead.
        if (kept == 0 && numbers != request.PickCount) table.reset();
    }

    // 21. The pass counts.
    phase(FilterRunPhase::Counts);
    FilterRun_WriteCountList(folder + FilterCountListFile, &state.PassCounts);
    std::copy_n(state.PassCounts.begin(), FilterCount, outcome.PassCounts.begin());

    // 22 and 23. The kept tickets replace the page's file in one step (the page's file becomes a second name of
    // "temp.txt" where it can), and the new table the page's table; a table that fails puts the file back.
    phase(FilterRunPhase::CopyBack);
    outcome.TicketsAfter = FilterRun_ReplaceTickets(
        folder, folder + FilterOutputFile, FilterRun_Put::Share, *tickets, request.PickCount, request.Progress,
        [&] { phase(FilterRunPhase::Reimport); }, table.get());
    outcome.Finished = true;
    phase(FilterRunPhase::Done);

    // 24.
    rtl::ShowUserMessage("Information!",
                         "Total deleted: " + rtl::IntToStr(outcome.TicketsBefore - outcome.TicketsAfter) + "lines!",
                         rtl::MessageButtons::Ok, rtl::MessageIcon::Information);
}

void FillPastDrawNumbers(db::TQuery& range, const std::vector<int>& positions) {
    PastDrawNumbers.clear();
    OpenDrawRange(range);
    std::vector<DrawAtPositions> draws = ReadDrawsAtPositions(range, positions);
    // The last three by date, as the default range of past-draw hits counts them, whatever the table's order.
    SortDrawsByDate(draws);
    const DrawAtPositions* last[3];
    int count = 0;
    for (size_t i = draws.size(); i > 0 && count < 3; --i) last[count++] = &draws[i - 1];
    PastDrawNumbers = DistinctPresentNumbers(last, count);
}

bool ConfirmCancelFiltering() {
    return rtl::ShowUserMessage("Cancel?", "Cancel the last time filter!", rtl::MessageButtons::YesNo,
                                rtl::MessageIcon::Information) == rtl::MessageAnswer::Yes;
}

void UndoFiltering(const std::string& gameFolder, db::TQuery& tickets, int pickCount, rtl::ProgressSink* progress) {
    FilterRun_ReplaceTickets(gameFolder, gameFolder + CanFiltersTicketsFile, FilterRun_Put::Copy, tickets, pickCount,
                             progress);
}

bool CancelFiltering(const std::string& gameFolder, db::TQuery& tickets, int pickCount, rtl::ProgressSink* progress) {
    if (!ConfirmCancelFiltering()) return false;
    UndoFiltering(gameFolder, tickets, pickCount, progress);
    return true;
}
