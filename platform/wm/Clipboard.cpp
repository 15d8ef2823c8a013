// The clipboard (Clipboard.h): registered format names, the open/empty/put/close cycle, and the text formats offered
// as each other.
#include "platform/wm/Clipboard.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>

namespace wm {

using namespace detail;

namespace {

// Registered names live for the whole run, across Shutdown and Initialize: units register theirs when they start.
struct Clipboard_FormatNames {
    // Maps to the format number, so names that differ only in case share one.
    std::map<std::string, UINT> byKey; // the name in lower case
    // Holds the spelling of the first registration. A number is derived from the position here, so
    // entries must not be removed or reordered.
    std::vector<std::string> names;    // by number - kFirstRegisteredFormat
};

// A function-local static is built on first use, so a registration made during another unit's
// static initialisation finds it ready.
Clipboard_FormatNames& Clipboard_Formats() {
    static Clipboard_FormatNames formats;
    return formats;
}

std::string Clipboard_Key(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// The state of one open-to-close cycle, except owner, which stays after closing until another
// cycle that emptied the clipboard replaces it.
struct Clipboard_State {
    bool open = false;
    // Set by EmptyClipboard. It permits SetClipboardData, turns readers from the desktop's content
    // to pending, and makes CloseClipboard publish.
    bool emptied = false;
    HWND opener = nullptr;
    HWND owner = nullptr;
    std::vector<ClipboardItem> pending; // what the opener put since EmptyClipboard
};

Clipboard_State& Clipboard_Clip() {
    static Clipboard_State state;
    return state;
}

// ---- UTF-8 <-> UTF-16 ----------------------------------------------------------------------------------------------

void Clipboard_PutUnit(std::string& out, uint32_t unit) {
    // Low byte first: 0xFFFD is stored as FD FF.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

// UTF-8 text (up to a zero byte) as UTF-16 units, little-endian, with a terminating zero unit. A byte that starts no
// valid character becomes U+FFFD.
std::string Clipboard_Utf8ToUtf16(const std::string& text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = std::min(text.size(), std::strlen(text.c_str()));
    for (size_t i = 0; i < n;) {
        uint32_t c = p[i];
        // The lead byte's top bits give the number of continuation bytes: 0xE2 >> 4 is 14, so two
        // follow. A stray continuation byte such as 0x80 matches nothing and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off at the end is invalid and is not
            // read past.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The smallest code point each length may encode. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (cp < kMin[std::max(extra, 0)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            Clipboard_PutUnit(out, 0xFFFD);
            // Only one byte is skipped, so the bytes after it are tried afresh: E2 41 gives U+FFFD
            // and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600; its upper ten bits (0x3D) give D83D and its lower ten
            // (0x200) give DE00.
            cp -= 0x10000;
            Clipboard_PutUnit(out, 0xD800 | (cp >> 10));
            Clipboard_PutUnit(out, 0xDC00 | (cp & 0x3FF));
        } else {
            Clipboard_PutUnit(out, cp);
        }
        i += static_cast<size_t>(extra) + 1;
    }
    Clipboard_PutUnit(out, 0);
    return out;
}

// Appends one code point in one to four bytes, six bits in each continuation byte: U+20AC becomes
// E2 82 AC. The callers replace lone surrogates beforehand, as nothing here checks for them.
void Clipboard_PutUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 units (up to a zero unit; an odd last byte is dropped) as UTF-8 with a terminating zero byte. A lone
// surrogate becomes U+FFFD.
std::string Clipboard_Utf16ToUtf8(const std::string& units) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(units.data());
    const size_t count = units.size() / 2;
    auto unit = [&](size_t i) { return static_cast<uint32_t>(p[2 * i] | (p[2 * i + 1] << 8)); };
    for (size_t i = 0; i < count; ++i) {
        uint32_t u = unit(i);
        if (u == 0) break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            // The reverse of the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The low half is then skipped so that it is not taken for a lone surrogate.
            Clipboard_PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            Clipboard_PutUtf8(out, 0xFFFD);
        } else {
            Clipboard_PutUtf8(out, u);
        }
    }
    out.push_back('\0');
    return out;
}

// What is on the clipboard for a reader: the opener's own content once it emptied the clipboard, else the desktop's.
std::vector<ClipboardItem> Clipboard_CurrentFormats() {
    const Clipboard_State& c = Clipboard_Clip();
    std::vector<ClipboardItem> formats;
    if (c.open && c.emptied) {
        // Only format and name are copied; the callers here list formats and do not need the data.
        for (const ClipboardItem& item : c.pending) formats.push_back({item.Format, item.Name, {}});
    } else if (Backend* b = CurrentBackend()) {
        formats = b->ClipboardFormats();
    }
    // Each text format is offered as the other as well.
    auto has = [&](UINT f) {
        return std::any_of(formats.begin(), formats.end(), [f](const ClipboardItem& i) { return i.Format == f; });
    };
    // At most one entry is added, and at the end, so formats really present are enumerated before
    // the converted one.
    if (has(CF_TEXT) && !has(CF_UNICODETEXT))
        formats.push_back({CF_UNICODETEXT, {}, {}});
    else if (has(CF_UNICODETEXT) && !has(CF_TEXT))
        formats.push_back({CF_TEXT, {}, {}});
    return formats;
}

// Looks for exactly this format and converts nothing; GetClipboardData does that. Once the opener
// has emptied the clipboard the desktop's content is no longer consulted, so a format not yet put
// reads as absent.
std::optional<std::string> Clipboard_RawData(UINT format) {
    const Clipboard_State& c = Clipboard_Clip();
    if (c.emptied) {
        for (const ClipboardItem& item : c.pending)
            if (item.Format == format) return item.Data;
        return std::nullopt;
    }
    Backend* b = CurrentBackend();
    if (!b) return std::nullopt;
    for (const ClipboardItem& item : b->ClipboardFormats())
        if (item.Format == format) return b->ClipboardData(item);
    return std::nullopt;
}

// Sets the last error itself, so callers only have to return their failure value.
bool Clipboard_RequireOpen() {
    if (Clipboard_Clip().open) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

} // namespace

namespace detail {

// Drops the open cycle, the pending items and the owner; registered format names are kept
// elsewhere and stay.
void ResetClipboard() {
    Clipboard_State& c = Clipboard_Clip();
    c = Clipboard_State{};
}

} // namespace detail

// ---- formats -----------------------------------------------------------------------------------------------------

UINT RegisterClipboardFormat(const char* name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Clipboard_FormatNames& f = Clipboard_Formats();
    const std::string key = Clipboard_Key(name);
    if (auto it = f.byKey.find(key); it != f.byKey.end()) return it->second;
    // Keeps numbers at or below 0xFFFF; when the range is used up the result is 0 and no last
    // error is set.
    if (f.names.size() >= 0x10000 - kFirstRegisteredFormat) return 0;
    // Taken before the name is appended, so the number matches the index the name is about to get.
    const UINT id = kFirstRegisteredFormat + static_cast<UINT>(f.names.size());
    f.names.emplace_back(name);
    f.byKey.emplace(key, id);
    return id;
}

std::string GetClipboardFormatName(UINT format) {
    const Clipboard_FormatNames& f = Clipboard_Formats();
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // format.
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= f.names.size()) return {};
    return f.names[format - kFirstRegisteredFormat];
}

