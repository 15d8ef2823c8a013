// A small grammar engine for tagged documents. A document type definition holds types (runs of tokens recognised by a
// test), entities (named content models) and elements (tagged content with a content model, start and end tags that
// may be left out, tags before which the content ends without its end tag, and elements excluded inside it). Check
// builds a table of entry points and rules from the definitions (LMDDTDEntry.h, LMDRule.h; once, and again after
// they changed) and matches them against a parser's token band by backtracking descent; at every step an entry
// point calls the action its definition names, with the current container of the parsed-text model, so that the
// actions build the document while the grammar is matched. A work record (LMDDeductionTree.h) lets failed attempts
// be undone.
//
// Content models are written: a bar between alternatives, items in sequence, and the iterator of an item: once
// (none), zero or one (?), zero or more (*), one or more (+).
//
// Blanks that only lay out the file are no text where the element being read admits none: a document type given a
// test for such tokens (IsLayout) passes them there, whatever stands before them, before it tries the next item of the
// content or asks whether the content ends. A tag that names nothing in the table (a comment, a processing
// instruction, a declaration) met there goes to the element's exception handler, as when the band moves past it,
// so that the blanks after it are passed too; outside every element (before the document's root) such tags are
// passed with the blanks.
//
// The end tag of an element whose content is being read ends the content of every element open inside it, as a
// reader of the document expects: an element left open there (a "B" not closed before its heading's end) fails
// where it stands without taking the enclosing element's end tag and all that follows into its content. Only an
// element of text alone whose end tag is required (a script, a style) reads on to its own end tag.
//
// A start tag before which an element ends without its end tag (a second "LI" in an item, a "TD" in a cell, a block
// in a paragraph) ends the inline elements open inside that element the same way (a "B" left open in the item, an
// "I" in the paragraph), when only inline elements, and elements that end there too, stand between. An element whose
// start tag the parser put in (an implied paragraph around inline content) ends none that way: a font wrapped
// around a page's paragraphs holds them. Nor is an inline element ended by a tag its content can hold when its own
// end tag closes it later in the same block, every block opened after its start tag closed again before that end tag:
// a link written around a heading in a paragraph holds the heading. One whose end tag stands in a block it would hold
// still open there (a paragraph begun in a link, an item or a cell begun in a bold text) ends before the block, and
// the end tag is stray where it stands, so the text after it stays in that block.
//
// Every document is matched in bounded time: elements nest at most MaxDepth deep, and a document's match may try
// at most StepBudget(tokens) entry points. Past either bound, elements fail where they stand and the exception
// handlers pass over the tokens that are left, so a hostile document still ends as a best-effort model.
#pragma once

#include "controls/LMDExtParser.h"
#include "controls/LMDListObjects.h"
#include "platform/rtl/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TLMDDeductionTree;
class TLMDElementEntry;
class TLMDEntryPoint;
class TLMDRule;
class TLMDBaseRule;
struct TLMDFirstSet;

enum TLMDDefinitionType { dtTYPE, dtENTITY, dtELEMENT };
enum TLMDDataModelElement : uint8_t { deENTRY, deDataModel, deOperation };
enum TLMDIteratorType : uint8_t { iONCE, iONE, iZero_or_One, iZero_or_More, iOne_or_More };

// ---- content models ------------------------------------------------------------------------------------------------

class TLMDDataModeBase : public vcl::TObject {
    VCL_CLASS(TLMDDataModeBase, vcl::TObject)
public:
    TLMDDataModeBase(TLMDDataModelElement AKind, TLMDIteratorType AIterator) : Kind(AKind), Iterator(AIterator) {}
    TLMDDataModelElement Kind;
    TLMDIteratorType Iterator;
};

// The name of a type, entity or element.
class TLMDDataModelEntry : public TLMDDataModeBase {
    VCL_CLASS(TLMDDataModelEntry, TLMDDataModeBase)
public:
    TLMDDataModelEntry(const std::string& AName, TLMDIteratorType AIterator)
        : TLMDDataModeBase(deENTRY, AIterator), Name(AName) {}
    std::string Name;
};

// Starts the next alternative.
class TLMDDataModelOperation : public TLMDDataModeBase {
    VCL_CLASS(TLMDDataModelOperation, TLMDDataModeBase)
public:
    TLMDDataModelOperation() : TLMDDataModeBase(deOperation, iONCE) {}
};

