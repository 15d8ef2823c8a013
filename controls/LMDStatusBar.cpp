// TLMDStatusBar with its panels and child panels (LMDStatusBar.h).
#include "controls/LMDStatusBar.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDBaseLabel.h"
#include "controls/LMDBevel.h"
#include "controls/LMDXPStyles.h"
#include "controls/LabelDrawing.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// Paints a bar divided into text, owner-drawn and child-control cells, and lets a grip at its
// lower right size the form. Cell positions are not stored: they are summed from the Left and Size
// of the items, and painting and click lookup share that sum. An item of style spPanel is tied to
// a child control by a number, which joins the two again on loading, and a free notification
// breaks the tie when the child goes. Item changes arrive through the collection's Update, which
// repaints one cell or the whole bar. In old style the cells are neither painted nor clickable.
constexpr int kStatusBar_GripSize = 13;

// The flags of a text drawn in a panel or across the bar: placed as the alignment says, on one line.
unsigned StatusBar_BarTextFlags(TLMDAlignment Alignment) {
    return TLMDALIGNFLAGS[Alignment] | gdi::DT_SINGLELINE | gdi::DT_EXPANDTABS | gdi::DT_NOPREFIX;
}

// A null component counts as not loading, so callers can pass an owner that may be absent.
bool StatusBar_LoadingOrReading(const TComponent* c) {
    return c && (c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading));
}

} // namespace

// ---- TLMDStatusCustomPanel ---------------------------------------------------------------------------------------

void TLMDStatusCustomPanel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "Transparent", "Visible"});
}

void TLMDStatusCustomPanel::DefineProperties(TFiler& Filer) {
    TLMDCustomPanel::DefineProperties(Filer);
    // The number is written unconditionally, since ReadState needs it to find the item this child
    // belongs to.
    Filer.DefineProperty(
        "BarPanelId", [this](TReader& Reader) { BarPanelId = Reader.ReadInteger(); },
        [this](TWriter& Writer) { Writer.WriteInteger(BarPanelId); }, true);
}

void TLMDStatusCustomPanel::ReadState(TReader& Reader) {
    // Must come first: BarPanelId arrives with the stored data, and the search below compares it.
    TLMDCustomPanel::ReadState(Reader);
    auto* bar = dynamic_cast<TLMDStatusBar*>(Parent());
    if (!bar) return;
    TLMDStatusPanels* panels = bar->Panels();
    for (int i = 0; i < panels->Count(); ++i) {
        TLMDStatusPanel* item = panels->GetItem(i);
        if (item->barPanelId_ != BarPanelId) continue;
        TLMDStatusCustomPanel* old = item->panel_;
        // A child read from this same description before (a repeated identifier) is still being loaded: it keeps
        // its panel, and this one looks for the next panel of the identifier.
        if (old && old != this && old->ComponentState().Contains(csLoading)) continue;
        if (old && old != this) {
            // The link is cleared before the old child is freed. Otherwise the bar's Notification
            // would still find it and turn the item into a text cell.
            item->panel_ = nullptr;
            Free(old);
        }
        item->panel_ = this;
        // The bar need not own this child, so it asks to be told when the child is freed;
        // Notification then clears the link.
        FreeNotification(bar);
        return;
    }
}

// ---- TLMDStatusPanel ---------------------------------------------------------------------------------------------

TLMDStatusPanel::TLMDStatusPanel(TCollection* Collection)
    : TCollectionItem(Collection), bevel_(new TLMDBevel), font_(std::make_unique<TFont>()), font3D_(new TLMD3DCaption) {
    bevel_->SetMode(bmStandard);
}

TLMDStatusPanel::~TLMDStatusPanel() {
    // The link is cleared first so that the bar's Notification finds nothing to reset in an item
    // that is going away. A child already in its own destruction is left alone, as freeing it
    // again would destroy it twice.
    if (TLMDStatusCustomPanel* panel = panel_) {
        panel_ = nullptr;
        if (!panel->ComponentState().Contains(csDestroying)) Free(panel);
    }
}

