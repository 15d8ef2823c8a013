// Running menus: the bar entered with the mouse and with the keyboard (Alt, F10, Alt with an access key), drop-down
// and sub-menus with their opening handlers, the keys inside them, choosing and cancelling, context menus, what the
// window hears (WM_MENUSELECT for hints), and what the menus look like (pixel tables of rows and bar items in each
// state, and a picture).
#include "MenuTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/MenusPrivate.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

using wm::BYTE;

// The form the menu tests run on. Its items cover the cases the tests need: a bar of File, Edit
// and View, a row with Visible = False, a separator (Caption '-'), a disabled Paste1, a sub-menu
// under Toolbars1, and two File rows, Open1 and Others1, that share the access key O. Renaming,
// reordering or adding rows changes the results of the key sequences in TheKeysOfARunningMenu,
// which count on the first row, the last row and the wrap between them.
constexpr std::string_view kMenuTrackingForm = R"(object Main: TMenuForm
  Caption = 'Morvenna'
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      OnClick = ItemClick
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = ItemClick
      end
      object Options1: TMenuItem
        Caption = 'O&ptions'
        OnClick = ItemClick
      end
      object Others1: TMenuItem
        Caption = '&Others'
        OnClick = ItemClick
      end
      object Hidden1: TMenuItem
        Caption = '&Hidden'
        Visible = False
        OnClick = ItemClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        OnClick = ItemClick
      end
    end
    object Edit1: TMenuItem
      Caption = '&Edit'
      OnClick = ItemClick
      object Copy1: TMenuItem
        Caption = '&Copy'
        ShortCut = 16451
        OnClick = ItemClick
      end
      object Paste1: TMenuItem
        Caption = '&Paste'
        Enabled = False
        OnClick = ItemClick
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      OnClick = ItemClick
      object Toolbars1: TMenuItem
        Caption = '&Toolbars'
        OnClick = ItemClick
        object Standard1: TMenuItem
          Caption = '&Standard'
          Checked = True
          OnClick = ItemClick
        end
        object Formatting1: TMenuItem
          Caption = '&Formatting'
          OnClick = ItemClick
        end
      end
      object Status1: TMenuItem
        Caption = 'Status &bar'
        OnClick = ItemClick
      end
    end
  end
  object Popup1: TPopupMenu
    object Cut2: TMenuItem
      Caption = 'Cu&t'
      OnClick = ItemClick
    end
    object Copy2: TMenuItem
      Caption = '&Copy'
      OnClick = ItemClick
    end
  end
end
)";

// Builds the form from kMenuTrackingForm anew for each test, so a test may replace handlers, hide
// rows or clear a menu without touching the next one. Item finds a component by name; Bar and Row
// turn that name into a point to click.
class MenuTrackingTest : public ControlTest {
protected:
    MenuTrackingTest() {
        // The description names its classes as text, so they are registered before it is read.
        RegisterClasses<TMenuForm, TMainMenu, TPopupMenu, TMenuItem>();
        form = New<TMenuForm>(nullptr);
        ReadComponentDescription(form, kMenuTrackingForm, "menu test");
        // The menu is created by the reader, not by the fixture; this pointer just refers to it
        // and must not be freed here.
        menu = dynamic_cast<TMainMenu*>(form->FindComponent("MainMenu1"));
        form->Show();
        form->SetFocus();
        app.pump();
        // Drops whatever showing and focusing the form may have logged, so that a test can compare
        // the whole log with what its own input caused.
        Log().clear();
    }
    ~MenuTrackingTest() override { Free(form); }

