// Fonts, text metrics, text output and DrawText. Exact pixels and rectangles come from the built-in test font
// (every character 6 pixels wide, cells 13 high, baseline at 10, a box glyph in columns 1-4 and rows 2-9);
// the real fonts are checked for what does not depend on their exact shapes.
#include "platform/gdi/Draw.h"
#include "platform/gdi/testing/Png.h"
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

LOGFONT Font(const char* name, int height = -11) {
    LOGFONT lf;
    lf.lfFaceName = name;
    lf.lfHeight = height;
    return lf;
}

// A surface with the test font selected, black text, transparent background.
struct TextSurface : Surface {
    TextSurface(int w, int h, const LOGFONT& lf = Font(kTestFontName))
        : Surface(w, h), font(dc(), CreateFontIndirect(lf)) {
        SetBkMode(dc(), TRANSPARENT);
    }
    Selected font;
};

// The smallest rectangle holding every black pixel.
TRect InkBox(const Bitmap& b, COLORREF ink = 0) {
    TRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) == ink)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
}

// The outline text effect strokes the path of its text: the outline lies where the text would be painted, whatever
// the origins (a windowless control paints through its parent's DC with the window origin moved to it).
TEST(TextPath, StrokesTheOutlineWhereTheTextWouldBe) {
    const TPoint origins[] = {{0, 0}, {-10, -5}, {7, 3}};
    for (TPoint org : origins) {
        SCOPED_TRACE(org.X);
        TextSurface painted(40, 30), stroked(40, 30);
        for (HDC dc : {painted.dc(), stroked.dc()}) {
            SetWindowOrgEx(dc, org.X, org.Y, nullptr);
            SetViewportOrgEx(dc, 2, 1, nullptr);
        }
        TextOut(painted, 5, 4, "i");
        BeginPath(stroked);
        TextOut(stroked, 5, 4, "i");
        EndPath(stroked);
        StrokePath(stroked);
        EXPECT_EQ(InkBox(stroked.bmp()), InkBox(painted.bmp()));
        EXPECT_EQ(InkBox(painted.bmp()), Rect(8 - org.X, 7 - org.Y, 12 - org.X, 15 - org.Y));
    }
}

TEST(TestFont, HasFixedMetricsAndBoxGlyphs) {
    TextSurface s(20, 13);
    TEXTMETRIC tm;
    GetTextMetrics(s, &tm);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    TSize size;
    GetTextExtentPoint32(s, "ab c", &size);
    EXPECT_EQ(size, (TSize{24, 13}));
    SetTextCharacterExtra(s, 2);
    GetTextExtentPoint32(s, "ab c", &size);
    EXPECT_EQ(size.cx, 32);
    SetTextCharacterExtra(s, 0);
    TextOut(s, 0, 0, "a b");
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 18, 13), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "..................\n"
                  "..................\n"
                  ".XXXX........XXXX.\n"
                  ".XXXX........XXXX.\n"
                  ".XXXX........XXXX.\n"
                  ".XXXX........XXXX.\n"
                  ".XXXX........XXXX.\n"
                  ".XXXX........XXXX.\n"
                  ".XXXX........XXXX.\n"
                  ".XXXX........XXXX.\n"
                  "..................\n"
                  "..................\n"
                  "..................\n");
}

