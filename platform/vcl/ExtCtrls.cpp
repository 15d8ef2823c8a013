// Panels, bevels, splitters and images (ExtCtrls.h).
#include "platform/vcl/ExtCtrls.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/StdCtrlsPrivate.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

// Draws Width nested one-pixel frames and hands back in Rect what is left inside, so that callers
// can draw the next frame with the same rectangle. With {0, 0, 10, 10} and Width 2 the edges
// become 9, two rounds leave {2, 2, 7, 7}, and the return value is {2, 2, 8, 8}. The canvas pen
// keeps width 1 and the last colour used.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    Canvas->Pen()->SetWidth(1);
    // A rectangle's right and bottom lie just outside it, while the lines below need the
    // coordinates of the last pixels. Both edges are moved back after the loop.
    --Rect.Bottom;
    --Rect.Right;
    // Each round takes a pixel off every side: once nothing is left of the rectangle, more rounds draw nothing.
    for (; Width > 0 && Rect.Left <= Rect.Right && Rect.Top <= Rect.Bottom; --Width) {
        // Top and left, then bottom and right; each corner goes to the side that ends there.
        Canvas->Pen()->SetColor(TopColor);
        const TPoint topSide[] = {{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}};
        Canvas->Polyline(topSide);
        Canvas->Pen()->SetColor(BottomColor);
        // A polyline does not paint its last point. Ending at Left - 1 therefore includes the
        // bottom-left pixel, which was first painted in TopColor and now takes BottomColor.
        const TPoint bottomSide[] = {{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}};
        Canvas->Polyline(bottomSide);
        gdi::InflateRect(Rect, -1, -1);
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

// ---- TCustomPanel ------------------------------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(
        {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable});
    SetBounds(Left(), Top(), 185, 41);
    SetColor(gdi::clBtnFace);
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    detail::AddBorderStyle(Params, borderStyle_, Ctl3D());
    // Without these class styles a change of size does not repaint the whole window by itself.
    // WMWindowPosChanged decides that instead, from FullRepaint and the caption.
    Params.WindowClass.style &= ~(wm::CS_HREDRAW | wm::CS_VREDRAW);
}

namespace {

// bvSpace takes up the same room as a visible bevel but is drawn in the panel's own colour. The
// default case serves bvRaised; callers leave out bvNone before calling.
void Panel_BevelColors(TPanelBevel bevel, TColor face, TColor& top, TColor& bottom) {
    switch (bevel) {
    case TPanelBevel::bvLowered:
        top = gdi::clBtnShadow;
        bottom = gdi::clBtnHighlight;
        break;
    case TPanelBevel::bvSpace: top = bottom = face; break;
    default:
        top = gdi::clBtnHighlight;
        bottom = gdi::clBtnShadow;
        break;
    }
}

} // namespace

