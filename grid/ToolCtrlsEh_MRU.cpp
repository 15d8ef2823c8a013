// The recent-text list of the library's edits (TMRUListEh: adding, trimming to Limit, filtering by the typed text)
// and the list box it drops down in (TMRUListboxEh: a popup list box that carries its own vertical scroll bar, so
// the bar can leave room for the size grip). When and where the list drops is the owning edit's business
// (DBCtrlsEh_MRU.cpp, DBGridEh_InplaceMRU.cpp).
#include "grid/DBGridEhInplace.h"
#include "grid/ToolCtrlsEh.h"

#include "platform/vcl/Mask.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// One character of a UTF-8 text in the case the list compares in: the letters of the Latin, Greek and Cyrillic
// alphabets in lower case, everything else as it is. A malformed byte stands for itself.
char32_t MRU_FoldChar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // 0xD7, the multiplication sign, sits among the capitals but has no small form, so it is left
    // out.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    // Here the capitals are the odd codes: 0x139 becomes 0x13A. 0x138 falls between the two ranges
    // and stays as it is.
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // The small letters of this block lie 80 higher, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Decodes at most MaxChars characters, counted as code points and not as bytes, so that texts can
// be compared letter by letter after folding. The bytes C3 A9, for example, give 3 from the lead
// byte, then (3 << 6) | 0x29 = 0xE9.
std::u32string MRU_Chars(std::string_view Text, size_t MaxChars, bool Fold) {
    std::u32string out;
    size_t i = 0;
    while (i < Text.size() && out.size() < MaxChars) {
        const auto b = static_cast<unsigned char>(Text[i]);
        char32_t c = b;
        size_t len = 1;
        if (b >= 0xF0 && b < 0xF8) {
            c = b & 0x07;
            len = 4;
        } else if (b >= 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if (b >= 0xC0) {
            c = b & 0x1F;
            len = 2;
        }
        if (len > 1) {
            // The length is tested first, so a sequence cut off at the end of Text is not read
            // past it.
            bool ok = i + len <= Text.size();
            for (size_t k = 1; ok && k < len; ++k) {
                const auto t = static_cast<unsigned char>(Text[i + k]);
                ok = (t & 0xC0) == 0x80;
                c = (c << 6) | (t & 0x3F);
            }
            // A broken sequence gives up only its lead byte; the bytes after it are decoded
            // afresh, and the loop still moves on by one.
            if (!ok) {
                c = b;
                len = 1;
            }
        }
        out.push_back(Fold ? MRU_FoldChar(c) : c);
        i += len;
    }
    return out;
}

// Whether the first characters of Item, as many as Prefix has, are Prefix (ignoring letter case unless
// CaseSensitive). An item shorter than the prefix never matches.
bool MRU_StartsWith(std::string_view Item, std::string_view Prefix, bool CaseSensitive) {
    // substr stops at the end of a short Item, which then compares unequal. An empty Prefix
    // matches every item.
    if (CaseSensitive) return Item.substr(0, Prefix.size()) == Prefix;
    // A text never has more characters than bytes, so the byte count is a limit that cuts nothing
    // off.
    const std::u32string prefix = MRU_Chars(Prefix, Prefix.size(), true);
    return MRU_Chars(Item, prefix.size(), true) == prefix;
}

bool MRU_SameText(std::string_view A, std::string_view B, bool CaseSensitive) {
    if (CaseSensitive) return A == B;
    return MRU_Chars(A, A.size(), true) == MRU_Chars(B, B.size(), true);
}

} // namespace

// ---- TMRUListEh -----------------------------------------------------------------------------------------------------

TMRUListEh::TMRUListEh(TPersistent* AOwner) : owner_(AOwner), items_(std::make_unique<rtl::TStringList>()) {}

void TMRUListEh::DescribeClass(TClassBuilder& p) {
    p.Prop("AutoAdd", &TMRUListEh::AutoAdd, &TMRUListEh::SetAutoAdd).Default(true);
    p.Prop("Active", &TMRUListEh::Active, &TMRUListEh::SetActive).Default(false);
    p.Prop("CaseSensitive", &TMRUListEh::CaseSensitive, &TMRUListEh::SetCaseSensitive).Default(false);
    p.Prop("Items", &TMRUListEh::Items, &TMRUListEh::SetItems);
    p.Prop("Limit", &TMRUListEh::Limit, &TMRUListEh::SetLimit).Default(100);
    p.Prop("Rows", &TMRUListEh::Rows, &TMRUListEh::SetRows).Default(7);
}

