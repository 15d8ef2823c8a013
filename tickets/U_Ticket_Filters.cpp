// The ticket window's Filters page (see U_Ticket.h): the panel read and written by Tag, its Default and Edit buttons,
// the page's ticket commands, its menu with the condition files, and "Filtering Now!" with its undo. The logic lives
// in filters/ (panel, condition files, default ranges, page commands, the run); the handlers read the controls, call
// it and show what comes back.
#include "tickets/U_Ticket.h"

#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDDockButton.h"
#include "controls/LMDLabel.h"
#include "controls/LMDSpinEdit.h"
#include "controls/LMDTextButton.h"
#include "filters/DefaultRange.h"
#include "filters/FilterFiles.h"
#include "filters/FilterPageCommands.h"
#include "filters/FilterRun.h"
#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/gauge/Gauge.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "shell/GaugeProgress.h"
#include "shell/Generalunit.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_NumberList.h"
#include "tickets/U_mustsel.h"
#include "tickets/U_wzhz.h"

namespace {

// The Default buttons of filters 1 to 19 in filter order.
constexpr const char* FilterPage_DefaultButtons[SimpleFilterCount] = {
    "LMDDockButton1",  "LMDDockButton2",  "LMDDockButton3",  "LMDDockButton4",  "LMDDockButton5",
    "LMDDockButton6",  "LMDDockButton7",  "LMDDockButton8",  "LMDDockButton9",  "LMDDockButton10",
    "LMDDockButton11", "LMDDockButton12", "LMDDockButton13", "LMDDockButton14", "LMDDockButton15",
    "LMDDockButton16", "LMDDockButton17", "LMDDockButton19", "LMDDockButton20"};

// The first component of that Tag and exact class.
vcl::TComponent* FilterPage_Find(const vcl::TComponent& form, int tag, const char* className) {
    // Components are tried in the form's own order and the first hit wins, so a Tag must be unique
    // within a class but may be shared between classes. The class name test is also what makes the
    // static_casts of the callers below valid.
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (form.Components(i)->Tag == tag && form.Components(i)->ClassNameIs(className)) return form.Components(i);
    // Null means that no such control is on the form; the loops of this page test for it and pass
    // over that filter or position.
    return nullptr;
}

// A condition on one line: every line break becomes a blank.
std::string FilterPage_OneLine(std::string text) {
    // Characters are replaced one for one, so the length stays the same: "1-5\r\n7" becomes "1-5",
    // two blanks and "7".
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// Runs a command of the page: a user message it raises is shown. True when it ran to its end.
template <class F> bool FilterPage_Run(F&& command) {
    // Only EUserMessage ends here. Any other exception passes through to the caller, so clean-up
    // that must happen in that case too belongs in a destructor or in a catch around this call.
    // What the command did before it raised is not taken back.
    try {
        command();
        return true;
    } catch (const rtl::EUserMessage& e) {
        rtl::ShowUserMessage(e.Msg);
    }
    return false;
}

} // namespace

void TfrmTicket::DescribeFilterPage(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmTicket, Saveascondition, Loadcocondition, Selectall1, Unselectall1, Clearfilters1, Alldefault1,
               filSaveDialog, filOpenDialog);
    // Every event handler defined on this page is listed here, while helpers that are only called
    // from code, such as FilterDefault and MoveToFilters, are not.
    VCL_METHODS(p, TfrmTicket, FilterTabSheetHide, FilterTabSheetExit, LMDDockButton1Click, LMDDockButton2Click,
                LMDDockButton3Click, LMDDockButton4Click, LMDDockButton5Click, LMDDockButton6Click, LMDDockButton7Click,
                LMDDockButton8Click, LMDDockButton9Click, LMDDockButton10Click, LMDDockButton11Click,
                LMDDockButton12Click, LMDDockButton13Click, LMDDockButton14Click, LMDDockButton15Click,
                LMDDockButton16Click, LMDDockButton17Click, LMDDockButton19Click, LMDDockButton20Click,
                Alldefault1Click, LMDDockButton18Click, LMDDockButton21Click, LMDDockButton23Click, LMDTextButton3Click,
                LMDTextButton5Click, LMDTextButton10Click, LMDTextButton21Click, LMDTextButton20Click,
                LMDTextButton16Click, SaveasconditionClick, LoadcoconditionClick, Selectall1Click, Unselectall1Click,
                Clearfilters1Click, LMDTextButton17Click, LMDTextButton18Click);
}

