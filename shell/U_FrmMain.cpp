// The main window's logic: start-up steps, the current game and the draw range (see U_FrmMain.h).
#include "shell/U_FrmMain.h"

#include "controls/ALStatusBar.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDStatusBar.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "shell/Generalunit.h"
#include "shell/GridCommands.h"
#include "shell/LotteryGame.h"
#include "shell/U_DaModal.h"
#include "shell/U_about.h"

#include "platform/vcl/Streaming.h"

#include "U_FrmMain.form.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>

TfrmMain* frmMain = nullptr;
TChildWindow StatisticsWindow{&StatisticsOpen};
TChildWindow TicketWindow{&TicketsOpen};
TChildWindow DrawingsEditor{&DrawEditOpen};
std::function<void()> ShowGameSelection;
std::function<void(int Height)> SizeGraphWindow;
std::function<void(vcl::TWinControl* Grid, bool Whole, int Kind)> GridExport;
std::function<void(vcl::TWinControl* Grid)> GridCopy;

namespace {

// The default draw range: the last 50 draws of the table, or all when there are fewer.
constexpr int FrmMain_DefaultRangeDraws = 50;

// "m/d/yyyy" without leading zeros, whatever form the box shows.
std::string FrmMain_RangeText(const std::string& boxText) {
    int year, month, day;
    rtl::DecodeDate(rtl::StrToDate(boxText), year, month, day);
    return rtl::IntToStr(month) + "/" + rtl::IntToStr(day) + "/" + rtl::IntToStr(year);
}

} // namespace

TfrmMain::TfrmMain(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_FrmMain_form, "U_FrmMain.form");
    if (vcl::Application) vcl::Application->OnHint = vcl::TNotifyEvent(this, &TfrmMain::ShowHint);
    AppDir = GetAppPath();
    // The database engine needs no pointing at a folder of its own: the data module's aliases name the folders.
    workingLabel->SetCaption("");
    // The boxes keep their items and choice in their windows, which exist from the start (the draw-range bar is
    // hidden at first, so they would not be made with the form's).
    qhfrComboBox->HandleNeeded();
    qhtoComboBox->HandleNeeded();
    CloseMainWindow = [this] { Close(); };
    TerminateApplication = [] {
        if (vcl::Application) vcl::Application->Terminate();
    };
}

