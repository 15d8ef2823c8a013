// The HTML parser: fixture documents against the model trees they make (paragraphs, lists, tables with spans, trees,
// hidden markup, embedded controls), implied ends, the attribute conversions (colours, font sizes, lengths), the
// character references, the style every text piece is stamped with, the host's callbacks, damaged and hostile
// documents, and a caption drawn from the model.
#include "TextModelTestSupport.h"
#include "controls/LMDDTD.h"
#include "controls/LMDEmbdControl.h"
#include "controls/LMDHTMLParser.h"
#include "controls/LMDHTMLStyle.h"
#include "controls/LMDHiddenText.h"
#include "controls/LMDTable.h"
#include "controls/LMDTree.h"
#include "platform/gdi/testing/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace controls_test;

namespace {

std::unique_ptr<TLMDParsedTextList> HTMLParse(TLMDHTMLParser& parser, const std::string& text) {
    rtl::TStringStream s(text);
    return std::unique_ptr<TLMDParsedTextList>(parser.Parse(s));
}

std::string HTMLOutline(const std::string& text) {
    TLMDHTMLParser parser;
    return Outline(HTMLParse(parser, text).get());
}

// The writer's text lines of the document, with the attributes each piece was given.
std::string HTMLTexts(const std::string& text) {
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, text);
    RecordingWriter w;
    doc->Store(&w);
    std::string out;
    for (const std::string& call : w.Calls)
        if (call.rfind("Text(", 0) == 0) out += (out.empty() ? "" : " ") + call;
    return out;
}

// The rows of the document drawn on a white page of the test font, one line of letters each.
std::string HTMLPicture(const std::string& text, int w = 90, int h = 60) {
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, text);
    TextPage page(w, h);
    doc->GetClientRect(page.c(), page.all(), &page.font, false, true);
    doc->Render(page.c(), page.all(), {0, 0}, &page.font, gdi::clWhite, false, true, false);
    std::string rows;
    for (int y = 0; y < h; ++y) rows += page.Row(y) + "\n";
    return rows;
}

// The words a reader sees in the document laid out on a wide page, in order: text pieces joined where no blank, line
// break, line end or block parts them (hidden markup shows nothing and parts no word). With Lines, each word is
// followed by "@" and the number of the line it stands on, lines counted from the top by where they end.
std::string HTMLWords(const std::string& text, bool Lines) {
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, text);
    TextPage page(600, 400);
    doc->GetClientRect(page.c(), page.all(), &page.font, false, true);
    doc->Render(page.c(), page.all(), {0, 0}, &page.font, gdi::clWhite, false, true, false);
    std::vector<std::pair<std::string, int>> words; // each with the bottom of its first piece
    std::string word;
    int wordBottom = 0, lastBottom = -1;
    const auto flush = [&] {
        if (!word.empty()) words.emplace_back(word, wordBottom);
        word.clear();
    };
    const std::function<void(const TLMDBaseText*, int)> walk = [&](const TLMDBaseText* node, int top) {
        top += node->Top;
        if (auto* piece = dynamic_cast<const TLMDText*>(node)) {
            const int bottom = top + piece->Height;
            if (bottom != lastBottom) flush();
            lastBottom = bottom;
            if (piece->Text == " ") {
                flush();
            } else {
                if (word.empty()) wordBottom = bottom;
                word += piece->Text;
            }
        } else if (dynamic_cast<const TLMDLineBreak*>(node)) {
            flush();
        } else if (auto* list = dynamic_cast<const TLMDParsedTextList*>(node)) {
            flush();
            for (int i = 0; i < list->GetCount(); ++i) walk(list->GetSubItem(i), top);
            flush();
        }
    };
    walk(doc.get(), 0);
    std::vector<int> bottoms;
    for (const auto& w : words) bottoms.push_back(w.second);
    std::sort(bottoms.begin(), bottoms.end());
    bottoms.erase(std::unique(bottoms.begin(), bottoms.end()), bottoms.end());
    std::string out;
    for (const auto& [w, bottom] : words) {
        out += (out.empty() ? "" : " ") + w;
        if (Lines)
            out += "@" + std::to_string(std::lower_bound(bottoms.begin(), bottoms.end(), bottom) - bottoms.begin());
    }
    return out;
}

// The first node of the class in document order.
template <class T> T* HTMLFind(TLMDBaseText* node) {
    if (auto* t = dynamic_cast<T*>(node)) return t;
    if (auto* list = dynamic_cast<TLMDParsedTextList*>(node))
        for (int i = 0; i < list->GetCount(); ++i)
            if (T* t = HTMLFind<T>(list->GetSubItem(i))) return t;
    return nullptr;
}