// ---- the panel's controls --------------------------------------------------------------------------------------

TLMDEdit* TfrmTicket::FilterEdit(int Filter) const {
    // Filters count from 1, so filter 1 has the Tag FirstFilterTag and filter 3 has FirstFilterTag
    // + 2. A filter's edit, check box and button carry the same Tag and are told apart by class
    // alone.
    return static_cast<TLMDEdit*>(FilterPage_Find(*this, FirstFilterTag - 1 + Filter, "TLMDEdit"));
}

TLMDCheckBox* TfrmTicket::FilterCheckBox(int Filter) const {
    return static_cast<TLMDCheckBox*>(FilterPage_Find(*this, FirstFilterTag - 1 + Filter, "TLMDCheckBox"));
}

vcl::TControl* TfrmTicket::FilterButton(int Filter) const {
    return static_cast<vcl::TControl*>(FilterPage_Find(*this, FirstFilterTag - 1 + Filter, "TLMDDockButton"));
}

TLMDCheckBox* TfrmTicket::PositionBox(int Position) const {
    // Position boxes have their own run of Tags: position 1 is Tag 100, position 2 is Tag 101.
    return static_cast<TLMDCheckBox*>(FilterPage_Find(*this, 99 + Position, "TLMDCheckBox"));
}

// Reading the panel can also change it: a condition with line breaks is put back into its edit as
// one line, so the screen shows the very text that is saved or run. Saving, loading conditions and
// the filtering run all start from this snapshot.
FilterPanelState TfrmTicket::FilterPanel() {
    FilterPanelState panel;
    for (int k = 1; k <= FilterCount; ++k) {
        // Filter k lies in slot k - 1 of both arrays; a filter without a control keeps the slot's
        // default value.
        const size_t slot = static_cast<size_t>(k - 1);
        if (TLMDCheckBox* box = FilterCheckBox(k)) panel.Checked[slot] = box->Checked();
        if (TLMDEdit* edit = FilterEdit(k)) {
            const std::string text = edit->GetText();
            panel.Conditions[slot] = FilterPage_OneLine(text);
            // Written back only when the text differs, so edits that were already on one line are
            // not touched.
            if (panel.Conditions[slot] != text) edit->SetText(panel.Conditions[slot]);
        }
    }
    return panel;
}

// The counterpart of FilterPanel, with the same slots. It only sets the controls; the menu
// commands that use it call LMDCheckBox1Click afterwards.
void TfrmTicket::SetFilterPanel(const FilterPanelState& Panel) {
    for (int k = 1; k <= FilterCount; ++k) {
        const size_t slot = static_cast<size_t>(k - 1);
        if (TLMDCheckBox* box = FilterCheckBox(k)) box->SetChecked(Panel.Checked[slot]);
        if (TLMDEdit* edit = FilterEdit(k)) edit->SetText(Panel.Conditions[slot]);
    }
}

void TfrmTicket::ShowFilterCount() {
    // With the table closed there is no count to read, and the label keeps its last text.
    if (DaModule->filterTable->Active())
        filterLabel->SetCaption("Tickets Count: " + rtl::IntToStr(DaModule->filterTable->RecordCount()));
}

// The game's own conditions file is written from what the controls hold now. A user message raised
// on the way is shown and goes no further, so leaving the page is not stopped by it.
void TfrmTicket::SaveFilterConditions() {
    FilterPage_Run([&] { SaveFilterPanel(FilterPanel(), LotteryDir + FiltersIniFile); });
}

