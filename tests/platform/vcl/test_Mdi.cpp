// The MDI frame and its children: activation order, the captions of the active and inactive child, the next child
// active once the active one is freed, children closed during a command (freed afterwards), arranging, maximised
// children, and a picture of a frame.
#include "FormTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/wm/Wm.h"

#include <tuple>

namespace formtest {
namespace {

class MdiTest : public FormTest {
protected:
    MdiTest() {
        TTestForm::SetNextDescription(R"(object Frame: TTestForm
  Left = 20
  Top = 10
  Width = 640
  Height = 480
  Caption = 'Frame'
  FormStyle = fsMDIForm
  Color = clAppWorkSpace
end
)");
        application->CreateForm(frame);
        frame->Show();
        app.pump();
    }

    TTestForm* child(const std::string& name, int left, int top, int width = 240, int height = 160,
                     const std::string& extra = {}) {
        return TTestForm::Make(frame, rtl::Format(R"(object %s: TTestForm
  Left = %d
  Top = %d
  Width = %d
  Height = %d
  Caption = '%s'
  FormStyle = fsMDIChild
  Position = poDesigned
  Visible = True
  OnActivate = FormActivate
  OnDeactivate = FormDeactivate
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnDestroy = FormDestroy
%s
end
)",
                                                  name, left, top, width, height, name, extra));
    }

    // The frame's pixel at a point of a child's window (window coordinates).
    gdi::COLORREF pixelOf(TForm* form, TPoint p) {
        TRect frameRect, childRect;
        wm::GetWindowRect(frame->Handle(), &frameRect);
        wm::GetWindowRect(form->Handle(), &childRect);
        return app.surface(frame->Handle())
            ->GetPixel(childRect.Left - frameRect.Left + p.X, childRect.Top - frameRect.Top + p.Y);
    }
    // Where the caption's first column is, inside a child's frame.
    TPoint captionStart(TForm* form) {
        TRect window, client;
        wm::GetWindowRect(form->Handle(), &window);
        wm::GetClientRect(form->Handle(), &client);
        const int border = (window.Width() - client.Width()) / 2;
        TPoint origin{0, 0};
        wm::ClientToScreen(form->Handle(), &origin);
        return {border, origin.Y - window.Top - 4};
    }

    TTestForm* frame = nullptr;
};

TEST_F(MdiTest, ChildrenAreActivatedInOrderAndTheActiveOneIsOnTopAndFirst) {
    TTestForm* one = child("One", 10, 10);
    TTestForm* two = child("Two", 60, 40);
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_EQ(frame->ActiveMDIChild(), two);
    EXPECT_EQ(frame->MDIChildren(0), two);
    EXPECT_EQ(frame->MDIChildren(1), one);
    EXPECT_EQ(wm::GetWindow(frame->ClientHandle(), wm::GW_CHILD), two->Handle()) << "the active child is on top";
    EXPECT_EQ(Log(), (Lines{"activate One", "deactivate One", "activate Two"}));

    Log().clear();
    frame->Next();
    EXPECT_EQ(frame->ActiveMDIChild(), one);
    frame->Next();
    EXPECT_EQ(frame->ActiveMDIChild(), two) << "Next goes round all the children";
    // A click on the inactive child activates it.
    input.click(one->Handle(), {20, 20});
    EXPECT_EQ(frame->ActiveMDIChild(), one);
    EXPECT_EQ(Log(), (Lines{"deactivate Two", "activate One", "deactivate One", "activate Two", "deactivate Two",
                            "activate One"}));
    EXPECT_TRUE(wm::IsChild(one->Handle(), wm::GetFocus()) || wm::GetFocus() == one->Handle());
    EXPECT_THROW(frame->MDIChildren(2), rtl::EListError);
    // Showing an existing child (as the program's openers do) brings it to the front as the active one.
    two->Show();
    EXPECT_EQ(frame->ActiveMDIChild(), two);
}

TEST_F(MdiTest, TheActiveChildsCaptionShowsTheActiveColoursAndTheOtherTheInactiveOnes) {
    TTestForm* one = child("One", 10, 10);
    TTestForm* two = child("Two", 300, 200);
    app.pump();
    const gdi::COLORREF active = gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION);
    const gdi::COLORREF inactive = gdi::GetSysColor(gdi::COLOR_INACTIVECAPTION);
    ASSERT_NE(active, inactive);
    EXPECT_EQ(pixelOf(two, captionStart(two)), active);
    EXPECT_EQ(pixelOf(one, captionStart(one)), inactive);
    gdi::testing::SaveTestPng(*app.surface(frame->Handle()), "MdiFrameTwoChildren");

    frame->Next();
    app.pump();
    EXPECT_EQ(pixelOf(one, captionStart(one)), active);
    EXPECT_EQ(pixelOf(two, captionStart(two)), inactive);
}

