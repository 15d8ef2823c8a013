// The graphic list and its entries (see LMDGraphicList.h).
#include "controls/LMDGraphicList.h"

#include "controls/Lmdutils.h"

using gdi::TColor;
using gdi::TRect;
using vcl::TBitmap;
using vcl::TCanvas;

// ---- entries -------------------------------------------------------------------------------------------------------

TLMDGraphicListItem::TLMDGraphicListItem(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection) {
    // A change inside the picture, such as a newly loaded graphic, reaches the list through
    // ImageListChange, although the collection itself has not changed.
    picture_->OnChange = vcl::TNotifyEvent(this, &TLMDGraphicListItem::ImageListChange);
}

TLMDGraphicListItem::~TLMDGraphicListItem() {
    // The picture is still alive here and is destroyed after this body, so the handler is removed
    // first to keep it from calling into a dying entry.
    picture_->OnChange = nullptr;
}

void TLMDGraphicListItem::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Name", &TLMDGraphicListItem::Name, &TLMDGraphicListItem::SetName).Default(std::string());
    p.Prop("Picture", &TLMDGraphicListItem::Picture, &TLMDGraphicListItem::SetPicture);
    // The index is not stored, because the order of the entries in the stored collection already
    // gives it.
    p.Prop<TLMDGraphicListItem>(
         "Index", [](const TLMDGraphicListItem& i) { return i.Index(); },
         [](TLMDGraphicListItem& i, int v) { i.SetIndex(v); })
        .Stored(false);
}

void TLMDGraphicListItem::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDGraphicListItem*>(Source);
    if (!source) {
        vcl::TCollectionItem::Assign(Source);
        return;
    }
    picture_->Assign(source->picture_.get());
    // The setter is used rather than the field, so the display name follows the copied name.
    SetName(source->name_);
}

void TLMDGraphicListItem::SetName(const std::string& Value) {
    if (Value == name_) return;
    // The field is set before SetDisplayName, so a call to GetDisplayName from there already
    // returns the new name.
    name_ = Value;
    SetDisplayName(Value);
}

std::string TLMDGraphicListItem::GetDisplayName() const {
    return name_.empty() ? vcl::TCollectionItem::GetDisplayName() : name_;
}

TLMDGraphicList* TLMDGraphicListItem::GetConnector() const {
    // The result is null both for an entry without a collection and for one whose collection
    // belongs to something other than a graphic list.
    return Collection() ? dynamic_cast<TLMDGraphicList*>(Collection()->GetOwner()) : nullptr;
}

void TLMDGraphicListItem::ImageListChange(vcl::TObject*) {
    if (TLMDGraphicList* list = GetConnector()) list->Change();
}

TLMDGraphicListItems::TLMDGraphicListItems(TLMDGraphicList* List)
    : vcl::TOwnedCollection(List, vcl::ClassOf<TLMDGraphicListItem>()) {}

void TLMDGraphicListItems::Update(vcl::TCollectionItem*) {
    if (auto* list = dynamic_cast<TLMDGraphicList*>(GetOwner())) list->Change();
}

// ---- the list ------------------------------------------------------------------------------------------------------

TLMDGraphicList::TLMDGraphicList(vcl::TComponent* AOwner)
    : TLMDCustomImageList(AOwner), graphics_(new TLMDGraphicListItems(this)) {}

TLMDGraphicList::~TLMDGraphicList() {
    // The entries go while the list is whole: their pictures' notices reach a list that can still take them.
    graphics_.reset();
    shared_.reset();
}

void TLMDGraphicList::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Graphics", &TLMDGraphicList::Graphics, &TLMDGraphicList::SetImageList);
}

int TLMDGraphicList::GetCount() const {
    // The destructor releases the collection while the list still exists, so a count asked for
    // after that has to be zero.
    return graphics_ ? graphics_->Count() : 0;
}

bool TLMDGraphicList::GetEmpty() const {
    return GetCount() == 0;
}

TLMDListItem* TLMDGraphicList::GetItem(int Index) const {
    // The same object is returned for each index, with its description overwritten. A caller that
    // keeps the result of GetItem(0) sees the second entry's name after GetItem(1), so the name
    // has to be copied if it is needed longer.
    shared_->SetDescription(graphics_->GetItem(Index)->Name());
    return shared_.get();
}

