// INI and registry storage (see LMDIniCtrl.h).
#include "controls/LMDIniCtrl.h"

#include "controls/LMDApplication.h"
#include "controls/LMDStrings.h"
#include "controls/LMDSysInfo.h"
#include "controls/Lmdutils.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <utility>
#include <vector>

// Turns typed reads and writes into calls on a storage object that is either an INI file or a
// registry key. A call resolves the section name, opens storage for the current settings and
// passes the value on; all types but booleans and integers become text and go through ReadString
// and WriteString, where scrambling happens. The one piece of state that calls share is the last
// resolved section, which a blank section name falls back to, so the order of calls matters when
// sections are left blank. Two free functions at the end copy an object's simple published
// properties to and from such storage and do no scrambling.
rtl::HKEY LMDGetRootKey(TLMDRegRootKey Root) {
    switch (Root) {
    case rpClassesRoot: return rtl::HKEY::HKEY_CLASSES_ROOT;
    case rpCurrentUser: return rtl::HKEY::HKEY_CURRENT_USER;
    case rpLocalMachine: return rtl::HKEY::HKEY_LOCAL_MACHINE;
    case rpUsers: return rtl::HKEY::HKEY_USERS;
    case rpCurrentConfig: return rtl::HKEY::HKEY_CURRENT_CONFIG;
    case rpDynData: return rtl::HKEY::HKEY_DYN_DATA;
    }
    // Reached only when Root holds a number outside the enumeration; the per-user root is then
    // used.
    return rtl::HKEY::HKEY_CURRENT_USER;
}

TLMDIniCtrl::TLMDIniCtrl(vcl::TComponent* AOwner) : TLMDCustomComponent(AOwner) {}

// The defaults given here have to match the member initialisers in the class.
// LMDSaveObjectProperties, for one, leaves out an ordinal that equals its default, so a mismatch
// would drop a value that differs from the real starting state.
void TLMDIniCtrl::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("AlphaCounter", &TLMDIniCtrl::AlphaCounter, &TLMDIniCtrl::SetAlphaCounter).Default(false);
    p.Prop("Common", &TLMDIniCtrl::Common).Default(true);
    p.Prop("CryptMode", &TLMDIniCtrl::CryptMode).Default(icmKey);
    p.Prop("Encoded", &TLMDIniCtrl::Encoded).Default(false);
    p.Prop("EncKey", &TLMDIniCtrl::EncKey).Default(uint16_t{29347});
    p.Prop("IniFile", &TLMDIniCtrl::IniFile);
    p.Prop("IniPrefix", &TLMDIniCtrl::IniPrefix).Default(ppWindows);
    p.Prop("MaxEntries", &TLMDIniCtrl::MaxEntries, &TLMDIniCtrl::SetMaxEntries).Default(uint8_t{16});
    p.Prop("NetUser", &TLMDIniCtrl::NetUser, &TLMDIniCtrl::SetNetUser).Default(false);
    p.Prop("RegPath", &TLMDIniCtrl::RegPath);
    p.Prop("RegRoot", &TLMDIniCtrl::RegRoot).Default(rpCurrentUser);
    p.Prop("Target", &TLMDIniCtrl::Target).Default(itAuto);
    p.Prop("User", &TLMDIniCtrl::User);
    p.Prop("OnDecodeString", &TLMDIniCtrl::OnDecodeString);
    p.Prop("OnEncodeString", &TLMDIniCtrl::OnEncodeString);
}

// ---- properties ----------------------------------------------------------------------------------------------------

void TLMDIniCtrl::SetNetUser(bool Value) {
    if (Value == netUser_) return;
    netUser_ = Value;
    // The name is copied once, and switching NetUser off leaves it in User. GetSectionName asks
    // GetNetUserName again on each use while NetUser is on, so a later change to User has no
    // effect on sections until it is off.
    if (Value) User = GetNetUserName();
}

void TLMDIniCtrl::SetMaxEntries(uint8_t Value) {
    // A value above 26 is ignored rather than lowered: with AlphaCounter on and MaxEntries at 10,
    // setting 40 leaves 10.
    if (alphaCounter_ && Value > 26) return;
    maxEntries_ = Value;
}

