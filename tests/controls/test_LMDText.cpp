// The parsed-text model's core: the measuring cache, paragraph line breaking and alignment, drawing of text pieces
// with their 3D passes and links, rules, hit tests, variables, cloning and writing. On the test font a character is
// 6 pixels wide (7 bold) and a line 13 pixels high; a visible character is a box in columns 1-4, rows 2-9 of its cell.
#include "TextModelTestSupport.h"
#include "controls/LMDHiddenText.h"
#include "controls/LMDText.h"
#include "platform/gdi/testing/Png.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <thread>

using controls_test::Outline;
using controls_test::ParsePlainText;
using controls_test::RecordingWriter;
using controls_test::TextPage;

namespace {

// A document root holding one paragraph of these pieces.
struct Doc {
    explicit Doc(std::initializer_list<const char*> pieces, const char* align = "") {
        para = new TLMDParagraph(&root, align);
        root.AddSubitem(para);
        for (const char* p : pieces) Add(p);
    }
    // "/" a line break, "-" a rule, anything else a text piece.
    TLMDBaseText* Add(const std::string& piece) {
        TLMDBaseText* node = piece == "/"   ? static_cast<TLMDBaseText*>(new TLMDLineBreak(para))
                             : piece == "-" ? static_cast<TLMDBaseText*>(new TLMDLine(para))
                                            : new TLMDText(piece, para);
        return para->AddSubitem(node);
    }
    TLMDBaseText* Piece(int i) { return para->GetSubItem(i); }
    TLMDParsedTextList root{nullptr};
    TLMDParagraph* para;
};

// A row of character cells as the test font draws them: 'x' a black box, ' ' an empty cell; padded with '.'.
std::string Cells(std::string_view cells, int width) {
    std::string row;
    for (char c : cells) row += c == 'x' ? ".KKKK." : "......";
    row.resize(static_cast<size_t>(width), '.');
    return row;
}

} // namespace

TEST(LMDParagraph, BreaksLinesWhereAPieceDoesNotFit) {
    struct Case {
        int width;
        bool singleLine, wordWrap;
        int w, h;     // measured
        int cdX, cdY; // where 'cd' is drawn
    };
    // 'ab ' is 18 pixels wide, 'cd' 12.
    const Case cases[] = {
        {100, false, true, 31, 13, 18, 0}, {31, false, true, 31, 13, 18, 0}, {30, false, true, 19, 26, 0, 13},
        {25, false, true, 19, 26, 0, 13},  {25, true, true, 31, 13, 18, 0},  {25, false, false, 31, 13, 18, 0},
        {10, false, true, 19, 26, 0, 13},  {18, false, true, 19, 26, 0, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "width " << c.width << (c.singleLine ? " single" : "") << (c.wordWrap ? " wrap" : ""));
        Doc doc({"ab ", "cd"});
        TextPage page(120, 60);
        const gdi::TRect rect{0, 0, c.width, 60};
        doc.para->CalcClientRect(page.c(), rect, &page.font, c.singleLine, c.wordWrap);
        EXPECT_EQ(doc.para->Width, c.w);
        EXPECT_EQ(doc.para->Height, c.h);
        doc.para->Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, c.singleLine, c.wordWrap, false);
        EXPECT_EQ(doc.Piece(1)->Left, c.cdX);
        EXPECT_EQ(doc.Piece(1)->Top, c.cdY);
    }
}

TEST(LMDParagraph, BlankLinesAndLineBreaks) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> pieces;
        int width;
        int h;
        int lastTop; // of the last piece after drawing
    };
    const Case cases[] = {
        // A line of single spaces wrapped away takes no room.
        {"spaces wrapped away", {"aaaa", " ", " ", "bbbb"}, 30, 26, 13},
        // A blank line ended by a line break still counts.
        {"blank line kept", {"a", "/", "/", "b"}, 100, 39, 26},
        {"break at the end", {"a", "/"}, 100, 13, 0},
        // A piece wider than the rectangle gets a line of its own.
        {"too wide", {"x", "wwwwwwwwww", "y"}, 30, 39, 26},
        {"spaces alone", {" ", " "}, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc(c.pieces);
        TextPage page(120, 60);
        const gdi::TRect rect{0, 0, c.width, 60};
        doc.para->CalcClientRect(page.c(), rect, &page.font, false, true);
        EXPECT_EQ(doc.para->Height, c.h);
        doc.para->Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        EXPECT_EQ(doc.Piece(doc.para->GetCount() - 1)->Top, c.lastTop);
    }
}

