// The extended parser base: the token band's navigation and sentinels, loading (text runs joined, "~~" tags turned
// into text), REPEAT expansion (callback order, nesting, bad and runaway counts), the "/BASEFONT" rename, and the
// parser stacks' empty values.
#include "controls/LMDExtParser.h"
#include "controls/LMDHTMLLex.h"
#include "controls/LMDParserStack.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The extended parser over the HTML lexer, without a document type: only the band is looked at.
class BandParser : public TLMDExtParser {
    VCL_CLASS(BandParser, TLMDExtParser)
public:
    BandParser() : TLMDExtParser(LexClassOf<TLMDHTMLLex>()) {}
    TLMDLexClass GetLexClass() const override { return LexClassOf<TLMDHTMLLex>(); }
    TLMDParsedTextList* Parse(rtl::TStream&, const TLMDGraphicErrorEvent&, const TLMDGetVariableEvent&,
                              const TLMDEmbdControlEvent&, const TLMDRepeatEvent&) override {
        return nullptr;
    }
    // The band after loading the text: texts quoted, tags by name with their attributes, the end as "$".
    std::string Load(const std::string& text) {
        rtl::TStringStream s(text);
        LoadFromStream(s);
        std::string out;
        for (TLMDToken* t : Band()->Tokens()) {
            if (!out.empty()) out += " ";
            if (t->TokenType == ttTEXT) {
                out += "'" + static_cast<TLMDTextToken*>(t)->Text + "'";
            } else if (t->TokenType == ttTAG) {
                auto* tag = static_cast<TLMDTagToken*>(t);
                out += "<" + tag->Text;
                for (int i = 0; i < tag->Attributes.Count(); ++i) out += " " + tag->Attributes.Get(i);
                out += ">";
            } else if (t->TokenType == ttEOF) {
                out += "$";
            }
        }
        return out;
    }
};

TEST(TokenBand, NavigationStopsAtTheSentinels) {
    TLMDTokenBand band;
    band.Next();
    EXPECT_TRUE(band.Bof()) << "Next on an empty band does nothing";
    band.Add(new TLMDTextToken("a"));
    band.Add(new TLMDTextToken("b"));
    EXPECT_TRUE(band.Bof()) << "Add leaves the index";
    band.Next();
    EXPECT_EQ(band.Index(), 0);
    band.Next();
    band.Next();
    EXPECT_TRUE(band.Eof());
    EXPECT_EQ(band.GetCurrent(), nullptr);
    band.Next();
    EXPECT_TRUE(band.Eof());
    band.Prev();
    EXPECT_EQ(band.Index(), 1) << "from past the end Prev goes to the last token";
    band.Prev();
    band.Prev();
    EXPECT_TRUE(band.Bof());
    band.Prev();
    EXPECT_TRUE(band.Bof());
    EXPECT_EQ(band.GetItem(2), nullptr);
    EXPECT_EQ(band.GetItem(-1), nullptr);
}

TEST(TokenBand, InsertAndRemoveKeepTheIndexWhereTheRulesSay) {
    TLMDTokenBand band;
    band.Add(new TLMDTextToken("a"));
    band.Insert(new TLMDTextToken("first"));
    EXPECT_TRUE(band.Bof()) << "inserting before the first token leaves the band before it";
    EXPECT_EQ(static_cast<TLMDTextToken*>(band.GetItem(0))->Text, "first");
    band.Last();
    band.Next();
    ASSERT_TRUE(band.Eof());
    auto* end = new TLMDTextToken("end");
    band.Insert(end);
    EXPECT_EQ(band.GetCurrent(), end) << "inserting past the end makes the token current";
    band.First();
    band.Next();
    auto* mid = new TLMDTextToken("mid");
    band.Insert(mid);
    EXPECT_EQ(band.GetCurrent(), mid);
    EXPECT_EQ(static_cast<TLMDTextToken*>(band.GetItem(2))->Text, "a") << "the former current token follows";
    delete band.Remove();
    EXPECT_EQ(static_cast<TLMDTextToken*>(band.GetCurrent())->Text, "a");
    band.Last();
    delete band.Remove();
    EXPECT_TRUE(band.Eof()) << "removing the last token leaves the band past its end";
    EXPECT_EQ(band.Remove(), nullptr);
    EXPECT_EQ(band.Count(), 2);
}