void TLMDIniCtrl::SetAlphaCounter(bool Value) {
    alphaCounter_ = Value;
    // A limit of 40 becomes 26 here, and switching AlphaCounter off later does not bring the 40
    // back.
    if (Value && maxEntries_ > 26) maxEntries_ = 26;
}

// ---- resolution ----------------------------------------------------------------------------------------------------

std::string TLMDIniCtrl::GetIniName() const {
    // With no IniFile set, a program file tool.exe gives tool.INI beside it; only ppFixed keeps
    // that folder.
    std::string name = IniFile.empty() ? rtl::ChangeFileExt(rtl::ExecutablePath(), ".INI") : IniFile;
    if (rtl::ExtractFileExt(name).empty()) name += ".INI";
    if (IniPrefix == ppFixed) return name;
    // Any folder in IniFile is dropped here, so "data\app.ini" contributes just "app.ini". The two
    // parts are joined directly, so the prefix has to bring its own trailing separator.
    return LMDCreatePathPrefix(IniPrefix, true) + rtl::ExtractFileName(name);
}

std::string TLMDIniCtrl::GetRegPath() const {
    if (LMDEmpty(RegPath)) return LMDApplication->GetDefaultRegPath();
    // The result ends in exactly one added backslash at most: "Software\App" becomes
    // "Software\App\", and a path that already ends in one is unchanged. Calling back() needs a
    // non-empty string, which is why the blank test comes first.
    return RegPath.back() == '\\' ? RegPath : RegPath + "\\";
}

// Not a plain lookup: each call also replaces the remembered section, so even a read or a delete
// decides where the next blank section goes.
std::string TLMDIniCtrl::GetSectionName(const std::string& Section) {
    std::string result;
    if (LMDEmpty(Section)) {
        // The remembered name is already resolved and is returned as it is. With User "anna" and
        // Common off, "View" gives "anna.View", and a blank section after it gives "anna.View"
        // again, not a second prefix. A later change to User or Common therefore shows only once a
        // section is named again.
        result = lastSection_.empty() ? IDS_COMMON : lastSection_;
    } else if (UseIniFile()) {
        result = Common ? Section : (netUser_ ? GetNetUserName() : User) + "." + Section;
    } else {
        // An empty sub-key name addresses the key itself. In an INI file "#ROOT" gets no such
        // treatment and is an ordinary section name.
        result = Section == IDS_ROOT ? "" : Section;
    }
    lastSection_ = result;
    return result;
}

void TLMDIniCtrl::SetSection() {
    GetSectionName(lastSection_);
}

std::string TLMDIniCtrl::GetCounterIdent(int N) const {
    // N = 0 gives "A" and N = 25 gives "Z", against "0" and "25" in decimal. Lists written under
    // one setting are not found under the other, because the identifiers differ.
    return alphaCounter_ ? std::string(1, static_cast<char>(65 + N)) : rtl::IntToStr(N);
}

std::string TLMDIniCtrl::GetNetUserName() {
    return LMDSIUserName();
}

// The file name or key is worked out anew on each call, so a change to Target, IniFile or RegPath
// applies from the next operation. The caller owns the object; used as a temporary, it lives until
// the end of the full expression.
std::unique_ptr<rtl::TCustomIniFile> TLMDIniCtrl::Storage() const {
    if (UseIniFile()) return std::make_unique<rtl::TIniFile>(GetIniName());
    return std::make_unique<rtl::TRegIniFile>(GetRegPath(), LMDGetRootKey(RegRoot));
}

// ---- scrambling ----------------------------------------------------------------------------------------------------

std::string TLMDIniCtrl::DoEncode(const std::string& Text) {
    switch (CryptMode) {
    case icmKey: return LMDEncode(Text, EncKey);
    // Two layers, which DoDecode has to take off in the opposite order: the text form first, then
    // the key.
    case icmTextKey: return LMDEncode64(LMDEncode(Text, EncKey));
    case icmCustom: break;
    }
    std::string data = Text;
    // The handler changes the copy in place. With no handler assigned the text is stored
    // unscrambled, even though Encoded is on.
    if (OnEncodeString) OnEncodeString(this, data);
    return data;
}

std::string TLMDIniCtrl::DoDecode(const std::string& Text) {
    switch (CryptMode) {
    case icmKey: return LMDDecode(Text, EncKey);
    // EncKey and CryptMode must be those in force when the value was written, since nothing stored
    // records them.
    case icmTextKey: return LMDDecode(LMDDecode64(Text), EncKey);
    case icmCustom: break;
    }
    std::string data = Text;
    if (OnDecodeString) OnDecodeString(this, data);
    return data;
}

