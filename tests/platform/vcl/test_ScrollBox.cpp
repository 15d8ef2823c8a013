// Scroll boxes: the ranges AutoScroll works out from the children, positions held within the range, the window's
// scroll bars, scroll requests, ScrollInView, and the border.
#include "FormTestSupport.h"

#include "platform/wm/Wm.h"

namespace formtest {
namespace {

// Builds a form with one scroll box from description text and checks the box's scroll bars against
// numbers worked out from its children. Box() joins the child texts that Panel() writes, loads and
// shows the form, pumps messages and returns the box. The tests then move positions with
// SetPosition, WM_VSCROLL messages or ScrollInView and read back ranges, positions and child
// coordinates. The form pointer is shared state: Box() sets it, so Child() works only afterwards,
// and a test that calls Box() in a loop frees the old form each round.
class ScrollBoxTest : public FormTest {
protected:
    // A shown form with a 200 x 100 client-area scroll box (no border) holding Children.
    TScrollBox* Box(const std::string& children, const std::string& boxProps = {}) {
        // The box's own properties must come before its nested objects, so boxProps goes in ahead
        // of children. Both bring their own indentation and line ends.
        form = TTestForm::Make(application, R"(object F: TTestForm
  Width = 400
  Height = 300
  object Box: TScrollBox
    Left = 0
    Top = 0
    Width = 200
    Height = 100
    BorderStyle = bsNone
)" + boxProps + children + R"(
  end
end
)");
        form->Show();
        app.pump();
        return dynamic_cast<TScrollBox*>(form->FindComponent("Box"));
    }
    static std::string Panel(const std::string& name, int left, int top, int width, int height,
                             const std::string& extra = {}) {
        // The closing "end" follows extra directly, so extra must be empty or whole lines that
        // finish with a newline.
        return rtl::Format("    object %s: TTestPanel\n      Left = %d\n      Top = %d\n      Width = %d\n"
                           "      Height = %d\n%s    end\n",
                           name, left, top, width, height, extra);
    }
    TControl* Child(const char* name) { return dynamic_cast<TControl*>(form->FindComponent(name)); }
    TTestForm* form = nullptr;
};

TEST_F(ScrollBoxTest, AutoScrollRangesFollowTheChildren) {
    struct Case {
        const char* what;
        std::string children;
        std::string props;
        int horz, vert;
    };
    // A range is the furthest right or bottom edge, plus the margin: a panel at 150, 80 of 100 x
    // 60 gives 250 and 140, and margins 5 and 7 make that 255 and 147.
    const Case cases[] = {
        {"nothing outside the box", Panel("P", 10, 10, 50, 50), "", 60, 60},
        {"a child beyond both edges", Panel("P", 150, 80, 100, 60), "", 250, 140},
        {"the furthest child counts", Panel("P", 10, 10, 300, 20) + Panel("Q", 10, 20, 20, 400), "", 310, 420},
        {"margins are added", Panel("P", 150, 80, 100, 60),
         "    HorzScrollBar.Margin = 5\n    VertScrollBar.Margin = 7\n", 255, 147},
        {"a hidden child does not count", Panel("P", 150, 80, 100, 60, "      Visible = False\n"), "", 0, 0},
        {"aligned to the far side adds its size", Panel("P", 0, 0, 30, 30, "      Align = alRight\n"), "", 30, 0},
        {"client-aligned children do not count", Panel("P", 0, 0, 500, 500, "      Align = alClient\n"), "", 0, 0},
    };
    for (const Case& c : cases) {
        TScrollBox* box = Box(c.children, c.props);
        EXPECT_EQ(box->HorzScrollBar()->Range(), c.horz) << c.what;
        EXPECT_EQ(box->VertScrollBar()->Range(), c.vert) << c.what;
        // The client size is read after layout because a visible bar takes room from it. A bar
        // shows only when the range is larger than that size, not when they are equal.
        const bool hShows = c.horz > box->ClientWidth(), vShows = c.vert > box->ClientHeight();
        EXPECT_EQ(box->HorzScrollBar()->IsScrollBarVisible(), hShows) << c.what;
        EXPECT_EQ(box->VertScrollBar()->IsScrollBarVisible(), vShows) << c.what;
        // Frees the form with its box before the next round overwrites the pointer; box must not
        // be used past this line.
        Free(form);
    }
}

TEST_F(ScrollBoxTest, PositionsStayWithinTheRangeAndMoveTheChildren) {
    TScrollBox* box = Box(Panel("P", 20, 30, 50, 50) + Panel("Far", 10, 10, 400, 300));
    // Far ends at 10 + 400 and 10 + 300, so the ranges are 410 and 310. The last position is the
    // range less the client size.
    const int maxH = 410 - box->ClientWidth(), maxV = 310 - box->ClientHeight();
    struct Case {
        int set, horz, vert;
    };
    // The rows run on one box, so the closing 0 also proves that the children return to exactly
    // where they began.
    const Case cases[] = {{40, 40, 40}, {-5, 0, 0}, {100000, maxH, maxV}, {0, 0, 0}};
    for (const Case& c : cases) {
        box->HorzScrollBar()->SetPosition(c.set);
        box->VertScrollBar()->SetPosition(c.set);
        EXPECT_EQ(box->HorzScrollBar()->Position(), c.horz) << c.set;
        EXPECT_EQ(box->VertScrollBar()->Position(), c.vert) << c.set;
        // Scrolling changes the child's real coordinates: at position 40, P's Left is 20 - 40 =
        // -20.
        EXPECT_EQ(Child("P")->Left(), 20 - c.horz) << c.set;
        EXPECT_EQ(Child("P")->Top(), 30 - c.vert) << c.set;
        EXPECT_EQ(wm::GetScrollPos(box->Handle(), wm::SB_VERT), c.vert) << c.set;
    }
    // Scrolled, the ranges stay those of the content.
    box->VertScrollBar()->SetPosition(50);
    // At position 50 Far's Top is -40 and its bottom edge 260, so the recalculation has to add the
    // position back to arrive at 310 again.
    box->Realign();
    EXPECT_EQ(box->VertScrollBar()->Range(), 310);
}

TEST_F(ScrollBoxTest, ScrollRequestsMoveByLinePageOrToTheEnds) {
    TScrollBox* box = Box(Panel("Far", 0, 0, 100, 1000));
    const int page = box->ClientHeight(), last = 1000 - page;
    struct Case {
        int code, expected;
    };
    // Each row starts where the one before ended. A line is 8 pixels and a page the client height;
    // requests past either end leave the position at that end.
    const Case cases[] = {
        {wm::SB_LINEDOWN, 8},      {wm::SB_LINEDOWN, 16}, {wm::SB_PAGEDOWN, 16 + page},
        {wm::SB_LINEUP, 8 + page}, {wm::SB_BOTTOM, last}, {wm::SB_PAGEDOWN, last},
        {wm::SB_TOP, 0},           {wm::SB_PAGEUP, 0},
    };
    for (const Case& c : cases) {
        wm::SendMessage(box->Handle(), wm::WM_VSCROLL, static_cast<wm::WPARAM>(c.code), 0);
        EXPECT_EQ(box->VertScrollBar()->Position(), c.expected) << c.code;
    }
    // Dragging the thumb scrolls as it goes only with Tracking.
    wm::SendMessage(box->Handle(), wm::WM_VSCROLL, wm::MAKEWPARAM(wm::SB_THUMBTRACK, 300), 0);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
    box->VertScrollBar()->SetTracking(true);
    wm::SendMessage(box->Handle(), wm::WM_VSCROLL, wm::MAKEWPARAM(wm::SB_THUMBTRACK, 300), 0);
    EXPECT_EQ(box->VertScrollBar()->Position(), 300);
}

TEST_F(ScrollBoxTest, ScrollInViewBringsAChildIntoTheClientArea) {
    TScrollBox* box =
        Box(Panel("Low", 10, 400, 50, 40) + Panel("Right", 500, 10, 60, 20) + Panel("Tall", 300, 600, 20, 500));
    const int w = box->ClientWidth(), h = box->ClientHeight();
    box->ScrollInView(Child("Low"));
    // Low ends at 400 + 40 = 440, and the box scrolls just far enough to show that edge.
    EXPECT_EQ(box->VertScrollBar()->Position(), 440 - h) << "its bottom edge at the bottom";
    box->ScrollInView(Child("Right"));
    EXPECT_EQ(box->HorzScrollBar()->Position(), 560 - w);
    box->ScrollInView(Child("Tall"));
    EXPECT_EQ(box->VertScrollBar()->Position(), 600) << "too tall: its top edge at the top";
    box->ScrollInView(Child("Low"));
    EXPECT_EQ(box->VertScrollBar()->Position(), 400) << "above the view: its top edge at the top";
}

TEST_F(ScrollBoxTest, SettingARangeTurnsAutoScrollOff) {
    TScrollBox* box = Box(Panel("P", 0, 0, 50, 50));
    // The bar appears although the only child is 50 high, since the range set by hand now counts.
    box->VertScrollBar()->SetRange(700);
    EXPECT_FALSE(box->AutoScroll());
    EXPECT_EQ(box->VertScrollBar()->Range(), 700);
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    // Turning AutoScroll on works the range out again at once and drops the 700.
    box->SetAutoScroll(true);
    EXPECT_EQ(box->VertScrollBar()->Range(), 50);
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
}

TEST_F(ScrollBoxTest, TheBorderIsAClientEdgeWithCtl3DAndALineWithout) {
    TScrollBox* box = Box("", "");
    auto ex = [&] { return static_cast<wm::DWORD>(wm::GetWindowLongPtr(box->Handle(), wm::GWL_EXSTYLE)); };
    auto style = [&] { return static_cast<wm::DWORD>(wm::GetWindowLongPtr(box->Handle(), wm::GWL_STYLE)); };
    EXPECT_EQ(ex() & wm::WS_EX_CLIENTEDGE, 0u);
    box->SetBorderStyle(bsSingle);
    EXPECT_NE(ex() & wm::WS_EX_CLIENTEDGE, 0u);
    // The client edge takes 2 pixels on each side: 200 - 4 = 196.
    EXPECT_EQ(box->ClientWidth(), 196);
    box->SetCtl3D(false);
    EXPECT_EQ(ex() & wm::WS_EX_CLIENTEDGE, 0u);
    EXPECT_NE(style() & wm::WS_BORDER, 0u);
}

} // namespace
} // namespace formtest
