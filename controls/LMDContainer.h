// The global list container: TLMDContainer owns one bitmap, image, wave and string list; LMDContainer is the one the
// whole process shares, whose bitmap list and image list are the global lists a control may link to. A control linked
// to a global list is stored in its form's description under the extra property "Internal" with the list's
// identifier ("LMDBML30" or "LMDIML30"; LMDWriteGlobalIdent, LMDReadGlobalIdent), since the global lists are no
// components of any form. TLMDContainerCtrl is the form component that fills the global lists while its form loads
// (the binary properties "BitmapList", "ImageList", "WaveList" and "StringList", each a plain container stream).
//
// LMDContainer is made the first time anything asks for it (before any description can name a global list) and
// lives until the program ends.
#pragma once

#include "controls/LMDBitmapList.h"
#include "controls/LMDImageList.h"
#include "controls/LMDStringList.h"
#include "controls/LMDWaveList.h"

namespace vcl {
class TReader;
class TWriter;
} // namespace vcl

class TLMDContainer : public TLMDBaseController {
    VCL_CLASS(TLMDContainer, TLMDBaseController)
public:
    explicit TLMDContainer(vcl::TComponent* AOwner);
    ~TLMDContainer() override;

    TLMDBitmapList* BitmapList() const { return bitmapList_; }
    TLMDImageList* ImageList() const { return imageList_; }
    TLMDWaveList* WaveList() const { return waveList_; }
    TLMDStringList* StringList() const { return stringList_; }
    // Each copies the given list into the own one.
    void SetBitmapList(TLMDBitmapList* Value) { bitmapList_->Assign(Value); }
    void SetImageList(TLMDImageList* Value) { imageList_->Assign(Value); }
    void SetWaveList(TLMDWaveList* Value) { waveList_->Assign(Value); }
    void SetStringList(TLMDStringList* Value) { stringList_->Assign(Value); }

    // A change of one of the lists. At design time the lists of a container other than the global one are copied
    // into the global container's; then the container's own change.
    void GetChange(vcl::TObject* Sender) override;

private:
    TLMDBitmapList* bitmapList_;
    TLMDImageList* imageList_;
    TLMDStringList* stringList_;
    TLMDWaveList* waveList_;
};

// The process-wide container.
class LMDContainerInstance {
public:
    TLMDContainer* operator->() { return &get(); }
    TLMDContainer& operator*() { return get(); }
    TLMDContainer& get();
    // Whether it was made yet (asking does not make it).
    bool Exists() const { return container_ != nullptr; }

private:
    TLMDContainer* container_ = nullptr;
};
extern LMDContainerInstance LMDContainer;

class TLMDContainerCtrl : public TLMDCustomComponent {
    VCL_CLASS(TLMDContainerCtrl, TLMDCustomComponent)
public:
    // At design time it makes a container of its own; at run time it serves LMDContainer.
    explicit TLMDContainerCtrl(vcl::TComponent* AOwner);
    ~TLMDContainerCtrl() override;

    TLMDContainer* Container() const { return container_; }
    // The list the selector chooses (1 bitmap, 2 image, 3 wave, 4 string list) loads itself from the stream or
    // saves itself into it; other selector values do nothing.
    void ReadStream(rtl::TStream& Stream);
    void WriteStream(rtl::TStream& Stream);
    uint8_t Selector() const { return selector_; }
    void SetSelector(uint8_t Value) { selector_ = Value; }

    // At design time, removing the control clears the global lists.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    TLMDCustomContainer* Selected() const;
    TLMDContainer* container_ = nullptr;
    bool ownsContainer_ = false;
    uint8_t selector_ = 0;
};

// Writes the identifier of a global list as a string value ("LMDBML30" the global bitmap list, "LMDIML30" the
// global image list); nothing for another list.
void LMDWriteGlobalIdent(vcl::TWriter& Writer, TLMDCustomImageList* ImageList);
// Reads a string value: the global list it names, else nullptr.
TLMDCustomImageList* LMDReadGlobalIdent(vcl::TReader& Reader);
// The list is the global bitmap list or the global image list.
bool LMDIsGlobalIdent(TLMDCustomImageList* ImageList);
// The list holds one picture per item: a bitmap list or a graphic list.
bool LMDIsSingleItemImageList(TLMDCustomImageList* ImageList);
// The list is an image list over the framework's own image lists (a TLMDImageListConnector), whose pictures a
// control takes again once its form has loaded.
bool LMDIsCollectionImageList(TLMDCustomImageList* ImageList);
