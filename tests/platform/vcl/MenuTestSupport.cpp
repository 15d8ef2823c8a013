// The menu tests' host window and input script (MenuTestSupport.h).
#include "MenuTestSupport.h"

#include "platform/vcl/MenusPrivate.h"

#include <algorithm>

namespace ctltest {

// Gives menu tests a host window, input that can arrive while a menu runs its own loop, and
// helpers that locate and picture menu items. SetMenu, CreateWnd and Notification together keep
// the menu tied to the form's current window and the form's pointer from outliving the menu, while
// WndProc decides which messages the menu sees before or after the form. A test queues input
// directly or gives steps to LoopScript, which runs one each time the loop goes idle. The point
// helpers turn the menu layout into screen positions for the mouse functions.
TMenuForm::TMenuForm(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + csAcceptsControls);
    SetVisible(false);
    SetColor(gdi::clBtnFace);
    SetBounds(100, 100, 300, 200);
}

void TMenuForm::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Caption", "Color", "Font", "Visible"});
    p.Prop("Menu", &TMenuForm::Menu, &TMenuForm::SetMenu);
    VCL_METHODS(p, TMenuForm, ItemClick);
}

void TMenuForm::SetMenu(TMainMenu* Value) {
    if (menu_ == Value) return;
    if (menu_) menu_->SetWindowHandle(nullptr);
    menu_ = Value;
    if (menu_) {
        // Asks to be told when the menu is destroyed, which is what lets Notification clear menu_.
        menu_->FreeNotification(this);
        // Asking for Handle() would create the window, so an unallocated one is left alone and
        // CreateWnd passes the handle on later. Menu and window may thus come in either order.
        if (HandleAllocated()) menu_->SetWindowHandle(Handle());
    }
}

void TMenuForm::ItemClick(TObject* Sender) {
    Log().push_back("click " + static_cast<TComponent*>(Sender)->Name());
}

void TMenuForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (int i = 0; i < ComponentCount(); ++i)
        if (!Components(i)->HasParent()) Proc(Components(i));
    TCustomControl::GetChildren(Proc, Root);
}

void TMenuForm::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style &= ~wm::WS_CHILD;
    Params.Style |= wm::WS_OVERLAPPEDWINDOW;
    Params.WndParent = nullptr;
}

void TMenuForm::CreateWnd() {
    TCustomControl::CreateWnd();
    // This also covers a window that is created anew, whose handle differs from the one the menu
    // was given.
    if (menu_) menu_->SetWindowHandle(Handle());
}

void TMenuForm::WndProc(TMessage& Message) {
    if (menu_) {
        if (Message.Msg == wm::WM_SYSCOMMAND && menu_->HandleWindowMessage(Message)) return;
        // A key the menu takes as a shortcut returns here, so it leaves no "key" entry. One it
        // refuses is logged below: Ctrl with key code 65 gives "key 65+ctrl".
        if ((Message.Msg == wm::WM_KEYDOWN || Message.Msg == wm::WM_SYSKEYDOWN) && menu_->IsShortCut(Message)) return;
    }
    if (Message.Msg == wm::WM_KEYDOWN)
        Log().push_back("key " + std::to_string(Message.WParam) + (wm::GetKeyState(wm::VK_CONTROL) < 0 ? "+ctrl" : ""));
    TCustomControl::WndProc(Message);
    // The menu draws after the base class, whose frame painting could otherwise cover the bar.
    // menu_ is tested again because handling the message may have cleared it.
    if (menu_ && Message.Msg == wm::WM_NCPAINT) menu_->HandleWindowMessage(Message);
}

void TMenuForm::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == menu_) menu_ = nullptr;
}

// ---- the script -----------------------------------------------------------------------------------------------------

LoopScript::LoopScript(wm::testing::HeadlessApp& app) : app_(app) {
    app_.backend().SetIdleHandler([this] {
        if (next_ >= steps_.size()) return false;
        // The index moves on before the step runs. A step that opens a menu enters a nested loop,
        // whose idle calls then continue with the next step instead of repeating this one.
        steps_[next_++]();
        return true;
    });
}

LoopScript::~LoopScript() {
    // The handler captures this, so it must not stay installed once the script is gone.
    app_.backend().SetIdleHandler(nullptr);
}

LoopScript& LoopScript::then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

void QueueKey(wm::BYTE vk) {
    wm::KeyInput(vk, true);
    wm::KeyInput(vk, false);
}

void QueueChord(std::initializer_list<wm::BYTE> keys) {
    for (wm::BYTE k : keys) wm::KeyInput(k, true);
    // Keys are released in reverse order, as fingers do it: Ctrl and A give Ctrl down, A down, A
    // up, Ctrl up.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) wm::KeyInput(*it, false);
}

void QueueMove(TPoint screen) {
    wm::MouseInput(wm::MouseAction::Move, screen);
}

void QueueClick(TPoint screen, bool right) {
    QueueMove(screen);
    wm::MouseInput(right ? wm::MouseAction::RightDown : wm::MouseAction::LeftDown, screen);
    wm::MouseInput(right ? wm::MouseAction::RightUp : wm::MouseAction::LeftUp, screen);
}

