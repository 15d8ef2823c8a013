// Shared by the menu tests: a captioned top-level window that shows a main menu as its bar and looks up the keys it
// gets as the menu's shortcuts (what a form does), and a script of input for a menu's own loop.
#pragma once

#include "ControlTestSupport.h"

#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Input.h"

#include <functional>
#include <string>
#include <vector>

namespace ctltest {

// Its published methods log "click <sender name>"; keys that are no shortcut are logged as "key <vk>" with
// "+ctrl" when Ctrl was down (the control's own handling, such as copying on Ctrl+C).
class TMenuForm : public TCustomControl {
    VCL_CLASS(TMenuForm, TCustomControl)
public:
    explicit TMenuForm(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* Value);
    void ItemClick(TObject* Sender);
    // Components without a parent (the menu) are written inside the form, as a form writes them.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMainMenu* menu_ = nullptr;
};

// Steps run one at a time whenever a loop waits for input (a running menu's loop, for instance). A step queues
// input (see Queue*); it never pumps, since the waiting loop takes what was queued.
class LoopScript {
public:
    explicit LoopScript(wm::testing::HeadlessApp& app);
    ~LoopScript();
    LoopScript& then(std::function<void()> step);
    size_t left() const { return steps_.size() - next_; }

private:
    wm::testing::HeadlessApp& app_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

void QueueKey(wm::BYTE vk);                            // down and up
void QueueChord(std::initializer_list<wm::BYTE> keys); // down in order, up in reverse
void QueueMove(TPoint screen);
void QueueClick(TPoint screen, bool right = false); // moves there, then presses and releases

// Where the bar item of a top-level item lies on the screen (its centre), and the centre of an open drop-down
// menu's row for an item.
TPoint BarItemPoint(TMainMenu* menu, TMenuItem* item);
// The drop-down menu windows now shown, the outermost first.
std::vector<HWND> DropDownWindows();
TPoint RowPoint(HWND dropDown, TMenuItem* item);

// A running menu given up after Ms milliseconds (its window loses the mouse) while the object lives: a test on real
// windows whose menu went wrong fails instead of waiting for a user. A minute by default: a menu that works ends long
// before, also on a loaded machine.
class MenuGuard {
public:
    explicit MenuGuard(unsigned ms = 60000);
    ~MenuGuard();
    MenuGuard(const MenuGuard&) = delete;
    MenuGuard& operator=(const MenuGuard&) = delete;

private:
    wm::UINT_PTR timer_;
};

// What the screen shows of these top-level windows (the lowest first) within Area, on a white background.
gdi::Bitmap ScreenPicture(wm::testing::HeadlessApp& app, const std::vector<HWND>& windows, const TRect& area);
// Each pixel made Scale x Scale, for pictures a person looks at.
gdi::Bitmap Enlarged(const gdi::Bitmap& from, int scale);

// An image list of Size x Size pictures, one per colour: a square of the colour inside a transparent ring one pixel
// wide (the list is masked).
TObjectPtr<TImageList> SquareGlyphs(int size, const std::vector<gdi::TColor>& colours);

} // namespace ctltest
