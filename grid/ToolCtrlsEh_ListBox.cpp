// The drop-down list box of the edits and the grid's cell editor (see ToolCtrlsEh.h).
#include "grid/DBCtrlsEh.h"
#include "grid/ToolCtrlsEh.h"

#include "platform/gdi/Draw.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// Characters (not bytes) of a UTF-8 text.
size_t PopupList_CharCount(const std::string& Text) {
    return static_cast<size_t>(
        std::count_if(Text.begin(), Text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

TPopupListboxEh::TPopupListboxEh(TComponent* AOwner) : TCustomListBox(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetTabStop(false);
    SetVisible(false);
    sizeGrip_ = new TSizeGripEh(this);
    sizeGrip_->SetVisible(false);
    sizeGrip_->SetParent(this);
}

void TPopupListboxEh::DescribeClass(TClassBuilder& p) {
    p.Message(CN_DRAWITEM, &TPopupListboxEh::PopupList_CNDrawItem);
    p.Message(wm::WM_NCCALCSIZE, &TPopupListboxEh::PopupList_WMNCCalcSize);
    p.Message(wm::WM_NCPAINT, &TPopupListboxEh::PopupList_WMNCPaint);
    p.Message(CM_CTL3DCHANGED, &TPopupListboxEh::PopupList_CMCtl3DChanged);
}

void TPopupListboxEh::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_SETSIZEGRIPCHANGEPOSITION:
        sizeGrip_->ChangePosition(static_cast<TSizeGripChangePosition>(Message.WParam));
        return;
    case wm::WM_WINDOWPOSCHANGING: {
        // A size from the window manager (or a caller going round SetBounds) keeps the least size too.
        auto* wp = reinterpret_cast<wm::WINDOWPOS*>(Message.LParam);
        if (wp && !(wp->flags & wm::SWP_NOSIZE) && !CheckNewSize(wp->cx, wp->cy)) wp->flags |= wm::SWP_NOSIZE;
        break;
    }
    case wm::WM_SIZE:
        TCustomListBox::WndProc(Message);
        SizeGripResized = true;
        if (sizeGrip_) sizeGrip_->UpdatePosition();
        return;
    default: break;
    }
    TCustomListBox::WndProc(Message);
}

// With Ctl3D the frame is the list's own (DrawBorder), in place of the list box's sunken client edge; without, the
// window's one-pixel line.
void TPopupListboxEh::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    borderWidth_ = Ctl3D() ? 2 : 0;
    Params.Style = (Params.Style & ~(wm::WS_CHILD | wm::WS_BORDER)) | wm::WS_POPUP | wm::WS_CLIPCHILDREN;
    if (!Ctl3D()) Params.Style |= wm::WS_BORDER;
    Params.ExStyle =
        (Params.ExStyle & ~wm::WS_EX_CLIENTEDGE) | wm::WS_EX_TOOLWINDOW | wm::WS_EX_TOPMOST | wm::WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= wm::CS_SAVEBITS;
}

// The list never has the focus, yet its current item is to look as a focused list's does: its own procedure is told
// it has the focus, which draws the focus rectangle (or hands the item's drawing the focused state).
void TPopupListboxEh::CreateWnd() {
    TCustomListBox::CreateWnd();
    wm::CallWindowProc(DefWndProc(), Handle(), wm::WM_SETFOCUS, 0, 0);
}

void TPopupListboxEh::PopupList_WMNCCalcSize(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomListBox>(), Message);
    InsetDropDownClientEh(Message, borderWidth_);
}

void TPopupListboxEh::PopupList_WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomListBox>(), Message);
    DrawBorder();
}

void TPopupListboxEh::PopupList_CMCtl3DChanged(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomListBox>(), Message);
    if (HandleAllocated()) RecreateWnd();
}

void TPopupListboxEh::DrawBorder() {
    if (borderWidth_ == 0 || !HandleAllocated()) return;
    DrawRaisedDropDownBorderEh(Handle());
}

void TPopupListboxEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomListBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_) SetImageList(nullptr);
}

// ---- sizes ---------------------------------------------------------------------------------------------------------

int TPopupListboxEh::GetTextHeight() {
    return std::max(1, ItemHeight());
}

int TPopupListboxEh::GetBorderSize() {
    gdi::TRect frame{0, 0, 0, 0};
    if (HandleAllocated()) {
        wm::AdjustWindowRectEx(&frame, static_cast<wm::DWORD>(wm::GetWindowLong(Handle(), wm::GWL_STYLE)), false,
                               static_cast<wm::DWORD>(wm::GetWindowLong(Handle(), wm::GWL_EXSTYLE)));
        return frame.Height() + 2 * borderWidth_;
    }
    // Before the window: the frame of its own with Ctl3D, else the window's one-pixel line.
    return Ctl3D() ? 2 * 2 : 2 * 1;
}

bool TPopupListboxEh::CheckNewSize(int& NewWidth, int& NewHeight) {
    if (!ComponentState().Contains(csReading) && !ComponentState().Contains(csDestroying)) {
        NewWidth = std::max(NewWidth, gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
        NewHeight = std::max(NewHeight, gdi::GetSystemMetrics(gdi::SM_CYVSCROLL));
    }
    return true;
}

void TPopupListboxEh::SetRowCount(int Rows) {
    SetBounds(Left(), Top(), Width(), std::max(Rows, 1) * GetTextHeight() + GetBorderSize());
}

void TPopupListboxEh::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Heights snap to whole rows.
    const int item = GetTextHeight();
    rowCount_ = std::max(1, (AHeight - GetBorderSize()) / item);
    int height = GetBorderSize() + item * rowCount_;
    CheckNewSize(AWidth, height);
    const bool resized = AWidth != Width() || height != Height();
    TCustomListBox::SetBounds(ALeft, ATop, AWidth, height);
    if (resized) {
        SizeGripResized = true;
        if (sizeGrip_) sizeGrip_->UpdatePosition();
    }
}

