// The filtering run at full size: every combination of 49 numbers taken 6 (13,983,816 tickets) tested against all
// 22 filters, 19 with their Default ranges from the demonstration game's last 500 draws and filters 20 to 22 with
// rule texts of ten lines. BM_FilterRun_49_6 is the test of every ticket (reading the file, testing, writing the kept
// tickets) on as many threads as its argument (0: one a core); BM_FilterRunWhole_49_6 the whole command (checked
// copies, the test building the page's new table beside the kept tickets' file, and both put in place);
// BM_FiltersPageFilteringNow_49_6_22 the same run as the ticket window's Filters page runs it, from the click on
// "Filtering Now!" to the closing message.
#include "bench/BenchSupport.h"
#include "controls/ALStatusBar.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDStatusBar.h"
#include "controls/LMDTextButton.h"
#include "filters/DefaultRange.h"
#include "filters/FilterFiles.h"
#include "filters/FilterPass.h"
#include "filters/FilterRun.h"
#include "filters/FilterSet.h"
#include "filters/TestTicket.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Progress.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tests/support/TestSupport.h"
#include "tickets/Combinations.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_NumberLabels.h"
#include "tickets/U_Ticket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Ten lines each: groups of five numbers with 0 to 2 of them drawn, pairs that must both be drawn, sums of two
// positions.
const char* const FilterBench_NumberGroups =
    "0-2=1-5;0-2=6-10;0-2=11-15;0-2=16-20;0-2=21-25;0-2=26-30;0-2=31-35;0-2=36-40;"
    "0-2=41-45;0-2=45-49;:10 9 8|2";
const char* const FilterBench_MustContain = "1 2;3 4;5 6;7 8;9 10;11 12;13 14;15 16;17 18;19 20;:0 1|1";
const char* const FilterBench_PositionSums =
    "1 2=3-40;2 3=10-60;3 4=20-75;4 5=30-85;5 6=45-97;1 6=30-80;1 3=10-55;2 4=20-70;"
    "3 5=30-80;4 6=40-90;:10 9 8 7|3";

// The demonstration game of a fresh installation, its range its last 500 draws, the ticket database on its folder,
// the panel filled as described above and the file of all combinations as the Filters page's tickets. The main window
// is the application's main form, so that the ticket window opens in it as one of its MDI children.
struct FilterBench_FilterGame {
    // Made first, gone last: the ticket window's hook goes back to what the benchmark before left.
    bench_support::SavedProgramHooks hooks;

    FilterBench_FilterGame() {
        if (!vcl::Application) application = std::make_unique<vcl::TApplication>(nullptr);
        TfrmMain* made = nullptr;
        vcl::Application->CreateForm(made);
        main.reset(made);
        frmMain = made;
        data.reset(vcl::New<TDaModule>(nullptr));
        DaModule = data.get();
        main->Show();
        app.pump();
        const int draws = main->qhfrComboBox->Items()->Count();
        main->qhfrComboBox->SetItemIndex(draws > 500 ? draws - 500 : 0);
        main->qhfrComboBoxChange();
        data->ConnectTicketsDatabase(true, LotteryDir);

        CheckedPositions = {1, 2, 3, 4, 5, 6};
        for (int k = 1; k <= SimpleFilterCount; ++k) {
            OpenDrawRange(*data->nuEditQuery);
            request.Panel.Conditions[static_cast<size_t>(k - 1)] =
                DefaultRangeOfFilter(k, *data->nuEditQuery, MaxNumber);
        }
        request.Panel.Conditions[19] = FilterBench_NumberGroups;
        request.Panel.Conditions[20] = FilterBench_MustContain;
        request.Panel.Conditions[21] = FilterBench_PositionSums;
        request.Panel.Checked.fill(true);
        request.GameFolder = LotteryDir;
        request.Positions = CheckedPositions;
        request.MaxNumber = MaxNumber;
        request.PickCount = PickCount;
        request.RangeQuery = data->nuEditQuery;
        request.Tickets = data->filterTable;

        // In a small run the combinations of 20 numbers (38,760 tickets).
        const int numbers = bench_support::SmallRun() ? 20 : 49;
        rtl::TStringList picks;
        for (int p = 1; p <= numbers; ++p) picks.Add(rtl::Format("%.2d", p));
        FillNumberLabels(picks, numbers);
        WriteAllCombinations(NumberLabels, LotteryDir + "Custom_Tickets.Txt", numbers, 6);
    }
    ~FilterBench_FilterGame() {
        if (frmTicket) main->CloseAllChildren();
        app.pump();
        data.reset();
        DaModule = nullptr;
        main.reset();
        frmMain = nullptr;
    }

