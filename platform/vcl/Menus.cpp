// The menu model (Menus.h): shortcuts and their names, the item tree, streaming of items inside their menu, and the
// resolution of shortcut keys. Drawing is in Menus_Draw.cpp, running the menus in Menus_Track.cpp.
#include "platform/vcl/Menus.h"

#include "platform/vcl/MenusPrivate.h"

#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <array>
#include <list>

namespace vcl {

using rtl::Format;

namespace {

// ---- shortcut names -------------------------------------------------------------------------------------------------

struct MainMenu_KeyName {
    uint16_t Key;
    const char* Name;
};
// MainMenu_KeyText reads this table, and TextToShortCut searches by calling MainMenu_KeyText, so
// one entry serves both writing and parsing. Changing a name here means texts holding the old name
// no longer parse.
constexpr MainMenu_KeyName MainMenu_KeyNames[] = {
    {wm::VK_BACK, "BkSp"},   {wm::VK_TAB, "Tab"},    {wm::VK_ESCAPE, "Esc"}, {wm::VK_RETURN, "Enter"},
    {wm::VK_SPACE, "Space"}, {wm::VK_PRIOR, "PgUp"}, {wm::VK_NEXT, "PgDn"},  {wm::VK_END, "End"},
    {wm::VK_HOME, "Home"},   {wm::VK_LEFT, "Left"},  {wm::VK_UP, "Up"},      {wm::VK_RIGHT, "Right"},
    {wm::VK_DOWN, "Down"},   {wm::VK_INSERT, "Ins"}, {wm::VK_DELETE, "Del"},
};
// The order here is the order ShortCutToText writes: Ctrl, Alt and S give "Ctrl+Alt+S".
// TextToShortCut accepts the prefixes in any order.
constexpr std::array<std::pair<TShortCut, const char*>, 3> MainMenu_ModifierNames{
    {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}}};

// Letter and digit keys have their own character as key code, so 0x41 gives "A". An empty result
// means the key has no name, and both text conversions then treat it as no shortcut.
std::string MainMenu_KeyText(uint16_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    // Covers F1 to F24: VK_F1 + 11 gives "F12".
    if (key >= wm::VK_F1 && key <= wm::VK_F1 + 23) return "F" + std::to_string(key - wm::VK_F1 + 1);
    for (const MainMenu_KeyName& k : MainMenu_KeyNames)
        if (k.Key == key) return k.Name;
    return {};
}

// Pressing a modifier alone is no shortcut; this keeps such a key message from reaching the search
// of the item tree.
bool MainMenu_IsModifierKey(uint16_t vk) {
    switch (vk) {
    case wm::VK_SHIFT:
    case wm::VK_CONTROL:
    case wm::VK_MENU:
    case wm::VK_LSHIFT:
    case wm::VK_RSHIFT:
    case wm::VK_LCONTROL:
    case wm::VK_RCONTROL:
    case wm::VK_LMENU:
    case wm::VK_RMENU: return true;
    default: return false;
    }
}

// The shortcut a key message stands for: Shift and Ctrl as the message found them, Alt from the key data.
TShortCut MainMenu_ShortCutOfMessage(const TMessage& Message) {
    const auto vk = static_cast<uint16_t>(Message.WParam & 0xFF);
    if (vk == 0 || MainMenu_IsModifierKey(vk)) return scNone;
    TShortCut s = vk;
    // A negative state means the key is down.
    if (wm::GetKeyState(wm::VK_SHIFT) < 0) s |= scShift;
    if (wm::GetKeyState(wm::VK_CONTROL) < 0) s |= scCtrl;
    if (Message.LParam & wm::KF_ALTDOWN_BIT) s |= scAlt;
    return s;
}

// ---- command numbers ------------------------------------------------------------------------------------------------

// Below the system commands (0xF000 and up), never 0.
constexpr uint16_t MainMenu_LastCommand = 0xEFFF;

// Indexed by command number, hence one slot more than the last number; slot 0 is not handed out.
// As a function-local static it is built on first use, so items created during static
// initialization find it ready.
std::vector<bool>& MainMenu_UsedCommands() {
    static std::vector<bool> used(MainMenu_LastCommand + 1, false);
    return used;
}

// The search resumes after the number handed out last instead of starting at 1, so a number just
// released is not reused until the search has come round to it again.
uint16_t MainMenu_AllocateCommand() {
    static uint16_t next = 1;
    auto& used = MainMenu_UsedCommands();
    for (int tries = 0; tries < MainMenu_LastCommand; ++tries) {
        const uint16_t c = next;
        // Wraps from 0xEFFF to 1 and so skips 0, which stands for no command.
        next = next == MainMenu_LastCommand ? 1 : static_cast<uint16_t>(next + 1);
        if (!used[c]) {
            used[c] = true;
            return c;
        }
    }
    return 0; // every number taken: the item gets none and is reached through its object only
}

void MainMenu_ReleaseCommand(uint16_t c) {
    // An item created when the numbers had run out holds 0 and has nothing to give back.
    if (c) MainMenu_UsedCommands()[c] = false;
}

// ---- shortcuts that ran ---------------------------------------------------------------------------------------------

// A shortcut whose item ran (or runs): the input that arrived from From up to To (open while it runs) is what its
// handlers injected. Such input is not matched against that shortcut again.
struct MainMenu_ShortcutRun {
    // Identifies the run to the code that closes it, since the same shortcut may have several
    // records in the list.
    uint64_t Id = 0;
    TShortCut Key = scNone;
    // Serial numbers of the input, From included and To excluded. To has a meaning only once
    // Running is false.
    uint64_t From = 0, To = 0;
    bool Running = true;
};

// A list because runs can overlap: a handler that processes messages can start another shortcut
// before its own run has finished.
std::list<MainMenu_ShortcutRun>& MainMenu_Runs() {
    static std::list<MainMenu_ShortcutRun> runs;
    return runs;
}

// Whether the key message now being handled is input that a handler of this shortcut injected.
bool MainMenu_InjectedByRunOf(TShortCut key) {
    const uint64_t serial = wm::GetMessageInputSerial();
    auto& runs = MainMenu_Runs();
    // The loop takes input in order: a finished run whose input has all been taken can never match again.
    runs.remove_if([serial](const MainMenu_ShortcutRun& r) { return !r.Running && serial >= r.To; });
    // With From 10 and To 13, a finished run claims the serials 10, 11 and 12; serial 13 is fresh
    // input and may run the shortcut again. While the run is open, everything from 10 on counts as
    // injected.
    return std::any_of(runs.begin(), runs.end(), [&](const MainMenu_ShortcutRun& r) {
        return r.Key == key && serial >= r.From && (r.Running || serial < r.To);
    });
}

// Hears whether a component goes while a shortcut's parents are clicked.
class MainMenu_TFreeWatch : public TComponent {
    VCL_CLASS(MainMenu_TFreeWatch, TComponent)
public:
    explicit MainMenu_TFreeWatch(TComponent* watched) : TComponent(nullptr), watched_(watched) {
        // Asks the watched component to report its removal through Notification.
        FreeNotification(watched);
    }
    ~MainMenu_TFreeWatch() override {
        // After the watched component has gone the pointer is null, so the watch does not touch a
        // freed object here.
        if (watched_) RemoveFreeNotification(watched_);
    }
    bool Gone() const { return watched_ == nullptr; }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // Other components may send notices too, so both the operation and the component are
        // compared.
        if (Operation == opRemove && AComponent == watched_) watched_ = nullptr;
    }

private:
    TComponent* watched_;
};

