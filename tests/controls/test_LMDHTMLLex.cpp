// The HTML lexer: blanks, words, tags with attributes and value positions, comments, and input that ends in the
// middle of a tag or holds NUL bytes.
#include "TextModelTestSupport.h"
#include "controls/LMDHTMLLex.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A memory stream of a class of its own: the lexer reads it through the stream's calls, not in place as it reads the
// library's own memory streams. Both ways must cut the same tokens.
class HTMLLex_OtherStream : public rtl::TMemoryStream {
public:
    explicit HTMLLex_OtherStream(const std::string& text) {
        WriteString(text);
        SetPosition(0);
    }
};

// The tokens of the text: texts quoted, tags in angle brackets with "name=value@position" attributes, "$" at the
// end. The same text read through a stream of another class must give the same tokens.
std::string HTMLLex_TokensOf(rtl::TStream& s);
std::string HTMLLex_Tokens(const std::string& text) {
    rtl::TStringStream s(text);
    HTMLLex_OtherStream other(text);
    const std::string tokens = HTMLLex_TokensOf(s);
    EXPECT_EQ(HTMLLex_TokensOf(other), tokens) << "read through the stream's calls";
    return tokens;
}

std::string HTMLLex_TokensOf(rtl::TStream& s) {
    TLMDHTMLLex lex;
    std::string out;
    for (int guard = 0; guard < 1000; ++guard) {
        std::unique_ptr<TLMDToken> t(lex.GetToken(s));
        if (!out.empty()) out += " ";
        if (t->TokenType == ttEOF) return out + "$";
        if (t->TokenType == ttTEXT) {
            out += "'" + static_cast<TLMDTextToken*>(t.get())->Text + "'";
        } else {
            auto* tag = static_cast<TLMDTagToken*>(t.get());
            out += "<" + tag->Text;
            for (int i = 0; i < tag->Attributes.Count(); ++i) {
                out += " " + tag->Attributes.Get(i);
                const std::string name = tag->Attributes.Names(i);
                if (!name.empty() && tag->GetPosition(name) >= 0) out += "@" + std::to_string(tag->GetPosition(name));
            }
            out += tag->Closed ? "/>" : ">";
        }
    }
    return out + " (no end)";
}

