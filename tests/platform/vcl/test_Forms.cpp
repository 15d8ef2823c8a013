// Forms: modal loops and ModalResult, closing (queries and actions), showing from a description during
// construction, position, border styles, activation, the active control and keys the form sees first.
#include "FormTestSupport.h"

#include "platform/wm/Wm.h"

namespace formtest {
namespace {

// The tests build forms from text descriptions, drive them with injected clicks, keys and window
// messages, and compare the events their handlers write to the shared Log() with the expected
// order. ShowModal does not return until the dialog ends, so what happens meanwhile is scripted in
// the backend's idle handler: it acts and returns true, or returns false when it has nothing more
// to offer. That handler captures locals of the test by reference, so each test that sets one
// removes it once ShowModal has returned. The modal tests share kDialog, whose two buttons carry
// ModalResult 1 and 2.
constexpr const char* kDialog = R"(object Dialog: TTestForm
  Left = 100
  Top = 80
  Width = 300
  Height = 200
  BorderStyle = bsDialog
  Caption = 'Question'
  OnShow = FormShow
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnDestroy = FormDestroy
  object OkButton: TTestButton
    Left = 20
    Top = 20
    ModalResult = 1
    OnClick = ButtonClick
  end
  object CancelButton: TTestButton
    Left = 120
    Top = 20
    ModalResult = 2
    OnClick = ButtonClick
  end
end
)";

// Gives null when the component found is not a TTestButton. The callers use the result without a
// check, so the name passed must be that of a button in kDialog.
TTestButton* ButtonOf(TForm* form, const char* name) {
    return dynamic_cast<TTestButton*>(form->FindComponent(name));
}

// ---- modal loops -------------------------------------------------------------------------------------------------

TEST_F(FormTest, ShowModalReturnsTheModalResultOfTheButtonClickedAndEnablesTheOtherFormsAgain) {
    TTestForm* owner = TTestForm::Make(application, "object Owner: TTestForm\n  Width = 400\n  Height = 300\nend\n");
    owner->Show();
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    // Starts as true, the value the test rejects, so that a button handler that never runs makes
    // the expectation fail instead of passing unnoticed.
    bool ownerEnabledMeanwhile = true;
    dialog->OnButton = [&](TObject*) { ownerEnabledMeanwhile = wm::IsWindowEnabled(owner->Handle()); };
    // The user clicks while the modal loop waits for input.
    int clicks = 0;
    app.backend().SetIdleHandler([&] {
        // Only the first idle call queues a click. That one click has to end the loop.
        if (clicks++ > 0) return false;
        queueClick(ButtonOf(dialog, "OkButton")->Handle(), {5, 5});
        return true;
    });
    // The click gives the form the button's ModalResult of 1, which is mrOk, and the loop ends
    // once the close query and OnClose have let the form go.
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    app.backend().SetIdleHandler(nullptr);
    // The button's own handler runs before the form is asked to close. There is no "destroy
    // Dialog" line although OnDestroy is connected: a modal form is hidden at the end, not freed,
    // and its fields can still be read below.
    EXPECT_EQ(Log(), (Lines{"show Dialog", "click OkButton", "close-query Dialog", "close Dialog"}));
    EXPECT_FALSE(ownerEnabledMeanwhile) << "the other forms take no input during the modal loop";
    EXPECT_TRUE(wm::IsWindowEnabled(owner->Handle()));
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());
    EXPECT_EQ(wm::GetActiveWindow(), owner->Handle()) << "activation returns to the window active before";
}

