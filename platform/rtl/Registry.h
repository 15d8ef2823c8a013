// The registry, emulated: a key/value store in the file "registry.ini" inside the application folder, one INI
// section per root and key path ("HKEY_LOCAL_MACHINE\SOFTWARE\..."). Only what the program writes lives there.
// Values hold any bytes, as registry values do: a value with a line break is kept in an encoded form.
#pragma once

#include "platform/rtl/IniFiles.h"

#include <string>
#include <string_view>

namespace rtl {

class TStrings;

enum class HKEY {
    HKEY_CLASSES_ROOT,
    HKEY_CURRENT_USER,
    HKEY_LOCAL_MACHINE,
    HKEY_USERS,
    HKEY_CURRENT_CONFIG,
    HKEY_DYN_DATA,
};

enum class TRegDataType { rdUnknown, rdString, rdInteger };

class TRegistry {
public:
    // The store file; by default ApplicationDir() + "registry.ini".
    TRegistry();
    explicit TRegistry(std::string storeFile);

    HKEY RootKey = HKEY::HKEY_CURRENT_USER;

    // Opens Key below the root (a leading "\" is ignored); false when it does not exist and CanCreate is false.
    // A key exists when it was created or holds sub-keys.
    bool OpenKey(std::string_view key, bool canCreate);
    void CloseKey();
    const std::string& CurrentPath() const { return current_; }
    bool KeyExists(std::string_view key) const;
    // Removes the key with its values and sub-keys.
    bool DeleteKey(std::string_view key);

    // The value functions need an open key; EInvalidOperation otherwise. Reading a missing value gives an empty
    // text or raises "Invalid data type for '<name>'" for an integer, as the framework does.
    void WriteString(std::string_view name, std::string_view value);
    std::string ReadString(std::string_view name) const;
    void WriteInteger(std::string_view name, int value);
    int ReadInteger(std::string_view name) const;
    bool ValueExists(std::string_view name) const;
    bool DeleteValue(std::string_view name);
    TRegDataType GetDataType(std::string_view name) const;
    // Names of the open key's values and of its direct sub-keys.
    void GetValueNames(TStrings& names) const;
    void GetKeyNames(TStrings& names) const;

private:
    std::string Section(std::string_view key) const;
    void RequireOpen() const;
    std::string store_;
    std::string current_;
    bool open_ = false;
};

// The framework's registry-INI class: the sections of an INI file are the sub-keys of one key (FileName, below
// RootKey), their entries the sub-keys' values; an empty section is the key itself. Reads open keys without
// creating them and give the defaults for a missing key; writes create the keys they need. Integers and Booleans
// are written as texts and read from texts or integer values.
class TRegIniFile : public TCustomIniFile {
public:
    explicit TRegIniFile(std::string_view keyPath, HKEY root = HKEY::HKEY_CURRENT_USER);
    // With an explicit store file (tests).
    TRegIniFile(std::string_view keyPath, HKEY root, std::string storeFile);

    HKEY RootKey;

    RTL_INI_FILE_OVERRIDES
    int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const override;

private:
    TRegistry Registry() const;
    std::string KeyOf(std::string_view section) const;
    std::string store_;
};

} // namespace rtl
