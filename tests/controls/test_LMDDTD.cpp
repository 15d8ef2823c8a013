// The grammar engine on small document types of its own: rollback of a sequence, the iterators, optional start
// tags, exclusions, empty alternatives, the bounds that keep a hostile document's match short, and the entry table
// kept between matches.
#include "controls/LMDDTD.h"
#include "controls/LMDDTDEntry.h"
#include "controls/LMDDeductionTree.h"
#include "controls/LMDHTMLLex.h"
#include "controls/LMDRule.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class GrammarParser : public TLMDExtParser {
    VCL_CLASS(GrammarParser, TLMDExtParser)
public:
    GrammarParser() : TLMDExtParser(LexClassOf<TLMDHTMLLex>()) {}
    TLMDLexClass GetLexClass() const override { return LexClassOf<TLMDHTMLLex>(); }
    TLMDParsedTextList* Parse(rtl::TStream&, const TLMDGraphicErrorEvent&, const TLMDGetVariableEvent&,
                              const TLMDEmbdControlEvent&, const TLMDRepeatEvent&) override {
        return nullptr;
    }
};

const char* Grammar_StageName(TLMDEntryStage s) {
    static const char* const names[] = {"open", "close", "data", "cancel", "dataok", "ok", "fail", "rollback"};
    return names[s];
}

// A document type whose actions log "NAME:stage" and whose exception handler logs "!token" and steps past it.
class GrammarTest : public ::testing::Test {
protected:
    GrammarParser parser;
    TLMDDTD dtd{&parser};
    std::vector<std::string> log;

    TLMDParseAction Logger(const std::string& name) {
        return [this, name](TLMDParsedTextList*&, TLMDEntryStage s) {
            if (s != esData) log.push_back(name + ":" + Grammar_StageName(s));
        };
    }
    TLMDParseAction Skipper() {
        return [this](TLMDParsedTextList*&, TLMDEntryStage) {
            log.push_back("!" + parser.TokenText());
            parser.NextToken();
        };
    }
    void Text() {
        dtd.Definitions()->DTD_TYPE("#PCDATA", TLMDParseFunc([this] { return parser.TokenIsText(); }),
                                    [this](TLMDParsedTextList*&, TLMDEntryStage s) {
                                        if (s == esData) log.push_back("'" + parser.TokenText() + "'");
                                        if (s == esRollBack) log.push_back("text:rollback");
                                    });
    }
    void Element(const std::string& name, bool start, bool end, TLMDDataModel* model,
                 rtl::TStringList* exclusions = nullptr) {
        dtd.Definitions()->DTD_ELEMENT(name, start, end, nullptr, model, exclusions, Logger(name), Skipper());
    }
    static TLMDDataModel* Model(std::initializer_list<std::pair<const char*, TLMDIteratorType>> items,
                                TLMDIteratorType whole = iONCE) {
        auto* m = new TLMDDataModel;
        for (auto& [name, it] : items) {
            if (std::string(name) == "|")
                m->Add_OR();
            else
                m->Add(name, it);
        }
        m->Iterator = whole;
        return m;
    }
    bool Check(const std::string& text, const std::string& entry = "DOC") {
        rtl::TStringStream s(text);
        parser.LoadFromStream(s);
        TLMDParsedTextList* container = nullptr;
        return dtd.Check(entry, container);
    }
    std::string Current() { return parser.ValidToken() ? parser.TokenText() : "$"; }
};

TEST_F(GrammarTest, ASequenceWhoseSecondItemFailsIsRolledBack) {
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"S", iONCE}}));
    Element("S", true, false, Model({{"A", iONCE}, {"B", iONCE}}));
    Element("A", true, false, nullptr);
    Element("B", true, false, nullptr);
    EXPECT_FALSE(Check("<s><a><c>")) << "no content pass of S matched";
    EXPECT_EQ(log, (std::vector<std::string>{"S:open", "A:open", "A:ok", "A:rollback", "!a", "S:cancel", "!c",
                                             "S:cancel", "S:fail"}))
        << "the rollback puts the band back on <a>, where the exception handler takes the pass's tokens";
}

