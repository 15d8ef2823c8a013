// The control classes: the tree a description builds, windows made on demand and re-created, the dispatch chain,
// the propagation of font, colour and Ctl3D, text and OnChange, broadcasts and the tab order.
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

using wm::HWND;

// The root is 200 by 150 at (10, 20), Top1 takes 40 rows and Client1 fills the rest. The
// rectangles and points expected in the first test are worked out from these numbers, and the
// WM_GETTEXT test counts the five letters of 'hello', so a change here has to be carried over
// there. The siblings are listed in the order in which the system colour test expects to hear
// them.
constexpr std::string_view kNested = R"(object Root: TTestRoot
  Left = 10
  Top = 20
  Width = 200
  Height = 150
  Color = clBtnFace
  object Top1: TTestPanel
    Align = alTop
    Height = 40
    object Shape1: TTestShape
      Left = 4
      Top = 4
      Width = 12
      Height = 12
    end
    object Edit1: TTestEdit
      Left = 30
      Top = 8
      Text = 'hello'
    end
  end
  object Client1: TTestPanel
    Align = alClient
    object Inner1: TTestPanel
      Left = 5
      Top = 5
      Width = 40
      Height = 30
    end
  end
end
)";

TEST_F(ControlTest, ADescriptionBuildsTheTreeOfOwnersParentsAndWindows) {
    Load(kNested);
    auto* top = Find<TTestPanel>("Top1");
    auto* shape = Find<TTestShape>("Shape1");
    auto* edit = Find<TTestEdit>("Edit1");
    auto* client = Find<TTestPanel>("Client1");
    auto* inner = Find<TTestPanel>("Inner1");

    // The root owns everything; parents follow the nesting.
    for (TComponent* c : {static_cast<TComponent*>(top), static_cast<TComponent*>(shape),
                          static_cast<TComponent*>(edit), static_cast<TComponent*>(inner)})
        EXPECT_EQ(c->Owner(), root()) << c->Name();
    EXPECT_EQ(top->Parent(), root());
    EXPECT_EQ(shape->Parent(), top);
    EXPECT_EQ(edit->Parent(), top);
    EXPECT_EQ(inner->Parent(), client);
    EXPECT_EQ(top->ControlCount(), 2);
    EXPECT_EQ(top->Controls(0), shape) << "graphic children come first";
    EXPECT_EQ(top->Controls(1), edit);

    // No window exists before the root is shown.
    EXPECT_FALSE(root()->HandleAllocated());
    // HandleAllocated only looks. Handle would create the window, and those of its parents, and so
    // undo the state being checked.
    EXPECT_FALSE(edit->HandleAllocated());

    root()->Show();
    EXPECT_EQ(wm::GetParent(edit->Handle()), top->Handle());
    EXPECT_EQ(wm::GetParent(top->Handle()), root()->Handle());
    EXPECT_EQ(wm::GetParent(inner->Handle()), client->Handle());
    // A top-level window has no parent for GetParent to return, so GA_PARENT is used, which gives
    // the desktop for it.
    EXPECT_EQ(wm::GetAncestor(root()->Handle(), wm::GA_PARENT), wm::GetDesktopWindow());
    EXPECT_TRUE(wm::IsWindowVisible(inner->Handle()));
    EXPECT_EQ(FindControl(inner->Handle()), inner);
    EXPECT_EQ(wm::GetWindowText(edit->Handle()), "hello");
    TRect r;
    wm::GetWindowRect(root()->Handle(), &r);
    // Right and bottom are edges, not sizes: 10 + 200 = 210 and 20 + 150 = 170.
    EXPECT_EQ(r, (TRect{10, 20, 210, 170}));
    // Aligned on the root's first WM_SIZE.
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 200, 40}));
    // Client1 gets what alTop leaves: it starts at row 40 and ends at the root's height of 150, so
    // it is 110 high.
    EXPECT_EQ(client->BoundsRect(), (TRect{0, 40, 200, 150}));
    // The shape has no window, so its place is summed up through its parents: root (10, 20), Top1
    // (0, 0), shape (4, 4) and the point (1, 2) make (15, 26).
    EXPECT_EQ(shape->ClientToScreen({1, 2}), (TPoint{10 + 4 + 1, 20 + 4 + 2}));
    // Inner1 starts on the screen at (10 + 0 + 5, 20 + 40 + 5) = (15, 65), and (10, 20) less that
    // is (-5, -45). Points outside the control give negative values.
    EXPECT_EQ(inner->ScreenToClient({10, 20}), (TPoint{-5, -45}));

    // Hiding a windowed control hides its window; its children keep theirs.
    client->Hide();
    EXPECT_FALSE(wm::IsWindowVisible(client->Handle()));
    EXPECT_FALSE(wm::IsWindowVisible(inner->Handle()));
    // IsWindowVisible also looks at the parent windows, while Showing stays true here although the
    // parent is hidden. That is why showing Client1 again is enough to make Inner1 visible.
    EXPECT_TRUE(inner->Showing());
    client->Show();
    EXPECT_TRUE(wm::IsWindowVisible(inner->Handle()));
}

