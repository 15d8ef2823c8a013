// TLMDCustomMMButton (LMDMMButton.h): face sources, the face table, painting and the hit test.
#include "controls/LMDMMButton.h"

#include "controls/LMDContainer.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDMMButtonFaceController.h"
#include "controls/Lmdutils.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <array>
#include <cstdint>

using namespace vcl;
using gdi::TRect;

namespace {

// Draws a button from pictures in a face list and tells whether a point lies on a visible part of
// it. The list and the index table come from a shared controller or, without one, from the button
// itself, which then holds its own change link and free notification on the list. Changes arrive
// through the two links and end in GetChange. Paint picks the face with ShownFace, composes it
// off-screen with caption and glyph, and leaves its area in faceRect_. VerifyTransparency tests
// against that area, so its answer depends on the last paint.
bool MMButton_Pushed(TLMDButtonState State) {
    return State == bsOptionSet || State == bsDown || State == bsDropDownOpen;
}

// Paint combines the result with the palette and transparency flags. sbNone and sbAutosize fall to
// the default and add nothing; for sbAutosize, Paint has already fitted the control to the face.
uint16_t MMButton_StyleFlags(TLMDBitmapStyle Style) {
    switch (Style) {
    case sbCenter: return LMD_BMP_CENTER;
    case sbStretch: return LMD_BMP_STRETCH;
    case sbTile: return LMD_BMP_TILE;
    case sbKeepAspRatio: return LMD_BMP_ASPECT | LMD_BMP_STRETCH;
    case sbKeepWidth: return LMD_BMP_KEEPHEIGHT | LMD_BMP_STRETCH;
    case sbKeepHeight: return LMD_BMP_KEEPWIDTH | LMD_BMP_STRETCH;
    default: return 0;
    }
}

} // namespace

// ---- life --------------------------------------------------------------------------------------------------------

TLMDCustomMMButton::TLMDCustomMMButton(TComponent* AOwner)
    : TLMDBaseGraphicButton(AOwner), controllerLink_(new TLMDChangeLink), faceListLink_(new TLMDChangeLink) {
    TControlStyle style = ControlStyle();
    style.Exclude(csClickEvents);
    style.Include(csOpaque);
    style.Include(csReplicatable);
    SetControlStyle(style);
    // A change at the controller means its list and table must be copied again; a change in the
    // button's own list leaves the table as it is and needs only GetChange.
    controllerLink_->OnChange = [this](TObject* Sender) { GetButtonFaceIMLChange(Sender); };
    faceListLink_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    LMDMMInitFace(faces_);
}

TLMDCustomMMButton::~TLMDCustomMMButton() {
    // The handlers go first, so that nothing the links do while they are released can call into a
    // half-destroyed button.
    controllerLink_->OnChange = nullptr;
    faceListLink_->OnChange = nullptr;
    controllerLink_.reset(); // unregisters from the controller
    faceListLink_.reset();
}

void TLMDCustomMMButton::DescribeClass(TClassBuilder& p) {
    using C = TLMDCustomMMButton;
    Publish(p, {"Action",         "Anchors",          "Caption",      "Color",          "Constraints",
                "DragKind",       "Enabled",          "Font",         "ParentFont",     "ParentShowHint",
                "ShowHint",       "Visible",          "HideHint",     "UseGlobalTimer", "ButtonLayout",
                "EnterColor",     "EnterColorChange", "Glyph",        "FontFX",         "ImageList",
                "ImageIndex",     "ListIndex",        "NumGlyphs",    "RepeatedClick",  "RepeatingInterval",
                "RepeatingDelay", "UseCaption",       "AllowAllUp",   "AllowMouseOver", "AllowTransparency",
                "GroupIndex",     "Pressed",          "DropDownMenu", "DropDownIndent", "DropDownRight",
                "Transparent",    "MultiLine",        "OnClick",      "OnDblClick",     "OnDropDown",
                "OnMouseDown",    "OnMouseEnter",     "OnMouseExit",  "OnMouseMove",    "OnMouseUp"});
    p.Prop("ButtonFaceController", &C::ButtonFaceController, &C::SetButtonFaceController);
    p.Prop("ButtonFace", &C::ButtonFace, &C::SetButtonFace).Stored(false);
    // The defaults here must equal the members' initial values: a property at its default is not
    // written to the form, so a reloaded button keeps what construction gave it.
    p.Prop("ButtonFaceStyle", &C::ButtonFaceStyle, &C::SetStyle).Default(sbNone);
    p.Prop("ButtonFaceImageList", &C::ButtonFaceImageList, &C::SetButtonFaceImageList)
        .Stored(&C::ButtonFaceImageListStored);
    p.Prop("CaptionDown", &C::CaptionDown, &C::SetCaptionDown).Default(1);
    p.Prop("ForceTransparent", &C::ForceTransparent, &C::SetForceTransparent).Default(true);
    p.Prop("QuickDraw", &C::QuickDraw, &C::SetQuickDraw).Default(false);
}

