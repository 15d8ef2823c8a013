// The section bar family's base classes and drawing helpers: the highlight colour, the shift-state converter, the
// bar's gradient (bands, shapes, nothing for no colours), its frames, the copy helpers with and without the platform's
// entry points, the non-nesting update flags and the controller's update message.
#include "LibraryDrawing.h"

#include "controls/LMDBarBase.h"
#include "controls/Lmdutils.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vcl;
using controls_test::Paper;

// The amount is added to each of the three colour bytes on its own, so no carry reaches the next
// byte: with 32, F0 stops at FF, A0 becomes C0 and 10 becomes 30.
TEST(LMDMakeHC, AddsTheAmountToEachColourByteCappedAndClearsTheHighByte) {
    struct Case {
        uint32_t color;
        uint8_t amount;
        uint32_t expected;
    } const cases[] = {
        {0x00F0A010, 32, 0x00FFC030},
        {0x00000000, 0, 0x00000000},
        {0x00FFFFFF, 1, 0x00FFFFFF},
        // A system colour value is not resolved: its high byte simply goes.
        {0x8000000F, 16, 0x0010101F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(LMDMakeHC(static_cast<gdi::TColor>(c.color), c.amount)), c.expected)
            << std::hex << c.color;
}

// The flags add up as bits: left is 1, right 2, Shift 4 and Ctrl 8, so Shift with the left button
// gives 5 and Ctrl with the right one 10. The middle button adds nothing, though the platform has
// a key flag for it.
TEST(ShiftStateToKeys, GivesTheMouseKeyFlagsAndIgnoresAltMiddleAndDouble) {
    struct Case {
        TShiftState shift;
        uint16_t keys;
    } const cases[] = {
        {{ssShift, ssLeft, ssAlt}, 5},
        {{ssCtrl, ssRight}, 10},
        {{ssAlt, ssMiddle, ssDouble}, 0},
        {{ssShift, ssCtrl, ssLeft, ssRight}, 15},
    };
    for (const Case& c : cases) EXPECT_EQ(ShiftStateToKeys(c.shift), c.keys);
}

// A row of the paper as letters: K black, W white, anything else '?'.
std::string BarBase_Row(Paper& p, int y, int from, int to) {
    std::string s;
    for (int x = from; x < to; ++x) {
        const gdi::COLORREF c = p.at(x, y);
        // The match is exact, so pure red and any mixed shade alike come out as '?'.
        s += c == 0 ? 'K' : c == 0xFFFFFF ? 'W' : '?';
    }
    return s;
}

TEST(LMDBarGradientPaint, TwoColoursHorizontalGiveTwoHalves) {
    Paper p(14, 4, gdi::clRed);
    LMDGradientPaint(p.c(), {2, 1, 12, 3}, gdi::clBlack, gdi::clWhite, 2, gstHorizontal);
    EXPECT_EQ(BarBase_Row(p, 1, 2, 12), "KKKKKWWWWW");
    // Only the rectangle is painted.
    EXPECT_EQ(p.at(1, 1), 0x0000FFu);
    EXPECT_EQ(p.at(12, 1), 0x0000FFu);
    EXPECT_EQ(p.at(5, 0), 0x0000FFu);
}

TEST(LMDBarGradientPaint, VerticalBandsRunFromTheBeginColourAtTheTop) {
    Paper p(3, 8);
    LMDGradientPaint(p.c(), {0, 0, 3, 8}, gdi::clBlack, gdi::clWhite, 4, gstVertical);
    // Four bands share eight rows, two rows each. The colour moves in three steps of 0x55 (255 /
    // 3), so the last band reaches the end colour exactly.
    const gdi::COLORREF expected[] = {0x000000, 0x000000, 0x555555, 0x555555, 0xAAAAAA, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF};
    for (int y = 0; y < 8; ++y) EXPECT_EQ(p.at(1, y), expected[y]) << y;
}

TEST(LMDBarGradientPaint, CornerStylesPutTheBeginColourAtTheirCorner) {
    struct Case {
        TLMDGradientStyle style;
        int x, y; // a pixel at the anchor
    } const cases[] = {{gstTopLeft, 0, 0}, {gstBottomRight, 19, 19}, {gstSquare, 10, 10}, {gstElliptic, 10, 10}};
    for (const Case& c : cases) {
        Paper p(20, 20);
        LMDGradientPaint(p.c(), {0, 0, 20, 20}, gdi::clBlack, gdi::clWhite, 8, c.style);
        EXPECT_EQ(p.at(c.x, c.y), 0u) << c.style;
    }
}

TEST(LMDBarGradientPaint, NoColoursOrAnEmptyRectangleDrawNothing) {
    for (int colors : {0, -3}) {
        Paper p(6, 6, gdi::clRed);
        LMDGradientPaint(p.c(), {0, 0, 6, 6}, gdi::clBlack, gdi::clWhite, colors, gstVertical);
        EXPECT_EQ(p.at(3, 3), 0x0000FFu) << colors;
    }
    Paper p(6, 6, gdi::clRed);
    LMDGradientPaint(p.c(), {3, 3, 3, 6}, gdi::clBlack, gdi::clWhite, 4, gstVertical);
    EXPECT_EQ(p.at(3, 3), 0x0000FFu);
}

// The rectangle passed in is changed in place to the area inside the frame. lsSingleRaised takes
// one pixel from each side, lsNone nothing and the other styles here two, so 10, 10, 50, 40
// becomes 12, 12, 48, 38.
TEST(LMDBarDrawStdFrame, ShrinksTheRectangleByTheFrame) {
    struct Case {
        TLMDBarBorderStyle style;
        gdi::TRect inside;
    } const cases[] = {
        {lsNone, {10, 10, 50, 40}},          {lsLowered, {12, 12, 48, 38}},    {lsSingleRaised, {11, 11, 49, 39}},
        {lsDoubleLowered, {12, 12, 48, 38}}, {lsLoweredExt, {12, 12, 48, 38}}, {lsRaisedExt, {12, 12, 48, 38}},
    };
    for (const Case& c : cases) {
        Paper p(60, 50);
        gdi::TRect r{10, 10, 50, 40};
        EXPECT_TRUE(LMDDrawStdFrame(p.c(), r, c.style, 0));
        EXPECT_EQ(r, c.inside) << c.style;
    }
}

TEST(LMDBarCopies, UseThePlatformEntryPointsAndFallBackToAPlainCopy) {
    Paper src(4, 1, gdi::clWhite);
    src.c()->Brush()->SetColor(gdi::clRed);
    src.c()->FillRect({1, 0, 2, 1});
    {
        Paper dst(4, 1, gdi::clBlack);
        LMDTransparentBlt(dst.c()->Handle(), 0, 0, 4, 1, src.c()->Handle(), 0, 0, 4, 1, 0xFFFFFF);
        EXPECT_EQ(BarBase_Row(dst, 0, 0, 4), "K?KK"); // white left out
    }
    {
        gdi::BLENDFUNCTION half;
        // An alpha of 128 out of 255 mixes about half of the source into the black, so neither
        // white nor red arrives pure and each pixel reads '?'.
        half.SourceConstantAlpha = 128;
        Paper dst(4, 1, gdi::clBlack);
        LMDAlphaBlend(dst.c()->Handle(), 0, 0, 4, 1, src.c()->Handle(), 0, 0, 4, 1, half);
        EXPECT_EQ(BarBase_Row(dst, 0, 0, 4), "????"); // mixed
    }
    // Without the entry points both copy plainly.
    const TLMDAlphaBlendFunc alpha = AlphaBlendFunc;
    const TLMDTransparentBltFunc transparent = TransparentBltFunc;
    AlphaBlendFunc = nullptr;
    TransparentBltFunc = nullptr;
    Paper a(4, 1, gdi::clBlack), t(4, 1, gdi::clBlack);
    // The source size of 2 by 2 differs from the target's 4 by 1, yet the row comes out as W?WW:
    // the fallback copies one to one over the target size and neither stretches, blends nor leaves
    // white out.
    LMDAlphaBlend(a.c()->Handle(), 0, 0, 4, 1, src.c()->Handle(), 0, 0, 2, 2, gdi::BLENDFUNCTION{});
    LMDTransparentBlt(t.c()->Handle(), 0, 0, 4, 1, src.c()->Handle(), 0, 0, 2, 2, 0xFFFFFF);
    // The pointers are shared by the whole program, so they go back before the checks; left null,
    // they would switch later tests to the fallback.
    AlphaBlendFunc = alpha;
    TransparentBltFunc = transparent;
    EXPECT_EQ(BarBase_Row(a, 0, 0, 4), "W?WW");
    EXPECT_EQ(BarBase_Row(t, 0, 0, 4), "W?WW");
    EXPECT_FALSE(LMDBarCtlXPSupported());
}

TEST(TLMDBarObject, ChangeFiresUnlessUpdatingAndOneEndUpdateEndsAnyNumberOfBegins) {
    TLMDBarObject object(nullptr);
    int changes = 0;
    // The sender is the object itself, whatever was passed to GetChange, here null.
    object.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &object);
        ++changes;
    };
    object.GetChange(nullptr);
    EXPECT_EQ(changes, 1);
    object.BeginUpdate();
    object.BeginUpdate();
    object.GetChange(nullptr);
    EXPECT_EQ(changes, 1);
    // Updating is a flag and not a count: this one call ends both begins. The change reported
    // meanwhile is dropped, not kept for later, so the count stays at 1.
    object.EndUpdate(false);
    EXPECT_FALSE(object.IsUpdating());
    EXPECT_EQ(changes, 1);
    object.BeginUpdate();
    // Passing true fires the event once, even though no change came in since BeginUpdate.
    object.EndUpdate(true);
    EXPECT_EQ(changes, 2);
}