void TLMDStatusPanel::DescribeClass(TClassBuilder& p) {
    p.Prop("Style", &TLMDStatusPanel::Style, &TLMDStatusPanel::SetStyle).Default(spText);
    p.Prop("Text", &TLMDStatusPanel::Text, &TLMDStatusPanel::SetText).Default(std::string());
    p.Prop("Alignment", &TLMDStatusPanel::Alignment, &TLMDStatusPanel::SetAlignment).Default(agTopLeft);
    p.Prop("Size", &TLMDStatusPanel::Size, &TLMDStatusPanel::SetSize).Default(50);
    p.Prop("Left", &TLMDStatusPanel::Left, &TLMDStatusPanel::SetLeft).Default(3);
    p.Prop("Bevel", &TLMDStatusPanel::Bevel, &TLMDStatusPanel::SetBevel);
    p.Prop("Font", &TLMDStatusPanel::Font, &TLMDStatusPanel::SetFont);
    p.Prop("Font3D", &TLMDStatusPanel::Font3D, &TLMDStatusPanel::SetFont3D);
}

void TLMDStatusPanel::DefineProperties(TFiler& Filer) {
    TCollectionItem::DefineProperties(Filer);
    // An item that has not been given a number holds 0, and that is not stored.
    Filer.DefineProperty(
        "BarPanelId", [this](TReader& Reader) { barPanelId_ = Reader.ReadInteger(); },
        [this](TWriter& Writer) { Writer.WriteInteger(barPanelId_); }, barPanelId_ != 0);
}

void TLMDStatusPanel::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TLMDStatusPanel*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The fields are copied directly, so there is no repaint for each of them. The style goes
    // through its setter, because that creates or frees the child. The number is not copied: a new
    // child gets its own from NewBarPanelId.
    text_ = s->text_;
    alignment_ = s->alignment_;
    size_ = s->size_;
    left_ = s->left_;
    bevel_->Assign(s->bevel_.get());
    font_->Assign(s->font_.get());
    font3D_->Assign(s->font3D_.get());
    SetStyle(s->style_);
    Changed(true);
}

// Gives null for an item outside a status bar's collection, so callers have to test the result.
TLMDStatusBar* TLMDStatusPanel::Bar() const {
    auto* panels = dynamic_cast<TLMDStatusPanels*>(Collection());
    return panels ? panels->Bar() : nullptr;
}

void TLMDStatusPanel::SetStyle(TLMDStatusPanelStyle Value) {
    if (style_ == Value) return;
    if (style_ == spPanel && panel_) {
        TLMDStatusCustomPanel* panel = panel_;
        // Cleared before the free, so that Notification does not find this item and set its style
        // to spText in the middle of the change.
        panel_ = nullptr;
        Free(panel);
    }
    style_ = Value;
    TLMDStatusBar* bar = Bar();
    // While the bar or its owner is being loaded no child is made here: the stored child comes
    // from the stream and ties itself to the item in ReadState. Making one as well would leave two
    // for the same cell.
    if (Value == spPanel && bar && !StatusBar_LoadingOrReading(bar) && !StatusBar_LoadingOrReading(bar->Owner())) {
        barPanelId_ = bar->NewBarPanelId(this);
        // The child belongs to the bar's owner, normally the form, and falls back to the bar when
        // there is none.
        auto* panel = new TLMDStatusCustomPanel(bar->Owner() ? bar->Owner() : bar);
        panel->BarPanelId = barPanelId_;
        // Hidden at first because it has no place yet; PaintPanel sets its bounds and shows it.
        panel->SetVisible(false);
        panel->SetParent(bar);
        panel->FreeNotification(bar);
        panel_ = panel;
    }
    Changed(false);
}

void TLMDStatusPanel::SetText(const std::string& Value) {
    if (text_ == Value) return;
    text_ = Value;
    // False reports this item alone, so Update can repaint one cell. Size and Left pass true,
    // because changing them moves the cells that follow.
    Changed(false);
}

void TLMDStatusPanel::SetAlignment(TLMDAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    Changed(false);
}

void TLMDStatusPanel::SetSize(int Value) {
    if (size_ == Value) return;
    size_ = Value;
    Changed(true);
}