    TMenuItem* Item(const std::string& name) {
        // A wrong name or type gives null. EXPECT is used because ASSERT cannot return from a
        // function with a result, so the failure is recorded with the name and the null goes on to
        // the caller.
        auto* c = dynamic_cast<TMenuItem*>(form->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TPoint Bar(const std::string& name) { return BarItemPoint(menu, Item(name)); }
    // The centre of an item's row in the innermost drop-down menu now shown.
    TPoint Row(const std::string& name) {
        // The list runs from the outermost menu to the innermost, so back() is the one opened
        // last. The point therefore depends on when Row is called: it has to be asked for in a
        // script step, while the menu is open, and not before the loop runs.
        std::vector<HWND> shown = DropDownWindows();
        EXPECT_FALSE(shown.empty()) << "no drop-down menu for " << name;
        // back() on an empty list is undefined, so without a menu the recorded failure is followed
        // by the point 0,0.
        return shown.empty() ? TPoint{} : RowPoint(shown.back(), Item(name));
    }
    // Created in the constructor and freed in the destructor.
    TMenuForm* form = nullptr;
    TMainMenu* menu = nullptr;
};

// The general pattern of these tests: steps are given to a LoopScript first, the opening input is
// queued, and app.pump() then runs the menu, with the steps taking place while it is open. The
// pump comes back when the menu has ended, and what remains is checked after it.
TEST_F(MenuTrackingTest, AClickOnTheBarOpensTheMenuAfterItsHandlerAndAReleaseOnARowChoosesIt) {
    // 99 can't be a real count here, so if the handler never runs the check for 0 below fails
    // instead of passing by default.
    size_t dropDownsAtClick = 99;
    // Takes the place of the ItemClick handler from the description. It logs the same line itself,
    // so the log still shows the order of the two handlers.
    Item("Copy1")->OnClick = [&](TObject*) {
        Log().push_back("click Copy1");
        dropDownsAtClick = DropDownWindows().size();
    };
    LoopScript script(app);
    // Runs with the Edit menu open. At this moment the log must hold the opening handler and
    // nothing else.
    script.then([&] {
        EXPECT_EQ(Log(), (Lines{"click Edit1"})) << "the menu's handler ran before it opened";
        EXPECT_EQ(DropDownWindows().size(), 1u);
        QueueClick(Row("Copy1"));
    });
    QueueClick(Bar("Edit1"));
    app.pump();
    // A step that never ran would take its expectations with it unnoticed; nothing left in the
    // script proves that they were checked.
    EXPECT_EQ(script.left(), 0u);
    EXPECT_EQ(Log(), (Lines{"click Edit1", "click Copy1"}));
    EXPECT_EQ(dropDownsAtClick, 0u) << "the item runs after the menu has closed";
    // The capture must be given back when the menu ends, or mouse input would keep going to the
    // menu's window.
    EXPECT_EQ(wm::GetCapture(), nullptr);
}

// Three steps with the menu open: the pointer moves from File to View, then onto the Toolbars row,
// then a click chooses a row of the sub-menu. The first two need no press, since with a menu open
// moving is enough.
TEST_F(MenuTrackingTest, MovingAlongTheBarWithAMenuOpenOpensTheOthers) {
    LoopScript script(app);
    script.then([&] { QueueMove(Bar("View1")); })
        .then([&] {
            EXPECT_EQ(Log(), (Lines{"click File1", "click View1"}));
            // One window, not two: File's menu closed when View's opened. A failing ASSERT inside
            // a step leaves just that lambda, not the whole test.
            ASSERT_EQ(DropDownWindows().size(), 1u);
            // Onto the row of a sub-menu: it opens beside its row after its own handler.
            QueueMove(Row("Toolbars1"));
        })
        .then([&] {
            EXPECT_EQ(Log().back(), "click Toolbars1");
            // This time the first menu stays, because a sub-menu is shown together with the menu
            // it belongs to.
            ASSERT_EQ(DropDownWindows().size(), 2u);
            TRect outer, inner;
            wm::GetWindowRect(DropDownWindows()[0], &outer);
            wm::GetWindowRect(DropDownWindows()[1], &inner);
            // The sub-menu overlaps its parent by the frames of both windows: with a frame of 3
            // pixels and a parent ending at 200, it would start at 194.
            EXPECT_EQ(inner.Left, outer.Right - 2 * detail::kPopupFrame);
            // With two menus open, Row looks in the inner one, which is where Formatting1 is.
            QueueClick(Row("Formatting1"));
        });
    QueueClick(Bar("File1"));
    app.pump();
    EXPECT_EQ(script.left(), 0u);
    // The earlier lines were checked in the steps, so the last one is enough here.
    EXPECT_EQ(Log().back(), "click Formatting1");
    EXPECT_TRUE(DropDownWindows().empty());
}

TEST_F(MenuTrackingTest, NothingRunsForDisabledRowsSeparatorsAndClicksOutside) {
    LoopScript script(app);
    // Paste1 has Enabled = False, so the click must neither run its handler nor close the menu;
    // the next step finds the window still there.
    script.then([&] { QueueClick(Row("Paste1")); }).then([&] {
        EXPECT_EQ(DropDownWindows().size(), 1u) << "still open";
        TRect window;
        wm::GetWindowRect(form->Handle(), &window);
        // A point 20 pixels in from the form's bottom right corner: still on the form, but away
        // from the menu that hangs from the bar at its top.
        QueueClick({window.Right - 20, window.Bottom - 20});
    });
    QueueClick(Bar("Edit1"));
    app.pump();
    EXPECT_EQ(script.left(), 0u);
    // The one line is the handler that ran when Edit opened; neither the click on Paste1 nor the
    // one outside added to it.
    EXPECT_EQ(Log(), (Lines{"click Edit1"}));
    EXPECT_TRUE(DropDownWindows().empty());

    // A second click on the open menu's bar item closes it.
    Log().clear();
    LoopScript again(app);
    // The step clicks the bar item whose menu is already open. If that click closed and reopened
    // the menu, its handler would run again and the log below would have two lines.
    again.then([&] { QueueClick(Bar("Edit1")); });
    QueueClick(Bar("Edit1"));
    app.pump();
    EXPECT_EQ(again.left(), 0u);
    EXPECT_EQ(Log(), (Lines{"click Edit1"}));
}

// A press outside the menus ends the menu and reaches the window under the pointer, whatever the menu showed: a
// drop-down menu open, or only the bar item left selected by Escape. The first click after a menu is not lost.
TEST_F(MenuTrackingTest, APressOutsideTheMenusEndsThemAndReachesTheWindowUnderThePointer) {
    struct Case {
        const char* what;
        std::vector<BYTE> keys; // tapped once the menu is open, before the press
    } cases[] = {{"a drop-down menu open", {}}, {"the bar item selected after Escape", {wm::VK_ESCAPE}}};
    // X and Y arrive in the form's client coordinates. The test starts from the client point 60,50
    // and converts it to the screen for the click, so the log must read "press 60,50" again if the
    // press went to the form with its position intact.
    form->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int X, int Y) {
        Log().push_back("press " + std::to_string(X) + "," + std::to_string(Y));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        app.advance(1000); // no double click with the case before
        TPoint inside{60, 50};
        // Converts the point in place; from here on it holds screen coordinates, as QueueClick
        // needs.
        wm::ClientToScreen(form->Handle(), &inside);
        LoopScript script(app);
        // One step for each key, so Escape has been handled before the click is queued. The key is
        // captured by value because the loop variable is gone when the step runs.
        for (BYTE key : c.keys) script.then([key] { QueueKey(key); });
        script.then([&] { QueueClick(inside); });
        QueueClick(Bar("Edit1"));
        app.pump();
        EXPECT_EQ(script.left(), 0u);
        // The same log for both cases: the press is neither swallowed by the menu nor delivered
        // twice.
        EXPECT_EQ(Log(), (Lines{"click Edit1", "press 60,50"}));
        EXPECT_TRUE(DropDownWindows().empty());
        EXPECT_EQ(wm::GetCapture(), nullptr);
    }
}

// The keys inside a running menu: a table of key sequences and what they end with.
TEST_F(MenuTrackingTest, TheKeysOfARunningMenu) {
    // The keys of one step are queued together; the next step follows later in the running loop.
    // The enter function starts the menu and is kept apart from the steps because it is queued
    // before any menu loop exists.
    struct Case {
        const char* what;
        std::function<void()> enter;          // queued before the loop runs
        std::vector<std::vector<BYTE>> steps; // each step: keys tapped (VK_MENU chords: {VK_MENU, key})
        Lines log;
    } cases[] = {
        {"Alt, Right, Down, Enter",
         [] { QueueKey(wm::VK_MENU); },
         {{wm::VK_RIGHT}, {wm::VK_DOWN}, {wm::VK_RETURN}},
         {"click Edit1", "click Copy1"}},
        {"F10, Down opens the first menu, Up goes round to its last row",
         [] { QueueKey(wm::VK_F10); },
         {{wm::VK_DOWN}, {wm::VK_UP}, {wm::VK_RETURN}},
         {"click File1", "click Exit1"}},
        {"Alt+E opens Edit with its first row, C chooses Copy",
         [] {
             // Opening by access key selects the first row at once. C is Copy's access key and
             // chooses it without Enter.
             QueueChord({wm::VK_MENU, 'E'});
         },
         {{'C'}},
         {"click Edit1", "click Copy1"}},
        {"a disabled row is selected by its key but not chosen",
         [] {
             // P moves the selection to Paste1, which is disabled, so nothing is run and the menu
             // stays open. Two Escapes are then needed: the first closes the drop-down menu, the
             // second leaves the bar.
             QueueChord({wm::VK_MENU, 'E'});
         },
         {{'P'}, {wm::VK_ESCAPE}, {wm::VK_ESCAPE}},
         {"click Edit1"}},
        {"two rows share O: it moves between them, Enter chooses",
         [] {
             // Open1 is selected on opening. The first O goes on to Others1, the second wraps back
             // to Open1, the third reaches Others1 again, and Enter chooses it. Options1 lies
             // between them but has the access key p, so it is passed over.
             QueueChord({wm::VK_MENU, 'F'});
         },
         {{'O'}, {'O'}, {'O'}, {wm::VK_RETURN}},
         {"click File1", "click Others1"}},
        {"the separator is stepped over",
         [] {
             // Up from Open1 wraps to Exit1. The second Up passes the separator N1 and the
             // invisible Hidden1 and lands on Others1.
             QueueChord({wm::VK_MENU, 'F'});
         },
         {{wm::VK_UP}, {wm::VK_UP}, {wm::VK_RETURN}},
         {"click File1", "click Others1"}},
        {"Right opens a sub-menu, Left closes it",
         [] {
             // Toolbars1 is the first row, so Right opens its sub-menu after running its handler.
             // Left goes back to the row, Down moves to Status1 and Enter chooses it. The log
             // shows that Left did not run Toolbars1 a second time.
             QueueChord({wm::VK_MENU, 'V'});
         },
         {{wm::VK_RIGHT}, {wm::VK_LEFT}, {wm::VK_DOWN}, {wm::VK_RETURN}},
         {"click View1", "click Toolbars1", "click Status1"}},
        {"Right on a row without sub-menu moves to the next menu",
         [] {
             // Copy1 has no sub-menu, so the first Right opens View with Toolbars1 selected. The
             // second Right opens the sub-menu with Standard1 selected, and Down goes to
             // Formatting1.
             QueueChord({wm::VK_MENU, 'E'});
         },
         {{wm::VK_RIGHT}, {wm::VK_RIGHT}, {wm::VK_DOWN}, {wm::VK_RETURN}},
         {"click Edit1", "click View1", "click Toolbars1", "click Formatting1"}},
        {"Left from the first menu goes round to the last",
         [] {
             // The bar is a ring: left of File comes View, the last menu. It opens with Toolbars1
             // selected, so one Down reaches Status1.
             QueueChord({wm::VK_MENU, 'F'});
         },
         {{wm::VK_LEFT}, {wm::VK_DOWN}, {wm::VK_RETURN}},
         {"click File1", "click View1", "click Status1"}},
        {"Escape closes the menu, a second one leaves the bar",
         [] {
             // The log alone could not tell one Escape from two; that the menu has really ended is
             // seen after the pump, from the empty list of windows and the released capture.
             QueueChord({wm::VK_MENU, 'F'});
         },
         {{wm::VK_ESCAPE}, {wm::VK_ESCAPE}},
         {"click File1"}},
        {"Alt leaves at once",
         [] {
             // One Alt does what takes two Escapes: it closes the drop-down menu and leaves the
             // bar in a single step.
             QueueChord({wm::VK_MENU, 'F'});
         },
         {{wm::VK_MENU}},
         {"click File1"}},
        {"an unknown access key does nothing",
         [] {
             // No row of File has the access key Q. The menu stays as it was, which is why both
             // Escapes are still needed to end it.
             QueueChord({wm::VK_MENU, 'F'});
         },
         {{'Q'}, {wm::VK_ESCAPE}, {wm::VK_ESCAPE}},
         {"click File1"}},
    };
    for (const Case& c : cases) {
        Log().clear();
        LoopScript script(app);
        // Steps are added before the opening keys are queued, so they are ready when the menu's
        // loop starts. The keys are copied into the lambda.
        for (const auto& keys : c.steps)
            script.then([keys] {
                for (BYTE k : keys) QueueKey(k);
            });
        c.enter();
        // An exception from the pump is turned into a failure that names the case and shows the
        // log so far, so the remaining cases still run.
        try {
            app.pump();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": " << e.what() << " after " << ::testing::PrintToString(Log());
        }
        // These four checks hold for any sequence in the table: it used up its steps, ran the
        // expected handlers in order, and left neither a window nor the capture behind.
        EXPECT_EQ(script.left(), 0u) << c.what;
        EXPECT_EQ(Log(), c.log) << c.what;
        EXPECT_TRUE(DropDownWindows().empty()) << c.what;
        EXPECT_EQ(wm::GetCapture(), nullptr) << c.what;
    }
    // Alt with a key no menu has opens nothing at all.
    Log().clear();
    // No script is needed, since no menu loop should start. Had a menu opened, its handler would
    // have put a line in the log.
    QueueChord({wm::VK_MENU, 'Z'});
    app.pump();
    EXPECT_TRUE(Log().empty());
}

// The opening handler changes the menu it is about to open, the usual way to bring a menu up to
// date. The rows must therefore be collected and measured after the handler, not before it.
TEST_F(MenuTrackingTest, HiddenRowsAreNotShownAndAHandlerChangesWhatItsMenuShows) {
    Item("File1")->OnClick = [&](TObject*) {
        Log().push_back("click File1");
        // Hides one row and makes another caption longer, so both the number of rows and the size
        // of the menu differ from what they were before the handler.
        Item("Options1")->SetVisible(false);
        Item("Exit1")->SetCaption("E&xit Morvenna");
    };
    std::vector<TMenuItem*> rows;
    LoopScript script(app);
    script.then([&] {
        ASSERT_EQ(DropDownWindows().size(), 1u);
        // The slots hold the visible rows from top to bottom. They are copied here, while the menu
        // is open, and compared after the loop.
        for (const detail::MenuSlot& s : detail::LayoutPopup(Item("File1")).Slots) rows.push_back(s.Item);
        TRect r;
        wm::GetWindowRect(DropDownWindows()[0], &r);
        // The layout computed now already lacks Options1. A window sized before the handler ran
        // would be taller by that row.
        EXPECT_EQ(r.Height(), detail::LayoutPopup(Item("File1")).Size.cy);
        QueueKey(wm::VK_ESCAPE);
        QueueKey(wm::VK_ESCAPE);
    });
    QueueChord({wm::VK_MENU, 'F'});
    app.pump();
    // Hidden1 was invisible from the start and Options1 was hidden by the handler; the separator
    // N1 does have a slot of its own.
    EXPECT_EQ(rows, (std::vector<TMenuItem*>{Item("Open1"), Item("Others1"), Item("N1"), Item("Exit1")}));
}

// An opening handler that raises ends the menu: the error goes on, and no drop-down window, capture or selected bar
// item stays behind.
TEST_F(MenuTrackingTest, AHandlerThatRaisesEndsTheMenuCleanly) {
    // The handler logs nothing and throws, so the Edit menu never gets as far as being shown.
    Item("Edit1")->OnClick = [](TObject*) { throw rtl::Exception("no document"); };
    QueueChord({wm::VK_MENU, 'E'});
    // The exception has to pass through the menu's loop and out of the pump to the caller; a menu
    // that caught it would hide the error from the application.
    EXPECT_THROW(app.pump(), rtl::Exception);
    // Runs the messages still queued when the exception cut the first pump short, so the checks
    // below see a settled state.
    app.pump();
    EXPECT_TRUE(DropDownWindows().empty());
    EXPECT_EQ(wm::GetCapture(), nullptr);
    EXPECT_EQ(detail::TrackedBarState(menu, Item("Edit1")), detail::BarItemState::Normal);
    // The next menu runs as usual.
    LoopScript script(app);
    // Enter chooses the row selected on opening, Open1. This shows that the failed menu left no
    // state behind that would stop or disturb the next one.
    script.then([] { QueueKey(wm::VK_RETURN); });
    QueueChord({wm::VK_MENU, 'F'});
    app.pump();
    EXPECT_EQ(Log(), (Lines{"click File1", "click Open1"}));
}

// The window hears which item is selected (a form shows its hint) and, when the menu closes, that none is.
TEST_F(MenuTrackingTest, TheWindowHearsWhichItemIsSelected) {
    std::vector<std::pair<int, int>> selects; // command, flags
    // The original procedure is kept for two uses: the replacement passes each message on to it,
    // without which the form would not work, and it is put back at the end.
    auto hook = form->WindowProc;
    form->WindowProc = [&](TMessage& m) {
        // WM_MENUSELECT carries the command in the low word of WParam and the flags in the high
        // word.
        if (m.Msg == wm::WM_MENUSELECT) selects.emplace_back(wm::LOWORD(m.WParam), wm::HIWORD(m.WParam));
        hook(m);
    };
    LoopScript script(app);
    // Down moves from Copy1, selected on opening, to Paste1. The two Escapes then close the menu
    // and leave the bar.
    script.then([] { QueueKey(wm::VK_DOWN); }).then([] {
        QueueKey(wm::VK_ESCAPE);
        QueueKey(wm::VK_ESCAPE);
    });
    QueueChord({wm::VK_MENU, 'E'});
    app.pump();
    // The replacement refers to local variables of this test, while the form lives on until the
    // fixture is destroyed. It has to go before those locals do.
    form->WindowProc = hook;
    // Four messages: the bar item, the first row, the row after Down, and the end. The Escape that
    // goes back to the bar item adds none. ASSERT, because the lines below index the list.
    ASSERT_EQ(selects.size(), 4u);
    // 0x0080 means highlighted and 0x0010 that the item opens a menu, together 0x0090. A plain row
    // has just 0x0080, and Paste1 adds 0x0002 for disabled and 0x0001 for greyed, which makes
    // 0x0083.
    EXPECT_EQ(selects[0], (std::pair<int, int>{Item("Edit1")->Command(), 0x0090})) << "a menu, highlighted";
    EXPECT_EQ(selects[1], (std::pair<int, int>{Item("Copy1")->Command(), 0x0080}));
    EXPECT_EQ(selects[2], (std::pair<int, int>{Item("Paste1")->Command(), 0x0083})) << "greyed and disabled";
    // Flags of 0xFFFF are the standard sign that the menu has closed; no item goes with them, so
    // the command is 0.
    EXPECT_EQ(selects[3], (std::pair<int, int>{0, 0xFFFF})) << "closed";
}

// ---- context menus --------------------------------------------------------------------------------------------------

TEST_F(MenuTrackingTest, APopupMenuRunsAtItsPointAndStaysOnTheScreen) {
    auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent("Popup1"));
    popup->OnPopup = [](TObject*) { Log().push_back("popup"); };
    // Filled in by the steps, because the menu's window exists only while its loop runs.
    TRect shownAt;
    LoopScript script(app);
    script.then([&] {
        ASSERT_EQ(DropDownWindows().size(), 1u);
        wm::GetWindowRect(DropDownWindows()[0], &shownAt);
        QueueClick(Row("Copy2"));
    });
    // Popup runs the menu itself and returns when it has ended, so there is no app.pump() here and
    // the log is complete on the next line.
    popup->Popup(200, 150);
    EXPECT_EQ(Log(), (Lines{"popup", "click Copy2"}));
    EXPECT_EQ(shownAt.Left, 200);
    EXPECT_EQ(shownAt.Top, 150);

