// The grid's in-place editor (TInplaceEdit, Grids.h): a borderless multi-line masked edit over the current cell whose
// text sits in a formatting rectangle two pixels in from the cell's left and top, which passes the keys it does not
// use to the grid and keeps the grid the form's active control while it has the focus.
#include "platform/vcl/Grids.h"

#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

namespace vcl {

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetAutoSize(false);
    // Shown only by the grid, on its current cell.
    SetVisible(false);
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    // Multi-line for the formatting rectangle; the text still scrolls sideways on one line.
    Params.Style |= wm::ES_MULTILINE | wm::ES_AUTOHSCROLL;
}

bool TInplaceEdit::Visible() const {
    return TControl::Visible() && HandleAllocated() && wm::IsWindowVisible(const_cast<TInplaceEdit*>(this)->Handle());
}

void TInplaceEdit::UpdateContents() {
    if (!grid_) return;
    SetReadOnly(!grid_->CanEditModify());
    SetFont(grid_->Font());
    // Emptied first: a new mask would otherwise carry the previous cell's characters over. (A multi-line edit
    // reports no change for a text set from outside, so the grid does not take these steps for edits of the cell.)
    TControl::SetText(std::string());
    SetEditMask(grid_->GetEditMask(grid_->Col(), grid_->Row()));
    SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    SetMaxLength(grid_->GetEditLimit());
    SetModified(false);
}

void TInplaceEdit::BoundsChanged() {
    if (!HandleAllocated()) return;
    TRect r{2, 2, Width() - 2, Height()};
    wm::SendMessage(Handle(), wm::EM_SETRECTNP, 0, reinterpret_cast<wm::LPARAM>(&r));
    wm::SendMessage(Handle(), wm::EM_SCROLLCARET, 0, 0);
}

void TInplaceEdit::UpdateLoc(const TRect& Loc) {
    if (gdi::IsRectEmpty(Loc)) {
        // The cell left the view: the editor goes with it (it comes back when the cell does).
        Hide();
        return;
    }
    SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
    BoundsChanged();
}

void TInplaceEdit::Move(const TRect& Loc) {
    if (gdi::IsRectEmpty(Loc)) {
        Hide();
        return;
    }
    HandleNeeded();
    SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
    SetVisible(true);
    BringToFront();
    BoundsChanged();
    Invalidate();
    if (grid_ && grid_->HandleAllocated() && wm::GetFocus() == grid_->Handle()) wm::SetFocus(Handle());
}

void TInplaceEdit::Hide() {
    if (!TControl::Visible()) return;
    // The focus goes back to the grid before the window it is in goes away.
    if (HandleAllocated() && wm::GetFocus() == Handle() && grid_ && grid_->HandleAllocated())
        wm::SetFocus(grid_->Handle());
    SetVisible(false);
}

void TInplaceEdit::Invalidate() {
    TCustomMaskEdit::Invalidate();
    // The cell beneath shows through the formatting rectangle's margins only through the editor's own painting.
}

void TInplaceEdit::SetFocus() {
    if (IsWindowVisibleOrNone()) wm::SetFocus(Handle());
}

bool TInplaceEdit::IsWindowVisibleOrNone() {
    return HandleAllocated() && wm::IsWindowVisible(Handle());
}

void TInplaceEdit::Deselect() {
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
}

bool TInplaceEdit::EditCanModify() {
    return grid_ && grid_->CanEditModify();
}

void TInplaceEdit::Change() {
    TCustomMaskEdit::Change();
}

void TInplaceEdit::InplaceEdit_SendToGrid(uint16_t& Key, TShiftState Shift) {
    grid_->KeyDown(Key, Shift);
    Key = 0;
}

