// The caption effect TLMDFxCaption: the rotation angle, the positions, assignment and the design summary.
#include "ControlsTestSupport.h"
#include "controls/LMD3DCaption.h"
#include "controls/LMDFXCaption.h"

#include <gtest/gtest.h>

using namespace gdi;
using controls_test::Notices;

// Checks what the setters of TLMDFxCaption store and how often they announce a change, counted by
// a Notices object. An angle of 360 is held as 0, a joint position change is silent, and Assign
// sends one notice for the whole copy.
TEST(TLMDFxCaption, AngleOf360IsStoredAs0AndAnnounced) {
    TLMDFxCaption fx;
    Notices n(fx);
    fx.SetAngle(45);
    fx.SetAngle(360);
    EXPECT_EQ(fx.Angle(), 0);
    EXPECT_EQ(n.count, 2);
    fx.SetAngle(360); // from 0: still a change as given, and still 0
    EXPECT_EQ(fx.Angle(), 0);
    EXPECT_EQ(n.count, 3);
    fx.SetAngle(500); // beyond the range: kept inside
    EXPECT_EQ(fx.Angle(), 0);
}

TEST(TLMDFxCaption, PositionsAnnouncedOneByOneButNotTogether) {
    TLMDFxCaption fx;
    Notices n(fx);
    fx.SetPos(0, 5);
    fx.SetPos(1, 6);
    EXPECT_EQ(n.count, 2);
    // The count stays at 2: SetPosXY stores both values but sends no notice, so a listener does
    // not hear of this move.
    fx.SetPosXY(7, 8);
    EXPECT_EQ(fx.PosX(), 7);
    EXPECT_EQ(fx.PosY(), 8);
    EXPECT_EQ(n.count, 2);
}

TEST(TLMDFxCaption, AssignFromRotatingOrPlainEffect) {
    TLMDFxCaption source, target;
    source.SetStyle(tdRaised);
    source.SetAngle(90);
    source.SetPosXY(3, 4);
    // Set to something other than the target's toTopLeft to show that Assign leaves the
    // orientation out.
    source.SetOrientation(toBottomLeft);
    Notices n(target);
    target.Assign(&source);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.Style(), tdRaised);
    EXPECT_EQ(target.Angle(), 90);
    EXPECT_EQ(target.PosX(), 3);
    EXPECT_EQ(target.PosY(), 4);
    EXPECT_EQ(target.Orientation(), toTopLeft);

    TLMD3DCaption plain;
    plain.SetStyle(tdShadow);
    target.Assign(&plain);
    EXPECT_EQ(target.Style(), tdShadow);
    EXPECT_EQ(target.Angle(), 90); // the rotation stays
    EXPECT_EQ(n.count, 2);
}

TEST(TLMDFxCaption, SummaryWithRotation) {
    struct Case {
        TLMDThreeDStyle style;
        int angle;
        const char* expected;
    };
    // Without a style the blank before "rot" remains, and at angle 0 the rotation part is left out
    // altogether.
    const Case cases[] = {
        {tdSunken, 45, "{sunken, rot: 45\u00B0}"},
        {tdNone, 45, "{ rot: 45\u00B0}"},
        {tdSunken, 0, "{sunken}"},
    };
    for (const Case& c : cases) {
        TLMDFxCaption fx;
        fx.SetStyle(c.style);
        fx.SetAngle(c.angle);
        EXPECT_EQ(fx.GetSetStr(), c.expected);
    }
}