    // Near the screen's corner it opens to the left and above the point; Escape cancels it.
    Log().clear();
    LoopScript corner(app);
    corner.then([&] {
        wm::GetWindowRect(DropDownWindows()[0], &shownAt);
        QueueKey(wm::VK_ESCAPE);
    });
    TRect work;
    wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &work, 0);
    // Five pixels from the corner of the work area there is no room to the right or below, so the
    // menu's right and bottom edges come to the point instead of its left and top ones.
    popup->Popup(work.Right - 5, work.Bottom - 5);
    EXPECT_EQ(Log(), (Lines{"popup"}));
    EXPECT_EQ(shownAt.Right, work.Right - 5);
    EXPECT_EQ(shownAt.Bottom, work.Bottom - 5);

    // An empty menu shows nothing (its OnPopup runs all the same).
    Log().clear();
    popup->Items()->Clear();
    // No script goes with this call: nothing would choose or cancel a menu here, so it has to
    // return by itself.
    popup->Popup(200, 150);
    EXPECT_EQ(Log(), (Lines{"popup"}));
}

// The alignment places the menu's left edge, its right edge or its middle at the point; where that side has no room
// the menu goes to the other side of the point (right-aligned) or moves in from the screen's edge (centred).
TEST_F(MenuTrackingTest, APopupMenuIsAlignedAtItsPoint) {
    auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent("Popup1"));
    TRect work;
    wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &work, 0);
    // The expected positions follow from the width the layout gives with the present font and
    // captions, so no pixel count is written into the table.
    const int width = detail::LayoutPopup(popup->Items()).Size.cx;
    struct Case {
        TPopupAlignment alignment;
        int x;
        int left; // where the menu's left edge goes
    };
    // With a width of 120, say, a right-aligned menu at 200 starts at 80 and a centred one at 140.
    // An odd width is halved downwards: 121 / 2 is 60, which gives 140 again. The last four rows
    // put the point five pixels from a screen edge, where the plain formula would leave the work
    // area.
    const Case cases[] = {
        {paLeft, 200, 200},
        {paRight, 200, 200 - width},
        {paCenter, 200, 200 - width / 2},
        {paRight, work.Left + 5, work.Left + 5},          // no room on the left: on the right of the point
        {paCenter, work.Left + 5, work.Left},             // moved in from the left edge
        {paCenter, work.Right - 5, work.Right - width},   // and from the right edge
        {paLeft, work.Right - 5, work.Right - 5 - width}, // no room on the right: on the left of the point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << " at " << c.x);
        popup->Alignment = c.alignment;
        TRect shownAt;
        LoopScript script(app);
        script.then([&] {
            ASSERT_EQ(DropDownWindows().size(), 1u);
            wm::GetWindowRect(DropDownWindows()[0], &shownAt);
            QueueKey(wm::VK_ESCAPE);
        });
        popup->Popup(c.x, 150);
        EXPECT_EQ(shownAt.Left, c.left);
        // The alignment is horizontal only; the top stays at the point's height in all cases.
        EXPECT_EQ(shownAt.Top, 150);
    }
}

