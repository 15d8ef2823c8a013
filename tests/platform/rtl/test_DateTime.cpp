// Tests of dates and times: conversion, formatting and parsing (DateTime.h).
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

using namespace rtl;

// Checks that a date-time is one number, whole days counted from 30 December 1899 plus a fraction
// for the time of day, and that text and number convert both ways. Most cases sit in tables: each
// row builds its expected value with EncodeDate or EncodeTime, then compares it with what the
// parser or formatter gives. Later tests therefore lean on the serial numbers pinned here first.
// Default settings apply except where a test passes a TFormatSettings of its own.
TEST(Dates, EncodeAndDecodeRoundTripAcrossCenturiesAndLeapDays) {
    struct Case {
        int y, m, d;
        double serial;
    } cases[] = {{1899, 12, 30, 0},   {1900, 1, 1, 2},       {2000, 2, 29, 36585},
                 {2024, 3, 7, 45358}, {1600, 3, 1, -109511}, {9999, 12, 31, 2958465}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        // The added 0.75 is 18:00 and must not move the date, even before day zero. -109511 + 0.75
        // is -109510.25, which has to round down to -109511; cutting toward zero would give 2
        // March 1600.
        DecodeDate(c.serial + 0.75, y, m, d);
        // Packing the parts into one number, such as 20240307, lets a single comparison cover all
        // three.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
}

TEST(Dates, ShortDateTextHasNoLeadingZeros) {
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 7)), "3/7/2024");
    EXPECT_EQ(DateToStr(EncodeDate(1999, 12, 31)), "12/31/1999");
    // The short date text is written without walking the form: it is what the form gives, for any day and time.
    for (TDateTime value = EncodeDate(1, 1, 1) - 0.25; value < EncodeDate(9999, 12, 31); value += 997.375)
        ASSERT_EQ(DateToStr(value), FormatDateTime("m/d/yyyy", value)) << value;
    // These sit where two ways of finding the day could part: -0.5 and 0.999 belong to different
    // days although both truncate to 0, and the last value is late on the final day.
    for (const TDateTime value : {-1.5, -0.5, 0.0, 0.999, 2.0, EncodeDate(9999, 12, 31) + 0.9})
        EXPECT_EQ(DateToStr(value), FormatDateTime("m/d/yyyy", value)) << value;
    EXPECT_EQ(DateToISO(EncodeDate(2024, 3, 7)), "2024-03-07");
}

TEST(Dates, IsoTextKeepsFourYearDigitsAndTwoOfEachOther) {
    struct Case {
        int y, m, d;
        const char* text;
        // clang-format off
    } cases[] = {{1, 1, 1, "0001-01-01"},     {99, 2, 9, "0099-02-09"},      {100, 10, 10, "0100-10-10"},
                 {1899, 12, 30, "1899-12-30"}, {2000, 2, 29, "2000-02-29"},   {9999, 12, 31, "9999-12-31"}};
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(DateToISO(EncodeDate(c.y, c.m, c.d)), c.text);
        TDateTime back;
        // ASSERT rather than EXPECT, because back has no value to compare if the parse fails.
        ASSERT_TRUE(TryISOToDate(c.text, back)) << c.text;
        EXPECT_EQ(back, EncodeDate(c.y, c.m, c.d)) << c.text;
    }
}

TEST(Dates, StrToDateAcceptsMonthDayYear) {
    struct Case {
        const char* text;
        int y, m, d;
    } cases[] = {{"3/7/2024", 2024, 3, 7},   {"03/07/2024", 2024, 3, 7}, {" 12/31/1999 ", 1999, 12, 31},
                 {"2/29/2000", 2000, 2, 29}, {"1/2/05", 2005, 1, 2},     {"1/2/99", 1999, 1, 2}};
    // Outer blanks and leading zeros are accepted. Two-digit years get a century, 05 becoming 2005
    // and 99 becoming 1999; the year where that switches is not pinned here.
    for (const auto& c : cases) EXPECT_EQ(StrToDate(c.text), EncodeDate(c.y, c.m, c.d)) << c.text;
}

TEST(Dates, StrToDateRefusesOtherTexts) {
    // 13/1/2024 is refused, not reread as day first.
    const char* cases[] = {"",         "x",          "2024-03-07", "13/1/2024",  "2/30/2024",
                           "3.7.2024", "3/7/2024/1", "3//2024",    "3/7/2024 x", "0/1/2024"};
    for (const char* text : cases) {
        try {
            StrToDate(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + text + "' is not a valid date");
        }
    }
}

TEST(Dates, FormatDateTimeTokens) {
    TDateTime t = EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 9, 0);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", t), "2024-03-07 14:05:09");
    // Here mm gives the minutes, 05, where the month would have been 03.
    EXPECT_EQ(FormatDateTime("h:mm", t), "14:05");
    EXPECT_EQ(FormatDateTime("dddd, mmmm d, yyyy", t), "Thursday, March 7, 2024");
    EXPECT_EQ(FormatDateTime("ddd mmm yy", t), "Thu Mar 24");
    EXPECT_EQ(FormatDateTime("h:nn AMPM", t), "2:05 PM");
    EXPECT_EQ(FormatDateTime("'d' d", t), "d 7");
    EXPECT_EQ(DateTimeToStr(t), "3/7/2024 2:05:09 PM");
    // Days count from Sunday as 1, so Thursday is 5.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 7)), 5);
}

TEST(Dates, ISOTextIsReadOnlyInItsExactForm) {
    TDateTime d;
    ASSERT_TRUE(TryISOToDate("2024-03-07", d));
    EXPECT_EQ(d, EncodeDate(2024, 3, 7));
    // Several of these have the right length of ten, so length alone proves nothing: a blank or a
    // sign in a digit's place must fail too, although common number readers accept both.
    for (const char* text : {"2024-3-07", "2024-03-7", "2024- 3-07", "2024-+3-07", "+024-03-07", "2024-02-30",
                             "2024/03/07", "2024-03-07 ", "", "20240307"})
        EXPECT_FALSE(TryISOToDate(text, d)) << text;
}

