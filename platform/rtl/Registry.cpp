// Registry emulation over an INI store (see Registry.h).
#include "platform/rtl/Registry.h"

#include "platform/rtl/AppPaths.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

namespace rtl {

namespace {

// These names begin every section name in the store, so changing one would orphan the keys already
// saved under it.
const char* Registry_RootName(HKEY root) {
    switch (root) {
    case HKEY::HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY::HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY::HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY::HKEY_USERS: return "HKEY_USERS";
    case HKEY::HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    case HKEY::HKEY_DYN_DATA: return "HKEY_DYN_DATA";
    }
    return "";
}

// Outer backslashes are dropped so that "\A\B\" and "A\B" name the same section. Those between the
// parts stay.
std::string Registry_CleanKey(std::string_view key) {
    std::string k(key);
    while (!k.empty() && k.front() == '\\') k.erase(0, 1);
    while (!k.empty() && k.back() == '\\') k.pop_back();
    return k;
}

// Values are stored with a type prefix so that ReadInteger can refuse a string value. A string with a line break,
// which an INI line cannot hold, is stored as hexadecimal bytes.
constexpr std::string_view Registry_StringTag = "s:";
constexpr std::string_view Registry_HexStringTag = "x:";
constexpr std::string_view Registry_IntegerTag = "i:";
// An entry written into a newly created key, so that the key has a section in the file before it
// has values. GetValueNames leaves it out.
constexpr std::string_view Registry_KeyMarker = "(key)";

// The value without a name is stored as "@", and GetValueNames turns that back into an empty name.
std::string Registry_ValueName(std::string_view name) {
    return name.empty() ? "@" : std::string(name);
}

// "a", LF, "b" is stored as "x:610A62". The bytes are taken unsigned so that each one gives
// exactly two digits.
std::string Registry_EncodeString(std::string_view value) {
    if (value.find_first_of("\r\n") == std::string_view::npos)
        return std::string(Registry_StringTag) + std::string(value);
    std::string out(Registry_HexStringTag);
    for (unsigned char c : value) out += IntToHex(c, 2);
    return out;
}

// False means the text carries no string tag or has broken hexadecimal digits. A bad digit may
// leave the bytes decoded so far in value, so callers use it only on true.
bool Registry_DecodeString(const std::string& stored, std::string& value) {
    if (stored.rfind(Registry_StringTag, 0) == 0) {
        value = stored.substr(Registry_StringTag.size());
        return true;
    }
    // The tag is two characters long, so an even total leaves whole digit pairs and stored[i + 1]
    // stays within the text.
    if (stored.rfind(Registry_HexStringTag, 0) != 0 || stored.size() % 2 != 0) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    value.clear();
    for (size_t i = Registry_HexStringTag.size(); i < stored.size(); i += 2) {
        int hi = digit(stored[i]), lo = digit(stored[i + 1]);
        if (hi < 0 || lo < 0) return false;
        value += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// The backslash check keeps "A\BC" from counting as below "A\B". The size check comes first, so
// that the index is in range and at least one character follows the backslash.
bool Registry_IsBelow(std::string_view section, std::string_view parent) {
    return section.size() > parent.size() + 1 && SameText(section.substr(0, parent.size()), parent) &&
           section[parent.size()] == '\\';
}

} // namespace

TRegistry::TRegistry() : store_(ApplicationDir() + "registry.ini") {}
TRegistry::TRegistry(std::string storeFile) : store_(std::move(storeFile)) {}

// Key "A\B" under the current user gives "HKEY_CURRENT_USER\A\B"; an empty key gives the root's
// name alone.
std::string TRegistry::Section(std::string_view key) const {
    std::string k = Registry_CleanKey(key);
    return std::string(Registry_RootName(RootKey)) + (k.empty() ? "" : "\\" + k);
}

// A key also exists when only a key below it has a section: "A\B" alone is enough for "A". The
// store is opened anew for each call, so writes by others are seen.
bool TRegistry::KeyExists(std::string_view key) const {
    std::string section = Section(key);
    TStringList sections;
    TIniFile(store_).ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i)
        if (SameText(sections.Get(i), section) || Registry_IsBelow(sections.Get(i), section)) return true;
    return false;
}

// The key is always taken from RootKey, not from the key now open. When it is missing and may not
// be created, the key opened before stays open.
bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
    std::string section = Section(key);
    if (!KeyExists(key)) {
        if (!canCreate) return false;
        TIniFile(store_).WriteString(section, Registry_KeyMarker, "1");
    }
    // The full section name is kept, so changing RootKey later does not move a key that is already
    // open.
    current_ = section;
    open_ = true;
    return true;
}

void TRegistry::CloseKey() {
    open_ = false;
    current_.clear();
}

// Removes the key with all keys below it. The names are listed before the first erasure, so the
// loop does not depend on the shrinking file. A section that stands twice is listed twice and so
// erased twice, as EraseSection takes one at a time.
bool TRegistry::DeleteKey(std::string_view key) {
    if (!KeyExists(key)) return false;
    std::string section = Section(key);
    TIniFile ini(store_);
    TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        std::string s = sections.Get(i);
        if (SameText(s, section) || Registry_IsBelow(s, section)) ini.EraseSection(s);
    }
    return true;
}