    // The Filters page holds every combination again, in its file and its table.
    void LoadAllCombinations() {
        CopyTicketFile(LotteryDir + "Custom_Tickets.Txt", LotteryDir + FiltersTicketsFile);
        ImportTicketFile(nullptr, LotteryDir + FiltersTicketsFile, *data->filterTable, FiltersTicketsTable, 6);
    }

    // The ticket window on its Filters page, opened as the main window's "Filters Panel" opens it, over every
    // combination and with the panel of the engine's runs (the page loads it from "Filters.INI" as it shows).
    TfrmTicket* FiltersPage() {
        if (!frmTicket) {
            LoadAllCombinations();
            SaveFilterPanel(request.Panel, LotteryDir + FiltersIniFile);
            RegisterTicketWindow();
            main->Filters1Click();
            app.pump();
        }
        return frmTicket;
    }

    wm::testing::HeadlessApp& app = bench_support::WindowLayer();
    testing_support::TempInstallation install;
    rtl::ScriptedMessages messages;
    std::unique_ptr<vcl::TApplication> application;
    vcl::TObjectPtr<TfrmMain> main;
    vcl::TObjectPtr<TDaModule> data;
    FilterRunRequest request;
};

FilterBench_FilterGame& FilterBench_Game() {
    return bench_support::CurrentProgram<FilterBench_FilterGame>();
}

} // namespace

static void BM_FilterRun_49_6(benchmark::State& state) {
    FilterBench_FilterGame& g = FilterBench_Game();
    const std::string conditions = LotteryDir + FiltersIniFile;
    SaveFilterPanel(g.request.Panel, conditions);
    int64_t tickets = 0, kept = 0;
    for (auto _ : state) {
        // What the run prepares once, then the record loop.
        FillPastDrawNumbers(*g.data->nuEditQuery, g.request.Positions);
        FilterTestState test;
        test.Set = BuildFilterSet(conditions);
        test.Enabled = g.request.Panel.Checked;
        test.Positions = g.request.Positions;
        test.MaxNumber = MaxNumber;
        test.SelectedCount = SelectedFilterCount(g.request.Panel);
        PrepareFilterTest(test);
        TicketFileReader reader(LotteryDir + "Custom_Tickets.Txt");
        ReplacingFileWriter out(LotteryDir + FilterOutputFile, reader.Count() * reader.LineLength());
        kept = FilterTicketFile(reader, test, out, static_cast<int>(state.range(0)));
        out.Commit();
        tickets = reader.Count();
    }
    state.counters["tickets"] = static_cast<double>(tickets);
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["ns_per_ticket"] = benchmark::Counter(
        static_cast<double>(tickets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterRun_49_6)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_FilterRunWhole_49_6(benchmark::State& state) {
    FilterBench_FilterGame& g = FilterBench_Game();
    FilterRunOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        g.LoadAllCombinations();
        state.ResumeTiming();
        RunFilters(g.request, outcome);
    }
    state.counters["before"] = static_cast<double>(outcome.TicketsBefore);
    state.counters["after"] = static_cast<double>(outcome.TicketsAfter);
}
BENCHMARK(BM_FilterRunWhole_49_6)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

double FilterBench_Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The CPU time of the process so far, every thread's, user and system.
double FilterBench_ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return FilterBench_Seconds(usage.ru_utime) + FilterBench_Seconds(usage.ru_stime);
}