class TLMDDataModel : public TLMDDataModeBase {
    VCL_CLASS(TLMDDataModel, TLMDDataModeBase)
public:
    TLMDDataModel() : TLMDDataModeBase(deDataModel, iONCE) {}
    TLMDDataModel* Add(const std::string& Name, TLMDIteratorType AIterator);
    // Takes ownership of the nested model.
    TLMDDataModel* Add(TLMDDataModel* Model);
    TLMDDataModel* Add_OR();
    int Count() const { return static_cast<int>(items_.size()); }
    TLMDDataModeBase* GetItem(int Index) const;
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TLMDDataModeBase>> items_;
};

// ---- definitions ----------------------------------------------------------------------------------------------------

class TLMDDTDBaseDefinition : public vcl::TObject {
    VCL_CLASS(TLMDDTDBaseDefinition, vcl::TObject)
public:
    TLMDDTDBaseDefinition(TLMDDefinitionType AKind, const std::string& AName) : Kind(AKind), Name(AName) {}
    TLMDDefinitionType Kind;
    std::string Name;
};

class TLMDDTDTypeDefiniton : public TLMDDTDBaseDefinition {
    VCL_CLASS(TLMDDTDTypeDefiniton, TLMDDTDBaseDefinition)
public:
    TLMDDTDTypeDefiniton(const std::string& AName, TLMDParseFunc ATest, TLMDParseAction AAction)
        : TLMDDTDBaseDefinition(dtTYPE, AName), Action(std::move(AAction)), Test(std::move(ATest)) {}
    TLMDParseAction Action;
    TLMDParseFunc Test;
};

class TLMDDTDEntityDefiniton : public TLMDDTDBaseDefinition {
    VCL_CLASS(TLMDDTDEntityDefiniton, TLMDDTDBaseDefinition)
public:
    TLMDDTDEntityDefiniton(const std::string& AName, TLMDDataModel* AModel)
        : TLMDDTDBaseDefinition(dtENTITY, AName), Model(AModel) {}
    std::unique_ptr<TLMDDataModel> Model;
};

class TLMDDTDElementDefiniton : public TLMDDTDBaseDefinition {
    VCL_CLASS(TLMDDTDElementDefiniton, TLMDDTDBaseDefinition)
public:
    TLMDDTDElementDefiniton(const std::string& AName, bool AStartRequired, bool AEndRequired,
                            rtl::TStringList* AEndTags, TLMDDataModel* AModel, rtl::TStringList* AExclusions,
                            TLMDParseAction AAction, TLMDParseAction AExceptionHandler)
        : TLMDDTDBaseDefinition(dtELEMENT, AName), StartRequired(AStartRequired), EndRequired(AEndRequired),
          Model(AModel), Exclusions(AExclusions), Action(std::move(AAction)),
          ExceptionHandler(std::move(AExceptionHandler)), EndTags(AEndTags) {}
    bool StartRequired, EndRequired;
    // An inline element: a start tag before which an enclosing element ends ends it too (see the top of this file).
    bool Inline = false;
    std::unique_ptr<TLMDDataModel> Model; // none: the element is empty
    std::unique_ptr<rtl::TStringList> Exclusions;
    TLMDParseAction Action, ExceptionHandler;
    // The tags before which the content ends; an empty line stands for any text.
    std::unique_ptr<rtl::TStringList> EndTags;
};

// The definitions in the order they were added; it owns them and the models and lists handed to it.
class TLMDDTDDefinition : public vcl::TObject {
    VCL_CLASS(TLMDDTDDefinition, vcl::TObject)
public:
    TLMDDTDDefinition() = default;
    void DTD_TYPE(const std::string& Name, TLMDParseFunc Test, TLMDParseAction Action);
    void DTD_ENTITY(const std::string& Name, TLMDDataModel* Model);
    void DTD_ELEMENT(const std::string& Name, bool StartRequired, bool EndRequired, rtl::TStringList* EndTags,
                     TLMDDataModel* Model, rtl::TStringList* Exclusions, TLMDParseAction Action,
                     TLMDParseAction ExceptionHandler);
    // The same with one excluded element.
    void DTD_ELEMENT(const std::string& Name, bool StartRequired, bool EndRequired, rtl::TStringList* EndTags,
                     TLMDDataModel* Model, const std::string& Exclusion, TLMDParseAction Action,
                     TLMDParseAction ExceptionHandler);
    int Count() const { return static_cast<int>(items_.size()); }
    TLMDDTDBaseDefinition* GetItem(int Index) const { return items_[static_cast<size_t>(Index)].get(); }
    void Clear() {
        items_.clear();
        ++version_;
    }
    // Changes whenever a definition is added or the definitions are cleared.
    int Version() const { return version_; }

private:
    std::vector<std::unique_ptr<TLMDDTDBaseDefinition>> items_;
    int version_ = 0;
};