// ---- values --------------------------------------------------------------------------------------------------------

bool TLMDIniCtrl::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    return Storage()->ReadBool(GetSectionName(Section), Ident, Default);
}

void TLMDIniCtrl::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    Storage()->WriteBool(GetSectionName(Section), Ident, Value);
}

int TLMDIniCtrl::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
    return Storage()->ReadInteger(GetSectionName(Section), Ident, Default);
}

void TLMDIniCtrl::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    Storage()->WriteInteger(GetSectionName(Section), Ident, Value);
}

std::string TLMDIniCtrl::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) {
    const std::string section = GetSectionName(Section);
    if (!Encoded) return Storage()->ReadString(section, Ident, Default);
    // The default is encoded first because whatever the storage returns, stored value or default,
    // goes through DoDecode. With icmCustom this means OnEncodeString fires on reads too, and a
    // missing value equals Default only if the two handlers undo each other.
    return DoDecode(Storage()->ReadString(section, Ident, DoEncode(Default)));
}

void TLMDIniCtrl::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    Storage()->WriteString(GetSectionName(Section), Ident, Encoded ? DoEncode(Value) : Value);
}

double TLMDIniCtrl::ReadFloat(const std::string& Section, const std::string& Ident, double Default) {
    // The default makes the same trip through text as a stored value, so it comes back with only
    // the precision FloatToStr writes. The date, time, colour, point and rectangle readers work
    // the same way.
    return rtl::StrToFloat(ReadString(Section, Ident, rtl::FloatToStr(Default)));
}

void TLMDIniCtrl::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
    WriteString(Section, Ident, rtl::FloatToStr(Value));
}

rtl::TDateTime TLMDIniCtrl::ReadDate(const std::string& Section, const std::string& Ident, rtl::TDateTime Default) {
    return rtl::StrToDate(ReadString(Section, Ident, rtl::DateToStr(Default)));
}

void TLMDIniCtrl::WriteDate(const std::string& Section, const std::string& Ident, rtl::TDateTime Value) {
    WriteString(Section, Ident, rtl::DateToStr(Value));
}

rtl::TDateTime TLMDIniCtrl::ReadTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Default) {
    return rtl::StrToTime(ReadString(Section, Ident, rtl::TimeToStr(Default)));
}

void TLMDIniCtrl::WriteTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Value) {
    WriteString(Section, Ident, rtl::TimeToStr(Value));
}

rtl::TDateTime TLMDIniCtrl::ReadDateTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Default) {
    return rtl::StrToDateTime(ReadString(Section, Ident, rtl::DateTimeToStr(Default)));
}

void TLMDIniCtrl::WriteDateTime(const std::string& Section, const std::string& Ident, rtl::TDateTime Value) {
    WriteString(Section, Ident, rtl::DateTimeToStr(Value));
}

gdi::TColor TLMDIniCtrl::ReadColor(const std::string& Section, const std::string& Ident, gdi::TColor Default) {
    return vcl::StringToColor(ReadString(Section, Ident, vcl::ColorToString(Default)));
}

void TLMDIniCtrl::WriteColor(const std::string& Section, const std::string& Ident, gdi::TColor Value) {
    WriteString(Section, Ident, vcl::ColorToString(Value));
}

bool TLMDIniCtrl::ReadFont(const std::string& Section, const std::string& Ident, vcl::TFont& Font) {
    std::string text = ReadString(Section, Ident, "");
    // Missing and empty look alike here, and Font is left untouched in both cases, so the caller
    // can set its fallback font beforehand.
    if (text.empty()) return false;
    LMDStringToFont(text, Font);
    return true;
}

void TLMDIniCtrl::WriteFont(const std::string& Section, const std::string& Ident, const vcl::TFont& Font) {
    WriteString(Section, Ident, LMDFontToString(Font));
}

gdi::TPoint TLMDIniCtrl::ReadPoint(const std::string& Section, const std::string& Ident, const gdi::TPoint& Default) {
    return LMDStringToPoint(ReadString(Section, Ident, LMDPointToString(Default)));
}

