// TLMDMMButtonFaceController: one table of multimedia-button faces (per face state, which bitmap of an image list and
// which image in it), the image list they come from and a transparent colour, kept in one place so that several
// multimedia buttons share them. A button linking the controller copies the list and the table and hears of every
// change through the controller's change links (LMDMMButton.h).
//
// Stored with a form: the image list as a reference (or, for one of the two global lists, as its identifier under
// "ButtonFace"), the table as 72 bytes under "ButtonFaceIndicesNew2" and the colour as 4 bytes under
// "ButtonFaceTransColNew". The table and colour layouts are shared with the multimedia button, which stores its own
// faces the same way when no controller serves it.
#pragma once

#include "controls/LMDBaseController.h"
#include "controls/LMDButtonBase.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class TLMDCustomImageList;

namespace rtl {
class TStream;
}

// "ButtonFaceIndicesNew2": eighteen little-endian 32-bit values, the image indexes of the states bsUp to bsDefaultEd,
// then the list indexes from bsDefaultEd back to bsUp. A stream too short raises rtl's read error.
void LMDMMWriteFaceIndices(rtl::TStream& Stream, const TLMDButtonFaceIndices& Faces);
void LMDMMReadFaceIndices(rtl::TStream& Stream, TLMDButtonFaceIndices& Faces);
// Count little-endian 32-bit values, all read before any is returned (a stream too short raises rtl's read error).
std::vector<int32_t> LMDMMReadInts(rtl::TStream& Stream, int Count);
// A colour as 4 little-endian bytes.
void LMDMMWriteColor(rtl::TStream& Stream, gdi::TColor Color);
gdi::TColor LMDMMReadColor(rtl::TStream& Stream);
// The transparent colour an image list gives for a face, a palette colour (0x2000000 and up) without its
// palette-relative flag; a system colour (negative) stays as it is.
gdi::TColor LMDMMFaceTransparentColor(TLMDCustomImageList* List, const TLMDButtonFaceIndex& Face);

class TLMDMMButtonFaceController : public TLMDBaseController {
    VCL_CLASS(TLMDMMButtonFaceController, TLMDBaseController)
public:
    explicit TLMDMMButtonFaceController(vcl::TComponent* AOwner);
    ~TLMDMMButtonFaceController() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDCustomImageList* ButtonFaceImageList() const { return imageList_; }
    // Moves the change link and the removal notice to the new list, then Change.
    void SetButtonFaceImageList(TLMDCustomImageList* Value);
    // A design tool's handle on the face table; it holds nothing.
    TLMDButtonFace* ButtonFace() const { return buttonFace_; }
    void SetButtonFace(TLMDButtonFace* Value) { buttonFace_ = Value; }

    TLMDButtonFaceIndex GetButtonFaceIndex(TLMDButtonState State) const { return faces_[State]; }
    // Stores the face, then Change.
    void SetButtonFaceIndex(TLMDButtonState State, const TLMDButtonFaceIndex& Index);
    // The whole table, as a linked button takes it.
    void GetButtonFaceIndices(TLMDButtonFaceIndices& Indices) const { Indices = faces_; }
    // The whole table, then Change unless loading.
    void SetButtonFaceIndices(const TLMDButtonFaceIndices& Indices);
    // The states without a face of their own take one of the primary faces (LMDMMSynchronize); no Change.
    void Synchronize(bool Flag);
    gdi::TColor TransparentColor() const { return transCol_; }
    // The list's transparent colour of the bsUp face; nothing without a list.
    void SetTransCol();
    // The list is one of the two global lists (stored by identifier).
    bool ButtonFaceCheckCont() const;
    // The list exists and is no global list (stored as a reference).
    bool ButtonFaceHasControl() const;

    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    TLMDButtonFace* buttonFace_ = nullptr;
    TLMDCustomImageList* imageList_ = nullptr;
    vcl::TObjectPtr<TLMDChangeLink> link_;
    TLMDButtonFaceIndices faces_{};
    gdi::TColor transCol_ = 0xFFFFFF;
};
