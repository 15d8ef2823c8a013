// The printer object (Printer()): the printers the desktop knows, the one chosen, and a document printed page by
// page through a canvas, over the window layer's printing (platform/wm/Printing.h).
//
//     Printer()->BeginDoc();                       // the first page begins
//     Printer()->Canvas()->Font()->SetSize(10);    // sizes are the printer's points
//     ... draw on Printer()->Canvas() within PageWidth() x PageHeight() ...
//     Printer()->NewPage();                        // the next page
//     Printer()->EndDoc();                         // the printer prints it; or Abort(): nothing is printed
//
// Failures are EPrinter errors, never a document reported printed that was not: beginning a document the printer
// refuses, a page it refuses, an end it refuses. After Abort the document is over: an EndDoc that follows does
// nothing, so that a handler that aborts on an error and ends the document passes the original error on.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

#include <memory>
#include <string>

namespace vcl {

class EPrinter : public rtl::Exception {
    using rtl::Exception::Exception;
};

namespace msg {
inline constexpr const char* SPrinting = "Printing in progress";
inline constexpr const char* SNotPrinting = "Printer is not currently printing";
inline constexpr const char* SPrinterIndexError = "Printer index out of range";
inline constexpr const char* SNoDefaultPrinter = "There is no default printer currently selected";
inline constexpr const char* SCannotBeginDoc = "The printer cannot begin the document";
inline constexpr const char* SPrintFailed = "The printer did not take the document";
} // namespace msg

class TPrinter : public TObject {
    VCL_CLASS(TPrinter, TObject)
public:
    TPrinter();
    ~TPrinter() override;

    // The names of the printers the desktop knows (read when first asked; Refresh reads them again).
    rtl::TStrings* Printers();
    void Refresh();
    // The printer used: an index into Printers, the default printer's while none was chosen (-1 without printers).
    // Setting -1 goes back to the default printer; another index outside the list raises SPrinterIndexError;
    // changing it while printing raises SPrinting.
    int PrinterIndex();
    void SetPrinterIndex(int Value);

    // The job's name as the printer queue shows it.
    std::string Title;

    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Drops the document: nothing of it is printed.
    void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    // The page being drawn, from 1.
    int PageNumber() const { return pageNumber_; }

    // The canvas on the printer's page; its font counts sizes in the printer's resolution.
    TCanvas* Canvas();
    // The printable area in the printer's pixels.
    int PageWidth();
    int PageHeight();
    gdi::HDC Handle();

private:
    void CheckPrinting(bool Value) const;
    std::string PrinterName();
    void FreeDC();

    std::unique_ptr<rtl::TStringList> printers_;
    int printerIndex_ = -1; // -1: the default printer
    gdi::HDC dc_ = nullptr;
    std::unique_ptr<TCanvas> canvas_;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
};

// The program's printer object (made on first use).
TPrinter* Printer();
// Replaces it (the old one is freed; nullptr: a new one is made on next use); returns the new one.
TPrinter* SetPrinter(TPrinter* NewPrinter);

} // namespace vcl