TEST(LMDParagraph, AlignmentMovesLinesAndWidensTheMeasure) {
    struct Case {
        const char* align;
        int w;
        int abX;
    };
    // One line of 30 pixels in 100.
    const Case cases[] = {{"", 31, 0},        {"left", 31, 0},    {"JUSTIFY", 31, 0},
                          {"Right", 101, 70}, {"center", 66, 35}, {"middle", 31, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Doc doc({"ab ", "cd"}, c.align);
        TextPage page(120, 20);
        const gdi::TRect rect{0, 0, 100, 20};
        doc.para->CalcClientRect(page.c(), rect, &page.font, false, true);
        EXPECT_EQ(doc.para->Width, c.w);
        doc.para->Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        EXPECT_EQ(doc.Piece(0)->Left, c.abX);
    }
    // Without word wrap, a line break cuts the remembered width to the rectangle.
    Doc wide({"wwwwwwwwww", "/", "a"});
    TextPage page(120, 40);
    wide.para->CalcClientRect(page.c(), {0, 0, 30, 40}, &page.font, false, false);
    EXPECT_EQ(wide.para->Width, 31);
}

TEST(LMDParsedTextList, EmptyNodesAndStacking) {
    TextPage page(100, 100);
    const gdi::TRect rect{0, 0, 100, 100};
    TLMDParsedTextList empty(nullptr);
    EXPECT_EQ(empty.GetClientRect(page.c(), rect, &page.font, false, true), (gdi::TRect{0, 0, 0, 0}));
    TLMDParagraph para(nullptr);
    EXPECT_EQ(para.GetClientRect(page.c(), rect, &page.font, false, true), (gdi::TRect{0, 0, 1, 0}));

    // Children stack with 2 pixels between them.
    auto doc = ParsePlainText("ab cd\r\nef");
    EXPECT_EQ(doc->GetClientRect(page.c(), rect, &page.font, false, true), (gdi::TRect{0, 0, 31, 28}));
    doc->Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(doc->GetSubItem(1)->Top, 15);
    EXPECT_THROW(doc->GetSubItem(2), rtl::EListError);
    EXPECT_THROW(doc->GetSubItem(-1), rtl::EListError);
}

TEST(LMDText, MeasuringIsCachedByFlagsAndFont) {
    TextPage page(100, 20);
    const gdi::TRect rect{0, 0, 100, 20};
    TLMDText piece("ab", nullptr);
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, false, true).Right, 12);
    piece.Text = "abcd"; // the cache holds the old size while the key is unchanged
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, false, true).Right, 12);
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, true, true).Right, 24); // another flag
    // A bold font is wider: its style is part of the key.
    page.font.SetStyle({vcl::fsBold});
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, true, true).Right, 28);
    piece.Text = "a";
    page.font.SetSize(12);
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, true, true).Right, 7);
    // The font's name is part of the key, without regard to case; keys are shared by the nodes measured with them,
    // so a node measured with another font in between leaves this one's cache alone.
    const std::string name = page.font.Name();
    piece.Text = "abc";
    page.font.SetName(rtl::LowerCase(name));
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, true, true).Right, 7);
    page.font.SetName(name + " Other"); // another face, with other widths
    TLMDText other("abc", nullptr);
    const int otherWidth = other.GetClientRect(page.c(), rect, &page.font, true, true).Right;
    ASSERT_NE(otherWidth, 7);
    page.font.SetName(name);
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, true, true).Right, 7);
    page.font.SetName(name + " Other");
    EXPECT_EQ(piece.GetClientRect(page.c(), rect, &page.font, true, true).Right, otherWidth);
    // Rules and line breaks always measure afresh.
    TLMDLine rule(nullptr);
    EXPECT_EQ(rule.GetClientRect(page.c(), rect, &page.font, false, true), (gdi::TRect{0, 0, 100, 8}));
    EXPECT_EQ(rule.GetClientRect(page.c(), {0, 0, 40, 9}, &page.font, false, true), (gdi::TRect{0, 0, 40, 8}));
}

