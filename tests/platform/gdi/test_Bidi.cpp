// The order in which text shows: lines of Hebrew or Arabic mixed with Latin letters and digits, reordered by the
// bidirectional algorithm for a left-to-right and a right-to-left paragraph, Arabic letters joined and brackets
// mirrored; ExtTextOut and DrawText draw them in that order and keep the access key's underline under its letter.
#include "platform/gdi/Bidi.h"
#include "platform/gdi/Draw.h"
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

std::string BidiUtf8(std::u32string_view text) {
    std::string s;
    for (char32_t c : text) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// A stored line, the reading it gets and the order its characters are shown in.
struct BidiLineCase {
    const char* what;
    std::u32string text;
    bool rightToLeft;
    std::u32string shown;
};

TEST(BidiReorder, OrdersMixedLinesAsTheAlgorithmDoes) {
    const BidiLineCase cases[] = {
        // Hebrew between Latin and digits: the Hebrew run turns round, the number after it stays readable.
        {"Hebrew in a left-to-right line", U"abc \u05D0\u05D1\u05D2 12", false, U"abc 12 \u05D2\u05D1\u05D0"},
        {"the same line read right to left", U"abc \u05D0\u05D1\u05D2 12", true, U"12 \u05D2\u05D1\u05D0 abc"},
        {"digits after Hebrew", U"\u05E9\u05DC\u05D5\u05DD 2024", true, U"2024 \u05DD\u05D5\u05DC\u05E9"},
        // After Arabic letters, European digits count as Arabic numbers; the letters take their joined forms
        // (seen initial, lam medial, alef final, meem alone after the alef).
        {"Arabic and digits", U"\u0633\u0644\u0627\u0645 42", true, U"42 \uFEE1\uFE8E\uFEE0\uFEB3"},
        {"Arabic in a left-to-right line", U"x \u0633\u0644\u0627\u0645 42", false, U"x 42 \uFEE1\uFE8E\uFEE0\uFEB3"},
        // A neutral at the end of a right-to-left paragraph goes to its left end.
        {"Latin read right to left", U"Hello world!", true, U"!Hello world"},
        {"brackets in a right-to-left run are mirrored", U"(\u05D0\u05D1)", true, U"(\u05D1\u05D0)"},
        {"marks steer and are not drawn", U"a\u200Eb\u200F", false, U"ab"},
        {"plain left-to-right text stays", U"Sum: 12 (ok)", false, U"Sum: 12 (ok)"},
        {"empty", U"", true, U""},
    };
    for (const BidiLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        BidiLine line = BidiReorder(c.text, c.rightToLeft);
        EXPECT_EQ(BidiUtf8(line.Visual), BidiUtf8(c.shown));
        ASSERT_EQ(line.LogicalIndex.size(), line.Visual.size());
    }
}

TEST(BidiReorder, TellsWhereEachShownCharacterIsStored) {
    // "ab" then Hebrew alef, bet: shown a, b, bet, alef.
    BidiLine line = BidiReorder(U"ab \u05D0\u05D1", false);
    EXPECT_EQ(line.LogicalIndex, (std::vector<size_t>{0, 1, 2, 4, 3}));
}

TEST(BidiShape, JoinsArabicInStoredOrderAndLeavesOtherTextAlone) {
    EXPECT_EQ(BidiUtf8(BidiShape(U"\u0633\u0644\u0627\u0645 42")), BidiUtf8(U"\uFEB3\uFEE0\uFE8E\uFEE1 42"));
    EXPECT_EQ(BidiUtf8(BidiShape(U"\u05D0\u05D1 ab")), BidiUtf8(U"\u05D0\u05D1 ab"));
}

LOGFONT BidiFont(const char* name, int height = -13) {
    LOGFONT lf;
    lf.lfFaceName = name;
    lf.lfHeight = height;
    return lf;
}

struct BidiSurface : Surface {
    explicit BidiSurface(const LOGFONT& lf) : Surface(160, 20), font(dc(), CreateFontIndirect(lf)) {
        SetBkMode(dc(), TRANSPARENT);
    }
    Selected font;
};

bool BidiSamePixels(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

bool BidiHasInk(const Bitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) != RGB(255, 255, 255)) return true;
    return false;
}

// With a real font: the stored line drawn with and without right-to-left reading looks exactly like the line in
// its shown order drawn as it is.
TEST(BidiText, ExtTextOutAndDrawTextDrawTheShownOrder) {
    const BidiLineCase cases[] = {
        {"Hebrew, left to right", U"abc \u05D0\u05D1\u05D2 12", false, U"abc 12 \u05D2\u05D1\u05D0"},
        {"Hebrew, right to left", U"abc \u05D0\u05D1\u05D2 12", true, U"12 \u05D2\u05D1\u05D0 abc"},
        {"Arabic, right to left", U"\u0633\u0644\u0627\u0645 42", true, U"42 \uFEE1\uFE8E\uFEE0\uFEB3"},
    };
    for (const BidiLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LOGFONT lf = BidiFont("Arial");
        BidiSurface expected(lf), drawn(lf), written(lf);
        ExtTextOut(expected, 2, 2, ETO_IGNORELANGUAGE, nullptr, BidiUtf8(c.shown));
        ExtTextOut(drawn, 2, 2, c.rightToLeft ? UINT{ETO_RTLREADING} : 0u, nullptr, BidiUtf8(c.text));
        TRect r{2, 2, 160, 20};
        DrawText(written, BidiUtf8(c.text), &r, DT_SINGLELINE | DT_NOPREFIX | (c.rightToLeft ? DT_RTLREADING : 0u));
        EXPECT_TRUE(BidiHasInk(expected.bmp()));
        EXPECT_TRUE(BidiSamePixels(drawn.bmp(), expected.bmp()));
        EXPECT_TRUE(BidiSamePixels(written.bmp(), expected.bmp()));
    }
}

// The access key's underline stays under its letter wherever reordering puts it (test font: 6-pixel cells).
TEST(BidiText, AccessKeyUnderlineFollowsItsLetter) {
    struct Case {
        const char* what;
        const char* text;
        UINT format;
        int underlineLeft;
    };
    const Case cases[] = {
        {"Latin, left to right", "&ab", 0, 0},
        {"Hebrew alef shows last", "&\u05D0\u05D1", 0, 6},
        {"Hebrew alef, right to left", "&\u05D0\u05D1", DT_RTLREADING, 6},
        {"Latin read right to left keeps its order", "&ab", DT_RTLREADING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BidiSurface s(BidiFont(kTestFontName, -11));
        TRect r{0, 0, 160, 20};
        DrawText(s, c.text, &r, DT_SINGLELINE | c.format);
        // The underline is the only ink below the box glyphs (rows 2-9 of the cell).
        int left = -1, right = -1;
        for (int x = 0; x < 160; ++x)
            for (int y = 10; y < 13; ++y)
                if (s.bmp().GetPixel(x, y) == RGB(0, 0, 0)) {
                    if (left < 0) left = x;
                    right = x + 1;
                }
        EXPECT_EQ(left, c.underlineLeft);
        EXPECT_GT(right, left);
        EXPECT_LE(right, c.underlineLeft + 6);
    }
}

} // namespace
} // namespace gdi