void TLMDStatusPanel::SetLeft(int Value) {
    if (left_ == Value) return;
    left_ = Value;
    Changed(true);
}

void TLMDStatusPanel::SetBevel(TLMDBevel* Value) {
    // The settings are copied into the item's own bevel; the caller's object is not kept. The font
    // setters work the same way.
    bevel_->Assign(Value);
    Changed(false);
}

void TLMDStatusPanel::SetFont(TFont* Value) {
    font_->Assign(Value);
    Changed(false);
}

void TLMDStatusPanel::SetFont3D(TLMD3DCaption* Value) {
    font3D_->Assign(Value);
    Changed(false);
}

// ---- TLMDStatusPanels --------------------------------------------------------------------------------------------

TLMDStatusPanels::TLMDStatusPanels(TLMDStatusBar* StatusBar)
    : TCollection(ClassOf<TLMDStatusPanel>()), bar_(StatusBar) {}

TPersistent* TLMDStatusPanels::GetOwner() const {
    return bar_;
}

// A null item means that the collection as a whole changed, so the whole bar is repainted;
// otherwise the one cell is redrawn.
void TLMDStatusPanels::Update(TCollectionItem* Item) {
    if (!bar_) return;
    if (Item)
        bar_->UpdatePanel(Item->Index());
    else
        bar_->Invalidate();
}

// ---- TLMDStatusBar -----------------------------------------------------------------------------------------------

TLMDStatusBar::TLMDStatusBar(TComponent* AOwner)
    : TLMDCustomStatusBar(AOwner), panels_(std::make_unique<TLMDStatusPanels>(this)), font3D_(new TLMD3DCaption) {
    // Registers the child class once, with the first bar made, so that a reader can create it by
    // name. The comma expression just gives the static something to hold.
    static const bool registered = (RegisterClass(ClassOf<TLMDStatusCustomPanel>()), true);
    (void)registered;
    font3D_->OnChange = [this](TObject*) { Invalidate(); };
    SetAlign(alBottom);
    SetHeight(19);
    SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
}

TLMDStatusBar::~TLMDStatusBar() {
    // The handler captures this bar, so it is removed before the bar is taken apart.
    font3D_->OnChange = nullptr;
    // Done here while the bar is still whole, since the items free their child controls. reset()
    // empties the pointer before deleting, so a Notification raised meanwhile sees no panels and
    // returns.
    panels_.reset();
}

void TLMDStatusBar::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_LBUTTONDOWN, &TLMDStatusBar::WMLButtonDown);
    p.Message(wm::WM_SIZE, &TLMDStatusBar::WMSize);
    p.Message(wm::WM_NCHITTEST, &TLMDStatusBar::WMNCHitTest);
    p.Message(wm::WM_NCLBUTTONDOWN, &TLMDStatusBar::WMNCLButtonDown);
    Publish(p, {"Align",       "Bevel",       "Color",       "Ctl3D",        "CtlXP",          "Enabled",
                "Font",        "ParentColor", "ParentCtl3D", "ParentFont",   "ParentShowHint", "PopupMenu",
                "ShowHint",    "Transparent", "Visible",     "BackFX",       "OnClick",        "OnDblClick",
                "OnMouseDown", "OnMouseMove", "OnMouseUp",   "OnMouseEnter", "OnMouseExit",    "OnResize"});
    p.Prop("Panels", &TLMDStatusBar::Panels, &TLMDStatusBar::SetPanels);
    p.Prop("SimplePanel", &TLMDStatusBar::GetBoolean, &TLMDStatusBar::SetBoolean, 0).Default(false);
    p.Prop("SimpleText", &TLMDStatusBar::SimpleText, &TLMDStatusBar::SetSimpleText).Default(std::string());
    p.Prop("SizeGrip", &TLMDStatusBar::GetBoolean, &TLMDStatusBar::SetBoolean, 1).Default(true);
    p.Prop("OldStyle", &TLMDStatusBar::GetBoolean, &TLMDStatusBar::SetBoolean, 2).Default(true);
    p.Prop("AutoSizeLastPanel", &TLMDStatusBar::GetBoolean, &TLMDStatusBar::SetBoolean, 3).Default(true);
    p.Prop("Alignment", &TLMDStatusBar::Alignment, &TLMDStatusBar::SetAlignment).Default(agTopLeft);
    // Written whenever it is not the 3 a new bar has, so that a bar with no gap reads back without one.
    p.Prop("ControlGap", &TLMDStatusBar::ControlGap, &TLMDStatusBar::SetGap).Default(3);
    p.Prop("Font3D", &TLMDStatusBar::Font3D, &TLMDStatusBar::SetFont3D);
    p.Prop("OnPanelClick", &TLMDStatusBar::OnPanelClick);
    p.Prop("OnOwnerDrawPanel", &TLMDStatusBar::OnOwnerDrawPanel);
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDStatusBar::SetPanels(TLMDStatusPanels* Value) {
    panels_->Assign(Value);
    Invalidate();
}

