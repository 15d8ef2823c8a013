// The menu model: shortcut names, the item tree and its description, and the resolution of shortcut keys (every
// item in menu order, hidden ones included, the first one wins, parent menus clicked first, disabled items do not
// run, keys a handler injects are not taken for the shortcut that ran it).
#include "MenuTestSupport.h"

#include "platform/vcl/Streaming.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

using wm::BYTE;

// ---- names ----------------------------------------------------------------------------------------------------------

TEST(ShortCutNames, TextAndBackForTheKeysMenusShow) {
    struct Case {
        TShortCut shortcut;
        const char* text;
    } cases[] = {
        {ShortCut('L', {ssCtrl}), "Ctrl+L"},
        {ShortCut('E', {ssCtrl, ssAlt}), "Ctrl+Alt+E"},
        {ShortCut(wm::VK_F5, {}), "F5"},
        {ShortCut(wm::VK_F12, {ssShift}), "Shift+F12"},
        {ShortCut(wm::VK_DELETE, {ssShift, ssCtrl}), "Shift+Ctrl+Del"},
        {ShortCut('7', {ssAlt}), "Alt+7"},
        {ShortCut(wm::VK_RETURN, {}), "Enter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.shortcut), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.shortcut) << c.text;
    }
    EXPECT_EQ(ShortCut('L', {ssCtrl}), 16460) << "the number descriptions store for Ctrl+L";
    EXPECT_EQ(TextToShortCut("ctrl+alt+e"), ShortCut('E', {ssCtrl, ssAlt}));
    for (const char* bad : {"", "Ctrl+", "Ctrl+Nothing", "Hyper+A"}) EXPECT_EQ(TextToShortCut(bad), scNone) << bad;
    EXPECT_EQ(ShortCutToText(scNone), "");
    uint16_t key = 0;
    TShiftState shift;
    ShortCutToKey(ShortCut(wm::VK_F9, {ssCtrl}), key, shift);
    EXPECT_EQ(key, wm::VK_F9);
    EXPECT_EQ(shift, TShiftState({ssCtrl}));
}

TEST(ShortCutNames, AccessKeysOfCaptions) {
    struct Case {
        const char* caption;
        const char* stripped;
        char32_t hotkey;
    } cases[] = {
        {"Select Lottery(&L) ", "Select Lottery(L) ", 'L'},
        {"Copy(C)", "Copy(C)", 0},
        {"E&xit", "Exit", 'X'},
        {"Fish && &Chips", "Fish & Chips", 'C'},
        {"&&", "&", 0},
        {"Trailing&", "Trailing&", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripHotkey(c.caption), c.stripped) << c.caption;
        EXPECT_EQ(GetHotkey(c.caption), c.hotkey) << c.caption;
    }
}

// ---- the tree -------------------------------------------------------------------------------------------------------

class MenuTest : public ControlTest {
protected:
    MenuTest() { RegisterClasses<TMenuForm, TMainMenu, TPopupMenu, TMenuItem>(); }
    ~MenuTest() override { Free(form); }

    TMenuForm* LoadForm(std::string_view description) {
        Free(form);
        form = New<TMenuForm>(nullptr);
        ReadComponentDescription(form, description, "menu test");
        return form;
    }
    template <class T> T* Item(const std::string& name) {
        auto* c = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TMenuItem* Item(const std::string& name) { return Item<TMenuItem>(name); }

    TMenuForm* form = nullptr;
};

// A part of the program's main menu: a hidden menu whose items keep their shortcuts, a hidden item, two pairs of
// items with the same shortcut, opening handlers on the Edit and Tickets menus.
constexpr std::string_view kMainMenu = R"(object Main: TMenuForm
  Caption = 'Morvenna'
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object N1: TMenuItem
      Caption = 'System'
      OnClick = ItemClick
      object LotteryN: TMenuItem
        Caption = 'Select Lottery(&L) '
        ShortCut = 16460
        Hint = 'Select a Lottery'
        OnClick = ItemClick
      end
      object DrawsN: TMenuItem
        Caption = 'Edit Drawings(&D)'
        ShortCut = 49221
        OnClick = ItemClick
      end
      object N3: TMenuItem
        Caption = '-'
      end
      object N2: TMenuItem
        Caption = 'Exit(&E)'
        ShortCut = 16465
        OnClick = ItemClick
      end
    end
    object EditE1: TMenuItem
      Caption = 'Edit'
      OnClick = ItemClick
      object Copy1: TMenuItem
        Caption = 'Copy(C)'
        ShortCut = 16451
        OnClick = ItemClick
      end
    end
    object StatisticsA1: TMenuItem
      Caption = 'Statistics'
      OnClick = ItemClick
      object ShowAnalyzeChart1: TMenuItem
        Caption = 'Show Graph...'
        ShortCut = 16455
        OnClick = ItemClick
      end
    end
    object BuildTicketT1: TMenuItem
      Caption = 'Tickets'
      Visible = False
      OnClick = ItemClick
      object FullWheel1: TMenuItem
        Caption = 'Tickets Generater'
        ShortCut = 116
        OnClick = ItemClick
      end
      object Smart1: TMenuItem
        Caption = 'Smart...'
        Enabled = False
        ShortCut = 16455
        OnClick = ItemClick
      end
      object CancelFilters1: TMenuItem
        Caption = 'Cancel Filtersing'
        Enabled = False
        ShortCut = 49221
        OnClick = ItemClick
      end
    end
    object Helph1: TMenuItem
      Caption = 'Help'
      OnClick = ItemClick
      object Help1: TMenuItem
        Caption = 'Help'
        ShortCut = 112
        Visible = False
        OnClick = ItemClick
      end
    end
  end
end
)";

TEST_F(MenuTest, ItemsNestInTheirMenuAsTheDescriptionHasThem) {
    LoadForm(kMainMenu);
    TMainMenu* menu = Item<TMainMenu>("MainMenu1");
    ASSERT_EQ(menu->Items()->Count(), 5);
    EXPECT_EQ(menu->Items()->Items(3), Item("BuildTicketT1"));
    TMenuItem* tickets = Item("BuildTicketT1");
    EXPECT_EQ(tickets->Count(), 3);
    EXPECT_EQ(Item("Smart1")->Parent(), tickets);
    EXPECT_EQ(Item("Smart1")->GetParentMenu(), menu);
    EXPECT_EQ(Item("Smart1")->MenuIndex(), 1);
    EXPECT_EQ(Item("LotteryN")->GetShortCut(), ShortCut('L', {ssCtrl}));
    EXPECT_EQ(Item("LotteryN")->Hint(), "Select a Lottery");
    EXPECT_TRUE(Item("N3")->IsLine());
    EXPECT_FALSE(tickets->Visible());
    EXPECT_EQ(Item("N1")->Find("select lottery(l) "), Item("LotteryN"));
    EXPECT_EQ(menu->FindItem(Item("Copy1")->Command(), fkCommand), Item("Copy1"));
    EXPECT_NE(Item("Copy1")->Command(), Item("Smart1")->Command());
    // The items stay the form's components; the menu's tree is what nests.
    EXPECT_EQ(Item("Smart1")->Owner(), form);

    // Written back, the description nests the items inside the menu again.
    const std::string text = WriteComponentDescription(form);
    EXPECT_NE(text.find("    object BuildTicketT1: TMenuItem\n      Caption = 'Tickets'"), std::string::npos) << text;
    EXPECT_NE(text.find("      object Smart1: TMenuItem"), std::string::npos) << text;
}

TEST_F(MenuTest, TheTreeChangesAndFreesWithItsItems) {
    LoadForm(kMainMenu);
    TMenuItem* edit = Item("EditE1");
    auto* paste = new TMenuItem(form);
    paste->SetName("Paste1");
    edit->Add(paste);
    EXPECT_THROW(edit->Add(paste), EMenuError);
    EXPECT_THROW(paste->Add(edit), EMenuError) << "an item cannot hold its parent";
    EXPECT_THROW(edit->Insert(5, new TMenuItem(form)), EMenuError);
    // Moving into another menu takes it out of the first.
    Item("N1")->Insert(0, paste);
    EXPECT_EQ(edit->Count(), 1);
    EXPECT_EQ(Item("N1")->Items(0), paste);
    EXPECT_THROW(edit->Remove(paste), EMenuError);
    paste->SetMenuIndex(99);
    EXPECT_EQ(Item("N1")->IndexOf(paste), Item("N1")->Count() - 1);

    // Freeing an item frees its sub-items and takes it out of its parent; the form's components follow.
    const int components = form->ComponentCount();
    Free(Item("BuildTicketT1"));
    EXPECT_EQ(form->ComponentCount(), components - 4);
    EXPECT_EQ(form->FindComponent("Smart1"), nullptr);
    EXPECT_EQ(Item<TMainMenu>("MainMenu1")->Items()->Count(), 4);

    // The menu goes with its tree; the form hears of it.
    Free(Item<TMainMenu>("MainMenu1"));
    EXPECT_EQ(form->FindComponent("Copy1"), nullptr);
    EXPECT_EQ(form->Menu(), nullptr);
}

// ---- shortcuts ------------------------------------------------------------------------------------------------------

// A key message as the loop hands it over, with the modifiers held.
bool PressShortCut(TMenu* menu, wm::testing::InputInjector& input, std::initializer_list<BYTE> modifiers, BYTE key) {
    for (BYTE m : modifiers) input.keyDown(m);
    // The key state as a message for that key would find it.
    TMessage msg{wm::WM_KEYDOWN, key, 0, 0};
    for (BYTE m : modifiers)
        if (m == wm::VK_MENU) msg.LParam |= wm::KF_ALTDOWN_BIT;
    const bool taken = menu->IsShortCut(msg);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) input.keyUp(*it);
    return taken;
}

