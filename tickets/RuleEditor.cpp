// The rule editors' shared design (see RuleEditor.h).
#include "tickets/RuleEditor.h"

#include "controls/LMDCheckBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDSpinEdit.h"
#include "controls/LMDTextButton.h"
#include "numbers/RuleText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "tickets/U_Ticket.h"

namespace {

void RuleEditor_RegisterClasses() {
    // The static's initialiser runs once per process, so only the first editor constructed
    // registers the classes. The comma expression gives the void call a value to initialise it
    // with.
    static const bool registered =
        (vcl::RegisterClasses<TLMDCheckBox, TLMDSpinEdit, TLMDTextButton, vcl::TPanel, vcl::TLabel, vcl::TMemo>(),
         true);
    (void)registered;
}

} // namespace

TfrmRuleEditor::TfrmRuleEditor(vcl::TComponent* AOwner, int RuleTag) : vcl::TForm(AOwner), ruleTag_(RuleTag) {
    RuleEditor_RegisterClasses();
}

void TfrmRuleEditor::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TfrmRuleEditor, Panel1, Panel2, Panel3, Panel4, Panel5, rcCheckBox, rcEdit, LMDTextButton1,
               LMDTextButton2, CountLabel, Label1, nsLMDMemo, Memo1);
    VCL_METHODS(p, TfrmRuleEditor, FormShow, rcCheckBoxClick, LMDTextButton1Click, LMDTextButton2Click, nsLMDMemoEnter,
                nsLMDMemoChange);
}

std::string TfrmRuleEditor::RuleEditText() const {
    // With no ticket window, or no edit for this tag, the editor opens as if the rule text were
    // empty.
    TLMDEdit* edit = frmTicket ? frmTicket->PickEdit(ruleTag_) : nullptr;
    return edit ? edit->GetText() : std::string();
}

void TfrmRuleEditor::SetRuleEditText(const std::string& Text) {
    // The same two lookups guard the write: if either gives null, the text is dropped without a
    // message.
    if (TLMDEdit* edit = frmTicket ? frmTicket->PickEdit(ruleTag_) : nullptr) edit->SetText(Text);
}

void TfrmRuleEditor::FormShow(vcl::TObject*) {
    LoadSpec(RuleEditText());
    if (nsLMDMemo->CanFocus()) nsLMDMemo->SetFocus();
}

void TfrmRuleEditor::LoadSpec(const std::string& RuleText) {
    // The leading :: picks the free function; the bare name would find this member first.
    const RuleEditorState state = ::LoadSpec(std::string_view(RuleText));
    rcCheckBox->SetChecked(state.OrChecked);
    rcEdit->SetEnabled(state.PermitEnabled);
    // A rule without OR leaves the count empty, so that ticking OR offers 1.
    rcEdit->SetText(state.PermitText ? *state.PermitText : std::string());
    // Lines are appended, not replaced, so a second load into the same editor would list them
    // twice. OpenRuleEditor makes a new editor for each showing.
    for (const std::string& line : state.Lines) nsLMDMemo->Lines()->Add(line);
    nsLMDMemoChange();
}

void TfrmRuleEditor::rcCheckBoxClick(vcl::TObject*) {
    if (!rcCheckBox->Checked()) {
        // The text is kept, so unticking and ticking again brings back a typed 3 rather than 1.
        rcEdit->SetEnabled(false);
        return;
    }
    // Enabling comes before the CanFocus test below, since a disabled control cannot take the
    // focus.
    rcEdit->SetEnabled(true);
    // An empty count is offered 1; a count the user typed stays, 0 included.
    if (rtl::Trim(rcEdit->GetText()).empty()) rcEdit->SetText("1");
    if (rcEdit->CanFocus()) rcEdit->SetFocus();
}

void TfrmRuleEditor::LMDTextButton1Click(vcl::TObject*) {
    std::optional<std::string> text;
    try {
        // Composing finishes before anything is written, so a refused count leaves the ticket
        // window's edit unchanged.
        text = ComposeRuleText(nsLMDMemo->Text(), rcCheckBox->Checked(), rcEdit->GetText());
    } catch (const rtl::EUserMessage& e) {
        rtl::ShowUserMessage(e.Msg);
        return;
    }
    // An absent result differs from an empty string: it skips the write, and the old rule stays.
    if (text) SetRuleEditText(*text);
    Close();
}

void TfrmRuleEditor::LMDTextButton2Click(vcl::TObject*) {
    Close();
}

void TfrmRuleEditor::nsLMDMemoEnter(vcl::TObject*) {
    nsLMDMemoChange();
}

void TfrmRuleEditor::nsLMDMemoChange(vcl::TObject*) {
    Label1->SetCaption("Total lines: " + rtl::IntToStr(nsLMDMemo->Lines()->Count()));
}

void TfrmRuleEditor::SetHelpText(std::initializer_list<const char*> Lines) {
    Memo1->Lines()->Clear();
    for (const char* line : Lines) Memo1->Lines()->Add(line);
}
