// The markup caption renderer: tokens, entities, style and font tags, wrapping, the ellipsis and the line count.
// On the test font every visible character is a box in columns 1-4 of its 6-pixel cell, so a row of a picture
// shows which characters were drawn where.
#include "LibraryDrawing.h"
#include "controls/LMDHTMLText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace gdi;
using controls_test::Paper;

namespace {

// A white canvas with the test font in black and a clear brush.
struct Page : Paper {
    Page(int w, int h, const char* font = kTestFontName) : Paper(w, h, clWhite) {
        c()->Font()->SetName(font);
        c()->Font()->SetColor(clBlack);
        c()->Brush()->SetStyle(vcl::bsClear);
    }
    // Row Y as letters: K black, . white, and the other colours the legend knows.
    std::string Row(int y) {
        std::string row =
            gdi::testing::RenderGrid(pixels(), {0, y, bmp().Width(), y + 1}, gdi::testing::Legend CLASSIC_LEGEND);
        for (char& ch : row)
            if (ch == 'W') ch = '.';
        return row.substr(0, row.size() - 1);
    }
    // Pixels with ink in the rectangle.
    int Ink(const TRect& r) {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += at(x, y) != RGB(255, 255, 255);
        return n;
    }
};

// Real fonts drawn without smoothing for the time of a test, so that ink is countable.
struct Unsmoothed {
    Unsmoothed() : was_(GetFontSmoothing()) { SetFontSmoothing(false); }
    ~Unsmoothed() { SetFontSmoothing(was_); }
    bool was_;
};

// A row of character cells: 'x' a black box, 'r' a red one, ' ' an empty cell; padded to the width.
std::string Cells(std::string_view cells, int width) {
    std::string row;
    for (char c : cells) row += c == 'x' ? ".KKKK." : c == 'r' ? ".rrrr." : "......";
    row.resize(static_cast<size_t>(width), '.');
    return row;
}

// The right-most column with black pixels.
int LastInk(Page& p) {
    for (int x = p.bmp().Width() - 1; x >= 0; --x)
        if (p.Ink({x, 0, x + 1, p.bmp().Height()}) > 0) return x;
    return -1;
}

} // namespace

TEST(LMDHTMLGetTag, TextAndTagTokens) {
    struct Case {
        const char* text;
        int pos;
        int result;
        const char* token;
        int next;
    };
    const Case cases[] = {
        {"ab<B>cd", 1, 0, "ab", 3}, {"ab<B>cd", 3, 1, "<B>", 6}, {"ab<B>cd", 6, 0, "cd", 8}, {"ab<B>cd", 8, -1, "", 8},
        {"<B", 1, 1, "<B", 3},      {"abc", 2, 0, "bc", 4},      {"", 1, -1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.pos);
        int pos = c.pos;
        std::string token;
        EXPECT_EQ(LMDHTMLGetTag(c.text, pos, token), c.result);
        if (c.result != -1) {
            EXPECT_EQ(token, c.token);
        }
        EXPECT_EQ(pos, c.next);
    }
}

TEST(LMDColorToRGB, RedGreenBlueInHexadecimal) {
    EXPECT_EQ(LMDColorToRGB(clRed), "FF0000");
    EXPECT_EQ(LMDColorToRGB(0x123456), "563412");
    EXPECT_EQ(LMDColorToRGB(clBtnFace), "D4D0C8");
}

TEST(LMDHTMLDrawText, EmptyTextCountsOneLineAndDrawsNothing) {
    Page p(20, 15);
    EXPECT_EQ(LMDHTMLDrawText(p.c(), "", p.all(), 0, false), 1);
    EXPECT_EQ(p.Ink(p.all()), 0);
}

TEST(LMDHTMLDrawText, EntitiesBecomeTheirCharacters) {
    struct Case {
        const char* text;
        const char* cells; // the first line
    };
    const Case cases[] = {
        {"a&quot;b", "xxx"},      {"a&nbsp;b", "x x"}, // a plain blank
        {"caf&eacute;", "xxxx"},                       // one character for the accented letter
        {"&amp;amp;", "x"},                            // decoded again and again: one ampersand
        {"&lt;X&gt;ab", "xx"},                         // an encoded tag is a tag (unknown, so invisible)
        {"a&bogus;", "xxxxxxxx"},                      // not an entity: kept as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Page p(60, 15);
        EXPECT_EQ(LMDHTMLDrawText(p.c(), c.text, p.all(), 0, false), 1);
        EXPECT_EQ(p.Row(3), Cells(c.cells, 60));
    }
}

