// TLMDMMButtonFaceController and the stored face layouts (LMDMMButtonFaceController.h).
#include "controls/LMDMMButtonFaceController.h"

#include "controls/LMDContainer.h"
#include "controls/LMDCustomImageList.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <array>
#include <cstdint>

using namespace vcl;

namespace {

// Holds a face table and an image list for several buttons and tells them of changes, and defines
// the byte layouts in which faces and colours are stored. The stream functions here serve the
// buttons as well. A new list or index, or a change inside the list, leads to Change, after which
// each linked button copies list and table anew.
void MMFaces_WriteInt(rtl::TStream& Stream, int32_t Value) {
    const auto v = static_cast<uint32_t>(Value);
    // The lowest byte goes first whatever the machine's own order: 258 becomes 2, 1, 0, 0.
    const std::array<uint8_t, 4> bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                       static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    Stream.WriteBuffer(bytes.data(), 4);
}

} // namespace

void LMDMMWriteFaceIndices(rtl::TStream& Stream, const TLMDButtonFaceIndices& Faces) {
    for (int s = 0; s < kLMDButtonStateCount; ++s) MMFaces_WriteInt(Stream, Faces[s].ImageIndex);
    // The list indexes run backwards. With n states, state 0 has its image index at position 0 and
    // its list index at 2n - 1, state 1 at 1 and 2n - 2. LMDMMReadFaceIndices relies on this
    // mirrored order.
    for (int s = kLMDButtonStateCount - 1; s >= 0; --s) MMFaces_WriteInt(Stream, Faces[s].ListIndex);
}

std::vector<int32_t> LMDMMReadInts(rtl::TStream& Stream, int Count) {
    std::vector<uint8_t> raw(static_cast<size_t>(4 * Count));
    // ReadBuffer raises an exception when the stream is too short, so callers get either all the
    // values or none.
    Stream.ReadBuffer(raw.data(), static_cast<int64_t>(raw.size()));
    std::vector<int32_t> values(static_cast<size_t>(Count));
    for (int k = 0; k < Count; ++k)
        values[k] = static_cast<int32_t>(uint32_t(raw[4 * k]) | uint32_t(raw[4 * k + 1]) << 8 |
                                         uint32_t(raw[4 * k + 2]) << 16 | uint32_t(raw[4 * k + 3]) << 24);
    return values;
}

void LMDMMReadFaceIndices(rtl::TStream& Stream, TLMDButtonFaceIndices& Faces) {
    // Read whole before anything is taken, so that a short stream leaves the faces as they were.
    const std::vector<int32_t> values = LMDMMReadInts(Stream, 2 * kLMDButtonStateCount);
    for (int s = 0; s < kLMDButtonStateCount; ++s) {
        Faces[s].ImageIndex = values[s];
        Faces[s].ListIndex = values[2 * kLMDButtonStateCount - 1 - s];
    }
}

void LMDMMWriteColor(rtl::TStream& Stream, gdi::TColor Color) {
    MMFaces_WriteInt(Stream, static_cast<int32_t>(Color));
}

gdi::TColor LMDMMReadColor(rtl::TStream& Stream) {
    return static_cast<gdi::TColor>(LMDMMReadInts(Stream, 1)[0]);
}

gdi::TColor LMDMMFaceTransparentColor(TLMDCustomImageList* List, const TLMDButtonFaceIndex& Face) {
    // List must not be null; the callers check it first. As an example of the step below,
    // 0x20000FF becomes 0xFF, while 0xFF stays as it is.
    gdi::TColor color = List->TransparentColor(Face.ListIndex, Face.ImageIndex);
    // Compared signed: a system colour (0x80000000 and up) is negative and keeps its value.
    if (color >= 0x2000000) color -= 0x2000000;
    return color;
}

// ---- the controller ------------------------------------------------------------------------------------------------