TfrmMain::~TfrmMain() {
    rtl::KeepScratchFileList("");
    if (vcl::Application && vcl::Application->OnHint == vcl::TNotifyEvent(this, &TfrmMain::ShowHint))
        vcl::Application->OnHint = nullptr;
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmMain, MainMenu1, N1, LotteryN, DrawsN, N3, N2, EditE1, Copy1, CopySelected1, N4,
               SaveTicketsToHTML1, SaveGridToHtmlH1, SaveTicketsToTxt1, SaveSelectedGridToTxtT1, SaveTicketsToExcelE1,
               SaveSelectedGridToExcelE1, StatisticsA1, Numberdistribute1, BaseAnalyze1, ACAnalyze1, NumberSumAnalyze1,
               UnitsOrderAnalyze1, TheZoneAnalyze1, PastDrawsAnalyze1, HotColdAnalyze1, PrimeAnalyze1, DivisorAnalyze1,
               MultipeAnalyze1, N5, ShowAnalyzeChart1, BuildTicketT1, BuyTickets1, N6, FullWheel1, RotateMatrix1,
               HotColdPrior1, Filters1, CheckforWinningTickets1, AddBonusNumbers1, N7, Smart1, Builder1, AddToFilters1,
               SaveAs1, Prints1, BeginFilters1, CancelFilters1, WinNumbers1, Drawings1, Drawingsonlineupdate1,
               Winnings1, NextWindows1, CloseWindows1, CloseAllWindows1, Helph1, Help1, OnlineHelp1,
               Softwareonlineupdate1, Letterydrawingsonlineupdate1, BrasketWebSite1, Fernhollow1, N8, About1,
               common_glyfx16, CoolBar1, ToolBar1, ToolButton14, ToolButton3, ToolButton5, ToolButton6, ToolButton8,
               ToolButton4, ToolButton2, ToolButton9, ToolButton1, ToolButton10, ToolButton7, ToolButton12,
               ToolButton11);
    VCL_FIELDS(p, TfrmMain, fwStatusBar, DrawLabel, Label1, qhfrComboBox, Label2, qhtoComboBox, workingLabel, ABLabel,
               StatusBar, LMDSimpleLabel1, LMDInformationLabel1, LMDInformationLabel2, LMDInformationLabel3,
               LMDInformationLabel4);
    VCL_METHODS(p, TfrmMain, FormCreate, FormShow, FormClose, ShowHint, qhfrComboBoxChange, ToolButton8Click,
                ToolButton2Click, ToolButton1Click, ToolButton7Click, CloseWindows1Click, CloseAllWindows1Click,
                NextWindows1Click, N2Click, ToolButton11Click, Help1Click, OnlineHelp1Click, Softwareonlineupdate1Click,
                BrasketWebSite1Click, Fernhollow1Click, ToolButton5Click, About1Click,
                Letterydrawingsonlineupdate1Click, LotteryNClick, ToolButton14Click, DrawsNClick, EditE1Click,
                Copy1Click, CopySelected1Click, SaveTicketsToHTML1Click, SaveGridToHtmlH1Click, SaveTicketsToTxt1Click,
                SaveSelectedGridToTxtT1Click, SaveTicketsToExcelE1Click, SaveSelectedGridToExcelE1Click,
                Numberdistribute1Click, BaseAnalyze1Click, ACAnalyze1Click, NumberSumAnalyze1Click,
                UnitsOrderAnalyze1Click, TheZoneAnalyze1Click, PastDrawsAnalyze1Click, HotColdAnalyze1Click,
                PrimeAnalyze1Click, DivisorAnalyze1Click, MultipeAnalyze1Click, ShowAnalyzeChart1Click,
                BuildTicketT1Click, FullWheel1Click, RotateMatrix1Click, HotColdPrior1Click, Filters1Click,
                CheckforWinningTickets1Click, Smart1Click, Builder1Click, AddToFilters1Click, SaveAs1Click,
                Prints1Click, BeginFilters1Click, CancelFilters1Click, AddBonusNumbers1Click);
}

void TfrmMain::FormCreate(vcl::TObject*) {}

void TfrmMain::FormShow(vcl::TObject*) {
    // Scratch files of a save that was killed half-way (settings, alias configuration, draw tables, and in the
    // folders the user saved to: tickets, exports, condition files) go first; the scratch files made from now on are
    // listed for the next start.
    rtl::KeepScratchFileList(AppDir + ScratchFilesFile);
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
    // On a small screen the window starts at the top-left corner, no larger than the work area, so that its frame,
    // the frame's buttons and the status bar's size grip show; elsewhere it stays centred.
    if (GetScreenResolution() == "800*600") {
        const vcl::TRect work = vcl::Screen ? vcl::Screen->WorkAreaRect() : vcl::TRect{0, 0, 800, 600};
        SetBounds(0, 0, std::min(Width(), work.Right), std::min(Height(), work.Bottom));
    }
    qhfrComboBoxChange();
    WriteUpdateFile();
    ToolButton8->Click();
    WriteMainSetWhenMissing();
}

void TfrmMain::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    try {
        CloseAllChildren();
    } catch (...) {
        // Closing the program never stops at a child that failed to close.
    }
}

void TfrmMain::ShowHint(vcl::TObject*) {
    if (vcl::Application) LMDSimpleLabel1->SetCaption(vcl::Application->Hint());
}

