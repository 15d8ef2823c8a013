// The global list container, the container control and the global list identifiers (see LMDContainer.h).
#include "controls/LMDContainer.h"

#include "controls/LMDGraphicList.h"
#include "controls/LMDImageListConnector.h"
#include "platform/vcl/Streaming.h"

// ---- TLMDContainer -------------------------------------------------------------------------------------------------

TLMDContainer::TLMDContainer(vcl::TComponent* AOwner)
    : TLMDBaseController(AOwner), bitmapList_(new TLMDBitmapList(this)), imageList_(new TLMDImageList(this)),
      stringList_(new TLMDStringList(this)), waveList_(new TLMDWaveList(this)) {
    // The handlers are connected once all four lists exist. Each list reports its changes to
    // GetChange with itself as Sender, which is how GetChange tells them apart.
    for (TLMDCustomContainer* list :
         std::initializer_list<TLMDCustomContainer*>{bitmapList_, imageList_, stringList_, waveList_})
        list->OnChange = vcl::TNotifyEvent(this, &TLMDContainer::GetChange);
}

TLMDContainer::~TLMDContainer() {
    // The handlers come off before the first list is freed, so a list that reports a change while
    // it is being destroyed cannot call GetChange on a container that is half gone.
    for (TLMDCustomContainer* list :
         std::initializer_list<TLMDCustomContainer*>{bitmapList_, imageList_, stringList_, waveList_})
        list->OnChange = nullptr;
    vcl::Free(waveList_);
    vcl::Free(stringList_);
    vcl::Free(imageList_);
    vcl::Free(bitmapList_);
}

void TLMDContainer::GetChange(vcl::TObject* Sender) {
    // Exists() is asked before get(), because get() would make the global container just to
    // compare with it. The last test keeps the global container from assigning its own lists to
    // themselves. While the global container is still being constructed, Exists() is false, so its
    // lists cannot start a copy either.
    if (ComponentState().Contains(vcl::csDesigning) && LMDContainer.Exists() && this != &LMDContainer.get()) {
        // The list is recognised by its address. A Sender that is none of the four copies nothing,
        // but still reaches the inherited GetChange below.
        if (Sender == bitmapList_)
            LMDContainer->SetBitmapList(bitmapList_);
        else if (Sender == imageList_)
            LMDContainer->SetImageList(imageList_);
        else if (Sender == waveList_)
            LMDContainer->SetWaveList(waveList_);
        else if (Sender == stringList_)
            LMDContainer->SetStringList(stringList_);
    }
    TLMDBaseController::GetChange(Sender);
}

LMDContainerInstance LMDContainer;

// The pointer is stored only after the constructor has returned, so Exists() stays false until the
// container is complete. Later calls return the same object.
TLMDContainer& LMDContainerInstance::get() {
    // Left to the process at the end: the class information a free needs may be gone by then.
    if (!container_) container_ = new TLMDContainer(nullptr);
    return *container_;
}

// ---- TLMDContainerCtrl ---------------------------------------------------------------------------------------------

TLMDContainerCtrl::TLMDContainerCtrl(vcl::TComponent* AOwner) : TLMDCustomComponent(AOwner) {
    // The designed container is separate from the global one, and its changes reach the global
    // lists through TLMDContainer::GetChange.
    if (ComponentState().Contains(vcl::csDesigning)) {
        // Owned by the control, so that it is designed too.
        container_ = new TLMDContainer(this);
        ownsContainer_ = true;
    } else {
        // This pointer is only borrowed. ownsContainer_ stays false, so destroying the form's
        // control leaves the global lists, and the controls linked to them, untouched.
        container_ = &LMDContainer.get();
    }
}

TLMDContainerCtrl::~TLMDContainerCtrl() {
    if (ownsContainer_) vcl::Free(container_);
}

// The numbers must match the order of the array in DefineProperties, which passes i + 1 as the
// selector. The initial selector 0 yields nullptr, so ReadStream and WriteStream do nothing until
// a list is chosen.
TLMDCustomContainer* TLMDContainerCtrl::Selected() const {
    switch (selector_) {
    case 1: return container_->BitmapList();
    case 2: return container_->ImageList();
    case 3: return container_->WaveList();
    case 4: return container_->StringList();
    default: return nullptr;
    }
}

void TLMDContainerCtrl::ReadStream(rtl::TStream& Stream) {
    if (TLMDCustomContainer* list = Selected()) list->LoadFromStream(Stream);
}

