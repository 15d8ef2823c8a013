// The bitmap effect chain (see LMDBitmapEffectObject.h).
#include "controls/LMDBitmapEffectObject.h"

#include "controls/LMDBmp.h"
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <vector>

using gdi::TPoint;
using gdi::TRect;
using vcl::TBitmap;

namespace {

// Runs bitmaps through the chosen effects and keeps the result for later paints when buffering is
// on. Draw is the centre: it replays a valid cache, or else applies the pixel effects, the alpha
// blend and FillCache in that order. DrawCopy, DrawCopyFromRect and DrawCutRect copy pixels and go
// through Draw, while DrawCopyRect and DrawCutRect2 run their own steps around the same cache.
// That cache does not record its source, rectangle or method, so it must be invalidated when any
// of them changes. The copy helper here blits one to one for equal sizes and stretches otherwise.
void BitmapEffect_Copy(TBitmap* Dest, const TRect& D, TBitmap* Source, const TRect& S) {
    if (D.Width() == S.Width() && D.Height() == S.Height())
        gdi::BitBlt(Dest->Canvas()->Handle(), D.Left, D.Top, D.Width(), D.Height(), Source->Canvas()->Handle(), S.Left,
                    S.Top, gdi::SRCCOPY);
    else
        gdi::StretchBlt(Dest->Canvas()->Handle(), D.Left, D.Top, D.Width(), D.Height(), Source->Canvas()->Handle(),
                        S.Left, S.Top, S.Width(), S.Height(), gdi::SRCCOPY);
}

} // namespace

TLMDBitmapEffectObject::TLMDBitmapEffectObject() {
    // Changes made inside the alpha object reach GetChange this way and invalidate the cache like
    // a change of the object's own settings.
    alpha_->OnChange = vcl::TNotifyEvent(this, &TLMDBitmapEffectObject::GetChange);
}

TLMDBitmapEffectObject::~TLMDBitmapEffectObject() {
    // alpha_ is destroyed only after this body, so the handler is removed first; otherwise a late
    // notice would call into an object already being torn down.
    alpha_->OnChange = nullptr;
}

void TLMDBitmapEffectObject::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("AlphaBlend", &TLMDBitmapEffectObject::AlphaBlend, &TLMDBitmapEffectObject::SetAlphaObject);
    p.Prop("FlipVertical", &TLMDBitmapEffectObject::GetBoolean, &TLMDBitmapEffectObject::SetBoolean, 0).Default(false);
    p.Prop("FlipHorizontal", &TLMDBitmapEffectObject::GetBoolean, &TLMDBitmapEffectObject::SetBoolean, 1)
        .Default(false);
    p.Prop("GrayScale", &TLMDBitmapEffectObject::GetBoolean, &TLMDBitmapEffectObject::SetBoolean, 2).Default(false);
    p.Prop("Invert", &TLMDBitmapEffectObject::GetBoolean, &TLMDBitmapEffectObject::SetBoolean, 3).Default(false);
    p.Prop("Buffered", &TLMDBitmapEffectObject::GetBoolean, &TLMDBitmapEffectObject::SetBoolean, 4).Default(false);
    p.Prop("Brightness", &TLMDBitmapEffectObject::Brightness, &TLMDBitmapEffectObject::SetBrightness)
        .Default(TLMDBrightness{0});
}

bool TLMDBitmapEffectObject::GetBoolean(int Index) const {
    switch (Index) {
    case 0: return flipVertical_;
    case 1: return flipHorizontal_;
    case 2: return grayScale_;
    case 3: return invert_;
    case 4: return buffered_;
    default: return monochrome_;
    }
}

void TLMDBitmapEffectObject::SetBoolean(int Index, bool Value) {
    if (Value == GetBoolean(Index)) return;
    switch (Index) {
    case 0: flipVertical_ = Value; break;
    case 1: flipHorizontal_ = Value; break;
    case 2: grayScale_ = Value; break;
    case 3: invert_ = Value; break;
    case 4:
        buffered_ = Value;
        // Cleared before the cache bitmap is replaced or freed. GetChange invalidates only after
        // its notice, and a paint during that notice would otherwise reach DrawCache with a
        // missing or still empty bitmap.
        cacheValid_ = false;
        if (Value)
            cache_.reset(new TBitmap);
        else
            cache_.reset();
        break;
    default: monochrome_ = Value; break;
    }
    GetChange(nullptr);
}

