// The sizing zones of a rectangle, and locking the movable controls of a parent.
#include "ControlsTestSupport.h"
#include "controls/IntfLMDControlPosSize.h"
#include "platform/vcl/Controls.h"
#include "platform/wm/Messages.h"

#include <gtest/gtest.h>

namespace {

// The two axes are judged separately and then joined: for (97, 48), 97 > 96 gives right and 48 >
// 46 gives bottom, so the corner code results. (4, 4) and (96, 46) lie on the inner edges and
// count as inside. The outer edges do not limit the zones: (-5, 25) is still left and (150, 80)
// still bottom right.
TEST(LMDControlSizingHitTest, ZonesAlongTheInsideOfTheRectangle) {
    struct Case {
        gdi::TPoint point;
        wm::LRESULT code;
    };
    // Zone width 4 on (0, 0, 100, 50): the inner rectangle is (4, 4, 96, 46), and only points strictly beyond it
    // are in the zone.
    const Case cases[] = {
        {{97, 25}, wm::HTRIGHT},
        {{97, 48}, wm::HTBOTTOMRIGHT},
        {{96, 46}, 0},
        {{50, 25}, 0},
        {{4, 4}, 0},
        {{3, 25}, wm::HTLEFT},
        {{3, 47}, wm::HTBOTTOMLEFT},
        {{50, 47}, wm::HTBOTTOM},
        {{3, 3}, wm::HTTOPLEFT},
        {{50, 0}, wm::HTTOP},
        {{99, 3}, wm::HTTOPRIGHT},
        {{150, 80}, wm::HTBOTTOMRIGHT},
        {{-5, 25}, wm::HTLEFT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LMDControlSizingHitTest(nullptr, c.point, {0, 0, 100, 50}, 4), c.code)
            << c.point.X << "," << c.point.Y;
    // With a width of 0 the inner rectangle is the whole one, and (0, 0) is not strictly beyond
    // it.
    EXPECT_EQ(LMDControlSizingHitTest(nullptr, {0, 0}, {0, 0, 100, 50}, 0), 0) << "no zone";
}

// A control that can be locked in place.
class TMovable : public vcl::TCustomControl, public ILMDControlPosSize {
    VCL_CLASS(TMovable, vcl::TCustomControl)
public:
    using vcl::TCustomControl::TCustomControl;
    // The only state the class keeps; its other setters ignore what they are given.
    bool locked = false;
    bool GetAllowMove() override { return true; }
    void SetAllowMove(bool) override {}
    bool GetAllowSize() override { return true; }
    void SetAllowSize(bool) override {}
    bool GetLocked() override { return locked; }
    void SetLocked(bool Value) override { locked = Value; }
    gdi::TRect GetMoveRect() override { return {}; }
    void SetOnMove(vcl::TNotifyEvent) override {}
    vcl::TNotifyEvent GetOnMove() override { return nullptr; }
};

// The grandchild has the same owner as the child but a different parent, so the test shows that
// this overload goes by parent and stops after one level.
TEST(LMDSetCtlLocked, ReachesTheDirectChildrenOfAControl) {
    vcl::TWinControl parent(nullptr);
    auto* child = new TMovable(&parent);
    child->SetParent(&parent);
    auto* grandchild = new TMovable(&parent);
    grandchild->SetParent(child);
    // A child without the interface must be passed over.
    auto* plain = new vcl::TWinControl(&parent);
    plain->SetParent(&parent);

    LMDSetCtlLocked(&parent, true);
    EXPECT_TRUE(child->locked);
    EXPECT_FALSE(grandchild->locked);
    // The cast picks the overload for windowed controls. A null parent changes nothing, so the
    // child stays locked.
    LMDSetCtlLocked(static_cast<vcl::TWinControl*>(nullptr), false);
    EXPECT_TRUE(child->locked);
}

// The overload for forms goes by owner: the inner control sits in the panel but is owned by the
// form, so it is reached too.
TEST(LMDSetCtlLocked, ReachesEveryControlTheFormOwns) {
    controls_test::FrameworkApp framework;
    vcl::TForm* form = nullptr;
    framework.application->CreateForm(form);
    auto* panel = new TMovable(form);
    panel->SetParent(form);
    auto* inside = new TMovable(form);
    inside->SetParent(panel);
    LMDSetCtlLocked(form, true);
    EXPECT_TRUE(panel->locked);
    EXPECT_TRUE(inside->locked);
    // Null again, this time for the form overload, which the cast selects.
    LMDSetCtlLocked(static_cast<vcl::TCustomForm*>(nullptr), false);
    EXPECT_TRUE(inside->locked);
}

} // namespace