// Works from the outside in: outer bevel, border, inner bevel, then the fill and the caption. Each
// Frame3D call shrinks r for the next step, so the order of the calls sets the layout, and
// AdjustClientRect must reckon with the same widths.
void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    TColor top, bottom;
    if (bevelOuter_ != TPanelBevel::bvNone) {
        Panel_BevelColors(bevelOuter_, Color(), top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    // The border is a frame in the panel's colour. It paints the strip between the bevels, which
    // the fill further down no longer reaches.
    Frame3D(c, r, Color(), Color(), borderWidth_);
    if (bevelInner_ != TPanelBevel::bvNone) {
        Panel_BevelColors(bevelInner_, Color(), top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    const std::string caption = GetText();
    if (caption.empty()) return;
    c->Brush()->SetStyle(bsClear);
    c->SetFont(Font());
    const int h = c->TextHeight("W");
    // The height of one line is centred in the room left: with Top 1, Bottom 40 and a text height
    // of 13 the caption runs from 14 to 27. Measuring "W" keeps the line in the same place
    // whatever the caption says.
    r.Top = (r.Bottom + r.Top - h) / 2;
    r.Bottom = r.Top + h;
    // This must follow SetFont, which brings in the font's own colour.
    if (!Enabled()) c->Font()->SetColor(gdi::clGrayText);
    detail::CanvasDrawText(
        c, caption, r, gdi::DT_EXPANDTABS | gdi::DT_VCENTER | gdi::DT_SINGLELINE | detail::AlignmentFlags(alignment_));
}

// Gives aligned children the room inside the edges that Paint draws. With both bevels 2 wide and a
// border of 3 the inset is 2 + 3 + 2 = 7 on each side.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    int inset = borderWidth_;
    if (bevelOuter_ != TPanelBevel::bvNone) inset += bevelWidth_;
    if (bevelInner_ != TPanelBevel::bvNone) inset += bevelWidth_;
    gdi::InflateRect(Rect, -inset, -inset);
}

// For changes that alter the inset: the children are laid out again in the new room, and the edges
// are repainted. SetAlignment moves only the caption and so just invalidates.
void TCustomPanel::BevelChanged() {
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    if (bevelInner_ == Value) return;
    bevelInner_ = Value;
    BevelChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    if (bevelOuter_ == Value) return;
    bevelOuter_ = Value;
    BevelChanged();
}

namespace {
// The widest bevel or border a panel keeps: far beyond any screen, yet two bevels and a border still add up within
// an int (a stored width near the integer limits would overflow the room computed inside them).
constexpr int kPanel_MaxEdge = 32767;
} // namespace

void TCustomPanel::SetBevelWidth(int Value) {
    // Clamping comes before the comparison, so a value out of range that ends up at the current
    // width causes no new layout. The least width is 1; a bevel is hidden with bvNone, not with 0.
    Value = std::clamp(Value, 1, kPanel_MaxEdge);
    if (bevelWidth_ == Value) return;
    bevelWidth_ = Value;
    BevelChanged();
}

void TCustomPanel::SetBorderWidth(int Value) {
    Value = std::clamp(Value, 0, kPanel_MaxEdge);
    if (borderWidth_ == Value) return;
    borderWidth_ = Value;
    BevelChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    // Any style other than bsNone is kept as bsSingle, so the tests elsewhere need to know only
    // these two.
    Value = Value == bsNone ? bsNone : bsSingle;
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    // The border is part of the window's creation parameters (CreateParams), so a new window is
    // needed to show the change.
    RecreateWnd();
}

void TCustomPanel::CMTextChanged(TMessage&) {
    Invalidate();
}

void TCustomPanel::CMCtl3DChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // CreateParams passes Ctl3D on to the border style, so only a panel with a border has to build
    // its window anew.
    if (borderStyle_ == bsSingle) RecreateWnd();
}

void TCustomPanel::WMWindowPosChanged(TMessage& Message) {
    // The bevels follow the edges and a centred caption moves: the whole panel paints again.
    if (fullRepaint_ || !GetText().empty()) Invalidate();
    DispatchFrom(ClassOf<inherited>(), Message);
}

// Only the message handlers are described here; the properties are published by TPanel.
void TCustomPanel::DescribeClass(TClassBuilder& p) {
    p.Message(CM_TEXTCHANGED, &TCustomPanel::CMTextChanged);
    p.Message(CM_CTL3DCHANGED, &TCustomPanel::CMCtl3DChanged);
    p.Message(wm::WM_WINDOWPOSCHANGED, &TCustomPanel::WMWindowPosChanged);
}

void TPanel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align"});
    p.Prop("Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
    Publish(p, {"Anchors"});
    p.Prop("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(TPanelBevel::bvNone);
    p.Prop("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(TPanelBevel::bvRaised);
    p.Prop("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
    p.Prop("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
    p.Prop("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle).Default(bsNone);
    Publish(p, {"Caption", "Color", "Constraints", "Ctl3D", "Enabled"});
    p.Prop("FullRepaint", &TPanel::FullRepaint, &TPanel::SetFullRepaint).Default(true);
    Publish(p, {"Font"});
    p.Prop("Locked", &TPanel::Locked, &TPanel::SetLocked).Default(false);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
                "TabStop", "Visible", "OnClick", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
                "OnMouseUp", "OnResize"});
    // These give inherited properties the panel's own defaults. The colour must agree with the one
    // the TCustomPanel constructor sets.
    p.Redeclare<TPanel, TColor>("Color").Default(gdi::clBtnFace);
    p.Redeclare<TPanel, bool>("ParentColor").Default(false);
}

// ---- TBevel ------------------------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + csReplicatable);
    SetBounds(Left(), Top(), 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
    if (shape_ == Value) return;
    shape_ = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (style_ == Value) return;
    style_ = Value;
    Invalidate();
}

// Every shape is made of two one-pixel strokes side by side, one dark and one light; the style
// decides which comes first, and so whether the edge looks sunken or raised.
void TBevel::Paint() {
    TCanvas* c = Canvas();
    c->Pen()->SetWidth(1);
    // A lowered bevel is a groove: shadow first, light after; a raised one a ridge.
    TColor first = style_ == bsLowered ? gdi::clBtnShadow : gdi::clBtnHighlight;
    TColor second = style_ == bsLowered ? gdi::clBtnHighlight : gdi::clBtnShadow;
    const int w = Width(), h = Height();
    // LineTo leaves out the end point, so callers pass the full width or height: a line from 0 to
    // w paints the pixels 0 to w - 1.
    auto line = [c](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    // Top and left sides in one colour, bottom and right sides in the other.
    auto ring = [&](TColor topLeft, TColor bottomRight, const TRect& r) {
        // Here the right and bottom of r are the last pixels painted, which is why callers pass w
        // - 1 and h - 1. The second polyline stops short of the bottom-left corner, so that pixel
        // keeps the first colour, unlike in Frame3D.
        c->Pen()->SetColor(topLeft);
        const TPoint a[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
        c->Polyline(a);
        c->Pen()->SetColor(bottomRight);
        const TPoint b[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
        c->Polyline(b);
    };
    switch (shape_) {
    case bsBox: ring(first, second, {0, 0, w - 1, h - 1}); break;
    case bsFrame:
        // Two whole rings, one pixel apart, make the groove or ridge. In a 50 by 50 bevel the
        // second colour runs from 1 to 49 and the first from 0 to 48; the first is drawn last and
        // wins where they cross.
        ring(second, second, {1, 1, w - 1, h - 1});
        ring(first, first, {0, 0, w - 2, h - 2});
        break;
    case bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The pair lies on the last two rows, h - 2 and h - 1, so both strokes stay inside the
        // control.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    case bsSpacer: break;
    }
}

void TBevel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align", "Anchors", "Constraints", "ParentShowHint"});
    p.Prop("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    Publish(p, {"ShowHint"});
    p.Prop("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
    Publish(p, {"Visible"});
}

// ---- TSplitter ---------------------------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetAlign(alLeft);
    SetBounds(Left(), Top(), 3, 100);
    SetCursor(crHSplit);
}

// A splitter destroyed in the middle of a drag must take its inverted line off the parent first.
TSplitter::~TSplitter() {
    StopDragging();
}

void TSplitter::SetBeveled(bool Value) {
    if (beveled_ == Value) return;
    beveled_ = Value;
    Invalidate();
}

// This tells how the bar lies, not how it moves: a horizontal bar is dragged up and down and sizes
// heights.
bool TSplitter::Horizontal() const {
    return Align() == alTop || Align() == alBottom;
}

void TSplitter::Paint() {
    // The cursor follows a change of alignment the next time the bar is painted. A cursor other
    // than the two split cursors was chosen by the program and is left alone.
    if ((Cursor() == crHSplit || Cursor() == crVSplit) && Cursor() != (Horizontal() ? crVSplit : crHSplit))
        SetCursor(Horizontal() ? crVSplit : crHSplit);
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (beveled_) {
        // The rectangle is lengthened along the bar so that the ends of both frames fall outside
        // and only the long sides show. For a bar 3 wide and 100 high r becomes {1, -2, 2, 102};
        // shifted by one each way, the dark line falls on column 0 and the light one on column 2,
        // with the bar's colour between.
        if (Horizontal())
            gdi::InflateRect(r, 2, -1);
        else
            gdi::InflateRect(r, -1, 2);
        TRect light = r;
        gdi::OffsetRect(light, 1, 1);
        c->Brush()->SetColor(gdi::clBtnHighlight);
        c->FrameRect(light);
        TRect dark = r;
        gdi::OffsetRect(dark, -1, -1);
        c->Brush()->SetColor(gdi::clBtnShadow);
        c->FrameRect(dark);
    }
    OnPaint(this);
}

// Probes the point just outside the splitter's top-left corner, on the side it is aligned to, and
// returns the first visible, enabled sibling there. A left-aligned bar at 100 probes 99; a
// right-aligned one at 200 and 3 wide probes 203. Without a parent or with another alignment the
// result is null.
TControl* TSplitter::FindSizedControl() {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    TPoint p{Left(), Top()};
    switch (Align()) {
    case alLeft: --p.X; break;
    case alRight: p.X += Width(); break;
    case alTop: --p.Y; break;
    case alBottom: p.Y += Height(); break;
    default: return nullptr;
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || !c->Enabled()) continue;
        // PtInRect leaves out the right and bottom edges, so an empty rectangle would hold no
        // point at all. When a left-aligned control at 0 has width 0, the bar stands at 0 too and
        // probes -1; widening the rectangle to run from -1 to 0 makes it match.
        TRect r = c->BoundsRect();
        // A control sized down to nothing is still found at its edge.
        if (r.Width() == 0) (Align() == alLeft || Align() == alTop) ? --r.Left : ++r.Right;
        if (r.Height() == 0) (Align() == alLeft || Align() == alTop) ? --r.Top : ++r.Bottom;
        if (gdi::PtInRect(r, p)) return c;
    }
    return nullptr;
}

// The room left for the sized control once MinSize and the other visible controls aligned along
// the same axis, this splitter included, are taken off. With 400 pixels, MinSize 30, a bar of 3
// and another panel of 100 the result is 267. It needs a parent, and control_ must be set so that
// its own size is not taken off.
int TSplitter::MaxSize() {
    TWinControl* parent = Parent();
    int size = (Horizontal() ? parent->ClientHeight() : parent->ClientWidth()) - minSize_;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == control_ || !c->Visible()) continue;
        const bool sameAxis = Horizontal() ? (c->Align() == alTop || c->Align() == alBottom)
                                           : (c->Align() == alLeft || c->Align() == alRight);
        if (sameAxis) size -= Horizontal() ? c->Height() : c->Width();
    }
    return std::max(0, size);
}

// Works out the size for a mouse position from the values saved by MouseDown, and tells whether
// the OnCanResize handler accepts it. Nothing is resized here.
bool TSplitter::NewSizeAt(int X, int Y, int& Size) {
    const int delta = Horizontal() ? Y - downPos_.Y : X - downPos_.X;
    // A control on the right or bottom grows as the mouse moves back towards the left or top: from
    // 100, a move of -20 gives 120.
    Size = (Align() == alLeft || Align() == alTop) ? oldSize_ + delta : oldSize_ - delta;
    if (Size > maxSize_) Size = maxSize_;
    // The lower limit is applied after the upper one and wins if they conflict. With MinSize 30
    // and AutoSnap, 14 closes the control to 0, while 15 to 29 become 30; without AutoSnap all of
    // these become 30.
    if (Size < minSize_) Size = autoSnap_ && Size < minSize_ / 2 ? 0 : minSize_;
    bool accept = true;
    // The handler is asked last, with the size already inside the limits, and no limit is applied
    // after it.
    OnCanResize(this, Size, accept);
    return accept;
}

// Inverts the bar's place for the size shown; a second call takes it away again.
void TSplitter::DrawLine() {
    TWinControl* parent = Parent();
    // The styles without a line return before lineVisible_ is touched, so it stays false for them
    // and no caller tries to erase anything.
    if (!parent || !parent->HandleAllocated() || resizeStyle_ == rsNone || resizeStyle_ == rsUpdate) return;
    // The device context belongs to the parent and does not clip its children, so the line can be
    // drawn across the controls it passes over.
    HDC dc = wm::GetDCEx(parent->Handle(), nullptr, wm::DCX_CACHE | wm::DCX_CLIPSIBLINGS);
    if (!dc) return;
    const TRect r = Horizontal() ? TRect{Left(), lineAt_, Left() + Width(), lineAt_ + Height()}
                                 : TRect{lineAt_, Top(), lineAt_ + Width(), Top() + Height()};
    if (resizeStyle_ == rsPattern) {
        // A checkerboard of single pixels makes the dotted look. PATINVERT combines it with the
        // screen by exclusive or, so the same pattern at the same place restores what was there.
        gdi::Bitmap dots(8, 8, 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) dots.SetRawPixel(x, y, (x + y) % 2);
        gdi::HBRUSH brush = gdi::CreatePatternBrush(&dots);
        gdi::HGDIOBJ old = gdi::SelectObject(dc, brush);
        gdi::PatBlt(dc, r.Left, r.Top, r.Width(), r.Height(), gdi::PATINVERT);
        // The old brush goes back first, because a brush must not be deleted while it is selected
        // into a device context.
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(brush);
    } else {
        gdi::PatBlt(dc, r.Left, r.Top, r.Width(), r.Height(), gdi::DSTINVERT);
    }
    wm::ReleaseDC(parent->Handle(), dc);
    // Callers read this flag to know whether a call would draw or erase. lineAt_ must not change
    // between the two calls, or the second would invert a different place.
    lineVisible_ = !lineVisible_;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Parent()) return;
    // A control_ that is not null marks a drag in progress; MouseMove and MouseUp do nothing
    // without it. It must be set before MaxSize is called below.
    control_ = FindSizedControl();
    if (!control_) return;
    downPos_ = {X, Y};
    // newSize_ starts at the present size, so moves that do not change the size draw nothing.
    oldSize_ = newSize_ = Horizontal() ? control_->Height() : control_->Width();
    maxSize_ = MaxSize();
    lineAt_ = Horizontal() ? Top() : Left();
    DrawLine();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!control_) return;
    int size = 0;
    // A size the handler refuses leaves the last accepted one in place, and MouseUp applies that
    // one.
    if (!NewSizeAt(X, Y, size) || size == newSize_) return;
    // The old line has to be erased before lineAt_ is given its new value.
    if (lineVisible_) DrawLine();
    newSize_ = size;
    switch (Align()) {
    case alLeft: lineAt_ = control_->Left() + size; break;
    case alTop: lineAt_ = control_->Top() + size; break;
    // The far edge of the control stays where it is: with Left 300, Width 100, a new size of 120
    // and a bar of 3 the line goes to 277, and the control would then start at 280.
    case alRight: lineAt_ = control_->Left() + control_->Width() - size - Width(); break;
    case alBottom: lineAt_ = control_->Top() + control_->Height() - size - Height(); break;
    default: break;
    }
    // rsUpdate resizes the control during the drag. The other styles wait for MouseUp; DrawLine
    // itself shows nothing for rsNone.
    if (resizeStyle_ == rsUpdate)
        ApplySize(control_, size);
    else
        DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!control_) return;
    // StopDragging clears control_, so what is still needed is copied first. The line must be gone
    // before the layout changes, or erasing it would invert freshly painted pixels and leave a
    // trace.
    TControl* sized = control_;
    const int size = newSize_;
    const bool changed = size != (Horizontal() ? sized->Height() : sized->Width());
    StopDragging();
    if (changed) ApplySize(sized, size);
    // The event comes at the end of every completed drag, even if the size is the same as before.
    OnMoved(this);
}

// Sets the size along the splitter's axis. Controls on the left or top need only a new width or
// height; those on the right or bottom must also move so that their outer edge stays put.
void TSplitter::ApplySize(TControl* c, int Size) {
    TWinControl* parent = Parent();
    if (!c || !parent) return;
    switch (Align()) {
    case alLeft: c->SetWidth(Size); break;
    case alTop: c->SetHeight(Size); break;
    case alRight:
        // The parent's alignment is held back while position and size change together, and resumes
        // when the new bounds are complete. From Left 300 and Width 100, Size 120 gives Left 280.
        parent->DisableAlign();
        c->SetBounds(c->Left() + c->Width() - Size, c->Top(), Size, c->Height());
        parent->EnableAlign();
        break;
    case alBottom:
        parent->DisableAlign();
        c->SetBounds(c->Left(), c->Top() + c->Height() - Size, c->Width(), Size);
        parent->EnableAlign();
        break;
    default: break;
    }
    // Repaints at once instead of waiting for the next paint message, so that the layout keeps up
    // with the mouse under rsUpdate.
    parent->Update();
}

// Ends a drag from any state. With no drag running it changes nothing, so the destructor and
// WMCancelMode can call it without asking.
void TSplitter::StopDragging() {
    if (lineVisible_) DrawLine();
    control_ = nullptr;
}

// Under rsUpdate the sizes already applied while the mouse moved remain; only the size held back
// by the other styles is dropped.
void TSplitter::WMCancelMode(TMessage& Message) {
    // The drag is broken off: the line goes and nothing is sized.
    StopDragging();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TSplitter::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_CANCELMODE, &TSplitter::WMCancelMode);
    Publish(p, {"Align"});
    p.Prop("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true);
    p.Prop("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false);
    Publish(p, {"Color", "Constraints"});
    p.Prop("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
    Publish(p, {"ParentColor"});
    p.Prop("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
    Publish(p, {"Visible"});
    p.Prop("OnCanResize", &TSplitter::OnCanResize);
    p.Prop("OnMoved", &TSplitter::OnMoved);
    p.Prop("OnPaint", &TSplitter::OnPaint);
    // Align was published above as inherited; this gives it the default that matches the
    // constructor's alLeft.
    p.Redeclare<TSplitter, TAlign>("Align").Default(alLeft);
}

// ---- TImage ------------------------------------------------------------------------------------------------------

namespace msg {
inline constexpr const char* SImageCanvasNeedsBitmap = "Can only modify an image if it contains a bitmap";
} // namespace msg

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
    SetControlStyle(ControlStyle() + csReplicatable);
    // Any change to the picture, whoever makes it, comes back to the control through this handler.
    // It captures the control itself, so the destructor takes it off before the picture is
    // destroyed.
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
    SetBounds(Left(), Top(), 105, 105);
}

TImage::~TImage() {
    picture_->OnChange = nullptr;
}

// Stretch takes precedence over Center. A centred picture larger than the control gets a negative
// start and loses the same amount on both sides: 205 pixels in a width of 105 start at -50. With
// neither set, the picture sits at the top left in its own size.
TRect TImage::DestRect() {
    const int w = picture_->Width(), h = picture_->Height();
    if (stretch_) return ClientRect();
    if (center_) {
        const int x = (Width() - w) / 2, y = (Height() - h) / 2;
        return {x, y, x + w, y + h};
    }
    return {0, 0, w, h};
}

void TImage::Paint() {
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty()) return;
    // The qualified name is needed: TImage::Canvas draws into the picture's bitmap, while this one
    // draws on the control.
    TCanvas* c = TGraphicControl::Canvas();
    graphic->SetTransparent(transparent_);
    c->StretchDraw(DestRect(), graphic);
}

// Brings size and opacity into line with the picture and the options. AutoSize must come first,
// because the test for covering the control compares the picture with the new bounds.
void TImage::PictureChanged() {
    TGraphic* graphic = picture_->Graphic();
    if (autoSize_ && graphic && !graphic->Empty()) SetBounds(Left(), Top(), graphic->Width(), graphic->Height());
    const bool covers = graphic && !graphic->Empty() && !transparent_ &&
                        (stretch_ || (graphic->Width() >= Width() && graphic->Height() >= Height()));
    // csOpaque promises that Paint covers the whole control. A picture of 100 by 100 in a control
    // of 105 by 105 leaves a strip open, so the flag is taken off and the background shows there.
    SetControlStyle(covers ? ControlStyle() + csOpaque : ControlStyle() - csOpaque);
    Invalidate();
}

// Gives a canvas for drawing into the picture itself. An image with no picture first gets a bitmap
// of the control's present size; a picture of another kind, such as an icon, raises
// EInvalidOperation.
TCanvas* TImage::Canvas() {
    if (!picture_->Graphic()) {
        TBitmap bitmap(Width(), Height());
        picture_->SetGraphic(&bitmap);
    }
    // The graphic is fetched from the picture again, because the local bitmap above ceases to
    // exist at the end of its block.
    auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
    if (!bitmap) throw rtl::EInvalidOperation(msg::SImageCanvasNeedsBitmap);
    return bitmap->Canvas();
}

// Turning this on fits the control to a loaded picture at once; turning it off leaves the size as
// it is.
void TImage::SetAutoSize(bool Value) {
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    PictureChanged();
}

void TImage::SetCenter(bool Value) {
    if (center_ == Value) return;
    center_ = Value;
    PictureChanged();
}

void TImage::SetStretch(bool Value) {
    if (stretch_ == Value) return;
    stretch_ = Value;
    PictureChanged();
}

// Goes through PictureChanged and not just Invalidate, because transparency also decides whether
// the control counts as opaque.
void TImage::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    transparent_ = Value;
    PictureChanged();
}

void TImage::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align", "Anchors"});
    p.Prop("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    p.Prop("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    Publish(p, {"Constraints", "Enabled", "ParentShowHint"});
    p.Prop("Picture", &TImage::Picture, &TImage::SetPicture);
    Publish(p, {"PopupMenu", "ShowHint"});
    p.Prop("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
    p.Prop("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
    Publish(p, {"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

} // namespace vcl