bool TLMDStatusBar::GetBoolean(int Index) const {
    switch (Index) {
    case 0: return simplePanel_;
    case 1: return sizeGrip_;
    case 2: return oldStyle_;
    // Index 3 and other values not listed mean AutoSizeLastPanel; SetBoolean has the same default,
    // and the two must stay in step.
    default: return autoSizeLastPanel_;
    }
}

void TLMDStatusBar::SetBoolean(int Index, bool Value) {
    if (GetBoolean(Index) == Value) return;
    switch (Index) {
    case 0:
        simplePanel_ = Value;
        // The one text covers the whole bar: the child panels go with the other panels (painting shows them again).
        if (Value)
            for (int i = 0; i < panels_->Count(); ++i)
                if (TLMDStatusCustomPanel* panel = panels_->GetItem(i)->Panel()) panel->Hide();
        break;
    case 1: sizeGrip_ = Value; break;
    case 2:
        // The warning appears when the option is switched on in the designer; a running program
        // changes it silently.
        if (Value && ComponentState().Contains(csDesigning) && Application)
            Application->MessageBox("Switching to OldStyle is not recommended. It's only implemented for being "
                                    "compatible to our old LMDStatusBar!",
                                    "", wm::MB_OK);
        oldStyle_ = Value;
        break;
    default: autoSizeLastPanel_ = Value; break;
    }
    if (Index == 1 && !ComponentState().Contains(csLoading)) Realign(); // the children leave the grip free or not
    Invalidate();
}

void TLMDStatusBar::SetSimpleText(const std::string& Value) {
    if (simpleText_ == Value) return;
    simpleText_ = Value;
    Invalidate();
}

void TLMDStatusBar::SetAlignment(TLMDAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
}

void TLMDStatusBar::SetFont3D(TLMD3DCaption* Value) {
    font3D_->Assign(Value);
    Invalidate();
}

void TLMDStatusBar::SetGap(int Value) {
    if (controlGap_ == Value) return;
    controlGap_ = Value;
    // Every kind of label on the bar counts the gap in its size, the simple label too: all of them refit.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLMDBaseLabel*>(Controls(i))) label->CorrectBounds();
    Invalidate();
}

// ---- the child panels --------------------------------------------------------------------------------------------

void TLMDStatusBar::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomStatusBar::Notification(AComponent, Operation);
    // The collection may be absent, as during the bar's destruction, so it is tested before the
    // items are searched.
    if (Operation != opRemove || !panels_ || !dynamic_cast<TLMDStatusCustomPanel*>(AComponent)) return;
    for (int i = 0; i < panels_->Count(); ++i) {
        TLMDStatusPanel* item = panels_->GetItem(i);
        if (item->panel_ != AComponent) continue;
        item->panel_ = nullptr;
        // An item whose child was deleted from outside becomes a text cell. The field is set
        // directly, without SetStyle and its change report; the repaint below is skipped if the
        // bar itself is being destroyed.
        item->style_ = spText;
        if (!ComponentState().Contains(csDestroying)) Invalidate();
    }
}

