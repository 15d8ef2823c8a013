// What the tests of the parsed-text model share: a writer that records every call as a line of text, a document
// made from a plain text, an outline of a document as text, and a white page with the test font (every visible
// character a box in columns 1-4 of its 6-pixel cell, rows 2-9 of its 13-pixel line).
#pragma once

#include "LibraryDrawing.h"
#include "controls/LMDPlainTextParser.h"
#include "controls/LMDText.h"
#include "controls/LMDWriter.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace controls_test {

class RecordingWriter : public TLMDWriter {
    VCL_CLASS(RecordingWriter, TLMDWriter)
public:
    explicit RecordingWriter(rtl::TStream* stream = nullptr) : TLMDWriter(stream) {}
    std::vector<std::string> Calls;

    void WriteDocumentStart() override { Calls.push_back("DocumentStart"); }
    void WriteDocumentEnd() override { Calls.push_back("DocumentEnd"); }
    void WriteOpenTable(int w, int ha, int va, int sp, int pad, int border, gdi::TColor bg) override {
        Calls.push_back(Args("OpenTable", {w, ha, va, sp, pad, border, int(bg)}));
    }
    void WriteCloseTable() override { Calls.push_back("CloseTable"); }
    void WriteOpenTableRow() override { Calls.push_back("OpenTableRow"); }
    void WriteCloseTableRow() override { Calls.push_back("CloseTableRow"); }
    void WriteOpenTableData(int w, int h, int rs, int cs, int ha, int va, gdi::TColor bg) override {
        Calls.push_back(Args("OpenTableData", {w, h, rs, cs, ha, va, int(bg)}));
    }
    void WriteCloseTableData() override { Calls.push_back("CloseTableData"); }
    void WriteImage(const std::string& src, int w, int h) override {
        Calls.push_back("Image(" + src + "," + Args("", {w, h}).substr(1));
    }
    void WriteHLine() override { Calls.push_back("HLine"); }
    void WriteLineBreak() override { Calls.push_back("LineBreak"); }
    void WriteOpenList(int t) override { Calls.push_back(Args("OpenList", {t})); }
    void WriteCloseList(int t) override { Calls.push_back(Args("CloseList", {t})); }
    void WriterListBullet(int t, int i) override { Calls.push_back(Args("ListBullet", {t, i})); }
    void WriteOpenLink(const std::string& link) override { Calls.push_back("OpenLink(" + link + ")"); }
    void WriteCloseLink() override { Calls.push_back("CloseLink"); }
    void WriteText(const std::string& text, bool isLink, const std::string& link, const std::string& fontName,
                   const std::string& fontSize, gdi::TColor color, vcl::TFontStyles style, int sub, int ts, gdi::TColor,
                   int, gdi::TColor, int) override {
        Calls.push_back("Text('" + text + "'" + (isLink ? " link=" + link : "") +
                        (fontName.empty() ? "" : " font=" + fontName) + (fontSize.empty() ? "" : " size=" + fontSize) +
                        (color == gdi::clDefault ? "" : " color=" + std::to_string(color)) +
                        (style.Empty() ? "" : " style=" + std::to_string(style.Bits())) +
                        (sub ? " sub=" + std::to_string(sub) : "") + (ts ? " ts=" + std::to_string(ts) : "") + ")");
    }
    void WriteOpenParagraph() override { Calls.push_back("OpenParagraph"); }
    void WriteCloseParagraph() override { Calls.push_back("CloseParagraph"); }
    void WriteOpenTree() override { Calls.push_back("OpenTree"); }
    void WriteCloseTree() override { Calls.push_back("CloseTree"); }
    void WriterOpenTreeItem() override { Calls.push_back("OpenTreeItem"); }
    void WriterCloseTreeItem() override { Calls.push_back("CloseTreeItem"); }
    void WriteEmbdControl(const std::string& c, const std::string& n, int w, int h) override {
        Calls.push_back("EmbdControl(" + c + "," + n + "," + Args("", {w, h}).substr(1));
    }

private:
    static std::string Args(const std::string& name, std::initializer_list<int> values) {
        std::string s = name + "(";
        bool first = true;
        for (int v : values) {
            if (!first) s += ",";
            s += std::to_string(v);
            first = false;
        }
        return s + ")";
    }
};

// The document of a plain text.
inline std::unique_ptr<TLMDParsedTextList> ParsePlainText(const std::string& text) {
    rtl::TStringStream stream(text);
    TLMDPlainTextParser parser;
    return std::unique_ptr<TLMDParsedTextList>(parser.Parse(stream));
}

// Every token the lexer reads from the text as "'text'", a tag as "<NAME>" (or as Tag shows it) and "EOF" at the end,
// separated by "|"; "..." when no end came within 1000 tokens.
inline std::string LexTokens(TLMDLex& Lex, const std::string& Text,
                             const std::function<std::string(const TLMDTagToken&)>& Tag = nullptr) {
    rtl::TStringStream stream(Text);
    std::string out;
    for (int guard = 0; guard < 1000; ++guard) {
        std::unique_ptr<TLMDToken> t(Lex.GetToken(stream));
        if (!out.empty()) out += "|";
        if (t->TokenType == ttEOF) return out + "EOF";
        if (t->TokenType != ttTAG)
            out += "'" + static_cast<TLMDTextToken*>(t.get())->Text + "'";
        else if (Tag)
            out += Tag(*static_cast<TLMDTagToken*>(t.get()));
        else
            out += "<" + static_cast<TLMDTagToken*>(t.get())->Text + ">";
    }
    return out + "...";
}

// The text with a NUL byte after (little-endian) or before (big-endian) each of its characters, as a page of ASCII
// saved in UTF-16 holds it; with Mark, after the byte-order mark a UTF-16 file begins with.
inline std::string Utf16Page(const std::string& Text, bool BigEndian, bool Mark = false) {
    std::string out;
    if (Mark) out = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : Text) {
        if (BigEndian) out += '\0';
        out += c;
        if (!BigEndian) out += '\0';
    }
    return out;
}

// "[P: 'ab ' 'cd'][P: 'ef']": the document's lists in brackets (P paragraph, L list, I item, R repeat, and the
// class name for others), text pieces quoted, rules "-", line breaks "/", images "img".
std::string Outline(const TLMDBaseText* node);

// A white page with the test font in black.
class TextPage : public Paper {
public:
    TextPage(int w, int h) : Paper(w, h, gdi::clWhite) {
        font.SetName(gdi::kTestFontName);
        font.SetColor(gdi::clBlack);
        font.SetSize(8);
        c()->SetFont(&font);
    }
    // Row Y of the page as letters: '.' white, 'K' black, and the colours of the legend.
    std::string Row(int y, int x0 = 0, int x1 = -1);
    vcl::TFont font;
};

} // namespace controls_test

namespace controls_test {

// A paragraph under the parent holding the words of the text as the plain-text lexer cuts them ("ab cd" gives
// 'ab ' and 'cd').
TLMDParagraph* AddParagraph(TLMDParsedTextList* parent, const std::string& text, const char* align = "");

} // namespace controls_test
