// The ticket window (see U_Ticket.h): its making, showing and closing, the pick edits, the Generate and Wheels pages,
// the Compositor buttons, Save As and the number picker's buttons.
#include "tickets/U_Ticket.h"

#include "controls/ALStatusBar.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomButton.h"
#include "controls/LMDDockButton.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDLabel.h"
#include "controls/LMDPageControl.h"
#include "controls/LMDScrollBox.h"
#include "controls/LMDSpinEdit.h"
#include "controls/LMDTextButton.h"
#include "filters/FilterFiles.h"
#include "filters/FilterPanel.h"
#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/gauge/Gauge.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Paint.h"
#include "shell/Generalunit.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tickets/Combinations.h"
#include "tickets/TicketFiles.h"
#include "tickets/TicketState.h"
#include "tickets/U_NumberLabels.h"
#include "tickets/U_select.h"
#include "tickets/WheelTickets.h"

#include "U_Ticket.form.h"
#include "tickets/U_TicketPrivate.h"

// Runs the ticket window: showing it connects the databases and restores picks, filter panel and
// last page, and closing it writes them back. Pick edits are found by class and Tag, so the same
// handlers serve the Generate and Wheels pages. A generating button checks the visible edits,
// gathers their texts in PickedNumbers, turns them into NumberLabels and then has the page's file
// and table replaced inside RunTicketCommand. WheelName, PickedNumbers and the tables of DaModule
// are shared between these steps, and a formula must have set WheelName before a wheel is run.
std::string WheelName;
TfrmTicket* frmTicket = nullptr;