TEST_F(GrammarTest, IteratorsMatchAsOftenAsTheyMay) {
    struct Case {
        TLMDIteratorType it;
        int tags;
        bool matched;
        int taken;
    } cases[] = {
        {iONCE, 0, false, 0},        {iONCE, 1, true, 1},         {iONCE, 2, true, 1},
        {iONE, 0, false, 0},         {iONE, 1, true, 1},          {iONE, 2, false, 0},
        {iZero_or_One, 0, true, 0},  {iZero_or_One, 1, true, 1},  {iZero_or_One, 2, false, 0},
        {iZero_or_More, 0, true, 0}, {iZero_or_More, 2, true, 2}, {iOne_or_More, 0, false, 0},
        {iOne_or_More, 1, true, 1},  {iOne_or_More, 3, true, 3},
    };
    Element("A", true, false, nullptr);
    dtd.BuildEntryTable();
    dtd.StepLimit = 1000;
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.tags; ++i) text += "<a>";
        rtl::TStringStream s(text + "<z>");
        parser.LoadFromStream(s);
        parser.NextToken();
        std::unique_ptr<TLMDDataModel> model(Model({{"A", c.it}}));
        std::unique_ptr<TLMDRule> rule(dtd.BuildRule(model.get()));
        TLMDDeductionTree root(nullptr);
        root.Position = parser.GetPos();
        EXPECT_EQ(rule->Check(&root), c.matched) << c.it << " " << c.tags;
        EXPECT_EQ(parser.GetPos(), c.taken) << c.it << " " << c.tags;
    }
}

TEST_F(GrammarTest, AnOptionalItemThatMatchesTwiceFailsItsSequence) {
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"S", iONCE}}));
    Element("S", true, true, Model({{"A", iZero_or_One}, {"B", iONCE}}));
    Element("A", true, false, nullptr);
    Element("B", true, false, nullptr);
    EXPECT_TRUE(Check("<s><a><b></s>"));
    EXPECT_EQ(log.back(), "S:ok");
    log.clear();
    EXPECT_TRUE(Check("<s><a><a><b></s>"));
    EXPECT_EQ(log, (std::vector<std::string>{"S:open", "A:open", "A:ok", "A:open", "A:ok", "A:rollback", "A:rollback",
                                             "!a", "S:cancel", "A:open", "A:ok", "B:open", "B:ok", "S:close", "S:ok"}))
        << "the pass that saw A twice is undone and its first token handed over; the next pass takes <a><b>";
}

TEST_F(GrammarTest, AnElementMatchesWithoutItsOptionalStartTag) {
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"O", iONCE}}));
    Element("O", false, false, Model({{"A", iOne_or_More}}));
    Element("A", true, false, nullptr);
    EXPECT_TRUE(Check("<a><a>"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:open", "A:ok", "A:open", "A:ok", "O:ok"}));
}

TEST_F(GrammarTest, AnExcludedStartTagIsNoValidTagInsideButItsEndTagIs) {
    Text();
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"X", iONCE}}));
    auto* excl = new rtl::TStringList;
    excl->Add("Y");
    Element("X", true, true, Model({{"#PCDATA", iONCE}, {"|", iONCE}, {"Y", iONCE}}, iZero_or_More), excl);
    Element("Y", true, true, Model({{"#PCDATA", iONCE}}));
    EXPECT_TRUE(Check("<x>t<y>u</y></x>"));
    EXPECT_EQ(log, (std::vector<std::string>{"X:open", "'t'", "'u'", "!/y", "X:cancel", "X:close", "X:ok"}))
        << "<y> is passed over while text is read; </y> stops the text";
}

TEST_F(GrammarTest, AnEmptyAlternativeNeverMatches) {
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"S", iONCE}}));
    Element("S", true, false, Model({{"A", iONCE}, {"|", iONCE}, {"|", iONCE}, {"B", iONCE}}));
    Element("A", true, false, nullptr);
    Element("B", true, false, nullptr);
    EXPECT_TRUE(Check("<s><b>"));
    EXPECT_EQ(log, (std::vector<std::string>{"S:open", "B:open", "B:ok", "S:ok"}));
    log.clear();
    EXPECT_FALSE(Check("<s><c>")) << "neither A, nor the empty alternative, nor B";
}

TEST_F(GrammarTest, UnknownNamesAreLeftOutAndAnUnknownEntryFails) {
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"NOWHERE", iONCE}, {"A", iONCE}}));
    Element("A", true, false, nullptr);
    EXPECT_TRUE(Check("<a>"));
    EXPECT_FALSE(Check("<a>", "MISSING"));
}