// A modal form is owned by the window it opens from, as a dialog box is: over a stay-on-top window it is topmost
// itself and takes the click on its button (the stay-on-top window below is disabled). Afterwards it has its own
// owner again and is no longer topmost.
TEST_F(FormTest, AModalFormOpenedFromAStayOnTopFormStandsAboveItAndTakesTheClick) {
    TTestForm* main = TTestForm::Make(application, "object Main: TTestForm\n  Width = 400\n  Height = 300\nend\n");
    main->Show();
    TTestForm* onTop = TTestForm::Make(application, "object OnTop: TTestForm\n  Left = 50\n  Top = 40\n  Width = 500\n"
                                                    "  Height = 400\n  FormStyle = fsStayOnTop\nend\n");
    onTop->Show();
    // ShowModal takes the active window as the one the dialog opens from, so nothing below means
    // anything unless the stay-on-top form is active here.
    ASSERT_EQ(wm::GetActiveWindow(), onTop->Handle());
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    // Kept for the comparison after the loop: the change of owner lasts only as long as the modal
    // run.
    const HWND ownerBefore = wm::GetWindow(dialog->Handle(), wm::GW_OWNER);
    HWND ownerMeanwhile = nullptr, hit = nullptr;
    bool topmostMeanwhile = false;
    int clicks = 0;
    app.backend().SetIdleHandler([&] {
        if (clicks++ > 0) return false;
        // Owner, topmost style and hit window are read from inside the loop, because ShowModal
        // puts the first two back before it returns.
        ownerMeanwhile = wm::GetWindow(dialog->Handle(), wm::GW_OWNER);
        topmostMeanwhile = wm::GetWindowLongPtr(dialog->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST;
        // WindowFromPoint wants screen coordinates, so the button's client point (5, 5) is
        // converted first. The form below is described at (50, 40) with 500 x 400 and the dialog
        // at (100, 80) with 300 x 200, so the two overlap fully and only the stacking order
        // decides which window is hit.
        hit = wm::WindowFromPoint(
            wm::testing::InputInjector::screenPoint(ButtonOf(dialog, "OkButton")->Handle(), {5, 5}));
        queueClick(ButtonOf(dialog, "OkButton")->Handle(), {5, 5});
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    app.backend().SetIdleHandler(nullptr);
    EXPECT_EQ(ownerMeanwhile, onTop->Handle());
    EXPECT_TRUE(topmostMeanwhile);
    EXPECT_EQ(hit, ButtonOf(dialog, "OkButton")->Handle());
    EXPECT_EQ(wm::GetWindow(dialog->Handle(), wm::GW_OWNER), ownerBefore);
    EXPECT_FALSE(wm::GetWindowLongPtr(dialog->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST);
    // Taking the topmost style off the dialog must not take it off the form it was opened from.
    EXPECT_TRUE(wm::GetWindowLongPtr(onTop->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST);
    EXPECT_EQ(wm::GetActiveWindow(), onTop->Handle());
}

TEST_F(FormTest, AModalFormWhoseCloseAnswersCaNoneStaysInItsLoop) {
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    // The first click would end the loop with mrCancel, the 2 of CancelButton. With caNone that
    // result has to be dropped, or ShowModal would return it instead of the mrOk of the second
    // click.
    dialog->CloseAction = caNone;
    std::vector<const char*> clicks{"CancelButton", "OkButton"};
    size_t next = 0;
    app.backend().SetIdleHandler([&] {
        if (next >= clicks.size()) return false;
        // The second click comes after the first close was refused: then the form may go.
        if (next == 1) dialog->CloseAction = caHide;
        // The index moves on with each call: the first queues CancelButton, the second OkButton.
        // The second call comes only when the loop waits again, so the first close has already
        // been refused when the action changes to caHide.
        queueClick(ButtonOf(dialog, clicks[next++])->Handle(), {5, 5});
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    app.backend().SetIdleHandler(nullptr);
    // Each click goes through the whole sequence again: a refused close does not spare the next
    // one its query or its OnClose.
    EXPECT_EQ(Log(), (Lines{"show Dialog", "click CancelButton", "close-query Dialog", "close Dialog", "click OkButton",
                            "close-query Dialog", "close Dialog"}));
}

TEST_F(FormTest, CloseDuringShowModalEndsItWithCancel) {
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    app.backend().SetIdleHandler([&] {
        // No button is clicked here, so the mrCancel expected below can come only from Close
        // itself.
        dialog->Close();
        wm::PostMessage(dialog->Handle(), wm::WM_NULL, 0, 0); // the loop wakes up
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    app.backend().SetIdleHandler(nullptr);
}

TEST_F(FormTest, TheProgramEndingDuringShowModalEndsItWithCancel) {
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    app.backend().SetIdleHandler([&] {
        // Terminate is addressed to the application, not to the dialog. The modal loop has to
        // notice it, give up with mrCancel, and still leave Terminated() true for the loop around
        // it.
        application->Terminate();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    app.backend().SetIdleHandler(nullptr);
    EXPECT_TRUE(application->Terminated()) << "the outer loop ends too";
}

// A modal form that goes while its loop runs (released by its own handler, or freed with the form that owns it) ends
// the loop with mrCancel; the forms it disabled take input again.
TEST_F(FormTest, AModalFormFreedDuringItsLoopEndsItWithCancel) {
    enum How { ReleasedByItsButton, FreedWithItsOwner };
    // Each round makes its own three forms and leaves none behind, so the second starts from the
    // same state as the first.
    for (How how : {ReleasedByItsButton, FreedWithItsOwner}) {
        SCOPED_TRACE(::testing::Message() << "how " << how);
        // The log is shared, so lines of the round before would otherwise stand in front of this
        // round's.
        Log().clear();
        TTestForm* main = TTestForm::Make(application, "object Main: TTestForm\n  Width = 400\n  Height = 300\nend\n");
        main->Show();
        TTestForm* owner = TTestForm::Make(application, "object Owner: TTestForm\nend\n");
        // The dialog belongs to Owner and not to the application, so that releasing Owner takes
        // the dialog with it.
        TTestForm* dialog = TTestForm::Make(owner, kDialog);
        // Release and not Free: this code runs inside the click of a button that belongs to the
        // form being destroyed, and Release puts the destruction off until the handler has
        // returned.
        dialog->OnButton = [&](TObject*) {
            if (how == ReleasedByItsButton)
                dialog->Release();
            else
                owner->Release();
        };
        int clicks = 0;
        app.backend().SetIdleHandler([&] {
            if (clicks++ > 0) return false;
            queueClick(ButtonOf(dialog, "OkButton")->Handle(), {5, 5});
            return true;
        });
        // With its described ModalResult of 1 the click would itself end the loop with mrOk, and
        // the test would no longer show what the destruction of the form does.
        ButtonOf(dialog, "OkButton")->ModalResult = mrNone;
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        app.backend().SetIdleHandler(nullptr);
        // No close query and no OnClose: the form is destroyed, not closed.
        EXPECT_EQ(Log(), (Lines{"show Dialog", "click OkButton", "destroy Dialog"}));
        // The loop has to enable the other forms from what it remembers itself, since the dialog
        // they were disabled for no longer exists.
        EXPECT_TRUE(wm::IsWindowEnabled(main->Handle()));
        // In the other case Owner has already gone with the dialog, and freeing it here would free
        // it twice. The dialog itself is gone in both cases.
        if (how == ReleasedByItsButton) Free(owner);
        Free(main);
    }
}

// An exception out of a handler the loop runs itself (a shortcut) is shown like any other; the modal form stays.
TEST_F(FormTest, AnExceptionOutOfAShortcutDuringShowModalIsShownAndTheLoopGoesOn) {
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    // Only F5 raises; other messages that reach the handler pass through it untouched.
    dialog->OnShortCut = [](TMessage& Msg, bool&) {
        if (Msg.WParam == wm::VK_F5) throw rtl::Exception("Shortcut failed");
    };
    // The box comes up inside ShowModal, so its answer, IDOK, has to be arranged before the loop
    // starts.
    app.backend().ExpectMessageBox(wm::IDOK, "Shortcut failed");
    int step = 0;
    bool visibleAfterTheBox = false;
    app.backend().SetIdleHandler([&] {
        // Step 0 presses F5. Step 1 comes on a later idle call, looks whether the form is still
        // visible and modal, and then clicks OK so that the loop ends in the normal way.
        switch (step++) {
        case 0:
            wm::KeyInput(wm::VK_F5, true);
            wm::KeyInput(wm::VK_F5, false);
            return true;
        case 1:
            visibleAfterTheBox = dialog->Visible() && dialog->Modal();
            queueClick(ButtonOf(dialog, "OkButton")->Handle(), {5, 5});
            return true;
        default: return false;
        }
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    app.backend().SetIdleHandler(nullptr);
    // The box shows the exception's message with a full stop added.
    EXPECT_EQ(boxes(), (Lines{"Forms: Shortcut failed."}));
    EXPECT_TRUE(visibleAfterTheBox);
}
TEST_F(FormTest, ShowModalRefusesAVisibleForm) {
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    dialog->Show();
    // A form has to be hidden when ShowModal is called. The check raises instead of entering a
    // loop, so this test needs no idle handler to get out of one.
    EXPECT_THROW(dialog->ShowModal(), rtl::EInvalidOperation);
}

// ---- closing -----------------------------------------------------------------------------------------------------

TEST_F(FormTest, OnCloseQueryFalseKeepsTheFormOpenWhetherClosedByCodeOrByItsCloseButton) {
    TTestForm* form = TTestForm::Make(application, kDialog);
    form->Show();
    form->CanClose = false;
    form->Close();
    // SC_CLOSE is the system command that the caption's close button sends. It has to pass through
    // the same query as Close, hence the second "close-query Dialog" line below.
    wm::SendMessage(form->Handle(), wm::WM_SYSCOMMAND, wm::SC_CLOSE, 0);
    app.pump();
    EXPECT_TRUE(form->Visible());
    // The form's own flag and the state of its window are checked separately, since one could
    // change without the other.
    EXPECT_TRUE(wm::IsWindowVisible(form->Handle()));
    EXPECT_EQ(Log(), (Lines{"show Dialog", "close-query Dialog", "close-query Dialog"})) << "OnClose never ran";
    form->CanClose = true;
    form->Close();
    EXPECT_FALSE(form->Visible());
}

TEST_F(FormTest, CloseActionsHideMinimiseFreeLaterOrKeepTheForm) {
    // What Close leaves behind for each action. caFree is tested on its own below, because no form
    // is left to ask afterwards.
    struct Case {
        TCloseAction action;
        bool visible;
        TWindowState state;
    };
    const Case cases[] = {
        {caHide, false, wsNormal},
        {caMinimize, true, wsMinimized},
        {caNone, true, wsNormal},
    };
    for (const Case& c : cases) {
        TTestForm* form = TTestForm::Make(application, kDialog);
        // A bsDialog form has no minimise box; a bsSizeable one has, as fits the caMinimize case.
        form->SetBorderStyle(bsSizeable);
        form->Show();
        form->CloseAction = c.action;
        form->Close();
        // The state is read after the pump, so effects of closing that arrive as messages count
        // too.
        app.pump();
        EXPECT_EQ(form->Visible(), c.visible) << c.action;
        EXPECT_EQ(form->WindowState(), c.state) << c.action;
        Free(form);
    }
}

TEST_F(FormTest, CaFreeFreesTheFormOnlyAfterTheHandlerThatClosedItReturned) {
    TTestForm* form = TTestForm::Make(application, kDialog);
    form->Show();
    form->CloseAction = caFree;
    // Taken while the form is shown and still on the screen's list, so that its going makes a
    // difference of exactly one.
    const int formsBefore = Screen->FormCount();
    // The button's handler closes the form that owns the button. Freeing the form at once would
    // destroy the button in the middle of its own click.
    form->OnButton = [&](TObject*) {
        form->Close();
        // Still whole: the handler may go on using its form.
        Log().push_back("after close " + form->Name());
    };
    // The delayed destruction has already happened when the click returns, as the last log line
    // shows. From here on the form pointer is dangling, so only the log and the screen's count are
    // read.
    input.click(ButtonOf(form, "OkButton")->Handle(), {5, 5});
    EXPECT_EQ(Log(), (Lines{"show Dialog", "click OkButton", "close-query Dialog", "close Dialog", "after close Dialog",
                            "destroy Dialog"}));
    EXPECT_EQ(Screen->FormCount(), formsBefore - 1);
}

TEST_F(FormTest, ClosingTheMainFormEndsTheProgram) {
    TTestForm* main = nullptr;
    // The first form made through CreateForm becomes the main form; forms made with Make do not
    // get that role.
    application->CreateForm(main);
    ASSERT_EQ(application->MainForm(), main);
    main->Show();
    main->Close();
    // Closing the main form ends the program by way of the message queue, so the quit code is
    // known only after the pump has run.
    app.pump();
    EXPECT_EQ(app.quitCode(), 0);
}

// ---- showing -----------------------------------------------------------------------------------------------------

TEST_F(FormTest, ADescriptionThatSaysVisibleShowsTheFormDuringItsConstruction) {
    // Visible stands before the child objects and ActivePage names a sheet described further down,
    // so neither can take full effect as it is read: the form shows once its whole description is
    // there. All the events below have run by the time Make returns, and Sheet1, never selected,
    // reports no show.
    TTestForm* form = TTestForm::Make(application, R"(object Shown: TTestForm
  Width = 300
  Height = 200
  Visible = True
  OnCreate = FormCreate
  OnShow = FormShow
  OnActivate = FormActivate
  object Pages: TPageControl
    Align = alClient
    ActivePage = Sheet2
    object Sheet1: TTabSheet
      Caption = 'One'
      OnShow = SheetShow
    end
    object Sheet2: TTabSheet
      Caption = 'Two'
      OnShow = SheetShow
    end
  end
end
)");
    // The page selected in the description shows first, then the form's own OnShow.
    EXPECT_EQ(Log(), (Lines{"create Shown", "sheet-show Sheet2", "show Shown", "activate Shown"}));
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(wm::IsWindowVisible(form->Handle()));
}

TEST_F(FormTest, AnExceptionInOnShowIsShownAndTheFormStillShows) {
    TTestForm* form = TTestForm::Make(application, kDialog);
    // Names the event whose handler raises an exception.
    form->Throw = "show";
    app.backend().ExpectMessageBox(wm::IDOK, "Show failed");
    form->Show();
    EXPECT_EQ(boxes(), (Lines{"Forms: Show failed."}));
    EXPECT_EQ(app.backend().Shown()[0].Type, wm::MB_OK | wm::MB_ICONSTOP);
    // The exception is caught and reported on the way, and does not undo the showing of the form.
    EXPECT_TRUE(wm::IsWindowVisible(form->Handle()));
}

TEST_F(FormTest, PositionCentresBeforeOnShowSoThatTheHandlersPlacementHolds) {
    struct Case {
        TPosition position;
        // Centring halves the space left over: on the screen (1024 - 300) / 2 = 362 and (768 -
        // 200) / 2 = 284; on the main form 100 + (400 - 300) / 2 = 150 and 50 + (300 - 200) / 2 =
        // 100. Only poDesigned keeps the bounds given.
        TPoint expected;
    };
    // The screen is 1024 x 768; the main form 400 x 300 at (100, 50); the form 300 x 200 at (10, 20).
    const Case cases[] = {
        {poDesigned, {10, 20}},
        {poScreenCenter, {362, 284}},
        {poDesktopCenter, {362, 284}},
        {poMainFormCenter, {150, 100}},
    };
    TTestForm* main = nullptr;
    application->CreateForm(main);
    main->SetBounds(100, 50, 400, 300);
    main->Show();
    for (const Case& c : cases) {
        TTestForm* form = TTestForm::Make(application, "object F: TTestForm\nend\n");
        form->SetBounds(10, 20, 300, 200);
        form->SetPosition(c.position);
        // The position is applied when the form shows, so Left and Top are compared only after
        // this call.
        form->Show();
        EXPECT_EQ((TPoint{form->Left(), form->Top()}), c.expected) << c.position;
        Free(form);
    }
    // OnShow moving the form has the last word.
    TTestForm* form = TTestForm::Make(application, "object G: TTestForm\n  Position = poScreenCenter\nend\n");
    // Moves the form to the corner at its present size. If centring ran after OnShow, it would
    // undo this.
    form->OnShow = [form](TObject*) { form->SetBounds(0, 0, form->Width(), form->Height()); };
    form->Show();
    EXPECT_EQ((TPoint{form->Left(), form->Top()}), (TPoint{0, 0}));
}

TEST_F(FormTest, BorderStyleAndIconsMakeTheWindowsStyles) {
    struct Case {
        TFormBorderStyle border;
        TBorderIcons icons;
        TFormStyle style;
        // Bits that must all be set, bits that must all be clear, and extended bits that must be
        // set. Bits in none of the three are not checked.
        wm::DWORD on, off, exOn;
    };
    using namespace wm;
    // The border wins over the icons: bsDialog is given biMinimize and biMaximize and still has
    // neither box, and bsNone has no system menu despite biSystemMenu.
    const Case cases[] = {
        {bsSizeable,
         {biSystemMenu, biMinimize, biMaximize},
         fsNormal,
         WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         WS_POPUP | WS_CHILD,
         0},
        {bsSingle, {biSystemMenu}, fsNormal, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX, 0},
        {bsDialog,
         {biSystemMenu, biMinimize, biMaximize},
         fsNormal,
         WS_POPUP | WS_CAPTION | WS_SYSMENU,
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
         WS_EX_DLGMODALFRAME},
        {bsDialog, {biSystemMenu, biHelp}, fsNormal, WS_CAPTION, 0, WS_EX_CONTEXTHELP},
        {bsNone, {biSystemMenu}, fsNormal, WS_POPUP, WS_CAPTION | WS_SYSMENU, 0},
        {bsToolWindow, {biSystemMenu}, fsStayOnTop, WS_CAPTION, WS_THICKFRAME, WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
        {bsSizeToolWin, {}, fsNormal, WS_THICKFRAME, WS_SYSMENU, WS_EX_TOOLWINDOW},
    };
    for (const Case& c : cases) {
        TTestForm* form = TTestForm::Make(application, "object F: TTestForm\nend\n");
        form->SetBorderStyle(c.border);
        form->SetBorderIcons(c.icons);
        form->SetFormStyle(c.style);
        // The handle is asked for after all three setters, so the styles read are those of the
        // window in its final state.
        const auto style = static_cast<DWORD>(GetWindowLongPtr(form->Handle(), GWL_STYLE));
        const auto ex = static_cast<DWORD>(GetWindowLongPtr(form->Handle(), GWL_EXSTYLE));
        // Compared with the whole mask and not just with zero, because WS_CAPTION is made of two
        // bits and one alone would not be a caption.
        EXPECT_EQ(style & c.on, c.on) << c.border;
        EXPECT_EQ(style & c.off, 0u) << c.border;
        EXPECT_EQ(ex & c.exOn, c.exOn) << c.border;
        Free(form);
    }
}

TEST_F(FormTest, ClientSizeFromADescriptionSizesTheFormAroundIt) {
    TTestForm* form = TTestForm::Make(application, R"(object F: TTestForm
  BorderStyle = bsSingle
  ClientWidth = 200
  ClientHeight = 100
  PixelsPerInch = 120
  TextHeight = 16
end
)");
    // Scaling from 120 to 96 pixels per inch would turn 200 x 100 into 160 x 80; the described
    // size has to survive as it is.
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
    EXPECT_GT(form->Height(), 100) << "the caption and the frame come on top";
    EXPECT_EQ(form->PixelsPerInch(), 120) << "kept as read; nothing is scaled";
    EXPECT_EQ(form->TextHeight(), 16);
}

// A frameless form (a splash) with a border width: the client size from its description inside the strip, the strip
// painted in the form's colour around the button that fills its client area; a framed form keeps its frame outside the
// strip.
TEST_F(FormTest, BorderWidthLeavesAStripOfTheFormsColourAroundTheClientArea) {
    struct Case {
        const char* border;
        // Width of the strip in pixels, on each side of the client area.
        int width;
    };
    for (const Case c : {Case{"bsNone", 1}, Case{"bsNone", 3}, Case{"bsSingle", 2}}) {
        TTestForm* form = TTestForm::Make(application, rtl::Format(R"(object F: TTestForm
  Left = 40
  Top = 30
  BorderStyle = %s
  BorderWidth = %d
  ClientWidth = 60
  ClientHeight = 40
  Color = clBlack
  object B: TTestButton
    Left = 0
    Top = 0
    Width = 60
    Height = 40
  end
end
)",
                                                                   c.border, c.width));
        form->Show();
        // Paints at once, so that the surface read below holds the finished picture.
        wm::UpdateWindow(form->Handle());
        EXPECT_EQ(form->ClientWidth(), 60) << c.border << c.width;
        EXPECT_EQ(form->ClientHeight(), 40) << c.border << c.width;
        TRect window;
        wm::GetWindowRect(form->Handle(), &window);
        TPoint origin{0, 0};
        wm::ClientToScreen(form->Handle(), &origin);
        // Where the client area begins within the window. The surface covers the whole window, so
        // each probe below is shifted by this; for bsNone with a strip of 3 it is (3, 3).
        const TPoint client{origin.X - window.Left, origin.Y - window.Top};
        if (std::string(c.border) == "bsNone") {
            // The strip counts on both sides and a frameless form adds nothing else: with a width
            // of 3, 60 + 6 = 66.
            EXPECT_EQ(form->Width(), 60 + 2 * c.width);
            EXPECT_EQ(client.X, c.width);
            EXPECT_EQ(client.Y, c.width);
        }
        const gdi::Bitmap* shown = app.surface(form->Handle());
        ASSERT_NE(shown, nullptr);
        // Steps outwards through the strip: i = 1 is the pixel that touches the client area, i =
        // width the outermost. The probes lie left, right and below, each at the middle of its
        // side.
        for (int i = 1; i <= c.width; ++i) {
            EXPECT_EQ(shown->GetPixel(client.X - i, client.Y + 20), gdi::RGB(0, 0, 0)) << c.border << c.width;
            EXPECT_EQ(shown->GetPixel(client.X + 60 - 1 + i, client.Y + 20), gdi::RGB(0, 0, 0)) << c.border;
            EXPECT_EQ(shown->GetPixel(client.X + 30, client.Y + 40 - 1 + i), gdi::RGB(0, 0, 0)) << c.border;
        }
        // The button fills the client area up to its edge.
        EXPECT_NE(shown->GetPixel(client.X, client.Y + 20), gdi::RGB(0, 0, 0)) << c.border << c.width;
        EXPECT_NE(shown->GetPixel(client.X + 30, client.Y), gdi::RGB(0, 0, 0)) << c.border << c.width;
        // The face colour in the middle shows that the button has really been painted, so the
        // pixels above are not merely some area that is not black.
        EXPECT_EQ(shown->GetPixel(client.X + 30, client.Y + 20), gdi::GetSysColor(gdi::COLOR_3DFACE));
        Free(form);
    }
}

// ---- activation, focus and keys ----------------------------------------------------------------------------------

TEST_F(FormTest, ActivationMovesBetweenFormsWithOnActivateAndOnDeactivate) {
    const char* description = R"(object %s: TTestForm
  OnActivate = FormActivate
  OnDeactivate = FormDeactivate
end
)";
    TTestForm* a = TTestForm::Make(application, rtl::Format(description, "A"));
    TTestForm* b = TTestForm::Make(application, rtl::Format(description, "B"));
    a->Show();
    b->Show();
    wm::SetActiveWindow(a->Handle());
    // Showing A activates it; showing B first deactivates A; the call above reverses that. The
    // form that loses the activation always hears of it before the other one gains it.
    EXPECT_EQ(Log(), (Lines{"activate A", "deactivate A", "activate B", "deactivate B", "activate A"}));
    EXPECT_TRUE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(Screen->ActiveForm(), a);
    EXPECT_EQ(Screen->Forms(0), a) << "the form with the focus comes first";
}

// The form and both edits share one key handler, so the log tells by name who saw a key and in
// which order. The active control is the second edit on purpose of contrast: a form that simply
// took its first control would be caught.
constexpr const char* kKeys = R"(object Keys: TTestForm
  Width = 300
  Height = 200
  KeyPreview = True
  ActiveControl = Edit2
  OnKeyDown = FormKeyDown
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
)";

TEST_F(FormTest, TheActiveControlTakesTheFocusWhenTheFormShows) {
    TTestForm* form = TTestForm::Make(application, kKeys);
    auto* edit2 = dynamic_cast<TWinControl*>(form->FindComponent("Edit2"));
    form->Show();
    // The window layer, the screen and the form each keep their own idea of the focus, and all
    // three have to agree.
    EXPECT_EQ(wm::GetFocus(), edit2->Handle());
    EXPECT_EQ(Screen->ActiveControl(), edit2);
    EXPECT_EQ(form->ActiveControl(), edit2);
}

// The window layer gives the focus to a form activated; the form hands it straight back to its active control, which
// (like the form's other controls) hears no exit and no enter: for them the focus never left.
TEST_F(FormTest, AFormActivatedAgainGivesTheFocusBackToItsActiveControlWithoutExitOrEnter) {
    TTestForm* form = TTestForm::Make(application, kKeys);
    auto* edit1 = dynamic_cast<TWinControl*>(form->FindComponent("Edit1"));
    auto* edit2 = dynamic_cast<TWinControl*>(form->FindComponent("Edit2"));
    for (TWinControl* e : {edit1, edit2}) {
        // Connected before the form shows, so showing it and moving to Edit1 may write lines too;
        // these are cleared before the part that counts.
        e->OnEnter = [](TObject* Sender) { Log().push_back("enter " + static_cast<TComponent*>(Sender)->Name()); };
        e->OnExit = [](TObject* Sender) { Log().push_back("exit " + static_cast<TComponent*>(Sender)->Name()); };
    }
    form->Show();
    // Moves away from the described Edit2, so that the focus has to return to the control last
    // used and not to the one from the description.
    edit1->SetFocus();
    TTestForm* other = TTestForm::Make(application, R"(object Other: TTestForm
end
)");
    other->Show();
    wm::SetActiveWindow(other->Handle());
    ASSERT_EQ(wm::GetActiveWindow(), other->Handle());
    Log().clear();
    wm::SetActiveWindow(form->Handle());
    EXPECT_EQ(wm::GetFocus(), edit1->Handle());
    EXPECT_EQ(form->ActiveControl(), edit1);
    EXPECT_EQ(Log(), Lines{});
}

// A form activated without an active control gives the focus to its first control in tab order that can take it:
// tab order, not the order of the description; past controls that are disabled, hidden or no tab stops; into
// containers. Without such a control the form keeps the focus itself.
TEST_F(FormTest, AFormActivatedWithoutAnActiveControlFocusesItsFirstControlInTabOrder) {
    struct Case {
        const char* name;
        const char* controls;
        const char* focused; // empty: the form itself
    };
    // In the first case Second is described first but has TabOrder 1, so First with 0 wins. In the
    // third, Box comes before Outer, and the search goes down into it to Inner instead of stopping
    // at the panel.
    const Case cases[] = {
        {"tab order, not the description's order",
         "  object Second: TTestEdit\n    TabOrder = 1\n  end\n"
         "  object First: TTestEdit\n    Top = 30\n    TabOrder = 0\n  end\n",
         "First"},
        {"past controls that cannot take the focus",
         "  object Disabled: TTestEdit\n    Enabled = False\n  end\n"
         "  object Hidden: TTestEdit\n    Top = 30\n    Visible = False\n  end\n"
         "  object NoStop: TTestEdit\n    Top = 60\n    TabStop = False\n  end\n"
         "  object Taker: TTestEdit\n    Top = 90\n  end\n",
         "Taker"},
        {"into a container",
         "  object Box: TTestPanel\n    Width = 200\n    Height = 60\n"
         "    object Inner: TTestEdit\n      Top = 10\n    end\n  end\n"
         "  object Outer: TTestEdit\n    Top = 100\n  end\n",
         "Inner"},
        {"nothing that can take it", "  object Shape: TTestShape\n  end\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestForm* form = TTestForm::Make(
            application, std::string("object Form: TTestForm\n  Width = 300\n  Height = 200\n") + c.controls + "end\n");
        form->Show();
        // Null in the last case, where no control is expected to have the focus.
        auto* focused = dynamic_cast<TWinControl*>(form->FindComponent(c.focused));
        EXPECT_EQ(wm::GetFocus(), focused ? focused->Handle() : form->Handle());
        EXPECT_EQ(form->ActiveControl(), focused);
        // The two views differ when no control can take the focus: the form reports no active
        // control, while the screen reports the form itself.
        EXPECT_EQ(Screen->ActiveControl(), focused ? focused : form);
        Free(form);
    }
}

// A dialog opens with its first button focused: the focus is there while the modal loop waits for the user.
TEST_F(FormTest, ADialogOpensWithItsFirstControlFocused) {
    TTestForm* owner = TTestForm::Make(application, "object Owner: TTestForm\n  Width = 400\n  Height = 300\nend\n");
    owner->Show();
    TTestForm* dialog = TTestForm::Make(application, kDialog);
    auto* ok = ButtonOf(dialog, "OkButton");
    HWND focusMeanwhile = nullptr;
    TWinControl* activeMeanwhile = nullptr;
    int looks = 0;
    app.backend().SetIdleHandler([&] {
        if (looks++ > 0) return false;
        // Read before the click is queued, because a click on CancelButton may move the focus
        // there.
        focusMeanwhile = wm::GetFocus();
        activeMeanwhile = dialog->ActiveControl();
        queueClick(ButtonOf(dialog, "CancelButton")->Handle(), {5, 5});
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    app.backend().SetIdleHandler(nullptr);
    EXPECT_EQ(focusMeanwhile, ok->Handle());
    EXPECT_EQ(activeMeanwhile, ok);
}

TEST_F(FormTest, KeyPreviewLetsTheFormSeeKeysFirstAndKeepThoseItClears) {
    TTestForm* form = TTestForm::Make(application, kKeys);
    form->Show();
    input.tap('A');
    input.tap('Y'); // the form's handler clears it
    // 65 and 89 are the key codes of A and Y. The form hears both first; A goes on to Edit2, while
    // Y, cleared by the form, never reaches it.
    EXPECT_EQ(Log(), (Lines{"key 65 Keys", "key 65 Edit2", "key 89 Keys"}));
}

TEST_F(FormTest, TabMovesTheFocusThroughTheFormsDialogKeys) {
    TTestForm* form = TTestForm::Make(application, kKeys);
    // Without the preview the form's OnKeyDown has no part in this, so the move is the work of the
    // dialog keys alone.
    form->SetKeyPreview(false);
    form->Show();
    wm::keybd_event(wm::VK_TAB, 0, 0, 0);
    wm::keybd_event(wm::VK_TAB, 0, wm::KEYEVENTF_KEYUP, 0);
    // The two key events are handled only here; before this call the focus is still on Edit2.
    application->ProcessMessages();
    EXPECT_EQ(form->ActiveControl(), form->FindComponent("Edit1")) << "from the last control round to the first";
}

} // namespace
} // namespace formtest