namespace {

// The files the window writes empty when they are missing, before anything reads them.
constexpr const char* TicketWindow_PageFiles[] = {CustomTicketsFile, WheelsTicketsFile, RandomTicketsFile,
                                                  FiltersTicketsFile};

// Item i shows counts[i], so the Entry of a TSavedPicks made from the same counts can be used
// directly as the combo's item index.
void Ticket_FillCombo(TLMDComboBox* combo, const std::vector<int>& counts) {
    combo->Items()->Clear();
    for (int n : counts) combo->Items()->Add(rtl::IntToStr(n));
}

// Characters of a UTF-8 text.
int Ticket_CharCount(const std::string& text) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: a two-byte letter such
    // as C3 A9 adds one, not two.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Tests the class only, so the condition edits of the Filters page pass as well; callers have to
// narrow the result by Tag. The casts to TLMDEdit in this unit rely on this test.
bool Ticket_IsPickEdit(vcl::TComponent* c) {
    return c->ClassNameIs("TLMDEdit");
}

// Two-digit texts of the numbers 1 to Max, ascending.
std::vector<std::string> Ticket_NumberPool(int max) {
    std::vector<std::string> pool;
    // The leading zero gives the two-digit form FillNumberLabels demands, and it makes text order
    // equal to number order, "09" before "10". A max of 0 gives an empty pool.
    for (int n = 1; n <= max; ++n) pool.push_back(rtl::Format("%.2d", n));
    return pool;
}

// Count numbers drawn from the pool without replacement, in the order drawn.
std::vector<std::string> Ticket_DrawNumbers(int max, int count) {
    std::vector<std::string> pool = Ticket_NumberPool(max);
    std::vector<std::string> drawn;
    for (int i = 0; i < count && !pool.empty(); ++i) {
        // Random gives an index from 0 to size - 1. Erasing the drawn text is what prevents
        // repeats: from "01" to "05", index 1 takes "02", and index 1 again then takes "03". When
        // more numbers are asked for than the pool holds, the loop ends with the pool used up.
        const size_t index = static_cast<size_t>(rtl::Random(static_cast<int>(pool.size())));
        drawn.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return drawn;
}

} // namespace

// ---- the window -------------------------------------------------------------------------------------------------

namespace {

// The classes of the description's components that have no field of the form.
void Ticket_RegisterClasses() {
    // The static initialiser registers the classes on the first call only. It has to run before
    // ReadComponentDescription, which makes components from their class names.
    static const bool registered =
        (vcl::RegisterClasses<TLMDEdit, TLMDCheckBox, TLMDDockButton, TLMDLabel, TLMDTextButton, TLMDButton,
                              TLMDComboBox, TLMDSpinEdit, TLMDScrollBox, TLMDPageControl, TLMDTabSheet, TDBGridEh,
                              gauge::TCGauge, vcl::TPanel, vcl::TLabel, vcl::TMemo, vcl::TCheckListBox,
                              vcl::TRadioButton, vcl::TBevel, vcl::TPopupMenu, vcl::TMenuItem, vcl::TSaveDialog,
                              vcl::TOpenDialog, vcl::TImage>(),
         true);
    (void)registered;
}

} // namespace

TfrmTicket::TfrmTicket(vcl::TComponent* AOwner) : TEditMenuChild(AOwner) {
    Ticket_RegisterClasses();
    // Set before the description is read, so code that runs while the components are being made
    // already finds the window here.
    frmTicket = this;
    for (const char* file : TicketWindow_PageFiles)
        if (!rtl::FileExists(LotteryDir + file)) rtl::TStringList().SaveToFile(LotteryDir + file);
    vcl::ReadComponentDescription(this, U_Ticket_form, "U_Ticket.form");
    // A range change while the Hot-Cold-Prior page shows ranks its numbers again.
    if (frmMain)
        frmMain->RefreshTicketRange = [this] {
            if (ActivePageIndex() == TicketHotColdPriorPage) rtTabSheetShow();
        };
}

TfrmTicket::~TfrmTicket() {
    // The hook captured this window; left in place, the next range change would call into a
    // destroyed object.
    if (frmMain) frmMain->RefreshTicketRange = nullptr;
    // A window made later has already put itself here, and its pointer must survive the end of
    // this one.
    if (frmTicket == this) frmTicket = nullptr;
}

void TfrmTicket::DescribeClass(vcl::TClassBuilder& p) {
    // The fields listed here include no pick edits; PickEdit, VisiblePickEdits and the loops over
    // Components find those by class and Tag instead.
    VCL_FIELDS(p, TfrmTicket, PageControl, ctTabSheet, wtTabSheet, rtTabSheet, FilterTabSheet, LMDTabSheet4,
               LMDScrollBox1, LMDScrollBox2, LMDScrollBox3, LMDScrollBox4, LMDScrollBox5, CountLabel, ctDBGridEh,
               seComboBox, Panel3, LMDTextButton1, LMDTextButton2, LMDTextButton3, LMDTextButton13, LMDTextButton19,
               LMDTextButton22, LMDTextButton25, fuGauge, Image1, count2Label, ftDBGridEh, ftComboBox, jzComboBox,
               LMDLabel3, LMDLabel4, LMDLabel5, Panel4, LMDTextButton4, LMDTextButton5, LMDTextButton6, LMDTextButton7,
               LMDTextButton14, LMDTextButton23, LMDTextButton24, LMDTextButton28, ftGauge);
    VCL_FIELDS(p, TfrmTicket, stLabel, stDBGridEh, LMDTextButton9, LMDTextButton10, LMDTextButton11, LMDTextButton12,
               LMDTextButton15, LMDTextButton26, stGauge, filterLabel, FilterDBGridEh, LMDPageControl1, rcCheckBox,
               rcEdit, LMDLabel32, LMDTextButton16, LMDTextButton17, LMDTextButton18, LMDTextButton20, LMDTextButton21,
               LMDTextButton27, fiGauge, Label11, wtndLabel, wtsnLabel, Label14, wtctDBGridEh, wtsdComboBox,
               wtmdComboBox, winngsMemo, LMDButton1, LMDButton2, ckGauge, editPopupMenu, CopyC1, CopySelectedS1,
               SaveGridToHtmlH1, SaveSelectedGridToHtmlH1, SaveGridToTxtT1, SaveSelectedGridToTxtT1, SaveGridToExcelE1,
               SaveSelectedGridToExcelE1, AddSpecialNumber1, PopupMenu1, SaveDialog, OpenDialog);
    VCL_METHODS(p, TfrmTicket, FormShow, FormClose, seComboBoxChange, ctTabSheetShow, LMDTextButton1Click,
                LMDEdit1KeyPress, LMDEdit51KeyPress, LMDEdit1KeyDown, LMDEdit1Exit, LMDEdit1MouseEnter,
                LMDEdit1MouseExit, LMDTextButton2Click, ftComboBoxChange, jzComboBoxChange, wtTabSheetShow,
                LMDTextButton6Click, LMDTextButton4Click, LMDTextButton7Click, LMDTextButton12Click,
                LMDTextButton13Click, LMDTextButton14Click, LMDTextButton15Click, LMDTextButton19Click,
                LMDTextButton23Click, editPopupMenuPopup, FilterTabSheetShow, LMDCheckBox1Click, rcCheckBoxClick);
    VCL_FIELDS(p, TfrmTicket, RadioButton1, RadioButton2, Label8, Label9, Label10, hotCheckListBox, coldCheckListBox,
               priorCheckListBox);
    VCL_METHODS(p, TfrmTicket, rtTabSheetShow, LMDTextButton11Click, RadioButton1Click, RadioButton2Click,
                LMDTextButton9Click, LMDTabSheet4Show, wtsdComboBoxChange, wtmdComboBoxChange, LMDButton1Click,
                AddSpecialNumber1Click, LMDTextButton25Click, LMDTextButton28Click, LMDTextButton22Click,
                LMDTextButton24Click, LMDTextButton26Click, LMDTextButton27Click, LMDButton2Click);
    DescribeFilterPage(p);
}

void TfrmTicket::FormShow(vcl::TObject*) {
    // 1. A fresh connection of the ticket database to the game folder, and the wheels.
    DaModule->ConnectTicketsDatabase(true, LotteryDir);
    DaModule->ConnectTicketsDatabase(false, LotteryDir);
    DaModule->ConnectTicketsDatabase(true, LotteryDir);
    DaModule->ReconnectWheelsDatabase(true);

    // 2-5. The Generate page's count and picks ("Full_Number.ini" written when missing).
    Ticket_FillCombo(seComboBox, GeneratePickCounts(PickCount, MaxNumber));
    const TSavedPicks generate = ShowGeneratePicks(LotteryDir, PickCount, MaxNumber);
    // The combo was filled from the same PickCount and MaxNumber that ShowGeneratePicks used, so
    // Entry fits its items; -1 selects none.
    seComboBox->SetItemIndex(generate.Entry);
    // Visibility has to follow the count before the texts are set, because the loop below skips
    // hidden edits. With counts 6 to 49, entry 10 shows Tags 1 to 16 and the loop fills them from
    // Texts[0] to Texts[15].
    seComboBoxChange();
    for (int tag = 1; tag <= static_cast<int>(generate.Texts.size()); ++tag)
        if (TLMDEdit* edit = PickEdit(tag); edit && edit->Visible())
            edit->SetText(generate.Texts[static_cast<size_t>(tag - 1)]);
    seComboBoxChange();

    // 6-7. The Wheels page's count and picks.
    Ticket_FillCombo(ftComboBox, WheelsPickCounts(PickCount, MaxNumber));
    const bool wheelsKept = rtl::FileExists(LotteryDir + RotateNumberFile);
    const TSavedPicks wheels = ShowWheelsPicks(LotteryDir, PickCount, MaxNumber);
    ftComboBox->SetItemIndex(wheels.Entry);
    // Without a kept file nothing is filled in here; the edits and formulas are set up when
    // wtTabSheetShow calls ftComboBoxChange. With one, that call must come before the loop, since
    // it makes the edits visible that the loop then fills.
    if (wheelsKept) {
        ftComboBoxChange();
        for (int i = 0; i < static_cast<int>(wheels.Texts.size()); ++i)
            if (TLMDEdit* edit = PickEdit(WheelsFirstTag + i); edit && edit->Visible())
                edit->SetText(wheels.Texts[static_cast<size_t>(i)]);
    }

    // The filter panel as "Filters.INI" keeps it (the file made when missing), so that closing keeps what it held
    // even when the Filters page never showed.
    FilterPanelState panel;
    LoadFilterPanel(panel, LotteryDir + FiltersIniFile);
    SetFilterPanel(panel);

    // Bonus numbers only for a game that has them.
    AddSpecialNumber1->SetEnabled(BonusCount != 0);

    // 8-11. The Generate page shown, the catalogue, the page tables and the count.
    ctTabSheetShow();
    DaModule->selottoQuery->Open();
    OpenTicketTable(*DaModule->ctTable, CustomTicketsTable, LotteryDir + CustomTicketsFile, PickCount);
    OpenTicketTable(*DaModule->filterTable, FiltersTicketsTable, LotteryDir + FiltersTicketsFile, PickCount);
    // Must follow the opening of ctTable, because a closed table makes UpdateTicketCount return
    // without touching the caption.
    UpdateTicketCount();

    // 12. The draw range again; a failure there leaves the window as it is.
    try {
        if (frmMain) frmMain->qhfrComboBoxChange();
    } catch (const std::exception&) {
    }
    // 13. The page showing when the window last closed; none kept, or a page that is not there, keeps Generate.
    if (const std::optional<int> page = ReadTicketPage(LotteryDir);
        page && *page >= 0 && *page < PageControl->PageCount()) {
        // The page is restored last because its show handler may work with the combos, databases
        // and tables prepared above. An index kept from outside the range 0 to PageCount - 1 is
        // ignored by the test above.
        try {
            SetActivePageIndex(*page);
        } catch (const std::exception&) {
        }
    }
}

void TfrmTicket::FormClose(vcl::TObject*, vcl::TCloseAction& Action) {
    // The window closes whatever cannot be kept (a full disk, a folder that cannot be written): a window that stayed
    // would say the same at every Close. The user hears once what was not kept.
    std::string unkept;
    // Wraps each saving step separately, so a picks file that cannot be written does not stop the
    // databases from being disconnected or the filter panel from being saved. Later failures still
    // count as handled, but the message names the first one.
    const auto keep = [&unkept](auto&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            if (unkept.empty()) unkept = e.what();
        }
    };
    // 1-2. The picks of both pages, by Tag.
    keep([this] {
        std::vector<std::string> picks;
        // The outer loop goes by Tag because components may stand in another order, while line i
        // of the file must belong to Tag i + 1. The number of lines is the chosen count, which
        // ReadSavedPicks uses to find the combo entry again.
        for (int tag = 1; tag <= Ticket_ComboNumber(seComboBox) && tag <= GeneratePickEdits; ++tag)
            for (int i = 0; i < ComponentCount(); ++i)
                if (Ticket_IsPickEdit(Components(i)) && Components(i)->Tag == tag)
                    picks.push_back(static_cast<TLMDEdit*>(Components(i))->GetText());
        WriteSavedPicks(LotteryDir + FullNumberFile, picks);
    });
    keep([this] {
        std::vector<std::string> picks;
        // Hidden edits are taken too: seComboBoxChange hides edits whose Tag is above the Generate
        // count, and that includes the Wheels edits from 51 up. Filtering by visibility here would
        // lose their picks when the window closes on the Generate page.
        for (int k = 0; k < Ticket_ComboNumber(ftComboBox) && k < WheelsPickEdits; ++k)
            if (TLMDEdit* edit = PickEdit(WheelsFirstTag + k)) picks.push_back(edit->GetText());
        WriteSavedPicks(LotteryDir + RotateNumberFile, picks);
    });

