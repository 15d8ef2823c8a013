// Private-profile INI files: "[Section]" headers and "Name=Value" lines, names matched without regard to case.
// Every write goes to the file at once, as the system's profile functions do. (The program's own ".ini" settings
// are line lists read with TStringList, not this.)
#pragma once

#include "platform/rtl/Classes.h"

#include <string>
#include <string_view>

namespace rtl {

class TIniFile {
public:
    explicit TIniFile(std::string_view fileName) : fileName_(fileName) {}
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
    int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
    // EFCreateError when the file cannot be written.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    void ReadSection(std::string_view section, TStrings& idents) const;
    void ReadSections(TStrings& sections) const;
    void ReadSectionValues(std::string_view section, TStrings& values) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view ident);

private:
    TStringList Load() const;
    // Line range [first, end) of the section's body; first is -1 when the section is missing.
    void FindSection(const TStringList& lines, std::string_view section, int& first, int& end) const;
    int FindKey(const TStringList& lines, int first, int end, std::string_view ident) const;
    std::string fileName_;
};

} // namespace rtl