void TLMDIniCtrl::WritePoint(const std::string& Section, const std::string& Ident, const gdi::TPoint& Value) {
    WriteString(Section, Ident, LMDPointToString(Value));
}

gdi::TRect TLMDIniCtrl::ReadRect(const std::string& Section, const std::string& Ident, const gdi::TRect& Default) {
    return LMDStringToRect(ReadString(Section, Ident, LMDRectToString(Default)));
}

void TLMDIniCtrl::WriteRect(const std::string& Section, const std::string& Ident, const gdi::TRect& Value) {
    WriteString(Section, Ident, LMDRectToString(Value));
}

// ---- lists, objects, sections --------------------------------------------------------------------------------------

void TLMDIniCtrl::ReadStrings(const std::string& Section, const std::string& Prefix, rtl::TStrings& List) {
    // MaxEntries limits reading as well as writing: lowering it from 16 to 8 hides entries 8 to 15
    // of a list already stored.
    ReadStringsExt(Section, Prefix, maxEntries_, List);
}

void TLMDIniCtrl::WriteStrings(const std::string& Section, const std::string& Prefix, const rtl::TStrings& List) {
    WriteStringsExt(Section, Prefix, maxEntries_, List);
}

namespace {

constexpr int kIniCtrl_Letters = 26;

// What an INI file line cannot hold (see rtl::TIniFile).
bool IniCtrl_FitsIniLine(const std::string& ident, const std::string& value) {
    // Only the identifier is checked for "=", since the first one on a line ends the name; a value
    // may contain it.
    return ident.find_first_of("\r\n=") == std::string::npos && value.find_first_of("\r\n") == std::string::npos;
}

} // namespace

void TLMDIniCtrl::ReadStringsExt(const std::string& Section, const std::string& Prefix, int Count,
                                 rtl::TStrings& List) {
    // Cleared before anything is read, so a missing list leaves List empty rather than with its
    // old lines.
    List.Clear();
    if (alphaCounter_) Count = std::min(Count, kIniCtrl_Letters);
    for (int i = 0; i < Count; ++i) {
        // Each entry is a separate ReadString call, with its own storage object and its own
        // decoding.
        std::string value = ReadString(Section, Prefix + GetCounterIdent(i), "");
        if (value.empty()) break;
        List.Add(value);
    }
}

void TLMDIniCtrl::WriteStringsExt(const std::string& Section, const std::string& Prefix, int Count,
                                  const rtl::TStrings& List) {
    // Every entry is made and checked before the old list is erased: a list the file cannot hold whole is
    // refused and the stored one kept. There are no letters beyond Z.
    if (alphaCounter_) Count = std::min(Count, kIniCtrl_Letters);
    // Holds each entry in its final stored form. A list of 20 lines with Count 16 gives the
    // identifiers Prefix0 to Prefix15, and the last four lines are not stored.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < std::min(List.Count(), Count); ++i)
        entries.emplace_back(Prefix + GetCounterIdent(i), Encoded ? DoEncode(List[i]) : List[i]);
    // The check sees the encoded text, because scrambling may itself produce a line break that the
    // original line did not have. Registry values are not written as lines, so they skip it.
    if (UseIniFile())
        for (const auto& [ident, value] : entries)
            if (!IniCtrl_FitsIniLine(ident, value))
                throw rtl::EInvalidArgument(
                    rtl::Format("Entry '%s' cannot be stored in an INI file; the list was not written", ident));
    const std::string section = GetSectionName(Section);
    auto storage = Storage();
    // Without this, a list shortened from five entries to three would read back with the old
    // fourth and fifth. It clears everything in the section, so a list needs a section of its own,
    // and two prefixes cannot share one.
    storage->EraseSection(section);
    // Writes straight to the storage: the values are already encoded and the section resolved, and
    // this class's WriteString would do both again.
    for (const auto& [ident, value] : entries) storage->WriteString(section, ident, value);
}

void TLMDIniCtrl::ReadColorList(const std::string& Section, rtl::TStrings& List) {
    // Uses Section literally and leaves the remembered section alone, so a blank name here does
    // not mean the last one used.
    Storage()->ReadSectionValues(Section, List);
}

