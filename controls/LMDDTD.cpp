// Content models, definitions and the document type's Check (see LMDDTD.h).
#include "controls/LMDDTD.h"

#include "controls/LMDDTDEntry.h"
#include "controls/LMDDeductionTree.h"
#include "controls/LMDRule.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// ---- TLMDDataModel -------------------------------------------------------------------------------------------------

TLMDDataModel* TLMDDataModel::Add(const std::string& Name, TLMDIteratorType AIterator) {
    // Returns the model itself, as the other adding methods do, so that a whole content model can
    // be written as one chain of calls.
    items_.push_back(std::make_unique<TLMDDataModelEntry>(Name, AIterator));
    return this;
}

TLMDDataModel* TLMDDataModel::Add(TLMDDataModel* Model) {
    // The list takes ownership of the nested model, so it must come from new and must not be added
    // to a second model.
    items_.emplace_back(Model);
    return this;
}

TLMDDataModel* TLMDDataModel::Add_OR() {
    // Stored as an item of its own between its neighbours: A, this mark and B are read by
    // BuildRule as two alternatives, A or B.
    items_.push_back(std::make_unique<TLMDDataModelOperation>());
    return this;
}

TLMDDataModeBase* TLMDDataModel::GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return items_[static_cast<size_t>(Index)].get();
}

// ---- TLMDDTDDefinition ---------------------------------------------------------------------------------------------

void TLMDDTDDefinition::DTD_TYPE(const std::string& Name, TLMDParseFunc Test, TLMDParseAction Action) {
    // Counting up in each of the defining methods is what makes the next Check build the entry
    // table again.
    ++version_;
    items_.push_back(std::make_unique<TLMDDTDTypeDefiniton>(Name, std::move(Test), std::move(Action)));
}

void TLMDDTDDefinition::DTD_ENTITY(const std::string& Name, TLMDDataModel* Model) {
    ++version_;
    items_.push_back(std::make_unique<TLMDDTDEntityDefiniton>(Name, Model));
}

void TLMDDTDDefinition::DTD_ELEMENT(const std::string& Name, bool StartRequired, bool EndRequired,
                                    rtl::TStringList* EndTags, TLMDDataModel* Model, rtl::TStringList* Exclusions,
                                    TLMDParseAction Action, TLMDParseAction ExceptionHandler) {
    ++version_;
    // The model and both lists are held by the definition from here on, so the caller must not
    // free them or share them between definitions.
    items_.push_back(std::make_unique<TLMDDTDElementDefiniton>(
        Name, StartRequired, EndRequired, EndTags, Model, Exclusions, std::move(Action), std::move(ExceptionHandler)));
}

void TLMDDTDDefinition::DTD_ELEMENT(const std::string& Name, bool StartRequired, bool EndRequired,
                                    rtl::TStringList* EndTags, TLMDDataModel* Model, const std::string& Exclusion,
                                    TLMDParseAction Action, TLMDParseAction ExceptionHandler) {
    auto* list = new rtl::TStringList;
    list->Add(Exclusion);
    // Forwards to the overload with a list, which takes over the new list and raises the version,
    // so the version goes up once.
    DTD_ELEMENT(Name, StartRequired, EndRequired, EndTags, Model, list, std::move(Action), std::move(ExceptionHandler));
}

// ---- TLMDDTD -------------------------------------------------------------------------------------------------------

TLMDDTD::TLMDDTD(TLMDExtParser* AParser)
    : parser_(AParser), definitions_(std::make_unique<TLMDDTDDefinition>()),
      entryTable_(std::make_unique<TLMDListObjects>()), root_(std::make_unique<TLMDDeductionTree>(nullptr)) {}

TLMDDTD::~TLMDDTD() {
    // The work record refers to entry points: it goes first.
    root_.reset();
    entryTable_.reset();
}

void TLMDDTD::ClearEntryTable() {
    // Together with byNameCount_ below, -1 marks the table as not built: a count cannot be -1, so
    // EntriesNamed answers that it does not know until the numbering is done.
    builtVersion_ = -1;
    // The work record points at entry points and therefore has to be emptied before the table is.
    root_->Clear();
    tagIds_.clear();
    byId_.clear();
    bareOf_.clear();
    openById_.clear();
    // NewStamp skips 0, so this value stands for no match at all.
    stamp_ = 0;
    byNameCount_ = -1;
    entryTable_->Clear();
}

