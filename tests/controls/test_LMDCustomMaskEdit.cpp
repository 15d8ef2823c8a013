// The masked edit, its date format and currency settings: the number routines, the mask language and the
// conversion of the framework's masks, money layouts under two locales, date texts and parts, and keys typed into
// masked edits of every type on a headless form (typing rules, normalisation, wrong-type reads, the suffix, leaving
// with a required position empty, the date mode's part typing and stepping).
#include "EditTestSupport.h"

#include "controls/LMDCustomMaskEdit.h"
#include "controls/LMDSysInfo.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"

#include <cmath>

namespace bases_test {
namespace {

// ---- locales ------------------------------------------------------------------------------------------------------

// A German-style table: day first, full stops, comma decimals.
rtl::TFormatSettings GermanSettings() {
    // Fields not set here keep the defaults of rtl::TFormatSettings. The weekday names and short
    // month names are among them, so under this table a weekday still shows as "Sun" while March
    // shows as "März".
    rtl::TFormatSettings fs;
    fs.DateSeparator = '.';
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    fs.ShortDateFormat = "dd/mm/yyyy";
    // "März" has four characters but takes five bytes in UTF-8, so a routine that pads or measures
    // names in bytes gives a different result from one that counts characters.
    fs.LongMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                         "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return fs;
}

// Puts a table in for the life of the object.
class LocaleScope {
public:
    // The scope keeps its own copy because the callers pass a temporary, and LMDSetFormatSettings
    // is given a pointer that has to stay valid until the destructor puts the old table back.
    explicit LocaleScope(const rtl::TFormatSettings& Settings) : settings_(Settings) {
        old_ = LMDSetFormatSettings(&settings_);
    }
    ~LocaleScope() { LMDSetFormatSettings(old_); }
    // A copy would put the old table back a second time, while the installed pointer still led to
    // the first object's member.
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    rtl::TFormatSettings settings_;
    // The table that was in force before this one. Scopes have to end in the reverse order of
    // their creation, or an older pointer is put back too early.
    const rtl::TFormatSettings* old_;
};

// A fixed "today" for tests whose results depend on the date. 13 December 2026 is a Sunday, and
// the value has no time part, so as a time it reads as midnight.
rtl::TDateTime MaskTest_Today() {
    return rtl::EncodeDate(2026, 12, 13);
}

class NowScope {
public:
    // Swaps the clock for the fixed date and keeps the former source, which the destructor
    // restores. Like the locale scope it is not copyable, so the restoring happens once.
    NowScope() { old_ = LMDSetNowSource(&MaskTest_Today); }
    ~NowScope() { LMDSetNowSource(old_); }
    NowScope(const NowScope&) = delete;
    NowScope& operator=(const NowScope&) = delete;

private:
    TLMDNowSource old_;
};

// The locale items of a euro country for the currency settings: "€", 8 "-1,1 ¤", 3 "1,1 ¤", groups of 3, 2 digits,
// "," decimals and "." thousands.
class EuroLocale : public SystemInfoSource {
public:
    // Answers by item number with the raw text of the setting. Text is written just for the items
    // listed; for the rest the result is false and Text stays as the caller passed it.
    bool LocaleInfo(int Index, std::string& Text) override {
        switch (Index) {
        case 13: Text = "\xE2\x82\xAC"; return true;
        case 8: Text = "8"; return true;
        case 2: Text = "3"; return true;
        case 20: Text = "3;0"; return true;
        case 1: Text = "2"; return true;
        case 15: Text = ","; return true;
        case 21: Text = "."; return true;
        default: return false;
        }
    }
};

// ---- number routines ----------------------------------------------------------------------------------------------

TEST(MaskNumberRoutines, ReadAndWriteIntegersInEveryBase) {
    // Each row is read from text to value and, with the exceptions filtered in the loop, written
    // back from value to text. The last two rows are the ends of the 64-bit range: the magnitude
    // of INT64_MIN is one more than INT64_MAX, so negating a positive intermediate would overflow.
    struct Case {
        int base;
        const char* text;
        int64_t value;
    } cases[] = {{10, "123", 123},
                 {10, "-42", -42},
                 {16, "ff", 255},
                 {16, "FF", 255},
                 {2, "1011", 11},
                 {36, "Z", 35},
                 {16, "-10", -16},
                 {8, "", 0},
                 {16, "7FFFFFFFFFFFFFFF", INT64_MAX},
                 {16, "-8000000000000000", INT64_MIN}};
    for (const Case& c : cases) {
        EXPECT_EQ(LMDGetDecimalValue(c.base, c.text), c.value) << c.base << " " << c.text;
        // Two rows do not survive the way back: the empty text reads as 0 but 0 is written as "0",
        // and "ff" is written in capitals. They are left out here, and zero gets its own check
        // after the loop.
        if (*c.text && c.text[0] != 'f') {
            std::string upper = c.text;
            EXPECT_EQ(LMDGetBaseString(c.base, c.value), upper) << c.base << " " << c.value;
        }
    }
    EXPECT_EQ(LMDGetBaseString(16, 0), "0");
}

// The base 16 text with sixteen zeros is 2 to the power of 64, which would wrap to 0 if the digits
// were simply accumulated. The twenty nines are beyond the range in base 10 as well.
TEST(MaskNumberRoutines, RefuseDigitsOutsideTheBaseAndValuesBeyond64Bits) {
    // Read at face value these would give unrelated numbers: a letter above the base, a sign in the middle.
    for (auto [base, text] : {std::pair{8, "19"},
                              {16, "1G"},
                              {2, "12"},
                              {16, "1-2"},
                              {16, "10000000000000000"},
                              {10, "12a"},
                              {10, "99999999999999999999"}})
        EXPECT_THROW(LMDGetDecimalValue(base, text), rtl::EConvertError) << base << " " << text;
}

TEST(MaskNumberRoutines, ReadFractionsInEveryBase) {
    // The comparison is exact, so 0.1 and 2.675 have to come out as the nearest double, the same
    // one the compiler makes of the literal. "-.5" and "-0.5" need the sign taken from the text,
    // since an integer part of 0 cannot carry it. In base 16 "A.8" is 10 + 8/16 = 10.5.
    struct Case {
        int base;
        const char* text;
        double value;
    } cases[] = {{10, "1.5", 1.5}, {10, "-1.25", -1.25}, {10, "-.5", -0.5},   {10, "-0.5", -0.5},
                 {10, "", 0},      {10, "-", 0},         {2, "1.1", 1.5},     {16, "A.8", 10.5},
                 {10, "0.1", 0.1}, {10, "3", 3},         {10, "2.675", 2.675}};
    for (const Case& c : cases) EXPECT_EQ(LMDGetDecimalFloatValue(c.base, c.text, '.'), c.value) << c.text;
    EXPECT_EQ(LMDGetDecimalFloatValue(10, "1,5", ','), 1.5);
    // A second decimal separator is an error here, unlike in toCur of the currency settings, which
    // reads such a text as 0.
    EXPECT_THROW(LMDGetDecimalFloatValue(10, "1.5.2", '.'), rtl::EConvertError);
    EXPECT_EQ(LMDIntPower(2, 10), 1024);
    EXPECT_EQ(LMDClearTS("1,234,567.5"), "1234567.5");
}

// ---- the mask language --------------------------------------------------------------------------------------------

TEST(MaskLanguage, ConvertsTheFrameworksMasks) {
    // Points worth noting: ">" and "<" switch the letters that follow to the upper or lower class
    // and "<>" ends that, so ">LL<LL<>L" becomes "AAaab". The fields behind the first ";" are
    // dropped, "_" becomes an escaped blank, and literals such as "/" or "(" get a backslash. The
    // last row needs one backslash before the whole two-byte character, not one per byte.
    struct Case {
        const char* vcl;
        const char* lmd;
    } cases[] = {{"000", "000"},
                 {"999", "888"},
                 {"#", "v"},
                 {"Aa", "cc"},
                 {"Cc", "bb"},
                 {">LL<LL<>L", "AAaab"},
                 {"00/00", "00\\/00"},
                 {"00:00;1;_", "00\\:00"},
                 {"\\A0", "\\A0"},
                 {"_0", "\\ 0"},
                 {"(000)", "\\(000\\)"},
                 {"0\xC3\xA4", "0\\\xC3\xA4"}};
    for (const Case& c : cases) EXPECT_EQ(convertVCLMask2LMDMask(c.vcl), c.lmd) << c.vcl;
}

// ---- currency -----------------------------------------------------------------------------------------------------

TEST(CurrencySettings, FormatsEveryLayoutUnderTwoLocales) {
    // The index in this table is the layout number given to LMDNegativeCurrencyLayout, so the
    // order of the entries must not change.
    const char* negative[] = {"($1,234.50)", "-$1,234.50",  "$-1,234.50",   "$1,234.50-",  "(1,234.50$)", "-1,234.50$",
                              "1,234.50-$",  "1,234.50$-",  "-1,234.50 $",  "-$ 1,234.50", "1,234.50 $-", "$ 1,234.50-",
                              "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)"};
    const char* positive[] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
    for (int mode = 0; mode < 16; ++mode) {
        const std::string want = negative[mode];
        // Amounts are whole numbers of ten-thousandths: -12345000 stands for -1234.5000. The
        // positive layout is passed empty because a negative amount has no use for it; the
        // positive loop below does the reverse.
        EXPECT_EQ(LMDCurrToStr(-12345000, "$", "", LMDNegativeCurrencyLayout(mode), '.', ',', 2, 3), want) << mode;
        // The euro locale: other separators and a symbol of several bytes.
        std::string euro = want;
        // Both separators are exchanged in one pass over the characters. Two replacements one
        // after the other would turn the commas made by the first back into full stops.
        for (char& ch : euro) ch = ch == ',' ? '.' : ch == '.' ? ',' : ch;
        const size_t at = euro.find('$');
        // Each expected text holds a single "$", and its one byte gives way to the three bytes of
        // the euro sign. A routine that assumed a symbol of one byte would put the parts in the
        // wrong places.
        euro.replace(at, 1, "\xE2\x82\xAC");
        EXPECT_EQ(LMDCurrToStr(-12345000, "\xE2\x82\xAC", "", LMDNegativeCurrencyLayout(mode), ',', '.', 2, 3), euro)
            << mode;
    }
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(LMDCurrToStr(12345000, "$", LMDPositiveCurrencyLayout(mode), "", '.', ',', 2, 3), positive[mode]);
    // The valid layout numbers run from 0 to 15 for negative amounts and from 0 to 3 for positive
    // ones; a number outside gives a null pointer, which a caller has to expect.
    EXPECT_EQ(LMDNegativeCurrencyLayout(16), nullptr);
    EXPECT_EQ(LMDPositiveCurrencyLayout(-1), nullptr);
}

TEST(CurrencySettings, CutsDecimalsReadsSignsAndFollowsTheLocale) {
    TLMDCurrencySettings us;
    EXPECT_EQ(us.Symbol(), "$");
    EXPECT_EQ(us.toStr(-23456788910), "($2,345,678.89)") << "the third decimal is cut, not rounded";
    EXPECT_EQ(us.toStr(0), "$0.00");
    // INT64_MAX ten-thousandths have 19 digits. A way through double would lose the last ones, so
    // the text has to be made from the integer.
    EXPECT_EQ(us.toStr(INT64_MAX), "$922,337,203,685,477.58") << "exact beyond 15 digits";
    EXPECT_EQ(us.toCur("($12.50)"), -125000) << "what toStr writes for a negative amount reads back negative";
    EXPECT_EQ(us.toCur("$12.50-"), -125000);
    EXPECT_EQ(us.toCur("-$12.50"), -125000);
    // Thousand separators and foreign characters are skipped, which leaves 1234.5 and so 12345000.
    // A second decimal separator, as two lines further on, makes the whole text read as 0.
    EXPECT_EQ(us.toCur("$1,2x34.5"), 12345000);
    EXPECT_EQ(us.toCur(""), 0);
    EXPECT_EQ(us.toCur("$1.2.3"), 0);
    // Positions count from 1. In "$0.00" the first digit stands behind the symbol at 2; in the
    // negative layout "($0.00)" the parenthesis moves it to 3.
    EXPECT_EQ(us.firstDigitPos(5), 2);
    EXPECT_EQ(us.firstDigitPos(-5), 3);
    us.SetDecimals(0);
    EXPECT_EQ(us.toStr(125000), "$12.") << "a fraction keeps the separator with no digits";
    EXPECT_EQ(us.toStr(120000), "$12");

    EuroLocale euro;
    // The settings object has to be made between the two calls: eu goes on formatting in euros
    // after the old source is back, and us, made earlier, keeps its dollars.
    SystemInfoSource* old = SetSystemInfoSource(&euro);
    TLMDCurrencySettings eu;
    SetSystemInfoSource(old);
    EXPECT_EQ(eu.toStr(-12345000), "-1.234,50 \xE2\x82\xAC");
    EXPECT_EQ(eu.toStr(12345000), "1.234,50 \xE2\x82\xAC");
    EXPECT_EQ(eu.toCur("-1.234,50 \xE2\x82\xAC"), -12345000);

    // Under cmUser an assignment takes the other's values but keeps its own group size.
    us.SetSystemDefaults(cmUser);
    // The size of 4 differs from the 3 that eu holds, so the later checks can tell a kept size
    // from an assigned one.
    us.SetGroupSize(4);
    eu.SetSystemDefaults(cmUser);
    us.Assign(&eu);
    EXPECT_EQ(us.Symbol(), "\xE2\x82\xAC");
    EXPECT_EQ(us.GroupSize(), 4);
    // With groups of four, 1234567 is split from the right into "123" and "4567", while separators
    // and symbol come from eu.
    EXPECT_EQ(us.toStr(12345678900), "123.4567,89 \xE2\x82\xAC");
}

// ---- the date format ----------------------------------------------------------------------------------------------

TEST(DateFormat, DisplaysAndEditsEveryRun) {
    NowScope now;
    TLMDDateFormat f;
    f.SetFormat(dfCustom);
    const rtl::TDateTime march5 = rtl::EncodeDate(2024, 3, 5);
    // The display form writes numbers without padding, whereas the edit form gives each part a
    // fixed width: "5" becomes "5 ", and names are filled up to the longest of their table.
    // "March" therefore gets four blanks to reach the nine characters of "September". Runs of a
    // length the display form has no meaning for show nothing there but still appear in the edit
    // form, as with "yyyyy.mm".
    struct Case {
        const char* pattern;
        const char* display;
        const char* edit;
    } cases[] = {{"d/m/yy", "5/3/24", "5 /3 /24"},
                 {"dd/MM/yyyy", "05/03/2024", "05/03/2024"},
                 {"ddd d mmm y", "Tue 5 Mar 2024", "Tue 5  Mar 2024"},
                 {"dddd, MMMM d, yyyy", "Tuesday, March 5, 2024", "Tuesday  , March     5 , 2024"},
                 {"yyy-ddddd", "-", "2024-5 "},
                 {"yyyyy.mm", ".03", "2024.03"}};
    for (const Case& c : cases) {
        f.SetFormatStr(c.pattern);
        EXPECT_EQ(f.DateToStr(march5), c.display) << c.pattern;
        EXPECT_EQ(f.GetDTEditString(march5), c.edit) << c.pattern;
    }
    EXPECT_EQ(f.GetLongMonthExtend(), 9);
    EXPECT_EQ(f.GetShortDayExtend(), 3);
    // A month outside the tables has no name, a day that does not exist no weekday.
    f.SetFormatStr("ddd MMMM");
    // The blanks are as wide as the parts would be: three for the short weekday name, one for the
    // blank in the pattern and nine for the month name, thirteen in all.
    EXPECT_EQ(f.GetEditString(2024, 13, 40), "             ");
    EXPECT_EQ(f.GetEditString(2024, 0, 1), "             ");

    // The locale's separator takes the place of "/" in the own pattern.
    LocaleScope german(GermanSettings());
    f.SetFormatStr("dd/MM/yyyy");
    EXPECT_EQ(f.DateToStr(march5), "05.03.2024");
    f.SetFormat(dfShortSystem);
    EXPECT_EQ(f.GetFormatStr(), "dd.mm.yyyy");
    // The own pattern is stored while the system format is in force and takes effect with the
    // switch to dfCustom on the next line.
    f.SetFormatStr("d MMMM yyyy");
    f.SetFormat(dfCustom);
    EXPECT_EQ(f.GetDTEditString(march5), "5  März      2024") << "names are padded in characters";
}

TEST(DateFormat, ParsesTextsAcrossMonthEndsLeapYearsAndTwoDigitYears) {
    NowScope now;
    TLMDDateFormat f;
    f.SetFormat(dfCustom);
    // A day beyond the end of February falls back to the month's last day, 29 in 2024 and 28 in
    // 2023, but 31 April is refused. Blanks around numbers are ignored, month names match without
    // regard to case, and a weekday name is read over. Day 0, month 13 and an empty text are
    // errors.
    struct Case {
        const char* pattern;
        const char* text;
        int year, month, day; // 0: "Invalid date format!"
    } cases[] = {{"dd.MM.yyyy", "31.02.2024", 2024, 2, 29},
                 {"dd.MM.yyyy", "29.02.2023", 2023, 2, 28},
                 {"dd.MM.yyyy", "31.04.2024", 0, 0, 0},
                 {"yyyy-M-d", "2024-3-7", 2024, 3, 7},
                 {"d/m/yy", "1/1/30", 2030, 1, 1},
                 {"d/m/yy", "1/1/70", 1970, 1, 1},
                 {"d/m/yy", " 5 / 3 / 24", 2024, 3, 5},
                 {"d MMM yyyy", "5 mar 2024", 2024, 3, 5},
                 {"d MMMM yyyy", "5 Smarch 2024", 0, 0, 0},
                 {"ddd d/m/yyyy", "Tue 5/3/2024", 2024, 3, 5},
                 {"dd.MM.yyyy", "", 0, 0, 0},
                 {"dd.MM.yyyy", "00.01.2024", 0, 0, 0},
                 {"dd.MM.yyyy", "01.13.2024", 0, 0, 0}};
    for (const Case& c : cases) {
        f.SetFormatStr(c.pattern);
        if (c.year == 0) {
            // The inner block checks the message, which EXPECT_THROW alone cannot see.
            EXPECT_THROW(
                {
                    try {
                        f.StrToDate(c.text);
                    } catch (const rtl::Exception& e) {
                        EXPECT_STREQ(e.what(), "Invalid date format!");
                        // Without this the exception would end here and EXPECT_THROW would report
                        // that nothing was thrown.
                        throw;
                    }
                },
                rtl::Exception)
                << c.text;
        } else {
            // Declared outside the macro, whose statement has its own scope. If StrToDate throws,
            // the date stays 0 and the comparison fails as well.
            rtl::TDateTime date = 0;
            EXPECT_NO_THROW(date = f.StrToDate(c.text)) << c.pattern << " " << c.text;
            EXPECT_EQ(date, rtl::EncodeDate(c.year, c.month, c.day)) << c.pattern << " " << c.text;
        }
    }
    // The delta is the last two-digit year that counts as 20xx: with 50, the year 50 becomes 2050
    // and 51 becomes 1951.
    f.SetYearDelta(50);
    f.SetFormatStr("d/m/yy");
    EXPECT_EQ(f.StrToDate("1/1/50"), rtl::EncodeDate(2050, 1, 1));
    EXPECT_EQ(f.StrToDate("1/1/51"), rtl::EncodeDate(1951, 1, 1));
}

TEST(DateFormat, FindsThePartsOfAnEditText) {
    TLMDDateFormat f;
    f.SetFormat(dfCustom);
    f.SetFormatStr("d/MMMM/yyyy");
    const std::string text = f.GetEditString(2024, 3, 5); // "5 /March    /2024"
    ASSERT_EQ(text, "5 /March    /2024");
    struct Case {
        // Positions count from 1 and end is the position behind the part's text, without its
        // padding: "March" fills 4 to 8 and ends at 9. The type holds the kind in its tens (0 day,
        // 1 month, 2 year) and the length of the run in its units, so "MMMM" is 14. A number past
        // the last part gives the last part, and 0 gives zeros.
        int n, start, end, type;
    } parts[] = {{1, 1, 2, 1}, {2, 4, 9, 14}, {3, 14, 18, 24}, {4, 14, 18, 24}, {0, 0, 0, 0}};
    for (const Case& c : parts) {
        int start, end, type;
        f.GetPatInfo(c.n, text, start, end, type);
        EXPECT_EQ(start, c.start) << c.n;
        EXPECT_EQ(end, c.end) << c.n;
        EXPECT_EQ(type, c.type) << c.n;
    }
    struct At {
        // The position right behind a part still belongs to it, because the caret stands there
        // after typing: 2 is part 1 and 18 is part 3. Padding and separators give -1, and
        // positions beyond the end of the text give 0.
        int position, pattern;
    } positions[] = {{1, 1}, {2, 1}, {3, -1}, {4, 2}, {9, 2}, {10, -1}, {14, 3}, {18, 3}, {19, 0}};
    // The parts found in one walk answer as the questions on the text, which walk it each time.
    const TLMDDateParts walked = f.GetParts(text);
    for (const At& a : positions) {
        EXPECT_EQ(f.GetPattern(a.position, text), a.pattern) << a.position;
        EXPECT_EQ(walked.Pattern(a.position), a.pattern) << a.position;
    }
    // The length is that of the name "March" and leaves out the four blanks of padding behind it.
    EXPECT_EQ(f.CurrentLength(5, text), 5);
    EXPECT_EQ(walked.CurrentStart(5), 4);
    EXPECT_EQ(walked.CurrentType(5), 14);
    EXPECT_EQ(f.NextEditPos(1, text), 4);
    // From inside the last part there is no next one, so the answer is the start of that part
    // itself. At the first part of a move backwards the answer is the part before, as the last two
    // checks show.
    EXPECT_EQ(f.NextEditPos(15, text), 14);
    EXPECT_EQ(walked.NextEditPos(3), 4); // between parts: the next one
    EXPECT_EQ(f.PrevEditPos(15, text), 4);
    EXPECT_EQ(f.PrevEditPos(4, text), 1);
    // A part that takes the digits of the next leaves it empty where it starts: a position there is the first's.
    f.SetFormatStr("ddmm");
    // With no separator in "ddmm", the day part takes all four digits and ends at 5. The month
    // part is left with start and end both at 5.
    const TLMDDateParts joined = f.GetParts("1203");
    int joinedStart, joinedEnd, joinedType;
    joined.PatInfo(2, joinedStart, joinedEnd, joinedType);
    EXPECT_EQ(std::vector<int>({joinedStart, joinedEnd, joinedType}), std::vector<int>({5, 5, 12}));
    EXPECT_EQ(joined.Pattern(5), 1);
    EXPECT_EQ(f.GetPattern(5, "1203"), 1);
    EXPECT_EQ(joined.NextEditPos(5), 5);
    EXPECT_EQ(joined.Pattern(6), 0);
    // Behind blanks after the last part: no part.
    f.SetFormatStr("dd.MM.yyyy");
    // The text has twelve characters and the year ends at position 11, so 12 lies among the
    // trailing blanks.
    EXPECT_EQ(f.GetPattern(12, "05.03.2024  "), -1);
    // A literal ending the pattern: the last part's place with type 0.
    f.SetFormatStr("yyyy.");
    int start, end, type;
    f.GetPatInfo(2, "2024.", start, end, type);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(type, 0);
}

TEST(DateFormat, HooksAndAssignment) {
    TLMDDateFormat f, g;
    Lines log;
    f.OnFormatChange = [&](TObject*) { log.push_back("change " + f.FormatStr()); };
    f.OnFormatChanged = [&](TObject*) { log.push_back("changed"); };
    f.SetFormatStr("d.m");
    f.SetFormat(dfCustom);
    f.SetFormatStr("d-m");
    f.SetFormatStr("d-m");
    // SetFormatStr calls both hooks, the first one while the old pattern is still in place, hence
    // the empty text after the first "change". SetFormat adds nothing to the log, and neither does
    // setting the pattern that is already there.
    EXPECT_EQ(log, (Lines{"change ", "changed", "change d.m", "changed"}));
    g.Assign(&f);
    EXPECT_EQ(g.FormatStr(), "d-m");
    EXPECT_EQ(g.Format(), dfCustom);
    EXPECT_EQ(log.size(), 4u) << "assigning calls no hook";
}

// ---- the edit -----------------------------------------------------------------------------------------------------

class TTestMaskEdit : public TLMDCustomMaskEdit {
    // The masked edit under test, with its properties published so that the form descriptions
    // below can set them by name.
    VCL_CLASS(TTestMaskEdit, TLMDCustomMaskEdit)
public:
    using TLMDCustomMaskEdit::TLMDCustomMaskEdit;
    static void DescribeClass(TClassBuilder& p) {
        // A property used in the text given to ShowMask has to be in this list or be published by
        // a base class.
        Publish(p, {"Bevel", "Font", "ParentFont", "Enabled", "TabOrder", "TabStop", "Text", "MaxLength", "ReadOnly",
                    "MaskType", "Mask", "NumberBase", "BlankChar", "Decimals", "DateFormat", "CurrencySettings",
                    "Suffix", "OnKeyPress", "OnChange"});
    }
};

class MaskEditTest : public EditTest {
protected:
    // Registration comes before any form is shown, since the form description names TTestMaskEdit
    // as text and the reader has to find the class.
    MaskEditTest() { RegisterClasses<TTestMaskEdit>(); }

