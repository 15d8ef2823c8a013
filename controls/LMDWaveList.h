// The wave list: a container (LMDCustomContainer.h) of wave sounds, one TLMDWave per item. The global container
// (LMDContainer.h) owns one.
//
// Item data block (after the standard header, whose bit 3 says the wave is not empty): the wave in its compressed
// form when the item's compressed flag is set, else in its extended form (LMDWave.h), only when bit 3 is set.
#pragma once

#include "controls/LMDCustomContainer.h"
#include "controls/LMDWave.h"

#include <string>
#include <string_view>

class TLMDWaveListItem : public TLMDListItem {
    VCL_CLASS(TLMDWaveListItem, TLMDListItem)
public:
    explicit TLMDWaveListItem(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another wave item: identifier, description, compressed flag and wave.
    void Assign(vcl::TPersistent* Source) override;

    TLMDWave* Wave() const { return wave_.get(); }
    void SetWave(TLMDWave* Value) { wave_->Assign(Value); }

    bool GetEmpty() const override { return wave_->GetEmpty(); }
    void FreeData() override { wave_->FreeWave(); }
    LMD_LIST_ITEM_DATA

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    vcl::TObjectPtr<TLMDWave> wave_{new TLMDWave};
};

class TLMDWaveList : public TLMDCustomContainer {
    VCL_CLASS(TLMDWaveList, TLMDCustomContainer)
public:
    explicit TLMDWaveList(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDWaveListItem* GetArrayItem(int Index) const { return static_cast<TLMDWaveListItem*>(GetItem(Index)); }
    TLMDWaveListItem* GetArrayNameItem(std::string_view Text) const {
        return static_cast<TLMDWaveListItem*>(GetItemByName(Text));
    }
    TLMDWaveListItem* Items(int Index) const { return GetArrayItem(Index); }
};

// Reads item Index of a wave-list container file into the wave.
bool LMDWVLGetItem(const std::string& FileName, int Index, TLMDWave* Wave);