TEST_F(MenuTrackingTest, ARightClickPopsUpTheControlsMenuAndAClickOutsideCancelsIt) {
    auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent("Popup1"));
    form->SetPopupMenu(popup);
    LoopScript script(app);
    script.then([&] {
        // The menu knows which control it was popped up for, so a handler shared by several
        // controls can ask.
        EXPECT_EQ(popup->PopupComponent, form);
        EXPECT_EQ(DropDownWindows().size(), 1u);
        TRect r;
        wm::GetWindowRect(DropDownWindows()[0], &r);
        // 30 pixels to the right of the menu and 10 below it, so the click is outside whatever the
        // size of the menu.
        QueueClick({r.Right + 30, r.Bottom + 10});
    });
    TPoint p{40, 40};
    wm::ClientToScreen(form->Handle(), &p);
    // The second argument makes it a click with the right button.
    QueueClick(p, true);
    app.pump();
    EXPECT_EQ(script.left(), 0u);
    // Neither Cut2 nor Copy2 ran: the click outside cancelled the menu.
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(DropDownWindows().empty());
}

// ---- what the menus look like ---------------------------------------------------------------------------------------

// The rows and bar items in each state, drawn with the fixed-metric test font: a row's check column, its caption
// (the access key underlined), and the states' colours.
class MenuLookTest : public ::testing::Test {
protected:
    MenuLookTest() {
        // The menu font outlives the fixture. Its settings are saved before they are changed and
        // put back in the destructor; otherwise later tests would measure and draw menus with the
        // test font.
        saved_.Assign(MenuFont());
        MenuFont()->SetName(gdi::kTestFontName);
        MenuFont()->SetHeight(13);
    }
    ~MenuLookTest() override { MenuFont()->Assign(&saved_); }

