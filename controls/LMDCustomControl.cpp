// TLMDCustomControl: settings, the face controller and the effective appearance, the image list, the update counter,
// the background interface, and the messages of size, place, focus, mouse and hit testing (LMDCustomControl.h).
//
// Not here: erasing, filling, painting, the flat border and the themed look (LMDCustomControl_Paint.cpp).
#include "controls/LMDCustomControl.h"

#include "controls/IntfLMDBackground.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDConst.h"
#include "controls/LMDControl.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDFaceController.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

using namespace vcl;

// ---- life --------------------------------------------------------------------------------------------------------

TLMDCustomControl::TLMDCustomControl(TComponent* AOwner) : TCustomControl(AOwner), backFX_(new TLMDBitmapEffectObject) {
    // Both callbacks capture this and end in GetChange, so a change in the image link or in the
    // effect object repaints the control. The destructor has to cut them again.
    imageLink_.OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
    backFX_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetBounds(Left(), Top(), 100, 40);
    SetTabStop(false);
}

// Leaving the face controller comes first, while the control is still whole enough to be
// unregistered. The two callbacks are cleared because the effect and the link are members that go
// after this body; a change reported during their teardown would otherwise call into a
// half-destroyed control.
TLMDCustomControl::~TLMDCustomControl() {
    SetFaceController(nullptr);
    backFX_->OnChange = nullptr;
    imageLink_.OnChange = nullptr;
}

// Handlers bound here replace the inherited handling unless they pass the message on themselves.
// The size, move, focus, hit test and mouse ones do so first through DispatchFrom; CMAfterEnter,
// CMAfterExit, CMTransparentChanged and CMScrollBoxScrollEvent end the message here.
void TLMDCustomControl::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_ERASEBKGND, &TLMDCustomControl::WMEraseBkgnd);
    p.Message(wm::WM_SIZE, &TLMDCustomControl::WMSize);
    p.Message(wm::WM_MOVE, &TLMDCustomControl::WMMove);
    p.Message(wm::WM_SETFOCUS, &TLMDCustomControl::WMSetFocus);
    p.Message(wm::WM_KILLFOCUS, &TLMDCustomControl::WMKillFocus);
    p.Message(wm::WM_NCHITTEST, &TLMDCustomControl::WMNCHitTest);
    p.Message(wm::WM_THEMECHANGED, &TLMDCustomControl::WMThemeChanged);
    p.Message(CM_LMDAFTERENTER, &TLMDCustomControl::CMAfterEnter);
    p.Message(CM_LMDAFTEREXIT, &TLMDCustomControl::CMAfterExit);
    p.Message(CM_MOUSEENTER, &TLMDCustomControl::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TLMDCustomControl::CMMouseLeave);
    p.Message(CM_SYSCOLORCHANGE, &TLMDCustomControl::CMSysColorChange);
    p.Message(CM_TRANSPARENTCHANGED, &TLMDCustomControl::CMTransparentChanged);
    p.Message(CM_LMDSCROLLBOXSCROLLEVENT, &TLMDCustomControl::CMScrollBoxScrollEvent);
    p.Message(CM_LMDTHEMECHANGED, &TLMDCustomControl::CMLMDThemeChanged);
}

