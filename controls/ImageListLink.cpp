// A control's link to an image list (ImageListLink.h).
#include "controls/ImageListLink.h"

#include "controls/LMDContainer.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDGraph.h"
#include "platform/vcl/Streaming.h"

// Ties a control to at most one image list through a single change link, and passes the list's
// notices on to OnChange. SetList moves the registration from one list to the next, SetIndex picks
// the picture, and Empty asks the list itself whether that choice is valid. The link's handler
// captures this object, so the object must stay where it was built.
ImageListLink::ImageListLink(vcl::TComponent& Control) : control_(Control) {
    link_->OnChange = [this](vcl::TObject* Sender) { OnChange(Sender); };
}

void ImageListLink::SetList(TLMDCustomImageList* Value) {
    if (TLMDBaseController* old = link_->Sender()) old->UnRegisterChanges(link_.get());
    list_ = Value;
    if (Value) {
        Value->RegisterChanges(link_.get());
        // Makes the control hear when the list is destroyed; it must then call Removed, or list_
        // would dangle.
        Value->FreeNotification(&control_);
    }
    OnChange(nullptr);
}

void ImageListLink::SetIndex(int Index, int Value) {
    int& field = Index == 0 ? imageIndex_ : listIndex_;
    if (Value == field || Value < 0) return;
    field = Value;
    if (list_) OnChange(nullptr);
}

bool ImageListLink::Empty() const {
    return !list_ || !list_->IsValidItem(listIndex_, imageIndex_);
}

bool ImageListLink::Stored() const {
    // Exists is tested before get, so the container is only fetched when it is already there.
    return !list_ || !LMDContainer.Exists() || list_->Owner() != &LMDContainer.get();
}

bool ImageListLink::CollectionList() const {
    return LMDIsCollectionImageList(list_);
}

void ImageListLink::DefineProperties(vcl::TFiler& Filer) {
    Filer.DefineProperty(
        IDS_INTERNAL, [this](vcl::TReader& r) { SetList(LMDReadGlobalIdent(r)); },
        [this](vcl::TWriter& w) { LMDWriteGlobalIdent(w, list_); }, LMDIsGlobalIdent(list_));
}

void ImageListLink::Removed(vcl::TComponent* Component) {
    if (list_ && Component == list_) SetList(nullptr);
}
