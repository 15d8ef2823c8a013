// The library's page control and tab sheets: the active page index and each sheet's OnShow, the sheet's erase with
// and without a theme library, and a form of three sheets, each a scroll box holding panels, as a description that
// loads, shows and paints the picture it should.
#include "ControlBasesTestSupport.h"
#include "Statistics.form.h"

#include "controls/LMDApplication.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

// Three sheets as the program's windows lay them out: a scroll box with the standard bevel fills each sheet and
// holds the page's contents (tests/data/controls/Statistics.form).
constexpr std::string_view kStatistics = Statistics_form;

class PageControlTest : public BasesTest {
protected:
    TLMDPageControl* pages() { return Find<TLMDPageControl>("Pages"); }
    TLMDTabSheet* sheet(const char* name) { return Find<TLMDTabSheet>(name); }
};

TEST_F(PageControlTest, TheActivePageIndexSelectsAPageOrNoneAndEachSheetHearsWhenItShows) {
    Show(kStatistics);
    EXPECT_EQ(Log(), (Lines{"sheet-show Trend"})) << "the page active in the description shows with the form";
    struct Case {
        int set;
        int index;
        const char* showing;
        Lines log;
    };
    const Case cases[] = {
        {2, 2, "Sums", {"sheet-show Sums", "sheet-hide Trend"}},
        {2, 2, "Sums", {}},
        {3, -1, nullptr, {"sheet-hide Sums"}},
        {1, 1, "Base", {"sheet-show Base"}},
        {-1, -1, nullptr, {"sheet-hide Base"}},
        {0, 0, "Trend", {"sheet-show Trend"}},
    };
    for (const Case& c : cases) {
        Log().clear();
        pages()->SetActivePageIndex(c.set);
        EXPECT_EQ(pages()->ActivePageIndex(), c.index) << c.set;
        EXPECT_EQ(Log(), c.log) << c.set;
        for (const char* name : {"Trend", "Base", "Sums"})
            EXPECT_EQ(sheet(name)->Showing(), c.showing && std::string(name) == c.showing) << c.set << " " << name;
    }
}

TEST_F(PageControlTest, ASheetErasesInItsColourWithoutThemesAndThroughTheThemeOnlyWhenThemesAreOn) {
    Show(kStatistics);
    TLMDTabSheet* trend = sheet("Trend");
    // A sheet without contents shows what its erase leaves.
    Free(Find<TLMDScrollBox>("TrendBox"));
    trend->SetColor(gdi::clMaroon);
    app.pump();
    const Legend legend{{gdi::clMaroon, 'm'}};
    const gdi::TRect corner{0, 0, 3, 2};
    ASSERT_FALSE(LMDApplication->GetUseXPThemes()) << "no theme library here, whatever the application's switch says";
    ASSERT_TRUE(LMDApplication->UseXPThemes());
    EXPECT_EQ(Grid(trend, legend, &corner), "mmm\nmmm\n");

    {
        FakeThemes inactive(false);
        trend->SetColor(gdi::clNavy);
        app.pump();
        EXPECT_EQ(FakeThemes::ParentBackgroundCalls(), std::vector<wm::HWND>{}) << "a library without a theme";
        EXPECT_EQ(Grid(trend, Legend{{gdi::clNavy, 'n'}}, &corner), "nnn\nnnn\n");
    }
    FakeThemes themes;
    trend->SetColor(gdi::clOlive);
    app.pump();
    EXPECT_EQ(FakeThemes::ParentBackgroundCalls(), (std::vector<wm::HWND>{trend->Handle()}));
    EXPECT_EQ(Grid(trend, Legend{{gdi::clNavy, 'n'}}, &corner), "nnn\nnnn\n")
        << "the theme drew (here: nothing), the sheet did not erase";
}

TEST_F(PageControlTest, AFormOfThreeSheetsWithScrollBoxesAndPanelsShowsAsDescribed) {
    Show(kStatistics);
    gdi::testing::SaveTestPng(surface(), "lmd_page_control_trend");
    auto* box = Find<TLMDScrollBox>("TrendBox");
    // The standard bevel (a single lowered line) is the box's whole frame; the vertical scroll bar sits inside it.
    gdi::TRect window, client;
    wm::GetWindowRect(box->Handle(), &window);
    wm::GetClientRect(box->Handle(), &client);
    EXPECT_EQ(box->BorderStyle(), bsNone);
    EXPECT_EQ(window.Width() - client.Width(), 1 + 1 + gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
    EXPECT_EQ(window.Height() - client.Height(), 2) << "the far panel needs no horizontal bar";
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    const Legend frame{{gdi::clBtnShadow, 's'}, {gdi::clBtnHighlight, 'h'}, {gdi::clNavy, 'n'}};
    const gdi::TRect topLeft{0, 0, 3, 3};
    EXPECT_EQ(Grid(box, frame, &topLeft), "sss\nsnn\nsnn\n") << "the title's gradient starts in navy";

    // The panels: a Windows-look panel with its client edge, a custom bevel of two frames and a ring.
    // (Highlight and window colour are both white.)
    const Legend edge{{gdi::clBtnShadow, 's'}, {gdi::cl3DDkShadow, 'd'}, {gdi::clWhite, 'w'}, {gdi::clBtnFace, '.'}};
    EXPECT_EQ(Grid(Find<TTestBevelPanel>("Numbers"), edge, &topLeft), "sss\nsdd\nsdw\n");
    EXPECT_EQ(Grid(Find<TTestBevelPanel>("Summary"), edge, &topLeft), "www\nw..\nw..\n");
    const gdi::TRect ringCorner{4, 4, 7, 7};
    EXPECT_EQ(Grid(Find<TTestBevelPanel>("Summary"), edge, &ringCorner), "sss\ns..\ns..\n")
        << "raised, a ring of 3 in the face colour, lowered";

    pages()->SetActivePageIndex(1);
    app.pump();
    gdi::testing::SaveTestPng(surface(), "lmd_page_control_base");
    EXPECT_EQ(Log(), (Lines{"sheet-show Trend", "sheet-show Base", "sheet-hide Trend"}));
    EXPECT_FALSE(Find<TLMDScrollBox>("BaseBox")->VertScrollBar()->IsScrollBarVisible());

    pages()->SetActivePageIndex(2);
    app.pump();
    gdi::testing::SaveTestPng(surface(), "lmd_page_control_sums");
    auto* sums = Find<TLMDScrollBox>("SumsBox");
    EXPECT_TRUE(sums->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(sums->VertScrollBar()->IsScrollBarVisible());
}

} // namespace
} // namespace bases_test