// Two sources decide about the boxes: the tickets file says which can be used, the game's
// PickCount which are ticked at the start. The file has to be in place before this is called, as
// in LMDTextButton21Click, which loads first.
void TfrmTicket::SetFilterPositionBoxes() {
    // The numbers a ticket holds as the filtering run reads them: a file of one ticket without its line end too.
    int perLine = 0;
    try {
        perLine = TicketFileReader(LotteryDir + FiltersTicketsFile).Numbers();
    } catch (const rtl::Exception&) {
        perLine = 0; // no file, or no ticket file: no position to test
    }
    const std::array<bool, PositionBoxCount> enabled = EnabledPositionBoxes(perLine);
    const std::array<bool, PositionBoxCount> ticked = PositionBoxesTickedAtShow(PickCount);
    for (int p = 1; p <= PositionBoxCount; ++p)
        if (TLMDCheckBox* box = PositionBox(p)) {
            // A box is enabled or disabled anew each time, but only ever ticked here: a tick the
            // user set stays, even on a box that becomes disabled. For that reason the ticked and
            // enabled states are collected separately for a run.
            box->SetEnabled(enabled[static_cast<size_t>(p - 1)]);
            if (ticked[static_cast<size_t>(p - 1)]) box->SetChecked(true);
        }
}

void TfrmTicket::FilterTabSheetHide(vcl::TObject*) {
    SaveFilterConditions();
}

// Leaving the page can raise both Exit and Hide; saving twice writes the same panel to the same
// file.
void TfrmTicket::FilterTabSheetExit(vcl::TObject*) {
    SaveFilterConditions();
}

// ---- Default and Edit buttons ----------------------------------------------------------------------------------

void TfrmTicket::FilterDefault(int Filter) {
    // Nothing is computed while the main window's list of draw dates has no text. The null test
    // has to come first, since the list is reached through frmMain.
    if (!frmMain || frmMain->qhfrComboBox->Text().empty()) return;
    db::TDataSource* source = FilterDBGridEh->DataSource();
    // The tickets are taken from whatever the grid is bound to, so this is null while the grid has
    // no source.
    db::TDataSet* tickets = source ? source->DataSet() : nullptr;
    std::array<bool, PositionBoxCount> ticked{}, enabled{};
    for (int p = 1; p <= PositionBoxCount; ++p)
        if (TLMDCheckBox* box = PositionBox(p)) {
            ticked[static_cast<size_t>(p - 1)] = box->Checked();
            enabled[static_cast<size_t>(p - 1)] = box->Enabled();
        }
    CollectCheckedPositions(ticked, enabled);
    FilterPage_Run([&] {
        // The value is complete before the edit is touched: when the computation raises a user
        // message, the old condition stays in place.
        const std::string value = DefaultButtonValue(Filter, tickets, *DaModule->nuEditQuery, MaxNumber);
        if (TLMDEdit* edit = FilterEdit(Filter)) edit->SetText(value);
    });
}

