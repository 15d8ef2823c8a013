// TLMDCustomMMButton, the multimedia button: a windowless button (LMDBaseGraphicButton.h) whose whole face is a
// picture taken per face state from a face image list, or from a face controller several buttons share
// (LMDMMButtonFaceController.h). Pixels of the transparent colour are not part of the button: the mouse goes through
// them. A state without a face of its own shows the up face (hot, disabled, drag-over) or the down face (pressed,
// option-set, open, disabled-down); without an up face the button draws nothing.
//
// Stored with a form: the face table and transparent colour in the controller's layouts when no controller serves
// the button, and three older layouts that are still read ("ButtonFaceIndices", "ButtonFaceIndicesNew",
// "ButtonFaceTransCol").
#pragma once

#include "controls/LMDBaseGraphicButton.h"

class TLMDChangeLink;
class TLMDCustomImageList;
class TLMDMMButtonFaceController;

class TLMDCustomMMButton : public TLMDBaseGraphicButton {
    VCL_CLASS(TLMDCustomMMButton, TLMDBaseGraphicButton)
public:
    explicit TLMDCustomMMButton(vcl::TComponent* AOwner);
    ~TLMDCustomMMButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- where the faces come from
    TLMDMMButtonFaceController* ButtonFaceController() const { return controller_; }
    void SetButtonFaceController(TLMDMMButtonFaceController* Value);
    TLMDCustomImageList* ButtonFaceImageList() const { return faceList_; }
    void SetButtonFaceImageList(TLMDCustomImageList* Value);
    TLMDButtonFace* ButtonFace() const { return buttonFace_; }
    void SetButtonFace(TLMDButtonFace* Value) { buttonFace_ = Value; }
    // The list goes into a description as a reference: linked, no controller, not a global list.
    bool ButtonFaceImageListStored() const;

    // ---- the face table
    TLMDButtonFaceIndex GetButtonFaceIndex(TLMDButtonState State) const { return faces_[State]; }
    // Repaints when the state is the current one.
    void SetButtonFaceIndex(TLMDButtonState State, const TLMDButtonFaceIndex& Index);
    void GetButtonFaceIndices(TLMDButtonFaceIndices& Indices) const { Indices = faces_; }
    void SetButtonFaceIndices(const TLMDButtonFaceIndices& Indices);
    void Synchronize(bool Flag);
    // Takes the transparent colour of the bsUp face from the face list.
    void SetTransCol();
    gdi::TColor TransparentColor() const { return transCol_; }
    // No valid face for the state in the list.
    bool ButtonFaceIMLEmpty(TLMDButtonState State) const;
    bool HasButtonFaceIML() const { return faceList_ != nullptr; }
    // The controller's list and table become the button's.
    void AssignControllerValues();

    // ---- look
    int CaptionDown() const { return captionDown_; }
    void SetCaptionDown(int Value);
    bool QuickDraw() const { return quickDraw_; }
    void SetQuickDraw(bool Value);
    bool ForceTransparent() const { return forceTransparent_; }
    void SetForceTransparent(bool Value);
    TLMDBitmapStyle ButtonFaceStyle() const { return faceStyle_; }
    void SetStyle(TLMDBitmapStyle Value);
    // Where the face was last drawn (empty before the first paint).
    const gdi::TRect& FaceRect() const { return faceRect_; }
    // The state whose face shows for a state, after the fallbacks; -1 for none.
    int ShownFace(TLMDButtonState State) const;

    void Paint() override;
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    bool GetEmpty() override { return faceList_ == nullptr; }
    bool VerifyTransparency(int X, int Y) override;

protected:
    virtual void GetButtonFaceIMLChange(vcl::TObject* Sender);
    bool IsCustom() override { return ImageList() == nullptr; }
    bool IsMultimediaButton() const override { return true; }
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    bool Going() const;

    TLMDMMButtonFaceController* controller_ = nullptr;
    vcl::TObjectPtr<TLMDChangeLink> controllerLink_;
    TLMDButtonFace* buttonFace_ = nullptr;
    TLMDCustomImageList* faceList_ = nullptr;
    vcl::TObjectPtr<TLMDChangeLink> faceListLink_;
    TLMDButtonFaceIndices faces_{};
    int captionDown_ = 1;
    gdi::TColor transCol_ = 0xFFFFFF;
    bool forceTransparent_ = true;
    bool quickDraw_ = false;
    TLMDBitmapStyle faceStyle_ = sbNone;
    gdi::TRect faceRect_{};
};