int TLMDStatusBar::NewBarPanelId(const TLMDStatusPanel* For) const {
    // Proposes one more than the number of controls and falls back to one above the highest number
    // in use. With two controls the proposal is 3: if other items hold 1 and 7 it stands, if they
    // hold 3 and 7 the result is 8. The asking item's own number is ignored.
    int id = ControlCount() + 1;
    int highest = 0;
    bool taken = false;
    for (int i = 0; i < panels_->Count(); ++i) {
        const TLMDStatusPanel* panel = panels_->GetItem(i);
        if (panel == For) continue;
        highest = std::max(highest, panel->barPanelId_);
        taken = taken || panel->barPanelId_ == id;
    }
    return taken ? highest + 1 : id;
}

// ---- geometry ----------------------------------------------------------------------------------------------------

gdi::TRect TLMDStatusBar::PanelArea() {
    gdi::TRect r = GetBevel()->ClientRect(ClientRect());
    if (oldStyle_) {
        if (sizeGrip_) r.Right -= kStatusBar_GripSize;
        gdi::InflateRect(r, -1, -1);
    }
    return r;
}

gdi::TRect TLMDStatusBar::PanelRect(int Index) {
    if (Index < 0 || Index >= panels_->Count()) return {};
    const gdi::TRect area = PanelArea();
    int x = area.Left;
    // Left is the gap before a cell, not a position on the bar. Two items with Left 3 and Size 50
    // in an area starting at 0 give 3 to 53 and 56 to 106.
    for (int i = 0; i < Index; ++i) x += panels_->GetItem(i)->Left() + panels_->GetItem(i)->Size();
    TLMDStatusPanel* panel = panels_->GetItem(Index);
    x += panel->Left();
    int right = x + panel->Size();
    // The last cell is stretched to the end of the area but not shortened: in an area 200 wide, 56
    // to 106 becomes 56 to 200, while a cell already reaching past 200 keeps its size.
    if (Index == panels_->Count() - 1 && autoSizeLastPanel_) right = std::max(right, area.Right);
    return {x, area.Top, right, area.Bottom};
}

int TLMDStatusBar::PanelAt(gdi::TPoint Point) {
    // The cells as they are painted: the gaps between them belong to no panel.
    for (int i = 0; i < panels_->Count(); ++i)
        if (gdi::PtInRect(PanelRect(i), Point)) return i;
    return -1;
}

// Old style follows the setting alone. The newer style also needs several panels' mode and a form
// as owner that is not maximized, so a bar owned by something else shows no grip.
bool TLMDStatusBar::GripShows() {
    if (oldStyle_) return sizeGrip_;
    if (!sizeGrip_ || simplePanel_) return false;
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    return form && form->WindowState() != wsMaximized;
}

gdi::TRect TLMDStatusBar::GripRect() {
    // An empty rectangle stands for no grip, and WMNCHitTest relies on that to leave its result
    // alone.
    if (!GripShows()) return {};
    const gdi::TRect inner = GetBevel()->ClientRect(ClientRect());
    return {inner.Right - kStatusBar_GripSize, inner.Bottom - kStatusBar_GripSize, inner.Right, inner.Bottom};
}

void TLMDStatusBar::AlignControls(TControl* AControl, gdi::TRect& Rect) {
    // The rectangle is narrowed before the inherited alignment, so children aligned to the right
    // or across the bar stop short of the grip.
    if (sizeGrip_) Rect.Right -= 12;
    TLMDCustomStatusBar::AlignControls(AControl, Rect);
}

void TLMDStatusBar::CreateParams(TCreateParams& Params) {
    TLMDCustomStatusBar::CreateParams(Params);
    // Bases the window on the system's status bar class. This comes after the inherited call,
    // which fills in the parameters it adjusts.
    CreateSubClass(Params, STATUSCLASSNAME);
    if (sizeGrip_) {
        Params.Style |= SBARS_SIZEGRIP;
        // Without this class style a change of width does not repaint the whole window by itself;
        // WMSize invalidates the bar instead.
        Params.WindowClass.style &= ~wm::CS_HREDRAW;
    } else {
        Params.Style |= CCS_TOP;
    }
}

// ---- painting ----------------------------------------------------------------------------------------------------

