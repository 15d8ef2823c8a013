// The main window's logic: start-up steps, the current game and the draw range (see U_FrmMain.h).
#include "shell/U_FrmMain.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "shell/Generalunit.h"
#include "shell/LotteryGame.h"
#include "shell/U_DaModal.h"

std::string AppDir;
std::string LotteryDir;
std::string LotteryGroup;
std::string RegionName;
std::string DrawTable;
int MaxNumber = 0;
int PickCount = 0;
int BonusCount = 0;
std::string GameTitle;
std::string RangeFrom;
std::string RangeTo;
bool StatisticsOpen = false;
bool TicketsOpen = false;
bool DrawEditOpen = false;

TfrmMain* frmMain = nullptr;

namespace {

// The default draw range: the last 50 draws of the table, or all when there are fewer.
constexpr int DefaultRangeDraws = 50;
constexpr int MainSetLines = 50;

// "m/d/yyyy" without leading zeros, whatever form the box shows.
std::string RangeText(const std::string& boxText) {
    int year, month, day;
    rtl::DecodeDate(rtl::StrToDate(boxText), year, month, day);
    return rtl::IntToStr(month) + "/" + rtl::IntToStr(day) + "/" + rtl::IntToStr(year);
}

} // namespace

std::string TRangeComboBox::Text() const {
    return ItemIndex >= 0 && ItemIndex < Items.Count() ? Items[ItemIndex] : std::string();
}

TfrmMain::TfrmMain() {
    AppDir = GetAppPath();
    // The database engine needs no pointing at a folder of its own: the data module's aliases name the folders.
    workingLabel.Caption.clear();
}

void TfrmMain::FormShow() {
    DaModule->ReconnectDrawsDatabase(true);
    try {
        if (!DaModule->txtSession->IsAlias("a_txtData")) {
            DaModule->txtSession->AddStandardAlias("a_txtData", LotteryDir, "PARADOX");
            DaModule->txtSession->SaveConfigFile();
        }
    } catch (const std::exception&) {
        // The ticket window registers the alias again on the game folder before it opens a ticket table.
    }
    LoadLottery();
    qhfrComboBoxChange();
    WriteUpdateFile();
    WriteMainSetWhenMissing();
}

void TfrmMain::LoadLottery() {
    // 1. The current game; a bad file changes nothing.
    TLottoSet set = ReadLottoSet(AppDir + LottoSetFileName);
    LotteryGroup = set.Group;
    RegionName = set.Region;
    DrawTable = set.DrawTable;
    MaxNumber = set.MaxNumber;
    PickCount = set.PickCount;
    BonusCount = set.BonusCount;
    GameTitle = set.Title;

    // 2. Every draw of the game.
    db::TQuery& q = *DaModule->loeditQuery;
    q.Close();
    q.SQL().SetText("select * from " + DrawTable);
    q.Open();
    int count = q.RecordCount();
    DrawLabel.Caption = "Total Drawings:" + rtl::IntToStr(count);

    // 3.
    Hint = RegionName + ": " + GameTitle;

    // 4. The draw dates in the order the table holds them.
    qhfrComboBox.Items.Clear();
    qhtoComboBox.Items.Clear();
    qhfrComboBox.ItemIndex = qhtoComboBox.ItemIndex = -1;
    q.First();
    for (int i = 0; i < count; ++i) {
        std::string date = q.Fields(0)->AsString();
        qhfrComboBox.Items.Add(date);
        qhtoComboBox.Items.Add(date);
        q.Next();
    }

    // 5. The default range.
    int n = qhfrComboBox.Items.Count();
    if (n < DefaultRangeDraws) {
        qhfrComboBox.ItemIndex = n > 0 ? 0 : -1;
        ABLabel.Caption = "Analyse Range: " + rtl::IntToStr(n);
    } else {
        qhfrComboBox.ItemIndex = n - DefaultRangeDraws;
        ABLabel.Caption = "Analyse Range: " + rtl::IntToStr(DefaultRangeDraws);
    }
    qhtoComboBox.ItemIndex = n - 1;

    // 6.
    UpdateRangeDates();
    q.Close();
    // A game without draws has no range to apply, and the range change stops before the range query: the query
    // holds this game's draws, none, rather than the range of the game loaded before, which the analyses would read.
    if (n == 0) {
        db::TQuery& range = *DaModule->nuEditQuery;
        range.Close();
        range.SQL().SetText("select * from " + DrawTable);
        range.Open();
    }

    // 7. The game folder.
    LotteryDir = AppDir + DrawTable + "/";
    CreateGameFolderWhenMissing();

    // 8.
    qhfrComboBoxChange();
}

void TfrmMain::UpdateRangeDates() {
    std::string from = qhfrComboBox.Text();
    std::string to = qhtoComboBox.Text();
    if (from.empty() || to.empty()) return;
    std::string rangeFrom = RangeText(from);
    std::string rangeTo = RangeText(to);
    RangeFrom = rangeFrom;
    RangeTo = rangeTo;
}

void TfrmMain::qhfrComboBoxChange() {
    Caption = "Morvenna";
    if (qhfrComboBox.Text().empty()) return;
    if (CloseGraphWindow) CloseGraphWindow();
    UpdateRangeDates();
    if (DrawTable.empty()) return;

    // The range query every analysis reads.
    db::TQuery& q = *DaModule->nuEditQuery;
    q.Close();
    q.SQL().SetText("select * from " + DrawTable + " where Dates >= '" + RangeFrom + "' and Dates <= '" + RangeTo +
                    "'");
    q.Open();
    ABLabel.Caption = "Stat. Range: " + rtl::IntToStr(q.RecordCount());

    if (TicketsOpen && RefreshTicketRange) {
        try {
            RefreshTicketRange();
        } catch (const std::exception&) {
            // The ticket page's refresh never stops a range change.
        }
    }
    if (StatisticsOpen && RebuildStatisticsPage) RebuildStatisticsPage(qhfrComboBox.Text(), qhtoComboBox.Text());

    // The caption: the numbers of the range's last draw, bonus numbers included, and its date.
    std::string last = "Last Drawn:";
    std::string date;
    q.Last();
    if (!q.IsEmpty()) {
        for (int i = 1; i < q.FieldCount(); ++i) last += q.Fields(i)->AsString() + " ";
        date = q.Fields(0)->AsString();
    } else {
        for (int i = 1; i < q.FieldCount(); ++i) last += " ";
    }
    Caption = "Morvenna  " + last + " (" + date + ")";
}

void WriteUpdateFile() {
    rtl::TStringList lines{"10001"};
    lines.SaveToFile(AppDir + "update");
}

void WriteMainSetWhenMissing() {
    std::string name = LotteryDir + "mainset.ini";
    if (rtl::FileExists(name)) return;
    rtl::TStringList lines;
    for (int i = 0; i < MainSetLines; ++i) lines.Add("0");
    lines.SaveToFile(name);
}

void CreateGameFolderWhenMissing() {
    if (rtl::DirectoryExists(LotteryDir)) return;
    if (!rtl::ForceDirectories(LotteryDir)) throw rtl::EFCreateError(rtl::Format(rtl::msg::SFCreateError, LotteryDir));
    for (const char* file : GameFolderFiles)
        if (!rtl::CreateEmptyFile(LotteryDir + file))
            throw rtl::EFCreateError(rtl::Format(rtl::msg::SFCreateError, LotteryDir + file));
}