TEST_F(MenuTest, ShortCutsRunTheFirstItemInMenuOrderAfterItsParents) {
    LoadForm(kMainMenu);
    TMainMenu* menu = Item<TMainMenu>("MainMenu1");
    wm::testing::InputInjector input(app);
    form->Show();
    app.pump();
    struct Case {
        const char* what;
        std::initializer_list<BYTE> modifiers;
        BYTE key;
        bool taken;
        Lines log;
    } cases[] = {
        {"F5: an item of the hidden Tickets menu", {}, wm::VK_F5, true, {"click BuildTicketT1", "click FullWheel1"}},
        {"F1: a hidden item", {}, wm::VK_F1, true, {"click Helph1", "click Help1"}},
        {"Ctrl+G: Show Graph comes before Smart",
         {wm::VK_CONTROL},
         'G',
         true,
         {"click StatisticsA1", "click ShowAnalyzeChart1"}},
        {"Ctrl+Alt+E: Edit Drawings comes before Cancel Filtersing",
         {wm::VK_CONTROL, wm::VK_MENU},
         'E',
         true,
         {"click N1", "click DrawsN"}},
        {"Ctrl+Q", {wm::VK_CONTROL}, 'Q', true, {"click N1", "click N2"}},
        {"Q alone is no shortcut", {}, 'Q', false, {}},
        {"Shift+Ctrl+Q neither", {wm::VK_SHIFT, wm::VK_CONTROL}, 'Q', false, {}},
        {"Ctrl alone", {}, wm::VK_CONTROL, false, {}},
    };
    for (const Case& c : cases) {
        Log().clear();
        EXPECT_EQ(PressShortCut(menu, input, c.modifiers, c.key), c.taken) << c.what;
        EXPECT_EQ(Log(), c.log) << c.what;
    }
}