void TLMDStatusBar::Paint() {
    FillControl();
    TCanvas* canvas = Canvas();
    const gdi::TRect inner = GetBevel()->PaintBevel(canvas, ClientRect(), CheckOptimized());
    // Old style keeps the grip outside PanelArea, so it can be drawn before the text.
    if (oldStyle_ && sizeGrip_) PaintGrip(inner.Right, inner.Bottom);
    const gdi::TRect area = PanelArea();

    if (simplePanel_) {
        canvas->SetFont(Font());
        // The text is drawn with a clip rectangle in device units, so the area has to be converted
        // from canvas coordinates first.
        const gdi::TRect clip = LMDDeviceRect(canvas, area);
        LMDDrawTextExt(canvas, simpleText_, font3D_.get(), area, StatusBar_BarTextFlags(alignment_),
                       {Enabled() ? dtEnabled : dtDisabled, dtClip}, &clip);
        return;
    }
    if (oldStyle_) return;
    // The third argument is false for the last cell, whose child then makes room for the grip. No
    // cell needs clearing, because FillControl has already painted the background.
    for (int i = 0; i < panels_->Count(); ++i) PaintPanel(i, PanelRect(i), i != panels_->Count() - 1, false);
    if (GripShows()) PaintGrip(inner.Right, inner.Bottom);
}

void TLMDStatusBar::PaintPanel(int Index, const gdi::TRect& Cell, bool FullWidth, bool Opaque) {
    TLMDStatusPanel* panel = panels_->GetItem(Index);
    TCanvas* canvas = Canvas();
    const gdi::TRect t = panel->Bevel()->PaintBevel(canvas, Cell, false);
    canvas->SetFont(panel->Font());
    switch (panel->Style()) {
    case spText: {
        // A cell repainted on its own still shows its old text, so it is filled first. During a
        // full paint the caller passes false and the bar's background stays visible.
        if (Opaque) {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(t);
        }
        const gdi::TRect clip = LMDDeviceRect(canvas, t);
        LMDDrawTextExt(canvas, panel->Text(), panel->Font3D(), t, StatusBar_BarTextFlags(panel->Alignment()),
                       {Enabled() ? dtEnabled : dtDisabled, dtClip}, &clip);
        break;
    }
    case spOwnerDraw: OnOwnerDrawPanel(this, Index, t, canvas); break;
    case spPanel:
        // A cell of this style can be without a child, for instance when loading found none with
        // its number; then just the bevel is painted.
        if (TLMDStatusCustomPanel* child = panel->Panel()) {
            // The last panel leaves the grip free.
            child->SetBounds(t.Left, t.Top, t.Width() - (FullWidth ? 0 : kStatusBar_GripSize), t.Height());
            // Showing the child here also brings it back after SimplePanel, which hid it, is
            // switched off.
            child->Show();
        }
        break;
    }
}

void TLMDStatusBar::UpdatePanel(int Index) {
    // Nothing is drawn when the cells are not on view or there is no window to draw on. A later
    // full paint picks up the change.
    if (oldStyle_ || simplePanel_ || Index < 0 || Index >= panels_->Count() || !HandleAllocated()) return;
    // The last cell may be stretched and the grip lies over its end, so it is left to a full
    // paint. The direct drawing below can therefore use the plain Size.
    if (Index == panels_->Count() - 1) {
        Invalidate();
        return;
    }
    const gdi::TRect area = PanelArea();
    int x = area.Left;
    for (int i = 0; i < Index; ++i) x += panels_->GetItem(i)->Left() + panels_->GetItem(i)->Size();
    x += panels_->GetItem(Index)->Left();
    PaintPanel(Index, {x, area.Top, x + panels_->GetItem(Index)->Size(), area.Bottom}, true, true);
}

