// The status bar (ComCtrls.h).
#include "platform/vcl/ComCtrls.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrlsPrivate.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

namespace {

const bool registered = (RegisterClasses<TStatusBar>(), true);

// Rows of the bar: panels start two pixels below its top edge and are two pixels apart.
constexpr int kTopBorder = 2;
constexpr int kPanelGap = 2;
// Text starts this far inside a panel's frame.
constexpr int kTextIndent = 2;

int GripSize() {
    return gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
}

} // namespace

// ---- TStatusPanel ------------------------------------------------------------------------------------------------

void TStatusPanel::DescribeClass(TClassBuilder& p) {
    p.Prop("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
    p.Prop("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(pbLowered);
    p.Prop("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText);
    p.Prop("Text", &TStatusPanel::Text, &TStatusPanel::SetText).Default(std::string());
    p.Prop("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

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

void TStatusPanels::Update(TCollectionItem*) {
    if (bar_) bar_->Invalidate();
}

// ---- TStatusBar --------------------------------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)) {
    static_cast<void>(registered);
    SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    SetColor(gdi::clBtnFace);
    SetBounds(Left(), Top(), Width(), 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_NCHITTEST, &TStatusBar::WMNCHitTest);
    p.Message(wm::WM_NCLBUTTONDOWN, &TStatusBar::WMNCLButtonDown);
    p.Message(wm::WM_SIZE, &TStatusBar::WMSize);
    Publish(p, {"Align", "Anchors", "Color", "Constraints", "Enabled", "Font"});
    p.Prop("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
    Publish(p, {"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    p.Prop("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    p.Prop("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText).Default(std::string());
    p.Prop("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
    Publish(p, {"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
    p.Prop("OnDrawPanel", &TStatusBar::OnDrawPanel);
    p.Redeclare<TStatusBar, TColor>("Color").Default(gdi::clBtnFace);
    p.Redeclare<TStatusBar, bool>("ParentColor").Default(false);
}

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
    if (simplePanel_) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
    if (sizeGrip_ == Value) return;
    sizeGrip_ = Value;
    Invalidate();
}

TRect TStatusBar::GripRect() {
    if (!sizeGrip_) return {};
    TCustomForm* form = GetParentForm(this);
    if (!form || form->WindowState() == wsMaximized) return {};
    if (form->BorderStyle() != bsSizeable && form->BorderStyle() != bsSizeToolWin) return {};
    const int size = GripSize();
    const TRect client = ClientRect();
    return {client.Right - size, std::max(client.Top, client.Bottom - size), client.Right, client.Bottom};
}

int TStatusBar::PanelsRight() {
    const TRect grip = GripRect();
    return gdi::IsRectEmpty(grip) ? ClientWidth() : grip.Left;
}

TRect TStatusBar::PanelRect(int Index) {
    if (simplePanel_ || Index < 0 || Index >= panels_->Count()) return {};
    const int right = PanelsRight();
    int left = 0;
    for (int i = 0; i < Index; ++i) left += panels_->Items(i)->Width() + kPanelGap;
    const int width = panels_->Items(Index)->Width();
    // The last panel reaches the end of the row; none goes past it.
    const int end = Index == panels_->Count() - 1 ? std::max(right, left + width) : left + width;
    return {left, kTopBorder, std::max(left, std::min(end, right)), ClientHeight()};
}

void TStatusBar::DrawCell(const TRect& Cell, TStatusPanelBevel Bevel, const std::string& Text, TAlignment Alignment,
                          TStatusPanel* OwnerDrawn) {
    TCanvas* c = Canvas();
    TRect inner = Cell;
    if (Bevel != pbNone)
        gdi::DrawEdge(c->Handle(), &inner, Bevel == pbLowered ? gdi::BDR_SUNKENOUTER : gdi::BDR_RAISEDINNER,
                      gdi::BF_RECT | gdi::BF_ADJUST);
    else
        gdi::InflateRect(inner, -1, -1);
    if (OwnerDrawn) {
        if (OnDrawPanel) OnDrawPanel(this, OwnerDrawn, inner);
        return;
    }
    if (Text.empty()) return;
    TRect text = inner;
    gdi::InflateRect(text, -kTextIndent, 0);
    const unsigned align = Alignment == taLeftJustify    ? unsigned{gdi::DT_LEFT}
                           : Alignment == taRightJustify ? unsigned{gdi::DT_RIGHT}
                                                         : unsigned{gdi::DT_CENTER};
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(Enabled() ? Font()->Color() : gdi::clGrayText);
    detail::CanvasDrawText(c, Text, text,
                           gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_EXPANDTABS | gdi::DT_NOPREFIX |
                               gdi::DT_END_ELLIPSIS | align);
    c->Brush()->SetStyle(bsSolid);
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->SetFont(Font());
    if (simplePanel_) {
        DrawCell({0, kTopBorder, PanelsRight(), ClientHeight()}, pbLowered, simpleText_, taLeftJustify, nullptr);
    } else {
        for (int i = 0; i < panels_->Count(); ++i) {
            const TRect cell = PanelRect(i);
            if (gdi::IsRectEmpty(cell)) continue;
            TStatusPanel* panel = panels_->Items(i);
            DrawCell(cell, panel->Bevel(), panel->Text(), panel->Alignment(),
                     panel->Style() == psOwnerDraw ? panel : nullptr);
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
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

} // namespace vcl
