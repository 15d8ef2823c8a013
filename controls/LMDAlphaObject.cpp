// The alpha settings (see LMDAlphaObject.h).
#include "controls/LMDAlphaObject.h"

#include "controls/LMDBmp.h"
#include "controls/LMDContainer.h"
#include "platform/vcl/Streaming.h"

#include <cmath>

// Holds the settings of a blend (a fill, a strength and a picture from an image list) and mixes
// the fill into bitmaps. A notice from the list goes to GetIMLChange, which renews the fill's copy
// of the picture and then calls GetChange; a notice from the fill goes straight to GetChange.
// AlphaBlend works on a bitmap in place, and ControlBlend uses it on a copy of a part.
TLMDAlphaObject::TLMDAlphaObject() {
    link_->OnChange = vcl::TNotifyEvent(this, &TLMDAlphaObject::GetIMLChange);
    fill_->OnChange = vcl::TNotifyEvent(this, &TLMDAlphaObject::GetChange);
}

// The members are destroyed after this body, so the handlers are cut first; a late notice would
// otherwise reach an object that is being torn down.
TLMDAlphaObject::~TLMDAlphaObject() {
    fill_->OnChange = nullptr;
    link_->OnChange = nullptr;
}

void TLMDAlphaObject::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("ImageList", &TLMDAlphaObject::ImageList, &TLMDAlphaObject::SetImageList)
        .Stored(&TLMDAlphaObject::HasControl);
    p.Prop("ImageIndex", &TLMDAlphaObject::GetInteger, &TLMDAlphaObject::SetInteger, 0).Default(0);
    p.Prop("ListIndex", &TLMDAlphaObject::GetInteger, &TLMDAlphaObject::SetInteger, 1).Default(0);
    p.Prop("Strength", &TLMDAlphaObject::Strength, &TLMDAlphaObject::SetSingle)
        .Default(0.6f)
        .Stored(&TLMDAlphaObject::HasNonDefaultStrength);
    p.Prop("FillObject", &TLMDAlphaObject::FillObject, &TLMDAlphaObject::SetFillObject);
}

void TLMDAlphaObject::DefineProperties(vcl::TFiler& Filer) {
    TLMDObject::DefineProperties(Filer);
    Filer.DefineProperty(
        IDS_INTERNAL, [this](vcl::TReader& r) { SetImageList(LMDReadGlobalIdent(r)); },
        [this](vcl::TWriter& w) { LMDWriteGlobalIdent(w, ImageList()); }, LMDIsGlobalIdent(ImageList()));
}

TLMDCustomImageList* TLMDAlphaObject::ImageList() const {
    // A list that was freed left the link without a sender.
    return link_->Sender() ? imageList_ : nullptr;
}

// Moves the registration without sending a notice, which lets Assign link in the middle of its
// update. After a list is freed imageList_ may still hold its address, so read it through
// ImageList().
void TLMDAlphaObject::Link(TLMDCustomImageList* Value) {
    if (TLMDBaseController* old = link_->Sender()) old->UnRegisterChanges(link_.get());
    imageList_ = Value;
    if (Value) Value->RegisterChanges(link_.get());
}

void TLMDAlphaObject::SetImageList(TLMDCustomImageList* Value) {
    Link(Value);
    GetIMLChange(nullptr);
}

// There is no test for an equal value: setting the same index again still fetches the picture anew
// and sends a notice.
void TLMDAlphaObject::SetInteger(int Index, int Value) {
    if (Index == 0)
        imageIndex_ = Value;
    else
        listIndex_ = Value;
    GetIMLChange(nullptr);
}

void TLMDAlphaObject::SetSingle(float Value) {
    if (Value == strength_) return;
    strength_ = Value;
    // The list picture does not depend on the strength, so it is not fetched again.
    GetChange(nullptr);
}

void TLMDAlphaObject::SetBoolean(int Index, bool Value) {
    if (Index == 0) transparent_ = Value;
}

bool TLMDAlphaObject::IMLEmpty() const {
    TLMDCustomImageList* list = ImageList();
    return !list || !list->IsValidItem(listIndex_, imageIndex_);
}

// The fill receives its new picture before GetChange runs, so whoever repaints on that notice
// already finds it. An invalid item clears the old picture.
void TLMDAlphaObject::GetIMLChange(vcl::TObject*) {
    if (IMLEmpty())
        fill_->ListBitmap()->Assign(nullptr);
    else
        ImageList()->GetBitmapItem(listIndex_, imageIndex_, fill_->ListBitmap());
    GetChange(nullptr);
}

