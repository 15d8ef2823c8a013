// Private-profile INI files (see IniFiles.h).
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Files.h"

#include <sys/stat.h>

namespace rtl {

namespace {

// What a file line can hold; see IniFiles.h.
void Ini_CheckLine(std::string_view section, std::string_view ident, std::string_view value) {
    // Lines splits the file at CR as well as LF, so either one inside an entry would come back as
    // an extra line.
    auto hasBreak = [](std::string_view t) { return t.find_first_of("\r\n") != std::string_view::npos; };
    if (hasBreak(section) || hasBreak(ident) || hasBreak(value))
        throw EInvalidArgument("An INI file entry cannot hold a line break");
    // FindKey ends a name at the first "=", so the name "a=b" would be found as "a". A value may
    // contain "=" freely.
    if (ident.find('=') != std::string_view::npos)
        throw EInvalidArgument(Format("'%s' is not a valid INI entry name", ident));
}

bool Ini_IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Only the two ends decide, because reading trims the text and then takes one pair of quotes off.
// A value already in quotes gets a second pair and loses just that one on reading. An empty value
// stays empty, giving "Name=".
std::string Ini_Quoted(std::string_view value) {
    if (value.empty()) return {};
    // The comparison is unsigned: as a signed char, a byte from 0x80 up would be negative and pass
    // for a blank.
    auto plain = [](unsigned char c) { return c > ' ' && !Ini_IsQuote(static_cast<char>(c)); };
    if (plain(static_cast<unsigned char>(value.front())) && plain(static_cast<unsigned char>(value.back())))
        return std::string(value);
    return "\"" + std::string(value) + "\"";
}

std::string Ini_Unquoted(std::string value) {
    // The length check keeps a lone quote character from matching itself as both ends.
    if (value.size() >= 2 && Ini_IsQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Trim without a copy: blanks and control characters off both ends.
std::string_view Ini_Trimmed(std::string_view s) {
    // The result points into the caller's text and lives no longer than it. For a text of blanks
    // alone the first loop reaches n and the view is empty.
    size_t i = 0, n = s.size();
    while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    while (n > i && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return s.substr(i, n - i);
}

// Blanks around and inside the brackets are ignored, so " [ Main ] " names "Main" and "[]" has an
// empty name. The name is set only when the result is true.
bool Ini_IsHeader(std::string_view line, std::string& name) {
    std::string_view t = Ini_Trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = std::string(Ini_Trimmed(t.substr(1, t.size() - 2)));
    return true;
}

} // namespace

// ---- TCustomIniFile ---------------------------------------------------------------------------------------------

int TCustomIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const {
    // A missing entry reads as empty text, which is no integer, so it ends at the default like any
    // other unreadable text.
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TCustomIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    // Any integer but 0 is true. A word such as "yes" is no integer and gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

double TCustomIniFile::ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const {
    double value;
    std::string text = ReadString(section, ident, "");
    // The variable starts without a value and is used only after the conversion has succeeded.
    return !text.empty() && TryStrToFloat(text, value) ? value : defaultValue;
}

void TCustomIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

// Judged by entries: a section that lists none counts as missing here. TIniFile overrides this and
// goes by the header instead.
bool TCustomIniFile::SectionExists(std::string_view section) const {
    TStringList idents;
    ReadSection(section, idents);
    return idents.Count() > 0;
}

bool TCustomIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    TStringList idents;
    ReadSection(section, idents);
    return idents.IndexOf(ident) >= 0;
}

// ---- TIniFile ----------------------------------------------------------------------------------------------------

TIniFile::Stamp TIniFile::StampOf(const std::string& fileName) {
    Stamp stamp;
    struct stat st;
    // A missing file, a folder or an empty name all give the default stamp, which Lines treats as
    // a file without lines.
    if (fileName.empty() || ::stat(ResolvePath(fileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    // Device and inode reveal a file that was replaced by another one, even when size and time
    // agree.
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

// Without fresh, a loaded object doesn't touch the disk. With it, one stat decides whether the
// file is read again. The reference is to the member itself, so a later reload or Store changes
// what it shows.
const std::vector<std::string>& TIniFile::Lines(bool fresh) const {
    if (loaded_ && !fresh) return lines_;
    // Taken before the read: if the file changes during it, the older stamp no longer fits and the
    // next fresh call reads again.
    Stamp now = StampOf(FileName());
    if (loaded_ && now == stamp_) return lines_;
    lines_.clear();
    if (now.exists) {
        // Lines end at CR LF, LF or CR alone, as a string list splits them.
        const std::string text = ReadWholeFile(FileName());
        // For "a", CR, LF, "b" the first line ends at 1, the LF at 2 is skipped, and "b" starts at
        // 3. A break at the very end of the text adds no empty line.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines_.emplace_back(text, at, end - at);
            at = end + 1;
            if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
        }
    }
    stamp_ = now;
    loaded_ = true;
    Index();
    return lines_;
}

// The index holds line numbers, so it is valid only for the present lines_. Lines and Store
// therefore rebuild it whenever they replace them. The headers are collected first because a body
// ends where the next header stands.
void TIniFile::Index() const {
    headers_.clear();
    sections_.clear();
    std::string name;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (Ini_IsHeader(lines_[static_cast<size_t>(i)], name)) headers_.push_back(i);
    for (size_t h = 0; h < headers_.size(); ++h) {
        Ini_IsHeader(lines_[static_cast<size_t>(headers_[h])], name);
        const int end = h + 1 < headers_.size() ? headers_[h + 1] : static_cast<int>(lines_.size());
        // A name given twice: the first section holds, as a search from the top finds it.
        sections_.try_emplace(LowerCase(name), headers_[h] + 1, end);
    }
}

// Callers pass a changed copy of lines_. The members are replaced only after the file is written,
// so an exception from the write leaves lines, stamp and index agreeing with each other.
void TIniFile::Store(std::vector<std::string> lines) {
    std::string text;
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    WriteWholeFile(FileName(), text);
    lines_ = std::move(lines);
    // The new stamp keeps the next fresh call from taking this object's own write for a change by
    // somebody else.
    stamp_ = StampOf(FileName());
    loaded_ = true;
    Index();
}

// A header directly followed by another gives first == end, an empty body, which is not the same
// as the missing section's -1. Lines above the first header belong to no section.
void TIniFile::FindSection(std::string_view section, int& first, int& end, bool fresh) const {
    Lines(fresh);
    first = -1;
    end = static_cast<int>(lines_.size());
    auto at = sections_.find(LowerCase(section));
    if (at == sections_.end()) return;
    first = at->second.first;
    end = at->second.second;
}

// The first matching line wins, and lines without "=" are passed over. Blanks are trimmed from the
// name in the file, not from ident.
int TIniFile::FindKey(int first, int end, std::string_view ident) const {
    for (int i = first; i < end; ++i) {
        const std::string& line = lines_[static_cast<size_t>(i)];
        auto eq = line.find('=');
        if (eq != std::string::npos && SameText(Ini_Trimmed(std::string_view(line).substr(0, eq)), ident)) return i;
    }
    return -1;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const {
    int first, end;
    FindSection(section, first, end);
    if (first < 0) return std::string(defaultValue);
    int at = FindKey(first, end, ident);
    if (at < 0) return std::string(defaultValue);
    const std::string& line = lines_[static_cast<size_t>(at)];
    // Everything after the first "=" is the value, so "a=b=c" gives "b=c". Trimming comes before
    // unquoting, which keeps blanks inside the quotes.
    return Ini_Unquoted(Trim(line.substr(line.find('=') + 1)));
}

void TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    Ini_CheckLine(section, ident, value);
    int first, end;
    // The fresh read has to come before the copy, since the whole file is written back from these
    // lines.
    FindSection(section, first, end, true);
    std::vector<std::string> lines = lines_;
    std::string entry = std::string(ident) + "=" + Ini_Quoted(value);
    if (first < 0) {
        // A blank line sets the new section off, unless the file is empty or already ends with
        // one.
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    } else {
        int at = FindKey(first, end, ident);
        if (at >= 0) {
            // The whole line is replaced, so the name takes the spelling and spacing of this call.
            lines[static_cast<size_t>(at)] = entry;
        } else {
            // After the section's last non-blank line.
            int pos = end;
            while (pos > first && Trim(lines[static_cast<size_t>(pos - 1)]).empty()) --pos;
            lines.insert(lines.begin() + pos, entry);
        }
    }
    Store(std::move(lines));
}

bool TIniFile::SectionExists(std::string_view section) const {
    int first, end;
    FindSection(section, first, end);
    return first >= 0;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    int first, end;
    FindSection(section, first, end);
    return first >= 0 && FindKey(first, end, ident) >= 0;
}

namespace {

// Each entry among the lines [First, End) of a section: a line with an "=", its name trimmed and its value as written.
template <class Fn> void IniFiles_EachEntry(const std::vector<std::string>& lines, int first, int end, Fn&& fn) {
    // Works in file order and leaves repeated names in, so a name given twice is passed on twice.
    for (int i = first; i < end; ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        auto eq = line.find('=');
        if (eq != std::string::npos) fn(Trim(line.substr(0, eq)), line.substr(eq + 1));
    }
}

} // namespace

void TIniFile::ReadSection(std::string_view section, TStrings& idents) const {
    idents.Clear();
    int first, end;
    FindSection(section, first, end);
    if (first < 0) return;
    IniFiles_EachEntry(lines_, first, end, [&](const std::string& ident, const std::string&) { idents.Add(ident); });
}

void TIniFile::ReadSections(TStrings& sections) const {
    sections.Clear();
    Lines();
    std::string name;
    // Goes by headers_ rather than sections_, whose keys are lower-case and in no order. This
    // keeps the file's order and spelling, and a repeated header is listed each time.
    for (int h : headers_)
        if (Ini_IsHeader(lines_[static_cast<size_t>(h)], name)) sections.Add(name);
}

void TIniFile::ReadSectionValues(std::string_view section, TStrings& values) const {
    values.Clear();
    int first, end;
    FindSection(section, first, end);
    if (first < 0) return;
    IniFiles_EachEntry(lines_, first, end, [&](const std::string& ident, const std::string& value) {
        // Trimmed and unquoted as in ReadString, so both show the same value.
        values.Add(ident + "=" + Ini_Unquoted(Trim(value)));
    });
}

void TIniFile::EraseSection(std::string_view section) {
    int first, end;
    FindSection(section, first, end, true);
    if (first < 0) return;
    std::vector<std::string> lines = lines_;
    // The header stands one line before the body, hence first - 1. Blank lines up to the next
    // header go too.
    lines.erase(lines.begin() + (first - 1), lines.begin() + end);
    Store(std::move(lines));
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    int first, end;
    FindSection(section, first, end, true);
    if (first < 0) return;
    int at = FindKey(first, end, ident);
    // Nothing to delete means no write, so the file keeps its time stamp.
    if (at < 0) return;
    std::vector<std::string> lines = lines_;
    lines.erase(lines.begin() + at);
    Store(std::move(lines));
}

} // namespace rtl