const std::vector<TLMDEntryPoint*>* TLMDDTD::EntriesNamed(int Id, bool& Known) const {
    // Entries added after the numbering make the counts differ, and the index may then lack a
    // name. A null result means that no entry has the name only when Known is true; otherwise the
    // caller has to search by name.
    Known = byNameCount_ == entryTable_->Count();
    if (!Known || Id < 0 || static_cast<size_t>(Id) >= byId_.size() || byId_[static_cast<size_t>(Id)].empty())
        return nullptr;
    return &byId_[static_cast<size_t>(Id)];
}

// The comparison is exact, and the names are stored in upper case, so the caller has to pass upper
// case too.
int TLMDDTD::TagIdOf(std::string_view Name) const {
    auto it = tagIds_.find(Name);
    return it == tagIds_.end() ? -1 : it->second;
}

int TLMDDTD::AddTagId(const std::string& Upper) {
    // The new id is the next free index of byId_, so the name map, byId_ and bareOf_ must grow
    // together. A name that is already there keeps its id and adds nothing.
    auto [it, added] = tagIds_.emplace(Upper, static_cast<int>(byId_.size()));
    if (added) {
        byId_.emplace_back();
        // An end tag's name without its "/" (entry names are numbered first, so theirs is known by now).
        bareOf_.push_back(!Upper.empty() && Upper[0] == '/' ? TagIdOf(std::string_view(Upper).substr(1)) : it->second);
    }
    return it->second;
}

void TLMDDTD::NewStamp() {
    // Stamps are shared by every document type, so a token never carries a stamp of another one's match.
    static uint32_t last = 0;
    // After an overflow the counter steps over 0, the value of a cleared table.
    if (++last == 0) ++last;
    stamp_ = last;
}

