// Message boxes, the open/save (and picture) dialogs and the print dialog through Qt. Each runs Qt's modal loop,
// during which the layer's messages and timers are handled whenever Qt goes idle.
#include "platform/backend/qt/QtPrivate.h"

#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace backend {

namespace {

// How long a closed dialog's place may take to come free on the display: the desktop takes its frame away in a
// moment, but a loaded machine (tests run in parallel, sanitizers) may take longer.
constexpr int QtDialogs_HideWaitMs = 2000;

// One button of a message or question box: Qt's standard button of the answer (All has none: a button of our own
// in the role of a yes), captioned as the framework captions it. Every button carries its answer in the property
// kAnswerProperty, so a box is answered by its buttons alone.
QAbstractButton* QtDialogs_AddAnswerButton(QMessageBox& box, int answer) {
    using B = QMessageBox;
    struct Kind {
        B::StandardButton standard;
        const char* caption;
    };
    static const std::map<int, Kind> kKinds = {
        {wm::IDOK, {B::Ok, "OK"}},
        {wm::IDCANCEL, {B::Cancel, "Cancel"}},
        {wm::IDABORT, {B::Abort, "&Abort"}},
        {wm::IDRETRY, {B::Retry, "&Retry"}},
        {wm::IDIGNORE, {B::Ignore, "&Ignore"}},
        {wm::IDYES, {B::Yes, "&Yes"}},
        {wm::IDNO, {B::No, "&No"}},
        {wm::IDALL, {B::NoButton, "&All"}},
        {wm::IDNOTOALL, {B::NoToAll, "N&o to All"}},
        {wm::IDYESTOALL, {B::YesToAll, "Yes to &All"}},
    };
    const Kind kind = kKinds.at(answer);
    QAbstractButton* button = kind.standard != B::NoButton ? static_cast<QAbstractButton*>(box.addButton(kind.standard))
                                                           : box.addButton(QString(), B::YesRole);
    button->setText(QString::fromUtf8(kind.caption));
    button->setProperty(kAnswerProperty, answer);
    return button;
}

QMessageBox::Icon QtDialogs_IconOf(wm::UINT type) {
    switch (type & wm::MB_ICONMASK) {
    case wm::MB_ICONHAND: return QMessageBox::Critical;
    case wm::MB_ICONQUESTION: return QMessageBox::Question;
    case wm::MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case wm::MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// "Text files (*.txt)|*.txt|All files (*.*)|*.*" as Qt's name filters. "*.*" is every file here, with or without
// an extension.
QStringList QtDialogs_NameFilters(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        }
        const QString list = patterns.join(QLatin1Char(' '));
        result << (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))
                       ? description.left(description.lastIndexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") +
                             list + QLatin1Char(')')
                       : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return result;
}

// The X window the desktop shows a dialog in and where it stands: the top-most window above the dialog's own below
// the root (a window manager's frame, which Qt may not know of yet), or the dialog's own without one. Noted each time
// the dialog shows anew and once more when it has hidden, before the desktop takes its frame away.
class QtDialogs_Frame : public QObject {
public:
    xcb_window_t window = XCB_NONE;
    QRect place;

    void Note(xcb_window_t own) {
        xcb_connection_t* c = XConnection();
        if (!c) return;
        xcb_window_t w = own;
        for (;;) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
            if (!tree) return;
            const bool top = tree->parent == tree->root || tree->parent == XCB_NONE;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (top) break;
            w = parent;
        }
        // The dialog's own window at the root after it had a frame: the desktop has taken the frame away already.
        if (w == own && window != XCB_NONE && window != own) return;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!g) return;
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, g->root, 0, 0), nullptr);
        if (at) {
            // The window's origin lies inside its border.
            const int border = g->border_width;
            window = w;
            place |= QRect(at->dst_x - border, at->dst_y - border, g->width + 2 * border, g->height + 2 * border);
        }
        std::free(at);
        std::free(g);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose)
            if (auto* shown = qobject_cast<QWindow*>(watched)) Note(static_cast<xcb_window_t>(shown->winId()));
        return false;
    }
};

// Waits until the X window no longer shows (unmapped or gone), a moment at most: the desktop's answer to the dialog
// hiding comes in its own time, and nothing else (no event, no input) is handled meanwhile.
void QtDialogs_WaitHidden(xcb_connection_t* c, xcb_window_t window) {
    if (!c) return;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (!shown || waited.elapsed() > QtDialogs_HideWaitMs) return;
        QThread::msleep(1);
    }
}