// ---- keys, mouse and wheel -----------------------------------------------------------------------------------------

void TPopupListboxEh::KeyPress(char32_t& Key) {
    if (Key == 8 || Key == 27) {
        searchText_.clear();
    } else if (Key >= 32) {
        const uint32_t now = wm::GetTickCount();
        if (now - searchTick_ > 2000) searchText_.clear();
        searchTick_ = now;
        if (PopupList_CharCount(searchText_) < 32) searchText_ += rtl::Utf8Char(Key);
        // The list's own prefix match over the whole list, without regard to letter case.
        if (HandleAllocated())
            wm::SendMessage(Handle(), wm::LB_SELECTSTRING, static_cast<wm::WPARAM>(-1),
                            reinterpret_cast<wm::LPARAM>(searchText_.c_str()));
        Key = 0;
    }
    TCustomListBox::KeyPress(Key);
}

void TPopupListboxEh::MouseMove(TShiftState Shift, int X, int Y) {
    if (gdi::TPoint{X, Y} != lastMouse_ && !Shift.Contains(ssLeft) && !Shift.Contains(ssRight) &&
        !Shift.Contains(ssMiddle)) {
        const int index = ItemAtPos({X, Y}, true);
        if (index >= 0) SetItemIndex(index);
    }
    lastMouse_ = {X, Y};
    TCustomListBox::MouseMove(Shift, X, Y);
}

// A row a notch, finer turns adding up to a notch; every turn is the list's, so that none goes on to the list box's
// own scrolling (three rows a notch).
bool TPopupListboxEh::DoMouseWheel(TShiftState Shift, int WheelDelta, gdi::TPoint MousePos) {
    return DoMouseWheelSteps(wheelLeft_, Shift, WheelDelta, MousePos);
}

bool TPopupListboxEh::DoMouseWheelDown(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomListBox::DoMouseWheelDown(Shift, MousePos)) return true;
    SetTopIndex(TopIndex() + 1);
    return true;
}

bool TPopupListboxEh::DoMouseWheelUp(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomListBox::DoMouseWheelUp(Shift, MousePos)) return true;
    SetTopIndex(std::max(0, TopIndex() - 1));
    return true;
}

// ---- images --------------------------------------------------------------------------------------------------------

void TPopupListboxEh::SetImageList(TCustomImageList* Value) {
    if (Value == images_) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = Value;
    if (images_) images_->FreeNotification(this);
    // With images the list draws its items itself; the rows keep their height.
    const int height = ItemHeight();
    SetStyle(images_ ? lbOwnerDrawFixed : lbStandard);
    SetItemHeight(height);
    Invalidate();
}

// The framework's part of an owner-drawn item, except that the focus rectangle is the item's own business: with
// images it frames the text only.
void TPopupListboxEh::PopupList_CNDrawItem(TMessage& Message) {
    if (!images_) {
        CNDrawItem(Message);
        return;
    }
    const auto& dis = *reinterpret_cast<const wm::DRAWITEMSTRUCT*>(Message.LParam);
    TCanvas* canvas = Canvas();
    canvas->Lock();
    canvas->SetHandle(dis.hDC);
    try {
        DrawItem(static_cast<int>(dis.itemID), dis.rcItem, TOwnerDrawState::FromBits(dis.itemState & 0xFFFF));
    } catch (...) {
        canvas->SetHandle(nullptr);
        canvas->Unlock();
        throw;
    }
    canvas->SetHandle(nullptr);
    canvas->Unlock();
    Message.Result = 1;
}

void TPopupListboxEh::DrawItem(int Index, gdi::TRect Rect, TOwnerDrawState State) {
    if (!images_) {
        TCustomListBox::DrawItem(Index, Rect, State);
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->SetBrush(Brush());
    if (Index < 0) {
        canvas->FillRect(Rect);
        return;
    }
    const bool selected = State.Contains(odSelected);
    if (selected) {
        canvas->Brush()->SetColor(gdi::clHighlight);
        canvas->Font()->SetColor(gdi::clHighlightText);
    }
    // The image cell, then the text beside it (right to left: the cell at the right end, the text ending left of it).
    const bool rightToLeft = UseRightToLeftAlignment();
    const int imageWidth = images_->Width();
    gdi::TRect cell = Rect, text = Rect;
    if (rightToLeft) {
        cell.Left = Rect.Right - imageWidth - 4;
        text.Right = cell.Left;
    } else {
        cell.Right = Rect.Left + imageWidth + 4;
        text.Left = cell.Right;
    }
    canvas->FillRect(cell);
    DrawImage(canvas->Handle(), cell, images_, Index, selected);
    if (Index < Items()->Count()) {
        const std::string item = Items()->Get(Index);
        const int x = rightToLeft ? text.Right - canvas->TextWidth(item) - 2 : Rect.Left + imageWidth + 5;
        canvas->TextRect(text, x, Rect.Top, item);
    } else {
        canvas->FillRect(text);
    }
    if (State.Contains(odFocused)) canvas->DrawFocusRect(text);
}
