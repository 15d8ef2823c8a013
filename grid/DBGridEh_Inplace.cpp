// The grid's in-place editor (TDBGridInplaceEdit) with its button, and the drop-downs it opens: the month calendar,
// the pick-list box, and the recent-text list it keeps.
#include "grid/DBGridEhInplace.h"
#include "grid/CalculatorEh.h"
#include "grid/DBGridEhFindDlgs.h"
#include "grid/DBLookupGridsEh.h"

#include "platform/gdi/Draw.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Caret.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/MonthCal.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cmath>

using namespace vcl;

namespace {

bool Inplace_IsDateField(db::TField* Field) {
    const db::TFieldType type = Field->DataType();
    return type == db::ftDate || type == db::ftDateTime || type == db::ftTimeStamp;
}

// Where the caret of a text completed from a list goes: after as many of its characters as the typed text has. The
// list text may spell them with other byte counts (the Kelvin sign, three bytes, completes to a K of one).
size_t Inplace_CaretAfter(const std::string& Completed, std::string_view Typed) {
    return rtl::Utf8Prefix(Completed, rtl::Utf8CharCount(Typed)).size();
}

gdi::TRect Inplace_WorkArea() {
    gdi::TRect area{0, 0, 0, 0};
    if (!wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &area, 0) || gdi::IsRectEmpty(area))
        area = gdi::TRect{0, 0, gdi::GetSystemMetrics(gdi::SM_CXSCREEN), gdi::GetSystemMetrics(gdi::SM_CYSCREEN)};
    return area;
}

// Shows a popup at a screen rectangle without taking the focus from the editor.
void Inplace_ShowPopup(TWinControl* Popup, const gdi::TRect& R) {
    Popup->HandleNeeded();
    Popup->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    wm::SetWindowPos(Popup->Handle(), wm::HWND_TOP, R.Left, R.Top, R.Width(), R.Height(),
                     wm::SWP_NOACTIVATE | wm::SWP_SHOWWINDOW);
    Popup->SetVisible(true);
}

// The same day of a month Months later (the last day of a shorter month).
rtl::TDateTime Inplace_IncMonth(rtl::TDateTime Date, int Months) {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(Date, y, m, d);
    int total = y * 12 + (m - 1) + Months;
    y = total / 12;
    m = total % 12 + 1;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) last = 29;
    return rtl::EncodeDate(y, m, std::min(d, last)) + (Date - std::floor(Date));
}

// What a list's frame and vertical scroll bar take of its width.
int Inplace_ListFrameWidth(TWinControl* List) {
    const int width = List->Width();
    const int roomy = width + 2 * gdi::GetSystemMetrics(gdi::SM_CXVSCROLL) + 16;
    List->SetBounds(List->Left(), List->Top(), roomy, List->Height());
    const int frame = roomy - List->ClientWidth();
    List->SetBounds(List->Left(), List->Top(), width, List->Height());
    return frame;
}

} // namespace

TInplaceEditStyleEh ColumnEditStyle(TColumnEh* Column) {
    switch (Column->ButtonStyle()) {
    case cbsEllipsis: return esEllipsisButton;
    case cbsUpDown: return esSpin;
    case cbsDropDown: return esDropDownButton;
    case cbsNone: return esPlain;
    case cbsAuto: break;
    }
    db::TField* field = Column->Field();
    if (!field) return esPlain;
    TCustomDBGridEh* grid = Column->GetGrid();
    if (field->FieldKind() == db::fkLookup) {
        if (field->KeyFields.empty() || !field->DataSet()) return esPlain;
        std::vector<db::TField*> keys;
        try {
            keys = field->DataSet()->GetFieldList(field->KeyFields);
        } catch (const db::EDatabaseError&) {
            return esPlain;
        }
        const bool designing = grid && grid->IsDesigning();
        if (!designing && (keys.empty() || !AllFieldsCanModify(keys))) return esPlain;
        if (Column->AssignedValues().Contains(cvReadOnly) && Column->ReadOnly()) return esPlain;
        if (grid && grid->ReadOnly() && grid->DataLink()->Active() && !grid->DataLink()->ReadOnly) return esPlain;
        return esLookupGrid;
    }
    if (Column->HasPickList() && Column->PickList()->Count() > 0 && !Column->ReadOnly() && !Column->ImageList())
        return esPickListBox;
    if (Inplace_IsDateField(field) && !Column->ReadOnly()) return esCalendar;
    return esPlain;
}

// ---- the month calendar ---------------------------------------------------------------------------------------------

TPopupMonthCalendarEh::TPopupMonthCalendarEh(TComponent* AOwner) : TMonthCalendar(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetVisible(false);
    SetCtl3D(true);
    SetParentCtl3D(false);
    SetAutoSize(true);
}

void TPopupMonthCalendarEh::DescribeClass(TClassBuilder& p) {
    p.Message(kWMCloseUpEh, &TPopupMonthCalendarEh::WMCloseUpEh);
    p.Message(wm::WM_GETDLGCODE, &TPopupMonthCalendarEh::WMGetDlgCodeEh);
    p.Message(wm::WM_NCCALCSIZE, &TPopupMonthCalendarEh::WMNCCalcSizeEh);
    p.Message(wm::WM_NCPAINT, &TPopupMonthCalendarEh::WMNCPaintEh);
    p.Message(CM_CTL3DCHANGED, &TPopupMonthCalendarEh::CMCtl3DChangedEh);
}

// Raised, two pixels wide, with Ctl3D; a plain line of the window's own without it.
void TPopupMonthCalendarEh::CreateParams(TCreateParams& Params) {
    TMonthCalendar::CreateParams(Params);
    Params.Style = (Params.Style & ~wm::WS_CHILD) | wm::WS_POPUP;
    if (!Ctl3D()) Params.Style |= wm::WS_BORDER;
    Params.ExStyle |= wm::WS_EX_TOOLWINDOW | wm::WS_EX_TOPMOST | wm::WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= wm::CS_SAVEBITS;
}

void TPopupMonthCalendarEh::CreateWnd() {
    TMonthCalendar::CreateWnd();
    int width = Width(), height = Height();
    if (CanAutoSize(width, height)) SetBounds(Left(), Top(), width, height);
}

