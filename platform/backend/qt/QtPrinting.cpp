// Printing through Qt: the desktop's printers and the PDF printer, pages of 300 pixels an inch drawn by the layer
// and handed to Qt's printer one by one.
#include "platform/backend/qt/QtPrivate.h"

#include "platform/gdi/Bitmap.h"

#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace backend {

namespace {

// The resolution of the pages the layer draws: sharp on paper, and a letter page stays near 33 MB.
constexpr int QtPrinting_PageDpi = 300;

bool QtPrinting_IsPdfPrinter(const std::string& printer) {
    return printer == QtBackend::kPdfPrinter;
}

// A printer set up for a printer of the desktop, or for PDF output.
void QtPrinting_Prepare(QPrinter& printer, const std::string& name) {
    // The PDF printer is no printer of the desktop, so it is chosen by output format and not by
    // name.
    if (QtPrinting_IsPdfPrinter(name))
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(QString::fromStdString(name));
    // GetPrinterPage and the print job both come through here, so the page size reported to the
    // program and the page drawn later use the same pixels.
    printer.setResolution(QtPrinting_PageDpi);
    // With full page off, the painter's origin is the corner of the printable area, not of the
    // paper.
    printer.setFullPage(false);
}

// One print job, from the painter's begin in the constructor to a single Finish or Abort. Once
// done_ is set, further calls do nothing, and AddPage and Finish return false.
class QtPrinting_QtPrintJob final : public wm::PrintJob {
public:
    QtPrinting_QtPrintJob(const std::string& printerName, const std::string& output, const std::string& docName)
        : output_(output) {
        QtPrinting_Prepare(printer_, printerName);
        // An output file turns the job into a PDF even when a desktop printer was named.
        if (!output.empty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(QString::fromStdString(output));
        }
        printer_.setDocName(QString::fromStdString(docName));
        // This comes after all the settings, because the resolution and the output cannot be
        // changed while the painter is active.
        started_ = painter_.begin(&printer_);
    }
    ~QtPrinting_QtPrintJob() override {
        // A job dropped without Finish is cancelled, not printed half done.
        if (!done_) Abort();
    }
    bool Started() const { return started_; }

    bool AddPage(const gdi::Bitmap& page) override {
        if (done_ || !started_) return false;
        // The painter's begin has already opened the first page, so three AddPage calls make two
        // newPage calls.
        if (pages_ > 0 && !printer_.newPage()) return false;
        // The image borrows the bitmap's pixels without copying them, so it must not outlive this
        // call.
        const QImage image(static_cast<const uchar*>(page.ScanLine(0)), page.Width(), page.Height(), page.Stride(),
                           QImage::Format_RGB32);
        painter_.drawImage(QRect(0, 0, page.Width(), page.Height()), image);
        ++pages_;
        return true;
    }
    bool Finish() override {
        if (done_) return false;
        done_ = true;
        return painter_.end();
    }
    void Abort() override {
        if (done_) return;
        done_ = true;
        // Abort goes before the painter's end, which would otherwise complete the document. The
        // file is removed last, when nothing writes to it any more.
        printer_.abort();
        if (painter_.isActive()) painter_.end();
        if (!output_.empty()) QFile::remove(QString::fromStdString(output_));
    }

private:
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    std::string output_;
    int pages_ = 0;
    bool started_ = false;
    bool done_ = false;
};

} // namespace

std::vector<std::string> QtBackend::Printers() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    // Added unconditionally, so the list has an entry even on a desktop without printers.
    names.emplace_back(kPdfPrinter);
    return names;
}

std::string QtBackend::DefaultPrinter() {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? std::string(kPdfPrinter) : name.toStdString();
}

bool QtBackend::GetPrinterPage(const std::string& printer, wm::PrinterPage* page) {
    if (!QtPrinting_IsPdfPrinter(printer) &&
        !QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(printer)))
        return false;
    QPrinter p(QPrinter::HighResolution);
    QtPrinting_Prepare(p, printer);
    const QPageLayout layout = p.pageLayout();
    // For a letter page the full rectangle is 8.5 x 300 = 2550 by 11 x 300 = 3300 pixels; the
    // paint rectangle is that less the margins, and its x and y are the left and top margins.
    const QRect paint = layout.paintRectPixels(QtPrinting_PageDpi);
    const QRect full = layout.fullRectPixels(QtPrinting_PageDpi);
    // With a null page the call only tells whether the printer exists.
    if (page) {
        *page = wm::PrinterPage{paint.width(), paint.height(), QtPrinting_PageDpi, QtPrinting_PageDpi,
                                full.width(),  full.height(),  paint.x(),          paint.y()};
    }
    return true;
}

std::unique_ptr<wm::PrintJob> QtBackend::StartPrintJob(const std::string& printer, const wm::DOCINFO& info) {
    std::string output = info.Output;
    if (QtPrinting_IsPdfPrinter(printer) && output.empty()) {
        // The PDF printer asks where the document goes.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setWindowTitle(QStringLiteral("Save the printed document as"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(QString::fromStdString(info.DocName.empty() ? "document" : info.DocName));
        // The layer's queue is handled while the dialog is open, so window procedures may run
        // before this returns. Cancelling gives no job.
        if (impl_->RunModal(dialog, nullptr) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
        output = dialog.selectedFiles().front().toStdString();
    }
    auto job = std::make_unique<QtPrinting_QtPrintJob>(printer, output, info.DocName);
    if (!job->Started()) {
        job->Abort();
        return nullptr;
    }
    return job;
}

} // namespace backend
