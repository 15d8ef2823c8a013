// The parent panel's background picture: kept only for an image, dropped otherwise, rebuilt when the panel grows
// only.
#include "ControlBasesTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/LMDFillObject.h"

namespace bases_test {
namespace {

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

} // namespace
} // namespace bases_test
