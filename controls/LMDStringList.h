// The string list container: a container (LMDCustomContainer.h) of string lists, one list of lines per item. The
// global container (LMDContainer.h) owns one.
//
// Item data block (after the standard header, whose bit 3 says the item has lines): the text, each line ended by CR
// LF, as a compressed stream when the item's compressed flag is set, else as a 4-byte length and the text; only when
// bit 3 is set.
#pragma once

#include "controls/LMDCustomContainer.h"
#include "platform/rtl/Classes.h"

#include <string_view>

class TLMDStringListItem : public TLMDListItem {
    VCL_CLASS(TLMDStringListItem, TLMDListItem)
public:
    explicit TLMDStringListItem(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another string item: the standard values and the lines.
    void Assign(vcl::TPersistent* Source) override;

    rtl::TStrings* GetList() const { return strings_.get(); }
    // The item's lines become a copy of the given ones (any string list).
    void SetList(rtl::TStrings* Value);

    bool GetEmpty() const override { return strings_->Count() == 0; }
    void FreeData() override { strings_->Clear(); }
    LMD_LIST_ITEM_DATA

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    std::unique_ptr<rtl::TStringList> strings_ = std::make_unique<rtl::TStringList>();
};

class TLMDStringList : public TLMDCustomContainer {
    VCL_CLASS(TLMDStringList, TLMDCustomContainer)
public:
    explicit TLMDStringList(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDStringListItem* GetArrayItem(int Index) const { return static_cast<TLMDStringListItem*>(GetItem(Index)); }
    TLMDStringListItem* GetArrayNameItem(std::string_view Text) const {
        return static_cast<TLMDStringListItem*>(GetItemByName(Text));
    }
    TLMDStringListItem* Items(int Index) const { return GetArrayItem(Index); }
};