bool TLMDCustomMMButton::Going() const {
    // GetButtonFaceIMLChange does nothing in these two states; Loaded makes up for the refreshes
    // skipped while the form was being read.
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying);
}

// ---- face sources ---------------------------------------------------------------------------------------------------

void TLMDCustomMMButton::SetButtonFaceController(TLMDMMButtonFaceController* Value) {
    if (controller_ == Value) return;
    if (controller_) {
        // Under a controller, faceList_ is a borrowed pointer without a link or free notification
        // of the button's own, so only the controller has to be released here.
        controller_->UnRegisterChanges(controllerLink_.get());
        controller_->RemoveFreeNotification(this);
    } else if (Value && faceList_) {
        // The button's own list is let go before the controller's takes its place: a link left registered there
        // would outlive the button.
        faceList_->UnRegisterChanges(faceListLink_.get());
        faceList_->RemoveFreeNotification(this);
        faceList_ = nullptr;
    }
    controller_ = Value;
    if (Value) {
        AssignControllerValues();
        Value->RegisterChanges(controllerLink_.get());
        Value->FreeNotification(this);
        // With controller_ already set this registers nothing. It clears faceList_ and runs
        // GetButtonFaceIMLChange, which fetches the controller's list again; during loading that
        // refresh is skipped and faceList_ stays null until Loaded.
        SetButtonFaceImageList(nullptr);
    } else if (faceList_) {
        // The controller's list stays, now as the button's own.
        TLMDCustomImageList* list = faceList_;
        // Cleared first because the button holds no registration on this list: with controller_
        // now null, the setter would otherwise try to undo one.
        faceList_ = nullptr;
        SetButtonFaceImageList(list);
    }
    GetChange(nullptr);
}

void TLMDCustomMMButton::SetButtonFaceImageList(TLMDCustomImageList* Value) {
    if (faceList_ && !controller_) {
        faceList_->UnRegisterChanges(faceListLink_.get());
        faceList_->RemoveFreeNotification(this);
    }
    faceList_ = Value;
    if (Value && !controller_) {
        Value->RegisterChanges(faceListLink_.get());
        Value->FreeNotification(this);
    }
    // Outside loading and destruction, a button with a controller gets the controller's list back
    // here, so a list set directly does not last beside a controller.
    GetButtonFaceIMLChange(nullptr);
}

bool TLMDCustomMMButton::ButtonFaceImageListStored() const {
    // A global list is written by DefineProperties as a global identifier instead, and under a
    // controller the button stores neither form.
    return faceList_ && !controller_ && !LMDIsGlobalIdent(faceList_);
}

void TLMDCustomMMButton::AssignControllerValues() {
    if (!controller_) return;
    faceList_ = controller_->ButtonFaceImageList();
    // This overwrites the button's whole table, so indexes set on the button itself last only
    // until the controller's next change.
    controller_->GetButtonFaceIndices(faces_);
}

void TLMDCustomMMButton::GetButtonFaceIMLChange(TObject*) {
    if (Going()) return;
    if (controller_) AssignControllerValues();
    GetChange(nullptr);
}

void TLMDCustomMMButton::Loaded() {
    TLMDBaseGraphicButton::Loaded();
    // The inherited call comes first; then the controller's list and table are taken, which may
    // have been filled after the button was linked to it.
    AssignControllerValues();
}

void TLMDCustomMMButton::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDBaseGraphicButton::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == controller_) {
        // The controller goes; the list it served (still there: the controller would have let go of it) becomes
        // the button's own.
        controller_ = nullptr;
        TLMDCustomImageList* list = faceList_;
        faceList_ = nullptr;
        if (!ComponentState().Contains(csDestroying)) SetButtonFaceImageList(list);
    } else if (AComponent == faceList_ && !controller_) {
        // No unregistering, since the list itself is going. Under a controller this branch is
        // skipped: the controller clears its own pointer, and the change reaches the button
        // through controllerLink_.
        faceList_ = nullptr;
        if (!ComponentState().Contains(csDestroying)) GetChange(nullptr);
    }
}

// ---- the face table -------------------------------------------------------------------------------------------------

void TLMDCustomMMButton::SetButtonFaceIndex(TLMDButtonState State, const TLMDButtonFaceIndex& Index) {
    faces_[State] = Index;
    if (State == ButtonState()) Invalidate();
}