TEST(Times, StrToTimeReadsWhatTimeToStrWrites) {
    struct Case {
        const char* text;
        int h, n, s, ms;
    } cases[] = {
        {"2:05:09 PM", 14, 5, 9, 0}, {"12:00:00 AM", 0, 0, 0, 0}, {"12:30 pm", 12, 30, 0, 0},
        {" 23:59 ", 23, 59, 0, 0},   {"7", 7, 0, 0, 0},           {"1:02:03.456", 1, 2, 3, 456},
    };
    // The tolerance is in days: 1e-12 of a day is less than a tenth of a microsecond.
    for (const auto& c : cases) EXPECT_NEAR(StrToTime(c.text), EncodeTime(c.h, c.n, c.s, c.ms), 1e-12) << c.text;
    for (TDateTime t : {EncodeTime(0, 0, 0, 0), EncodeTime(11, 59, 59, 0), EncodeTime(13, 1, 2, 0)})
        EXPECT_NEAR(StrToTime(TimeToStr(t)), t, 1e-12);
    // With AM or PM the hour must lie between 1 and 12, so 13:00 PM and 0:00 AM fail, while
    // 12:00:00 AM above reads as hour 0.
    for (const char* text : {"", "x", "24:00", "13:00 PM", "0:00 AM", "1:60", "1:2:3:4", "1::2", "PM"}) {
        try {
            StrToTime(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + text + "' is not a valid time");
        }
    }
}

TEST(Times, StrToDateTimeReadsDatesTimesAndBoth) {
    TDateTime both = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
    // Near 36525 neighbouring doubles lie about 7e-12 apart, so the tolerance for bare times would
    // be too tight here.
    EXPECT_NEAR(StrToDateTime(DateTimeToStr(both)), both, 1e-9);
    EXPECT_EQ(StrToDateTime("3/7/2024"), EncodeDate(2024, 3, 7));
    // A time alone lands on day zero, leaving just the fraction.
    EXPECT_NEAR(StrToDateTime("2:05 PM"), EncodeTime(14, 5, 0, 0), 1e-12);
    EXPECT_THROW(StrToDateTime("3/7/2024 25:00"), EConvertError);
    EXPECT_THROW(StrToDateTime("tomorrow 2:05"), EConvertError);
}

TEST(Dates, DateTimeToStringWritesEveryTokenKind) {
    // The 42 milliseconds show that zzz pads to 042 and that forms without it drop them.
    TDateTime value = EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 9, 42);
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"", "3/7/2024 2:05:09 PM"}, // empty is "c"
        {"c", "3/7/2024 2:05:09 PM"},
        {"ddddd", "3/7/2024"},
        {"dddddd", "Thursday, March 7, 2024"},
        {"d/m/yy", "7/3/24"},
        {"dd.mm.yyyy", "07.03.2024"},
        {"ddd mmm", "Thu Mar"},
        {"hh:nn:ss.zzz", "14:05:09.042"},
        {"h:mm", "14:05"}, // "m" after an hour is minutes
        {"h:nn am/pm", "2:05 pm"},
        {"'at' h \"o'clock\"", "at 14 o'clock"},
    };
    // One string serves every row, so a call that appended instead of replacing would fail from
    // the second row on.
    std::string out;
    for (const auto& c : cases) {
        DateTimeToString(out, c.format, value);
        EXPECT_EQ(out, c.text) << c.format;
    }
    DateTimeToString(out, "", EncodeDate(2024, 3, 7));
    EXPECT_EQ(out, "3/7/2024"); // midnight: the date alone
}

TEST(Dates, AnotherTableChangesOrderSeparatorsAndNames) {
    TFormatSettings fs;
    fs.DateSeparator = '.';
    // The slash stands for DateSeparator, which is why the output below has dots.
    fs.ShortDateFormat = "d/m/yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
    // Month names are indexed from zero, so 2 is March.
    fs.LongMonthNames[2] = "März";
    TDateTime value = EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 0, 0);
    EXPECT_EQ(FormatDateTime("c", value, fs), "7.3.2024 14:05:00");
    EXPECT_EQ(FormatDateTime("d. mmmm yyyy", value, fs), "7. März 2024");
    std::string out;
    DateTimeToString(out, "ddddd", value, fs);
    EXPECT_EQ(out, "7.3.2024");
    EXPECT_DOUBLE_EQ(StrToDateTime("7.3.2024 14:05", fs), value);
    // Day first: 13 is the day and 12 the month, the reverse of the default order.
    EXPECT_DOUBLE_EQ(StrToDateTime("13.12.2024", fs), EncodeDate(2024, 12, 13));
    TDateTime d;
    EXPECT_FALSE(TryStrToDate("12/13/2024", d, fs));
    // The separator is right but the month would be 13, and no other order is tried.
    EXPECT_FALSE(TryStrToDate("13.13.2024", d, fs));
    // Reading takes its order from this form, but the text still needs the dot, and a single-digit
    // month passes despite mm.
    fs.ShortDateFormat = "yyyy/mm/dd";
    EXPECT_DOUBLE_EQ(StrToDateTime("2024.3.7", fs), EncodeDate(2024, 3, 7));
    try {
        StrToDateTime("7.3.2024", TFormatSettings());
        FAIL();
    } catch (const EConvertError& e) {
        // StrToDateTime words its error differently from StrToDate and StrToTime.
        EXPECT_EQ(e.Message, "'7.3.2024' is not a valid date and time");
    }
}
