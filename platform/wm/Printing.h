// Printing: a printer DC draws with the drawing layer into one page surface at a time, of the printer's page size
// and resolution; each finished page goes to the backend's print job, which hands it to the printer or writes it
// into a PDF file.
//
//     HDC dc = CreatePrinterDC("");                  // the default printer
//     StartDoc(dc, DOCINFO{"Graph", ""});            // Output "x.pdf": into that file instead
//     StartPage(dc);  ... draw with dc ...  EndPage(dc);
//     EndDoc(dc);                                    // or AbortDoc(dc): nothing is printed
//     DeletePrinterDC(dc);
//
// GetDeviceCaps answers for the page (HORZRES, VERTRES, LOGPIXELSX ..., TECHNOLOGY DT_RASPRINTER). A failure returns
// SP_ERROR (or null) and leaves the reason in GetLastError; a document left open when its DC goes is aborted.
#pragma once

#include "platform/wm/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace gdi {
class Bitmap;
class DC;
} // namespace gdi

namespace wm {

using HDC = gdi::DC*;

inline constexpr int SP_ERROR = -1;
inline constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr DWORD ERROR_PRINT_CANCELLED = 63;

struct DOCINFO {
    std::string DocName; // the job's name as the printer queue shows it
    std::string Output;  // empty: the printer; otherwise a PDF file written instead
};

// The printers the desktop knows, and the default one (empty when there is none).
std::vector<std::string> EnumPrinters();
std::string GetDefaultPrinter();

// A DC on a printer (empty name: the default printer); null, with ERROR_INVALID_PRINTER_NAME, when there is no such
// printer.
HDC CreatePrinterDC(const std::string& printer);
// Aborts a document still open and frees the DC; false for a DC that is not a printer DC.
bool DeletePrinterDC(HDC dc);
bool IsPrinterDC(HDC dc);

// Starts a document: the job's number (above 0), or SP_ERROR when one is open already or the printer (or the output
// file) cannot take it.
int StartDoc(HDC dc, const DOCINFO& info);
// Starts a page: a blank white page surface is drawn from now on.
int StartPage(HDC dc);
// Sends the page to the job.
int EndPage(HDC dc);
// Ends the document: the printer prints it (or the file is written). A page still open is sent first.
int EndDoc(HDC dc);
// Drops the document: nothing of it is printed (a file begun is removed).
int AbortDoc(HDC dc);

// ---- what a backend provides ---------------------------------------------------------------------------------------

// A printer's page as a printer DC sees it.
struct PrinterPage {
    int Width = 0, Height = 0;           // the printable area, in the printer's pixels
    int DpiX = 0, DpiY = 0;              // pixels an inch
    int PaperWidth = 0, PaperHeight = 0; // the whole sheet, in the same pixels
    int OffsetX = 0, OffsetY = 0;        // where the printable area starts on the sheet
};

// One document being printed. Pages arrive in order; Finish prints it, Abort drops it. A job destroyed without
// either is aborted.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // False when the printer (or the file) refused the page.
    virtual bool AddPage(const gdi::Bitmap& page) = 0;
    virtual bool Finish() = 0;
    virtual void Abort() = 0;
};

} // namespace wm