TEST(HTMLParser, BuildsTheModelOfFixtureDocuments) {
    struct Case {
        const char* html;
        const char* outline;
    } cases[] = {
        {"", ""},
        {"ab  cd", "[P: 'ab' ' ' 'cd']"}, // the body's handler put an implied paragraph in; blanks became one
        {"<p>one<p>two", "[P: 'one'] [P: 'two']"},
        {"text<p>more", "[P: 'text'] [P: 'more']"},
        {"<ul><li>a<li>b</ul>", "[L: [I: [P: 'a']] [I: [P: 'b']]]"},
        {"<ol><li><p>x</p><li>y<ul><li>z</ul></ol>", "[L: [I: [P: 'x']] [I: [P: 'y'] [L: [I: [P: 'z']]]]]"},
        {"<tree><item>a<item>b</item></item></tree>", "[TLMDTree: [TLMDTree: [P: 'a'] [TLMDTree: [P: 'b']]]]"},
        {"<table border=1><tr><th>h<td>d</table>",
         "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'h']] [TLMDCell: [P: 'd']]]]"},
        {"<hr>a<br>b", "- [P: 'a' / 'b']"},
        {"<p>a<hr>b", "[P: 'a'] - [P: 'b']"},
        {"<blockquote><p>q</p></blockquote>", "[P: [P: 'q']]"},
        {"<pre>a  b</pre>", "[P: 'a' ' ' 'b']"},
        {"<img src=none.bmp width=5 height=6>", "[P: img]"},
        {"<input type=submit>", "[P: TLMDEmbdControl]"},
        {"<h1>H</h1>x", "[P: 'H'] [P: 'x']"},
        {"<b>bold", "[P: 'bold']"}, // B fails without its end tag; its text stays
        {"<script>x y</script>z", "{<script >} {x y} {</script >} [P: 'z']"},
        {"<html><head><title>T</title></head><body><p>b</body></html>", "{<title >} {T} {</title >} [P: 'b']"},
        {"<!DOCTYPE html><html><body>x</body></html>", "{<!DOCTYPE >} [P: 'x']"},
        // Blanks and comments between the document's first tags leave the head a head.
        {"<!DOCTYPE html>\n<html>\n  <head>\n  <!-- c -->\n  <title>T</title>\n  <style>p {color:red}</style>\n"
         "  </head>\n  <body>\n<p>b</p>\n</body>\n</html>\n",
         "{<!DOCTYPE >} {<!--     c -- >} {<title >} {T} {</title >} {<style >} {p {color:red}} {</style >} "
         "[P: 'b']"},
        {"<table>\n <tr>\n  <td>a</td>\n  <td>b</td>\n </tr>\n</table>",
         "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'a']] [TLMDCell: [P: 'b']]]]"},
        {"<ul>\n <li>a</li>\n <li>b</li>\n</ul>", "[L: [I: [P: 'a']] [I: [P: 'b']]]"},
        {"<p>a <b>b</b> <i>c</i></p>", "[P: 'a' ' ' 'b' ' ' 'c']"}, // blanks inside text stay
        {"<noscript><p>n</p></noscript>x", "{<noscript >} [P: {n}] {</noscript >} [P: 'x']"},
        {"<p>a <unknown>b</unknown> c", "[P: 'a' ' ' 'b' ' ' 'c']"}, // unknown tags are passed over in text
        {"<p>1<sub>2</sub>", "[P: '1' '2']"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLOutline(c.html), c.outline) << c.html;
}

// The shapes in which installed pages lay out their heads: whatever blanks, comments and declarations stand
// between the tags, only the body's words are text.
TEST(HTMLParser, ReadsTheHeadWhateverLaysOutThePage) {
    struct Case {
        const char* shape;
        const char* html;
        const char* outline;
    } cases[] = {
        {"an XML declaration before the document type",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\n"
         "  \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
         "<head>\n<title>T</title>\n</head>\n<body>\n<p>b</p>\n</body>\n</html>\n",
         "{<!DOCTYPE >} {<title >} {T} {</title >} [P: 'b']"},
        {"an XML declaration straight before the root",
         "<?xml version=\"1.0\"?>\r\n<html><head><title>T</title></head><body><p>b</p></body></html>",
         "{<title >} {T} {</title >} [P: 'b']"},
        {"a line end after a script in the head",
         "<html><head><title>T</title>\n<script type=\"text/javascript\">var a = 1;</script>\n"
         "<style type=\"text/css\">p {color:red}</style>\n</head><body><p>b</p></body></html>",
         "{<title >} {T} {</title >} {<script type=text/javascript >} {var a = 1;} {</script >} "
         "{<style type=text/css >} {p {color:red}} {</style >} [P: 'b']"},
        {"a line end after an object in the head",
         "<html><head><title>T</title>\n<object data=\"x\">o</object>\n<style>s</style></head><body>b</body></html>",
         "{<title >} {T} {</title >} {<object data=x >} {o} {</object >} {<style >} {s} {</style >} [P: 'b']"},
        {"a blank line at the very start of the file",
         "\n<!DOCTYPE html>\n<html>\n<head>\n<title>T</title>\n</head>\n<body>\n<p>b</p>\n</body>\n</html>\n",
         "{<!DOCTYPE >} {<title >} {T} {</title >} [P: 'b']"},
        {"comments and a processing instruction before the root",
         "  <!-- generated -->\n<?xml-stylesheet href=\"s.css\"?>\n<!DOCTYPE html>\n<!-- page -->\n<html>\n"
         "<head><title>T</title></head>\n<body>b</body>\n</html>",
         "{<!DOCTYPE >} {<title >} {T} {</title >} [P: 'b']"},
        {"tabs and line ends around the head's every element",
         "<html>\r\n\t<head>\r\n\t\t<meta charset=\"utf-8\">\r\n\t\t<title>T</title>\r\n\t\t<link rel=\"icon\">\r\n"
         "\t</head>\r\n\t<body>\r\n\t\t<h1>H</h1>\r\n\t\t<p>b</p>\r\n\t</body>\r\n</html>\r\n",
         "{<meta charset=utf-8 >} {<title >} {T} {</title >} {<link rel=icon >} [P: 'H'] [P: 'b']"},
        {"a head without a title",
         "<html>\n<head>\n<meta charset=\"utf-8\">\n<style>s</style>\n</head>\n<body>\n<p>b</p>\n</body>\n</html>",
         "{<meta charset=utf-8 >} {<style >} {s} {</style >} [P: 'b']"},
        {"blanks between the blocks of a table and a list",
         "<body>\n<table>\n<caption>c</caption>\n<tr>\n<td>a</td>\n</tr>\n</table>\n<ol>\n<li>i</li>\n</ol>\n</body>",
         "[TLMDTable: {<caption >} {c} {</caption >} [TLMDTableRow: [TLMDCell: [P: 'a']]]] [L: [I: [P: 'i']]]"},
        // Where text is admitted, a blank between two blocks, or between a block and its container's tags, lays
        // out the file too; one beside text or inline markup stays text.
        {"blanks between the blocks of a cell, an item and a division",
         "<table><tr><td>\n<p>a</p>\n</td></tr></table>\n<ul><li>\n<h2>h</h2>\n</li></ul>\n"
         "<div>\n<p>b</p>\n<!-- c -->\n<hr>\n</div>",
         "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'a']]]] [L: [I: [P: 'h']]] [P: 'b'] {<!--     c -- >} -"},
        {"blanks inside a paragraph", "<p>a <b>b</b> <i>c</i></p>", "[P: 'a' ' ' 'b' ' ' 'c']"},
        {"blanks inside preformatted text", "<pre>a\n <b>b</b>\n</pre>", "[P: 'a' ' ' 'b' ' ']"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLOutline(c.html), c.outline) << c.shape;
}

// Pages put style rules and even a second title inside the body; their text stays hidden as a script's does, and
// the blanks between them and the body's blocks lay out the file.
TEST(HTMLParser, HidesTheTextOfAStyleOrATitleInTheBody) {
    struct Case {
        const char* shape;
        const char* html;
        const char* outline;
    } cases[] = {
        {"a style between the body's blocks",
         "<html><head><title>T</title></head><body>\n<p>a</p>\n<style>\n.x {color: red;}\n</style>\n<p>b</p>\n</body>"
         "</html>",
         "{<title >} {T} {</title >} [P: 'a'] {<style >} { .x {color: red;} } {</style >} [P: 'b']"},
        {"a style inside a paragraph", "<body><p>a <style>.x {color: red;}</style> b</p></body>",
         "[P: 'a' ' ' {<style >} {.x {color: red;}} {</style >} ' ' 'b']"},
        {"a style after a division's paragraph",
         "<body><div>\n<p>a</p>\n<style>.x {color: red;}</style>\n</div></body>",
         "[P: 'a'] {<style >} {.x {color: red;}} {</style >}"},
        {"a title between a division's paragraphs", "<body><div><p>a</p>\n<title>T2</title>\n<p>b</p></div></body>",
         "[P: 'a'] {<title >} {T2} {</title >} [P: 'b']"},
        {"a style in a quotation", "<body><blockquote><p>a</p>\n<style>s</style>\n</blockquote></body>",
         "[P: [P: 'a'] {<style >} {s} {</style >}]"},
        // The line before the root is the page's own text; the head after it keeps its title hidden.
        {"a header line before the root",
         "Content-type: text/html\n\n<!DOCTYPE HTML>\n<HTML><HEAD><TITLE>T</TITLE>\n</HEAD><BODY>\n<H1>H</H1>\n</BODY>"
         "</HTML>",
         "[P: 'Content-type:' ' ' 'text/html' ' ' {<!DOCTYPE >} {<HTML >} {<HEAD >} {<TITLE >} {T} {</TITLE >} "
         "{</HEAD >} {<BODY >}] [P: 'H']"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLOutline(c.html), c.outline) << c.shape;
}

TEST(HTMLParser, EndsElementsWithoutTheirEndTags) {
    struct Case {
        const char* html;
        const char* outline;
    } cases[] = {
        {"<p>a<p>b", "[P: 'a'] [P: 'b']"}, // a second P ends the first
        {"<ul><li>a<li>b<li>c</ul>", "[L: [I: [P: 'a']] [I: [P: 'b']] [I: [P: 'c']]]"},
        {"<table><tr><td>a<td>b<tr><td>c</table>",
         "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'a']] [TLMDCell: [P: 'b']]] [TLMDTableRow: [TLMDCell: [P: 'c']] "
         "[TLMDCell]]]"},
        {"<p>x<table><tr><td>y</table>", "[P: 'x'] [TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'y']]]]"},
        {"<p>x<ul><li>y</ul>", "[P: 'x'] [L: [I: [P: 'y']]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLOutline(c.html), c.outline) << c.html;
}

// Text straight in a division reads as the lines of a paragraph: the document holds the paragraphs that the same
// text written with "P" tags holds, and draws the same pixels. Hidden markup there opens no paragraph of its own.
TEST(HTMLParser, ReadsTheTextOfADivisionAsLines) {
    struct Case {
        const char* division;
        const char* paragraphs; // the same words with P tags
        const char* outline;
    } cases[] = {
        {"<div>X</div>", "<p>X</p>", "[P: 'X']"},
        {"<div>one two three</div>", "<p>one two three</p>", "[P: 'one' ' ' 'two' ' ' 'three']"},
        {"<div>a <b>b</b> <i>c</i></div>", "<p>a <b>b</b> <i>c</i></p>", "[P: 'a' ' ' 'b' ' ' 'c']"},
        {"<div>a<br>b</div>", "<p>a<br>b</p>", "[P: 'a' / 'b']"},
        {"<div><p>a</p>b</div>", "<p>a</p><p>b</p>", "[P: 'a'] [P: 'b']"},
        {"<div>a<div>b</div>c</div>", "<p>a</p><p>b</p><p>c</p>", "[P: 'a'] [P: 'b'] [P: 'c']"},
        {"<div>\n  a\n  <ul><li>b</ul>\n</div>", "<p>\n  a\n  </p><ul><li>b</ul>",
         "[P: ' ' 'a' ' '] [L: [I: [P: 'b']]]"},
        {"<div><style>s</style>x</div>", "<style>s</style><p>x</p>", "{<style >} {s} {</style >} [P: 'x']"},
        {"<div><title>t</title>x</div>", "<title>t</title><p>x</p>", "{<title >} {t} {</title >} [P: 'x']"},
        {"<div><script>s</script></div>", "<script>s</script>", "{<script >} {s} {</script >}"},
        {"<div><!-- c -->x</div>", "<!-- c --><p>x</p>", "{<!--     c -- >} [P: 'x']"},
    };
    for (const Case& c : cases) {
        const std::string division = std::string("<html><body>") + c.division + "</body></html>";
        const std::string paragraphs = std::string("<html><body>") + c.paragraphs + "</body></html>";
        EXPECT_EQ(HTMLOutline(division), c.outline) << c.division;
        EXPECT_EQ(HTMLPicture(division), HTMLPicture(paragraphs)) << c.division;
    }
    // One line, the words side by side.
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, "<div>one two</div>");
    TextPage page(90, 30);
    doc->GetClientRect(page.c(), page.all(), &page.font, false, true);
    doc->Render(page.c(), page.all(), {0, 0}, &page.font, gdi::clWhite, false, true, false);
    gdi::testing::SaveTestPng(page.pixels(), "html_division_lines");
    EXPECT_EQ(page.Row(5, 0, 42), ".KKKK..KKKK..KKKK........KKKK..KKKK..KKKK.");
    EXPECT_EQ(page.Row(5 + 15, 0, 42), std::string(42, '.')) << "no second line";
}

// A tag written closed where it stands is an element with no content: a line break or a rule of an XHTML page, an
// anchor that holds nothing. The last character of an unquoted value does not close the tag.
TEST(HTMLParser, ReadsTagsWrittenClosedAsElementsWithoutContent) {
    struct Case {
        const char* html;
        const char* outline;
        const char* texts; // nullptr: not looked at
    } cases[] = {
        {"a<br/>b", "[P: 'a' / 'b']", nullptr},
        {"a<br />b", "[P: 'a' / 'b']", nullptr},
        {"<p>a</p><hr/><p>b</p>", "[P: 'a'] - [P: 'b']", nullptr},
        {"<h3><a name=\"f\"/>Func</h3><p>x</p>", "[P: 'Func'] [P: 'x']", "Text('Func' size=16) Text('x' size=10)"},
        {"<a name=\"f\" />x", "[P: 'x']", "Text('x' size=10)"},
        {"<a href=http://x/>link</a> y", "[P: 'link' ' ' 'y']",
         "Text('link' link=http://x/ size=10) Text('y' size=10)"},
        {"<a href=\"http://x/\"/>z", "[P: 'z']", "Text('z' size=10)"},
        {"<b/>c", "[P: 'c']", "Text('c' size=10)"},
        {"<p/>q", "[P] [P: 'q']", nullptr},
        {"<div/>w", "[P: 'w']", nullptr},
        {"<p>s<img src=\"i.bmp\"/>t</p>", "[P: 's' img 't']", nullptr},
        {"<table><tr><td/><td>x</td></tr></table>", "[TLMDTable: [TLMDTableRow: [TLMDCell] [TLMDCell: [P: 'x']]]]",
         nullptr},
        {"<script src=\"a.js\"/><p>p</p>", "{<script src=a.js >} {</script >} [P: 'p']", nullptr},
        {"<head><meta charset=\"utf-8\"/><link rel=\"icon\"/></head><body>b</body>",
         "{<meta charset=utf-8 >} {<link rel=icon >} [P: 'b']", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HTMLOutline(c.html), c.outline) << c.html;
        if (c.texts) {
            EXPECT_EQ(HTMLTexts(c.html), c.texts) << c.html;
        }
    }
    // The end tag is made up only for an element that has content.
    TLMDHTMLParser parser;
    for (const char* tag : {"a", "P", "div", "script", "td"}) EXPECT_TRUE(parser.TakesContent(tag)) << tag;
    for (const char* tag : {"br", "HR", "img", "meta", "link", "input", "foo", "!--"})
        EXPECT_FALSE(parser.TakesContent(tag)) << tag;
}

// Hidden markup takes no room where a list stacks its children: the links and meta tags of a page's head do not
// push its text down, and the model keeps them for a writer. Every other child keeps its gap.
TEST(HTMLParser, HiddenMarkupTakesNoRoomInTheDocument) {
    auto page = [](int links, const std::string& body) {
        std::string html = "<html><head><title>T</title>";
        for (int i = 0; i < links; ++i) html += "<link rel=\"stylesheet\" href=\"s.css\">";
        return html + "</head><body>" + body + "</body></html>";
    };
    TLMDHTMLParser parser;
    TextPage measure(120, 400);
    auto height = [&](const std::string& html) {
        auto doc = HTMLParse(parser, html);
        doc->GetClientRect(measure.c(), measure.all(), &measure.font, false, true);
        return doc->Height;
    };
    const int none = height(page(0, "<p>x</p>"));
    EXPECT_EQ(none, 13);
    EXPECT_EQ(height(page(50, "<p>x</p>")), none);
    auto doc = HTMLParse(parser, page(50, "<p>x</p>"));
    int links = 0;
    for (int i = 0; i < doc->GetCount(); ++i)
        if (auto* hidden = dynamic_cast<TLMDHiddenText*>(doc->GetSubItem(i)))
            links += hidden->Text.rfind("<link", 0) == 0;
    EXPECT_EQ(links, 50) << "the pieces stay in the model";
    EXPECT_EQ(HTMLPicture(page(50, "<p>x</p>")), HTMLPicture(page(0, "<p>x</p>")));
    // Comments and a script between paragraphs neither (the body puts them in a paragraph of their own); an empty
    // paragraph and a rule keep their gaps.
    EXPECT_EQ(height("<p>a</p><!-- c --><script>s</script><!-- d --><p>b</p>"), height("<p>a</p><p>b</p>"));
    EXPECT_EQ(height("<p>a</p><p></p><p>b</p>"), height("<p>a</p><p>b</p>") + 2);
    EXPECT_EQ(height("<p>a</p><hr><p>b</p>"), height("<p>a</p><p>b</p>") + 8 + 2);
}

TEST(HTMLParser, PassesStrayListAndCellTagsInsteadOfLooping) {
    // Each of these ends an implied paragraph at once; the body keeps it as hidden markup and goes on.
    struct Case {
        const char* html;
        const char* outline;
    } cases[] = {
        {"<li>x", "{<li >} [P: 'x']"},
        {"<td>x<tr>y", "{<td >} [P: 'x'] [P] {<tr >} [P: 'y']"},
        {"</li></td></tr>z", "{</li >} {</td >} {</tr >} [P: 'z']"},
        {"<li><li><li>", "{<li >} {<li >} {<li >}"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLOutline(c.html), c.outline) << c.html;
}

TEST(HTMLParser, KeepsWhatADocumentThatDoesNotMatchBuilt) {
    EXPECT_EQ(HTMLOutline("<div><p>x"), "[P: 'x']");
    EXPECT_EQ(HTMLOutline("<form><p>f"), "[P: 'f']");
}

// An element left open inside a heading, an item, a cell, a quotation, preformatted text or a division ends at the
// enclosing element's end tag: its words stay where they stand, and the rest of the page follows in its own blocks.
TEST(HTMLParser, EndsTheElementsLeftOpenAtAnEnclosingEndTag) {
    struct Case {
        const char* inner;
        const char* outline;
    } cases[] = {
        {"<h3>Func <b>bold</h3>", "[P: 'Func' ' ' 'bold']"},
        {"<h1><a name=\"x\">Title</h1>", "[P: 'Title']"},
        {"<ul><li>one <b>bold</li><li>two</li></ul>", "[L: [I: [P: 'one' ' ' 'bold']] [I: [P: 'two']]]"},
        {"<ul><li><b>bold</li><li>two</li></ul>", "[L: [I: [P: 'bold']] [I: [P: 'two']]]"},
        {"<table><tr><td>c <b>bold</td></tr></table>", "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'c' ' ' 'bold']]]]"},
        {"<blockquote><p>q <b>bold</p></blockquote>", "[P: [P: 'q' ' ' 'bold']]"},
        {"<pre>p <b>bold</pre>", "[P: 'p' ' ' 'bold']"},
        {"<div>d <b>bold</div>", "[P: 'd' ' ' 'bold']"},
        {"<p>x <b>bold</p>", "[P: 'x' ' ' 'bold']"},
        {"<h2><b><i><tt>deep</h2>", "[P: 'deep']"},
        {"<h3><span>s</h3>", "[P: {<span >} {s}]"}, // hidden as the table says, and no more than that
        // a list and a table left open in a division are closed by its end tag too
        {"<div><ul><li>x</div>", "[L: [I: [P: 'x']]]"},
        {"<div><table><tr><td>x</div>", "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'x']]]]"},
        // a script reads on to its own end tag, whatever it holds
        {"<p>s <script>w(\"</p>\")</script></p>", "[P: 's' ' ' {<script >} {w(\"</p>\")} {</script >}]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            HTMLOutline(std::string("<html><body><p>before</p>") + c.inner + "<p>after</p><p>END</p></body></html>"),
            std::string("[P: 'before'] ") + c.outline + " [P: 'after'] [P: 'END']")
            << c.inner;
    // The closed element's style and link end with it.
    EXPECT_EQ(HTMLTexts("<h3>a <b>b</h3><p>c</p>"), "Text('a' size=16) Text('b' size=16 style=1) Text('c' size=10)");
    EXPECT_EQ(HTMLTexts("<h1><a href=\"#x\">T</h1><p>c</p>"), "Text('T' link=#x size=24) Text('c' size=10)");
}

// Pages written by hand compare with "<" in their text and scripts, end numeric references without ";", leave end
// tags out and put paragraphs in quotations and fonts: every word is read, and stands on the line a reader expects.
TEST(HTMLParser, ReadsHandWrittenPagesWhole) {
    struct Case {
        const char* shape;
        const char* html;
        const char* words; // "word@line" where the lines are looked at
    } cases[] = {
        {"a script comparing with <", "<script>for(i=0;i<n;i++){}</script><p>one</p><p>two</p>", "one two"},
        {"a style with <", "<style>a < b {}</style><p>after</p>", "after"},
        {"a title with <", "<title>a < b</title><p>after</p>", "after"},
        {"a title with < before a letter", "<head><title>x<y</title></head><body><p>after</p>", "after"},
        {"a text area with <", "<p>x</p><textarea>a < b</textarea><p>y</p>", "x y"},
        {"a bare < in a paragraph", "<p>if a < b then c</p>", "if a < b then c"},
        {"a bare < before =", "3 <= 4 holds", "3 <= 4 holds"},
        {"a bare < in preformatted text", "<pre>x i<9; y</pre><p>next", "x@0 i<9;@0 y@0 next@1"},
        {"a reference without ; before a blank", "Tel &#43 49 30 and more", "Tel + 49 30 and more"},
        {"a reference without ; before a later ;", "A &#38 B; C", "A & B; C"},
        {"an item left open in a B", "<ul><li>a <b>b<li>c</ul>", "a@0 b@0 c@1"},
        {"a cell left open in a B", "<table><tr><td><b>c1<td>c2</table>", "c1@0 c2@0"},
        {"a paragraph left open in an I", "<p>one <i>it<p>two</p><p>omega</p>", "one@0 it@0 two@1 omega@2"},
        {"paragraphs in a quotation", "<blockquote><p>quoted</p><p>more</p></blockquote>", "quoted@0 more@1"},
        {"paragraphs in a font", "<font color=red><p>one<p>two</font>", "one@0 two@1"},
        {"lines in a quotation", "<blockquote>quoted<br>more</blockquote>", "quoted@0 more@1"},
        {"cells without a row", "<table><td>a<td>b</table>", "a@0 b@0"},
        {"text after the document's end", "<html><body><p>x</p></body></html><p>after</p>", "x@0 after@1"},
        {"references to Windows characters", "&#128; &#150; &#146; &#153; &#x80;", "€ – ’ ™ €"},
        {"text straight in a form", "<p>x</p><form>Guestbook name: <input> <input type=submit></form><p>y",
         "x@0 Guestbook@1 name:@1 y@2"},
        {"a form's script and style", "<form><script>s</script><style>t</style>go <b>now</b><p>then</form>",
         "go@0 now@0 then@1"},
        {"a form's field set", "<form><fieldset>f<legend>L</legend>in</fieldset>out</form>", "out"},
        {"a link around a paragraph's start", "<p>a <a href=x>b<p>c</a> d", "a@0 b@0 c@1 d@1"},
        {"a B around a paragraph's start", "<p><b>x<p>y</b>z", "x@0 yz@1"},
        {"a font around a paragraph's start", "<p>a <font color=red>b<p>c</font> d<p>e", "a@0 b@0 c@1 d@1 e@2"},
        {"a B closed in a cell and after the table", "<p><b>one<table><tr><td>c</b><td>d</table>e</b>",
         "one@0 c@1 d@1 e@2"},
    };
    for (const Case& c : cases) {
        const bool lines = std::string(c.words).find('@') != std::string::npos;
        EXPECT_EQ(HTMLWords(c.html, lines), c.words) << c.shape;
    }
    // A quotation's paragraphs draw as the same paragraphs outside it do.
    EXPECT_EQ(HTMLPicture("<blockquote><p>one</p><p>two</p></blockquote>"), HTMLPicture("<p>one</p><p>two</p>"));
    EXPECT_EQ(HTMLPicture("<p>a</p><blockquote>b<p>c</p>d</blockquote>"), HTMLPicture("<p>a</p><p>b</p><p>c</p><p>d"));
    // The font around the paragraphs holds them, its colour theirs; the I left open ends with its paragraph.
    EXPECT_EQ(HTMLTexts("<font color=red><p>one<p>two</font>"), "Text('one' size=10 color=255) Text('two' size=10 "
                                                                "color=255)");
    EXPECT_EQ(HTMLTexts("<p>one <i>it<p>two"), "Text('one' size=10) Text('it' size=10 style=2) Text('two' size=10)");
    // A link or a style closed by its own end tag after the blocks it holds keeps them, a heading's size and all.
    EXPECT_EQ(HTMLTexts("<p><a href=x><h3>Title</h3></a><p>after"),
              "Text('Title' link=x size=16) Text('after' size=10)");
    EXPECT_EQ(HTMLTexts("<ul><li><b>a<li>b</ul><p><b>c</b>"),
              "Text('a' size=10 style=1) Text('b' size=10) Text('c' size=10 style=1)");
    // An end tag inside a table or a list that the element's start tag stands before is stray there: the table and
    // the list keep all their cells and items.
    EXPECT_EQ(HTMLOutline("<p><b>one<table><tr><td>c</b><td>d</table>e</b>"),
              "[P: 'one'] [TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'c']] [TLMDCell: [P: 'd']]]] [P: 'e' {</b >}]");
    EXPECT_EQ(HTMLOutline("<p><a href=x><ul><li>one</a><li>two</ul><p>after"),
              "[P] [L: [I: [P: 'one']] [I: [P: 'two']]] [P: 'after']");
    // The form's text stands in a paragraph with its controls.
    EXPECT_EQ(HTMLOutline("<form>name: <input> <input type=submit></form>"),
              "[P: 'name:' ' ' TLMDEmbdControl ' ' TLMDEmbdControl]");
}

// A page saved in UTF-16, with its byte-order mark or without, makes the model the same page in bytes makes: its
// line ends and runs of blanks one blank each, the mark no text.
TEST(HTMLParser, ReadsAPageSavedInUtf16AsTheSamePageInBytes) {
    const std::string page = "<!DOCTYPE html>\r\n<html><head><title>UTF-16</title><!-- note --></head>\r\n<body>\r\n"
                             "<p align=\"center\">one <b>two</b>  &amp; <a href=\"x y\">link</a><br/>\r\n"
                             "a &lt; b\r\n  three\tfour</p>\r\n<ul><li>item\r\n</ul>\r\nlast\r\n</body></html>\r\n";
    const std::string outline = HTMLOutline(page), texts = HTMLTexts(page);
    ASSERT_EQ(HTMLWords(page, true), "one@0 two@0 &@0 link@0 a@1 <@1 b@1 three@1 four@1 item@2 last@3");
    for (bool bigEndian : {false, true})
        for (bool mark : {false, true}) {
            const std::string utf16 = Utf16Page(page, bigEndian, mark);
            const std::string how = std::string(bigEndian ? "big-endian" : "little-endian") + (mark ? ", marked" : "");
            EXPECT_EQ(HTMLOutline(utf16), outline) << how;
            EXPECT_EQ(HTMLTexts(utf16), texts) << how;
        }
}

TEST(HTMLParser, ExpandsRepeatsIntoTheModel) {
    EXPECT_EQ(HTMLOutline("<repeat count=3>x </repeat>"), "[P: 'x' ' ' 'x' ' ' 'x' ' ']");
    EXPECT_EQ(HTMLOutline("<repeat count=2><repeat count=3>y</repeat></repeat>"), "[P: 'y' 'y' 'y' 'y' 'y' 'y']");
    EXPECT_EQ(HTMLOutline("<ul><repeat count=2><li>i</repeat></ul>"), "[L: [I: [P: 'i']] [I: [P: 'i']]]");
}

TEST(HTMLParser, ReplacesCharacterReferences) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"&amp;lt;", "<"}, // two passes of the table
        {"&gt;&lt;&quot;", "><\""},
        {"a&nbsp;b", "a b"},
        {"&amp;amp;amp;", "&"},                                 // each "&amp;" made is read again
        {"&amp;quot;", "&quot;"},                               // "quot" comes before "amp" in the table
        {"&amp;amp;lt; &amp;nbsp; &amp;eacute;", "< &nbsp; é"}, // an "&" made anew starts any later entity
        {"&lt&gt;; &l&amp;t; &;", "&lt>; &l&t; &;"},
        {"&copy; &iexcl; &uacute; &Agrave; &THORN; &euro;", "© ¡ ú À Þ €"},
        {"&ucirc;&yuml;&AMP;", "&ucirc;&yuml;&AMP;"}, // not in the table, or not in its case
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#233;&#x20AC;", "é€"},
        {"x&#66", "xB"},    // no ";": the reference runs to the end
        {"&#38;#65;", "A"}, // a reference that makes "&" is read again with what follows
        {"&#38#65;", "A"},
        {"&#65a; &#x41g; &#43 49; &#x2B+", "Aa; Ag; + 49; ++"}, // a reference ends at its first non-digit
        {"[&#;][&#x;][&#0;][&#1114112;][&#xD800;][&#123456789;]", "[][][][][][]"},
        {"[&# 1][&#x 1][&#xg]", "[ 1][ 1][g]"},
        // the codes 128 to 159 as Windows pages mean them; its five undefined codes stand for themselves
        {"&#128;&#x82;&#133;&#150;&#146;&#153;&#159;", "€‚…–’™Ÿ"},
        {"&#129;&#141;&#x8F;&#144;&#157;", "\u0081\u008D\u008F\u0090\u009D"},
        {"&#127;&#160;", "\u007F\u00A0"},
        {"&#38;amp;", "&amp;"}, // named references are replaced before numeric ones
        {"no references", "no references"},
    };
    for (const Case& c : cases) EXPECT_EQ(TLMDHTMLParser::ReplaceSpecialChars(c.text), c.expected) << c.text;
}

TEST(HTMLParser, ReadsColoursSizesAndLengths) {
    struct ColourCase {
        const char* text;
        bool ok;
        gdi::TColor colour;
    } colours[] = {
        {"", true, gdi::clDefault},       {"#FF0000", true, 0x0000FF},
        {"#102030", true, 0x302010},      {"red", true, gdi::clRed},
        {"Red", true, gdi::clRed},        {"btnface", true, gdi::clBtnFace},
        {"nosuch", true, gdi::clDefault}, {"#GG", false, gdi::clDefault},
        {"#", false, gdi::clDefault},     {"#FFFFFFFFF", false, gdi::clDefault},
        {"#FF102030", true, 0x302010}, // only the RGB bytes count
    };
    for (const ColourCase& c : colours) {
        gdi::TColor colour = 0;
        EXPECT_EQ(TLMDHTMLParser::TryStrToColor(c.text, colour), c.ok) << c.text;
        EXPECT_EQ(colour, c.colour) << c.text;
    }

    struct LengthCase {
        const char* text;
        bool ok;
        int value;
    } lengths[] = {
        {"50", true, 50},   {"50%", true, -50}, {"0%", true, -1},    {"150%", true, -100},
        {"3*", true, -103}, {"", true, -100},   {"5px", true, -100}, {"abc", true, -100},
        {"%", false, 0},    {"*", false, 0},    {"99999", false, 0},
    };
    for (const LengthCase& c : lengths) {
        int value = 0;
        EXPECT_EQ(TLMDHTMLParser::TryStrToLength(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }

    TLMDHTMLParser parser;
    struct SizeCase {
        const char* text;
        const char* points;
        // clang-format off
    } sizes[] = {{"1", "10"}, {"3", "14"}, {"7", "28"},  {"9", "28"},  {"0", "10"},         {"+1", "12"},
                 {"-1", "10"}, {"+9", "28"}, {"x", "10"}, {"+x", "10"}, {"+99999999999", "10"}, {"~~V", "16"}};
    // clang-format on
    parser.FOnGetVariable = [&](vcl::TObject* sender, const std::string& name) {
        EXPECT_EQ(sender, &parser);
        return name == "V" ? std::string("4") : std::string();
    };
    for (const SizeCase& c : sizes) EXPECT_EQ(parser.StrToFontSize(c.text), c.points) << c.text;
    parser.Style()->OpenBaseFontSizeArea("16");
    EXPECT_EQ(parser.StrToFontSize("+1"), "18") << "relative to the base font size in force";
    EXPECT_EQ(parser.StrToFontSize("-9"), "10");
}

TEST(HTMLParser, StampsTextWithTheStyleInForce) {
    struct Case {
        const char* html;
        const char* texts;
    } cases[] = {
        {"x", "Text('x' size=10)"},
        {"<b>x</b><i>y</i><u>z</u><s>w</s><cite>v</cite>",
         "Text('x' size=10 style=1) Text('y' size=10 style=2) Text('z' size=10 style=4) Text('w' size=10 style=8) "
         "Text('v' size=10 style=3)"},
        {"<b><i>x</i>y</b>", "Text('x' size=10 style=3) Text('y' size=10 style=1)"},
        {"<tt>x</tt><big>y</big>", "Text('x' font=Courier size=10) Text('y' font=Courier size=10 style=1)"},
        {"<small>x</small>", "Text('x' font=Courier size=12)"}, // HTML size 2, not a 2-point font
        {"<h1>a</h1><h3>b</h3><h6>c</h6>", "Text('a' size=24) Text('b' size=16) Text('c' size=10)"},
        {"<font face=\"Arial, Helvetica\" size=+1 color=red>x</font>y",
         "Text('x' font=Arial size=12 color=255) Text('y' size=10)"},
        {"<font size=9>x</font><font point-size=13>y</font><font point-size=abc>z</font>",
         "Text('x' size=28) Text('y' size=13) Text('z' size=10)"},
        {"<font color=#102030>x<font size=2>y</font></font>",
         "Text('x' size=10 color=3153936) Text('y' size=12 color=3153936)"},
        {"<font color=#zz>x</font>", "Text('x' size=10)"}, // an unreadable colour counts as absent
        {"<font face=A>x<font size=3>y</font>z</font>",
         "Text('x' font=A size=10) Text('y' font=A size=14) Text('z' font=A size=10)"},
        {"<basefont size=4 color=green face=B>x</basefont>y", "Text('x' font=B size=16 color=32768) Text('y' size=10)"},
        {"<basefont size=4><font size=+1>x</font></basefont>", "Text('x' size=18 color=0)"}, // the base colour: black
        {"<sub>x</sub><sup>y</sup>", "Text('x' size=10 sub=1) Text('y' size=10 sub=2)"},
        {"<a href=there>x</a>y", "Text('x' link=there size=10) Text('y' size=10)"},
        {"<sunken>x</sunken><raised>y</raised><pcolor style=raised>z</pcolor><pcolor>w</pcolor>",
         "Text('x' size=10 ts=1) Text('y' size=10 ts=2) Text('z' size=10 ts=4) Text('w' size=10 ts=3)"},
        // every word of a text, not only its first, has the style
        {"<a href=h><font face=A size=+1 color=red><b><sub><sunken>x y</sunken></sub></b></font></a>",
         "Text('x' link=h font=A size=12 color=255 style=1 sub=1 ts=1) "
         "Text('y' link=h font=A size=12 color=255 style=1 sub=1 ts=1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLTexts(c.html), c.texts) << c.html;
}

TEST(HTMLParser, TakesThe3DTextAttributes) {
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, "<pcolor lightcolor=red lightdepth=3>x</pcolor><raised lightdepth=q>y</raised>");
    auto* x = HTMLFind<TLMDText>(doc.get());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->LightColor, gdi::clRed);
    EXPECT_EQ(x->LightDepth, 3);
    EXPECT_EQ(x->ShadowColor, gdi::clRed) << "without its own, the shadow takes the light colour now in force";
    EXPECT_EQ(x->ShadowDepth, 3);
    auto* p = static_cast<TLMDParsedTextList*>(x->Parent);
    auto* y = static_cast<TLMDText*>(p->GetSubItem(1));
    EXPECT_EQ(y->LightDepth, 1) << "an unreadable depth counts as absent";
    EXPECT_EQ(y->ShadowColor, gdi::clBtnShadow);

    auto words = HTMLParse(parser, "<pcolor lightcolor=red lightdepth=3>x w</pcolor>");
    auto* w = static_cast<TLMDText*>(HTMLFind<TLMDText>(words.get())->Parent->GetSubItem(2));
    EXPECT_EQ(w->Text, "w");
    EXPECT_EQ(w->LightColor, gdi::clRed) << "the second word of the text too";
    EXPECT_EQ(w->LightDepth, 3);
    EXPECT_EQ(w->ShadowColor, gdi::clRed);
    EXPECT_EQ(w->ShadowDepth, 3);
}

TEST(HTMLParser, SetsTheAttributesOfTablesRowsAndCells) {
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, "<table width=3* border=2 cellspacing=4 cellpadding=5 bgcolor=#0000FF align=right "
                                 "valign=bottom><tr height=20 valign=top><td colspan=2 rowspan=2 width=50% bgcolor=red "
                                 "align=center height=7>a<th>b<tr><td>c</table>");
    auto* table = HTMLFind<TLMDTable>(doc.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->WidthSpec, -100) << "a relative table width is cut to -100";
    EXPECT_EQ(table->Border, 2);
    EXPECT_EQ(table->CellSpacing, 4);
    EXPECT_EQ(table->CellPadding, 5);
    EXPECT_EQ(table->BgColor, 0xFF0000);
    EXPECT_EQ(table->HAlign, paRight);
    EXPECT_EQ(table->VAlign, vaBottom);
    TLMDTableRow* row = table->GetRow(0);
    EXPECT_EQ(row->RowHeight, 20);
    EXPECT_EQ(row->RowVAlign, vaTop);
    TLMDCell* a = row->GetCell(0);
    EXPECT_EQ(a->ColSpan, 2);
    EXPECT_EQ(a->RowSpan, 2);
    EXPECT_EQ(a->WidthSpec, -50);
    EXPECT_EQ(a->HeightSpec, 7);
    EXPECT_EQ(a->BgColor, gdi::clRed);
    EXPECT_EQ(a->HAlign, paCenter);
    EXPECT_EQ(a->VAlign, vaTop) << "the row's alignment";
    // Prepared: three columns (a spans two, then b), the spanned positions covered.
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->Cell(1, 1)->GroupOwner(), a);
    TLMDCell* th = table->Cell(0, 2);
    EXPECT_EQ(Outline(th), "[TLMDCell: [P: 'b']]");
    EXPECT_EQ(th->VAlign, vaMiddle) << "a header cell takes no attributes";
    EXPECT_EQ(Outline(table->Cell(1, 2)), "[TLMDCell: [P: 'c']]");
}

TEST(HTMLParser, UnreadableOrRunawayTableNumbersStayHarmless) {
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, "<table border=abc cellspacing=99999 cellpadding=% width=%><tr><td colspan=x "
                                 "rowspan=-3>a</table>");
    auto* table = HTMLFind<TLMDTable>(doc.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Border, 0);
    EXPECT_EQ(table->CellSpacing, 1000);
    EXPECT_EQ(table->CellPadding, 0);
    EXPECT_EQ(table->WidthSpec, -100);
    EXPECT_EQ(table->GetColumnCount(), 1);
    EXPECT_EQ(table->GetRowCount(), 1);

    // Spans that would make millions of positions are dropped; a huge span alone is cut.
    std::string cells;
    for (int i = 0; i < 300; ++i) cells += "<td colspan=1000 rowspan=1000>x";
    doc = HTMLParse(parser, "<table><tr>" + cells + "</table>");
    table = HTMLFind<TLMDTable>(doc.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumnCount(), 300);
    EXPECT_EQ(table->GetRowCount(), 1);
    doc = HTMLParse(parser, "<table><tr><td colspan=5000>x</table>");
    EXPECT_EQ(HTMLFind<TLMDTable>(doc.get())->GetColumnCount(), 1000);
}

TEST(HTMLParser, MakesEmbeddedControlPiecesFromInputAndControlTags) {
    struct Case {
        const char* html;
        const char* cls;
        const char* caption;
        const char* width;
        const char* height;
    } cases[] = {
        {"<input type=submit>", "TButton", "Submit", "40", "20"},
        {"<input type=Reset>", "TButton", "Reset", "40", "20"},
        {"<input type=button>", "TButton", "", "40", "20"},
        {"<input type=checkbox name=c>", "TCheckBox", "", "40", "20"},
        {"<input type=radio>", "TRadioButton", "", "40", "20"},
        {"<input type=password width=80 height=22>", "TEdit", "", "80", "22"},
        {"<input>", "TEdit", "", "40", "20"},
        {"<p><control vclclass=TEdit name=e1>", "TEdit", "", "", ""}, // CONTROL ends no head: inside a P
    };
    for (const Case& c : cases) {
        TLMDHTMLParser parser;
        auto doc = HTMLParse(parser, c.html);
        auto* piece = HTMLFind<TLMDEmbdControl>(doc.get());
        ASSERT_NE(piece, nullptr) << c.html;
        EXPECT_EQ(piece->ControlClassName, c.cls) << c.html;
        EXPECT_EQ(piece->Caption, c.caption) << c.html;
        EXPECT_EQ(piece->WidthText, c.width) << c.html;
        EXPECT_EQ(piece->HeightText, c.height) << c.html;
    }
    RecordingWriter w;
    TLMDHTMLParser parser;
    HTMLParse(parser, "<p><control vclclass=TEdit name=e1 width=60>")->Store(&w);
    EXPECT_NE(std::find(w.Calls.begin(), w.Calls.end(), "EmbdControl(TEdit,e1,60,1)"), w.Calls.end());
}

TEST(HTMLParser, AsksTheHostThroughItsCallbacks) {
    TLMDHTMLParser parser;
    std::vector<std::string> asked;
    std::vector<int> passes;
    TLMDGetVariableEvent getVariable = [&](vcl::TObject* sender, const std::string& name) -> std::string {
        const bool byParser = sender == &parser;
        const bool byTag = dynamic_cast<TLMDTagToken*>(sender) != nullptr;
        asked.push_back(name + (byParser ? "@parser" : byTag ? "@tag" : "@model"));
        if (name == "C") return "red";
        if (name == "W") return "80";
        return "<" + name + ">";
    };
    TLMDRepeatEvent repeat = [&](vcl::TObject*, int n) { passes.push_back(n); };
    rtl::TStringStream s("<repeat count=2>r</repeat><font color=~~c>x ~~who</font><table width=~~w><tr><td>t</table>");
    std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(s, nullptr, getVariable, nullptr, repeat));
    EXPECT_EQ(passes, (std::vector<int>{0, 1}));
    EXPECT_EQ(HTMLFind<TLMDTable>(doc.get())->WidthSpec, 80);
    const std::string texts = [&] {
        RecordingWriter w;
        doc->Store(&w);
        std::string out;
        for (const std::string& call : w.Calls)
            if (call.rfind("Text(", 0) == 0) out += call + " ";
        return out;
    }();
    EXPECT_NE(texts.find("Text('<WHO>' size=10 color=255)"), std::string::npos) << texts;
    EXPECT_NE(std::find(asked.begin(), asked.end(), "C@parser"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "W@tag"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "WHO@model"), asked.end());

    // Without callbacks variables read as empty text.
    doc.reset();
    rtl::TStringStream s2("<p>~~x y");
    doc.reset(parser.Parse(s2));
    EXPECT_EQ(Outline(doc.get()), "[P: '' ' ' 'y']");
}

TEST(HTMLParser, ParsesOneDocumentAfterAnotherFromAClearState) {
    TLMDHTMLParser parser;
    HTMLParse(parser, "<b><font size=7><sunken><script>");
    EXPECT_EQ(Outline(HTMLParse(parser, "x").get()), "[P: 'x']");
    EXPECT_EQ(parser.HiddenDepth(), 0);
    EXPECT_EQ(parser.Band()->Count(), 0) << "no token outlives its parse";
    RecordingWriter w;
    HTMLParse(parser, "x")->Store(&w);
    EXPECT_NE(std::find(w.Calls.begin(), w.Calls.end(), "Text('x' size=10)"), w.Calls.end());
}

TEST(HTMLParser, EndsHostileDocumentsWithAModel) {
    std::vector<std::string> documents = {
        std::string(20000, '<'),
        "<<<>>>''\"\"<=>==",
        "</p></p></b></table></li>",
        "<font size=+99999999999 point-size=99999999>x",
        "&#99999999999; &#-1; &#x;",
        "<input width=abc height=-5><control vclclass=TObject width=99999999999>",
        "<repeat count=99999999><repeat count=99999999>x",
        "<table><tr><td rowspan=99999 colspan=99999>" + std::string(100, 'y'),
        std::string("a\0b<\0p>\0", 9),
    };
    std::string nested, deepTables, strays;
    for (int i = 0; i < 5000; ++i) {
        nested += "<b><i><font size=1><ul><li>";
        deepTables += "<table><tr><td>";
        strays += "<li><td><tr><th><item></ul><dd>";
    }
    documents.push_back(nested + "deep");
    documents.push_back(deepTables + "deep");
    documents.push_back(strays);
    TLMDHTMLParser parser;
    for (const std::string& d : documents) {
        std::unique_ptr<TLMDParsedTextList> doc;
        EXPECT_NO_THROW(doc = HTMLParse(parser, d)) << d.substr(0, 60);
        ASSERT_NE(doc, nullptr);
        TextPage page(120, 60);
        EXPECT_NO_THROW({
            doc->GetClientRect(page.c(), page.all(), &page.font, false, true);
            doc->Render(page.c(), page.all(), {0, 0}, &page.font, gdi::clWhite, false, true, false);
        }) << d.substr(0, 60);
    }
}

TEST(HTMLParser, DrawsACaptionFromItsModel) {
    TLMDHTMLParser parser;
    auto doc = HTMLParse(parser, "<p>ab <font color=red>cd</font></p><ul><li>e</ul>");
    TextPage page(60, 48);
    doc->GetClientRect(page.c(), page.all(), &page.font, false, true);
    doc->Render(page.c(), page.all(), {0, 0}, &page.font, gdi::clWhite, false, true, false);
    gdi::testing::SaveTestPng(page.pixels(), "html_caption");
    // "ab" in black, the blank piece, then "cd" in red, every character a box in columns 1-4 of its 6-pixel cell.
    EXPECT_EQ(page.Row(5, 0, 30), ".KKKK..KKKK........rrrr..rrrr.");
}

} // namespace