bool TPopupMonthCalendarEh::CanAutoSize(int& NewWidth, int& NewHeight) {
    if (!HandleAllocated()) return false;
    gdi::TRect r{0, 0, 0, 0};
    wm::SendMessage(Handle(), wm::MCM_GETMINREQRECT, 0, reinterpret_cast<wm::LPARAM>(&r));
    if (r.Width() <= 0 || r.Height() <= 0) return false;
    // The days as the calendar needs them, inside its border and the line of the window's style.
    gdi::TRect frame{0, 0, 0, 0};
    wm::AdjustWindowRectEx(&frame, static_cast<wm::DWORD>(wm::GetWindowLong(Handle(), wm::GWL_STYLE)), false,
                           static_cast<wm::DWORD>(wm::GetWindowLong(Handle(), wm::GWL_EXSTYLE)));
    NewWidth = r.Width() + frame.Width() + 2 * BorderWidth();
    NewHeight = r.Height() + frame.Height() + 2 * BorderWidth();
    return true;
}

void TPopupMonthCalendarEh::WMNCCalcSizeEh(TMessage& Message) {
    DispatchFrom(ClassOf<TMonthCalendar>(), Message);
    InsetDropDownClientEh(Message, BorderWidth());
}

void TPopupMonthCalendarEh::WMNCPaintEh(TMessage& Message) {
    DispatchFrom(ClassOf<TMonthCalendar>(), Message);
    DrawBorder();
}

void TPopupMonthCalendarEh::CMCtl3DChangedEh(TMessage& Message) {
    DispatchFrom(ClassOf<TMonthCalendar>(), Message);
    if (HandleAllocated()) RecreateWnd();
}

// A raised outer edge and, a pixel inside it, a raised inner edge.
void TPopupMonthCalendarEh::DrawBorder() {
    if (BorderWidth() == 0 || !HandleAllocated()) return;
    DrawRaisedDropDownBorderEh(Handle());
}

IComboEditEh* TPopupMonthCalendarEh::PopupCalendar_Owner() const {
    return dynamic_cast<IComboEditEh*>(Owner());
}

void TPopupMonthCalendarEh::PostCloseUp(bool Accept) {
    if (HandleAllocated()) wm::PostMessage(Handle(), kWMCloseUpEh, Accept ? 1 : 0, 0);
}

void TPopupMonthCalendarEh::WMCloseUpEh(TMessage& Message) {
    if (IComboEditEh* owner = PopupCalendar_Owner()) owner->CloseUp(Message.WParam != 0);
}

void TPopupMonthCalendarEh::WMGetDlgCodeEh(TMessage& Message) {
    Message.Result = wm::DLGC_WANTARROWS | wm::DLGC_WANTTAB | wm::DLGC_WANTCHARS;
}

void TPopupMonthCalendarEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (Key == wm::VK_RETURN || Key == wm::VK_ESCAPE) {
        if (IComboEditEh* owner = PopupCalendar_Owner()) owner->CloseUp(Key == wm::VK_RETURN);
        Key = 0;
        return;
    }
    TMonthCalendar::KeyDown(Key, Shift);
}

void TPopupMonthCalendarEh::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_LBUTTONDOWN:
    case wm::WM_RBUTTONDOWN: {
        const gdi::TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
        if (!gdi::PtInRect(ClientRect(), p)) {
            if (IComboEditEh* owner = PopupCalendar_Owner()) owner->CloseUp(false);
            return;
        }
        break;
    }
    case wm::WM_LBUTTONUP: {
        TMonthCalendar::WndProc(Message);
        const gdi::TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
        if (!HandleAllocated() || !gdi::PtInRect(ClientRect(), p)) return;
        wm::MCHITTESTINFO hit;
        hit.pt = p;
        wm::SendMessage(Handle(), wm::MCM_HITTEST, 0, reinterpret_cast<wm::LPARAM>(&hit));
        const unsigned code = hit.uHit;
        if (((code & wm::MCHT_CALENDAR) != 0 || (code & 1) != 0) && code != wm::MCHT_CALENDARDAY &&
            code != wm::MCHT_TITLEBTNNEXT && code != wm::MCHT_TITLEBTNPREV) {
            if (IComboEditEh* owner = PopupCalendar_Owner()) owner->CloseUp(true);
        }
        return;
    }
    case wm::WM_KILLFOCUS: {
        const wm::HWND to = reinterpret_cast<wm::HWND>(Message.WParam);
        if (!to || !HandleAllocated() || !wm::IsChild(Handle(), to)) PostCloseUp(false);
        break;
    }
    case wm::WM_MOUSEWHEEL: {
        // Towards the user a day on; a part of a notch is used too, waiting for the rest.
        const int days = wm::WheelLines(wheelLeft_, wm::GET_WHEEL_DELTA_WPARAM(Message.WParam), 1);
        if (days != 0) SetDate(Date() - days);
        Message.Result = 1; // used: an edit that offered it the turn leaves it alone
        return;
    }
    default: break;
    }
    TMonthCalendar::WndProc(Message);
}

// ---- the editor -----------------------------------------------------------------------------------------------------

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}

void TDBGridInplaceEdit::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_PASTE, &TDBGridInplaceEdit::WMPaste);
}

TDBGridInplaceEdit::~TDBGridInplaceEdit() {
    // The lookup grid is the column's: it reads the lookup dataset through the editor's source and would go with its
    // parent, so it lets go of both.
    Inplace_ReleaseLookupList();
}

void TDBGridInplaceEdit::Inplace_ReleaseLookupList() {
    if (!lookupList_) return;
    TPopupDataGridEh* list = lookupList_;
    lookupList_ = nullptr;
    if (activeList_ == list) {
        activeList_ = nullptr;
        listVisible_ = false;
        droppedDown_ = false;
    }
    list->SetListSource(nullptr);
    list->OnMouseCloseUp = {};
    list->OnColumnMoved = {};
    list->RemoveFreeNotification(this);
    if (list->Parent() == this) {
        list->SetVisible(false);
        list->SetParent(nullptr);
    }
}

void TDBGridInplaceEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TInplaceEdit::Notification(AComponent, Operation);
    if (Operation != opRemove || !lookupList_ || AComponent != lookupList_) return;
    // The column went with its lookup grid: the editor has no drop-down for it any more.
    const bool wasActive = activeList_ == lookupList_;
    lookupList_ = nullptr;
    if (wasActive) {
        activeList_ = nullptr;
        listVisible_ = false;
        droppedDown_ = false;
        editStyle_ = esPlain;
    }
}

TPopupCalculatorEh* TDBGridInplaceEdit::DropDownCalculator() {
    if (!calculator_) {
        calculator_.reset(new TPopupCalculatorEh(this));
        calculator_->SetVisible(false);
        calculator_->SetParent(this);
        if (HandleAllocated()) calculator_->HandleNeeded();
    }
    return calculator_.get();
}

bool TDBGridInplaceEdit::Inplace_CalculatorShows() const {
    return listVisible_ && calculator_ && activeList_ == calculator_.get();
}

