// The image-list base (see LMDCustomImageList.h).
#include "controls/LMDCustomImageList.h"

#include "platform/gdi/Bitmap.h"

uint8_t LMDSavePixelFormatFlag(TLMDSavePixelFormat Format) {
    // A format without a flag of its own gives 0, which LMDSavePixelFormatOf reads back as
    // spfDefault, so the two functions undo each other.
    switch (Format) {
    case spfMono: return LMD_LIF_MONO;
    case spf4bit: return LMD_LIF_4BIT;
    case spf8bit: return LMD_LIF_8BIT;
    default: return 0;
    }
}

TLMDSavePixelFormat LMDSavePixelFormatOf(uint8_t Flags) {
    // The order of the tests decides when several bits are set: a byte with both LMD_LIF_4BIT and
    // LMD_LIF_8BIT reads as spf4bit. Other bits are ignored.
    if (Flags & LMD_LIF_MONO) return spfMono;
    if (Flags & LMD_LIF_4BIT) return spf4bit;
    if (Flags & LMD_LIF_8BIT) return spf8bit;
    return spfDefault;
}

int LMDSavePixelFormatColors(TLMDSavePixelFormat Format) {
    switch (Format) {
    case spfMono: return 2;
    case spf4bit: return 16;
    case spf8bit: return 256;
    default: return -1;
    }
}

TLMDCustomImageList::TLMDCustomImageList(vcl::TComponent* AOwner) : TLMDCustomContainer(AOwner) {}

void TLMDCustomImageList::AssignSettings(TLMDCustomContainer* Source) {
    TLMDCustomContainer::AssignSettings(Source);
    // The cast is not checked, so Source has to be a TLMDCustomImageList. The index is not copied.
    defaultPixelFormat_ = static_cast<TLMDCustomImageList*>(Source)->defaultPixelFormat_;
}

void TLMDCustomImageList::SetIndex(int Value) {
    // The present index is accepted again without a check, even when the list has become shorter
    // since. With 3 items, 2 is the highest new value taken and 3 raises.
    if (Value == index_) return;
    if (Value >= GetCount()) throw gdi::EInvalidGraphicOperation(rtl::Format(rtl::msg::SListIndexError, Value));
    index_ = Value;
}

namespace {
// Being noreturn, this helper lets the methods below that have a result end without a return
// statement. A descendant that leaves one of them out still compiles and fails only when that
// method is called.
[[noreturn]] void CustomImageList_Abstract() {
    throw rtl::EAbstractError(rtl::msg::SAbstractError);
}
} // namespace

vcl::TCanvas* TLMDCustomImageList::BmpCanvas(int) {
    CustomImageList_Abstract();
}
gdi::TRect TLMDCustomImageList::ItemRect(int, int) {
    CustomImageList_Abstract();
}
int TLMDCustomImageList::Dimensions(int, uint8_t) {
    CustomImageList_Abstract();
}
int TLMDCustomImageList::ItemCount(int) {
    CustomImageList_Abstract();
}
bool TLMDCustomImageList::IsValidItem(int, int) {
    CustomImageList_Abstract();
}
void TLMDCustomImageList::GetBitmapItem(int, int, vcl::TBitmap*) {
    CustomImageList_Abstract();
}
bool TLMDCustomImageList::Masked(int) {
    CustomImageList_Abstract();
}
gdi::HPALETTE TLMDCustomImageList::Palette(int) {
    CustomImageList_Abstract();
}
gdi::TColor TLMDCustomImageList::TransparentColor(int, int) {
    CustomImageList_Abstract();
}
gdi::TColor TLMDCustomImageList::GetColorAtPoint(const gdi::TPoint&, int, int) {
    CustomImageList_Abstract();
}
void TLMDCustomImageList::Draw(vcl::TCanvas*, int, int, int, int) {
    CustomImageList_Abstract();
}
gdi::TRect TLMDCustomImageList::DrawExt(vcl::TCanvas*, const gdi::TRect&, uint16_t, int, int) {
    CustomImageList_Abstract();
}
void TLMDCustomImageList::ClipDraw(vcl::TCanvas*, const gdi::TRect&, uint16_t, uint32_t, gdi::TColor, int, int) {
    CustomImageList_Abstract();
}

// The arguments are not looked at, so callers must test the result before they use the bitmap.
bool LMDBmpLoadFromFile(const std::string&, int, vcl::TBitmap*) {
    return false;
}

bool LMDBmpLoad(void*, int, vcl::TBitmap*) {
    return false;
}
