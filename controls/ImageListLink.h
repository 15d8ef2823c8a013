// The link of a control to the image list it shows a picture of (ImageList, ListIndex, ImageIndex), shared by the
// graphic and the windowed control bases: the change link registered with the list, the list's removal notice, the
// index rules, and the "Internal" stream property that stores a link to one of the global lists by identifier.
//
// The link never owns the list. The control calls Removed from its Notification, so a list that goes is unlinked
// first; the control's own change handler (OnChange, the control's GetIMLChange) hears of every change of the list
// and of every new link.
#pragma once

#include "controls/LMDBaseController.h"

namespace vcl {
class TFiler;
}

class TLMDCustomImageList;

// The image-list properties of a control base, passed to its link imageLink_: ImageList, ImageIndex and ListIndex;
// GetIndex and SetIndex by index (0 ImageIndex, 1 ListIndex); SetImageIndex stores without any test or repaint;
// IMLEmpty when there is no picture to show (no list, or no valid item at ListIndex, ImageIndex in it); HasControl
// when the ImageList property is stored.
#define LMD_IMAGE_LINK_PROPERTIES                                                                                      \
    TLMDCustomImageList* ImageList() const {                                                                           \
        return imageLink_.List();                                                                                      \
    }                                                                                                                  \
    void SetImageList(TLMDCustomImageList* Value) {                                                                    \
        imageLink_.SetList(Value);                                                                                     \
    }                                                                                                                  \
    int ImageIndex() const {                                                                                           \
        return imageLink_.ImageIndex();                                                                                \
    }                                                                                                                  \
    int ListIndex() const {                                                                                            \
        return imageLink_.ListIndex();                                                                                 \
    }                                                                                                                  \
    int GetIndex(int Index) const {                                                                                    \
        return Index == 0 ? ImageIndex() : ListIndex();                                                                \
    }                                                                                                                  \
    void SetIndex(int Index, int Value) {                                                                              \
        imageLink_.SetIndex(Index, Value);                                                                             \
    }                                                                                                                  \
    void SetImageIndex(int Value) {                                                                                    \
        imageLink_.SetImageIndex(Value);                                                                               \
    }                                                                                                                  \
    bool IMLEmpty() const {                                                                                            \
        return imageLink_.Empty();                                                                                     \
    }                                                                                                                  \
    bool HasControl() const {                                                                                          \
        return imageLink_.Stored();                                                                                    \
    }

class ImageListLink {
public:
    explicit ImageListLink(vcl::TComponent& Control);
    ImageListLink(const ImageListLink&) = delete;
    ImageListLink& operator=(const ImageListLink&) = delete;

    TLMDCustomImageList* List() const { return list_; }
    // Unregisters from the old list, links the new one (its changes and its removal notice), then OnChange with a
    // nil sender, also when the new list is nil.
    void SetList(TLMDCustomImageList* Value);
    int ImageIndex() const { return imageIndex_; }
    int ListIndex() const { return listIndex_; }
    // Index 0 ImageIndex, 1 ListIndex: a negative value or the current one is ignored; otherwise stored, and OnChange
    // with a nil sender when a list is linked.
    void SetIndex(int Index, int Value);
    // ImageIndex without any test or notice.
    void SetImageIndex(int Value) { imageIndex_ = Value; }
    // No list, or the list reports no picture at (ListIndex, ImageIndex).
    bool Empty() const;
    // The ImageList property is stored: the list is not one the global container owns (those go to "Internal").
    bool Stored() const;
    // The linked list is the image list over the framework's own image lists (a collection image list).
    bool CollectionList() const;
    // "Internal": written only for a global list (its identifier), read back into SetList.
    void DefineProperties(vcl::TFiler& Filer);
    // The control's removal notice: a linked list that goes is unlinked.
    void Removed(vcl::TComponent* Component);

    vcl::TNotifyEvent OnChange;

private:
    vcl::TComponent& control_;
    vcl::TObjectPtr<TLMDChangeLink> link_{new TLMDChangeLink};
    TLMDCustomImageList* list_ = nullptr;
    int imageIndex_ = 0;
    int listIndex_ = 0;
};