void TLMDIniCtrl::WriteColorList(const std::string& Section, const rtl::TStrings& List) {
    auto storage = Storage();
    for (int i = 0; i < List.Count(); ++i) {
        const std::string line = List[i];
        auto eq = line.find('=');
        // Splits at the first "=", so "Back=a=b" stores "a=b" under "Back"; lines without one are
        // skipped. The section is not erased first, so names absent from List keep their stored
        // values.
        if (eq != std::string::npos) storage->WriteString(Section, line.substr(0, eq), line.substr(eq + 1));
    }
}

void TLMDIniCtrl::ReadObject(const std::string& Section, vcl::TObject& Object) {
    // The storage is handed over directly, bypassing ReadString, so Encoded has no effect on
    // object properties. The temporary stays alive until the call returns.
    LMDLoadObjectProperties(*Storage(), GetSectionName(Section), Object);
}

void TLMDIniCtrl::WriteObject(const std::string& Section, vcl::TObject& Object) {
    LMDSaveObjectProperties(*Storage(), GetSectionName(Section), Object);
}

void TLMDIniCtrl::ReadSection(const std::string& Section, rtl::TStrings& List) {
    Storage()->ReadSection(GetSectionName(Section), List);
}

void TLMDIniCtrl::ReadSections(rtl::TStrings& List) {
    // Names come back as stored, so sections kept per user in an INI file appear with their
    // "<user>." prefix, for all users.
    Storage()->ReadSections(List);
}

void TLMDIniCtrl::ReadSectionValues(const std::string& Section, rtl::TStrings& List) {
    Storage()->ReadSectionValues(GetSectionName(Section), List);
}

void TLMDIniCtrl::EraseSection(const std::string& Section) {
    // A blank Section erases the last section used, and the erased name stays the remembered one.
    Storage()->EraseSection(GetSectionName(Section));
}

void TLMDIniCtrl::DeleteKey(const std::string& Section, const std::string& Ident) {
    Storage()->DeleteKey(GetSectionName(Section), Ident);
}

// ---- object properties ---------------------------------------------------------------------------------------------

namespace {

bool IniCtrl_IsOrdinal(vcl::TTypeKind kind) {
    return kind == vcl::tkInteger || kind == vcl::tkChar || kind == vcl::tkEnumeration || kind == vcl::tkSet ||
           kind == vcl::tkInt64;
}

} // namespace

// Omitted properties leave no entry, and loading then keeps what the target object holds. An
// object regains its saved state only when it starts from the same defaults, with reals at 0 and
// strings empty, and the section held no older entries.
void LMDSaveObjectProperties(rtl::TCustomIniFile& IniFile, const std::string& Section, vcl::TObject& Object) {
    for (const vcl::TPropInfo* p : Object.ClassType()->Properties()) {
        if (!p->IsStored(Object)) continue;
        if (IniCtrl_IsOrdinal(p->Kind)) {
            if (!p->IsDefault(Object))
                IniFile.WriteInteger(Section, p->Name, static_cast<int>(vcl::GetOrdProp(Object, *p)));
        } else if (p->Kind == vcl::tkFloat) {
            double v = vcl::GetFloatProp(Object, *p);
            if (v != 0) IniFile.WriteFloat(Section, p->Name, v);
        } else if (p->Kind == vcl::tkString) {
            std::string v = vcl::GetStrProp(Object, *p);
            if (!v.empty()) IniFile.WriteString(Section, p->Name, v);
        }
    }
}

void LMDLoadObjectProperties(rtl::TCustomIniFile& IniFile, const std::string& Section, vcl::TObject& Object) {
    for (const vcl::TPropInfo* p : Object.ClassType()->Properties()) {
        if (p->IsReadOnly()) continue;
        if (IniCtrl_IsOrdinal(p->Kind)) {
            int64_t current = vcl::GetOrdProp(Object, *p);
            // The property is assigned even when no entry exists, so its setter runs with the
            // current value. Setters run in the order of Properties(), which matters where one
            // setter limits or changes another property.
            vcl::SetOrdProp(Object, *p, IniFile.ReadInteger(Section, p->Name, static_cast<int>(current)));
        } else if (p->Kind == vcl::tkFloat) {
            vcl::SetFloatProp(Object, *p, IniFile.ReadFloat(Section, p->Name, vcl::GetFloatProp(Object, *p)));
        } else if (p->Kind == vcl::tkString) {
            vcl::SetStrProp(Object, *p, IniFile.ReadString(Section, p->Name, vcl::GetStrProp(Object, *p)));
        }
    }
}