TEST_F(MdiTest, AChildClosedInItsOwnHandlerIsFreedAfterTheHandlerReturns) {
    TTestForm* one = child("One", 10, 10, 240, 160, R"(  object CloseButton: TTestButton
    Left = 10
    Top = 10
    OnClick = ButtonClick
  end)");
    one->CloseAction = caFree;
    one->OnButton = [&](TObject*) {
        one->Close();
        Log().push_back("count " + std::to_string(frame->MDIChildCount()));
    };
    Log().clear();
    input.click(dynamic_cast<TWinControl*>(one->FindComponent("CloseButton"))->Handle(), {5, 5});
    EXPECT_EQ(Log(), (Lines{"click CloseButton", "close-query One", "close One", "count 1", "destroy One"}));
    EXPECT_EQ(frame->MDIChildCount(), 0);
    EXPECT_EQ(frame->ActiveMDIChild(), nullptr);
}

// However the active child form goes, the next one in the z-order becomes the active child (told so, with the
// focus), the count drops at once, and with the last one gone there is no active child.
TEST_F(MdiTest, TheActiveChildGoneTheNextOneIsTheActiveMDIChild) {
    enum How { ByFree, ByDelete, ByCloseWithFree };
    for (How how : {ByFree, ByDelete, ByCloseWithFree}) {
        SCOPED_TRACE(::testing::Message() << "how " << how);
        TTestForm* one = child("One", 10, 10);
        TTestForm* three = child("Three", 110, 70);
        TTestForm* two = child("Two", 60, 40);
        // The z-order is Two, Three, One: Three comes next, not One.
        three->Show();
        two->Show();
        auto goAway = [&](TTestForm* form) {
            switch (how) {
            case ByFree: Free(form); break;
            case ByDelete: delete form; break;
            case ByCloseWithFree:
                form->CloseAction = caFree;
                form->Close();
                app.pump();
                break;
            }
        };
        for (auto [gone, next, left] :
             {std::tuple<TTestForm*, TTestForm*, int>{two, three, 2}, {three, one, 1}, {one, nullptr, 0}}) {
            ASSERT_EQ(frame->ActiveMDIChild(), gone);
            const std::string goneName = gone->Name();
            Log().clear();
            goAway(gone);
            EXPECT_EQ(frame->MDIChildCount(), left);
            EXPECT_EQ(frame->ActiveMDIChild(), next) << "after " << goneName;
            if (!next) continue;
            EXPECT_EQ(frame->MDIChildren(0), next);
            ASSERT_FALSE(Log().empty());
            EXPECT_EQ(Log().back(), "activate " + next->Name());
            EXPECT_TRUE(wm::GetFocus() == next->Handle() || wm::IsChild(next->Handle(), wm::GetFocus()));
        }
    }
}

// Activated, the frame gives the focus to its own first control only while it has no active child: with one, the
// focus goes back to where it was in that child. A child activated without an active control of its own focuses its
// first control.
TEST_F(MdiTest, TheFrameActivatedLeavesTheFocusInItsActiveChild) {
    auto* find = new ctltest::TTestEdit(frame);
    find->SetName("Find");
    find->SetParent(frame);
    find->SetAlign(alTop);
    TTestForm* other = TTestForm::Make(application, "object Other: TTestForm\n  Left = 700\nend\n");
    other->Show();
    ASSERT_EQ(wm::GetActiveWindow(), other->Handle());
    wm::SetActiveWindow(frame->Handle());
    EXPECT_EQ(wm::GetFocus(), find->Handle()) << "no child: the frame's first control";

    TTestForm* one =
        child("One", 10, 10, 240, 160, "  object E1: TTestEdit\n  end\n  object E2: TTestEdit\n    Top = 30\n  end");
    auto* e1 = dynamic_cast<TWinControl*>(one->FindComponent("E1"));
    auto* e2 = dynamic_cast<TWinControl*>(one->FindComponent("E2"));
    EXPECT_EQ(wm::GetFocus(), e1->Handle()) << "the new child's first control";
    e2->SetFocus();
    wm::SetActiveWindow(other->Handle());
    ASSERT_EQ(wm::GetActiveWindow(), other->Handle());
    wm::SetActiveWindow(frame->Handle());
    EXPECT_EQ(wm::GetFocus(), e2->Handle()) << "back in the active child";
    EXPECT_EQ(one->ActiveControl(), e2);
}

TEST_F(MdiTest, ClosingEveryChildInALoopReachesEachOneAndFreesThemAfterwards) {
    for (const char* name : {"A", "B", "C"}) child(name, 10, 10)->CloseAction = caFree;
    Log().clear();
    // The program's CloseAllChildren: the count and the indices hold during the loop.
    for (int i = 0; i < frame->MDIChildCount(); ++i) frame->MDIChildren(i)->Close();
    EXPECT_EQ(Log(), (Lines{"close-query C", "close C", "close-query B", "close B", "close-query A", "close A"}));
    EXPECT_EQ(frame->MDIChildCount(), 3);
    app.pump();
    EXPECT_EQ(frame->MDIChildCount(), 0);
    EXPECT_EQ(frame->ActiveMDIChild(), nullptr);
}

