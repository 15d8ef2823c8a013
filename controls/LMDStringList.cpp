// The string list container and its items (see LMDStringList.h).
#include "controls/LMDStringList.h"

#include "controls/LMDStreamUtils.h"

// Keeps text lines as items of a container and carries them through the container's binary data.
// The lines live in a string list that each item owns, and one flag bit in the item's header tells
// the reader whether a text block follows.
TLMDStringListItem::TLMDStringListItem(vcl::TComponent* AOwner) : TLMDListItem(AOwner) {}

void TLMDStringListItem::DescribeClass(vcl::TClassBuilder& p) {
    // Not stored as a property, because WriteData carries the lines in the data block.
    p.Prop("Items", &TLMDStringListItem::GetList, &TLMDStringListItem::SetList).Stored(false);
    p.Prop("Description", &TLMDStringListItem::Description, &TLMDStringListItem::SetDescription).Default(std::string());
    p.Prop("Ident", &TLMDStringListItem::Ident, &TLMDStringListItem::SetIdent).Default(uint16_t{0});
}

void TLMDStringListItem::DefineProperties(vcl::TFiler& Filer) {
    TLMDListItem::DefineProperties(Filer);
    DefineInternal(Filer);
}

void TLMDStringListItem::SetList(rtl::TStrings* Value) {
    if (Value && Value != strings_.get()) strings_->Assign(*Value);
}

void TLMDStringListItem::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDStringListItem*>(Source);
    if (!source) {
        TLMDListItem::Assign(Source);
        return;
    }
    if (source == this) return;
    AssignStd(source);
    strings_->Assign(*source->strings_);
}

uint8_t TLMDStringListItem::WriteFlag() const {
    // Must test the same condition as WriteData: a set bit without text, or text without the bit,
    // would make ReadData misread the stream.
    return TLMDListItem::WriteFlag() | (GetEmpty() ? 0 : LMD_LIF_DATA);
}

void TLMDStringListItem::ReadData(rtl::TStream& Stream) {
    KeepStdOnFailure([&] {
        // Without the bit the old lines are cleared, so reading into a filled item leaves none
        // behind.
        if (ReadStd(Stream) & LMD_LIF_DATA)
            stReadStringList(Stream, *strings_, Compressed());
        else
            strings_->Clear();
    });
}

void TLMDStringListItem::WriteData(rtl::TStream& Stream) {
    WriteStd(Stream);
    if (!GetEmpty()) stWriteStringList(Stream, *strings_, Compressed());
}

TLMDStringList::TLMDStringList(vcl::TComponent* AOwner) : TLMDCustomContainer(AOwner) {
    SetItemClass(vcl::ClassOf<TLMDStringListItem>(), LMD_LT_STRINGLIST);
}

void TLMDStringList::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("DefaultCompressed", &TLMDStringList::DefaultCompressed, &TLMDStringList::SetDefaultCompressed)
        .Default(false);
}
