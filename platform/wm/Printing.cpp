// Printer DCs (Printing.h): one page surface per DC, drawn afresh for every page and handed to the backend's job.
#include "platform/wm/Printing.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <map>

namespace wm {

using namespace detail;

namespace {

// Keeps a table of printer DCs, each owning a white 32-bit page bitmap, the DC that draws on it
// and, between StartDoc and EndDoc or AbortDoc, a backend job. Drawing goes to the bitmap; EndPage
// hands it to the job, and StartPage wipes it for the next page. The calls must come as StartDoc,
// then StartPage and EndPage per page, then EndDoc; one out of turn fails with an error code and
// changes nothing.
struct Printing_PrinterDC {
    std::string printer;
    std::unique_ptr<gdi::Bitmap> page;
    // Declared after the page, so it is destroyed before the bitmap it draws on.
    std::unique_ptr<gdi::DC> dc;
    std::unique_ptr<PrintJob> job; // while a document is open
    bool pageOpen = false;
    bool pageRefused = false; // the document cannot be whole any more
    int jobNumber = 0;
};

struct Printing_State {
    std::map<HDC, std::unique_ptr<Printing_PrinterDC>> dcs;
    int nextJob = 1;
};

Printing_State& Printing_Current() {
    static Printing_State state;
    return state;
}

// Sets the last error itself when the handle is unknown, so callers just return their failure
// value.
Printing_PrinterDC* Printing_Find(HDC dc) {
    auto it = Printing_Current().dcs.find(dc);
    if (it != Printing_Current().dcs.end()) return it->second.get();
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

int Printing_Fail(DWORD error) {
    SetLastError(error);
    return SP_ERROR;
}

// Pages larger than this (in pixels a side) are not made: a printer that reports an absurd resolution gets an
// error rather than a surface of gigabytes.
constexpr int Printing_MaxPageSide = 16384;

} // namespace

namespace detail {

// Open jobs are aborted before their records go; every printer HDC is invalid afterwards. Job
// numbering carries on.
void ResetPrinting() {
    for (auto& [dc, p] : Printing_Current().dcs)
        if (p->job) p->job->Abort();
    Printing_Current().dcs.clear();
}

} // namespace detail

std::vector<std::string> EnumPrinters() {
    return B().Printers();
}

std::string GetDefaultPrinter() {
    return B().DefaultPrinter();
}

HDC CreatePrinterDC(const std::string& printer) {
    Backend& b = B();
    const std::string name = printer.empty() ? b.DefaultPrinter() : printer;
    PrinterPage page;
    if (name.empty() || !b.GetPrinterPage(name, &page)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    // The largest page let through, 16384 by 16384 at 4 bytes a pixel, takes 1 GiB.
    if (page.Width <= 0 || page.Height <= 0 || page.Width > Printing_MaxPageSide ||
        page.Height > Printing_MaxPageSide) {
        SetLastError(ERROR_CANNOT_MAKE);
        return nullptr;
    }
    auto p = std::make_unique<Printing_PrinterDC>();
    p->printer = name;
    p->page = std::make_unique<gdi::Bitmap>(page.Width, page.Height, 32);
    p->page->Fill(0xFFFFFF);
    p->dc = gdi::DC::ForWindow(p->page.get(), {0, 0}, std::nullopt);
    gdi::DC::Device device;
    device.HorzRes = page.Width;
    device.VertRes = page.Height;
    device.LogPixelsX = page.DpiX > 0 ? page.DpiX : gdi::kPixelsPerInch;
    device.LogPixelsY = page.DpiY > 0 ? page.DpiY : gdi::kPixelsPerInch;
    // The paper is never reported smaller than the printable page: with a page 4800 wide, a paper
    // width of 0 becomes 4800, while 4960 stays.
    device.PhysicalWidth = std::max(page.PaperWidth, page.Width);
    device.PhysicalHeight = std::max(page.PaperHeight, page.Height);
    device.OffsetX = page.OffsetX;
    device.OffsetY = page.OffsetY;
    p->dc->device = device;
    // The DC's own address is the handle and the table's key, so it stays valid until the record
    // is erased.
    HDC dc = p->dc.get();
    Printing_Current().dcs.emplace(dc, std::move(p));
    return dc;
}

bool DeletePrinterDC(HDC dc) {
    Printing_PrinterDC* p = Printing_Find(dc);
    if (!p) return false;
    if (p->job) p->job->Abort();
    Printing_Current().dcs.erase(dc);
    return true;
}

bool IsPrinterDC(HDC dc) {
    // Looks in the table directly, as Printing_Find would set the last error for other DCs.
    return Printing_Current().dcs.count(dc) != 0;
}

int StartDoc(HDC dc, const DOCINFO& info) {
    Printing_PrinterDC* p = Printing_Find(dc);
    if (!p) return SP_ERROR;
    if (p->job) return Printing_Fail(ERROR_ACCESS_DENIED);
    p->job = B().StartPrintJob(p->printer, info);
    if (!p->job) return Printing_Fail(ERROR_CANNOT_MAKE);
    p->pageOpen = false;
    p->pageRefused = false;
    // Only a job that started uses up a number; the count is shared by all printer DCs.
    p->jobNumber = Printing_Current().nextJob++;
    return p->jobNumber;
}

int StartPage(HDC dc) {
    Printing_PrinterDC* p = Printing_Find(dc);
    if (!p) return SP_ERROR;
    if (!p->job || p->pageOpen) return Printing_Fail(ERROR_ACCESS_DENIED);
    p->page->Fill(0xFFFFFF);
    p->pageOpen = true;
    return 1;
}

int EndPage(HDC dc) {
    Printing_PrinterDC* p = Printing_Find(dc);
    if (!p) return SP_ERROR;
    if (!p->job || !p->pageOpen) return Printing_Fail(ERROR_ACCESS_DENIED);
    // Closed even if the job refuses the page: further pages may follow, but EndDoc will then
    // abort the document.
    p->pageOpen = false;
    if (!p->job->AddPage(*p->page)) {
        p->pageRefused = true;
        return Printing_Fail(ERROR_CANNOT_MAKE);
    }
    return 1;
}

int EndDoc(HDC dc) {
    Printing_PrinterDC* p = Printing_Find(dc);
    if (!p) return SP_ERROR;
    if (!p->job) return Printing_Fail(ERROR_ACCESS_DENIED);
    // A document missing a page is not printed as if it were whole.
    bool ok = !p->pageRefused;
    // A page still open is added as if EndPage had been called, unless an earlier one was refused.
    if (ok && p->pageOpen) {
        p->pageOpen = false;
        ok = p->job->AddPage(*p->page);
    }
    // Taken out of the record first, so the DC can start a new document whether this one finishes
    // or fails.
    std::unique_ptr<PrintJob> job = std::move(p->job);
    p->pageOpen = false;
    if (!ok) {
        job->Abort();
        return Printing_Fail(ERROR_CANNOT_MAKE);
    }
    if (!job->Finish()) return Printing_Fail(ERROR_CANNOT_MAKE);
    return 1;
}

int AbortDoc(HDC dc) {
    Printing_PrinterDC* p = Printing_Find(dc);
    if (!p) return SP_ERROR;
    if (!p->job) return Printing_Fail(ERROR_PRINT_CANCELLED);
    std::unique_ptr<PrintJob> job = std::move(p->job);
    p->pageOpen = false;
    job->Abort();
    return 1;
}

} // namespace wm
