// The print layout dialog's window (see U_preset.h).
#include "tickets/U_preset.h"

#include "platform/gdi/Dc.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Streaming.h"
#include "shell/CurrentGame.h"
#include "shell/Generalunit.h"

#include "U_preset.form.h"

#include <algorithm>
#include <functional>

// Collects a print layout and sends the laid-out tickets to the printer or to a preview. Both
// buttons follow one path: Layout reads the controls, the print file is summarised,
// MeasureTextPrint turns the summary into pages, and the user may decline a large job before the
// file is built. Printing then needs the same TTextPrintPages that was measured, since
// TextPrint_Print takes its font size, margin and lines a page from it. Lines held in memory go
// through the same measuring and printing without the dialog.
TF_preset* F_preset = nullptr;

TF_preset::TF_preset(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    static const bool registered =
        (vcl::RegisterClasses<vcl::TGroupBox, vcl::TLabel, vcl::TComboBox, vcl::TCheckBox, vcl::TEdit, vcl::TBitBtn>(),
         true);
    (void)registered;
    vcl::ReadComponentDescription(this, U_preset_form, "U_preset.form");
}

TF_preset::~TF_preset() {
    // The ticket window points F_preset at a fresh dialog for each use and destroys it afterwards;
    // this clears the pointer unless it already names another dialog.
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
    if (CheckBox4->Checked() && Edit1->CanFocus()) Edit1->SetFocus();
}

namespace {

// Gives 0 when nothing is selected or the selected text is not a number.
int PrintDialog_ComboNumber(vcl::TComboBox* combo) {
    const int index = combo->ItemIndex();
    return index >= 0 ? rtl::StrToIntDef(combo->Items()->Strings(index), 0) : 0;
}

} // namespace

TPrintLayout TF_preset::Layout() const {
    TPrintLayout layout;
    layout.TicketsPerRow = PrintDialog_ComboNumber(ComboBox1);
    layout.GroupRows = CheckBox1->Checked();
    // Read even while the combo box is disabled; GroupRows carries whether grouping is wanted.
    layout.RowsPerGroup = PrintDialog_ComboNumber(ComboBox2);
    layout.PrintTitle = CheckBox4->Checked();
    layout.Title = Edit1->Text();
    layout.PrintDateTime = CheckBox3->Checked();
    return layout;
}