TEST_F(MenuTest, AParentsHandlerDecidesWhetherTheItemRuns) {
    LoadForm(kMainMenu);
    TMainMenu* menu = Item<TMainMenu>("MainMenu1");
    wm::testing::InputInjector input(app);
    TMenuItem* copy = Item("Copy1");
    bool windowsOpen = false;
    Item("EditE1")->OnClick = [&](TObject*) {
        Log().push_back("click EditE1");
        copy->SetEnabled(windowsOpen);
    };
    copy->SetEnabled(true);
    // Disabled by its parent's handler: the key is taken, nothing runs.
    EXPECT_TRUE(PressShortCut(menu, input, {wm::VK_CONTROL}, 'C'));
    EXPECT_EQ(Log(), (Lines{"click EditE1"}));
    // Enabled by it although it was disabled before.
    Log().clear();
    windowsOpen = true;
    copy->SetEnabled(false);
    EXPECT_TRUE(PressShortCut(menu, input, {wm::VK_CONTROL}, 'C'));
    EXPECT_EQ(Log(), (Lines{"click EditE1", "click Copy1"}));

    // A disabled parent's handler does not run; the item does when it is enabled itself.
    Log().clear();
    Item("StatisticsA1")->SetEnabled(false);
    EXPECT_TRUE(PressShortCut(menu, input, {wm::VK_CONTROL}, 'G'));
    EXPECT_EQ(Log(), (Lines{"click ShowAnalyzeChart1"}));

    // A parent's handler that frees the item: nothing more runs.
    Log().clear();
    Item("N1")->OnClick = [&](TObject*) {
        Log().push_back("click N1");
        Free(Item("N2"));
    };
    EXPECT_TRUE(PressShortCut(menu, input, {wm::VK_CONTROL}, 'Q'));
    EXPECT_EQ(Log(), (Lines{"click N1"}));
    EXPECT_FALSE(PressShortCut(menu, input, {wm::VK_CONTROL}, 'Q')) << "gone with its item";
}

