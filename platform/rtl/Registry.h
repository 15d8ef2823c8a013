// The registry, emulated: a key/value store in the file "registry.ini" inside the application folder, one INI
// section per root and key path ("HKEY_LOCAL_MACHINE\SOFTWARE\..."). Only what the program writes lives there.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

enum class HKEY { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

class TRegistry {
public:
    // The store file; by default ApplicationDir() + "registry.ini".
    TRegistry();
    explicit TRegistry(std::string storeFile);

    HKEY RootKey = HKEY::HKEY_CURRENT_USER;

    // Opens Key below the root (a leading "\" is ignored); false when it does not exist and CanCreate is false.
    bool OpenKey(std::string_view key, bool canCreate);
    void CloseKey();
    const std::string& CurrentPath() const { return current_; }
    bool KeyExists(std::string_view key) const;
    bool DeleteKey(std::string_view key);

    // The value functions need an open key; EInvalidOperation otherwise. Reading a missing value raises
    // "Invalid data type for '<name>'", as the framework does.
    void WriteString(std::string_view name, std::string_view value);
    std::string ReadString(std::string_view name) const;
    void WriteInteger(std::string_view name, int value);
    int ReadInteger(std::string_view name) const;
    bool ValueExists(std::string_view name) const;
    bool DeleteValue(std::string_view name);

private:
    std::string Section(std::string_view key) const;
    void RequireOpen() const;
    std::string store_;
    std::string current_;
    bool open_ = false;
};

} // namespace rtl