    // 3-4. The databases, the flag and the draw-range bar.
    keep([] { DaModule->ConnectTicketsDatabase(false, LotteryDir); });
    keep([] { DaModule->ReconnectWheelsDatabase(false); });
    TicketsOpen = false;
    // The bar is shared with the statistics side, so it stays visible while StatisticsOpen is set.
    if (!StatisticsOpen && frmMain) frmMain->fwStatusBar->SetVisible(false);

    // 6-7. The filter panel and the page.
    keep([this] { SaveFilterConditions(); });
    // A false result, meaning there is no "mainset.ini", is not an exception and so raises no
    // message; the next show then finds no page and stays on Generate.
    keep([this] { WriteTicketPage(LotteryDir, ActivePageIndex()); });
    if (!unkept.empty())
        rtl::ShowUserMessage("Error!", "The picks could not be kept: " + unkept, rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Error);
    // caFree has the form destroyed after closing, and the destructor then clears the range hook
    // and frmTicket.
    Action = vcl::caFree;
}

void TfrmTicket::UpdateTicketCount() {
    // The label belongs to the Generate page, so on another page or with the table closed its
    // caption stays as it was.
    if (ActivePageIndex() != TicketGeneratePage || !DaModule->ctTable->Active()) return;
    CountLabel->SetCaption("Tickets Count : " + Ticket_CountText(*DaModule->ctTable));
}

