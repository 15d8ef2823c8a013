// The graphic control bases TLMDControl and TLMDBaseControl, TLMDResWinControl and LMDFreeResources (LMDControl.h).
#include "controls/LMDControl.h"

#include "controls/LMDApplication.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDConst.h"
#include "controls/LMDCustomImageList.h"
#include "platform/vcl/Streaming.h"

using namespace vcl;

// ---- TLMDControl -------------------------------------------------------------------------------------------------

TLMDControl::TLMDControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TLMDControl::DescribeClass(TClassBuilder& p) {
    // The two mouse handlers pass their message on to the inherited class themselves. The theme
    // handler does not, and ends the message there.
    p.Message(CM_MOUSEENTER, &TLMDControl::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TLMDControl::CMMouseLeave);
    p.Message(CM_LMDTHEMECHANGED, &TLMDControl::CMLMDThemeChanged);
}

void TLMDControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    // Names are taken one at a time, so a descendant can mix names known here with those of the
    // framework. A name not matched here is handed to TControl::Publish.
    for (std::string_view name : Names) {
        if (name == "CtlXP")
            p.Prop("CtlXP", &TLMDControl::CtlXP, &TLMDControl::SetCtlXP).Default(true);
        else if (name == "OnMouseEnter")
            p.Prop("OnMouseEnter", &TLMDControl::OnMouseEnter);
        else if (name == "OnMouseExit")
            p.Prop("OnMouseExit", &TLMDControl::OnMouseExit);
        else
            TControl::Publish(p, {name});
    }
}

void TLMDControl::SetCtlXP(bool Value) {
    if (ctlXP_ == Value) return;
    ctlXP_ = Value;
    DoThemeChanged();
}

bool TLMDControl::UseXP() {
    // ControlSupportsXP comes first, so a class without a themed look answers false whatever the
    // application or CtlXP says.
    return ControlSupportsXP() && LMDApplication->GetUseXPThemes() && ctlXP_;
}

void TLMDControl::DoThemeChanged() {
    // Without a themed look UseXP is false before and after the change, so there would be nothing
    // new to paint.
    if (ControlSupportsXP()) Invalidate();
}

void TLMDControl::CMLMDThemeChanged(TMessage&) {
    DoThemeChanged();
}

void TLMDControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The old bounds are kept because the new ones are compared as they really are after the
    // inherited call, not as they were requested. Going from (10, 10, 50, 20) to (10, 10, 80, 20)
    // reports bcSize alone; a move and a resize together give a single BoundsChange with both
    // flags.
    const int oldLeft = Left(), oldTop = Top(), oldWidth = Width(), oldHeight = Height();
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    TLMDBoundsChangeStates state;
    if (Left() != oldLeft || Top() != oldTop) state.Include(bcPos);
    if (Width() != oldWidth || Height() != oldHeight) state.Include(bcSize);
    if (!state.Empty() && !ComponentState().Contains(csLoading)) BoundsChange(state);
}

void TLMDControl::BoundsChange(TLMDBoundsChangeStates State) {
    OnBoundsChange(this, State);
}

void TLMDControl::MouseEnter() {
    if (Enabled()) OnMouseEnter(this);
}

void TLMDControl::MouseExit() {
    if (Enabled()) OnMouseExit(this);
}

void TLMDControl::CMMouseEnter(TMessage& Message) {
    // The inherited handling runs first, and it runs at design time too. Only the events are held
    // back while the control is being designed.
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!ComponentState().Contains(csDesigning)) MouseEnter();
}

void TLMDControl::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!ComponentState().Contains(csDesigning)) MouseExit();
}

void TLMDControl::EndUpdate(bool DoChange) {
    // The counter goes down before GetChange is called, since GetChange returns at once while
    // IsUpdating is true. With two nested BeginUpdate calls, the first EndUpdate lowers 2 to 1 and
    // does nothing more; the second reaches 0 and repaints. Changes made in between are not
    // recorded, so DoChange alone decides on the repaint.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0 && DoChange) GetChange(nullptr);
}

bool TLMDControl::IsLoadingOrGoing() const {
    const TComponentState s = ComponentState();
    return s.Contains(csLoading) || s.Contains(csReading) || s.Contains(csDestroying);
}

void TLMDControl::GetChange(TObject*) {
    // A change that arrives in one of these states is dropped, not queued. Whoever ends the state
    // has to ask for the repaint, as EndUpdate does.
    if (IsUpdating() || IsLoadingOrGoing()) return;
    Invalidate();
}

void TLMDControl::FillControl() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    // The style has to be set each time, because DrawDesignOutline leaves the brush of the same
    // canvas hollow, and a hollow brush would fill nothing.
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
}

void TLMDControl::DrawDashedFrame() {
    DrawDesignOutline(Canvas(), Width(), Height());
}

TBitmap* TLMDControl::BackBitmap() {
    return LMDBackBitmap(this);
}

bool TLMDControl::BackBitmapCheck() {
    return LMDBackBitmapCheck(this);
}