// The menus that exist now: the TMenu constructor adds, the destructor removes. FromHandle checks
// handles against it.
std::vector<TMenu*>& MainMenu_LiveMenus() {
    static std::vector<TMenu*> menus;
    return menus;
}

// Searches depth first, an item before its sub-items and before its next sibling, so with
// duplicate shortcuts the first in menu order wins. The parent passed in is not tested itself.
// Disabled and hidden items are found as well.
TMenuItem* MainMenu_FindIn(const TMenuItem* parent, int value, TFindItemKind kind) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (kind == fkCommand ? item->Command() == value : item->GetShortCut() == value) return item;
        if (TMenuItem* found = MainMenu_FindIn(item, value, kind)) return found;
    }
    return nullptr;
}

} // namespace

// ---- shortcuts ------------------------------------------------------------------------------------------------------

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
    // Only the low byte of a shortcut holds the key; the modifier bits are added to it, so a
    // larger key code would be mistaken for modifiers.
    if (Key & 0xFF00) return scNone;
    TShortCut s = Key;
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

// The reverse of ShortCut. Both outputs are overwritten, so earlier contents of Shift do not
// matter.
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift) {
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift) Shift.Include(ssShift);
    if (ShortCut & scCtrl) Shift.Include(ssCtrl);
    if (ShortCut & scAlt) Shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut ShortCut) {
    const std::string key = MainMenu_KeyText(ShortCut & 0xFF);
    // Modifiers without a nameable key give an empty text rather than a dangling "Ctrl+".
    if (key.empty()) return {};
    std::string text;
    for (auto [bit, name] : MainMenu_ModifierNames)
        if (ShortCut & bit) text += name;
    return text + key;
}