void TRegistry::RequireOpen() const {
    if (!open_) throw EInvalidOperation("No registry key is open");
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
    RequireOpen();
    // The string is encoded first, so a line break in the value does not raise EInvalidArgument;
    // one in the name still does.
    TIniFile(store_).WriteString(current_, Registry_ValueName(name), Registry_EncodeString(value));
}

// A missing value gives an empty string, while an entry of another type, such as "i:5", raises.
std::string TRegistry::ReadString(std::string_view name) const {
    RequireOpen();
    std::string stored = TIniFile(store_).ReadString(current_, Registry_ValueName(name), "");
    std::string value;
    if (Registry_DecodeString(stored, value)) return value;
    if (stored.empty()) return {};
    throw EInvalidOperation(Format("Invalid data type for '%s'", std::string(name)));
}

void TRegistry::WriteInteger(std::string_view name, int value) {
    RequireOpen();
    TIniFile(store_).WriteString(current_, Registry_ValueName(name),
                                 std::string(Registry_IntegerTag) + IntToStr(value));
}

// Unlike ReadString, this raises for a missing value too, because the empty text has no integer
// tag.
int TRegistry::ReadInteger(std::string_view name) const {
    RequireOpen();
    std::string v = TIniFile(store_).ReadString(current_, Registry_ValueName(name), "");
    int result;
    if (v.rfind(Registry_IntegerTag, 0) != 0 || !TryStrToInt(v.substr(Registry_IntegerTag.size()), result))
        throw EInvalidOperation(Format("Invalid data type for '%s'", std::string(name)));
    return result;
}

bool TRegistry::ValueExists(std::string_view name) const {
    RequireOpen();
    return TIniFile(store_).ValueExists(current_, Registry_ValueName(name));
}

bool TRegistry::DeleteValue(std::string_view name) {
    RequireOpen();
    TIniFile ini(store_);
    // Asked first because TIniFile::DeleteKey does not tell whether there was anything to delete.
    if (!ini.ValueExists(current_, Registry_ValueName(name))) return false;
    ini.DeleteKey(current_, Registry_ValueName(name));
    return true;
}

// The tag alone decides; the text behind it is not checked. A missing value is rdUnknown.
TRegDataType TRegistry::GetDataType(std::string_view name) const {
    RequireOpen();
    std::string v = TIniFile(store_).ReadString(current_, Registry_ValueName(name), "");
    if (v.rfind(Registry_IntegerTag, 0) == 0) return TRegDataType::rdInteger;
    if (v.rfind(Registry_StringTag, 0) == 0 || v.rfind(Registry_HexStringTag, 0) == 0) return TRegDataType::rdString;
    return TRegDataType::rdUnknown;
}

void TRegistry::GetValueNames(TStrings& names) const {
    RequireOpen();
    names.Clear();
    TStringList idents;
    TIniFile(store_).ReadSection(current_, idents);
    for (int i = 0; i < idents.Count(); ++i) {
        std::string n = idents.Get(i);
        if (n == Registry_KeyMarker) continue;
        names.Add(n == "@" ? std::string() : n);
    }
}

