// The application object: the main form, the loop with exceptions shown through the backend's message boxes while
// it goes on, idle time, hooks on its window, hints and the hint window; the screen; the framework's texts by number.
#include "FormTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Consts.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Wm.h"

namespace formtest {
namespace {

// The layout matters to the pointer tests: Hinted covers x 10 to 110 and Plain x 200 to 300, both
// y 100 to 150, so a move from one to the other leaves the first control. In the hint text the
// part before the bar goes to the hint window and the part after it to the application's Hint.
constexpr const char* kMain = R"(object Main: TTestForm
  Left = 50
  Top = 40
  Width = 400
  Height = 300
  Caption = 'Main'
  object Throwing: TTestButton
    Left = 10
    Top = 10
    OnClick = ButtonClick
  end
  object Hinted: TTestButton
    Left = 10
    Top = 100
    Width = 100
    Height = 50
    Hint = 'Short|The long hint'
    ShowHint = True
  end
  object Plain: TTestPanel
    Left = 200
    Top = 100
    Width = 100
    Height = 50
  end
end
)";

// The form pointer is null until MakeMain has run, and Control looks names up through it, so a
// test that needs a control calls MakeMain first.
class ApplicationTest : public FormTest {
protected:
    // CreateForm is given just the variable to fill, so the description has to be set beforehand.
    TTestForm* MakeMain() {
        TTestForm::SetNextDescription(kMain);
        application->CreateForm(main);
        return main;
    }
    // The cast gives null for a name that is not on the form and for a component that is no
    // windowed control. The callers ask the result for its Handle at once, so the name must be one
    // from the description above.
    TWinControl* Control(const char* name) { return dynamic_cast<TWinControl*>(main->FindComponent(name)); }
    TTestForm* main = nullptr;
};

// Which form is the main one is decided by the order of creation: the second form is created the
// same way, yet it is owned by the main form's window. Its component owner is still the
// application, so the two kinds of ownership differ.
TEST_F(ApplicationTest, TheFirstFormCreatedIsTheMainFormWithItsWindow) {
    MakeMain();
    TTestForm* second = nullptr;
    TTestForm::SetNextDescription("object Second: TTestForm\nend\n");
    application->CreateForm(second);
    EXPECT_EQ(application->MainForm(), main);
    EXPECT_TRUE(main->HandleAllocated());
    EXPECT_FALSE(main->Visible()) << "creating shows nothing";
    EXPECT_EQ(second->Owner(), application);
    EXPECT_EQ(wm::GetWindow(second->Handle(), wm::GW_OWNER), main->Handle()) << "the main form owns the others";
}

// The idle handler drives the loop. On its first and second call it queues a click, whose handler
// throws, and on the third it ends the loop. A second logged click proves that the first exception
// did not end Run.
TEST_F(ApplicationTest, AnExceptionEscapingAHandlerIsShownAndTheLoopGoesOn) {
    MakeMain();
    main->Throw = "click";
    // One expectation for each of the two clicks. The text given here is without the full stop
    // that the box shows, because the application adds one to the message.
    app.backend().ExpectMessageBox(wm::IDOK, "Click failed");
    app.backend().ExpectMessageBox(wm::IDOK, "Click failed");
    int step = 0;
    app.backend().SetIdleHandler([&] {
        if (step++ < 2) {
            // Without the time step the second click would fall within the double click time of
            // the first, and the log would no longer hold two plain clicks.
            app.clock().Advance(1000); // two clicks, not a double click
            queueClick(Control("Throwing")->Handle(), {5, 5});
        } else {
            application->Terminate();
        }
        return true;
    });
    application->Run();
    // The handler refers to the local step counter, so it must be taken off before the test
    // returns.
    app.backend().SetIdleHandler(nullptr);
    // Showing the form also logs its painting, which says nothing about the clicks. The rfind from
    // position 0 is a test for lines that start with "paint".
    std::erase_if(Log(), [](const std::string& line) { return line.rfind("paint", 0) == 0; });
    EXPECT_EQ(Log(), (Lines{"click Throwing", "click Throwing"}));
    EXPECT_EQ(boxes(), (Lines{"Forms: Click failed.", "Forms: Click failed."}));
    EXPECT_TRUE(main->Visible()) << "Run showed the main form";
    EXPECT_TRUE(application->Terminated());
}

// Four cases in turn: an abort shows nothing, an exception shows its message, a thrown value that
// is no exception object shows an empty text, and with OnException assigned no box appears at all.
TEST_F(ApplicationTest, HandleExceptionIsSilentForAbortAndLeavesTheDisplayToOnException) {
    std::vector<std::string> seen;
    // HandleException is passed no exception, so it has to be called inside the catch block, while
    // the exception is still the current one. The auto parameter keeps the concrete type, so what
    // is thrown is an EAbort and not a base class copy.
    auto raise = [&](auto exception) {
        try {
            throw exception;
        } catch (...) {
            application->HandleException(application);
        }
    };
    raise(rtl::EAbort());
    EXPECT_TRUE(boxes().empty());
    app.backend().ExpectMessageBox(wm::IDOK);
    raise(rtl::Exception("Ends with a full stop."));
    app.backend().ExpectMessageBox(wm::IDOK);
    raise(42);
    // A message that already ends with a full stop gets no second one, and the thrown 42 leaves
    // the text after the title empty.
    EXPECT_EQ(boxes(), (Lines{"Forms: Ends with a full stop.", "Forms: "}));
    application->OnException = [&](TObject*, const rtl::Exception& E) { seen.push_back(E.Message); };
    raise(rtl::EConvertError("'x' is not a valid integer value"));
    EXPECT_EQ(seen, (std::vector<std::string>{"'x' is not a valid integer value"}));
    // Still the two boxes from before: the conversion error went to the handler instead.
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(ApplicationTest, HooksOnTheApplicationWindowSeeItsMessagesFirst) {
    std::vector<wm::UINT> hooked;
    application->HookMainWindow([&](TMessage& Message) {
        // Returning false passes the message on to the window. Without this line the hook would
        // answer the system's own messages with 7 as well.
        if (Message.Msg < wm::WM_APP) return false;
        hooked.push_back(Message.Msg);
        Message.Result = 7;
        return true;
    });
    EXPECT_EQ(wm::SendMessage(application->Handle(), wm::WM_APP + 1, 0, 0), 7);
    // The sent message above reaches the hook during the call. A posted one waits in the queue,
    // hence ProcessMessages before the check.
    wm::PostMessage(application->Handle(), wm::WM_APP + 2, 0, 0);
    application->ProcessMessages();
    EXPECT_EQ(hooked, (std::vector<wm::UINT>{wm::WM_APP + 1, wm::WM_APP + 2}));
}

// A hook is compared by its object and its method together. UnhookMainWindow gets a newly built
// value, not the one that was registered, so equality and not identity has to find it.
TEST_F(ApplicationTest, AHookBoundToAMethodIsUnhookedByAnEqualOneOnly) {
    struct Watcher {
        int seen = 0;
        bool Hook(TMessage& Message) {
            if (Message.Msg == wm::WM_APP + 3) ++seen;
            return false;
        }
    };
    Watcher first, second;
    application->HookMainWindow(TWindowHook(&first, &Watcher::Hook));
    application->HookMainWindow(TWindowHook(&second, &Watcher::Hook));
    application->UnhookMainWindow(TWindowHook(&first, &Watcher::Hook));
    wm::SendMessage(application->Handle(), wm::WM_APP + 3, 0, 0);
    EXPECT_EQ(first.seen, 0);
    EXPECT_EQ(second.seen, 1) << "another object's hook of the same method stays";
    // The hook holds the address of a local object, so it is removed before that object goes out
    // of scope.
    application->UnhookMainWindow(TWindowHook(&second, &Watcher::Hook));
}

// Done is false after calls one and two, so idle time comes round again although no message
// arrived. The third call sets it true and terminates, which gives exactly three calls.
TEST_F(ApplicationTest, OnIdleRunsWhenTheQueueIsEmptyAndDoneFalseAsksForMore) {
    int calls = 0;
    application->OnIdle = [&](TObject*, bool& Done) {
        ++calls;
        Done = calls >= 3; // the third call lets the loop wait
        if (Done) application->Terminate();
    };
    // This test creates no form, so Run is told not to show one.
    application->ShowMainForm = false;
    application->Run();
    EXPECT_EQ(calls, 3);
}

TEST_F(ApplicationTest, TheHintFollowsThePointerAndTheHintWindowShowsAfterThePause) {
    MakeMain();
    main->Show();
    app.pump();
    std::vector<std::string> hints;
    application->OnHint = [&](TObject*) { hints.push_back(application->Hint()); };
    // Taken before the pointer moves, because both pauses below are measured from this moment. The
    // test clock makes the exact comparisons possible.
    const int64_t start = app.clock().Now();
    input.moveTo(Control("Hinted")->Handle(), {20, 20});
    // The order of the tests matters: the hint window may not exist yet, and its handle is asked
    // for only once it is known to be allocated.
    auto hintShows = [&] {
        return application->HintWindow() && application->HintWindow()->HandleAllocated() &&
               wm::IsWindowVisible(application->HintWindow()->Handle());
    };
    // Each turn handles one message or waits for one. The limit of 20 turns makes a hint that
    // never comes a failed check rather than an endless loop.
    for (int guard = 0; guard < 20 && !hintShows(); ++guard) application->HandleMessage();
    EXPECT_EQ(hints, (std::vector<std::string>{"The long hint"}));
    ASSERT_TRUE(hintShows());
    EXPECT_EQ(app.clock().Now() - start, application->HintPause);
    EXPECT_EQ(application->HintWindow()->Caption(), "Short");
    // The picture has to be taken here, while the hint is on the screen, before the loop below
    // waits for it to go.
    gdi::testing::SaveTestPng(*app.surface(application->HintWindow()->Handle()), "HintWindow");
    // It goes after the hide pause.
    for (int guard = 0; guard < 20 && hintShows(); ++guard) application->HandleMessage();
    // Measured from the first move, so the total is both pauses added together.
    EXPECT_EQ(app.clock().Now() - start, application->HintPause + application->HintHidePause);
    // Resting on the same control brings it back no more.
    auto idleTurns = [&](int turns) {
        // Whenever the queue runs empty this posts a message that does nothing, so each
        // HandleMessage call has something to fetch and the turns pass through idle time.
        app.backend().SetIdleHandler([&] { return wm::PostMessage(application->Handle(), wm::WM_NULL, 0, 0); });
        for (int i = 0; i < turns; ++i) application->HandleMessage();
        app.backend().SetIdleHandler(nullptr);
    };
    idleTurns(5);
    EXPECT_FALSE(hintShows());
    // A control without a hint: the hint empties.
    input.moveTo(Control("Plain")->Handle(), {20, 20});
    // This handles the move itself. The hint changes in idle time, which the next three lines
    // bring about.
    application->ProcessMessages();
    app.backend().SetIdleHandler([&] { return wm::PostMessage(application->Handle(), wm::WM_NULL, 0, 0); });
    application->HandleMessage(); // idle time: the control under the pointer has no hint
    app.backend().SetIdleHandler(nullptr);
    EXPECT_EQ(hints, (std::vector<std::string>{"The long hint", ""}));
    EXPECT_FALSE(hintShows());
    // Back on the hinted control the hint shows again; a click takes it away for as long as the pointer stays.
    input.moveTo(Control("Hinted")->Handle(), {30, 20});
    for (int guard = 0; guard < 20 && !hintShows(); ++guard) application->HandleMessage();
    ASSERT_TRUE(hintShows());
    // The click is at the very point where the pointer rests, so the press alone, not a move,
    // takes the hint away.
    queueClick(Control("Hinted")->Handle(), {30, 20});
    application->ProcessMessages();
    EXPECT_FALSE(hintShows());
    // Twice the pause is more than a fresh hint would need, so one that was going to come back
    // would show in the turns that follow.
    app.clock().Advance(application->HintPause * 2);
    idleTurns(5);
    EXPECT_FALSE(hintShows());
}

// The hint window is as large as its text in the font it draws it in, whatever that font is.
TEST_F(ApplicationTest, AHintWindowIsSizedInItsOwnFont) {
    // Size 0 stands for leaving the hint window's font as it is. The other cases change the size
    // alone, or the size and the weight.
    struct Case {
        int size;
        bool bold;
    } cases[] = {{0, false}, {16, false}, {12, true}};
    const std::string text = "A hint of a few words";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto* hint = New<THintWindow>(application);
        if (c.size) hint->Font()->SetSize(c.size);
        if (c.bold) hint->Font()->SetStyle({fsBold});
        wm::HDC dc = wm::GetDC(nullptr);
        TCanvas measure;
        measure.SetHandle(dc);
        measure.SetFont(hint->Font());
        const int width = measure.TextWidth(text), height = measure.TextHeight(text);
        // The canvas lives on to the end of the loop body, so it must let go of the device context
        // before that is released.
        measure.SetHandle(nullptr);
        wm::ReleaseDC(nullptr, dc);
        // The rectangle is the measured text plus 6 across and 2 down: a text of 100 by 13 would
        // give {0, 0, 106, 15}.
        EXPECT_EQ(hint->CalcHintRect(1000, text), (TRect{0, 0, width + 6, height + 2}));
        Free(hint);
    }
}

// A drop-down list that opens takes the hint away, and no hint shows while it is open, whatever lies under the
// pointer (the combo box the list belongs to, or the control under the list); once it closes, hints come back.
TEST_F(ApplicationTest, AnOpenDropDownListTakesTheHintAwayAndKeepsItAway) {
    MakeMain();
    auto* combo = new TComboBox(main);
    combo->SetParent(main);
    // The combo box ends at y 81 and the button Hinted starts at y 100, so the dropped list needs
    // to reach only 19 pixels down to lie over the button.
    combo->SetBounds(10, 60, 120, 21);
    combo->SetStyle(csDropDownList);
    for (const char* item : {"1", "2", "3", "4", "5", "6", "7", "8"}) combo->Items()->Add(item);
    // The combo box needs a hint of its own, or its silence while the list is open would prove
    // nothing.
    combo->SetHint("The list's own hint");
    combo->SetShowHint(true);
    main->Show();
    app.pump();
    auto hintShows = [&] {
        return application->HintWindow() && application->HintWindow()->HandleAllocated() &&
               wm::IsWindowVisible(application->HintWindow()->Handle());
    };
    auto idleTurns = [&](int turns) {
        app.backend().SetIdleHandler([&] { return wm::PostMessage(application->Handle(), wm::WM_NULL, 0, 0); });
        for (int i = 0; i < turns; ++i) application->HandleMessage();
        app.backend().SetIdleHandler(nullptr);
    };
    // A hint shows over the button below the combo box; the list drops over it and the hint goes.
    input.moveTo(Control("Hinted")->Handle(), {20, 20});
    for (int guard = 0; guard < 20 && !hintShows(); ++guard) application->HandleMessage();
    ASSERT_TRUE(hintShows());
    combo->SetDroppedDown(true);
    ASSERT_TRUE(combo->DroppedDown());
    idleTurns(5);
    EXPECT_FALSE(hintShows()) << "the list opened";
    // The pointer over the open list, then over the combo box itself: no hint for as long as the list stays.
    TRect list;
    // The open list is found as a visible top-level window that belongs to no control. If there is
    // none, the rectangle stays empty and the assertion below stops the test.
    for (wm::HWND h = wm::GetTopWindow(nullptr); h; h = wm::GetWindow(h, wm::GW_HWNDNEXT))
        if (wm::IsWindowVisible(h) && !FindControl(h)) wm::GetWindowRect(h, &list);
    ASSERT_FALSE(gdi::IsRectEmpty(list)) << "the list is a window of its own";
    // One point lies inside the list, the other on the combo box. Both are screen coordinates, as
    // SetCursorPos takes them.
    for (const TPoint at : {TPoint{list.Left + 10, list.Top + 10}, combo->ClientToScreen({20, 10})}) {
        wm::SetCursorPos(at.X, at.Y);
        for (int i = 0; i < 4; ++i) {
            // A full pause goes by in each round, so a hint that was merely delayed would show up
            // in one of the four.
            app.clock().Advance(application->HintPause);
            idleTurns(5);
            EXPECT_FALSE(hintShows()) << at.X << "," << at.Y;
        }
    }
    // Closed: the hints are back.
    combo->SetDroppedDown(false);
    input.moveTo(Control("Hinted")->Handle(), {40, 30});
    for (int guard = 0; guard < 20 && !hintShows(); ++guard) application->HandleMessage();
    EXPECT_TRUE(hintShows());
}

TEST_F(ApplicationTest, TheFormsShortcutsAndDialogKeysComeBeforeItsControlsKeys) {
    TTestForm* form = TTestForm::Make(application, R"(object Keys: TTestForm
  Width = 300
  Height = 200
  ActiveControl = Edit1
  object Edit1: TTestEdit
    Left = 10
    Top = 10
    OnKeyDown = FormKeyDown
  end
  object Edit2: TTestEdit
    Left = 10
    Top = 40
    OnKeyDown = FormKeyDown
  end
end
)");
    form->OnShortCut = [](TMessage& Msg, bool& Handled) {
        // Handled is written for every key the form is asked about, so all but Ctrl+S go on to the
        // control. A negative key state means that the key is down.
        Handled = Msg.WParam == 'S' && wm::GetKeyState(wm::VK_CONTROL) < 0;
        if (Handled) Log().push_back("shortcut");
    };
    form->Show();
    // Keys go down in the given order and up in reverse, so Control is still held when S is
    // pressed and released.
    auto stroke = [](std::initializer_list<wm::BYTE> keys) {
        for (wm::BYTE k : keys) wm::keybd_event(k, 0, 0, 0);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) wm::keybd_event(*it, 0, wm::KEYEVENTF_KEYUP, 0);
    };
    stroke({wm::VK_CONTROL, 'S'});
    stroke({'A'});
    stroke({wm::VK_TAB});
    // All strokes are queued by now and Control is up again. The shortcut still sees it down,
    // because GetKeyState follows the messages as they are taken from the queue.
    application->ProcessMessages();
    EXPECT_EQ(Log(), (Lines{"key 17 Edit1", "shortcut", "key 65 Edit1"})) << "Tab went to the form, not the edit";
    EXPECT_EQ(form->ActiveControl(), form->FindComponent("Edit2"));
}

