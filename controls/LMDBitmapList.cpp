// The bitmap list and its items (see LMDBitmapList.h).
#include "controls/LMDBitmapList.h"

#include "controls/LMDStreamUtils.h"
#include "controls/LMDStrings.h"
#include "controls/Lmdutils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"

using gdi::TColor;
using gdi::TRect;
using vcl::TBitmap;
using vcl::TCanvas;

// ---- TLMDBitmapListItem --------------------------------------------------------------------------------------------

TLMDBitmapListItem::TLMDBitmapListItem(vcl::TComponent* AOwner) : TLMDListItem(AOwner) {}

// The Bitmap getter is a lambda with a const_cast because GetBitmap is not const: reading the
// property may load the picture.
void TLMDBitmapListItem::DescribeClass(vcl::TClassBuilder& p) {
    // Shown, but stored in "Internal" only.
    p.Prop<TLMDBitmapListItem>(
         "Bitmap", [](const TLMDBitmapListItem& i) { return const_cast<TLMDBitmapListItem&>(i).GetBitmap(); },
         &TLMDBitmapListItem::SetBitmap)
        .Stored(false);
    p.Prop("Ident", &TLMDBitmapListItem::Ident, &TLMDBitmapListItem::SetIdent).Stored(false);
    p.Prop("Description", &TLMDBitmapListItem::Description, &TLMDBitmapListItem::SetDescription).Stored(false);
}

// The base class defines its own entries first, then the Internal block is added, which carries
// the values marked as not stored above.
void TLMDBitmapListItem::DefineProperties(vcl::TFiler& Filer) {
    TLMDListItem::DefineProperties(Filer);
    DefineInternal(Filer);
}

void TLMDBitmapListItem::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDBitmapListItem*>(Source);
    if (!source) {
        TLMDListItem::Assign(Source);
        return;
    }
    if (source == this) return;
    AssignStd(source);
    // Asks the source through GetBitmap, not its field, so a picture it has not loaded yet is
    // fetched and the copy does not end up empty.
    bitmap_->Assign(source->GetBitmap());
    pixelFormat_ = source->pixelFormat_;
}

// Builds the name of a single item's file from the first three letters of the list's name and the
// number, without padding. With ppFixed, "C:\img\buttons.x" and 12 give "but12" plus the item
// suffix in C:\img\. With another prefix the folder comes from the prefix alone and the one in
// FileName is dropped. A name shorter than three letters is used whole.
std::string TLMDBitmapListItem::ItemFileName(TLMDPathPrefix Prefix, const std::string& FileName, int Number) {
    const std::string folder =
        Prefix == ppFixed ? LMDSlashAdd(rtl::ExtractFilePath(FileName)) : LMDCreatePathPrefix(Prefix, true);
    return folder + rtl::ExtractFileName(FileName).substr(0, 3) + std::to_string(Number) +
           LMDICGetItemSuffix(LMD_LT_BITMAPLIST, true);
}

// The container's source number picks the place, and Ident picks the picture there: an entry in a
// list file (1), a resource (2), or a file (3 and 4). With another number the bitmap is left as it
// is.
void TLMDBitmapListItem::LoadFromSource(TLMDCustomContainer* Container) {
    const TLMDPathPrefix prefix = Container->Prefix();
    const std::string& file = Container->FileName();
    switch (Container->Source()) {
    case 1: LMDBMLGetItem(LMDCreatePathPrefix(prefix, true) + file, Ident(), bitmap_.get()); break;
    case 2: bitmap_->LoadFromResourceID(Ident()); break;
    case 3:
        // Code modules cannot be loaded here: the bitmap stays empty.
        LMDBmpLoadFromFile(prefix == ppWindows || prefix == ppSystem ? file : ItemFileName(prefix, file, Ident()),
                           Ident(), bitmap_.get());
        break;
    case 4: bitmap_->LoadFromFile(ItemFileName(prefix, file, Ident())); break;
    default: break;
    }
}