// Works through the names one at a time, and a name not known here goes alone to
// TWinControl::Publish, so a descendant can mix both kinds in one list. The defaults repeat the
// initial values of the fields, for instance true for CtlXP and ctlXP_. Change both together,
// since streaming leaves out a property that equals its default.
void TLMDCustomControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomControl;
    for (std::string_view name : Names) {
        if (name == "CtlXP") {
            p.Prop("CtlXP", &C::CtlXP, &C::SetCtlXP).Default(true);
        } else if (name == "Transparent") {
            p.Prop("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
        } else if (name == "Flat") {
            p.Prop("Flat", &C::Flat, &C::SetFlat).Default(false);
        } else if (name == "BackFX") {
            p.Prop("BackFX", &C::BackFX, &C::SetBackFXObject);
        } else if (name == "FaceController") {
            p.Prop("FaceController", &C::FaceController, &C::SetFaceController);
        } else if (name == "ImageList") {
            p.Prop("ImageList", &C::ImageList, &C::SetImageList).Stored(&C::HasControl);
        } else if (name == "ImageIndex") {
            // ImageIndex and ListIndex share one getter and one setter; the last argument, 0 here
            // and 1 for ListIndex, tells them which of the two is meant.
            p.Prop("ImageIndex", &C::GetIndex, &C::SetIndex, 0).Default(0);
        } else if (name == "ListIndex") {
            p.Prop("ListIndex", &C::GetIndex, &C::SetIndex, 1).Default(0);
        } else if (name == "OnMouseEnter") {
            p.Prop("OnMouseEnter", &C::OnMouseEnter);
        } else if (name == "OnMouseExit") {
            p.Prop("OnMouseExit", &C::OnMouseExit);
        } else if (name == "OnAfterEnter") {
            p.Prop("OnAfterEnter", &C::OnAfterEnter);
        } else if (name == "OnAfterExit") {
            p.Prop("OnAfterExit", &C::OnAfterExit);
        } else if (name == "AllowMoving") {
            p.Prop("AllowMoving", &C::AllowMoving, &C::SetAllowMoving).Default(false);
        } else if (name == "AllowSizing") {
            p.Prop("AllowSizing", &C::AllowSizing, &C::SetAllowSizing).Default(false);
        } else if (name == "ControlLocked") {
            p.Prop("ControlLocked", &C::ControlLocked, &C::SetControlLocked).Default(false);
        } else if (name == "SizeGrip") {
            p.Prop("SizeGrip", &C::SizeGrip, &C::SetShowGrip).Default(false);
        } else if (name == "OnMove") {
            p.Prop("OnMove", &C::OnMove);
        } else {
            TWinControl::Publish(p, {name});
        }
    }
}

bool TLMDCustomControl::IsLoadingOrGoing() const {
    const TComponentState s = ComponentState();
    return s.Contains(csLoading) || s.Contains(csReading) || s.Contains(csDestroying);
}

void TLMDCustomControl::SendToChildren(UINT Msg) {
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(Msg, 0, 0);
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDCustomControl::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    transparent_ = Value;
    // The field and the opaque style change before the message goes out, because its handler
    // re-creates the window and everything asked during that must already see the new value.
    SetOpaqueStyle(this, !Value);
    Perform(CM_TRANSPARENTCHANGED, 0, 0);
}

void TLMDCustomControl::CMTransparentChanged(TMessage&) {
    // Without a handle there is no window to replace, and a later one is created with the new
    // setting anyway.
    if (Visible() && HandleAllocated()) RecreateWnd();
}

void TLMDCustomControl::SetFlat(bool Value) {
    if (flat_ == Value) return;
    flat_ = Value;
    DoFlatChanged();
    if (Value)
        RestoreBorderBack();
    else
        RestoreBorderFront();
}

// Only clearing the flag draws. Setting it leaves the border alone; DoEnter writes entered_
// directly and draws the full border itself.
void TLMDCustomControl::SetBoolean(bool Value) {
    if (entered_ == Value) return;
    entered_ = Value;
    if (!Value && flat_) RestoreBorderBack();
}

void TLMDCustomControl::SetPassBackFX(bool Value) {
    if (passBackFX_ == Value) return;
    passBackFX_ = Value;
    DoForwardBackFX();
}

void TLMDCustomControl::SetBackFXObject(TLMDBitmapEffectObject* Value) {
    // The owned object stays and only takes over the values, so pointers handed out by BackFX()
    // remain valid.
    backFX_->Assign(Value);
}

void TLMDCustomControl::SetCtlXP(bool Value) {
    if (ctlXP_ == Value) return;
    ctlXP_ = Value;
    DoThemeChanged();
}

void TLMDCustomControl::SetShowGrip(bool Value) {
    if (sizeGrip_ == Value) return;
    sizeGrip_ = Value;
    if (!ComponentState().Contains(csLoading)) Invalidate();
}

// ---- face controller and the effective appearance ----------------------------------------------------------------

