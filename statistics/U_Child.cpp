// The statistics window and its logic (see U_Child.h); the window's description is U_Child.form.
#include "statistics/U_Child.h"

#include "controls/ALStatusBar.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDLabel.h"
#include "controls/LMDListComboBox.h"
#include "controls/LMDPageControl.h"
#include "controls/LMDScrollBox.h"
#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "shell/U_DaModal.h"
#include "statistics/StatisticsFrame.h"
#include "statistics/U_chart.h"

#include "U_Child.form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

TfrmSta* frmSta = nullptr;
std::function<void(const TGraphTotal& Graph)> ShowGraphWindow;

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
    case TTrendFilter::All: return true;
    case TTrendFilter::High: return number >= maxNumber / 2 + 1;
    case TTrendFilter::Low: return number < maxNumber / 2 + 1;
    case TTrendFilter::Odd: return number % 2 != 0;
    case TTrendFilter::Even: return number % 2 == 0;
    }
    return true;
}

std::string TrendGridHint(TTrendFilter filter) {
    switch (filter) {
    case TTrendFilter::All: return "All number distribute";
    case TTrendFilter::High: return "Big number distribute";
    case TTrendFilter::Low: return "Small number distribute";
    case TTrendFilter::Odd: return "Odd number distribute";
    case TTrendFilter::Even: return "Even number distribute";
    }
    return {};
}

std::optional<int> ReadStatisticsPage(const std::string& lotteryDir) {
    return ReadMainSetLine(lotteryDir, 1);
}

std::optional<int> StatisticsPageToOpen(std::optional<int> kept) {
    if (!kept) return std::nullopt;
    return *kept >= 0 && *kept < StatisticsPageCount ? *kept : -1;
}

TStatColor StatValueColor(const std::string& cellText) {
    // The seven colours by value: maroon, green, navy, teal, fuchsia, purple, olive.
    static constexpr TStatColor colors[] = {0x000080, 0x008000, 0x800000, 0x808000, 0xFF00FF, 0x800080, 0x008080};
    const int value = rtl::StrToIntDef(cellText, 0);
    return value >= 0 && value <= 6 ? colors[value] : StatKeepColor;
}

namespace {

// Text is readable on its background from this contrast ratio on (1 for equal colours, 21 for black on white).
constexpr double Sta_ReadableContrast = 4.5;
// The steps by which a colour too near its background moves toward white or black.
constexpr int Sta_MixSteps = 64;

// A channel's light, 0 to 1, from its 0 to 255 code: the codes are not linear in light.
double Sta_LinearChannel(unsigned code) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const double v = static_cast<double>(i) / 255.0;
            t[i] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[code & 0xFF];
}

// How light a colour looks, 0 (black) to 1 (white): its channels' light in the eye's weights of red, green and blue.
double Sta_Luminance(TStatColor c) {
    return 0.2126 * Sta_LinearChannel(c) + 0.7152 * Sta_LinearChannel(c >> 8) + 0.0722 * Sta_LinearChannel(c >> 16);
}

