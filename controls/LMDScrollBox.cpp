// The library's scroll box (LMDScrollBox.h).
#include "controls/LMDScrollBox.h"

#include "controls/LMDApplication.h"
#include "controls/LMDConst.h"
#include "controls/LMDControl.h"
#include "controls/LMDSysInfo.h"
#include "controls/LMDXPStyles.h"
#include "platform/gdi/Region.h"
#include "platform/vcl/Cursors.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

using namespace vcl;

namespace {

bool ScrollBox_NewStyleControls() {
    return CurrentSystemInfoSource().NewStyleControls();
}

// Gives a canvas a DC for as long as it lives (the canvas locked meanwhile).
class ScrollBox_AttachedCanvas {
public:
    // The lock comes before the DC is set and is the last thing released, so a thread that also
    // locks the canvas cannot find it holding this DC. The caller still owns the DC and must
    // release it itself.
    ScrollBox_AttachedCanvas(TCanvas* canvas, HDC dc) : canvas_(canvas) {
        canvas_->Lock();
        canvas_->SetHandle(dc);
    }
    ~ScrollBox_AttachedCanvas() {
        canvas_->SetHandle(nullptr);
        canvas_->Unlock();
    }
    // A copy would detach the handle and unlock the canvas a second time when it went out of
    // scope.
    ScrollBox_AttachedCanvas(const ScrollBox_AttachedCanvas&) = delete;
    ScrollBox_AttachedCanvas& operator=(const ScrollBox_AttachedCanvas&) = delete;

private:
    // Not owned: the canvas has to outlive this object.
    TCanvas* canvas_;
};

} // namespace

// ---- TLMDScrollBoxBevel ------------------------------------------------------------------------------------------

TLMDScrollBoxBevel::TLMDScrollBoxBevel() {
    HostDrawsWindowsBorder = true;
    SetMode(bmWindows);
}

void TLMDScrollBoxBevel::DescribeClass(TClassBuilder& p) {
    // The declared default must agree with the mode set in the constructor, because a property
    // that equals its default is left out when a form is stored.
    p.Redeclare<TLMDBevel, TLMDBevelMode>("Mode").Default(bmWindows);
}

// ---- life --------------------------------------------------------------------------------------------------------

TLMDCustomScrollBox::TLMDCustomScrollBox(TComponent* AOwner)
    : TScrollBox(AOwner), bevel_(new TLMDScrollBoxBevel), canvas_(std::make_unique<TControlCanvas>()) {
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable});
    canvas_->SetControl(this);
    SetBorderStyle(bsNone);
    // The handler captures a bare pointer to the box, so it must be unhooked before the box goes;
    // the destructor does that.
    bevel_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetCtl3D(true);
    SetParentCtl3D(false);
    SetBounds(Left(), Top(), 185, 41);
}

TLMDCustomScrollBox::~TLMDCustomScrollBox() {
    // Unhooked first, so that nothing the bevel does while the members are being torn down can
    // call GetChange on a half-destroyed box.
    bevel_->OnChange = nullptr;
}

void TLMDCustomScrollBox::DescribeClass(TClassBuilder& p) {
    using C = TLMDCustomScrollBox;
    // The bevel is the border: BorderStyle reads bsNone and is never written.
    auto border = p.Redeclare<TScrollBox, TBorderStyle>("BorderStyle");
    border.NoDefault().Stored(false);
    border.Info().Get = [](const TObject& o) {
        return TPropValue(static_cast<int64_t>(static_cast<const C&>(o).GetBorderStyle()));
    };
    border.Info().Set = nullptr;
    p.Redeclare<TWinControl, bool>("Ctl3D").Default(true).Stored(true);
    p.Redeclare<TWinControl, bool>("ParentCtl3D").Default(false);
    p.Prop("FullRepaint", &C::FullRepaint).Default(false);
    p.Prop("OnScroll", &C::OnScroll);
    p.Prop("SaveResources", &C::SaveResources, &C::SetSaveResources).Default(false);

    // Handlers that still want the framework's treatment pass the message on with DispatchFrom,
    // starting at the base class so that it does not come back to the same handler. Whether that
    // call stands first or last in a handler decides whose work is seen on top.
    p.Message(CM_COLORCHANGED, &C::CMColorChanged);
    p.Message(CM_PARENTCOLORCHANGED, &C::CMColorChanged);
    p.Message(CM_CTL3DCHANGED, &C::CMCtl3DChanged);
    p.Message(CM_DESIGNHITTEST, &C::CMDesignHitTest);
    p.Message(wm::WM_THEMECHANGED, &C::WMThemeChanged);
    p.Message(wm::WM_NCCALCSIZE, &C::WMNCCalcSize);
    p.Message(wm::WM_NCHITTEST, &C::WMNCHitTest);
    p.Message(wm::WM_NCPAINT, &C::WMNCPaint);
    p.Message(wm::WM_ERASEBKGND, &C::WMEraseBkgnd);
    p.Message(wm::WM_PAINT, &C::WMPaint);
    p.Message(wm::WM_MOVE, &C::WMMove);
    p.Message(wm::WM_SIZE, &C::WMSize);
    p.Message(wm::WM_HSCROLL, &C::WMHScroll);
    p.Message(wm::WM_VSCROLL, &C::WMVScroll);
}

