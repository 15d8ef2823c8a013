// Where controls end up: alignment inside a parent, anchors when the parent is resized, size constraints with
// OnCanResize and OnConstrainedResize, and AutoSize.
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

// Builds small control trees from text descriptions, resizes or changes them, and compares the
// resulting bounds with numbers worked out by hand. Root and Child put the description together,
// Load creates the controls, and Find fetches them by name. Rectangles are given as left, top,
// right, bottom in the parent's client area, so a nested control's numbers do not include its
// parent's position. Most tests show the root before they measure, and the steps within a test
// build on the bounds left by the step before.
std::string Root(int width, int height, const std::string& children, const std::string& extra = {}) {
    return "object Root: TTestRoot\n  Width = " + std::to_string(width) + "\n  Height = " + std::to_string(height) +
           "\n" + extra + children + "end\n";
}

// The props text is inserted as it stands, so it must bring its own indentation and line ends; it
// may also contain nested objects.
std::string Child(const std::string& cls, const std::string& name, const std::string& props) {
    return "  object " + name + ": " + cls + "\n" + props + "  end\n";
}

// The expected rectangles follow from taking slices off a 200 x 150 area. In the first case the
// top takes 30 and the bottom 20, leaving 30 to 130 down; left takes 40 and right 30, leaving 40
// to 170 across for the client. The children are described in the reverse order, so the
// description's order cannot produce the result by itself.
TEST_F(ControlTest, AlignmentSharesTheClientAreaInOrderTopBottomLeftRightClient) {
    struct Expected {
        const char* name;
        TRect bounds;
    };
    struct Case {
        const char* what;
        std::string children;
        std::vector<Expected> expected;
    };
    // In the last case the top and bottom panels need 200 of 150 pixels and overlap. The room left
    // would run from 100 up to 50, so the client panel starts at 100 and keeps its own 30.
    const Case cases[] = {
        {"edges and client",
         Child("TTestPanel", "C", "    Align = alClient\n") +
             Child("TTestPanel", "R", "    Align = alRight\n    Width = 30\n") +
             Child("TTestPanel", "L", "    Align = alLeft\n    Width = 40\n") +
             Child("TTestPanel", "B", "    Align = alBottom\n    Height = 20\n") +
             Child("TTestPanel", "T", "    Align = alTop\n    Height = 30\n"),
         {{"T", {0, 0, 200, 30}},
          {"B", {0, 130, 200, 150}},
          {"L", {0, 30, 40, 130}},
          {"R", {170, 30, 200, 130}},
          {"C", {40, 30, 170, 130}}}},
        {"two tops stack in the order of their tops",
         Child("TTestPanel", "T1", "    Align = alTop\n    Top = 50\n    Height = 10\n") +
             Child("TTestPanel", "T2", "    Align = alTop\n    Top = 0\n    Height = 20\n"),
         {{"T2", {0, 0, 200, 20}}, {"T1", {0, 20, 200, 30}}}},
        {"a hidden control takes no room",
         Child("TTestPanel", "T", "    Align = alTop\n    Height = 30\n    Visible = False\n") +
             Child("TTestPanel", "C", "    Align = alClient\n"),
         {{"C", {0, 0, 200, 150}}}},
        {"a maximum width leaves the rest to the others",
         Child("TTestPanel", "L", "    Align = alLeft\n    Width = 100\n    Constraints.MaxWidth = 60\n") +
             Child("TTestPanel", "C", "    Align = alClient\n"),
         {{"L", {0, 0, 60, 150}}, {"C", {60, 0, 200, 150}}}},
        {"graphic controls take their share",
         Child("TTestShape", "S", "    Align = alLeft\n    Width = 20\n") +
             Child("TTestPanel", "C", "    Align = alClient\n"),
         {{"S", {0, 0, 20, 150}}, {"C", {20, 0, 200, 150}}}},
        {"a client control without room keeps its height",
         Child("TTestPanel", "T", "    Align = alTop\n    Height = 100\n") +
             Child("TTestPanel", "B", "    Align = alBottom\n    Height = 100\n") +
             Child("TTestPanel", "C", "    Align = alClient\n    Height = 30\n"),
         {{"T", {0, 0, 200, 100}}, {"B", {0, 50, 200, 150}}, {"C", {0, 100, 200, 130}}}},
    };
    // A new root is loaded for every case, so no layout carries over to the next one.
    for (const Case& c : cases) {
        Load(Root(200, 150, c.children));
        root()->Show();
        for (const Expected& e : c.expected)
            EXPECT_EQ(Find<TControl>(e.name)->BoundsRect(), e.bounds) << c.what << ": " << e.name;
    }
}

