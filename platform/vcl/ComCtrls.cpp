// The status bar, the tool bar with its buttons and the cool bar (ComCtrls.h), drawn in the classic look.
#include "platform/vcl/ComCtrls.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrlsPrivate.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"
#include "platform/wm/Wm.h"

#include <algorithm>

namespace vcl {

namespace {

// The comma expression runs RegisterClasses as a side effect of initialising this constant, which
// registers the class during static initialisation.
const bool StatusBar_Registered = (RegisterClasses<TStatusBar>(), true);

// Rows of the bar: panels start two pixels below its top edge and are two pixels apart.
constexpr int StatusBar_TopBorder = 2;
constexpr int StatusBar_PanelGap = 2;
// Text starts this far inside a panel's frame.
constexpr int StatusBar_TextIndent = 2;

// The grip is a square as wide as a vertical scroll bar; GripRect uses this one size for both
// directions.
int StatusBar_GripSize() {
    return gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
}

using gdi::COLORREF;
using gdi::GetSysColor;

// The edge flags of an edge style pair, and what they take from each side they are on.
UINT StatusBar_EdgeOf(TEdgeStyle inner, TEdgeStyle outer) {
    UINT e = 0;
    if (outer == esRaised) e |= gdi::BDR_RAISEDOUTER;
    if (outer == esLowered) e |= gdi::BDR_SUNKENOUTER;
    if (inner == esRaised) e |= gdi::BDR_RAISEDINNER;
    if (inner == esLowered) e |= gdi::BDR_SUNKENINNER;
    return e;
}

// One pixel for each of the two rings that is present: raised inside lowered gives 2, a single
// ring 1, none 0. StatusBar_Inside relies on this matching what DrawEdge paints for the flags of
// StatusBar_EdgeOf.
int StatusBar_EdgeWidth(TEdgeStyle inner, TEdgeStyle outer) {
    return (inner != esNone ? 1 : 0) + (outer != esNone ? 1 : 0);
}

UINT StatusBar_SidesOf(TEdgeBorders b) {
    UINT f = 0;
    if (b.Contains(ebLeft)) f |= gdi::BF_LEFT;
    if (b.Contains(ebTop)) f |= gdi::BF_TOP;
    if (b.Contains(ebRight)) f |= gdi::BF_RIGHT;
    if (b.Contains(ebBottom)) f |= gdi::BF_BOTTOM;
    return f;
}

// Takes the edge width off the sides in b and leaves the others alone. With just ebTop and both
// styles set, {0, 0, 150, 29} becomes {0, 2, 150, 29}.
TRect StatusBar_Inside(TRect r, TEdgeBorders b, TEdgeStyle inner, TEdgeStyle outer) {
    const int w = StatusBar_EdgeWidth(inner, outer);
    if (b.Contains(ebLeft)) r.Left += w;
    if (b.Contains(ebTop)) r.Top += w;
    if (b.Contains(ebRight)) r.Right -= w;
    if (b.Contains(ebBottom)) r.Bottom -= w;
    return r;
}

// Draws without BF_ADJUST and on a copy of the rectangle, so callers get the room inside the edges
// from StatusBar_Inside instead. Nothing is drawn when there is no ring or no side.
void StatusBar_DrawEdges(gdi::HDC dc, TRect r, TEdgeBorders b, TEdgeStyle inner, TEdgeStyle outer) {
    const UINT edge = StatusBar_EdgeOf(inner, outer), sides = StatusBar_SidesOf(b);
    if (edge && sides) gdi::DrawEdge(dc, &r, edge, sides);
}

// A caption in one colour, or (Disabled) grey over a light copy one pixel right and down.
void StatusBar_DrawCaption(gdi::HDC dc, std::string_view text, TRect r, UINT format, bool disabled) {
    detail::DrawCaptionText(dc, text, r, format, GetSysColor(disabled ? gdi::COLOR_BTNSHADOW : gdi::COLOR_BTNTEXT),
                            disabled);
}

// The checked look of a tool button: face and highlight pixels in a checkerboard.
void StatusBar_Dither(gdi::HDC dc, const TRect& r) {
    // The parity of x + y picks the colour, so pixel (0, 0) is highlight and (1, 0) is face. The
    // pattern hangs on the coordinates of the dc and not on the corner of r, so a rectangle moved
    // by one pixel shows the opposite pattern at its corner.
    const COLORREF face = GetSysColor(gdi::COLOR_BTNFACE), light = GetSysColor(gdi::COLOR_BTNHIGHLIGHT);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) gdi::SetPixel(dc, x, y, ((x + y) & 1) ? face : light);
}

} // namespace

// A setter that stores a changed value and then tells (Then: a statement).
#define VCL_CHANGING_SETTER(Class, Name, Type, Member, Then)                                                           \
    void Class::Set##Name(Type Value) {                                                                                \
        if (Member == Value) return;                                                                                   \
        Member = Value;                                                                                                \
        Then;                                                                                                          \
    }

// ---- TStatusPanel ------------------------------------------------------------------------------------------------