// Strips modifier prefixes until a pass finds none, then looks for the key whose name is the rest.
// "Alt+Ctrl+S" loses "Alt+" in the first pass and "Ctrl+" in the second, leaving "S". Text that
// names no key gives scNone, even if modifiers were read.
TShortCut TextToShortCut(std::string_view Text) {
    TShortCut shift = 0;
    for (bool found = true; found;) {
        found = false;
        for (auto [bit, name] : MainMenu_ModifierNames) {
            const std::string_view n(name);
            // The text must be longer than the prefix, so something is left to name the key.
            // "Ctrl+" alone is not stripped, matches no key name and ends as scNone.
            if (Text.size() > n.size() && rtl::SameText(Text.substr(0, n.size()), n)) {
                shift |= bit;
                Text.remove_prefix(n.size());
                found = true;
            }
        }
    }
    if (Text.empty()) return scNone;
    // Tries the key codes through MainMenu_KeyText instead of keeping a second table, so whatever
    // ShortCutToText can write is found here.
    for (uint16_t key = 1; key < 0x100; ++key) {
        const std::string name = MainMenu_KeyText(key);
        if (!name.empty() && rtl::SameText(name, Text)) return static_cast<TShortCut>(key | shift);
    }
    return scNone;
}

// "Save && E&xit" gives "Save & Exit". A prefix at the very end has no character to mark and stays
// in the text.
std::string StripHotkey(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == cHotkeyPrefix && i + 1 < Text.size()) {
            ++i; // "&x" gives "x", "&&" gives "&"
        }
        out += Text[i];
    }
    return out;
}

// Returns the marked character in upper case, or 0 when there is none: "Save && E&xit" gives "X".
// A prefix at the very end is ignored because the loop stops one character early.
char32_t GetHotkey(std::string_view Text) {
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != cHotkeyPrefix) continue;
        const auto c = static_cast<unsigned char>(Text[i + 1]);
        if (c == cHotkeyPrefix) {
            // Skips the second prefix of the pair as well, or it would be taken as marking the
            // character after it.
            ++i;
            continue;
        }
        if (c >= 0x80) return 0; // access keys are single-byte characters
        return static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return 0;
}

// ---- TMenuItem ------------------------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(MainMenu_AllocateCommand()) {}

TMenuItem::~TMenuItem() {
    // Comes first so that MenuChanged, which returns early under csDestroying, stays quiet while
    // the sub-items take themselves out of this item.
    Destroying();
    actionLink_.reset();
    // Sub-items go with their parent; the last first.
    while (!items_.empty()) Free(items_.back());
    // The parent reports the change, so an open menu learns of the loss. If the parent is itself
    // being destroyed, its MenuChanged is silent.
    if (parent_) parent_->Remove(this);
    MainMenu_ReleaseCommand(command_);
}

