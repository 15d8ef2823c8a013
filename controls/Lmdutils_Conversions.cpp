// Text forms of fonts, points and rectangles, colour lists, separated texts and divisors (see Lmdutils.h).
#include "controls/Lmdutils.h"

#include "controls/LMDStrings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {
// Used by the parsers below and by the rectangle and font writers; LMDPointToString has its comma
// inside the format string, so a new separator has to be changed there as well.
constexpr char kConversions_Separator = ',';

int Conversions_IntDef(const std::string& text, int def) {
    return rtl::StrToIntDef(text, def);
}
} // namespace

// Empty pieces between separators are kept, but an empty piece after the last separator is
// dropped: "a,,b," gives "a", "" and "b".
void LMDParseToStrList(std::string_view Text, char Separator, rtl::TStrings* List) {
    // Empty text returns before Clear, so a list that already holds items keeps them; the callers
    // below pass a fresh list and then see a count of 0.
    if (!List || Text.empty()) return;
    List->Clear();
    size_t start = 0;
    for (size_t at = Text.find(Separator); at != std::string_view::npos; at = Text.find(Separator, start)) {
        List->Add(std::string(Text.substr(start, at - start)));
        start = at + 1;
    }
    if (start < Text.size()) List->Add(std::string(Text.substr(start)));
}

std::string LMDRectToString(const gdi::TRect& R) {
    return LMDCodeInt({R.Left, R.Top, R.Right, R.Bottom}, kConversions_Separator);
}

std::string LMDPointToString(const gdi::TPoint& P) {
    return rtl::Format("%d,%d", P.X, P.Y);
}

// Seven fields in a fixed order: name, size, colour, then the four style flags as 1 or 0.
// LMDStringToFont reads them back by position.
std::string LMDFontToString(const vcl::TFont& Font) {
    auto flag = [&](vcl::TFontStyle s) { return std::string(Font.Style().Contains(s) ? "1" : "0"); };
    return LMDCodeString({Font.Name(), rtl::IntToStr(Font.Size()), vcl::ColorToString(Font.Color()), flag(vcl::fsBold),
                          flag(vcl::fsItalic), flag(vcl::fsUnderline), flag(vcl::fsStrikeOut)},
                         kConversions_Separator);
}

gdi::TRect LMDStringToRect(std::string_view Text) {
    rtl::TStringList items;
    LMDParseToStrList(Text, kConversions_Separator, &items);
    // Any count other than four gives the default rectangle, while a single piece that is not a
    // number just becomes 0.
    if (items.Count() != 4) return {};
    return {Conversions_IntDef(items[0], 0), Conversions_IntDef(items[1], 0), Conversions_IntDef(items[2], 0),
            Conversions_IntDef(items[3], 0)};
}

// Splits at the first comma, so with "3,4,5" the second part is "4,5", which is no number, and the
// result is 3,0. A missing comma, or one at either end, gives the default point.
gdi::TPoint LMDStringToPoint(std::string_view Text) {
    size_t at = Text.find(kConversions_Separator);
    if (at == std::string_view::npos || at == 0 || at + 1 == Text.size()) return {};
    return {Conversions_IntDef(LMDTrim(Text.substr(0, at)), 0), Conversions_IntDef(LMDTrim(Text.substr(at + 1)), 0)};
}

void LMDStringToFont(std::string_view Text, vcl::TFont& Font) {
    rtl::TStringList items;
    LMDParseToStrList(Text, kConversions_Separator, &items);
    // With any other number of pieces the font is left untouched.
    if (items.Count() != 7) return;
    Font.SetName(items[0]);
    Font.SetSize(Conversions_IntDef(items[1], 10));
    Font.SetColor(vcl::StringToColor(items[2]));
    vcl::TFontStyles style;
    Font.SetStyle(style);
    const vcl::TFontStyle kinds[] = {vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut};
    for (int i = 0; i < 4; ++i) {
        // The flag counts by its low byte: "1" and "-1" switch the style on, "0" and "256" do not.
        // Pieces 3 to 6 must stay in the order of kinds. StrToInt raises on text that is not a
        // number, unlike the size above, which falls back to 10.
        if ((rtl::StrToInt(items[3 + i]) & 0xFF) == 0) continue;
        style += kinds[i];
        Font.SetStyle(style);
    }
}

namespace {

// A null pointer fails both casts, so loading and saving do nothing for null, just as for other
// kinds of ini object.
bool Conversions_IsIniObject(rtl::TCustomIniFile* ini) {
    return dynamic_cast<rtl::TIniFile*>(ini) != nullptr || dynamic_cast<rtl::TRegIniFile*>(ini) != nullptr;
}

} // namespace

void LMDLoadCustomColorList(rtl::TCustomIniFile* IniFile, const std::string& Section, rtl::TStrings& List) {
    if (!Conversions_IsIniObject(IniFile)) return;
    IniFile->ReadSectionValues(Section, List);
}

void LMDSaveCustomColorList(rtl::TCustomIniFile* IniFile, const std::string& Section, const rtl::TStrings& List) {
    if (!Conversions_IsIniObject(IniFile)) return;
    for (int i = 0; i < List.Count(); ++i) {
        // Lines without '=' have no name to write under and are skipped.
        if (List[i].find('=') == std::string::npos) continue;
        std::string name = List.Names(i);
        IniFile->WriteString(Section, name, List.Values(name));
    }
}

void LMDLoadCustomColorFromIniFile(const std::string& FileName, const std::string& Section, rtl::TStrings& List) {
    rtl::TIniFile ini(FileName);
    LMDLoadCustomColorList(&ini, Section, List);
}

void LMDSaveCustomColorToIniFile(const std::string& FileName, const std::string& Section, const rtl::TStrings& List) {
    rtl::TIniFile ini(FileName);
    LMDSaveCustomColorList(&ini, Section, List);
}

// Lists the divisors of N in rising order: 12 collects the pairs 1,12, 2,6, 3,4 and 4,3 and ends
// as 1, 2, 3, 4, 6, 12. For N below 2 the loop does not run and the list stays empty.
void LMDGetDivider(rtl::TStrings& List, int N) {
    List.Clear();
    if (auto* strings = dynamic_cast<rtl::TStringList*>(&List)) {
        strings->Duplicates = rtl::TDuplicates::dupIgnore;
        // A sorted string list would order the entries as text, with "10" before "2", and undo the
        // numeric sort below.
        strings->SetSorted(false);
    }
    // The pairs k, N div k up to the first with k >= N div k; that pair repeats an earlier one when k passed the root.
    std::vector<int> divisors;
    for (int k = 1; k <= N / 2; ++k) {
        if (N % k != 0) continue;
        divisors.push_back(k);
        divisors.push_back(N / k);
        if (k >= N / k) break;
    }
    // Sorted as numbers, so that a divisor of any length has its place.
    std::sort(divisors.begin(), divisors.end());
    // Repeats come from the last pair, either mirrored (4,3 after 3,4) or the root of a square
    // (4,4 for 16). The vector must be sorted first, because unique drops neighbouring equals
    // only.
    divisors.erase(std::unique(divisors.begin(), divisors.end()), divisors.end());
    for (int d : divisors) List.Add(rtl::IntToStr(d));
}