// The handlers differ only in the filter number they pass on. Up to LMDDockButton17 the number in
// the button's name and the filter number agree.
void TfrmTicket::LMDDockButton1Click(vcl::TObject*) {
    FilterDefault(1);
}
void TfrmTicket::LMDDockButton2Click(vcl::TObject*) {
    FilterDefault(2);
}
void TfrmTicket::LMDDockButton3Click(vcl::TObject*) {
    FilterDefault(3);
}
void TfrmTicket::LMDDockButton4Click(vcl::TObject*) {
    FilterDefault(4);
}
void TfrmTicket::LMDDockButton5Click(vcl::TObject*) {
    FilterDefault(5);
}
void TfrmTicket::LMDDockButton6Click(vcl::TObject*) {
    FilterDefault(6);
}
void TfrmTicket::LMDDockButton7Click(vcl::TObject*) {
    FilterDefault(7);
}
void TfrmTicket::LMDDockButton8Click(vcl::TObject*) {
    FilterDefault(8);
}
void TfrmTicket::LMDDockButton9Click(vcl::TObject*) {
    FilterDefault(9);
}
void TfrmTicket::LMDDockButton10Click(vcl::TObject*) {
    FilterDefault(10);
}
void TfrmTicket::LMDDockButton11Click(vcl::TObject*) {
    FilterDefault(11);
}
void TfrmTicket::LMDDockButton12Click(vcl::TObject*) {
    FilterDefault(12);
}
void TfrmTicket::LMDDockButton13Click(vcl::TObject*) {
    FilterDefault(13);
}
void TfrmTicket::LMDDockButton14Click(vcl::TObject*) {
    FilterDefault(14);
}
void TfrmTicket::LMDDockButton15Click(vcl::TObject*) {
    FilterDefault(15);
}
void TfrmTicket::LMDDockButton16Click(vcl::TObject*) {
    FilterDefault(16);
}
void TfrmTicket::LMDDockButton17Click(vcl::TObject*) {
    FilterDefault(17);
}
// From here the numbers are shifted by one, because LMDDockButton18 opens a rule editor instead:
// button 19 serves filter 18 and button 20 serves filter 19. FilterPage_DefaultButtons follows the
// same order.
void TfrmTicket::LMDDockButton19Click(vcl::TObject*) {
    FilterDefault(18);
}
void TfrmTicket::LMDDockButton20Click(vcl::TObject*) {
    FilterDefault(19);
}

void TfrmTicket::Alldefault1Click(vcl::TObject*) {
    // Each button is clicked as if by the user and so runs through FilterDefault. A user message
    // for one filter is shown there, and the loop goes on with the next. A name that is not found
    // gives null and is skipped.
    for (const char* name : FilterPage_DefaultButtons)
        if (auto* button = dynamic_cast<vcl::TControl*>(FindComponent(name))) button->Click();
}

void TfrmTicket::LMDDockButton18Click(vcl::TObject*) {
    OpenRuleEditor<TfrmNuList>(this, frmNuList);
}
void TfrmTicket::LMDDockButton21Click(vcl::TObject*) {
    OpenRuleEditor<TfrmMustsel>(this, frmMustsel);
}
void TfrmTicket::LMDDockButton23Click(vcl::TObject*) {
    OpenRuleEditor<TfrmWzhz>(this, frmWzhz);
}

// ---- the page's tickets ----------------------------------------------------------------------------------------

void TfrmTicket::MoveToFilters(const char* PageFile, db::TQuery& PageTickets) {
    bool moved = false;
    // The grid lets go of the table while it is filled again, and is bound once the block below
    // has ended and the progress object is gone.
    FilterDBGridEh->SetDataSource(nullptr);
    {
        GaugeProgress progress(fiGauge);
        FilterPage_Run([&] {
            moved =
                MoveTicketsToFilters(LotteryDir, PageFile, PageTickets, *DaModule->filterTable, PickCount, &progress);
        });
    }
    FilterDBGridEh->SetDataSource(DaModule->filterDataSource);
    // False both when MoveTicketsToFilters says so and when it raised a user message, since the
    // assignment is then never reached.
    if (!moved) return;
    // The table is opened before the page is changed, so the Filters page comes up with its
    // tickets at hand.
    if (!DaModule->filterTable->Active()) DaModule->filterTable->Open();
    SetActivePageIndex(TicketFiltersPage);
}

void TfrmTicket::LMDTextButton3Click(vcl::TObject*) {
    MoveToFilters(CustomTicketsFile, *DaModule->ctTable);
}
void TfrmTicket::LMDTextButton5Click(vcl::TObject*) {
    MoveToFilters(WheelsTicketsFile, *DaModule->ftTable);
}
void TfrmTicket::LMDTextButton10Click(vcl::TObject*) {
    MoveToFilters(RandomTicketsFile, *DaModule->stTable);
}