TEST(TextOut, AlignmentUnderlineStrikeOutAndOpaqueBackground) {
    struct Case {
        UINT align;
        int x, y;
        TRect ink;
    } cases[] = {
        {TA_LEFT | TA_TOP, 2, 1, {3, 3, 7, 11}},
        {TA_RIGHT | TA_TOP, 12, 1, {7, 3, 11, 11}},
        {TA_CENTER | TA_BASELINE, 10, 12, {8, 4, 12, 12}},
        {TA_LEFT | TA_BOTTOM, 0, 14, {1, 3, 5, 11}},
    };
    for (const auto& c : cases) {
        TextSurface s(20, 16);
        SetTextAlign(s, c.align);
        TextOut(s, c.x, c.y, "a");
        EXPECT_EQ(InkBox(s.bmp()), c.ink) << c.align;
    }

    LOGFONT lf = Font(kTestFontName);
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    TextSurface u(12, 13, lf);
    SetBkMode(u, OPAQUE);
    SetBkColor(u, RGB(255, 0, 0));
    TextOut(u, 0, 0, " ");
    EXPECT_PIXELS(u.bmp(), Rect(0, 0, 7, 13), ({{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}}),
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "XXXXXX.\n" // strike-out 4 rows above the baseline
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "rrrrrr.\n"
                  "XXXXXX.\n" // underline just below the baseline
                  "rrrrrr.\n");
}

TEST(ExtTextOut, ClipsToItsRectangleAndOpaquesIt) {
    TextSurface s(20, 13);
    SetBkColor(s, RGB(255, 0, 0));
    TRect r{0, 0, 9, 13};
    ExtTextOut(s, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &r, "aa");
    EXPECT_PIXELS(s.bmp(), Rect(0, 5, 12, 6), ({{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}}), "rXXXXrrXX...\n");
    std::vector<int> dx{10, 10};
    TextSurface t(24, 13);
    ExtTextOut(t, 0, 0, 0, nullptr, "aa", &dx);
    EXPECT_EQ(InkBox(t.bmp()), Rect(1, 2, 15, 10));
}

TEST(ExtTextOut, EscapementTurnsTheBaseline) {
    LOGFONT lf = Font(kTestFontName);
    lf.lfEscapement = 900; // upwards
    TextSurface s(20, 30, lf);
    SetTextAlign(s, TA_BASELINE);
    TextOut(s, 10, 25, "aa");
    TRect ink = InkBox(s.bmp());
    EXPECT_EQ(ink.Width(), 8);   // the boxes' height, now across
    EXPECT_EQ(ink.Height(), 10); // two boxes of 4 along the line, 6 apart
    EXPECT_LE(ink.Bottom, 25);
}