void TLMDScrollBox::DescribeClass(TClassBuilder& p) {
    // Of the framework's published ones, what its scroll box leaves out: a page's box may be dragged or take drops.
    TWinControl::Publish(p, {"AutoSize",    "BevelEdges",          "BevelInner",    "BevelOuter",  "BevelKind",
                             "BevelWidth",  "DragCursor",          "DragKind",      "DragMode",    "OnDragDrop",
                             "OnDragOver",  "OnEndDrag",           "OnStartDrag",   "DockSite",    "OnDockDrop",
                             "OnDockOver",  "OnEndDock",           "OnGetSiteInfo", "OnStartDock", "OnUnDock",
                             "OnCanResize", "OnConstrainedResize", "OnContextPopup"});
    // The defaults given here repeat the initial values of the members in TLMDCustomScrollBox.
    // Change the two together, or a stored form that leaves the property out loads with a
    // different value.
    p.Prop("CtlXP", &TLMDScrollBox::CtlXP, &TLMDScrollBox::SetCtlXP).Default(true);
    p.Prop("Bevel", &TLMDScrollBox::Bevel, &TLMDScrollBox::SetBevel);
    p.Prop("InstantUpdate", &TLMDScrollBox::InstantUpdate).Default(true);
    p.Prop("Transparent", &TLMDScrollBox::Transparent, &TLMDScrollBox::SetTransparent).Default(false);
    p.Prop("OnPaint", &TLMDScrollBox::OnPaint);
}

TCanvas* TLMDCustomScrollBox::Canvas() const {
    return canvas_.get();
}

void TLMDCustomScrollBox::SendToChildren(UINT Msg) {
    // Reaches direct children only, graphic ones included, and each has handled the message before
    // the next is asked. The count is read anew on every pass.
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(Msg, 0, 0);
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDCustomScrollBox::SetBevel(TLMDScrollBoxBevel* Value) {
    bevel_->Assign(Value);
    Perform(CM_LMDBEVELCHANGED, 0, 0);
}

void TLMDCustomScrollBox::SetDelta(uint8_t Value) {
    if (Value == 0 || Value == refreshStep_) return;
    refreshStep_ = Value;
    scrollCounter_ = 0;
}

void TLMDCustomScrollBox::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    transparent_ = Value;
    // The opaque style is the reverse of the transparent flag. Both are in place before the window
    // is re-created, so its first paint already follows the new setting.
    SetOpaqueStyle(this, !Value);
    RecreateWnd();
    Perform(CM_TRANSPARENTCHANGED, 0, 0);
}

void TLMDCustomScrollBox::SetCtlXP(bool Value) {
    if (ctlXP_ == Value) return;
    ctlXP_ = Value;
    DoThemeChanged();
}

void TLMDCustomScrollBox::SetSaveResources(bool Value) {
    // There is no test for an unchanged value: setting true again runs another sweep over the
    // children.
    saveResources_ = Value;
    if (Value) DestroyHandleForInvisibleControls();
}

void TLMDCustomScrollBox::GetChange(TObject* Sender) {
    // A new bevel can change the window styles chosen in CreateParams and the client rectangle
    // worked out in WMNCCalcSize, so repainting is not enough and the window is made again. The
    // flag is then set once more, so it holds true whatever the change brought with it.
    if (Sender == bevel_.get()) {
        RecreateWnd();
        bevel_->HostDrawsWindowsBorder = true;
        return;
    }
    // A parameter of 1 stands for the whole frame. Invalidate covers the client area only, so the
    // frame needs this message of its own.
    Perform(wm::WM_NCPAINT, 1, 0);
    Invalidate();
}

