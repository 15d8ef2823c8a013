// Tests of the string and number helpers (SysUtils.h): conversions, Format, the Pascal-style string functions.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace rtl;

TEST(StrToInt, AcceptsDecimalTextWithBlanksSignAndLeadingZeros) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"07", 7},
        {"0049", 49},
        {" 12", 12},
        {"12 ", 12},
        {"  -3  ", -3},
        {"+5", 5},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEveryOtherTextWithTheFrameworkMessage) {
    const char* cases[] = {"",     " ",   "1.5",        "1,000",       "$1F",
                           "0x10", "12a", "a12",        "1 2",         "--1",
                           "+",    "-",   "2147483648", "-2147483649", "99999999999999999999",
                           "１２"};
    for (const char* text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + text + "' is not a valid integer value");
        }
    }
}

TEST(ShortenedInput, CutsLongInputQuotedInMessagesToAReadableLength) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"12a", "12a"},
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(40, 'x') + "..."},
        // Never half a character: the two bytes of "é" stay together.
        {std::string(39, 'x') + "\xC3\xA9zz", std::string(39, 'x') + "..."},
        {std::string(38, 'x') + "\xC3\xA9zz", std::string(38, 'x') + "\xC3\xA9..."},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenedInput(c.text), c.shown) << c.text;

    // A 10 MB token makes a message of a line, not of 10 MB.
    const std::string token(10 << 20, '7');
    for (auto convert :
         {+[](const std::string& t) { StrToInt(t); }, +[](const std::string& t) { StrToInt64(t); },
          +[](const std::string& t) { StrToFloat(t + "x"); }, +[](const std::string& t) { StrToDate(t); }}) {
        try {
            convert(token);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_LT(e.Message.size(), 100u) << e.Message.substr(0, 100);
            EXPECT_NE(e.Message.find("'" + std::string(40, '7') + "...'"), std::string::npos);
        }
    }
}

// What would make a message read in another order, or hide bytes, shows escaped; every other character as it is.
TEST(ShortenedInput, ShowsDirectionControlsAndBytesOfNoCharacterEscaped) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"02\xE2\x80\xAE", "02U+202E"}, // right-to-left override
        {"\xD8\x9C"
         "1",
         "U+061C1"}, // Arabic letter mark
        {"\xE2\x80\x8E\xE2\x80\x8F", "U+200EU+200F"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "U+202AU+202BU+202CU+202D"},
        {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "U+2066U+2067U+2068U+2069"},
        {"\xC2\x80x\xC2\x9F", "U+0080xU+009F"}, // C1 controls
        // Line and paragraph separators: raw, they break the message's line.
        {"01\xE2\x80\xA8"
         "02\xE2\x80\xA9",
         "01U+202802U+2029"},
        // Shown as nothing: a zero width space, a byte order mark inside the text, a soft hyphen, the word joiner and
        // the invisible operators.
        {"0\xE2\x80\x8B"
         "2",
         "0U+200B2"},
        {"\xEF\xBB\xBF"
         "03",
         "U+FEFF03"},
        {"0\xC2\xAD"
         "4",
         "0U+00AD4"},
        {"\xE2\x81\xA0\xE2\x81\xA1\xE2\x81\xA2\xE2\x81\xA3\xE2\x81\xA4", "U+2060U+2061U+2062U+2063U+2064"},
        // Shown as they are: the characters beside the escaped ones (spaces that show, an unassigned code, a letter,
        // a picture), and the joiners between letters, where scripts need them (after a virama, a mark).
        {"\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8C\xE0\xA4\xB7", "\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8C\xE0\xA4\xB7"},
        {"\xD9\x84\xE2\x80\x8D\xD8\xA7", "\xD9\x84\xE2\x80\x8D\xD8\xA7"},
        {"\xC2\xA0\xE2\x80\xAF\xE2\x81\xA5\xC3\xA9\xF0\x9F\x8E\xB2",
         "\xC2\xA0\xE2\x80\xAF\xE2\x81\xA5\xC3\xA9\xF0\x9F\x8E\xB2"},
        // A joiner anywhere else hides what stands there.
        {"0\xE2\x80\x8D"
         "2",
         "0U+200D2"},
        {"\xE2\x80\x8C"
         "a",
         "U+200Ca"},
        {"a\xE2\x80\x8D", "aU+200D"},
        {"\xC2\xA0\xE2\x80\x8D\xE2\x80\xAF", "\xC2\xA0U+200D\xE2\x80\xAF"},
        {"a\tb", "a\tb"},
        {std::string("0\0"
                     "1",
                     3),
         "0\\x001"},
        {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
        // Bytes of no UTF-8 character: stray, overlong, a surrogate, past U+10FFFF, cut short at the end.
        {"1\x80\xBF", "1\\x80\\xBF"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"7\xE2\x80", "7\\xE2\\x80"},
        {"\xE2\x80"
         "1",
         "\\xE2\\x801"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenedInput(c.text), c.shown) << c.text;

    // The cut counts the input's bytes: escaped bytes count one each, a character stays whole or goes whole.
    EXPECT_EQ(ShortenedInput(std::string(50, '\x80')), [] {
        std::string shown;
        for (int i = 0; i < 40; ++i) shown += "\\x80";
        return shown + "...";
    }());
    EXPECT_EQ(ShortenedInput(std::string(38, 'x') + "\xE2\x80\xAE"), std::string(38, 'x') + "...");
    EXPECT_EQ(ShortenedInput(std::string(37, 'x') + "\xE2\x80\xAE"), std::string(37, 'x') + "U+202E");
}