// A long run of inserts, removals, moves and appends anywhere in a large band, checked step by step against a plain
// list: the band keeps free slots where it last changed, and no token may be lost, doubled or put out of order.
TEST(TokenBand, ManyChangesAnywhereKeepTheOrder) {
    TLMDTokenBand band;
    std::vector<TLMDToken*> expected;
    for (int i = 0; i < 3000; ++i) {
        expected.push_back(new TLMDTextToken(std::to_string(i)));
        band.Add(expected.back());
    }
    (void)band.Tokens(); // the load-time passes' view, from which the changes below start
    std::mt19937 random(62);
    int next = 3000;
    for (int step = 0; step < 20000; ++step) {
        const int count = static_cast<int>(expected.size());
        const unsigned what = random() % 8;
        const int at = count > 0 ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
        if (what == 7) {
            // back where the load-time passes see the whole band
            ASSERT_EQ(band.Tokens(), expected) << "step " << step;
            continue;
        }
        if (what == 6) {
            expected.push_back(new TLMDTextToken(std::to_string(next++)));
            band.Add(expected.back());
            continue;
        }
        band.SetIndex(count > 0 ? at : TLMDTokenBand::EofIndex);
        if (what < 3 || count == 0) {
            auto* token = new TLMDTextToken(std::to_string(next++));
            band.Insert(token);
            expected.insert(expected.begin() + (count > 0 ? at : 0), token);
            ASSERT_EQ(band.GetCurrent(), token) << "step " << step;
        } else {
            TLMDToken* taken = band.Remove();
            ASSERT_EQ(taken, expected[static_cast<size_t>(at)]) << "step " << step;
            expected.erase(expected.begin() + at);
            delete taken;
            ASSERT_EQ(band.GetCurrent(), at < count - 1 ? expected[static_cast<size_t>(at)] : nullptr)
                << "step " << step;
        }
        ASSERT_EQ(band.Count(), static_cast<int>(expected.size()));
        const int probe = static_cast<int>(random() % static_cast<unsigned>(band.Count() + 1));
        ASSERT_EQ(band.GetItem(probe), probe < band.Count() ? expected[static_cast<size_t>(probe)] : nullptr);
    }
    for (int i = 0; i < band.Count(); ++i) ASSERT_EQ(band.GetItem(i), expected[static_cast<size_t>(i)]) << i;
}

TEST(ExtParserLoad, JoinsTextRunsAndKeepsOneBlankOnEachSide) {
    struct Case {
        const char* input;
        const char* band;
    } cases[] = {
        {"a b", "'a b' $"},
        {"  a   b  ", "' a b ' $"},
        {"   ", "' ' $"},
        {"a<p>  <b>x", "'a' <p> ' ' <b> 'x' $"},
        {"<p>\x01\x02</p>", "<p> </p> $"}, // control characters only: trimmed away, nothing left
        {"<~~Name>", "'~~Name' $"},
        {"<~~Name a=1> x", "'~~Name' ' x' $"},
        {"", "$"},
    };
    BandParser p;
    for (const Case& c : cases) EXPECT_EQ(p.Load(c.input), c.band) << c.input;
    EXPECT_TRUE(p.Band()->Bof()) << "the band starts before its first token";
}

TEST(ExtParserLoad, RenamesTheEndOfABaseFont) {
    BandParser p;
    EXPECT_EQ(p.Load("<BASEFONT size=3>x</basefont a=1>"), "<BASEFONT size=3> 'x' <CLOSEBASEFONT> $");
}

TEST(ExtParserRepeat, CopiesTheBodyAndTellsEachPassBeforeItsVariables) {
    BandParser p;
    std::vector<std::string> log;
    int pass = -1;
    p.FOnRepeat = [&](vcl::TObject* sender, int n) {
        EXPECT_EQ(sender, &p);
        pass = n;
        log.push_back("pass " + std::to_string(n));
    };
    p.FOnGetVariable = [&](vcl::TObject* sender, const std::string& name) {
        EXPECT_EQ(sender, &p);
        log.push_back("var " + name);
        return name + std::to_string(pass);
    };
    EXPECT_EQ(p.Load("a<REPEAT COUNT=3><~~n><img src=~~s></repeat>b"),
              "'a' 'N0' <img src=S0> 'N1' <img src=S1> 'N2' <img src=S2> 'b' $");
    EXPECT_EQ(log, (std::vector<std::string>{"pass 0", "var N", "var S", "pass 1", "var N", "var S", "pass 2", "var N",
                                             "var S"}));
}

