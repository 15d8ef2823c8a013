// The main window's logic: start-up steps, the current game and the draw range (see U_FrmMain.h).
#include "shell/U_FrmMain.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/Generalunit.h"
#include "shell/LotteryGame.h"
#include "shell/U_DaModal.h"

#include <cerrno>
#include <cstdio>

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

bool TRangeComboBox::SelectText(const std::string& text) {
    ItemIndex = -1;
    for (int i = 0; i < Items.Count() && ItemIndex < 0; ++i)
        if (Items[i] == text) ItemIndex = i;
    return ItemIndex >= 0;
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

    // 2. Every draw of the game. The table must open (a damaged one is refused) and hold the game's fields before
    // the game becomes the current one.
    db::TQuery& q = *DaModule->loeditQuery;
    q.Close();
    q.SQL().SetText("select * from " + set.DrawTable);
    q.Open();
    if (std::string fault = DrawTableFault(q, set.DrawTable, set.PickCount, set.BonusCount); !fault.empty()) {
        q.Close();
        throw rtl::EUserMessage(rtl::UserMessage{"Error!", fault, rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
    }
    // The game folder (step 7 of the load) is made before the game changes too: a folder that cannot be made
    // leaves the current game whole.
    const std::string folder = AppDir + set.DrawTable + "/";
    try {
        CreateGameFolderWhenMissing(folder);
    } catch (...) {
        q.Close();
        throw;
    }
    LotteryGroup = set.Group;
    RegionName = set.Region;
    DrawTable = set.DrawTable;
    MaxNumber = set.MaxNumber;
    PickCount = set.PickCount;
    BonusCount = set.BonusCount;
    GameTitle = set.Title;
    int count = q.RecordCount();
    DrawLabel.Caption = "Total Drawings:" + rtl::IntToStr(count);

    // 3.
    Hint = RegionName + ": " + GameTitle;

    // 4. The draw dates in the order the table holds them. A draw without a date lies in no date range: were its
    // empty text an item, choosing it would keep the range of the game loaded before.
    qhfrComboBox.Items.Clear();
    qhtoComboBox.Items.Clear();
    qhfrComboBox.ItemIndex = qhtoComboBox.ItemIndex = -1;
    q.First();
    for (int i = 0; i < count; ++i) {
        std::string date = q.Fields(0)->AsString();
        if (!date.empty()) {
            qhfrComboBox.Items.Add(date);
            qhtoComboBox.Items.Add(date);
        }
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

    // 7. The game folder (made above), without the scratch copies a killed run left there (up to hundreds of MB
    // each).
    LotteryDir = folder;
    rtl::RemoveStaleScratchFiles(LotteryDir);
    db::RemoveStaleScratchTables(LotteryDir);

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

std::string WebAddress(const std::string& name) {
    return WebAddressIn(AppDir + WebFile, name);
}

std::string WebAddressIn(const std::string& file, const std::string& name) {
    if (!rtl::FileExists(file)) return {};
    rtl::TStringList lines;
    try {
        lines.LoadFromFile(file);
    } catch (const rtl::Exception&) {
        return {}; // an unreadable file gives no address, as a missing one
    }
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        size_t equals = line.find('=');
        if (equals != std::string::npos && !rtl::Trim(line).starts_with("#") &&
            rtl::SameText(rtl::Trim(line.substr(0, equals)), name))
            return rtl::Trim(line.substr(equals + 1));
    }
    return {};
}

namespace {

void OpenWebAddress(const char* name) {
    std::string address = WebAddress(name);
    if (address.empty()) {
        std::fprintf(stderr, "Cannot open the web address \"%s\": %s%s gives none.\n", name, AppDir.c_str(), WebFile);
        return;
    }
    rtl::Desktop().Open(address);
}

} // namespace

void TfrmMain::Help1Click() {
    rtl::Desktop().Open(AppDir + HelpFile);
}
void TfrmMain::OnlineHelp1Click() {
    OpenWebAddress(MakerWebSite);
}
void TfrmMain::Softwareonlineupdate1Click() {
    OpenWebAddress(MakerDownloadPage);
}
void TfrmMain::BrasketWebSite1Click() {
    OpenWebAddress(MakerWebSite);
}
void TfrmMain::Fernhollow1Click() {
    OpenWebAddress(SiblingWebSite);
}
void TfrmMain::ToolButton5Click() {
    OpenWebAddress(TicketShopPage);
}

void TfrmMain::Letterydrawingsonlineupdate1Click() {
    if (CloseMainWindow) CloseMainWindow();
    LaunchUpdateProgram();
    if (TerminateApplication) TerminateApplication();
}

void LaunchUpdateProgram() {
    rtl::Desktop().Open(AppDir + UpdateProgram);
}

void WriteUpdateFile() {
    rtl::TStringList lines{"10001"};
    lines.SaveToFile(AppDir + "update");
}

void WriteMainSetWhenMissing() {
    std::string name = LotteryDir + MainSetFile;
    if (rtl::FileExists(name)) return;
    rtl::TStringList lines;
    for (int i = 0; i < MainSetLines; ++i) lines.Add("0");
    lines.SaveToFile(name);
}

std::optional<int> ReadMainSetLine(const std::string& lotteryDir, int line) {
    rtl::TStringList lines;
    try {
        lines.LoadFromFile(lotteryDir + MainSetFile);
    } catch (const rtl::Exception&) {
        return std::nullopt;
    }
    int value = 0;
    if (line < 0 || line >= lines.Count() || !rtl::TryStrToInt(lines[line], value)) return std::nullopt;
    return value;
}

bool WriteMainSetLine(const std::string& lotteryDir, int line, int value) {
    const std::string name = lotteryDir + MainSetFile;
    if (!rtl::FileExists(name)) return false;
    rtl::TStringList lines;
    lines.LoadFromFile(name);
    while (lines.Count() <= line) lines.Add("0");
    lines.Put(line, rtl::IntToStr(value));
    lines.SaveToFile(name);
    return true;
}

void CreateGameFolderWhenMissing(const std::string& folder) {
    if (rtl::DirectoryExists(folder)) return;
    if (!rtl::ForceDirectories(folder))
        throw rtl::EFCreateError(rtl::Format(rtl::msg::SFCreateErrorEx, folder, rtl::SysErrorMessage(errno)));
    for (const char* file : GameFolderFiles)
        if (!rtl::CreateEmptyFile(folder + file))
            throw rtl::EFCreateError(
                rtl::Format(rtl::msg::SFCreateErrorEx, folder + file, rtl::SysErrorMessage(errno)));
}