int TfrmTicket::ActivePageIndex() const {
    return PageControl->ActivePageIndex();
}

void TfrmTicket::SetActivePageIndex(int Page) {
    PageControl->SetActivePageIndex(Page);
}

// ---- finding controls -------------------------------------------------------------------------------------------

TLMDEdit* TfrmTicket::PickEdit(int Tag) const {
    // Returns the first match whether it is visible or not, and null for a Tag no edit has.
    // Callers therefore test both the pointer and, where it matters, Visible.
    for (int i = 0; i < ComponentCount(); ++i)
        if (Ticket_IsPickEdit(Components(i)) && Components(i)->Tag == Tag) return static_cast<TLMDEdit*>(Components(i));
    return nullptr;
}

std::vector<TLMDEdit*> TfrmTicket::VisiblePickEdits(int First, int Last) const {
    std::vector<TLMDEdit*> edits;
    // The result follows component order, not Tag order. A caller that needs number i in edit i
    // has to go by the edit's Tag, as LMDTextButton1Click does.
    for (int i = 0; i < ComponentCount(); ++i) {
        vcl::TComponent* c = Components(i);
        if (Ticket_IsPickEdit(c) && c->Tag >= First && c->Tag <= Last && static_cast<TLMDEdit*>(c)->Visible())
            edits.push_back(static_cast<TLMDEdit*>(c));
    }
    return edits;
}

// ---- pick edits and counts --------------------------------------------------------------------------------------

void TfrmTicket::seComboBoxChange(vcl::TObject*) {
    const int n = Ticket_ComboNumber(seComboBox);
    // Goes through the pick edits of the whole form, not just this page's. A count of 16 shows
    // Tags 1 to 16 and hides those above, so the Wheels edits (51 to 85) and the condition edits
    // disappear as well; ftComboBoxChange and FilterTabSheetShow show theirs again.
    for (int i = 0; i < ComponentCount(); ++i)
        if (Ticket_IsPickEdit(Components(i)))
            static_cast<TLMDEdit*>(Components(i))->SetVisible(n >= Components(i)->Tag);
}

void TfrmTicket::ctTabSheetShow(vcl::TObject*) {
    seComboBoxChange();
    if (ctDBGridEh->CanFocus()) ctDBGridEh->SetFocus();
    // A forced layout of the page's box.
    LMDScrollBox1->SetVisible(false);
    LMDScrollBox1->SetVisible(true);
}

void TfrmTicket::LMDTextButton1Click(vcl::TObject*) {
    std::vector<std::string> picks = Ticket_DrawNumbers(MaxNumber, Ticket_ComboNumber(seComboBox));
    // Sorting the texts also sorts the numbers, as they all have two digits. Draws of "31", "04"
    // and "17" put "04" in Tag 1, "17" in Tag 2 and "31" in Tag 3.
    std::sort(picks.begin(), picks.end());
    for (TLMDEdit* edit : VisiblePickEdits(1, GeneratePickEdits))
        if (edit->Tag <= static_cast<int>(picks.size())) edit->SetText(picks[static_cast<size_t>(edit->Tag - 1)]);
}

void TfrmTicket::LMDEdit1KeyPress(vcl::TObject* Sender, char32_t&) {
    auto* edit = static_cast<TLMDEdit*>(Sender);
    // The key event comes before the character enters the text, so one character here means the
    // key being typed is the second, and the focus can move on. After the last shown edit the next
    // one is hidden or absent, and the focus stays.
    if (Ticket_CharCount(edit->GetText()) != 1) return;
    if (TLMDEdit* next = PickEdit(edit->Tag + 1); next && next->Visible() && next->CanFocus()) next->SetFocus();
}