// ---- themes ------------------------------------------------------------------------------------------------------

bool TLMDCustomScrollBox::UseXP() {
    // WMNCCalcSize, PaintBevel and BackMapPoint all rely on this one answer for the frame's
    // thickness and look. If one of them used another test, the bevel, the client area and the
    // copied background would no longer line up.
    return bevel_->Mode() == bmWindows && ControlSupportsXP() && LMDApplication->GetUseXPThemes() && ctlXP_;
}

bool TLMDCustomScrollBox::XPSupportsTransparency() {
    return LMDApplication->GetUseXPThemes() && transparent_ && ctlXP_ && !BackBitmapCheck();
}

void TLMDCustomScrollBox::GetXPBevelParams(std::string& ClassName, int& Part, int& State) {
    ClassName = "EDIT";
    Part = 1;
    State = 1;
    if (Focused()) State = 5;
    if (!Enabled()) State = 4;
}

void TLMDCustomScrollBox::DoThemeChanged() {
    // The frame's size depends on UseXP, so the window is re-created to have its client area
    // calculated again. The children are told afterwards, when the box has settled.
    RecreateWnd();
    SendToChildren(CM_LMDTHEMECHANGED);
}

void TLMDCustomScrollBox::WMThemeChanged(TMessage& Message) {
    DefaultHandler(Message);
    DoThemeChanged();
}

// ---- the window and its frame ------------------------------------------------------------------------------------

bool TLMDCustomScrollBox::ScrollBarsVisible() {
    return HandleAllocated() && VertScrollBar()->IsScrollBarVisible() && HorzScrollBar()->IsScrollBarVisible();
}

void TLMDCustomScrollBox::CreateParams(TCreateParams& Params) {
    TScrollBox::CreateParams(Params);
    // A new size repaints only the frame and what it uncovers.
    Params.WindowClass.style &= ~(wm::CS_HREDRAW | wm::CS_VREDRAW);
    // Keeps the box's own painting, such as the copied background, off the areas its child windows
    // cover.
    Params.Style |= wm::WS_CLIPCHILDREN;
    // Only the Windows look has a border of the window's own; every other bevel takes its place.
    if (bevel_->Mode() != bmWindows) return;
    // Ctl3D matters only here, for the Windows look; CMCtl3DChanged re-creates the window under
    // the matching conditions.
    if (ScrollBox_NewStyleControls() && Ctl3D())
        Params.ExStyle |= wm::WS_EX_CLIENTEDGE;
    else
        Params.Style |= wm::WS_BORDER;
}

void TLMDCustomScrollBox::CreateWnd() {
    TScrollBox::CreateWnd();
    // The themed look would switch to flat scroll bars here; the window layer draws one kind only, and the themed
    // look is never on.
}

void TLMDCustomScrollBox::WMNCCalcSize(TMessage& Message) {
    // The framework goes first, so the window's own border and scroll bars are already taken off
    // and the code below adjusts what is left.
    DispatchFrom(ClassOf<inherited>(), Message);
    // With or without the parameter block, the client rectangle comes first.
    auto* client = reinterpret_cast<gdi::TRect*>(Message.LParam);
    if (!client) return;
    if (UseXP() && Ctl3D()) {
        gdi::InflateRect(*client, 1, 1); // the themed frame is one pixel where the client edge takes two
        return;
    }
    // Example: with no scroll bars or other border, a box 185 wide and extents of 3 on both sides
    // gets a client area from 3 to 182. The pixels taken off here are the ones PaintBevel draws
    // in.
    client->Left += bevel_->ExtentLeftTop;
    client->Top += bevel_->ExtentLeftTop;
    client->Right -= bevel_->ExtentRightBottom;
    client->Bottom -= bevel_->ExtentRightBottom;
}

void TLMDCustomScrollBox::WMNCPaint(TMessage& Message) {
    // The scroll bars and the window's own border are painted first, the bevel after them.
    DispatchFrom(ClassOf<inherited>(), Message);
    const TComponentState s = ComponentState();
    if (s.Contains(csDestroying) || (s.Contains(csLoading) && !Visible())) return;
    PaintBevel();
}