TCustomDBGridEh* TDBGridInplaceEdit::DBGrid() const {
    return dynamic_cast<TCustomDBGridEh*>(Grid());
}

void TDBGridInplaceEdit::CreateParams(TCreateParams& Params) {
    TInplaceEdit::CreateParams(Params);
    if (wordWrap_) Params.Style = (Params.Style | wm::ES_MULTILINE) & ~wm::ES_AUTOHSCROLL;
    Params.Style |= wm::WS_CLIPCHILDREN;
}

TPopupMonthCalendarEh* TDBGridInplaceEdit::Calendar() {
    if (!calendar_) calendar_.reset(new TPopupMonthCalendarEh(this));
    return calendar_.get();
}

TPopupListboxEh* TDBGridInplaceEdit::PickList() {
    if (!pickList_) {
        pickList_.reset(new TPopupListboxEh(this));
        pickList_->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            Inplace_ListMouseUp(Sender, Button, Shift, X, Y);
        };
    }
    return pickList_.get();
}

// The current column's lookup grid (the column keeps it), hosted by the editor while it shows that column.
TPopupDataGridEh* TDBGridInplaceEdit::LookupList() {
    TCustomDBGridEh* grid = DBGrid();
    const int index = grid ? grid->GetSelectedIndex() : -1;
    TColumnEh* column =
        grid && index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->GetColumn(index) : nullptr;
    TPopupDataGridEh* list = column ? column->GetDataList() : lookupList_;
    if (list != lookupList_) {
        Inplace_ReleaseLookupList();
        lookupList_ = list;
        if (list) {
            list->SetVisible(false);
            list->SetParent(this);
            list->OnMouseCloseUp = [this](TObject*, bool Accept) { CloseUp(Accept); };
            list->OnColumnMoved = [this](TObject*, int, int) { listColumnsMoved_ = true; };
            list->FreeNotification(this);
        }
    }
    if (!lookupSource_) lookupSource_ = std::make_unique<db::TDataSource>(nullptr);
    return lookupList_;
}

void TDBGridInplaceEdit::Inplace_ListMouseUp(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X,
                                             int Y) {
    if (Button == mbLeft) CloseUp(gdi::PtInRect(pickList_->ClientRect(), {X, Y}));
}

void TDBGridInplaceEdit::SetEditStyle(TInplaceEditStyleEh Value) {
    editStyle_ = Value;
    activeList_ = nullptr;
    switch (Value) {
    case esPickListBox: activeList_ = PickList(); break;
    case esCalendar: activeList_ = Calendar(); break;
    case esLookupGrid: activeList_ = LookupList(); break;
    case esDropDownButton: {
        // Only a number is worked out on the calculator; other fields keep a plain button.
        TCustomDBGridEh* grid = DBGrid();
        const int index = grid ? grid->GetSelectedIndex() : -1;
        TColumnEh* column =
            grid && index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->GetColumn(index) : nullptr;
        if (column && dynamic_cast<db::TNumericField*>(column->Field())) activeList_ = DropDownCalculator();
        break;
    }
    default: break;
    }
    TCustomDBGridEh* grid = DBGrid();
    if (grid) {
        const int index = grid->GetSelectedIndex();
        if (index >= 0 && index < grid->Columns()->Count()) SetReadOnly(grid->Columns()->GetColumn(index)->ReadOnly());
    }
    BoundsChanged();
    Invalidate();
}

void TDBGridInplaceEdit::UpdateContents() {
    TCustomDBGridEh* grid = DBGrid();
    if (!grid) {
        TInplaceEdit::UpdateContents();
        return;
    }
    if (mruDroppedDown_) MRUListCloseUp(false);
    if (listVisible_) CloseUp(false);
    const int index = grid->GetSelectedIndex();
    TColumnEh* column = index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->GetColumn(index) : nullptr;
    SetEditStyle(column ? ColumnEditStyle(column) : esPlain);
    if (column) SetFont(column->Font());
    TColCellParamsEh params;
    bool canModify = false;
    if (column) {
        column->FillColCellParams(&params);
        params.Background = column->Color();
        params.Font = Font();
        params.State = {gdFocused};
        params.Text = grid->GetEditText(grid->Col(), grid->Row());
        canModify = column->CanModify(false);
        params.ReadOnly = !canModify;
        gdi::TColor background = params.Background;
        grid->GetCellParams(column, Font(), background, params.State);
        params.Background = background;
        column->GetColCellParams(true, &params);
        SetColor(params.Background);
    } else {
        params.Text = grid->GetEditText(grid->Col(), grid->Row());
    }
    readOnlyFromCellParams_ = params.ReadOnly != !canModify;
    if (readOnlyFromCellParams_) SetReadOnly(params.ReadOnly);
    const bool wrap = column && column->WordWrap() && grid->MultiLineRows();
    if (wrap != wordWrap_) {
        wordWrap_ = wrap;
        if (HandleAllocated()) RecreateWnd();
    }
    TControl::SetText(std::string());
    SetEditMask(grid->GetEditMask(grid->Col(), grid->Row()));
    SetText(params.Text);
    grid->EditText = params.Text;
    SetMaxLength(grid->GetEditLimit());
    SetModified(false);
}

void TDBGridInplaceEdit::BoundsChanged() {
    // A button menu that closed before the editor moved no longer stands between a press and its button.
    if (HandleAllocated()) {
        wm::MSG msg;
        while (wm::PeekMessage(&msg, Handle(), CM_IGNOREEDITDOWN, CM_IGNOREEDITDOWN, wm::PM_REMOVE)) {
        }
    }
    UpdateEditButtonControlList();
    if (!HandleAllocated()) return;
    const bool flat = DBGrid() && DBGrid()->Flat();
    gdi::TRect r = flat ? gdi::TRect{2, 1, Width() - 2, Height() - 1} : gdi::TRect{2, 2, Width() - 2, Height()};
    if (buttonsWidth_ > 0) {
        if (DBGrid() && DBGrid()->UseRightToLeftAlignment())
            r.Left += buttonsWidth_;
        else
            r.Right -= buttonsWidth_;
    }
    wm::SendMessage(Handle(), wm::EM_SETRECTNP, 0, reinterpret_cast<wm::LPARAM>(&r));
    wm::SendMessage(Handle(), wm::EM_SCROLLCARET, 0, 0);
}