void TMRUListEh::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TMRUListEh*>(Source)) {
        // The setter is used so that OnActiveChanged fires if the state changes.
        SetActive(source->active_);
        SetItems(source->items_.get());
        // Comes after the items, so that a changed limit trims the new texts and not the ones just
        // replaced.
        SetLimit(source->limit_);
        rows_ = source->rows_;
        caseSensitive_ = source->caseSensitive_;
        return;
    }
    TPersistent::Assign(Source);
}

// Copies the texts into the list's own object, which stays the same one; null or that object
// itself changes nothing. The count is not held to Limit here, only when a new text is added or
// the limit changes.
void TMRUListEh::SetItems(rtl::TStrings* Value) {
    if (Value && Value != items_.get()) items_->Assign(*Value);
}

// Keeps the texts in order of use, the oldest at index 0 and the latest at the end. With Limit 3
// and a, b, c, adding b gives a, c, b; adding d then drops a and leaves c, b, d. Blank texts are
// ignored.
void TMRUListEh::Add(const std::string& Text) {
    if (rtl::Trim(Text).empty()) return;
    for (int i = 0; i < items_->Count(); ++i) {
        if (MRU_SameText(items_->Get(i), Text, caseSensitive_)) {
            // The stored spelling wins: if case is ignored and "ABC" is in the list, adding "abc"
            // only moves "ABC" to the end.
            items_->Move(i, items_->Count() - 1);
            return;
        }
    }
    items_->Add(Text);
    UpdateLimit();
}

bool TMRUListEh::ItemMatches(const std::string& Item, const std::string& Mask) const {
    return MRU_StartsWith(Item, Mask, caseSensitive_);
}

bool TMRUListEh::FilterItemsTo(rtl::TStrings& Target, const std::string& Mask) {
    return FilterItemsTo(Target, [this, &Mask](const std::string& Item) {
        bool accept = ItemMatches(Item, Mask);
        // The handler is called for every item tested, matching or not, with the prefix verdict in
        // accept; what accept holds afterwards decides.
        if (OnFilterItem) OnFilterItem(this, accept);
        return accept;
    });
}

// Refills Target from scratch. False means that a waiting key press broke off the run, and Target
// then holds only part of the matches.
bool TMRUListEh::FilterItemsTo(rtl::TStrings& Target, const std::function<bool(const std::string& Item)>& ItemFilter) {
    Target.BeginUpdate();
    // Ends the update on every way out, including the early return and an exception thrown by
    // ItemFilter.
    struct EndUpdate {
        rtl::TStrings& target;
        ~EndUpdate() { target.EndUpdate(); }
    } endUpdate{Target};
    Target.Clear();
    for (int i = 0; i < items_->Count(); ++i) {
        const std::string item = items_->Get(i);
        if (ItemFilter(item)) Target.Add(item);
        // The queue is looked at after items 0, 100, 200 and so on, which keeps typing fluent with
        // a long list. PM_NOREMOVE leaves the key in the queue for its normal handling.
        if (i % 100 == 0 && CancelIfKeyInQueue) {
            wm::MSG msg;
            if (wm::PeekMessage(&msg, nullptr, wm::WM_KEYDOWN, wm::WM_KEYDOWN, wm::PM_NOREMOVE)) return false;
        }
    }
    return true;
}

// Deletes from the front, where the oldest texts are. The test for more than 0 items ends the loop
// when the limit is negative.
void TMRUListEh::UpdateLimit() {
    while (items_->Count() > 0 && items_->Count() > limit_) items_->Delete(0);
}

void TMRUListEh::SetLimit(int Value) {
    if (Value == limit_) return;
    limit_ = Value;
    UpdateLimit();
}

void TMRUListEh::SetActive(bool Value) {
    if (Value == active_) return;
    active_ = Value;
    if (OnActiveChanged) OnActiveChanged(this);
}

// The list object opens no window itself: it passes the request to the handler its owner has set,
// and without one nothing happens. CloseUp works the same way.
void TMRUListEh::DropDown() {
    if (OnSetDropDown) OnSetDropDown(this);
}