void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (!grid_) {
        TCustomMaskEdit::KeyDown(Key, Shift);
        return;
    }
    DWORD start = 0, end = 0;
    wm::SendMessage(Handle(), wm::EM_GETSEL, reinterpret_cast<wm::WPARAM>(&start), reinterpret_cast<wm::LPARAM>(&end));
    const DWORD len = static_cast<DWORD>(GetTextLen());
    // The caret (or the whole selection) at an end of the text: an arrow there leaves the cell.
    const bool rightSide = (start == 0 || end == start) && end == len;
    const bool leftSide = start == 0 && (end == 0 || end == len);
    const bool forwardMovement = grid_->Options().Contains(goAlwaysShowEditor);
    const bool ctrl = Shift.Contains(ssCtrl);
    auto parentEvent = [&] { grid_->OnKeyDown(grid_, Key, Shift); };
    switch (Key) {
    case wm::VK_UP:
    case wm::VK_DOWN:
    case wm::VK_PRIOR:
    case wm::VK_NEXT:
    case wm::VK_ESCAPE: InplaceEdit_SendToGrid(Key, Shift); break;
    case wm::VK_INSERT:
        if (Shift.Empty())
            InplaceEdit_SendToGrid(Key, Shift);
        else if (Shift == TShiftState{ssShift} && !grid_->CanEditModify())
            Key = 0;
        break;
    case wm::VK_LEFT:
    case wm::VK_HOME:
        if (forwardMovement && (ctrl || leftSide)) InplaceEdit_SendToGrid(Key, Shift);
        break;
    case wm::VK_RIGHT:
    case wm::VK_END:
        if (forwardMovement && (ctrl || rightSide)) InplaceEdit_SendToGrid(Key, Shift);
        break;
    case wm::VK_F2:
        parentEvent();
        if (Key == wm::VK_F2) {
            Deselect();
            return;
        }
        break;
    case wm::VK_TAB:
        if (!Shift.Contains(ssAlt)) InplaceEdit_SendToGrid(Key, Shift);
        break;
    case wm::VK_DELETE:
        if (ctrl)
            InplaceEdit_SendToGrid(Key, Shift);
        else if (!grid_->CanEditModify())
            Key = 0;
        break;
    }
    if (Key != 0) {
        parentEvent();
        if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
    }
}

void TInplaceEdit::KeyPress(char32_t& Key) {
    if (!grid_) {
        TCustomMaskEdit::KeyPress(Key);
        return;
    }
    grid_->KeyPress(Key);
    if (Key >= 32 && !grid_->CanEditAcceptKey(Key)) Key = 0;
    switch (Key) {
    case 9:
    case 27: Key = 0; break;
    case 13:
        if (SelStart() == 0 && SelLength() == GetTextLen())
            Deselect();
        else
            SelectAll();
        Key = 0;
        break;
    case 8:
    case 22: // Ctrl+V
    case 24: // Ctrl+X
        if (!grid_->CanEditModify()) Key = 0;
        break;
    default:
        if (Key >= 32 && !grid_->CanEditModify()) Key = 0;
        break;
    }
    if (Key != 0) TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (grid_) grid_->KeyUp(Key, Shift);
}

void TInplaceEdit::DblClick() {
    if (grid_) grid_->DblClick();
}

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    // The wheel scrolls the grid, not the one line of the editor.
    return grid_ ? grid_->DoMouseWheel(Shift, WheelDelta, MousePos)
                 : TCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TInplaceEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_SETFOCUS: {
        // The grid stays the form's active control while its editor has the focus.
        TWinControl* root = grid_ ? static_cast<TWinControl*>(grid_) : this;
        while (root->Parent()) root = root->Parent();
        if (grid_ && !root->SetFocusedControl(grid_)) return;
        Dispatch(Message);
        return;
    }
    case wm::WM_LBUTTONDOWN:
        // A press soon after the grid's own click on the cell is the second click of a double click.
        if (clickTime_ >= 0 && int64_t(wm::GetTickCount()) - clickTime_ < int64_t(wm::GetDoubleClickTime()))
            Message.Msg = wm::WM_LBUTTONDBLCLK;
        clickTime_ = -1;
        break;
    }
    TCustomMaskEdit::WndProc(Message);
}

void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
    TCustomMaskEdit::DefaultHandler(Message);
    if (grid_ && grid_->Options().Contains(goTabs)) Message.Result |= wm::DLGC_WANTTAB;
}

void TInplaceEdit::WMPaste(TMessage& Message) {
    if (EditCanModify()) DispatchFrom(ClassOf<inherited>(), Message);
}

void TInplaceEdit::WMCut(TMessage& Message) {
    if (EditCanModify()) DispatchFrom(ClassOf<inherited>(), Message);
}

void TInplaceEdit::WMClear(TMessage& Message) {
    if (EditCanModify()) DispatchFrom(ClassOf<inherited>(), Message);
}

void TInplaceEdit::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_GETDLGCODE, &TInplaceEdit::WMGetDlgCode);
    p.Message(wm::WM_PASTE, &TInplaceEdit::WMPaste);
    p.Message(wm::WM_CUT, &TInplaceEdit::WMCut);
    p.Message(wm::WM_CLEAR, &TInplaceEdit::WMClear);
}

} // namespace vcl