double Sta_Contrast(TStatColor a, TStatColor b) {
    const double la = Sta_Luminance(a), lb = Sta_Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TStatColor StatReadableTextColor(TStatColor text, TStatColor background) {
    if (Sta_Contrast(text, background) >= Sta_ReadableContrast) return text;
    // Toward white or black, whichever stands further from the background: that one always reaches the ratio, so
    // the last step (white or black itself) does.
    const int toward = Sta_Contrast(0xFFFFFF, background) >= Sta_Contrast(0x000000, background) ? 255 : 0;
    TStatColor mixed = text;
    for (int step = 1; step <= Sta_MixSteps; ++step) {
        mixed = 0;
        for (int shift : {0, 8, 16}) {
            const int part = static_cast<int>((text >> shift) & 0xFF);
            mixed |= static_cast<TStatColor>(part + (toward - part) * step / Sta_MixSteps) << shift;
        }
        if (Sta_Contrast(mixed, background) >= Sta_ReadableContrast) break;
    }
    return mixed;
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

// ---- the window ----------------------------------------------------------------------------------------------------

TfrmSta::TfrmSta(vcl::TComponent* AOwner) : TEditMenuChild(AOwner) {
    // The window exists from here on: the main window's range change rebuilds its page, also while the description's
    // first show builds the trend page.
    frmSta = this;
    StatisticsOpen = true;
    if (frmMain) {
        frmMain->fwStatusBar->SetVisible(true);
        frmMain->RebuildStatisticsPage = [this](const std::string&, const std::string&) {
            const int page = ActivePage();
            if (page < 0) return;
            RebuildPage(page);
            // The build makes the trend grid's columns anew: the filter chosen applies to them again.
            if (page == TrendPage) Sta_ApplyTrendFilter(SelectedTrendFilter());
        };
    }
    vcl::ReadComponentDescription(this, U_Child_form, "U_Child.form");
}

TfrmSta::~TfrmSta() {
    // A window freed without its close (the program ending) leaves no hook and no flag behind.
    if (!closed_) {
        StatisticsOpen = false;
        if (frmMain) frmMain->RebuildStatisticsPage = nullptr;
    }
    if (frmSta == this) frmSta = nullptr;
    if (StatisticsWindow.Window == this) StatisticsWindow.Window = nullptr;
}

void TfrmSta::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmSta, PageControl, LMDTabSheet1, bsLMDTabSheet, ACTabSheet, LMDTabSheet2, LMDTabSheet3,
               LMDTabSheet4, LMDTabSheet5, LMDTabSheet6, LMDTabSheet7, LMDTabSheet8, LMDTabSheet9, LMDScrollBox1,
               LMDScrollBox2, LMDScrollBox3, LMDScrollBox4, LMDScrollBox5, LMDScrollBox6, LMDScrollBox7, LMDScrollBox8,
               LMDScrollBox9, LMDScrollBox10, LMDScrollBox11, ndDBGridEh, bsDBGridEh, ACDBGridEh, anDBGridEh,
               uoDBGridEh, zoDBGridEh, pdDBGridEh, chDBGridEh, pDBGridEh, divDBGridEh, mDBGridEh);
    VCL_FIELDS(p, TfrmSta, Panel8, baPanel, acPanel, anPanel, uoPanel, zoPanel, pdPanel, Panel20, pPanel, divPanel,
               mPanel, RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, posPanel, baCheckBox1,
               baCheckBox2, baCheckBox3, baCheckBox4, baCheckBox5, baCheckBox6, baCheckBox7, baCheckBox8, LMDLabel1,
               LMDLabel2, LMDLabel3, zoneListComboBox, pdListComboBox, divListComboBox, ysMemo, mMemo, Splitter1,
               Splitter2, editPopupMenu, CopyC1, CopySelectedS1, N3, SaveGridToHtmlH1, SaveSelectedGridToHtmlH1, N4,
               SaveGridToTxtT1, SaveSelectedGridToTxtT1, N5, SaveGridToExcelE1, SaveSelectedGridToExcelE1);
    VCL_METHODS(p, TfrmSta, FormShow, FormClose, LMDTabSheet1Show, bsLMDTabSheetShow, ACTabSheetShow, LMDTabSheet2Show,
                LMDTabSheet3Show, LMDTabSheet4Show, LMDTabSheet5Show, LMDTabSheet6Show, LMDTabSheet7Show,
                LMDTabSheet8Show, LMDTabSheet9Show, RadioButton1Click, RadioButton2Click, RadioButton3Click,
                RadioButton4Click, RadioButton5Click, baCheckBox1Click, zoneListComboBoxChange, pdListComboBoxChange,
                divListComboBoxChange, ndDBGridEhCellClick);
    VCL_METHODS(p, TfrmSta, ndDBGridEhDrawColumnCell, bsDBGridEhDrawColumnCell, ACDBGridEhDrawColumnCell,
                anDBGridEhDrawColumnCell, uoDBGridEhDrawColumnCell, zoDBGridEhDrawColumnCell, pdDBGridEhDrawColumnCell,
                chDBGridEhDrawColumnCell, pDBGridEhDrawColumnCell, divDBGridEhDrawColumnCell, mDBGridEhDrawColumnCell,
                bsDBGridEhDblClick, ACDBGridEhDblClick, anDBGridEhDblClick, uoDBGridEhDblClick, zoDBGridEhDblClick,
                pdDBGridEhDblClick, chDBGridEhDblClick, pDBGridEhDblClick, divDBGridEhDblClick, mDBGridEhDblClick);
}