void TLMDCustomControl::SetFaceController(TLMDFaceController* Value) {
    // There is no early exit for an unchanged value: the same controller is unregistered and then
    // registered again, so this method does not enter the control twice.
    if (faceController_) faceController_->UnregisterControl(this);
    faceController_ = Value;
    if (Value) {
        // Asks for the opRemove notice. Without it faceController_ would dangle once the
        // controller is freed; Notification answers the notice by calling this method with
        // nullptr.
        Value->FreeNotification(this);
        Value->RegisterControl(this);
    }
    if (!IsLoadingOrGoing()) Invalidate();
}

// A linked controller may answer null, and then the control's own font is used.
TFont* TLMDCustomControl::GetFont() {
    if (faceController_)
        if (TFont* font = faceController_->GetFont(this)) return font;
    return Font();
}

// Null when no controller is linked, as with GetFillObject and GetBevel, so callers must be ready
// for it.
TLMD3DCaption* TLMDCustomControl::GetFont3D() {
    return faceController_ ? faceController_->GetFont3D(this) : nullptr;
}

bool TLMDCustomControl::GetTransparent() {
    // The controller is handed the control and can ask it back through fcGetTransparent, which
    // reads the field and not this method, so the two do not call each other in circles.
    return faceController_ ? faceController_->GetTransparent(this) : transparent_;
}

bool TLMDCustomControl::GetBackCtlXP() {
    return faceController_ ? faceController_->GetBackCtlXP(this) : ctlXP_;
}

gdi::TColor TLMDCustomControl::GetBackColor() {
    return faceController_ ? faceController_->GetBackColor(this) : Color();
}

TLMDFillObject* TLMDCustomControl::GetFillObject() {
    return faceController_ ? faceController_->GetFillObject(this) : nullptr;
}

// Falls back to the control's own effect when the controller has none. WMSize, WMMove and
// BackUpdate use the result without a null check, so an override must return an object too.
TLMDBitmapEffectObject* TLMDCustomControl::GetBackFX() {
    if (faceController_)
        if (TLMDBitmapEffectObject* fx = faceController_->GetBackFX(this)) return fx;
    return backFX_.get();
}

bool TLMDCustomControl::GetBorderCtlXP() {
    return faceController_ ? faceController_->GetBorderCtlXP(this) : ctlXP_;
}

bool TLMDCustomControl::GetBorderCtl3D() {
    return faceController_ ? faceController_->GetBorderCtl3D(this) : Ctl3D();
}

TLMDBevel* TLMDCustomControl::GetBevel() {
    return faceController_ ? faceController_->GetBevel(this) : nullptr;
}

// ---- the image list, the update counter and changes --------------------------------------------------------------

void TLMDCustomControl::GetIMLChange(TObject* Sender) {
    GetChange(Sender);
}

void TLMDCustomControl::DefineProperties(TFiler& Filer) {
    TCustomControl::DefineProperties(Filer);
    imageLink_.DefineProperties(Filer);
}

void TLMDCustomControl::Loaded() {
    TCustomControl::Loaded();
    // Reports the linked list once, after all properties have been read, with no sender.
    if (imageLink_.CollectionList()) GetIMLChange(nullptr);
}

void TLMDCustomControl::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    imageLink_.Removed(AComponent);
    // Goes through the setter instead of just clearing the pointer, so that the control is also
    // unregistered and repainted without the controller's look.
    if (faceController_ && AComponent == faceController_) SetFaceController(nullptr);
    // The effect's alpha part holds an image list reference of its own, separate from imageLink_,
    // and it must be dropped as well when that list is freed.
    TLMDAlphaObject* alpha = backFX_->AlphaBlend();
    if (!ComponentState().Contains(csDestroying) && alpha->ImageList() && AComponent == alpha->ImageList())
        alpha->SetImageList(nullptr);
}

// Nested updates report once: after two BeginUpdate calls the first EndUpdate goes from 2 to 1 and
// stays silent, the second reaches 0 and calls GetChange.
void TLMDCustomControl::EndUpdate(bool DoChange) {
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0 && DoChange) GetChange(nullptr);
}

void TLMDCustomControl::GetChange(TObject*) {
    Invalidate();
}

// ---- the background interface ------------------------------------------------------------------------------------

bool TLMDCustomControl::BackBitmapCheck() {
    return LMDBackBitmapCheck(this);
}

