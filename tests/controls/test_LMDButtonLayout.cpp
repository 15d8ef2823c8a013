// The button layout TLMDButtonLayout: its defaults with the arrow settings, and assignment from a button or
// glyph-text layout.
#include "ControlsTestSupport.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDGlyphTextLayout.h"

#include <gtest/gtest.h>

using namespace gdi;
using controls_test::Notices;

// Reads the defaults from a fresh layout and then tries the limits of the arrow size.
TEST(TLMDButtonLayout, CentredByDefaultWithArrowSettings) {
    TLMDButtonLayout layout;
    EXPECT_EQ(layout.Alignment(), agCenter);
    EXPECT_FALSE(layout.Arrow());
    EXPECT_EQ(layout.ArrowColor(), clBlack);
    EXPECT_EQ(layout.ArrowIndent(), 3);
    EXPECT_EQ(layout.ArrowPosition(), apRightText);
    EXPECT_EQ(layout.ArrowSize(), 3);
    // The size is held within 2 to 10 without an error: 20 is stored as 10, and 0 as 2.
    layout.SetArrowSize(20);
    EXPECT_EQ(layout.ArrowSize(), 10);
    layout.SetArrowSize(0);
    EXPECT_EQ(layout.ArrowSize(), 2);
}

// Gives the source values that differ from the defaults, so that a property left out by Assign
// shows up.
TEST(TLMDButtonLayout, AssignFromButtonOrGlyphTextLayout) {
    TLMDButtonLayout source, target;
    source.SetAlignment(agBottomRight);
    source.SetSpacing(7);
    source.SetArrow(true);
    source.SetArrowColor(clRed);
    // Index 0 is the arrow indent, read back below as ArrowIndent.
    source.SetInteger(0, 9);
    source.SetArrowPosition(apLeftGlyph);
    source.SetArrowSize(5);
    // Counts from here on. Seven properties change in the Assign, yet it must give a single
    // notice.
    Notices n(target);
    target.Assign(&source);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.Alignment(), agBottomRight);
    EXPECT_EQ(target.Spacing(), 7);
    EXPECT_TRUE(target.Arrow());
    EXPECT_EQ(target.ArrowColor(), clRed);
    EXPECT_EQ(target.ArrowIndent(), 9);
    EXPECT_EQ(target.ArrowPosition(), apLeftGlyph);
    EXPECT_EQ(target.ArrowSize(), 5);

    TLMDGlyphTextLayout plain;
    target.Assign(&plain);
    EXPECT_EQ(target.Alignment(), agTopLeft);
    EXPECT_TRUE(target.Arrow()); // the arrow stays
}