void TMRUListEh::CloseUp(bool Accept) {
    if (OnSetCloseUp) OnSetCloseUp(this, Accept);
}

// ---- TMRUListboxEh --------------------------------------------------------------------------------------------------

TMRUListboxEh::TMRUListboxEh(TComponent* AOwner) : TPopupListboxEh(AOwner) {
    scrollBar_ = new TScrollBar(this);
    scrollBar_->SetKind(sbVertical);
    scrollBar_->SetControlStyle(scrollBar_->ControlStyle() + TControlStyle{csReplicatable});
    scrollBar_->SetTabStop(false);
    scrollBar_->SetVisible(false);
    // The height of 10 is only a start value; UpdateScrollBarPos sets the real one.
    scrollBar_->SetBounds(0, 0, gdi::GetSystemMetrics(gdi::SM_CXVSCROLL), 10);
    scrollBar_->SetParent(this);
    // The bar's own handler must be saved before it is replaced, because
    // MRUListbox_ScrollBarWndProc passes every message on to it.
    scrollBarWndProc_ = scrollBar_->WindowProc;
    scrollBar_->WindowProc = [this](TMessage& Message) { MRUListbox_ScrollBarWndProc(Message); };
}

// Edit becomes both owner and parent of the list. The list is hidden before it gets its parent, so
// it does not show up until it is dropped down.
TMRUListboxEh* TMRUListboxEh::CreateForEdit(TWinControl* Edit, const TMouseEvent& OnMouseUp) {
    auto* list = new TMRUListboxEh(Edit);
    list->SetVisible(false);
    list->SetCtl3D(false);
    list->SetParentCtl3D(false);
    // The user sees the texts in sorted order, while TMRUListEh keeps them in order of use.
    list->SetSorted(true);
    list->SetParent(Edit);
    list->OnMouseUp = OnMouseUp;
    return list;
}

TMRUListboxEh::~TMRUListboxEh() {
    // The replacement handler captures this list, so it is taken off before the list's members are
    // gone.
    if (scrollBar_) scrollBar_->WindowProc = scrollBarWndProc_;
}

void TMRUListboxEh::CreateParams(TCreateParams& Params) {
    TPopupListboxEh::CreateParams(Params);
    // The window's own scroll bars are switched off after the base class has set its styles;
    // scrollBar_ takes their place inside the client area.
    Params.Style &= ~(wm::WS_VSCROLL | wm::WS_HSCROLL);
}

// Counts whole rows only: a client height of 100 with items of 16 gives 6. The minimum of 1
// prevents a division by zero.
int TMRUListboxEh::VisibleRows() {
    const int item = std::max(1, ItemHeight());
    return ClientHeight() / item;
}

// At the right edge over the client height, stopping short of a grip shown in a right corner.
void TMRUListboxEh::UpdateScrollBarPos() {
    if (!HandleAllocated()) return;
    // SetBounds sends the bar WM_WINDOWPOSCHANGED, and without the lock its handler would call
    // this method again.
    scrollBarLock_ = true;
    const int width = scrollBar_->Width();
    int top = 0, bottom = ClientHeight();
    if (TSizeGripEh* grip = SizeGrip(); grip && grip->GetVisible()) {
        // Only a grip on the right shares the bar's edge. With a client height of 120 and a grip
        // of 17, the bar is 103 high.
        if (grip->Position() == sgpBottomRight) bottom -= grip->Height();
        if (grip->Position() == sgpTopRight) top += grip->Height();
    }
    scrollBar_->SetBounds(ClientWidth() - width, top, width, std::max(0, bottom - top));
    scrollBarLock_ = false;
}

void TMRUListboxEh::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    scrollBar_->SetCtl3D(false);
    UpdateScrollBarPos();
    const int count = Items()->Count();
    const int rows = VisibleRows();
    // Taken only after UpdateScrollBarPos, which clears the lock on its way out.
    scrollBarLock_ = true;
    if (count > 0 && count > rows) {
        // The old page size is removed first, as it may be too large for the new range. 20 texts
        // in 7 rows give the range 0 to 19 with page 7, so the last position is 13, the top row
        // that shows the final 7 texts.
        scrollBar_->SetPageSize(0);
        scrollBar_->SetParams(std::clamp(TopIndex(), 0, count - 1), 0, count - 1);
        scrollBar_->SetPageSize(std::max(1, rows));
        scrollBar_->SetLargeChange(std::max(1, rows));
        scrollBar_->SetVisible(true);
        // A grip in a right corner is a square that closes the bar's end; on the left it stays a triangle.
        SizeGrip()->SetTriangleWindow(SizeGrip()->Position() == sgpTopLeft || SizeGrip()->Position() == sgpBottomLeft);
    } else {
        scrollBar_->SetVisible(false);
        SizeGrip()->SetTriangleWindow(true);
    }
    scrollBarLock_ = false;
}