// Loads the picture on first use. While designing or loading it returns the bitmap as it stands,
// so the container is not read then. An empty result is not remembered: if loading yields nothing,
// the next call tries again.
TBitmap* TLMDBitmapListItem::GetBitmap() {
    const vcl::TComponentState state = ComponentState();
    if (state.Contains(vcl::csDesigning) || state.Contains(vcl::csLoading) || !bitmap_->Empty()) return bitmap_.get();
    BeginUpdate();
    try {
        if (TLMDCustomContainer* container = Container()) LoadFromSource(container);
    } catch (...) {
        // EndUpdate has to run on the failing path too, or the BeginUpdate above would stay open
        // after the exception.
        EndUpdate(false);
        throw;
    }
    EndUpdate(false);
    return bitmap_.get();
}

void TLMDBitmapListItem::FreeData() {
    // Empties the bitmap but keeps the object, so pointers handed out by GetBitmap stay usable.
    // The next GetBitmap call may load the picture again from the container.
    bitmap_->Assign(nullptr);
}

uint8_t TLMDBitmapListItem::WriteFlag() const {
    uint8_t flags = TLMDListItem::WriteFlag() | LMDSavePixelFormatFlag(pixelFormat_);
    // Must agree with the test in WriteData, since ReadData expects a picture only when this bit
    // is set. The field is tested directly, so saving does not trigger a load.
    if (!bitmap_->Empty()) flags |= LMD_LIF_DATA;
    return flags;
}

void TLMDBitmapListItem::ReadData(rtl::TStream& Stream) {
    // A block whose picture cannot be read changes nothing of the item.
    KeepStdOnFailure([&] {
        const uint8_t flags = ReadStd(Stream);
        // Without the data bit no picture follows in the stream, and bitmap_ keeps what it had.
        // The pixel format is taken over last, so an exception while reading the picture leaves it
        // as it was.
        if (flags & LMD_LIF_DATA) stReadBitmap(Stream, *bitmap_, Compressed());
        pixelFormat_ = LMDSavePixelFormatOf(flags);
    });
}

// The order mirrors ReadData: standard part first, then the picture if there is one. pixelFormat_
// decides the colours it is written with.
void TLMDBitmapListItem::WriteData(rtl::TStream& Stream) {
    WriteStd(Stream);
    if (!bitmap_->Empty()) stWriteBitmap(Stream, *bitmap_, Compressed(), LMDSavePixelFormatColors(pixelFormat_));
}

// ---- TLMDBitmapList ------------------------------------------------------------------------------------------------

TLMDBitmapList::TLMDBitmapList(vcl::TComponent* AOwner) : TLMDCustomImageList(AOwner) {
    // Fixes the class of the items, on which the static_casts in GetArrayItem and GetArrayNameItem
    // depend.
    SetItemClass(vcl::ClassOf<TLMDBitmapListItem>(), LMD_LT_BITMAPLIST);
}

void TLMDBitmapList::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("DefaultCompressed", &TLMDBitmapList::DefaultCompressed, &TLMDBitmapList::SetDefaultCompressed)
        .Default(false);
    p.Prop("DefaultPixelFormat", &TLMDBitmapList::DefaultPixelFormat, &TLMDBitmapList::SetDefaultPixelFormat)
        .Default(spfDefault);
}

TLMDBitmapListItem* TLMDBitmapList::GetArrayItem(int Index) const {
    return static_cast<TLMDBitmapListItem*>(GetItem(Index));
}

TLMDBitmapListItem* TLMDBitmapList::GetArrayNameItem(std::string_view Text) const {
    return static_cast<TLMDBitmapListItem*>(GetItemByName(Text));
}

// Needs a current index that names an item, as no range is checked here.
TBitmap* TLMDBitmapList::GetBitmap() const {
    return GetArrayItem(Index())->GetBitmap();
}

TCanvas* TLMDBitmapList::BmpCanvas(int L) {
    return GetArrayItem(L)->GetBitmap()->Canvas();
}

