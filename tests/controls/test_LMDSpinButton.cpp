// The spin button: the regions of its parts (the diagonal split and the halves), press and repeat on the fake clock
// with the mouse moving off and back, a double click that steps twice, release outside, the disabled look, the hot
// look that MouseLeave takes away, the upper triangle's cell at its full size, and parts that have no regions.
#include "ControlBasesTestSupport.h"

#include "controls/LMDSpinButton.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

class SpinButtonTest : public BasesTest {
protected:
    SpinButtonTest() {
        Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 200\n  Height = 120\nend\n");
        button = new TLMDSpinButton(form());
        button->SetParent(form());
        button->SetBounds(20, 30, 17, 17);
        button->SetBtns({sbUp, sbDown});
        button->SetColor(gdi::clBtnFace);
        button->OnUpClick = [this](TObject*) { log += "u"; };
        button->OnDownClick = [this](TObject*) { log += "d"; };
        button->OnLeftClick = [this](TObject*) { log += "l"; };
        button->OnRightClick = [this](TObject*) { log += "r"; };
        app.pump();
    }
    wm::TPoint At(int X, int Y) { return ScreenOf(button, {X, Y}); }
    void MoveTo(int X, int Y) {
        input.moveTo(At(X, Y));
        app.pump();
    }
    void Press(int X, int Y) {
        MoveTo(X, Y);
        input.press();
        app.pump();
    }
    void Release() {
        input.release();
        app.pump();
    }
    std::string Picture(const Legend& L) { return AreaGrid(surface(), InSurface(button), L); }
    void SavePng(std::string_view Name, int Scale) { SaveAreaPng(surface(), InSurface(button), Name, Scale); }

    TLMDSpinButton* button = nullptr;
    std::string log;
};

TEST_F(SpinButtonTest, TheRegionsSplitThePairAlongTheDiagonalOrIntoHalves) {
    struct Case {
        bool skew;
        int x, y;
        const char* part; // "u", "d"
    };
    // Skew on: the up part is the upper-left triangle. Skew off: the upper half is 17 div 2 + 1 = 9 rows high.
    const Case cases[] = {
        {true, 0, 0, "u"},  {true, 14, 1, "u"}, {true, 1, 14, "u"},  {true, 16, 16, "d"},
        {true, 15, 3, "d"}, {true, 3, 15, "d"}, {false, 16, 8, "u"}, {false, 0, 9, "d"},
    };
    for (const Case& c : cases) {
        button->SetSkew(c.skew);
        app.pump();
        const bool up = gdi::PtInRegion(button->Region(sbUp), c.x + button->Left(), c.y + button->Top());
        const bool down = gdi::PtInRegion(button->Region(sbDown), c.x + button->Left(), c.y + button->Top());
        EXPECT_EQ(up ? "u" : down ? "d" : "-", std::string(c.part)) << c.skew << " " << c.x << "," << c.y;
        EXPECT_FALSE(up && down);
    }
    // Every point on the diagonal lies in exactly one of the two triangles, so a press there clicks one part.
    button->SetSkew(true);
    app.pump();
    for (int x = 0; x < 17; ++x) {
        const int y = 16 - x;
        const bool up = gdi::PtInRegion(button->Region(sbUp), x + button->Left(), y + button->Top());
        const bool down = gdi::PtInRegion(button->Region(sbDown), x + button->Left(), y + button->Top());
        log.clear();
        Press(x, y);
        Release();
        EXPECT_NE(up, down) << x;
        EXPECT_EQ(log, up ? "u" : "d") << x;
        app.advance(500);
    }
}