// Every format character and every default-ignorable one shows as its code in a message, whatever its block: between
// the digits of a refused number, none of them hides or turns around what the input holds.
TEST(ShortenedInput, ShowsFormatAndIgnorableCharactersInMessagesAsCodes) {
    struct Case {
        char32_t code;
        const char* what;
    } const cases[] = {
        {0x00AD, "soft hyphen"},
        {0x034F, "combining grapheme joiner (default-ignorable)"},
        {0x0600, "Arabic number sign"},
        {0x061C, "Arabic letter mark"},
        {0x115F, "Hangul choseong filler (default-ignorable)"},
        {0x180E, "Mongolian vowel separator"},
        {0x200B, "zero width space"},
        {0x202E, "right-to-left override"},
        {0x2066, "left-to-right isolate"},
        {0x206A, "inhibit symmetric swapping"},
        {0x206F, "nominal digit shapes"},
        {0x3164, "Hangul filler (default-ignorable)"},
        {0xFE00, "variation selector 1 (default-ignorable)"},
        {0xFE0F, "variation selector 16 (default-ignorable)"},
        {0xFEFF, "zero width no-break space"},
        {0xFFF9, "interlinear annotation anchor"},
        {0xFFFB, "interlinear annotation terminator"},
        {0x110BD, "Kaithi number sign"},
        {0x1D173, "musical symbol begin beam"},
        {0xE0001, "language tag"},
        {0xE0020, "tag space"},
        {0xE0041, "tag Latin capital letter A"},
        {0xE007F, "cancel tag"},
        {0xE0100, "variation selector 17 (default-ignorable)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = Format("U+%.4X", static_cast<int>(c.code));
        try {
            StrToInt("1" + Utf8Char(c.code) + "2");
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'1" + shown + "2' is not a valid integer value");
        }
    }
}

// A name quoted in a message is escaped as quoted input is, and shown whole however long it is.
TEST(ShownName, EscapesAsQuotedInputIsWithoutCuttingTheName) {
    for (const testing_support::QuotedName& c : testing_support::QuotedNames()) EXPECT_EQ(ShownName(c.Name), c.Shown);
}

TEST(IntToStr, WritesPlainDecimalText) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-3, "-3"},
                 {49, "49"},
                 {2147483647, "2147483647"},
                 {-2147483647 - 1, "-2147483648"},
                 {13983816, "13983816"},
                 {INT64_MIN, "-9223372036854775808"}};
    for (const auto& c : cases) EXPECT_EQ(IntToStr(c.value), c.text);
}