void TLMDCustomScrollBox::PaintBevel() {
    const TComponentState s = ComponentState();
    // The window is tested before Handle() is asked for, since that call would create a missing
    // one. The states are checked here as well because this method is public and can be called
    // outside WM_NCPAINT.
    if (s.Contains(csLoading) || s.Contains(csReading) || s.Contains(csDestroying) || !HandleAllocated()) return;
    const HWND hwnd = Handle();
    HDC dc = wm::GetWindowDC(hwnd);
    if (!dc) return;
    // Declared before the attached canvas and therefore destroyed after it: the canvas lets go of
    // the DC before the DC is given back. Keep this order.
    struct Release {
        HWND hwnd;
        HDC dc;
        ~Release() { wm::ReleaseDC(hwnd, dc); }
    } release{hwnd, dc};
    ScrollBox_AttachedCanvas attached(canvas_.get(), dc);
    // Inside the framework's bevel (BevelKind), which lies at the window's edge.
    gdi::TRect whole = InsideBevel({0, 0, Width(), Height()});
    if (UseXP()) {
        BevelXP(canvas_.get(), whole);
        return;
    }
    canvas_->Brush()->SetColor(Color());
    bevel_->PaintBevel(canvas_.get(), whole, false);
}

void TLMDCustomScrollBox::BevelXP(TCanvas* Canvas, gdi::TRect& Rect) {
    // The theme functions are pointers that may be null; without these three nothing is drawn.
    // GetThemeBackgroundContentRect is optional and tested where it is used.
    if (!OpenThemeData || !DrawThemeBackground || !CloseThemeData) return;
    const HDC dc = Canvas->Handle();
    // Only the window's outer ring of one pixel.
    gdi::HRGN ring = gdi::CreateRectRgn(0, 0, Width(), Height());
    // For a box of 185 x 41 this leaves 0..185 by 0..41 less 1..184 by 1..40. Clipping to it keeps
    // the theme's background from filling the scroll bars and the client area.
    gdi::HRGN inner = gdi::CreateRectRgn(1, 1, Width() - 1, Height() - 1);
    gdi::CombineRgn(ring, ring, inner, gdi::RGN_DIFF);
    gdi::SelectClipRgn(dc, ring);
    // Also covers the early return when no theme opens. SelectClipRgn works on a copy of the
    // region, so both regions remain ours to delete.
    struct CleanUp {
        HDC dc;
        gdi::HRGN ring, inner;
        ~CleanUp() {
            gdi::SelectClipRgn(dc, nullptr);
            gdi::DeleteObject(ring);
            gdi::DeleteObject(inner);
        }
    } cleanUp{dc, ring, inner};
    std::string className;
    int part = 0, state = 0;
    GetXPBevelParams(className, part, state);
    HTHEME theme = OpenThemeData(Handle(), className.c_str());
    if (!theme) return;
    // Rect is input and output: the copy keeps the drawn bounds fixed while the content area is
    // written back into Rect.
    const gdi::TRect bounds = Rect;
    DrawThemeBackground(theme, dc, part, state, &bounds, nullptr);
    if (GetThemeBackgroundContentRect) GetThemeBackgroundContentRect(theme, dc, part, state, &bounds, &Rect);
    CloseThemeData(theme);
}

void TLMDCustomScrollBox::WMNCHitTest(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // In the designer, the corner between the scroll bars and places that belong to nothing count
    // as client area, so that the mouse reaches the box there too.
    if (ComponentState().Contains(csDesigning) && (Message.Result == wm::HTNOWHERE || Message.Result == wm::HTGROWBOX))
        Message.Result = wm::HTCLIENT;
}

void TLMDCustomScrollBox::CMDesignHitTest(TMessage& Message) {
    // Zero leaves the mouse to the designer, which can then select and drag the box.
    Message.Result = 0;
}

void TLMDCustomScrollBox::CMCtl3DChanged(TMessage& Message) {
    // Only in this case does Ctl3D choose between client edge and plain border, a style fixed when
    // the window is created.
    if (ScrollBox_NewStyleControls() && bevel_->Mode() == bmWindows) RecreateWnd();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomScrollBox::CMColorChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (transparent_ || ComponentState().Contains(csLoading)) return;
    Invalidate();
    // With both scroll bars showing, the square where they meet belongs to the frame, which
    // Invalidate does not reach.
    if (ScrollBarsVisible()) Perform(wm::WM_NCPAINT, 1, 0);
}