    // A form with the masked edit M (Extra lines go into it) and the edit N beside it.
    TTestMaskEdit* ShowMask(const std::string& Extra) {
        // Extra lands among the properties of M, before its "end", so each of its lines has to
        // finish with a line break. M comes first in the tab order and N gives the tests a place
        // to move the focus to.
        Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 400\n  Height = 80\n"
             "  Font.Name = 'Test Box'\n  object M: TTestMaskEdit\n    Left = 8\n    Top = 8\n    Width = 200\n"
             "    Height = 21\n    TabOrder = 0\n" +
             Extra +
             "  end\n  object N: TTestEdit\n    Left = 220\n    Top = 8\n    Width = 100\n    Height = 21\n"
             "    TabOrder = 1\n  end\nend\n");
        // Both pointers are looked up again for each form. One kept from an earlier ShowMask
        // belongs to the earlier form and must not be used.
        m = Find<TTestMaskEdit>("M");
        n = Find<TTestEdit>("N");
        // The handler is attached after loading and the log is emptied after that, so a test sees
        // just the validation errors that follow its own steps.
        m->OnValidationError = [](TObject*) { Log().push_back("invalid"); };
        Log().clear();
        return m;
    }
    // Focuses M, selects all and types Keys.
    std::string TypeOver(const std::string& Keys) {
        Focus(m);
        // With everything selected the first key replaces the text the type put there by itself,
        // such as "0" or "$0.00".
        m->SelectAll();
        Type(Keys);
        return m->Text();
    }