// The shared handler works from the sender's Tag alone, so an edit with Tag 51 leads to 52 in the
// same way as 1 leads to 2.
void TfrmTicket::LMDEdit51KeyPress(vcl::TObject* Sender, char32_t& Key) {
    LMDEdit1KeyPress(Sender, Key);
}

void TfrmTicket::LMDEdit1KeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState) {
    // 13 is the Enter key. The two true arguments of SelectNext ask for the next control forwards
    // and for tab stops only.
    if (Key != 13) return;
    SelectNext(static_cast<vcl::TWinControl*>(Sender), true, true);
}

void TfrmTicket::LMDEdit1Exit(vcl::TObject* Sender) {
    // The message box and the SetFocus below can raise exit events of their own; while the flag is
    // set they end here, so one wrong entry does not set off a chain of messages.
    if (restoringFocus_) return;
    auto* edit = static_cast<TLMDEdit*>(Sender);
    const std::string text = edit->GetText();
    // Looks only at a text of one character: "x" is refused, "7" is accepted, and an empty or
    // longer text passes. The full check of two digits within range comes when FillNumberLabels
    // runs.
    if (Ticket_CharCount(text) == 1 && !(text[0] >= '0' && text[0] <= '9')) {
        // The focus goes back; the edits it leaves on the way do not check themselves again.
        restoringFocus_ = true;
        try {
            vcl::ShowMessage("Error format!");
            if (edit->CanFocus()) edit->SetFocus();
        } catch (...) {
            // The flag has to be cleared before the exception goes on; otherwise later exits would
            // return at once and go unchecked.
            restoringFocus_ = false;
            throw;
        }
        restoringFocus_ = false;
    }
    const int next = edit->Tag + 1;
    const int page = ActivePageIndex();
    // Keeps the step to the next Tag within the page being shown. Leaving Tag 50 on Generate gives
    // 51, which is a Wheels edit, and leaving Tag 85 on Wheels gives 86; both end here.
    const bool onPage = (page == TicketGeneratePage && next <= GeneratePickEdits) ||
                        (page == TicketWheelsPage && next >= WheelsFirstTag && next < WheelsFirstTag + WheelsPickEdits);
    if (!onPage) return;
    if (TLMDEdit* following = PickEdit(next); following && following->Visible()) following->SetInteger(2, 2);
}

void TfrmTicket::LMDEdit1MouseEnter(vcl::TObject* Sender) {
    auto* edit = static_cast<TLMDEdit*>(Sender);
    if (!edit->Visible()) return;
    // The red lasts until LMDEdit1MouseExit sets the window text colour again. Taking the focus
    // also makes the edit that had it lose it, so its exit check can run just from moving the
    // mouse.
    edit->Font()->SetColor(gdi::clRed);
    if (edit->CanFocus()) edit->SetFocus();
    edit->SetInteger(2, 2);
}

void TfrmTicket::LMDEdit1MouseExit(vcl::TObject* Sender) {
    static_cast<TLMDEdit*>(Sender)->Font()->SetColor(gdi::clWindowText);
}

// ---- Generate ---------------------------------------------------------------------------------------------------

void TfrmTicket::LMDTextButton2Click(vcl::TObject*) {
    // 1. Every visible pick must hold a text.
    for (TLMDEdit* edit : VisiblePickEdits(1, GeneratePickEdits)) {
        // Only emptiness is tested here, and the first empty edit found gets the focus. Returning
        // at this point leaves PickedNumbers, the file and the table untouched.
        if (!edit->GetText().empty()) continue;
        rtl::ShowUserMessage("Empty!", "Some numbers is empty, Please input in it!", rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Information);
        if (edit->CanFocus()) edit->SetFocus();
        return;
    }
    // 2. The picks.
    PickedNumbers.Clear();
    for (TLMDEdit* edit : VisiblePickEdits(1, GeneratePickEdits)) PickedNumbers.Add(edit->GetText());

    const std::string file = LotteryDir + CustomTicketsFile;
    RunTicketCommand([&] {
        Ticket_SetWorking(TicketWorkingText);
        // The picks are checked (two digits, 01 to MaxNumber, none twice) before anything changes.
        PickedNumbers.Sort();
        // Because the picks were sorted, slot p holds the p-th smallest: "21", "03", "09" become
        // 03, 09, 21. A bad pick throws before a slot changes and before Ticket_ReplacePage is
        // reached, so the old tickets remain.
        FillNumberLabels(PickedNumbers, std::min(MaxNumber, NumberLabelSlots));
        // The same number decides how many edits are visible, so it matches the picks just
        // collected. A larger value would let the generator read slots that this fill did not set.
        const int n = Ticket_ComboNumber(seComboBox);
        // The three generating pages share this call and differ in the writer they pass:
        // combinations here, a wheel in LMDTextButton4Click and a sort of the existing file in
        // LMDTextButton12Click.
        Ticket_ReplacePage(ctDBGridEh, DaModule->ctDataSource, fuGauge, file, *DaModule->ctTable, CustomTicketsTable,
                           [&] {
                               TicketRun_Progress progress(fuGauge);
                               WriteAllCombinations(NumberLabels, file, n, PickCount, &progress);
                           });
    });
    // The table as it stands now (the new one, or the old one after a refusal).
    if (!DaModule->ctTable->Active()) OpenTicketTable(*DaModule->ctTable, CustomTicketsTable, file, PickCount);
    UpdateTicketCount();
    if (ctDBGridEh->CanFocus()) ctDBGridEh->SetFocus();
}