void TMRUListboxEh::MRUListbox_ScrollBarWndProc(TMessage& Message) {
    // The bar handles the message first, so that Position is already the new one when the list
    // follows it.
    scrollBarWndProc_(Message);
    if (Message.Msg == wm::WM_WINDOWPOSCHANGED && !scrollBarLock_) {
        // Someone else moved the bar: it goes back to the list's edge.
        UpdateScrollBarPos();
        UpdateScrollBar();
        return;
    }
    if (Message.Msg == CN_VSCROLL && !scrollBarLock_) {
        // The list follows the bar; the bar then takes the top row the list could show.
        SetTopIndex(scrollBar_->Position());
        UpdateScrollBar();
    }
}

void TMRUListboxEh::WndProc(TMessage& Message) {
    // The base class goes first, because UpdateScrollBar reads the count, top row and size that
    // the message leaves behind.
    TPopupListboxEh::WndProc(Message);
    switch (Message.Msg) {
    case wm::WM_SIZE:
    case wm::WM_MOUSEWHEEL:
    case wm::WM_KEYDOWN:
    case wm::WM_VSCROLL:
    case wm::LB_ADDSTRING:
    case wm::LB_INSERTSTRING:
    case wm::LB_DELETESTRING:
    case wm::LB_RESETCONTENT:
    case wm::LB_SETTOPINDEX:
    case wm::LB_SETCURSEL:
    case CM_SETSIZEGRIPCHANGEPOSITION: UpdateScrollBar(); break;
    default: break;
    }
}

// Lets the edit keep the focus while its keys work the list. None means that the key is not for
// the list and the caller goes on with it.
TMRUListKeyEh MRUListKeyAction(TMessage& Message, TWinControl* ListControl, wm::HWND Edit) {
    const unsigned msg = Message.Msg;
    const unsigned code = static_cast<unsigned>(Message.WParam);
    if (msg == wm::WM_KEYDOWN || msg == wm::WM_SYSKEYDOWN) {
        const bool alt = wm::GetKeyState(wm::VK_MENU) < 0;
        const bool ctrl = wm::GetKeyState(wm::VK_CONTROL) < 0;
        // Home and End move the list only with Ctrl, so on their own they still move the caret in
        // the text. Arrow and page keys count only without Alt.
        const bool move =
            ((code == wm::VK_PRIOR || code == wm::VK_NEXT || code == wm::VK_UP || code == wm::VK_DOWN) && !alt) ||
            ((code == wm::VK_HOME || code == wm::VK_END) && ctrl);
        if (move) {
            Message.Result = wm::SendMessage(ListControl->Handle(), msg, Message.WParam, Message.LParam);
            return TMRUListKeyEh::Moved;
        }
        if (code == wm::VK_RETURN || code == wm::VK_ESCAPE) {
            wm::MSG next;
            // Takes out the WM_CHAR already posted for this key, so that Enter or Escape is not
            // acted on a second time as a character.
            wm::PeekMessage(&next, Edit, wm::WM_CHAR, wm::WM_CHAR, wm::PM_REMOVE);
            return code == wm::VK_RETURN ? TMRUListKeyEh::Accept : TMRUListKeyEh::Cancel;
        }
        return TMRUListKeyEh::None;
    }
    if (msg == wm::WM_CHAR && (code == 13 || code == 27))
        return code == 13 ? TMRUListKeyEh::Accept : TMRUListKeyEh::Cancel;
    return TMRUListKeyEh::None;
}

// Returns whether Control used the wheel. A control that is missing or hidden is not asked, and
// Message.Result then stays as it was.
bool OfferMouseWheelEh(TMessage& Message, TWinControl* Control) {
    if (Message.Msg != CM_MOUSEWHEEL || !Control || !Control->HandleAllocated() ||
        !wm::IsWindowVisible(Control->Handle()))
        return false;
    Message.Result = wm::SendMessage(Control->Handle(), wm::WM_MOUSEWHEEL, Message.WParam, Message.LParam);
    return Message.Result != 0;
}