void TLMDDTD::NumberTag(TLMDTagToken* Tag) {
    // A member serves as working space, so that its memory is used again from tag to tag. Only the
    // letters a to z are changed.
    upperScratch_ = Tag->Text;
    for (char& c : upperScratch_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    Tag->NameEnd = !upperScratch_.empty() && upperScratch_[0] == '/';
    // For the tag "/p" this is the id of "/P", and NameBare becomes the id of "P". A name outside
    // the table gives -1 for both.
    Tag->NameFull = TagIdOf(upperScratch_);
    // Every entry point's end tag is numbered: an end tag outside the table names no entry point.
    Tag->NameBare = Tag->NameFull < 0 ? -1 : bareOf_[static_cast<size_t>(Tag->NameFull)];
    // Marks the numbers as belonging to the current match; MarkEndsThatFollow numbers a tag again
    // when its stamp differs.
    Tag->NameStamp = stamp_;
}

void TLMDDTD::BuildEntryTable() {
    // Also resets builtVersion_, which is set again only in the last line. A build broken off by
    // an exception is therefore repeated by the next Check.
    ClearEntryTable();
    const int n = definitions_->Count();
    // The entry points are made first and their rules in a second pass, because a content model
    // may name a definition that comes later, or its own.
    for (int i = 0; i < n; ++i) {
        TLMDDTDBaseDefinition* def = definitions_->GetItem(i);
        TLMDEntryPoint* entry = nullptr;
        switch (def->Kind) {
        case dtTYPE: {
            auto* t = static_cast<TLMDDTDTypeDefiniton*>(def);
            entry = new TLMDTypeEntry(this, t->Name, t->Test, t->Action);
            break;
        }
        case dtENTITY: entry = new TLMDEntityEntry(this, def->Name); break;
        case dtELEMENT: {
            auto* e = static_cast<TLMDDTDElementDefiniton*>(def);
            auto* element = new TLMDElementEntry(this, e->Name, e->StartRequired, e->EndRequired, e->EndTags.get(),
                                                 e->Action, e->ExceptionHandler);
            element->Inline = e->Inline;
            entry = element;
            break;
        }
        }
        // One entry per definition, in the same order: the passes below rely on index i meaning
        // the same thing in both lists.
        entryTable_->Add(entry);
    }
    for (int i = 0; i < n; ++i) {
        TLMDDTDBaseDefinition* def = definitions_->GetItem(i);
        if (def->Kind == dtENTITY) {
            // A definition without a model gives no rule, hence the test before the name is set.
            TLMDRule* rule = BuildRule(static_cast<TLMDDTDEntityDefiniton*>(def)->Model.get());
            if (rule) rule->Name = def->Name;
            static_cast<TLMDEntityEntry*>(entryTable_->GetItems(i))->SetRule(rule);
        } else if (def->Kind == dtELEMENT) {
            auto* e = static_cast<TLMDDTDElementDefiniton*>(def);
            auto* entry = static_cast<TLMDElementEntry*>(entryTable_->GetItems(i));
            TLMDRule* rule = BuildRule(e->Model.get());
            if (rule) rule->Name = def->Name;
            entry->SetRule(rule);
            entry->Exclusions.reset(BuildExclusion(e->Exclusions.get()));
        }
    }
    // Needs the rules of all entities in place, as Reaches looks through them.
    for (int i = 0; i < n; ++i)
        if (definitions_->GetItem(i)->Kind == dtELEMENT) {
            auto* entry = static_cast<TLMDElementEntry*>(entryTable_->GetItems(i));
            std::vector<const TLMDEntryPoint*> entities;
            entry->AdmitsText = Reaches(entry->Rule, dtTYPE, entities);
            // The list remembers the entities already visited. Left filled, it would make the
            // second search pass over entities that it has not looked into for elements.
            entities.clear();
            // Holds for an element that must be closed and whose content can reach no other
            // element, for example one whose model names just a text type.
            entry->ReadsToOwnEnd = entry->EndRequired && entry->Rule && !Reaches(entry->Rule, dtELEMENT, entities);
        }
    // Entry names are numbered in a pass of their own before the end tags, since AddTagId looks up
    // the bare name when it adds one with a slash. Entries that share a name share the id and stay
    // in table order.
    for (int i = 0; i < entryTable_->Count(); ++i) {
        auto* entry = static_cast<TLMDEntryPoint*>(entryTable_->GetItems(i));
        entry->TagId = AddTagId(rtl::UpperCase(entry->Name));
        byId_[static_cast<size_t>(entry->TagId)].push_back(entry);
    }
    for (int i = 0; i < entryTable_->Count(); ++i) {
        auto* entry = static_cast<TLMDEntryPoint*>(entryTable_->GetItems(i));
        const int endId = AddTagId("/" + rtl::UpperCase(entry->Name));
        if (entry->Kind == dtELEMENT) static_cast<TLMDElementEntry*>(entry)->NumberEndTags(endId);
    }
    // From here on EntriesNamed and the fast tests for end tags trust the numbers.
    byNameCount_ = entryTable_->Count();
    // The arrays indexed by id get their size after the last AddTagId, so that they cover the end
    // tags as well.
    openById_.assign(byId_.size(), 0);
    ending_.assign(byId_.size(), 0);
    elementById_.assign(byId_.size(), nullptr);
    markOpenById_.assign(byId_.size(), {});
    for (int i = 0; i < entryTable_->Count(); ++i) {
        auto* entry = static_cast<TLMDEntryPoint*>(entryTable_->GetItems(i));
        if (entry->Kind != dtELEMENT) continue;
        // The first element of a name is kept, which agrees with FindEntry.
        if (!elementById_[static_cast<size_t>(entry->TagId)])
            elementById_[static_cast<size_t>(entry->TagId)] = static_cast<TLMDElementEntry*>(entry);
        // Notes for each tag whether some element ends at it, so that AtEndOfOpenElement can
        // dismiss other start tags without walking through the open elements.
        for (size_t id = 0; id < ending_.size(); ++id)
            if (static_cast<TLMDElementEntry*>(entry)->EndsAt(static_cast<int>(id))) ending_[id] = 1;
    }
    // Comes after the numbering, because the first sets hold tag ids.
    ComputeFirstSets();
    builtVersion_ = definitions_->Version();
}

// Searches depth first for an entry of the wanted kind. The caller passes an empty list, which
// gathers the entities on the way.
bool TLMDDTD::Reaches(const TLMDBaseRule* Rule, TLMDDefinitionType Kind, std::vector<const TLMDEntryPoint*>& Entities) {
    if (!Rule) return false;
    if (Rule->Type == rtATOM) {
        const TLMDEntryPoint* entry = static_cast<const TLMDAtomRule*>(Rule)->Entry;
        if (entry->Kind == Kind) return true;
        // an element's content is its own; an entity is looked into once
        if (entry->Kind != dtENTITY || std::find(Entities.begin(), Entities.end(), entry) != Entities.end())
            return false;
        // Noted before the descent, so that an entity containing itself, directly or through
        // others, does not recurse without end.
        Entities.push_back(entry);
        return Reaches(static_cast<const TLMDEntityEntry*>(entry)->Rule, Kind, Entities);
    }
    const auto* rule = static_cast<const TLMDRule*>(Rule);
    for (int i = 0; i < rule->Count(); ++i) {
        const TLMDRuleList* list = rule->GetItem(i);
        for (int j = 0; j < list->Count(); ++j)
            if (Reaches(list->GetItem(j), Kind, Entities)) return true;
    }
    return false;
}

// Puts the element on the stack of open contents, innermost last, and must be matched by
// LeaveContent. Without a start tag, or with an implied one, the element does not count as written
// in the document.
void TLMDDTD::EnterContent(TLMDElementEntry* Element, TLMDDeductionTree* Node, const TLMDTagToken* Start) {
    open_.push_back({Element, Node, Start && !Start->Implied, Start && Start->EndFollows,
                     Element->Inline && !Element->ReadsToOwnEnd});
    // An element without a number in this build is not counted; LeaveContent makes the same test,
    // which keeps the counts balanced.
    if (Element->TagId >= 0 && static_cast<size_t>(Element->TagId) < openById_.size())
        ++openById_[static_cast<size_t>(Element->TagId)];
    SetPassLayout();
}

// Undoes the last EnterContent and so needs at least one open element. The layout flag is renewed
// because another element, or none, is now innermost.
void TLMDDTD::LeaveContent() {
    const TLMDElementEntry* element = open_.back().Element;
    if (element->TagId >= 0 && static_cast<size_t>(element->TagId) < openById_.size())
        --openById_[static_cast<size_t>(element->TagId)];
    open_.pop_back();
    SetPassLayout();
}

bool TLMDDTD::AtEndOfOpenElement(const TLMDElementEntry* Element, bool Open, bool EndFollows) {
    const TagIds& ids = CurrentTag();
    const bool numbered = byNameCount_ == entryTable_->Count();
    // An end tag counts when an element of its name is open at any depth, which the counter tells
    // without a search. An unknown name has the bare id -1 and ends nothing.
    if (ids.End && numbered)
        return ids.Bare >= 0 && static_cast<size_t>(ids.Bare) < openById_.size() &&
               openById_[static_cast<size_t>(ids.Bare)] > 0;
    if (!numbered) {
        // a table someone added to since it was numbered: the names of the end tags are compared
        for (const OpenContent& content : open_)
            if (parser_->Tag(content.Element->EndTagName)) return true;
        return false;
    }
    // A start tag: the elements around the inline element are looked at from the innermost out, past inline ones
    // and those the parser put in, for one written in the document that ends before the tag.
    if (!Element->Inline || ids.Full < 0 || static_cast<size_t>(ids.Full) >= ending_.size() ||
        !ending_[static_cast<size_t>(ids.Full)])
        return false;
    size_t i = open_.size();
    // With Open set, Element may already be on the stack; it is then stepped over, and its own
    // record tells whether its end tag follows. Otherwise the value passed in is used.
    if (Open && i > 0 && open_.back().Element == Element) {
        --i;
        EndFollows = open_.back().EndFollows;
    }
    // Closed later by its own end tag, it holds what its content can hold.
    if (EndFollows && Element->Rule && (Element->Rule->First.Any || Element->Rule->First.Tags.Has(ids.Full)))
        return false;
    // With a written P around an inline B, a tag at which P ends gives true. An element that ends
    // there but was put in by the parser is passed over, and a block that does not end there stops
    // the search with false.
    while (i-- > 0) {
        const OpenContent& content = open_[i];
        if (content.Element->EndsAt(ids.Full)) {
            if (content.Written) return true;
        } else if (!content.Element->Inline) {
            return false;
        }
    }
    return false;
}

void TLMDDTD::MarkEndsThatFollow() {
    // The elements open at each tag as far as the tags tell, innermost last: the blocks (the elements with content
    // that are not inline) and the inline elements with their start tags. A block's start tag first closes the
    // blocks above the innermost inline element that end before it; an end tag closes the innermost element of its
    // name and all open above it. An inline element's end tag that meets a block opened since its start tag, still
    // open, is stray there: the inline elements of its name below are left unmarked (holding the block, one would
    // end at that tag).
    markOpen_.clear();
    markBlocks_.clear();
    // Only the inner lists are emptied; the outer one keeps its size, one list per tag id.
    for (std::vector<int>& at : markOpenById_) at.clear();
    // Indexes are added in rising order, so the topmost element is the last in the list of its
    // name and, if it is a block, in markBlocks_. It is removed from markOpen_ last, because top
    // refers to it.
    const auto close = [this] {
        const MarkOpen& top = markOpen_.back();
        markOpenById_[static_cast<size_t>(top.Element->TagId)].pop_back();
        if (!top.Element->Inline) markBlocks_.pop_back();
        markOpen_.pop_back();
    };
    const TLMDTokenBand* band = parser_->Band();
    for (int i = 0; i < band->Count(); ++i) {
        TLMDToken* token = band->GetItem(i);
        if (!token || token->TokenType != ttTAG) continue;
        auto* tag = static_cast<TLMDTagToken*>(token);
        // Tokens can carry the mark of an earlier match, so it is taken back before the new one is
        // worked out.
        tag->EndFollows = false;
        if (tag->NameStamp != stamp_) NumberTag(tag);
        // The bare id brings an end tag to the same element as its start tag.
        const int id = tag->NameEnd ? tag->NameBare : tag->NameFull;
        if (id < 0 || static_cast<size_t>(id) >= elementById_.size()) continue;
        const TLMDElementEntry* element = elementById_[static_cast<size_t>(id)];
        // An element without a content rule holds nothing and is not kept as open.
        if (!element || !element->Rule) continue;
        std::vector<int>& named = markOpenById_[static_cast<size_t>(id)];
        if (!tag->NameEnd) {
            // With a P open that ends at P, the next P closes it first. If an inline B lies on
            // top, the loop stops there and the outer P stays open.
            if (!element->Inline)
                while (!markOpen_.empty() && !markOpen_.back().Element->Inline && markOpen_.back().Element->EndsAt(id))
                    close();
            const int at = static_cast<int>(markOpen_.size());
            named.push_back(at);
            if (!element->Inline) markBlocks_.push_back(at);
            // The start tag is kept for inline elements only, so blocks do not get the mark
            // further down.
            markOpen_.push_back({element, element->Inline ? tag : nullptr});
            continue;
        }
        if (named.empty()) continue;
        const int at = named.back();
        // With B at index 0 and a block at 1, an end tag for B finds 1 > 0 and takes the start tag
        // away from the B entry, so a later end tag cannot mark it.
        if (element->Inline && !markBlocks_.empty() && markBlocks_.back() > at) {
            // May stop at the first entry without a start tag: those below it in the list lost
            // theirs in the same earlier pass.
            for (auto k = named.rbegin(); k != named.rend() && markOpen_[static_cast<size_t>(*k)].Start; ++k)
                markOpen_[static_cast<size_t>(*k)].Start = nullptr;
            continue;
        }
        // Closing runs down to and including index at: with at = 1 and four elements open, three
        // are closed.
        if (TLMDTagToken* start = markOpen_[static_cast<size_t>(at)].Start) start->EndFollows = true;
        while (static_cast<int>(markOpen_.size()) > at) close();
    }
}

// Looks at open_.back(), so an element must be open when this is called.
bool TLMDDTD::StartTagEndsInnermost() {
    const TagIds& ids = CurrentTag();
    if (ids.End || ids.Full < 0) return false;
    return AtEndOfOpenElement(open_.back().Element, true);
}

// Kept as a flag and renewed whenever the open elements change. It holds when a layout test is set
// and the innermost element admits no text, or when nothing is open.
void TLMDDTD::SetPassLayout() {
    passLayout_ = IsLayout && (open_.empty() || !open_.back().Element->AdmitsText);
}

// Moves on to the next token that matters to the match: text that is not layout, or a tag with a
// number in the table. It also stops at the end of the tokens.
void TLMDDTD::PassLayoutTokens() {
    while (parser_->ValidToken()) {
        if (parser_->TokenIsText()) {
            if (!IsLayout()) return;
            parser_->NextToken();
        } else if (CurrentTag().Full >= 0) {
            return;
        } else if (open_.empty()) {
            parser_->NextToken();
        } else {
            const OpenContent& content = open_.back();
            const int pos = parser_->GetPos();
            const TLMDToken* token = parser_->Token();
            content.Element->Exception(content.Node, esData);
            // If the handler moved neither the position nor the token, the step is made here;
            // otherwise the loop would meet the same token forever.
            if (parser_->GetPos() == pos && parser_->Token() == token) parser_->NextToken();
        }
    }
}

// Goes through the table itself, so it also finds entries added after the numbering. Case is
// ignored, and of several entries with the same name the first one wins.
TLMDEntryPoint* TLMDDTD::FindEntry(std::string_view Name) const {
    for (int i = 0; i < entryTable_->Count(); ++i) {
        auto* entry = static_cast<TLMDEntryPoint*>(entryTable_->GetItems(i));
        if (rtl::SameText(entry->Name, Name)) return entry;
    }
    return nullptr;
}

// Turns a content model into a rule, item by item and nested models by recursion. The caller owns
// the result.
TLMDRule* TLMDDTD::BuildRule(const TLMDDataModel* Model) const {
    if (!Model) return nullptr;
    auto rule = std::make_unique<TLMDRule>();
    rule->Iterator = Model->Iterator;
    for (int i = 0; i < Model->Count(); ++i) {
        TLMDDataModeBase* item = Model->GetItem(i);
        switch (item->Kind) {
        case deENTRY:
            // A name without an entry is left out of the rule, without an error.
            if (TLMDEntryPoint* entry = FindEntry(static_cast<TLMDDataModelEntry*>(item)->Name))
                rule->Add(entry, item->Iterator);
            break;
        case deDataModel: {
            TLMDRule* nested = BuildRule(static_cast<TLMDDataModel*>(item));
            nested->Iterator = item->Iterator;
            rule->Add(nested);
            break;
        }
        case deOperation: rule->Add_OR(); break;
        }
    }
    return rule.release();
}

// Computes what an entry can begin with once and stores it. FirstState is 1 while the work is
// under way and 2 when it is done.
const TLMDFirstSet& TLMDDTD::EntryFirst(TLMDEntryPoint* Entry) {
    static const TLMDFirstSet unknown{true, true, {}, {}};
    if (Entry->FirstState == 2) return Entry->First;
    if (Entry->FirstState == 1) return unknown; // a definition that reaches itself: nothing can be told
    // Set before the descent, so that meeting the same entry again inside it is noticed above.
    Entry->FirstState = 1;
    TLMDFirstSet f;
    switch (Entry->Kind) {
    case dtTYPE: f.Types.push_back(Entry); break;
    case dtELEMENT: {
        auto* element = static_cast<TLMDElementEntry*>(Entry);
        // A required start tag is the one thing that can begin the element. If it may be left out,
        // the element can begin with something else, so nothing is ruled out.
        if (element->StartRequired)
            f.Tags.Add(element->TagId);
        else
            f.Any = true;
        break;
    }
    case dtENTITY: {
        auto* entity = static_cast<TLMDEntityEntry*>(Entry);
        if (!entity->Rule) {
            f.Empty = true;
        } else {
            // RuleFirst has to fill the rule before CheckFirst is asked; the same order is kept
            // for the items in RuleFirst.
            RuleFirst(entity->Rule);
            f = entity->Rule->CheckFirst();
        }
        break;
    }
    }
    Entry->First = std::move(f);
    Entry->FirstState = 2;
    return Entry->First;
}

// Works out the first set for a rule and for each of its alternatives, and ties the rule to this
// document type on the way.
void TLMDDTD::RuleFirst(TLMDBaseRule* Rule) {
    Rule->DTD = this;
    if (Rule->Type == rtATOM) {
        Rule->First = EntryFirst(static_cast<TLMDAtomRule*>(Rule)->Entry);
        return;
    }
    auto* rule = static_cast<TLMDRule*>(Rule);
    TLMDFirstSet all;
    rule->AlternativeFirst.clear();
    for (int i = 0; i < rule->Count(); ++i) {
        TLMDRuleList* list = rule->GetItem(i);
        TLMDFirstSet alt;
        // An alternative without items starts as not empty, so it does not make the whole rule
        // count as one that may match nothing.
        bool allEmpty = list->Count() > 0;
        for (int j = 0; j < list->Count(); ++j) {
            TLMDBaseRule* item = list->GetItem(j);
            RuleFirst(item);
            const TLMDFirstSet f = item->CheckFirst();
            alt.Merge(f);
            // Later items can begin the alternative only while those before them may be empty. For
            // A that may be empty, then B that may not, then C, the set holds the beginnings of A
            // and B.
            if (!f.Empty) {
                allEmpty = false;
                break;
            }
        }
        // Set after the merging, so that it holds only if each item may be empty. For the whole
        // rule one such alternative is enough.
        alt.Empty = allEmpty;
        all.Merge(alt);
        all.Empty = all.Empty || alt.Empty;
        rule->AlternativeFirst.push_back(std::move(alt));
    }
    Rule->First = std::move(all);
}

void TLMDDTD::ComputeFirstSets() {
    for (int i = 0; i < entryTable_->Count(); ++i) {
        auto* entry = static_cast<TLMDEntryPoint*>(entryTable_->GetItems(i));
        EntryFirst(entry);
        // EntryFirst looks at an element's start tag and not at its content, so the content rule
        // needs a call of its own.
        if (entry->Kind == dtELEMENT && static_cast<TLMDElementEntry*>(entry)->Rule)
            RuleFirst(static_cast<TLMDElementEntry*>(entry)->Rule);
    }
}

// Returns null when no list is given, and leaves out names that have no entry. The caller owns the
// list; BuildEntryTable puts it into the element.
std::vector<TLMDEntryPoint*>* TLMDDTD::BuildExclusion(const rtl::TStringList* Names) const {
    if (!Names) return nullptr;
    auto list = std::make_unique<std::vector<TLMDEntryPoint*>>();
    for (int i = 0; i < Names->Count(); ++i)
        if (TLMDEntryPoint* entry = FindEntry(Names->Get(i))) list->push_back(entry);
    return list.release();
}

bool TLMDDTD::Check(const std::string& Name, TLMDParsedTextList*& Container) {
    // The table is made again only when the definitions changed (or someone added to it since).
    if (builtVersion_ != definitions_->Version() || byNameCount_ != entryTable_->Count()) BuildEntryTable();
    TLMDEntryPoint* entry = FindEntry(Name);
    if (!entry) return false;
    // A match that a callback broke off may have left exclusions locked.
    for (int i = 0; i < entryTable_->Count(); ++i)
        static_cast<TLMDEntryPoint*>(entryTable_->GetItems(i))->LockCount = 0;
    // Needed before MarkEndsThatFollow, which compares the stamps of the tags with it and so
    // numbers them afresh for this match.
    NewStamp();
    MarkEndsThatFollow();
    Steps = 0;
    StepLimit = StepBudget(parser_->Band()->Count());
    Depth = 0;
    Bounded = false;
    open_.clear();
    // Cleared along with open_, because a match that was broken off leaves elements counted that
    // nobody closes any more.
    std::fill(openById_.begin(), openById_.end(), 0);
    SetPassLayout();
    root_->Clear();
    root_->EntryPoint = entry;
    root_->ParsedText = Container;
    // The first token has to be fetched before IsTrue starts the match on it.
    entry->GetFirstToken(root_.get());
    const bool matched = entry->IsTrue(root_.get());
    // Taken back whether or not the match succeeded, since the container may have been replaced
    // during it.
    Container = root_->ParsedText;
    // The work record refers to containers the caller now owns, and to entry points of this build.
    root_->Clear();
    root_->EntryPoint = nullptr;
    root_->ParsedText = nullptr;
    return matched;
}