// The program's Copy: its handler injects Ctrl+C for the focused control. The injected keys reach the control and
// are not taken for Copy's own shortcut again; the user's next Ctrl+C is Copy's again.
TEST_F(MenuTest, KeysAHandlerInjectsAreNotTakenForTheShortCutThatRanIt) {
    LoadForm(kMainMenu);
    wm::testing::InputInjector input(app);
    form->Show();
    form->SetFocus();
    app.pump();
    ASSERT_EQ(wm::GetFocus(), form->Handle());
    Item("Copy1")->OnClick = [](TObject*) {
        Log().push_back("click Copy1");
        wm::keybd_event(wm::VK_CONTROL, 0, 0, 0);
        wm::keybd_event('C', 0, 0, 0);
        wm::keybd_event(wm::VK_CONTROL, 0, wm::KEYEVENTF_KEYUP, 0);
        wm::keybd_event('C', 0, wm::KEYEVENTF_KEYUP, 0);
    };
    // Another handler injects a key of another item: that one runs.
    Item("LotteryN")->OnClick = [](TObject*) {
        Log().push_back("click LotteryN");
        wm::keybd_event(wm::VK_CONTROL, 0, 0, 0);
        wm::keybd_event('Q', 0, 0, 0);
        wm::keybd_event('Q', 0, wm::KEYEVENTF_KEYUP, 0);
        wm::keybd_event(wm::VK_CONTROL, 0, wm::KEYEVENTF_KEYUP, 0);
    };
    Log().clear();
    input.chord({wm::VK_CONTROL, 'C'});
    const Lines once{"key 17+ctrl", "click EditE1", "click Copy1", "key 17+ctrl", "key 67+ctrl"};
    EXPECT_EQ(Log(), once);
    Log().clear();
    input.chord({wm::VK_CONTROL, 'C'});
    EXPECT_EQ(Log(), once) << "the user's next Ctrl+C copies through the menu again";
    Log().clear();
    input.chord({wm::VK_CONTROL, 'L'});
    EXPECT_EQ(Log(), (Lines{"key 17+ctrl", "click N1", "click LotteryN", "key 17+ctrl", "click N1", "click N2"}));
    EXPECT_EQ(wm::PendingInput(), 0);
}

} // namespace
} // namespace ctltest
