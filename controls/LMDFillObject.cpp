// The fill object (see LMDFillObject.h).
#include "controls/LMDFillObject.h"

#include "controls/LMDSysInfo.h"
#include "controls/Lmdutils.h"
#include "controls/Lmdutils_Clip.h"

#include <memory>

using namespace gdi;

// Paints a rectangle with a brush, a bitmap, a bitmap pattern or a gradient, as the style selects.
// FillCanvas does the painting, and ClipFill sets a clip around it unless an off-screen gradient
// makes that needless. The setters store a value and call Change; alignment and offsets do so only
// when PlacementShows finds them visible. GetTransparent answers from the same style, tile mode
// and options that FillCanvas branches on, so a change to one usually needs a look at the other.
TLMDFillObject::TLMDFillObject() : brush_(new vcl::TBrush) {
    style_ = sfNone;
    brush_->OnChange = vcl::TNotifyEvent(this, &TLMDObject::GetChange);
}

TLMDFillObject::~TLMDFillObject() {
    // The handler goes first, so that freeing the brush cannot call back into an object that is
    // being destroyed.
    brush_->OnChange = nullptr;
    vcl::Free(brush_);
}

void TLMDFillObject::DescribeClass(vcl::TClassBuilder& p) {
    // A default only tells streaming which value to leave out. It must match what the constructor
    // and the field initialisers set, or a stored fill comes back different.
    p.Redeclare<TLMDFillObject, TLMDFillStyle>("Style").Default(sfNone);
    p.Prop("Alignment", &TLMDFillObject::Alignment, &TLMDFillObject::SetAlignment).Default(agTopLeft);
    p.Prop("Brush", &TLMDFillObject::Brush, &TLMDFillObject::SetBrush);
    p.Prop("OffsetX", &TLMDFillObject::GetInteger, &TLMDFillObject::SetInteger, 0).Default(0);
    p.Prop("OffsetY", &TLMDFillObject::GetInteger, &TLMDFillObject::SetInteger, 1).Default(0);
    p.Prop("Options", &TLMDFillObject::Options, &TLMDFillObject::SetOptions)
        .Default(TLMDFillOptions{foFillInner, foGrUseBitmap});
}

void TLMDFillObject::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDFillObject*>(Source)) {
        // The steps between BeginUpdate and EndUpdate can each raise a change; EndUpdate(true)
        // gathers them into one notice. options_ and style_ are written directly because that
        // notice already covers them.
        BeginUpdate();
        brush_->Assign(s->brush_);
        options_ = s->options_;
        Bitmap()->Assign(s->Bitmap());
        ListBitmap()->Assign(s->ListBitmap());
        Gradient()->Assign(s->Gradient());
        style_ = s->style_;
        SetTileMode(s->TileMode());
        EndUpdate(true);
        return;
    }
    // A null Source ends here too, since the cast above yields null for it.
    TLMDShapeFill::Assign(Source);
}

bool TLMDFillObject::PlacementShows() const {
    return (style_ == sfBitmap || style_ == sfBitmapList) && TileMode() == tmNone;
}

// The value is stored even while it does not show, so a later switch to an untiled bitmap finds it
// in place.
void TLMDFillObject::SetAlignment(TLMDAlignment Value) {
    if (Value == alignment_) return;
    alignment_ = Value;
    if (PlacementShows()) Change();
}

void TLMDFillObject::SetInteger(int Index, int Value) {
    // An Index other than 0 means the vertical offset, as in GetInteger.
    int& offset = Index == 0 ? offsetX_ : offsetY_;
    if (Value == offset) return;
    offset = Value;
    if (PlacementShows()) Change();
}

void TLMDFillObject::SetOptions(TLMDFillOptions Value) {
    options_ = Value;
    Change();
}

bool TLMDFillObject::GetTransparent() const {
    switch (style_) {
    case sfNone: return true;
    case sfBrush: return brush_->Style() != vcl::bsSolid && !options_.Contains(foFillInner);
    case sfBitmap:
    case sfBitmapList:
        // Stretched or tiled, the bitmap covers the whole rectangle. The other tile modes leave a
        // margin, which hides what lies below when foFillInner paints it.
        if (TileMode() == tmStretch || TileMode() == tmTile) return false;
        return !options_.Contains(foFillInner);
    default: return false;
    }
}

void TLMDFillObject::FillBack(vcl::TCanvas* Canvas, const TRect& R, TColor Back) const {
    if (!options_.Contains(foFillInner)) return;
    Canvas->Brush()->SetColor(Back);
    Canvas->FillRect(R);
}

