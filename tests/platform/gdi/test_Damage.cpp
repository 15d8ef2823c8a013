// The damage record: how it merges what it is told, and that every drawing call through a DC into a surface that
// keeps one records the pixels it changed (and nothing outside what the DC may draw).
#include "platform/gdi/Damage.h"
#include "platform/gdi/Draw.h"
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

// Checks a record of changed rectangles, first fed by hand and then by real drawing calls. A
// bitmap keeps a record once TrackDamage has been called, so that call has to come before the
// drawing. Rects may cover more than was written, so the tests turn them into a region and ask
// whether given pixels lie inside it. Take hands the rectangles over and empties the record, which
// lets one surface serve several checks in a row.
gdi::Region Covered(const DamageRecord& d) {
    return Region::FromRects(d.Rects());
}

TEST(DamageRecord, NeighbouringWritesGrowOneRectangleAndDistantOnesStaySeparate) {
    DamageRecord d;
    EXPECT_TRUE(d.IsEmpty());
    // AddSpan takes the row first, then left and an exclusive right. The narrower third span joins
    // the rectangle without widening it, so (2,2) is covered though not written.
    d.AddSpan(0, 2, 5);
    d.AddSpan(1, 2, 5);
    d.AddSpan(2, 3, 4);
    // Left equals right, so nothing is added; otherwise the rectangle would reach row 4.
    d.AddSpan(3, 4, 4); // empty
    EXPECT_EQ(d.Rects(), (std::vector<TRect>{{2, 0, 5, 3}}));
    d.AddSpan(10, 20, 22);
    d.Add({0, 20, 3, 22});
    EXPECT_EQ(d.Rects().size(), 3u);
    EXPECT_EQ(d.Box(), (TRect{0, 0, 22, 22}));
    // A write next to an older rectangle joins it, not a new one.
    d.AddSpan(11, 20, 22);
    // The span joins the row 10 rectangle even though the one at {0, 20, 3, 22} was added later.
    EXPECT_EQ(d.Rects().size(), 3u);
    EXPECT_TRUE(Covered(d).Contains(21, 11));

    std::vector<TRect> taken = d.Take();
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_TRUE(d.Rects().empty());
}

TEST(DamageRecord, ScatteredWritesFoldIntoTheirBoundingBoxAndOverlapsComeOutDisjoint) {
    DamageRecord d;
    // Gaps of two rows and four columns keep the one-pixel spans from touching, so the count
    // passes the limit and forces folding.
    for (int i = 0; i < static_cast<int>(DamageRecord::kMaxRects) + 10; ++i) d.AddSpan(3 * i, 5 * i, 5 * i + 1);
    const TRect box{0, 0, 5 * (static_cast<int>(DamageRecord::kMaxRects) + 9) + 1,
                    3 * (static_cast<int>(DamageRecord::kMaxRects) + 9) + 1};
    EXPECT_LE(d.Rects().size(), DamageRecord::kMaxRects);
    EXPECT_EQ(d.Box(), box);
    // Folding may add unwritten pixels but must not lose a written one.
    for (int i = 0; i < static_cast<int>(DamageRecord::kMaxRects) + 10; ++i)
        EXPECT_TRUE(Covered(d).Contains(5 * i, 3 * i)) << i;

    DamageRecord o;
    o.Add({0, 0, 10, 10});
    o.Add({20, 0, 30, 10});
    o.Add({5, 5, 25, 8}); // touches both
    const auto rects = o.Rects();
    // Summed areas count an overlap twice, the pixel scan counts it once. The three inputs sum to
    // 260 but cover 230 pixels, so handing them out unchanged would fail.
    int area = 0, pixels = 0;
    for (const TRect& r : rects) area += r.Width() * r.Height();
    const Region covered = Covered(o);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) pixels += covered.Contains(x, y);
    EXPECT_EQ(area, pixels) << "the rectangles handed out do not overlap";
    for (const TRect& written : {TRect{0, 0, 10, 10}, TRect{20, 0, 30, 10}, TRect{5, 5, 25, 8}})
        for (int y = written.Top; y < written.Bottom; ++y)
            for (int x = written.Left; x < written.Right; ++x) ASSERT_TRUE(covered.Contains(x, y)) << x << "," << y;
}

TEST(DamageRecord, OnlyTrackedBitmapsKeepOneAndCopiesStartWithout) {
    Bitmap b(4, 4, 32);
    EXPECT_EQ(b.Damage(), nullptr);
    b.TrackDamage();
    ASSERT_NE(b.Damage(), nullptr);
    b.Damage()->Add({0, 0, 1, 1});
    Bitmap copy(b);
    // The drawing test below depends on this: its snapshot is a plain copy that must not record
    // anything.
    EXPECT_EQ(copy.Damage(), nullptr);
    EXPECT_EQ(b.Resized(8, 8)->Damage(), nullptr);
}

