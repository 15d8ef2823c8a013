// TLMDCustomParentPanel (LMDCustomParentPanel.h).
#include "controls/LMDCustomParentPanel.h"

#include "controls/LMDBevel.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDConst.h"
#include "controls/LMDControl.h"
#include "controls/LMDCustomImageList.h"
#include "controls/Lmdutils.h"
#include "platform/wm/Messages.h"

using namespace vcl;

// Keeps the panel's background in back_ and answers from it when a background is asked for or
// painted. CreateBack decides whether a picture exists and what it holds; loading, resizing,
// changed settings and BackUpdate lead to it. BackBitmap, BackMapPoint and BackDrawArea try the
// same sources in the same order: the form display, the own picture, the base class. That order
// must stay in step, or a bitmap from one source would be read with another's coordinates.
// Painting runs from Paint through FillControl to BackDrawArea and then adds the bevel.
TLMDCustomParentPanel::TLMDCustomParentPanel(TComponent* AOwner) : TLMDCustomBevelPanel(AOwner) {}

TLMDCustomParentPanel::~TLMDCustomParentPanel() = default;

void TLMDCustomParentPanel::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_SIZE, &TLMDCustomParentPanel::WMSize);
    p.Message(CM_LMDBACKCHANGED, &TLMDCustomParentPanel::CMBackChanged);
}

void TLMDCustomParentPanel::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "FDSupport")
            p.Prop("FDSupport", &TLMDCustomParentPanel::FDSupport, &TLMDCustomParentPanel::SetFDSupport).Default(false);
        else
            TLMDCustomBevelPanel::Publish(p, {name});
    }
}

// ---- the form display --------------------------------------------------------------------------------------------

TWinControl* TLMDCustomParentPanel::FormDisplay() {
    // Exactly two parents up is examined. The walk along the class chain also accepts descendants
    // of the named class; a panel nested one level deeper gets nullptr.
    TWinControl* grandparent = Parent() ? Parent()->Parent() : nullptr;
    // Asked by class name: the form display is a control of a unit above this one.
    for (TClass c = grandparent ? grandparent->ClassType() : nullptr; c; c = c->Parent())
        if (c->Name() == "TLMDFormDisplay") return grandparent;
    return nullptr;
}

bool TLMDCustomParentPanel::FormDispSupport() {
    return fdSupport_ && Transparent() && FormDisplay() != nullptr;
}

void TLMDCustomParentPanel::SetFDSupport(bool Value) {
    if (fdSupport_ == Value) return;
    fdSupport_ = Value;
    const TComponentState s = ComponentState();
    if (!s.Contains(csLoading) && !s.Contains(csDesigning)) BackUpdate();
}

void TLMDCustomParentPanel::CMBackChanged(TMessage&) {
    if (!IsLoadingOrGoing() && FormDispSupport()) BackUpdate();
}

// ---- the background picture --------------------------------------------------------------------------------------

TBitmap* TLMDCustomParentPanel::NeedBack() {
    if (!back_) back_.reset(new TBitmap);
    return back_.get();
}

void TLMDCustomParentPanel::DropBack() {
    back_.reset();
}

uint16_t TLMDCustomParentPanel::BackFlags() {
    return static_cast<uint16_t>(LMD_BMP_TILE | (LMDPaletteRealizeWanted() ? unsigned{LMD_BMP_PALETTE} : 0u));
}

void TLMDCustomParentPanel::TakeParentBack() {
    // The old picture goes first because BackBitmap and BackDrawArea answer from back_ while it
    // exists; the panel would then copy itself instead of what lies behind it.
    DropBack();
    if (!BackBitmap()) return;
    // Drawn into a separate bitmap: calling NeedBack before BackDrawArea would create an empty
    // back_ and make it the source of the copy.
    TBitmap copy(Width(), Height(), pf24bit);
    BackDrawArea(copy.Canvas(), ClientRect(), {0, 0}, 0);
    NeedBack()->Assign(&copy);
}

void TLMDCustomParentPanel::CreateBack(bool Force) {
    const bool transparent = Transparent();
    if ((IMLEmpty() && !transparent) || (transparent && !(GetBackFX()->Enabled() && PassBackFX()))) {
        DropBack();
        return;
    }
    TBitmap* back = NeedBack();
    // An unforced call keeps a picture that still covers the client area: one of 200 by 100
    // survives shrinking to 150 by 80 but is made again at 210 by 100. A bitmap just created by
    // NeedBack is 0 by 0, so it goes on to be filled as soon as the client area has any extent.
    if (!Force && ClientWidth() <= back->Width() && ClientHeight() <= back->Height()) return;
    back->SetSize(Width(), Height());
    const uint16_t flags = BackFlags();
    if (transparent) {
        // TakeParentBack frees the bitmap that back points to, so back must not be used after this
        // call.
        TakeParentBack();
        return;
    }
    ImageList()->ClipDraw(back->Canvas(), {0, 0, Width(), Height()}, flags, 0, Color(), ListIndex(), ImageIndex());
}

