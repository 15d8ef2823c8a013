// The caret settings (see LMDCaret.h).
#include "controls/LMDCaret.h"

#include "controls/LMDCustomControl.h"
#include "controls/LMDCustomImageList.h"
#include "controls/Lmdutils.h"
#include "platform/wm/Caret.h"

namespace {

// Which caret holds the program's blink time now, and the blink time found before one took it over.
TLMDCaret* Caret_BlinkHolder = nullptr;
// Meaningful only while Caret_BlinkHolder is set. It is written just when the holder goes from
// none to some caret, so a handover between carets leaves it alone.
uint16_t Caret_BlinkBase = 0;
// Which caret built the window layer's caret last.
TLMDCaret* Caret_Builder = nullptr;

// While a caret holds the blink time, the window layer would report that caret's rate, so the
// saved base is answered instead.
uint16_t Caret_ProgramBlinkTime() {
    return Caret_BlinkHolder ? Caret_BlinkBase : static_cast<uint16_t>(wm::GetCaretBlinkTime());
}

} // namespace

// oldBlinkRate_ is declared before blinkRate_ and so is initialised first; blinkRate_ can
// therefore copy it. Swapping the two declarations would make it read an unset value.
TLMDCaret::TLMDCaret(TLMDCustomControl* Owner)
    : owner_(Owner), oldBlinkRate_(Caret_ProgramBlinkTime()), blinkRate_(oldBlinkRate_) {
    link_->OnChange = vcl::TNotifyEvent(this, &TLMDCaret::GetIMLChange);
}

TLMDCaret::~TLMDCaret() {
    // Unhooked first, so that no change notice reaches a caret that is being taken down.
    link_->OnChange = nullptr;
    DestroyCaret();
    // DestroyCaret returns early when the owner has no window, leaving the blink time and
    // Caret_Builder as they were. Both are settled here again, or the globals would keep pointing
    // at a freed caret. After a full DestroyCaret these two lines do nothing.
    Caret_RestoreBlinkTime();
    if (Caret_Builder == this) Caret_Builder = nullptr;
}

void TLMDCaret::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("BlinkRate", &TLMDCaret::BlinkRate, &TLMDCaret::SetBlinkRate);
    p.Prop("Style", &TLMDCaret::Style, &TLMDCaret::SetStyle).Default(csDefault);
    p.Prop("Width", &TLMDCaret::GetWord, &TLMDCaret::SetWord, 0).Default(2);
    p.Prop("Height", &TLMDCaret::GetWord, &TLMDCaret::SetWord, 1).Default(10);
    p.Prop("ImageList", &TLMDCaret::ImageList, &TLMDCaret::SetImageList);
    p.Prop("ImageIndex", &TLMDCaret::GetWord, &TLMDCaret::SetWord, 2).Default(0);
    p.Prop("ListIndex", &TLMDCaret::GetWord, &TLMDCaret::SetWord, 3).Default(0);
    p.Prop("CaretBmpMode", &TLMDCaret::CaretBmpMode, &TLMDCaret::SetCaretBmpMode).Default(cbBmpSize);
    p.Prop("Bitmap", &TLMDCaret::Bitmap, &TLMDCaret::SetBitmap);
}

void TLMDCaret::Assign(vcl::TPersistent* Source) {
    if (auto* s = dynamic_cast<TLMDCaret*>(Source)) {
        if (s == this) return;
        blinkRate_ = s->blinkRate_;
        width_ = s->width_;
        height_ = s->height_;
        style_ = s->style_;
        return;
    }
    TLMDObject::Assign(Source);
}

uint16_t TLMDCaret::GetWord(int Index) const {
    switch (Index) {
    case 0: return width_;
    case 1: return height_;
    case 2: return imageIndex_;
    case 3: return listIndex_;
    case 4: return fontHeight_;
    default: return 0;
    }
}

void TLMDCaret::SetWord(int Index, uint16_t Value) {
    switch (Index) {
    case 0: width_ = Value; break;
    case 1: height_ = Value; break;
    case 2: imageIndex_ = Value; break;
    case 3: listIndex_ = Value; break;
    case 4: fontHeight_ = Value; break;
    default: break;
    }
}

void TLMDCaret::SetBitmap(vcl::TBitmap* Value) {
    bitmap_->Assign(Value);
}

TLMDCustomImageList* TLMDCaret::ImageList() const {
    // A list that was freed left the link without a sender.
    return link_->Sender() ? imageList_ : nullptr;
}

void TLMDCaret::SetImageList(TLMDCustomImageList* Value) {
    // The old list is reached through the link, not through imageList_, which still holds the old
    // address after that list has been freed.
    if (TLMDBaseController* old = link_->Sender()) old->UnRegisterChanges(link_.get());
    imageList_ = Value;
    if (Value) Value->RegisterChanges(link_.get());
}