TLMDMMButtonFaceController::TLMDMMButtonFaceController(TComponent* AOwner)
    : TLMDBaseController(AOwner), link_(new TLMDChangeLink) {
    link_->OnChange = [this](TObject*) { Change(); };
    LMDMMInitFace(faces_);
}

TLMDMMButtonFaceController::~TLMDMMButtonFaceController() {
    link_->OnChange = nullptr;
    link_.reset();
}

void TLMDMMButtonFaceController::DescribeClass(TClassBuilder& p) {
    using C = TLMDMMButtonFaceController;
    p.Prop("ButtonFace", &C::ButtonFace, &C::SetButtonFace).Stored(false);
    p.Prop("ButtonFaceImageList", &C::ButtonFaceImageList, &C::SetButtonFaceImageList).Stored(&C::ButtonFaceHasControl);
}

void TLMDMMButtonFaceController::SetButtonFaceImageList(TLMDCustomImageList* Value) {
    // There is no early exit for an unchanged list: it is released, registered again and announced
    // like a new one.
    if (imageList_) {
        imageList_->UnRegisterChanges(link_.get());
        imageList_->RemoveFreeNotification(this);
    }
    imageList_ = Value;
    if (Value) {
        Value->RegisterChanges(link_.get());
        Value->FreeNotification(this);
    }
    Change();
}

void TLMDMMButtonFaceController::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDBaseController::Notification(AComponent, Operation);
    // Going through the setter also sends Change. The linked buttons hold the list without a free
    // notification of their own, so this is how they let go of it.
    if (Operation == opRemove && AComponent == imageList_) SetButtonFaceImageList(nullptr);
}

void TLMDMMButtonFaceController::SetButtonFaceIndex(TLMDButtonState State, const TLMDButtonFaceIndex& Index) {
    faces_[State] = Index;
    Change();
}

void TLMDMMButtonFaceController::SetButtonFaceIndices(const TLMDButtonFaceIndices& Indices) {
    faces_ = Indices;
    // While the form is being read nothing is announced; the buttons fetch the table in their own
    // Loaded.
    if (!ComponentState().Contains(csLoading)) Change();
}

void TLMDMMButtonFaceController::Synchronize(bool Flag) {
    LMDMMSynchronize(faces_, Flag);
}

void TLMDMMButtonFaceController::SetTransCol() {
    if (imageList_) transCol_ = LMDMMFaceTransparentColor(imageList_, faces_[bsUp]);
}

bool TLMDMMButtonFaceController::ButtonFaceCheckCont() const {
    return LMDIsGlobalIdent(imageList_);
}

bool TLMDMMButtonFaceController::ButtonFaceHasControl() const {
    // Stored as a plain reference only when the list is not global; DefineProperties writes a
    // global one as an identifier, so a list is not stored twice.
    return imageList_ && !LMDIsGlobalIdent(imageList_);
}

void TLMDMMButtonFaceController::DefineProperties(TFiler& Filer) {
    TLMDBaseController::DefineProperties(Filer);
    Filer.DefineProperty(
        IDS_BUTTONFACE, [this](TReader& r) { SetButtonFaceImageList(LMDReadGlobalIdent(r)); },
        [this](TWriter& w) { LMDWriteGlobalIdent(w, imageList_); }, ButtonFaceCheckCont());
    // The table is written even at its initial values, and reading fills faces_ directly without
    // calling Change.
    Filer.DefineBinaryProperty(
        IDS_BUTTONFACEINDICESNEW2, [this](rtl::TStream& s) { LMDMMReadFaceIndices(s, faces_); },
        [this](rtl::TStream& s) { LMDMMWriteFaceIndices(s, faces_); }, true);
    Filer.DefineBinaryProperty(
        IDS_BUTTONFACETRANSCOLNEW, [this](rtl::TStream& s) { transCol_ = LMDMMReadColor(s); },
        [this](rtl::TStream& s) { LMDMMWriteColor(s, transCol_); }, true);
}
