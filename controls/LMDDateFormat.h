// TLMDDateFormat: the date pattern of a masked edit of date type, and all text work on dates for it: the display
// text, the fixed-width edit text that is typed over part by part, reading a text back into year, month and day, and
// finding which part (day, month, year) a position of an edit text lies in. Not here: the typing and stepping, which
// belong to the masked edit (LMDCustomMaskEdit_Date.cpp).
//
// Pattern letters ignore case: a run of D, M or Y is one part, every other character a literal. Part types: 1 to 4
// the day runs (3 and 4 are weekday names), 11 to 14 the month runs (13 and 14 names), 21 to 24 the year runs.
//
// The locale the formats and the masked edits read (date patterns and separator, names, century window, decimal and
// time separators) is the program's fixed table; tests put in another one with LMDSetFormatSettings, and today's
// date with LMDSetNowSource. Positions count characters of the UTF-8 texts.
#pragma once

#include "controls/LMDObject.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

// The locale table the date formats, currency settings and masked edits read.
const rtl::TFormatSettings& LMDFormatSettings();
// Puts in another table (nullptr: the program's again); returns the one put in before (nullptr for the program's).
const rtl::TFormatSettings* LMDSetFormatSettings(const rtl::TFormatSettings* Settings);
// The local clock's date and time, or what a test put in.
using TLMDNowSource = rtl::TDateTime (*)();
rtl::TDateTime LMDNow();
TLMDNowSource LMDSetNowSource(TLMDNowSource Source);

VCL_ENUM(TLMDDateFormats, dfShortSystem, dfLongSystem, dfCustom)

// The parts of one edit text under a date pattern, found in one walk over both (TLMDDateFormat::GetParts), and the
// questions of the format's position functions of the same names for that text: a caller that asks about every
// position of a text walks it once instead of once a question.
class TLMDDateParts {
public:
    void PatInfo(int N, int& Start, int& End, int& Type) const;
    int Pattern(int Position) const;
    int CurrentType(int Position) const;
    int CurrentStart(int Position) const;
    int CurrentLength(int Position) const;
    int NextEditPos(int Position) const;
    int PrevEditPos(int Position) const;

private:
    friend class TLMDDateFormat;
    struct Part {
        int Start, End, Type;
    };
    // The part holding the position; all zero in none.
    Part Current(int Position) const;

    // In order of the text: each part's start is at or after the end of the part before.
    std::vector<Part> parts_;
    bool endsWithLiteral_ = false; // a literal ended the pattern
    int textLength_ = 0;           // in characters
};

class TLMDDateFormat : public TLMDObject {
    VCL_CLASS(TLMDDateFormat, TLMDObject)
public:
    TLMDDateFormat() = default;
    static void DescribeClass(vcl::TClassBuilder& p);
    // From another date format: Format, YearDelta and FormatStr, without calling the hooks.
    void Assign(vcl::TPersistent* Source) override;

    const std::string& FormatStr() const { return formatStr_; }
    // On a change: the format-change hook, store, and the format-changed hook when the own pattern is in use.
    void SetFormatStr(const std::string& Value);
    TLMDDateFormats Format() const { return format_; }
    void SetFormat(TLMDDateFormats Value);
    int YearDelta() const { return yearDelta_; }
    void SetYearDelta(int Value) { yearDelta_ = static_cast<int8_t>(Value); }

    // Called after the pattern in use changed / before FormatStr changes.
    vcl::TNotifyEvent OnFormatChanged;
    vcl::TNotifyEvent OnFormatChange;
    void DoFormatChange();
    void DoFormatChanged();

    // The pattern in use: the short or long date format, or FormatStr; "/" stands for the date separator.
    std::string GetFormatStr() const;
    std::string DateToStr(rtl::TDateTime Date) const;
    // Every part at a fixed width: numbers padded with blanks to 2, names to the longest name. A month outside 1 to
    // 12 has no name (blanks), and a date that does not exist no weekday.
    std::string GetEditString(int Year, int Month, int Day) const;
    std::string GetDTEditString(rtl::TDateTime Date) const;
    // Year 1900, month 1 and day 1 unless the text gives them; a missing name gives month 0.
    void StrToYMD(const std::string& Text, uint16_t& Year, uint16_t& Month, uint16_t& Day) const;
    // A February day past the month's end is lowered to it; any other date that does not exist raises
    // "Invalid date format!".
    rtl::TDateTime StrToDate(const std::string& Text) const;

    int GetLongMonthExtend() const;
    int GetShortMonthExtend() const;
    int GetLongDayExtend() const;
    int GetShortDayExtend() const;

    // The parts of an edit text, for the questions below at many positions of it.
    TLMDDateParts GetParts(const std::string& Text) const;
    // The N-th part of an edit text (from 1): its first position, the position after it, its type. N below 1 gives
    // 0, 0, 0; past the last part the last part's values remain (type 0 when a literal ended the pattern).
    void GetPatInfo(int N, const std::string& Text, int& Start, int& End, int& Type) const;
    // The part holding the position (start <= position <= end): its number; 0 beyond the text's end + 1; -1 in none.
    int GetPattern(int Position, const std::string& Text) const;
    int CurrentType(int Position, const std::string& Text) const;
    int CurrentStart(int Position, const std::string& Text) const;
    int CurrentLength(int Position, const std::string& Text) const;
    // The start of the next part (of the current one when it is the last) / of the previous part (1 in the first
    // part or in none).
    int NextEditPos(int Position, const std::string& Text) const;
    int PrevEditPos(int Position, const std::string& Text) const;

    int CurrentYear() const;
    // YearDelta, or the century window of the locale when it is -1.
    int GetYearDelta() const;

private:
    std::string formatStr_;
    TLMDDateFormats format_ = dfShortSystem;
    int8_t yearDelta_ = -1;
};
