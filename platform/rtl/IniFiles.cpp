// Private-profile INI files (see IniFiles.h).
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Files.h"

namespace rtl {

namespace {

// What a file line can hold; see IniFiles.h.
void CheckLine(std::string_view section, std::string_view ident, std::string_view value) {
    auto hasBreak = [](std::string_view t) { return t.find_first_of("\r\n") != std::string_view::npos; };
    if (hasBreak(section) || hasBreak(ident) || hasBreak(value))
        throw EInvalidArgument("An INI file entry cannot hold a line break");
    if (ident.find('=') != std::string_view::npos)
        throw EInvalidArgument(Format("'%s' is not a valid INI entry name", ident));
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string Quoted(std::string_view value) {
    if (value.empty()) return {};
    auto plain = [](unsigned char c) { return c > ' ' && !IsQuote(static_cast<char>(c)); };
    if (plain(static_cast<unsigned char>(value.front())) && plain(static_cast<unsigned char>(value.back())))
        return std::string(value);
    return "\"" + std::string(value) + "\"";
}

std::string Unquoted(std::string value) {
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool IsHeader(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = Trim(t.substr(1, t.size() - 2));
    return true;
}

} // namespace

// ---- TCustomIniFile ---------------------------------------------------------------------------------------------

int TCustomIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const {
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TCustomIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

double TCustomIniFile::ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const {
    double value;
    std::string text = ReadString(section, ident, "");
    return !text.empty() && TryStrToFloat(text, value) ? value : defaultValue;
}

void TCustomIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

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

TStringList TIniFile::Load() const {
    TStringList lines;
    if (FileExists(FileName())) lines.LoadFromFile(FileName());
    return lines;
}

void TIniFile::FindSection(const TStringList& lines, std::string_view section, int& first, int& end) const {
    first = -1;
    end = lines.Count();
    std::string name;
    for (int i = 0; i < lines.Count(); ++i) {
        if (!IsHeader(lines.Get(i), name)) continue;
        if (first >= 0) {
            end = i;
            return;
        }
        if (SameText(name, section)) first = i + 1;
    }
}

int TIniFile::FindKey(const TStringList& lines, int first, int end, std::string_view ident) const {
    for (int i = first; i < end; ++i) {
        std::string line = lines.Get(i);
        auto eq = line.find('=');
        if (eq != std::string::npos && SameText(Trim(line.substr(0, eq)), ident)) return i;
    }
    return -1;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const {
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    if (first < 0) return std::string(defaultValue);
    int at = FindKey(lines, first, end, ident);
    if (at < 0) return std::string(defaultValue);
    std::string line = lines.Get(at);
    return Unquoted(Trim(line.substr(line.find('=') + 1)));
}

void TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    CheckLine(section, ident, value);
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    std::string entry = std::string(ident) + "=" + Quoted(value);
    if (first < 0) {
        if (lines.Count() > 0 && !Trim(lines.Get(lines.Count() - 1)).empty()) lines.Add("");
        lines.Add("[" + std::string(section) + "]");
        lines.Add(entry);
    } else {
        int at = FindKey(lines, first, end, ident);
        if (at >= 0) {
            lines.Put(at, entry);
        } else {
            // After the section's last non-blank line.
            int pos = end;
            while (pos > first && Trim(lines.Get(pos - 1)).empty()) --pos;
            lines.Insert(pos, entry);
        }
    }
    lines.SaveToFile(FileName());
}

bool TIniFile::SectionExists(std::string_view section) const {
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    return first >= 0;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    return first >= 0 && FindKey(lines, first, end, ident) >= 0;
}

void TIniFile::ReadSection(std::string_view section, TStrings& idents) const {
    idents.Clear();
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    if (first < 0) return;
    for (int i = first; i < end; ++i) {
        std::string line = lines.Get(i);
        auto eq = line.find('=');
        if (eq != std::string::npos) idents.Add(Trim(line.substr(0, eq)));
    }
}

void TIniFile::ReadSections(TStrings& sections) const {
    sections.Clear();
    TStringList lines = Load();
    std::string name;
    for (int i = 0; i < lines.Count(); ++i)
        if (IsHeader(lines.Get(i), name)) sections.Add(name);
}

void TIniFile::ReadSectionValues(std::string_view section, TStrings& values) const {
    values.Clear();
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    if (first < 0) return;
    for (int i = first; i < end; ++i) {
        std::string line = lines.Get(i);
        auto eq = line.find('=');
        if (eq != std::string::npos)
            values.Add(Trim(line.substr(0, eq)) + "=" + Unquoted(Trim(line.substr(eq + 1))));
    }
}

void TIniFile::EraseSection(std::string_view section) {
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    if (first < 0) return;
    for (int i = end - 1; i >= first - 1; --i) lines.Delete(i);
    lines.SaveToFile(FileName());
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    TStringList lines = Load();
    int first, end;
    FindSection(lines, section, first, end);
    if (first < 0) return;
    int at = FindKey(lines, first, end, ident);
    if (at < 0) return;
    lines.Delete(at);
    lines.SaveToFile(FileName());
}

} // namespace rtl
