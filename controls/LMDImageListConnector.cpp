// The image list over framework image lists and its entries (see LMDImageListConnector.h).
#include "controls/LMDImageListConnector.h"

#include "controls/Lmdutils.h"

using gdi::TColor;
using gdi::TRect;
using vcl::TBitmap;
using vcl::TCanvas;
using vcl::TCustomImageList;

// ---- entries -------------------------------------------------------------------------------------------------------

TLMDBorImageListItem::TLMDBorImageListItem(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection) {
    // The entry keeps this one link for life and SetImageList moves it from list to list, so
    // hooking it here once serves every list the entry is later given.
    link_->OnChange = vcl::TNotifyEvent(this, &TLMDBorImageListItem::ImageListChange);
}

TLMDBorImageListItem::~TLMDBorImageListItem() {
    // The link leaves its list by itself; unhooked first, a last notice of the list cannot reach a half-gone entry.
    link_->OnChange = nullptr;
}

void TLMDBorImageListItem::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Name", &TLMDBorImageListItem::Name, &TLMDBorImageListItem::SetName).Default(std::string());
    p.Prop("ImageList", &TLMDBorImageListItem::ImageList, &TLMDBorImageListItem::SetImageList);
    p.Prop<TLMDBorImageListItem>(
        "Index", [](const TLMDBorImageListItem& i) { return i.Index(); },
        [](TLMDBorImageListItem& i, int v) { i.SetIndex(v); });
}

// A source that is no entry, nullptr included, goes to the base class. The position in the
// collection is not copied, and the list goes through SetImageList so that the link and the
// removal notice are set up for this entry too.
void TLMDBorImageListItem::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDBorImageListItem*>(Source);
    if (!source) {
        vcl::TCollectionItem::Assign(Source);
        return;
    }
    SetName(source->name_);
    SetImageList(source->imageList_);
}

void TLMDBorImageListItem::SetName(const std::string& Value) {
    // An unchanged name ends here, without a notice. Otherwise name_ is stored before
    // SetDisplayName, so that whoever asks GetDisplayName during that call already gets the new
    // name.
    if (Value == name_) return;
    name_ = Value;
    SetDisplayName(Value);
}

void TLMDBorImageListItem::SetImageList(TCustomImageList* Value) {
    // Unregistered through the link's sender: a list that is being freed has already let its links go.
    if (link_->Sender) link_->Sender->UnRegisterChanges(link_.get());
    // Stored before Change is called below, because listeners that react to the change read the
    // list back through ListAt. Setting the list the entry already has is not filtered out: it is
    // linked again and reported as a change.
    imageList_ = Value;
    TLMDImageListConnector* connector = GetConnector();
    if (Value) {
        Value->RegisterChanges(link_.get());
        // The notice goes to the connector because an entry is no component and cannot receive
        // one. Without it imageList_ would keep pointing at a freed list; the connector's
        // Notification clears it.
        if (connector) Value->FreeNotification(connector);
    }
    // A connector that is going (with its form, say) tells its controls nothing more.
    if (connector && !connector->ComponentState().Contains(vcl::csDestroying)) connector->Change();
}

std::string TLMDBorImageListItem::GetDisplayName() const {
    if (!name_.empty()) return name_;
    if (imageList_ && !imageList_->Name().empty()) return imageList_->Name();
    return vcl::TCollectionItem::GetDisplayName();
}

// Found through the collection's owner at each call, so an entry outside a collection, or in one
// with another kind of owner, simply has no connector to tell.
TLMDImageListConnector* TLMDBorImageListItem::GetConnector() const {
    return Collection() ? dynamic_cast<TLMDImageListConnector*>(Collection()->GetOwner()) : nullptr;
}

void TLMDBorImageListItem::ImageListChange(vcl::TObject*) {
    if (TLMDImageListConnector* connector = GetConnector()) connector->Change();
}

// The class handed to the base is what the collection creates its entries from; the static_cast in
// Add relies on it.
TLMDBorImageListItems::TLMDBorImageListItems(TLMDImageListConnector* Connector)
    : vcl::TCollection(vcl::ClassOf<TLMDBorImageListItem>()), connector_(Connector) {}

// GetConnector depends on this answer: with another owner here the entries could no longer report
// their changes.
vcl::TPersistent* TLMDBorImageListItems::GetOwner() const {
    return connector_;
}

// Which entry changed makes no difference, so the argument is ignored and the connector reports
// one general change.
void TLMDBorImageListItems::Update(vcl::TCollectionItem*) {
    if (connector_) connector_->Change();
}

// ---- the connector -------------------------------------------------------------------------------------------------

TLMDImageListConnector::TLMDImageListConnector(vcl::TComponent* AOwner)
    : TLMDCustomImageList(AOwner), imageLists_(new TLMDBorImageListItems(this)) {}

TLMDImageListConnector::~TLMDImageListConnector() {
    // The entries go while the connector is whole: their links leave the framework lists first.
    imageLists_.reset();
    shared_.reset();
}

void TLMDImageListConnector::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("ImageLists", &TLMDImageListConnector::ImageLists, &TLMDImageListConnector::SetImageLists);
}