// With a test for tokens that only lay out the file, blanks are passed where the element being read admits no text,
// whatever stands before them; a tag that names nothing goes there to the element's handler, and before the root it
// is passed silently. Where text is admitted a blank stays text.
TEST_F(GrammarTest, BlanksAreNoTextWhereTheElementBeingReadAdmitsNone) {
    Text();
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"L", iONCE}}));
    Element("L", true, true, Model({{"I", iZero_or_More}})); // no text of its own
    Element("I", true, true, Model({{"#PCDATA", iZero_or_More}}));
    dtd.IsLayout = TLMDParseFunc([this] { return parser.TokenText() == " "; });
    struct Case {
        const char* text;
        std::vector<std::string> log;
    } cases[] = {
        {" <l> <i>a</i> <i> </i> </l> ",
         {"L:open", "I:open", "'a'", "I:close", "I:ok", "I:open", "' '", "I:close", "I:ok", "L:close", "L:ok"}},
        // a comment inside goes to L's handler; the blanks beside it are passed still
        {"<l> <!-- c --> <i>a</i> </l>", {"L:open", "!!--", "I:open", "'a'", "I:close", "I:ok", "L:close", "L:ok"}},
        // before the root: processing instructions, declarations and comments with their blanks
        {"<?xml v=1?> <!-- c --> <!x> <l><i>a</i></l>",
         {"L:open", "I:open", "'a'", "I:close", "I:ok", "L:close", "L:ok"}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(Check(c.text)) << c.text;
        EXPECT_EQ(log, c.log) << c.text;
    }
    // Without the test a blank is a token like any other: L cannot take it and hands it to its handler.
    dtd.IsLayout = nullptr;
    log.clear();
    EXPECT_TRUE(Check("<l> <i>a</i></l>"));
    EXPECT_NE(std::find(log.begin(), log.end(), "! "), log.end());
}

// An element left open inside another ends at the other's end tag: it is closed there as by its own end tag (the
// close and success stages), the enclosing element takes the end tag, and what follows stays outside both. An element
// of text alone whose end tag is required reads on to its own end tag; at the end of the input an element that
// requires its end tag fails, as before.
TEST_F(GrammarTest, AnEnclosingEndTagClosesTheElementsOpenInsideIt) {
    Text();
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"O", iONCE}, {"#PCDATA", iZero_or_More}}));
    Element("O", true, true,
            Model({{"I", iONCE}, {"|", iONCE}, {"R", iONCE}, {"|", iONCE}, {"#PCDATA", iONCE}}, iZero_or_More));
    Element("I", true, true, Model({{"I", iONCE}, {"|", iONCE}, {"#PCDATA", iONCE}}, iZero_or_More));
    Element("R", true, true, Model({{"#PCDATA", iZero_or_More}}));
    struct Case {
        const char* text;
        bool matched;
        std::vector<std::string> log;
    } cases[] = {
        {"<o>a<i>b</o>c", true, {"O:open", "'a'", "I:open", "'b'", "I:close", "I:ok", "O:close", "O:ok", "'c'"}},
        {"<o><i><i>b</o>c",
         true,
         {"O:open", "I:open", "I:open", "'b'", "I:close", "I:ok", "I:close", "I:ok", "O:close", "O:ok", "'c'"}},
        {"<o><i>b</i></o>", true, {"O:open", "I:open", "'b'", "I:close", "I:ok", "O:close", "O:ok"}},
        // the end tag of an element that is not open ends nothing
        {"<o><i>b</r>c</i></o>",
         true,
         {"O:open", "I:open", "'b'", "!/r", "I:cancel", "'c'", "I:close", "I:ok", "O:close", "O:ok"}},
        {"<o><r>b</o>c</r></o>",
         true,
         {"O:open", "R:open", "'b'", "!/o", "R:cancel", "'c'", "R:close", "R:ok", "O:close", "O:ok"}},
        {"<o><i>b", false, {"O:open", "I:open", "'b'", "I:fail", "O:fail"}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(Check(c.text), c.matched) << c.text;
        EXPECT_EQ(log, c.log) << c.text;
    }
}