// ---- Wheels -----------------------------------------------------------------------------------------------------

void TfrmTicket::ftComboBoxChange(vcl::TObject*) {
    const int n = Ticket_ComboNumber(ftComboBox);
    for (int i = 0; i < ComponentCount(); ++i) {
        vcl::TComponent* c = Components(i);
        // The Tag range keeps the edits of other pages out of this. Subtracting 50 turns a Tag
        // into its position on the page, so a count of 16 shows Tags 51 to 66.
        if (Ticket_IsPickEdit(c) && c->Tag >= WheelsFirstTag && c->Tag < WheelsFirstTag + WheelsPickEdits)
            static_cast<TLMDEdit*>(c)->SetVisible(c->Tag - (WheelsFirstTag - 1) <= n);
    }
    // The formulas on offer depend on PickCount and on the chosen count, so the list is built
    // again at each change of count.
    jzComboBox->Items()->Clear();
    for (const std::string& formula : ListWheelFormulas(AppDir + "wheels/", PickCount, n))
        jzComboBox->Items()->Add(formula);
    // A formula still in the combo has to be applied again because WheelName contains the count.
    // Without one WheelName keeps its old value, which does no harm since LMDTextButton4Click
    // refuses to run with no formula chosen.
    if (!Ticket_ComboText(jzComboBox).empty()) jzComboBoxChange();
}

void TfrmTicket::jzComboBoxChange(vcl::TObject*) {
    std::string count = Ticket_ComboText(ftComboBox);
    // Pads the count to two digits so that the formula starts at a fixed place in WheelName.
    // PickCount 6 and count 8 give "06-08-" followed by the formula text.
    if (count.size() == 1) count = "0" + count;
    WheelName = "0" + rtl::IntToStr(PickCount) + "-" + count + "-" + Ticket_ComboText(jzComboBox);
    db::TTable& wheel = *DaModule->whTable;
    // A table's name can be changed only while it is closed.
    wheel.Close();
    wheel.TableName = WheelName;
    int records = 0;
    try {
        // Opened just to count its records, which become the number of lines in the third label,
        // and closed again so that the next choice can rename it.
        wheel.Open();
        records = static_cast<int>(wheel.RecordCount());
        wheel.Close();
    } catch (const rtl::Exception&) {
        // A wheel that cannot be opened leaves the three labels as they were, although WheelName
        // already names the new choice.
        return;
    }
    // In a name such as "06-08-" plus the formula, index 6 is the formula's first character and
    // index 8 its third. A shorter name gives an empty text instead of a read past its end.
    const auto character = [](size_t i) { return i < WheelName.size() ? std::string(1, WheelName[i]) : std::string(); };
    LMDLabel3->SetCaption("If contains " + character(6) + " win numbers");
    LMDLabel4->SetCaption("Least one line match " + character(8) + " numbers");
    LMDLabel5->SetCaption("Through the Wheeling only need " + rtl::IntToStr(records) + " lines.");
}

void TfrmTicket::wtTabSheetShow(vcl::TObject*) {
    // Needed at each show, since the Generate page's count hides the edits of this page.
    ftComboBoxChange();
    db::TQuery& table = *DaModule->ftTable;
    // OpenWheelsTable returns at once for an open table, so closing it first is what makes the
    // query run again. If the table file is missing, the caption is left alone.
    table.Close();
    if (OpenWheelsTable()) count2Label->SetCaption("Tickets Count : " + Ticket_CountText(table));
    if (ftDBGridEh->CanFocus()) ftDBGridEh->SetFocus();
}

bool TfrmTicket::OpenWheelsTable() {
    db::TQuery& table = *DaModule->ftTable;
    // Also the case after a refused command that left the table open: the rows on show are not
    // queried again.
    if (table.Active()) return true;
    // The table keeps the order the wheel was written in, while its file has its numbers sorted: it is opened as it
    // is, never built again from the file here.
    if (!rtl::FileExists(LotteryDir + WheelsTicketsTable + ".db")) return false;
    table.SQL().SetText(std::string("select * from ") + WheelsTicketsTable);
    table.Open();
    return true;
}

void TfrmTicket::LMDTextButton6Click(vcl::TObject*) {
    const std::vector<std::string> picks = Ticket_DrawNumbers(MaxNumber, Ticket_ComboNumber(ftComboBox));
    size_t next = 0;
    // The numbers stay in the order drawn, unlike on the Generate page. The order matters here
    // because LMDTextButton4Click does not sort, so it decides which label slot each number gets.
    for (TLMDEdit* edit : VisiblePickEdits(WheelsFirstTag, WheelsFirstTag + WheelsPickEdits - 1))
        if (next < picks.size()) edit->SetText(picks[next++]);
}

