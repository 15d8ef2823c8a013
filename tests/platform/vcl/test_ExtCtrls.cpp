// Panels, splitters and images: a panel's room inside its bevels, a splitter dragged with the mouse (limits, snapping,
// refusals, either side), and an image's placement, size and opacity.
#include "StdCtrlsTestSupport.h"

#include "platform/vcl/ExtCtrls.h"
#include "tests/support/TestSupport.h"

namespace ctltest {
namespace {

class ExtCtrlsTest : public StdCtrlsTest {
protected:
    // The descriptions below create these controls by class name, so the classes are registered
    // before a test loads one.
    ExtCtrlsTest() { RegisterClasses<TPanel, TSplitter, TImage, TBevel>(); }
};

// The description turns on only the inner bevel, yet two are counted, so the outer one is there by
// default. The inset is 2 + 2 + 3 = 7, which leaves 100 - 7 = 93 and 60 - 7 = 53 as the far edges.
TEST_F(ExtCtrlsTest, APanelsChildrenShareTheRoomInsideItsBevelsAndBorder) {
    Show(R"(object Root: TTestRoot
  Width = 200
  Height = 100
  object Outer: TPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 60
    BevelInner = bvLowered
    BevelWidth = 2
    BorderWidth = 3
    object Inner: TPanel
      Align = alClient
    end
  end
end
)");
    // Two bevels of 2 and a border of 3 on every side.
    EXPECT_EQ(Find<TPanel>("Inner")->BoundsRect(), gdi::Rect(7, 7, 93, 53));
}

// A stored description with sizes near the integer limits: the panel holds its bevels and border to what it can
// lay out, the fonts to the tallest the drawing layer makes, and painting all of it ends at once.
TEST_F(ExtCtrlsTest, AbsurdBevelBorderAndFontSizesAreHeldAndPaintAtOnce) {
    // Declared first so that it covers loading, layout and painting until the test ends.
    testing_support::HangGuard guard(30);
    Show(R"(object Root: TTestRoot
  Width = 300
  Height = 200
  object Wide: TPanel
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    BevelInner = bvLowered
    BevelWidth = 2147483647
    BorderWidth = 2147483647
    Caption = 'Absurd'
    Font.Height = -2147483648
    object Inner: TPanel
      Align = alClient
      Caption = 'Inside'
      Font.Height = 2147483647
    end
  end
  object Big: TPanel
    Left = 0
    Top = 120
    Width = 300
    Height = 80
    BevelWidth = -2147483648
    BorderWidth = -2147483648
    Caption = 'Turned'
    Font.Height = -2147483647
    Font.Orientation = 450
  end
end
)");
    auto* wide = Find<TPanel>("Wide");
    // Sizes are held at both ends. The largest integer becomes 32767, while the most negative one
    // becomes 1 for a bevel and 0 for a border.
    EXPECT_EQ(wide->BevelWidth(), 32767);
    EXPECT_EQ(wide->BorderWidth(), 32767);
    // The limit applies to the magnitude and keeps the sign. The stored -2147483648 is an edge
    // case of its own, since its positive counterpart does not fit in a 32-bit int.
    EXPECT_EQ(wide->Font()->Height(), -2048);
    EXPECT_EQ(Find<TPanel>("Inner")->Font()->Height(), 2048);
    EXPECT_EQ(Find<TPanel>("Big")->BevelWidth(), 1);
    EXPECT_EQ(Find<TPanel>("Big")->BorderWidth(), 0);
    // A positive size is kept as a negative height, so the largest size ends at -2048 and not at
    // 2048.
    wide->Font()->SetSize(2147483647);
    EXPECT_EQ(wide->Font()->Height(), -2048);
    // Invalidating only marks the panels. The painting that must finish quickly happens in the
    // pump.
    wide->Invalidate();
    Find<TPanel>("Big")->Invalidate();
    app.pump();
}

// Across the 300 pixels lie Left 0 to 100, Split to 104, Rest to 246, RightSplit to 250 and Right
// to 300. Split gives no Align and relies on its default to sit beside Left. Only Split has an
// OnMoved handler, so dragging RightSplit logs nothing.
constexpr std::string_view kSplit = R"(object Root: TTestRoot
  Width = 300
  Height = 100
  Color = clBtnFace
  object Left: TPanel
    Width = 100
    Align = alLeft
  end
  object Split: TSplitter
    Left = 100
    Width = 4
    OnMoved = Changed
  end
  object Right: TPanel
    Left = 250
    Width = 50
    Align = alRight
  end
  object RightSplit: TSplitter
    Left = 246
    Width = 4
    Align = alRight
  end
  object Rest: TPanel
    Align = alClient
  end
end
)";

TEST_F(ExtCtrlsTest, DraggingASplitterSizesTheControlBesideIt) {
    struct Case {
        const char* what;
        const char* splitter;
        int dx;
        std::function<void(TSplitter*)> setup;
        int left, right; // the widths after the drag
        Lines moved;
    };
    // Left starts at 100 wide and the minimum is 30. A drag of -90 asks for 10 and snaps to 0, -75
    // asks for 25 and stops at 30, and -95 without snapping also gives 30. RightSplit works the
    // other way round: 20 to the left widens Right from 50 to 70. A refused size leaves the width
    // at 100, but OnMoved is still reported.
    const Case cases[] = {
        {"left splitter, 30 to the right", "Split", 30, nullptr, 130, 50, {"change Split"}},
        {"right splitter, 20 to the left", "RightSplit", -20, nullptr, 100, 70, {}},
        {"below the minimum snaps to nothing", "Split", -90, nullptr, 0, 50, {"change Split"}},
        {"a little below the minimum stops at it", "Split", -75, nullptr, 30, 50, {"change Split"}},
        {"without snapping, the minimum",
         "Split",
         -95,
         [](TSplitter* s) { s->SetAutoSnap(false); },
         30,
         50,
         {"change Split"}},
        // The rest keeps the minimum: 300 - 50 - 4 - 4 - 30.
        {"as far as the rest allows", "Split", 400, nullptr, 212, 50, {"change Split"}},
        {"a refused size",
         "Split",
         30,
         [](TSplitter* s) { s->OnCanResize = [](TObject*, int&, bool& accept) { accept = false; }; },
         100,
         50,
         {"change Split"}},
        {"a size changed by the handler",
         "Split",
         30,
         [](TSplitter* s) { s->OnCanResize = [](TObject*, int& size, bool&) { size = 60; }; },
         60,
         50,
         {"change Split"}},
    };
    // The layout is built afresh for every case, so widths and handlers from one drag do not carry
    // over. The splitter therefore has to be looked up, and its setup run, after Show.
    for (const Case& c : cases) {
        Show(kSplit);
        auto* splitter = Find<TSplitter>(c.splitter);
        if (c.setup) c.setup(splitter);
        // Two pixels in is the middle of the bar, which is 4 wide, and 50 is half the height of
        // the root.
        const TPoint from = root()->ClientToScreen({splitter->Left() + 2, 50});
        input.drag(from, {from.X + c.dx, from.Y}, 4);
        EXPECT_EQ(Find<TPanel>("Left")->Width(), c.left) << c.what;
        EXPECT_EQ(Find<TPanel>("Right")->Width(), c.right) << c.what;
        EXPECT_EQ(Events(), c.moved) << c.what;
        Log().clear();
    }
}

TEST_F(ExtCtrlsTest, TheDraggedBarIsShownInvertedAndGoesAgain) {
    Show(kSplit);
    gdi::Bitmap* s = surface();
    // The bar is grabbed at 102 and moved by 30, so it is then drawn from 130 to 134 and this
    // pixel falls inside it. The colour has to be read before the press.
    const gdi::COLORREF before = s->GetPixel(131, 50);
    const TPoint from = root()->ClientToScreen({102, 50});
    input.moveTo(from);
    input.press();
    input.moveTo({from.X + 30, from.Y});
    EXPECT_NE(s->GetPixel(131, 50), before);
    EXPECT_EQ(Find<TPanel>("Left")->Width(), 100); // sized only at the release
    input.release();
    EXPECT_EQ(Find<TPanel>("Left")->Width(), 130);
}

TEST_F(ExtCtrlsTest, AnImageIsPlacedCentredOrStretchedAndSizesItselfToItsPicture) {
    Show(R"(object Root: TTestRoot
  Width = 200
  Height = 100
  object Img: TImage
    Width = 40
    Height = 30
  end
end
)");
    auto* image = Find<TImage>("Img");
    TBitmap bitmap(10, 6);
    image->Picture()->SetGraphic(&bitmap);
    EXPECT_EQ(image->DestRect(), gdi::Rect(0, 0, 10, 6));
    EXPECT_FALSE(image->ControlStyle().Contains(csOpaque));
    // Centring splits the spare room evenly: (40 - 10) / 2 = 15 and (30 - 6) / 2 = 12.
    image->SetCenter(true);
    EXPECT_EQ(image->DestRect(), gdi::Rect(15, 12, 25, 18));
    // Center is still on, so this also shows that stretching wins over it. The picture now covers
    // the whole control, which is when the image counts as opaque; at its own size it left part of
    // the control uncovered.
    image->SetStretch(true);
    EXPECT_EQ(image->DestRect(), gdi::Rect(0, 0, 40, 30));
    EXPECT_TRUE(image->ControlStyle().Contains(csOpaque));
    // The control takes the size of the picture, 10 by 6, even though Stretch is still on.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 10);
    EXPECT_EQ(image->Height(), 6);
    // An empty picture becomes a bitmap to draw on; another kind of picture cannot be drawn on.
    image->Picture()->SetGraphic(nullptr);
    // Asking for the canvas is what creates the bitmap, so this call has to come before the check
    // of Graphic.
    EXPECT_NE(image->Canvas(), nullptr);
    EXPECT_TRUE(dynamic_cast<TBitmap*>(image->Picture()->Graphic()));
    TJPEGImage jpeg;
    image->Picture()->SetGraphic(&jpeg);
    EXPECT_THROW(image->Canvas(), rtl::EInvalidOperation);
}

} // namespace
} // namespace ctltest