// ---- the client area ---------------------------------------------------------------------------------------------

void TLMDCustomScrollBox::WMEraseBkgnd(TMessage& Message) {
    if (!CheckOptimized()) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    // A result of 1 reports the background as erased, so the standard fill does not flash up
    // before the picture is copied over it.
    Message.Result = 1;
    // With few children the background is painted at once; with more the paint brings it.
    if (ControlCount() < 2) PaintWindow(reinterpret_cast<HDC>(Message.WParam));
}

void TLMDCustomScrollBox::WMPaint(TMessage& Message) {
    {
        // The box paints itself (PaintWindow) also without children.
        struct CustomPaint {
            TControl& box;
            explicit CustomPaint(TControl& c) : box(c) { box.SetControlState(box.ControlState() + csCustomPaint); }
            // Taken off in a destructor so that the state also ends when a handler throws. The
            // enclosing block ends it before the first-paint work below.
            ~CustomPaint() { box.SetControlState(box.ControlState() - csCustomPaint); }
        } customPaint(*this);
        DispatchFrom(ClassOf<inherited>(), Message);
    }
    if (firstPaint_) return;
    // Set before the sweep, so that a paint arriving during it does not start another. Later
    // sweeps come from scrolling and from SetSaveResources.
    firstPaint_ = true;
    if (saveResources_) DestroyHandleForInvisibleControls();
}

void TLMDCustomScrollBox::PaintWindow(HDC DC) {
    if (ComponentState().Contains(csLoading) || !DC) return;
    ScrollBox_AttachedCanvas attached(canvas_.get(), DC);
    Paint();
}

void TLMDCustomScrollBox::Paint() {
    // The background is copied before OnPaint runs, so a handler draws on top of it. The canvas
    // holds the DC only during this call from PaintWindow.
    if (transparent_ && BackBitmapCheck()) BackDrawArea(canvas_.get(), ClientRect(), {0, 0}, 0);
    OnPaint(this);
}

void TLMDCustomScrollBox::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // CreateParams removed the redraw-on-resize class styles, so a full repaint has to be asked
    // for. A null sender is not the bevel and therefore takes GetChange's repainting branch,
    // without re-creating the window.
    if (FullRepaint)
        GetChange(nullptr);
    else
        Perform(wm::WM_NCPAINT, 1, 0);
}

void TLMDCustomScrollBox::WMMove(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The part of the picture behind the box changes with its position, so pixels moved along with
    // the window would show the wrong part.
    if (CheckOptimized()) BackUpdate();
}

// ---- scrolling ---------------------------------------------------------------------------------------------------

void TLMDCustomScrollBox::WMHScroll(TMessage& Message) {
    Scrolled(Message, HorzScrollBar(), false);
}

void TLMDCustomScrollBox::WMVScroll(TMessage& Message) {
    Scrolled(Message, VertScrollBar(), true);
}

// A transparent background costs a repaint of the whole box: it is brought up to date only every refresh-step
// scroll messages (InstantUpdate) or when the scroll ends. A vertical scroll's end always refreshes; a horizontal
// one's does not.
void TLMDCustomScrollBox::Scrolled(TMessage& Message, TControlScrollBar* Bar, bool Vertical) {
    // Read before the framework's handler moves the bar; the comparison at the end keeps OnScroll
    // to messages that changed the position.
    const int before = Bar->Position();
    DispatchFrom(ClassOf<inherited>(), Message);
    if (CheckOptimized()) {
        const bool ended = wm::LOWORD(Message.WParam) == wm::SB_ENDSCROLL;
        bool refresh = ended;
        // Example with a step of 3: messages one and two only count, the third refreshes and sets
        // the count back to 0. A vertical end at count 2 refreshes at once, while a horizontal end
        // is merely counted. As the count restarts on reaching the step, it stays within its eight
        // bits even for a step of 255.
        if (InstantUpdate) {
            ++scrollCounter_;
            refresh = scrollCounter_ >= refreshStep_ || (Vertical && ended);
        }
        // A message without a refresh ends here, ahead of the SaveResources sweep and OnScroll.
        if (!refresh) return;
        scrollCounter_ = 0;
        // Scrolling shifts the pixels already drawn, but the picture has to stay still behind the
        // children, so the whole client area is painted again, without an erase.
        wm::InvalidateRect(Handle(), nullptr, false);
        SendToChildren(CM_LMDSCROLLBOXSCROLLEVENT);
    }
    if (saveResources_) DestroyHandleForInvisibleControls();
    if (Bar->Position() != before) OnScroll(this);
}