TEST_F(ControlTest, OnResizeFiresForChangesAfterLoadingOnly) {
    Load(R"(object Root: TTestRoot
  Width = 100
  Height = 80
  OnResize = Resized
  object Shape1: TTestShape
    Width = 20
    OnResize = Resized
  end
  object Panel1: TTestPanel
    Width = 30
    OnResize = Resized
  end
end
)");
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(Log().empty()) << Log().front();
    Find<TControl>("Shape1")->SetWidth(25);
    root()->Show(); // the new windows report their sizes
    Find<TControl>("Panel1")->SetHeight(40);
    // The shape has no window and reports from SetWidth itself. Show then adds Root and the first
    // Panel1 line as their windows get their first size, and SetHeight adds the second Panel1
    // line.
    EXPECT_EQ(Log(), (Lines{"resize Shape1", "resize Root", "resize Panel1", "resize Panel1"}));
}

TEST_F(ControlTest, TheTreeWritesAndReadsBackWithColoursByName) {
    Load(kNested);
    const std::string text = WriteComponentDescription(root());
    EXPECT_NE(text.find("Color = clBtnFace"), std::string::npos) << text;
    EXPECT_NE(text.find("Text = 'hello'"), std::string::npos) << text;
    EXPECT_EQ(text.find("ParentColor"), std::string::npos) << "defaults are not written\n" << text;

    // The second tree has no owner, so the test has to free it. It needs a root of its own because
    // it holds the same component names as the first.
    TTestRoot* again = New<TTestRoot>(nullptr);
    ReadComponentDescription(again, text, "written");
    // Written text is compared with written text, not with kNested, whose layout and order of
    // properties the writer need not repeat.
    EXPECT_EQ(WriteComponentDescription(again), text);
    EXPECT_EQ(again->Color(), gdi::clBtnFace);
    Free(again);
}

TEST_F(ControlTest, AWindowComesOnDemandWithItsParentsAndNeedsOne) {
    auto* root = New<TTestRoot>(nullptr);
    // The constructor argument sets only the owner, which decides who frees the control. The place
    // in the window tree comes from SetParent, and the two may differ, as they do for the edit
    // below.
    auto* panel = new TTestPanel(root);
    panel->SetParent(root);
    auto* edit = new TTestEdit(root);
    edit->SetParent(panel);
    EXPECT_FALSE(root->HandleAllocated());
    // A child window can only be created inside an existing parent window, so this one call has to
    // create the windows of root and panel first.
    HWND h = edit->Handle();
    EXPECT_TRUE(wm::IsWindow(h));
    EXPECT_TRUE(panel->HandleAllocated());
    EXPECT_TRUE(root->HandleAllocated());
    EXPECT_FALSE(wm::IsWindowVisible(h)) << "asking for a window shows nothing";

    // Being owned by the root is not enough for a window: without SetParent there is nothing to
    // create it in. The name is set because the error message quotes it.
    auto* orphan = new TTestPanel(root);
    orphan->SetName("Orphan");
    try {
        orphan->Handle();
        ADD_FAILURE() << "a child window without a parent";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Control 'Orphan' has no parent window");
    }
    Free(root);
    // Freeing the root also freed the edit and the panel, so the pointers are dead here. Only the
    // saved handle value can still be asked about.
    EXPECT_FALSE(wm::IsWindow(h));
    EXPECT_EQ(FindControl(h), nullptr);
}

TEST_F(ControlTest, AControlCannotBeItsOwnAncestor) {
    auto* root = New<TTestRoot>(nullptr);
    auto* outer = new TTestPanel(root);
    auto* inner = new TTestPanel(root);
    outer->SetParent(root);
    inner->SetParent(outer);
    EXPECT_THROW(outer->SetParent(outer), rtl::EInvalidOperation);
    // The refused parent need not be the control itself: inner already sits inside outer, so this
    // would close a ring. The next check shows that a refused call leaves the old parent in place.
    EXPECT_THROW(outer->SetParent(inner), rtl::EInvalidOperation);
    EXPECT_EQ(outer->Parent(), root);
    Free(root);
}

// ---- dispatch ----------------------------------------------------------------------------------------------------

