// The check list box (CheckLst.h).
#include "platform/vcl/CheckLst.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"

namespace vcl {

namespace {

// The side of the check box in pixels. DrawItem centres it in the column, and ResetItemHeight
// keeps rows at least one pixel taller.
constexpr int CheckLst_CheckSize = 13;

// The check column at the left of every item.
int CheckLst_CheckWidth() {
    // With a metric of 15 the column is 17 wide, which leaves 2 pixels on each side of the 13
    // pixel box. Drawing and hit testing both use this width.
    return gdi::GetSystemMetrics(gdi::SM_CXMENUCHECK) + 2;
}

} // namespace

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckListBox::~TCheckListBox() {
    // Done here, while owned_ still exists and calls made during the window's destruction still
    // reach this class's overrides.
    if (HandleAllocated()) DestroyHandle();
}

void TCheckListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    // A standard list would draw its own text and leave no room for boxes, so it is made
    // owner-drawn with a fixed height. Other styles keep what the base class chose.
    if (Style() == lbStandard) Params.Style |= wm::LBS_OWNERDRAWFIXED;
}

void TCheckListBox::CreateWnd() {
    TCustomListBox::CreateWnd();
    // The item height is set by a message, so the window has to exist first; this repeats for
    // every new window.
    ResetItemHeight();
}

void TCheckListBox::ResetItemHeight() {
    if (!HandleAllocated() || Style() != lbStandard) return;
    Canvas()->SetFont(Font());
    HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(dc, Font()->Handle());
    gdi::TSize size;
    gdi::GetTextExtentPoint32(dc, "Wg", &size);
    gdi::DeleteDC(dc);
    // The row takes the text height but never less than 14, so the box fits: text 12 high gives
    // 14, text 16 high gives 16.
    wm::SendMessage(Handle(), wm::LB_SETITEMHEIGHT, 0, std::max<int>(size.cy, CheckLst_CheckSize + 1));
}

void TCheckListBox::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    ResetItemHeight();
}

// The list's data slot holds a pointer to an ItemData, and owned_ tells such a pointer from a
// plain number stored there. The value is looked up before it is ever dereferenced. With Create
// false nothing is allocated, and null means the item has only default settings.
TCheckListBox::ItemData* TCheckListBox::DataOf(int Index, bool Create) {
    auto* data = reinterpret_cast<ItemData*>(InternalGetItemData(Index));
    if (data && owned_.count(data)) return data;
    if (!Create) return nullptr;
    // An item whose value was set past this class (a plain list message) keeps it inside its new data.
    auto made = std::make_unique<ItemData>();
    made->value = reinterpret_cast<LRESULT>(data);
    // Taken before the move, which leaves made empty.
    ItemData* raw = made.get();
    owned_.emplace(raw, std::move(made));
    InternalSetItemData(Index, reinterpret_cast<LRESULT>(raw));
    return raw;
}

LRESULT TCheckListBox::GetItemData(int Index) {
    // Callers get back the value they stored, not the internal pointer that now fills the slot.
    ItemData* data = DataOf(Index, false);
    return data ? data->value : InternalGetItemData(Index);
}

void TCheckListBox::SetItemData(int Index, LRESULT AData) {
    DataOf(Index, true)->value = AData;
}

void TCheckListBox::DeleteString(int Index) {
    // Fetched before the deletion, because afterwards Index names the next item. The record is
    // freed only once the item that points to it is gone.
    ItemData* data = DataOf(Index, false);
    TCustomListBox::DeleteString(Index);
    if (data) owned_.erase(data);
}

void TCheckListBox::ResetContent() {
    TCustomListBox::ResetContent();
    owned_.clear();
}

bool TCheckListBox::Checked(int Index) {
    return State(Index) == cbChecked;
}

