// The progress fill (LMDProgressFill.h).
#include "controls/LMDProgressFill.h"

#include "controls/LMDCustomImageList.h"
#include "controls/LMDFillObject.h"
#include "controls/Lmdutils.h"

using namespace vcl;

// Paints a meter's bar through an owned fill object and puts an optional frame on top of it. The
// constructor routes the fill object's change notice to GetChange, and the setters for back colour
// and frame style invalidate the control when the value differs. A change of the image list
// refreshes the fill's list bitmap before the base class reacts, so that a repaint it causes finds
// the new picture. DrawBar works from back to front: fill, frame, caption.
TLMDCustomProgressFill::TLMDCustomProgressFill(TComponent* AOwner)
    : TLMDBaseMeter(AOwner), fillObject_(new TLMDFillObject) {
    fillObject_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetControlStyle(ControlStyle() + csReplicatable);
    SetColor(gdi::clWindow);
}

TLMDCustomProgressFill::~TLMDCustomProgressFill() {
    // The callback captures this, and the fill object is a member that dies after this body;
    // unhooked, it cannot call into a control already being torn down.
    fillObject_->OnChange = nullptr;
}

void TLMDCustomProgressFill::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomProgressFill;
    // Names are taken one at a time, so the properties are registered in the caller's order even
    // where these three stand among inherited ones.
    for (std::string_view name : Names) {
        if (name == "Bar3D")
            p.Prop("Bar3D", &C::Bar3D, &C::SetBar3D).Default(lsNone);
        else if (name == "BrushBackColor")
            p.Prop("BrushBackColor", &C::BrushBackColor, &C::SetBack).Default(gdi::clBtnFace).Idents(ColorIdents());
        else if (name == "FillObject")
            p.Prop("FillObject", &C::FillObject, &C::SetFillObject);
        else
            TLMDBaseMeter::Publish(p, {name});
    }
}

void TLMDProgressFill::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode",       "ParentBiDiMode", "Align",       "Alignment",    "Bar3D",        "Bevel",
                "BrushBackColor", "Color",          "Caption",     "Direction",    "Delta",        "DragCursor",
                "DragMode",       "Enabled",        "FillObject",  "Font",         "Font3D",       "ImageList",
                "ImageIndex",     "ListIndex",      "MaxValue",    "MinValue",     "OptionsText",  "ParentColor",
                "ParentFont",     "ParentShowHint", "PopupMenu",   "ShowHint",     "UseFontColor", "Visible",
                "OnClick",        "OnDblClick",     "OnDragDrop",  "OnDragOver",   "OnEndDrag",    "OnMouseDown",
                "OnMouseMove",    "OnMouseUp",      "OnStartDrag", "OnMouseEnter", "OnMouseExit",  "Anchors",
                "DragKind",       "Constraints",    "Step",        "Position",     "UserValue",    "OnEndDock",
                "OnStartDock"});
}

void TLMDCustomProgressFill::SetFillObject(TLMDFillObject* Value) {
    // Value is not adopted: the control keeps its own fill object, and the caller goes on owning
    // the one passed in.
    fillObject_->Assign(Value);
}

void TLMDCustomProgressFill::SetBack(gdi::TColor Value) {
    if (brushBackColor_ == Value) return;
    brushBackColor_ = Value;
    InvalidateControl();
}

void TLMDCustomProgressFill::SetBar3D(TLMDBorderStyle Value) {
    if (bar3D_ == Value) return;
    bar3D_ = Value;
    InvalidateControl();
}

void TLMDCustomProgressFill::GetIMLChange(TObject* Sender) {
    if (IMLEmpty())
        fillObject_->SetListBitmap(nullptr);
    else
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), fillObject_->ListBitmap());
    TLMDBaseMeter::GetIMLChange(Sender);
}

void TLMDCustomProgressFill::DrawBar(TCanvas* Canvas, const gdi::TRect& Bar, const gdi::TRect& Rest,
                                     const gdi::TRect& Whole) {
    fillObject_->ClipFill(Canvas, Bar, brushBackColor_, 0);
    // At position 0 there is no frame, whatever Bar3D says. The frame works on a copy, which
    // leaves Bar for the caption.
    if (Position() != 0) {
        gdi::TRect r = Bar;
        LMDDrawStdFrame(Canvas, r, bar3D_, 0);
    }
    // For these two styles the fill counts as one plain colour, and the brush colour handed over
    // tells the caption what it lies on.
    const bool solid = fillObject_->Style() == sfNone || fillObject_->Style() == sfBrush;
    DrawCaption(Canvas, Bar, Rest, Whole, solid, fillObject_->Brush()->Color());
}
