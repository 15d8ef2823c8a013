// The lexer services, the tokens, the plain-text lexer and parser, and the parser registry.
#include "TextModelTestSupport.h"
#include "controls/LMDLex.h"
#include "controls/LMDParser.h"
#include "controls/LMDPlainTextLex.h"
#include "controls/LMDPlainTextParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using controls_test::Outline;
using controls_test::ParsePlainText;

namespace {

// Every token of the text as "'text'", "<NAME>" or "EOF", separated by "|".
std::string Tokens(const std::string& text) {
    // A fresh lexer for each call keeps any state of one text out of the next.
    TLMDPlainTextLex lex;
    return controls_test::LexTokens(lex, text);
}

// A second class for the registry tests. They use it as a class reference, so Parse ignores its
// arguments and returns a new empty list without a parent.
class OtherParser : public TLMDParser {
    VCL_CLASS(OtherParser, TLMDParser)
public:
    OtherParser() : TLMDParser(LexClassOf<TLMDPlainTextLex>()) {}
    TLMDLexClass GetLexClass() const override { return LexClassOf<TLMDPlainTextLex>(); }
    TLMDParsedTextList* Parse(rtl::TStream&, const TLMDGraphicErrorEvent&, const TLMDGetVariableEvent&,
                              const TLMDEmbdControlEvent&, const TLMDRepeatEvent&) override {
        return new TLMDParsedTextList(nullptr);
    }
};

// Changes no behaviour, but VCL_CLASS gives it a class reference of its own, so the registry can
// tell it from its base.
class ThirdParser : public OtherParser {
    VCL_CLASS(ThirdParser, OtherParser)
};

// Puts the registry back as the library starts it: the plain-text parser alone, as the default.
struct RegistryGuard {
    // Runs on every way out of a test, a failed assertion included, because the registry outlives
    // the test. The front entry is read afresh on each pass since unregistering removes it, and
    // that removal is also what ends the loop.
    ~RegistryGuard() {
        while (!Parsers().empty()) UnregisterParser(Parsers().front().ParserClass);
        // Registered last, into an empty list, so that it is again the front entry, which
        // StartsWithThePlainTextParserAsDefault expects.
        RegisterParser(ParserClassOf<TLMDPlainTextParser>(), {"TXT"}, true);
    }
};

} // namespace

