// The rules of the grammar engine (see LMDRule.h).
#include "controls/LMDRule.h"

#include "controls/LMDDTDEntry.h"
#include "controls/LMDDeductionTree.h"

#include <algorithm>

// ---- TLMDTagSet ----------------------------------------------------------------------------------------------------

void TLMDTagSet::Add(int Id) {
    if (Id < 0) return;
    // The word index is Id / 64 and the bit is the remainder: Id 70 goes to word 1, bit 6.
    const size_t word = static_cast<size_t>(Id) >> 6;
    if (Bits.size() <= word) Bits.resize(word + 1);
    Bits[word] |= uint64_t{1} << (Id & 63);
}

void TLMDTagSet::Merge(const TLMDTagSet& Other) {
    // Grown to the longer of the two sets and never shrunk, so the words beyond Other's end keep
    // their bits.
    if (Bits.size() < Other.Bits.size()) Bits.resize(Other.Bits.size());
    for (size_t i = 0; i < Other.Bits.size(); ++i) Bits[i] |= Other.Bits[i];
}

// ---- TLMDFirstSet --------------------------------------------------------------------------------------------------

void TLMDFirstSet::Merge(const TLMDFirstSet& Other) {
    Any = Any || Other.Any;
    Tags.Merge(Other.Tags);
    for (TLMDEntryPoint* e : Other.Types)
        if (std::find(Types.begin(), Types.end(), e) == Types.end()) Types.push_back(e);
}

bool TLMDFirstSet::AdmitsType() const {
    for (TLMDEntryPoint* e : Types) {
        auto* type = static_cast<TLMDTypeEntry*>(e);
        // A type entry without a Test admits no token here. The first test that accepts ends the
        // search.
        if (type->Test && type->Test()) return true;
    }
    return false;
}

// ---- TLMDBaseRule --------------------------------------------------------------------------------------------------

bool TLMDBaseRule::Check(TLMDDeductionTree* Node, bool Retain) {
    switch (Iterator) {
    case iONCE: return Iterator_ONCE(Node, Retain);
    case iONE: return Iterator_ONE(Node, Retain);
    case iZero_or_One: return Iterator_ZERO_OR_ONE(Node, Retain);
    case iZero_or_More: return Iterator_ZERO_OR_MORE(Node, Retain);
    case iOne_or_More: return Iterator_ONE_OR_MORE(Node, Retain);
    }
    // Reached for an iterator value outside the enumerated five; such a rule fails without
    // touching Node.
    return false;
}

bool TLMDBaseRule::Rule_Attempt(TLMDDeductionTree* Node, bool Retain) {
    // Must come before MayStart, which judges the parser's current token.
    if (DTD) DTD->PassLayout();
    if (!MayStart()) return false;
    // The child count serves as the undo mark: with 3 children before the attempt, a failure chops
    // from index 3 on and leaves 0 to 2 alone.
    const int mark = Node->Count();
    if (CheckOnce(Node, Retain)) return true;
    Node->ChopFrom(mark);
    return false;
}

TLMDFirstSet TLMDBaseRule::CheckFirst() const {
    // Works on a copy, so First goes on describing a single attempt, which MayStart relies on.
    TLMDFirstSet f = First;
    if (Iterator == iZero_or_One || Iterator == iZero_or_More) f.Empty = true;
    return f;
}

bool TLMDBaseRule::Iterator_ONCE(TLMDDeductionTree* Node, bool Retain) {
    return Rule_Attempt(Node, Retain);
}

// A second match in a row undoes both: what this rule made on Node since it began is rolled back. Its matches are
// marked as ones that may be rolled back whatever the caller says.
bool TLMDBaseRule::Iterator_ONE(TLMDDeductionTree* Node, bool) {
    // Taken before the first attempt, so that the rollback covers both matches and not just the
    // second.
    const int mark = Node->Count();
    if (!Rule_Attempt(Node, true)) return false;
    if (Rule_Attempt(Node, true)) {
        Node->RollBackFrom(mark);
        return false;
    }
    return true;
}