TEST(DrawText, MeasuresLinesWordsTabsAndPrefixes) {
    struct Case {
        const char* text;
        UINT format;
        int width; // of the rectangle given
        TRect result;
    } cases[] = {
        {"abc", DT_SINGLELINE, 100, {0, 0, 18, 13}},
        {"ab\r\ncde", 0, 100, {0, 0, 18, 26}},
        {"ab\ncde\rf", 0, 100, {0, 0, 18, 39}},
        {"ab\r\ncde", DT_SINGLELINE, 100, {0, 0, 30, 13}}, // CR LF take no room on one line
        {"aa bb cc", DT_WORDBREAK, 30, {0, 0, 30, 26}},
        {"aa bb cc", DT_WORDBREAK, 29, {0, 0, 12, 39}},
        {"abcdefgh", DT_WORDBREAK, 20, {0, 0, 48, 13}},
        {"abcdefgh", DT_WORDBREAK | DT_EDITCONTROL, 20, {0, 0, 18, 39}},
        {"ab cdefghij", DT_WORDBREAK | DT_EDITCONTROL, 20, {0, 0, 18, 52}},
        {"a b\tc", DT_WORDBREAK | DT_EXPANDTABS, 60, {0, 0, 54, 13}}, // the tab stop counts from the line's start
        {"a b\tc", DT_WORDBREAK | DT_EXPANDTABS, 50, {0, 0, 18, 26}},
        {"&File", 0, 100, {0, 0, 24, 13}},
        {"a&&b", 0, 100, {0, 0, 18, 13}},
        {"&File", DT_NOPREFIX, 100, {0, 0, 30, 13}},
        {"abc&", 0, 100, {0, 0, 18, 13}},
        {"a\tb", DT_EXPANDTABS, 100, {0, 0, 54, 13}},
        {"a\tb", 0, 100, {0, 0, 18, 13}},
        {"", DT_SINGLELINE, 100, {0, 0, 0, 13}},
        {"", 0, 100, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TextSurface s(10, 10);
        TRect r{0, 0, c.width, 50};
        int h = DrawText(s, c.text, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(r, c.result) << "'" << c.text << "' format " << std::hex << c.format;
        EXPECT_EQ(h, *c.text ? c.result.Bottom : 0) << "'" << c.text << "'";
        EXPECT_EQ(InkBox(s.bmp()), Rect(10, 10, 0, 0)) << "measuring draws nothing";
    }
}

TEST(DrawText, LongParagraphsWrapIntoEqualLines) {
    // 3,000 words of "ab ": 3 words on each line of 60 (48 pixels: the blank where a line breaks is dropped); the
    // last line keeps the text's final blank (54).
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "ab ";
    TextSurface s(10, 10);
    TRect r{0, 0, 60, 0};
    EXPECT_EQ(DrawText(s, text, &r, DT_CALCRECT | DT_WORDBREAK), 1000 * 13);
    EXPECT_EQ(r, Rect(0, 0, 54, 1000 * 13));
    r = {0, 0, 1 << 20, 0};
    DrawText(s, text, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r, Rect(0, 0, 3000 * 18, 13));
}

TEST(DrawText, PlacesSingleLinesAndReturnsTheirBottom) {
    struct Case {
        UINT format;
        TRect ink;
        int result;
    } cases[] = {
        {DT_SINGLELINE, {1, 2, 5, 10}, 13},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, {8, 4, 12, 12}, 15},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {15, 6, 19, 14}, 17},
        {DT_CENTER | DT_VCENTER, {8, 2, 12, 10}, 13}, // vertical placement needs a single line
    };
    for (const auto& c : cases) {
        TextSurface s(20, 17);
        TRect r{0, 0, 20, 17};
        EXPECT_EQ(DrawText(s, "a", &r, c.format), c.result) << std::hex << c.format;
        EXPECT_EQ(InkBox(s.bmp()), c.ink) << std::hex << c.format;
    }
}