void TfrmMain::CloseAllChildren() {
    // A child asked to close is freed after the running command, so the count and the indices hold during the loop.
    for (int i = 0; i < MDIChildCount(); ++i) MDIChildren(i)->Close();
    if (CloseGraphWindow) CloseGraphWindow();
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
    if (std::string fault = DrawTableFault(q, set.DrawTable, set.PickCount, set.BonusCount, set.MaxNumber);
        !fault.empty()) {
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

    // 3.
    SetHint(RegionName + ": " + GameTitle);

    // 4 to 6.
    ListDrawDates(q, {}, {});

    // 7. The game folder (made above), without the scratch tables a killed run left there (up to hundreds of MB
    // each; its scratch files went at the start).
    LotteryDir = folder;
    db::RemoveStaleScratchTables(LotteryDir);

    // 8.
    qhfrComboBoxChange();
}

void TfrmMain::ListDrawDates(db::TQuery& q, const std::string& keepFrom, const std::string& keepTo, bool toNewest) {
    std::vector<std::string> dates;
    dates.reserve(static_cast<size_t>(q.RecordCount()));
    for (q.First(); !q.Eof(); q.Next()) dates.push_back(q.Fields(0)->AsString());
    q.Close();
    ListDates(dates, keepFrom, keepTo, toNewest);
}

void TfrmMain::ListDates(const std::vector<std::string>& dates, const std::string& keepFrom, const std::string& keepTo,
                         bool toNewest) {
    DrawLabel->SetCaption("Total Drawings:" + rtl::IntToStr(static_cast<int>(dates.size())));

    // 4. The draw dates in the order the table holds them. A draw without a date lies in no date range: were its
    // empty text an item, choosing it would keep the range of the game loaded before.
    // The lists take what may be a million dates at once, and are not redrawn for each.
    std::vector<std::string> listed;
    const std::vector<std::string>* items = &dates;
    if (std::find(dates.begin(), dates.end(), std::string()) != dates.end()) {
        std::copy_if(dates.begin(), dates.end(), std::back_inserter(listed),
                     [](const std::string& date) { return !date.empty(); });
        items = &listed;
    }
    qhfrComboBox->Items()->SetVector(*items);
    qhtoComboBox->Items()->SetVector(*items);

    // 5. The range kept when both its dates are still there, else the default range.
    const int n = qhfrComboBox->Items()->Count();
    const int from = keepFrom.empty() ? -1 : qhfrComboBox->Items()->IndexOf(keepFrom);
    int to = toNewest && n > 0 ? n - 1 : -1;
    if (!keepTo.empty() && to < 0)
        for (int i = n - 1; i >= 0 && to < 0; --i)
            if (qhtoComboBox->Items()->Strings(i) == keepTo) to = i;
    if (from >= 0 && to >= 0) {
        qhfrComboBox->SetItemIndex(from);
        qhtoComboBox->SetItemIndex(to);
        ABLabel->SetCaption("Analyse Range: " + rtl::IntToStr(to >= from ? to - from + 1 : 0));
    } else {
        if (n < FrmMain_DefaultRangeDraws) {
            qhfrComboBox->SetItemIndex(n > 0 ? 0 : -1);
            ABLabel->SetCaption("Analyse Range: " + rtl::IntToStr(n));
        } else {
            qhfrComboBox->SetItemIndex(n - FrmMain_DefaultRangeDraws);
            ABLabel->SetCaption("Analyse Range: " + rtl::IntToStr(FrmMain_DefaultRangeDraws));
        }
        qhtoComboBox->SetItemIndex(n - 1);
    }

    // 6.
    UpdateRangeDates();
    // A game without draws has no range to apply, and the range change stops before the range query: the query
    // holds this game's draws, none, rather than the range of the game loaded before, which the analyses would read.
    if (n == 0) {
        db::TQuery& range = *DaModule->nuEditQuery;
        range.Close();
        range.SQL().SetText("select * from " + DrawTable);
        range.Open();
    }
}

void TfrmMain::ReloadDraws(bool keepRange) {
    if (DrawTable.empty()) return;
    std::string from, to;
    bool toNewest = false;
    if (keepRange) {
        from = qhfrComboBox->Text();
        to = qhtoComboBox->Text();
        // A range that ran to the newest draw runs to the newest draw still.
        const int last = qhtoComboBox->Items()->Count() - 1;
        toNewest = last >= 0 && qhtoComboBox->ItemIndex() == last;
    }
    db::TQuery& q = *DaModule->loeditQuery;
    q.Close();
    q.SQL().SetText("select * from " + DrawTable);
    q.Open();
    ListDrawDates(q, from, to, toNewest);
    qhfrComboBoxChange();
}

void TfrmMain::ShowLoadedDraws(const std::vector<std::string>& dates) {
    if (DrawTable.empty()) return;
    ListDates(dates, {}, {}, false);
    qhfrComboBoxChange();
}

void TfrmMain::UpdateRangeDates() {
    std::string from = qhfrComboBox->Text();
    std::string to = qhtoComboBox->Text();
    if (from.empty() || to.empty()) return;
    std::string rangeFrom = FrmMain_RangeText(from);
    std::string rangeTo = FrmMain_RangeText(to);
    RangeFrom = rangeFrom;
    RangeTo = rangeTo;
}

void TfrmMain::qhfrComboBoxChange(vcl::TObject*) {
    SetCaption("Morvenna");
    if (qhfrComboBox->Text().empty()) return;
    if (CloseGraphWindow) CloseGraphWindow();
    UpdateRangeDates();
    if (DrawTable.empty()) return;

    // The range query every analysis reads.
    db::TQuery& q = *DaModule->nuEditQuery;
    q.Close();
    q.SQL().SetText("select * from " + DrawTable + " where Dates >= '" + RangeFrom + "' and Dates <= '" + RangeTo +
                    "'");
    q.Open();
    ABLabel->SetCaption("Stat. Range: " + rtl::IntToStr(q.RecordCount()));

    if (TicketsOpen && RefreshTicketRange) {
        try {
            RefreshTicketRange();
        } catch (const std::exception&) {
            // The ticket page's refresh never stops a range change.
        }
    }
    if (StatisticsOpen && RebuildStatisticsPage) RebuildStatisticsPage(qhfrComboBox->Text(), qhtoComboBox->Text());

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
    SetCaption("Morvenna  " + last + " (" + date + ")");
}

namespace {

void FrmMain_OpenWebAddress(const char* name) {
    std::string address = WebAddress(name);
    if (address.empty()) {
        std::fprintf(stderr, "Cannot open the web address \"%s\": %s%s gives none.\n", name, AppDir.c_str(), WebFile);
        return;
    }
    rtl::Desktop().Open(address);
}

} // namespace

void TfrmMain::Help1Click(vcl::TObject*) {
    // The help file is not shipped: without it, or without a program to show it, the user is told so, as the print
    // preview tells of a missing viewer.
    const std::string file = AppDir + HelpFile;
    if (!rtl::FileExists(file)) {
        rtl::ShowUserMessage("Error!",
                             "No help file is installed: the help is not shipped with the program, and " +
                                 rtl::ShownName(file) + " is not there.",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return;
    }
    if (!rtl::Desktop().View(file))
        rtl::ShowUserMessage("Error!",
                             "No program to show the help file is installed, so the help cannot be shown. The help "
                             "file is " +
                                 rtl::ShownName(file) + ".",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
}
void TfrmMain::OnlineHelp1Click(vcl::TObject*) {
    FrmMain_OpenWebAddress(MakerWebSite);
}
void TfrmMain::Softwareonlineupdate1Click(vcl::TObject*) {
    FrmMain_OpenWebAddress(MakerDownloadPage);
}
void TfrmMain::BrasketWebSite1Click(vcl::TObject*) {
    FrmMain_OpenWebAddress(MakerWebSite);
}
void TfrmMain::Fernhollow1Click(vcl::TObject*) {
    FrmMain_OpenWebAddress(SiblingWebSite);
}
void TfrmMain::ToolButton5Click(vcl::TObject*) {
    FrmMain_OpenWebAddress(TicketShopPage);
}

void TfrmMain::Letterydrawingsonlineupdate1Click(vcl::TObject*) {
    // Started before the window closes: an update program that is not there must not end the program.
    if (!LaunchUpdateProgram()) return;
    if (CloseMainWindow) CloseMainWindow();
    if (TerminateApplication) TerminateApplication();
}

// ---- child windows ----------------------------------------------------------------------------------------------

void TfrmMain::OpenChildWindow(TChildWindow& child, int page) {
    if (!*child.Open && !child.Create) return; // the window is not there yet: nothing changes
    if (DrawEditOpen && DrawingsEditor.Window) DrawingsEditor.Window->Close();
    if (!*child.Open) {
        fwStatusBar->SetVisible(true);
        *child.Open = true;
        child.Window = child.Create(this);
    }
    if (page >= 0 && child.SelectPage) child.SelectPage(child.Window, page);
    child.Window->Show();
    child.Window->BringToFront();
}

void TfrmMain::ToolButton8Click(vcl::TObject*) {
    CloseAllChildren();
    if (DrawEditOpen || !DrawingsEditor.Create) return;
    DrawingsEditor.Window = DrawingsEditor.Create(this);
    DrawingsEditor.Window->Show();
    DrawEditOpen = true;
}

void TfrmMain::ToolButton2Click(vcl::TObject*) {
    if (qhfrComboBox->Text().empty()) return;
    OpenChildWindow(StatisticsWindow, -1);
}

void TfrmMain::ToolButton1Click(vcl::TObject*) {
    OpenChildWindow(TicketWindow, -1);
}

void TfrmMain::ToolButton7Click(vcl::TObject*) {
    if (MDIChildCount() > 0)
        if (vcl::TForm* active = ActiveMDIChild()) active->Close();
}

void TfrmMain::CloseWindows1Click(vcl::TObject* Sender) {
    ToolButton7Click(Sender);
}

void TfrmMain::CloseAllWindows1Click(vcl::TObject*) {
    CloseAllChildren();
}

void TfrmMain::NextWindows1Click(vcl::TObject*) {
    Next();
}

void TfrmMain::N2Click(vcl::TObject*) {
    Close();
}

void TfrmMain::ToolButton11Click(vcl::TObject*) {
    N2->Click();
}

// ---- game selection and the drawings editor ----------------------------------------------------------------------

void TfrmMain::ToolButton14Click(vcl::TObject*) {
    CloseAllChildren();
    if (ShowGameSelection) ShowGameSelection();
    // Chosen or not, the range is applied again (through the To box's handler).
    qhfrComboBoxChange();
}

void TfrmMain::LotteryNClick(vcl::TObject*) {
    ToolButton14->Click();
}

void TfrmMain::DrawsNClick(vcl::TObject*) {
    ToolButton8->Click();
}

// ---- the grid commands ---------------------------------------------------------------------------------------------

vcl::TWinControl* FindCommandGrid() {
    vcl::TWinControl* candidate = nullptr;
    for (const TChildWindow* child : {&StatisticsWindow, &TicketWindow, &DrawingsEditor}) {
        if (!*child->Open || !child->Window) continue;
        for (int i = 0; i < child->Window->ComponentCount(); ++i) {
            auto* grid = dynamic_cast<vcl::TWinControl*>(child->Window->Components(i));
            if (!grid || grid->ClassName() != "TDBGridEh") continue;
            candidate = grid;
            if (grid->Focused()) return grid;
        }
    }
    return candidate;
}

namespace {

void FrmMain_ExportGrid(bool whole, int kind) {
    vcl::TWinControl* grid = FindCommandGrid();
    if (grid && GridExport) GridExport(grid, whole, kind);
}

} // namespace

void TfrmMain::SetItemEnabled(const char* name, bool on) {
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(FindComponent(name))) item->SetEnabled(on);
}

void TfrmMain::EditE1Click(vcl::TObject*) {
    const bool on = StatisticsOpen || TicketsOpen || DrawEditOpen;
    for (const char* name : {"Copy1", "CopySelected1", "SaveTicketsToHTML1", "SaveGridToHtmlH1", "SaveTicketsToTxt1",
                             "SaveSelectedGridToTxtT1", "SaveTicketsToExcelE1", "SaveSelectedGridToExcelE1"})
        SetItemEnabled(name, on);
}

void TfrmMain::Copy1Click(vcl::TObject*) {
    wm::keybd_event(wm::VK_CONTROL, 0, 0, 0);
    wm::keybd_event('C', 0, 0, 0);
    wm::keybd_event(wm::VK_CONTROL, 0, wm::KEYEVENTF_KEYUP, 0);
    wm::keybd_event('C', 0, wm::KEYEVENTF_KEYUP, 0);
}

void TfrmMain::CopySelected1Click(vcl::TObject*) {
    vcl::TWinControl* grid = FindCommandGrid();
    if (grid && GridCopy) GridCopy(grid);
}

void TfrmMain::SaveTicketsToHTML1Click(vcl::TObject*) {
    FrmMain_ExportGrid(true, GridExportHtml);
}
void TfrmMain::SaveGridToHtmlH1Click(vcl::TObject*) {
    FrmMain_ExportGrid(false, GridExportHtml);
}
void TfrmMain::SaveTicketsToTxt1Click(vcl::TObject*) {
    FrmMain_ExportGrid(true, GridExportText);
}
void TfrmMain::SaveSelectedGridToTxtT1Click(vcl::TObject*) {
    FrmMain_ExportGrid(false, GridExportText);
}
void TfrmMain::SaveTicketsToExcelE1Click(vcl::TObject*) {
    FrmMain_ExportGrid(true, GridExportSpreadsheet);
}
void TfrmMain::SaveSelectedGridToExcelE1Click(vcl::TObject*) {
    FrmMain_ExportGrid(false, GridExportSpreadsheet);
}

// ---- the statistics window ---------------------------------------------------------------------------------------

void TfrmMain::Numberdistribute1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 0);
}
void TfrmMain::BaseAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 1);
}
void TfrmMain::ACAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 2);
}
void TfrmMain::NumberSumAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 3);
}
void TfrmMain::UnitsOrderAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 4);
}
void TfrmMain::TheZoneAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 5);
}
void TfrmMain::PastDrawsAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 6);
}
void TfrmMain::HotColdAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 7);
}
void TfrmMain::PrimeAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 8);
}
void TfrmMain::DivisorAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 9);
}
void TfrmMain::MultipeAnalyze1Click(vcl::TObject*) {
    OpenChildWindow(StatisticsWindow, 10);
}