TEST(LMDPlainTextLex, CutsWordsSpacesTabsAndLineEnds) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    // One blank after a word stays in the word's token and each further blank is a token of its
    // own, so three blanks after "a" give 'a ', ' ' and ' '. CR makes the line end while LF is
    // dropped, which is why "a\nb" reads as 'ab'. A tab widens to spaces without cutting the word.
    // The LF left after a final CR still yields an empty text token before EOF.
    const Case cases[] = {
        {"ab cd\r\nef", "'ab '|'cd'|<NEWLINE>|'ef'|EOF"},
        {"a\tb", "'a        b'|EOF"},
        {"a\nb", "'ab'|EOF"},
        {"a\r\r b", "'a'|<NEWLINE>|<NEWLINE>|' '|'b'|EOF"},
        {"a   b", "'a '|' '|' '|'b'|EOF"},
        {"\r\n", "<NEWLINE>|''|EOF"},
        {"", "EOF"},
        {"x ", "'x '|EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(LMDPlainTextParser, TextsBecomeParagraphsOfPieces) {
    struct Case {
        const char* text;
        const char* outline;
    };
    // A line end closes one paragraph and opens the next, so "a\r\rb" gives three with an empty
    // one between. The empty text still gives one paragraph, so a document here is not without
    // items.
    const Case cases[] = {
        {"ab cd\r\nef", "[P: 'ab ' 'cd'] [P: 'ef']"},         {"a\r\rb", "[P: 'a'] [P] [P: 'b']"}, {"", "[P]"},
        {"Goto Drawings(&G)", "[P: 'Goto ' 'Drawings(&G)']"}, {"a\nb c", "[P: 'ab ' 'c']"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = ParsePlainText(c.text);
        EXPECT_EQ(Outline(doc.get()), c.outline);
        EXPECT_EQ(doc->Parent, nullptr);
        for (int i = 0; i < doc->GetCount(); ++i) {
            // The unchecked casts here and below rely on the two-level shape in the outlines: the
            // document holds paragraphs, and a paragraph holds text pieces.
            auto* p = static_cast<TLMDParsedTextList*>(doc->GetSubItem(i));
            EXPECT_EQ(p->Parent, doc.get());
            for (int j = 0; j < p->GetCount(); ++j) {
                auto* t = static_cast<TLMDText*>(p->GetSubItem(j));
                EXPECT_EQ(t->Parent, p);
                EXPECT_FALSE(t->IsLink);
                EXPECT_EQ(t->Color, gdi::clDefault);
                EXPECT_EQ(t->TextStyle, tsNormal);
            }
        }
    }
}

TEST(LMDLex, GetWordAndGetStringStopAtDelimitersAndQuotes) {
    struct Case {
        const char* input;
        bool quoted; // GetString, else GetWord
        const char* result;
        int position; // after the call
    };
    // The position tells what was consumed. A delimiter stays unread, so "ab=cd" stops at 2, but a
    // closing quote is taken: quote, three characters and quote make 5. An open quote ends at the
    // end of input or at a CR, which is taken too: 1 + 4 + 1 = 6 for "line". Without a quote
    // GetString stops where GetWord does.
    const Case cases[] = {
        {"abc", false, "abc", 3},
        {"abc def", false, "abc", 3},
        {"ab=cd", false, "ab", 2},
        {"ab=", false, "ab", 2},
        {"a", false, "a", 1},
        {"", false, "", 0},
        {"\"a b\" c", true, "a b", 5},
        {"'x'", true, "x", 3},
        {"abc def", true, "abc", 3},
        {"\"open", true, "open", 5},
        {"\"line\r\nx", true, "line", 6},
        {"\"\"", true, "", 2},
    };
    TLMDPlainTextLex lex;
    // Blanks stop a word although they are not in this set: "abc def" ends at 3.
    const TCharSet delims{'='};
    // A memory stream of a class of its own is read through its calls, the library's own in place: both alike.
    struct OtherStream : rtl::TMemoryStream {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        rtl::TStringStream stream(c.input);
        OtherStream other;
        other.WriteString(c.input);
        // Writing leaves the position at the end, so without the rewind there would be nothing to
        // read.
        other.SetPosition(0);
        for (rtl::TStream* s : {static_cast<rtl::TStream*>(&stream), static_cast<rtl::TStream*>(&other)}) {
            // The old content must be replaced, not appended to, even when the input is empty.
            std::string result = "junk";
            if (c.quoted)
                lex.GetString(*s, delims, result);
            else
                lex.GetWord(*s, delims, result);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(s->Position(), c.position);
        }
    }
}

TEST(LMDLex, SkipSpacesLeavesTheFirstOtherByteUnread) {
    TLMDPlainTextLex lex;
    rtl::TStringStream stream(" \t\r\n x");
    lex.SkipSpaces(stream);
    // Five blanks stand before the x, at offsets 0 to 4, so the next read returns the x.
    EXPECT_EQ(stream.Position(), 5);
    rtl::TStringStream blanks("   ");
    // Input of blanks alone must end the skipping at the end of the stream.
    lex.SkipSpaces(blanks);
    EXPECT_TRUE(TLMDLex::IsEof(blanks));
    EXPECT_TRUE(lex.GetDelimChars() == lex.GetSpaceChars());
}

TEST(LMDTagToken, ClonesKeepAttributesAndTheirPositions) {
    TLMDTagToken tag("IMG");
    tag.Attributes.SetValue("SRC", "a.bmp");
    tag.Attributes.SetValue("WIDTH", "20");
    tag.SetPosition("WIDTH", 17);
    // A position belongs to an existing attribute; setting one for an unknown name neither adds
    // the attribute nor stores the number, so GetPosition answers -1.
    tag.SetPosition("HEIGHT", 3); // no such line: nothing
    EXPECT_EQ(tag.GetPosition("WIDTH"), 17);
    EXPECT_EQ(tag.GetPosition("HEIGHT"), -1);
    // Clone hands out a base pointer that the caller owns; the cast below checks that the derived
    // class survived the copy.
    std::unique_ptr<TLMDToken> copy(tag.Clone());
    auto* t = dynamic_cast<TLMDTagToken*>(copy.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TokenType, ttTAG);
    EXPECT_EQ(t->Text, "IMG");
    EXPECT_EQ(t->Attributes.Values("SRC"), "a.bmp");
    EXPECT_EQ(t->GetPosition("WIDTH"), 17);

    TLMDTextToken text("word");
    std::unique_ptr<TLMDToken> textCopy(text.Clone());
    EXPECT_EQ(textCopy->ClassName(), "TLMDTextToken");
    EXPECT_EQ(static_cast<TLMDTextToken*>(textCopy.get())->Text, "word");
    // The source is a temporary that is gone after this statement, so the clone must stand on its
    // own.
    std::unique_ptr<TLMDToken> eof(TLMDEofToken().Clone());
    EXPECT_EQ(eof->ClassName(), "TLMDEofToken");
    EXPECT_EQ(eof->TokenType, ttEOF);
    EXPECT_EQ(TLMDBADToken().TokenType, ttBAD);
}

TEST(LMDParserRegistry, StartsWithThePlainTextParserAsDefault) {
    // Stops the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(Parsers().empty());
    EXPECT_EQ(Parsers().front().ParserClass, ParserClassOf<TLMDPlainTextParser>());
    EXPECT_TRUE(Parsers().front().Default);
    EXPECT_EQ(Parsers().front().Extensions, "TXT");
    EXPECT_EQ(DefaultParserClass(), ParserClassOf<TLMDPlainTextParser>());
    // Extensions are matched without regard to case, and an unknown one gives null, not the
    // default parser. Class names below ignore case too.
    EXPECT_EQ(GetParser("txt"), ParserClassOf<TLMDPlainTextParser>());
    EXPECT_EQ(GetParser("RTF"), nullptr);
    EXPECT_EQ(FindParserClass("tlmdplaintextparser"), ParserClassOf<TLMDPlainTextParser>());
    std::unique_ptr<TLMDParser> parser(DefaultParserClass()->Create());
    EXPECT_EQ(parser->ClassName(), "TLMDPlainTextParser");
    ASSERT_NE(parser->Lex(), nullptr);
    EXPECT_EQ(parser->Lex()->ClassName(), "TLMDPlainTextLex");
}

TEST(LMDParserRegistry, TheLaterDefaultWinsAndExtensionsMatchAsSubstrings) {
    RegistryGuard guard;
    // Registering a new default clears the flag of the earlier one, so the front entry loses it
    // without being removed.
    RegisterParser(ParserClassOf<OtherParser>(), {"HTML", "HTM"}, true);
    EXPECT_EQ(Parsers().back().Extensions, "HTML;HTM");
    EXPECT_FALSE(Parsers().front().Default);
    EXPECT_EQ(DefaultParserClass(), ParserClassOf<OtherParser>());
    // "ht" is no registered extension but occurs in the joined text "HTML;HTM", ignoring case, and
    // that is enough for a match.
    EXPECT_EQ(GetParser("ht"), ParserClassOf<OtherParser>());
    EXPECT_EQ(GetParser("htm"), ParserClassOf<OtherParser>());

    UnregisterParser(ParserClassOf<OtherParser>());
    UnregisterParser(ParserClassOf<ThirdParser>()); // not registered: nothing
    // No entry has the flag now: the first entry answers.
    EXPECT_EQ(DefaultParserClass(), ParserClassOf<TLMDPlainTextParser>());
    // Registered without the default flag, yet it becomes the default once the plain-text entry is
    // gone, because it is then the first entry.
    RegisterParser(ParserClassOf<ThirdParser>(), {"CSV"}, false);
    UnregisterParser(ParserClassOf<TLMDPlainTextParser>());
    EXPECT_EQ(DefaultParserClass(), ParserClassOf<ThirdParser>());
    UnregisterParser(ParserClassOf<ThirdParser>());
    EXPECT_TRUE(Parsers().empty());
    try {
        DefaultParserClass();
        // Reached only when nothing was thrown. With the registry empty there is no first entry to
        // fall back on, so the call has to throw.
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Don't have any registered parser...");
    }
}