TEST(HTMLLex, CutsTextBlanksAndTags) {
    struct Case {
        const char* input;
        const char* tokens;
    } cases[] = {
        {"", "$"},
        {"ab \t\r\n cd", "'ab' ' ' 'cd' $"},
        {"<p>x</P>", "<p> 'x' </P> $"},
        {"<b>", "<b> $"},
        {"<font color=red size=\"+1\">", "<font color=red@14 size=+1@22> $"}, // after the byte read, +1 unquoted
        {"<a href='x y'>", "<a href=x y@9> $"},
        {"<img src = pic.bmp>", "<img src=pic.bmp@13> $"},
        {"<input checked name=a>", "<input name=a@22> $"}, // an attribute without value is dropped
        {"<a b=1 b=2>", "<a b=2@11> $"},                   // a repeated name keeps the last value
        {"<a b=1 b=\"\">", "<a> $"},                       // an empty value removes it
        {"<a b=>", "<a> $"},                               // nothing after "=" but the end of the tag
        {"<a", "$"},                                       // the input ends after the name: dropped
        {"<a x", "<a> $"},                                 // ends among the attributes: complete
        {"<", "'<' $"},                                    // a "<" that starts no tag is text
        {"a<", "'a' '<' $"},
        {"</>", "</> $"},
        {"< p>", "'<' ' ' 'p>' $"},
        {"<a \"q", "<a> $"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLLex_Tokens(c.input), c.tokens) << c.input;
    EXPECT_EQ(HTMLLex_Tokens(std::string("\0\0<b>\0", 6)), "<b> $") << "NUL bytes are passed over";
    EXPECT_EQ(HTMLLex_Tokens(std::string("x\0\0y", 4)), "'xy' $");
}

// "/" directly before ">" after the name, a blank, a quoted value or a name without value closes the tag where it
// stands; as the last character of an unquoted value it is part of the value.
TEST(HTMLLex, ReadsTagsWrittenClosed) {
    struct Case {
        const char* input;
        const char* tokens;
    } cases[] = {
        {"<br/>", "<br/> $"},
        {"<br />", "<br/> $"},
        {"<a name=\"f\"/>", "<a name=f@9/> $"},
        {"<a name='f' />", "<a name=f@9/> $"},
        {"<input disabled/>", "<input/> $"},
        {"<a href=http://x/>link", "<a href=http://x/@10> 'link' $"},
        {"<img src=p.png/>", "<img src=p.png/@11> $"},
        {"<br/ >", "<br/> $"},                   // not directly before ">": a name "br/"
        {"<a b/=c d=e>", "<a b/=c@8 d=e@12> $"}, // "/" before "=": the name keeps its value
        {"<a / >", "<a> $"},
        {"</p/>", "</p/> $"}, // an end tag closes nothing
        {"</>", "</> $"},
        {"<br/", "$"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLLex_Tokens(c.input), c.tokens) << c.input;
}

// A "<" before anything but a letter, "/", "!", "?" or "~~" is a character of the text.
TEST(HTMLLex, ReadsALessThanSignThatStartsNoTagAsText) {
    struct Case {
        const char* input;
        const char* tokens;
    } cases[] = {
        {"a < b", "'a' ' ' '<' ' ' 'b' $"},
        {"3 <= 4", "'3' ' ' '<=' ' ' '4' $"},
        {"i<9;<b>", "'i' '<9;' <b> $"},
        {"<<p>", "'<' <p> $"},
        {"x<\xC3\xA9", "'x' '<\xC3\xA9' $"}, // a letter beyond ASCII starts no tag
        {"<~~V>a <~ b", "<~~V> 'a' ' ' '<~' ' ' 'b' $"},
        {"<!x><?y></z>", "<!x> <?y> </z> $"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLLex_Tokens(c.input), c.tokens) << c.input;
}

// A script, a style, a title and a text area hold text up to their own end tag, whatever "<" it holds; blanks in it
// are read as in any text. Without its end tag the element's content is read as any other.
TEST(HTMLLex, ReadsTheTextOfAScriptToItsOwnEndTag) {
    struct Case {
        const char* input;
        const char* tokens;
    } cases[] = {
        {"<script>for(i=0;i<n;i++){}</script>x", "<script> 'for(i=0;i<n;i++){}' </script> 'x' $"},
        {"<STYLE>a <b> {}</Style >", "<STYLE> 'a <b> {}' </Style> $"},
        {"<title>a<b>\n  c</b></title>", "<title> 'a<b> c</b>' </title> $"},
        {"<textarea>x</textarea/>", "<textarea> 'x' </textarea/> $"},
        {"<script>w(\"</p>\")</script >", "<script> 'w(\"</p>\")' </script> $"},
        {"<script>a</scripts>b</script>", "<script> 'a</scripts>b' </script> $"},
        {"<script>a<</script>", "<script> 'a<' </script> $"},
        {"<script></script>", "<script> </script> $"},
        {"<script>x</script", "<script> 'x' $"}, // the end tag cut off by the end of the input
        {"<script>a<b>c", "<script> 'a' <b> 'c' $"},
        {"<title>a<script>b</script>", "<title> 'a' <script> 'b' </script> $"},
        {"<script src='x'/>a<b></script>", "<script src=x@13/> 'a' <b> </script> $"}, // written closed: no text
        {"<p>x</script>", "<p> 'x' </script> $"},
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLLex_Tokens(c.input), c.tokens) << c.input;
    // A page of scripts without their end tags is read once, whichever script it starts at.
    std::string page;
    for (int i = 0; i < 3; ++i) page += "<script>a<b>";
    EXPECT_EQ(HTMLLex_Tokens(page), "<script> 'a' <b> <script> 'a' <b> <script> 'a' <b> $");
}

std::string HTMLLex_WithoutPositions(std::string tokens) {
    for (size_t at = tokens.find('@'); at != std::string::npos; at = tokens.find('@', at)) {
        size_t end = at + 1;
        while (end < tokens.size() && tokens[end] >= '0' && tokens[end] <= '9') ++end;
        tokens.erase(at, end - at);
    }
    return tokens;
}

// The lexer drops NUL bytes wherever it looks at a character, and the byte-order mark at the start: a page saved in
// UTF-16 cuts the tokens the same page saved in bytes does (the values' positions aside, which count the stream's
// bytes), a line end or a run of blanks giving one blank.
TEST(HTMLLex, ReadsAPageSavedInUtf16AsTheSamePageInBytes) {
    struct Case {
        const char* page;
        const char* tokens; // without the values' positions
    } cases[] = {
        {"<html><body><p>one two</p></body></html>", "<html> <body> <p> 'one' ' ' 'two' </p> </body> </html> $"},
        {"<a href=\"x y\" name='n' title=t>link</a><br/><hr />",
         "<a href=x y name=n title=t> 'link' </a> <br/> <hr/> $"},
        {"<!-- note --><b>x</b><!--y-->z", "<!--     note --> <b> 'x' </b> <!--> 'z' $"},
        {"<script>if (a<b) x();</script><title>T</title>", "<script> 'if (a<b) x();' </script> <title> 'T' </title> $"},
        {"a < b <~~V> <~ c", "'a' ' ' '<' ' ' 'b' ' ' <~~V> ' ' '<~' ' ' 'c' $"},
        {"<p>one\r\ntwo</p>\r\n", "<p> 'one' ' ' 'two' </p> ' ' $"},
        {"a \t \r\n  b\r\n\r\n<b>c</b> \n x", "'a' ' ' 'b' ' ' <b> 'c' </b> ' ' 'x' $"},
        {"\r\n<html>", "' ' <html> $"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(HTMLLex_WithoutPositions(HTMLLex_Tokens(c.page)), c.tokens) << c.page;
        for (bool bigEndian : {false, true})
            for (bool mark : {false, true})
                EXPECT_EQ(HTMLLex_WithoutPositions(HTMLLex_Tokens(controls_test::Utf16Page(c.page, bigEndian, mark))),
                          c.tokens)
                    << c.page << (bigEndian ? " big-endian" : " little-endian") << (mark ? " with its mark" : "");
    }
    // The mark alone is an empty page; the same two bytes before a character of one byte are text.
    EXPECT_EQ(HTMLLex_Tokens("\xFF\xFE"), "$");
    EXPECT_EQ(HTMLLex_Tokens("\xFE\xFF"), "$");
    EXPECT_EQ(HTMLLex_Tokens("\xFF\xFE<p>"), "'\xFF\xFE' <p> $");
}

TEST(HTMLLex, ReadsCommentsAsOneTag) {
    struct Case {
        const char* input;
        const char* tokens;
    } cases[] = {
        {"<!-- note -->x", "<!--     note --> 'x' $"},
        {"<!--x-->y", "<!--> 'y' $"}, // the name holds "--" and ">" follows: no text
        {"<!---->", "<!--> $"},
        {"<!-- open", "<!--     ope> $"}, // runs to the end of the input, its last byte dropped
        {"<!--<b>-->", "<!--    >--> $"}, // the rest of the name is not kept
    };
    for (const Case& c : cases) EXPECT_EQ(HTMLLex_Tokens(c.input), c.tokens) << c.input;
}

TEST(HTMLLex, KeepsAtMostItsBoundOfAttributes) {
    std::string text = "<t";
    for (int i = 0; i < TLMDHTMLLex::MaxAttributes + 50; ++i) text += " a" + std::to_string(i) + "=1";
    rtl::TStringStream s(text + ">z");
    TLMDHTMLLex lex;
    std::unique_ptr<TLMDToken> t(lex.GetToken(s));
    EXPECT_EQ(static_cast<TLMDTagToken*>(t.get())->Attributes.Count(), TLMDHTMLLex::MaxAttributes);
    std::unique_ptr<TLMDToken> z(lex.GetToken(s));
    EXPECT_EQ(static_cast<TLMDTextToken*>(z.get())->Text, "z") << "the tag's end is still found";
}

// A run of text read at once gives what its tokens give one by one: their texts joined, and the same token after
// the run (with the stream where that token leaves it), through either kind of stream.
TEST(HTMLLex, ReadsARunOfTextAsItsTokensJoined) {
    const std::string cases[] = {
        "two  words<b>",
        " \t\r\nlead and trail \n<i x=1>",
        std::string("nul\0in\0 a \0 word<p>", 19),
        std::string("\0\0 \0", 4),
        "to the end",
        "x<",
        "a <",
        "a < b<=c <p>",
        "a <~ b<~~v>",
        controls_test::Utf16Page("two words<b>", false),
        controls_test::Utf16Page("a < b<p>", true),
        controls_test::Utf16Page("one\r\n \ttwo\r\n<p>", false, true),
        controls_test::Utf16Page("one  \r\ntwo", true),
    };
    for (const std::string& text : cases) {
        std::string tokens;
        int64_t endOneByOne = 0;
        {
            rtl::TStringStream s(text);
            TLMDHTMLLex lex;
            std::unique_ptr<TLMDToken> t(lex.GetToken(s));
            while (t->TokenType == ttTEXT) {
                tokens += static_cast<TLMDTextToken*>(t.get())->Text;
                t.reset(lex.GetToken(s));
            }
            tokens += "|" + std::to_string(t->TokenType);
            endOneByOne = s.Position();
        }
        rtl::TStringStream memory(text);
        HTMLLex_OtherStream other(text);
        for (rtl::TStream* s : {static_cast<rtl::TStream*>(&memory), static_cast<rtl::TStream*>(&other)}) {
            TLMDHTMLLex lex;
            std::string joined;
            std::unique_ptr<TLMDToken> next(lex.AppendTextRun(*s, joined));
            EXPECT_EQ(joined + "|" + std::to_string(next->TokenType), tokens) << text;
            EXPECT_EQ(s->Position(), endOneByOne) << text;
        }
    }
}

} // namespace