void TMenuItem::DescribeClass(TClassBuilder& p) {
    p.Prop("Action", &TMenuItem::Action, &TMenuItem::SetAction);
    p.Prop("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    p.Prop("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    p.Prop("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    p.Prop("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    p.Prop("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
    p.Prop("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut).Default(scNone);
    p.Prop("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    p.Prop("OnClick", &TMenuItem::OnClick);
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EListError(Format(rtl::msg::SListIndexError, Index));
    return items_[static_cast<size_t>(Index)];
}

// Only the root item of a menu has menu_ set, so the walk goes to the top. A tree that is not in a
// menu gives null.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* i = this;
    while (i->parent_) i = i->parent_;
    return i->menu_;
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

// Moves the item here if it has another parent. All checks come before the removal from the old
// parent, so a refused insert leaves the item where it was. Index may equal Count, which appends;
// a null item is ignored.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->parent_ == this) throw EMenuError(msg::SMenuReinserted);
    if (Index < 0 || Index > Count()) throw EMenuError(msg::SMenuNotFound);
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == Item) throw EMenuError(msg::SMenuReinserted); // an item cannot hold itself
    if (Item->parent_) Item->parent_->Remove(Item);
    InsertItem(Index, Item);
}

// Does no checks of its own: the index must be within 0 to Count and the item must have no parent.
void TMenuItem::InsertItem(int Index, TMenuItem* Item) {
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    MenuChanged(true);
}

// Unlinks the item without freeing it; the caller has to place it elsewhere or free it. An item
// that is not a direct child raises EMenuError.
void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(items_.begin(), items_.end(), Item);
    if (it == items_.end()) throw EMenuError(msg::SMenuNotFound);
    items_.erase(it);
    Item->parent_ = nullptr;
    // Reported by this item, because the removed one no longer has a way up to the menu.
    MenuChanged(true);
}

// Only unlinks the item, unlike Clear, which frees the sub-items. An index out of range raises
// EListError from Items.
void TMenuItem::Delete(int Index) {
    Remove(Items(Index));
}

void TMenuItem::Clear() {
    while (!items_.empty()) Free(items_.back());
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Compares captions without their access key marks, so "Open" finds "&Open". Only direct sub-items
// are searched, and the first match wins.
TMenuItem* TMenuItem::Find(std::string_view ACaption) const {
    const std::string wanted = StripHotkey(ACaption);
    for (TMenuItem* i : items_)
        if (rtl::SameText(StripHotkey(i->caption_), wanted)) return i;
    return nullptr;
}

int TMenuItem::MenuIndex() const {
    return parent_ ? parent_->IndexOf(this) : -1;
}

// Value is the index the item has afterwards, and values out of range are clamped. Moving A to 2
// in A, B, C first leaves B, C and then inserts at the end: B, C, A. The vector is changed
// directly, so only one change is reported and the parent link stays.
void TMenuItem::SetMenuIndex(int Value) {
    if (!parent_) return;
    TMenuItem* parent = parent_;
    Value = std::clamp(Value, 0, parent->Count() - 1);
    if (Value == MenuIndex()) return;
    auto& v = parent->items_;
    v.erase(std::find(v.begin(), v.end(), this));
    v.insert(v.begin() + Value, this);
    MenuChanged(true);
}

// Like the other setters that report changes, this one returns early on an equal value, so nothing
// is reported. Passing true to MenuChanged also tells the menu tracking code, which a change of
// Checked or Enabled does not.
void TMenuItem::SetCaption(const std::string& Value) {
    if (caption_ == Value) return;
    caption_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetChecked(bool Value) {
    if (checked_ == Value) return;
    checked_ = Value;
    MenuChanged(false);
}

void TMenuItem::SetEnabled(bool Value) {
    if (enabled_ == Value) return;
    enabled_ = Value;
    MenuChanged(false);
}

void TMenuItem::SetVisible(bool Value) {
    if (visible_ == Value) return;
    visible_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (shortCut_ == Value) return;
    shortCut_ = Value;
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(int Value) {
    if (imageIndex_ == Value) return;
    imageIndex_ = Value;
    MenuChanged(true);
}

// A disabled item ignores the click. An OnClick that differs from the action's OnExecute takes
// precedence and the action is not executed; otherwise the action runs through its link, which
// keeps a handler copied from the action from bypassing it.
void TMenuItem::Click() {
    if (!enabled_) return;
    TBasicAction* action = Action();
    if (OnClick.Assigned() && action && !(OnClick == action->OnExecute))
        OnClick(this);
    else if (actionLink_ && action)
        actionLink_->Execute(this);
    else
        OnClick(this);
}

TBasicAction* TMenuItem::Action() const {
    return actionLink_ ? actionLink_->Action() : nullptr;
}

// Null drops the link but leaves the values already taken from the action. Otherwise the item
// takes the action's values at once; while the action is still loading, it fills in only those the
// item still has at their defaults.
void TMenuItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        actionLink_.reset();
        return;
    }
    if (!actionLink_) actionLink_ = std::make_unique<TMenuActionLink>(this);
    actionLink_->SetAction(Value);
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

// With CheckDefaults a value set on the item itself wins: a caption "Open" stays, an empty one is
// replaced by the action's. Without it every value listed here is overwritten. An action that is
// not a TCustomAction has none of these values, so nothing is copied.
void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (!CheckDefaults || caption_.empty()) SetCaption(action->Caption());
    if (!CheckDefaults || !checked_) SetChecked(action->Checked());
    if (!CheckDefaults || enabled_) SetEnabled(action->Enabled());
    if (!CheckDefaults || hint_.empty()) SetHint(action->Hint());
    if (!CheckDefaults || imageIndex_ == -1) SetImageIndex(action->ImageIndex());
    if (!CheckDefaults || shortCut_ == scNone) SetShortCut(action->ShortCut());
    if (!CheckDefaults || visible_) SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick.Assigned()) OnClick = action->OnExecute;
}

// ---- TMenuActionLink ------------------------------------------------------------------------------------------------

bool TMenuActionLink::IsCaptionLinked() {
    // A property follows the action only while both still have the same value; once the item's own
    // caption differs, it stays as it is. SetCaption and the other setters below make this test
    // before writing, so they must be called while the action still holds its old value.
    return TActionLink::IsCaptionLinked() && Client && Client->Caption() == CustomAction()->Caption();
}
bool TMenuActionLink::IsCheckedLinked() {
    return TActionLink::IsCheckedLinked() && Client && Client->Checked() == CustomAction()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && Client && Client->Enabled() == CustomAction()->Enabled();
}
bool TMenuActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && Client && Client->Hint() == CustomAction()->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() {
    return TActionLink::IsImageIndexLinked() && Client && Client->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
    return TActionLink::IsShortCutLinked() && Client && Client->GetShortCut() == CustomAction()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && Client && Client->Visible() == CustomAction()->Visible();
}
bool TMenuActionLink::IsOnExecuteLinked() {
    // Uses Action rather than CustomAction because OnExecute already exists on the basic action.
    return TActionLink::IsOnExecuteLinked() && Client && Client->OnClick == Action()->OnExecute;
}
void TMenuActionLink::SetCaption(const std::string& Value) {
    if (IsCaptionLinked()) Client->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) Client->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) Client->SetEnabled(Value);
}
void TMenuActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) Client->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) Client->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(uint16_t Value) {
    if (IsShortCutLinked()) Client->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) Client->SetVisible(Value);
}
void TMenuActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) Client->OnClick = Value;
}