// The unnamed second number is ignored, here and in the methods below, because an entry holds one
// picture only.
TRect TLMDBitmapList::ItemRect(int L, int) {
    TBitmap* bitmap = GetArrayItem(L)->GetBitmap();
    return {0, 0, bitmap->Width(), bitmap->Height()};
}

int TLMDBitmapList::Dimensions(int L, uint8_t Selector) {
    // Selector 0 asks for the width and 1 for the height; anything else gives 0, as does an index
    // that Below rejects.
    if (!Below(L) || Selector > 1) return 0;
    TBitmap* bitmap = GetArrayItem(L)->GetBitmap();
    return Selector == 0 ? bitmap->Width() : bitmap->Height();
}

int TLMDBitmapList::ItemCount(int L) {
    if (!Below(L)) return 0;
    return GetArrayItem(L)->GetEmpty() ? 0 : 1;
}

bool TLMDBitmapList::IsValidItem(int L, int) {
    return L >= 0 && Below(L) && !GetArrayItem(L)->GetEmpty();
}

void TLMDBitmapList::GetBitmapItem(int L, int, TBitmap* Target) {
    if (!Target) return;
    Target->Assign(GetArrayItem(L)->GetBitmap());
}

// No entry has a separate mask; DrawExt hands over the bitmap's transparent colour instead.
bool TLMDBitmapList::Masked(int) {
    return false;
}

gdi::HPALETTE TLMDBitmapList::Palette(int L) {
    if (!Below(L)) return nullptr;
    return GetArrayItem(L)->GetBitmap()->Palette();
}

TColor TLMDBitmapList::TransparentColor(int L, int) {
    if (!Below(L)) return gdi::clWhite;
    return GetArrayItem(L)->GetBitmap()->TransparentColor();
}

// P counts in pixels of the bitmap itself, not of a place where it is drawn. White is the answer
// when Below rejects the index.
TColor TLMDBitmapList::GetColorAtPoint(const gdi::TPoint& P, int L, int) {
    if (!Below(L)) return gdi::clWhite;
    return GetArrayItem(L)->GetBitmap()->Canvas()->Pixels(P.X, P.Y);
}

void TLMDBitmapList::Draw(TCanvas* Canvas, int X, int Y, int L, int) {
    TBitmap* bitmap = GetArrayItem(L)->GetBitmap();
    // The target has the bitmap's own size, so nothing is scaled: 16 by 16 at (10, 20) fills {10,
    // 20, 26, 36}.
    LMDBmpDraw(Canvas, gdi::Bounds(X, Y, bitmap->Width(), bitmap->Height()), bitmap, 0, 0);
}

TRect TLMDBitmapList::DrawExt(TCanvas* Canvas, const TRect& R, uint16_t Flags, int L, int) {
    TBitmap* bitmap = GetArrayItem(L)->GetBitmap();
    return LMDBmpDraw(Canvas, R, bitmap, Flags, bitmap->TransparentColor());
}

// Unlike DrawExt, takes the colour from the caller and not from the bitmap.
void TLMDBitmapList::ClipDraw(TCanvas* Canvas, const TRect& R, uint16_t Flags, uint32_t ClipOffset, TColor Color, int L,
                              int) {
    LMDBmpClipDraw(Canvas, R, GetArrayItem(L)->GetBitmap(), Flags, ClipOffset, Color);
}

bool LMDBMLGetItem(const std::string& FileName, int Index, TBitmap* Bitmap) {
    // A temporary item without an owner receives the entry; the smart pointer frees it even if
    // reading throws.
    vcl::TObjectPtr<TLMDBitmapListItem> item(new TLMDBitmapListItem(nullptr));
    const bool result = LMDListGetItemFromFile(FileName, LMD_LT_BITMAPLIST, nullptr, Index, item.get());
    // Assigned whatever the result, so a failed read also replaces the picture the caller had.
    // With a null Bitmap the call only tells whether the entry could be read.
    if (Bitmap) Bitmap->Assign(item->GetBitmap());
    return result;
}
