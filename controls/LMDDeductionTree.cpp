// The grammar engine's work record (see LMDDeductionTree.h).
#include "controls/LMDDeductionTree.h"

#include "controls/LMDDTDEntry.h"
#include "controls/LMDText.h"

TLMDDeductionTree* TLMDDeductionTree::AddSubItem() {
    auto* node = new TLMDDeductionTree(this);
    node->ParsedText = ParsedText;
    node->Position = Position;
    node->StartParsedText = ParsedText;
    node->StartCount = ParsedText ? ParsedText->GetCount() : 0;
    if (!children_) children_ = std::make_unique<TLMDListObjects>();
    children_->Add(node);
    return node;
}

void TLMDDeductionTree::Chop() {
    if (Parent && Parent->children_) Parent->children_->Remove(this);
    delete this;
}

void TLMDDeductionTree::RollBack() {
    if (children_) {
        while (children_->Count() > 0) {
            auto* child = static_cast<TLMDDeductionTree*>(children_->Last());
            child->RollBack();
            children_->Remove(child);
            delete child;
        }
    }
    if (EntryPoint) EntryPoint->RollBack(this);
}

void TLMDDeductionTree::Clear() {
    if (children_) children_->Clear();
}

TLMDDeductionTree* TLMDDeductionTree::GetItem(int Index) const {
    return children_ ? static_cast<TLMDDeductionTree*>(children_->GetItems(Index)) : nullptr;
}

void TLMDDeductionTree::ClearParsedText() {
    ParsedText = nullptr;
    for (int i = 0; i < Count(); ++i) GetItem(i)->ClearParsedText();
}

void TLMDDeductionTree::TruncateStartContainer() {
    if (!StartParsedText) return;
    while (StartParsedText->GetCount() > StartCount)
        delete StartParsedText->ExtractSubItem(StartParsedText->GetSubItem(StartParsedText->GetCount() - 1));
}