// ---- the document type ---------------------------------------------------------------------------------------------

class TLMDDTD : public vcl::TObject {
    VCL_CLASS(TLMDDTD, vcl::TObject)
public:
    // Elements nested deeper than this fail where they stand.
    static constexpr int MaxDepth = 128;
    // Entry points that one document's match may try.
    static int64_t StepBudget(int Tokens) { return 200000 + int64_t{400} * Tokens; }

    explicit TLMDDTD(TLMDExtParser* AParser);
    ~TLMDDTD() override;

    // Matches the parser's band against the entry point of that name, the container current at the start; the
    // container the actions leave current is handed back. False for an unknown name or a document that does not
    // match. The entry table is made from the definitions at the first Check and again after they changed.
    bool Check(const std::string& Name, TLMDParsedTextList*& Container);
    void BuildEntryTable();
    void ClearEntryTable();
    // The first entry point of that name (without case), or nullptr.
    TLMDEntryPoint* FindEntry(std::string_view Name) const;
    // A rule for the model (nullptr for none); names without an entry point are left out.
    TLMDRule* BuildRule(const TLMDDataModel* Model) const;
    // The entry points of the names (nullptr for no list); names without one are left out.
    std::vector<TLMDEntryPoint*>* BuildExclusion(const rtl::TStringList* Names) const;

    // The tag names the engine compares at every step, numbered with the entry table: the entry points' names
    // first, then their end tags ("/" + the name) and the names of the elements' end-tag lists, all in upper case.
    // -1 for a name outside the table.
    int TagIdOf(std::string_view Name) const;
    // The numbers of the current token when it is a tag: Full of its whole name, Bare of its name without the "/"
    // of an end tag; -1 for a name outside the table, and both -1 when it is no tag. A tag's name is read once per
    // match (the numbers are kept with the token), so actions must not rename tags while a match runs.
    struct TagIds {
        int Full = -1, Bare = -1;
        bool End = false;
    };
    const TagIds& CurrentTag() {
        // (Asked at nearly every step of a match: the numbers kept with the token are read here.)
        TLMDToken* token = parser_->Token();
        if (!token || token->TokenType != ttTAG) return noTag_;
        auto* tag = static_cast<TLMDTagToken*>(token);
        if (tag->NameStamp != stamp_ || stamp_ == 0) NumberTag(tag);
        current_.Full = tag->NameFull;
        current_.Bare = tag->NameBare;
        current_.End = tag->NameEnd;
        return current_;
    }
    // The entry points of the table whose name has the number Id, in table order; nullptr for none, and when the
    // table changed since BuildEntryTable (the caller then looks through the table itself).
    const std::vector<TLMDEntryPoint*>* EntriesNamed(int Id, bool& Known) const;

    TLMDDTDDefinition* Definitions() const { return definitions_.get(); }
    TLMDListObjects* EntryTable() const { return entryTable_.get(); }
    TLMDDeductionTree* Root() const { return root_.get(); }
    TLMDExtParser* Parser() const { return parser_; }