bool TLMDControl::BackDrawArea(TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t) {
    // Without a background bitmap nothing is drawn, and the result is still true, so callers
    // cannot tell the two cases apart by it.
    TBitmap* back = BackBitmap();
    if (!back) return true;
    const gdi::TPoint at = BackMapPoint(Point);
    // The source rectangle has the same width and height as Rect, so the background is copied
    // without scaling. Only its origin comes from the mapped point.
    Canvas->CopyRect(Rect, back->Canvas(), gdi::Bounds(at.X, at.Y, Rect.Width(), Rect.Height()));
    return true;
}

gdi::TPoint TLMDControl::BackMapPoint(const gdi::TPoint& Point) {
    return BackBitmapCheck() ? LMDBackMapPoint(this, Point) : Point;
}

// ---- TLMDBaseControl ---------------------------------------------------------------------------------------------

TLMDBaseControl::TLMDBaseControl(TComponent* AOwner) : TLMDControl(AOwner), backFX_(new TLMDBitmapEffectObject) {
    // Changes of the image list take the detour through the virtual GetIMLChange, so a descendant
    // can react to them separately. Changes of the effect go straight to GetChange.
    imageLink_.OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
    backFX_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDBaseControl::~TLMDBaseControl() {
    // Both handlers capture this. The members are destroyed only after this body, so a late change
    // report from them would otherwise call into a control that is already being taken apart.
    backFX_->OnChange = nullptr;
    imageLink_.OnChange = nullptr;
}

void TLMDBaseControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "ImageList")
            p.Prop("ImageList", &TLMDBaseControl::ImageList, &TLMDBaseControl::SetImageList)
                .Stored(&TLMDBaseControl::HasControl);
        else if (name == "ImageIndex")
            p.Prop("ImageIndex", &TLMDBaseControl::GetIndex, &TLMDBaseControl::SetIndex, 0).Default(0);
        else if (name == "ListIndex")
            p.Prop("ListIndex", &TLMDBaseControl::GetIndex, &TLMDBaseControl::SetIndex, 1).Default(0);
        else if (name == "BackFX")
            p.Prop("BackFX", &TLMDBaseControl::BackFX, &TLMDBaseControl::SetBackFX);
        else
            TLMDControl::Publish(p, {name});
    }
}

void TLMDBaseControl::SetBackFX(TLMDBitmapEffectObject* Value) {
    backFX_->Assign(Value);
}

gdi::TRect TLMDBaseControl::GetScreenRect(const gdi::TRect& Rect) {
    const gdi::TPoint topLeft = ClientToScreen({Rect.Left, Rect.Top});
    const gdi::TPoint bottomRight = ClientToScreen({Rect.Right, Rect.Bottom});
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

void TLMDBaseControl::GetIMLChange(TObject* Sender) {
    GetChange(Sender);
}

void TLMDBaseControl::DefineProperties(TFiler& Filer) {
    TLMDControl::DefineProperties(Filer);
    imageLink_.DefineProperties(Filer);
}

void TLMDBaseControl::Loaded() {
    TLMDControl::Loaded();
    // This follows the inherited Loaded, which ends the loading state; before it, GetChange would
    // ignore the call. A list that wraps the framework's image lists may get its pictures only
    // during loading, so the control takes them again here.
    if (imageLink_.CollectionList()) GetIMLChange(nullptr);
}

void TLMDBaseControl::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    imageLink_.Removed(AComponent);
    TLMDAlphaObject* alpha = backFX_->AlphaBlend();
    // The alpha object keeps a list pointer of its own, apart from imageLink_, and it would dangle
    // once the list is gone. While the control itself is being destroyed the pointer is left
    // alone, since the effect object goes with it.
    if (!ComponentState().Contains(csDestroying) && alpha->ImageList() && AComponent == alpha->ImageList())
        alpha->SetImageList(nullptr);
}

void TLMDBaseControl::BackUpdate() {
    if (!Visible()) return;
    // Only the repaint waits for loading to end; the buffer of a visible control is dropped even
    // while loading. Invalidate merely marks the area, so the buffer is gone before the next
    // painting asks for it.
    if (!ComponentState().Contains(csLoading) && CheckOptimized()) GetChange(nullptr);
    backFX_->DestroyBuffer();
}

// ---- helpers -----------------------------------------------------------------------------------------------------

void SetOpaqueStyle(TControl* Control, bool Opaque) {
    // This is a copy of the style set. The change takes effect through SetControlStyle below, and
    // the other flags pass through unchanged.
    TControlStyle style = Control->ControlStyle();
    if (Opaque)
        style.Include(csOpaque);
    else
        style.Exclude(csOpaque);
    Control->SetControlStyle(style);
}

void DrawDesignOutline(TCanvas* Canvas, int Width, int Height) {
    Canvas->Pen()->SetColor(gdi::clBlack);
    // Windows draws a dashed pen with dashes only at width 1. The hollow brush set below keeps
    // Rectangle from painting over the control's contents. The pen and brush are not restored
    // afterwards.
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psDash);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(0, 0, Width, Height);
}

// ---- LMDFreeResources --------------------------------------------------------------------------------------------

void LMDFreeResources(TWinControl* Control) {
    if (Control) Control->DestroyHandle();
}