void TLMDBitmapEffectObject::SetBrightness(TLMDBrightness Value) {
    // Clamped first, so 300 on an object already at 255 is no change and leaves the cache valid.
    Value = std::clamp<TLMDBrightness>(Value, -255, 255);
    if (Value == brightness_) return;
    brightness_ = Value;
    GetChange(nullptr);
}

// The setters pass a null Sender. The cache bitmap itself survives; only its flag is cleared, and
// the next FillCache overwrites it.
void TLMDBitmapEffectObject::GetChange(vcl::TObject* Sender) {
    TLMDObject::GetChange(Sender);
    DestroyBuffer();
}

bool TLMDBitmapEffectObject::Enabled() const {
    // Buffered is not counted, since it alters no pixel.
    return flipVertical_ || flipHorizontal_ || grayScale_ || invert_ || brightness_ != 0 || alpha_->Enabled();
}

void TLMDBitmapEffectObject::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDBitmapEffectObject*>(Source);
    if (!source) {
        TLMDObject::Assign(Source);
        return;
    }
    if (source == this) return;
    flipVertical_ = source->flipVertical_;
    flipHorizontal_ = source->flipHorizontal_;
    grayScale_ = source->grayScale_;
    invert_ = source->invert_;
    brightness_ = source->brightness_;
    // Through the setter, unlike the fields above, because a cache bitmap has to be created or
    // freed along with the flag.
    SetBoolean(4, source->buffered_);
    alpha_->Assign(source->alpha_.get());
}

std::string TLMDBitmapEffectObject::GetSetStr() const {
    std::vector<std::string> parts;
    if (alpha_->FillObject()->Style() != sfNone) parts.push_back("alpha");
    if (flipVertical_) parts.push_back("FV");
    if (flipHorizontal_) parts.push_back("FH");
    if (grayScale_) parts.push_back("GS");
    if (invert_) parts.push_back("INV");
    if (brightness_ != 0) parts.push_back("B");
    if (parts.empty()) return "{Disabled}";
    std::string text;
    // The comma is put before each part but the first: a row mirror with grey gives "{FV,GS}".
    for (const std::string& part : parts) text += (text.empty() ? "" : ",") + part;
    return "{" + text + "}";
}

// Needs an existing cache_; callers test buffered_ and cacheValid_ first, and only FillCache sets
// the latter. Dest is not resized, and the picture lands at its corner in the cache's own size.
void TLMDBitmapEffectObject::DrawCache(TBitmap* Dest) {
    BitmapEffect_Copy(Dest, {0, 0, cache_->Width(), cache_->Height()}, cache_.get(),
                      {0, 0, cache_->Width(), cache_->Height()});
}

void TLMDBitmapEffectObject::FillCache(TBitmap* From) {
    if (!buffered_ || !cache_) return;
    cache_->Assign(From);
    cacheValid_ = true;
}

void TLMDBitmapEffectObject::ApplyInPlace(TBitmap* Bitmap, const TRect& R, bool Monochrome) {
    // Each effect reads and writes the same rectangle, so every one works on the result of the one
    // before it.
    const TPoint at{R.Left, R.Top};
    if (flipVertical_) LMDBMPFlipVertical(Bitmap, R, Bitmap, at);
    if (flipHorizontal_) LMDBMPFlipHorizonzal(Bitmap, R, Bitmap, at);
    if (grayScale_) LMDBMPGrayScale(Bitmap, R, Bitmap, at);
    if (invert_) LMDBMPInvert(Bitmap, R, Bitmap, at);
    if (Monochrome && monochrome_) {
        // Black and white, kept in the bitmap's own depth so that the effects after it still apply.
        const vcl::TPixelFormat format = Bitmap->PixelFormat();
        // This converts the whole bitmap, not just R. DrawCutRect2 therefore passes false for
        // Monochrome, as its effects must stay within the inner rectangle.
        Bitmap->SetMonochrome(true);
        Bitmap->SetPixelFormat(format);
    }
    if (brightness_ != 0) LMDBMPBrightness(Bitmap, R, Bitmap, at, brightness_);
}