// A control that records the controller messages it hears.
class BarBaseListener : public TLMDBarCustomControl {
    VCL_CLASS(BarBaseListener, TLMDBarCustomControl)
public:
    using TLMDBarCustomControl::TLMDBarCustomControl;
    static void DescribeClass(TClassBuilder& p) { p.Message(LMDBAR_UPDATELINK, &BarBaseListener::Heard); }
    // Writes the name, WParam and whether LParam is set, as in A:9029:1. The log pointer must be
    // set before a message arrives, because it is used unchecked.
    void Heard(TMessage& m) {
        log->push_back(Name() + ":" + std::to_string(m.WParam) + ":" + std::to_string(m.LParam != 0));
    }
    std::vector<std::string>* log = nullptr;
    int invalidates = 0;
    void Invalidate() override {
        ++invalidates;
        TLMDBarCustomControl::Invalidate();
    }
};

TEST(TLMDBarController, SendsEveryLinkedControlTheLowWordOfTheValueAndItself) {
    wm::testing::HeadlessApp app;
    std::vector<std::string> log;
    TLMDBarController controller(nullptr);
    BarBaseListener a(nullptr), b(nullptr);
    a.SetName("A");
    b.SetName("B");
    a.log = b.log = &log;
    // The list keeps duplicates and their order: b, a, b. Removing the first b leaves a, b, so the
    // log starts with A; removing the last would have put B first.
    controller.AddUpdateObject(&b);
    controller.AddUpdateObject(&a);
    controller.AddUpdateObject(&b);
    controller.RemoveUpdateObject(&b); // the first occurrence only
    // Only the low word goes out: 0x12345 becomes 0x2345, which is 9029.
    controller.UpdateParentControls(0x12345);
    EXPECT_EQ(log, (std::vector<std::string>{"A:9029:1", "B:9029:1"}));
}

