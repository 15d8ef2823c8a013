// Menus: the items (TMenuItem, a tree of components), the menu bar of a form (TMainMenu), context menus
// (TPopupMenu), shortcut keys and their names.
//
// Items are components of the form that holds the menu; each has at most one parent item and keeps its sub-items in
// menu order. A menu's Items is a root item the menu owns. Freeing an item frees its sub-items; freeing the menu frees
// its root item and with it the whole tree.
//
// Shortcuts: a key with Shift, Ctrl and Alt as one number (TShortCut: the virtual key in the low byte, scShift,
// scCtrl, scAlt above it). A menu resolves a key against all of its items in menu order, hidden items and items of
// hidden menus included, and the first item with that shortcut wins; its parent menus are clicked first, from the top
// down (their OnClick is the place where a program sets the enabled states of the items below), and the item then
// runs only when it is enabled. A key that the running item's handler injected into the input stream (keybd_event)
// is never matched again against the shortcut that ran it: it goes on to the focused control, as the handler meant.
//
// Drawing and running the menus (the bar in the window's non-client area, drop-down menus as popup windows of the
// window layer, the mouse and the keyboard inside them) are in Menus_Draw.cpp and Menus_Track.cpp.
//
// An item shows the picture at its ImageIndex in its menu's Images in the column left of its caption (where the check
// mark shows for items without one); the bar's items show captions only.
//
// Not here: actions (ActnList.h).
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TMenu;
class TMenuItem;
class TMenuActionLink;

// ---- shortcuts ------------------------------------------------------------------------------------------------------

using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// The caption of a separator, and the letter that marks the access key in a caption ("E&xit").
inline constexpr const char* cLineCaption = "-";
inline constexpr char cHotkeyPrefix = '&';

TShortCut ShortCut(uint16_t Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift);
// "Ctrl+Alt+E", "F5", "Shift+Del"; empty for scNone or a key without a name.
std::string ShortCutToText(TShortCut ShortCut);
// The inverse of ShortCutToText (modifier names without regard to case); scNone for a text it does not know.
TShortCut TextToShortCut(std::string_view Text);
// The caption without its access-key marks ("&&" stays as "&").
std::string StripHotkey(std::string_view Text);
// The access key of a caption in upper case, 0 when it has none.
char32_t GetHotkey(std::string_view Text);

// ---- TMenuItem ------------------------------------------------------------------------------------------------------

enum TMenuItemKind { miNormal, miLine };

class TMenuItem : public TComponent {
    VCL_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    static void DescribeClass(TClassBuilder& p);

    // ---- the tree ---------------------------------------------------------------------------------------------------
    int Count() const { return static_cast<int>(items_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return parent_; }
    // The menu whose tree holds this item, or nullptr.
    TMenu* GetParentMenu() const;
    // Adds at the end (Insert: at Index); an item that is in another tree leaves it first. Raises EMenuError
    // "Menu inserted twice" for an item already here, and "Sub-menu is not in menu" for a bad index.
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out (it is not freed); EMenuError "Sub-menu is not in menu" when it is not a sub-item.
    void Remove(TMenuItem* Item);
    void Delete(int Index);
    // Frees every sub-item.
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    // The first sub-item whose caption, without access-key marks, equals ACaption (without regard to case).
    TMenuItem* Find(std::string_view ACaption) const;
    int MenuIndex() const;
    void SetMenuIndex(int Value);

    // ---- properties -------------------------------------------------------------------------------------------------
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    bool IsLine() const { return caption_ == cLineCaption; }
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    TShortCut GetShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    // The number WM_COMMAND carries for this item (unique while the item lives).
    uint16_t Command() const { return command_; }

    // Runs OnClick when the item is enabled (its action when OnClick is the action's handler). An item with sub-items
    // is clicked when its menu opens.
    virtual void Click();
    TNotifyEvent OnClick;

    // The action whose caption, states, hint, image, shortcut and handler the item shows while they are linked.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TMenuActionLink* ActionLink() const { return actionLink_.get(); }
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);

    // ---- streaming: items nest inside their menu's (or parent item's) block -----------------------------------------
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void ReadState(TReader& Reader) override;

protected:
    // Something that shows changed: the menu redraws (Rebuild: the items themselves changed, not only their look).
    void MenuChanged(bool Rebuild);

private:
    friend class TMenu;
    void InsertItem(int Index, TMenuItem* Item);

    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr; // set on a menu's root item only
    std::string caption_;
    std::string hint_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TShortCut shortCut_ = scNone;
    int imageIndex_ = -1;
    uint16_t command_ = 0;
    std::unique_ptr<TMenuActionLink> actionLink_;
};

// A menu item's link to its action.
class TMenuActionLink : public TActionLink {
    VCL_CLASS(TMenuActionLink, TActionLink)
public:
    explicit TMenuActionLink(TObject* AClient) : TActionLink(AClient), Client(dynamic_cast<TMenuItem*>(AClient)) {}
    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsShortCutLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const std::string& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const std::string& Value) override;
    void SetImageIndex(int Value) override;
    void SetShortCut(uint16_t Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;

protected:
    TMenuItem* Client;
};

