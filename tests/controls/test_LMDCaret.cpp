// The caret settings object: the caret each style builds, the blink time while the caret shows and after it goes
// (also when carets hand over between controls), the allowed flag, changes taking effect only at the next build,
// Assign, the pair of positions and the picture taken from an image list.
#include "ControlBasesTestSupport.h"

#include "controls/LMDCaret.h"
#include "platform/wm/Caret.h"

namespace bases_test {
namespace {

// The tests run TLMDCaret against the window layer's single caret and single blink time, which all
// controls share. The description gives two panels on one form, so that two carets can compete for
// that state. The fixture shows the form and sets a blink time of 530, which stands for the
// program's own. A caret's shape is measured by comparing pictures of the surface with and without
// it, while the blink time and GetCaretPos tell who holds the layer's caret and whether there is
// one.
constexpr const char* kTwoPanels = R"(object F: TBasesForm
  Left = 50
  Top = 50
  Width = 200
  Height = 120
  object A: TTestBevelPanel
    Left = 10
    Top = 10
    Width = 60
    Height = 40
  end
  object B: TTestBevelPanel
    Left = 100
    Top = 10
    Width = 60
    Height = 40
  end
end
)";

// The bounding box of the pixels that differ between two pictures of one size; empty when none do.
gdi::TRect Caret_Changed(const gdi::Bitmap& before, const gdi::Bitmap& after) {
    gdi::TRect box{0, 0, 0, 0};
    bool any = false;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            if (before.GetPixel(x, y) == after.GetPixel(x, y)) continue;
            // The first differing pixel starts the box, since growing the initial zeros would pull
            // Left and Top to 0. Pixels (3, 4) and (5, 7) give {3, 4, 6, 8}, which is 3 wide and 4
            // high, as Right and Bottom lie one past the last pixel.
            if (!any) box = {x, y, x + 1, y + 1};
            box = {std::min<int>(box.Left, x), std::min<int>(box.Top, y), std::max<int>(box.Right, x + 1),
                   std::max<int>(box.Bottom, y + 1)};
            any = true;
        }
    return box;
}

class CaretTest : public BasesTest {
protected:
    CaretTest() {
        // This comes before any caret is made, because a TLMDCaret reads the program's blink time
        // in its constructor.
        wm::SetCaretBlinkTime(530);
        Show(kTwoPanels);
        a = Find<TTestBevelPanel>("A");
        b = Find<TTestBevelPanel>("B");
    }
    // The caret and the blink time belong to the layer and outlive the form, so both are put back
    // for the next test.
    ~CaretTest() override {
        wm::DestroyCaret();
        wm::SetCaretBlinkTime(530);
    }
    // The caret's box in A's client area after showing it at (3, 4).
    gdi::TRect ShownBox(TLMDCaret& caret) {
        // The caret must not be showing yet, or the first picture would contain it and the
        // difference would be wrong. One that is built but not enabled is fine.
        const gdi::Bitmap before = surface();
        caret.Enable();
        wm::SetCaretPos(3, 4);
        const gdi::Bitmap after = surface();
        return Caret_Changed(before, after);
    }
    TTestBevelPanel* a = nullptr;
    TTestBevelPanel* b = nullptr;
};

