// The caret: its pixels when shown, after the blink time, while its window paints; nesting; the grey and bitmap
// carets; going with its window; where the backend's input method hears it stands.
#include "WmTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/InputRecord.h"

namespace wm_test {
namespace {

using gdi::clBlack;
using gdi::clWhite;

class CaretTest : public WmTest {
protected:
    CaretTest() {
        w = Make("w", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 12, 6});
        app.surface(w)->Fill(0xFFFFFF);
    }
    ~CaretTest() override { DestroyCaret(); }
    const gdi::Bitmap& Surface() { return *app.surface(w); }
    HWND w = nullptr;
};

const char* const kShown = "......\n"
                           "..XX..\n"
                           "..XX..\n"
                           "..XX..\n";
const char* const kHidden = "......\n"
                            "......\n"
                            "......\n"
                            "......\n";

TEST_F(CaretTest, ASolidCaretBlinksOnTheClockAndLeavesThePixelsAsTheyWere) {
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 3));
    SetCaretPos(2, 1);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kHidden)
        << "a new caret is hidden";
    ShowCaret(w);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kShown) << "at 0 ms";
    gdi::testing::SaveTestPng(Enlarged(Surface(), 8), "caret_shown");
    app.advance(GetCaretBlinkTime() - 1);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kShown);
    app.advance(1);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kHidden)
        << "after the blink time";
    gdi::testing::SaveTestPng(Enlarged(Surface(), 8), "caret_blinked");
    app.advance(GetCaretBlinkTime());
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kShown) << "and back";

    // While the window paints the caret is off and does not blink; afterwards it is on again.
    const bool hidden = detail::CaretPaintBegin(w);
    EXPECT_TRUE(hidden);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kHidden) << "during a paint";
    app.advance(3 * GetCaretBlinkTime());
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kHidden);
    detail::CaretPaintEnd(w, hidden);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kShown) << "after the paint";

    // Moving draws it at once at the new place.
    SetCaretPos(0, 0);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "XX....\n"
                  "XX....\n"
                  "XX....\n"
                  "......\n");
    DestroyCaret();
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kHidden) << "destroyed";
}

TEST_F(CaretTest, HideAndShowNest) {
    CreateCaret(w, nullptr, 2, 3);
    SetCaretPos(2, 1);
    ShowCaret(w);
    HideCaret(w);
    HideCaret(w);
    ShowCaret(w);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kHidden)
        << "hidden twice, shown once";
    ShowCaret(w);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kShown);
    ShowCaret(w); // one more show is not saved up
    HideCaret(w);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), kHidden);
    HWND other = Make("other", WS_POPUP, nullptr, {0, 0, 5, 5});
    EXPECT_FALSE(ShowCaret(other)) << "only the owner shows it";
}

TEST_F(CaretTest, GreyAndBitmapCaretsInvertTheirPattern) {
    CreateCaret(w, CARET_GREY, 4, 2);
    SetCaretPos(1, 1);
    ShowCaret(w);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 3), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "......\n"
                  ".X.X..\n"
                  "..X.X.\n");
    gdi::Bitmap picture(3, 2, 32);
    picture.SetPixel(0, 0, 0xFFFFFF);
    picture.SetPixel(2, 1, 0xFFFFFF);
    CreateCaret(w, &picture, 0, 0); // replaces the grey one, whose pixels go
    SetCaretPos(0, 0);
    ShowCaret(w);
    EXPECT_PIXELS(Surface(), gdi::Rect(0, 0, 6, 3), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "X.....\n"
                  "..X...\n"
                  "......\n");
    gdi::testing::SaveTestPng(Enlarged(Surface(), 8), "caret_bitmap");
}

TEST_F(CaretTest, TheCaretGoesWithItsWindow) {
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, w, {4, 2, 10, 6});
    CreateCaret(child, nullptr, 1, 2);
    ShowCaret(child);
    EXPECT_PIXELS(Surface(), gdi::Rect(4, 2, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}), "X.\nX.\n")
        << "in the child's place";
    DestroyWindow(child);
    TPoint p;
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(ShowCaret(nullptr));
    app.advance(2000); // no blink of a caret that is gone
}

// The backend's input method hears where the caret stands in its top-level window (window coordinates), and that it
// stands there no more when it is destroyed, goes with its window, or is made in another top-level window.
TEST_F(CaretTest, TheInputMethodHearsWhereTheCaretStandsInItsTopLevelWindow) {
    using Told = backend::NullBackend::InputMethodCaret;
    HWND framed = Make("framed", WS_POPUP | WS_VISIBLE | WS_BORDER, nullptr, {100, 50, 200, 120});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, framed, {10, 20, 90, 40});
    const size_t before = app.backend().InputMethodCarets().size();
    const auto told = [&] {
        const auto& all = app.backend().InputMethodCarets();
        return std::vector<Told>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    // The child's client area begins 11, 21 into the framed window (its border is one pixel).
    CreateCaret(child, nullptr, 1, 14);
    SetCaretPos(30, 2);
    DestroyCaret();
    EXPECT_EQ(told(), (std::vector<Told>{{framed, {11, 21, 12, 35}}, {framed, {41, 23, 42, 37}}, {framed, {}}}));

    const size_t made = told().size();
    CreateCaret(child, nullptr, 2, 10);
    CreateCaret(w, nullptr, 1, 3); // the next one, in another window: the framed window has none any more
    SetCaretPos(4, 1);
    DestroyWindow(w);
    std::vector<Told> later = told();
    later.erase(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(made));
    EXPECT_EQ(later, (std::vector<Told>{
                         {framed, {11, 21, 13, 31}}, {framed, {}}, {w, {0, 0, 1, 3}}, {w, {4, 1, 5, 4}}, {w, {}}}));
    w = nullptr;
}

} // namespace
} // namespace wm_test