bool TLMDAlphaObject::Enabled() const {
    // A strength of exactly 1 counts as disabled even with a fill style set, whereas AlphaBlend
    // tests the style alone.
    return fill_->Style() != sfNone && strength_ != 1.0f;
}

gdi::HPALETTE TLMDAlphaObject::GetPalette() const {
    return fill_->Style() != sfNone ? fill_->GetPalette() : nullptr;
}

bool TLMDAlphaObject::HasControl() const {
    TLMDCustomImageList* list = ImageList();
    return !list || !LMDContainer.Exists() || list->Owner() != &LMDContainer.get();
}

bool TLMDAlphaObject::HasNonDefaultStrength() const {
    // Compares six decimals, cut off and not rounded. 0.6f is slightly above 0.6 and gives 600000,
    // so it is not stored; 0.7f gives 699999 and is stored.
    return static_cast<int64_t>(std::trunc(static_cast<double>(strength_) * 1000000)) != 600000;
}

void TLMDAlphaObject::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDAlphaObject*>(Source);
    if (!source) {
        TLMDObject::Assign(Source);
        return;
    }
    if (source == this) return;
    // The fields are set directly between BeginUpdate and EndUpdate, because each setter would
    // send a notice while the object is only half copied.
    BeginUpdate();
    fill_->Assign(source->fill_.get());
    transparent_ = source->transparent_;
    strength_ = source->strength_;
    imageIndex_ = source->imageIndex_;
    listIndex_ = source->listIndex_;
    // The list is linked (not only stored), so that this object hears of its changes and of its end.
    Link(source->ImageList());
    EndUpdate(true);
}

std::string TLMDAlphaObject::GetSetStr() const {
    if (fill_->Style() == sfNone) return "{Disabled}";
    std::string kind;
    switch (fill_->Style()) {
    case sfBrush: kind = "brush"; break;
    case sfBitmap:
    case sfBitmapList: kind = "bmp"; break;
    case sfGradient: kind = "grad"; break;
    default: break;
    }
    // A gradient at strength 0.6 reads "{Enabled (grad), strength: 0.600}" where the decimal
    // separator is a point; a style not listed above leaves the parentheses empty.
    return "{Enabled (" + kind + "), strength: " + rtl::FloatToStrF(strength_, rtl::ffFixed, 5, 3) + "}";
}

void TLMDAlphaObject::AlphaBlend(vcl::TBitmap* Bitmap) {
    if (!Bitmap || fill_->Style() == sfNone || Bitmap->Empty()) return;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    // The fill is drawn at the full size of the bitmap, so both are blended from the origin (0,
    // 0).
    vcl::TBitmap fill(w, h, vcl::pf24bit);
    fill_->FillCanvas(fill.Canvas(), {0, 0, w, h}, gdi::clWhite);
    fill.SetTransparentColor(fill_->Bitmap()->TransparentColor());
    // Brings the target to the 24-bit format of the fill before blending; the caller's bitmap
    // keeps that format afterwards.
    Bitmap->SetPixelFormat(vcl::pf24bit);
    LMDBMPAlphaBlend(Bitmap, &fill, {0, 0, w, h}, {0, 0}, Bitmap, strength_, {0, 0});
}

void TLMDAlphaObject::ControlBlend(vcl::TBitmap* Bitmap, const gdi::TRect& SourceRect, const gdi::TRect& DestRect,
                                   vcl::TCanvas* Canvas, const gdi::TRect& BlendRect) {
    if (!Bitmap || !Canvas) return;
    // Blending a copy leaves the caller's bitmap unchanged. BlendRect counts from the corner of
    // SourceRect: for SourceRect (10, 10, 50, 40) the copy is 40 by 30, and BlendRect (0, 0, 40,
    // 30) takes all of it. Without a fill style the part is drawn unblended.
    vcl::TBitmap copy(SourceRect.Width(), SourceRect.Height(), vcl::pf24bit);
    copy.Canvas()->CopyRect({0, 0, SourceRect.Width(), SourceRect.Height()}, Bitmap->Canvas(), SourceRect);
    AlphaBlend(&copy);
    Canvas->CopyRect(DestRect, copy.Canvas(), BlendRect);
}
