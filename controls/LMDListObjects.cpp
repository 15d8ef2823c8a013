// The list of owned objects (see LMDListObjects.h).
#include "controls/LMDListObjects.h"

// Keeps an ordered list of owned objects, in a small inline array at first and in a vector once
// that is full. count_ holds the length for both, and a non-empty heap_ means the vector is in
// use. Clear and SetItems pass what they drop to Utilize, while Remove only unlinks.
void TLMDListObjects::Add(vcl::TObject* Item) {
    if (heap_.empty() && count_ < kInline) {
        inline_[count_++] = Item;
        return;
    }
    if (heap_.empty()) {
        heap_.reserve(kInline * 4);
        // The third item takes both inline ones along, so the list is not split between two
        // stores.
        heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(count_));
    }
    heap_.push_back(Item);
    ++count_;
}

void TLMDListObjects::Remove(vcl::TObject* Item) {
    // Searched from the end: the grammar engine takes back its newest entries.
    vcl::TObject** data = Data();
    for (std::size_t i = count_; i-- > 0;)
        if (data[i] == Item) {
            if (heap_.empty()) {
                for (std::size_t j = i + 1; j < count_; ++j) data[j - 1] = data[j];
                inline_[count_ - 1] = nullptr;
            } else {
                heap_.erase(heap_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            --count_;
            return;
        }
}

void TLMDListObjects::Clear() {
    while (count_ > 0) {
        vcl::TObject* item = Last();
        Remove(item);
        Utilize(item);
    }
    heap_ = {};
}

vcl::TObject* TLMDListObjects::GetItems(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return Data()[Index];
}

void TLMDListObjects::SetItems(int Index, vcl::TObject* Item) {
    if (Index < 0 || Index >= Count()) return;
    vcl::TObject* old = Data()[Index];
    Data()[Index] = Item;
    // Storing the same pointer again must not dispose of it.
    if (old != Item) Utilize(old);
}
