// The 3D caption effect TLMD3DCaption: its defaults, change notices, assignment and design summary.
#include "ControlsTestSupport.h"
#include "controls/LMD3DCaption.h"
#include "controls/LMDGlyphTextLayout.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace gdi;
using controls_test::Notices;

// Checks the defaults first, because the second half depends on them: a setter given a default
// value would cause no notice.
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

    // The values all differ from the defaults above. For SetDepth and SetColor the index 0 means
    // the light side and 1 the shadow side.
    const std::vector<std::function<void(TLMD3DCaption&)>> setters = {
        [](TLMD3DCaption& c) { c.SetDisabledStyle(ds3d); }, [](TLMD3DCaption& c) { c.SetDepth(0, 3); },
        [](TLMD3DCaption& c) { c.SetDepth(1, 4); },         [](TLMD3DCaption& c) { c.SetColor(0, clRed); },
        [](TLMD3DCaption& c) { c.SetColor(1, clBlue); },    [](TLMD3DCaption& c) { c.SetOrientation(toTopRight); },
        [](TLMD3DCaption& c) { c.SetStyle(tdOutline); },    [](TLMD3DCaption& c) { c.SetTracing(2); },
    };
    // A new caption per setter, so that a count belongs to one property and the index in the
    // message tells which.
    for (size_t i = 0; i < setters.size(); ++i) {
        TLMD3DCaption c;
        Notices n(c);
        setters[i](c);
        setters[i](c); // the same value again: no notice
        EXPECT_EQ(n.count, 1) << i;
    }
}

// The source differs from the defaults in every property set here, so a value that was not copied
// would show up in the target.
TEST(TLMD3DCaption, AssignCopiesAllButTheOrientationWithOneNotice) {
    TLMD3DCaption source, target;
    source.SetDisabledStyle(dsNone);
    source.SetDepth(0, 2);
    source.SetDepth(1, 3);
    source.SetColor(0, clRed);
    source.SetColor(1, clBlue);
    source.SetStyle(tdExtrude);
    source.SetTracing(4);
    source.SetOrientation(toBottomRight);
    // Attached to the target just before the assignment, so the count covers nothing else. Seven
    // properties change and still one notice comes, not seven.
    Notices n(target);
    target.Assign(&source);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.DisabledStyle(), dsNone);
    EXPECT_EQ(target.LightDepth(), 2);
    EXPECT_EQ(target.ShadowDepth(), 3);
    EXPECT_EQ(target.LightColor(), clRed);
    EXPECT_EQ(target.ShadowColor(), clBlue);
    EXPECT_EQ(target.Style(), tdExtrude);
    EXPECT_EQ(target.Tracing(), 4);
    // The source had toBottomRight. The target keeps its default, which shows that the orientation
    // was left out on purpose of the copy.
    EXPECT_EQ(target.Orientation(), toTopLeft);

    // An object of another class cannot be assigned, and the error is the usual one for a failed
    // Assign.
    TLMDGlyphTextLayout other;
    EXPECT_THROW(target.Assign(&other), rtl::EConvertError);
}

// The table is indexed by the style's number, so its order must be that of TLMDThreeDStyle from
// tdNone, 0, to tdExtrudeEnh, 10. A new style needs its text at the same position, or the lines
// after it would be compared with the wrong ones.
TEST(TLMD3DCaption, SummaryNamesTheStyle) {
    const char* const expected[] = {"{Disabled}",      "{sunken}",        "{raised}",        "{sunken shadow}",
                                    "{raised shadow}", "{PColor sunken}", "{PColor raised}", "{shadow}",
                                    "{outline}",       "{extrude}",       "{extrude enh}"};
    for (int s = tdNone; s <= tdExtrudeEnh; ++s) {
        TLMD3DCaption e;
        e.SetStyle(static_cast<TLMDThreeDStyle>(s));
        EXPECT_EQ(e.GetSetStr(), expected[s]);
    }
}
