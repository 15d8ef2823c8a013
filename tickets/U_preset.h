// The print layout dialog's window TF_preset (its description: U_preset.form), "Print to paper": tickets a row, rows
// a group, a title and the print date; "Preview(&P)" opens the laid-out "print.txt" with the desktop's opener and
// "Print(&W)" prints it as monospaced text on the chosen printer (a printer of the desktop, or a PDF file). The
// layout itself is the engine's (PrintLayout.h). A fresh dialog for every use, so it always starts from its defaults.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tickets/PrintLayout.h"

#include <cstdint>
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
    // otherwise "print.txt" built and printed, a print of more than LargePrintPages pages only when the user says so.
    // The dialog stays open.
    void BitBtn1Click(vcl::TObject* Sender = nullptr);
    // "Preview(&P)": "print.txt" built and shown in the desktop's text viewer, more than LargePrintPages pages only
    // when the user says so. The dialog stays open.
    void BitBtn4Click(vcl::TObject* Sender = nullptr);
    // "Close(&C)".
    void BitBtn2Click(vcl::TObject* Sender = nullptr);

    // The settings as the dialog shows them.
    TPrintLayout Layout() const;
};

extern TF_preset* F_preset;

// How monospaced text fills the program's printer's pages: half-inch margins, a 10-point font made smaller when the
// widest line would not fit the page's width, the lines a page, and the pages Lines lines fill. Without an installed
// printer, pages of 60 lines.
struct TTextPrintPages {
    int FontSize = 10;
    int Margin = 0;
    int LineHeight = 1;
    int LinesPerPage = 1;
    int64_t Pages = 0;
};
TTextPrintPages MeasureTextPrint(const std::vector<std::string>& widest, int64_t lines);
TTextPrintPages MeasureTextPrint(const TPrintFileSummary& summary);
// Prints the text file FileName, read line by line, on the program's printer as Pages measured it. Title names the
// job. Printer errors (vcl::EPrinter) pass on with the document dropped.
void PrintTextFile(const std::string& fileName, const std::string& title, const TTextPrintPages& pages);
// The same for lines held in memory.
void PrintTextLines(const std::vector<std::string>& lines, const std::string& title);