void TfrmTicket::LMDTextButton21Click(vcl::TObject*) {
    // The Check Winning page uses this dialog too, so folder, title and file type are set at every
    // call.
    OpenDialog->InitialDir = LotteryDir;
    OpenDialog->Title = "Load tickets";
    OpenDialog->Filter = "Tickets file(*.Tck)|*.Tck";
    if (!OpenDialog->Execute()) return;
    bool loaded = false;
    FilterDBGridEh->SetDataSource(nullptr);
    {
        GaugeProgress progress(fiGauge);
        FilterPage_Run([&] {
            LoadTicketsToFilters(LotteryDir, OpenDialog->FileName, *DaModule->filterTable, PickCount, &progress);
            // Reached only when the load did not raise, which makes it the sign of success.
            loaded = true;
        });
    }
    FilterDBGridEh->SetDataSource(DaModule->filterDataSource);
    if (!loaded) return;
    // The new tickets may hold another number of numbers than the ones before, so the position
    // boxes are worked out again from the page's file.
    SetFilterPositionBoxes();
    if (!DaModule->filterTable->Active()) DaModule->filterTable->Open();
    // Comes after the opening, since ShowFilterCount does nothing for a closed table.
    ShowFilterCount();
}

void TfrmTicket::LMDTextButton20Click(vcl::TObject*) {
    SaveDialog->InitialDir = LotteryDir;
    SaveDialog->Title = "Tickets save as";
    SaveDialog->Filter = "Tickets file(*.Tck)|*.Tck";
    if (!SaveDialog->Execute()) return;
    FilterPage_Run([&] { SaveFilterTicketsAs(LotteryDir, SaveDialog->FileName, *DaModule->filterTable); });
}

// ---- the menu --------------------------------------------------------------------------------------------------

void TfrmTicket::LMDTextButton16Click(vcl::TObject*) {
    // GetCursorPos gives screen coordinates, which is what Popup expects, so the menu opens at the
    // mouse.
    wm::TPoint at{};
    wm::GetCursorPos(&at);
    PopupMenu1->Popup(at.X, at.Y);
}