void TLMDContainerCtrl::WriteStream(rtl::TStream& Stream) {
    if (TLMDCustomContainer* list = Selected()) list->SaveToStream(Stream);
}

void TLMDContainerCtrl::DefineProperties(vcl::TFiler& Filer) {
    // The inherited properties come first, then one binary property for each list.
    TLMDCustomComponent::DefineProperties(Filer);
    const TLMDCustomContainer* lists[] = {container_->BitmapList(), container_->ImageList(), container_->WaveList(),
                                          container_->StringList()};
    for (uint8_t i = 0; i < 4; ++i) {
        const TLMDCustomContainer* list = lists[i];
        // Each pair of callbacks captures its own copy of the number, because the callbacks take
        // no argument that names the list. For i = 2 the selector is 3, and Selected() turns that
        // back into the wave list.
        const uint8_t selector = i + 1;
        // "BitmapList" ...: the class name without its "TLMD".
        Filer.DefineBinaryProperty(
            list->ClassName().substr(4),
            [this, selector](rtl::TStream& s) {
                // ReadStream finds its list through selector_, so the number has to be set first.
                // It keeps that value afterwards, until another property or SetSelector changes
                // it.
                selector_ = selector;
                ReadStream(s);
            },
            [this, selector](rtl::TStream& s) {
                selector_ = selector;
                WriteStream(s);
            },
            !list->GetEmpty());
    }
}

void TLMDContainerCtrl::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    TLMDCustomComponent::Notification(AComponent, Operation);
    // Other components' removals pass through here too and must leave the lists alone. What gets
    // cleared is the global container, not container_: at design time GetChange has copied this
    // control's lists there, and those copies would otherwise outlive the control.
    if (Operation == vcl::opRemove && AComponent == this && ComponentState().Contains(vcl::csDesigning)) {
        LMDContainer->BitmapList()->Clear();
        LMDContainer->ImageList()->Clear();
        LMDContainer->WaveList()->Clear();
        LMDContainer->StringList()->Clear();
    }
}

// ---- global list identifiers ---------------------------------------------------------------------------------------

namespace {
// These texts are stored in form descriptions. If one were changed, LMDReadGlobalIdent would no
// longer recognise the value in forms saved earlier and would return nullptr for it.
constexpr const char* kLMDContainer_GlobalBitmapList = "LMDBML30";
constexpr const char* kLMDContainer_GlobalImageList = "LMDIML30";
} // namespace

void LMDWriteGlobalIdent(vcl::TWriter& Writer, TLMDCustomImageList* ImageList) {
    // Asking Exists() keeps the writing of a form from making the global container. If it was
    // never made, no list can belong to it.
    if (!ImageList || !LMDContainer.Exists()) return;
    if (ImageList == LMDContainer->BitmapList())
        Writer.WriteString(kLMDContainer_GlobalBitmapList);
    else if (ImageList == LMDContainer->ImageList())
        Writer.WriteString(kLMDContainer_GlobalImageList);
}

TLMDCustomImageList* LMDReadGlobalIdent(vcl::TReader& Reader) {
    // The string is read before it is judged, so the reader has moved past the value even when the
    // name is unknown. A known name makes the global container if it does not exist yet.
    const std::string ident = Reader.ReadString();
    if (ident == kLMDContainer_GlobalBitmapList) return LMDContainer->BitmapList();
    if (ident == kLMDContainer_GlobalImageList) return LMDContainer->ImageList();
    return nullptr;
}

bool LMDIsGlobalIdent(TLMDCustomImageList* ImageList) {
    if (!ImageList || !LMDContainer.Exists()) return false;
    return ImageList == LMDContainer->BitmapList() || ImageList == LMDContainer->ImageList();
}

bool LMDIsSingleItemImageList(TLMDCustomImageList* ImageList) {
    // InheritsFrom also accepts descendants of the two classes. A null list gives false.
    return ImageList && (ImageList->InheritsFrom(vcl::ClassOf<TLMDBitmapList>()) ||
                         ImageList->InheritsFrom(vcl::ClassOf<TLMDGraphicList>()));
}

bool LMDIsCollectionImageList(TLMDCustomImageList* ImageList) {
    return ImageList && ImageList->InheritsFrom(vcl::ClassOf<TLMDImageListConnector>());
}