void TDBGridInplaceEdit::Inplace_PlaceDropDown(TWinControl* List) {
    gdi::TPoint topLeft{0, 0};
    wm::ClientToScreen(Handle(), &topLeft);
    const gdi::TRect area = Inplace_WorkArea();
    int width = std::min(List->Width(), area.Width());
    int height = List->Height();
    const int top = topLeft.Y;
    const int below = top + Height();
    int y = below;
    const bool fitsBelow = below + height <= area.Bottom;
    const bool fitsAbove = top - height >= area.Top;
    const bool above = !fitsBelow && (fitsAbove || top - area.Top > area.Bottom - below);
    if (above) {
        if (!fitsAbove) height = top - area.Top;
        y = top - height;
    } else if (!fitsBelow) {
        height = area.Bottom - below;
    }
    // The size grip goes to the corner away from the cell: the top when the list opens above it, the left when the
    // list was moved left to stay on the screen.
    List->Perform(CM_SETSIZEGRIPCHANGEPOSITION, above ? sgcpToTop : sgcpToBottom, 0);
    int x = topLeft.X;
    TSizeGripChangePosition side = sgcpToRight;
    if (x + width > area.Right) {
        x = area.Right - width;
        side = sgcpToLeft;
    }
    if (x < area.Left) x = area.Left;
    List->Perform(CM_SETSIZEGRIPCHANGEPOSITION, side, 0);
    Inplace_ShowPopup(List, {x, y, x + width, y + height});
}

void TDBGridInplaceEdit::DropDown() {
    if (listVisible_ || !activeList_) return;
    if (mruDroppedDown_) MRUListCloseUp(false);
    TCustomDBGridEh* grid = DBGrid();
    if (!grid) return;
    const int index = grid->GetSelectedIndex();
    TColumnEh* column = index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->GetColumn(index) : nullptr;
    if (!column) return;
    if (activeList_ == calendar_.get()) {
        TPopupMonthCalendarEh* calendar = calendar_.get();
        calendar->SetColor(Color());
        calendar->SetFont(Font());
        rtl::TDateTime date = std::floor(rtl::Date());
        const std::string text = Text();
        if (!text.empty()) {
            rtl::TDateTime typed = 0;
            if (rtl::TryStrToDate(text, typed)) {
                date = typed;
            } else if (db::TField* field = column->Field(); field && !field->IsNull() && field->AsDateTime() != 0) {
                date = field->AsDateTime();
            }
        }
        try {
            calendar->SetDate(date);
        } catch (const rtl::EConvertError&) {
            calendar->SetDate(std::floor(rtl::Date()));
        }
        calendar->HandleNeeded();
        int width = calendar->Width(), height = calendar->Height();
        if (calendar->CanAutoSize(width, height)) calendar->SetBounds(calendar->Left(), calendar->Top(), width, height);
    } else if (activeList_ == pickList_.get()) {
        TPopupListboxEh* list = pickList_.get();
        list->SetColor(Color());
        list->SetFont(Font());
        list->HandleNeeded();
        list->Items()->Clear();
        rtl::TStringList* picks = column->PickList();
        const int count = column->HasKeyList() ? std::min(column->KeyList()->Count(), picks->Count()) : picks->Count();
        for (int i = 0; i < count; ++i) list->Items()->Add(picks->Get(i));
        const int rows = static_cast<int>(column->DropDownRows);
        // As many rows as there are items, up to the column's row count, inside the list's own border.
        list->SetBounds(0, 0, Width(), list->Height());
        list->SetRowCount(count < rows ? std::max(count, 1) : rows);
        db::TField* field = column->Field();
        if (field && field->IsNull())
            list->SetItemIndex(-1);
        else
            list->SetItemIndex(list->Items()->IndexOf(Text()));
        // The frame and the scroll bar can be wider than a narrow editor, which leaves the list no client area at
        // the editor's width: they are measured on a list wide enough to have one.
        const int frame = Inplace_ListFrameWidth(list);
        int widest = std::max(0, Width() - frame);
        for (int i = 0; i < count; ++i) widest = std::max(widest, list->Canvas()->TextWidth(picks->Get(i)) + 4);
        list->SetBounds(0, 0, widest + frame, list->Height());
        list->SizeGripResized = false;
    } else if (activeList_ == lookupList_) {
        Inplace_DropDownLookup(column);
    } else if (calculator_ && activeList_ == calculator_.get()) {
        IPopupCalculatorEh* popup = calculator_.get();
        double value = 0;
        const std::string text = Text();
        if (text.empty() || !rtl::TryStrToFloat(text, value)) value = 0;
        popup->SetValue(text.empty() ? rtl::Variant(0) : rtl::Variant(value));
        popup->SetFlat(grid->Flat());
        calculator_->HandleNeeded();
        if (HandleAllocated()) wm::HideCaret(Handle());
        Deselect();
    }
    Inplace_PlaceDropDown(activeList_);
    if (calculator_ && activeList_ == calculator_.get()) calculator_->SetVisible(true);
    if (activeList_ == pickList_.get()) {
        pickList_->SizeGrip()->SetVisible(column->DropDownSizing());
        pickList_->SizeGripResized = false;
    }
    listVisible_ = true;
    droppedDown_ = true;
    Invalidate();
    if (TEditButtonControlEh* button = Button()) button->SetAlwaysDown(true);
}