TEST(StrToIntDef, GivesTheDefaultForRefusedTexts) {
    EXPECT_EQ(StrToIntDef("", 3), 3);
    EXPECT_EQ(StrToIntDef("x", 0), 0);
    EXPECT_EQ(StrToIntDef(" 8", 3), 8);
}

TEST(Format, WritesTheDirectivesTheProgramUses) {
    EXPECT_EQ(Format("'%s' is not a valid integer value", "ab"), "'ab' is not a valid integer value");
    EXPECT_EQ(Format("List index out of bounds (%d)", 5), "List index out of bounds (5)");
    EXPECT_EQ(Format("%.2f", 12.345f), "12.35");
    EXPECT_EQ(Format("%5d|%-5d|%.3d", 42, 42, 7), "   42|42   |007");
    EXPECT_EQ(Format("%x %.4X", 255, 255), "FF 00FF");
    EXPECT_EQ(Format("%n", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_THROW(Format("%d"), EConvertError);
    EXPECT_THROW(Format("%d", "text"), EConvertError);
}

TEST(Format, WritesPointersAsFixedWidthUpperCaseHex) {
    const std::string digits(2 * sizeof(void*), '0');
    EXPECT_EQ(Format("%s, Address: %p", "Boom", static_cast<const void*>(nullptr)), "Boom, Address: " + digits);
    const auto* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(0xBEEF12));
    const std::string text = Format("%p", p);
    EXPECT_EQ(text.size(), digits.size());
    EXPECT_EQ(text.substr(text.size() - 6), "BEEF12");
    EXPECT_THROW(Format("%p", "text"), EConvertError);
}

TEST(Strings, CountFromOneAndClipOutOfRangeParts) {
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    std::string s = "abcdef";
    Delete(s, 2, 2);
    EXPECT_EQ(s, "adef");
    Delete(s, 10, 2);
    EXPECT_EQ(s, "adef");
    Insert("XY", s, 2);
    EXPECT_EQ(s, "aXYdef");
    Insert("!", s, 100);
    EXPECT_EQ(s, "aXYdef!");
}

TEST(Strings, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimRight("01 02   "), "01 02");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(UpperCase("Custom_Tickets.Txt"), "CUSTOM_TICKETS.TXT");
    EXPECT_TRUE(SameText("Divisor", "DIVISOR"));
    EXPECT_FALSE(SameText("Divisor", "Divisors"));
    EXPECT_FALSE(SameText("a{", "A[")) << "only letters have a case";
    EXPECT_FALSE(SameText("\xE4", "\xC4")) << "only ASCII letters";
    EXPECT_EQ(StringReplace("a.b.c", ".", "-", rfReplaceAll), "a-b-c");
    EXPECT_EQ(StringReplace("a.b.c", ".", "-", 0), "a-b.c");
    EXPECT_EQ(StringReplace("xAbxab", "AB", "_", rfReplaceAll | rfIgnoreCase), "x_x_");
}

TEST(Floats, FormatAsTheFrameworkDoes) {
    EXPECT_EQ(FloatToStr(2.5), "2.5");
    EXPECT_EQ(FloatToStr(3), "3");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(-1.25), "-1.25");
    EXPECT_EQ(FloatToStrF(3.14159, ffFixed, 15, 2), "3.14");
    EXPECT_EQ(FormatFloat("0.00", 2.0 / 3.0), "0.67");
    EXPECT_EQ(FormatFloat("#,##0.0", 12345.67), "12,345.7");
    EXPECT_EQ(FormatFloat("0.###", 1.5), "1.5");
    EXPECT_EQ(FormatFloat("0%", 0.256), "0%");
    EXPECT_DOUBLE_EQ(StrToFloat(" 1.5 "), 1.5);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
}