void TLMDCustomMMButton::SetButtonFaceIndices(const TLMDButtonFaceIndices& Indices) {
    faces_ = Indices;
    if (!ComponentState().Contains(csLoading)) Invalidate();
}

void TLMDCustomMMButton::Synchronize(bool Flag) {
    LMDMMSynchronize(faces_, Flag);
}

void TLMDCustomMMButton::SetTransCol() {
    if (faceList_) transCol_ = LMDMMFaceTransparentColor(faceList_, faces_[bsUp]);
}

bool TLMDCustomMMButton::ButtonFaceIMLEmpty(TLMDButtonState State) const {
    // A missing list counts as empty too, so after a false result faceList_ can be used without
    // another check.
    return !faceList_ || !faceList_->IsValidItem(faces_[State].ListIndex, faces_[State].ImageIndex);
}

int TLMDCustomMMButton::ShownFace(TLMDButtonState State) const {
    if (!ButtonFaceIMLEmpty(State)) return State;
    // For example, bsMouseOver without a valid face shows bsUp, and bsOptionSet shows bsDown.
    // There is no second step: if bsDown is empty as well the result is -1, not the up face.
    TLMDButtonState fallback;
    switch (State) {
    case bsDisabledUp:
    case bsMouseOver:
    case bsDragOver: fallback = bsUp; break;
    case bsOptionSet:
    case bsDown:
    case bsDropDownOpen:
    case bsDisabledDown: fallback = bsDown; break;
    default: return -1;
    }
    return ButtonFaceIMLEmpty(fallback) ? -1 : fallback;
}

// ---- look -----------------------------------------------------------------------------------------------------------

void TLMDCustomMMButton::SetCaptionDown(int Value) {
    if (captionDown_ == Value) return;
    captionDown_ = Value;
    Invalidate();
}

void TLMDCustomMMButton::SetQuickDraw(bool Value) {
    if (quickDraw_ == Value) return;
    quickDraw_ = Value;
    Invalidate();
}

void TLMDCustomMMButton::SetForceTransparent(bool Value) {
    if (forceTransparent_ == Value) return;
    forceTransparent_ = Value;
    Invalidate();
}

void TLMDCustomMMButton::SetStyle(TLMDBitmapStyle Value) {
    if (faceStyle_ == Value) return;
    faceStyle_ = Value;
    Invalidate();
}

// ---- painting and the hit test -------------------------------------------------------------------------------------

void TLMDCustomMMButton::Paint() {
    if (ComponentState().Contains(csLoading)) return;
    // Reset before drawing, so that a paint which shows no face leaves an empty rectangle and the
    // hit test then fails everywhere.
    faceRect_ = {};
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();

    // 1. Without a face list: the plain colour.
    if (!faceList_) {
        if (!Transparent()) {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(client);
        }
        if (ComponentState().Contains(csDesigning)) DrawDesignOutline(canvas, Width(), Height());
        return;
    }

    // 2. Sized to the face.
    const int shown = ShownFace(ButtonState());
    // A face of 32 by 24 on a 50 by 50 button resizes it and stops; the next paint finds the sizes
    // equal and goes on. A zero width or height counts as 20, so that the button keeps a visible
    // size.
    if (faceStyle_ == sbAutosize && shown >= 0) {
        const TLMDButtonFaceIndex& f = faces_[shown];
        const TRect item = faceList_->ItemRect(f.ListIndex, f.ImageIndex);
        const int w = item.Width() == 0 ? 20 : item.Width();
        const int h = item.Height() == 0 ? 20 : item.Height();
        if (w != Width() || h != Height()) {
            SetBounds(Left(), Top(), w, h);
            return;
        }
    }

    // 3. The off-screen picture and its background.
    TBitmap work(client.Width(), client.Height(), pf24bit);
    TCanvas* wc = work.Canvas();
    bool background = true;
    if (!Transparent()) {
        wc->Brush()->SetColor(Color());
        wc->FillRect(client);
    } else if (CheckOptimized()) {
        // The background goes into the picture itself, which then covers the whole client area and
        // can be copied plainly in step 8.
        BackDrawArea(wc, client, {Left(), Top()}, 0);
    } else {
        background = false;
    }

    // 4. Without an up face nothing at all.
    if (shown < 0) return;

    // 5, 6. The face.
    uint16_t flags = static_cast<uint16_t>((quickDraw_ ? 0 : int{LMD_BMP_PALETTE}) | MMButton_StyleFlags(faceStyle_));
    const TLMDButtonFaceIndex& face = faces_[shown];
    if (Transparent() && !background) {
        // The fill has the face's own transparent colour, so the gaps in the face and the area
        // around it drop out together in step 8.
        wc->Brush()->SetColor(LMDMMFaceTransparentColor(faceList_, face));
        wc->FillRect(client);
        flags |= LMD_BMP_TRANSPARENT;
    } else if (forceTransparent_) {
        flags |= LMD_BMP_TRANSPARENT;
    }
    faceRect_ = faceList_->DrawExt(wc, client, flags, face.ListIndex, face.ImageIndex);

    // 7. Caption and glyph, lower while pushed.
    TRect text = client;
    // The shift goes right as well as down: with captionDown_ at 1, a 40 by 20 client gives the
    // rectangle (1, 1)-(41, 21). The face itself is already drawn and stays put.
    if (MMButton_Pushed(ButtonState())) gdi::OffsetRect(text, captionDown_, captionDown_);
    DrawGlyphAndText(wc, text);

    // 8. Onto the control.
    if (background) {
        canvas->CopyRect(client, wc, client);
    } else {
        work.SetTransparentColor(LMDMMFaceTransparentColor(faceList_, face));
        LMDBmpDrawExt(canvas, client, wc, client, LMD_BMP_PALETTE | LMD_BMP_TRANSPARENT, work.TransparentColor(),
                      nullptr, nullptr);
    }
}