void TfrmSta::FormShow(vcl::TObject*) {
    StatPositions.clear();
    const TStatPositionBoxes boxes = StatPositionBoxesAtShow(PickCount, BonusCount);
    TLMDCheckBox* const all[] = {baCheckBox1, baCheckBox2, baCheckBox3, baCheckBox4,
                                 baCheckBox5, baCheckBox6, baCheckBox7, baCheckBox8};
    for (size_t i = 0; i < MaxStatPositions; ++i) {
        // Ticking from code runs no click handler: nothing is built here.
        if (boxes.Enabled[i]) all[i]->SetEnabled(true);
        if (boxes.Ticked[i]) all[i]->SetChecked(true);
    }
    StatPositions = TickedStatPositions(boxes.Ticked);
    std::optional<int> page;
    try {
        page = StatisticsPageToOpen(ReadStatisticsPage(LotteryDir));
    } catch (const std::exception&) {
        // A settings file that cannot be read leaves the page as it is.
    }
    if (page) PageControl->SetActivePageIndex(*page);
}

void TfrmSta::FormClose(vcl::TObject*, vcl::TCloseAction& Action) {
    StatisticsOpen = false;
    closed_ = true;
    if (frmMain) {
        if (!TicketsOpen) frmMain->fwStatusBar->SetVisible(false);
        frmMain->RebuildStatisticsPage = nullptr;
    }
    try {
        WriteStatisticsPage(LotteryDir, ActivePage());
    } catch (const std::exception& e) {
        // The window closes all the same: a window that stayed while its flag says it is gone would be made twice.
        rtl::ShowUserMessage("Error!", std::string("The statistics page could not be kept: ") + e.what(),
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
    }
    Action = vcl::caFree;
}

int TfrmSta::ActivePage() const {
    return PageControl ? PageControl->ActivePageIndex() : -1;
}

TDBGridEh* TfrmSta::PageGrid(int page) const {
    TDBGridEh* const grids[] = {ndDBGridEh, bsDBGridEh, ACDBGridEh, anDBGridEh,  uoDBGridEh, zoDBGridEh,
                                pdDBGridEh, chDBGridEh, pDBGridEh,  divDBGridEh, mDBGridEh};
    return page >= 0 && page < StatisticsPageCount ? grids[page] : nullptr;
}

TTrendFilter TfrmSta::SelectedTrendFilter() const {
    if (RadioButton2->Checked()) return TTrendFilter::High;
    if (RadioButton3->Checked()) return TTrendFilter::Low;
    if (RadioButton4->Checked()) return TTrendFilter::Odd;
    if (RadioButton5->Checked()) return TTrendFilter::Even;
    return TTrendFilter::All;
}

namespace {

void Sta_WriteMemo(vcl::TMemo* memo, const std::vector<std::string>& lines) {
    rtl::TStrings* text = memo->Lines();
    text->Clear();
    for (const std::string& line : lines) text->Add(line);
}

} // namespace

TStatGridLook TfrmSta::Sta_BuildPage(int page) {
    const TStatisticsSource source = CurrentStatisticsSource();
    switch (page) {
    case TrendPage: return BuildNumberDistribute(source);
    case BasePage: return BuildBaseAnalyze(source);
    case ACPage: return BuildACAnalyze(source);
    case SumPage: return BuildSumAnalyze(source);
    case UnitsPage: return BuildUnitsOrder(source);
    case GroupsPage: return BuildZoneAnalyze(source, StatOptionNumber(zoneListComboBox->GetText()));
    case PastDrawsPage: return BuildPastDraws(source, StatOptionNumber(pdListComboBox->GetText()));
    case HotColdPage: return BuildHotCold(source);
    case PrimePage: return BuildPrimeAnalyze(source);
    case DivisorPage: {
        // The memo first: a table that cannot be built leaves it showing the divisor asked for.
        const int divisor = StatOptionNumber(divListComboBox->GetText());
        Sta_WriteMemo(ysMemo, DivisorMemoLines(source.MaxNumber, divisor));
        return BuildDivisorAnalyze(source, divisor);
    }
    case MultiplePage: Sta_WriteMemo(mMemo, MultipleMemoLines(source.MaxNumber)); return BuildMultipleAnalyze(source);
    default: throw rtl::Exception(rtl::Format("The statistics window has no page %d.", page));
    }
}

namespace {

// What a title cell takes beside its text, and the face a title too wide for its column is drawn in.
constexpr int Sta_TitleMargin = 4;
constexpr const char* Sta_NarrowFontName = "Arial Narrow";

} // namespace

void TfrmSta::Sta_ShowTable(int page, const TStatGridLook& look) {
    TDBGridEh* grid = PageGrid(page);
    // Binding the grid shared data source again changes nothing; the grid made its columns anew when the build
    // opened the new table.
    grid->SetDataSource(DaModule->staDataSource);
    TDBGridColumnsEh* columns = grid->Columns();
    // One layout for the whole look rather than one per title, font and width.
    grid->BeginLayout();
    for (const TStatColumnLook& c : look.Columns) {
        if (c.Column < 0 || c.Column >= columns->Count()) continue;
        TColumnEh* column = columns->GetColumn(c.Column);
        if (!c.Title.empty()) column->Title()->SetCaption(c.Title);
        if (c.TitleFontSize > 0) column->Title()->Font()->SetSize(c.TitleFontSize);
        if (c.TitleFontColor != StatKeepColor) column->Title()->Font()->SetColor(c.TitleFontColor);
        if (c.FontColor != StatKeepColor) column->Font()->SetColor(c.FontColor);
        if (c.Width > 0) column->SetWidth(c.Width);
    }
    // When a title is wider than its column, the titles take the narrow face at their size, all of them so that the
    // row reads as one: each column keeps the width its field's size gives it, and the titles stand whole ("High Odd",
    // "Max Distance").
    vcl::TBitmap measure(1, 1, vcl::pf24bit);
    bool tooWide = false;
    for (int i = 0; i < columns->Count() && !tooWide; ++i) {
        TColumnEh* column = columns->GetColumn(i);
        measure.Canvas()->Font()->Assign(column->Title()->Font());
        tooWide = measure.Canvas()->TextWidth(column->Title()->Caption()) + Sta_TitleMargin > column->Width();
    }
    for (int i = 0; i < columns->Count() && tooWide; ++i)
        columns->GetColumn(i)->Title()->Font()->SetName(Sta_NarrowFontName);
    grid->EndLayout();
    if (page == HotColdPage) {
        // The red numbers are those of the last draw as the build left the range query, whatever moves the query
        // later (the ticket window's pages and the filter panel read it too).
        hotNumbers_.clear();
        db::TQuery& draws = *DaModule->nuEditQuery;
        if (draws.Active() && !draws.IsEmpty())
            for (int i = 1; i <= PickCount && i < draws.FieldCount(); ++i)
                hotNumbers_.push_back(draws.Fields(i)->AsString());
    }
}

void TfrmSta::RebuildPage(int page) {
    // The grids bound to the statistics query hear of the new table once it is built, not of every row appended.
    db::TQuery& table = *DaModule->staQuery;
    table.DisableControls();
    TStatGridLook look;
    try {
        look = Sta_BuildPage(page);
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();
    Sta_ShowTable(page, look);
}

void TfrmSta::Sta_ShowPage(int page) {
    if (page == TrendPage) {
        // The trend page shows what its table holds, whatever failed, and says what failed as the other pages do;
        // it is the page the window opens on, so its failure is shown here rather than ending the window's making.
        bool said = false;
        auto say = [&] { // inside a handler: the application's display takes the exception being handled
            if (!said && vcl::Application) vcl::Application->HandleException(this);
            said = true;
        };
        try {
            RebuildPage(TrendPage);
        } catch (...) {
            say();
        }
        try {
            Sta_ApplyTrendFilter(SelectedTrendFilter());
        } catch (...) {
            say();
        }
        return;
    }
    // One row of position boxes serves the per-draw pages: it moves into the bar of the page shown, keeping its
    // boxes' states. The hot-cold page leaves it where it is.
    vcl::TPanel* const bars[] = {Panel8,  baPanel, acPanel, anPanel,  uoPanel, zoPanel,
                                 pdPanel, Panel20, pPanel,  divPanel, mPanel};
    if (page != HotColdPage) posPanel->SetParent(bars[page]);
    TLMDListComboBox* combo = page == GroupsPage      ? zoneListComboBox
                              : page == PastDrawsPage ? pdListComboBox
                              : page == DivisorPage   ? divListComboBox
                                                      : nullptr;
    // Setting "3" is a change when the combo showed another number: its handler builds the table at once, and the
    // show builds it again.
    if (combo) combo->SetText(DefaultStatOption);
    RebuildPage(page);
}

void TfrmSta::LMDTabSheet1Show(vcl::TObject*) {
    Sta_ShowPage(TrendPage);
}
void TfrmSta::bsLMDTabSheetShow(vcl::TObject*) {
    Sta_ShowPage(BasePage);
}
void TfrmSta::ACTabSheetShow(vcl::TObject*) {
    Sta_ShowPage(ACPage);
}
void TfrmSta::LMDTabSheet2Show(vcl::TObject*) {
    Sta_ShowPage(SumPage);
}
void TfrmSta::LMDTabSheet3Show(vcl::TObject*) {
    Sta_ShowPage(UnitsPage);
}
void TfrmSta::LMDTabSheet4Show(vcl::TObject*) {
    Sta_ShowPage(GroupsPage);
}
void TfrmSta::LMDTabSheet5Show(vcl::TObject*) {
    Sta_ShowPage(PastDrawsPage);
}
void TfrmSta::LMDTabSheet6Show(vcl::TObject*) {
    Sta_ShowPage(HotColdPage);
}
void TfrmSta::LMDTabSheet7Show(vcl::TObject*) {
    Sta_ShowPage(PrimePage);
}
void TfrmSta::LMDTabSheet8Show(vcl::TObject*) {
    Sta_ShowPage(DivisorPage);
}
void TfrmSta::LMDTabSheet9Show(vcl::TObject*) {
    Sta_ShowPage(MultiplePage);
}

// ---- options -------------------------------------------------------------------------------------------------------

void TfrmSta::Sta_ApplyTrendFilter(TTrendFilter filter) {
    TDBGridEh* grid = ndDBGridEh;
    if (filter == TTrendFilter::All) {
        grid->SetDataSource(DaModule->staDataSource);
        if (!DaModule->staQuery->Active()) DaModule->staQuery->Open();
    }
    grid->SetHint(TrendGridHint(filter));
    TDBGridColumnsEh* columns = grid->Columns();
    const int last = std::min(MaxNumber, columns->Count() - 1);
    // High and Even hide the columns with the frozen date column let go, so that the columns left scroll from the
    // start.
    const bool refreeze = filter == TTrendFilter::High || filter == TTrendFilter::Even;
    if (refreeze) grid->SetFrozenCols(0);
    grid->BeginLayout();
    for (int n = 1; n <= last; ++n) {
        TColumnEh* column = columns->GetColumn(n);
        column->SetVisible(TrendNumberShown(filter, n, MaxNumber));
        if (filter != TTrendFilter::All) continue;
        // Only All gives the number columns their titles and fonts again.
        column->Title()->SetCaption(TwoDigitText(n));
        column->Title()->Font()->SetSize(StatTitleFontSize);
        column->Title()->Font()->SetColor(StatTitleColor);
        column->Font()->SetColor(StatNumberColor);
    }
    if (filter == TTrendFilter::All && columns->Count() > 0)
        columns->GetColumn(0)->Title()->Font()->SetSize(StatTitleFontSize);
    grid->EndLayout();
    if (refreeze) grid->SetFrozenCols(1);
}

void TfrmSta::RadioButton1Click(vcl::TObject*) {
    Sta_ApplyTrendFilter(TTrendFilter::All);
}
void TfrmSta::RadioButton2Click(vcl::TObject*) {
    Sta_ApplyTrendFilter(TTrendFilter::High);
}
void TfrmSta::RadioButton3Click(vcl::TObject*) {
    Sta_ApplyTrendFilter(TTrendFilter::Low);
}
void TfrmSta::RadioButton4Click(vcl::TObject*) {
    Sta_ApplyTrendFilter(TTrendFilter::Odd);
}
void TfrmSta::RadioButton5Click(vcl::TObject*) {
    Sta_ApplyTrendFilter(TTrendFilter::Even);
}

void TfrmSta::Sta_CloseGraphWindow() {
    if (frmMain && frmMain->CloseGraphWindow) frmMain->CloseGraphWindow();
}

void TfrmSta::baCheckBox1Click(vcl::TObject*) {
    Sta_CloseGraphWindow();
    const std::array<bool, MaxStatPositions> ticked = {
        baCheckBox1->Checked(), baCheckBox2->Checked(), baCheckBox3->Checked(), baCheckBox4->Checked(),
        baCheckBox5->Checked(), baCheckBox6->Checked(), baCheckBox7->Checked(), baCheckBox8->Checked()};
    StatPositions = TickedStatPositions(ticked);
    if (PageUsesPositions(ActivePage())) RebuildPage(ActivePage());
}

void TfrmSta::Sta_OptionChanged(int page) {
    Sta_CloseGraphWindow();
    RebuildPage(page);
}

void TfrmSta::zoneListComboBoxChange(vcl::TObject*) {
    Sta_OptionChanged(GroupsPage);
}
void TfrmSta::pdListComboBoxChange(vcl::TObject*) {
    Sta_OptionChanged(PastDrawsPage);
}
void TfrmSta::divListComboBoxChange(vcl::TObject*) {
    Sta_OptionChanged(DivisorPage);
}

// ---- the grids -----------------------------------------------------------------------------------------------------

void TfrmSta::ndDBGridEhCellClick(TColumnEh* Column) {
    if (!Column || !DaModule) return;
    if (ToggleNextDrawMark(*DaModule->staQuery, Column->Index(), MaxNumber, LotteryDir)) ndDBGridEh->Invalidate();
}

void TfrmSta::Sta_DrawCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                           vcl::TGridDrawState State, bool FocusGreen, TStatColor Color) {
    auto* grid = dynamic_cast<TDBGridEh*>(Sender);
    if (!grid) return;
    if (FocusGreen && State.Contains(vcl::gdFocused)) grid->Canvas()->Brush()->SetColor(StatFocusedCellColor);
    if (Color != StatKeepColor) grid->Canvas()->Font()->SetColor(Color);
    // A value colour equal to the focus green, or a hot number on the selection's navy, would vanish into its cell.
    vcl::TFont* font = grid->Canvas()->Font();
    const auto text = static_cast<TStatColor>(gdi::ColorToRGB(font->Color()));
    const TStatColor readable =
        StatReadableTextColor(text, static_cast<TStatColor>(gdi::ColorToRGB(grid->Canvas()->Brush()->Color())));
    if (readable != text) font->SetColor(static_cast<gdi::TColor>(readable));
    grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

namespace {

std::string Sta_CellText(TColumnEh* Column) {
    db::TField* field = Column ? Column->Field() : nullptr;
    return field ? field->AsString() : std::string();
}

} // namespace

void TfrmSta::Sta_DrawValueCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                vcl::TGridDrawState State, int FirstColumn, int LastColumn) {
    const bool valued = DataCol >= FirstColumn && DataCol <= LastColumn;
    Sta_DrawCell(Sender, Rect, DataCol, Column, State, true,
                 valued ? StatValueColor(Sta_CellText(Column)) : StatKeepColor);
}

void TfrmSta::ndDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    // While the grid paints, the dataset stands on the painted row: the next-draw row is the one without a date.
    db::TDataSet* rows = ndDBGridEh->DataSource() ? ndDBGridEh->DataSource()->DataSet() : nullptr;
    const bool nextDraw = rows && rows->Active() && rows->FieldCount() > 0 && rows->Fields(0)->AsString().empty();
    Sta_DrawCell(Sender, Rect, DataCol, Column, State, true, nextDraw ? StatNextDrawRowColor : StatKeepColor);
}

