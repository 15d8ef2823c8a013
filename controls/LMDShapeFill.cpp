// The shape fill (see LMDShapeFill.h).
#include "controls/LMDShapeFill.h"

// Only bitmap_ and gradient_ are hooked to GetChange. listBitmap_ has no handler, so code that
// replaces it has to trigger any repaint itself.
TLMDShapeFill::TLMDShapeFill() {
    bitmap_->OnChange = vcl::TNotifyEvent(this, &TLMDObject::GetChange);
    gradient_->OnChange = vcl::TNotifyEvent(this, &TLMDObject::GetChange);
}

// The members are destroyed after this body has run, so the handlers go first. A notice sent while
// they are torn down would otherwise call into a half-destroyed fill.
TLMDShapeFill::~TLMDShapeFill() {
    bitmap_->OnChange = nullptr;
    gradient_->OnChange = nullptr;
}

void TLMDShapeFill::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Bitmap", &TLMDShapeFill::Bitmap, &TLMDShapeFill::SetBitmap);
    p.Prop("Style", &TLMDShapeFill::Style, &TLMDShapeFill::SetFillStyle).Default(sfBrush);
    p.Prop("Gradient", &TLMDShapeFill::Gradient, &TLMDShapeFill::SetGradient);
    p.Prop("TileMode", &TLMDShapeFill::TileMode, &TLMDShapeFill::SetTileMode).Default(tmTile);
}

void TLMDShapeFill::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDShapeFill*>(Source)) {
        // The two hooked assigns below each raise a change, so they are bracketed. Style and tile
        // mode are written to the fields because their setters would each call Change.
        BeginUpdate();
        bitmap_->Assign(s->bitmap_.get());
        listBitmap_->Assign(s->listBitmap_.get());
        gradient_->Assign(s->gradient_.get());
        style_ = s->style_;
        tileMode_ = s->tileMode_;
        EndUpdate(true);
        return;
    }
    TLMDObject::Assign(Source);
}

// The table is indexed by the enum value, so its order must follow TLMDFillStyle. A style outside
// sfNone to sfGradient gives "{}".
std::string TLMDShapeFill::GetSetStr() const {
    static const char* const names[] = {"Disabled", "BitmapBrush", "Brush", "Bitmap", "BitmapList", "Gradient"};
    return std::string("{") + (style_ >= sfNone && style_ <= sfGradient ? names[style_] : "") + "}";
}

// Change is called even when the value stays the same.
void TLMDShapeFill::SetFillStyle(TLMDFillStyle Value) {
    style_ = Value;
    Change();
}

void TLMDShapeFill::SetTileMode(TLMDTileMode Value) {
    tileMode_ = Value;
    Change();
}

// sfBrushBitmap gives nullptr here although it uses bitmap_, as GetPalette shows.
vcl::TBitmap* TLMDShapeFill::GetBitmap() const {
    switch (style_) {
    case sfBitmap: return bitmap_.get();
    case sfBitmapList: return listBitmap_.get();
    default: return nullptr;
    }
}

bool TLMDShapeFill::GetEmpty() const {
    switch (style_) {
    case sfNone: return true;
    case sfBitmap:
    // GetBitmap cannot return nullptr here, since both cases are ones it has a bitmap for.
    case sfBitmapList: return GetBitmap()->Empty();
    default: return false;
    }
}

bool TLMDShapeFill::GetMustRedraw() const {
    switch (style_) {
    case sfBrushBitmap:
    case sfBrush: return false;
    case sfBitmap:
    case sfBitmapList: return tileMode_ != tmTile;
    // Reached by sfGradient and also by sfNone.
    default: return true;
    }
}

gdi::HPALETTE TLMDShapeFill::GetPalette() const {
    switch (style_) {
    case sfBrushBitmap:
    case sfBitmap: return bitmap_->Palette();
    case sfBitmapList: return listBitmap_->Palette();
    case sfGradient: return gradient_->GetPalette();
    default: return nullptr;
    }
}