TEST(ExtParserRepeat, ExpandsNestedBlocksAndReadsCountsLikeTheRules) {
    struct Case {
        const char* input;
        const char* band;
    } cases[] = {
        {"<repeat count=2><repeat count=3>y</repeat></repeat>", "'y' 'y' 'y' 'y' 'y' 'y' $"},
        {"<repeat count=2>a<repeat count=2>b</repeat></repeat>", "'a' 'b' 'b' 'a' 'b' 'b' $"},
        {"<repeat count=x>a</repeat>", "'a' $"},
        {"<repeat>a</repeat>", "'a' $"},
        {"<repeat count=0>a</repeat>", "'a' $"},
        {"<repeat count=-4>a</repeat>", "'a' $"},
        {"<repeat count=2>a", "'a' $ 'a' $"}, // no end: the body runs to the end, its end included
        {"x</repeat>", "'x' </repeat> $"},
    };
    BandParser p;
    for (const Case& c : cases) EXPECT_EQ(p.Load(c.input), c.band) << c.input;
}

TEST(ExtParserRepeat, ACountFromAVariable) {
    BandParser p;
    p.FOnGetVariable = [](vcl::TObject*, const std::string& name) { return name == "TIMES" ? "2" : ""; };
    EXPECT_EQ(p.Load("<repeat count=~~times>z</repeat>"), "'z' 'z' $");
}

TEST(ExtParserRepeat, ARunawayCountKeepsTheBlockOnce) {
    BandParser p;
    int passes = 0;
    p.FOnRepeat = [&](vcl::TObject*, int) { ++passes; };
    EXPECT_EQ(p.Load("<repeat count=2000000000>ab</repeat>"), "'ab' $");
    EXPECT_EQ(passes, 1);
    // Nested counts that multiply past the bound: the outer copies stay within it.
    p.Load("<repeat count=1000><repeat count=1000><repeat count=1000>q</repeat></repeat></repeat>");
    EXPECT_LE(p.Band()->Count(), TLMDExtParser::MinRepeatBudget + 10);
}

// A REPEAT without its end takes the rest of the document as its body, so every such tag would have the rest read
// again: past the scanning bound the remaining ones are dropped (no pass is heard for them) and their blocks stay as
// they stand.
TEST(ExtParserRepeat, UnendedRepeatsStopPastTheScanningBound) {
    BandParser p;
    int passes = 0;
    p.FOnRepeat = [&](vcl::TObject*, int) { ++passes; };
    std::string doc;
    for (int i = 0; i < 5000; ++i) doc += "<repeat>x";
    const std::string band = p.Load(doc);
    EXPECT_LT(passes, 100);
    EXPECT_EQ(p.Band()->Count(), 5001) << "every text once, and the end";
    EXPECT_EQ(band.substr(0, 8), "'x' 'x' ");
}

TEST(ParserStacks, AnswerTheirEmptyValuesAndPopOnlyWhatIsThere) {
    TLMDStringStack s;
    TLMDIntegerStack i;
    TLMDFontStyleStack f;
    TLMDPointerStack p;
    EXPECT_EQ(s.Top(), "");
    EXPECT_EQ(i.Top(), -10000);
    EXPECT_TRUE(f.Top().Empty());
    EXPECT_EQ(p.Top(), nullptr);
    s.Pop();
    i.Pop();
    f.Pop();
    p.Pop();
    s.Push("a");
    s.Push("b");
    i.Push(7);
    f.Push({vcl::fsBold});
    int x = 0;
    p.Push(&x);
    EXPECT_EQ(s.Top(), "b");
    s.Pop();
    EXPECT_EQ(s.Top(), "a");
    EXPECT_EQ(i.Top(), 7);
    EXPECT_TRUE(f.Top().Contains(vcl::fsBold));
    EXPECT_EQ(p.Top(), &x);
    f.Clear();
    EXPECT_TRUE(f.Top().Empty());
}

} // namespace