void TCheckListBox::SetChecked(int Index, bool Value) {
    SetState(Index, Value ? cbChecked : cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int Index) {
    ItemData* data = DataOf(Index, false);
    return data ? data->state : cbUnchecked;
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
    // An item without data already counts as unchecked, so unchecking it stops here and creates no
    // record.
    if (State(Index) == Value) return;
    DataOf(Index, true)->state = Value;
    InvalidateCheck(Index);
}

bool TCheckListBox::ItemEnabled(int Index) {
    ItemData* data = DataOf(Index, false);
    // Items without data are enabled, matching the unchecked default in State.
    return !data || data->enabled;
}

void TCheckListBox::SetItemEnabled(int Index, bool Value) {
    if (ItemEnabled(Index) == Value) return;
    DataOf(Index, true)->enabled = Value;
    InvalidateCheck(Index);
}

void TCheckListBox::SetFlat(bool Value) {
    if (flat_ == Value) return;
    flat_ = Value;
    Invalidate();
}

void TCheckListBox::InvalidateCheck(int Index) {
    if (!HandleAllocated()) return;
    TRect r = ItemRect(Index);
    // The whole row is repainted, since disabling an item greys its text as well as its box. The
    // background is not erased first.
    wm::InvalidateRect(Handle(), &r, false);
}

void TCheckListBox::ToggleClickCheck(int Index) {
    // The range test covers the space key with nothing selected, where the index is negative. The
    // state is stored before ClickCheck, so the handler reads the new one; setting State from code
    // raises no event.
    if (Index < 0 || Index >= Items()->Count() || !ItemEnabled(Index)) return;
    SetState(Index, ToggledState(State(Index), allowGrayed_));
    ClickCheck();
}

void TCheckListBox::ClickCheck() {
    OnClickCheck(this);
}

void TCheckListBox::CNDrawItem(TMessage& Message) {
    // The item's own part starts right of its check column.
    auto& dis = *reinterpret_cast<wm::DRAWITEMSTRUCT*>(Message.LParam);
    // The rectangle is narrowed in the message itself, so the inherited handler passes the smaller
    // one on. DrawItem finds the column again by stepping back the same width.
    dis.rcItem.Left += CheckLst_CheckWidth();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (Index < Items()->Count()) {
        const bool enabled = Enabled() && ItemEnabled(Index);
        TCanvas* c = Canvas();
        const TRect column{Rect.Left - CheckLst_CheckWidth(), Rect.Top, Rect.Left, Rect.Bottom};
        // The brush colour is saved around the column fill, so the inherited drawing finds it
        // unchanged while the column always has the list's own colour.
        const TColor brush = c->Brush()->Color();
        c->Brush()->SetColor(Color());
        c->FillRect(column);
        c->Brush()->SetColor(brush);
        const int left = column.Left + (column.Width() - CheckLst_CheckSize) / 2;
        const int top = column.Top + (column.Height() - CheckLst_CheckSize) / 2;
        TRect box{left, top, left + CheckLst_CheckSize, top + CheckLst_CheckSize};
        UINT flags = gdi::DFCS_BUTTONCHECK;
        if (this->State(Index) == cbChecked) flags |= gdi::DFCS_CHECKED;
        if (this->State(Index) == cbGrayed) flags |= gdi::DFCS_CHECKED | gdi::DFCS_BUTTON3STATE;
        if (!enabled) flags |= gdi::DFCS_INACTIVE;
        if (flat_) flags |= gdi::DFCS_FLAT;
        gdi::DrawFrameControl(c->Handle(), &box, gdi::DFC_BUTTON, flags);
        // Set before the inherited call at the end, which draws the text.
        if (!enabled) c->Font()->SetColor(gdi::clGrayText);
    }
    TCustomListBox::DrawItem(Index, Rect, State);
}

void TCheckListBox::WMLButtonDown(TMessage& Message) {
    // The inherited handling comes first, so the item is selected before its box toggles and
    // OnClickCheck runs.
    DispatchFrom(ClassOf<inherited>(), Message);
    const TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
    const int index = ItemAtPos(p, true);
    // Only the check column toggles: in a 17 pixel column, a click 16 pixels from the item's left
    // edge counts and one at 17 does not.
    if (index >= 0 && ItemEnabled(index) && p.X - ItemRect(index).Left < CheckLst_CheckWidth()) ToggleClickCheck(index);
}

void TCheckListBox::KeyPress(char32_t& Key) {
    // The box toggles before the inherited call, so an OnKeyPress handler already sees the new
    // state.
    if (Key == ' ') ToggleClickCheck(ItemIndex());
    TCustomListBox::KeyPress(Key);
}

void TCheckListBox::DescribeClass(TClassBuilder& p) {
    p.Message(CN_DRAWITEM, &TCheckListBox::CNDrawItem);
    p.Message(wm::WM_LBUTTONDOWN, &TCheckListBox::WMLButtonDown);
    p.Message(CM_FONTCHANGED, &TCheckListBox::CMFontChanged);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align"});
    p.Prop("AllowGrayed", &TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed).Default(false);
    Publish(p, {"Anchors"});
    p.Prop("BorderStyle", &TCheckListBox::BorderStyle, &TCheckListBox::SetBorderStyle).Default(bsSingle);
    Publish(p, {"Color", "Constraints", "Ctl3D", "Enabled"});
    p.Prop("Flat", &TCheckListBox::Flat, &TCheckListBox::SetFlat).Default(true);
    Publish(p, {"Font"});
    p.Prop("IntegralHeight", &TCheckListBox::IntegralHeight, &TCheckListBox::SetIntegralHeight).Default(false);
    // Lambdas stand in for member pointers here because the ItemHeight getter is not const, hence
    // the cast.
    p.Prop<TCheckListBox>(
         "ItemHeight", [](const TCheckListBox& c) { return const_cast<TCheckListBox&>(c).ItemHeight(); },
         [](TCheckListBox& c, int v) { c.SetItemHeight(v); })
        .Default(16);
    p.Prop("Items", &TCheckListBox::Items, &TCheckListBox::SetItems);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    p.Prop("Sorted", &TCheckListBox::Sorted, &TCheckListBox::SetSorted).Default(false);
    p.Prop("Style", &TCheckListBox::Style, &TCheckListBox::SetStyle).Default(lbStandard);
    Publish(p, {"TabOrder", "TabStop", "Visible"});
    p.Prop("OnClickCheck", &TCheckListBox::OnClickCheck);
    Publish(p, {"OnClick", "OnDblClick"});
    p.Prop("OnDrawItem", &TCheckListBox::OnDrawItem);
    Publish(p, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    p.Prop("OnMeasureItem", &TCheckListBox::OnMeasureItem);
    Publish(p, {"OnMouseDown", "OnMouseMove", "OnMouseUp"});
    // These three were published above; only their defaults are replaced here.
    p.Redeclare<TCheckListBox, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TCheckListBox, bool>("ParentColor").Default(false);
    p.Redeclare<TCheckListBox, bool>("TabStop").Default(true);
}

} // namespace vcl