TPoint BarItemPoint(TMainMenu* menu, TMenuItem* item) {
    TRect bar, window;
    wm::GetMenuBarRect(menu->WindowHandle(), &bar);
    wm::GetWindowRect(menu->WindowHandle(), &window);
    // Slots are relative to the window, so its corner is added to the slot's middle: a slot from 4
    // to 44 in a window at 100 gives x = 124.
    for (const detail::MenuSlot& s : detail::LayoutBar(menu->Items(), bar))
        if (s.Item == item)
            return {window.Left + (s.Rect.Left + s.Rect.Right) / 2, window.Top + (s.Rect.Top + s.Rect.Bottom) / 2};
    // ADD_FAILURE records the failure without ending the test, so the caller goes on with a
    // default point.
    ADD_FAILURE() << item->Name() << " is not on the bar";
    return {};
}

std::vector<HWND> DropDownWindows() {
    std::vector<HWND> out;
    // Each search resumes behind the window found last, so the list first runs from the top of the
    // stacking order down; hidden windows are left out.
    for (HWND h = wm::FindWindow("MenuDropDown", nullptr); h; h = wm::FindWindowEx(nullptr, h, "MenuDropDown", nullptr))
        if (wm::IsWindowVisible(h)) out.push_back(h);
    // Newer drop-down menus stand above older ones: the outermost is the lowest.
    std::reverse(out.begin(), out.end());
    return out;
}

TPoint RowPoint(HWND dropDown, TMenuItem* item) {
    TRect window;
    wm::GetWindowRect(dropDown, &window);
    for (const detail::MenuSlot& s : detail::LayoutPopup(item->Parent()).Slots)
        if (s.Item == item)
            return {window.Left + (s.Rect.Left + s.Rect.Right) / 2, window.Top + (s.Rect.Top + s.Rect.Bottom) / 2};
    ADD_FAILURE() << item->Name() << " has no row";
    return {};
}

MenuGuard::MenuGuard(unsigned ms)
    : timer_(wm::SetTimer(nullptr, 0, ms, [](HWND, UINT, wm::UINT_PTR id, wm::DWORD) {
          // The timer would repeat, so it is stopped first and the failure is reported once. The
          // callback needs a running message loop, which a menu that is still open provides.
          wm::KillTimer(nullptr, id);
          ADD_FAILURE() << "a menu still ran: given up";
          wm::ReleaseCapture();
      })) {}

MenuGuard::~MenuGuard() {
    wm::KillTimer(nullptr, timer_);
}

gdi::Bitmap ScreenPicture(wm::testing::HeadlessApp& app, const std::vector<HWND>& windows, const TRect& area) {
    gdi::Bitmap out(area.Width(), area.Height(), 32);
    out.Fill(0xFFFFFF);
    // Later windows cover earlier ones, so the list must run from lowest to topmost, the order
    // DropDownWindows returns.
    for (HWND h : windows) {
        const gdi::Bitmap* s = app.surface(h);
        if (!s) continue;
        TRect r;
        wm::GetWindowRect(h, &r);
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) {
                // Window pixels become positions within area: a window at 100 seen in an area
                // starting at 90 begins at x = 10. Pixels outside the area are dropped by the test
                // below.
                const int px = r.Left + x - area.Left, py = r.Top + y - area.Top;
                if (px >= 0 && py >= 0 && px < out.Width() && py < out.Height())
                    out.SetPixel(px, py, s->GetPixel(x, y));
            }
    }
    return out;
}

gdi::Bitmap Enlarged(const gdi::Bitmap& from, int scale) {
    gdi::Bitmap big(from.Width() * scale, from.Height() * scale, 32);
    // Integer division repeats each source pixel without blending: at scale 3, columns 0 to 2 all
    // read source column 0.
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, from.GetPixel(x / scale, y / scale));
    return big;
}

TObjectPtr<TImageList> SquareGlyphs(int size, const std::vector<gdi::TColor>& colours) {
    TObjectPtr<TImageList> list(New<TImageList>(nullptr));
    // The size is set before adding, since the image width decides how the strip is cut into
    // single glyphs.
    list->SetWidth(size);
    list->SetHeight(size);
    TBitmap strip(size * static_cast<int>(colours.size()), size);
    strip.Canvas()->Brush()->SetColor(gdi::clFuchsia);
    strip.Canvas()->FillRect({0, 0, strip.Width(), size});
    for (size_t i = 0; i < colours.size(); ++i) {
        const int left = static_cast<int>(i) * size;
        strip.Canvas()->Brush()->SetColor(colours[i]);
        // The one-pixel margin stays fuchsia and becomes transparent through the mask. At size 16
        // the second glyph starts at 16 and its square covers columns 17 to 30. A colour equal to
        // clFuchsia would vanish as well.
        strip.Canvas()->FillRect({left + 1, 1, left + size - 1, size - 1});
    }
    list->AddMasked(&strip, gdi::clFuchsia);
    return list;
}

} // namespace ctltest