    // One character stands for one colour, not for one part of a menu: W is the caption in a
    // selected row, but the shadow of a disabled caption and the light edge of a raised or sunken
    // frame elsewhere.
    const gdi::testing::Legend legend{{gdi::clMenu, '.'},     {gdi::clHighlight, '#'}, {gdi::clWhite, 'W'},
                                      {gdi::clGrayText, 'g'}, {gdi::clBlack, 'K'},     {gdi::cl3DDkShadow, 'D'}};

private:
    TFont saved_;
};

// A menu row in a state, and its picture.
struct MenuRowCase {
    const char* state;
    // The first two are set on the item. Selection is not a property of the item, so it is passed
    // to the drawing call.
    bool enabled, checked, selected;
    // One character for each pixel, one line of text for each line of pixels.
    const char* pixels;
};

// A row: the check column (the check mark in the row's ink), the caption with its access key underlined; selected
// rows in the highlight colours, disabled ones grey with a light shadow unless selected. The picture starts 5 pixels
// into the row, at the row's fourth line.
TEST_F(MenuLookTest, RowsInEachState) {
    TPopupMenu menu(nullptr);
    // The menu is passed as the item's owner, so the test has no delete for it.
    auto* item = new TMenuItem(&menu);
    item->SetCaption("&Ab");
    menu.Items()->Add(item);
    // Measured once for the whole table, since the states change how the row is drawn and not its
    // size.
    const detail::PopupLayout layout = detail::LayoutPopup(menu.Items());
    const TRect row = layout.Slots[0].Rect;
    EXPECT_EQ(row.Height(), detail::kMinItemHeight);
    // In the disabled picture the white shadow is the grey caption moved one pixel right and down:
    // the letters' shadow ends one line below them, and the underline's would fall on the line
    // after the picture's last. The selected disabled row has no shadow. The check mark takes the
    // colour of the caption.
    const MenuRowCase cases[] = {
        {"normal", true, false, false,
         "..........................\n"
         "...............KKKK..KKKK.\n"
         "...............KKKK..KKKK.\n"
         "...............KKKK..KKKK.\n"
         "...............KKKK..KKKK.\n"
         "...............KKKK..KKKK.\n"
         "...............KKKK..KKKK.\n"
         "...............KKKK..KKKK.\n"
         "...............KKKK..KKKK.\n"
         "..........................\n"
         "..............KKKKKK......\n"},
        {"selected", true, false, true,
         "##########################\n"
         "###############WWWW##WWWW#\n"
         "###############WWWW##WWWW#\n"
         "###############WWWW##WWWW#\n"
         "###############WWWW##WWWW#\n"
         "###############WWWW##WWWW#\n"
         "###############WWWW##WWWW#\n"
         "###############WWWW##WWWW#\n"
         "###############WWWW##WWWW#\n"
         "##########################\n"
         "##############WWWWWW######\n"},
        {"disabled", false, false, false,
         "..........................\n"
         "...............gggg..gggg.\n"
         "...............ggggW.ggggW\n"
         "...............ggggW.ggggW\n"
         "...............ggggW.ggggW\n"
         "...............ggggW.ggggW\n"
         "...............ggggW.ggggW\n"
         "...............ggggW.ggggW\n"
         "...............ggggW.ggggW\n"
         "................WWWW..WWWW\n"
         "..............gggggg......\n"},
        {"disabled selected", false, false, true,
         "##########################\n"
         "###############gggg##gggg#\n"
         "###############gggg##gggg#\n"
         "###############gggg##gggg#\n"
         "###############gggg##gggg#\n"
         "###############gggg##gggg#\n"
         "###############gggg##gggg#\n"
         "###############gggg##gggg#\n"
         "###############gggg##gggg#\n"
         "##########################\n"
         "##############gggggg######\n"},
        {"checked", true, true, false,
         "..........................\n"
         "...............KKKK..KKKK.\n"
         ".......K.......KKKK..KKKK.\n"
         "......KK.......KKKK..KKKK.\n"
         ".K...KKK.......KKKK..KKKK.\n"
         ".KK.KKK........KKKK..KKKK.\n"
         ".KKKKK.........KKKK..KKKK.\n"
         "..KKK..........KKKK..KKKK.\n"
         "...K...........KKKK..KKKK.\n"
         "..........................\n"
         "..............KKKKKK......\n"},
        {"checked selected", true, true, true,
         "##########################\n"
         "###############WWWW##WWWW#\n"
         "#######W#######WWWW##WWWW#\n"
         "######WW#######WWWW##WWWW#\n"
         "#W###WWW#######WWWW##WWWW#\n"
         "#WW#WWW########WWWW##WWWW#\n"
         "#WWWWW#########WWWW##WWWW#\n"
         "##WWW##########WWWW##WWWW#\n"
         "###W###########WWWW##WWWW#\n"
         "##########################\n"
         "##############WWWWWW######\n"},
    };
    for (const MenuRowCase& c : cases) {
        item->SetEnabled(c.enabled);
        item->SetChecked(c.checked);
        // A new bitmap for each case, so nothing drawn for the previous state can show through.
        gdi::Bitmap bmp(layout.Size.cx, layout.Size.cy, 32);
        auto dc = gdi::DC::ForWindow(&bmp, {0, 0}, std::nullopt);
        // Draws straight into the bitmap without a window or a running menu, which is why the
        // selected state can be chosen freely.
        detail::DrawPopupItem(dc.get(), layout, layout.Slots[0], c.selected);
        // The area is 26 pixels wide (5 to 31) and 11 lines high (3 to 14), the size of the
        // pictures in the table.
        EXPECT_TRUE(
            gdi::testing::PixelsMatch(bmp, {row.Left + 5, row.Top + 3, row.Left + 31, row.Top + 14}, legend, c.pixels))
            << c.state;
    }
}

