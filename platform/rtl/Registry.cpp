// Registry emulation over an INI store (see Registry.h).
#include "platform/rtl/Registry.h"

#include "platform/rtl/AppPaths.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

namespace rtl {

namespace {

const char* RootName(HKEY root) {
    switch (root) {
    case HKEY::HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY::HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY::HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY::HKEY_USERS: return "HKEY_USERS";
    }
    return "";
}

std::string CleanKey(std::string_view key) {
    std::string k(key);
    while (!k.empty() && k.front() == '\\') k.erase(0, 1);
    while (!k.empty() && k.back() == '\\') k.pop_back();
    return k;
}

// Values are stored with a type prefix so that ReadInteger can refuse a string value.
constexpr std::string_view kStringTag = "s:";
constexpr std::string_view kIntegerTag = "i:";
constexpr std::string_view kKeyMarker = "(key)";

} // namespace

TRegistry::TRegistry() : store_(ApplicationDir() + "registry.ini") {}
TRegistry::TRegistry(std::string storeFile) : store_(std::move(storeFile)) {}

std::string TRegistry::Section(std::string_view key) const {
    std::string k = CleanKey(key);
    return std::string(RootName(RootKey)) + (k.empty() ? "" : "\\" + k);
}

bool TRegistry::KeyExists(std::string_view key) const { return TIniFile(store_).SectionExists(Section(key)); }

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
    std::string section = Section(key);
    TIniFile ini(store_);
    if (!ini.SectionExists(section)) {
        if (!canCreate) return false;
        ini.WriteString(section, kKeyMarker, "1");
    }
    current_ = section;
    open_ = true;
    return true;
}

void TRegistry::CloseKey() {
    open_ = false;
    current_.clear();
}

bool TRegistry::DeleteKey(std::string_view key) {
    std::string section = Section(key);
    TIniFile ini(store_);
    if (!ini.SectionExists(section)) return false;
    TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        std::string s = sections.Get(i);
        if (SameText(s, section) || SameText(Copy(s, 1, Length(section) + 1), section + "\\")) ini.EraseSection(s);
    }
    return true;
}

void TRegistry::RequireOpen() const {
    if (!open_) throw EInvalidOperation("No registry key is open");
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
    RequireOpen();
    TIniFile(store_).WriteString(current_, name.empty() ? "@" : name, std::string(kStringTag) + std::string(value));
}

std::string TRegistry::ReadString(std::string_view name) const {
    RequireOpen();
    std::string v = TIniFile(store_).ReadString(current_, name.empty() ? "@" : name, "");
    if (v.rfind(kStringTag, 0) != 0) {
        if (v.empty()) return {};
        throw EInvalidOperation(Format("Invalid data type for '%s'", std::string(name)));
    }
    return v.substr(kStringTag.size());
}

void TRegistry::WriteInteger(std::string_view name, int value) {
    RequireOpen();
    TIniFile(store_).WriteString(current_, name.empty() ? "@" : name, std::string(kIntegerTag) + IntToStr(value));
}

int TRegistry::ReadInteger(std::string_view name) const {
    RequireOpen();
    std::string v = TIniFile(store_).ReadString(current_, name.empty() ? "@" : name, "");
    int result;
    if (v.rfind(kIntegerTag, 0) != 0 || !TryStrToInt(v.substr(kIntegerTag.size()), result))
        throw EInvalidOperation(Format("Invalid data type for '%s'", std::string(name)));
    return result;
}

bool TRegistry::ValueExists(std::string_view name) const {
    RequireOpen();
    return TIniFile(store_).ValueExists(current_, name.empty() ? "@" : name);
}

bool TRegistry::DeleteValue(std::string_view name) {
    RequireOpen();
    TIniFile ini(store_);
    if (!ini.ValueExists(current_, name)) return false;
    ini.DeleteKey(current_, name);
    return true;
}

} // namespace rtl
