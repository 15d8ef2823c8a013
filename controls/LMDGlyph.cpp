// Glyph strips, the glyph cache and the per-state glyph images (LMDGlyph.h).
#include "controls/LMDGlyph.h"

#include "controls/Lmdutils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"

#include <algorithm>

using gdi::TColor;
using gdi::TRect;
using vcl::TBitmap;
using vcl::TCanvas;

// Turns a button's bitmap into one image per state and draws it, with the pixels of all glyphs of
// one size held in a common strip. A request enters at GetButtonGlyph, which picks the state,
// looks in cells_, and on a miss cuts or derives the image and stores it in the list that
// LMDGlyphCache hands out for that size. Changes to picture, image count or style go through Init,
// which gives the cells back so that the next request builds anew. The glyphs share the cache
// pointer, and a dying glyph may free the cache while others live, so it is tested before use.
TLMDGlyphCache* LMDGlyphCache = nullptr;

// ---- TLMDGlyphList -------------------------------------------------------------------------------------------------

TLMDGlyphList::TLMDGlyphList(int AWidth, int AHeight) : TLMDImageListItem(AWidth, AHeight) {}

// With cells 0 and 2 used, the search stops at 1 and no bitmap grows. With cells 0 to 2 all used,
// the base class appends an empty cell and used_ is extended to cover its index.
int TLMDGlyphList::AllocateIndex() {
    const auto freeCell = std::find(used_.begin(), used_.end(), false);
    int index = static_cast<int>(freeCell - used_.begin());
    if (freeCell == used_.end()) {
        index = TLMDImageListItem::Add(nullptr, nullptr);
        used_.resize(index + 1, false);
    }
    used_[index] = true;
    return index;
}

// The cell is reserved first because Replace writes into an existing cell, whether a recycled one
// or one just appended.
int TLMDGlyphList::Add(TBitmap* Image, TBitmap* Mask) {
    const int index = AllocateIndex();
    Replace(index, Image, Mask);
    ++count_;
    return index;
}

int TLMDGlyphList::AddMasked(TBitmap* Image, TColor TransparentColor) {
    const int index = AllocateIndex();
    ReplaceMasked(index, Image, TransparentColor);
    ++count_;
    return index;
}

void TLMDGlyphList::Delete(int Index) {
    // The used_ test keeps a second Delete of the same cell from lowering count_ twice, which
    // would let FreeList drop a strip that other glyphs still draw from.
    if (Index < 0 || Index >= static_cast<int>(used_.size()) || !used_[Index]) return;
    used_[Index] = false;
    // The old pixels stay in the strip until AllocateIndex hands the cell out again and Replace
    // overwrites them.
    --count_;
}

// ---- TLMDGlyphCache ------------------------------------------------------------------------------------------------

TLMDGlyphCache::~TLMDGlyphCache() = default;

TLMDGlyphList* TLMDGlyphCache::GetList(int AWidth, int AHeight) {
    for (const auto& list : lists_)
        if (list->Width() == AWidth && list->Height() == AHeight) return list.get();
    vcl::TObjectPtr<TLMDGlyphList> list(new TLMDGlyphList(AWidth, AHeight));
    list->SetMaskedState(true);
    lists_.push_back(std::move(list));
    // The local pointer was moved from, so the result is read back from the vector. Later growth
    // moves the owning pointers but not the lists, so glyphs can keep the raw pointer.
    return lists_.back().get();
}

void TLMDGlyphCache::FreeList(TLMDGlyphList* List) {
    if (!List || List->Count() != 0) return;
    // Erasing the owning pointer destroys the list, so the caller's pointer is dead afterwards;
    // Init clears its own right after the call.
    std::erase_if(lists_, [List](const auto& list) { return list.get() == List; });
}

// ---- TLMDGlyph -----------------------------------------------------------------------------------------------------

TLMDGlyph::TLMDGlyph() : picture_(std::make_unique<TBitmap>()) {
    picture_->OnChange = vcl::TNotifyEvent(this, &TLMDGlyph::GetGlyphChange);
    // Zero is a valid cell index, so -1 marks a state whose image is not built.
    cells_.fill(-1);
    if (!LMDGlyphCache) LMDGlyphCache = new TLMDGlyphCache;
}