// A row with a picture from the menu's Images: the picture in the check column on the menu's face, that column out of
// the highlight, raised around the picture while selected, sunken (the picture a pixel further) while checked,
// embossed while disabled; a menu without its image list shows the check mark again.
TEST_F(MenuLookTest, RowsWithAPictureInEachState) {
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    item->SetCaption("&Ab");
    // The index counts from 0, so 1 is the red square; drawing the first image by mistake would
    // give blue where the pictures have R.
    item->SetImageIndex(1);
    menu.Items()->Add(item);
    TObjectPtr<TImageList> images = SquareGlyphs(8, {gdi::clBlue, gdi::clRed});
    menu.SetImages(images.get());
    // Hides the fixture's legend within this test: red is needed here, the dark shadow colour is
    // not.
    const gdi::testing::Legend legend{{gdi::clMenu, '.'},     {gdi::clHighlight, '#'}, {gdi::clWhite, 'W'},
                                      {gdi::clGrayText, 'g'}, {gdi::clBlack, 'K'},     {gdi::clRed, 'R'}};
    const MenuRowCase cases[] = {
        {"normal", true, false, false,
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "......................KKKK\n"
         "......RRRRRR..........KKKK\n"
         "......RRRRRR..........KKKK\n"
         "......RRRRRR..........KKKK\n"
         "......RRRRRR..........KKKK\n"
         "......RRRRRR..........KKKK\n"
         "......RRRRRR..........KKKK\n"
         "......................KKKK\n"
         "..........................\n"
         ".....................KKKKK\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"},
        {"selected", true, false, true,
         ".WWWWWWWWWWWWWWWWg.#######\n"
         ".W...............g.#######\n"
         ".W...............g.#######\n"
         ".W...............g.#######\n"
         ".W...............g.###WWWW\n"
         ".W....RRRRRR.....g.###WWWW\n"
         ".W....RRRRRR.....g.###WWWW\n"
         ".W....RRRRRR.....g.###WWWW\n"
         ".W....RRRRRR.....g.###WWWW\n"
         ".W....RRRRRR.....g.###WWWW\n"
         ".W....RRRRRR.....g.###WWWW\n"
         ".W...............g.###WWWW\n"
         ".W...............g.#######\n"
         ".W...............g.##WWWWW\n"
         ".W...............g.#######\n"
         ".W...............g.#######\n"
         ".ggggggggggggggggg.#######\n"},
        {"checked", true, true, false,
         ".ggggggggggggggggW........\n"
         ".g...............W........\n"
         ".g...............W........\n"
         ".g...............W........\n"
         ".g...............W....KKKK\n"
         ".g...............W....KKKK\n"
         ".g.....RRRRRR....W....KKKK\n"
         ".g.....RRRRRR....W....KKKK\n"
         ".g.....RRRRRR....W....KKKK\n"
         ".g.....RRRRRR....W....KKKK\n"
         ".g.....RRRRRR....W....KKKK\n"
         ".g.....RRRRRR....W....KKKK\n"
         ".g...............W........\n"
         ".g...............W...KKKKK\n"
         ".g...............W........\n"
         ".g...............W........\n"
         ".WWWWWWWWWWWWWWWWW........\n"},
        {"disabled", false, false, false,
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "......................gggg\n"
         "......gggggg..........gggg\n"
         "......ggggggW.........gggg\n"
         "......ggggggW.........gggg\n"
         "......ggggggW.........gggg\n"
         "......ggggggW.........gggg\n"
         "......ggggggW.........gggg\n"
         ".......WWWWWW.........gggg\n"
         ".......................WWW\n"
         ".....................ggggg\n"
         "......................WWWW\n"
         "..........................\n"
         "..........................\n"},
    };
    for (const MenuRowCase& c : cases) {
        item->SetEnabled(c.enabled);
        item->SetChecked(c.checked);
        // The layout takes the images into account: the caption's underline starts at column 21
        // here, against 19 (5 + 14) in the rows without images above.
        const detail::PopupLayout layout = detail::LayoutPopup(menu.Items());
        const TRect row = layout.Slots[0].Rect;
        gdi::Bitmap bmp(layout.Size.cx, layout.Size.cy, 32);
        auto dc = gdi::DC::ForWindow(&bmp, {0, 0}, std::nullopt);
        detail::DrawPopupItem(dc.get(), layout, layout.Slots[0], c.selected);
        EXPECT_TRUE(gdi::testing::PixelsMatch(bmp, {row.Left, row.Top, row.Left + 26, row.Bottom}, legend, c.pixels))
            << c.state;
    }
    // Destroys the list while the menu still refers to it. The menu must forget it by itself, or
    // the next layout and drawing would use a freed object.
    images.reset();
    EXPECT_EQ(menu.Images(), nullptr);
    // The last case left the item disabled and unchecked; the check mark needs the opposite of
    // both.
    item->SetEnabled(true);
    item->SetChecked(true);
    // Measured again, because the layouts above were made with the image list.
    const detail::PopupLayout layout = detail::LayoutPopup(menu.Items());
    gdi::Bitmap bmp(layout.Size.cx, layout.Size.cy, 32);
    auto dc = gdi::DC::ForWindow(&bmp, {0, 0}, std::nullopt);
    detail::DrawPopupItem(dc.get(), layout, layout.Slots[0], false);
    const TRect row = layout.Slots[0].Rect;
    EXPECT_TRUE(gdi::testing::PixelsMatch(bmp, {row.Left + 5, row.Top + 5, row.Left + 13, row.Top + 9}, legend,
                                          ".......K\n"
                                          "......KK\n"
                                          ".K...KKK\n"
                                          ".KK.KKK.\n"))
        << "the check mark without the image list";
}