vcl::TGraphic* TLMDGraphicList::GraphicOf(int L) const {
    return graphics_->GetItem(L)->Picture()->Graphic();
}

TCanvas* TLMDGraphicList::BmpCanvas(int) {
    return nullptr;
}

bool TLMDGraphicList::IsValidItem(int L, int) {
    // The range is tested first, because GraphicOf passes the index on to the collection
    // unchecked.
    if (L < 0 || L >= GetCount()) return false;
    vcl::TGraphic* graphic = GraphicOf(L);
    return graphic && !graphic->Empty();
}

TRect TLMDGraphicList::ItemRect(int L, int I) {
    // An invalid entry gives an empty rectangle. A valid one starts at 0, 0, since each entry is a
    // whole picture and not a part of a strip.
    if (!IsValidItem(L, I)) return {};
    vcl::TGraphic* graphic = GraphicOf(L);
    return {0, 0, graphic->Width(), graphic->Height()};
}

void TLMDGraphicList::GetBitmapItem(int L, int I, TBitmap* Target) {
    // An invalid index leaves the target as it was, so a caller that passes a fresh bitmap gets it
    // back blank.
    if (!Target || !IsValidItem(L, I)) return;
    vcl::TGraphic* graphic = GraphicOf(L);
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
        Target->Assign(bitmap);
        return;
    }
    // The bitmap gets its size and white ground before the graphic is drawn, so parts the graphic
    // leaves transparent come out white.
    LMDBmpCreateFromRect(Target, {0, 0, graphic->Width(), graphic->Height()}, gdi::clWhite);
    Target->Canvas()->Draw(0, 0, graphic);
}

int TLMDGraphicList::Dimensions(int L, uint8_t Selector) {
    // Selector 0 asks for the width and 1 for the height: a 32 x 16 picture gives 32 and 16, and a
    // selector of 2 gives 0.
    if (!IsValidItem(L, 0) || Selector > 1) return 0;
    vcl::TGraphic* graphic = GraphicOf(L);
    return Selector == 0 ? graphic->Width() : graphic->Height();
}

int TLMDGraphicList::ItemCount(int L) {
    return IsValidItem(L, 0) ? 1 : 0;
}

bool TLMDGraphicList::Masked(int) {
    return false;
}

gdi::HPALETTE TLMDGraphicList::Palette(int L) {
    if (!IsValidItem(L, 0)) return nullptr;
    // Only a bitmap is asked for its palette; a valid entry of another kind gives null, just as an
    // invalid one does.
    auto* bitmap = dynamic_cast<TBitmap*>(GraphicOf(L));
    return bitmap ? bitmap->Palette() : nullptr;
}

TColor TLMDGraphicList::TransparentColor(int L, int I) {
    if (!IsValidItem(L, I)) return gdi::clNone;
    if (auto* bitmap = dynamic_cast<TBitmap*>(GraphicOf(L))) return bitmap->TransparentColor();
    // Another kind of graphic is first rendered into a bitmap, and the colour is taken from that
    // copy.
    TBitmap temporary;
    GetBitmapItem(L, I, &temporary);
    return temporary.TransparentColor();
}

TColor TLMDGraphicList::GetColorAtPoint(const gdi::TPoint&, int, int) {
    return gdi::clWhite;
}

void TLMDGraphicList::Draw(TCanvas* Canvas, int X, int Y, int L, int) {
    vcl::TGraphic* graphic = GraphicOf(L);
    // The graphic is drawn directly, without the white-backed copy that DrawExt makes.
    if (Canvas && graphic) Canvas->Draw(X, Y, graphic);
}

TRect TLMDGraphicList::DrawExt(TCanvas* Canvas, const TRect& R, uint16_t Flags, int L, int I) {
    TBitmap temporary;
    GetBitmapItem(L, I, &temporary);
    // The transparent colour comes from the temporary copy itself, whereas ClipDraw uses the one
    // its caller passes.
    return LMDBmpDraw(Canvas, R, &temporary, Flags, temporary.TransparentColor());
}

void TLMDGraphicList::ClipDraw(TCanvas* Canvas, const TRect& R, uint16_t Flags, uint32_t ClipOffset, TColor Color,
                               int L, int I) {
    TBitmap temporary;
    GetBitmapItem(L, I, &temporary);
    LMDBmpClipDraw(Canvas, R, &temporary, Flags, ClipOffset, Color);
}