TEST_F(MdiTest, ACommandThatClosesEveryChildAndOpensANewOneEndsWithTheNewOneAlone) {
    for (const char* name : {"A", "B"}) child(name, 10, 10)->CloseAction = caFree;
    for (int i = 0; i < frame->MDIChildCount(); ++i) frame->MDIChildren(i)->Close();
    TTestForm* editor = child("Editor", 30, 30);
    editor->CloseAction = caFree;
    EXPECT_EQ(frame->MDIChildCount(), 3) << "the closed ones go after the command";
    app.pump();
    EXPECT_EQ(frame->MDIChildCount(), 1);
    EXPECT_EQ(frame->MDIChildren(0), editor);
    EXPECT_EQ(frame->ActiveMDIChild(), editor);
}

TEST_F(MdiTest, AChildWithoutFreeIsMinimisedOnClose) {
    TTestForm* one = child("One", 10, 10);
    one->CloseAction = caMinimize;
    one->Close();
    EXPECT_EQ(one->WindowState(), wsMinimized);
    EXPECT_TRUE(wm::IsIconic(one->Handle()));
    EXPECT_THROW(one->Hide(), rtl::EInvalidOperation) << "an MDI child cannot be hidden";
}

TEST_F(MdiTest, ChildrenRefuseToExistWithoutAnMdiFrame) {
    frame->SetFormStyle(fsNormal);
    EXPECT_THROW(child("Lost", 0, 0), rtl::EInvalidOperation);
}

TEST_F(MdiTest, TheFrameAsksItsChildrenWhetherItMayClose) {
    TTestForm* one = child("One", 10, 10);
    one->CanClose = false;
    EXPECT_FALSE(frame->CloseQuery());
    one->CanClose = true;
    EXPECT_TRUE(frame->CloseQuery());
}

TEST_F(MdiTest, AMaximisedChildFillsTheClientAndPassesTheStateToTheChildActivatedNext) {
    TTestForm* one = child("One", 10, 10);
    TTestForm* two = child("Two", 60, 40);
    two->SetWindowState(wsMaximized);
    TRect area, client;
    wm::GetClientRect(frame->ClientHandle(), &area);
    wm::GetClientRect(two->Handle(), &client);
    EXPECT_EQ(client.Width(), area.Width());
    EXPECT_EQ(client.Height(), area.Height());
    EXPECT_EQ(frame->Caption(), "Frame - [Two]") << "the frame's title names the maximised child";
    frame->Next();
    EXPECT_EQ(frame->ActiveMDIChild(), one);
    EXPECT_EQ(one->WindowState(), wsMaximized);
    EXPECT_EQ(two->WindowState(), wsNormal);
    EXPECT_EQ(frame->Caption(), "Frame - [One]");
    frame->SetCaption("Renamed");
    EXPECT_EQ(frame->Caption(), "Renamed - [One]");
    one->SetWindowState(wsNormal);
    EXPECT_EQ(frame->Caption(), "Renamed");
}

TEST_F(MdiTest, AChildWhoseDescriptionSaysMaximisedShowsMaximised) {
    TTestForm* stats = child("Stats", 10, 10, 240, 160, "  WindowState = wsMaximized");
    EXPECT_TRUE(wm::IsZoomed(stats->Handle()));
    EXPECT_EQ(stats->WindowState(), wsMaximized);
    EXPECT_EQ(frame->ActiveMDIChild(), stats);
}

TEST_F(MdiTest, CascadeAndTilePlaceTheChildren) {
    TTestForm* a = child("A", 0, 0);
    TTestForm* b = child("B", 0, 0);
    TTestForm* c = child("C", 0, 0);
    TRect area;
    wm::GetClientRect(frame->ClientHandle(), &area);
    const int w = area.Width(), h = area.Height();
    auto place = [](TForm* f) { return f->BoundsRect(); };

    // Vertical tiling of three: one row of three columns, the active child (C) first.
    frame->TileMode = tbVertical;
    frame->Tile();
    EXPECT_EQ(place(c), gdi::Bounds(0, 0, w / 3, h));
    EXPECT_EQ(place(b), (TRect{w / 3, 0, 2 * w / 3, h}));
    EXPECT_EQ(place(a), (TRect{2 * w / 3, 0, w, h}));
    // Horizontal tiling: three rows.
    frame->TileMode = tbHorizontal;
    frame->Tile();
    EXPECT_EQ(place(c), gdi::Bounds(0, 0, w, h / 3));
    EXPECT_EQ(place(a), (TRect{0, 2 * h / 3, w, h}));
    // Cascade: the bottom child first at the corner, the active one in front at the last step.
    frame->Cascade();
    const int step = gdi::GetSystemMetrics(gdi::SM_CYCAPTION) + gdi::GetSystemMetrics(gdi::SM_CYFRAME) - 1;
    EXPECT_EQ(place(a).Left, 0);
    EXPECT_EQ(place(b).Left, step);
    EXPECT_EQ(place(c).Top, 2 * step);
    EXPECT_EQ(place(a).Width(), place(c).Width());
    EXPECT_EQ(frame->ActiveMDIChild(), c);
}

} // namespace
} // namespace formtest
