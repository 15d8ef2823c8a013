// TLMDIniCtrl: typed settings in an INI file or under a registry key through one interface. Every read and write
// names a section and an identifier; the component resolves the file or key and the section (optionally per user)
// and, when Encoded, scrambles string values before they are stored. Every operation opens its own storage object
// and frees it again; nothing stays open between calls. The application object owns one.
//
// Resolution: Target itIniFile writes to an INI file, itRegistry and itAuto to the registry. The INI file is
// IniFile (".INI" added to a name without extension; the program's name when empty) in the folder of IniPrefix, or
// IniFile itself with ppFixed. The registry key is RegPath below RegRoot, or the application's default path. A
// blank section means the last section used ("Common" before any); in an INI file a section belongs to User (or to
// the logon user with NetUser) as "<user>.<section>" unless Common; in the registry a section is a sub-key and
// "#ROOT" the key itself.
//
// LMDSaveObjectProperties and LMDLoadObjectProperties store the published simple properties of any object.
#pragma once

#include "controls/LMDCustomComponent.h"
#include "controls/LMDProcs.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Registry.h"
#include "platform/vcl/Graphics.h"

#include <memory>
#include <string>

namespace rtl {
class TCustomIniFile;
class TStrings;
} // namespace rtl

VCL_ENUM(TLMDIniTarget, itIniFile, itRegistry, itAuto)
VCL_ENUM(TLMDRegRootKey, rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData)
VCL_ENUM(TLMDIniCryptMode, icmKey, icmTextKey, icmCustom)

using TLMDIniCryptEvent = vcl::TEvent<void(vcl::TObject* Sender, std::string& Data)>;

// The section used when none is given and none was used before, and the registry section of the key itself.
inline constexpr const char* IDS_COMMON = "Common";
inline constexpr const char* IDS_ROOT = "#ROOT";

rtl::HKEY LMDGetRootKey(TLMDRegRootKey Root);

class TLMDIniCtrl : public TLMDCustomComponent {
    VCL_CLASS(TLMDIniCtrl, TLMDCustomComponent)
public:
    explicit TLMDIniCtrl(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    // Booleans and integers as the storage keeps them; never scrambled.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    // Scrambled when Encoded; a missing value reads as the default.
    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    // The rest go through ReadString/WriteString as texts; a malformed stored text raises rtl::EConvertError.
    double ReadFloat(const std::string& Section, const std::string& Ident, double Default);
    void WriteFloat(const std::string& Section, const std::string& Ident, double Value);
    rtl::TDateTime ReadDate(const std::string& Section, const std::string& Ident, rtl::TDateTime Default);
    void WriteDate(const std::string& Section, const std::string& Ident, rtl::TDateTime Value);
    rtl::TDateTime ReadTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Default);
    void WriteTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Value);
    rtl::TDateTime ReadDateTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Default);
    void WriteDateTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Value);
    gdi::TColor ReadColor(const std::string& Section, const std::string& Ident, gdi::TColor Default);
    void WriteColor(const std::string& Section, const std::string& Ident, gdi::TColor Value);
    // Sets the font and returns true only when a non-empty text is stored.
    bool ReadFont(const std::string& Section, const std::string& Ident, vcl::TFont& Font);
    void WriteFont(const std::string& Section, const std::string& Ident, const vcl::TFont& Font);
    gdi::TPoint ReadPoint(const std::string& Section, const std::string& Ident, const gdi::TPoint& Default);
    void WritePoint(const std::string& Section, const std::string& Ident, const gdi::TPoint& Value);
    gdi::TRect ReadRect(const std::string& Section, const std::string& Ident, const gdi::TRect& Default);
    void WriteRect(const std::string& Section, const std::string& Ident, const gdi::TRect& Value);

    // Numbered lists: Prefix + GetCounterIdent(i). Writing erases the section first and stores at most Count
    // entries (26 with AlphaCounter); reading stops at the first empty value (so a list with an empty line comes
    // back cut there). An INI file refuses a list with an entry it cannot hold (rtl::EInvalidArgument) before
    // anything is erased.
    void ReadStrings(const std::string& Section, const std::string& Prefix, rtl::TStrings& List);
    void WriteStrings(const std::string& Section, const std::string& Prefix, const rtl::TStrings& List);
    void ReadStringsExt(const std::string& Section, const std::string& Prefix, int Count, rtl::TStrings& List);
    void WriteStringsExt(const std::string& Section, const std::string& Prefix, int Count, const rtl::TStrings& List);
    // Name=Value pairs in the section as given (not resolved, not scrambled).
    void ReadColorList(const std::string& Section, rtl::TStrings& List);
    void WriteColorList(const std::string& Section, const rtl::TStrings& List);
    // The object's published simple properties.
    void ReadObject(const std::string& Section, vcl::TObject& Object);
    void WriteObject(const std::string& Section, vcl::TObject& Object);

    void ReadSection(const std::string& Section, rtl::TStrings& List);
    void ReadSections(rtl::TStrings& List);
    void ReadSectionValues(const std::string& Section, rtl::TStrings& List);
    void EraseSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Ident);

    std::string GetIniName() const;
    std::string GetRegPath() const;
    std::string GetSectionName(const std::string& Section);
    // With AlphaCounter the letter of code 65 + N (N below 26), else N in decimal.
    std::string GetCounterIdent(int N) const;
    // Resolves the remembered section again.
    void SetSection();

    virtual std::string GetNetUserName();
    virtual std::string DoEncode(const std::string& Text);
    virtual std::string DoDecode(const std::string& Text);

    // Published properties.
    TLMDIniTarget Target = itAuto;
    std::string IniFile;
    TLMDPathPrefix IniPrefix = ppWindows;
    TLMDRegRootKey RegRoot = rpCurrentUser;
    std::string RegPath;
    bool Common = true;
    std::string User;
    bool NetUser() const { return netUser_; }
    void SetNetUser(bool Value); // switching it on copies the logon user name into User
    bool Encoded = false;
    TLMDIniCryptMode CryptMode = icmKey;
    uint16_t EncKey = 29347;
    uint8_t MaxEntries() const { return maxEntries_; }
    void SetMaxEntries(uint8_t Value); // at most 26 while AlphaCounter is on
    bool AlphaCounter() const { return alphaCounter_; }
    void SetAlphaCounter(bool Value); // switching it on lowers MaxEntries to 26
    TLMDIniCryptEvent OnEncodeString;
    TLMDIniCryptEvent OnDecodeString;

private:
    bool UseIniFile() const { return Target == itIniFile; }
    // A new storage object for one operation.
    std::unique_ptr<rtl::TCustomIniFile> Storage() const;
    std::string lastSection_;
    bool netUser_ = false;
    uint8_t maxEntries_ = 16;
    bool alphaCounter_ = false;
};

// Writes every stored published property of Object that is an ordinal (integer, character, enumeration, set; when it
// differs from its default), a real (when not 0) or a string (when not empty); other kinds are skipped.
void LMDSaveObjectProperties(rtl::TCustomIniFile& IniFile, const std::string& Section, vcl::TObject& Object);
// Reads every writable published property of those kinds, its current value being the default.
void LMDLoadObjectProperties(rtl::TCustomIniFile& IniFile, const std::string& Section, vcl::TObject& Object);