    // Whether the current token only lays out the document (see the top of this file); unset: every token counts.
    TLMDParseFunc IsLayout;
    // The content of the element is read, on its node, from EnterContent to LeaveContent; Start: its start tag
    // (nullptr when it was left out).
    void EnterContent(TLMDElementEntry* Element, TLMDDeductionTree* Node, const TLMDTagToken* Start);
    void LeaveContent();
    // The current token ends the element (whose content is being read when Open, else just read) where it stands:
    // it is the end tag of an element whose content is being read, or a start tag before which an enclosing element
    // ends and the element is inline (see the top of this file). EndFollows, for an element just read: its start
    // tag's mark (an open element's is kept with its content).
    bool AtEndOfOpenElement(const TLMDElementEntry* Element, bool Open, bool EndFollows = false);
    // The current token is a start tag that ends the innermost element whose content is being read, an inline one:
    // no element of its content starts there, though the content could hold it (a "P" in an "I" in a paragraph).
    // (Asked at every element tried: the innermost element is looked at first.)
    bool EndsInnermostContent() { return !open_.empty() && open_.back().Inline && StartTagEndsInnermost(); }
    // Moves past the tokens that only lay out the document where the element being read admits no text (see the top
    // of this file).
    void PassLayout() {
        if (passLayout_) PassLayoutTokens();
    }

    // The bounds of the current match (see the top of this file).
    bool Exhausted() const { return Steps >= StepLimit; }
    int64_t Steps = 0, StepLimit = 0;
    int Depth = 0;
    // True when the current match ran into one of its bounds.
    bool Bounded = false;

private:
    // What each entry point and rule can begin with (see TLMDFirstSet).
    void ComputeFirstSets();
    const TLMDFirstSet& EntryFirst(TLMDEntryPoint* Entry);
    void RuleFirst(TLMDBaseRule* Rule);

    friend class TLMDElementEntry;
    // Numbers the name (upper case) when it is not numbered yet.
    int AddTagId(const std::string& Upper);
    // Whether a match of the rule can take a token of a type (an element) of that kind without an element around it.
    static bool Reaches(const TLMDBaseRule* Rule, TLMDDefinitionType Kind,
                        std::vector<const TLMDEntryPoint*>& Entities);
    void PassLayoutTokens();

    // The tag names' numbers and the entry points by number, made with the table: looked up at every tag the engine
    // passes.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> tagIds_;
    std::vector<std::vector<TLMDEntryPoint*>> byId_;
    std::vector<int> bareOf_;   // by number: the number of the name without the "/" of an end tag
    std::vector<int> openById_; // by number: how many elements of that name have their content being read
    std::vector<char> ending_;  // by number: a tag of some element's end-tag list
    std::vector<const TLMDElementEntry*> elementById_; // by number: the element of that name, or nullptr
    // Marks each start tag of an inline element in the band that its own end tag closes later in the same block
    // (EndFollows): every block opened after it is closed again before that end tag, so holding them the element
    // ends where it is written.
    void MarkEndsThatFollow();
    struct MarkOpen {
        const TLMDElementEntry* Element;
        TLMDTagToken* Start; // an inline element's start tag, nullptr when it can be marked no more
    };
    std::vector<MarkOpen> markOpen_;             // MarkEndsThatFollow's open elements, innermost last
    std::vector<int> markBlocks_;                // the places of the blocks among them
    std::vector<std::vector<int>> markOpenById_; // by number: the places of the open elements of that name
    int byNameCount_ = -1;                       // the table's count when byId_ was made
    int builtVersion_ = -1;                      // the definitions' version the table was made from
    // Marks the tags numbered by the current match (and table); a new one is taken for every match.
    uint32_t stamp_ = 0;
    void NewStamp();
    // Numbers the tag's name for the current match.
    void NumberTag(TLMDTagToken* Tag);
    const TagIds noTag_;
    std::string upperScratch_;
    TagIds current_;
    // The elements whose content is being read, innermost last, with their nodes.
    struct OpenContent {
        TLMDElementEntry* Element;
        TLMDDeductionTree* Node;
        bool Written;    // its start tag stands in the document (not left out, nor put in by the parser)
        bool EndFollows; // its start tag's mark (see MarkEndsThatFollow)
        bool Inline;     // the element is inline and does not read to its own end tag
    };
    bool StartTagEndsInnermost();
    std::vector<OpenContent> open_;
    // IsLayout is set and the innermost element (or, outside every element, the document) admits no text.
    bool passLayout_ = false;
    void SetPassLayout();
    TLMDExtParser* parser_;
    std::unique_ptr<TLMDDTDDefinition> definitions_;
    std::unique_ptr<TLMDListObjects> entryTable_;
    std::unique_ptr<TLMDDeductionTree> root_;
};
