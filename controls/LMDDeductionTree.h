// The work record of the grammar engine: one node per match of an entry point and per content pass, so that the work
// of attempts that later turn out wrong can be undone. A node records the band position its attempt started from,
// the container of the parsed-text model current there, and the entry point whose work it holds (none for content
// passes). Rules make no nodes of their own: an attempt of a rule works on the node it is given, and undoes (or
// discards) the children made there since it began. Rolling a node back undoes its children, newest first, and then its
// own entry point's work; discarding a node (Chop) frees it and its children without undoing anything.
//
// A node also records how many items its container held when the attempt began: an entry point's rollback takes
// away what was added to that container since (text pieces and hidden markup included), so that matching the same
// tokens again does not leave them twice in the document.
#pragma once

#include "controls/LMDListObjects.h"

#include <cstddef>

class TLMDParsedTextList;
class TLMDEntryPoint;

class TLMDDeductionTree : public vcl::TObject {
    VCL_CLASS(TLMDDeductionTree, vcl::TObject)
public:
    explicit TLMDDeductionTree(TLMDDeductionTree* AParent) : Parent(AParent) {}
    ~TLMDDeductionTree() override = default;

    // A match makes and discards nodes by the million: they come from a free list of their own.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Block, std::size_t Size) noexcept;

    // A new child with this node's container and position and no entry point.
    TLMDDeductionTree* AddSubItem();
    // Takes the node out of its parent's children and frees it (its children with it, none rolled back).
    void Chop();
    // The children rolled back from the last to the first and freed, then the entry point's RollBack with this node.
    void RollBack();
    // The children from Index on (the work of a rule attempted on this node since it had Index children) rolled
    // back from the last and freed; resp. freed without rolling back.
    void RollBackFrom(int Index);
    void ChopFrom(int Index);
    void Clear();
    int Count() const { return children_.Count(); }
    TLMDDeductionTree* GetItem(int Index) const;
    // Forgets the container here and in every node below.
    void ClearParsedText();
    // Frees the items added to the starting container since the attempt began.
    void TruncateStartContainer();

    int Position = -1;
    TLMDDeductionTree* Parent;
    TLMDParsedTextList* ParsedText = nullptr;
    TLMDEntryPoint* EntryPoint = nullptr;
    // True when a rule above the node may still roll it back (it was made within an item of a sequence that others
    // follow, or within an attempt of a rule that may match at most once); made nodes inherit it. The work of a content
    // pass that nothing can roll back is freed as soon as the pass is done, so a document's record stays as deep
    // as its nesting instead of as long as the document.
    bool Retain = false;
    // The container when the node was made, and how many items it held then.
    TLMDParsedTextList* StartParsedText = nullptr;
    int StartCount = 0;

private:
    TLMDListObjects children_;
};