TEST(LMDText, ABadFontSizeRaisesAConversionError) {
    TextPage page(50, 20);
    TLMDText piece("ab", nullptr);
    piece.FontSize = "big";
    EXPECT_THROW(piece.GetClientRect(page.c(), {0, 0, 50, 20}, &page.font, false, true), rtl::EConvertError);
    EXPECT_THROW(piece.Render(page.c(), {0, 0, 50, 20}, {0, 0}, &page.font, gdi::clWhite, false, true, false),
                 rtl::EConvertError);
}

TEST(LMDText, TextStylesDrawTheirPassesInOrder) {
    struct Case {
        TLMDTextStyle style;
        std::vector<std::string> rows; // rows 1..12 of columns 0..7, drawn at (0, 0)
    };
    // clang-format off
    const Case cases[] = {
        {tsNormal,
         {"........", ".KKKK...", ".KKKK...", ".KKKK...", ".KKKK...", ".KKKK...", ".KKKK...", ".KKKK...", ".KKKK...",
          "........", "........", "........"}},
        {tsSunken,
         {"........", ".KKKK...", ".KKKKr..", ".KKKKr..", ".KKKKr..", ".KKKKr..", ".KKKKr..", ".KKKKr..",
          ".KKKKr..", "..rrrr..", "........", "........"}},
        {tsPColorRaised,
         {"........", ".rrrr...", ".rbbbb..", ".rbbbbg.", ".rbbbbg.", ".rbbbbg.", ".rbbbbg.", ".rbbbbg.",
          ".rbbbbg.", "..bbbbg.", "...gggg.", "........"}},
        {tsPColorSunken,
         {"........", ".gggg...", ".gbbbb..", ".gbbbbr.", ".gbbbbr.", ".gbbbbr.", ".gbbbbr.", ".gbbbbr.",
          ".gbbbbr.", "..bbbbr.", "...rrrr.", "........"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        TextPage page(8, 14);
        TLMDText piece("a", nullptr);
        piece.TextStyle = c.style;
        piece.LightColor = gdi::clRed;
        piece.ShadowColor = gdi::clGray;
        piece.Render(page.c(), {0, 0, 8, 14}, {0, 0}, &page.font, gdi::clBlue, false, true, false);
        for (int y = 1; y <= 12; ++y) EXPECT_EQ(page.Row(y), c.rows[size_t(y - 1)]) << "row " << y;
        EXPECT_EQ(page.c()->Font()->Color(), gdi::clBlack); // the font colour is restored
    }
    // Raised: the light pass up and left of the text.
    TextPage page(8, 14);
    TLMDText raised("a", nullptr);
    raised.TextStyle = tsRaised;
    raised.LightColor = gdi::clRed;
    raised.Render(page.c(), {0, 0, 8, 14}, {1, 1}, &page.font, gdi::clBlue, false, true, false);
    EXPECT_EQ(page.Row(2), ".rrrr...");
    EXPECT_EQ(page.Row(3), ".rKKKK..");
    EXPECT_EQ(page.Row(10), "..KKKK..");
}

TEST(LMDText, LinksAreNavyAndUnderlinedAndWhiteOutIsWhite) {
    TextPage page(20, 14);
    TLMDText link("ab", nullptr);
    link.IsLink = true;
    link.Link = "x.htm";
    link.Render(page.c(), {0, 0, 20, 14}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(page.Row(5), ".nnnn..nnnn.........");
    int navy = 0;
    for (int y = 0; y < 14; ++y)
        for (char ch : page.Row(y)) navy += ch == 'n';
    EXPECT_GT(navy, 2 * 32); // the boxes and an underline
    EXPECT_TRUE(page.c()->Font()->Style().Contains(vcl::fsUnderline));

    // A colour of its own wins over navy; white-out draws white on white.
    TextPage red(20, 14);
    link.Color = gdi::clRed;
    link.Render(red.c(), {0, 0, 20, 14}, {0, 0}, &red.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(red.Row(5), ".rrrr..rrrr.........");
    TextPage white(20, 14);
    link.Render(white.c(), {0, 0, 20, 14}, {0, 0}, &white.font, gdi::clWhite, false, true, true);
    EXPECT_EQ(white.Row(5), std::string(20, '.'));
}

TEST(LMDText, SubscriptsAreHalfSizeAtTheBottomAndSuperscriptsAtTheTop) {
    // A real font, so that half the size is smaller.
    auto inkRows = [](TLMDSubscriptStyle sub, int& first, int& last) {
        TextPage page(60, 60);
        page.font.SetName("Arial");
        page.font.SetSize(24);
        TLMDText piece("H", nullptr);
        piece.Subscript = sub;
        piece.Render(page.c(), {0, 0, 60, 60}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        first = last = -1;
        for (int y = 0; y < 60; ++y)
            if (page.Row(y).find_first_not_of('.') != std::string::npos) {
                if (first < 0) first = y;
                last = y;
            }
    };
    int nFirst, nLast, subFirst, subLast, supFirst, supLast;
    inkRows(ssNone, nFirst, nLast);
    inkRows(ssSubscript, subFirst, subLast);
    inkRows(ssSuperscript, supFirst, supLast);
    ASSERT_GT(nLast, nFirst);
    EXPECT_LT(subLast - subFirst, nLast - nFirst); // smaller
    EXPECT_LT(supLast - supFirst, nLast - nFirst);
    EXPECT_GT(subFirst, nFirst + 4); // low
    EXPECT_LT(supLast, nLast - 4);   // high
    EXPECT_GE(subLast, nLast - 2);   // bottom near the full-size bottom
}

TEST(LMDParagraph, DrawsWrappedLinesThatAPersonCanRead) {
    auto doc = ParsePlainText("ab cd ef\r\ngh");
    TextPage page(40, 48);
    const gdi::TRect rect{0, 0, 40, 48};
    doc->Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    gdi::testing::SaveTestPng(page.pixels(), "LMDText_WrappedParagraph");
    EXPECT_EQ(page.Row(5), Cells("xx xx ", 40));
    EXPECT_EQ(page.Row(18), Cells("xx", 40));
    EXPECT_EQ(page.Row(5 + 28), Cells("xx", 40)); // second paragraph 2 pixels below the first's 26
    EXPECT_EQ(page.Row(12), std::string(40, '.'));

    // A rule: a line at 4 pixels down across the rectangle.
    Doc rule({"a"});
    auto* second = new TLMDParagraph(&rule.root);
    rule.root.AddSubitem(second);
    second->AddSubitem(new TLMDLine(second));
    TextPage rulePage(30, 30);
    rule.root.Render(rulePage.c(), {0, 0, 30, 30}, {0, 0}, &rulePage.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(rulePage.Row(15 + 4), std::string(30, 'K'));
    EXPECT_EQ(rulePage.Row(15 + 3), std::string(30, '.'));

    // What lies outside the rectangle is cut off.
    Doc tooWide({"x", "wwwwwwwwww"});
    TextPage clipped(80, 30);
    tooWide.root.Render(clipped.c(), {0, 0, 30, 30}, {0, 0}, &clipped.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(clipped.Row(18), Cells("xxxxx", 30) + std::string(50, '.'));
}

TEST(LMDParsedTextList, HitTestsFindTheLeafUnderThePoint) {
    auto doc = ParsePlainText("ab cd\r\nef");
    TextPage page(100, 100);
    const gdi::TRect rect{0, 0, 100, 100};
    doc->Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    struct Case {
        int x, y;
        const char* hit; // the piece's text, or "" for none
    };
    const Case cases[] = {
        {0, 0, "ab "}, {18, 0, "ab "}, {19, 5, "cd"},  {30, 13, "cd"}, {31, 5, ""},
        {5, 14, ""},   {5, 20, "ef"},  {12, 28, "ef"}, {200, 5, ""},   {-1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        TLMDBaseText* hit = doc->CheckMousePos({c.x, c.y}, page.c(), rect, &page.font, false, true);
        auto* text = dynamic_cast<TLMDText*>(hit);
        EXPECT_EQ(text ? text->Text : std::string(), c.hit);
    }
}

TEST(LMDText, VariablesAreReplacedByTheEventsValues) {
    EXPECT_TRUE(IsVariable("~~x"));
    EXPECT_FALSE(IsVariable("~x"));
    EXPECT_FALSE(IsVariable(""));

    std::map<std::string, std::string> values{
        {"ALIGN", "right"}, {"WORD", "hello"}, {"URL", "x.htm"}, {"F", "Arial"}, {"SIZE", "12"}};
    std::vector<std::string> asked;
    TLMDGetVariableEvent event = [&](vcl::TObject*, const std::string& name) {
        asked.push_back(name);
        return values[name];
    };
    Doc doc({"~~word", "plain"}, "~~align");
    auto* t = static_cast<TLMDText*>(doc.Piece(0));
    t->Link = "~~url";
    t->FontName = "~~f";
    t->FontSize = "~~size";
    TextPage page(100, 20);
    // Before: the paragraph cannot be laid out.
    try {
        doc.root.GetClientRect(page.c(), {0, 0, 100, 20}, &page.font, false, true);
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Unresolved variable~~ALIGN");
    }
    doc.root.ApplyVariables(event);
    EXPECT_EQ(asked, (std::vector<std::string>{"URL", "F", "SIZE", "WORD", "ALIGN"}));
    EXPECT_EQ(t->Text, "hello");
    EXPECT_EQ(t->Link, "x.htm");
    EXPECT_EQ(t->FontName, "Arial");
    EXPECT_EQ(t->FontSize, "12");
    EXPECT_EQ(doc.para->GetAlign(), paRight);
    EXPECT_EQ(static_cast<TLMDText*>(doc.Piece(1))->Text, "plain");

    // Without an event, variables become empty.
    Doc bare({"~~word"});
    bare.root.ApplyVariables(nullptr);
    EXPECT_EQ(static_cast<TLMDText*>(bare.Piece(0))->Text, "");
}

TEST(LMDBaseText, ClonesAreDeepAndLiveUnderTheirOwnParents) {
    Doc doc({"ab", "/", "-"}, "center");
    auto* t = static_cast<TLMDText*>(doc.Piece(0));
    t->IsLink = true;
    t->Link = "u";
    t->Color = gdi::clRed;
    t->Style = {vcl::fsItalic};
    t->Subscript = ssSuperscript;
    t->TextStyle = tsPColorRaised;
    t->LightDepth = 3;
    t->ShadowColor = gdi::clBlue;
    t->FontSize = "9";
    doc.para->AddSubitem(new TLMDHiddenText(doc.para, "<!-- x -->"));

    std::unique_ptr<TLMDBaseText> copy(doc.root.Clone());
    EXPECT_EQ(copy->ClassName(), "TLMDParsedTextList");
    EXPECT_EQ(Outline(copy.get()), "[P: 'ab' / - {<!-- x -->}]");
    auto* para = static_cast<TLMDParagraph*>(static_cast<TLMDParsedTextList*>(copy.get())->GetSubItem(0));
    EXPECT_EQ(para->Parent, copy.get());
    EXPECT_EQ(para->GetAlign(), paCenter);
    auto* c = static_cast<TLMDText*>(para->GetSubItem(0));
    EXPECT_NE(c, t);
    EXPECT_EQ(c->Parent, para);
    EXPECT_TRUE(c->IsLink);
    EXPECT_EQ(c->Link, "u");
    EXPECT_EQ(c->Color, gdi::clRed);
    EXPECT_EQ(c->Style, vcl::TFontStyles({vcl::fsItalic}));
    EXPECT_EQ(c->Subscript, ssSuperscript);
    EXPECT_EQ(c->TextStyle, tsPColorRaised);
    EXPECT_EQ(c->LightDepth, 3);
    EXPECT_EQ(c->ShadowColor, gdi::clBlue);
    EXPECT_EQ(c->FontSize, "9");
    t->Text = "changed";
    EXPECT_EQ(c->Text, "ab");

    // A piece's clone keeps the parent of the piece it copies.
    std::unique_ptr<TLMDBaseText> piece(t->Clone());
    EXPECT_EQ(piece->Parent, doc.para);
}

TEST(LMDBaseText, ChopTakesANodeOutOfItsParent) {
    Doc doc({"a", "b", "c"});
    doc.Piece(1)->Chop();
    EXPECT_EQ(Outline(&doc.root), "[P: 'a' 'c']");
    TLMDBaseText* item = doc.para->ExtractSubItem(doc.Piece(0));
    EXPECT_EQ(doc.para->ExtractSubItem(item), nullptr);
    doc.para->InsertSubItem(1, item);
    EXPECT_EQ(Outline(&doc.root), "[P: 'c' 'a']");
    TLMDText z("z", doc.para);
    EXPECT_THROW(doc.para->InsertSubItem(5, &z), rtl::EListError);
    (new TLMDText("lone", nullptr))->Chop(); // without a parent it is only freed
}

// Nodes are cut from chunks of the model's own heap: a chunk must stay while any node cut from it lives, whichever
// thread made the node or frees its neighbours, and the end of the thread that made them must not take it along.
TEST(LMDBaseText, NodesOutliveTheirThreadAndTheirNeighbours) {
    // Enough nodes (some megabytes) that the heap moves on to its large chunks as well.
    constexpr int kNodes = 12000;
    auto texts = [](const TLMDParsedTextList& list) {
        std::string s;
        for (int i = 0; i < list.GetCount(); ++i) s += static_cast<TLMDText*>(list.GetSubItem(i))->Text + ",";
        return s;
    };
    std::unique_ptr<TLMDParagraph> para;
    std::string expected;
    std::thread maker([&] {
        para = std::make_unique<TLMDParagraph>(nullptr);
        for (int i = 0; i < kNodes; ++i) para->AddSubitem(new TLMDText("word number " + std::to_string(i), para.get()));
    });
    maker.join();
    for (int i = 0; i < kNodes; i += 2) expected += "word number " + std::to_string(i) + ",";
    for (int i = para->GetCount() - 1; i > 0; i -= 2) delete para->ExtractSubItem(para->GetSubItem(i));
    EXPECT_EQ(texts(*para), expected);

    // nodes made here while another thread frees the old ones
    TLMDParagraph fresh(nullptr);
    std::thread freer([&] { para.reset(); });
    for (int i = 0; i < kNodes; ++i) fresh.AddSubitem(new TLMDText(std::to_string(i), &fresh));
    freer.join();
    std::unique_ptr<TLMDBaseText> copy(fresh.Clone());
    fresh.Clear();
    std::string numbers;
    for (int i = 0; i < kNodes; ++i) numbers += std::to_string(i) + ",";
    EXPECT_EQ(texts(static_cast<TLMDParsedTextList&>(*copy)), numbers);

    // A document made after others were freed takes over their chunks: it and the copy still alive keep their own.
    TLMDParagraph again(nullptr);
    for (int i = kNodes - 1; i >= 0; --i) again.AddSubitem(new TLMDText(std::to_string(i), &again));
    std::string backwards;
    for (int i = kNodes - 1; i >= 0; --i) backwards += std::to_string(i) + ",";
    EXPECT_EQ(texts(again), backwards);
    EXPECT_EQ(texts(static_cast<TLMDParsedTextList&>(*copy)), numbers);
}

TEST(LMDParsedTextList, StoreWritesTheDocumentInOrder) {
    Doc doc({"ab", " ", "", "-", "/"});
    static_cast<TLMDText*>(doc.Piece(0))->Style = {vcl::fsBold};
    auto* rule = static_cast<TLMDLine*>(doc.Piece(3));
    rule->IsLink = true;
    rule->Link = "top";
    doc.root.AddSubitem(new TLMDParagraph(&doc.root)); // empty: writes nothing
    auto* last = new TLMDParagraph(&doc.root);
    doc.root.AddSubitem(last);
    auto* link = new TLMDText("go", last);
    link->IsLink = true;
    link->Link = "x.htm";
    link->Color = gdi::clRed;
    last->AddSubitem(link);
    last->AddSubitem(new TLMDHiddenText(last, "<script>"));

    rtl::TStringStream out;
    RecordingWriter w(&out);
    doc.root.Store(&w);
    EXPECT_EQ(w.Calls,
              (std::vector<std::string>{"DocumentStart", "OpenParagraph", "Text('ab' style=1)", "OpenLink(top)",
                                        "HLine", "CloseLink", "LineBreak", "CloseParagraph", "OpenParagraph",
                                        "Text('go' link=x.htm color=255)", "CloseParagraph", "DocumentEnd"}));
    EXPECT_EQ(out.DataString(), " <script>"); // a blank piece as one space, hidden markup as it is

    // A list with a parent writes only its children.
    RecordingWriter inner;
    doc.para->TLMDParsedTextList::Store(&inner);
    EXPECT_EQ(inner.Calls.front(), "Text('ab' style=1)");
}