TEST(TLMDBarCustomControl, EndUpdateWithoutRepaintAfterTwoBeginsEndsTheUpdateAndPaintsNothing) {
    wm::testing::HeadlessApp app;
    BarBaseListener c(nullptr);
    c.BeginUpdate();
    c.BeginUpdate();
    EXPECT_TRUE(c.IsUpdating());
    c.EndUpdate(false);
    EXPECT_FALSE(c.IsUpdating());
    EXPECT_EQ(c.invalidates, 0);
    c.BeginUpdate();
    c.EndUpdate(true);
    EXPECT_EQ(c.invalidates, 1);
}

TEST(TLMDBarGraphicControl, IsTransparentAtCreationAndTogglesTheOpaqueStyle) {
    TLMDBarGraphicControl c(nullptr);
    EXPECT_TRUE(c.Transparent());
    EXPECT_FALSE(c.ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(c.ControlStyle().Contains(csReplicatable));
    // The opaque style says that the control fills its whole area itself, so it has to follow the
    // transparent setting in reverse.
    c.SetTransparent(false);
    EXPECT_TRUE(c.ControlStyle().Contains(csOpaque));
    int entered = 0, left = 0;
    c.OnMouseEnter = [&](TObject*) { ++entered; };
    c.OnMouseExit = [&](TObject*) { ++left; };
    c.Perform(CM_MOUSEENTER, 0, 0);
    c.Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

} // namespace
