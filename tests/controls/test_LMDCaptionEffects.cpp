// The caption effects (TLMD3DCaption, TLMDFxCaption) and the layouts (TLMDGlyphTextLayout, TLMDButtonLayout): their
// defaults, change notices, assignment and design summaries.
#include "ControlsTestSupport.h"
#include "controls/LMD3DCaption.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyphTextLayout.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace gdi;
using controls_test::Notices;

// The tests drive the caption effects and layouts through their setters and read back the stored
// values, the notice count or the text of GetSetStr. A Notices object attached to an effect or
// layout counts its change announcements, so it has to be attached before the step it measures.
// Setting a value that is already there is expected to stay silent, and Assign to announce a whole
// copy once. The rotating effect departs from this in two places: an angle of 360 is announced
// even when 0 is stored, and SetPosXY announces nothing.
TEST(TLMD3DCaption, DefaultsAndOneNoticePerChange) {
    TLMD3DCaption e;
    EXPECT_EQ(e.DisabledStyle(), dsAuto);
    EXPECT_EQ(e.LightDepth(), 1);
    EXPECT_EQ(e.ShadowDepth(), 1);
    EXPECT_EQ(e.LightColor(), clBtnHighlight);
    EXPECT_EQ(e.ShadowColor(), clBtnShadow);
    EXPECT_EQ(e.Orientation(), toTopLeft);
    EXPECT_EQ(e.Style(), tdNone);
    EXPECT_EQ(e.Tracing(), 0);

    // Each value here must differ from the default checked above, or the first call would change
    // nothing and the count would be 0. For SetDepth and SetColor, index 0 is the light side and
    // index 1 the shadow side.
    const std::vector<std::function<void(TLMD3DCaption&)>> setters = {
        [](TLMD3DCaption& c) { c.SetDisabledStyle(ds3d); }, [](TLMD3DCaption& c) { c.SetDepth(0, 3); },
        [](TLMD3DCaption& c) { c.SetDepth(1, 4); },         [](TLMD3DCaption& c) { c.SetColor(0, clRed); },
        [](TLMD3DCaption& c) { c.SetColor(1, clBlue); },    [](TLMD3DCaption& c) { c.SetOrientation(toTopRight); },
        [](TLMD3DCaption& c) { c.SetStyle(tdOutline); },    [](TLMD3DCaption& c) { c.SetTracing(2); },
    };
    for (size_t i = 0; i < setters.size(); ++i) {
        // A fresh object for each setter keeps the counts apart and makes the defaults the
        // starting point.
        TLMD3DCaption c;
        Notices n(c);
        setters[i](c);
        setters[i](c); // the same value again: no notice
        EXPECT_EQ(n.count, 1) << i;
    }
}

TEST(TLMD3DCaption, AssignCopiesAllButTheOrientationWithOneNotice) {
    TLMD3DCaption source, target;
    source.SetDisabledStyle(dsNone);
    source.SetDepth(0, 2);
    source.SetDepth(1, 3);
    source.SetColor(0, clRed);
    source.SetColor(1, clBlue);
    source.SetStyle(tdExtrude);
    source.SetTracing(4);
    // The orientation is moved off its default on purpose: only then can the last check tell a
    // value that was left alone from one that was copied.
    source.SetOrientation(toBottomRight);
    Notices n(target);
    target.Assign(&source);
    // Seven settings change in the target, yet its owner hears of them once.
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.DisabledStyle(), dsNone);
    EXPECT_EQ(target.LightDepth(), 2);
    EXPECT_EQ(target.ShadowDepth(), 3);
    EXPECT_EQ(target.LightColor(), clRed);
    EXPECT_EQ(target.ShadowColor(), clBlue);
    EXPECT_EQ(target.Style(), tdExtrude);
    EXPECT_EQ(target.Tracing(), 4);
    EXPECT_EQ(target.Orientation(), toTopLeft);

    // A layout is no caption effect, so Assign has no conversion for it and must throw instead of
    // copying part of the settings.
    TLMDGlyphTextLayout other;
    EXPECT_THROW(target.Assign(&other), rtl::EConvertError);
}

TEST(TLMD3DCaption, SummaryNamesTheStyle) {
    // The strings are indexed by the style's ordinal, so their order must follow TLMDThreeDStyle
    // from tdNone to tdExtrudeEnh. A style inserted in the enumeration needs its string at the
    // same place, or the loop compares the wrong pairs and reads past the end.
    const char* const expected[] = {"{Disabled}",      "{sunken}",        "{raised}", "{sunken shadow}",
                                    "{raised shadow}", "{PColor sunken}", "{PColor raised}", "{shadow}",
                                    "{outline}",       "{extrude}",       "{extrude enh}"};
    for (int s = tdNone; s <= tdExtrudeEnh; ++s) {
        TLMD3DCaption e;
        e.SetStyle(static_cast<TLMDThreeDStyle>(s));
        EXPECT_EQ(e.GetSetStr(), expected[s]);
    }
}