const char* StatisticsGraphGrid(int page) {
    static const char* const grids[] = {"bsDBGridEh", "ACDBGridEh", "anDBGridEh", "uoDBGridEh",  "zoDBGridEh",
                                        "pdDBGridEh", "chDBGridEh", "pDBGridEh",  "divDBGridEh", "mDBGridEh"};
    return page >= 1 && page <= 10 ? grids[page - 1] : nullptr;
}

void TfrmMain::ShowAnalyzeChart1Click(vcl::TObject*) {
    if (SizeGraphWindow && vcl::Screen) SizeGraphWindow(vcl::Screen->Height() / 2);
    if (!StatisticsOpen || !StatisticsWindow.Window || !StatisticsWindow.PageIndex) return;
    const char* name = StatisticsGraphGrid(StatisticsWindow.PageIndex(StatisticsWindow.Window));
    if (auto* grid = name ? dynamic_cast<vcl::TControl*>(StatisticsWindow.Window->FindComponent(name)) : nullptr)
        grid->OnDblClick(nullptr);
}

// ---- the ticket window -------------------------------------------------------------------------------------------

TTicketsMenuStates TicketsMenuStates(bool ticketsOpen, int page, bool cancelEnabled) {
    if (!ticketsOpen || page == 4) return {false, false, false, false};
    if (page >= 0 && page <= 2) return {true, true, std::nullopt, std::nullopt};
    if (page == 3) return {true, std::nullopt, true, cancelEnabled};
    return {};
}