TEST(LMDHTMLDrawText, WrapsAtBlanksAndCountsTheWraps) {
    Page p(40, 50);
    // "aaa " fits; "bbb " does not after it and goes to the next line, "ccc" to the third.
    EXPECT_EQ(LMDHTMLDrawText(p.c(), "aaa bbb ccc", p.all(), 0, false), 3);
    EXPECT_EQ(p.Row(3), Cells("xxx", 40));
    EXPECT_EQ(p.Row(16), Cells("xxx", 40));
    EXPECT_EQ(p.Row(29), Cells("xxx", 40));
    // Measuring counts the same and draws nothing.
    Page m(40, 50);
    EXPECT_EQ(LMDHTMLDrawText(m.c(), "aaa bbb ccc", m.all(), 0, true), 3);
    EXPECT_EQ(m.Ink(m.all()), 0);
}

TEST(LMDHTMLDrawText, LineBreakTagsAreNotCounted) {
    Page p(30, 40);
    EXPECT_EQ(LMDHTMLDrawText(p.c(), "ab<BR>cd<p>e", p.all(), 0, false), 1);
    EXPECT_EQ(p.Row(3), Cells("xx", 30));
    EXPECT_EQ(p.Row(16), Cells("xx", 30));
    EXPECT_EQ(p.Row(29), Cells("x", 30));
}

TEST(LMDHTMLDrawText, AWordTooWideIsCutWithAnEllipsisAndNothingFollows) {
    Page p(60, 40);
    // "abcdefghijk " is 72 wide: "abcdefg..." (60) fits; the next line is never reached.
    EXPECT_EQ(LMDHTMLDrawText(p.c(), "abcdefghijk more", p.all(), 0, false), 1);
    EXPECT_EQ(p.Row(3), Cells("xxxxxxxxxx", 60));
    EXPECT_EQ(p.Ink({0, 13, 60, 40}), 0);
}

TEST(LMDHTMLDrawText, TextBeforeATagKeepsItsLookTagsEndTheirLevel) {
    Unsmoothed unsmoothed;
    Page p(200, 20, "Arial");
    LMDHTMLDrawText(p.c(), "ll <B>ll</B> ll", p.all(), 0, false);
    Page plain(200, 20, "Arial");
    LMDHTMLDrawText(plain.c(), "ll ll ll", plain.all(), 0, false);
    // The first pair as plain text, the second bold (more ink), the last plain again.
    const int w = plain.c()->TextWidth("ll ");
    EXPECT_EQ(p.Ink({0, 0, w, 20}), plain.Ink({0, 0, w, 20}));
    EXPECT_GT(p.Ink(p.all()), plain.Ink(plain.all()));
    const int pair = plain.c()->TextWidth("ll");
    const int last = LastInk(p), plainLast = LastInk(plain);
    EXPECT_EQ(p.Ink({last - pair, 0, last + 1, 20}), plain.Ink({plainLast - pair, 0, plainLast + 1, 20}));
    // The canvas has its font as before.
    EXPECT_FALSE(p.c()->Font()->Style().Contains(vcl::fsBold));
}