int TLMDImageListConnector::GetCount() const {
    // The null test keeps a call that comes once the destructor has dropped the collection from
    // reaching into it; the answer is then 0.
    return imageLists_ ? imageLists_->Count() : 0;
}

bool TLMDImageListConnector::GetEmpty() const {
    return GetCount() == 0;
}

// Each call answers the same object and overwrites its description. A caller that needs the names
// of entries 0 and 1 must take the first name before asking for the second, and must not free the
// item, which belongs to the connector.
TLMDListItem* TLMDImageListConnector::GetItem(int Index) const {
    shared_->SetDescription(imageLists_->GetItem(Index)->Name());
    return shared_.get();
}

void TLMDImageListConnector::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    TLMDCustomImageList::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove || !AComponent || !imageLists_) return;
    for (int i = 0; i < imageLists_->Count(); ++i) {
        TLMDBorImageListItem* entry = imageLists_->GetItem(i);
        // The loop goes on after a hit, since several entries may name the same list: with it in
        // entries 0 and 2, both are cleared. Clearing leaves the entry in the collection, so the
        // count and the indexes stay valid. A list that an entry named earlier but no longer does
        // matches nothing here.
        if (entry->ImageList() == AComponent) entry->SetImageList(nullptr);
    }
}

TCustomImageList* TLMDImageListConnector::ListAt(int L) const {
    return imageLists_->GetItem(L)->ImageList();
}

TCustomImageList* TLMDImageListConnector::ListIfAny(int L) const {
    return L >= 0 && L < GetCount() ? ListAt(L) : nullptr;
}

// There is no strip of the connector's own to draw on, so callers must be ready for nullptr.
TCanvas* TLMDImageListConnector::BmpCanvas(int) {
    return nullptr;
}

// The rectangle starts at the origin and is not a place in a strip; all images of a framework list
// share one size, so the image index is ignored. A list of 16 x 16 images gives (0, 0, 16, 16) for
// image 0 and image 7 alike.
TRect TLMDImageListConnector::ItemRect(int L, int) {
    TCustomImageList* list = ListAt(L);
    return list ? TRect{0, 0, list->Width(), list->Height()} : TRect{};
}

int TLMDImageListConnector::Dimensions(int L, uint8_t Selector) {
    if (L >= GetCount() || Selector > 1) return 0;
    TCustomImageList* list = ListAt(L);
    if (!list) return 0;
    return Selector == 0 ? list->Width() : list->Height();
}

// The two empty answers differ: with two entries, L = 2 gives -1 because there is no such entry,
// while L = 1 gives 0 when that entry has no list or an empty one.
int TLMDImageListConnector::ItemCount(int L) {
    if (L >= GetCount()) return -1;
    TCustomImageList* list = ListAt(L);
    return list ? list->Count() : 0;
}

bool TLMDImageListConnector::IsValidItem(int L, int I) {
    TCustomImageList* list = ListIfAny(L);
    return list && I >= 0 && I < list->Count();
}

void TLMDImageListConnector::GetBitmapItem(int L, int I, TBitmap* Target) {
    if (!Target) return;
    // An image the list does not have leaves the bitmap as it is: drawing never raises for it.
    TCustomImageList* list = ListAt(L);
    if (list && I >= 0 && I < list->Count()) list->GetBitmap(I, Target);
}

bool TLMDImageListConnector::Masked(int L) {
    TCustomImageList* list = ListAt(L);
    return list && list->Masked();
}

gdi::HPALETTE TLMDImageListConnector::Palette(int) {
    return nullptr;
}

// The colour is taken from a temporary copy of the image. If the list lacks the image the copy
// stays empty, and the answer is what an empty bitmap gives.
TColor TLMDImageListConnector::TransparentColor(int L, int I) {
    TBitmap temporary;
    GetBitmapItem(L, I, &temporary);
    return temporary.TransparentColor();
}

TColor TLMDImageListConnector::GetColorAtPoint(const gdi::TPoint&, int, int) {
    return gdi::clWhite;
}

void TLMDImageListConnector::Draw(TCanvas* Canvas, int X, int Y, int L, int I) {
    // The framework list draws the image itself, without the temporary bitmap that DrawExt and
    // ClipDraw use. An entry without a list draws nothing.
    if (TCustomImageList* list = ListAt(L)) list->Draw(Canvas, X, Y, I, true);
}

TRect TLMDImageListConnector::DrawExt(TCanvas* Canvas, const TRect& R, uint16_t Flags, int L, int I) {
    TBitmap temporary;
    GetBitmapItem(L, I, &temporary);
    // The transparent colour comes from the copied image, not from the list's mask.
    return LMDBmpDraw(Canvas, R, &temporary, Flags, temporary.TransparentColor());
}

void TLMDImageListConnector::ClipDraw(TCanvas* Canvas, const TRect& R, uint16_t Flags, uint32_t ClipOffset,
                                      TColor Color, int L, int I) {
    TBitmap temporary;
    GetBitmapItem(L, I, &temporary);
    // Here the colour is the caller's, where DrawExt takes it from the copy.
    LMDBmpClipDraw(Canvas, R, &temporary, Flags, ClipOffset, Color);
}