void TLMDBitmapEffectObject::Draw(TBitmap* Bitmap) {
    if (!Bitmap) return;
    if (buffered_ && cacheValid_) {
        DrawCache(Bitmap);
        return;
    }
    ApplyInPlace(Bitmap, {0, 0, Bitmap->Width(), Bitmap->Height()}, true);
    alpha_->AlphaBlend(Bitmap);
    // Stored after the blend, so a later Draw can replay the finished picture without any of the
    // steps above.
    FillCache(Bitmap);
}

void TLMDBitmapEffectObject::DrawCopy(TBitmap* Source, TBitmap* Dest) {
    if (!Source || !Dest) return;
    const TRect area{0, 0, Source->Width(), Source->Height()};
    BitmapEffect_Copy(Dest, area, Source, area);
    Draw(Dest);
}

void TLMDBitmapEffectObject::DrawCopyFromRect(TBitmap* Source, const TRect& R, TBitmap* Dest) {
    if (!Source || !Dest) return;
    BitmapEffect_Copy(Dest, {0, 0, R.Width(), R.Height()}, Source, R);
    Draw(Dest);
}

void TLMDBitmapEffectObject::DrawCopyRect(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P) {
    if (!Source || !Dest) return;
    if (buffered_ && cacheValid_) {
        // The cache holds the whole destination as it was after the earlier call, so it is
        // replayed from the corner and P plays no part.
        DrawCache(Dest);
        return;
    }
    // The plain copy comes first so that Dest holds the right pixels when no effect is set, or
    // when brightness alone is. A 50 by 30 rectangle with P at (5, 5) lands on {5, 5, 55, 35}.
    BitmapEffect_Copy(Dest, gdi::Bounds(P.X, P.Y, R.Width(), R.Height()), Source, R);
    if (flipVertical_) LMDBMPFlipVertical(Source, R, Dest, P);
    if (flipHorizontal_) LMDBMPFlipHorizonzal(Source, R, Dest, P);
    if (grayScale_) LMDBMPGrayScale(Source, R, Dest, P);
    if (invert_) LMDBMPInvert(Source, R, Dest, P);
    // Reads Dest instead of Source, so it adds to the effect written before it.
    if (brightness_ != 0) LMDBMPBrightness(Dest, gdi::Bounds(P.X, P.Y, R.Width(), R.Height()), Dest, P, brightness_);
    FillCache(Dest);
}

void TLMDBitmapEffectObject::DrawCutRect(TBitmap* Source, const TRect& R, TBitmap* Dest, const TRect& Inner) {
    if (!Source || !Dest) return;
    TBitmap work(R.Width(), R.Height(), vcl::pf24bit);
    BitmapEffect_Copy(&work, {0, 0, R.Width(), R.Height()}, Source, R);
    Draw(&work);
    // The untouched source goes over the clip area first, stretched if the sizes differ; the next
    // copy then replaces only Inner. Inner counts from the corner of R and is used unchanged in
    // both bitmaps.
    BitmapEffect_Copy(Dest, Dest->Canvas()->ClipRect(), Source, R);
    BitmapEffect_Copy(Dest, Inner, &work, Inner);
}

void TLMDBitmapEffectObject::DrawCutRect2(TBitmap* Source, const TRect& R, TBitmap* Dest, const TRect& Inner) {
    if (!Source || !Dest) return;
    if (buffered_ && cacheValid_) {
        DrawCache(Dest);
        return;
    }
    BitmapEffect_Copy(Dest, {0, 0, R.Width(), R.Height()}, Source, R);
    ApplyInPlace(Dest, Inner, false);
    if (alpha_->FillObject()->Style() != sfNone) {
        TBitmap fill(R.Width() + 2, R.Height() + 2, vcl::pf24bit);
        // The fill is painted from the corner of the whole area and then used from Inner's corner,
        // so a pattern or gradient runs as if it covered the full rectangle.
        alpha_->FillObject()->FillCanvas(fill.Canvas(), {0, 0, fill.Width(), fill.Height()}, gdi::clWhite);
        // Puts Dest in the same pixel format as the fill before the two are blended.
        Dest->SetPixelFormat(vcl::pf24bit);
        LMDBMPAlphaBlend(Dest, &fill, Inner, {Inner.Left, Inner.Top}, Dest, alpha_->Strength(),
                         {Inner.Left, Inner.Top});
    }
    FillCache(Dest);
}
