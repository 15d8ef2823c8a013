// The work record of the grammar engine: one node per attempt to match a rule or an entry point, so that the work of
// attempts that later turn out wrong can be undone. A node records the band position its attempt started from, the
// container of the parsed-text model current there, and the entry point whose work it holds (none for the nodes of
// rules and content passes). Rolling a node back undoes its children, newest first, and then its own entry point's
// work; discarding a node (Chop) frees it and its children without undoing anything.
//
// A node also records how many items its container held when the attempt began: an entry point's rollback takes
// away what was added to that container since (text pieces and hidden markup included), so that matching the same
// tokens again does not leave them twice in the document.
#pragma once

#include "controls/LMDListObjects.h"

#include <memory>

class TLMDParsedTextList;
class TLMDEntryPoint;

class TLMDDeductionTree : public vcl::TObject {
    VCL_CLASS(TLMDDeductionTree, vcl::TObject)
public:
    explicit TLMDDeductionTree(TLMDDeductionTree* AParent) : Parent(AParent) {}
    ~TLMDDeductionTree() override = default;

    // A new child with this node's container and position and no entry point.
    TLMDDeductionTree* AddSubItem();
    // Takes the node out of its parent's children and frees it (its children with it, none rolled back).
    void Chop();
    // The children rolled back from the last to the first and freed, then the entry point's RollBack with this node.
    void RollBack();
    void Clear();
    int Count() const { return children_ ? children_->Count() : 0; }
    TLMDDeductionTree* GetItem(int Index) const;
    // Forgets the container here and in every node below.
    void ClearParsedText();
    // Frees the items added to the starting container since the attempt began.
    void TruncateStartContainer();

    int Position = -1;
    TLMDDeductionTree* Parent;
    TLMDParsedTextList* ParsedText = nullptr;
    TLMDEntryPoint* EntryPoint = nullptr;
    // The container when the node was made, and how many items it held then.
    TLMDParsedTextList* StartParsedText = nullptr;
    int StartCount = 0;

private:
    std::unique_ptr<TLMDListObjects> children_;
};