TBitmap* TLMDCustomControl::BackBitmap() {
    return BackBitmapCheck() ? LMDBackBitmap(this) : nullptr;
}

bool TLMDCustomControl::BackDrawArea(TCanvas*, const gdi::TRect&, const gdi::TPoint&, uint16_t) {
    return false;
}

gdi::HPALETTE TLMDCustomControl::BackBitmapPalette() {
    return LMDBackBitmapPalette(this);
}

bool TLMDCustomControl::CheckOptimized() {
    // Tests the control's own flag, not GetTransparent, so a face controller's answer has no
    // influence here. The flag comes first, which spares an opaque control the background query.
    return transparent_ && BackBitmapCheck();
}

void TLMDCustomControl::BackUpdate() {
    const TComponentState s = ComponentState();
    if (s.Contains(csLoading) || s.Contains(csDestroying)) return;
    // The order matters: the cached picture goes before the repaint, which could otherwise show
    // the old background, and the children are told last because their background is what this
    // control has just painted.
    GetBackFX()->DestroyBuffer();
    Repaint();
    LMDBackUpdate(this);
}

void TLMDCustomControl::CMScrollBoxScrollEvent(TMessage&) {
    // Scrolling shifts the parent's picture behind a control that copies it, so children that copy
    // from this control are out of date too.
    if (CheckOptimized()) SendToChildren(CM_LMDBACKCHANGED);
}

// ---- size and place ----------------------------------------------------------------------------------------------

void TLMDCustomControl::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The cached effect picture was made for the old size.
    GetBackFX()->DestroyBuffer();
    if (CheckOptimized())
        BackUpdate();
    else
        Invalidate();
}

void TLMDCustomControl::WMMove(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (CheckOptimized()) {
        GetBackFX()->DestroyBuffer();
        // The background behind the control changed: the control and its graphic children paint again at once.
        Repaint();
    }
    if (moving_) {
        // Cleared before the event, so a handler that moves the control again does not set off a
        // second OnMove.
        moving_ = false;
        DoMove();
    }
}

void TLMDCustomControl::DoMove() {
    OnMove(this);
}

void TLMDCustomControl::InvalidateFrame() {
    if (!Parent() || !Parent()->HandleAllocated()) return;
    // BoundsRect is in the parent's client coordinates, which is why the parent's window is
    // invalidated and not the control's.
    const gdi::TRect bounds = BoundsRect();
    wm::InvalidateRect(Parent()->Handle(), &bounds, true);
}

// Converts the two corners separately. With the client origin at screen point (200, 100), the
// rectangle (0, 0, 100, 40) becomes (200, 100, 300, 140).
gdi::TRect TLMDCustomControl::GetScreenRect(const gdi::TRect& Rect) {
    const gdi::TPoint topLeft = ClientToScreen({Rect.Left, Rect.Top});
    const gdi::TPoint bottomRight = ClientToScreen({Rect.Right, Rect.Bottom});
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

// ---- focus -------------------------------------------------------------------------------------------------------

void TLMDCustomControl::WMSetFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Posted: OnAfterEnter runs once the focus change is over.
    if (HandleAllocated()) wm::PostMessage(Handle(), CM_LMDAFTERENTER, 0, 0);
    // A controller can choose the face by focus (fcGetFocused), so gaining or losing it calls for
    // a repaint.
    if (faceController_) GetChange(nullptr);
}

void TLMDCustomControl::WMKillFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (HandleAllocated()) wm::PostMessage(Handle(), CM_LMDAFTEREXIT, 0, 0);
    if (faceController_) GetChange(nullptr);
}

void TLMDCustomControl::CMAfterEnter(TMessage&) {
    OnAfterEnter(this);
}

void TLMDCustomControl::CMAfterExit(TMessage&) {
    OnAfterExit(this);
}

// The inherited call fires OnEnter before entered_ is set, so a handler still reads Entered() as
// false. DoExit mirrors this: the flag and the border change first, and OnExit comes last.
void TLMDCustomControl::DoEnter() {
    TCustomControl::DoEnter();
    entered_ = true;
    if (flat_ || faceController_) RestoreBorderFront();
}