const char* TicketCommandButton(TTicketCommand command, int page) {
    struct Row {
        TTicketCommand command;
        const char* pages[4];
    };
    static const Row rows[] = {
        {TTicketCommand::Smart, {"LMDTextButton1", "LMDTextButton6", "LMDTextButton11", nullptr}},
        {TTicketCommand::Builder, {"LMDTextButton2", "LMDTextButton4", "LMDTextButton9", nullptr}},
        {TTicketCommand::AddToFilters, {"LMDTextButton3", "LMDTextButton5", "LMDTextButton10", nullptr}},
        {TTicketCommand::SaveAs, {"LMDTextButton13", "LMDTextButton14", "LMDTextButton15", nullptr}},
        {TTicketCommand::Prints, {"LMDTextButton22", "LMDTextButton24", "LMDTextButton26", nullptr}},
        {TTicketCommand::BeginFilters, {nullptr, nullptr, nullptr, "LMDTextButton17"}},
        {TTicketCommand::CancelFilters, {nullptr, nullptr, nullptr, "LMDTextButton18"}},
    };
    if (page < 0 || page > 3) return nullptr;
    for (const Row& row : rows)
        if (row.command == command) return row.pages[page];
    return nullptr;
}

namespace {

int FrmMain_TicketPage() {
    return TicketWindow.Window && TicketWindow.PageIndex ? TicketWindow.PageIndex(TicketWindow.Window) : -1;
}

// Clicks the ticket window's component of that name (a button runs its click handler, enabled or not).
void FrmMain_ClickTicketComponent(const char* name) {
    if (!name || !TicketWindow.Window) return;
    vcl::TComponent* component = TicketWindow.Window->FindComponent(name);
    if (auto* control = dynamic_cast<vcl::TControl*>(component)) control->Click();
    // A menu item of the window's pop-up menu does nothing while it is disabled.
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(component); item && item->Enabled()) item->Click();
}