TEST(TLMDFxCaption, AngleOf360IsStoredAs0AndAnnounced) {
    TLMDFxCaption fx;
    Notices n(fx);
    fx.SetAngle(45);
    // The step from 45 to 360 is the second change, and what is stored is 0.
    fx.SetAngle(360);
    EXPECT_EQ(fx.Angle(), 0);
    EXPECT_EQ(n.count, 2);
    // The given 360 is compared with the stored 0 before it is brought to 0, so the count goes
    // from 2 to 3 although the angle reads the same.
    fx.SetAngle(360); // from 0: still a change as given, and still 0
    EXPECT_EQ(fx.Angle(), 0);
    EXPECT_EQ(n.count, 3);
    // 500 ends at 0 and not at 140, so a value beyond the range is limited to its end, not wrapped
    // round.
    fx.SetAngle(500); // beyond the range: kept inside
    EXPECT_EQ(fx.Angle(), 0);
}

TEST(TLMDFxCaption, PositionsAnnouncedOneByOneButNotTogether) {
    TLMDFxCaption fx;
    Notices n(fx);
    fx.SetPos(0, 5);
    fx.SetPos(1, 6);
    EXPECT_EQ(n.count, 2);
    // The pair moves to 7 and 8 and the count stays at 2, so an owner that redraws on notices
    // hears nothing of this call.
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
    source.SetOrientation(toBottomLeft);
    Notices n(target);
    target.Assign(&source);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.Style(), tdRaised);
    EXPECT_EQ(target.Angle(), 90);
    EXPECT_EQ(target.PosX(), 3);
    EXPECT_EQ(target.PosY(), 4);
    EXPECT_EQ(target.Orientation(), toTopLeft);

    // An effect without rotation takes the other way through Assign: it hands over the common
    // settings, here the style, and has no angle to give.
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
    // An angle of 0 leaves the rotation out. With tdNone the rotation stands without a style name
    // or comma, which leaves the blank after the brace.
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

TEST(TLMDGlyphTextLayout, DefaultsNoticesAndAssign) {
    TLMDGlyphTextLayout layout;
    EXPECT_EQ(layout.Alignment(), agTopLeft);
    EXPECT_EQ(layout.AlignText2Glyph(), taRight);
    EXPECT_EQ(layout.Spacing(), 2);
    EXPECT_EQ(layout.GetSetStr(), "");
    Notices n(layout);
    layout.SetAlignment(agCenter);
    layout.SetAlignText2Glyph(taTop);
    layout.SetOffset(0, 3);
    layout.SetOffset(1, 4);
    layout.SetSpacing(5);
    layout.SetSpacing(5);
    // Six calls give five notices, because the second spacing of 5 changes nothing.
    EXPECT_EQ(n.count, 5);

    TLMDGlyphTextLayout copy;
    Notices m(copy);
    copy.Assign(&layout);
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(copy.Alignment(), agCenter);
    EXPECT_EQ(copy.AlignText2Glyph(), taTop);
    EXPECT_EQ(copy.OffsetX(), 3);
    EXPECT_EQ(copy.OffsetY(), 4);
    EXPECT_EQ(copy.Spacing(), 5);
}

TEST(TLMDButtonLayout, CentredByDefaultWithArrowSettings) {
    TLMDButtonLayout layout;
    EXPECT_EQ(layout.Alignment(), agCenter);
    EXPECT_FALSE(layout.Arrow());
    EXPECT_EQ(layout.ArrowColor(), clBlack);
    EXPECT_EQ(layout.ArrowIndent(), 3);
    EXPECT_EQ(layout.ArrowPosition(), apRightText);
    EXPECT_EQ(layout.ArrowSize(), 3);
    // The arrow size is held between 2 and 10: 20 becomes 10, and 0 becomes 2.
    layout.SetArrowSize(20);
    EXPECT_EQ(layout.ArrowSize(), 10);
    layout.SetArrowSize(0);
    EXPECT_EQ(layout.ArrowSize(), 2);
}

TEST(TLMDButtonLayout, AssignFromButtonOrGlyphTextLayout) {
    TLMDButtonLayout source, target;
    source.SetAlignment(agBottomRight);
    source.SetSpacing(7);
    source.SetArrow(true);
    source.SetArrowColor(clRed);
    // Index 0 of SetInteger is the arrow indent, read back below as ArrowIndent.
    source.SetInteger(0, 9);
    source.SetArrowPosition(apLeftGlyph);
    source.SetArrowSize(5);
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

    // A plain layout has no arrow settings, so the target takes over the alignment and keeps its
    // own arrow.
    TLMDGlyphTextLayout plain;
    target.Assign(&plain);
    EXPECT_EQ(target.Alignment(), agTopLeft);
    EXPECT_TRUE(target.Arrow()); // the arrow stays
}
