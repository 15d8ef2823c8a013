// A list of owned objects: the entry table of the grammar engine and the children of its work-record nodes. Items
// are disposed of through Utilize, which a descendant may override; Remove hands an item back without disposing of
// it.
#pragma once

#include "platform/vcl/System.h"

#include <array>
#include <cstddef>
#include <vector>

class TLMDListObjects : public vcl::TObject {
    VCL_CLASS(TLMDListObjects, vcl::TObject)
public:
    TLMDListObjects() = default;
    ~TLMDListObjects() override { Clear(); }

    void Add(vcl::TObject* Item);
    // Takes the item out without disposing of it; nothing when it is not in the list.
    void Remove(vcl::TObject* Item);
    int Count() const { return static_cast<int>(count_); }
    // From the last item to the first: each slot is emptied before its item is disposed of.
    void Clear();
    // nullptr outside the list.
    vcl::TObject* GetItems(int Index) const;
    // Replaces the item at Index (disposing of the old one); nothing outside the list.
    virtual void SetItems(int Index, vcl::TObject* Item);
    // Disposes of an item: frees it.
    virtual void Utilize(vcl::TObject* Item) { delete Item; }
    // The last item, or nullptr.
    vcl::TObject* Last() const { return count_ == 0 ? nullptr : Data()[count_ - 1]; }

private:
    // The first items live in the list itself (most lists of the grammar engine hold one or two); more move to the
    // heap.
    static constexpr std::size_t kInline = 2;
    vcl::TObject** Data() { return heap_.empty() ? inline_.data() : heap_.data(); }
    vcl::TObject* const* Data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    std::array<vcl::TObject*, kInline> inline_{};
    std::vector<vcl::TObject*> heap_;
    std::size_t count_ = 0;
};