void TLMDCustomScrollBox::DestroyHandleForInvisibleControls() {
    // Without a window of its own the box makes none for its children.
    if (!HandleAllocated()) return;
    // Making and destroying child windows can move the scroll bars, so the positions are noted
    // here and put back after the loop if they differ.
    const int horz = HorzScrollBar()->Position(), vert = VertScrollBar()->Position();
    const gdi::TRect client = ClientRect();
    for (int i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(Controls(i));
        if (!child) continue;
        gdi::TRect meet;
        // Both rectangles are in the box's client coordinates. Touching edges do not count as
        // meeting: with a client height of 41, a child whose top is at 41 is out of view and one
        // at 40 is in view. A child of zero width or height never meets it.
        const bool inView = gdi::IntersectRect(meet, child->BoundsRect(), client);
        if (inView && !child->HandleAllocated()) {
            child->HandleNeeded();
            child->RecreateWnd();
        } else if (!inView && child->HandleAllocated()) {
            child->DestroyHandle();
        }
    }
    if (HorzScrollBar()->Position() != horz) HorzScrollBar()->SetPosition(horz);
    if (VertScrollBar()->Position() != vert) VertScrollBar()->SetPosition(vert);
}

// ---- the background interface ------------------------------------------------------------------------------------

bool TLMDCustomScrollBox::CheckOptimized() {
    // Decides for erasing, moving and scrolling whether the copied picture is in use. Transparent
    // alone is not enough: with no picture the box behaves like a plain one.
    return transparent_ && BackBitmapCheck();
}

bool TLMDCustomScrollBox::BackBitmapCheck() {
    return LMDBackBitmapCheck(this);
}

TBitmap* TLMDCustomScrollBox::BackBitmap() {
    return LMDBackBitmap(this);
}

gdi::HPALETTE TLMDCustomScrollBox::BackBitmapPalette() {
    return LMDBackBitmapPalette(this);
}

gdi::TPoint TLMDCustomScrollBox::BackMapPoint(const gdi::TPoint& Point) {
    if (!BackBitmapCheck()) return Point;
    // Example: if the parent's mapping gives {10, 20}, a bevel extent of 3 makes it {13, 23}, and
    // a framework bevel of 2 outside that makes it {15, 25}. In bmWindows mode with Ctl3D and no
    // theme the frame counts 2, giving {12, 22} without the framework's bevel.
    gdi::TPoint p = LMDBackMapPoint(this, Point);
    int frame = 0;
    if (bevel_->ExtentLeftTop > 0)
        frame = bevel_->ExtentLeftTop;
    else if (bevel_->Mode() == bmWindows)
        frame = UseXP() || !Ctl3D() ? 1 : 2;            // the client edge, or the plain border
    const gdi::TRect outer = InsideBevel({0, 0, 0, 0}); // the framework's bevel, outside the library's
    return {p.X + frame + outer.Left, p.Y + frame + outer.Top};
}

bool TLMDCustomScrollBox::BackDrawArea(TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t) {
    const TComponentState s = ComponentState();
    // False tells the caller that nothing was drawn, here as well as when there is no picture.
    if (s.Contains(csLoading) || s.Contains(csDestroying)) return false;
    TBitmap* back = BackBitmap();
    if (!back) return false;
    const gdi::TPoint at = BackMapPoint(Point);
    // Source and target have the same size, so the picture is copied without scaling. Point is the
    // place in the box that belongs to Rect's top left corner.
    Canvas->CopyRect(Rect, back->Canvas(), gdi::Bounds(at.X, at.Y, Rect.Width(), Rect.Height()));
    return true;
}

void TLMDCustomScrollBox::BackUpdate() {
    // Repaint draws at once instead of waiting for the next paint message, so the box shows its
    // new background before LMDBackUpdate is called.
    Repaint();
    LMDBackUpdate(this);
}