void TLMDCustomControl::DoExit() {
    entered_ = false;
    RestoreBorderBack();
    TCustomControl::DoExit();
}

// ---- the mouse ---------------------------------------------------------------------------------------------------

void TLMDCustomControl::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    MouseEnter();
}

void TLMDCustomControl::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    MouseExit();
}

// A face-controlled control under the mouse may have another face (and border): the window is made again.
void TLMDCustomControl::FaceHotChanged(bool Hot) {
    // Set before the window is made again, so code running during the re-creation reads the new
    // state from FaceHot. Realign follows because another border can change the client area the
    // children are laid out in.
    faceHot_ = Hot;
    RecreateWnd();
    Realign();
    GetChange(nullptr);
    BackUpdate();
}

void TLMDCustomControl::MouseEnter() {
    OnMouseEnter(this);
    // The faceHot_ test keeps repeated enter messages from re-creating the window each time.
    if (faceController_ && !faceHot_) FaceHotChanged(true);
    mouseAbove_ = true;
}

void TLMDCustomControl::MouseExit() {
    mouseAbove_ = false;
    // The flat border returns only if neither the focus nor a hot face still holds the other look.
    if (!entered_ && flat_ && !faceHot_) RestoreBorderBack();
    if (faceController_ && HandleAllocated()) {
        gdi::TPoint cursor;
        wm::GetCursorPos(&cursor);
        // A leave message also comes when the mouse moves onto a child control, so the real cursor
        // position decides. PtInRect leaves out the right and bottom edges: in a 100 x 40 client
        // area (99, 39) is still inside and (100, 20) is outside.
        if (!gdi::PtInRect(ClientRect(), ScreenToClient(cursor))) FaceHotChanged(false);
    }
    OnMouseExit(this);
}

// Moving and sizing by mouse: the hit test answers a sizing code or HTCAPTION, and the window layer's move/size loop
// moves or sizes the control as it does a window by its frame; the WM_MOVE that ends a move calls DoMove.
void TLMDCustomControl::WMNCHitTest(TMessage& Message) {
    // The inherited answer is needed first, since the tests below take over only points reported
    // as HTCLIENT.
    DispatchFrom(ClassOf<inherited>(), Message);
    if (controlLocked_ || ComponentState().Contains(csDesigning)) return;
    // The message carries screen coordinates. They are read as signed values, because a monitor
    // left of or above the primary one gives negative ones.
    const gdi::TPoint at = ScreenToClient({wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)});
    auto bringToTop = [this] {
        wm::SetWindowPos(Handle(), wm::HWND_TOP, 0, 0, 0, 0, wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOACTIVATE);
    };
    // Sizing is tried before moving, as the move rectangle is the whole client area and would
    // otherwise claim the sizing zones too.
    if (allowSizing_ && Message.Result == wm::HTCLIENT) {
        wm::LRESULT hit = 0;
        if (sizeGrip_) {
            const gdi::TRect grip = GetSizeRect();
            // Left and top are enough, since HTCLIENT already limits the other two sides. If an
            // override of GetSizeRect starts at (84, 24), the point (90, 30) hits the grip and
            // (90, 10) does not.
            if (at.X >= grip.Left && at.Y >= grip.Top) hit = wm::HTBOTTOMRIGHT;
        } else {
            hit = LMDControlSizingHitTest(Handle(), at, ClientRect(), sizingZone_);
        }
        if (hit != 0) {
            bringToTop();
            Message.Result = hit;
            return;
        }
    }
    // An aligned control gets its place from its parent, so it is not moved by mouse; the sizing
    // above does not depend on this.
    if (Align() != alNone) return;
    if (allowMoving_ && gdi::PtInRect(GetMoveRect(), at) && Message.Result == wm::HTCLIENT) {
        // Marks the coming WM_MOVE as a move by mouse, so that WMMove calls DoMove for it.
        moving_ = true;
        // Once HTCAPTION is answered, Windows reports the mouse as non-client movement, so the
        // client-side MouseMove is called by hand.
        MouseMove({}, at.X, at.Y);
        Message.Result = wm::HTCAPTION;
        bringToTop();
    }
}