// The part of it spent in the system (reading and writing files, mostly).
double FilterBench_ProcessSystemSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return FilterBench_Seconds(usage.ru_stime);
}

} // namespace

// The seconds the files a run replaces are left to age before it (MORVENNA_BENCH_FILES_AGE, 60 by default, none in a
// small run).
int FilterBench_FilesAge() {
    if (bench_support::SmallRun()) return 0;
    const char* age = std::getenv("MORVENNA_BENCH_FILES_AGE");
    return age && *age ? std::atoi(age) : 60;
}

// The files of the game folder as a player's are when a run starts after a result was read for a while: written out
// to the disk and settled there, the files freed by the run before gone. A run then frees blocks that reached the
// disk, which on a file system mounted with discard costs the device's time, as it does the player.
void FilterBench_AgeFiles() {
    rtl::FinishFreeingFiles();
    ::sync();
    std::this_thread::sleep_for(std::chrono::seconds(FilterBench_FilesAge()));
}

// The first screen of rows of the page's refreshed table, as the page's grid reads them.
void FilterBench_ReadFirstScreen(db::TQuery& table) {
    table.First();
    std::string shown;
    for (int row = 0; row < 30 && !table.Eof(); ++row, table.Next())
        for (int i = 0; i < table.FieldCount(); ++i) shown += table.Fields(i)->AsString();
    benchmark::DoNotOptimize(shown);
}

// What the user waits for after "Filtering Now!" with every filter ticked: the whole run over all 13,983,816 tickets,
// then the first screen of rows of the refreshed table, as the page's grid reads them. Each phase is a counter of
// its own (seconds): copies (the undo copy), count_file, test (every ticket tested, the kept ones written), write_kept
// (temp.txt and the new table completed), counts, copy_back, reimport (the new table in the page's table's place, its
// data source attached) and grid.
// The argument is the count of testing threads (0: one a core this process may use; run under taskset for fewer).
// Goal: cpu_test under 1.1 s with one thread (argument 1), at best of three with the machine's load average at 4 or
// more on 8 cores. With one thread the page's new table is built from the kept tickets on that thread during the
// test, and cpu_test counts it (0.8 to 1.05 s in whole runs); the test alone, without the table, is
// BM_FilterRun_49_6/1.
static void BM_FilteringRunAsUserWaits_49_6_22(benchmark::State& state) {
    FilterBench_FilterGame& g = FilterBench_Game();
    FilterRunRequest request = g.request;
    request.Threads = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    constexpr int kPhases = static_cast<int>(FilterRunPhase::Done) + 1;
    std::array<double, kPhases + 1> seconds{}, cpu{}, system{};
    Clock::time_point started;
    double startedCpu = 0, startedSystem = 0;
    int current = -1;
    const auto enter = [&](int phase) {
        const Clock::time_point now = Clock::now();
        const double nowCpu = FilterBench_ProcessCpuSeconds();
        const double nowSystem = FilterBench_ProcessSystemSeconds();
        if (current >= 0) {
            seconds[static_cast<size_t>(current)] += std::chrono::duration<double>(now - started).count();
            cpu[static_cast<size_t>(current)] += nowCpu - startedCpu;
            system[static_cast<size_t>(current)] += nowSystem - startedSystem;
        }
        current = phase;
        started = now;
        startedCpu = nowCpu;
        startedSystem = nowSystem;
    };
    request.PhaseStarted = [&](FilterRunPhase p) { enter(static_cast<int>(p)); };
    FilterRunOutcome outcome;
    double runCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.LoadAllCombinations();
        current = -1;
        state.ResumeTiming();
        const double cpuBefore = FilterBench_ProcessCpuSeconds();
        RunFilters(request, outcome);
        enter(kPhases); // the grid's first screen
        FilterBench_ReadFirstScreen(*g.data->filterTable);
        enter(-1);
        runCpu += FilterBench_ProcessCpuSeconds() - cpuBefore;
    }
    const char* const names[] = {"copies",    "count_file", "test",    "write_kept", "counts",
                                 "copy_back", "reimport",   "message", "grid"};
    for (size_t i = 0; i < seconds.size(); ++i)
        if (i != static_cast<size_t>(FilterRunPhase::Done)) {
            state.counters[names[i]] = benchmark::Counter(seconds[i], benchmark::Counter::kAvgIterations);
            state.counters[std::string("cpu_") + names[i]] =
                benchmark::Counter(cpu[i], benchmark::Counter::kAvgIterations);
        }
    // Of the test's CPU time, the system's part: writing the kept tickets and reading the file.
    state.counters["sys_test"] =
        benchmark::Counter(system[static_cast<size_t>(FilterRunPhase::Test)], benchmark::Counter::kAvgIterations);
    // The CPU time of every thread of the process over the run: what the machine's load does not change.
    state.counters["cpu_run"] = benchmark::Counter(runCpu, benchmark::Counter::kAvgIterations);
    state.counters["threads"] = FilterPassThreads(request.Threads);
    state.counters["before"] = static_cast<double>(outcome.TicketsBefore);
    state.counters["after"] = static_cast<double>(outcome.TicketsAfter);
}
BENCHMARK(BM_FilteringRunAsUserWaits_49_6_22)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

