// The rules of the grammar engine (see LMDRule.h).
#include "controls/LMDRule.h"

#include "controls/LMDDTDEntry.h"
#include "controls/LMDDeductionTree.h"

// ---- TLMDBaseRule --------------------------------------------------------------------------------------------------

bool TLMDBaseRule::Check(TLMDDeductionTree* Node) {
    switch (Iterator) {
    case iONCE:
        return Iterator_ONCE(Node);
    case iONE:
        return Iterator_ONE(Node);
    case iZero_or_One:
        return Iterator_ZERO_OR_ONE(Node);
    case iZero_or_More:
        return Iterator_ZERO_OR_MORE(Node);
    case iOne_or_More:
        return Iterator_ONE_OR_MORE(Node);
    }
    return false;
}

bool TLMDBaseRule::Rule_Attempt(TLMDDeductionTree* Node, bool Retain) {
    if (!MayStart()) return false;
    TLMDDeductionTree* child = Node->AddSubItem();
    if (Retain) child->Retain = true;
    if (CheckOnce(child)) return true;
    child->Chop();
    return false;
}

bool TLMDBaseRule::Iterator_ONCE(TLMDDeductionTree* Node) {
    return Rule_Attempt(Node);
}

bool TLMDBaseRule::Iterator_ONE(TLMDDeductionTree* Node) {
    if (!Rule_Attempt(Node, true)) return false;
    if (Rule_Attempt(Node, true)) {
        Node->RollBack();
        return false;
    }
    return true;
}

bool TLMDBaseRule::Iterator_ZERO_OR_ONE(TLMDDeductionTree* Node) {
    if (!Rule_Attempt(Node, true)) return true;
    if (Rule_Attempt(Node, true)) {
        Node->RollBack();
        return false;
    }
    return true;
}

bool TLMDBaseRule::Iterator_ZERO_OR_MORE(TLMDDeductionTree* Node) {
    while (Rule_Attempt(Node)) {
    }
    return true;
}

bool TLMDBaseRule::Iterator_ONE_OR_MORE(TLMDDeductionTree* Node) {
    if (!Rule_Attempt(Node)) return false;
    while (Rule_Attempt(Node)) {
    }
    return true;
}

// ---- TLMDAtomRule --------------------------------------------------------------------------------------------------

// Most of the alternatives tried at a token are elements whose start tag is not there: they fail before any work is
// recorded.
bool TLMDAtomRule::MayStart() const {
    switch (Entry->Kind) {
    case dtELEMENT: {
        auto* element = static_cast<const TLMDElementEntry*>(Entry);
        return !element->StartRequired || element->IsStartTag();
    }
    case dtTYPE: {
        auto* type = static_cast<const TLMDTypeEntry*>(Entry);
        return type->Parser->ValidToken() && type->Test && type->Test();
    }
    case dtENTITY:
        break;
    }
    return true;
}

bool TLMDAtomRule::CheckOnce(TLMDDeductionTree* Node) {
    if (!MayStart()) return false;
    TLMDDeductionTree* child = Node->AddSubItem();
    child->EntryPoint = Entry;
    if (Entry->IsTrue(child)) return true;
    child->Chop();
    return false;
}

// ---- TLMDRule ------------------------------------------------------------------------------------------------------

void TLMDRule::Add(TLMDEntryPoint* Entry, TLMDIteratorType AIterator) {
    Add(new TLMDAtomRule(Entry, AIterator));
}

void TLMDRule::Add(TLMDBaseRule* ARule) {
    if (alternatives_.empty()) alternatives_.push_back(std::make_unique<TLMDRuleList>());
    alternatives_.back()->Add(ARule);
}

void TLMDRule::Add_OR() {
    alternatives_.push_back(std::make_unique<TLMDRuleList>());
}

bool TLMDRule::CheckOnce(TLMDDeductionTree* Node) {
    for (int i = 0; i < Count(); ++i) {
        TLMDDeductionTree* child = Node->AddSubItem();
        if (CheckCNF(i, child)) return true;
        child->Chop();
    }
    return false;
}

bool TLMDRule::CheckCNF(int Index, TLMDDeductionTree* Node) {
    TLMDRuleList* list = GetItem(Index);
    if (list->Count() == 0) return false;
    for (int i = 0; i < list->Count(); ++i) {
        TLMDDeductionTree* child = Node->AddSubItem();
        if (i < list->Count() - 1) child->Retain = true; // a later item's failure rolls it back
        if (list->GetItem(i)->Check(child)) continue;
        child->Chop();
        if (i > 0) Node->RollBack();
        return false;
    }
    return true;
}
