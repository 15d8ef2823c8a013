// The masked edit's texts: its mask language and the date format's patterns and date texts. The first byte picks
// what the rest is:
//   0: a mask and a text (split at the first line feed): the empty form fits the mask, every position answers, the
//      text is checked, the required positions are found inside the mask; the framework's mask conversion gives a
//      mask of the same kind;
//   1: a date pattern and a text: reading never fails but with "Invalid date format!", a read date written back in
//      edit form names only months of the tables, and the parts of the text lie inside it;
//   2: a date (three numbers) under fixed patterns: the display and edit texts read back as the same date.
#include "controls/LMDCustomMaskEdit.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void MaskFuzz_Mask(std::string_view Mask, std::string_view Text) {
    static TLMDCustomMaskEdit* edit = [] {
        auto* e = new TLMDCustomMaskEdit(nullptr);
        e->SetMaskType(meMask);
        return e;
    }();
    edit->SetMask(std::string(Mask));
    const std::string empty = edit->literalChars();
    if (!edit->checkText(empty)) std::abort();
    const int positions = LMDEditCharCount(empty);
    for (int p = 0; p <= positions + 1; ++p) {
        const int code = edit->inputCharsAllowedAt(p);
        if ((p < 1 || p > positions) != (code == -1)) std::abort();
        edit->CharAllowedAt(p, U'x');
    }
    const std::string text = LMDEditValidUtf8(Text);
    if (edit->checkText(text) && LMDEditCharCount(text) > positions) std::abort();
    const int needed = edit->NeededEntered(text);
    if (needed < 0 || needed > positions) std::abort();
    edit->SetText(text);
    edit->SetMask(convertVCLMask2LMDMask(Text));
    if (!edit->checkText(edit->literalChars())) std::abort();
}

void MaskFuzz_Date(std::string_view Pattern, std::string_view Text) {
    // Reading a date walks the text once for each part of the pattern: the long inputs the mask mode takes are cut to
    // lengths far beyond any date.
    Pattern = Pattern.substr(0, 256);
    Text = Text.substr(0, 256);
    TLMDDateFormat f;
    f.SetFormat(dfCustom);
    f.SetFormatStr(LMDEditValidUtf8(Pattern));
    const std::string text = LMDEditValidUtf8(Text);
    uint16_t year, month, day;
    f.StrToYMD(text, year, month, day);
    try {
        const rtl::TDateTime date = f.StrToDate(text);
        f.DateToStr(date);
        f.GetDTEditString(date);
    } catch (const rtl::Exception& e) {
        if (std::string_view(e.what()) != "Invalid date format!") std::abort();
    }
    f.GetEditString(year, month, day);
    // Every position asked of the parts found in one walk; the questions on the text itself, a walk each, at the
    // ends and in the middle, where they answer the same.
    const TLMDDateParts parts = f.GetParts(text);
    const int length = LMDEditCharCount(text);
    for (int p = 0; p <= length + 2; ++p) {
        const int part = parts.Pattern(p);
        if (part < -1 || (p > length + 1 && part != 0)) std::abort();
        if (parts.CurrentLength(p) < 0) std::abort();
        const int next = parts.NextEditPos(p), prev = parts.PrevEditPos(p);
        if (prev < 1 || next < 0) std::abort();
    }
    for (const int p : {1, length / 2 + 1, length + 2})
        if (f.GetPattern(p, text) != parts.Pattern(p) || f.CurrentLength(p, text) != parts.CurrentLength(p) ||
            f.CurrentType(p, text) != parts.CurrentType(p) || f.NextEditPos(p, text) != parts.NextEditPos(p) ||
            f.PrevEditPos(p, text) != parts.PrevEditPos(p))
            std::abort();
}

void MaskFuzz_RoundTrip(const uint8_t* Data, size_t Size) {
    if (Size < 4) return;
    const int year = 1900 + (Data[0] | (Data[1] << 8)) % 8100, month = 1 + Data[2] % 12, day = 1 + Data[3] % 31;
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(year, month, day, date)) return;
    TLMDDateFormat f;
    f.SetFormat(dfCustom);
    for (const char* pattern : {"dd.MM.yyyy", "d/m/yyyy", "d MMMM yyyy", "ddd dd MMM yyyy", "yyyy-M-d"}) {
        f.SetFormatStr(pattern);
        if (f.StrToDate(f.DateToStr(date)) != date) std::abort();
        if (f.StrToDate(f.GetDTEditString(date)) != date) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = rest.find('\n');
    const std::string_view first = rest.substr(0, split);
    const std::string_view second = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    switch (data[0] % 3) {
    case 0: MaskFuzz_Mask(first, second); break;
    case 1: MaskFuzz_Date(first, second); break;
    default: MaskFuzz_RoundTrip(data + 1, size - 1); break;
    }
    return 0;
}