bool TLMDCustomMMButton::VerifyTransparency(int X, int Y) {
    // The face the button shows decides, so that a state drawn with a fallback face answers as it looks.
    const int shown = ShownFace(ButtonState());
    if (shown < 0) return false;
    // The right and bottom edges are outside. With faceRect_ at (10, 5)-(42, 37), X = 42 misses,
    // while the point (12, 9) is looked up in the face as (2, 4).
    if (X < faceRect_.Left || X >= faceRect_.Right || Y < faceRect_.Top || Y >= faceRect_.Bottom) return false;
    const TLMDButtonFaceIndex& f = faces_[shown];
    const gdi::TColor at =
        faceList_->GetColorAtPoint({X - faceRect_.Left, Y - faceRect_.Top}, f.ListIndex, f.ImageIndex);
    // Both sides are converted so that a system colour equals its plain RGB value. transCol_ is
    // the stored colour, set by SetTransCol or by reading the form, not by Paint.
    return gdi::ColorToRGB(at) != gdi::ColorToRGB(transCol_);
}

// ---- stored faces ---------------------------------------------------------------------------------------------------

void TLMDCustomMMButton::DefineProperties(TFiler& Filer) {
    TLMDBaseGraphicButton::DefineProperties(Filer);
    // Under a controller the list and table are the controller's to store, so this flag holds back
    // writing only; the readers stay registered either way.
    const bool own = controller_ == nullptr;
    // Older layouts, read only.
    Filer.DefineBinaryProperty(
        IDS_BUTTONFACEINDICES,
        [this](rtl::TStream& s) {
            // The first eight faces as (list index, image index) pairs.
            const std::vector<int32_t> v = LMDMMReadInts(s, 16);
            // Face 3 takes values 6 and 7. States after the first eight keep the entries they had.
            for (int k = 0; k < 8; ++k) faces_[k] = {v[2 * k], v[2 * k + 1]};
        },
        nullptr, false);
    Filer.DefineBinaryProperty(
        IDS_BUTTONFACEINDICESNEW,
        [this](rtl::TStream& s) {
            // Eight list indexes, then eight image indexes.
            const std::vector<int32_t> v = LMDMMReadInts(s, 16);
            // Here face 3 takes its list index from value 3 and its image index from value 11.
            for (int k = 0; k < 8; ++k) faces_[k] = {v[k], v[k + 8]};
        },
        nullptr, false);
    Filer.DefineBinaryProperty(
        IDS_BUTTONFACETRANSCOL, [this](rtl::TStream& s) { transCol_ = LMDMMReadColor(s); }, nullptr, false);
    // The current layouts.
    Filer.DefineProperty(
        IDS_BUTTONFACE, [this](TReader& r) { SetButtonFaceImageList(LMDReadGlobalIdent(r)); },
        [this](TWriter& w) { LMDWriteGlobalIdent(w, faceList_); }, own && LMDIsGlobalIdent(faceList_));
    // The controller stores its table through the same two functions, so a change of layout there
    // affects both classes.
    Filer.DefineBinaryProperty(
        IDS_BUTTONFACEINDICESNEW2, [this](rtl::TStream& s) { LMDMMReadFaceIndices(s, faces_); },
        [this](rtl::TStream& s) { LMDMMWriteFaceIndices(s, faces_); }, own);
    Filer.DefineBinaryProperty(
        IDS_BUTTONFACETRANSCOLNEW, [this](rtl::TStream& s) { transCol_ = LMDMMReadColor(s); },
        [this](rtl::TStream& s) { LMDMMWriteColor(s, transCol_); }, own);
}