TEST_F(SpinButtonTest, HoldingAPartClicksAtOnceAfter300msThenEvery100msWhileTheMouseStaysOnIt) {
    Press(3, 3);
    EXPECT_EQ(log, "u");
    EXPECT_EQ(button->PartState(sbUp), bpsPressed);
    app.advance(299);
    EXPECT_EQ(log, "u");
    app.advance(1);
    EXPECT_EQ(log, "uu");
    app.advance(200);
    EXPECT_EQ(log, "uuuu");
    // Off the button the repeats stop; back on the part they go on.
    MoveTo(40, 8);
    EXPECT_EQ(button->PartState(sbUp), bpsNormal);
    app.advance(300);
    EXPECT_EQ(log, "uuuu");
    MoveTo(3, 3);
    app.advance(100);
    EXPECT_EQ(log, "uuuuu");
    Release();
    EXPECT_FALSE(button->RepeatTimerRunning());
    EXPECT_EQ(button->PartState(sbUp), bpsHot) << "released over the part, it looks hot, not pressed";
    app.advance(500);
    EXPECT_EQ(log, "uuuuu");
}

TEST_F(SpinButtonTest, TwoQuickPressesWithoutMovingStepTwiceAndAReleaseOutsideEndsTheRepeat) {
    Press(14, 14);
    Release();
    input.press();
    app.pump();
    Release();
    EXPECT_EQ(log, "dd");
    // Pressed, then dragged off the button and released there: no repeat goes on ticking.
    Press(14, 14);
    MoveTo(60, 60);
    Release();
    EXPECT_FALSE(button->RepeatTimerRunning());
    app.advance(1000);
    EXPECT_EQ(log, "ddd");
}

TEST_F(SpinButtonTest, ADisabledButtonShowsTheDisabledCellsAndIgnoresPresses) {
    const Legend legend{
        {gdi::clBtnFace, '.'},          {gdi::clBlack, '#'},         {gdi::clWhite, 'w'}, {gdi::clGray, 's'},
        {gdi::RGB(192, 192, 192), 'v'}, {gdi::RGB(0, 128, 128), 't'}};
    const std::string enabled = Picture(legend);
    SavePng("spin_button_normal", 8);
    EXPECT_NE(enabled.find('#'), std::string::npos) << enabled;
    button->SetEnabled(false);
    app.pump();
    EXPECT_EQ(button->PartState(sbUp), bpsDisabled);
    const std::string disabled = Picture(legend);
    EXPECT_EQ(disabled.find('#'), std::string::npos) << "the arrows are grey\n" << disabled;
    Press(3, 3);
    Release();
    EXPECT_EQ(log, "");
    button->SetEnabled(true);
    app.pump();
    EXPECT_EQ(Picture(legend), enabled);
}

TEST_F(SpinButtonTest, HoverShowsTheHotArrowAndMouseLeaveTakesItAway) {
    const Legend legend{{gdi::RGB(0, 128, 128), 't'}};
    auto teal = [&] { return Picture(Legend{{gdi::clBtnFace, '.'}, {gdi::RGB(0, 128, 128), 't'}}).find('t'); };
    EXPECT_EQ(teal(), std::string::npos);
    MoveTo(14, 14);
    EXPECT_EQ(button->PartState(sbDown), bpsHot);
    EXPECT_NE(teal(), std::string::npos) << "painted at once, without a paint message";
    SavePng("spin_button_down_hot", 8);
    button->MouseLeave();
    EXPECT_EQ(button->PartState(sbDown), bpsNormal);
    EXPECT_EQ(teal(), std::string::npos);
    // Leaving the button for somewhere else of the form does the same by itself.
    MoveTo(14, 14);
    EXPECT_NE(teal(), std::string::npos);
    input.moveTo(ScreenOf(form(), {150, 80}));
    app.pump();
    EXPECT_EQ(button->PartState(sbDown), bpsNormal);
    EXPECT_EQ(teal(), std::string::npos);
}

TEST_F(SpinButtonTest, WithoutTheDiagonalTheHalvesShowTheirOwnArrowsAndHotLook) {
    button->SetSkew(false);
    app.pump();
    ASSERT_TRUE(button->SimpleMode());
    const Legend legend{{gdi::clBtnFace, '.'}, {gdi::clBlack, '#'}, {gdi::RGB(0, 128, 128), 't'}};
    auto rows = [&](int From, int To) {
        std::string all = Picture(legend), part;
        for (int y = From, at = 0; y < To; ++y) {
            at = y * 18; // 17 pixels and a line feed
            part += all.substr(at, 18);
        }
        return part;
    };
    EXPECT_NE(rows(0, 8).find('#'), std::string::npos) << Picture(legend);
    EXPECT_NE(rows(9, 17).find('#'), std::string::npos) << Picture(legend);
    MoveTo(8, 13);
    EXPECT_EQ(button->PartState(sbDown), bpsHot);
    EXPECT_EQ(rows(0, 8).find('t'), std::string::npos) << Picture(legend);
    EXPECT_NE(rows(9, 17).find('t'), std::string::npos) << Picture(legend);
    SavePng("spin_button_halves_down_hot", 8);
}