// Every changed pixel lies in the record, and the record stays within what the call may touch.
TEST(Damage, EveryDrawingCallRecordsThePixelsItChanged) {
    Bitmap picture(6, 6, 24);
    picture.Fill(RGB(255, 0, 0));
    struct Case {
        const char* name;
        TRect bounds; // what the call may touch
        std::function<void(HDC)> draw;
    } cases[] = {
        {"FillRect",
         {3, 4, 12, 9},
         [](HDC dc) {
             FillRect(dc, {3, 4, 12, 9}, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }},
        {"Rectangle", {2, 2, 20, 15}, [](HDC dc) { Rectangle(dc, 2, 2, 20, 15); }},
        {"Ellipse", {5, 5, 25, 20}, [](HDC dc) { Ellipse(dc, 5, 5, 25, 20); }},
        {"LineTo",
         {1, 1, 31, 21},
         [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 30, 20);
         }},
        {"SetPixel", {7, 8, 8, 9}, [](HDC dc) { SetPixel(dc, 7, 8, RGB(1, 2, 3)); }},
        {"PatBlt", {4, 4, 14, 10}, [](HDC dc) { PatBlt(dc, 4, 4, 10, 6, DSTINVERT); }},
        {"InvertRect",
         {0, 0, 40, 30},
         [](HDC dc) {
             InvertRect(dc, {0, 0, 40, 30});
         }},
        {"DrawFocusRect",
         {2, 3, 22, 13},
         [](HDC dc) {
             DrawFocusRect(dc, {2, 3, 22, 13});
         }},
        {"DrawEdge",
         {1, 1, 11, 11},
         [](HDC dc) {
             TRect r{1, 1, 11, 11};
             DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
         }},
        {"TextOut",
         {10, 10, 40, 30},
         [](HDC dc) {
             // The bounds for text run to the surface's right and bottom edges, leaving room for
             // whatever extent the font gives.
             LOGFONT lf;
             lf.lfFaceName = kTestFontName;
             Selected font(dc, CreateFontIndirect(lf));
             TextOut(dc, 10, 10, "Ab");
         }},
        {"BitBlt",
         {20, 20, 26, 26},
         [&picture](HDC dc) {
             // The source DC must stay alive until the blit returns, so it is held in a local.
             auto src = DC::ForWindow(&picture, {0, 0}, std::nullopt);
             BitBlt(dc, 20, 20, 6, 6, src.get(), 0, 0, SRCCOPY);
         }},
        {"StretchBlt",
         {0, 20, 12, 26},
         [&picture](HDC dc) {
             auto src = DC::ForWindow(&picture, {0, 0}, std::nullopt);
             StretchBlt(dc, 0, 20, 12, 6, src.get(), 0, 0, 6, 6, SRCCOPY);
         }},
    };
    for (const auto& c : cases) {
        Surface s(40, 30, 32);
        s.bmp().TrackDamage();
        // The snapshot has to be taken before drawing, since changes are found by comparing
        // against it.
        const Bitmap before(s.bmp());
        c.draw(s);
        const Region covered = Covered(*s.bmp().Damage());
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Covered but unchanged pixels are allowed, as a call may paint a pixel in the
                // colour it already had.
                if (before.GetPixel(x, y) == s.bmp().GetPixel(x, y)) continue;
                ++changed;
                EXPECT_TRUE(covered.Contains(x, y)) << c.name << " changed " << x << "," << y << " unrecorded";
            }
        // Without this, a call that drew nothing would pass.
        EXPECT_GT(changed, 0) << c.name;
        TRect inside;
        // The intersection equals the box exactly when the box lies within the bounds.
        IntersectRect(inside, covered.Box(), c.bounds);
        EXPECT_EQ(inside, covered.Box()) << c.name << " recorded beyond what it drew";
    }
}

// A window DC records in surface coordinates, and only what its visible region and clip region let through.
TEST(Damage, AWindowDcRecordsOnlyWhatItMayDraw) {
    Bitmap surface(50, 40, 32);
    surface.TrackDamage();
    auto dc = DC::ForWindow(&surface, {10, 5}, Region(TRect{0, 0, 20, 10}));
    FillRect(dc.get(), {-5, -5, 100, 100}, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The visible part, 20 x 10 at the origin, shifts by (10,5) to {10, 5, 30, 15}. Take also
    // clears the record, so the next check sees the Rectangle call alone.
    EXPECT_EQ(surface.Damage()->Take(), (std::vector<TRect>{{10, 5, 30, 15}}));
    IntersectClipRect(dc.get(), 0, 0, 4, 4);
    Rectangle(dc.get(), 0, 0, 40, 40);
    EXPECT_EQ(surface.Damage()->Take(), (std::vector<TRect>{{10, 5, 14, 9}}));
    // Drawing that the clip cuts away entirely records nothing.
    FillRect(dc.get(), {10, 10, 20, 20}, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The fill starts at (10,10), outside the 4 x 4 clip set above.
    EXPECT_TRUE(surface.Damage()->IsEmpty());
}

} // namespace
} // namespace gdi