void TDBGridInplaceEdit::CloseUp(bool Accept) {
    TCustomDBGridEh* grid = DBGrid();
    if (HandleAllocated() && activeList_ && activeList_->HandleAllocated()) {
        const wm::HWND focus = wm::GetFocus();
        if (focus && (focus == activeList_->Handle() || wm::IsChild(activeList_->Handle(), focus)))
            wm::SetFocus(Handle());
    }
    if (!listVisible_) return;
    if (TEditButtonControlEh* button = Button()) button->SetAlwaysDown(false);
    if (CloseLock) return;
    if (const wm::HWND capture = wm::GetCapture()) wm::SendMessage(capture, wm::WM_CANCELMODE, 0, 0);
    std::string chosen;
    bool haveChosen = false;
    if (activeList_ == pickList_.get() && pickList_->ItemIndex() >= 0) {
        chosen = pickList_->Items()->Get(pickList_->ItemIndex());
        haveChosen = true;
    }
    if (activeList_) {
        if (activeList_->HandleAllocated())
            wm::SetWindowPos(activeList_->Handle(), nullptr, 0, 0, 0, 0,
                             wm::SWP_NOZORDER | wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOACTIVATE |
                                 wm::SWP_HIDEWINDOW);
        activeList_->SetVisible(false);
    }
    listVisible_ = false;
    droppedDown_ = false;
    Invalidate();
    if (calculator_ && activeList_ == calculator_.get() && HandleAllocated()) wm::ShowCaret(Handle());
    if (!grid) return;
    const int index = grid->GetSelectedIndex();
    TColumnEh* column = index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->GetColumn(index) : nullptr;
    // A list the user resized with its grip keeps its rows and width for the column's next drop-down.
    if (column && activeList_ == pickList_.get() && pickList_->SizeGripResized) {
        column->DropDownRows = static_cast<unsigned>(pickList_->ClientHeight() / pickList_->GetTextHeight());
        column->SetDropDownWidth(pickList_->Width());
    }
    if (!Accept) {
        if (activeList_ == pickList_.get() || activeList_ == lookupList_) SetText(grid->EditText);
        if (activeList_ == lookupList_) Inplace_CloseUpLookup(column, false);
        return;
    }
    if (!column) return;
    if (activeList_ == calendar_.get()) {
        if (column->CanModify(true) && grid->CanEditModifyText()) {
            // The day the control shows selected (a click chose it without telling the popup's missing parent).
            rtl::TDateTime date = calendar_->Date();
            if (calendar_->HandleAllocated()) {
                wm::SYSTEMTIME st;
                if (wm::SendMessage(calendar_->Handle(), wm::MCM_GETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st)))
                    rtl::TryEncodeDate(st.wYear, st.wMonth, st.wDay, date);
            }
            column->UpdateDataValues(rtl::DateToStr(date), rtl::Variant::FromDate(date), false);
            // The record shows the date: the editor takes the field's text again.
            const std::string text = column->Field() ? column->Field()->Text() : rtl::DateToStr(date);
            SetText(text);
            grid->EditText = text;
            SelectAll();
        }
    } else if (activeList_ == lookupList_) {
        Inplace_CloseUpLookup(column, true);
    } else if (calculator_ && activeList_ == calculator_.get()) {
        if (column->CanModify(true) && grid->CanEditModifyText()) {
            const rtl::Variant value = static_cast<IPopupCalculatorEh*>(calculator_.get())->GetValue();
            const rtl::TVarType type = rtl::VarType(value);
            if (type == rtl::varSmallint || type == rtl::varInteger || type == rtl::varSingle ||
                type == rtl::varDouble || type == rtl::varCurrency) {
                const std::string text = rtl::FloatToStr(value.AsDouble());
                SetText(text);
                grid->EditText = text;
                SelectAll();
            }
        }
    } else if (activeList_ == pickList_.get()) {
        if (haveChosen && grid->CanEditModifyText()) {
            SetText(chosen);
            grid->EditText = chosen;
            SelectAll();
        }
    }
}

// The lookup grid of a lookup column: the lookup dataset's rows, showing the column's lookup display fields (the
// result field by default), standing on the record's key.
void TDBGridInplaceEdit::Inplace_DropDownLookup(TColumnEh* Column) {
    TPopupDataGridEh* list = LookupList();
    db::TField* field = Column->Field();
    db::TDataSet* lookup = Column->UsedLookupDataSet();
    if (!field || !lookup) return;
    list->SetColor(Color());
    list->Font()->Assign(Font());
    list->SetKeyValue(rtl::Null());
    // The list is the column's data list, which already holds the drop-down box's options, columns and defaults.
    TColumnDropDownBoxEh* box = Column->DropDownBox();
    list->SetListUseMultiTitle(box->UseMultiTitle);
    list->SetSpecRow(Column->DropDownSpecRow());
    list->SetShowTitles(Column->DropDownShowTitles());
    list->SetReadOnly(!Column->CanModify(false));
    list->SetKeyField(field->LookupKeyFields);
    const std::string shown = Column->LookupDisplayFields();
    list->SetListField(shown.empty() ? field->LookupResultField : shown);
    list->SetListFieldIndex(0);
    lookupSource_->SetDataSet(lookup);
    list->SetListSource(lookupSource_.get());
    list->HandleNeeded();
    int rows = static_cast<int>(Column->DropDownRows);
    if (lookup->IsSequenced()) {
        const int count = lookup->RecordCount();
        if (count > 0 && count < rows) rows = count;
    }
    // The rows first: they decide whether the record bar shows, which a fitted width makes room for beside the
    // columns and the frame. The list keeps its rows at the new width (the height follows).
    list->SetListRowCount(rows);
    int width = Column->DropDownWidth() > 0 ? Column->DropDownWidth() : Width();
    if (Column->DropDownWidth() == -1) width = list->GetColumnsWidthToFit() + (list->Width() - list->ClientWidth());
    list->SetBounds(0, 0, std::max(width, Width()), list->Height());
    list->SetListAutoFitColWidths(Column->DropDownBox()->AutoFitColWidths);
    list->SetSizeGripVisible(Column->DropDownSizing());
    TCustomDBGridEh* grid = DBGrid();
    list->SetKeyValue(grid ? grid->EditKeyValue : rtl::Null());
    list->UserResized = false;
    listColumnsMoved_ = false;
}