void TMenuItem::MenuChanged(bool Rebuild) {
    // While loading, properties arrive one by one, and while being destroyed the item is half
    // gone, so neither is reported.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this, this, Rebuild);
}

// The root item is an internal detail: its direct sub-items name the menu as their parent, deeper
// ones name their item.
TComponent* TMenuItem::GetParentComponent() const {
    if (parent_ && parent_->menu_) return parent_->menu_;
    return parent_;
}

// The item leaves its old parent first, so Add does not refuse it when the new parent is the same.
// Null, or a component that is neither menu nor item, leaves it without a parent.
void TMenuItem::SetParentComponent(TComponent* Value) {
    if (parent_) parent_->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

// Passes on only items owned by Root, so items created at run time with another owner are left
// out.
void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TMenuItem* i : items_)
        if (i->Owner() == Root) Proc(i);
}

void TMenuItem::SetChildOrder(TComponent* Child, int Order) {
    if (auto* item = dynamic_cast<TMenuItem*>(Child); item && item->parent_ == this) item->SetMenuIndex(Order);
}

void TMenuItem::ReadState(TReader& Reader) {
    // Inside a menu's block the item belongs to the menu's items, inside an item's block to that item.
    if (Reader.Parent && Reader.Parent != this) SetParentComponent(Reader.Parent);
    // The item is placed before its own state is read, so it already has its parent when its
    // properties arrive.
    TComponent::ReadState(Reader);
}