int GetClipboardFormatName(UINT format, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    const std::string name = GetClipboardFormatName(format);
    // One place is kept for the zero byte: a buffer of 5 receives "Rich" from "Rich Text", and the
    // result is 4.
    const size_t n = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// ---- open, empty, put, close ---------------------------------------------------------------------------------------

bool OpenClipboard(HWND owner) {
    Clipboard_State& c = Clipboard_Clip();
    // Opening does not nest: a second open fails, even from the same window, until CloseClipboard.
    if (c.open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    c.open = true;
    // Opening alone discards nothing; the desktop's content stays readable until EmptyClipboard.
    c.emptied = false;
    c.opener = owner;
    c.pending.clear();
    return true;
}

bool CloseClipboard() {
    Clipboard_State& c = Clipboard_Clip();
    if (!Clipboard_RequireOpen()) return false;
    // A cycle that only read leaves both the desktop's content and the owner as they were. After
    // EmptyClipboard the pending items are handed over even if there are none, and an opener of
    // null leaves no owner.
    if (c.emptied) {
        c.owner = c.opener;
        if (Backend* b = CurrentBackend()) b->SetClipboard(std::move(c.pending));
    }
    c.open = false;
    c.emptied = false;
    // Also brings the vector back to a known state after the move above.
    c.pending.clear();
    return true;
}

// Touches only this cycle's state; the backend is given the new content when the clipboard is
// closed.
bool EmptyClipboard() {
    Clipboard_State& c = Clipboard_Clip();
    if (!Clipboard_RequireOpen()) return false;
    c.emptied = true;
    c.pending.clear();
    return true;
}

bool SetClipboardData(UINT format, std::string data) {
    Clipboard_State& c = Clipboard_Clip();
    if (!Clipboard_RequireOpen()) return false;
    // If both conditions fail, the missing EmptyClipboard decides the error: ERROR_ACCESS_DENIED.
    if (!c.emptied || format == 0) {
        SetLastError(c.emptied ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return false;
    }
    // Numbers from kFirstRegisteredFormat up must have been registered here; lower ones are
    // accepted unchecked.
    if (format >= kFirstRegisteredFormat && GetClipboardFormatName(format).empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    ClipboardItem item{format, GetClipboardFormatName(format), std::move(data)};
    // Putting a format again replaces its data in place, so the enumeration order remains that of
    // the first put.
    auto it = std::find_if(c.pending.begin(), c.pending.end(),
                           [format](const ClipboardItem& i) { return i.Format == format; });
    if (it != c.pending.end())
        *it = std::move(item);
    else
        c.pending.push_back(std::move(item));
    return true;
}

std::optional<std::string> GetClipboardData(UINT format) {
    if (!Clipboard_RequireOpen()) return std::nullopt;
    // Data stored in the requested format wins; conversion is tried only when there is none.
    if (auto data = Clipboard_RawData(format)) return data;
    // The other text format, converted.
    if (format == CF_TEXT) {
        if (auto units = Clipboard_RawData(CF_UNICODETEXT)) return Clipboard_Utf16ToUtf8(*units);
    } else if (format == CF_UNICODETEXT) {
        if (auto text = Clipboard_RawData(CF_TEXT)) return Clipboard_Utf8ToUtf16(*text);
    }
    return std::nullopt;
}

// Unlike GetClipboardData and EnumClipboardFormats, this works without opening the clipboard, and
// it counts a text format that would be converted.
bool IsClipboardFormatAvailable(UINT format) {
    const auto formats = Clipboard_CurrentFormats();
    return std::any_of(formats.begin(), formats.end(), [format](const ClipboardItem& i) { return i.Format == format; });
}

int CountClipboardFormats() {
    return static_cast<int>(Clipboard_CurrentFormats().size());
}

// Start with 0 and pass each result back in. With only CF_TEXT stored the calls return CF_TEXT,
// CF_UNICODETEXT and then 0. The list is rebuilt on each call, and a format not in it also ends
// the enumeration with 0.
UINT EnumClipboardFormats(UINT format) {
    if (!Clipboard_RequireOpen()) return 0;
    const auto formats = Clipboard_CurrentFormats();
    if (format == 0) return formats.empty() ? 0 : formats.front().Format;
    for (size_t i = 0; i + 1 < formats.size(); ++i)
        if (formats[i].Format == format) return formats[i + 1].Format;
    return 0;
}

HWND GetClipboardOwner() {
    HWND owner = Clipboard_Clip().owner;
    // The stored handle can outlast its window, so it is checked at each query.
    return owner && IsWindow(owner) ? owner : nullptr;
}

} // namespace wm
