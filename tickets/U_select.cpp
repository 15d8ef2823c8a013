// The number picker: its logic and its dialog (see U_select.h).
#include "tickets/U_select.h"

#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDLabel.h"
#include "controls/LMDTextButton.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "shell/CurrentGame.h"
#include "tickets/U_Ticket.h"

#include "U_select.form.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketState.h"
#include "tickets/U_NumberLabels.h"

std::string CollectPickedText(const std::vector<std::string>& editTexts) {
    std::string text;
    for (const auto& edit : editTexts) text += edit + " ";
    return text;
}

std::string PickPanelLabel(int page, const std::string& text) {
    // The numbers there are: the blanks of empty edits count for nothing.
    int picks = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++picks;
    const std::string count = rtl::IntToStr(picks);
    return (page == GeneratePage ? "Picked " : "Selected ") + count + " Numbers.";
}

TNumberPicker::TNumberPicker(std::string text, std::string label)
    : winngsMemo(std::move(text)), LMDLabel30(std::move(label)) {
    enabled_.fill(true);
}

void TNumberPicker::FormShow(int maxNumber) {
    const size_t pieces = winngsMemo.size() / 3;
    for (int number = 1; number <= PickerButtons; ++number) {
        const size_t b = static_cast<size_t>(number - 1);
        if (number > maxNumber) {
            enabled_[b] = false;
            continue;
        }
        const std::string caption = NumberLabelOf(number);
        for (size_t p = 0; p < pieces; ++p)
            if (winngsMemo.compare(3 * p, 2, caption) == 0) picked_[b] = true;
    }
}

void TNumberPicker::LMDTextButton1Click(int number) {
    if (number < 1 || number > PickerButtons || !Enabled(number)) return;
    picked_[static_cast<size_t>(number - 1)] = !Picked(number);
    std::string text;
    int count = 0;
    for (int n = 1; n <= PickerButtons; ++n) {
        if (!Enabled(n) || !Picked(n)) continue;
        text += std::string(NumberLabelOf(n)) + " ";
        ++count;
    }
    winngsMemo = text;
    LMDLabel30 = "Picked " + rtl::IntToStr(count) + " Numbers.";
}

TPickedNumbers TNumberPicker::LMDTextButton61Click(int page) const {
    TPickedNumbers result;
    result.Count = static_cast<int>((rtl::Trim(winngsMemo).size() + 1) / 3);
    std::string rest = winngsMemo;
    auto next = [&] {
        std::string piece = rest.substr(0, 3);
        rest.erase(0, 3);
        return piece.substr(0, 2);
    };
    // The picks go into the page's own edits only: more than it has would fill the next page's.
    const int pageEdits = page == GeneratePage ? GeneratePickEdits : WheelsPickEdits;
    if (result.Count > pageEdits)
        throw rtl::EUserMessage(rtl::UserMessage{
            "Error!",
            rtl::Format("This page takes at most %d numbers, and %d are picked. Please take some back!", pageEdits,
                        result.Count),
            rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
    const int edits = page == GeneratePage ? result.Count : WheelsPickEdits;
    for (int i = 0; i < edits; ++i) result.EditTexts.push_back(next());
    return result;
}

// ---- the dialog -------------------------------------------------------------------------------------------------

TfrmSelNumbers* frmSelNumbers = nullptr;

TfrmSelNumbers::TfrmSelNumbers(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_select_form, "U_select.form");
}

TfrmSelNumbers::~TfrmSelNumbers() {
    if (frmSelNumbers == this) frmSelNumbers = nullptr;
}

void TfrmSelNumbers::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmSelNumbers, Panel, LMDLabel30, winngsMemo, Bevel1, LMDTextButton61, LMDTextButton62);
    VCL_METHODS(p, TfrmSelNumbers, FormShow, LMDTextButton1Click, LMDTextButton61Click, LMDTextButton62Click,
                FormClose);
}

TLMDTextButton* TfrmSelNumbers::NumberButton(int Number) const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (Components(i)->ClassNameIs("TLMDTextButton") && Components(i)->Tag == Number)
            return static_cast<TLMDTextButton*>(Components(i));
    return nullptr;
}

void TfrmSelNumbers::ShowPicker() {
    for (int number = 1; number <= PickerButtons; ++number) {
        TLMDTextButton* button = NumberButton(number);
        if (!button) continue;
        button->SetEnabled(picker_.Enabled(number));
        button->SetColor(picker_.Enabled(number) && picker_.Picked(number) ? gdi::clGreen : gdi::clBtnFace);
    }
    winngsMemo->SetText(picker_.winngsMemo);
    LMDLabel30->SetCaption(picker_.LMDLabel30);
}

void TfrmSelNumbers::FormShow(vcl::TObject*) {
    picker_ = TNumberPicker(winngsMemo->Text(), LMDLabel30->Caption());
    picker_.FormShow(MaxNumber);
    ShowPicker();
}

void TfrmSelNumbers::LMDTextButton1Click(vcl::TObject* Sender) {
    picker_.LMDTextButton1Click(static_cast<vcl::TComponent*>(Sender)->Tag);
    ShowPicker();
}

void TfrmSelNumbers::LMDTextButton61Click(vcl::TObject*) {
    auto* window = dynamic_cast<TfrmTicket*>(Owner());
    if (window) {
        const bool generate = window->ActivePageIndex() == TicketGeneratePage;
        TPickedNumbers picked;
        try {
            picked = picker_.LMDTextButton61Click(generate ? GeneratePage : WheelsPage);
        } catch (const rtl::EUserMessage& e) {
            rtl::ShowUserMessage(e.Msg); // the picker stays open with the picks
            return;
        }
        TLMDComboBox* combo = generate ? window->seComboBox : window->ftComboBox;
        combo->SetItemIndex(combo->Items()->IndexOf(rtl::IntToStr(picked.Count)));
        if (generate)
            window->seComboBoxChange();
        else
            window->ftComboBoxChange();
        const int first = generate ? 1 : WheelsFirstTag;
        for (int i = 0; i < static_cast<int>(picked.EditTexts.size()); ++i)
            for (int c = 0; c < window->ComponentCount(); ++c)
                if (window->Components(c)->ClassNameIs("TLMDEdit") && window->Components(c)->Tag == first + i)
                    static_cast<TLMDEdit*>(window->Components(c))->SetText(picked.EditTexts[static_cast<size_t>(i)]);
    }
    Close();
}

void TfrmSelNumbers::LMDTextButton62Click(vcl::TObject*) {
    Close();
}

void TfrmSelNumbers::FormClose(vcl::TObject*, vcl::TCloseAction&) {}