void TF_preset::BitBtn1Click(vcl::TObject*) {
    if (vcl::Printer()->Printers()->Count() == 0) {
        rtl::ShowUserMessage("Error!", "You have no install printer, please install the printer!",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return;
    }
    const TPrintLayout layout = Layout();
    // One time serves both the summary and the build, so a printed date and time is the same in
    // the text measured and the text printed.
    const rtl::TDateTime now = rtl::Now();
    const TPrintFileSummary summary = SummarisePrintFile(LotteryDir, layout, now);
    const TTextPrintPages pages = MeasureTextPrint(summary);
    // Asked before BuildPrintFile, so a declined job stops before the print file is built.
    if (!ConfirmLargePrint(pages.Pages, TPrintUse::Print)) return;
    BuildPrintFile(LotteryDir, layout, now);
    PrintTextFile(LotteryDir + PrintFile, "Tickets", pages);
}

void TF_preset::BitBtn4Click(vcl::TObject*) {
    const TPrintLayout layout = Layout();
    const rtl::TDateTime now = rtl::Now();
    const TPrintFileSummary summary = SummarisePrintFile(LotteryDir, layout, now);
    // No printer is needed here: without one, MeasureTextPrint counts pages of a fixed number of
    // lines.
    if (!ConfirmLargePrint(MeasureTextPrint(summary).Pages, TPrintUse::Preview)) return;
    PreviewTickets(LotteryDir, layout, now);
}

void TF_preset::BitBtn2Click(vcl::TObject*) {
    Close();
}

namespace {

constexpr const char* TextPrint_Font = "Courier New";
constexpr int TextPrint_FontSize = 10;

// A page of 10-point lines on letter paper, for counting the pages of a preview where no printer is installed.
constexpr int TextPrint_LinesWithoutPrinter = 60;

// Called after BeginDoc and after each NewPage, so every page is drawn in the measured font size.
void TextPrint_StartCanvas(vcl::TPrinter& printer, const TTextPrintPages& pages) {
    vcl::TCanvas& canvas = *printer.Canvas();
    StartPrintCanvas(canvas, TextPrint_Font, pages.FontSize);
}

// Prints the lines ForEachLine hands out, in order, on pages as Pages measured them.
void TextPrint_Print(const std::string& title, const TTextPrintPages& pages,
                     const std::function<void(const std::function<void(std::string_view)>&)>& forEachLine) {
    vcl::TPrinter* printer = vcl::Printer();
    printer->Title = title;
    printer->BeginDoc();
    try {
        TextPrint_StartCanvas(*printer, pages);
        vcl::TCanvas* canvas = printer->Canvas();
        int onPage = 0;
        forEachLine([&](std::string_view line) {
            // A page is started only when another line arrives, so a full last page is not
            // followed by a blank one: 120 lines at 60 a page make two pages.
            if (onPage == pages.LinesPerPage) {
                printer->NewPage();
                TextPrint_StartCanvas(*printer, pages);
                onPage = 0;
            }
            canvas->TextOut(pages.Margin, pages.Margin + onPage * pages.LineHeight, std::string(line));
            ++onPage;
        });
        printer->EndDoc();
    } catch (...) {
        // The failure may come when no document is open, so Abort is called only while one is
        // printing; the exception still reaches the caller.
        if (printer->Printing()) printer->Abort();
        throw;
    }
}

} // namespace

// Only the widest candidates are measured for the font, while the page count comes from the number
// of lines. For a page 5100 dots wide the margin is 300 and the room 4500.
TTextPrintPages MeasureTextPrint(const std::vector<std::string>& widest, int64_t lines) {
    TTextPrintPages pages;
    vcl::TPrinter* printer = vcl::Printer();
    if (printer->Printers()->Count() == 0) {
        pages.LinesPerPage = TextPrint_LinesWithoutPrinter;
    } else {
        // A margin of half an inch (the page's width / 17 on letter paper), and a font small enough for the widest
        // line.
        const int width = printer->PageWidth(), height = printer->PageHeight();
        vcl::TCanvas* canvas = printer->Canvas();
        // Measured on the printer's canvas outside a document: it lets the printer's DC go again afterwards, which
        // the window layer frees when it shuts down.
        struct Release {
            vcl::TPrinter& Printer;
            ~Release() {
                if (!Printer.Printing()) Printer.Canvas()->SetHandle(nullptr);
            }
        } release{*printer};
        StartPrintCanvas(*canvas, TextPrint_Font, TextPrint_FontSize);
        // Ties point sizes to the printer's resolution: 10 points at 600 dots an inch are about 83
        // dots. It must be set before any text is measured.
        canvas->Font()->SetPixelsPerInch(gdi::GetDeviceCaps(printer->Handle(), gdi::LOGPIXELSY));
        pages.Margin = width / 17;
        const int room = width - 2 * pages.Margin;
        int widestWidth = 0;
        for (const std::string& line : widest) widestWidth = std::max(widestWidth, canvas->TextWidth(line));
        if (widestWidth > room) {
            pages.FontSize = std::max(4, TextPrint_FontSize * room / widestWidth);
            canvas->Font()->SetSize(pages.FontSize);
        }
        // Measured after the font size is final. The lower limit of 1 keeps the next division from
        // dividing by zero.
        pages.LineHeight = std::max(1, canvas->TextHeight("Wg"));
        pages.LinesPerPage = std::max(1, (height - 2 * pages.Margin) / pages.LineHeight);
    }
    // Rounds up: at 60 lines a page, 60 lines give 59 / 60 + 1 = 1 page and 61 lines give 2.
    pages.Pages = lines == 0 ? 0 : (lines - 1) / pages.LinesPerPage + 1;
    return pages;
}

TTextPrintPages MeasureTextPrint(const TPrintFileSummary& summary) {
    return MeasureTextPrint(summary.Widest, summary.Lines);
}

// The pages must have been measured for this file's text, since nothing is measured again here.
void PrintTextFile(const std::string& fileName, const std::string& title, const TTextPrintPages& pages) {
    TextPrint_Print(title, pages,
                    [&](const std::function<void(std::string_view)>& f) { ForEachTextLine(fileName, f); });
}

// Every line is offered as a candidate for the widest, so the font is fitted to the whole text.
void PrintTextLines(const std::vector<std::string>& lines, const std::string& title) {
    const TTextPrintPages pages = MeasureTextPrint(lines, static_cast<int64_t>(lines.size()));
    TextPrint_Print(title, pages, [&](const std::function<void(std::string_view)>& f) {
        for (const std::string& line : lines) f(line);
    });
}
