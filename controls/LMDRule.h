// The rules of the grammar engine (see LMDDTD.h), built from the content models with the entry table. An atom rule
// stands for one entry point; a rule holds alternatives, each a sequence of rules. Every rule has an iterator that
// says how often it must match in a row: once, exactly one (a second match in a row fails it), zero or one (the same,
// but no match is fine), zero or more, one or more. Rules work on the node of the work record they are given: each
// match of an entry point is a new child there, and a failed attempt undoes or discards the children it made.
#pragma once

#include "controls/LMDDTD.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum TLMDRuleType : uint8_t { rtATOM, rtRULE };

// Tag names by their numbers in the document type's table (TLMDDTD::TagIdOf), one bit each.
struct TLMDTagSet {
    std::vector<uint64_t> Bits;
    // Nothing for a negative number.
    void Add(int Id);
    void Merge(const TLMDTagSet& Other);
    bool Has(int Id) const {
        const size_t word = static_cast<size_t>(Id) >> 6;
        return Id >= 0 && word < Bits.size() && ((Bits[word] >> (Id & 63)) & 1) != 0;
    }
};

// What one attempt of a rule, or one match of an entry point, can begin with: start tags (by their numbers in the
// document type's table of tag names, one bit each) and types whose test decides. Empty: it may match without taking a
// token; Any: it cannot be told beforehand (an element without a required start tag may hand tokens to its exception
// handler first). An attempt that cannot begin at the current token fails without doing anything, so the engine skips
// it without making its nodes.
struct TLMDFirstSet {
    bool Any = false;
    bool Empty = false;
    std::vector<TLMDEntryPoint*> Types;
    TLMDTagSet Tags;
    // Tags and types of Other; its Any too (Empty is the caller's to decide).
    void Merge(const TLMDFirstSet& Other);
    // A match may begin at the parser's current token; TagId is the number of its whole name when it is a tag (-1
    // otherwise, and for a name outside the table).
    bool Admits(TLMDExtParser* Parser, int TagId) const {
        if (!Parser->ValidToken()) return false;
        return Tags.Has(TagId) || (!Types.empty() && AdmitsType());
    }
    bool MayStart(TLMDDTD* DTD) const { return Any || Empty || Admits(DTD->Parser(), DTD->CurrentTag().Full); }

private:
    // A type's test accepts the current token.
    bool AdmitsType() const;
};

class TLMDBaseRule : public vcl::TObject {
    VCL_CLASS(TLMDBaseRule, vcl::TObject)
public:
    TLMDBaseRule(TLMDRuleType AType, TLMDIteratorType AIterator) : Type(AType), Iterator(AIterator) {}
    // Runs the operation of the rule's iterator on Node. Retain: the matches made may still be rolled back by a rule
    // above (their nodes are marked so, see TLMDDeductionTree::Retain).
    bool Check(TLMDDeductionTree* Node, bool Retain = false);
    // One attempt on Node, made once MayStart said it may begin; a failed attempt leaves Node's children as they
    // were.
    virtual bool CheckOnce(TLMDDeductionTree* Node, bool Retain) = 0;
    // False when an attempt here is sure to fail without doing anything (so no node is made for it).
    bool MayStart() const { return !DTD || First.MayStart(DTD); }
    // What Check can begin with: the attempt's set, and Empty when the iterator allows no match.
    TLMDFirstSet CheckFirst() const;

    bool Iterator_ONCE(TLMDDeductionTree* Node, bool Retain);
    bool Iterator_ONE(TLMDDeductionTree* Node, bool Retain);
    bool Iterator_ZERO_OR_ONE(TLMDDeductionTree* Node, bool Retain);
    bool Iterator_ZERO_OR_MORE(TLMDDeductionTree* Node, bool Retain);
    bool Iterator_ONE_OR_MORE(TLMDDeductionTree* Node, bool Retain);

    std::string Name;
    TLMDRuleType Type;
    TLMDIteratorType Iterator;
    // Set by the document type when it builds the rules (LMDDTD.cpp); without one every attempt is made.
    TLMDDTD* DTD = nullptr;
    TLMDFirstSet First;

private:
    // One attempt on Node; what a failed attempt made there is discarded.
    bool Rule_Attempt(TLMDDeductionTree* Node, bool Retain);
};

class TLMDAtomRule : public TLMDBaseRule {
    VCL_CLASS(TLMDAtomRule, TLMDBaseRule)
public:
    TLMDAtomRule(TLMDEntryPoint* AEntry, TLMDIteratorType AIterator) : TLMDBaseRule(rtATOM, AIterator), Entry(AEntry) {}
    bool CheckOnce(TLMDDeductionTree* Node, bool Retain) override;
    TLMDEntryPoint* Entry;
};

// A sequence of rules (atoms and nested rules), owned.
class TLMDRuleList : public vcl::TObject {
    VCL_CLASS(TLMDRuleList, vcl::TObject)
public:
    TLMDRuleList() = default;
    void Add(TLMDBaseRule* ARule) { items_.emplace_back(ARule); }
    int Count() const { return static_cast<int>(items_.size()); }
    TLMDBaseRule* GetItem(int Index) const { return items_[static_cast<size_t>(Index)].get(); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TLMDBaseRule>> items_;
};

class TLMDRule : public TLMDBaseRule {
    VCL_CLASS(TLMDRule, TLMDBaseRule)
public:
    TLMDRule() : TLMDBaseRule(rtRULE, iONCE) {}
    // The alternatives in order; the first that matches ends the search.
    bool CheckOnce(TLMDDeductionTree* Node, bool Retain) override;
    // Appends to the last alternative (the first is made by the first append).
    void Add(TLMDEntryPoint* Entry, TLMDIteratorType AIterator);
    void Add(TLMDBaseRule* ARule);
    // Starts a new, empty alternative.
    void Add_OR();
    int Count() const { return static_cast<int>(alternatives_.size()); }
    TLMDRuleList* GetItem(int Index) const { return alternatives_[static_cast<size_t>(Index)].get(); }
    void Clear() { alternatives_.clear(); }
    // The rules of alternative Index in order, each on Node; a failure after the first rule rolls back what the
    // alternative made there. An empty alternative fails.
    bool CheckCNF(int Index, TLMDDeductionTree* Node, bool Retain);
    // What each alternative can begin with (filled with First).
    std::vector<TLMDFirstSet> AlternativeFirst;

private:
    std::vector<std::unique_ptr<TLMDRuleList>> alternatives_;
};