void TStatusPanel::DescribeClass(TClassBuilder& p) {
    p.Prop("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
    p.Prop("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(pbLowered);
    p.Prop("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText);
    p.Prop("Text", &TStatusPanel::Text, &TStatusPanel::SetText).Default(std::string());
    p.Prop("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

// The fields are copied directly and not through the setters, so the bar gets one change notice at
// the end instead of up to five. A source of another class goes to the inherited Assign.
void TStatusPanel::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TStatusPanel*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    text_ = s->text_;
    width_ = s->width_;
    alignment_ = s->alignment_;
    bevel_ = s->bevel_;
    style_ = s->style_;
    Changed(true);
}

void TStatusPanel::SetText(const std::string& Value) {
    if (text_ == Value) return;
    text_ = Value;
    Changed(false);
}

void TStatusPanel::SetWidth(int Value) {
    if (width_ == Value) return;
    width_ = Value;
    // True tells the collection that more than this item is affected: the panels to the right
    // start where this one ends.
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
    if (bevel_ == Value) return;
    bevel_ = Value;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
    if (style_ == Value) return;
    style_ = Value;
    Changed(false);
}

// ---- TStatusPanels -----------------------------------------------------------------------------------------------

TStatusPanels::TStatusPanels(TStatusBar* StatusBar) : TCollection(ClassOf<TStatusPanel>()), bar_(StatusBar) {}

TPersistent* TStatusPanels::GetOwner() const {
    return bar_;
}

// The whole bar is repainted whichever item changed, since a new width moves the panels after it
// and the last panel fills what remains.
void TStatusPanels::Update(TCollectionItem*) {
    if (bar_) bar_->Invalidate();
}

// ---- TStatusBar --------------------------------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)) {
    static_cast<void>(StatusBar_Registered);
    // csOpaque holds because Paint fills the whole client area first. Dropping that fill would
    // leave old pixels between the panels.
    SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    SetColor(gdi::clBtnFace);
    // The height of 19 is set before the bar is docked at the bottom, where the form dictates its
    // width and the height stays its own.
    SetBounds(Left(), Top(), Width(), 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::DescribeClass(TClassBuilder& p) {
    // These entries route the window messages to the handlers below; a handler that is not listed
    // here is not called. WM_NCHITTEST and WM_NCLBUTTONDOWN work as a pair to make the size grip
    // act.
    p.Message(wm::WM_NCHITTEST, &TStatusBar::WMNCHitTest);
    p.Message(wm::WM_NCLBUTTONDOWN, &TStatusBar::WMNCLButtonDown);
    p.Message(wm::WM_SIZE, &TStatusBar::WMSize);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align", "Anchors", "Color", "Constraints", "Enabled", "Font"});
    p.Prop("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
    Publish(p, {"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    p.Prop("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    p.Prop("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText).Default(std::string());
    p.Prop("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
    Publish(p, {"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
    p.Prop("OnDrawPanel", &TStatusBar::OnDrawPanel);
    // Both properties are published above with what they inherit; redeclaring them gives this
    // class its own defaults. The colour has to agree with the one the constructor sets.
    p.Redeclare<TStatusBar, TColor>("Color").Default(gdi::clBtnFace);
    p.Redeclare<TStatusBar, bool>("ParentColor").Default(false);
}

// Copies the items of Value into the bar's own collection, so the caller keeps Value and panels_
// stays the same object.
void TStatusBar::SetPanels(TStatusPanels* Value) {
    panels_->Assign(Value);
    Invalidate();
}

void TStatusBar::SetSimplePanel(bool Value) {
    if (simplePanel_ == Value) return;
    simplePanel_ = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
    if (simpleText_ == Value) return;
    simpleText_ = Value;
    // The text shows in simple mode alone, so otherwise there is nothing to repaint.
    if (simplePanel_) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
    if (sizeGrip_ == Value) return;
    sizeGrip_ = Value;
    Invalidate();
}

// An empty rectangle means there is no grip, and PanelsRight, WMNCHitTest and Paint all test for
// that. The grip goes away on a maximised form and on one whose border cannot be sized. With a 400
// by 19 client area and a size of 17 it is {383, 2, 400, 19}; the max keeps it inside a bar lower
// than the grip.
TRect TStatusBar::GripRect() {
    if (!sizeGrip_) return {};
    TCustomForm* form = GetParentForm(this);
    if (!form || form->WindowState() == wsMaximized) return {};
    if (form->BorderStyle() != bsSizeable && form->BorderStyle() != bsSizeToolWin) return {};
    const int size = StatusBar_GripSize();
    const TRect client = ClientRect();
    return {client.Right - size, std::max(client.Top, client.Bottom - size), client.Right, client.Bottom};
}

int TStatusBar::PanelsRight() {
    const TRect grip = GripRect();
    return gdi::IsRectEmpty(grip) ? ClientWidth() : grip.Left;
}

// Widths 100, 50 and 80 with a right end of 383 give panels from 0 to 100, 102 to 152 and 154 to
// 383: the last one is stretched. Simple mode and an index out of range give an empty rectangle.
TRect TStatusBar::PanelRect(int Index) {
    if (simplePanel_ || Index < 0 || Index >= panels_->Count()) return {};
    const int right = PanelsRight();
    // In 64 bits: stored widths near the integer limits add up beyond an int. Where a panel starts is held within half
    // the range of an int, so that its width stays within one.
    int64_t left = 0;
    for (int i = 0; i < Index; ++i) left += int64_t{panels_->Items(i)->Width()} + StatusBar_PanelGap;
    const int64_t width = panels_->Items(Index)->Width();
    // The last panel reaches the end of the row; none goes past it.
    const int64_t end = Index == panels_->Count() - 1 ? std::max<int64_t>(right, left + width) : left + width;
    constexpr int64_t kFar = int64_t{1} << 30;
    // A panel starting beyond the right end gets no width: with a start of 500 and an end of 383,
    // left and right both become 500. Paint then skips the cell as empty.
    const int shownLeft = static_cast<int>(std::clamp<int64_t>(left, -kFar, kFar));
    return {shownLeft, StatusBar_TopBorder,
            static_cast<int>(std::max<int64_t>(shownLeft, std::min<int64_t>(end, right))), ClientHeight()};
}

void TStatusBar::DrawCell(const TRect& Cell, TStatusPanelBevel Bevel, const std::string& Text, TAlignment Alignment,
                          TStatusPanel* OwnerDrawn) {
    TCanvas* c = Canvas();
    TRect inner = Cell;
    // BF_ADJUST shrinks inner past the one-pixel frame. Without a bevel the same pixel is taken
    // off by hand, so the contents of framed and frameless panels line up.
    if (Bevel != pbNone)
        gdi::DrawEdge(c->Handle(), &inner, Bevel == pbLowered ? gdi::BDR_SUNKENOUTER : gdi::BDR_RAISEDINNER,
                      gdi::BF_RECT | gdi::BF_ADJUST);
    else
        gdi::InflateRect(inner, -1, -1);
    if (OwnerDrawn) {
        // The handler gets the area inside the frame. With no handler set, an owner-drawn panel
        // shows its frame and no text.
        if (OnDrawPanel) OnDrawPanel(this, OwnerDrawn, inner);
        return;
    }
    if (Text.empty()) return;
    TRect text = inner;
    gdi::InflateRect(text, -StatusBar_TextIndent, 0);
    // A clear brush lets the text leave the panel's background as it is. It is put back to solid
    // below because the canvas goes on to the next cell, which may be drawn by an OnDrawPanel
    // handler.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(Enabled() ? Font()->Color() : gdi::clGrayText);
    detail::CanvasDrawText(c, Text, text,
                           gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_EXPANDTABS | gdi::DT_NOPREFIX |
                               gdi::DT_END_ELLIPSIS | detail::AlignmentFlags(Alignment));
    c->Brush()->SetStyle(bsSolid);
}

// Simple mode draws one cell across the whole row and leaves the panels aside. The grip comes last
// so that nothing drawn for a cell can cover it.
void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->SetFont(Font());
    if (simplePanel_) {
        DrawCell({0, StatusBar_TopBorder, PanelsRight(), ClientHeight()}, pbLowered, simpleText_, taLeftJustify,
                 nullptr);
    } else {
        for (int i = 0; i < panels_->Count(); ++i) {
            const TRect cell = PanelRect(i);
            if (gdi::IsRectEmpty(cell)) continue;
            TStatusPanel* panel = panels_->Items(i);
            DrawCell(cell, panel->Bevel(), panel->Text(), panel->Alignment(),
                     panel->Style() == psOwnerDraw ? panel : nullptr);
            // DrawCell changes the colour of the canvas font, and an OnDrawPanel handler may
            // change the font altogether, so each cell starts again from the bar's own.
            c->SetFont(Font());
        }
    }
    TRect grip = GripRect();
    if (!gdi::IsRectEmpty(grip)) gdi::DrawFrameControl(c->Handle(), &grip, gdi::DFC_SCROLL, gdi::DFCS_SCROLLSIZEGRIP);
}

void TStatusBar::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The last panel and the grip move with the right edge.
    Invalidate();
}

// The inherited handler answers first and its result is replaced when the point lies in the grip.
// LParam holds screen coordinates, hence the conversion. With HTBOTTOMRIGHT as the answer, a press
// there arrives as WM_NCLBUTTONDOWN with that code and goes to WMNCLButtonDown.
void TStatusBar::WMNCHitTest(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    const TRect grip = GripRect();
    if (gdi::IsRectEmpty(grip) || !HandleAllocated()) return;
    const TPoint at = ScreenToClient(TPoint{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)});
    if (gdi::PtInRect(grip, at)) Message.Result = wm::HTBOTTOMRIGHT;
}

void TStatusBar::WMNCLButtonDown(TMessage& Message) {
    if (static_cast<wm::LRESULT>(Message.WParam) == wm::HTBOTTOMRIGHT && HandleAllocated()) {
        // The grip sizes the bar's form, not the bar.
        if (wm::HWND top = wm::GetAncestor(Handle(), wm::GA_ROOT))
            wm::SendMessage(top, wm::WM_SYSCOMMAND, wm::SC_SIZE + wm::WMSZ_BOTTOMRIGHT, Message.LParam);
        // Returning here keeps the press from the inherited handling, which would take the corner
        // for the bar's own.
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

// ---- tool buttons ---------------------------------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csSetCaption});
    SetBounds(0, 0, 23, 22);
}

void TToolButton::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Action", "Caption", "DragCursor", "DragKind", "DragMode", "Enabled", "ParentShowHint", "PopupMenu",
                "ShowHint", "Visible", "OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                "OnMouseUp", "OnStartDrag"});
    p.Prop("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
    p.Prop("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
    p.Prop("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
    p.Prop("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
    p.Prop("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
    p.Message(CM_MOUSEENTER, &TToolButton::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TToolButton::CMMouseLeave);
    p.Message(CM_TEXTCHANGED, &TToolButton::CMTextChanged);
    p.Message(CM_VISIBLECHANGED, &TToolButton::CMVisibleChanged);
}

// Null when the button has no parent or sits on another kind of control, so callers have to test
// the result.
TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

// Used for changes that can alter the button's place: a separator keeps its own width while other
// styles take the bar's, so a new style can shift the buttons after it.
void TToolButton::Changed() {
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
    Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
    if (style_ == Value) return;
    style_ = Value;
    Changed();
}

// Any value is stored, also one beyond the image list; Paint checks the range and then draws no
// glyph.
void TToolButton::SetImageIndex(int Value) {
    if (imageIndex_ == Value) return;
    imageIndex_ = Value;
    Invalidate();
}

// Enforces the group rules for check buttons in two steps: a request to go up may be refused, and
// going down releases the neighbours. Setting the state it already has does nothing, so no
// neighbour is touched.
void TToolButton::SetDown(bool Value) {
    if (down_ == Value) return;
    if (!Value && down_ && grouped_ && style_ == tbsCheck && !allowAllUp_) {
        // The one down button of a group stays down unless the group allows all up.
        bool other = false;
        if (TToolBar* bar = ToolBar())
            for (int i = 0; i < bar->ButtonCount(); ++i)
                other |= bar->Buttons(i) != this && bar->Buttons(i)->grouped_ && bar->Buttons(i)->down_;
        if (!other) return;
    }
    down_ = Value;
    if (down_ && grouped_ && style_ == tbsCheck)
        if (TToolBar* bar = ToolBar()) {
            // The others of the group (the adjacent grouped check buttons) go up.
            const int me = [&] {
                for (int i = 0; i < bar->ButtonCount(); ++i)
                    if (bar->Buttons(i) == this) return i;
                return -1;
            }();
            // Walks away from this button until something other than a grouped check button ends
            // the run. In the row A, B, separator, C with all three grouped, pressing A releases B
            // and leaves C alone. down_ is written directly, which skips the refusal rule in
            // SetDown.
            auto release = [&](int step) {
                for (int i = me + step; i >= 0 && i < bar->ButtonCount(); i += step) {
                    TToolButton* b = bar->Buttons(i);
                    if (!b->grouped_ || b->style_ != tbsCheck) break;
                    if (b->down_) {
                        b->down_ = false;
                        b->Invalidate();
                    }
                }
            };
            release(-1);
            release(1);
        }
    Invalidate();
}

// The state flips before the inherited Click, so an OnClick handler reads the new Down. When the
// group refuses to let the button up, the click is still passed on.
void TToolButton::Click() {
    if (style_ == tbsCheck) SetDown(!down_);
    TGraphicControl::Click();
}

// pressed_ says the left button went down here and is still held; mouseIn_ says whether the
// pointer is over the button meanwhile. Paint shows the pushed look when both are set. Separators
// and dividers do not react.
void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && Enabled() && style_ != tbsSeparator && style_ != tbsDivider) {
        pressed_ = true;
        mouseIn_ = true;
        Repaint();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

// With the mouse captured, moves arrive from outside the button too. Dragging out lifts it and
// dragging back pushes it again, and a repaint happens just when the border is crossed.
void TToolButton::MouseMove(TShiftState Shift, int X, int Y) {
    if (pressed_) {
        const bool in = gdi::PtInRect(ClientRect(), TPoint{X, Y});
        if (in != mouseIn_) {
            mouseIn_ = in;
            Repaint();
        }
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

// The click itself comes from the control's click events (a release inside after a press inside).
void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && pressed_) {
        // The pressed state is cleared and painted before the inherited MouseUp runs, so code
        // called from there finds the button released.
        pressed_ = false;
        mouseIn_ = false;
        Repaint();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TToolButton::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // LParam can name a control. The message counts when that is null or this button; a notice
    // about another control must not make this one hot.
    if (Message.LParam != 0 && reinterpret_cast<TControl*>(Message.LParam) != this) return;
    hot_ = true;
    if (ToolBar() && ToolBar()->Flat() && Enabled()) Repaint();
}

void TToolButton::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (Message.LParam != 0 && reinterpret_cast<TControl*>(Message.LParam) != this) return;
    hot_ = false;
    // Unlike on entering, Enabled is not asked here, so a button that was disabled under the
    // pointer is still redrawn when the pointer leaves.
    if (ToolBar() && ToolBar()->Flat()) Repaint();
}

void TToolButton::CMTextChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

// Hidden buttons take no room in ArrangeButtons, so the ones after this button close up or make
// way.
void TToolButton::CMVisibleChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

// Draws the frame first, then glyph and caption with the settings of the bar. The state comes from
// pressed_, mouseIn_, down_ and hot_, which the mouse handlers and SetDown keep up to date.
void TToolButton::Paint() {
    TToolBar* bar = ToolBar();
    const bool flat = bar && bar->Flat();
    TCanvas* c = Canvas();
    const TRect r = ClientRect();
    gdi::HDC dc = c->Handle();
    if (style_ == tbsSeparator || style_ == tbsDivider) {
        // A flat bar shows its separators as etched lines.
        if (flat || style_ == tbsDivider) {
            // A strip two pixels wide around the middle: a separator 8 pixels wide gets it from 3
            // to 5. A plain separator on a bar that is not flat draws nothing and is just a gap.
            TRect line{r.Left + r.Width() / 2 - 1, r.Top, r.Left + r.Width() / 2 + 1, r.Bottom};
            gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_LEFT);
        }
        return;
    }
    // Dragging off a held button drops pushed, so it shows its resting look. A down button counts
    // as checked while it is not being pushed, and the checkerboard is left out under the pointer.
    const bool pushed = pressed_ && mouseIn_;
    const bool checked = down_ && !pushed;
    const bool enabled = Enabled();
    TRect face = r;
    if (pushed || down_) {
        gdi::DrawEdge(dc, &face, flat ? gdi::BDR_SUNKENOUTER : gdi::EDGE_SUNKEN, gdi::BF_RECT | gdi::BF_ADJUST);
        if (checked && !hot_) StatusBar_Dither(dc, face);
    } else if (!flat) {
        // Raised frames belong to bars that are not flat. On a flat bar the thin frame appears
        // under the pointer, and a disabled or idle button has none.
        gdi::DrawEdge(dc, &face, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_ADJUST);
    } else if (hot_ && enabled) {
        gdi::DrawEdge(dc, &face, gdi::BDR_RAISEDINNER, gdi::BF_RECT | gdi::BF_ADJUST);
    }
    // Images, font and caption settings all belong to the bar, so a button elsewhere ends with its
    // frame.
    if (!bar) return;
    // Glyph and caption move one pixel right and down together, which gives the sunken look.
    const int shift = pushed || down_ ? 1 : 0;
    TCustomImageList* images = bar->Images();
    const bool glyph = images && imageIndex_ >= 0 && imageIndex_ < images->Count();
    const bool captions = bar->ShowCaptions() && !Caption().empty();
    // Selected into the dc itself because the text metrics below and the caption are taken
    // straight from the dc. Without it the glyph would be placed by the height of another font.
    gdi::SelectObject(dc, bar->Font()->Handle());
    TRect text = r;
    UINT format = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_END_ELLIPSIS;
    if (bar->List()) {
        text.Left += 4;
        text.Right -= 3;
        format |= gdi::DT_LEFT;
    } else {
        format |= gdi::DT_CENTER;
    }
    if (glyph) {
        // Centred when there is no caption: a 16 by 16 image in a 23 by 22 button goes to (3, 3).
        int x = r.Left + (r.Width() - images->Width()) / 2, y = r.Top + (r.Height() - images->Height()) / 2;
        if (captions && bar->List()) {
            x = r.Left + 3;
            // In list mode the caption follows the glyph: 3 pixels of margin, a 16 pixel image and
            // a gap of 4 start the text at 23.
            text.Left = x + images->Width() + 4;
        } else if (captions) {
            // The glyph above the caption, the two centred together.
            gdi::TEXTMETRIC tm;
            gdi::GetTextMetrics(dc, &tm);
            // For a button 38 high with a 16 pixel image and a 13 pixel font, y is (38 - 16 - 1 -
            // 13) / 2 = 4, and the text runs from 21 to 34.
            y = r.Top + (r.Height() - images->Height() - 1 - tm.tmHeight) / 2;
            text.Top = y + images->Height() + 1;
            text.Bottom = text.Top + tm.tmHeight;
        }
        images->Draw(c, x + shift, y + shift, imageIndex_, enabled);
    }
    if (!captions) return;
    gdi::OffsetRect(text, shift, shift);
    StatusBar_DrawCaption(dc, Caption(), text, format, !enabled);
}

// ---- the tool bar ---------------------------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
    // The link reports changes inside the image list, such as replaced pictures, which the bar
    // answers by repainting its buttons.
    imageLink_->OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csSetCaption});
    SetColor(gdi::clBtnFace);
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::DescribeClass(TClassBuilder& p) {
    TWinControl::Publish(p,
                         {"BiDiMode",       "ParentBiDiMode", "Anchors",    "Caption",    "Constraints", "DragCursor",
                          "DragKind",       "DragMode",       "Enabled",    "Font",       "ParentColor", "ParentFont",
                          "ParentShowHint", "PopupMenu",      "ShowHint",   "TabOrder",   "TabStop",     "Visible",
                          "OnClick",        "OnDblClick",     "OnDragDrop", "OnDragOver", "OnEndDrag",   "OnMouseDown",
                          "OnMouseMove",    "OnMouseUp",      "OnResize",   "OnStartDrag"});
    // Align and Color are described here instead of in the list above because they need defaults
    // of their own. These agree with what the constructor sets.
    p.Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
    p.Prop("Color", &TControl::Color, &TControl::SetColor)
        .Default(gdi::clBtnFace)
        .Stored(&TControl::IsColorStored)
        .Idents(ColorIdents());
    p.Prop("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
    p.Prop("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
    p.Prop("EdgeBorders", &TToolBar::EdgeBorders, &TToolBar::SetEdgeBorders).Default(TEdgeBorders{ebTop});
    p.Prop("EdgeInner", &TToolBar::EdgeInner, &TToolBar::SetEdgeInner).Default(esRaised);
    p.Prop("EdgeOuter", &TToolBar::EdgeOuter, &TToolBar::SetEdgeOuter).Default(esLowered);
    p.Prop("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(false);
    p.Prop("Indent", &TToolBar::Indent, &TToolBar::SetIndent).Default(0);
    p.Prop("Images", &TToolBar::Images, &TToolBar::SetImages);
    p.Prop("List", &TToolBar::List, &TToolBar::SetList).Default(false);
    p.Prop("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
}

// The last macro argument holds two statements that are pasted after the store, so ArrangeButtons
// already works with the new value. The edge setters further down call Realign instead, as the
// edges also change the room for other aligned controls.
VCL_CHANGING_SETTER(TToolBar, ButtonWidth, int, buttonWidth_, ArrangeButtons(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, ButtonHeight, int, buttonHeight_, ArrangeButtons(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, Flat, bool, flat_, ArrangeButtons(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, List, bool, list_, ArrangeButtons(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, ShowCaptions, bool, showCaptions_, ArrangeButtons(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, Indent, int, indent_, ArrangeButtons(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, EdgeBorders, TEdgeBorders, edgeBorders_, Realign(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, EdgeInner, TEdgeStyle, edgeInner_, Realign(); Invalidate())
VCL_CHANGING_SETTER(TToolBar, EdgeOuter, TEdgeStyle, edgeOuter_, Realign(); Invalidate())

void TToolBar::SetImages(TCustomImageList* Value) {
    if (SetImageList(this, images_, imageLink_.get(), Value)) InvalidateButtons();
}

void TToolBar::ImageListChange(TObject*) {
    InvalidateButtons();
}

// The buttons are graphic controls that paint themselves, so each is invalidated on its own and
// the rest of the bar is left alone.
void TToolBar::InvalidateButtons() {
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->Invalidate();
}

// ImageListRemoved stands first in the condition so that it runs for each notification, also while
// the bar is being destroyed. The second test holds back just the repaint.
void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (ImageListRemoved(images_, imageLink_.get(), AComponent, Operation) && !ComponentState().Contains(csDestroying))
        InvalidateButtons();
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) n += dynamic_cast<TToolButton*>(Controls(i)) != nullptr;
    return n;
}

// Index counts tool buttons and skips other controls, since n goes up just when the cast succeeds.
// With a button, an edit and a button on the bar, Buttons(1) is the third control. Each call
// searches from the start; a negative or too large index raises.
TToolButton* TToolBar::Buttons(int Index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && n++ == Index) return b;
    throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
}

// Keeps aligned child controls off the edges, using the same inset as ArrangeButtons.
void TToolBar::AdjustClientRect(TRect& Rect) {
    Rect = StatusBar_Inside(Rect, edgeBorders_, edgeInner_, edgeOuter_);
}

// The base class places aligned controls first, then the buttons are set in their row, so the row
// has the last word on the buttons' bounds.
void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
    TCustomControl::AlignControls(AControl, Rect);
    ArrangeButtons();
}

// Sets the visible buttons in one row from the left, without wrapping; those beyond the right edge
// keep going. Starting at 0, a button of 23, a separator of 8 and another button land at 0, 23 and
// 31.
void TToolBar::ArrangeButtons() {
    if (arranging_ || ComponentState().Contains(csLoading)) return;
    // SetBounds on a button can make the bar realign, which leads back here through AlignControls.
    // The flag ends such a nested call at once.
    arranging_ = true;
    TRect area = StatusBar_Inside(ClientRect(), edgeBorders_, edgeInner_, edgeOuter_);
    int x = area.Left + indent_;
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* b = Buttons(i);
        if (!b->Visible()) continue;
        const bool separator = b->Style() == tbsSeparator || b->Style() == tbsDivider;
        // Separators and dividers keep the width they were given; the other styles are forced to
        // ButtonWidth.
        const int w = separator ? b->Width() : buttonWidth_;
        b->SetBounds(x, area.Top, w, buttonHeight_);
        x += w;
    }
    arranging_ = false;
}

void TToolBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    StatusBar_DrawEdges(c->Handle(), ClientRect(), edgeBorders_, edgeInner_, edgeOuter_);
}

// ---- the cool bar ---------------------------------------------------------------------------------------------------

namespace {
constexpr int StatusBar_GripWidth = 9;  // a band's gripper and the room around it
constexpr int StatusBar_BandMargin = 2; // between a band's edge and its control
} // namespace

// Withdraws the request SetControl made, so the control no longer reports its end to the bar on
// behalf of a band that is gone.
TCoolBand::~TCoolBand() {
    if (control_ && CoolBar()) control_->RemoveFreeNotification(CoolBar());
}

void TCoolBand::DescribeClass(TClassBuilder& p) {
    p.Prop("Break", &TCoolBand::Break, &TCoolBand::SetBreak).Default(true);
    p.Prop("Control", &TCoolBand::Control, &TCoolBand::SetControl);
    p.Prop("FixedSize", &TCoolBand::FixedSize, &TCoolBand::SetFixedSize).Default(false);
    p.Prop("MinHeight", &TCoolBand::MinHeight, &TCoolBand::SetMinHeight).Default(25);
    p.Prop("MinWidth", &TCoolBand::MinWidth, &TCoolBand::SetMinWidth).Default(0);
    p.Prop("Text", &TCoolBand::Text, &TCoolBand::SetText);
    p.Prop("Visible", &TCoolBand::Visible, &TCoolBand::SetVisible).Default(true);
    p.Prop("Width", &TCoolBand::Width, &TCoolBand::SetWidth).Default(0);
}

// Null for a band outside a TCoolBands collection, which is why the other methods test the result
// before using it.
TCoolBar* TCoolBand::CoolBar() const {
    auto* bands = dynamic_cast<TCoolBands*>(Collection());
    return bands ? bands->CoolBar() : nullptr;
}

// Moves the link to a new control and leaves the old one as a child of the bar with its bounds
// unchanged. The old control's notification must be withdrawn before control_ is overwritten, as
// nothing else here remembers it.
void TCoolBand::SetControl(TWinControl* Value) {
    if (control_ == Value) return;
    TCoolBar* bar = CoolBar();
    if (bar && Value) {
        // A control belongs to one band.
        if (TCoolBand* other = bar->Bands()->FindBand(Value)) other->control_ = nullptr;
    }
    if (control_ && bar) control_->RemoveFreeNotification(bar);
    control_ = Value;
    if (control_ && bar) {
        // Asks to be told when the control is freed. TCoolBar::Notification then clears the band,
        // which would otherwise keep a dangling pointer.
        control_->FreeNotification(bar);
        // The band places its control: no alignment of its own.
        control_->SetAlign(alNone);
        // By now control_ is set, so a realignment caused by the new parent already finds the
        // control in its band.
        if (control_->Parent() != bar) control_->SetParent(bar);
    }
    Changed(false);
}

// Changed leads to TCoolBands::Update and from there to BandsChanged, so setting any of these
// properties lays out and repaints the whole bar.
VCL_CHANGING_SETTER(TCoolBand, Break, bool, break_, Changed(false))
VCL_CHANGING_SETTER(TCoolBand, FixedSize, bool, fixedSize_, Changed(false))
VCL_CHANGING_SETTER(TCoolBand, MinHeight, int, minHeight_, Changed(false))
VCL_CHANGING_SETTER(TCoolBand, MinWidth, int, minWidth_, Changed(false))
VCL_CHANGING_SETTER(TCoolBand, Text, const std::string&, text_, Changed(false))
VCL_CHANGING_SETTER(TCoolBand, Visible, bool, visible_, Changed(false))
VCL_CHANGING_SETTER(TCoolBand, Width, int, width_, Changed(false))

TCoolBands::TCoolBands(TCoolBar* CoolBar) : TCollection(ClassOf<TCoolBand>()), coolBar_(CoolBar) {}

TPersistent* TCoolBands::GetOwner() const {
    return coolBar_;
}

// Passing null finds the first band without a control, so callers looking for a real control must
// test for null first, as SetControl does.
TCoolBand* TCoolBands::FindBand(const TControl* Control) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Control() == Control) return Items(i);
    return nullptr;
}

// The changed item is ignored because one band's size can move the bands beside and below it.
void TCoolBands::Update(TCollectionItem*) {
    coolBar_->BandsChanged();
}

TCoolBar::TCoolBar(TComponent* AOwner) : TCustomControl(AOwner), bands_(std::make_unique<TCoolBands>(this)) {
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    SetColor(gdi::clBtnFace);
    SetBounds(0, 0, 150, 75);
    SetAlign(alTop);
}

// A band's destructor turns to the bar while it still holds a control. Clearing the controls first
// keeps the collection's end from calling back into a bar that is being torn down.
TCoolBar::~TCoolBar() {
    // The bands forget their controls before the collection goes.
    for (int i = 0; i < bands_->Count(); ++i) bands_->Items(i)->ControlGone();
}

void TCoolBar::DescribeClass(TClassBuilder& p) {
    TWinControl::Publish(p, {"BiDiMode",    "ParentBiDiMode", "Anchors",    "Constraints", "DragCursor",
                             "DragKind",    "DragMode",       "Enabled",    "Font",        "ParentColor",
                             "ParentFont",  "ParentShowHint", "PopupMenu",  "ShowHint",    "Visible",
                             "OnClick",     "OnDblClick",     "OnDragDrop", "OnDragOver",  "OnEndDrag",
                             "OnMouseDown", "OnMouseMove",    "OnMouseUp",  "OnResize",    "OnStartDrag"});
    p.Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
    p.Prop("Color", &TControl::Color, &TControl::SetColor)
        .Default(gdi::clBtnFace)
        .Stored(&TControl::IsColorStored)
        .Idents(ColorIdents());
    p.Prop("AutoSize", &TCoolBar::AutoSize, &TCoolBar::SetAutoSize).Default(false);
    p.Prop("BandBorderStyle", &TCoolBar::BandBorderStyle, &TCoolBar::SetBandBorderStyle).Default(bsSingle);
    p.Prop("Bands", &TCoolBar::Bands, &TCoolBar::SetBands);
    p.Prop("EdgeBorders", &TCoolBar::EdgeBorders, &TCoolBar::SetEdgeBorders)
        .Default(TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom});
    p.Prop("EdgeInner", &TCoolBar::EdgeInner, &TCoolBar::SetEdgeInner).Default(esRaised);
    p.Prop("EdgeOuter", &TCoolBar::EdgeOuter, &TCoolBar::SetEdgeOuter).Default(esLowered);
    p.Prop("FixedOrder", &TCoolBar::FixedOrder).Default(false);
    p.Prop("ShowText", &TCoolBar::ShowText).Default(true);
}

VCL_CHANGING_SETTER(TCoolBar, AutoSize, bool, autoSize_, BandsChanged())
VCL_CHANGING_SETTER(TCoolBar, BandBorderStyle, TBorderStyle, bandBorderStyle_, BandsChanged())
VCL_CHANGING_SETTER(TCoolBar, EdgeBorders, TEdgeBorders, edgeBorders_, BandsChanged())
VCL_CHANGING_SETTER(TCoolBar, EdgeInner, TEdgeStyle, edgeInner_, BandsChanged())
VCL_CHANGING_SETTER(TCoolBar, EdgeOuter, TEdgeStyle, edgeOuter_, BandsChanged())

void TCoolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove || !bands_) return;
    for (int i = 0; i < bands_->Count(); ++i)
        if (bands_->Items(i)->Control() == AComponent) bands_->Items(i)->ControlGone();
}

// BandsChanged does nothing while the form loads, so this is where the first layout with all
// stored bands takes place. The inherited call comes first because it ends the loading state.
void TCoolBar::Loaded() {
    TCustomControl::Loaded();
    BandsChanged();
}

void TCoolBar::BandsChanged() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    // Realign reaches AlignControls, which moves the controls; Invalidate is needed besides for
    // the grippers, captions and lines that Paint draws.
    Realign();
    Invalidate();
}

TRect TCoolBar::EdgeRect() {
    return StatusBar_Inside({0, 0, Width(), Height()}, edgeBorders_, edgeInner_, edgeOuter_);
}

// Works out the bands from the current properties and changes nothing, so alignment, painting and
// BandRect agree. Take two breaking bands of height 25 on a bar of 150 by 75 with two-pixel edges
// and single borders: they become {2, 2, 148, 27} and {2, 29, 148, 54}, and the height comes to
// 56.
TCoolBar::Layout TCoolBar::ComputeLayout() {
    Layout l;
    const TRect area = EdgeRect();
    const int separator = bandBorderStyle_ == bsSingle ? 2 : 0;
    // One entry for each band, in the order of the collection; hidden bands keep the empty
    // rectangle given here.
    l.bands.assign(static_cast<size_t>(bands_->Count()), TRect{});
    // Rows: a band that breaks (or the first shown) begins one.
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < bands_->Count(); ++i) {
        TCoolBand* b = bands_->Items(i);
        if (!b->Visible()) continue;
        // The first visible band opens a row even when its Break is false, so rows.back() below is
        // valid.
        if (rows.empty() || b->Break()) rows.emplace_back();
        rows.back().push_back(i);
    }
    int y = area.Top;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) y += separator;
        int height = 0;
        for (int i : rows[r]) {
            TCoolBand* b = bands_->Items(i);
            // A control 22 high needs 26 with its margins and so wins over a MinHeight of 25. The
            // tallest need sets the height of the whole row.
            const int control = b->Control() ? b->Control()->Height() + 2 * StatusBar_BandMargin : 0;
            height = std::max({height, b->MinHeight(), control});
        }
        int x = area.Left;
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const int i = rows[r][k];
            TCoolBand* b = bands_->Items(i);
            const bool last = k + 1 == rows[r].size();
            // The last band of a row takes what is left, whatever its Width says. When the bands
            // before it used up the room, its right side falls left of its start, and Paint treats
            // it as empty.
            const int width = last ? area.Right - x : std::max(b->Width(), b->MinWidth());
            l.bands[static_cast<size_t>(i)] = {x, y, x + width, y + height};
            x += width + separator;
        }
        y += height;
    }
    // Adds the bottom edge back, so this is the full height of a bar that just holds its rows. It
    // does not depend on the current height, which cancels out.
    l.height = y + (Height() - area.Bottom);
    return l;
}

// Computed afresh on each call. A bad index and a hidden band both give an empty rectangle.
TRect TCoolBar::BandRect(int Index) {
    const Layout l = ComputeLayout();
    return Index >= 0 && Index < static_cast<int>(l.bands.size()) ? l.bands[static_cast<size_t>(Index)] : TRect{};
}

void TCoolBar::AlignControls(TControl* AControl, TRect& Rect) {
    // SetHeight and the SetBounds calls below can both lead back here; the flag ends the nested
    // call while the outer one finishes its work.
    if (arranging_) return;
    arranging_ = true;
    const Layout l = ComputeLayout();
    // The layout stays valid after this: rows are stacked from the top and widths depend on the
    // bar's width, so a new height moves no band.
    if (autoSize_ && l.height != Height() && !ComponentState().Contains(csLoading)) SetHeight(l.height);
    TCanvas* c = Canvas();
    // TextWidth measures with the canvas font, which has to be the one Paint uses or captions and
    // controls would overlap.
    c->SetFont(Font());
    for (int i = 0; i < bands_->Count(); ++i) {
        TCoolBand* b = bands_->Items(i);
        TWinControl* control = b->Control();
        if (!control) continue;
        const TRect band = l.bands[static_cast<size_t>(i)];
        // A hidden band hides its control. A band that merely has no room now (the window is minimised, or sized
        // smaller than the bar) keeps its control as it was: it gets its room back with the window's size.
        if (!b->Visible()) {
            control->SetVisible(false);
            continue;
        }
        // Skips the gripper, or just the margin for a fixed band, then the caption and 4 pixels. A
        // band at 2 with a gripper and a caption 30 wide puts its control at 2 + 9 + 30 + 4 = 45.
        int left = band.Left + (b->FixedSize() ? StatusBar_BandMargin : StatusBar_GripWidth);
        if (ShowText && !b->Text().empty()) left += c->TextWidth(b->Text()) + 4;
        const int top = band.Top + std::max(0, (band.Height() - control->Height()) / 2);
        // The control keeps its height, since ComputeLayout derives the row height from it. Its
        // width fills the band up to the right margin and stops at zero when the caption needs all
        // the room.
        control->SetBounds(left, top, std::max(0, band.Right - StatusBar_BandMargin - left), control->Height());
    }
    arranging_ = false;
    TCustomControl::AlignControls(AControl, Rect);
}

void TCoolBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    gdi::HDC dc = c->Handle();
    StatusBar_DrawEdges(dc, {0, 0, Width(), Height()}, edgeBorders_, edgeInner_, edgeOuter_);
    const Layout l = ComputeLayout();
    const TRect area = EdgeRect();
    c->SetFont(Font());
    // The captions are drawn straight on the dc, so the font is selected there as well as set on
    // the canvas.
    gdi::SelectObject(dc, Font()->Handle());
    for (int i = 0; i < bands_->Count(); ++i) {
        const TRect band = l.bands[static_cast<size_t>(i)];
        if (gdi::IsRectEmpty(band)) continue;
        TCoolBand* b = bands_->Items(i);
        // The lines lie in the two-pixel gaps that ComputeLayout leaves for single borders. With
        // rows ending at 27 and 54, the first gets a line from 27 to 29 and the second none,
        // because 54 is where the rows end.
        if (bandBorderStyle_ == bsSingle) {
            // Etched lines: below a row that has another beneath it, right of a band that has another beside it.
            if (band.Bottom < l.height - (Height() - area.Bottom)) {
                TRect line{area.Left, band.Bottom, area.Right, band.Bottom + 2};
                gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_TOP);
            }
            if (band.Right < area.Right) {
                TRect line{band.Right, band.Top, band.Right + 2, band.Bottom};
                gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_LEFT);
            }
        }
        int x = band.Left;
        if (!b->FixedSize()) {
            // The gripper is 3 pixels wide and stands 2 in from the left, inside the 9 pixels set
            // aside for it.
            TRect grip{band.Left + 2, band.Top + 2, band.Left + 5, band.Bottom - 2};
            gdi::DrawEdge(dc, &grip, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
            x += StatusBar_GripWidth;
        } else {
            // These offsets repeat those in AlignControls and must change together with them, or
            // the caption would run under the control.
            x += StatusBar_BandMargin;
        }
        if (ShowText && !b->Text().empty()) {
            TRect text{x, band.Top, band.Right, band.Bottom};
            StatusBar_DrawCaption(dc, b->Text(), text, gdi::DT_LEFT | gdi::DT_SINGLELINE | gdi::DT_VCENTER, false);
        }
    }
}

} // namespace vcl

#undef VCL_CHANGING_SETTER