TEST(DrawText, UnderlinesThePrefixedCharacterAndClipsUnlessNoClip) {
    TextSurface s(14, 13);
    TRect r{0, 0, 14, 13};
    DrawText(s, "b&a", &r, DT_SINGLELINE);
    EXPECT_PIXELS(s.bmp(), Rect(0, 9, 14, 12), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  ".XXXX..XXXX...\n"
                  "..............\n"
                  "......XXXXXX..\n");
    TextSurface h(14, 13);
    DrawText(h, "b&a", &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(InkBox(h.bmp()).Bottom, 10);

    TextSurface clipped(30, 13), free(30, 13);
    TRect small{0, 0, 8, 13};
    DrawText(clipped, "abc", &small, DT_SINGLELINE);
    EXPECT_EQ(InkBox(clipped.bmp()).Right, 8);
    DrawText(free, "abc", &small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(InkBox(free.bmp()).Right, 17);
}

TEST(DrawText, EllipsesShortenLinesThatDoNotFit) {
    struct Case {
        const char* text;
        UINT format;
        int width;
        const char* shown;
    } cases[] = {
        {"abcdefgh", DT_END_ELLIPSIS, 30, "ab..."},
        {"abcdefgh", DT_END_ELLIPSIS, 48, "abcdefgh"},
        {"abcdefgh", DT_END_ELLIPSIS, 10, "..."},
        {"abcdefgh", DT_END_ELLIPSIS, 47, "abcd..."},
        {"ab\tcdefgh", DT_END_ELLIPSIS | DT_EXPANDTABS, 70, "ab\t..."},
        {"c:\\dir\\file", DT_PATH_ELLIPSIS, 60, "c:...\\file"},
        {"one two three", DT_WORD_ELLIPSIS, 60, "one two..."},
        {"one two three", DT_WORD_ELLIPSIS, 54, "one..."},
    };
    for (const auto& c : cases) {
        TextSurface s(100, 13);
        TRect r{0, 0, c.width, 13};
        std::string text = c.text;
        DrawTextModify(s, text, &r, c.format | DT_SINGLELINE | DT_MODIFYSTRING);
        EXPECT_EQ(text, c.shown) << c.text;
        EXPECT_LE(InkBox(s.bmp()).Right, c.width) << c.text;
    }
    // A long line keeps as much of its start as fits.
    TextSurface s(100, 13);
    TRect r{0, 0, 60, 13};
    std::string text(20000, 'a');
    DrawTextModify(s, text, &r, DT_END_ELLIPSIS | DT_SINGLELINE | DT_MODIFYSTRING);
    EXPECT_EQ(text, "aaaaaaa...");
    // An empty line has nothing to shorten, even in a rectangle narrower than nothing.
    TRect narrow{0, 0, -5, 50};
    EXPECT_EQ(DrawText(s, "a\r\n\r\nb", &narrow, DT_END_ELLIPSIS), 39);
}

TEST(DrawText, MarginsAndTabLengthOfDrawTextEx) {
    TextSurface s(40, 13);
    TRect r{0, 0, 40, 13};
    DRAWTEXTPARAMS p;
    p.iLeftMargin = 5;
    p.iRightMargin = 3;
    DrawTextEx(s, "ab", &r, DT_SINGLELINE | DT_CALCRECT, &p);
    EXPECT_EQ(r, Rect(0, 0, 20, 13));
    EXPECT_EQ(p.uiLengthDrawn, 2u);
    DRAWTEXTPARAMS tabs;
    tabs.iTabLength = 2; // tab stops every two average character widths
    TRect t{0, 0, 40, 13};
    DrawTextEx(s, "a\tb", &t, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS, &tabs);
    EXPECT_EQ(t, Rect(0, 0, 18, 13));
}

// The boxes of the characters DrawText draws, in the order drawn, each with the byte offset of its character: blanks
// where a line breaks have none, a right-to-left line lists its letters from the left, the dots of an ellipsis stand
// for the first character they hide, a prefix "&" takes no box, a tab's box reaches the next tab stop.
TEST(DrawText, TellsWhereEachCharacterOfTheTextIsDrawn) {
    struct Case {
        const char* what;
        std::string text;
        UINT format;
        int width;
        const char* boxes; // offset@left,top of each box, all but a tab's 6 wide, all 13 high
    } cases[] = {
        {"wrapped, right", "ab cd", DT_WORDBREAK | DT_RIGHT, 20, "0@8,0 1@14,0 3@8,13 4@14,13"},
        {"centred with a left margin", "ab", DT_SINGLELINE | DT_CENTER, 30, "0@11,0 1@17,0"},
        {"Hebrew read right to left", "\u05D0\u05D1 a", DT_RTLREADING, 40, "5@0,0 4@6,0 2@12,0 0@18,0"},
        {"end ellipsis", "abcdef", DT_END_ELLIPSIS, 24, "0@0,0 1@6,0 1@12,0 1@18,0"},
        {"prefix", "a&bc", 0, 40, "0@0,0 2@6,0 3@12,0"},
        {"tab stops every four characters", "a\tb", DT_EXPANDTABS | DT_TABSTOP | (4 << 8), 60, "0@0,0 1@6,0 2@24,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextSurface s(10, 10);
        DRAWTEXTPARAMS margins;
        margins.iLeftMargin = c.format & DT_CENTER ? 4 : 0;
        std::string boxes;
        for (const DrawTextBox& b : DrawTextBoxes(s, c.text, {0, 0, c.width, 50}, c.format, &margins)) {
            if (c.text[b.Offset] != '\t') {
                EXPECT_EQ(b.Box.Width(), 6);
            }
            EXPECT_EQ(b.Box.Height(), 13);
            boxes += (boxes.empty() ? "" : " ") + std::to_string(b.Offset) + "@" + std::to_string(b.Box.Left) + "," +
                     std::to_string(b.Box.Top);
        }
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST(Utf8, OneCharacterPerSequenceAndStrayBytesKept) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
    EXPECT_EQ(DecodeUtf8("\xEF\xBC\x9A"), U"\uFF1A");
    EXPECT_EQ(DecodeUtf8("a\xFF"), std::u32string({U'a', char32_t{0xFF}}));
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string({char32_t{0xC3}}));
    EXPECT_EQ(Utf8Offsets("a\xC3\xA9z"), (std::vector<size_t>{0, 1, 3, 4}));
}

TEST(FontMap, NamesMapToInstalledFamiliesAndSayWhetherTheyWereTrueType) {
    struct Case {
        const char* name;
        const char* family;
        bool trueType;
    } cases[] = {
        {"MS Sans Serif", "Liberation Sans", false},
        {"ms sans serif", "Liberation Sans", false},
        {"", "Liberation Sans", false},
        {"Arial", "Liberation Sans", true},
        {"Times New Roman", "Liberation Serif", true},
        {"Courier New", "Liberation Mono", true},
        {"Courier", "Liberation Mono", false},
        {"Some Unknown Face", "Some Unknown Face", true},
    };
    for (const auto& c : cases) {
        FontMapping m = MapFontName(c.name);
        EXPECT_EQ(m.Family, c.family) << c.name;
        EXPECT_EQ(m.TrueType, c.trueType) << c.name;
    }
}

TEST(RealFonts, MetricsComeFromTheInstalledFontsAndTheTrueTypeFlagFromTheMap) {
    TextSurface arial(10, 10, Font("Arial", -11)), sans(10, 10, Font("MS Sans Serif", -11));
    TEXTMETRIC a, m;
    GetTextMetrics(arial, &a);
    GetTextMetrics(sans, &m);
    EXPECT_TRUE(a.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_FALSE(m.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_GE(a.tmHeight, 12);
    EXPECT_LE(a.tmHeight, 14);
    EXPECT_EQ(a.tmHeight, a.tmAscent + a.tmDescent);
    EXPECT_GT(a.tmAveCharWidth, 3);
    TSize wide, narrow;
    GetTextExtentPoint32(arial, "WWWW", &wide);
    GetTextExtentPoint32(arial, "iiii", &narrow);
    EXPECT_GT(wide.cx, 2 * narrow.cx); // proportional
    EXPECT_NE(arial.dc()->st.face->Source().find("Liberation"), std::string::npos);

    LOGFONT bold = Font("Arial", -11);
    bold.lfWeight = FW_BOLD;
    TextSurface b(10, 10, bold);
    EXPECT_NE(b.dc()->st.face->Source().find("Bold"), std::string::npos);
    LOGFONT italic = Font("Arial", -11);
    italic.lfItalic = 1;
    TextSurface i(10, 10, italic);
    EXPECT_NE(i.dc()->st.face->Source().find("Italic"), std::string::npos);
    TEXTMETRIC it;
    GetTextMetrics(i, &it);
    EXPECT_TRUE(it.tmItalic);
    EXPECT_EQ(it.tmHeight, a.tmHeight);
    LOGFONT cell = Font("Arial", 20); // a positive height is the cell height
    TextSurface c(10, 10, cell);
    TEXTMETRIC ct;
    GetTextMetrics(c, &ct);
    EXPECT_NEAR(ct.tmHeight, 20, 1);
}

TEST(RealFonts, SmoothedTextBlendsAndUnsmoothedTextIsPureInk) {
    auto greys = [](const Bitmap& bmp) {
        int n = 0;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x) {
                COLORREF c = bmp.GetPixel(x, y);
                n += c != 0 && c != RGB(255, 255, 255);
            }
        return n;
    };
    LOGFONT lf = Font("Arial", -16);
    TextSurface smooth(60, 20, lf);
    TextOut(smooth, 0, 0, "Sample");
    EXPECT_GT(greys(smooth.bmp()), 0);
    lf.lfQuality = NONANTIALIASED_QUALITY;
    TextSurface sharp(60, 20, lf);
    TextOut(sharp, 0, 0, "Sample");
    EXPECT_EQ(greys(sharp.bmp()), 0);
    EXPECT_GT(InkBox(sharp.bmp()).Width(), 30);
}

int DifferentPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// A hint or status text that ends in CR LF (or holds another control character) shows only its visible characters
// on one line, in the test font and in the real ones: no missing-glyph box for the control characters.
TEST(DrawText, ControlCharactersOnOneLineDrawNothing) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Open a file\r\n", "Open a file"},
        {"\r\nOpen", "Open"},
        {"Op\x1b"
         "en\x7f",
         "Open"},
    };
    for (const char* face : {kTestFontName, "Arial"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(face) + " '" + c.shown + "'");
            TextSurface with(120, 20, Font(face)), without(120, 20, Font(face));
            for (UINT format : {UINT{DT_SINGLELINE | DT_VCENTER}, UINT{DT_SINGLELINE | DT_RIGHT}}) {
                TRect r{0, 0, 120, 20}, q = r;
                DrawText(with, c.text, &r, format);
                DrawText(without, c.shown, &q, format);
                EXPECT_EQ(DifferentPixels(with.bmp(), without.bmp()), 0);
                TRect measured{0, 0, 120, 20}, plain = measured;
                DrawText(with, c.text, &measured, DT_SINGLELINE | DT_CALCRECT);
                DrawText(without, c.shown, &plain, DT_SINGLELINE | DT_CALCRECT);
                EXPECT_EQ(measured, plain);
            }
            // TextOut too: a label's caption drawn without DrawText.
            TextSurface out(120, 20, Font(face)), plainOut(120, 20, Font(face));
            TextOut(out, 2, 2, c.text);
            TextOut(plainOut, 2, 2, c.shown);
            EXPECT_EQ(DifferentPixels(out.bmp(), plainOut.bmp()), 0);
        }
    }
}

} // namespace
} // namespace gdi