TLMDGlyph::~TLMDGlyph() {
    // The handler goes first, so that releasing the picture cannot call GetGlyphChange on a glyph
    // being destroyed.
    picture_->OnChange = nullptr;
    picture_.reset();
    // Init must run before the Empty test: handing back the last cells is what removes the list
    // and can leave the cache empty.
    Init();
    if (LMDGlyphCache && LMDGlyphCache->Empty()) {
        vcl::Free(LMDGlyphCache);
        LMDGlyphCache = nullptr;
    }
}

void TLMDGlyph::Init() {
    for (int& cell : cells_) {
        // Several glyphs can share the list, so just the cells recorded here are released.
        if (cell != -1 && glyphList_) glyphList_->Delete(cell);
        cell = -1;
    }
    if (LMDGlyphCache) LMDGlyphCache->FreeList(glyphList_);
    glyphList_ = nullptr;
}

void TLMDGlyph::FollowAction(vcl::TCustomAction* Action) {
    vcl::TCustomImageList* images = Action->ActionList() ? Action->ActionList()->Images() : nullptr;
    const int index = Action->ImageIndex();
    const bool loading = Action->ComponentState().Contains(vcl::csLoading);
    // The action's picture replaces the one of an earlier action too; only a glyph read with a form that is still
    // loading stays.
    if (images && index >= 0 && index < images->Count() && (picture_->Empty() || !loading)) {
        TBitmap picture(images->Width(), images->Height(), vcl::pf24bit);
        // The background is filled before drawing, so pixels the image leaves untouched have a
        // defined colour.
        picture.Canvas()->Brush()->SetColor(gdi::clFuchsia);
        picture.Canvas()->FillRect(gdi::Bounds(0, 0, images->Width(), images->Height()));
        images->Draw(picture.Canvas(), 0, 0, index);
        SetGlyph(&picture);
    } else if (!loading) {
        // An action without a usable image clears the glyph, but not during loading, when its
        // image list or index may not be set yet.
        SetGlyph(nullptr);
    }
}

void TLMDGlyph::SetGlyph(TBitmap* Value) {
    Init();
    picture_->Assign(Value);
    // This also keeps a zero height out of the modulo below.
    if (!Value || Value->Height() <= 0) return;
    transparentColor_ = Value->TransparentColor();
    // A 48 by 16 bitmap gives 3 images and a 96 by 16 one gives 6, which becomes 1. A 40 by 16 one
    // leaves a remainder of 8, so the present count stays.
    if (Value->Width() % Value->Height() == 0) {
        int count = Value->Width() / Value->Height();
        // A picture wider than five squares is one wide image, not a strip.
        if (count > 5) count = 1;
        SetNumGlyphs(static_cast<TLMDNumGlyphs>(count));
    }
}

void TLMDGlyph::SetNumGlyphs(TLMDNumGlyphs Value) {
    if (Value == 0 || Value == numGlyphs_) return;
    // The count decides the cell width, so the built images may belong to a list of another size
    // and must be released before it changes.
    Init();
    numGlyphs_ = Value;
}

void TLMDGlyph::SetStyle(TLMDGlyphStyle Value) {
    if (Value == style_) return;
    // The same state can need another image in the other style, such as grey instead of coloured
    // for bsUp.
    Init();
    style_ = Value;
}

// Edits made directly on the bitmap from Glyph() arrive here too, so the transparent colour is
// read again before any image is rebuilt.
void TLMDGlyph::GetGlyphChange(vcl::TObject* Sender) {
    if (Sender != picture_.get()) return;
    transparentColor_ = picture_->TransparentColor();
    Init();
    if (OnChange) OnChange(this);
}