// A bar item: flat, raised when the keyboard selected it, sunken (its caption a pixel further) while its menu is open.
TEST_F(MenuLookTest, BarItemsInEachState) {
    TMainMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    item->SetCaption("&Ab");
    menu.Items()->Add(item);
    const std::vector<detail::MenuSlot> slots = detail::LayoutBar(menu.Items(), {0, 0, 100, 19});
    // The two letters are 6 pixels wide each, which makes 12, plus the margin on both sides. The
    // pictures below are 26 columns wide, so the margin comes to 7, and the underline does start
    // at column 7. The item takes the full height of the bar.
    ASSERT_EQ(slots[0].Rect, (TRect{0, 0, 12 + 2 * detail::kBarItemMargin, 19}));
    struct Case {
        const char* state;
        // Passed to the drawing call and not kept in the item. Being disabled is no look of its
        // own: that case is drawn as Normal with the item's Enabled off.
        detail::BarItemState look;
        bool enabled;
        const char* pixels;
    } cases[] = {
        {"normal", detail::BarItemState::Normal, true,
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "........KKKK..KKKK........\n"
         "........KKKK..KKKK........\n"
         "........KKKK..KKKK........\n"
         "........KKKK..KKKK........\n"
         "........KKKK..KKKK........\n"
         "........KKKK..KKKK........\n"
         "........KKKK..KKKK........\n"
         "........KKKK..KKKK........\n"
         "..........................\n"
         ".......KKKKKK.............\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"},
        {"hot", detail::BarItemState::Hot, true,
         "WWWWWWWWWWWWWWWWWWWWWWWWWg\n"
         "W........................g\n"
         "W........................g\n"
         "W........................g\n"
         "W........................g\n"
         "W.......KKKK..KKKK.......g\n"
         "W.......KKKK..KKKK.......g\n"
         "W.......KKKK..KKKK.......g\n"
         "W.......KKKK..KKKK.......g\n"
         "W.......KKKK..KKKK.......g\n"
         "W.......KKKK..KKKK.......g\n"
         "W.......KKKK..KKKK.......g\n"
         "W.......KKKK..KKKK.......g\n"
         "W........................g\n"
         "W......KKKKKK............g\n"
         "W........................g\n"
         "W........................g\n"
         "W........................g\n"
         "gggggggggggggggggggggggggg\n"},
        {"pushed", detail::BarItemState::Pushed, true,
         "gggggggggggggggggggggggggW\n"
         "g........................W\n"
         "g........................W\n"
         "g........................W\n"
         "g........................W\n"
         "g........................W\n"
         "g........KKKK..KKKK......W\n"
         "g........KKKK..KKKK......W\n"
         "g........KKKK..KKKK......W\n"
         "g........KKKK..KKKK......W\n"
         "g........KKKK..KKKK......W\n"
         "g........KKKK..KKKK......W\n"
         "g........KKKK..KKKK......W\n"
         "g........KKKK..KKKK......W\n"
         "g........................W\n"
         "g.......KKKKKK...........W\n"
         "g........................W\n"
         "g........................W\n"
         "WWWWWWWWWWWWWWWWWWWWWWWWWW\n"},
        {"disabled", detail::BarItemState::Normal, false,
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"
         "........gggg..gggg........\n"
         "........ggggW.ggggW.......\n"
         "........ggggW.ggggW.......\n"
         "........ggggW.ggggW.......\n"
         "........ggggW.ggggW.......\n"
         "........ggggW.ggggW.......\n"
         "........ggggW.ggggW.......\n"
         "........ggggW.ggggW.......\n"
         ".........WWWW..WWWW.......\n"
         ".......gggggg.............\n"
         "........WWWWWW............\n"
         "..........................\n"
         "..........................\n"
         "..........................\n"},
    };
    for (const Case& c : cases) {
        item->SetEnabled(c.enabled);
        // As large as the bar given to LayoutBar, so the slot's rectangle can be used on it
        // unchanged.
        gdi::Bitmap bmp(100, 19, 32);
        auto dc = gdi::DC::ForWindow(&bmp, {0, 0}, std::nullopt);
        detail::DrawBarItem(dc.get(), slots[0], c.look);
        EXPECT_TRUE(gdi::testing::PixelsMatch(bmp, slots[0].Rect, legend, c.pixels)) << c.state;
    }
}