void FrmMain_RunTicketCommand(TTicketCommand command) {
    FrmMain_ClickTicketComponent(TicketCommandButton(command, FrmMain_TicketPage()));
}

} // namespace

void TfrmMain::BuildTicketT1Click(vcl::TObject*) {
    bool cancelEnabled = false;
    if (TicketsOpen && TicketWindow.Window)
        if (auto* cancel = dynamic_cast<vcl::TControl*>(TicketWindow.Window->FindComponent("LMDTextButton18")))
            cancelEnabled = cancel->Enabled();
    const TTicketsMenuStates states =
        TicketsMenuStates(TicketsOpen, TicketsOpen ? FrmMain_TicketPage() : -1, cancelEnabled);
    // Bonus numbers only for a game that has them.
    if (states.AddBonusNumbers) SetItemEnabled("AddBonusNumbers1", *states.AddBonusNumbers && BonusCount != 0);
    if (states.Commands)
        for (const char* name : {"Smart1", "Builder1", "AddToFilters1", "SaveAs1", "Prints1"})
            SetItemEnabled(name, *states.Commands);
    if (states.BeginFilters) SetItemEnabled("BeginFilters1", *states.BeginFilters);
    if (states.CancelFilters) SetItemEnabled("CancelFilters1", *states.CancelFilters);
}