// Notes when the closing message of a run shows ("Information!"), then lets the scripted messages answer it.
class FilterBench_ResultBox : public rtl::UserMessageSink {
public:
    explicit FilterBench_ResultBox(rtl::UserMessageSink& next)
        : next_(next), previous_(rtl::SetUserMessageSink(this)) {}
    ~FilterBench_ResultBox() override { rtl::SetUserMessageSink(previous_); }
    FilterBench_ResultBox(const FilterBench_ResultBox&) = delete;
    FilterBench_ResultBox& operator=(const FilterBench_ResultBox&) = delete;
    rtl::MessageAnswer Show(const rtl::UserMessage& message) override {
        if (message.Title == "Information!") {
            shown_ = std::chrono::steady_clock::now();
            text_ = message.Text;
        }
        return next_.Show(message);
    }
    std::chrono::steady_clock::time_point Shown() const { return shown_; }
    const std::string& Text() const { return text_; }
    void Clear() {
        shown_ = {};
        text_.clear();
    }

private:
    rtl::UserMessageSink& next_;
    rtl::UserMessageSink* previous_;
    std::chrono::steady_clock::time_point shown_{};
    std::string text_;
};

} // namespace

// "Filtering Now!" as the ticket window runs it, headless: the Filters page over all 13,983,816 tickets with the 22
// filters of BM_FilteringRunAsUserWaits_49_6_22 (the page loads them from "Filters.INI"), the button clicked, and the
// time taken until the closing message ("Total deleted: ...") shows, with the page's gauge, status text and grid doing
// what they do in the window. Each iteration runs the engine's run of BM_FilteringRunAsUserWaits_49_6_22/0 first
// (RunFilters and the grid's first screen, not counted in the time), so that the machine's changing speed weighs on
// both alike. Before each run the files it replaces (the undo copy, "temp.txt", the page's file) are synced to the
// disk and left to age for a minute (FilterBench_AgeFiles, MORVENNA_BENCH_FILES_AGE seconds), as when a player read
// the last result before filtering again. Counters: engine_s (the fastest engine run), vs_engine (the fastest click
// to box over it), after_box (the handler's rest once the message is answered), cpu_run (every thread's CPU time,
// click to box). The page must keep the tickets the engine keeps.
// Goal: under 2 s, and within 1.2x of the engine's run (vs_engine under 1.2), at best of five with the machine's
// load average at 4 to 8 on 8 cores.
static void BM_FiltersPageFilteringNow_49_6_22(benchmark::State& state) {
    FilterBench_FilterGame& g = FilterBench_Game();
    TfrmTicket* w = g.FiltersPage();
    if (!w || w->ActivePageIndex() != TicketFiltersPage) {
        state.SkipWithError("the ticket window did not open on its Filters page");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point start, Clock::time_point end) {
        return std::chrono::duration<double>(end - start).count();
    };
    FilterBench_ResultBox box(g.messages);
    FilterRunOutcome engine;
    double best = 0, engineBest = 0, afterBox = 0, runCpu = 0;
    int64_t before = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.LoadAllCombinations();
        FilterBench_AgeFiles();
        const Clock::time_point engineStart = Clock::now();
        RunFilters(g.request, engine);
        FilterBench_ReadFirstScreen(*g.data->filterTable);
        const double engineSeconds = since(engineStart, Clock::now());
        engineBest = engineBest == 0 ? engineSeconds : std::min(engineBest, engineSeconds);
        g.LoadAllCombinations();
        w->SetFilterPanel(g.request.Panel);
        g.app.pump();
        before = g.data->filterTable->RecordCount();
        box.Clear();
        FilterBench_AgeFiles();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        const double cpuBefore = FilterBench_ProcessCpuSeconds();
        w->LMDTextButton17->Click();
        const Clock::time_point end = Clock::now();
        if (box.Text().empty()) {
            state.SkipWithError("no closing message");
            return;
        }
        runCpu += FilterBench_ProcessCpuSeconds() - cpuBefore;
        const double toBox = since(start, box.Shown());
        state.SetIterationTime(toBox);
        best = best == 0 ? toBox : std::min(best, toBox);
        afterBox += since(box.Shown(), end);
        after = g.data->filterTable->RecordCount();
    }
    if (box.Text() != "Total deleted: " + rtl::IntToStr(before - after) + "lines!")
        state.SkipWithError(("the closing message reads \"" + box.Text() + "\"").c_str());
    if (engine.TicketsBefore != before || engine.TicketsAfter != after)
        state.SkipWithError("the page kept other tickets than the engine's run");
    state.counters["engine_s"] = engineBest;
    state.counters["vs_engine"] = best / engineBest;
    state.counters["after_box"] = benchmark::Counter(afterBox, benchmark::Counter::kAvgIterations);
    state.counters["cpu_run"] = benchmark::Counter(runCpu, benchmark::Counter::kAvgIterations);
    state.counters["before"] = static_cast<double>(before);
    state.counters["after"] = static_cast<double>(after);
}
BENCHMARK(BM_FiltersPageFilteringNow_49_6_22)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

