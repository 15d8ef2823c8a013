// The grammar engine's work record (see LMDDeductionTree.h).
#include "controls/LMDDeductionTree.h"

#include "controls/LMDDTDEntry.h"
#include "controls/LMDText.h"

#include <new>
#include <vector>

namespace {

// Freed node blocks, reused before the heap is asked again. The program has one user-interface thread.
std::vector<void*>& DeductionTree_FreeBlocks() {
    // The entries are raw memory: the node's destructor has run before a block gets here, and the
    // constructor runs anew on a block handed out again.
    static std::vector<void*> blocks;
    return blocks;
}

// Under the address sanitizer every node comes from the heap, so that a use after free is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kDeductionTree_KeptBlocks = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kDeductionTree_KeptBlocks = 0;
#else
constexpr std::size_t kDeductionTree_KeptBlocks = 1 << 16;
#endif
#else
constexpr std::size_t kDeductionTree_KeptBlocks = 1 << 16;
#endif

} // namespace

void* TLMDDeductionTree::operator new(std::size_t Size) {
    auto& blocks = DeductionTree_FreeBlocks();
    // The size test keeps a larger derived class off blocks that are too small for it. The block
    // freed last is reused first.
    if (Size == sizeof(TLMDDeductionTree) && !blocks.empty()) {
        void* block = blocks.back();
        blocks.pop_back();
        return block;
    }
    return ::operator new(Size);
}

void TLMDDeductionTree::operator delete(void* Block, std::size_t Size) noexcept {
    auto& blocks = DeductionTree_FreeBlocks();
    // With a limit of 0 no block is ever kept, so operator new finds the list empty and goes to
    // the heap each time.
    if (Block && Size == sizeof(TLMDDeductionTree) && blocks.size() < kDeductionTree_KeptBlocks) {
        // push_back may throw when the list has to grow. This function is noexcept, so the failure
        // is swallowed and the block goes back to the heap below.
        try {
            blocks.push_back(Block);
            return;
        } catch (...) {
        }
    }
    ::operator delete(Block);
}

TLMDDeductionTree* TLMDDeductionTree::AddSubItem() {
    auto* node = new TLMDDeductionTree(this);
    node->ParsedText = ParsedText;
    node->Position = Position;
    node->Retain = Retain;
    // The starting point stays fixed while ParsedText may move on. If the container holds 3 items
    // now, TruncateStartContainer later cuts it back to 3.
    node->StartParsedText = ParsedText;
    node->StartCount = ParsedText ? ParsedText->GetCount() : 0;
    children_.Add(node);
    return node;
}

void TLMDDeductionTree::Chop() {
    // The parent must forget the node first, or its list would keep a pointer to freed memory. A
    // root has no parent and is just freed.
    if (Parent) Parent->children_.Remove(this);
    delete this;
}

void TLMDDeductionTree::RollBack() {
    RollBackFrom(0);
    if (EntryPoint) EntryPoint->RollBack(this);
}

void TLMDDeductionTree::RollBackFrom(int Index) {
    // With 5 children and Index 3, the fifth and then the fourth are undone. An Index at or above
    // the count does nothing.
    while (children_.Count() > Index) {
        auto* child = static_cast<TLMDDeductionTree*>(children_.Last());
        child->RollBack();
        children_.Remove(child);
        delete child;
    }
}

void TLMDDeductionTree::ChopFrom(int Index) {
    while (children_.Count() > Index) {
        auto* child = static_cast<TLMDDeductionTree*>(children_.Last());
        children_.Remove(child);
        delete child;
    }
}

void TLMDDeductionTree::Clear() {
    children_.Clear();
}

TLMDDeductionTree* TLMDDeductionTree::GetItem(int Index) const {
    return static_cast<TLMDDeductionTree*>(children_.GetItems(Index));
}

void TLMDDeductionTree::ClearParsedText() {
    ParsedText = nullptr;
    for (int i = 0; i < Count(); ++i) GetItem(i)->ClearParsedText();
}

void TLMDDeductionTree::TruncateStartContainer() {
    if (!StartParsedText) return;
    // Items go from the end, so those present at the start keep their places. A container that has
    // shrunk below StartCount is left alone.
    while (StartParsedText->GetCount() > StartCount)
        delete StartParsedText->ExtractSubItem(StartParsedText->GetSubItem(StartParsedText->GetCount() - 1));
}