// ---- TMenu ----------------------------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    imageLink_->OnChange = TNotifyEvent(this, &TMenu::ImageListChange);
    items_ = new TMenuItem(this);
    // Marks the root; GetParentMenu and GetParentComponent depend on only this item carrying the
    // menu.
    items_->menu_ = this;
    MainMenu_LiveMenus().push_back(this);
}

TMenu::~TMenu() {
    auto& live = MainMenu_LiveMenus();
    // Off the list first, so FromHandle no longer returns a menu that is being destroyed.
    live.erase(std::find(live.begin(), live.end(), this));
    detail::TrackedMenuChanged(this, true);
    // The window may have been given another menu meanwhile; only this menu's own attachment is
    // undone.
    if (windowHandle_ && wm::IsWindow(windowHandle_) && wm::GetMenu(windowHandle_) == Handle())
        wm::SetMenu(windowHandle_, nullptr);
    // The tree goes while the menu is whole: no item reports a change to a menu half gone.
    TMenuItem* root = items_;
    // Cuts the way up from the items, so GetParentMenu gives null while the tree is being freed.
    items_->menu_ = nullptr;
    items_ = nullptr;
    Free(root);
}

void TMenu::DescribeClass(TClassBuilder& p) {
    p.Prop("Images", &TMenu::Images, &TMenu::SetImages);
    p.Prop("OnChange", &TMenu::OnChange);
}

void TMenu::SetImages(TCustomImageList* Value) {
    if (SetImageList(this, images_, imageLink_.get(), Value)) MenuChanged(this, nullptr, false);
}

void TMenu::ImageListChange(TObject*) {
    MenuChanged(this, nullptr, false);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The check for csDestroying matters because this can be called while the menu is going, when
    // a change must no longer be reported.
    if (ImageListRemoved(images_, imageLink_.get(), AComponent, Operation) && !ComponentState().Contains(csDestroying))
        MenuChanged(this, nullptr, false);
}

wm::HMENU TMenu::Handle() const {
    // The handle is the object's own address, so it needs no table of its own; FromHandle is the
    // way back.
    return reinterpret_cast<wm::HMENU>(const_cast<TMenu*>(this));
}

// Compares the address with the live menus without dereferencing it, so the handle of a menu
// already gone gives null.
TMenu* TMenu::FromHandle(wm::HMENU Handle) {
    const auto& live = MainMenu_LiveMenus();
    auto it = std::find(live.begin(), live.end(), reinterpret_cast<TMenu*>(Handle));
    return it == live.end() ? nullptr : *it;
}

void TMenu::SetWindowHandle(HWND Value) {
    windowHandle_ = Value;
}

// scNone and 0 mean that an item has no shortcut or no command number; without these checks the
// first such item would match.
TMenuItem* TMenu::FindItem(int Value, TFindItemKind Kind) const {
    if (Kind == fkShortCut && Value == scNone) return nullptr;
    if (Kind == fkCommand && Value == 0) return nullptr;
    return MainMenu_FindIn(items_, Value, Kind);
}

// True means that the command belongs to this menu, even if the item is disabled and its Click did
// nothing.
bool TMenu::DispatchCommand(uint16_t ACommand) {
    TMenuItem* item = FindItem(ACommand, fkCommand);
    if (!item) return false;
    item->Click();
    return true;
}