TEST_F(CaretTest, EachStyleBuildsItsShapeAtTheNextBuild) {
    // Carets are drawn by XOR, as in Win32, so white changes every pixel it covers and the whole 2
    // by 3 shows up in the difference.
    vcl::TBitmap white(2, 3, vcl::pf24bit);
    white.Canvas()->Brush()->SetColor(gdi::clWhite);
    white.Canvas()->FillRect({0, 0, 2, 3});
    struct Case {
        const char* name;
        TLMDCaretStyles style;
        TLMDCaretBitmap mode;
        int width, height; // of the caret's box
    };
    const Case cases[] = {
        {"line of the font height", csDefault, cbBmpSize, 1, 7},
        {"block", csBlock, cbBmpSize, 3, 4},
        {"underline", csUnder, cbBmpSize, 3, 1},
        {"overline", csOver, cbBmpSize, 3, 1},
        {"block under the text", csUnderBlock, cbBmpSize, 3, 4},
        {"picture at its own size", csBitmap, cbBmpSize, 2, 3},
        {"picture tiled over the size", csBitmap, cbTile, 3, 4},
        {"picture stretched over the size", csBitmap, cbStretch, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDCaret caret(a);
        caret.SetStyle(c.style);
        caret.SetCaretBmpMode(c.mode);
        // Index 0 is the width, 1 the height and 4 the font height.
        caret.SetWord(0, 3);
        caret.SetWord(1, 4);
        caret.SetWord(4, 7);
        // The picture is set for every style, which also shows that the styles other than csBitmap
        // ignore it.
        caret.SetBitmap(&white);
        const gdi::TRect box = ShownBox(caret);
        EXPECT_EQ(box.Right - box.Left, c.width);
        EXPECT_EQ(box.Bottom - box.Top, c.height);
        caret.Disable();
        caret.DestroyCaret();
    }
}

TEST_F(CaretTest, AChangeWhileShownWaitsForTheNextFocus) {
    TLMDCaret caret(a);
    caret.SetStyle(csBlock);
    caret.SetWord(0, 2);
    caret.SetWord(1, 2);
    gdi::TRect box = ShownBox(caret);
    EXPECT_EQ(box.Right - box.Left, 2);
    // The new width is stored at once, but the caret on the screen keeps the 2 it was built with.
    caret.SetWord(0, 5);
    caret.Disable();
    caret.Enable();
    wm::SetCaretPos(3, 4);
    // Enable has already shown the caret here, so it is hidden for the first picture and shown
    // again for the second. ShownBox would have found no difference.
    wm::HideCaret(a->Handle());
    const gdi::Bitmap before = surface();
    wm::ShowCaret(a->Handle());
    box = Caret_Changed(before, surface());
    EXPECT_EQ(box.Right - box.Left, 2) << "the caret is not rebuilt by a setter or by Enable";
    caret.Disable();
    // Disable keeps the built caret; giving it up and building again is what brings in the width
    // of 5.
    caret.DestroyCaret();
    caret.BuildCaret();
    box = ShownBox(caret);
    EXPECT_EQ(box.Right - box.Left, 5);
}

TEST_F(CaretTest, TheBlinkTimeIsTheCaretsWhileItShowsAndTheProgramsAfter) {
    TLMDCaret caret(a);
    EXPECT_EQ(caret.BlinkRate(), 530) << "read at construction";
    caret.SetBlinkRate(100);
    // Without an earlier BuildCaret, Enable builds the caret itself.
    caret.Enable();
    EXPECT_TRUE(caret.Shown());
    EXPECT_TRUE(caret.Built());
    EXPECT_EQ(wm::GetCaretBlinkTime(), 100u);
    caret.Disable();
    EXPECT_FALSE(caret.Shown());
    EXPECT_EQ(wm::GetCaretBlinkTime(), 530u);
    caret.Enable();
    EXPECT_EQ(wm::GetCaretBlinkTime(), 100u);
    caret.DestroyCaret();
    EXPECT_EQ(wm::GetCaretBlinkTime(), 530u);
    wm::TPoint p;
    EXPECT_FALSE(wm::GetCaretPos(&p)) << "the layer's caret is gone";
    // Building alone brings the caret's rate back, without a call to Enable.
    caret.BuildCaret();
    EXPECT_EQ(wm::GetCaretBlinkTime(), 100u);
    {
        // The layer's blink time is 100 at this moment, so the constructor must get 530 from what
        // the shown caret saved, not from the layer.
        TLMDCaret other(b);
        EXPECT_EQ(other.BlinkRate(), 530) << "the program's blink time, not the shown caret's";
    }
    EXPECT_EQ(wm::GetCaretBlinkTime(), 100u) << "a caret that never showed leaves the blink time alone";
}

TEST_F(CaretTest, CaretsHandingOverPutTheProgramsBlinkTimeBack) {
    TLMDCaret first(a), second(b);
    first.SetBlinkRate(100);
    second.SetBlinkRate(200);
    first.BuildCaret();
    first.Enable();
    EXPECT_EQ(first.OldBlinkRate(), 530);
    // The second control takes the focus before the first one lets the caret go.
    second.BuildCaret();
    second.Enable();
    EXPECT_EQ(wm::GetCaretBlinkTime(), 200u);
    // Had the second caret saved the 100 it found, the last DestroyCaret would leave the program
    // blinking at 100.
    EXPECT_EQ(second.OldBlinkRate(), 530) << "not the first caret's rate";
    // The first caret no longer holds the layer's caret, so its late DestroyCaret must touch
    // neither the second one's caret nor its rate of 200.
    first.DestroyCaret();
    wm::TPoint p;
    EXPECT_TRUE(wm::GetCaretPos(&p)) << "the first control does not destroy the second one's caret";
    EXPECT_EQ(wm::GetCaretBlinkTime(), 200u);
    second.DestroyCaret();
    EXPECT_EQ(wm::GetCaretBlinkTime(), 530u);
    EXPECT_FALSE(wm::GetCaretPos(&p));
}

TEST_F(CaretTest, AFreedCaretPutsTheBlinkTimeBackAndTakesItsCaretAlong) {
    {
        // The caret leaves its scope while still shown, so its destructor has to do the work of
        // DestroyCaret.
        TLMDCaret caret(a);
        caret.SetBlinkRate(100);
        caret.Enable();
        EXPECT_EQ(wm::GetCaretBlinkTime(), 100u);
    }
    EXPECT_EQ(wm::GetCaretBlinkTime(), 530u);
    wm::TPoint p;
    EXPECT_FALSE(wm::GetCaretPos(&p));
}

TEST_F(CaretTest, ACaretThatIsNotAllowedOrAtDesignTimeNeverShows) {
    TLMDCaret caret(a);
    caret.SetBlinkRate(100);
    // The flag is checked when Enable is called, which then neither builds a caret nor changes the
    // blink time.
    caret.SetAllowed(false);
    caret.Enable();
    EXPECT_FALSE(caret.Shown());
    EXPECT_FALSE(caret.Built());
    EXPECT_EQ(wm::GetCaretBlinkTime(), 530u);
    wm::TPoint p;
    EXPECT_FALSE(wm::GetCaretPos(&p));

    TLMDCaret designed(b);
    b->SetDesigning(true);
    designed.Enable();
    EXPECT_FALSE(designed.Shown());
    EXPECT_FALSE(wm::GetCaretPos(&p));
    b->SetDesigning(false);
}

TEST_F(CaretTest, WithoutAWindowTheCaretIsLeftAlone) {
    // The panel gets an owner but no parent and so has no window. Neither call may create one as a
    // side effect, which the last check confirms.
    auto* loose = new TTestBevelPanel(form());
    TLMDCaret caret(loose);
    caret.DestroyCaret();
    caret.BuildCaret();
    wm::TPoint p;
    EXPECT_FALSE(wm::GetCaretPos(&p));
    EXPECT_FALSE(loose->HandleAllocated());
}

TEST_F(CaretTest, AssignCopiesRateSizeAndStyleOnly) {
    TLMDCaret source(a), target(b);
    vcl::TBitmap picture(2, 2, vcl::pf24bit);
    source.SetBlinkRate(250);
    source.SetWord(0, 4);
    source.SetWord(1, 6);
    source.SetStyle(csUnderBlock);
    source.SetCaretBmpMode(cbStretch);
    source.SetBitmap(&picture);
    target.Assign(&source);
    EXPECT_EQ(target.BlinkRate(), 250);
    EXPECT_EQ(target.Width(), 4);
    EXPECT_EQ(target.Height(), 6);
    EXPECT_EQ(target.Style(), csUnderBlock);
    // The bitmap mode and the picture were set in the source, yet the target keeps its own.
    EXPECT_EQ(target.CaretBmpMode(), cbBmpSize);
    EXPECT_TRUE(target.Bitmap()->Empty());
    target.Assign(&target);
    EXPECT_EQ(target.BlinkRate(), 250);
}

TEST_F(CaretTest, ThePairOfPositionsHoldsTwoIntegers) {
    TLMDCaret caret(a);
    caret.SetPos(0, -7);
    // 70000 does not fit 16 bits, where it would come back as 4464, so the positions must be kept
    // as full integers.
    caret.SetPos(1, 70000);
    // Indexes other than 0 and 1 are ignored when written and give 0 when read.
    caret.SetPos(2, 5);
    EXPECT_EQ(caret.GetPos(0), -7);
    EXPECT_EQ(caret.GetPos(1), 70000);
    EXPECT_EQ(caret.GetPos(2), 0);
    EXPECT_EQ(caret.GetPos(-1), 0);
}

TEST_F(CaretTest, ThePictureComesFromTheLinkedImageListUntilItIsFreed) {
    TLMDCaret caret(a);
    TLMDImageList* list = MakeCheckerList(form());
    caret.SetImageList(list);
    // The handler is called by hand to fetch the picture again, since the test relies on no notice
    // from the list.
    caret.GetIMLChange(nullptr);
    ASSERT_EQ(caret.Bitmap()->Width(), 2);
    EXPECT_EQ(caret.Bitmap()->Handle()->GetPixel(1, 1), gdi::ColorToRGB(gdi::clYellow));
    // Index 2 is the number of the picture in the list. A number without a picture must empty the
    // bitmap, not leave the old one standing.
    caret.SetWord(2, 5); // no such picture
    caret.GetIMLChange(nullptr);
    EXPECT_TRUE(caret.Bitmap()->Empty());
    // The caret does not own the list, so it must drop its pointer when the list goes.
    Free(list);
    EXPECT_EQ(caret.ImageList(), nullptr);
}

} // namespace
} // namespace bases_test