void TfrmTicket::LMDTextButton4Click(vcl::TObject*) {
    // The list is taken once and used for both the empty check and the collecting of the picks, so
    // the two cover exactly the same edits.
    const std::vector<TLMDEdit*> edits = VisiblePickEdits(WheelsFirstTag, WheelsFirstTag + WheelsPickEdits - 1);
    for (TLMDEdit* edit : edits) {
        if (!edit->GetText().empty()) continue;
        rtl::ShowUserMessage("Empty!", "Some numbers is empty, Please input in it!", rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Information);
        if (edit->CanFocus()) edit->SetFocus();
        return;
    }
    if (Ticket_ComboText(jzComboBox).empty()) {
        rtl::ShowUserMessage("Formula!", "Please select formula!", rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Information);
        return;
    }
    const std::string file = LotteryDir + WheelsTicketsFile;
    db::TTable& wheel = *DaModule->whTable;
    const bool written = RunTicketCommand([&] {
        // Opening the wheel is the first step inside the command: if it fails, neither the picks
        // nor the ticket file have been touched. WheelName was set when the formula or the count
        // was last chosen.
        wheel.Close();
        wheel.TableName = WheelName;
        wheel.Open();
        PickedNumbers.Clear();
        // Not sorted, so slot p belongs to the p-th edit in the list and the wheel's positions
        // follow the user's own order.
        for (TLMDEdit* edit : edits) PickedNumbers.Add(edit->GetText());
        Ticket_SetWorking(TicketWorkingText);
        FillNumberLabels(PickedNumbers, std::min(MaxNumber, NumberLabelSlots));
        Ticket_ReplacePage(
            ftDBGridEh, DaModule->ftDataSource, ftGauge, file, *DaModule->ftTable, WheelsTicketsTable,
            [&] { WriteWheelTickets(PickCount, NumberLabels, PickedNumbers.Count(), file, wheel, WheelName); });
    });
    // Done after success and refusal alike, so no choice of formula finds the wheel table still
    // open under the old name.
    wheel.Close();
    if (!written) {
        // A refusal changed nothing: the tickets written before stay shown.
        OpenWheelsTable();
        return;
    }
    count2Label->SetCaption("Tickets Count : " + Ticket_CountText(*DaModule->ftTable));
    if (ftDBGridEh->CanFocus()) ftDBGridEh->SetFocus();
    // Sorting comes last, after the page has been replaced: the grid's table keeps the order in
    // which the wheel was written, and only the text file is put in order.
    LMDTextButton7->Click();
}

void TfrmTicket::LMDTextButton7Click(vcl::TObject*) {
    RunTicketCommand([&] {
        Ticket_SetWorking(TicketWorkingText);
        db::TQuery& table = *DaModule->ftTable;
        // Remembers the state so that a table that was closed is not opened by a sort. Closing it
        // first keeps it out of use while the file is rewritten.
        const bool open = table.Active();
        table.Close();
        try {
            SortTicketFile(LotteryDir + WheelsTicketsFile);
        } catch (...) {
            // Opened again before the exception goes on to RunTicketCommand, so the grid has its
            // rows back when the failure is dealt with.
            if (open) table.Open();
            throw;
        }
        if (open) table.Open();
    });
}

void TfrmTicket::LMDTextButton12Click(vcl::TObject*) {
    const std::string file = LotteryDir + RandomTicketsFile;
    const bool done = RunTicketCommand([&] {
        Ticket_SetWorking(TicketWorkingText);
        // The writer sorts the page's own file in place, so that file is both the input and the
        // result of this command.
        Ticket_ReplacePage(stDBGridEh, DaModule->stDataSource, stGauge, file, *DaModule->stTable, RandomTicketsTable,
                           [&] { SortTicketFile(file); });
    });
    // After a refusal the caption keeps the count that was shown before.
    if (done) stLabel->SetCaption("Tickets Count: " + Ticket_CountText(*DaModule->stTable));
}

// ---- the Filters page ------------------------------------------------------------------------------------------

void TfrmTicket::FilterTabSheetShow(vcl::TObject*) {
    // A step that fails ends the show there and says nothing.
    try {
        // 1. The position boxes for the page's ticket file.
        SetFilterPositionBoxes();
        // 2-3. The page's table and count; "Cancel" waits for a filtering run.
        if (OpenTicketTable(*DaModule->filterTable, FiltersTicketsTable, LotteryDir + FiltersTicketsFile, PickCount))
            filterLabel->SetCaption("Tickets Count: " + Ticket_CountText(*DaModule->filterTable));
        LMDTextButton18->SetEnabled(false);
        // 4-6. The condition edits shown again (the Generate count hides them), the panel from its file, the count.
        for (int i = 0; i < ComponentCount(); ++i)
            if (Ticket_IsPickEdit(Components(i)) && Components(i)->Tag >= FirstFilterTag &&
                Components(i)->Tag < FirstFilterTag + FilterCount)
                static_cast<TLMDEdit*>(Components(i))->SetVisible(true);
        rcEdit->SetVisible(true);
        FilterPanelState panel;
        LoadFilterPanel(panel, LotteryDir + FiltersIniFile);
        SetFilterPanel(panel);
        // Comes after SetFilterPanel because it counts the ticked boxes, which the kept panel has
        // just set.
        LMDCheckBox1Click();
        // 7-9. The bonus item, the permitted failures, the focus.
        AddSpecialNumber1->SetEnabled(BonusCount != 0);
        if (rcCheckBox->Checked()) rcEdit->SetEnabled(true);
        if (FilterDBGridEh->CanFocus()) FilterDBGridEh->SetFocus();
        // 10. The range query again.
        if (frmMain) frmMain->qhfrComboBoxChange();
    } catch (const std::exception&) {
    }
}