// This overwrites whatever bitmap_ held, a picture given by SetBitmap included. SetWord does not
// call it, so a new ImageIndex or ListIndex alone leaves the bitmap unchanged.
void TLMDCaret::GetIMLChange(vcl::TObject*) {
    TLMDCustomImageList* list = ImageList();
    if (list && list->IsValidItem(listIndex_, imageIndex_))
        list->GetBitmapItem(listIndex_, imageIndex_, bitmap_.get());
    else
        bitmap_->Assign(nullptr);
}

int TLMDCaret::GetPos(int Index) const {
    return Index == 0 || Index == 1 ? pos_[Index] : 0;
}

void TLMDCaret::SetPos(int Index, int Value) {
    if (Index == 0 || Index == 1) pos_[Index] = Value;
}

void TLMDCaret::Caret_TakeBlinkTime() {
    // The base must be read before the rate is set below, and only without a holder. With a
    // program time of 530, caret A at 300 and then B at 700, the base stays 530 throughout.
    if (!Caret_BlinkHolder) Caret_BlinkBase = static_cast<uint16_t>(wm::GetCaretBlinkTime());
    Caret_BlinkHolder = this;
    oldBlinkRate_ = Caret_BlinkBase;
    wm::SetCaretBlinkTime(blinkRate_);
}

void TLMDCaret::Caret_RestoreBlinkTime() {
    // A caret that has lost the blink time to another must not reset it: in a handover from A to
    // B, a late Disable of A changes nothing, and B's own puts the base back.
    if (Caret_BlinkHolder != this) return;
    wm::SetCaretBlinkTime(Caret_BlinkBase);
    Caret_BlinkHolder = nullptr;
}

void TLMDCaret::BuildCaret() {
    if (!owner_ || !owner_->HandleAllocated()) return;
    const wm::HWND hwnd = owner_->Handle();
    switch (style_) {
    case csDefault: wm::CreateCaret(hwnd, nullptr, 1, fontHeight_); break;
    case csBlock:
    case csUnderBlock: wm::CreateCaret(hwnd, nullptr, width_, height_); break;
    case csUnder:
    case csOver: wm::CreateCaret(hwnd, nullptr, width_, 1); break;
    case csBitmap:
        // An empty bitmap comes here in every mode, so tiling and stretching always have a picture
        // to draw from; the caret is then the same line as for csDefault.
        if (bmpMode_ == cbBmpSize || bitmap_->Empty()) {
            if (bitmap_->Empty())
                wm::CreateCaret(hwnd, nullptr, 1, fontHeight_);
            else
                wm::CreateCaret(hwnd, bitmap_->Handle(), 0, 0);
        } else {
            // The present caret may have been made from image_, whose bitmap the reset below
            // frees, so the caret goes first.
            wm::DestroyCaret();
            image_.reset(new vcl::TBitmap(width_, height_, vcl::pf24bit));
            const gdi::TRect r{0, 0, width_, height_};
            if (bmpMode_ == cbTile)
                LMDBmpDraw(image_->Canvas(), r, bitmap_.get(), LMD_BMP_TILE, gdi::clNone);
            else
                LMDBmpStretchDraw(image_->Canvas(), r, bitmap_.get());
            // The caret uses image_'s handle, which is why the picture is a member and not a
            // local: it has to outlive this call.
            wm::CreateCaret(hwnd, image_->Handle(), 0, 0);
        }
        break;
    }
    // Reached only when the owner has a window. DestroyCaret relies on this mark to tell whether
    // the window layer's caret is this one's.
    Caret_Builder = this;
    Caret_TakeBlinkTime();
}

void TLMDCaret::Enable() {
    if (!allowed_ || (owner_ && owner_->ComponentState().Contains(vcl::csDesigning))) return;
    shown_ = true;
    // Nothing clears built_ again, not even DestroyCaret, so later calls only show the caret;
    // after a change of shape or a DestroyCaret the owner has to call BuildCaret itself.
    if (!built_) {
        built_ = true;
        BuildCaret();
    }
    // Needed although BuildCaret has done it: on later calls the build is skipped, and a Disable
    // in between has given the blink time back.
    Caret_TakeBlinkTime();
    if (owner_ && owner_->HandleAllocated()) wm::ShowCaret(owner_->Handle());
}

void TLMDCaret::Disable() {
    shown_ = false;
    if (owner_ && owner_->HandleAllocated()) wm::HideCaret(owner_->Handle());
    Caret_RestoreBlinkTime();
}

void TLMDCaret::DestroyCaret() {
    if (!owner_ || !owner_->HandleAllocated()) return;
    Caret_RestoreBlinkTime();
    // The window layer has one caret at a time, so if another TLMDCaret has built since,
    // destroying here would take away that one's.
    if (Caret_Builder != this) return;
    Caret_Builder = nullptr;
    wm::DestroyCaret();
}
