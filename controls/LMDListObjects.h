// A list of owned objects: the entry table of the grammar engine and the children of its work-record nodes. Items
// are disposed of through Utilize, which a descendant may override; Remove hands an item back without disposing of
// it.
#pragma once

#include "platform/vcl/System.h"

#include <vector>

class TLMDListObjects : public vcl::TObject {
    VCL_CLASS(TLMDListObjects, vcl::TObject)
public:
    TLMDListObjects() = default;
    ~TLMDListObjects() override { Clear(); }

    void Add(vcl::TObject* Item) { items_.push_back(Item); }
    // Takes the item out without disposing of it; nothing when it is not in the list.
    void Remove(vcl::TObject* Item);
    int Count() const { return static_cast<int>(items_.size()); }
    // From the last item to the first: each slot is emptied before its item is disposed of.
    void Clear();
    // nullptr outside the list.
    vcl::TObject* GetItems(int Index) const;
    // Replaces the item at Index (disposing of the old one); nothing outside the list.
    virtual void SetItems(int Index, vcl::TObject* Item);
    // Disposes of an item: frees it.
    virtual void Utilize(vcl::TObject* Item) { delete Item; }
    // The last item, or nullptr.
    vcl::TObject* Last() const { return items_.empty() ? nullptr : items_.back(); }

private:
    std::vector<vcl::TObject*> items_;
};