int TLMDGlyph::GetButtonGlyph(TLMDButtonState State) {
    // 1. The image that stands for the state: both disabled states share one; a state beyond the strip's images
    //    shows the up image (gsStandard) or the hot or pressed one (gsExplorer).
    TLMDButtonState state = State;
    if (state == bsDisabledDown)
        state = bsDisabledUp;
    else if (state != bsDisabledUp && state > numGlyphs_ - 1) {
        if (style_ == gsExplorer)
            state = state == bsDropDownOpen ? bsDown : bsMouseOver;
        else
            state = bsUp;
    }
    // 2.-3. Built already, or nothing to build from.
    if (cells_[state] != -1) return cells_[state];
    if (picture_->Empty()) return -1;
    // numGlyphs_ starts at 1 and the setter drops 0, so the division is defined. A 50 by 16
    // picture with 3 images gives w = 16, and the last 2 columns are not used.
    const int w = picture_->Width() / numGlyphs_, h = picture_->Height();
    // A picture narrower than its image count has no image to show.
    if (w <= 0) return -1;
    // 4. The shared strip of this image size.
    if (!glyphList_) {
        // Another glyph's destructor may have freed the empty cache since this glyph was
        // constructed.
        if (!LMDGlyphCache) LMDGlyphCache = new TLMDGlyphCache;
        glyphList_ = LMDGlyphCache->GetList(w, h);
    }
    // 5.-7. The image from the strip, or derived from image 0.
    TBitmap work(w, h);
    work.SetTransparentColor(transparentColor_);
    TCanvas* canvas = work.Canvas();
    const TRect cell{0, 0, w, h};
    // gsExplorer sends bsUp to the other branch even though the strip holds it, because its
    // resting image is the grey version of image 0.
    if (state < numGlyphs_ && !(style_ == gsExplorer && state == bsUp)) {
        canvas->CopyRect(cell, picture_->Canvas(), {state * w, 0, (state + 1) * w, h});
        cells_[state] = glyphList_->AddMasked(&work, transparentColor_);
    } else {
        canvas->CopyRect(cell, picture_->Canvas(), cell);
        if (state == bsUp) {
            TBitmap grey;
            LMDBmpCreateGrayscale(&grey, &work);
            cells_[state] = glyphList_->AddMasked(&grey, transparentColor_);
        } else if (state == bsDisabledUp) {
            TBitmap disabled(w, h);
            LMDBmpDrawDisabledState(&disabled, &work, 0, 0);
            cells_[state] = glyphList_->AddMasked(&disabled, transparentColor_);
        } else {
            // A hot or pressed state without an image of its own shows image 0 unaltered, which
            // under gsExplorer contrasts with the grey resting image.
            cells_[state] = glyphList_->AddMasked(&work, transparentColor_);
        }
    }
    return cells_[state];
}

void TLMDGlyph::GetStateBitmap(TLMDButtonState State, TBitmap* Bitmap) {
    const int index = GetButtonGlyph(State);
    if (index == -1 || !Bitmap) return;
    // An index other than -1 implies that glyphList_ is set, since Init resets both together.
    const TRect source = glyphList_->GetImageRect(index);
    Bitmap->SetSize(source.Width(), source.Height());
    Bitmap->Canvas()->CopyRect({0, 0, source.Width(), source.Height()}, glyphList_->GetImageBitmap()->Canvas(), source);
}

void TLMDGlyph::DrawButtonGlyphAndText(vcl::TCanvas* Canvas, std::string_view Caption, TLMD3DCaption* Effect,
                                       const TRect& R, TLMDButtonState State, TLMDGlyphTextLayout* Layout,
                                       TLMDDrawTextStyles Styles, bool MultiLine, unsigned Format) {
    const int index = GetButtonGlyph(State);
    if (index != -1) {
        TRect cell = glyphList_->GetImageRect(index);
        LMDDrawTextAndGlyphExt(Canvas, Caption, Effect, R, glyphList_->GetImageBitmap()->Canvas(), cell,
                               glyphList_->GetImageMaskBitmap()->Canvas(), transparentColor_, Layout, MultiLine, true,
                               true, Styles, Format);
    } else {
        // An empty rectangle and null canvases stand for the absent glyph, so the caption goes
        // through the same layout routine.
        TRect none{0, 0, 0, 0};
        LMDDrawTextAndGlyphExt(Canvas, Caption, Effect, R, nullptr, none, nullptr, transparentColor_, Layout, MultiLine,
                               true, true, Styles, Format);
    }
}