namespace gdi {
namespace {

// A character the selected family lacks (the full-width colon of a Chinese date) is drawn from an installed family
// that has it, not as the missing-glyph box: two dots with blank rows between them, a full em wide, in every style.
TEST(RealFonts, CharactersTheFamilyLacksComeFromAFamilyThatHasThem) {
    for (int weight : {FW_NORMAL, FW_BOLD}) {
        SCOPED_TRACE(weight);
        LOGFONT lf = Font("Arial", -20);
        lf.lfWeight = weight;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        TextSurface s(60, 30, lf);
        TextOut(s, 4, 2, "\xEF\xBC\x9A"); // U+FF1A
        TRect ink = InkBox(s.bmp());
        ASSERT_LT(ink.Left, ink.Right) << "nothing drawn";
        int blankRows = 0;
        for (int y = ink.Top; y < ink.Bottom; ++y) {
            bool any = false;
            for (int x = ink.Left; x < ink.Right; ++x) any = any || s.bmp().GetPixel(x, y) == 0;
            blankRows += !any;
        }
        EXPECT_GT(blankRows, 3) << "a box, not a colon";
        EXPECT_LT(ink.Width(), 8);
        TSize size{};
        GetTextExtentPoint32(s, "\xEF\xBC\x9A", &size);
        EXPECT_GE(size.cx, 19); // full width
    }
    TextSurface line(220, 20, Font("Courier New", -13));
    TextOut(line, 2, 2,
            "Print datetime\xEF\xBC\x9A"
            "3/7/2024 9:05:00 PM");
    testing::SaveTestPng(line.bmp(), "text_fallback_colon");
}

} // namespace
} // namespace gdi