void TfrmSta::bsDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    // Odd, Even, Smallodd, Bigodd, then Prime and Minbeapart.
    const bool valued = (DataCol >= 2 && DataCol <= 5) || DataCol == 8 || DataCol == 9;
    Sta_DrawCell(Sender, Rect, DataCol, Column, State, true,
                 valued ? StatValueColor(Sta_CellText(Column)) : StatKeepColor);
}

void TfrmSta::ACDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    Sta_DrawValueCell(Sender, Rect, DataCol, Column, State, 2, 2);
}

void TfrmSta::anDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    Sta_DrawCell(Sender, Rect, DataCol, Column, State, true, StatKeepColor);
}

void TfrmSta::uoDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    Sta_DrawValueCell(Sender, Rect, DataCol, Column, State, 3, 3);
}

void TfrmSta::zoDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    Sta_DrawValueCell(Sender, Rect, DataCol, Column, State, 2, INT32_MAX);
}

void TfrmSta::pdDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    Sta_DrawValueCell(Sender, Rect, DataCol, Column, State, 3, 3);
}

void TfrmSta::chDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                       vcl::TGridDrawState State) {
    TStatColor color = StatKeepColor;
    if (DataCol == 0) {
        const std::string number = Sta_CellText(Column);
        for (const std::string& drawn : hotNumbers_)
            if (drawn == number) color = StatHotNumberColor;
    }
    Sta_DrawCell(Sender, Rect, DataCol, Column, State, false, color);
}

