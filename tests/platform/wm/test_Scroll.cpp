// Scrolling windows: the pixels move, exactly the uncovered band waits for painting, children move along (or stay),
// and what waited for painting moves with its pixels.
#include "PaintTestSupport.h"

namespace wm_test {
namespace {

using gdi::Region;

const gdi::testing::Legend kItems{{RGB(0, 0, 0), '0'},       {RGB(10, 0, 0), '1'},    {RGB(20, 0, 0), '2'},
                                  {RGB(30, 0, 0), '3'},      {RGB(40, 0, 0), '4'},    {RGB(50, 0, 0), '5'},
                                  {RGB(60, 0, 0), '6'},      {RGB(70, 0, 0), '7'},    {RGB(80, 0, 0), '8'},
                                  {RGB(255, 255, 255), '.'}, {gdi::TColor(kRed), 'A'}};

// A list that shows item (top + y) in row y (item n in the colour RGB(10n, 0, 0)) and, when Columns, item
// (left + x) in column x instead; the first item shown moves as a scroll bar would move it.
class ListTest : public PaintTest {
protected:
    HWND MakeList(TRect rect, bool columns = false) {
        return MakeHandled(
            "list",
            [this, columns](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(h, &ps);
                const TRect c = ClientRect(h);
                for (int i = 0; i < (columns ? c.Width() : c.Height()); ++i) {
                    gdi::HBRUSH brush = gdi::CreateSolidBrush(RGB(10 * (first + i), 0, 0));
                    gdi::FillRect(dc, columns ? TRect{i, 0, i + 1, c.Height()} : TRect{0, i, c.Width(), i + 1}, brush);
                    gdi::DeleteObject(brush);
                }
                paints.push_back(ps.rcPaint);
                EndPaint(h, &ps);
                return 0;
            },
            WS_POPUP | WS_VISIBLE, nullptr, rect);
    }
    int first = 3;
    std::vector<TRect> paints;
};

TEST_F(ListTest, ScrollWindowByThreePixelsMovesThePixelsAndInvalidatesExactlyTheBand) {
    HWND list = MakeList({0, 0, 4, 6});
    app.pump();
    EXPECT_PIXELS(Surface(list), gdi::Rect(0, 0, 4, 6), (kItems),
                  "3333\n"
                  "4444\n"
                  "5555\n"
                  "6666\n"
                  "7777\n"
                  "8888\n");
    paints.clear();
    spy.clear();

    // Three items up: the content moves down by three pixels.
    first = 0;
    ASSERT_TRUE(ScrollWindow(list, 0, 3, nullptr, nullptr));
    EXPECT_PIXELS(Surface(list), gdi::Rect(0, 0, 4, 6), (kItems),
                  "3333\n"
                  "4444\n"
                  "5555\n"
                  "3333\n"
                  "4444\n"
                  "5555\n");
    Region update;
    EXPECT_EQ(GetUpdateRgn(list, &update, false), gdi::SIMPLEREGION);
    EXPECT_EQ(update, Region(TRect{0, 0, 4, 3}));
    app.pump();
    EXPECT_EQ(paints, (std::vector<TRect>{{0, 0, 4, 3}}));
    EXPECT_EQ(spy.lines({WM_ERASEBKGND}).size(), 1u) << "ScrollWindow asks for erasing";
    EXPECT_PIXELS(Surface(list), gdi::Rect(0, 0, 4, 6), (kItems),
                  "0000\n"
                  "1111\n"
                  "2222\n"
                  "3333\n"
                  "4444\n"
                  "5555\n");

    // Down again by two: the band at the bottom.
    paints.clear();
    first = 2;
    ScrollWindow(list, 0, -2, nullptr, nullptr);
    app.pump();
    EXPECT_EQ(paints, (std::vector<TRect>{{0, 4, 4, 6}}));
    EXPECT_PIXELS(Surface(list), gdi::Rect(0, 0, 4, 6), (kItems),
                  "2222\n"
                  "3333\n"
                  "4444\n"
                  "5555\n"
                  "6666\n"
                  "7777\n");
}

TEST_F(ListTest, SidewaysScrollingInvalidatesTheColumnsUncovered) {
    first = 0;
    HWND list = MakeList({0, 0, 6, 2}, true);
    app.pump();
    paints.clear();
    first = 3;
    Region update;
    TRect box;
    EXPECT_EQ(ScrollWindowEx(list, -3, 0, nullptr, nullptr, &update, &box, SW_INVALIDATE), gdi::SIMPLEREGION);
    EXPECT_EQ(update, Region(TRect{3, 0, 6, 2}));
    EXPECT_EQ(box, (TRect{3, 0, 6, 2}));
    app.pump();
    EXPECT_EQ(paints, (std::vector<TRect>{{3, 0, 6, 2}}));
    EXPECT_PIXELS(Surface(list), gdi::Rect(0, 0, 6, 2), (kItems),
                  "345678\n"
                  "345678\n");
}

// With SW_SCROLLCHILDREN the children move with the pixels (and hear of it), a part of the update region inside the
// scrolled area moves too, and a child that scrolls in from outside the client area is painted where it shows.
TEST_F(PaintTest, ScrollWindowExMovesChildrenAndCarriesTheUpdateRegion) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 20, 10});
    HWND child = MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, parent, {2, 1, 6, 4});
    HWND below = MakePainted("below", kBlue, WS_CHILD | WS_VISIBLE, parent, {2, 12, 10, 18});
    Settle();
    TRect waiting{10, 1, 12, 2};
    InvalidateRect(parent, &waiting, false);
    spy.clear();

    Region update;
    TRect box;
    EXPECT_EQ(ScrollWindowEx(parent, 0, -6, nullptr, nullptr, &update, &box, SW_SCROLLCHILDREN | SW_INVALIDATE),
              gdi::SIMPLEREGION);
    EXPECT_EQ(update, Region(TRect{0, 4, 20, 10}));
    EXPECT_EQ(WindowRect(child), (TRect{2, -5, 6, -2}));
    EXPECT_EQ(WindowRect(below), (TRect{2, 6, 10, 12}));
    EXPECT_TRUE(spy.inOrder({"  child WM_MOVE sent", "  below WM_MOVE sent"}));
    Region parentUpdate;
    GetUpdateRgn(parent, &parentUpdate, false);
    EXPECT_EQ(parentUpdate, update) << "the part that waited was scrolled out";
    EXPECT_EQ(UpdateRect(below), (TRect{0, 0, 8, 4})) << "what scrolled in waits for painting";
    app.pump();
    EXPECT_EQ(painted, (Lines{"parent", "below"}));
    EXPECT_EQ(Surface(parent).GetPixel(2, 9), kBlue);

    // A waiting part inside the scrolled area moves along; a scroll rectangle keeps the children where they are.
    Settle();
    InvalidateRect(parent, &waiting, false);
    TRect area{0, 0, 20, 5};
    ScrollWindow(parent, 0, 2, &area, nullptr);
    GetUpdateRgn(parent, &parentUpdate, false);
    Region expected;
    expected.Combine(Region(TRect{0, 0, 20, 2}), Region(TRect{10, 3, 12, 4}), gdi::RGN_OR);
    EXPECT_EQ(parentUpdate, expected);
    EXPECT_EQ(WindowRect(below), (TRect{2, 6, 10, 12}));

    EXPECT_EQ(ScrollWindowEx(reinterpret_cast<HWND>(12345), 0, 1, nullptr, nullptr, nullptr, nullptr, 0),
              gdi::RGN_ERROR);
    EXPECT_FALSE(ScrollWindow(reinterpret_cast<HWND>(12345), 0, 1, nullptr, nullptr));
}

// Without SW_SCROLLCHILDREN a child of a parent that does not clip it stays put, and is painted again where the
// parent's moved pixels landed on it.
TEST_F(PaintTest, ChildrenThatStayArePaintedAgainWhereMovedPixelsLanded) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 20, 10});
    HWND child = MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, parent, {2, 4, 6, 8});
    HWND clear = MakePainted("clear", kBlue, WS_CHILD | WS_VISIBLE, parent, {12, 0, 16, 2});
    Settle();
    TRect area{0, 0, 10, 10};
    ScrollWindowEx(parent, 0, 3, &area, nullptr, nullptr, nullptr, SW_INVALIDATE);
    EXPECT_EQ(WindowRect(child), (TRect{2, 4, 6, 8}));
    EXPECT_TRUE(GetUpdateRect(child, nullptr, false));
    EXPECT_FALSE(GetUpdateRect(clear, nullptr, false));
    app.pump();
    EXPECT_EQ(Surface(parent).GetPixel(3, 5), kRed);
    EXPECT_EQ(Surface(parent).GetPixel(3, 8), kParent);
}

} // namespace
} // namespace wm_test