// A start tag before which an enclosing element ends (a second item) closes the inline elements open inside that
// element as its end tag would, though their content could hold it; not when only an element that is not inline
// stands between, nor when the enclosing element's start tag was put in by the parser.
TEST_F(GrammarTest, AStartTagThatEndsAnEnclosingElementClosesTheInlineElementsInsideIt) {
    Text();
    TLMDDTDDefinition* defs = dtd.Definitions();
    defs->DTD_ENTITY("DOC", Model({{"L", iZero_or_More}}));
    auto* itemEnds = new rtl::TStringList;
    itemEnds->Add("L");
    defs->DTD_ELEMENT(
        "L", true, false, itemEnds,
        Model({{"I", iONCE}, {"|", iONCE}, {"X", iONCE}, {"|", iONCE}, {"#PCDATA", iONCE}}, iZero_or_More), nullptr,
        Logger("L"), Skipper());
    Element("I", true, true,
            Model({{"I", iONCE}, {"|", iONCE}, {"L", iONCE}, {"|", iONCE}, {"#PCDATA", iONCE}}, iZero_or_More));
    static_cast<TLMDDTDElementDefiniton*>(defs->GetItem(defs->Count() - 1))->Inline = true;
    Element("X", true, true, Model({{"I", iZero_or_More}}));
    struct Case {
        const char* text;
        bool impliedFirst; // the first tag put in by the parser
        std::vector<std::string> log;
    } cases[] = {
        {"<l>a<i>b<l>c", false, {"L:open", "'a'", "I:open", "'b'", "I:close", "I:ok", "L:ok", "L:open", "'c'", "L:ok"}},
        {"<l><i><i>b<l>c",
         false,
         {"L:open", "I:open", "I:open", "'b'", "I:close", "I:ok", "I:close", "I:ok", "L:ok", "L:open", "'c'", "L:ok"}},
        {"<l><i>b</i><l>c", false, {"L:open", "I:open", "'b'", "I:close", "I:ok", "L:ok", "L:open", "'c'", "L:ok"}},
        {"<l>a<i>b<l>c</i>",
         true,
         {"L:open", "'a'", "I:open", "'b'", "L:open", "'c'", "L:ok", "I:close", "I:ok", "L:ok"}},
        {"<l><x><i>b<l>c</i></x>",
         false,
         {"L:open", "X:open", "I:open", "'b'", "L:open", "'c'", "L:ok", "I:close", "I:ok", "X:close", "X:ok", "L:ok"}},
    };
    for (const Case& c : cases) {
        log.clear();
        rtl::TStringStream s(c.text);
        parser.LoadFromStream(s);
        if (c.impliedFirst) static_cast<TLMDTagToken*>(parser.Band()->GetItem(0))->Implied = true;
        TLMDParsedTextList* container = nullptr;
        EXPECT_TRUE(dtd.Check("DOC", container)) << c.text;
        EXPECT_EQ(log, c.log) << c.text;
    }
}

TEST_F(GrammarTest, DeepNestingStopsAtTheDepthBound) {
    Text();
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"N", iONCE}}));
    Element("N", true, false, Model({{"N", iONCE}, {"|", iONCE}, {"#PCDATA", iONCE}}, iZero_or_More));
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "<n>";
    EXPECT_TRUE(Check(text + "end"));
    EXPECT_TRUE(dtd.Bounded);
    EXPECT_EQ(log.back(), "N:ok");
    EXPECT_EQ(std::count(log.begin(), log.end(), "'end'"), 1);
    EXPECT_EQ(Current(), "$") << "the tokens past the bound are passed over, not left behind";
}

TEST_F(GrammarTest, TheStepBudgetEndsAMatchThatWouldRunLong) {
    Text();
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"S", iONCE}}));
    Element("S", true, false, Model({{"#PCDATA", iZero_or_More}}));
    std::string text = "<s>";
    for (int i = 0; i < 100; ++i) text += "a<q>";
    EXPECT_TRUE(Check(text));
    EXPECT_FALSE(dtd.Bounded);
    EXPECT_LE(dtd.Steps, TLMDDTD::StepBudget(parser.Band()->Count()));
}

} // namespace

namespace {

// The entry table is made once and kept between matches: a definition added since counts in the next match, and a
// match that an action broke off leaves no exclusion locked behind.
TEST_F(GrammarTest, TheTableKeptBetweenMatchesFollowsTheDefinitions) {
    Text();
    dtd.Definitions()->DTD_ENTITY("DOC", Model({{"X", iONCE}, {"|", iONCE}, {"Y", iONCE}}));
    auto* excl = new rtl::TStringList;
    excl->Add("Y");
    dtd.Definitions()->DTD_ELEMENT(
        "X", true, true, nullptr, Model({{"#PCDATA", iONCE}}), excl,
        [this](TLMDParsedTextList*&, TLMDEntryStage s) {
            if (s == esData && parser.TokenText() == "boom") throw std::runtime_error("boom");
        },
        Skipper());
    EXPECT_FALSE(Check("<y>")) << "no Y defined yet";
    Element("Y", true, false, nullptr);
    EXPECT_TRUE(Check("<y>")) << "Y, defined after the first match";
    EXPECT_THROW(Check("<x>boom</x>"), std::runtime_error);
    log.clear();
    EXPECT_TRUE(Check("<y>"));
    EXPECT_EQ(log, (std::vector<std::string>{"Y:open", "Y:ok"})) << "Y is not left excluded by the broken match";
}

} // namespace
