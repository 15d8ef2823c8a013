// The print layout dialog's window TF_preset (its description: U_preset.form), "Print to paper": tickets a row, rows
// a group, a title and the print date; "Preview(&P)" opens the laid-out "print.txt" with the desktop's opener and
// "Print(&W)" prints it as monospaced text on the chosen printer (a printer of the desktop, or a PDF file). The
// layout itself is the engine's (U_preset.h). A fresh dialog for every use, so it always starts from its defaults.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tickets/U_preset.h"

#include <string>
#include <vector>

class TF_preset : public vcl::TForm {
    VCL_CLASS(TF_preset, vcl::TForm)
public:
    explicit TF_preset(vcl::TComponent* AOwner);
    ~TF_preset() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
    vcl::TCheckBox *CheckBox1 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TBitBtn *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn4 = nullptr;

    // "Line Group:" enables the rows a group; "Print Title:" enables the title and gives it the focus.
    void CheckBox1Click(vcl::TObject* Sender = nullptr);
    void CheckBox4Click(vcl::TObject* Sender = nullptr);
    // "Print(&W)": without a printer "You have no install printer, please install the printer!" and nothing written;
    // otherwise "print.txt" built and printed. The dialog stays open.
    void BitBtn1Click(vcl::TObject* Sender = nullptr);
    // "Preview(&P)": "print.txt" built and opened with the desktop's opener. The dialog stays open.
    void BitBtn4Click(vcl::TObject* Sender = nullptr);
    // "Close(&C)".
    void BitBtn2Click(vcl::TObject* Sender = nullptr);

    // The settings as the dialog shows them.
    TPrintLayout Layout() const;
};

extern TF_preset* F_preset;

// Prints Lines as monospaced text on the program's printer, page after page under a margin, the font made smaller
// when the longest line would not fit the page's width. Title names the job. Printer errors (vcl::EPrinter) pass on
// with the document dropped.
void PrintTextLines(const std::vector<std::string>& lines, const std::string& title);