void TfrmTicket::LMDCheckBox1Click(vcl::TObject*) {
    // Counts all the boxes afresh instead of adding or subtracting one, so the caption is right
    // whichever box was clicked and also when FilterTabSheetShow calls this with no click at all.
    // A filter without a box is passed over.
    int ticked = 0;
    for (int k = 1; k <= FilterCount; ++k)
        if (TLMDCheckBox* box = FilterCheckBox(k); box && box->Checked()) ++ticked;
    LMDLabel32->SetCaption(SelectedFilterCaption(ticked));
}

void TfrmTicket::rcCheckBoxClick(vcl::TObject*) {
    // Enabling comes first because a disabled edit cannot take the focus.
    rcEdit->SetEnabled(rcCheckBox->Checked());
    if (rcCheckBox->Checked() && rcEdit->CanFocus()) rcEdit->SetFocus();
}

// ---- Save As ----------------------------------------------------------------------------------------------------

void TfrmTicket::SaveTicketPage(const char* PageFile, db::TQuery& PageTickets) {
    SaveDialog->InitialDir = LotteryDir;
    // Cancelling the dialog ends here, before the page's query is closed or a file is touched.
    if (!SaveDialog->Execute()) return;
    // The result is not needed: SaveTicketsAs shows its own message on failure and puts the query
    // back as it was.
    SaveTicketsAs(LotteryDir, PageFile, SaveDialog->FileName, PageTickets);
}

void TfrmTicket::LMDTextButton13Click(vcl::TObject*) {
    SaveTicketPage(CustomTicketsFile, *DaModule->ctTable);
}
void TfrmTicket::LMDTextButton14Click(vcl::TObject*) {
    SaveTicketPage(WheelsTicketsFile, *DaModule->ftTable);
}
void TfrmTicket::LMDTextButton15Click(vcl::TObject*) {
    SaveTicketPage(RandomTicketsFile, *DaModule->stTable);
}

// ---- the number picker ------------------------------------------------------------------------------------------

void TfrmTicket::OpenPicker(int Page) {
    const bool generate = Page == TicketGeneratePage;
    const int first = generate ? 1 : WheelsFirstTag;
    const int n = Ticket_ComboNumber(generate ? seComboBox : ftComboBox);
    std::vector<std::string> texts;
    // Goes by Tag so that the texts reach the picker in the order of the edits, whatever the
    // component order. For the Wheels page with a count of 16 this reads Tags 51 to 66.
    for (int tag = first; tag < first + n; ++tag)
        for (int i = 0; i < ComponentCount(); ++i)
            if (Ticket_IsPickEdit(Components(i)) && Components(i)->Tag == tag)
                texts.push_back(static_cast<TLMDEdit*>(Components(i))->GetText());
    const std::string text = CollectPickedText(texts);
    // The smart pointer destroys the picker when this method returns, after the modal run. The
    // caption and the memo are therefore filled in before ShowModal.
    vcl::TObjectPtr<TfrmSelNumbers> picker(vcl::New<TfrmSelNumbers>(this));
    frmSelNumbers = picker.get();
    picker->LMDLabel30->SetCaption(PickPanelLabel(generate ? GeneratePage : WheelsPage, text));
    picker->winngsMemo->SetText(text);
    picker->ShowModal();
}

void TfrmTicket::LMDTextButton19Click(vcl::TObject*) {
    OpenPicker(TicketGeneratePage);
}
void TfrmTicket::LMDTextButton23Click(vcl::TObject*) {
    OpenPicker(TicketWheelsPage);
}

void TfrmTicket::editPopupMenuPopup(vcl::TObject*) {
    // Decided at each opening because the menu serves several pages: the Check Winning page takes
    // no bonus numbers, and the other pages offer the item only when the game has them.
    AddSpecialNumber1->SetEnabled(ActivePageIndex() != TicketCheckWinningPage && BonusCount != 0);
}

// ---- the main window's hooks ------------------------------------------------------------------------------------

void RegisterTicketWindow() {
    // These three hooks pass the window as a plain TForm, so code using them needs no knowledge of
    // TfrmTicket.
    TicketWindow.Create = [](vcl::TComponent* Owner) -> vcl::TForm* { return vcl::New<TfrmTicket>(Owner); };
    TicketWindow.SelectPage = [](vcl::TForm* Window, int Page) {
        // The cast gives null for a null pointer or a form of another class; the page request is
        // then ignored, and PageIndex below answers -1.
        if (auto* w = dynamic_cast<TfrmTicket*>(Window)) w->SetActivePageIndex(Page);
    };
    TicketWindow.PageIndex = [](vcl::TForm* Window) {
        const auto* w = dynamic_cast<TfrmTicket*>(Window);
        return w ? w->ActivePageIndex() : -1;
    };
}
