// The printer object (Printers.h).
#include "platform/vcl/Printers.h"

#include "platform/wm/Printing.h"

#include <algorithm>

namespace vcl {

namespace {

// Prints documents through one shared printer object, made on first use and replaceable by
// SetPrinter. The printer's DC is created when Handle first needs it and dropped when the printer
// changes. A document runs from BeginDoc through NewPage to EndDoc or Abort; CheckPrinting guards
// these calls with printing_, and the canvas is attached to the DC only while a page can be drawn
// on.
TObjectPtr<TPrinter>& Printer_Instance() {
    static TObjectPtr<TPrinter> instance;
    return instance;
}

} // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
    FreeDC(); // a document still open is aborted with its DC
}

rtl::TStrings* TPrinter::Printers() {
    if (!printers_) {
        printers_ = std::make_unique<rtl::TStringList>();
        for (const std::string& name : wm::EnumPrinters()) printers_->Add(name);
    }
    return printers_.get();
}

void TPrinter::Refresh() {
    CheckPrinting(false);
    printers_.reset();
    printerIndex_ = -1;
    FreeDC();
}

int TPrinter::PrinterIndex() {
    if (printerIndex_ >= 0) return printerIndex_;
    // No explicit choice: the default printer is looked up at each call, and is -1 if the list
    // lacks it.
    return Printers()->IndexOf(wm::GetDefaultPrinter());
}

void TPrinter::SetPrinterIndex(int Value) {
    CheckPrinting(false);
    // -1 is valid and goes back to the default printer.
    if (Value < -1 || Value >= Printers()->Count()) throw EPrinter(msg::SPrinterIndexError);
    if (Value == printerIndex_) return;
    printerIndex_ = Value;
    FreeDC();
}

std::string TPrinter::PrinterName() {
    const int index = PrinterIndex();
    if (index < 0) throw EPrinter(msg::SNoDefaultPrinter);
    return Printers()->Strings(index);
}

gdi::HDC TPrinter::Handle() {
    // The window layer frees printer DCs when it shuts down: a new one then.
    if (dc_ && !wm::IsPrinterDC(dc_)) {
        FreeDC();
        printing_ = false;
    }
    if (!dc_) {
        dc_ = wm::CreatePrinterDC(PrinterName());
        if (!dc_) throw EPrinter(msg::SNoDefaultPrinter);
    }
    return dc_;
}

void TPrinter::FreeDC() {
    const bool alive = dc_ && wm::IsPrinterDC(dc_);
    if (canvas_) {
        // The canvas lets go before the DC is deleted; a DC already gone is only dropped.
        if (dc_ && !alive)
            canvas_->DropHandle();
        else
            canvas_->SetHandle(nullptr);
    }
    if (alive) wm::DeletePrinterDC(dc_);
    dc_ = nullptr;
}

TCanvas* TPrinter::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>();
    if (!canvas_->HandleAllocated() && (dc_ || printing_)) canvas_->SetHandle(dc_);
    return canvas_.get();
}

void TPrinter::CheckPrinting(bool Value) const {
    // Value is the state the caller requires, so true raises "not printing" when no document is
    // open.
    if (printing_ != Value) throw EPrinter(Value ? msg::SNotPrinting : msg::SPrinting);
}

void TPrinter::BeginDoc() {
    CheckPrinting(false);
    gdi::HDC dc = Handle();
    if (wm::StartDoc(dc, wm::DOCINFO{Title, ""}) <= 0) throw EPrinter(msg::SCannotBeginDoc);
    if (wm::StartPage(dc) <= 0) {
        // The document has already started, so it is aborted before the error goes out; printing_
        // is still false.
        wm::AbortDoc(dc);
        throw EPrinter(msg::SCannotBeginDoc);
    }
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    // A fresh canvas state on the page, its font measured in the printer's points.
    TCanvas* canvas = Canvas();
    canvas->SetHandle(nullptr);
    canvas->SetHandle(dc);
    canvas->Font()->SetPixelsPerInch(gdi::GetDeviceCaps(dc, gdi::LOGPIXELSY));
}

void TPrinter::NewPage() {
    CheckPrinting(true);
    canvas_->SetHandle(nullptr);
    if (wm::EndPage(dc_) <= 0 || wm::StartPage(dc_) <= 0) {
        // Abort requires printing_, which is still true here, and clears it.
        Abort();
        throw EPrinter(msg::SPrintFailed);
    }
    canvas_->SetHandle(dc_);
    ++pageNumber_;
}

void TPrinter::EndDoc() {
    // The document an Abort ended is over: nothing to end.
    if (!printing_ && aborted_) return;
    CheckPrinting(true);
    if (canvas_) canvas_->SetHandle(nullptr);
    // Cleared before the call, so a failed EndDoc does not block the next BeginDoc; aborted_ then
    // lets a repeated EndDoc return quietly.
    printing_ = false;
    if (wm::EndDoc(dc_) <= 0) {
        aborted_ = true;
        throw EPrinter(msg::SPrintFailed);
    }
}

void TPrinter::Abort() {
    CheckPrinting(true);
    if (canvas_) canvas_->SetHandle(nullptr);
    wm::AbortDoc(dc_);
    printing_ = false;
    aborted_ = true;
}

int TPrinter::PageWidth() {
    return gdi::GetDeviceCaps(Handle(), gdi::HORZRES);
}

int TPrinter::PageHeight() {
    return gdi::GetDeviceCaps(Handle(), gdi::VERTRES);
}

TPrinter* Printer() {
    auto& instance = Printer_Instance();
    if (!instance) instance.reset(new TPrinter());
    return instance.get();
}

TPrinter* SetPrinter(TPrinter* NewPrinter) {
    // The holder takes over NewPrinter. After nullptr, Printer() makes a new one, so the result is
    // the current printer, not the previous one.
    Printer_Instance().reset(NewPrinter);
    return Printer();
}

} // namespace vcl