TEST_F(ControlTest, AlignedControlsFollowTheirParentsSize) {
    Load(Root(200, 150,
              Child("TTestPanel", "T", "    Align = alTop\n    Height = 30\n") +
                  Child("TTestPanel", "C", "    Align = alClient\n")));
    root()->Show();
    // The top panel takes the new width but keeps its 30 pixels of height; the client panel gets
    // the remaining 70.
    root()->SetBounds(0, 0, 300, 100);
    EXPECT_EQ(Find<TControl>("T")->BoundsRect(), (TRect{0, 0, 300, 30}));
    EXPECT_EQ(Find<TControl>("C")->BoundsRect(), (TRect{0, 30, 300, 100}));

    // Realigning a control turned from the top edge to the left keeps its thickness as its width.
    auto* t = Find<TControl>("T");
    t->SetAlign(alLeft);
    EXPECT_EQ(t->BoundsRect(), (TRect{0, 0, 30, 100}));
    EXPECT_EQ(Find<TControl>("C")->BoundsRect(), (TRect{30, 0, 300, 100}));
}

// An Inset of 3 leaves 3 to 97 across and 3 to 77 down in the 100 x 80 panel. T takes 20 of that
// height, down to 23, and the shape gets the rest.
TEST_F(ControlTest, AParentNarrowsTheRoomItsChildrenAlignIn) {
    Load(Root(200, 150, Child("TTestPanel", "P", R"(    Left = 10
    Top = 10
    Width = 100
    Height = 80
    Inset = 3
    object T: TTestPanel
      Align = alTop
      Height = 20
    end
    object C: TTestShape
      Align = alClient
    end
)")));
    root()->Show();
    EXPECT_EQ(Find<TControl>("T")->BoundsRect(), (TRect{3, 3, 97, 23}));
    EXPECT_EQ(Find<TControl>("C")->BoundsRect(), (TRect{3, 23, 97, 77}));
}

// T2 starts second because its top of 50 lies below T1's. Moving it to 0 makes both tops equal,
// and the tie goes to the control that moved, so T1 is pushed down to 20.
TEST_F(ControlTest, TheControlThatMovesGoesFirstInItsGroup) {
    Load(Root(200, 150,
              Child("TTestPanel", "T1", "    Align = alTop\n    Height = 10\n") +
                  Child("TTestPanel", "T2", "    Align = alTop\n    Top = 50\n    Height = 20\n")));
    root()->Show();
    auto* t1 = Find<TControl>("T1");
    auto* t2 = Find<TControl>("T2");
    EXPECT_EQ(t1->Top(), 0);
    EXPECT_EQ(t2->Top(), 10);
    t2->SetTop(0);
    EXPECT_EQ(t2->BoundsRect(), (TRect{0, 0, 200, 20}));
    EXPECT_EQ(t1->BoundsRect(), (TRect{0, 20, 200, 30}));
}

// Both dimensions of the parent grow by 100. An edge anchored to the right or bottom moves by that
// amount: with only those anchors the control shifts from 150 to 250, and with opposite anchors
// its width grows from 100 to 200.
TEST_F(ControlTest, AnchorsKeepDistancesToTheParentsEdges) {
    struct Case {
        const char* anchors;
        TRect before, after; // in a 200 x 150 parent grown to 300 x 250
    };
    const Case cases[] = {
        {"[akLeft, akTop]", {150, 100, 190, 130}, {150, 100, 190, 130}},
        {"[akRight, akBottom]", {150, 100, 190, 130}, {250, 200, 290, 230}},
        {"[akLeft, akTop, akRight]", {10, 10, 110, 30}, {10, 10, 210, 30}},
        {"[akLeft, akTop, akRight, akBottom]", {10, 10, 110, 30}, {10, 10, 210, 130}},
        // Neither edge: the middle keeps its proportion (100 of 200 -> 150 of 300; 70 of 150 -> 117 of 250).
        {"[]", {90, 60, 110, 80}, {140, 107, 160, 127}},
    };
    for (const Case& c : cases) {
        const TRect& b = c.before;
        Load(Root(200, 150,
                  Child("TTestPanel", "P",
                        "    Left = " + std::to_string(b.Left) + "\n    Top = " + std::to_string(b.Top) +
                            "\n    Width = " + std::to_string(b.Width()) +
                            "\n    Height = " + std::to_string(b.Height()) + "\n    Anchors = " + c.anchors + "\n")));
        // The bounds are checked once before the parent grows, because showing it must not count
        // as a resize for the anchors.
        root()->Show();
        auto* p = Find<TControl>("P");
        EXPECT_EQ(p->BoundsRect(), c.before) << c.anchors;
        root()->SetBounds(0, 0, 300, 250);
        EXPECT_EQ(p->BoundsRect(), c.after) << c.anchors;
    }
}

// The frame makes the client area narrower than the form's 200 pixels. If the anchor distance were
// measured against the full width, the panel would move as soon as the real client area became
// known.
TEST_F(ControlTest, AnchorsOfALoadedFormMeasureItsClientAreaBeforeItHasAWindow) {
    Load(
        Root(200, 150,
             Child("TTestPanel", "P", "    Left = 150\n    Top = 10\n    Width = 30\n    Anchors = [akTop, akRight]\n"),
             "  Framed = True\n"));
    root()->Show();
    auto* p = Find<TControl>("P");
    EXPECT_LT(root()->ClientWidth(), 200) << "the frame takes its share";
    EXPECT_EQ(p->Left(), 150) << "showing the form moves nothing";
    // The form widens by 50, and the right-anchored panel moves by the same 50, from 150 to 200.
    root()->SetWidth(250);
    EXPECT_EQ(p->Left(), 200);
}

// A new size asks OnCanResize (which may change it or refuse it), then OnConstrainedResize (which may narrow the
// limits), once each for a size the window is given from outside, as a window manager gives it.
TEST_F(ControlTest, OnCanResizeChangesOrRefusesASizeAndOnConstrainedResizeNarrowsTheLimits) {
    Load(Root(300, 200, Child("TTestPanel", "P", "    Width = 50\n    Height = 30\n")));
    root()->Show();
    auto* p = Find<TTestPanel>("P");
    p->Constraints()->SetMaxHeight(60);
    Lines log;
    bool refuse = false;
    // The size is logged before it is changed, so the log shows what was asked for, not what came
    // out. Both handlers refer to the local log and flag, which lets the graphic control use them
    // again below.
    const TCanResizeEvent canResize = [&](TObject*, int& w, int& h, bool& resize) {
        log.push_back("can " + std::to_string(w) + "x" + std::to_string(h));
        if (refuse) resize = false;
        if (w > 100) w = 100;
    };
    // The limits are logged as they come in, before the maximum height is lowered to 40; a 0
    // stands for no limit.
    const TConstrainedResizeEvent constrainedResize = [&](TObject*, int& minW, int& minH, int& maxW, int& maxH) {
        log.push_back("limits " + std::to_string(minW) + " " + std::to_string(minH) + " " + std::to_string(maxW) + " " +
                      std::to_string(maxH));
        maxH = 40;
    };
    p->OnCanResize = canResize;
    p->OnConstrainedResize = constrainedResize;
    const auto size = [](TControl* c) { return std::to_string(c->Width()) + "x" + std::to_string(c->Height()); };
    // Goes to the window directly instead of through SetBounds. The 150 x 80 asked for becomes 100
    // wide in OnCanResize and 40 high through the narrowed limit, although the constraint itself
    // would allow 60.
    wm::SetWindowPos(p->Handle(), nullptr, 0, 0, 150, 80, wm::SWP_NOMOVE | wm::SWP_NOZORDER);
    EXPECT_EQ(log, (Lines{"can 150x80", "limits 0 0 0 60"}));
    EXPECT_EQ(size(p), "100x40");
    log.clear();
    refuse = true;
    wm::SetWindowPos(p->Handle(), nullptr, 0, 0, 70, 20, wm::SWP_NOMOVE | wm::SWP_NOZORDER);
    EXPECT_EQ(log, (Lines{"can 70x20"})) << "a refused size asks no limits";
    EXPECT_EQ(size(p), "100x40");
    // A graphic control hears the same from SetBounds.
    Load(Root(300, 200, Child("TTestShape", "S", "")));
    auto* s = Find<TTestShape>("S");
    log.clear();
    refuse = false;
    s->OnCanResize = canResize;
    s->OnConstrainedResize = constrainedResize;
    // The shape has no constraints, so its limits arrive as zeros. The size is cut to 100 x 40
    // while the position is taken as given, hence a right edge of 101 and a bottom of 42.
    s->SetBounds(1, 2, 120, 90);
    EXPECT_EQ(log, (Lines{"can 120x90", "limits 0 0 0 0"}));
    EXPECT_EQ(s->BoundsRect(), (TRect{1, 2, 101, 42}));
}

// AutoSize: the right and bottom edges keep to the farthest visible child, with the frame round the client area;
// without a visible child the size stays.
TEST_F(ControlTest, AnAutoSizedControlFollowsItsVisibleChildren) {
    Load(Root(300, 200,
              Child("TTestPanel", "P",
                    "    Left = 10\n    Top = 10\n    Width = 50\n    Height = 30\n"
                    "    object A: TTestShape\n      Left = 5\n      Top = 6\n      Width = 70\n      Height = 20\n"
                    "    end\n"
                    "    object B: TTestShape\n      Left = 30\n      Top = 40\n      Width = 10\n      Height = 12\n"
                    "    end\n")));
    root()->Show();
    auto* p = Find<TTestPanel>("P");
    p->SetBevelKind(bkFlat); // two pixels of frame on every edge
    ASSERT_EQ(p->BoundsRect(), (TRect{10, 10, 60, 40}));
    // Shape A reaches farthest right, 5 + 70 = 75, and B farthest down, 40 + 12 = 52. With four
    // pixels of bevel in each direction the panel becomes 79 x 56, which from 10, 10 ends at 89,
    // 66.
    p->SetAutoSize(true);
    EXPECT_EQ(p->BoundsRect(), (TRect{10, 10, 89, 66})) << "75 x 52 of children and the bevel";
    // B now ends at 80 + 12 = 92, and the bevel brings the height to 96. Once B is hidden, A
    // decides with 6 + 20 = 26, plus 4.
    Find<TTestShape>("B")->SetTop(80);
    EXPECT_EQ(p->Height(), 96);
    Find<TTestShape>("B")->Hide();
    EXPECT_EQ(p->Height(), 30) << "only the visible children count";
    p->SetBounds(10, 10, 300, 300);
    EXPECT_EQ(p->BoundsRect(), (TRect{10, 10, 89, 40})) << "the children decide the size";
    Find<TTestShape>("A")->Hide();
    p->SetBounds(10, 10, 30, 20);
    EXPECT_EQ(p->BoundsRect(), (TRect{10, 10, 40, 30})) << "without a visible child any size goes";
}

// The same steps run on a shape and on a panel, which reach their size by different ways: one has
// no window, the other must keep its window in step.
TEST_F(ControlTest, ConstraintsHoldTheSizeOfGraphicAndWindowedControls) {
    Load(Root(200, 150, Child("TTestShape", "S", "") + Child("TTestPanel", "P", "")));
    root()->Show();
    struct Case {
        const char* name;
        TSize constrained; // from 10 x 10 (the shape) or 50 x 30 (the panel)
    };
    for (const Case& test : {Case{"S", {20, 10}}, Case{"P", {40, 15}}}) {
        TControl* c = Find<TControl>(test.name);
        TSizeConstraints* k = c->Constraints();
        // The minimum lifts the shape from 10 to 20 wide, and its height of 10 is already below
        // the maximum. The panel is cut from 50 x 30 to 40 x 15.
        k->SetMinWidth(20);
        k->SetMaxWidth(40);
        k->SetMaxHeight(15);
        EXPECT_EQ(c->Width(), test.constrained.cx) << "a new constraint applies at once: " << c->Name();
        EXPECT_EQ(c->Height(), test.constrained.cy) << c->Name();
        // The position is not constrained: 100 x 100 at 5, 5 becomes 40 x 15 there, ending at 45,
        // 20.
        c->SetBounds(5, 5, 100, 100);
        EXPECT_EQ(c->BoundsRect(), (TRect{5, 5, 45, 20})) << c->Name();
        c->SetWidth(1);
        EXPECT_EQ(c->Width(), 20) << c->Name();
        // A maximum below the minimum pulls the minimum down.
        k->SetMaxWidth(10);
        EXPECT_EQ(k->MinWidth(), 10) << c->Name();
        EXPECT_EQ(c->Width(), 10) << c->Name();
        k->SetMinWidth(-5);
        EXPECT_EQ(k->MinWidth(), 0) << "a negative limit is no limit";
    }
    // The window itself is held too.
    auto* p = Find<TWinControl>("P");
    // The limits left by the loop still hold, a maximum width of 10 and a maximum height of 15, so
    // a request for 500 x 500 made to the window itself ends at 10 x 15.
    wm::SetWindowPos(p->Handle(), nullptr, 0, 0, 500, 500, wm::SWP_NOMOVE | wm::SWP_NOZORDER);
    EXPECT_EQ(p->Width(), 10);
    EXPECT_EQ(p->Height(), 15);
}

} // namespace
} // namespace ctltest
