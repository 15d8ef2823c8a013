// The grid's filter-row editor: a lookup combo box that the grid places over a filter cell. For a column whose
// condition has a list dataset it drops down that list (with a key field it shows list texts and keeps their keys);
// for any other column it is a plain edit of the typed condition. It is bound to no field: the grid reads its text
// and its key and stores them into the column's condition itself.
#pragma once

#include "grid/DBLookupEh.h"

class TInplaceFilterEditEh : public TDBLookupComboboxEh {
    VCL_CLASS(TInplaceFilterEditEh, TDBLookupComboboxEh)
public:
    using TDBLookupComboboxEh::TDBLookupComboboxEh;
    // Takes the key values and shows the given text as it is, without looking it up in the list.
    void SetKeyDisplayText(const rtl::Variant& Value, const std::string& Text);
    // The plain edit's posting (into its own value), not the lookup box's key posting.
    void UpdateData() override;

protected:
    // One pixel lower than a stand-alone edit: the text lines up with the painted filter cells.
    gdi::TRect CalcEditRect() override;
    void InternalSetValue(const rtl::Variant& AValue) override;
    void SetVariantValue(const rtl::Variant& VariantValue) override;
    // There is no field to read back: the key and the text stay what the user or the grid put in.
    void DataChanged() override {}
};