bool TMenu::IsShortCut(TMessage& Message) {
    if (Message.Msg != wm::WM_KEYDOWN && Message.Msg != wm::WM_SYSKEYDOWN) return false;
    const TShortCut key = MainMenu_ShortCutOfMessage(Message);
    if (key == scNone) return false;
    TMenuItem* item = FindItem(key, fkShortCut);
    // A key that the handler of this same shortcut injected is passed on as ordinary input.
    // Otherwise a Ctrl+C item that sends Ctrl+C to a control would start itself again.
    if (!item || MainMenu_InjectedByRunOf(key)) return false;

    static uint64_t nextRun = 1;
    const uint64_t id = nextRun++;
    // Recorded before any handler runs. From is the next serial to be given out, so keys already
    // waiting in the queue have lower ones and still count as the user's.
    MainMenu_Runs().push_back({id, key, wm::NextInputSerial(), 0, true});
    // Looks the record up by its Id, since nested shortcuts may have added or removed other
    // records meanwhile.
    auto finish = [id] {
        for (MainMenu_ShortcutRun& r : MainMenu_Runs())
            if (r.Id == id) {
                r.To = wm::NextInputSerial();
                r.Running = false;
            }
    };
    try {
        // The parent menus from the top down (their OnClick sets the enabled states below), then the item. A
        // handler may free the item meanwhile: then nothing more runs.
        std::vector<TMenuItem*> parents;
        // Inserting at the front turns the walk upwards into top-down order. The root is left out
        // because it has no parent: for File, Recent, item the list is File, Recent.
        for (TMenuItem* p = item->Parent(); p && p->Parent(); p = p->Parent()) parents.insert(parents.begin(), p);
        MainMenu_TFreeWatch watch(item);
        for (TMenuItem* p : parents) {
            p->Click();
            if (watch.Gone()) break;
        }
        // Click tests Enabled only now, so the state just set by the parents' handlers decides.
        // The key counts as handled either way.
        if (!watch.Gone()) item->Click();
    } catch (...) {
        // An exception must close the run too, or it would stay open and later presses of the
        // shortcut would be taken for injected input.
        finish();
        throw;
    }
    finish();
    return true;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Skips the root item, so the top items are passed on as the menu's own children.
    items_->GetChildren(Proc, Root);
}

void TMenu::SetChildOrder(TComponent* Child, int Order) {
    items_->SetChildOrder(Child, Order);
}

void TMenu::MenuChanged(TObject*, TMenuItem*, bool Rebuild) {
    // Only structural changes concern a menu being tracked; OnChange fires for the others as well.
    if (Rebuild) detail::TrackedMenuChanged(this, false);
    OnChange(this);
}

// ---- TMainMenu ------------------------------------------------------------------------------------------------------

void TMainMenu::DescribeClass(TClassBuilder&) {}

namespace {

// The window layer's question how tall a main menu's bar is at a width.
int MainMenu_BarHeight(wm::HMENU handle, int width) {
    // The handle is looked up rather than cast, so one whose menu has gone gives a height of 0.
    TMenu* menu = TMenu::FromHandle(handle);
    return menu ? detail::BarHeight(menu->Items(), width) : 0;
}

} // namespace

// Moves the bar from the old window to the new one; null only detaches it. The old window is left
// alone if it is gone or shows another menu by now.
void TMainMenu::SetWindowHandle(HWND Value) {
    if (Value == WindowHandle()) return;
    HWND old = WindowHandle();
    if (old && wm::IsWindow(old) && wm::GetMenu(old) == Handle()) wm::SetMenu(old, nullptr);
    TMenu::SetWindowHandle(Value);
    // Registered before SetMenu, so the height can already be asked for when the menu is attached.
    wm::SetMenuBarMeasure(&MainMenu_BarHeight);
    if (Value) wm::SetMenu(Value, Handle());
}

void TMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    if (WindowHandle() && wm::IsWindow(WindowHandle())) wm::DrawMenuBar(WindowHandle());
    TMenu::MenuChanged(Sender, Source, Rebuild);
}

// Returns true when the message has been dealt with; false leaves it to the caller.
bool TMainMenu::HandleWindowMessage(TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_NCPAINT: PaintMenuBar(); return true;
    case wm::WM_SYSCOMMAND: {
        // The low four bits of a system command are used by the system and must be masked before
        // comparing: 0xF093 becomes 0xF090, which is SC_MOUSEMENU.
        const wm::WPARAM command = Message.WParam & 0xFFF0;
        if (command != wm::SC_KEYMENU && command != wm::SC_MOUSEMENU) return false;
        TrackMenuBar(command, Message.LParam);
        Message.Result = 0;
        return true;
    }
    default: return false;
    }
}

// ---- TPopupMenu -----------------------------------------------------------------------------------------------------

void TPopupMenu::DescribeClass(TClassBuilder& p) {
    p.Prop("Alignment", &TPopupMenu::Alignment).Default(paLeft);
    p.Prop("AutoPopup", &TPopupMenu::AutoPopup).Default(true);
    p.Prop("OnPopup", &TPopupMenu::OnPopup);
}

} // namespace vcl