bool TLMDCustomParentPanel::CheckOptimized() {
    return back_ || BackBitmapCheck();
}

bool TLMDCustomParentPanel::BackBitmapCheck() {
    if (FormDispSupport() && LMDBackBitmapCheck(FormDisplay())) return true;
    if (back_) return true;
    return TLMDCustomBevelPanel::BackBitmapCheck();
}

TBitmap* TLMDCustomParentPanel::BackBitmap() {
    if (FormDispSupport())
        if (TBitmap* display = LMDBackBitmap(FormDisplay())) return display;
    if (back_) return back_.get();
    return TLMDCustomBevelPanel::BackBitmap();
}

gdi::TPoint TLMDCustomParentPanel::BackMapPoint(const gdi::TPoint& Point) {
    if (FormDispSupport() && LMDBackBitmap(FormDisplay())) return LMDBackMapPoint(Parent(), Point);
    if (back_) return Point;
    return TLMDCustomBevelPanel::BackMapPoint(Point);
}

bool TLMDCustomParentPanel::BackDrawArea(TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point,
                                         uint16_t Flags) {
    if (ComponentState().Contains(csLoading)) return false;
    if (FormDispSupport() && LMDBackBitmap(FormDisplay())) {
        ILMDBackground* display = nullptr;
        if (LMDSupports(FormDisplay(), display) && display->BackDrawArea(Canvas, Rect, BackMapPoint(Point), Flags))
            return true;
    }
    if (!back_) return TLMDCustomBevelPanel::BackDrawArea(Canvas, Rect, Point, Flags);
    gdi::TRect dest = Rect;
    // Point shifts the source against the target: a Rect with Left 10 and a Point.X of 30 reads
    // from column 40 of the picture.
    gdi::TPoint source{Rect.Left + Point.X, Rect.Top + Point.Y};
    if (Rect == ClientRect()) {
        // The whole client area: only what the canvas may draw on is copied.
        dest = Canvas->ClipRect();
        source = {dest.Left, dest.Top};
    }
    // Selecting and realising the picture's palette changes nothing on a true-colour surface.
    Canvas->CopyRect(dest, back_->Canvas(), gdi::Bounds(source.X, source.Y, dest.Width(), dest.Height()));
    return true;
}

void TLMDCustomParentPanel::BackUpdate() {
    // The own picture is renewed before the base class runs, so whatever reads the background from
    // there on gets the new one.
    if (PassBackFX()) CreateBack(true);
    TLMDCustomBevelPanel::BackUpdate();
}

void TLMDCustomParentPanel::DoForwardBackFX() {
    GetChange(GetBackFX());
}

// ---- changes, loading, size --------------------------------------------------------------------------------------

void TLMDCustomParentPanel::GetChange(TObject* Sender) {
    if (IsLoadingOrGoing()) return;
    // The picture is ready before the bevel message goes out and before the repaint, so neither
    // works with the old one.
    CreateBack(true);
    if (Sender == Bevel()) Perform(CM_LMDBEVELCHANGED, 0, 0);
    Invalidate();
}

void TLMDCustomParentPanel::GetIMLChange(TObject* Sender) {
    GetChange(Sender);
    BackUpdate();
}

void TLMDCustomParentPanel::Loaded() {
    TLMDCustomBevelPanel::Loaded();
    CreateBack(true);
}

void TLMDCustomParentPanel::WMSize(TMessage& Message) {
    if (!ComponentState().Contains(csLoading)) CreateBack(false);
    DispatchFrom(ClassOf<inherited>(), Message);
}

// ---- painting ----------------------------------------------------------------------------------------------------

bool TLMDCustomParentPanel::GetEmpty() {
    return TLMDCustomBevelPanel::GetEmpty() && IMLEmpty();
}

gdi::HPALETTE TLMDCustomParentPanel::GetPalette() {
    return IMLEmpty() ? nullptr : ImageList()->Palette(ListIndex());
}

void TLMDCustomParentPanel::FillControl() {
    // CheckOptimized only tells that a background is available. BackDrawArea can still return
    // false, and then the base class fills the panel.
    if (CheckOptimized() && BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0)) return;
    TLMDCustomBevelPanel::FillControl();
}

void TLMDCustomParentPanel::Paint() {
    if (ComponentState().Contains(csLoading)) return;
    FillControl();
    if (!GetEmpty())
        Bevel()->PaintBevel(Canvas(), ClientRect(), true);
    else if (ComponentState().Contains(csDesigning))
        DrawDesignOutline(Canvas(), Width(), Height());
}