void TfrmTicket::SaveasconditionClick(vcl::TObject*) {
    filSaveDialog->InitialDir = LotteryDir;
    if (!filSaveDialog->Execute()) return;
    // The question about replacing must concern the file that is really written, so the name is
    // put through ConditionFileName before the existence test and not after it.
    const std::string file = ConditionFileName(filSaveDialog->FileName);
    if (rtl::FileExists(file) &&
        rtl::ShowUserMessage("Replace?", "The file has exist, replace? ", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return;
    FilterPage_Run([&] { SaveFilterPanel(FilterPanel(), file); });
}

void TfrmTicket::LoadcoconditionClick(vcl::TObject*) {
    filOpenDialog->InitialDir = LotteryDir;
    if (!filOpenDialog->Execute()) return;
    FilterPage_Run([&] {
        // LoadFilterPanel works on a copy of the present panel, so whatever it leaves alone keeps
        // its present value. The controls are set only after it has returned; a user message
        // raised while reading leaves them as they were.
        FilterPanelState panel = FilterPanel();
        LoadFilterPanel(panel, filOpenDialog->FileName);
        SetFilterPanel(panel);
    });
    LMDCheckBox1Click();
}

void TfrmTicket::Selectall1Click(vcl::TObject*) {
    // This goes through all FilterCount filters, whereas Alldefault1Click covers only the first
    // SimpleFilterCount. LMDCheckBox1Click is called once at the end, when every box has its new
    // state.
    for (int k = 1; k <= FilterCount; ++k)
        if (TLMDCheckBox* box = FilterCheckBox(k)) box->SetChecked(true);
    LMDCheckBox1Click();
}

void TfrmTicket::Unselectall1Click(vcl::TObject*) {
    for (int k = 1; k <= FilterCount; ++k)
        if (TLMDCheckBox* box = FilterCheckBox(k)) box->SetChecked(false);
    LMDCheckBox1Click();
}

void TfrmTicket::Clearfilters1Click(vcl::TObject*) {
    // A fresh FilterPanelState overwrites ticks and conditions alike. The position boxes are not
    // part of that state and keep their ticks.
    SetFilterPanel(FilterPanelState{});
    LMDCheckBox1Click();
}

// ---- the filtering run -----------------------------------------------------------------------------------------

void TfrmTicket::LMDTextButton17Click(vcl::TObject*) {
    // Everything the run needs is gathered before it starts, so the engine does not read the
    // controls itself. The query, the table and the progress object are handed over as plain
    // pointers and must live until RunFilters returns.
    FilterRunRequest request;
    request.GameFolder = LotteryDir;
    request.Panel = FilterPanel();
    // Both arrays start as false, so a position without a box counts as neither ticked nor
    // enabled.
    std::array<bool, PositionBoxCount> ticked{}, enabled{};
    for (int p = 1; p <= PositionBoxCount; ++p)
        if (TLMDCheckBox* box = PositionBox(p)) {
            ticked[static_cast<size_t>(p - 1)] = box->Checked();
            enabled[static_cast<size_t>(p - 1)] = box->Enabled();
        }
    request.Positions = CollectCheckedPositions(ticked, enabled);
    request.PermitChecked = rcCheckBox->Checked();
    request.PermitText = rcEdit->GetText();
    request.MaxNumber = MaxNumber;
    request.PickCount = PickCount;
    request.RangeQuery = DaModule->nuEditQuery;
    request.Tickets = DaModule->filterTable;

    FilterRunOutcome outcome;
    FilterDBGridEh->SetDataSource(nullptr);
    // Binds the grid again on every way out, exceptions included. After a run that reached Done
    // this is the second time, with the same source.
    struct GridBound {
        TfrmTicket* w;
        ~GridBound() { w->FilterDBGridEh->SetDataSource(DaModule->filterDataSource); }
    } bound{this};
    GaugeProgress progress(fiGauge);
    request.Progress = &progress;
    // Cancel is on from the moment the run holds its undo copy (the screen shows it while the run goes on); the
    // tickets re-imported: the grid shows them, with their count, before the closing message.
    request.PhaseStarted = [this](FilterRunPhase phase) {
        // CountFile is the phase from which the undo copy exists; enabling the button any earlier
        // would offer an undo with nothing to go back to.
        if (phase == FilterRunPhase::CountFile) LMDTextButton18->SetEnabled(true);
        if (phase != FilterRunPhase::Done) return;
        FilterDBGridEh->SetDataSource(DaModule->filterDataSource);
        // The gauge is hidden by hand because the progress object lives on until the handler ends,
        // after the closing message.
        fiGauge->SetVisible(false);
        ShowFilterCount();
    };
    try {
        // RunFilters fills outcome by reference, so CancelEnabled can still be read when the run
        // broke off halfway.
        FilterPage_Run([&] { RunFilters(request, outcome); });
    } catch (...) {
        // Exceptions other than user messages come this way. The button is enabled before they are
        // passed on, so a run that failed after making its undo copy can still be taken back.
        if (outcome.CancelEnabled) LMDTextButton18->SetEnabled(true);
        throw;
    }
    // Also reached after a user message, which FilterPage_Run has already shown; the count is then
    // that of the table as it stands.
    if (outcome.CancelEnabled) LMDTextButton18->SetEnabled(true);
    ShowFilterCount();
}

void TfrmTicket::LMDTextButton18Click(vcl::TObject*) {
    // The grid keeps showing its tickets behind the question: it lets go of the table only for the copy back.
    if (!ConfirmCancelFiltering()) return;
    bool undone = false;
    FilterDBGridEh->SetDataSource(nullptr);
    {
        GaugeProgress progress(fiGauge);
        // Declared after the progress object and so destroyed before it: the grid is bound again
        // first, and both are done before the result is looked at.
        struct GridBound {
            TfrmTicket* w;
            ~GridBound() { w->FilterDBGridEh->SetDataSource(DaModule->filterDataSource); }
        } bound{this};
        undone = FilterPage_Run([&] { UndoFiltering(LotteryDir, *DaModule->filterTable, PickCount, &progress); });
    }
    // After a failed undo the button stays enabled, so the user can try again. After a successful
    // one it is disabled until a later run makes a new undo copy.
    if (!undone) return;
    LMDTextButton18->SetEnabled(false);
    ShowFilterCount();
}
