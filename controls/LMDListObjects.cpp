// The list of owned objects (see LMDListObjects.h).
#include "controls/LMDListObjects.h"

#include <algorithm>

void TLMDListObjects::Remove(vcl::TObject* Item) {
    // Searched from the end: the grammar engine takes back its newest entries.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i] == Item) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void TLMDListObjects::Clear() {
    while (!items_.empty()) {
        vcl::TObject* item = items_.back();
        items_.pop_back();
        Utilize(item);
    }
    items_.shrink_to_fit();
}

vcl::TObject* TLMDListObjects::GetItems(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return items_[static_cast<size_t>(Index)];
}

void TLMDListObjects::SetItems(int Index, vcl::TObject* Item) {
    if (Index < 0 || Index >= Count()) return;
    vcl::TObject* old = items_[static_cast<size_t>(Index)];
    items_[static_cast<size_t>(Index)] = Item;
    if (old != Item) Utilize(old);
}