bool MRUListMouseWheel(TMessage& Message, TWinControl* ListControl) {
    return OfferMouseWheelEh(Message, ListControl);
}

void HideMRUListEh(TWinControl* List, TWinControl* Edit) {
    // Ends a mouse drag still under way, such as one on the grip or the scroll bar, before its
    // window disappears.
    if (wm::HWND captured = wm::GetCapture()) wm::SendMessage(captured, wm::WM_CANCELMODE, 0, 0);
    // Must be read before hiding, which can move the focus. Edit gets the focus only if the list
    // had it, so no other control loses it.
    const bool listHadFocus = List && List->HandleAllocated() && wm::GetFocus() == List->Handle();
    if (List) {
        if (List->HandleAllocated())
            wm::SetWindowPos(List->Handle(), nullptr, 0, 0, 0, 0,
                             wm::SWP_HIDEWINDOW | wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOZORDER |
                                 wm::SWP_NOACTIVATE);
        List->SetVisible(false);
    }
    if (listHadFocus && Edit->HandleAllocated()) wm::SetFocus(Edit->Handle());
}

// Serves both to open the list and to refresh it while it is open, as DroppedDown tells. Returns
// true if the list is showing; without Accept the edit's text is the filter.
bool DropDownMRUListEh(TMRUListEh& Mru, TMRUListboxEh& List, TCustomMaskEdit& Edit, bool DroppedDown,
                       const std::function<bool(const std::string& Item)>& Accept, const std::function<void()>& CloseUp,
                       const TNotifyEvent& OnGripResized) {
    // Saved because the sizing below can touch the flag: an open list gets it back, a newly opened
    // one starts with false.
    const bool resized = List.SizeGripResized;
    List.HandleNeeded();
    const bool complete =
        Accept ? Mru.FilterItemsTo(*List.Items(), Accept) : Mru.FilterItemsTo(*List.Items(), Edit.EditText());
    // A key is waiting and the list is only partly filled, so it is not shown.
    if (!complete) {
        CloseUp();
        return false;
    }
    const int count = List.Items()->Count();
    if (count == 0) {
        if (DroppedDown) CloseUp();
        return false;
    }
    // Under the text rectangle, in screen coordinates.
    gdi::TRect textRect{0, 0, Edit.ClientWidth(), Edit.ClientHeight()};
    wm::SendMessage(Edit.Handle(), wm::EM_GETRECT, 0, reinterpret_cast<wm::LPARAM>(&textRect));
    const gdi::TPoint topLeft = Edit.ClientToScreen({textRect.Left, textRect.Top});
    const gdi::TRect screenRect{topLeft.X, topLeft.Y, topLeft.X + textRect.Width(), topLeft.Y + textRect.Height()};
    if (!DroppedDown) {
        List.SetColor(Edit.Color());
        List.SetFont(Edit.Font());
        List.SetItemIndex(-1);
        // The grip lets the user size the list; the list of texts keeps the size for its next drop-down.
        List.SizeGrip()->SetVisible(true);
        List.SizeGrip()->OnParentResized = OnGripResized;
    }
    // 3 matches with Rows 7 give 3 rows, 20 matches give 7.
    List.SetRowCount(std::min(count, Mru.Rows()));
    if (!DroppedDown) {
        // A width the user gave the list by resizing it is kept when it is wider than the text.
        const int width = Mru.Width > textRect.Width() ? Mru.Width : textRect.Width();
        List.SetBounds(List.Left(), List.Top(), width, List.Height());
    }
    // Needs the final width and height, so it follows the row count and the bounds.
    const gdi::TPoint p = AlignDropDownWindowRect(screenRect, &List, daLeft);
    wm::SetWindowPos(List.Handle(), wm::HWND_TOP, p.X, p.Y, List.Width(), List.Height(),
                     wm::SWP_NOACTIVATE | wm::SWP_SHOWWINDOW);
    List.SetVisible(true);
    List.UpdateScrollBar();
    if (DroppedDown) {
        List.SizeGripResized = resized;
    } else {
        Mru.DroppedDown = true;
        List.SizeGripResized = false;
    }
    return true;
}
