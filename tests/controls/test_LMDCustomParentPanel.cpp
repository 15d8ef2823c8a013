// The parent panel's background picture: kept only for an image, dropped otherwise, rebuilt when the panel grows
// only; the worked picture a transparent panel passes on to its children.
#include "ControlBasesTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/LMDFillObject.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

class ParentPanelTest : public BasesTest {};

constexpr const char* kParent = R"(object F: TBasesForm
  Width = 400
  Height = 300
  object Back: TTestParentPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 60
  end
  object Fill: TTestFillPanel
    Left = 150
    Top = 10
    Width = 100
    Height = 60
    FillObject.Style = sfGradient
  end
end
)";

TEST_F(ParentPanelTest, AParentPanelKeepsAPictureOnlyForAnImageAndRebuildsItWhenItGrows) {
    Show(kParent);
    auto* back = Find<TTestParentPanel>("Back");
    EXPECT_EQ(back->BackPicture(), nullptr);
    EXPECT_TRUE(back->GetEmpty());
    TLMDImageList* list = MakeCheckerList(form());
    back->SetImageList(list);
    ASSERT_NE(back->BackPicture(), nullptr);
    EXPECT_FALSE(back->GetEmpty()) << "an image to show";
    auto size = [&] { return std::pair{back->BackPicture()->Width(), back->BackPicture()->Height()}; };
    EXPECT_EQ(size(), (std::pair{100, 60}));
    back->SetBounds(10, 10, 120, 70);
    EXPECT_EQ(size(), (std::pair{120, 70})) << "grown: made again";
    back->SetBounds(10, 10, 80, 40);
    EXPECT_EQ(size(), (std::pair{120, 70})) << "shrunk: the larger picture serves";
    back->SetIndex(0, 5);
    EXPECT_EQ(back->BackPicture(), nullptr) << "no valid image any more";

    auto* fill = Find<TTestFillPanel>("Fill");
    ASSERT_NE(fill->BackPicture(), nullptr);
    fill->SetBounds(150, 10, 60, 30);
    EXPECT_EQ(fill->BackPicture()->Width(), 60) << "a gradient is made again at every size";
    fill->FillObject()->SetFillStyle(sfNone);
    EXPECT_EQ(fill->BackPicture(), nullptr);
}

// A transparent fill panel with a background effect and the pass-back switch keeps the part of its parent's picture
// it covers, worked by the effect; it shows it, and its transparent children show it behind them. Without the switch
// it keeps no picture.
TEST_F(ParentPanelTest, ATransparentPanelPassesItsWorkedBackgroundOnToItsChildren) {
    Show(R"(object F: TBasesForm
  Width = 400
  Height = 300
  object Back: TTestParentPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 60
    object Worked: TTestFillPanel
      Left = 20
      Top = 10
      Width = 40
      Height = 30
      Transparent = True
      BackFX.Invert = True
      object Child: TTestParentPanel
        Left = 5
        Top = 4
        Width = 10
        Height = 10
        Transparent = True
      end
    end
  end
end
)");
    auto* back = Find<TTestParentPanel>("Back");
    auto* worked = Find<TTestFillPanel>("Worked");
    auto* child = Find<TTestParentPanel>("Child");
    back->SetImageList(MakeCheckerList(form()));
    EXPECT_EQ(worked->BackPicture(), nullptr) << "no pass-back: nothing kept";
    worked->SetPassBackFX(true);
    app.pump();
    ASSERT_NE(worked->BackPicture(), nullptr);
    EXPECT_EQ(worked->BackPicture()->Width(), 40);

    // The parent's 2 x 2 picture is tiled from its corner: the worked panel's corner (20, 10) is on its red pixel,
    // inverted aqua; lime becomes fuchsia, blue yellow and yellow blue.
    const Legend legend{{gdi::clAqua, 'a'}, {gdi::clFuchsia, 'f'}, {gdi::clYellow, 'y'}, {gdi::clBlue, 'b'}};
    const gdi::TRect corner{0, 0, 4, 2};
    EXPECT_EQ(Grid(worked, legend, &corner), "afaf\nybyb\n");
    EXPECT_EQ(Grid(child, legend, &corner), "fafa\nbyby\n") << "the child at (5, 4) shows the worked picture";

    worked->SetPassBackFX(false);
    EXPECT_EQ(worked->BackPicture(), nullptr);
}

} // namespace
} // namespace bases_test