class EMenuError : public rtl::Exception {
    using rtl::Exception::Exception;
};

namespace msg {
inline constexpr const char* SMenuIndexError = "Menu index out of range";
inline constexpr const char* SMenuReinserted = "Menu inserted twice";
inline constexpr const char* SMenuNotFound = "Sub-menu is not in menu";
} // namespace msg

// ---- TMenu ----------------------------------------------------------------------------------------------------------

enum TFindItemKind { fkCommand, fkShortCut };

class TMenu : public TComponent {
    VCL_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    static void DescribeClass(TClassBuilder& p);

    // The root item: the menu's items are its sub-items.
    TMenuItem* Items() const { return items_; }
    // The pictures of the items (ImageIndex); the menu redraws when the list changes and forgets a list that goes.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The window that shows this menu (a form's window for its menu bar), or nullptr.
    HWND WindowHandle() const { return windowHandle_; }
    virtual void SetWindowHandle(HWND Value);
    // The token the window layer keeps for this menu (SetMenu), and the menu of a token (nullptr for anything that is
    // no live menu's).
    wm::HMENU Handle() const;
    static TMenu* FromHandle(wm::HMENU Handle);

    // The first item (menu order, hidden ones included) with that command or shortcut, or nullptr.
    TMenuItem* FindItem(int Value, TFindItemKind Kind) const;
    // Clicks the item of that command; false when no item has it.
    bool DispatchCommand(uint16_t ACommand);
    // A key message (WM_KEYDOWN, WM_SYSKEYDOWN) that is one of the items' shortcuts: the parent menus are clicked
    // from the top down, then the item when it is enabled. True when an item has the shortcut (also when it was
    // disabled): the key goes no further.
    bool IsShortCut(TMessage& Message);

    TNotifyEvent OnChange;

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

protected:
    friend class TMenuItem;
    // An item changed: the window showing the menu is told (the bar redraws), then OnChange.
    virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);

private:
    void ImageListChange(TObject* Sender);

    TMenuItem* items_ = nullptr;
    HWND windowHandle_ = nullptr;
    TCustomImageList* images_ = nullptr;
    TObjectPtr<TChangeLink> imageLink_{new TChangeLink};
};

// The menu bar of a form. The form's window shows it (the window layer keeps the room: wm::SetMenu) and hands it
// what concerns the bar: the painting after its default WM_NCPAINT, and the system commands by which the mouse and
// the keyboard enter the bar (SC_MOUSEMENU, SC_KEYMENU).
class TMainMenu : public TMenu {
    VCL_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
    static void DescribeClass(TClassBuilder& p);

    // Sets the window's menu (wm::SetMenu); nullptr detaches the menu from its window.
    void SetWindowHandle(HWND Value) override;
    // Draws the items onto the window's menu bar.
    void PaintMenuBar();
    // Runs the bar for SC_MOUSEMENU (Param: the screen point) or SC_KEYMENU (Param: the character typed with Alt, or
    // 0 for Alt alone and F10); returns when the menu closes, after the item chosen (if any) has run.
    void TrackMenuBar(wm::WPARAM Command, wm::LPARAM Param);
    // What the window showing the bar passes on: WM_NCPAINT (after its default handling) and WM_SYSCOMMAND with
    // SC_MOUSEMENU / SC_KEYMENU. True when the message was the menu's.
    bool HandleWindowMessage(TMessage& Message);

protected:
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
};

// A context menu: shown at a screen point by Popup (a control with this menu as its PopupMenu pops it up at a right
// click), it runs until an item is chosen or the menu is cancelled.
// Where a popped-up menu stands against the point it is popped up at: its left edge there, its right edge there, or
// centred on it.
VCL_ENUM(TPopupAlignment, paLeft, paRight, paCenter)

class TPopupMenu : public TMenu {
    VCL_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
    static void DescribeClass(TClassBuilder& p);

    // Whether a control pops the menu up by itself on a right click.
    bool AutoPopup = true;
    TPopupAlignment Alignment = paLeft;
    // The control the menu was last popped up for (set by the control before Popup).
    TComponent* PopupComponent = nullptr;
    TNotifyEvent OnPopup;

    // OnPopup, then the menu at the screen point as Alignment places it, its top there (moved to stay on the screen:
    // to the other side of the point where it does not fit); returns when it closes, after the item chosen (if any)
    // has run.
    virtual void Popup(int X, int Y);

protected:
    virtual void DoPopup(TObject* Sender) { OnPopup(Sender); }
};

// ---- drawing --------------------------------------------------------------------------------------------------------

// The font menus are drawn with (the screen's menu font); programs and tests may change it.
TFont* MenuFont();

} // namespace vcl