// A picture dialog shows the picture chosen beside the files.
void QtDialogs_AddPreview(QFileDialog& dialog) {
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (!layout) return;
    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(preview, 1, layout->columnCount(), layout->rowCount() - 1, 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        QPixmap picture(path);
        if (picture.isNull()) {
            preview->setText(QStringLiteral("(None)"));
            return;
        }
        preview->setPixmap(
            picture.scaled(preview->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}

} // namespace

int QtBackend::Impl::RunModal(QDialog& dialog, wm::HWND owner) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.winId();
    if (QWidget* parent = DialogOwner(owner))
        if (dialog.windowHandle() && parent->windowHandle())
            dialog.windowHandle()->setTransientParent(parent->windowHandle());
    QtDialogs_Frame frame;
    if (x11 && dialog.windowHandle()) dialog.windowHandle()->installEventFilter(&frame);
    ++modalDepth;
    const int result = dialog.exec();
    --modalDepth;
    // The desktop takes its frame away in its own time; only then does the display show what the dialog covered.
    if (x11) frame.Note(static_cast<xcb_window_t>(dialog.winId()));
    if (frame.window) QtDialogs_WaitHidden(XConnection(), frame.window);
    Uncovered(dialog.frameGeometry() | frame.place);
    return result;
}

void QtBackend::Impl::Uncovered(const QRect& global) {
    // In the layer's coordinates, window by window: a desktop frame puts a window's content elsewhere than the
    // layer has it.
    std::vector<wm::TRect> parts;
    for (const auto& [hwnd, w] : widgets) {
        if (!w->isVisible()) continue;
        const QRect local = QRect(w->mapFromGlobal(global.topLeft()), global.size()) & w->rect();
        if (local.isEmpty()) continue;
        const wm::TPoint o = w->LayerOrigin();
        parts.push_back({o.X + local.left(), o.Y + local.top(), o.X + local.left() + local.width(),
                         o.Y + local.top() + local.height()});
    }
    for (const wm::TRect& r : parts) wm::ScreenUncovered(r);
}

int QtBackend::MessageBox(wm::HWND owner, const std::string& text, const std::string& caption, wm::UINT type) {
    const std::vector<int> answers = wm::MessageBoxAnswers(type);
    const size_t defaultIndex = (type & wm::MB_DEFMASK) >> 8;
    return QuestionBox(owner, text, caption, type & wm::MB_ICONMASK, answers,
                       answers[defaultIndex < answers.size() ? defaultIndex : 0]);
}

int QtBackend::QuestionBox(wm::HWND owner, const std::string& text, const std::string& caption, wm::UINT icon,
                           const std::vector<int>& answers, int defaultAnswer) {
    QMessageBox box(QtDialogs_IconOf(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    const int escape = wm::QuestionBoxEscapeAnswer(answers);
    for (int answer : answers) {
        QAbstractButton* button = QtDialogs_AddAnswerButton(box, answer);
        if (answer == defaultAnswer)
            if (auto* push = qobject_cast<QPushButton*>(button)) box.setDefaultButton(push);
        if (answer == escape) box.setEscapeButton(button);
    }
    impl_->RunModal(box, owner);
    // A box without an escape button cannot be closed otherwise: it answers its first button then.
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? clicked->property(kAnswerProperty).toInt() : (escape ? escape : answers.front());
}

bool QtBackend::ShowFileDialog(wm::FileDialog& d) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(
        QString::fromStdString(d.Title.empty() ? (d.Kind == wm::FileDialogKind::Save ? "Save As" : "Open") : d.Title));
    const bool save = d.Kind == wm::FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save                                   ? QFileDialog::AnyFile
                       : (d.Flags & wm::OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                              : QFileDialog::ExistingFile);
    if (save && !(d.Flags & wm::OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtDialogs_NameFilters(d.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = d.FilterIndex >= 1 && d.FilterIndex <= filters.size() ? d.FilterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (!d.DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(d.DefaultExt));
    if (!d.InitialDir.empty()) dialog.setDirectory(QString::fromStdString(d.InitialDir));
    if (!d.FileName.empty()) dialog.selectFile(QString::fromStdString(d.FileName));
    if (d.Picture) QtDialogs_AddPreview(dialog);
    if (impl_->RunModal(dialog, d.Owner) != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    d.Files.clear();
    for (const QString& f : chosen) d.Files.push_back(f.toStdString());
    d.FileName = d.Files.front();
    if (!filters.isEmpty()) d.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

// The desktop has one bell; every sound type rings it.
void QtBackend::Beep(wm::UINT) {
    QApplication::beep();
}

bool QtBackend::ShowPrintDialog(wm::PrintDialog& d) {
    QPrinter printer(QPrinter::HighResolution);
    if (!d.Printer.empty() && d.Printer != kPdfPrinter) printer.setPrinterName(QString::fromStdString(d.Printer));
    if (d.Printer == kPdfPrinter || QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (!d.OutputFile.empty()) printer.setOutputFileName(QString::fromStdString(d.OutputFile));
    }
    printer.setCopyCount(std::max(d.Copies, 1));
    printer.setCollateCopies((d.Flags & wm::PD_COLLATE) != 0);
    const int maxPage = d.MaxPage > 0 ? d.MaxPage : 9999;
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer);
    dialog.setMinMax(std::max(d.MinPage, 1), maxPage);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
    if (!(d.Flags & wm::PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
    if (!(d.Flags & wm::PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!(d.Flags & (wm::PD_DISABLEPRINTTOFILE | wm::PD_HIDEPRINTTOFILE))) options |= QAbstractPrintDialog::PrintToFile;
    options |= QAbstractPrintDialog::PrintCollateCopies;
    dialog.setOptions(options);
    if (d.Flags & wm::PD_PAGENUMS) {
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        dialog.setFromTo(std::max(d.FromPage, 1), std::max(d.ToPage, std::max(d.FromPage, 1)));
    } else if (d.Flags & wm::PD_SELECTION) {
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    }
    if (impl_->RunModal(dialog, d.Owner) != QDialog::Accepted) return false;

    wm::DWORD flags = d.Flags & ~(wm::PD_PAGENUMS | wm::PD_SELECTION | wm::PD_COLLATE | wm::PD_PRINTTOFILE);
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
        flags |= wm::PD_PAGENUMS;
        d.FromPage = dialog.fromPage();
        d.ToPage = dialog.toPage();
        break;
    case QAbstractPrintDialog::Selection: flags |= wm::PD_SELECTION; break;
    default: break;
    }
    if (printer.collateCopies()) flags |= wm::PD_COLLATE;
    d.Copies = std::max(printer.copyCount(), 1);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        flags |= wm::PD_PRINTTOFILE;
        d.Printer = kPdfPrinter;
        d.OutputFile = printer.outputFileName().toStdString();
    } else {
        d.Printer = printer.printerName().toStdString();
        d.OutputFile.clear();
    }
    d.Flags = flags;
    return true;
}

} // namespace backend