// Pictures for a person: the bar with a drop-down menu (shortcuts, a separator, the selected row, pictures, a checked
// row with a picture) and with a sub-menu open beside its row (a check mark, the sub-menu arrow).
TEST_F(MenuTrackingTest, PicturesOfTheBarWithItsMenusOpen) {
    form->SetBounds(100, 100, 420, 230);
    app.pump();
    TRect area;
    wm::GetWindowRect(form->Handle(), &area);
    // The picture also takes in 100 pixels to the right of the form, for menus that reach past its
    // edge.
    area.Right += 100;
    // Called from the steps, so that it finds the menus open at that moment. The list starts with
    // the form and goes on from the outer menu to the inner one.
    auto picture = [&] {
        std::vector<HWND> windows{form->Handle()};
        for (HWND h : DropDownWindows()) windows.push_back(h);
        return ScreenPicture(app, windows, area);
    };
    std::unique_ptr<gdi::Bitmap> file, toolbars;
    TObjectPtr<TImageList> images = SquareGlyphs(16, {gdi::clNavy, gdi::clMaroon});
    menu->SetImages(images.get());
    Item("Open1")->SetImageIndex(0);
    Item("Exit1")->SetImageIndex(1);
    Item("Options1")->SetImageIndex(0);
    // Options1 has both a picture and a check, the combination drawn as a sunken picture. It is
    // also the row that the first step selects.
    Item("Options1")->SetChecked(true);
    LoopScript script(app);
    // File opens with Open1 selected, and Down moves to Options1. The picture is taken in the next
    // step, when the key has been handled.
    script.then([&] { QueueKey(wm::VK_DOWN); })
        .then([&] {
            file = std::make_unique<gdi::Bitmap>(picture());
            // Options1 has no sub-menu, so the first Right goes to Edit; neither has Copy1, so the
            // second goes to View with Toolbars1 selected. The Right of the following step opens
            // the sub-menu.
            QueueKey(wm::VK_RIGHT);
            QueueKey(wm::VK_RIGHT);
        })
        .then([&] { QueueKey(wm::VK_RIGHT); })
        .then([&] {
            toolbars = std::make_unique<gdi::Bitmap>(picture());
            // Three levels to leave, one Escape for each: the sub-menu, the View menu and the bar.
            QueueKey(wm::VK_ESCAPE);
            QueueKey(wm::VK_ESCAPE);
            QueueKey(wm::VK_ESCAPE);
        });
    QueueChord({wm::VK_MENU, 'F'});
    app.pump();
    EXPECT_EQ(script.left(), 0u);
    // Both pictures are made inside steps. If one of those did not run, its pointer is null and
    // must not be dereferenced below.
    ASSERT_TRUE(file && toolbars);
    // Enlarged to twice the size and saved under a fixed name. Nothing is compared here, so a
    // change in the look does not fail this test.
    gdi::testing::SaveTestPng(Enlarged(*file, 2), "menu_bar_file_open");
    gdi::testing::SaveTestPng(Enlarged(*toolbars, 2), "menu_bar_view_toolbars_open");
}

} // namespace
} // namespace ctltest
