// Settings stored as sections of "Name=Value" entries. TCustomIniFile is what code that stores settings talks to;
// TIniFile keeps them in a private-profile INI file, TRegIniFile (Registry.h) under a registry key.
// An INI file has "[Section]" headers and "Name=Value" lines, names matched without regard to case. Every write goes
// to the file at once, as the system's profile functions do. A TIniFile reads its file once and keeps it with an index
// of its sections, so a file of many sections costs one read, not one per value: what another object or program
// writes later is seen by a new TIniFile. A write starts from the file as it is on disk (read again when it changed
// since), so it never drops what others wrote in between. (The program's own ".ini" settings are line lists read
// with TStringList, not this.)
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtl {

class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string_view fileName) : fileName_(fileName) {}
    virtual ~TCustomIniFile() = default;
    const std::string& FileName() const { return fileName_; }

    virtual std::string ReadString(std::string_view section, std::string_view ident,
                                   std::string_view defaultValue) const = 0;
    virtual void WriteString(std::string_view section, std::string_view ident, std::string_view value) = 0;
    // Integers and Booleans as decimal text ("1"/"0"); a text that is no integer reads as the default.
    virtual int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
    virtual void WriteInteger(std::string_view section, std::string_view ident, int value);
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
    void WriteBool(std::string_view section, std::string_view ident, bool value);
    // Floats as FloatToStr writes them; a text that is no number reads as the default.
    double ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const;
    void WriteFloat(std::string_view section, std::string_view ident, double value);

    virtual bool SectionExists(std::string_view section) const;
    virtual bool ValueExists(std::string_view section, std::string_view ident) const;
    virtual void ReadSection(std::string_view section, TStrings& idents) const = 0;
    virtual void ReadSections(TStrings& sections) const = 0;
    virtual void ReadSectionValues(std::string_view section, TStrings& values) const = 0;
    virtual void EraseSection(std::string_view section) = 0;
    virtual void DeleteKey(std::string_view section, std::string_view ident) = 0;

private:
    std::string fileName_;
};

// What a concrete store declares of the interface above: the abstract operations, and SectionExists, which it
// answers without reading the section.
#define RTL_INI_FILE_OVERRIDES                                                                                         \
    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue)            \
        const override;                                                                                                \
    void WriteString(std::string_view section, std::string_view ident, std::string_view value) override;               \
    bool SectionExists(std::string_view section) const override;                                                       \
    void ReadSection(std::string_view section, TStrings& idents) const override;                                       \
    void ReadSections(TStrings& sections) const override;                                                              \
    void ReadSectionValues(std::string_view section, TStrings& values) const override;                                 \
    void EraseSection(std::string_view section) override;                                                              \
    void DeleteKey(std::string_view section, std::string_view ident) override;

// A value whose first or last character is a blank, a control character or a quote is written between double
// quotes, and reading takes one pair of matching quotes (double or single) off a value, as the profile functions
// do, so such values come back as written. A file line cannot hold a line break: a section, name or value with CR
// or LF, or a name with "=", raises EInvalidArgument instead of breaking the file into other entries.
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(std::string_view fileName) : TCustomIniFile(fileName) {}

    // A write raises EFCreateError when the file cannot be written.
    RTL_INI_FILE_OVERRIDES
    bool ValueExists(std::string_view section, std::string_view ident) const override;

private:
    // The file's lines, read on first use; Fresh: read again when the file on disk is not the one read (or written)
    // last.
    const std::vector<std::string>& Lines(bool fresh = false) const;
    // Writes the lines as the file and keeps them as what the object knows of it.
    void Store(std::vector<std::string> lines);
    void Index() const;
    // Line range [first, end) of the section's body (the first section of that name); first is -1 when the section
    // is missing.
    void FindSection(std::string_view section, int& first, int& end, bool fresh = false) const;
    int FindKey(int first, int end, std::string_view ident) const;

    struct Stamp {
        bool exists = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& fileName);

    mutable bool loaded_ = false;
    mutable Stamp stamp_;
    mutable std::vector<std::string> lines_;
    mutable std::vector<int> headers_; // the lines that are section headers, in file order
    mutable std::unordered_map<std::string, std::pair<int, int>> sections_; // lower-case name -> body [first, end)
};

} // namespace rtl