namespace {

// Notes the longest time between two reports of a run's progress: the window repaints its gauge and status only when
// told, so this is the longest the page stays still while the run goes on.
class FilterBench_Silence : public rtl::ProgressSink {
public:
    void ProgressChanged(int64_t, int64_t) override { Note(); }
    void StatusChanged(std::string_view) override { Note(); }
    void Start() {
        last_ = std::chrono::steady_clock::now();
        reports_ = 0;
    }
    void Note() {
        const auto now = std::chrono::steady_clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
        last_ = now;
        ++reports_;
    }
    double longest_ = 0;
    int64_t reports_ = 0;

private:
    std::chrono::steady_clock::time_point last_{};
};

} // namespace

// "Filtering Now!" over all 13,983,816 tickets with every filter ticked: how long the page goes without a report
// (gauge or status) while the run tests and writes; a responsive page keeps this well under a second.
static void BM_FilteringRunLongestSilence_49_6_22(benchmark::State& state) {
    FilterBench_FilterGame& g = FilterBench_Game();
    FilterRunRequest request = g.request;
    FilterBench_Silence silence;
    request.Progress = &silence;
    FilterRunOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        g.LoadAllCombinations();
        silence.Start();
        state.ResumeTiming();
        RunFilters(request, outcome);
        silence.Note();
    }
    state.counters["longest_silence_s"] = silence.longest_;
    state.counters["reports"] = static_cast<double>(silence.reports_);
}
BENCHMARK(BM_FilteringRunLongestSilence_49_6_22)->Unit(benchmark::kMillisecond)->Iterations(1);