TEST_F(ControlTest, MessagesPassTheWindowHookThenWindowProcThenTheClassThenTheWindowClass) {
    Load(kNested);
    root()->Show();
    auto* edit = Find<TTestEdit>("Edit1");
    HWND h = edit->Handle();

    // A window-level hook wraps the control's procedure; an object-level hook replaces WindowProc.
    Lines order;
    auto oldProc = wm::WNDPROC(wm::GetWindowLongPtr(h, wm::GWL_WNDPROC));
    // The hook has to pass everything on to the procedure it replaced, or the control would stop
    // getting its messages. It captures the locals by reference, so it must be taken off before
    // the test returns.
    wm::WNDPROC hook = wm::MakeWndProc([&](HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_TESTPING) order.push_back("window hook");
        return wm::CallWindowProc(oldProc, hwnd, msg, w, l);
    });
    wm::SetWindowLongPtr(h, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(hook));
    // A copy of the old method is kept both for the object hook to call and for putting back at
    // the end.
    wm::TWndMethod oldMethod = edit->WindowProc;
    edit->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_TESTPING) order.push_back("object hook");
        oldMethod(m);
    };

    // SendMessage enters at the window's current procedure, the hook. That calls the old
    // procedure, which ends in the control's WindowProc, now the object hook, hence the order
    // below.
    wm::SendMessage(h, WM_TESTPING, 0, 0);
    EXPECT_EQ(order, (Lines{"window hook", "object hook"}));
    // Nothing of the class handles WM_GETTEXT: it reaches the window class's procedure (the window's text).
    char buffer[16];
    // The result counts the characters copied without the closing zero, so 'hello' gives 5. The
    // message goes through both hooks unchanged on its way down.
    EXPECT_EQ(wm::SendMessage(h, wm::WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_STREQ(buffer, "hello");

    // Both hooks come off before the instance is freed. A window still pointing at a freed
    // procedure would call into it with its next message.
    edit->WindowProc = oldMethod;
    wm::SetWindowLongPtr(h, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(oldProc));
    wm::FreeObjectInstance(hook);
}

TEST_F(ControlTest, AHookThatSwallowsTheLastMessageDoesNotKeepAStaleWindow) {
    Load(kNested);
    root()->Show();
    auto* inner = Find<TTestPanel>("Inner1");
    HWND old = inner->Handle();
    auto previous = wm::WNDPROC(wm::GetWindowLongPtr(old, wm::GWL_WNDPROC));
    wm::WNDPROC hook = wm::MakeWndProc([previous](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> wm::LRESULT {
        // WM_NCDESTROY is the last message a window gets. As the control's own procedure never
        // sees it here, DestroyHandle has to forget the handle without relying on that message.
        if (msg == wm::WM_NCDESTROY) return 0;
        return wm::CallWindowProc(previous, hwnd, msg, w, l);
    });
    wm::SetWindowLongPtr(old, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(hook));
    inner->DestroyHandle();
    EXPECT_FALSE(inner->HandleAllocated());
    EXPECT_EQ(FindControl(old), nullptr);
    // The next window is an ordinary one again.
    EXPECT_NE(inner->Handle(), old);
    EXPECT_EQ(FindControl(inner->Handle()), inner);
    // This must wait until the old window is gone, because the hook was never taken off it and is
    // called during its destruction.
    wm::FreeObjectInstance(hook);
}

TEST_F(ControlTest, PerformReachesControlsWithoutAWindow) {
    Load(kNested);
    auto* shape = Find<TTestShape>("Shape1");
    // The value the shape gives back for a ping. The root is never shown in this test, so Perform
    // has to reach WindowProc without a window.
    shape->Answer = 7;
    EXPECT_EQ(shape->Perform(WM_TESTPING, 0, 0), 7);
    // The text of a windowless control lives in the control.
    shape->SetText("abc");
    EXPECT_EQ(shape->GetText(), "abc");
    // The base message handling answers from the text kept in the control: 'abc' gives 3.
    EXPECT_EQ(shape->Perform(wm::WM_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(Log(), (Lines{"ping Shape1"}));
}

TEST_F(ControlTest, BroadcastReachesGraphicThenWindowedChildrenUntilOneAnswers) {
    Load(R"(object Root: TTestRoot
  object A: TTestPanel
  end
  object B: TTestShape
  end
  object C: TTestPanel
    Answer = 3
  end
  object D: TTestShape
  end
end
)");
    TMessage message{WM_TESTPING, 0, 0, 0};
    root()->Broadcast(message);
    EXPECT_EQ(message.Result, 3);
    // The shapes B and D come before the panels A and C although A is described first; within each
    // group the order is that of the description. C gives the 3 that ends up in Result.
    EXPECT_EQ(Log(), (Lines{"ping B", "ping D", "ping A", "ping C"}));
}

TEST_F(ControlTest, AnExceptionInAHandlerGoesToTheApplicationWhenItHasAHandler) {
    Load(kNested);
    root()->Show();
    auto* edit = Find<TTestEdit>("Edit1");
    // CM_TEXTCHANGED leads to OnChange, so sending that message runs the throwing handler inside
    // the window procedure.
    edit->OnChange = [](TObject*) { throw rtl::Exception("broken handler"); };
    // With no handler set, the exception travels out through SendMessage to the caller. This must
    // run before SetHandleExceptionProc.
    EXPECT_THROW(wm::SendMessage(edit->Handle(), CM_TEXTCHANGED, 0, 0), rtl::Exception);

    std::vector<std::pair<TObject*, std::string>> shown;
    SetHandleExceptionProc([&](TObject* Sender) {
        try {
            // A bare throw raises the current exception again to learn its type and text. It works
            // only because the handler is called while the exception is still being caught.
            throw;
        } catch (const std::exception& e) {
            shown.emplace_back(Sender, e.what());
        }
    });
    EXPECT_EQ(wm::SendMessage(edit->Handle(), CM_TEXTCHANGED, 0, 0), 0);
    // The handler holds a reference to the local list, so it is removed before the test can end.
    // It stands ahead of the ASSERT because a failing ASSERT returns at once.
    SetHandleExceptionProc(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, edit);
    EXPECT_EQ(shown[0].second, "broken handler");
}

// ---- text and OnChange -------------------------------------------------------------------------------------------

TEST_F(ControlTest, SettingTextFiresOnChangeButLoadingDoesNot) {
    Load(R"(object Root: TTestRoot
  object Edit1: TTestEdit
    Text = 'from the description'
    OnChange = Changed
  end
end
)");
    auto* edit = Find<TTestEdit>("Edit1");
    EXPECT_TRUE(Log().empty()) << Log().front();
    EXPECT_EQ(edit->Text(), "from the description");

    edit->SetText("typed");
    edit->SetText("typed"); // the same text changes nothing
    // Two calls, one line: the second finds the text unchanged and stays silent.
    EXPECT_EQ(Log(), (Lines{"change Edit1"}));

    // With a window the text lives there, and survives the window.
    root()->Show();
    EXPECT_EQ(wm::GetWindowText(edit->Handle()), "typed");
    edit->SetText("in the window");
    EXPECT_EQ(wm::GetWindowText(edit->Handle()), "in the window");
    // The text has to be fetched back into the control before the window goes, or the next check
    // would find the older 'typed'.
    edit->DestroyHandle();
    EXPECT_EQ(edit->Text(), "in the window");
    // The second line comes from setting 'in the window'. Creating the window with its text and
    // saving the text at its destruction add none.
    EXPECT_EQ(Log(), (Lines{"change Edit1", "change Edit1"}));
}

// ---- font, colour and Ctl3D --------------------------------------------------------------------------------------

constexpr std::string_view kFamily = R"(object Root: TTestRoot
  Color = clWhite
  object Follows: TTestPanel
    object Grandchild: TTestShape
    end
  end
  object Own: TTestPanel
    Color = clRed
    Ctl3D = False
    Font.Name = 'Arial'
    object UnderOwn: TTestShape
    end
  end
end
)";

TEST_F(ControlTest, ParentColourReachesTheChildrenThatFollowTheirParent) {
    struct Case {
        const char* what;
        TColor rootColor;
        TColor follows, grandchild, own, underOwn;
    };
    // The cases build on each other in this order. The first sets the colour the root already has,
    // and the second leaves the root yellow for the checks after the loop.
    const Case cases[] = {
        {"as loaded", gdi::clWhite, gdi::clWhite, gdi::clWhite, gdi::clRed, gdi::clRed},
        {"root changed", gdi::clYellow, gdi::clYellow, gdi::clYellow, gdi::clRed, gdi::clRed},
    };
    Load(kFamily);
    for (const Case& c : cases) {
        root()->SetColor(c.rootColor);
        EXPECT_EQ(Find<TControl>("Follows")->Color(), c.follows) << c.what;
        EXPECT_EQ(Find<TControl>("Grandchild")->Color(), c.grandchild) << c.what;
        EXPECT_EQ(Find<TControl>("Own")->Color(), c.own) << c.what;
        EXPECT_EQ(Find<TControl>("UnderOwn")->Color(), c.underOwn) << c.what;
    }
    // Following again takes the parent's colour at once.
    auto* own = Find<TTestPanel>("Own");
    // Giving Own a Color in the description was enough to end the following; ParentColor is not
    // mentioned there.
    EXPECT_FALSE(own->ParentColor());
    // Own goes from red to the root's yellow, and the change runs on to UnderOwn, which followed
    // Own all the time.
    own->SetParentColor(true);
    EXPECT_EQ(own->Color(), gdi::clYellow);
    EXPECT_EQ(Find<TControl>("UnderOwn")->Color(), gdi::clYellow);
    // A control put in later takes its new parent's colour.
    auto* late = new TTestShape(root());
    // The owner is the root but the parent is Own, and it is the parent that supplies the colour.
    late->SetParent(own);
    EXPECT_EQ(late->Color(), gdi::clYellow);
}

// Own names no mode. With ParentBiDiMode cleared it keeps bdLeftToRight, and UnderOwn takes that
// from Own, not the root's mode.
constexpr std::string_view kRightToLeftFamily = R"(object Root: TTestRoot
  BiDiMode = bdRightToLeft
  object Follows: TTestPanel
    object Grandchild: TTestShape
    end
  end
  object Own: TTestPanel
    ParentBiDiMode = False
    object UnderOwn: TTestShape
    end
  end
end
)";

TEST_F(ControlTest, BiDiModeReachesTheChildrenThatFollowTheirParentAndIsWrittenWhereItIsOwn) {
    Load(kRightToLeftFamily);
    struct Case {
        const char* what;
        TBiDiMode rootMode;
        TBiDiMode follows, grandchild, own, underOwn;
    };
    const Case cases[] = {
        {"as loaded", bdRightToLeft, bdRightToLeft, bdRightToLeft, bdLeftToRight, bdLeftToRight},
        {"root changed", bdRightToLeftReadingOnly, bdRightToLeftReadingOnly, bdRightToLeftReadingOnly, bdLeftToRight,
         bdLeftToRight},
    };
    for (const Case& c : cases) {
        root()->SetBiDiMode(c.rootMode);
        EXPECT_EQ(Find<TControl>("Follows")->BiDiMode(), c.follows) << c.what;
        EXPECT_EQ(Find<TControl>("Grandchild")->BiDiMode(), c.grandchild) << c.what;
        EXPECT_EQ(Find<TControl>("Own")->BiDiMode(), c.own) << c.what;
        EXPECT_EQ(Find<TControl>("UnderOwn")->BiDiMode(), c.underOwn) << c.what;
        EXPECT_TRUE(Find<TControl>("Follows")->ParentBiDiMode()) << c.what;
    }
    // Following again takes the parent's mode at once; a control put in later takes its new parent's.
    auto* own = Find<TTestPanel>("Own");
    own->SetParentBiDiMode(true);
    EXPECT_EQ(own->BiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_EQ(Find<TControl>("UnderOwn")->BiDiMode(), bdRightToLeftReadingOnly);
    auto* late = new TTestShape(root());
    late->SetParent(Find<TTestPanel>("Follows"));
    EXPECT_EQ(late->BiDiMode(), bdRightToLeftReadingOnly);
    // Setting a mode of its own ends the following.
    late->SetBiDiMode(bdLeftToRight);
    EXPECT_FALSE(late->ParentBiDiMode());
    root()->SetBiDiMode(bdRightToLeft);
    // Its parent Follows has just changed to bdRightToLeft along with the root, so the old value
    // shows that nothing was passed on to it.
    EXPECT_EQ(late->BiDiMode(), bdLeftToRight);
    // Left in the tree, this control would be written too and, having a mode of its own, add a
    // second ParentBiDiMode = False, which the count below does not allow.
    Free(late);

    // Only the modes of their own are written (with ParentBiDiMode cleared); the description reads back the same.
    Find<TTestPanel>("Own")->SetBiDiMode(bdRightToLeftNoAlign);
    const std::string text = WriteComponentDescription(root());
    // The line break in the search text matters: without it bdRightToLeftNoAlign would match as
    // well.
    EXPECT_NE(text.find("BiDiMode = bdRightToLeft\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BiDiMode = bdRightToLeftNoAlign"), std::string::npos) << text;
    const size_t ownsMode = text.find("ParentBiDiMode = False");
    EXPECT_NE(ownsMode, std::string::npos) << text;
    // The search starts one character past the first hit, so it finds only a further occurrence.
    EXPECT_EQ(text.find("ParentBiDiMode", ownsMode + 1), std::string::npos) << "only Own has a mode of its own\n"
                                                                            << text;
    TTestRoot* again = New<TTestRoot>(nullptr);
    ReadComponentDescription(again, text, "written");
    EXPECT_EQ(WriteComponentDescription(again), text);
    Free(again);
}

// The modes as the framework reads them, and the window styles made from them (the window is made again on a
// change).
TEST_F(ControlTest, BiDiModeSetsTheRightToLeftTestsAndWindowStyles) {
    Load(kRightToLeftFamily);
    // The mode is set on the root and read from a child, so each case also passes through the
    // following.
    auto* panel = Find<TTestPanel>("Follows");
    struct Case {
        TBiDiMode mode;
        bool reading, alignment, scrollBar;
        wm::DWORD exStyle; // of the three right-to-left styles
    };
    // Each flag stands for one style bit: reading for WS_EX_RTLREADING, alignment for WS_EX_RIGHT
    // and scrollBar for WS_EX_LEFTSCROLLBAR. bdRightToLeftNoAlign, for one, lacks only
    // WS_EX_RIGHT.
    const Case cases[] = {
        {bdLeftToRight, false, false, false, 0},
        {bdRightToLeft, true, true, true, wm::WS_EX_RTLREADING | wm::WS_EX_LEFTSCROLLBAR | wm::WS_EX_RIGHT},
        {bdRightToLeftNoAlign, true, false, true, wm::WS_EX_RTLREADING | wm::WS_EX_LEFTSCROLLBAR},
        {bdRightToLeftReadingOnly, true, false, false, wm::WS_EX_RTLREADING},
    };
    const wm::DWORD rightToLeftStyles = wm::WS_EX_RTLREADING | wm::WS_EX_LEFTSCROLLBAR | wm::WS_EX_RIGHT;
    for (const Case& c : cases) {
        root()->SetBiDiMode(c.mode);
        EXPECT_EQ(panel->UseRightToLeftReading(), c.reading) << c.mode;
        EXPECT_EQ(panel->UseRightToLeftAlignment(), c.alignment) << c.mode;
        EXPECT_EQ(panel->UseRightToLeftScrollBar(), c.scrollBar) << c.mode;
        // Left turns into right only when the alignment flag is set, so bdRightToLeftNoAlign keeps
        // left. Centred text has no side to swap.
        EXPECT_EQ(panel->DrawTextBiDiAlignment(taLeftJustify), c.alignment ? taRightJustify : taLeftJustify);
        EXPECT_EQ(panel->DrawTextBiDiAlignment(taCenter), taCenter);
        // The handle is asked for anew in each round, as the change of mode replaces the window
        // and a saved handle would be stale. The root is never shown; Handle creates what is
        // needed.
        const auto exStyle = static_cast<wm::DWORD>(wm::GetWindowLong(panel->Handle(), wm::GWL_EXSTYLE));
        EXPECT_EQ(exStyle & rightToLeftStyles, c.exStyle) << c.mode;
    }
}

TEST_F(ControlTest, ParentFontReachesTheChildrenThatFollowTheirParent) {
    Load(kFamily);
    auto* follows = Find<TTestPanel>("Follows");
    auto* grandchild = Find<TTestShape>("Grandchild");
    auto* own = Find<TTestPanel>("Own");
    auto* underOwn = Find<TTestShape>("UnderOwn");
    EXPECT_FALSE(own->ParentFont()) << "setting a font value ends following the parent";
    EXPECT_EQ(underOwn->Font()->Name(), "Arial");

    // The font is changed in place, not replaced, so the change has to be noticed by the control
    // that holds it and passed down from there.
    root()->Font()->SetSize(12);
    root()->Font()->SetStyle({fsBold});
    for (TControl* c : {static_cast<TControl*>(follows), static_cast<TControl*>(grandchild)}) {
        EXPECT_EQ(c->Font()->Size(), 12) << c->Name();
        EXPECT_EQ(c->Font()->Style(), TFontStyles{fsBold}) << c->Name();
        EXPECT_TRUE(c->ParentFont()) << c->Name();
    }
    // Only the name was given for Own, yet the whole font stopped following: the size stays at 8
    // while the root goes to 12.
    EXPECT_EQ(own->Font()->Size(), 8);
    EXPECT_EQ(underOwn->Font()->Size(), 8);
    EXPECT_EQ(underOwn->Font()->Name(), "Arial");
    // Equal fonts down the tree share one handle.
    EXPECT_EQ(grandchild->Font()->Handle(), root()->Font()->Handle());
}

TEST_F(ControlTest, ASystemColourChangeReachesEveryControl) {
    Load(kNested);
    root()->Show();
    Lines heard;
    for (const char* name : {"Top1", "Shape1", "Edit1", "Client1", "Inner1"}) {
        TControl* c = Find<TControl>(name);
        wm::TWndMethod old = c->WindowProc;
        // The control and its old method are captured by value because both variables end with
        // each round of the loop. The list is shared, so it is captured by reference.
        c->WindowProc = [&heard, c, old](TMessage& m) {
            if (m.Msg == CM_SYSCOLORCHANGE) heard.push_back(c->Name());
            old(m);
        };
    }
    // Only the root's window gets the system message. The controls hear it as CM_SYSCOLORCHANGE,
    // which also reaches Shape1, a control with no window to send to.
    wm::SendMessage(root()->Handle(), wm::WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(heard, (Lines{"Top1", "Shape1", "Edit1", "Client1", "Inner1"}));
}

TEST_F(ControlTest, Ctl3DReachesTheWindowedChildrenThatFollowTheirParent) {
    Load(kFamily);
    auto* follows = Find<TTestPanel>("Follows");
    auto* own = Find<TTestPanel>("Own");
    EXPECT_TRUE(follows->Ctl3D());
    EXPECT_FALSE(own->Ctl3D());
    root()->SetCtl3D(false);
    EXPECT_FALSE(follows->Ctl3D());
    EXPECT_TRUE(follows->ParentCtl3D());
    // Own is put back to following while the root is still false, so it stays false for now. The
    // true checked below can only have come from the root's next change.
    own->SetParentCtl3D(true);
    root()->SetCtl3D(true);
    EXPECT_TRUE(own->Ctl3D());
    EXPECT_TRUE(follows->Ctl3D());

    // Hints follow the same way.
    root()->SetShowHint(true);
    // Grandchild has no window, and the setting reaches it through Follows.
    EXPECT_TRUE(Find<TControl>("Grandchild")->ShowHint());
    follows->SetShowHint(false);
    EXPECT_FALSE(follows->ParentShowHint());
    // Switched off and on again so that the root makes a real change after Follows left; Follows
    // must not pick it up.
    root()->SetShowHint(false);
    root()->SetShowHint(true);
    EXPECT_FALSE(follows->ShowHint());
    // Own has its own colour, font and Ctl3D but still follows for hints, so the value passes
    // through it. Each of these settings is followed separately.
    EXPECT_TRUE(Find<TControl>("UnderOwn")->ShowHint());
}

// ---- re-creating windows -----------------------------------------------------------------------------------------

constexpr std::string_view kThreeEdits = R"(object Root: TTestRoot
  Width = 200
  Height = 100
  object Box: TTestPanel
    Left = 10
    Top = 10
    Width = 150
    Height = 60
    Color = clAqua
    object E1: TTestEdit
      Left = 2
      Text = 'one'
    end
    object E2: TTestEdit
      Left = 20
      Text = 'two'
      Enabled = False
    end
    object E3: TTestEdit
      Left = 40
      Text = 'three'
    end
  end
end
)";

// The children's windows from the top of the z-order down.
std::vector<std::string> ZOrder(HWND parent) {
    std::vector<std::string> names;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, until null ends the loop.
    // A window that belongs to no control appears as "?".
    for (HWND h = wm::GetWindow(parent, wm::GW_CHILD); h; h = wm::GetWindow(h, wm::GW_HWNDNEXT))
        names.push_back(FindControl(h) ? FindControl(h)->Name() : "?");
    return names;
}

TEST_F(ControlTest, RecreateWndKeepsChildrenPropertiesAndZOrder) {
    Load(kThreeEdits);
    root()->Show();
    auto* box = Find<TTestPanel>("Box");
    auto* e1 = Find<TTestEdit>("E1");
    auto* e2 = Find<TTestEdit>("E2");
    auto* e3 = Find<TTestEdit>("E3");
    e1->BringToFront();
    const Lines before = ZOrder(box->Handle());
    // New windows go on top, so creation alone gives E3, E2, E1. Bringing E1 forward makes an
    // order that plain re-creation would not produce.
    EXPECT_EQ(before, (Lines{"E1", "E3", "E2"}));
    e3->SetFocus();
    const HWND oldBox = box->Handle(), oldE3 = e3->Handle();

    box->RecreateWnd();
    EXPECT_FALSE(wm::IsWindow(oldBox));
    EXPECT_FALSE(wm::IsWindow(oldE3));
    // An ASSERT, because Handle in the following lines would create a missing window on demand and
    // hide that RecreateWnd had not done so.
    ASSERT_TRUE(box->HandleAllocated());
    EXPECT_NE(box->Handle(), oldBox);
    EXPECT_EQ(ZOrder(box->Handle()), before);
    for (TTestEdit* e : {e1, e2, e3}) {
        EXPECT_EQ(wm::GetParent(e->Handle()), box->Handle()) << e->Name();
        EXPECT_TRUE(wm::IsWindowVisible(e->Handle())) << e->Name();
    }
    EXPECT_EQ(wm::GetWindowText(e3->Handle()), "three");
    EXPECT_FALSE(wm::IsWindowEnabled(e2->Handle()));
    EXPECT_EQ(box->BoundsRect(), (TRect{10, 10, 160, 70}));
    EXPECT_EQ(box->Color(), gdi::clAqua);
    EXPECT_TRUE(e3->Focused()) << "the focus stays with the control that had it";

    // A window made later than its siblings' still takes its place among them.
    e2->Hide();
    // A hidden control gets no new window here, so E2's place has to be remembered without one.
    box->RecreateWnd();
    EXPECT_FALSE(e2->HandleAllocated());
    e2->Show();
    // E2 belongs at the bottom, whereas a freshly created window would land on top, so it has been
    // moved back to its place.
    EXPECT_EQ(ZOrder(box->Handle()), before);
}

TEST_F(ControlTest, MessagesPostedToAReCreatedWindowReachTheControl) {
    Load(kThreeEdits);
    root()->Show();
    auto* box = Find<TTestPanel>("Box");
    auto* e1 = Find<TTestEdit>("E1");
    auto* e2 = Find<TTestEdit>("E2");
    Lines got;
    for (TTestEdit* e : {e1, e2}) {
        wm::TWndMethod old = e->WindowProc;
        // The hook sits on the control, not on its window, so it outlives the re-creation below
        // and sees what arrives afterwards.
        e->WindowProc = [&got, e, old](TMessage& m) {
            if (m.Msg == WM_TESTPING) got.push_back(e->Name() + " " + std::to_string(m.WParam));
            old(m);
        };
    }
    // These three wait in the queue addressed to windows that are gone before the queue is read.
    // The numbers alternate between two controls so that their common order can be checked.
    wm::PostMessage(e1->Handle(), WM_TESTPING, 1, 0);
    wm::PostMessage(e2->Handle(), WM_TESTPING, 2, 0);
    wm::PostMessage(e1->Handle(), WM_TESTPING, 3, 0);
    e2->Hide(); // re-created without a window
    box->RecreateWnd();
    EXPECT_FALSE(e2->HandleAllocated());
    app.pump();
    // E2 gets its message although it had no window when the pump started. Keeping a separate
    // order for each control would not be enough: "E2 2" has to come between the two for E1.
    EXPECT_EQ(got, (Lines{"E1 1", "E2 2", "E1 3"})) << "in the order they were posted";
}

// ---- tab order ---------------------------------------------------------------------------------------------------

TEST_F(ControlTest, TabOrderFromTheDescriptionAndFocusCycling) {
    Load(R"(object Root: TTestRoot
  object A: TTestEdit
    TabOrder = 2
  end
  object B: TTestEdit
    TabOrder = 0
  end
  object P: TTestPanel
    TabOrder = 1
    object C: TTestEdit
      TabOrder = 0
    end
    object D: TTestEdit
      TabOrder = 1
      TabStop = False
    end
  end
end
)");
    root()->Show();
    std::vector<TWinControl*> list;
    root()->GetTabOrderList(list);
    Lines names;
    for (TWinControl* c : list) names.push_back(c->Name());
    // Sorted by TabOrder within each parent, and a container is followed at once by its own
    // children: B (0), P (1) with C and D, then A (2). D is listed even though it is no tab stop.
    EXPECT_EQ(names, (Lines{"B", "P", "C", "D", "A"}));

    auto* a = Find<TTestEdit>("A");
    auto* c = Find<TTestEdit>("C");
    auto* d = Find<TTestEdit>("D");
    // The arguments after the control are forward, heed TabStop, and direct children only. The
    // last is false so that C and D inside P can be found.
    EXPECT_EQ(root()->FindNextControl(a, true, true, false), Find<TWinControl>("B")) << "wraps around";
    EXPECT_EQ(root()->FindNextControl(c, true, true, false), a) << "skips no tab stop";
    EXPECT_EQ(root()->FindNextControl(c, true, false, false), d);
    c->Hide();
    // After B the search passes P, the hidden C and D, which is no tab stop, before it comes to A.
    EXPECT_EQ(root()->FindNextControl(Find<TWinControl>("B"), true, true, false), a) << "skips a hidden one";

    // Moving A to the front pushes the others back by one: B becomes 1 and P becomes 2.
    a->SetTabOrder(0);
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(Find<TWinControl>("B")->TabOrder(), 1);
    // Only P can have written this value now, since A and B hold 0 and 1 and the children of P
    // count from 0 on their own.
    EXPECT_NE(WriteComponentDescription(root()).find("TabOrder = 2"), std::string::npos);
}

} // namespace
} // namespace ctltest