TEST(LMDHTMLDrawText, FontColourSizeAndFace) {
    Unsmoothed unsmoothed;
    Page colour(40, 15);
    LMDHTMLDrawText(colour.c(), "<FONT COLOR=FF0000>a</FONT>b", colour.all(), 0, false);
    EXPECT_EQ(colour.Row(3), Cells("rx", 40));

    // SIZE=2 is 15 points, SIZE=10 hexadecimal 85: the text grows.
    auto inkHeight = [](const char* text) {
        Page p(400, 200, "Arial");
        LMDHTMLDrawText(p.c(), text, p.all(), 0, false);
        int top = -1, bottom = -1;
        for (int y = 0; y < 200; ++y)
            if (p.Ink({0, y, 400, y + 1}) > 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    };
    const int plain = inkHeight("H"), fifteen = inkHeight("<FONT SIZE=2>H</FONT>"),
              large = inkHeight("<FONT SIZE=10>H</FONT>");
    EXPECT_GT(fifteen, plain);
    EXPECT_GT(large, 4 * fifteen);

    // FACE: the fixed-pitch face takes more room for narrow letters; a quoted name is the name without its quotes.
    Page arial(100, 20, "Arial");
    LMDHTMLDrawText(arial.c(), "iiii", arial.all(), 0, false);
    for (const char* text : {"<FONT FACE=Courier>iiii</FONT>", "<FONT FACE=\"Courier\">iiii</FONT>",
                             "<FONT FACE='Courier' COLOR=000000>iiii</FONT>"}) {
        SCOPED_TRACE(text);
        Page courier(100, 20, "Arial");
        LMDHTMLDrawText(courier.c(), text, courier.all(), 0, false);
        EXPECT_GT(LastInk(courier), LastInk(arial) + 4);
    }
}

TEST(LMDHTMLDrawText, BackgroundDependsOnTheItemState) {
    // Not selected: the text gets the background (yellow as a colour value is 00FFFF).
    Page p(20, 15);
    p.c()->Brush()->SetColor(clWhite);
    LMDHTMLDrawText(p.c(), "<FONT BACKGROUND=00FFFF>a</FONT>", p.all(), 0, false);
    EXPECT_EQ(p.at(0, 1), ColorToRGB(clYellow));
    EXPECT_EQ(p.at(2, 3), ColorToRGB(clBlack));
    // Selected on the dark highlight: a light background colour becomes the text colour instead.
    Page s(20, 15);
    s.c()->Brush()->SetColor(clHighlight);
    LMDHTMLDrawText(s.c(), "<FONT BACKGROUND=00FFFF>a</FONT>", s.all(), LMD_HTML_SELECTED, false);
    EXPECT_EQ(s.at(0, 1), ColorToRGB(clHighlight));
    EXPECT_EQ(s.at(2, 3), ColorToRGB(clYellow));
    // Greyed, off the highlight: blue text, the background left alone.
    Page g(20, 15);
    g.c()->Brush()->SetColor(clWhite);
    LMDHTMLDrawText(g.c(), "<FONT BACKGROUND=00FFFF>a</FONT>", g.all(), LMD_HTML_GRAYED, false);
    EXPECT_EQ(g.at(0, 1), ColorToRGB(clWhite));
    EXPECT_EQ(g.at(2, 3), ColorToRGB(clBlue));
}

TEST(LMDHTMLDrawText, UnknownAndStrayTagsChangeNothingVisible) {
    Page p(40, 15);
    LMDHTMLDrawText(p.c(), "a<X>b</B>c</FONT>d<FONT COLOR=zz>e", p.all(), 0, false);
    EXPECT_EQ(p.Row(3), Cells("xxxxx", 40));
}

TEST(LMDHTMLDrawText, UnknownAndStrayTagsLeaveTheTagsAroundThemWorking) {
    struct Case {
        const char* text;
        const char* cells;
    };
    const Case cases[] = {
        // A stray closing tag does not take the look of the next opening tag away.
        {"a</FONT>b<FONT COLOR=FF0000>c</FONT>d", "xxrx"},
        // Inside a level, an unknown or a stray closing tag does not keep the level from closing.
        {"<FONT COLOR=FF0000>a<X>b</FONT>c", "rrx"},
        {"<FONT COLOR=FF0000>a</B>b</FONT>c", "rrx"},
        {"<FONT COLOR=FF0000>a</FONT>b</FONT>c<FONT COLOR=FF0000>d</FONT>e", "rxxrx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Page p(40, 15);
        LMDHTMLDrawText(p.c(), c.text, p.all(), 0, false);
        EXPECT_EQ(p.Row(3), Cells(c.cells, 40));
    }
}

TEST(LMDHTMLDrawText, ACutWordKeepsWholeCharacters) {
    Unsmoothed unsmoothed;
    // Em dashes (three bytes each) cut at every width: what is drawn is always whole dashes and "...".
    for (int width = 20; width <= 80; ++width) {
        SCOPED_TRACE(width);
        Page p(width, 20, "Arial");
        LMDHTMLDrawText(p.c(), "\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014 x", p.all(), 0, false);
        Page expected(width, 20, "Arial");
        std::string shown; // the most whole dashes that fit with "..."
        while (expected.c()->TextWidth(shown + "\u2014...") <= width) shown += "\u2014";
        expected.c()->TextOut(0, 1, shown + "...");
        for (int y = 0; y < 20; ++y) ASSERT_EQ(p.Row(y), expected.Row(y)) << y;
    }
}