void TfrmMain::FullWheel1Click(vcl::TObject*) {
    OpenChildWindow(TicketWindow, 0);
}
void TfrmMain::RotateMatrix1Click(vcl::TObject*) {
    OpenChildWindow(TicketWindow, 1);
}
void TfrmMain::HotColdPrior1Click(vcl::TObject*) {
    OpenChildWindow(TicketWindow, 2);
}
void TfrmMain::Filters1Click(vcl::TObject*) {
    OpenChildWindow(TicketWindow, 3);
}
void TfrmMain::CheckforWinningTickets1Click(vcl::TObject*) {
    OpenChildWindow(TicketWindow, 4);
}

void TfrmMain::Smart1Click(vcl::TObject*) {
    FrmMain_RunTicketCommand(TTicketCommand::Smart);
}
void TfrmMain::Builder1Click(vcl::TObject*) {
    FrmMain_RunTicketCommand(TTicketCommand::Builder);
}
void TfrmMain::AddToFilters1Click(vcl::TObject*) {
    FrmMain_RunTicketCommand(TTicketCommand::AddToFilters);
}
void TfrmMain::SaveAs1Click(vcl::TObject*) {
    FrmMain_RunTicketCommand(TTicketCommand::SaveAs);
}
void TfrmMain::Prints1Click(vcl::TObject*) {
    FrmMain_RunTicketCommand(TTicketCommand::Prints);
}
void TfrmMain::BeginFilters1Click(vcl::TObject*) {
    FrmMain_RunTicketCommand(TTicketCommand::BeginFilters);
}
void TfrmMain::CancelFilters1Click(vcl::TObject*) {
    FrmMain_RunTicketCommand(TTicketCommand::CancelFilters);
}
void TfrmMain::AddBonusNumbers1Click(vcl::TObject*) {
    FrmMain_ClickTicketComponent("AddSpecialNumber1");
}

