// The clipboard through Qt: the layer's formats as the desktop's MIME types.
//   CF_UNICODETEXT, CF_TEXT   text/plain (the layer offers either as the other)
//   "Csv"                     text/csv
//   "Rich Text Format"        text/rtf and application/rtf
//   any other registered name application/x-morvenna-format-<name>, the bytes as they are
// The text formats travel without the terminating zero the layer's blocks end with; it is put back when read.
#include "platform/backend/qt/QtPrivate.h"

#include "platform/wm/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace backend {

namespace {

const QString QtClipboard_Text = QStringLiteral("text/plain");
const QString QtClipboard_Csv = QStringLiteral("text/csv");
const QString QtClipboard_Rtf = QStringLiteral("text/rtf");
const QString QtClipboard_RtfOther = QStringLiteral("application/rtf");
// Used both to write a private format and to recognise it when reading; a change here cuts off
// data from programs that still use the old prefix.
const QString QtClipboard_PrivatePrefix = QStringLiteral("application/x-morvenna-format-");

// Registered format names are compared without regard to case, as on Windows.
bool QtClipboard_Is(const std::string& name, const char* what) {
    return QString::fromStdString(name).compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

// The MIME types of a registered format, and whether its blocks end with a zero byte the desktop does not want.
QStringList QtClipboard_MimeTypesOf(const std::string& name, bool* textual) {
    *textual = true;
    if (QtClipboard_Is(name, "Csv")) return {QtClipboard_Csv};
    // Programs differ in which of the two names they know, so both are offered. When reading, they
    // are tried in this order.
    if (QtClipboard_Is(name, "Rich Text Format")) return {QtClipboard_Rtf, QtClipboard_RtfOther};
    *textual = false;
    return {QtClipboard_PrivatePrefix + QString::fromStdString(name)};
}

// Cuts at the first zero, not just the last byte: "ab" followed by two zeros gives "ab". Data
// without a zero is kept whole.
QByteArray QtClipboard_WithoutTerminator(const std::string& data) {
    QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) bytes.truncate(end);
    return bytes;
}

// UTF-16 units up to their terminating zero.
QString QtClipboard_FromUnits(const std::string& data) {
    QString text;
    // Two bytes make a unit, low byte first: 41 00 is "A". An odd byte at the end is ignored. The
    // casts to unsigned char keep bytes from 80 up from being sign-extended into the other half.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t unit =
            static_cast<char16_t>(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
        if (unit == 0) break;
        text.append(QChar(unit));
    }
    return text;
}

// The inverse of QtClipboard_FromUnits: "A" becomes 41 00 00 00, the last two bytes being the
// terminating unit. A character outside the 16-bit range passes as its two surrogates.
std::string QtClipboard_ToUnits(const QString& text) {
    std::string out;
    out.reserve(2 * static_cast<size_t>(text.size()) + 2);
    for (QChar c : text) {
        out.push_back(static_cast<char>(c.unicode() & 0xFF));
        out.push_back(static_cast<char>(c.unicode() >> 8));
    }
    out.append(2, '\0');
    return out;
}

} // namespace

// Replaces the clipboard's whole content with one QMimeData that carries every format at once.
void QtBackend::SetClipboard(std::vector<wm::ClipboardItem> items) {
    auto* mime = new QMimeData;
    const wm::ClipboardItem* text = nullptr;
    for (const wm::ClipboardItem& item : items) {
        // Unicode text wins over CF_TEXT whichever comes first in the list; CF_TEXT is taken only
        // while no text has been found. The pointer stays valid because Items is not changed
        // below.
        if (item.Format == wm::CF_UNICODETEXT || (item.Format == wm::CF_TEXT && !text)) {
            text = &item;
        } else if (item.Format >= wm::kFirstRegisteredFormat && !item.Name.empty()) {
            bool textual = false;
            const QStringList types = QtClipboard_MimeTypesOf(item.Name, &textual);
            const QByteArray bytes = textual ? QtClipboard_WithoutTerminator(item.Data)
                                             : QByteArray(item.Data.data(), static_cast<qsizetype>(item.Data.size()));
            // QMimeData keeps its own reference to the bytes, so Items may go when the method
            // returns.
            for (const QString& type : types) mime->setData(type, bytes);
        }
    }
    if (text) {
        mime->setText(text->Format == wm::CF_UNICODETEXT
                          ? QtClipboard_FromUnits(text->Data)
                          : QString::fromUtf8(QtClipboard_WithoutTerminator(text->Data)));
    }
    // The clipboard takes ownership of the object; it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

// Lists what is on offer without fetching it: Data stays empty, and ClipboardData gets the bytes
// when they are wanted.
std::vector<wm::ClipboardItem> QtBackend::ClipboardFormats() {
    std::vector<wm::ClipboardItem> formats;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime) return formats;
    // Several MIME types can stand for one format, such as the two of rich text or text/plain with
    // and without a charset; the first adds it and the rest are dropped. A format of 0, a failed
    // registration, is left out.
    auto add = [&formats](wm::UINT format, const std::string& name) {
        for (const wm::ClipboardItem& f : formats)
            if (f.Format == format) return;
        if (format) formats.push_back({format, name, {}});
    };
    for (const QString& type : mime->formats()) {
        // Some programs offer only a form with parameters, such as "text/plain;charset=utf-8".
        if (type == QtClipboard_Text || type.startsWith(QLatin1String("text/plain;")))
            add(wm::CF_UNICODETEXT, {});
        else if (type == QtClipboard_Csv)
            add(wm::RegisterClipboardFormat("Csv"), "Csv");
        else if (type == QtClipboard_Rtf || type == QtClipboard_RtfOther)
            add(wm::RegisterClipboardFormat("Rich Text Format"), "Rich Text Format");
        else if (type.startsWith(QtClipboard_PrivatePrefix)) {
            const wm::UINT format =
                wm::RegisterClipboardFormat(type.mid(QtClipboard_PrivatePrefix.size()).toStdString().c_str());
            // The name is asked back from the layer, so the item carries the spelling the format
            // is registered under.
            add(format, wm::GetClipboardFormatName(format));
        }
    }
    return formats;
}

// Fetches one format in the form the layer keeps it, or nullopt when the clipboard does not have
// it.
std::optional<std::string> QtBackend::ClipboardData(const wm::ClipboardItem& format) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime) return std::nullopt;
    if (format.Format == wm::CF_UNICODETEXT || format.Format == wm::CF_TEXT) {
        if (!mime->hasText()) return std::nullopt;
        if (format.Format == wm::CF_UNICODETEXT) return QtClipboard_ToUnits(mime->text());
        // CF_TEXT is UTF-8 with a single zero byte at the end, matching how SetClipboard reads it.
        std::string utf8 = mime->text().toStdString();
        utf8.push_back('\0');
        return utf8;
    }
    // A caller may give the number alone; the MIME types are found by name, so the layer is asked
    // for it.
    const std::string name = format.Name.empty() ? wm::GetClipboardFormatName(format.Format) : format.Name;
    if (name.empty()) return std::nullopt;
    bool textual = false;
    for (const QString& type : QtClipboard_MimeTypesOf(name, &textual)) {
        // The first type present is the answer. An empty value still counts as present and gives
        // empty data, not nullopt.
        if (!mime->hasFormat(type)) continue;
        const QByteArray bytes = mime->data(type);
        std::string data(bytes.constData(), static_cast<size_t>(bytes.size()));
        // Puts back the zero SetClipboard cut off. Private formats were stored byte for byte and
        // get none.
        if (textual) data.push_back('\0');
        return data;
    }
    return std::nullopt;
}

} // namespace backend
