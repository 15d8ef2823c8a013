// The glyph-text layout TLMDGlyphTextLayout: its defaults, change notices and assignment.
#include "ControlsTestSupport.h"
#include "controls/LMDGlyphTextLayout.h"

#include <gtest/gtest.h>

using namespace gdi;
using controls_test::Notices;

TEST(TLMDGlyphTextLayout, DefaultsNoticesAndAssign) {
    TLMDGlyphTextLayout layout;
    EXPECT_EQ(layout.Alignment(), agTopLeft);
    EXPECT_EQ(layout.AlignText2Glyph(), taRight);
    EXPECT_EQ(layout.Spacing(), 2);
    EXPECT_EQ(layout.GetSetStr(), "");
    // Counting starts here, after the defaults have been read, so only the setters below are
    // counted.
    Notices n(layout);
    layout.SetAlignment(agCenter);
    layout.SetAlignText2Glyph(taTop);
    layout.SetOffset(0, 3);
    layout.SetOffset(1, 4);
    layout.SetSpacing(5);
    // Setting the value it already has gives no notice: six calls, five notices.
    layout.SetSpacing(5);
    EXPECT_EQ(n.count, 5);

    TLMDGlyphTextLayout copy;
    Notices m(copy);
    copy.Assign(&layout);
    // Assign reports once for the whole copy, not once for each of the five values it changes.
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(copy.Alignment(), agCenter);
    EXPECT_EQ(copy.AlignText2Glyph(), taTop);
    EXPECT_EQ(copy.OffsetX(), 3);
    EXPECT_EQ(copy.OffsetY(), 4);
    EXPECT_EQ(copy.Spacing(), 5);
}