    NowScope now;
    TTestMaskEdit* m = nullptr;
    TTestEdit* n = nullptr;
};

TEST_F(MaskEditTest, TypedKeysPerNumberType) {
    // A key the type refuses leaves the text alone and typing goes on: "12a3" gives "123". In base
    // 16 "fg1" drops the g and reads 15 * 16 + 1 = 241. For "-1.5.2" the second separator puts the
    // caret behind the existing one, so the 2 lands before the 5 and the result is "-1.25".
    struct Case {
        const char* extra;
        const char* keys;
        const char* text;
        double value; // the typed read of the type (AsCurrency for meCurrency, seconds for meTime)
    } cases[] = {
        {"    MaskType = meInteger\n", "12a3", "123", 123},
        {"    MaskType = meInteger\n", "-5-", "-5", -5},
        {"    MaskType = meInteger\n", "5-", "5", 5},
        {"    MaskType = meInteger\n    NumberBase = 16\n", "fg1", "F1", 241},
        {"    MaskType = meWord\n", "-7x", "7", 7},
        {"    MaskType = meFloat\n", "-1.5.2", "-1.25", -1.25}, // the second separator moves the caret
        {"    MaskType = meFloatFixed\n    Decimals = 2\n", "3", "3.00", 3},
        {"    MaskType = meFloatFixed\n    Decimals = 2\n", "-", "-0.00", 0},
        {"    MaskType = meFloatFixed\n    Decimals = 2\n", "12.5", "12.50", 12.5},
        {"    MaskType = meFloatNumber\n", "1234567", "1,234,567.0", 1234567},
        {"    MaskType = meCurrency\n", "1234", "$1,234.00", 1234},
        {"    MaskType = meCurrency\n", "12.5", "$12.50", 12.5},
        {"    MaskType = meTime\n", "12:3a0", "12:30", 45000},
        {"    MaskType = meNone\n", "a-1", "a-1", 0},
    };
    for (const Case& c : cases) {
        ShowMask(c.extra);
        EXPECT_EQ(TypeOver(c.keys), c.text) << c.extra << c.keys;
        double value = 0;
        // Each typed read raises an exception when it does not fit the mask type, so the accessor
        // has to be picked by type. meNone is left at 0.
        switch (m->MaskType()) {
        case meInteger: value = m->AsInteger(); break;
        case meWord: value = m->AsCardinal(); break;
        case meCurrency: value = m->AsCurrency().ToDouble(); break;
        // A time is a fraction of a day. Half past twelve has no exact double, so the seconds are
        // rounded before the comparison with 45000.
        case meTime: value = std::round(m->AsTime() * 86400); break;
        case meNone: break;
        default: value = m->AsFloat(); break;
        }
        EXPECT_EQ(value, c.value) << c.extra << c.keys;
    }
}

TEST_F(MaskEditTest, ATypedKeyStaysUndoableThroughTheReformatting) {
    // Rows without selectAll rely on other places for the key: the mask edit gets its caret set to
    // 1 below, and the date edit selects its day part when it takes the focus.
    struct Case {
        const char* extra;
        const char* start; // set before typing, then the edit takes the focus
        bool selectAll;
        const char* keys;
        const char* typed;
    } cases[] = {
        {"    MaskType = meFloatFixed\n    Decimals = 2\n", "1.50", true, "3", "3.00"},
        {"    MaskType = meCurrency\n", "$7.00", true, "5", "$5.00"},
        {"    MaskType = meFloatNumber\n", "", true, "1234", "1,234.0"},
        {"    MaskType = meMask\n    Mask = '!0\\-!0'\n", "", false, "4", "4-_"},
        {"    MaskType = meDate\n    DateFormat.Format = dfCustom\n    DateFormat.FormatStr = 'dd.MM.yyyy'\n",
         "15.03.2024", false, "3", "03.03.2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        ShowMask(c.extra);
        if (*c.start) m->SetText(c.start);
        Focus(m);
        if (c.selectAll) m->SelectAll();
        if (!c.selectAll && m->MaskType() == meMask) m->SetCursorPos(1);
        // Read after the focus has moved, because taking the focus can itself change the text, as
        // it does when a date switches to its edit form.
        const std::string before = m->Text();
        Type(c.keys);
        EXPECT_EQ(m->Text(), c.typed);
        ASSERT_TRUE(m->CanUndo()) << "the menu's Undo stays on";
        while (m->CanUndo()) m->Undo();
        // A key and the reformatting that follows it may take more than one step, so the loops run
        // to the end of the history instead of counting one step per key.
        EXPECT_EQ(m->Text(), before) << "undo puts back the text from before the keys";
        while (m->CanRedo()) m->Redo();
        EXPECT_EQ(m->Text(), c.typed) << "redo does them again, reformatted";
    }
}

TEST_F(MaskEditTest, MinusAndDigitsAroundTheSign) {
    ShowMask("    MaskType = meInteger\n");
    Focus(m);
    m->SetText("5");
    // Position 1 is before the first character, so the minus sign typed next ends up in front of
    // the 5.
    m->SetCursorPos(1);
    Type("-");
    EXPECT_EQ(m->Text(), "-5");
    m->SetCursorPos(1);
    Type("-7");
    EXPECT_EQ(m->Text(), "-5") << "a second minus sign and a digit in front of it are refused";
    EXPECT_EQ(m->AsInteger(), -5);
}

TEST_F(MaskEditTest, CaretMovesPastTheSeparatorsTheNormalisationAdds) {
    ShowMask("    MaskType = meFloatNumber\n");
    EXPECT_EQ(TypeOver("1234"), "1,234.0");
    // The 4 is the fifth character of "1,234.0" once the comma has been added, so the caret
    // belongs at 6. Keeping the raw position 5 would put the next digit before the 4.
    EXPECT_EQ(m->CursorPos(), 6) << "behind the 4, past the new separator";
    // The typed separator meets the one already there and does not add a second; the 5 then takes
    // the place of the decimal 0.
    Type(".5");
    EXPECT_EQ(m->Text(), "1,234.5");
    ShowMask("    MaskType = meCurrency\n");
    EXPECT_EQ(TypeOver("5"), "$5.00");
    EXPECT_EQ(m->CursorPos(), 3) << "behind the digit, not before it";
    // The decimal separator typed elsewhere moves the amount's separator there.
    m->SetCursorPos(2);
    Type("1");
    EXPECT_EQ(m->Text(), "$15.00");
    // The caret is between the 1 and the 5. The separator goes there, the 5 becomes the first
    // decimal, and the amount is shown with two decimals again.
    m->SetCursorPos(3);
    Type(".");
    EXPECT_EQ(m->Text(), "$1.50");
    // A minus sign makes the amount negative, in the locale's negative layout.
    m->SetCursorPos(1);
    Type("-");
    EXPECT_EQ(m->Text(), "($1.50)");
    EXPECT_EQ(m->AsCurrency().ToDouble(), -1.5);
}

TEST_F(MaskEditTest, WrongTypeReadsRaiseAndBadTextsReportAndReadZero) {
    // Each type is paired with a read meant for another one. The list and the chain of conditions
    // in the loop belong together: a new row needs a matching call.
    struct Case {
        TLMDMaskType type;
        const char* message; // the read that does not fit the type and its message
    } cases[] = {{meWord, "No integer entered"},
                 {meInteger, "No float entered"},
                 {meFloat, "No date entered"},
                 {meDate, "No time entered"},
                 {meTime, "No word entered"}};
    ShowMask("");
    for (const Case& c : cases) {
        m->SetMaskType(c.type);
        try {
            if (c.type == meWord) m->AsInteger();
            if (c.type == meInteger) m->AsFloat();
            if (c.type == meFloat) m->AsDate();
            if (c.type == meDate) m->AsTime();
            if (c.type == meTime) m->AsCardinal();
            // Reached if the read returned without raising, which would otherwise let the case
            // pass unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const ELMDWrongDataType& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_NO_THROW(m->AsCurrency()) << "any type reads an amount";
    }
    m->SetMaskType(meInteger);
    m->SetText("");
    EXPECT_EQ(m->AsInteger(), 0);
    // SetText takes what typing would refuse, so the check falls to the read: it reports a
    // validation error and returns 0. An empty text, by contrast, reads as 0 without a report.
    m->SetText("12x");
    Log().clear();
    EXPECT_EQ(m->AsInteger(), 0);
    EXPECT_EQ(Log(), Lines{"invalid"});
    // Beyond 32 bits the read neither wraps nor passes silently.
    m->SetText("4294967296");
    Log().clear();
    EXPECT_EQ(m->AsInteger(), INT32_MAX);
    EXPECT_EQ(Log(), Lines{"invalid"});
    EXPECT_EQ(m->AsInt64(), 4294967296);
}

TEST_F(MaskEditTest, SuffixStaysBehindTheNumber) {
    ShowMask("    MaskType = meInteger\n    Suffix = ' kg'\n");
    EXPECT_EQ(m->Text(), "0 kg");
    Focus(m);
    m->SetValue(42);
    EXPECT_EQ(m->Text(), "42 kg");
    EXPECT_EQ(m->AsInteger(), 42);
    // Position 3 is right behind "42" and before the suffix, so Backspace removes the 2.
    m->SetCursorPos(3);
    Tap(wm::VK_BACK);
    EXPECT_EQ(m->Text(), "4 kg");
    // Position 5 is behind the whole text "4 kg", inside what belongs to the suffix, where neither
    // the digit nor Backspace has an effect.
    m->SetCursorPos(5);
    Type("7");
    Tap(wm::VK_BACK);
    EXPECT_EQ(m->Text(), "4 kg") << "nothing is typed or deleted behind the number";
    m->SetSuffix("g");
    EXPECT_EQ(m->Text(), "4g");
    m->SetNumberBase(16);
    m->SetValue(255);
    EXPECT_EQ(m->Text(), "FFg");
}

TEST_F(MaskEditTest, ValuesWrittenPerType) {
    ShowMask("");
    // Integers are cut towards zero, so -12.9 gives "-12", and a word drops the sign. With the
    // default of one decimal 2.25, which a double holds exactly, becomes "2.3", so a half goes up
    // and not to the even digit. A date is shown in its padded edit form even without the focus,
    // and a value that is no number is written as "0".
    struct Case {
        TLMDMaskType type;
        double value;
        const char* text;
    } cases[] = {{meInteger, -12.9, "-12"},
                 {meWord, -12, "12"},
                 {meFloat, 2.5, "2.5"},
                 {meFloatFixed, 2.25, "2.3"},
                 {meFloatNumber, 12345, "12,345.0"},
                 {meCurrency, -1.5, "($1.50)"},
                 {meDate, rtl::EncodeDate(2024, 3, 7), "3 /7 /2024"},
                 {meInteger, NAN, "0"}};
    for (const Case& c : cases) {
        m->SetMaskType(c.type);
        m->SetValue(c.value);
        EXPECT_EQ(m->Text(), c.text) << c.type;
    }
}

TEST_F(MaskEditTest, MaskTypingFillsPositionsAndLeavingNeedsTheRequiredOnes) {
    ShowMask("    MaskType = meMask\n    Mask = '!0\\-!0'\n");
    EXPECT_EQ(m->Text(), "_-_");
    EXPECT_EQ(m->literalChars(), "_-_");
    // The answer is the mask character that rules the position, 0 for a literal and -1 behind the
    // end of the mask. The marks "!" and "\\" take no position of their own.
    EXPECT_EQ(m->inputCharsAllowedAt(1), '0');
    EXPECT_EQ(m->inputCharsAllowedAt(2), 0);
    EXPECT_EQ(m->inputCharsAllowedAt(4), -1);
    Focus(m);
    m->SetCursorPos(1);
    Type("x");
    EXPECT_EQ(m->Text(), "_-_") << "a letter is refused at a digit";
    Type("4");
    EXPECT_EQ(m->Text(), "4-_");
    EXPECT_EQ(m->CursorPos(), 3) << "past the literal";
    EXPECT_TRUE(LMDApplication->EditMode().Contains(emInsert)) << "the shared insert mode stays";
    // Leaving with the second digit missing keeps the focus and selects it.
    n->SetFocus();
    app.pump();
    EXPECT_TRUE(m->Focused());
    EXPECT_EQ(m->SelStart(), 3);
    EXPECT_EQ(m->SelLength(), 1);
    Type("2");
    // The missing position was selected, so the digit replaces the blank and the text keeps its
    // length of three.
    EXPECT_EQ(m->Text(), "4-2");
    Tap(wm::VK_BACK);
    EXPECT_EQ(m->Text(), "4-_") << "Backspace blanks the position out";
    m->SetCursorPos(1);
    Tap(wm::VK_DELETE);
    EXPECT_EQ(m->Text(), "_-_");
    EXPECT_EQ(m->CursorPos(), 1);
    m->SetText("12-3");
    EXPECT_EQ(m->Text(), "_-_") << "a text the mask does not take is put back";
}

TEST_F(MaskEditTest, MasksShowTheirEmptyForms) {
    ShowMask("    MaskType = meMask\n    BlankChar = '#'\n");
    // An escaped character shows as itself, including one of two bytes. The unescaped blank in the
    // telephone mask shows as a blank character too, which is why four of them follow the
    // parenthesis. A "!" with nothing behind it and a backslash at the end add nothing, and a
    // doubled "!" still marks one position.
    struct Case {
        const char* mask;
        const char* empty;
    } cases[] = {{"", ""},
                 {"000", "###"},
                 {"!0\\-!0", "#-#"},
                 {"\\(000\\) 000\\-0000", "(###)####-####"},
                 {"\\\xC3\xA4"
                  "0",
                  "\xC3\xA4#"},
                 {"!", ""},
                 {"0\\", "#"},
                 {"!!a", "#"}};
    for (const Case& c : cases) {
        m->SetMask(c.mask);
        EXPECT_EQ(m->literalChars(), c.empty) << c.mask;
        EXPECT_EQ(m->Text(), c.empty) << c.mask;
    }
    m->SetMask("00");
    // The "#" is the blank character at this point, so the text means a 1 and an unfilled
    // position.
    m->SetText("1#");
    m->SetBlankChar('_');
    EXPECT_EQ(m->Text(), "1_") << "the blanks take the new character";
}

TEST_F(MaskEditTest, APasteTheTypeRefusesKeepsTheSelection) {
    ShowMask("    MaskType = meInteger\n");
    Focus(m);
    m->SetText("123");
    m->SetSelStart(2);
    m->SetSelLength(1);
    Clipboard()->SetAsText("4x");
    // The paste is refused as a whole, not cut down to the 4, and the 2 stays selected. The next
    // paste can therefore replace exactly that character and gives "1453".
    Chord({wm::VK_CONTROL, 'V'});
    EXPECT_EQ(State(m), "123|1|2|1");
    Clipboard()->SetAsText("45");
    Chord({wm::VK_CONTROL, 'V'});
    EXPECT_EQ(m->Text(), "1453");
    ShowMask("    MaskType = meFloat\n");
    Focus(m);
    m->SetText("1.5");
    m->SelectAll();
    Clipboard()->SetAsText("-2.25");
    Chord({wm::VK_CONTROL, 'V'});
    EXPECT_EQ(m->Text(), "-2.25") << "the separator and sign it replaces do not count";
    // Here nothing is selected and the text already has a separator, so the pasted one would be a
    // second and the text stays.
    m->SetCursorPos(6);
    Clipboard()->SetAsText(".5");
    Chord({wm::VK_CONTROL, 'V'});
    EXPECT_EQ(m->Text(), "-2.25");
}

TEST_F(MaskEditTest, MaskClassesAndTheUserRule) {
    ShowMask("    MaskType = meMask\n");
    // The good and bad texts mark the edge of each class: "9" refuses the 0 and "8" takes a blank.
    // An escaped letter such as "\\Z" is a literal that has to match itself.
    struct Case {
        const char* mask;
        const char* good;
        const char* bad;
    } cases[] = {{"aA", "xY", "Xy"}, {"b", "Q", "1"},    {"c", "7", "-"},      {"9", "9", "0"},
                 {"8", " ", "x"},    {"1", "1", "2"},    {"v", "+", "1"},      {"#", "-", "x"},
                 {"*", "5", "0"},    {"0x", "12", "1a"}, {"\\Z0", "Z3", "Y3"}, {"x0", "_1", "11"}};
    for (const Case& c : cases) {
        m->SetMask(c.mask);
        EXPECT_TRUE(m->checkText(c.good)) << c.mask << " " << c.good;
        EXPECT_FALSE(m->checkText(c.bad)) << c.mask << " " << c.bad;
    }
    m->SetMask("rr");
    // The rule is asked for the "r" positions, with places counted from 1: "q" at the first and
    // "z" at the second.
    m->OnUserRule = [](TObject*, bool& ok, char32_t c, int at) { ok = at == 1 ? c == 'q' : c == 'z'; };
    EXPECT_TRUE(m->checkText("qz"));
    EXPECT_FALSE(m->checkText("zq"));
    // No position of "rr" is marked with "!", so even a text that is too short lacks nothing.
    EXPECT_EQ(m->NeededEntered("q"), 0);
    m->SetMask("0!0");
    // The result is the position of the required place still blank, here 2, and 0 when nothing is
    // missing.
    EXPECT_EQ(m->NeededEntered("1_"), 2);
    EXPECT_EQ(m->NeededEntered("12"), 0);
}

TEST_F(MaskEditTest, TimesStartNowAndAnUnreadableTimeKeepsTheFocus) {
    ShowMask("    MaskType = meTime\n");
    EXPECT_EQ(m->Text(), "12:00:00 AM") << "the fake clock's time";
    Focus(m);
    m->SelectAll();
    // Each character is one a time may contain, so typing takes them all. It is the check on
    // leaving that finds no such time and keeps the focus.
    Type("25:99");
    n->SetFocus();
    app.pump();
    EXPECT_TRUE(m->Focused());
    EXPECT_EQ(Log(), Lines{"invalid"});
    m->SelectAll();
    Type("7:05");
    n->SetFocus();
    app.pump();
    EXPECT_TRUE(n->Focused());
    EXPECT_EQ(m->AsTime(), rtl::EncodeTime(7, 5, 0, 0));
}

TEST_F(MaskEditTest, FloatsInOtherBasesAndLeavingWithALoneMinus) {
    ShowMask("    MaskType = meFloat\n    NumberBase = 2\n");
    m->SetValue(2.5);
    // In base 2 the value 2.5 is 2 + 1/2, written "10.1", and 0.75 is 1/2 + 1/4, written "0.11".
    EXPECT_EQ(m->Text(), "10.1");
    EXPECT_EQ(m->AsFloat(), 2.5);
    m->SetValue(-0.75);
    EXPECT_EQ(m->Text(), "-0.11");
    m->SetMaskType(meInteger);
    Focus(m);
    m->SelectAll();
    Type("-");
    n->SetFocus();
    app.pump();
    EXPECT_EQ(m->Text(), "") << "a minus sign alone is no number";
}

TEST_F(MaskEditTest, DateTimeIsStoredAsTheValueOfTheText) {
    ShowMask("    MaskType = meInteger\n");
    m->SetText("42");
    const std::string description = WriteComponentDescription(m);
    EXPECT_NE(description.find("DateTime = 0"), std::string::npos) << description;
    // The text is changed between writing and reading, so the 42 found afterwards must come from
    // the description.
    m->SetText("17");
    ReadComponentDescription(m, description);
    EXPECT_EQ(m->Text(), "42") << "an integer edit takes its text, not the stored 0";
    // The value types take their text from the stored value.
    struct Case {
        TLMDMaskType type;
        const char* text;
        const char* stored;
    } cases[] = {{meFloatFixed, "2.5", "DateTime = 2.5"},
                 {meCurrency, "($3.25)", "DateTime = -3.25"},
                 {meDate, "3 /7 /2024", "DateTime = 45358"}}; // a date's every change shows the edit form
    for (const Case& c : cases) {
        m->SetMaskType(c.type);
        m->SetText(c.text);
        const std::string stored = WriteComponentDescription(m);
        EXPECT_NE(stored.find(c.stored), std::string::npos) << stored;
        m->SetText("");
        ReadComponentDescription(m, stored);
        EXPECT_EQ(m->Text(), c.text) << c.type;
    }
}

// ---- the date mode ------------------------------------------------------------------------------------------------

class DateModeTest : public MaskEditTest {
protected:
    // The German table goes in before the test body runs, so the edits are created under it, and
    // it comes out before the base class is torn down.
    DateModeTest() : german(GermanSettings()) {}
    void ShowDate(const char* Text) {
        ShowMask("    MaskType = meDate\n    DateFormat.Format = dfCustom\n    DateFormat.FormatStr = 'dd.MM.yyyy'\n");
        // The date is set before the focus arrives, so that taking the focus finds it and selects
        // its first part. The log is emptied last to leave out anything this preparation reported.
        m->SetText(Text);
        Focus(m);
        Log().clear();
    }
    LocaleScope german;
};

TEST_F(DateModeTest, TypingFillsTheDayPartByPart) {
    // Typing "35" shows how a part decides: 3 gives "03" and could still become 30 or 31, but 35
    // is no day, so the 5 starts the part again as "05". A typed separator ends the part early and
    // moves on, so "1.4" sets day 1 and month 4.
    struct Case {
        const char* keys;
        const char* text;
    } cases[] = {{"35", "05.03.2024"}, {"31", "31.03.2024"}, {"1.4", "01.04.2024"}, {"7.12", "07.12.2024"}};
    for (const Case& c : cases) {
        ShowDate("15.03.2024");
        EXPECT_EQ(m->SelStart(), 1);
        EXPECT_EQ(m->SelLength(), 2) << "the day part is selected";
        Type(c.keys);
        EXPECT_EQ(m->Text(), c.text) << c.keys;
    }
}

TEST_F(DateModeTest, SeparatorAndArrowsMoveBetweenPartsAndStepValues) {
    ShowDate("31.01.2024");
    Type(".");
    EXPECT_EQ(m->SelStart(), 4);
    EXPECT_EQ(m->SelLength(), 2) << "the month part is selected";
    // Stepping the month keeps the day, and a date that does not exist is refused with a
    // validation error. Stepping the day, further down, moves the whole date by one and so runs
    // from 31 January to 1 February.
    Tap(wm::VK_UP);
    EXPECT_EQ(m->Text(), "31.01.2024") << "31 February cannot be";
    EXPECT_EQ(Log(), (Lines{"invalid"}));
    Tap(wm::VK_LEFT);
    Tap(wm::VK_UP);
    EXPECT_EQ(m->Text(), "01.02.2024") << "the day steps across the month end";
    Tap(wm::VK_RIGHT);
    Tap(wm::VK_RIGHT);
    EXPECT_EQ(m->SelStart(), 7);
    EXPECT_EQ(m->SelLength(), 4);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(m->Text(), "01.02.2023");
    m->SetText("29.02.2024");
    // Position 7 is the start of the year, so the key steps the year. At position 1 the same kind
    // of key steps the day.
    m->SetCursorPos(7);
    Tap(wm::VK_UP);
    EXPECT_EQ(m->Text(), "29.02.2024") << "no 29 February in 2025";
    m->SetCursorPos(1);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(m->Text(), "28.02.2024");
}

TEST_F(DateModeTest, AYearIsNormalisedOnlyAfterItsFourthKey) {
    ShowDate("05.03.1999");
    Tap(wm::VK_RIGHT);
    Tap(wm::VK_RIGHT);
    Type("2");
    // The first key replaces the selected year. The unfinished number is left as typed, since
    // filling it up now would get in the way of the remaining digits; the fourth digit completes
    // it and selects the part again.
    EXPECT_EQ(m->Text(), "05.03.2");
    Type("02");
    EXPECT_EQ(m->Text(), "05.03.202");
    Type("4");
    EXPECT_EQ(m->Text(), "05.03.2024");
    EXPECT_EQ(m->SelStart(), 7);
    EXPECT_EQ(m->SelLength(), 4);
}

TEST_F(DateModeTest, LeavingShowsTheDisplayFormAndAnInvalidDateKeepsTheFocus) {
    ShowMask("    MaskType = meDate\n    DateFormat.Format = dfCustom\n    DateFormat.FormatStr = 'd.M.yyyy'\n");
    m->SetText("5.3.2024");
    Focus(m);
    EXPECT_EQ(m->Text(), "5 .3 .2024") << "the edit form while focused";
    n->SetFocus();
    app.pump();
    EXPECT_EQ(m->Text(), "5.3.2024");
    // SetText accepts a date that does not exist while the edit lacks the focus; the refusal comes
    // when the user tries to leave.
    m->SetText("31.4.2024");
    Focus(m);
    n->SetFocus();
    app.pump();
    EXPECT_TRUE(m->Focused());
    // Searched for instead of compared with the whole log, so other entries made on the way do not
    // matter.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "invalid"), Log().end());
}

TEST_F(DateModeTest, MonthNamesTakeTwoKeysAndNeverLeaveTheNameTable) {
    ShowMask("    MaskType = meDate\n    DateFormat.Format = dfCustom\n    DateFormat.FormatStr = 'dd MMMM yyyy'\n");
    m->SetText("05 März 2024");
    Focus(m);
    Tap(wm::VK_RIGHT);
    Type("12");
    EXPECT_EQ(m->Text(), "05 Dezember  2024");
    // Leaving the part and coming back starts a new entry, so the next digit counts as the first
    // of two and is not joined to the 12 typed before.
    Tap(wm::VK_RIGHT);
    Tap(wm::VK_LEFT);
    Type("0");
    EXPECT_EQ(m->Text(), "05 Dezember  2024") << "month 0 has no name: the part stays";
    // The 0 changed nothing on screen but was kept as the first digit, so the two keys together
    // give month 09.
    Type("9");
    EXPECT_EQ(m->Text(), "05 September 2024");
    Tap(wm::VK_RIGHT);
    Tap(wm::VK_LEFT);
    // The 1 alone already selects January. The 5 would make 15, which has no name, so January
    // stays. The padding to nine characters follows the longest name, "September".
    Type("15");
    EXPECT_EQ(m->Text(), "05 Januar    2024") << "month 15 has no name either";
}

TEST_F(DateModeTest, ClicksSelectWholePartsAndTheWheelStepsThem) {
    ShowDate("15.03.2024");
    // The test font draws every character 6 pixels wide.
    app.advance(1000);
    // Eight characters and half of a ninth put the click inside the year, on its third digit, and
    // still the caret goes to position 7.
    input.click(m->Handle(), {m->TextRect().Left + 6 * 8 + 3, m->Height() / 2});
    app.pump();
    EXPECT_EQ(m->CursorPos(), 7) << "the click in the year goes to the year's start";
    EXPECT_EQ(m->SelLength(), 4);
    // A full notch of the wheel is 120 and steps the selected part once; the two notches back
    // below go from 2025 to 2023.
    input.wheel(120);
    app.pump();
    EXPECT_EQ(m->Text(), "15.03.2025");
    input.wheel(-120);
    input.wheel(-120);
    app.pump();
    EXPECT_EQ(m->Text(), "15.03.2023");
    // A touch pad's finer turns: a turn back drops what was left, and three of 40 make the one notch that steps.
    for (int delta : {40, 40, -30, 40, 40, 40}) input.wheel(delta);
    app.pump();
    EXPECT_EQ(m->Text(), "15.03.2024");
    input.wheel(-120);
    app.pump();
    EXPECT_EQ(m->Text(), "15.03.2023");
    for (wm::BYTE key : {wm::VK_HOME, wm::VK_END, wm::VK_BACK, wm::VK_DELETE}) Tap(key);
    EXPECT_EQ(State(m), "15.03.2023|7|7|4") << "Home, End, Backspace and Delete do nothing";
    // Without the focus the edit leaves the wheel turned over it to its parent.
    Focus(n);
    // The pointer is put over M while N has the focus, so the year staying at 2023 shows that the
    // pointer's place alone does not make the date step.
    input.moveTo(m->Handle(), {10, 10});
    input.wheel(-120);
    app.pump();
    EXPECT_EQ(m->Text(), "15.03.2023");
    Focus(m);
    m->SetReadOnly(true);
    Tap(wm::VK_UP);
    Type("1");
    EXPECT_EQ(m->Text(), "15.03.2023") << "read-only: no stepping, no typing";
}

TEST_F(DateModeTest, WeekdayPartsAreNotSteppedAndTheDateTypeStartsAtToday) {
    ShowMask("");
    m->DateFormat()->SetFormat(dfCustom);
    m->DateFormat()->SetFormatStr("ddd dd.MM.yyyy");
    // The text has to be empty before the type changes, since a date type set on an empty text
    // starts at today.
    m->SetText("");
    m->SetMaskType(meDate);
    EXPECT_EQ(m->Text(), "Sun 13.12.2026") << "set on an empty text: today, in display form";
    Focus(m);
    EXPECT_EQ(m->SelLength(), 3) << "the weekday name is selected";
    // A weekday name follows from the date and has no value of its own to step, so the key changes
    // nothing.
    Tap(wm::VK_UP);
    EXPECT_EQ(m->Text(), "Sun 13.12.2026");
    Tap(wm::VK_RIGHT);
    Tap(wm::VK_UP);
    EXPECT_EQ(m->Text(), "Mon 14.12.2026") << "the weekday follows the day";
    // A text that is no date becomes today, with a validation error.
    m->SetMaskType(meNone);
    m->SetText("soon");
    Log().clear();
    m->SetMaskType(meDate);
    EXPECT_EQ(m->Text(), "Sun 13.12.2026");
    EXPECT_EQ(Log(), Lines{"invalid"});
}

TEST_F(DateModeTest, TheSelectedPartIsDrawnHighlighted) {
    ShowDate("15.03.2024");
    Tap(wm::VK_RIGHT);
    app.pump();
    SavePng(m, "maskedit_date_month_selected", 3);
    // The highlight covers the two month digits, after the three characters "15." (the caret hidden).
    m->Caret()->Disable();
    const gdi::TRect r = InSurface(m);
    // Tells whether some pixel in a column has the given colour. ColorToRGB turns a system colour
    // such as clWindowText into the value that the surface holds.
    const auto columnHas = [&](int x, gdi::TColor Color) {
        for (int y = r.Top; y < r.Bottom; ++y)
            if (surface().GetPixel(x, y) == gdi::ColorToRGB(Color)) return true;
        return false;
    };
    int first = -1, count = 0, glyphsBefore = 0;
    bool inGlyph = false;
    // The scan goes from left to right and leaves out three columns at either side. It counts the
    // highlighted columns and, until the first of them, the characters drawn in the text colour.
    for (int x = r.Left + 3; x < r.Right - 3; ++x) {
        if (columnHas(x, m->HighlightBack())) {
            if (first < 0) first = x;
            ++count;
        }
        const bool glyph = columnHas(x, gdi::clWindowText);
        // Neighbouring columns with text colour belong to one character, so it is counted where
        // such a run begins. This works because the glyphs have empty columns between them; "1",
        // "5" and "." give 3.
        if (first < 0 && glyph && !inGlyph) ++glyphsBefore;
        inGlyph = glyph;
    }
    EXPECT_EQ(count, 2 * m->RowWidth("0"));
    EXPECT_EQ(glyphsBefore, 3);
    // For a person to look at: the same in a real font, and a negative amount.
    m->Caret()->Enable();
    m->Font()->SetName("Arial");
    // The new font shows in the picture after the edit has been drawn again, so the pump has to
    // come before the picture is saved.
    m->Invalidate();
    app.pump();
    SavePng(m, "maskedit_date_month_selected_arial", 3);
    ShowMask("    MaskType = meCurrency\n    Font.Name = 'Arial'\n");
    m->SetValue(-1234.5);
    app.pump();
    SavePng(m, "maskedit_currency_negative_arial", 3);
}

} // namespace
} // namespace bases_test
