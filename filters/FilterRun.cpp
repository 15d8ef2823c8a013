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

namespace {

[[noreturn]] void Refuse(const std::string& text) {
    throw rtl::EUserMessage(FilterMessageTitle, text);
}

// Step 2: the ticked rule texts must parse (their OR note after "|" aside) before anything is touched.
void CheckRuleTexts(const FilterPanelState& panel) {
    for (int k = SimpleFilterCount + 1; k <= FilterCount; ++k) {
        if (!panel.Checked[static_cast<size_t>(k - 1)]) continue;
        const std::string text = RuleTextWithoutPermit(panel.Conditions[static_cast<size_t>(k - 1)]);
        try {
            if (k == 21)
                ParseListSpec(text);
            else
                ParsePairedSpec(text);
        } catch (const std::exception&) {
            Refuse(RuleCheckFormatError(k));
        }
    }
}

// Step 7: a ticked filter needs a condition (a blank is one).
void CheckConditionsPresent(const FilterPanelState& panel) {
    for (int k = 0; k < FilterCount; ++k)
        if (panel.Checked[static_cast<size_t>(k)] && panel.Conditions[static_cast<size_t>(k)].empty())
            Refuse(std::string(Filters[static_cast<size_t>(k)].Caption) + " emptry!");
}

void WriteCountList(const std::string& fileName, const std::array<int64_t, 100>* counts) {
    rtl::TStringList lines;
    for (size_t i = 0; i < 100; ++i) lines.Add(counts ? rtl::IntToStr((*counts)[i]) : std::string());
    ReplacingFileWriter out(fileName);
    out.Write(lines.Text());
    out.Commit();
}

// Re-creates the page's ticket table from its file; the query is left open on it.
int64_t ImportFilterTickets(const std::string& folder, db::TQuery& tickets, int pickCount,
                            rtl::ProgressSink* progress) {
    ImportTicketFile(progress, folder + FiltersTicketsFile, tickets, FiltersTicketsTable, pickCount);
    if (!tickets.Active()) tickets.Open();
    return tickets.RecordCount();
}

// Clears the status text however the run ends.
struct StatusText {
    explicit StatusText(rtl::ProgressSink* sink) : sink_(sink) {
        if (sink_) sink_->StatusChanged(FilteringStatus);
    }
    ~StatusText() {
        if (sink_) sink_->StatusChanged("");
    }
    StatusText(const StatusText&) = delete;
    StatusText& operator=(const StatusText&) = delete;
    rtl::ProgressSink* sink_;
};

} // namespace

void RunFilters(const FilterRunRequest& request, FilterRunOutcome& outcome) {
    outcome = FilterRunOutcome{};
    const std::string& folder = request.GameFolder;
    db::TQuery* tickets = request.Tickets;

    // 1. The ticket table.
    if (!tickets || !tickets->Active()) return;
    if (tickets->RecordCount() == 0) Refuse("Tickets is emptry, can not filter!");
    // Without a ticked position among the tickets' numbers every ticket would be judged on no number at all.
    const int perTicket = tickets->FieldCount();
    if (std::none_of(request.Positions.begin(), request.Positions.end(),
                     [&](int p) { return p >= 1 && p <= perTicket; }))
        Refuse("No position of the tickets' numbers is ticked: tick the positions to test, then filter again.");

    // 2 to 4.
    CheckRuleTexts(request.Panel);
    outcome.TicketsBefore = tickets->RecordCount();

    // 6 and 7. The panel into "Filters.INI"; every ticked filter has a condition.
    const std::string conditionFile = folder + FiltersIniFile;
    SaveFilterPanel(request.Panel, conditionFile);
    CheckConditionsPresent(request.Panel);

    // 8 and 9. The past draws, then every condition parsed: a malformed one stops the run here.
    PastDrawNumbers.clear();
    if (request.RangeQuery) FillPastDrawNumbers(*request.RangeQuery, request.Positions);
    FilterTestState state;
    state.Set = BuildFilterSet(conditionFile);

    // 10. The undo copy, checked. The pass reads the page's file itself: nothing writes it until the kept tickets
    // replace it in one step, so a scratch copy of it would only cost time and disk.
    const auto phase = [&](FilterRunPhase p) {
        if (request.PhaseStarted) request.PhaseStarted(p);
    };
    phase(FilterRunPhase::Copies);
    tickets->Close();
    const std::string ticketFile = folder + FiltersTicketsFile;
    try {
        CopyTicketFile(ticketFile, folder + CanFiltersTicketsFile);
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
    WriteCountList(folder + FilterCountListFile, nullptr);

    // 12 to 14. The run's state.
    state.Enabled = request.Panel.Checked;
    state.Positions = request.Positions;
    state.MaxNumber = request.MaxNumber;
    state.SelectedCount = SelectedFilterCount(request.Panel);
    state.PermitChecked = request.PermitChecked;
    if (request.PermitChecked) {
        if (rtl::Trim(request.PermitText).empty()) Refuse("Permit wrong is emptry!");
        try {
            state.PermitList = ParseNumberList(request.PermitText);
        } catch (const std::exception&) {
            Refuse("Permit wrong format error!");
        }
    }
    PrepareFilterTest(state);
    StatusText status(request.Progress);

    // 15 to 20. One pass over the page's tickets; the kept records go out unchanged.
    phase(FilterRunPhase::Test);
    {
        std::unique_ptr<TicketFileReader> reader;
        try {
            reader = std::make_unique<TicketFileReader>(ticketFile);
        } catch (const rtl::EFOpenError&) {
            throw rtl::Exception("Open file failt!" + ticketFile);
        }
        ReplacingFileWriter out(folder + FilterOutputFile, reader->Count() * reader->LineLength());
        FilterTicketFile(*reader, state, out, request.Threads, request.Progress);
        phase(FilterRunPhase::WriteKept);
        out.Commit();
    }

    // 21. The pass counts.
    phase(FilterRunPhase::Counts);
    WriteCountList(folder + FilterCountListFile, &state.PassCounts);
    std::copy_n(state.PassCounts.begin(), FilterCount, outcome.PassCounts.begin());

    // 22 and 23. The kept tickets replace the page's file in one step, and the table follows.
    phase(FilterRunPhase::CopyBack);
    tickets->Close();
    try {
        CopyTicketFile(folder + FilterOutputFile, ticketFile);
    } catch (...) {
        tickets->Open();
        throw;
    }
    phase(FilterRunPhase::Reimport);
    outcome.TicketsAfter = ImportFilterTickets(folder, *tickets, request.PickCount, request.Progress);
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

bool CancelFiltering(const std::string& gameFolder, db::TQuery& tickets, int pickCount, rtl::ProgressSink* progress) {
    if (rtl::ShowUserMessage("Cancel?", "Cancel the last time filter!", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Information) != rtl::MessageAnswer::Yes)
        return false;
    tickets.Close();
    try {
        CopyTicketFile(gameFolder + CanFiltersTicketsFile, gameFolder + FiltersTicketsFile);
    } catch (...) {
        tickets.Open();
        throw;
    }
    ImportFilterTickets(gameFolder, tickets, pickCount, progress);
    return true;
}
