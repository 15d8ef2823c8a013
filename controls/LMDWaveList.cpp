// The wave list and its items (see LMDWaveList.h).
#include "controls/LMDWaveList.h"

// Carries one sound per list item to and from streams, with a flag bit telling whether sound data
// follows. WriteFlag sets that bit, WriteData appends the wave under the same condition and
// ReadData tests it, so the three must change together. LMDWVLGetItem asks for the same container
// type that the list's constructor registers.
TLMDWaveListItem::TLMDWaveListItem(vcl::TComponent* AOwner) : TLMDListItem(AOwner) {}

void TLMDWaveListItem::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Wave", &TLMDWaveListItem::Wave, &TLMDWaveListItem::SetWave).Stored(false);
    p.Prop("Description", &TLMDWaveListItem::Description, &TLMDWaveListItem::SetDescription).Default(std::string());
    p.Prop("Ident", &TLMDWaveListItem::Ident, &TLMDWaveListItem::SetIdent).Default(uint16_t{0});
}

void TLMDWaveListItem::DefineProperties(vcl::TFiler& Filer) {
    TLMDListItem::DefineProperties(Filer);
    DefineInternal(Filer);
}

void TLMDWaveListItem::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDWaveListItem*>(Source);
    // Null and sources of other classes both end up here, since the cast gives null for either.
    if (!source) {
        TLMDListItem::Assign(Source);
        return;
    }
    if (source == this) return;
    AssignStd(source);
    wave_->Assign(source->wave_.get());
}

uint8_t TLMDWaveListItem::WriteFlag() const {
    return TLMDListItem::WriteFlag() | (wave_->GetEmpty() ? 0 : LMD_LIF_DATA);
}

void TLMDWaveListItem::ReadData(rtl::TStream& Stream) {
    KeepStdOnFailure([&] {
        // ReadStd runs first because its flags decide the rest; without the data bit an earlier
        // sound is dropped, so the item ends up empty.
        if (ReadStd(Stream) & LMD_LIF_DATA)
            stReadWave(Stream, *wave_, Compressed());
        else
            wave_->FreeWave();
    });
}

void TLMDWaveListItem::WriteData(rtl::TStream& Stream) {
    WriteStd(Stream);
    if (!wave_->GetEmpty()) stWriteWave(Stream, *wave_, Compressed());
}

TLMDWaveList::TLMDWaveList(vcl::TComponent* AOwner) : TLMDCustomContainer(AOwner) {
    SetItemClass(vcl::ClassOf<TLMDWaveListItem>(), LMD_LT_WAVELIST);
}

void TLMDWaveList::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("DefaultCompressed", &TLMDWaveList::DefaultCompressed, &TLMDWaveList::SetDefaultCompressed).Default(false);
}

bool LMDWVLGetItem(const std::string& FileName, int Index, TLMDWave* Wave) {
    vcl::TObjectPtr<TLMDWaveListItem> item(new TLMDWaveListItem(nullptr));
    const bool result = LMDListGetItemFromFile(FileName, LMD_LT_WAVELIST, nullptr, Index, item.get());
    // Assigned whatever the result is; with a null Wave the caller learns only the result.
    if (Wave) Wave->Assign(item->Wave());
    return result;
}
