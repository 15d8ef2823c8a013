// The print layout dialog's window (see U_preset_Form.h).
#include "tickets/U_preset_Form.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Streaming.h"
#include "shell/CurrentGame.h"
#include "shell/Generalunit.h"

#include "U_preset.form.h"

#include <algorithm>

// Runs the print layout dialog and prints the ticket text. The controls are the only store of the
// settings: Layout() reads them afresh on each press of Print or Preview, and the result goes to
// the engine with the folder and the current time. Printing goes through the file the engine
// writes, which is read back, confirmed and handed to PrintTextLines. That function knows nothing
// of the dialog and needs only lines and a job title.
TF_preset* F_preset = nullptr;

TF_preset::TF_preset(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    // The static makes the registration run once, on the first construction, and ahead of the
    // description that is read next.
    static const bool registered =
        (vcl::RegisterClasses<vcl::TGroupBox, vcl::TLabel, vcl::TComboBox, vcl::TCheckBox, vcl::TEdit, vcl::TBitBtn>(),
         true);
    (void)registered;
    vcl::ReadComponentDescription(this, U_preset_form, "U_preset.form");
}

TF_preset::~TF_preset() {
    // Only the dialog the global points to clears it, so destroying an older one leaves a newer
    // one reachable.
    if (F_preset == this) F_preset = nullptr;
}

void TF_preset::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TF_preset, GroupBox1, Label1, ComboBox1, ComboBox2, CheckBox1, CheckBox3, CheckBox4, Edit1, BitBtn1,
               BitBtn2, BitBtn4);
    VCL_METHODS(p, TF_preset, CheckBox1Click, CheckBox4Click, BitBtn1Click, BitBtn4Click, BitBtn2Click);
}

void TF_preset::CheckBox1Click(vcl::TObject*) {
    ComboBox2->SetEnabled(CheckBox1->Checked());
}

void TF_preset::CheckBox4Click(vcl::TObject*) {
    Edit1->SetEnabled(CheckBox4->Checked());
    // The edit is enabled first because a disabled control cannot take the focus, and SetFocus
    // raises an error on a control that cannot be focused.
    if (CheckBox4->Checked() && Edit1->CanFocus()) Edit1->SetFocus();
}

namespace {

// Gives 0 both when nothing is chosen (index -1) and when the chosen entry is not a number, so a
// layout can carry 0.
int PrintDialog_ComboNumber(vcl::TComboBox* combo) {
    const int index = combo->ItemIndex();
    return index >= 0 ? rtl::StrToIntDef(combo->Items()->Strings(index), 0) : 0;
}

} // namespace

TPrintLayout TF_preset::Layout() const {
    TPrintLayout layout;
    layout.TicketsPerRow = PrintDialog_ComboNumber(ComboBox1);
    layout.GroupRows = CheckBox1->Checked();
    layout.RowsPerGroup = PrintDialog_ComboNumber(ComboBox2);
    layout.PrintTitle = CheckBox4->Checked();
    layout.Title = Edit1->Text();
    layout.PrintDateTime = CheckBox3->Checked();
    return layout;
}

// The printer check comes before BuildPrintFile, so without a printer the file is left alone. A
// refusal in ConfirmPrintOf comes after it, so the file has by then been rebuilt.
void TF_preset::BitBtn1Click(vcl::TObject*) {
    if (vcl::Printer()->Printers()->Count() == 0) {
        rtl::ShowUserMessage("Error!", "You have no install printer, please install the printer!",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return;
    }
    BuildPrintFile(LotteryDir, Layout(), rtl::Now());
    rtl::TStringList lines;
    lines.LoadFromFile(LotteryDir + PrintFile);
    if (!ConfirmPrintOf(lines.Count())) return;
    PrintTextLines(lines.ToVector(), "Tickets");
}

void TF_preset::BitBtn4Click(vcl::TObject*) {
    PreviewTickets(LotteryDir, Layout(), rtl::Now());
}

void TF_preset::BitBtn2Click(vcl::TObject*) {
    Close();
}

// Everything after BeginDoc sits in the try, EndDoc included, so an error at any point reaches the
// Abort. An empty list still begins and ends a document, with no text in it.
void PrintTextLines(const std::vector<std::string>& lines, const std::string& title) {
    vcl::TPrinter* printer = vcl::Printer();
    printer->Title = title;
    printer->BeginDoc();
    try {
        vcl::TCanvas* canvas = printer->Canvas();
        StartPrintCanvas(*canvas, "Courier New", 10);
        // A margin of half an inch (the page's width / 17 on letter paper), and a font small enough for the widest
        // line.
        const int margin = printer->PageWidth() / 17;
        // With a page 5100 units wide the margin is 300 and the room 4500.
        const int room = printer->PageWidth() - 2 * margin;
        int widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, canvas->TextWidth(line));
        // Widths are measured at size 10, so the size shrinks in proportion: room 4500 and a
        // widest line of 6000 give 7.5, cut to 7. It never goes below 4.
        if (widest > room) canvas->Font()->SetSize(std::max(4, 10 * room / widest));
        // Measured after the font is final, since a smaller font has lower lines.
        const int lineHeight = std::max(1, canvas->TextHeight("Wg"));
        int y = margin;
        for (const std::string& line : lines) {
            // Breaks before a line that would enter the bottom margin. With a height of 6600, a
            // margin of 300 and lines of 100, a page takes 60 lines.
            if (y + lineHeight > printer->PageHeight() - margin) {
                printer->NewPage();
                y = margin;
            }
            canvas->TextOut(margin, y, line);
            y += lineHeight;
        }
        printer->EndDoc();
    } catch (...) {
        // Abort is called only while a job is open; the error then goes on to the caller.
        if (printer->Printing()) printer->Abort();
        throw;
    }
}