TEST_F(ApplicationTest, MessageBoxesGoThroughTheBackendWithTheTitle) {
    MakeMain();
    application->SetTitle("Morvenna");
    app.backend().ExpectMessageBox(wm::IDYES, "Delete");
    // The empty caption is replaced by the application's title, and the result is the answer that
    // was lined up in the backend.
    EXPECT_EQ(application->MessageBox("Delete it?", "", wm::MB_YESNO | wm::MB_ICONQUESTION), wm::IDYES);
    EXPECT_EQ(boxes(), (Lines{"Morvenna: Delete it?"}));
}

TEST_F(ApplicationTest, TheScreenReportsTheBackendsScreenAndShowsItsCursorEverywhere) {
    EXPECT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Screen->Height(), 768);
    EXPECT_EQ(Screen->WorkAreaHeight(), 740);
    MakeMain();
    main->Show();
    input.moveTo(Control("Plain")->Handle(), {5, 5});
    EXPECT_EQ(app.backend().CursorShape(), 32512) << "the arrow";
    // No pointer move follows before the check: setting the cursor has to change the shape by
    // itself.
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(app.backend().CursorShape(), 32514) << "the hourglass at once";
    input.moveTo(Control("Hinted")->Handle(), {5, 5});
    EXPECT_EQ(app.backend().CursorShape(), 32514) << "over every control";
    Screen->SetCursor(crDefault);
    input.moveTo(Control("Plain")->Handle(), {6, 6});
    EXPECT_EQ(app.backend().CursorShape(), 32512);
    // Cursors by number: the system's, or one registered under a program number.
    EXPECT_EQ(Screen->Cursors(crHandPoint), wm::LoadCursor(nullptr, wm::IDC_HAND));
    // A number nobody has registered gives the arrow.
    EXPECT_EQ(Screen->Cursors(1), wm::LoadCursor(nullptr, wm::IDC_ARROW));
    Screen->SetCursors(1, wm::LoadCursor(nullptr, wm::IDC_CROSS));
    EXPECT_EQ(Screen->Cursors(1), wm::LoadCursor(nullptr, wm::IDC_CROSS));
    // Screen is a global object, so the registration is taken back before the test ends.
    Screen->SetCursors(1, nullptr);
}

TEST(FrameworkTexts, AreFoundByTheirNumbers) {
    EXPECT_EQ(rtl::LoadStr(SNoTimers), "Not enough timers available");
    EXPECT_EQ(rtl::LoadStr(64995), "Bitmap image is not valid");
    // This text has a place for the index, which Format fills in. The two above are complete as
    // they are.
    EXPECT_EQ(rtl::Format(rtl::LoadStr(65137), 4), "List index out of bounds (4)");
}

} // namespace
} // namespace formtest