// Lists direct subkeys only, including those known just from deeper sections. With "HKEY_USERS\A"
// open, the section "HKEY_USERS\A\B\C" leaves "B\C" and gives the child "B".
void TRegistry::GetKeyNames(TStrings& names) const {
    RequireOpen();
    names.Clear();
    TStringList sections;
    TIniFile(store_).ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string s = sections.Get(i);
        if (!Registry_IsBelow(s, current_)) continue;
        std::string rest = s.substr(current_.size() + 1);
        std::string child = rest.substr(0, rest.find('\\'));
        // "A\B" and "A\B\C" both lead to "B", which is to appear once.
        if (names.IndexOf(child) < 0) names.Add(child);
    }
}

// ---- TRegIniFile ---------------------------------------------------------------------------------------------------

TRegIniFile::TRegIniFile(std::string_view keyPath, HKEY root)
    : TRegIniFile(keyPath, root, ApplicationDir() + "registry.ini") {}

// The key path takes the place of the base class's file name, and KeyOf reads it back through
// FileName().
TRegIniFile::TRegIniFile(std::string_view keyPath, HKEY root, std::string storeFile)
    : TCustomIniFile(keyPath), RootKey(root), store_(std::move(storeFile)) {}

// Each operation works on a fresh TRegistry with no key open, so it has to call OpenKey before it
// touches values.
TRegistry TRegIniFile::Registry() const {
    TRegistry reg(store_);
    reg.RootKey = RootKey;
    return reg;
}

// Base key "Software\X" with section "Main" gives "Software\X\Main". An empty section means the
// base key itself.
std::string TRegIniFile::KeyOf(std::string_view section) const {
    std::string key = Registry_CleanKey(FileName());
    std::string sub = Registry_CleanKey(section);
    if (sub.empty()) return key;
    return key.empty() ? sub : key + "\\" + sub;
}

std::string TRegIniFile::ReadString(std::string_view section, std::string_view ident,
                                    std::string_view defaultValue) const {
    TRegistry reg = Registry();
    // Reading does not create the key. The order matters: ValueExists raises when no key is open.
    if (!reg.OpenKey(KeyOf(section), false) || !reg.ValueExists(ident)) return std::string(defaultValue);
    // TRegistry::ReadString refuses integer entries, so they are read as integers and turned into
    // text.
    if (reg.GetDataType(ident) == TRegDataType::rdInteger) return IntToStr(reg.ReadInteger(ident));
    return reg.ReadString(ident);
}

void TRegIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    TRegistry reg = Registry();
    reg.OpenKey(KeyOf(section), true);
    reg.WriteString(ident, value);
}

// Takes an integer entry directly and a string entry if its text is an integer; other text gives
// the default.
int TRegIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const {
    TRegistry reg = Registry();
    if (!reg.OpenKey(KeyOf(section), false) || !reg.ValueExists(ident)) return defaultValue;
    if (reg.GetDataType(ident) == TRegDataType::rdInteger) return reg.ReadInteger(ident);
    return StrToIntDef(reg.ReadString(ident), defaultValue);
}

// True also for a key that holds no values or only has subkeys.
bool TRegIniFile::SectionExists(std::string_view section) const {
    return Registry().KeyExists(KeyOf(section));
}

void TRegIniFile::ReadSection(std::string_view section, TStrings& idents) const {
    idents.Clear();
    TRegistry reg = Registry();
    if (reg.OpenKey(KeyOf(section), false)) reg.GetValueNames(idents);
}

void TRegIniFile::ReadSections(TStrings& sections) const {
    sections.Clear();
    TRegistry reg = Registry();
    // The sections are the direct subkeys of the base key; deeper ones are not listed.
    if (reg.OpenKey(KeyOf(""), false)) reg.GetKeyNames(sections);
}

void TRegIniFile::ReadSectionValues(std::string_view section, TStrings& values) const {
    values.Clear();
    TStringList idents;
    ReadSection(section, idents);
    // Going through ReadString gives integers as decimal text and keeps the store's type tags out
    // of the list.
    for (int i = 0; i < idents.Count(); ++i) values.Add(idents.Get(i) + "=" + ReadString(section, idents.Get(i), ""));
}

void TRegIniFile::EraseSection(std::string_view section) {
    // Keys below the section go with it. An empty section means the base key and so removes
    // everything under it.
    Registry().DeleteKey(KeyOf(section));
}

void TRegIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    TRegistry reg = Registry();
    // Opened without creating, so deleting from a missing section does not leave an empty key
    // behind.
    if (reg.OpenKey(KeyOf(section), false)) reg.DeleteValue(ident);
}

} // namespace rtl
