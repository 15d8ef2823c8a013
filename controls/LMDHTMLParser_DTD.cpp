// The HTML document type: the types, entities and elements the HTML parser matches, in the order the entry table
// keeps (see LMDHTMLParser.h). Content models are written in the usual notation and read into models here.
#include "controls/LMDDTD.h"
#include "controls/LMDHTMLParser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/LMDHTMLParser_Private.h"

namespace {

enum class HTMLDTD_OnError { Keep, Skip, Body, Rows };

// Reads a content model: names in double quotes, "|" between alternatives, parentheses, and "?", "*" or "+" after
// an item or a group. A model that is one group with a sign takes the sign as its own iterator.
class HTMLDTD_ModelReader {
public:
    explicit HTMLDTD_ModelReader(const char* Text) : s_(Text) {}

    TLMDDataModel* Read() {
        std::unique_ptr<TLMDDataModel> model(Sequence());
        if (model->Count() == 1 && model->GetItem(0)->Kind == deDataModel) {
            // the one group becomes the model itself
            return Copy(static_cast<TLMDDataModel*>(model->GetItem(0)));
        }
        return model.release();
    }

private:
    static TLMDDataModel* Copy(const TLMDDataModel* m) {
        auto copy = std::make_unique<TLMDDataModel>();
        copy->Iterator = m->Iterator;
        for (int i = 0; i < m->Count(); ++i) {
            TLMDDataModeBase* item = m->GetItem(i);
            if (item->Kind == deENTRY)
                copy->Add(static_cast<TLMDDataModelEntry*>(item)->Name, item->Iterator);
            else if (item->Kind == deOperation)
                copy->Add_OR();
            else
                copy->Add(Copy(static_cast<TLMDDataModel*>(item)));
        }
        return copy.release();
    }

    void SkipBlanks() {
        while (*s_ == ' ') ++s_;
    }

    TLMDIteratorType Sign() {
        switch (*s_) {
        case '?': ++s_; return iZero_or_One;
        case '*': ++s_; return iZero_or_More;
        case '+': ++s_; return iOne_or_More;
        default: return iONCE;
        }
    }

    TLMDDataModel* Sequence() {
        auto model = std::make_unique<TLMDDataModel>();
        for (;;) {
            SkipBlanks();
            if (*s_ == 0 || *s_ == ')') break;
            if (*s_ == '|') {
                ++s_;
                model->Add_OR();
            } else if (*s_ == '(') {
                ++s_;
                TLMDDataModel* group = Sequence();
                if (*s_ == ')') ++s_;
                group->Iterator = Sign();
                model->Add(group);
            } else if (*s_ == '"') {
                const char* end = std::strchr(s_ + 1, '"');
                std::string name(s_ + 1, end);
                s_ = end + 1;
                model->Add(name, Sign());
            } else {
                ++s_;
            }
        }
        return model.release();
    }