void TLMDStatusBar::PaintGrip(int Right, int Bottom) {
    TCanvas* canvas = Canvas();
    // Right and Bottom lie just outside the area; X and Y are its last pixel column and row.
    const int X = Right - 1, Y = Bottom - 1;
    // The theme functions are tested as well as the setting, since they are pointers that may be
    // unset.
    if (UseXP() && OpenThemeData && DrawThemeBackground && CloseThemeData) {
        if (HTHEME theme = OpenThemeData(Handle(), "STATUS")) {
            const gdi::TRect r{Right - 19, 0, Right, Bottom - 1};
            DrawThemeBackground(theme, canvas->Handle(), 3, 1, &r, nullptr);
            CloseThemeData(theme);
        }
        return;
    }
    TPen* pen = canvas->Pen();
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    pen->SetWidth(1);
    pen->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    // Pen and brush both have the bar's colour here, so this wipes the grip's square before the
    // lines are drawn.
    canvas->Rectangle(Right - kStatusBar_GripSize, Bottom - kStatusBar_GripSize, Right, Bottom);
    auto line = [&](gdi::TColor color, int width, int x1, int y1, int x2, int y2) {
        pen->SetColor(color);
        pen->SetWidth(width);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    // Draws three diagonal ridges, each four pixels nearer the corner. The shadow line runs from
    // (X - 1, Y - 11) to (X - 11, Y - 1) at first and from (X - 1, Y - 3) to (X - 3, Y - 1) at
    // last. Within a ridge the order counts: the white line and then the bar's colour go over part
    // of the wide shadow.
    for (int k = 0; k < 3; ++k) {
        line(gdi::clBtnShadow, 2, X - 1, Y - 11 + 4 * k, X - 11 + 4 * k, Y - 1);
        line(gdi::clWhite, 1, X - 1, Y - 12 + 4 * k, X - 13 + 4 * k, Y);
        line(Color(), 1, X, Y - 10 + 4 * k, X - 10 + 4 * k, Y);
    }
    if (BevelExt() > 0) {
        pen->SetColor(gdi::clBtnFace);
        pen->SetWidth(1);
        canvas->MoveTo(X, Y - 12);
        canvas->LineTo(X, Y);
        canvas->LineTo(X - 13, Y);
        canvas->SetPixels(X, Y, gdi::clBtnFace);
    }
}

// ---- messages ----------------------------------------------------------------------------------------------------

void TLMDStatusBar::WMLButtonDown(TMessage& Message) {
    // Taken here: a press on the bar raises no other mouse or click event.
    if (oldStyle_ || simplePanel_) return;
    // The message carries client coordinates, the same ones PanelRect uses. A press in a gap
    // between cells gives -1 and raises no event.
    const int nr = PanelAt(gdi::TPoint{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)});
    if (nr >= 0) OnPanelClick(this, nr);
}

void TLMDStatusBar::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The stretched last cell and the grip follow the right edge, so a new size needs a full
    // repaint.
    if (!ComponentState().Contains(csLoading)) Invalidate();
}

void TLMDStatusBar::WMNCHitTest(TMessage& Message) {
    // The inherited answer is taken first and replaced only when the point lies on a usable grip.
    DispatchFrom(ClassOf<inherited>(), Message);
    const gdi::TRect grip = GripRect();
    if (gdi::IsRectEmpty(grip) || !HandleAllocated()) return;
    const HWND top = wm::GetAncestor(Handle(), wm::GA_ROOT);
    // A window without a sizing border, or a maximized one, keeps the inherited answer. The test
    // for maximized matters in old style, where GripShows does not look at the window state.
    if (!top || !(wm::GetWindowLong(top, wm::GWL_STYLE) & wm::WS_THICKFRAME) || wm::IsZoomed(top)) return;
    // Hit tests arrive in screen coordinates, while the grip's rectangle is in client coordinates.
    if (gdi::PtInRect(grip,
                      ScreenToClient(gdi::TPoint{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)})))
        Message.Result = wm::HTBOTTOMRIGHT;
}

void TLMDStatusBar::WMNCLButtonDown(TMessage& Message) {
    // This is the code WMNCHitTest returned for the grip. The inherited handling would apply the
    // sizing to the bar's own window, so the command is sent to the top-level window and the
    // message ends here.
    if (static_cast<wm::LRESULT>(Message.WParam) == wm::HTBOTTOMRIGHT && HandleAllocated()) {
        // The grip sizes the bar's form.
        if (HWND top = wm::GetAncestor(Handle(), wm::GA_ROOT))
            wm::SendMessage(top, wm::WM_SYSCOMMAND, wm::SC_SIZE + wm::WMSZ_BOTTOMRIGHT, Message.LParam);
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}