void TfrmMain::About1Click(vcl::TObject*) {
    if (frmAbout) frmAbout->ShowModal();
}

bool LaunchUpdateProgram() {
    const std::string program = AppDir + UpdateProgram;
    if (!rtl::FileExists(program)) {
        rtl::ShowUserMessage("Error!",
                             "The update program \"" + std::string(UpdateProgram) + "\" is not installed in " +
                                 rtl::ShownName(AppDir) + ", so the drawings cannot be updated online.",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    if (!rtl::Desktop().Open(program)) {
        rtl::ShowUserMessage("Error!", "The update program " + rtl::ShownName(program) + " could not be started.",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    return true;
}

void WriteUpdateFile() {
    rtl::TStringList lines{"10001"};
    lines.SaveToFile(AppDir + "update");
}

namespace {

void EditMenuChild_ClickMain(vcl::TMenuItem* TfrmMain::*item) {
    if (frmMain && frmMain->*item) (frmMain->*item)->Click();
}

} // namespace

void TEditMenuChild::DescribeClass(vcl::TClassBuilder& p) {
    VCL_METHODS(p, TEditMenuChild, CopyC1Click, CopySelectedS1Click, SaveGridToHtmlH1Click,
                SaveSelectedGridToHtmlH1Click, SaveGridToTxtT1Click, SaveSelectedGridToTxtT1Click,
                SaveGridToExcelE1Click, SaveSelectedGridToExcelE1Click);
}

void TEditMenuChild::CopyC1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::Copy1);
}
void TEditMenuChild::CopySelectedS1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::CopySelected1);
}
void TEditMenuChild::SaveGridToHtmlH1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::SaveTicketsToHTML1);
}
void TEditMenuChild::SaveSelectedGridToHtmlH1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::SaveGridToHtmlH1);
}
void TEditMenuChild::SaveGridToTxtT1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::SaveTicketsToTxt1);
}
void TEditMenuChild::SaveSelectedGridToTxtT1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::SaveSelectedGridToTxtT1);
}
void TEditMenuChild::SaveGridToExcelE1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::SaveTicketsToExcelE1);
}
void TEditMenuChild::SaveSelectedGridToExcelE1Click(vcl::TObject*) {
    EditMenuChild_ClickMain(&TfrmMain::SaveSelectedGridToExcelE1);
}