// Closing keeps what the user did to the list: a size set with the grip, and the special-row texts in the order the
// moved columns give them. Accepting takes the chosen record's key (the grid writes it into the key fields when the
// record is updated) and shows its text; either way the drop-down lets go of the lookup dataset.
void TDBGridInplaceEdit::Inplace_CloseUpLookup(TColumnEh* Column, bool Accept) {
    TPopupDataGridEh* list = lookupList_;
    TCustomDBGridEh* grid = DBGrid();
    if (Column && list->UserResized) {
        Column->DropDownRows = static_cast<unsigned>(list->ListRowCount());
        Column->SetDropDownWidth(list->Width());
    }
    if (Column && listColumnsMoved_) {
        Column->DropDownSpecRow()->SetCellsText(list->SpecRow()->CellsText());
        // Columns of the drop-down box's own keep their new order themselves; columns made from the display fields
        // are made again at the next drop-down, so the fields take the order the special-row texts now have.
        if (list->Columns()->State() != csCustomized) Column->SetLookupDisplayFields(list->ListField());
    }
    listColumnsMoved_ = false;
    // The chosen row is read while the list still stands on the lookup dataset.
    const bool take = Accept && grid && Column && list->ListActive();
    const rtl::Variant key = take ? list->KeyValue() : rtl::Null();
    std::string text;
    if (take) Inplace_LookupListText(Column, text);
    list->SetListAutoFitColWidths(false);
    list->SetListSource(nullptr);
    lookupSource_->SetDataSet(nullptr);
    if (!take) return;
    db::TField* field = Column->Field();
    try {
        std::vector<db::TField*> keys;
        if (field && field->DataSet()) keys = field->DataSet()->GetFieldList(field->KeyFields);
        // Both checks leave the record in edit state and marked modified when they let the choice through.
        if (keys.empty() || !AllFieldsCanModify(keys) || !grid->CanEditModifyText() || !Column->CanModify(true)) return;
        grid->EditKeyValue = key;
        grid->EditText = text;
    } catch (...) {
        // The choice did not reach the record: the editor shows the record's value again, with its key, so the
        // text shown and the key the grid writes stay one.
        try {
            SetText(grid->GetEditText(grid->Col(), grid->Row()));
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    SetText(text);
    SelectAll();
}

// The special row's text when it stands for the list's key, else the shown field's of the key's record.
bool TDBGridInplaceEdit::Inplace_LookupListText(TColumnEh* Column, std::string& Text) {
    TPopupDataGridEh* list = lookupList_;
    if (!list || !Column || !list->ListActive()) return false;
    TSpecRowEh* spec = Column->DropDownSpecRow();
    if (spec->Visible() && spec->LocateKey(list->KeyValue())) {
        Text = spec->GetCellText(0);
        return true;
    }
    if (!list->LocateKey() || !list->ShownField()) return false;
    Text = list->ShownField()->DisplayText();
    return true;
}

void TDBGridInplaceEdit::ButtonDown(bool IsDownButton) {
    if (editStyle_ == esSpin) {
        TCustomDBGridEh* grid = DBGrid();
        if (!grid) return;
        const int index = grid->GetSelectedIndex();
        if (index < 0 || index >= grid->Columns()->Count()) return;
        TColumnEh* column = grid->Columns()->GetColumn(index);
        double step = IsDownButton ? -column->Increment : column->Increment;
        if (column->GetColumnType() != ctCommon) step = -step;
        Inplace_StepValue(step);
        return;
    }
    if (editStyle_ == esEllipsisButton || listVisible_) return;
    DropDown();
    // The release of this press must not close what it opened.
    noClickCloseUp_ = listVisible_;
}

void TDBGridInplaceEdit::ButtonUp() {
    if (TEditButtonControlEh* button = Button(); button && !listVisible_) button->SetAlwaysDown(false);
}

void TDBGridInplaceEdit::Inplace_StepValue(double Step) {
    TCustomDBGridEh* grid = DBGrid();
    if (!grid) return;
    const int index = grid->GetSelectedIndex();
    if (index < 0 || index >= grid->Columns()->Count()) return;
    TColumnEh* column = grid->Columns()->GetColumn(index);
    if (!column->CanModify(true)) return;
    const std::string typed = Text();
    if (typed != grid->GetEditText(grid->Col(), grid->Row())) {
        grid->SetEditText(grid->Col(), grid->Row(), typed);
        grid->UpdateData();
    }
    column->SetNextFieldValue(Step);
    if (db::TField* field = column->Field()) {
        SetText(field->Text());
        grid->EditText = field->Text();
    }
    SelectAll();
}

bool TDBGridInplaceEdit::Inplace_HandleListKey(TMessage& Message) {
    const bool calculator = calculator_ && activeList_ == calculator_.get();
    const bool hasList =
        editStyle_ == esPickListBox || editStyle_ == esCalendar || editStyle_ == esLookupGrid || calculator;
    if (!hasList) return false;
    if (Message.Msg != wm::WM_KEYDOWN && Message.Msg != wm::WM_SYSKEYDOWN && Message.Msg != wm::WM_CHAR) return false;
    // The open calculator takes Enter and the typed keys (it closes itself on Enter); Escape closes it unused.
    if (Inplace_CalculatorShows() && calculator_->HandleAllocated() && !(wm::GetKeyState(wm::VK_MENU) < 0)) {
        const unsigned code = static_cast<unsigned>(Message.WParam);
        if (code == 13 || (code >= 32 && code <= 126)) {
            Message.Result = wm::SendMessage(calculator_->Handle(), Message.Msg, Message.WParam, Message.LParam);
            return true;
        }
        if (code == 27) {
            if (Message.Msg == wm::WM_KEYDOWN) CloseUp(false);
            return true;
        }
    }
    const bool alt = wm::GetKeyState(wm::VK_MENU) < 0;
    const bool ctrl = wm::GetKeyState(wm::VK_CONTROL) < 0;
    const bool shift = wm::GetKeyState(wm::VK_SHIFT) < 0;
    const unsigned key = static_cast<unsigned>(Message.WParam);
    if (Message.Msg == wm::WM_KEYDOWN || Message.Msg == wm::WM_SYSKEYDOWN) {
        if ((key == wm::VK_RETURN || key == wm::VK_ESCAPE) && listVisible_ && !alt && !calculator) {
            CloseUp(key == wm::VK_RETURN);
            return true;
        }
        if (key == wm::VK_RETURN && ctrl && !alt && !shift && !listVisible_) {
            DropDown();
            return true;
        }
        if ((key == wm::VK_UP || key == wm::VK_DOWN) && alt) {
            if (listVisible_)
                CloseUp(true);
            else
                DropDown();
            return true;
        }
        if (listVisible_ && activeList_ && activeList_->HandleAllocated()) {
            bool forward =
                ((key == wm::VK_PRIOR || key == wm::VK_NEXT || key == wm::VK_UP || key == wm::VK_DOWN) && !shift) ||
                ((key == wm::VK_HOME || key == wm::VK_END) && ctrl);
            if (activeList_ == calendar_.get() && (key == wm::VK_LEFT || key == wm::VK_RIGHT)) forward = true;
            if (forward) {
                if (activeList_ == calendar_.get()) {
                    // The calendar moves its day: a day left, right, a week up or down, a month a page.
                    rtl::TDateTime date = calendar_->Date();
                    switch (key) {
                    case wm::VK_LEFT: date -= 1; break;
                    case wm::VK_RIGHT: date += 1; break;
                    case wm::VK_UP: date -= 7; break;
                    case wm::VK_DOWN: date += 7; break;
                    case wm::VK_PRIOR: date = Inplace_IncMonth(date, -1); break;
                    case wm::VK_NEXT: date = Inplace_IncMonth(date, 1); break;
                    default: break;
                    }
                    try {
                        calendar_->SetDate(date);
                    } catch (const rtl::EConvertError&) {
                    }
                } else {
                    wm::SendMessage(activeList_->Handle(), Message.Msg, Message.WParam, Message.LParam);
                    // The cell shows the row the list moved to; Escape gives the text of before back.
                    std::string item;
                    if (activeList_ == pickList_.get() && pickList_->ItemIndex() >= 0)
                        item = pickList_->Items()->Get(pickList_->ItemIndex());
                    else if (activeList_ != lookupList_ || !Inplace_LookupListText(Inplace_Column(), item))
                        return true;
                    if (item != Text()) SetText(item);
                }
                return true;
            }
        }
    } else if (key >= 32 && !listVisible_) {
        TCustomDBGridEh* grid = DBGrid();
        const int index = grid ? grid->GetSelectedIndex() : -1;
        if (grid && index >= 0 && index < grid->Columns()->Count() && grid->Columns()->GetColumn(index)->AutoDropDown())
            DropDown();
    }
    return false;
}

void TDBGridInplaceEdit::WndProc(TMessage& Message) {
    if (Inplace_HandleListKey(Message)) return;
    if (InplaceMRU_HandleKey(Message)) return;
    if (mruDroppedDown_ && MRUListMouseWheel(Message, mruListControl_.get())) return;
    // The wheel turns a dropped-down list first (its rows, the calendar's months); a turn the list does not use goes
    // on to the grid.
    if (listVisible_ && OfferMouseWheelEh(Message, activeList_)) return;
    switch (Message.Msg) {
    case wm::WM_KILLFOCUS: {
        // What the input method was composing in the cell stays in it; then the editor's input method is the
        // screen's default again.
        if (HandleAllocated()) wm::CompleteComposition(Handle());
        SetImeMode(vcl::imDontCare);
        SetImeName({});
        const wm::HWND to = reinterpret_cast<wm::HWND>(Message.WParam);
        if (listVisible_ && activeList_ &&
            !(activeList_->HandleAllocated() && to &&
              (to == activeList_->Handle() || wm::IsChild(activeList_->Handle(), to))))
            CloseUp(false);
        break;
    }
    case wm::WM_CANCELMODE:
        if (listVisible_) CloseUp(false);
        break;
    case CM_CANCELMODE: {
        // A press on another control of the window: what is dropped down closes unused, unless the press was on
        // the editor (its buttons) or inside the drop-down itself.
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        auto within = [sender](const TControl* Owner) {
            for (const TControl* c = sender; c; c = c->Parent())
                if (c == Owner) return true;
            return false;
        };
        if (!within(this)) {
            if (listVisible_ && !(activeList_ && within(activeList_))) CloseUp(false);
            if (mruDroppedDown_ && !(mruListControl_ && within(mruListControl_.get()))) MRUListCloseUp(false);
        }
        break;
    }
    case wm::WM_SETCURSOR:
        // Over the button strip the pointer is the arrow, not the text cursor.
        if (buttonsWidth_ > 0 && HandleAllocated()) {
            gdi::TPoint p;
            wm::GetCursorPos(&p);
            wm::ScreenToClient(Handle(), &p);
            if (gdi::PtInRect(Inplace_StripRect(), p)) {
                wm::SetCursor(wm::LoadCursor(nullptr, wm::IDC_ARROW));
                Message.Result = 1;
                return;
            }
        }
        break;
    default: break;
    }
    InplaceMRU_WatchMessage(Message);
    if (Message.Msg == wm::WM_SETFOCUS || Message.Msg == wm::WM_KILLFOCUS) Inplace_FocusChanged();
}

// The grid paints its selection in the colours of a focused grid while it or its editor has the focus: a focus that
// comes to the editor from another control, or leaves it for one, changes them.
void TDBGridInplaceEdit::Inplace_FocusChanged() {
    TCustomDBGridEh* grid = DBGrid();
    if (grid && grid->IsSelectionActive() != grid->SelectionActive()) grid->SelectionActiveChanged();
}

void TDBGridInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomDBGridEh* grid = DBGrid();
    if (!grid) {
        TInplaceEdit::KeyDown(Key, Shift);
        return;
    }
    if (Key == wm::VK_RETURN && Shift == TShiftState{ssCtrl} &&
        (editStyle_ == esEllipsisButton || editStyle_ == esDropDownButton)) {
        wm::MSG msg;
        wm::PeekMessage(&msg, Handle(), wm::WM_CHAR, wm::WM_CHAR, wm::PM_REMOVE);
        grid->EditButtonClick();
        Key = 0;
        return;
    }
    TColumnEh* column = Inplace_Column();
    if (column && Inplace_ListColumnKey(Key, Shift, column)) return;
    if ((Key == wm::VK_UP || Key == wm::VK_DOWN) && wordWrap_ && Shift.Empty()) {
        if (!grid->Options().Contains(dgAlwaysShowEditor)) return TCustomMaskEdit::KeyDown(Key, Shift);
        const int line = static_cast<int>(wm::SendMessage(Handle(), wm::EM_LINEFROMCHAR, SelStart(), 0));
        const int lines = static_cast<int>(wm::SendMessage(Handle(), wm::EM_GETLINECOUNT, 0, 0));
        const bool all = SelStart() == 0 && SelLength() == GetTextLen();
        if (!all && !((Key == wm::VK_UP && line == 0) || (Key == wm::VK_DOWN && line >= lines - 1)))
            return TCustomMaskEdit::KeyDown(Key, Shift);
    }
    TShortCut shortCut = Key;
    if (Shift.Contains(ssShift)) shortCut |= scShift;
    if (Shift.Contains(ssCtrl)) shortCut |= scCtrl;
    if (Shift.Contains(ssAlt)) shortCut |= scAlt;
    if ((Key == wm::VK_RETURN && grid->OptionsEh().Contains(dghEnterAsTab)) ||
        shortCut == DBGridEhSetValueFromPrevRecordKey) {
        grid->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // The search keys work in the editor as in the grid; the find dialog starts with the editor's selected text.
    const bool dialogKey = shortCut == DBGridEhFindDialogKey;
    if (shortCut == DBGridEhInplaceSearchKey && grid->OptionsEh().Contains(dghIncSearch)) {
        Key = 0;
        if (grid->InplaceSearching() && DBGridEhFindDialogKey == DBGridEhInplaceSearchKey) {
            grid->StopInplaceSearch();
            Inplace_OpenFindDialog(grid);
        } else {
            grid->StartInplaceSearch("", -1, inpsFromFirstEh);
        }
        return;
    }
    if (dialogKey && grid->OptionsEh().Contains(dghDialogFind)) {
        Key = 0;
        Inplace_OpenFindDialog(grid);
        return;
    }
    if (column && Inplace_ShortCutKey(Key, Shift, column)) {
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TDBGridInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
    TInplaceEdit::KeyUp(Key, Shift);
    // The open lookup list never has the focus: a sort the user marks there with Ctrl held is applied when Ctrl is
    // released, and the release comes here.
    if (Key == wm::VK_CONTROL && listVisible_ && lookupList_ && activeList_ == lookupList_ &&
        lookupList_->HandleAllocated())
        lookupList_->Perform(wm::WM_KEYUP, Key, 0);
}

void TDBGridInplaceEdit::Inplace_OpenFindDialog(TCustomDBGridEh* Grid) {
    if (ExcecuteDBGridEhFindDialogProc)
        ExcecuteDBGridEhFindDialogProc(Grid, SelText(), "", TColumnFieldsArrEh{}, Grid->IsFindDialogShowAsModal());
}

void TDBGridInplaceEdit::KeyPress(char32_t& Key) {
    if (Inplace_CompleteTyped(Key)) {
        Key = 0;
        return;
    }
    if (Key == U'\n' && !wordWrap_) {
        Key = 0;
        return;
    }
    TInplaceEdit::KeyPress(Key);
}

// Typing in a lookup or pick-list cell completes the text before the caret to the first list text that begins with
// it (the rest selected). A lookup or key-list column takes no other text: its value must be the key of one of its
// texts, so a character that starts none of them is refused, unless OnNotInList may accept the text later.
bool TDBGridInplaceEdit::Inplace_CompleteTyped(char32_t Key) {
    if (Key < 32 && Key != 8) return false;
    TCustomDBGridEh* grid = DBGrid();
    TColumnEh* column = Inplace_Column();
    if (!grid || !column || !HandleAllocated()) return false;
    const bool lookup = editStyle_ == esLookupGrid;
    const bool keyList = column->GetColumnType() == ctKeyPickList;
    if (lookup) {
        if (!grid->CanEditModifyText() || !grid->AllowedOperationUpdate() || !column->UsedLookupDataSet()) return false;
    } else if (!keyList && editStyle_ != esPickListBox) {
        return false;
    } else if (!grid->CanEditModifyText()) {
        return false;
    }
    if (Key == 8) return lookup || keyList;
    const std::string text = Text();
    const size_t caret = std::min(static_cast<size_t>(std::max(SelStart(), 0)), text.size());
    const std::string candidate = text.substr(0, caret) + rtl::Utf8Char(Key);
    const Inplace_ListMatch match =
        lookup ? Inplace_MatchLookup(column, candidate) : Inplace_MatchPickList(column, candidate, keyList);
    if (match.Taken) Inplace_TakeListMatch(match, Inplace_CaretAfter(match.Text, candidate));
    return match.Taken || lookup || keyList;
}

TDBGridInplaceEdit::Inplace_ListMatch TDBGridInplaceEdit::Inplace_MatchLookup(TColumnEh* Column,
                                                                              const std::string& Candidate) {
    Inplace_ListMatch match;
    db::TField* field = Column->Field();
    db::TDataSet* lookup = Column->UsedLookupDataSet();
    if (!field || !lookup) return match;
    if (lookup->Locate(field->LookupResultField, rtl::Variant(Candidate), db::loCaseInsensitive | db::loPartialKey)) {
        match.Taken = match.Found = true;
        match.Text = lookup->FieldByName(field->LookupResultField)->Text();
        match.Key = lookup->FieldValues(field->LookupKeyFields);
    } else if (Column->OnNotInList) {
        match.Taken = true;
        match.Text = Candidate;
        match.Key = rtl::Null();
    }
    return match;
}

TDBGridInplaceEdit::Inplace_ListMatch
TDBGridInplaceEdit::Inplace_MatchPickList(TColumnEh* Column, const std::string& Candidate, bool KeyList) {
    Inplace_ListMatch match;
    rtl::TStringList* lines = Column->PickList();
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = lines->Get(i);
        // Case is ignored in every script, as the in-place search ignores it: "é" completes to "Élan".
        if (!rtl::StartsWithFolded(line, Candidate)) continue;
        match.Taken = match.Found = true;
        match.Text = line;
        match.PickIndex = i;
        return match;
    }
    if (KeyList && Column->OnNotInList) {
        match.Taken = true;
        match.Text = Candidate;
        match.Key = rtl::Null();
    }
    return match;
}

void TDBGridInplaceEdit::Inplace_TakeListMatch(const Inplace_ListMatch& Match, size_t CaretAt) {
    TCustomDBGridEh* grid = DBGrid();
    if (!grid) return;
    const bool lookup = editStyle_ == esLookupGrid;
    grid->DataLink()->Edit();
    const bool editing = grid->DataLink()->Editing();
    if (editing) grid->DataLink()->Modified();
    // A lookup text stands for a key of the record: without an editing record there is nowhere to put it.
    if (lookup && !editing) return;
    SetText(Match.Text);
    const size_t caret = std::min(CaretAt, Match.Text.size());
    SetSelStart(static_cast<int>(caret));
    SetSelLength(Match.Found ? static_cast<int>(Match.Text.size() - caret) : 0);
    grid->EditText = Match.Text;
    if (lookup || !Match.Found) grid->EditKeyValue = Match.Key;
    if (lookup) {
        if (lookupList_ && listVisible_ && activeList_ == lookupList_) lookupList_->SetKeyValue(Match.Key);
    } else if (pickList_) {
        pickList_->SetItemIndex(Match.PickIndex < pickList_->Items()->Count() ? Match.PickIndex : -1);
    }
}

// A paste into a cell whose text stands for a key makes the text before and after the selection, with the pasted
// text between them, and takes it as typed: completed to a list text, or refused.
void TDBGridInplaceEdit::WMPaste(TMessage& Message) {
    TCustomDBGridEh* grid = DBGrid();
    TColumnEh* column = Inplace_Column();
    if (!grid || !column) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    if (!grid->AllowedOperationUpdate() || !column->CanModify(false)) return;
    const bool lookup = editStyle_ == esLookupGrid;
    const bool keyList = column->GetColumnType() == ctKeyPickList;
    if (!lookup && !keyList) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    if (!Clipboard()->HasFormat(wm::CF_TEXT)) return;
    if (keyList && !grid->CanEditModifyText()) return;
    const std::string pasted = Clipboard()->AsText();
    const std::string text = Text();
    const size_t from = std::min(static_cast<size_t>(std::max(SelStart(), 0)), text.size());
    const size_t to = std::min(from + static_cast<size_t>(std::max(SelLength(), 0)), text.size());
    const std::string before = text.substr(0, from) + pasted;
    const std::string candidate = before + text.substr(to);
    const Inplace_ListMatch match =
        lookup ? Inplace_MatchLookup(column, candidate) : Inplace_MatchPickList(column, candidate, keyList);
    if (match.Taken)
        Inplace_TakeListMatch(match, match.Found ? Inplace_CaretAfter(match.Text, candidate) : before.size());
}

void TDBGridInplaceEdit::DblClick() {
    TCustomDBGridEh* grid = DBGrid();
    if (grid) {
        const int index = grid->GetSelectedIndex();
        if (index >= 0 && index < grid->Columns()->Count() && grid->Columns()->GetColumn(index)->DblClickNextVal()) {
            Inplace_StepValue(wm::GetKeyState(wm::VK_SHIFT) < 0 ? -1 : 1);
            return;
        }
    }
    TInplaceEdit::DblClick();
}