bool TLMDBaseRule::Iterator_ZERO_OR_ONE(TLMDDeductionTree* Node, bool) {
    const int mark = Node->Count();
    // Here the missing match is the success. The attempt has already discarded its own children,
    // so Node is as it was.
    if (!Rule_Attempt(Node, true)) return true;
    // Retain is forced to true for the same reason as in Iterator_ONE: this second attempt may
    // undo the first match.
    if (Rule_Attempt(Node, true)) {
        Node->RollBackFrom(mark);
        return false;
    }
    return true;
}

bool TLMDBaseRule::Iterator_ZERO_OR_MORE(TLMDDeductionTree* Node, bool Retain) {
    // The first failed attempt ends the loop and has cleaned up after itself, so the matches made
    // before it stay.
    while (Rule_Attempt(Node, Retain)) {
    }
    return true;
}

bool TLMDBaseRule::Iterator_ONE_OR_MORE(TLMDDeductionTree* Node, bool Retain) {
    if (!Rule_Attempt(Node, Retain)) return false;
    while (Rule_Attempt(Node, Retain)) {
    }
    return true;
}

// ---- TLMDAtomRule --------------------------------------------------------------------------------------------------

bool TLMDAtomRule::CheckOnce(TLMDDeductionTree* Node, bool Retain) {
    // (Rule_Attempt asked MayStart before it came here.)
    TLMDDeductionTree* child = Node->AddSubItem();
    // Set before IsTrue is called, because the entry point is handed this child as its working
    // node.
    child->EntryPoint = Entry;
    // Raises the mark but never clears it, so whatever AddSubItem gave the child stands when
    // Retain is false.
    if (Retain) child->Retain = true;
    if (Entry->IsTrue(child)) return true;
    child->Chop();
    return false;
}

// ---- TLMDRule ------------------------------------------------------------------------------------------------------

void TLMDRule::Add(TLMDEntryPoint* Entry, TLMDIteratorType AIterator) {
    // The new atom passes into the ownership of the alternative's list, which keeps it in a
    // unique_ptr.
    Add(new TLMDAtomRule(Entry, AIterator));
}

void TLMDRule::Add(TLMDBaseRule* ARule) {
    if (alternatives_.empty()) alternatives_.push_back(std::make_unique<TLMDRuleList>());
    alternatives_.back()->Add(ARule);
}

void TLMDRule::Add_OR() {
    // On a rule without alternatives this makes the first one, and the next Add fills it. An
    // alternative left empty fails in CheckCNF.
    alternatives_.push_back(std::make_unique<TLMDRuleList>());
}

bool TLMDRule::CheckOnce(TLMDDeductionTree* Node, bool Retain) {
    // The first sets are used only when there is one for each alternative. Otherwise they could
    // belong to other alternatives, so none is skipped.
    const bool known = DTD && AlternativeFirst.size() == alternatives_.size();
    const int mark = Node->Count();
    for (int i = 0; i < Count(); ++i) {
        // most alternatives tried at a token cannot begin there: they are passed without doing anything
        if (known && !AlternativeFirst[static_cast<size_t>(i)].MayStart(DTD)) continue;
        if (CheckCNF(i, Node, Retain)) return true;
        // The next alternative must start from the same children as this one did.
        Node->ChopFrom(mark);
    }
    return false;
}

bool TLMDRule::CheckCNF(int Index, TLMDDeductionTree* Node, bool Retain) {
    TLMDRuleList* list = GetItem(Index);
    // Without this test the loop would run zero times and report a match.
    if (list->Count() == 0) return false;
    const int mark = Node->Count();
    for (int i = 0; i < list->Count(); ++i) {
        // a later item's failure rolls back what the items before it made
        const bool retain = Retain || i < list->Count() - 1;
        // Two marks are kept: itemMark for the item being tried, mark for the whole sequence. If
        // item 2 fails, its leftovers are chopped first, then the matches of items 0 and 1 are
        // rolled back.
        const int itemMark = Node->Count();
        if (list->GetItem(i)->Check(Node, retain)) continue;
        Node->ChopFrom(itemMark);
        // When the first item fails nothing has matched yet, so there is nothing to roll back.
        if (i > 0) Node->RollBackFrom(mark);
        return false;
    }
    return true;
}