// The colours of the diagonal pair's frames, arrows and diagonal lines.
const Legend kSpinButton_DiagonalLegend{{gdi::clBtnFace, '.'},
                                        {gdi::clBlack, '#'},
                                        {gdi::clWhite, 'w'},
                                        {gdi::clGray, 's'},
                                        {gdi::RGB(192, 192, 192), 'v'}};

// The pair split along the diagonal shows an arrow in each half, in the spin-edit look and in the scroll-bar look
// (whose frame takes the whole width): up at the top left, down at the bottom right.
TEST_F(SpinButtonTest, TheDiagonalPairShowsItsArrowsInEitherStyle) {
    for (TLMDExtSpinBtnStyle style : {seSpinEdit, seSpinScrollBar}) {
        SCOPED_TRACE(style == seSpinEdit ? "spin edit" : "scroll bar");
        button->SetStyle(style);
        button->Invalidate();
        app.pump();
        ASSERT_FALSE(button->SimpleMode());
        const std::string picture = Picture(kSpinButton_DiagonalLegend);
        SavePng(style == seSpinEdit ? "spin_button_diagonal_edit" : "spin_button_diagonal_scroll_bar", 8);
        // Row by row, the black pixels of each triangle (17 pixels and a line feed a row): an arrow of 1, 3 and 5
        // pixels pointing up in the upper-left one, pointing down in the lower-right one.
        std::vector<int> upper, lower;
        for (int y = 1; y < 16; ++y) {
            int u = 0, l = 0;
            for (int x = 1; x < 16; ++x)
                if (picture[static_cast<size_t>(y * 18 + x)] == '#') ++(x + y < 16 ? u : l);
            if (u) upper.push_back(u);
            if (l) lower.push_back(l);
        }
        EXPECT_EQ(upper, (std::vector<int>{1, 3, 5})) << picture;
        EXPECT_EQ(lower, (std::vector<int>{5, 3, 1})) << picture;
    }
}

// The upper-left triangle shows its cell at the cell's own size: its frame along the top and the left, its arrow and
// the silver diagonal from the top right to the bottom left corner, whole (the lower-right pixels belong to the down
// part and are blanked here).
TEST_F(SpinButtonTest, TheUpperTriangleShowsItsCellUnsqueezed) {
    std::string upper = Picture(kSpinButton_DiagonalLegend);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            if (x + y > 15) upper[static_cast<size_t>(y * 18 + x)] = ' ';
    SavePng("spin_button_diagonal_upper", 8);
    EXPECT_EQ(upper, "wwwwwwwwwwwwwwwv \n"
                     "w.............v  \n"
                     "w..#.........v   \n"
                     "w.###.......v    \n"
                     "w#####.....v     \n"
                     "w.........v      \n"
                     "w........v       \n"
                     "w.......v        \n"
                     "w......v         \n"
                     "w.....v          \n"
                     "w....v           \n"
                     "w...v            \n"
                     "w..v             \n"
                     "w.v              \n"
                     "wv               \n"
                     "v                \n"
                     "                 \n");
}

TEST_F(SpinButtonTest, PartsWithoutRegionsNeverClick) {
    button->SetBtns({sbLeft, sbRight});
    app.pump();
    EXPECT_EQ(button->Region(sbLeft), nullptr);
    Press(3, 8);
    Release();
    Press(14, 8);
    Release();
    EXPECT_EQ(log, "");
    // A single part takes the whole rectangle.
    button->SetBtns({sbRight});
    app.pump();
    Press(3, 8);
    Release();
    EXPECT_EQ(log, "r");
}

} // namespace
} // namespace bases_test
