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

#include <algorithm>
#include <string_view>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketState.h"
#include "tickets/U_NumberLabels.h"

namespace {

// The words of a numbers text, in order: the picks it names.
std::vector<std::string> Select_Words(std::string_view text) {
    // Runs of blanks count as one separator, and leading or trailing blanks make no empty word: "
    // 03  12 " gives "03" and "12".
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        // The last word may have no blank after it; find then gives npos, which min turns into the
        // end of the text.
        const size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

} // namespace

// An edit is split into words too, so one holding several picks adds each of them: "03", "" and
// "12 40" give "03 12 40 ".
std::string CollectPickedText(const std::vector<std::string>& editTexts) {
    // An empty edit adds nothing: a gap between picks must not shift the picks after it.
    std::string text;
    for (const auto& edit : editTexts)
        for (const std::string& word : Select_Words(edit)) text += word + " ";
    return text;
}

// Counts words and not distinct or valid numbers, the same count that "Ok" later takes from the
// memo.
std::string PickPanelLabel(int page, const std::string& text) {
    const std::string count = rtl::IntToStr(static_cast<int>(Select_Words(text).size()));
    return (page == GeneratePage ? "Picked " : "Selected ") + count + " Numbers.";
}

// Only enabled_ needs filling; picked_ is already all false from its initializer.
TNumberPicker::TNumberPicker(std::string text, std::string label)
    : winngsMemo(std::move(text)), LMDLabel30(std::move(label)) {
    enabled_.fill(true);
}

// Only clears enabled_ and never sets it again, so it expects a newly made picker. The memo is
// left as it is: words that match no enabled button stay in the text, and count for "Ok", until a
// click rebuilds it.
void TNumberPicker::FormShow(int maxNumber) {
    const std::vector<std::string> words = Select_Words(winngsMemo);
    for (int number = 1; number <= PickerButtons; ++number) {
        const size_t b = static_cast<size_t>(number - 1);
        // With a maximum of 49, buttons 50 to 60 are disabled and their picked_ stays false.
        if (number > maxNumber) {
            enabled_[b] = false;
            continue;
        }
        picked_[b] = std::find(words.begin(), words.end(), NumberLabelOf(number)) != words.end();
    }
}

void TNumberPicker::LMDTextButton1Click(int number) {
    // The range test must come first, since Enabled and Picked index their arrays with number - 1
    // unchecked.
    if (number < 1 || number > PickerButtons || !Enabled(number)) return;
    picked_[static_cast<size_t>(number - 1)] = !Picked(number);
    // The text is rebuilt from the flags instead of edited, which keeps it ascending and free of
    // duplicates whatever the memo held before.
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

// Works from the memo's text and not from picked_, so the words go out as they stand, in their
// order. It changes nothing in the picker, which lets the user go on after a refusal.
TPickedNumbers TNumberPicker::LMDTextButton61Click(int page) const {
    TPickedNumbers result;
    std::vector<std::string> words = Select_Words(winngsMemo);
    result.Count = static_cast<int>(words.size());
    // The picks go into the page's own edits only: more than it has would fill the next page's.
    const int pageEdits = page == GeneratePage ? GeneratePickEdits : WheelsPickEdits;
    if (result.Count > pageEdits)
        throw rtl::EUserMessage(rtl::UserMessage{
            "Error!",
            rtl::Format("This page takes at most %d numbers, and %d are picked. Please take some back!", pageEdits,
                        result.Count),
            rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
    // Generate: the first Count edits; Wheels: all of them, those past the picks emptied.
    words.resize(static_cast<size_t>(page == GeneratePage ? result.Count : WheelsPickEdits));
    result.EditTexts = std::move(words);
    return result;
}

// ---- the dialog -------------------------------------------------------------------------------------------------

TfrmSelNumbers* frmSelNumbers = nullptr;

TfrmSelNumbers::TfrmSelNumbers(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    vcl::ReadComponentDescription(this, U_select_form, "U_select.form");
}

TfrmSelNumbers::~TfrmSelNumbers() {
    // A dialog that the global no longer points to leaves it untouched.
    if (frmSelNumbers == this) frmSelNumbers = nullptr;
}

void TfrmSelNumbers::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmSelNumbers, Panel, LMDLabel30, winngsMemo, Bevel1, LMDTextButton61, LMDTextButton62);
    VCL_METHODS(p, TfrmSelNumbers, FormShow, LMDTextButton1Click, LMDTextButton61Click, LMDTextButton62Click,
                FormClose);
}

// The class is tested along with the Tag because other components may carry the same Tag, and it
// is what makes the cast valid. Returns nullptr when no button has the number.
TLMDTextButton* TfrmSelNumbers::NumberButton(int Number) const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (Components(i)->ClassNameIs("TLMDTextButton") && Components(i)->Tag == Number)
            return static_cast<TLMDTextButton*>(Components(i));
    return nullptr;
}

// Copies one way, from picker_ to the controls. Each handler that changes picker_ has to call it
// afterwards, or the window shows the old state.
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

// The memo and the label must be filled before the window shows, since the picker starts from
// their contents. A new picker on each show also drops the disabled buttons and picks of an
// earlier one.
void TfrmSelNumbers::FormShow(vcl::TObject*) {
    picker_ = TNumberPicker(winngsMemo->Text(), LMDLabel30->Caption());
    picker_.FormShow(MaxNumber);
    ShowPicker();
}

void TfrmSelNumbers::LMDTextButton1Click(vcl::TObject* Sender) {
    // The button's Tag is its number, so one handler serves all the number buttons. Sender is cast
    // unchecked and must be a component.
    picker_.LMDTextButton1Click(static_cast<vcl::TComponent*>(Sender)->Tag);
    ShowPicker();
}

// With an owner that is not a ticket window nothing is written and the picker just closes.
void TfrmSelNumbers::LMDTextButton61Click(vcl::TObject*) {
    auto* window = dynamic_cast<TfrmTicket*>(Owner());
    if (window) {
        const bool generate = window->ActivePageIndex() == TicketGeneratePage;
        TPickedNumbers picked;
        try {
            // Asked before anything in the ticket window is touched, so a refusal leaves the page
            // as it was.
            picked = picker_.LMDTextButton61Click(generate ? GeneratePage : WheelsPage);
        } catch (const rtl::EUserMessage& e) {
            rtl::ShowUserMessage(e.Msg); // the picker stays open with the picks
            return;
        }
        TLMDComboBox* combo = generate ? window->seComboBox : window->ftComboBox;
        // IndexOf gives -1 for a count the combo does not offer, which leaves it with no entry
        // chosen.
        combo->SetItemIndex(combo->Items()->IndexOf(rtl::IntToStr(picked.Count)));
        if (generate)
            window->seComboBoxChange();
        else
            window->ftComboBoxChange();
        // The edits are filled after the change handler has run, so the picks have the last word
        // on their texts. Pick i goes to the edit with Tag first + i: on the Generate page the
        // third pick (i = 2) goes to Tag 3.
        const int first = generate ? 1 : WheelsFirstTag;
        for (int i = 0; i < static_cast<int>(picked.EditTexts.size()); ++i)
            for (int c = 0; c < window->ComponentCount(); ++c)
                if (window->Components(c)->ClassNameIs("TLMDEdit") && window->Components(c)->Tag == first + i)
                    static_cast<TLMDEdit*>(window->Components(c))->SetText(picked.EditTexts[static_cast<size_t>(i)]);
    }
    Close();
}

// The clicks have changed only picker_ and this window, so closing is enough to discard them.
void TfrmSelNumbers::LMDTextButton62Click(vcl::TObject*) {
    Close();
}

// Leaves Action with the value it came with.
void TfrmSelNumbers::FormClose(vcl::TObject*, vcl::TCloseAction&) {}