bool TLMDFillObject::FillCanvas(vcl::TCanvas* Canvas, const TRect& R, TColor Back) {
    if (!Canvas) return false;
    switch (style_) {
    case sfNone: return false;
    // With an empty bitmap the rectangle is filled with the brush the canvas already holds.
    case sfBrushBitmap: {
        // The bitmap as brush pattern; on the old (non-NT) platforms patterns were 8 x 8, so only that corner.
        std::unique_ptr<vcl::TBitmap> corner;
        vcl::TBitmap* pattern = Bitmap()->Empty() ? nullptr : Bitmap();
        if (pattern && !LMDSIWindowsNT) {
            corner = std::make_unique<vcl::TBitmap>(8, 8);
            BitBlt(corner->Canvas()->Handle(), 0, 0, 8, 8, pattern->Canvas()->Handle(), 0, 0, SRCCOPY);
            pattern = corner.get();
        }
        if (pattern) Canvas->Brush()->SetBitmap(pattern);
        Canvas->FillRect(R);
        // The pattern is taken off the brush before corner goes out of scope, or the brush would
        // keep pointing at a freed bitmap.
        if (pattern) Canvas->Brush()->SetBitmap(nullptr);
        return true;
    }
    case sfBrush: {
        Canvas->Brush()->Assign(brush_);
        Canvas->Pen()->SetColor(Back);
        if (brush_->Style() == vcl::bsSolid) {
            Canvas->FillRect(R);
        } else {
            // Hatch gaps show the background colour.
            Canvas->FillRect({});
            // The empty rectangle paints nothing, but makes the canvas select its brush first.
            // Selected later, the brush could replace the background colour and mode set below.
            HDC dc = Canvas->Handle();
            SetBkColor(dc, ColorToRGB(Back));
            SetBkMode(dc, OPAQUE);
            // Filled through GDI and not through the canvas, so the opaque background just set
            // stays in force. Refresh then lets the canvas select its own objects again.
            gdi::FillRect(dc, R, Canvas->Brush()->Handle());
            Canvas->Refresh();
        }
        return true;
    }
    case sfBitmap:
    case sfBitmapList: {
        vcl::TBitmap* bitmap = GetBitmap();
        // Without a picture the background is the most that is drawn, hence false.
        if (bitmap->Empty()) {
            FillBack(Canvas, R, Back);
            return false;
        }
        const unsigned palette = options_.Contains(foQuickDraw) ? 0u : LMD_BMP_PALETTE;
        switch (TileMode()) {
        case tmNone: {
            FillBack(Canvas, R, Back);
            TRect place = LMDAlignRect(alignment_, {0, 0, bitmap->Width(), bitmap->Height()}, R);
            // The offsets move the aligned rectangle without limiting it to R: {10, 10, 42, 26}
            // with offsets 5 and -3 becomes {15, 7, 47, 23}. What sticks out is cut only when the
            // call comes through ClipFill.
            OffsetRect(place, offsetX_, offsetY_);
            LMDBmpDraw(Canvas, place, bitmap, palette, 0);
            break;
        }
        case tmCenter:
            FillBack(Canvas, R, Back);
            LMDBmpDraw(Canvas, R, bitmap, palette | LMD_BMP_CENTER, 0);
            break;
        // Stretching and tiling cover R, so they need no FillBack.
        case tmStretch: LMDBmpDraw(Canvas, R, bitmap, palette | LMD_BMP_STRETCH, 0); break;
        case tmTile: LMDBmpDraw(Canvas, R, bitmap, palette | LMD_BMP_TILE, 0); break;
        }
        return true;
    }
    case sfGradient: {
        unsigned flags = options_.Contains(foGrUseBitmap) ? LMD_BMP_OFFSCREEN : 0u;
        if (Gradient()->PaletteRealize()) flags |= LMD_BMP_PALETTE;
        LMDGradientPaintExt(Canvas, R, Gradient()->Style(), &Gradient()->ColorList(), Gradient()->GetPalette(), flags,
                            0);
        return true;
    }
    }
    return false;
}

bool TLMDFillObject::ClipFill(vcl::TCanvas* Canvas, const TRect& R, TColor Back, uint32_t ClipOffset) {
    if (!Canvas) return false;
    if (style_ == sfGradient && options_.Contains(foGrUseBitmap)) return FillCanvas(Canvas, R, Back);
    // The clip lasts as long as this object, so it has to be a named local that outlives the
    // FillCanvas call.
    LMDClipScope clip(Canvas->Handle(), LMDClipRectOf(R, ClipOffset));
    return FillCanvas(Canvas, R, Back);
}