    const char* s_;
};

struct HTMLDTD_Element {
    const char* Names; // one or more names separated by blanks, each a definition of its own
    bool StartRequired, EndRequired;
    const char* Content; // nullptr: empty
    const char* EndsAt;  // names separated by blanks; BLOCK and INLINE stand for those tag sets
    const char* Excludes;
    HTMLParser_ActionKind Action;
    HTMLDTD_OnError OnError;
};

constexpr const char* kHTMLDTD_BlockTags = "P H1 H2 H3 H4 H5 H6 UL OL PRE DL DIV NOSCRIPT BLOCKQUOTE FORM HR TABLE "
                                           "FIELDSET ADDRESS TREE REPEAT";
// The empty name (written "~") stands for any text.
constexpr const char* kHTMLDTD_InlineTags =
    "~ TT I B BIG SMALL SUNKEN RAISED PCOLOR U FONT BASEFONT CLOSEBASEFONT EM STRONG DFN CODE SAMP KBD VAR CITE ABBR "
    "ACRONYM A IMG OBJECT BR SCRIPT MAP Q SUB SUP SPAN BDO INPUT SELECT TEXTAREA LABEL BUTTON";

using HTMLDTD_Kind = HTMLParser_ActionKind;
using HTMLDTD_Error = HTMLDTD_OnError;

// Elements by name; the definitions are added in the order of kHTMLDTD_Order. An element of text alone may be empty
// ("<script src=...></script>" loads its code from a file): were it to fail, a script in the head would end the head
// and the page's style rules would show as its text.
const HTMLDTD_Element kHTMLDTD_Elements[] = {
    {"!DOCTYPE", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"HTML", false, false, "\"%html.content\"", nullptr, nullptr, HTMLDTD_Kind::None, HTMLDTD_Error::Skip},
    // A head without a title is still a head (its style rules must not end up as the body's text).
    {"HEAD", false, false, "(\"%head.misc\"* \"%head.content\" \"%head.misc\"*) | \"%head.misc\"+",
     "/HTML HTML BODY /BODY SCRIPT INS DEL BLOCK INLINE", nullptr, HTMLDTD_Kind::None, HTMLDTD_Error::Keep},
    {"TITLE", true, true, "\"#PCDATA\"?", nullptr, "SCRIPT STYLE META LINK OBJECT", HTMLDTD_Kind::Hidden,
     HTMLDTD_Error::Keep},
    {"BASE META LINK", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"SCRIPT STYLE", true, true, "\"#PCDATA\"?", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"OBJECT", true, true, "(\"PARAM\" | \"%flow\")*", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    // A style or a title where the body is read (pages put them there) hides its text as a script does.
    {"BODY", false, false, "(\"%block\" | \"SCRIPT\" | \"STYLE\" | \"TITLE\" | \"INS\" | \"DEL\")+", "/HTML HTML",
     nullptr, HTMLDTD_Kind::None, HTMLDTD_Error::Body},
    {"INS DEL", true, true, "(\"%flow\")*", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"P", true, false, "(\"%inline\")*",
     "/HTML /BODY BLOCK /TD /TH TD TH TR /TR THEAD /THEAD TFOOT /TFOOT TBODY /TBODY /TABLE /ITEM ITEM LI /LI /UL /OL "
     "/REPEAT",
     nullptr, HTMLDTD_Kind::Paragraph, HTMLDTD_Error::Keep},
    {"H1 H2 H3 H4 H5 H6", true, true, "(\"%inline\")*", nullptr, nullptr, HTMLDTD_Kind::Heading, HTMLDTD_Error::Keep},
    {"UL OL", true, true, "(\"LI\")+", nullptr, nullptr, HTMLDTD_Kind::List, HTMLDTD_Error::Keep},
    {"LI", true, false, "(\"PLAIN\" | \"%flow\")*", "LI /UL /OL", nullptr, HTMLDTD_Kind::ListItem, HTMLDTD_Error::Skip},
    {"PRE", true, true, "\"%inline\"*", nullptr, "IMG OBJECT BIG SMALL SUB SUP", HTMLDTD_Kind::Paragraph,
     HTMLDTD_Error::Keep},
    {"NOSCRIPT", true, true, "(\"%block\")+", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"HR", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::Line, HTMLDTD_Error::Skip},
    {"TT I B U S STRIKE BIG SMALL SUNKEN RAISED PCOLOR FONT", true, true, "(\"%flow\")*", nullptr, nullptr,
     HTMLDTD_Kind::Style, HTMLDTD_Error::Keep},
    {"BASEFONT CLOSEBASEFONT", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::BaseFont, HTMLDTD_Error::Skip},
    {"EM STRONG DFN CODE SAMP KBD VAR CITE ABBR ACRONYM", true, true, "(\"%inline\")*", nullptr, nullptr,
     HTMLDTD_Kind::Style, HTMLDTD_Error::Keep},
    {"ADDRESS SPAN Q BDO LEGEND", true, true, "(\"%inline\")*", nullptr, nullptr, HTMLDTD_Kind::Hidden,
     HTMLDTD_Error::Keep},
    // Text in a quotation reads as the lines of an implied paragraph, as in a division.
    {"BLOCKQUOTE", true, true, "(\"%block\" | \"SCRIPT\" | \"STYLE\" | \"TITLE\" | \"PLAIN\")+", nullptr, nullptr,
     HTMLDTD_Kind::Quotation, HTMLDTD_Error::Keep},
    {"PARAM AREA COL", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"DL", true, true, "(\"DT\" | \"DD\")+", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"DT", true, false, "(\"%inline\")*", "DT DL DD", nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"DD", true, false, "(\"%flow\")*", "DT DL DD", nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    // Text and inline markup straight in a division read as lines of an implied paragraph, as in a list item or a
    // cell. A script, a style or a title there opens none (it is taken before the paragraph is tried), and blanks
    // and comments between the blocks lay out the file as in the body. (CENTER is inline: its text stands in the
    // paragraph around it.)
    {"DIV", true, true, "(\"%block\" | \"SCRIPT\" | \"STYLE\" | \"TITLE\" | \"PLAIN\")*", nullptr, nullptr,
     HTMLDTD_Kind::None, HTMLDTD_Error::Keep},
    {"CENTER", true, true, "(\"%flow\")*", nullptr, nullptr, HTMLDTD_Kind::None, HTMLDTD_Error::Keep},
    {"IMG", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::Image, HTMLDTD_Error::Skip},
    {"SUB SUP", true, true, "(\"%inline\")*", nullptr, nullptr, HTMLDTD_Kind::Subscript, HTMLDTD_Error::Keep},
    {"A", true, true, "(\"%flow\")*", nullptr, nullptr, HTMLDTD_Kind::Link, HTMLDTD_Error::Keep},
    {"BR", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::LineBreak, HTMLDTD_Error::Skip},
    {"MAP", true, true, "\"%block\"+ | \"AREA\"+", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    // Text straight in a form (a label before its fields) reads as in a division.
    {"FORM", true, true, "(\"%block\" | \"AREA\" | \"SCRIPT\" | \"STYLE\" | \"TITLE\" | \"PLAIN\")+", nullptr, "FORM",
     HTMLDTD_Kind::None, HTMLDTD_Error::Keep},
    {"INPUT", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::InputControl, HTMLDTD_Error::Skip},
    {"TEXTAREA", true, true, "\"#PCDATA\"?", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"LABEL", true, true, "(\"%inline\")*", nullptr, "LABEL", HTMLDTD_Kind::None, HTMLDTD_Error::Keep},
    {"BUTTON", true, true, "\"%flow\"*", nullptr, "A FORM FIELDSET INPUT SELECT TEXTAREA LABEL BUTTON",
     HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"SELECT", true, true, "(\"OPTGROUP\" | \"OPTION\")+", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"OPTGROUP", true, true, "(\"OPTION\")+", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Keep},
    {"OPTION", true, false, "\"#PCDATA\"?", "OPTGROUP", nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"FIELDSET", true, true, "\"#PCDATA\" \"LEGEND\" \"%flow\"*", nullptr, nullptr, HTMLDTD_Kind::Hidden,
     HTMLDTD_Error::Keep},
    {"TABLE", true, true, "\"CAPTION\"? (\"COL\"* | \"COLGROUP\"*) \"THEAD\"? \"TFOOT\"? \"TBODY\"+", nullptr, nullptr,
     HTMLDTD_Kind::Table, HTMLDTD_Error::Keep},
    {"CAPTION", true, true, "(\"%inline\")*", nullptr, nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"THEAD", true, false, "(\"TR\")+", "TFOOT TBODY TR TABLE", nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"TFOOT", true, false, "(\"TR\")+", "TBODY TR TABLE", nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    // Cells written without their row are read in an implied one.
    {"TBODY", false, false, "(\"TR\")+", "/TABLE", nullptr, HTMLDTD_Kind::None, HTMLDTD_Error::Rows},
    {"COLGROUP", true, false, "(\"COL\")*", "TFOOT TBODY TR TABLE", nullptr, HTMLDTD_Kind::Hidden, HTMLDTD_Error::Skip},
    {"TR", true, false, "(\"TD\" | \"TH\")*", "TR THEAD TFOOT TBODY /THEAD /TFOOT /TBODY /TABLE", nullptr,
     HTMLDTD_Kind::Row, HTMLDTD_Error::Keep},
    {"TH TD", true, false, "(\"PLAIN\" | \"%flow\")*", "TD TH TR /TR THEAD TFOOT TBODY /THEAD /TFOOT /TBODY /TABLE",
     nullptr, HTMLDTD_Kind::Cell, HTMLDTD_Error::Keep},
    {"CONTROL", true, false, nullptr, nullptr, nullptr, HTMLDTD_Kind::EmbeddedControl, HTMLDTD_Error::Skip},
    {"TREE", true, true, "(\"ITEM\")*", nullptr, nullptr, HTMLDTD_Kind::Tree, HTMLDTD_Error::Skip},
    {"ITEM", true, true, "(\"PLAIN\" | \"%flow\")* \"ITEM\"*", nullptr, nullptr, HTMLDTD_Kind::TreeItem,
     HTMLDTD_Error::Skip},
    {"REPEAT", true, true, "(\"PLAIN\" | \"%flow\")+", nullptr, nullptr, HTMLDTD_Kind::Repeat, HTMLDTD_Error::Skip},
    {"PLAIN", false, false, "(\"%inline\")+",
     "LI /LI /UL /OL TD /TD TH /TH TR /TR /TABLE /THEAD /TFOOT /TBODY /HTML /BODY ITEM /ITEM /REPEAT BLOCK", nullptr,
     HTMLDTD_Kind::ImpliedParagraph, HTMLDTD_Error::Skip},
};

struct HTMLDTD_Entity {
    const char* Name;
    const char* Content;
};

// Text after the document's end tag is the page's too: it is read as a document of its own that follows.
const HTMLDTD_Entity kHTMLDTD_Entities[] = {
    {"HTML_DOCUMENT", "\"!DOCTYPE\"? \"HTML\"+"},
    {"%html.content", "\"HEAD\"? \"BODY\""},
    {"%head.content", "(\"TITLE\" \"BASE\"?) | (\"BASE\"? \"TITLE\")"},
    {"%head.misc", "\"SCRIPT\" | \"STYLE\" | \"META\" | \"LINK\" | \"OBJECT\""},
    {"%block", "\"P\" | \"%heading\" | \"%list\" | \"PRE\" | \"DL\" | \"DIV\" | \"NOSCRIPT\" | \"BLOCKQUOTE\" | "
               "\"REPEAT\" | \"FORM\" | \"HR\" | \"TABLE\" | \"TREE\" | \"FIELDSET\" | \"ADDRESS\""},
    {"%flow", "\"%block\" | \"%inline\""},
    {"%inline", "\"#PCDATA\" | \"%fontstyle\" | \"%phrase\" | \"%special\" | \"%formctrl\" | \"CENTER\""},
    {"%heading", "\"H1\" | \"H2\" | \"H3\" | \"H4\" | \"H5\" | \"H6\""},
    {"%list", "\"UL\" | \"OL\""},
    {"%fontstyle", "\"TT\" | \"I\" | \"B\" | \"U\" | \"S\" | \"STRIKE\" | \"BIG\" | \"SUNKEN\" | \"RAISED\" | "
                   "\"PCOLOR\" | \"FONT\" | \"BASEFONT\" | \"CLOSEBASEFONT\" | \"SMALL\""},
    {"%phrase", "\"EM\" | \"STRONG\" | \"DFN\" | \"CODE\" | \"SAMP\" | \"KBD\" | \"VAR\" | \"CITE\" | \"ABBR\" | "
                "\"ACRONYM\""},
    {"%special", "\"A\" | \"IMG\" | \"CONTROL\" | \"OBJECT\" | \"BR\" | \"SCRIPT\" | \"STYLE\" | \"TITLE\" | "
                 "\"MAP\" | \"Q\" | \"SUB\" | \"SUP\" | \"SPAN\" | \"BDO\""},
    {"%formctrl", "\"INPUT\" | \"SELECT\" | \"TEXTAREA\" | \"LABEL\" | \"BUTTON\""},
};

constexpr const char* kHTMLDTD_Order =
    "#PCDATA HTML_DOCUMENT !DOCTYPE HTML %html.content HEAD %head.content TITLE BASE %head.misc SCRIPT STYLE META LINK "
    "OBJECT BODY %block %flow %inline INS DEL P %heading H1 H2 H3 H4 H5 H6 %list UL OL LI PRE NOSCRIPT HR %fontstyle "
    "TT I B U S STRIKE BIG SMALL SUNKEN RAISED PCOLOR FONT BASEFONT CLOSEBASEFONT %phrase EM STRONG DFN CODE SAMP KBD "
    "VAR CITE ABBR ACRONYM ADDRESS BLOCKQUOTE PARAM DL DT DD DIV CENTER IMG SUB SUP %special A BR BDO SPAN Q MAP AREA "
    "FORM %formctrl INPUT TEXTAREA LABEL BUTTON SELECT OPTGROUP OPTION FIELDSET TABLE CAPTION THEAD TFOOT TBODY "
    "COLGROUP COL TR TH TD CONTROL TREE ITEM REPEAT LEGEND PLAIN";

std::vector<std::string> HTMLDTD_Words(const char* Text) {
    std::vector<std::string> words;
    if (!Text) return words;
    std::string w;
    for (const char* p = Text;; ++p) {
        if (*p == ' ' || *p == 0) {
            if (!w.empty()) words.push_back(w);
            w.clear();
            if (*p == 0) break;
        } else {
            w += *p;
        }
    }
    return words;
}

rtl::TStringList* HTMLDTD_List(const char* Text) {
    if (!Text) return nullptr;
    auto* list = new rtl::TStringList;
    for (const std::string& w : HTMLDTD_Words(Text)) {
        if (w == "BLOCK") {
            for (const std::string& b : HTMLDTD_Words(kHTMLDTD_BlockTags)) list->Add(b);
        } else if (w == "INLINE") {
            for (const std::string& i : HTMLDTD_Words(kHTMLDTD_InlineTags)) list->Add(i == "~" ? std::string() : i);
        } else {
            list->Add(w);
        }
    }
    return list;
}

const HTMLDTD_Element* HTMLDTD_FindElement(const std::string& Name) {
    for (const HTMLDTD_Element& e : kHTMLDTD_Elements)
        for (const std::string& n : HTMLDTD_Words(e.Names))
            if (n == Name) return &e;
    return nullptr;
}

const HTMLDTD_Entity* HTMLDTD_FindEntity(const std::string& Name) {
    for (const HTMLDTD_Entity& e : kHTMLDTD_Entities)
        if (Name == e.Name) return &e;
    return nullptr;
}

// The names of the elements that inline content can hold straight (through its entities, not inside another
// element).
void HTMLDTD_InlineNames(const char* Content, std::vector<std::string>& Names) {
    for (const char* p = std::strchr(Content, '"'); p; p = std::strchr(p, '"')) {
        const char* end = std::strchr(p + 1, '"');
        const std::string name(p + 1, end);
        p = end + 1;
        if (const HTMLDTD_Entity* entity = HTMLDTD_FindEntity(name))
            HTMLDTD_InlineNames(entity->Content, Names);
        else if (HTMLDTD_FindElement(name))
            Names.push_back(name);
    }
}

} // namespace

void TLMDHTMLParser::FillDTD() {
    TLMDDTDDefinition* defs = dtd_->Definitions();
    const TLMDParseAction keep(this, &TLMDHTMLParser::ExceptionHandler);
    const TLMDParseAction skip(this, &TLMDHTMLParser::Nothing);
    const TLMDParseAction body(this, &TLMDHTMLParser::EH_BODY);
    const TLMDParseAction rows(this, &TLMDHTMLParser::EH_TBODY);
    // A start tag before which an enclosing element ends ends the inline elements open inside it too (LMDDTD.h):
    // the elements inline content holds, but those of text alone, which read to their own end tags.
    std::vector<std::string> inlineNames;
    HTMLDTD_InlineNames(HTMLDTD_FindEntity("%inline")->Content, inlineNames);
    const auto hiddenText = [](const HTMLDTD_Element& e) {
        return e.Action == HTMLDTD_Kind::Hidden && e.Content && std::string_view(e.Content) == "\"#PCDATA\"?";
    };
    for (const std::string& name : HTMLDTD_Words(kHTMLDTD_Order)) {
        if (name == "#PCDATA") {
            defs->DTD_TYPE(name, TLMDParseFunc(this, &TLMDHTMLParser::IsPCDATA),
                           TLMDParseAction(this, &TLMDHTMLParser::ProcessPCDATA));
        } else if (const HTMLDTD_Entity* entity = HTMLDTD_FindEntity(name)) {
            defs->DTD_ENTITY(name, HTMLDTD_ModelReader(entity->Content).Read());
        } else if (const HTMLDTD_Element* e = HTMLDTD_FindElement(name)) {
            defs->DTD_ELEMENT(name, e->StartRequired, e->EndRequired, HTMLDTD_List(e->EndsAt),
                              e->Content ? HTMLDTD_ModelReader(e->Content).Read() : nullptr, HTMLDTD_List(e->Excludes),
                              HTMLParser_MakeAction(this, e->Action, name),
                              e->OnError == HTMLDTD_Error::Keep   ? keep
                              : e->OnError == HTMLDTD_Error::Skip ? skip
                              : e->OnError == HTMLDTD_Error::Rows ? rows
                                                                  : body);
            auto* element = static_cast<TLMDDTDElementDefiniton*>(defs->GetItem(defs->Count() - 1));
            element->Inline = e->Content && !hiddenText(*e) &&
                              std::find(inlineNames.begin(), inlineNames.end(), name) != inlineNames.end();
        }
    }
    // Blanks between block tags lay out the file. An element whose text is all hidden (a script, a style) shows
    // nothing where it stands, so it lays out like a block even where inline content admits it.
    blockTags_.clear();
    contentTags_.clear();
    for (const std::string& name : HTMLDTD_Words(kHTMLDTD_Order)) {
        const HTMLDTD_Element* e = HTMLDTD_FindElement(name);
        if (!e) continue;
        if (hiddenText(*e) || std::find(inlineNames.begin(), inlineNames.end(), name) == inlineNames.end())
            AddName(blockTags_, name);
        if (e->Content) AddName(contentTags_, name);
    }
}
