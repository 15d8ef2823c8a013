// The statistics window's logic (see U_Child.h).
#include "statistics/U_Child.h"

#include "controls/ALStatusBar.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "statistics/StatisticsFrame.h"

int StatOptionNumber(const std::string& comboText) {
    return rtl::StrToIntDef(comboText, 3);
}

TStatPositionBoxes StatPositionBoxesAtShow(int pickCount, int bonusCount) {
    TStatPositionBoxes boxes;
    for (int i = 0; i < pickCount + bonusCount && i < MaxStatPositions; ++i) {
        boxes.Enabled[static_cast<size_t>(i)] = true;
        boxes.Ticked[static_cast<size_t>(i)] = i < pickCount;
    }
    return boxes;
}

std::vector<int> TickedStatPositions(const std::array<bool, MaxStatPositions>& ticked) {
    std::vector<int> positions;
    for (int k = 1; k <= MaxStatPositions; ++k)
        if (ticked[static_cast<size_t>(k - 1)]) positions.push_back(k);
    return positions;
}

bool PageUsesPositions(int page) {
    return page >= BasePage && page <= MultiplePage && page != HotColdPage;
}

bool TrendNumberShown(TTrendFilter filter, int number, int maxNumber) {
    switch (filter) {
    case TTrendFilter::All:
        return true;
    case TTrendFilter::High:
        return number >= maxNumber / 2 + 1;
    case TTrendFilter::Low:
        return number < maxNumber / 2 + 1;
    case TTrendFilter::Odd:
        return number % 2 != 0;
    case TTrendFilter::Even:
        return number % 2 == 0;
    }
    return true;
}

std::string TrendGridHint(TTrendFilter filter) {
    switch (filter) {
    case TTrendFilter::All:
        return "All number distribute";
    case TTrendFilter::High:
        return "Big number distribute";
    case TTrendFilter::Low:
        return "Small number distribute";
    case TTrendFilter::Odd:
        return "Odd number distribute";
    case TTrendFilter::Even:
        return "Even number distribute";
    }
    return {};
}

std::optional<int> ReadStatisticsPage(const std::string& lotteryDir) {
    return ReadMainSetLine(lotteryDir, 1);
}

bool WriteStatisticsPage(const std::string& lotteryDir, int page) {
    return WriteMainSetLine(lotteryDir, 1, page);
}

bool ToggleNextDrawMark(db::TQuery& table, int column, int maxNumber, const std::string& gameFolder) {
    if (!table.Active() || table.IsEmpty() || !table.Fields(0)->AsString().empty()) return false;
    if (column < 1 || column > maxNumber || column >= table.FieldCount()) return false;
    db::TField& cell = *table.Fields(column);
    const std::string mark = cell.AsString();
    table.Edit();
    cell.SetAsString(mark.empty() || mark == NoNextDrawMark ? TwoDigitText(column) : NoNextDrawMark);
    table.Post();

    std::string line;
    for (int n = 1; n <= maxNumber; ++n) {
        const std::string text = n < table.FieldCount() ? table.Fields(n)->AsString() : std::string();
        // An empty cell is unmarked; leaving it out would move every later mark onto the wrong number.
        line += text.size() == 2 ? text : std::string(NoNextDrawMark);
    }
    rtl::TStringList file;
    file.Add(line);
    file.SaveToFile(gameFolder + NextDrawMarksFile);
    return true;
}

TfrmSta::TfrmSta(TfrmMain& main) : main_(main) {
    StatisticsOpen = true;
    main_.fwStatusBar->SetVisible(true);
    main_.RebuildStatisticsPage = [this](const std::string&, const std::string&) {
        if (ActivePage >= 0 && ActivePage < StatisticsPageCount) Rebuild(ActivePage);
    };
}

TfrmSta::~TfrmSta() {
    if (!closed_) main_.RebuildStatisticsPage = nullptr;
}

void TfrmSta::FormShow() {
    PositionBoxes = StatPositionBoxesAtShow(PickCount, BonusCount);
    StatPositions = TickedStatPositions(PositionBoxes.Ticked);
    const std::optional<int> kept = ReadStatisticsPage(LotteryDir);
    if (!kept || *kept == ActivePage) return;
    if (*kept < 0 || *kept >= StatisticsPageCount) {
        ActivePage = -1; // the page control then shows no page until a tab is chosen
        return;
    }
    PageShow(*kept);
}

std::string* TfrmSta::OptionCombo(int page) {
    switch (page) {
    case GroupsPage:
        return &zoneListComboBox;
    case PastDrawsPage:
        return &pdListComboBox;
    case DivisorPage:
        return &divListComboBox;
    default:
        return nullptr;
    }
}

void TfrmSta::PageShow(int page) {
    ActivePage = page;
    if (page == TrendPage) {
        // The trend page shows what its table holds, whatever failed.
        try {
            Rebuild(TrendPage);
            if (ApplyTrendFilter) ApplyTrendFilter(TrendFilter);
        } catch (const std::exception&) {
        }
        return;
    }
    // Setting the combo to "3" is a change when it showed another number: its handler builds the table at once, and
    // the show builds it again.
    if (std::string* combo = OptionCombo(page); combo && *combo != DefaultStatOption) {
        *combo = std::string(DefaultStatOption);
        OptionChange(page);
    }
    Rebuild(page);
}

void TfrmSta::RadioButtonClick(TTrendFilter filter) {
    TrendFilter = filter;
    if (ApplyTrendFilter) ApplyTrendFilter(filter);
}

void TfrmSta::baCheckBox1Click() {
    if (CloseGraphWindow) CloseGraphWindow();
    StatPositions = TickedStatPositions(PositionBoxes.Ticked);
    if (PageUsesPositions(ActivePage)) Rebuild(ActivePage);
}

void TfrmSta::OptionChange(int page) {
    if (CloseGraphWindow) CloseGraphWindow();
    Rebuild(page);
}

void TfrmSta::FormClose() {
    StatisticsOpen = false;
    if (!TicketsOpen) main_.fwStatusBar->SetVisible(false);
    main_.RebuildStatisticsPage = nullptr;
    closed_ = true;
    try {
        WriteStatisticsPage(LotteryDir, ActivePage);
    } catch (const rtl::Exception& e) {
        rtl::ShowUserMessage("Error!", "The statistics page could not be kept: " + e.Message, rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Error);
    }
}

TStatGridLook TfrmSta::BuildPage(int page) {
    const TStatisticsSource source = CurrentStatisticsSource();
    switch (page) {
    case TrendPage:
        return BuildNumberDistribute(source);
    case BasePage:
        return BuildBaseAnalyze(source);
    case ACPage:
        return BuildACAnalyze(source);
    case SumPage:
        return BuildSumAnalyze(source);
    case UnitsPage:
        return BuildUnitsOrder(source);
    case GroupsPage:
        return BuildZoneAnalyze(source, StatOptionNumber(zoneListComboBox));
    case PastDrawsPage:
        return BuildPastDraws(source, StatOptionNumber(pdListComboBox));
    case HotColdPage:
        return BuildHotCold(source);
    case PrimePage:
        return BuildPrimeAnalyze(source);
    case DivisorPage:
        return BuildDivisorAnalyze(source, StatOptionNumber(divListComboBox));
    case MultiplePage:
        return BuildMultipleAnalyze(source);
    default:
        throw rtl::Exception(rtl::Format("The statistics window has no page %d.", page));
    }
}

void TfrmSta::Rebuild(int page) {
    TStatGridLook look = BuildPage(page);
    if (ShowTable) ShowTable(page, look);
}
