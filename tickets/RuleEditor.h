// The rule editors of the filter panel's three advanced filters: "Number Groups" (TfrmNuList, filter 20), "Must
// Contain Numbers" (TfrmMustsel, filter 21) and "Sum (Specify Position )" (TfrmWzhz, filter 22). One design: a memo of
// rule lines, the OR setting with the count of lines that may fail, Save and Cancel, and a help memo. When shown, an
// editor splits the rule text of its filter's edit on the ticket window into the memo and the OR controls; Save joins
// them back into a rule text (numbers/RuleText.h), writes it into that edit and closes; Cancel and the close box
// write nothing. The editors never parse the rule lines: the filtering run reports a malformed one.
//
// This unit is the shared design (TfrmRuleEditor, without a description of its own); each editor is a unit of its
// own beside its description: U_NumberList, U_mustsel and U_wzhz.
#pragma once

#include "platform/vcl/Forms.h"

#include <initializer_list>
#include <string>

namespace vcl {
class TLabel;
class TMemo;
class TPanel;
} // namespace vcl
class TLMDCheckBox;
class TLMDSpinEdit;
class TLMDTextButton;

class TfrmRuleEditor : public vcl::TForm {
    VCL_CLASS(TfrmRuleEditor, vcl::TForm)
public:
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;
    TLMDCheckBox* rcCheckBox = nullptr;       // "Use Logical Condition 'OR'"
    TLMDSpinEdit* rcEdit = nullptr;           // the count of rule lines that may fail
    TLMDTextButton* LMDTextButton1 = nullptr; // "Save"
    TLMDTextButton* LMDTextButton2 = nullptr; // "Cancel"
    vcl::TLabel* CountLabel = nullptr;        // the heading
    vcl::TLabel* Label1 = nullptr;            // "Total lines: N"
    vcl::TMemo* nsLMDMemo = nullptr;          // the rule lines
    vcl::TMemo* Memo1 = nullptr;              // the help text

    // The rule text of the filter's edit into the memo and the OR controls.
    void FormShow(vcl::TObject* Sender = nullptr);
    void LoadSpec(const std::string& RuleText);
    // A click on the OR box: ticked enables the count (1 when it was empty) and focuses it; clear disables it.
    void rcCheckBoxClick(vcl::TObject* Sender = nullptr);
    // Save: a count that is no whole number from 0 to the lines is refused ("Permit wrong: Format error!") and the
    // editor stays open; a memo without rule lines closes without writing.
    void LMDTextButton1Click(vcl::TObject* Sender = nullptr);
    void LMDTextButton2Click(vcl::TObject* Sender = nullptr);
    void nsLMDMemoEnter(vcl::TObject* Sender = nullptr);
    void nsLMDMemoChange(vcl::TObject* Sender = nullptr);

    // The Tag of the ticket window's edit this editor reads and writes (320 to 322).
    int RuleTag() const { return ruleTag_; }

protected:
    TfrmRuleEditor(vcl::TComponent* AOwner, int RuleTag);
    // The help memo's fixed text.
    void SetHelpText(std::initializer_list<const char*> Lines);

private:
    std::string RuleEditText() const;
    void SetRuleEditText(const std::string& Text);
    int ruleTag_;
};

// An Edit button: a new editor owned by Owner, shown modally and freed; its form variable names it meanwhile.
template <class Editor> void OpenRuleEditor(vcl::TComponent* Owner, Editor*& Variable) {
    vcl::TObjectPtr<Editor> editor(vcl::New<Editor>(Owner));
    Variable = editor.get();
    struct Forget {
        Editor*& v;
        ~Forget() { v = nullptr; }
    } forget{Variable};
    editor->ShowModal();
}
