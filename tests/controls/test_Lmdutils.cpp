// Text forms of points, rectangles and fonts, separated texts, colour lists and divisors.
#include "ControlsTestSupport.h"
#include "controls/Lmdutils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"

#include <gtest/gtest.h>

namespace {

// Splits, formats and parses small values and compares each outcome with a literal or with the
// value that went in. Parse starts from a list that already holds "old", so its result shows
// whether a call replaced the earlier lines or left them. Points and rectangles are checked from
// tables, fonts and colour lists by writing and reading back, and divisors by content and by
// numeric order.
std::vector<std::string> Parse(std::string_view text, char sep = ',') {
    rtl::TStringList list{"old"};
    LMDParseToStrList(text, sep, &list);
    return list.ToVector();
}

TEST(LMDParseToStrList, EmptyItemsBetweenAndBeforeSeparatorsButNotAfterTheLast) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Parse("a,b"), (V{"a", "b"}));
    EXPECT_EQ(Parse("a,,b"), (V{"a", "", "b"}));
    // A separator closes an item even when it is empty, and text after the last one makes a
    // further item: ",a" gives "" and "a", while "a," gives "a" alone.
    EXPECT_EQ(Parse(",a"), (V{"", "a"}));
    EXPECT_EQ(Parse("a,"), (V{"a"}));
    EXPECT_EQ(Parse("a;b", ';'), (V{"a", "b"}));
    EXPECT_EQ(Parse(""), (V{"old"})) << "an empty text leaves the list as it was";
    // No expectation follows, so this passes if the call returns with a null list.
    LMDParseToStrList("a", ',', nullptr);
}

TEST(Lmdutils, PointsAndRectanglesAsText) {
    EXPECT_EQ(LMDPointToString({3, -4}), "3,-4");
    EXPECT_EQ(LMDRectToString({1, 2, 30, 40}), "1,2,30,40");
    // A missing part voids the whole point, while an unreadable part counts as 0 on its own: "3,"
    // gives (0,0), but "x,4" keeps the 4.
    struct PointCase {
        const char* text;
        gdi::TPoint point;
    } points[] = {
        {"3,4", {3, 4}}, {" 3 , 4 ", {3, 4}}, {"34", {0, 0}}, {",4", {0, 0}}, {"3,", {0, 0}}, {"x,4", {0, 4}},
    };
    for (const PointCase& c : points) EXPECT_EQ(LMDStringToPoint(c.text), c.point) << c.text;
    // Exactly four items are needed, so three or five give an empty rectangle; an unreadable item
    // becomes 0 and the others stay.
    struct RectCase {
        const char* text;
        gdi::TRect rect;
    } rects[] = {
        {"1,2,3,4", {1, 2, 3, 4}}, {"1,2,3", {}}, {"1,2,3,4,5", {}}, {"1,x,3,4", {1, 0, 3, 4}}, {"", {}},
    };
    for (const RectCase& c : rects) EXPECT_EQ(LMDStringToRect(c.text), c.rect) << c.text;
}

TEST(Lmdutils, FontsAsText) {
    vcl::TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    font.SetColor(gdi::clWindowText);
    font.SetStyle({vcl::fsBold});
    EXPECT_EQ(LMDFontToString(font), "Arial,10,clWindowText,1,0,0,0");
    font.SetStyle({vcl::fsItalic, vcl::fsStrikeOut});
    font.SetColor(0x00C08040);
    vcl::TFont back;
    LMDStringToFont(LMDFontToString(font), back);
    EXPECT_EQ(back.Name(), "Arial");
    EXPECT_EQ(back.Size(), 10);
    EXPECT_EQ(back.Color(), 0x00C08040);
    EXPECT_EQ(back.Style(), font.Style());

    // f is carried from call to call, so each expectation also rests on what the earlier calls
    // left in it.
    vcl::TFont f;
    f.SetName("Keep");
    LMDStringToFont("Arial,10,clRed,1,0,0", f); // six items: nothing changes
    EXPECT_EQ(f.Name(), "Keep");
    LMDStringToFont("Courier,x,clRed,256,1,0,0", f);
    EXPECT_EQ(f.Size(), 10) << "a size that is no integer counts as 10";
    // 256 is 0x100 with a low byte of 0, so bold stays off.
    EXPECT_EQ(f.Style(), vcl::TFontStyles{vcl::fsItalic}) << "only the low byte of a flag counts";
    EXPECT_THROW(LMDStringToFont("Times,12,notacolour,1,0,0,0", f), rtl::EConvertError);
    EXPECT_EQ(f.Name(), "Times") << "the items before the bad one are applied";
    EXPECT_EQ(f.Size(), 12);
    EXPECT_THROW(LMDStringToFont("Times,12,clRed,1,yes,0,0", f), rtl::EConvertError);
    // The italic left by the Courier call is gone although its own flag "yes" is unreadable, and
    // the bold flag before it has taken effect.
    EXPECT_EQ(f.Style(), vcl::TFontStyles{vcl::fsBold});
}

TEST(LMDGetDivider, ListsTheDivisorsInAscendingOrder) {
    struct Case {
        int n;
        std::vector<std::string> divisors;
    } cases[] = {
        {12, {"1", "2", "3", "4", "6", "12"}},
        {2, {"1", "2"}},
        {36, {"1", "2", "3", "4", "6", "9", "12", "18", "36"}},
        {97, {"1", "97"}},
        {10000030, {"1", "2", "5", "10", "1000003", "2000006", "5000015", "10000030"}}, // divisors of 7 and 8 digits
        {1, {}}, // as the routine has always answered
        {0, {}},
    };
    for (const Case& c : cases) {
        rtl::TStringList list{"old"};
        LMDGetDivider(list, c.n);
        EXPECT_EQ(list.ToVector(), c.divisors) << c.n;
        // A sorted string list would order by text and put "12" before "2".
        EXPECT_FALSE(list.Sorted());
    }
    // Divisors of 6 and 7 digits side by side: 125000 comes before 1000000.
    rtl::TStringList list;
    LMDGetDivider(list, 2000000);
    // 2000000 is 2^7 * 5^6, which gives 8 * 7 = 56 divisors.
    ASSERT_EQ(list.Count(), 56);
    for (int i = 1; i < list.Count(); ++i) EXPECT_LT(rtl::StrToInt(list[i - 1]), rtl::StrToInt(list[i])) << list[i];
}

TEST(Lmdutils, CustomColourListsInIniFilesAndTheRegistry) {
    controls_test::TempAppDir app;
    // "junk" has no name=value form and is dropped by both stores.
    rtl::TStringList colors{"ColorA=FFFFFF", "junk", "ColorB=C0C0C0"};
    LMDSaveCustomColorToIniFile(app / "colors.ini", "Custom", colors);
    rtl::TStringList back;
    LMDLoadCustomColorFromIniFile(app / "colors.ini", "Custom", back);
    EXPECT_EQ(back.ToVector(), (std::vector<std::string>{"ColorA=FFFFFF", "ColorB=C0C0C0"}));

    rtl::TRegIniFile reg("Software\\Colors");
    LMDSaveCustomColorList(&reg, "Custom", colors);
    rtl::TStringList fromRegistry;
    LMDLoadCustomColorList(&reg, "Custom", fromRegistry);
    EXPECT_EQ(fromRegistry.ToVector(), (std::vector<std::string>{"ColorA=FFFFFF", "ColorB=C0C0C0"}));
}

} // namespace