void TfrmSta::pDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                      vcl::TGridDrawState State) {
    Sta_DrawValueCell(Sender, Rect, DataCol, Column, State, 3, 3);
}

void TfrmSta::divDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                        vcl::TGridDrawState State) {
    Sta_DrawValueCell(Sender, Rect, DataCol, Column, State, 2, INT32_MAX);
}

void TfrmSta::mDBGridEhDrawColumnCell(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                      vcl::TGridDrawState State) {
    Sta_DrawValueCell(Sender, Rect, DataCol, Column, State, 2, INT32_MAX);
}

void TfrmSta::Sta_GraphColumn(int page, TDBGridEh* grid) {
    const int column = grid->GetSelectedIndex();
    const std::optional<TGraphRequest> request = StatisticsGraphRequest(page, column);
    if (!request || column >= grid->Columns()->Count()) return;
    const std::string title = grid->Columns()->GetColumn(column)->Title()->Caption();
    const TGraphTotal graph = BuildColumnGraph(*request, column, title);
    if (ShowGraphWindow) ShowGraphWindow(graph);
}

void TfrmSta::bsDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(BasePage, bsDBGridEh);
}
void TfrmSta::ACDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(ACPage, ACDBGridEh);
}
void TfrmSta::anDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(SumPage, anDBGridEh);
}
void TfrmSta::uoDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(UnitsPage, uoDBGridEh);
}
void TfrmSta::zoDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(GroupsPage, zoDBGridEh);
}
void TfrmSta::pdDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(PastDrawsPage, pdDBGridEh);
}
void TfrmSta::chDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(HotColdPage, chDBGridEh);
}
void TfrmSta::pDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(PrimePage, pDBGridEh);
}
void TfrmSta::divDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(DivisorPage, divDBGridEh);
}
void TfrmSta::mDBGridEhDblClick(vcl::TObject*) {
    Sta_GraphColumn(MultiplePage, mDBGridEh);
}

// ---- the main window's hooks ---------------------------------------------------------------------------------------

void RegisterStatisticsWindow() {
    StatisticsWindow.Create = [](vcl::TComponent* Owner) -> vcl::TForm* { return vcl::New<TfrmSta>(Owner); };
    StatisticsWindow.SelectPage = [](vcl::TForm* Window, int Page) {
        if (auto* window = dynamic_cast<TfrmSta*>(Window)) window->PageControl->SetActivePageIndex(Page);
    };
    StatisticsWindow.PageIndex = [](vcl::TForm* Window) {
        auto* window = dynamic_cast<TfrmSta*>(Window);
        return window ? window->ActivePage() : -1;
    };
}
