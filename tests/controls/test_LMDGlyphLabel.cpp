// The glyph label (TLMDGlyphLabel): the size AutoSize gives it with its glyph beside, above or below the text.
#include "ControlsTestSupport.h"
#include "LabelTestSupport.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyphLabel.h"
#include "controls/LMDGlyphTextLayout.h"
#include "controls/LMDImageList.h"
#include "platform/gdi/Font.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Streaming.h"

namespace bases_test {
namespace {

// Each case builds a fresh label on the same form, sets its layout, and compares the bounds after
// CorrectBounds with sizes worked out by hand from the glyph and the text.
TEST_F(LabelTest, AGlyphLabelGrowsByItsGlyphBesideOrAboveTheText) {
    Show("object F: TBasesForm\n  Width = 300\n  Height = 200\nend\n");
    // A glyph 24 wide and 20 high: higher than the text (15 with its room), wider than "AB" (14).
    auto* images = new TLMDImageList(form());
    auto* item = new TLMDImageListItem(24, 20);
    TBitmap picture(24, 20, pf24bit);
    item->Add(&picture, nullptr);
    images->Add(item);
    struct Case {
        const char* what;
        TLMDTextArrange arrange;
        int spacing, offsetX, offsetY;
        bool glyph;
        int width, height;
    };
    // Beside the text, the width is 24 + 4 + 14 = 42 and the height the larger of 20 and 15. Above
    // it, the height is 20 + 4 + 15 = 39. In the fourth case the offsets come on top: 24 + 3 = 27
    // wide, 20 + 2 + 15 + 5 = 42 high.
    const Case cases[] = {
        {"beside: the widths add up, the taller one gives the height", taLeft, 4, 0, 0, true, 42, 20},
        {"on the right, no spacing", taRightTop, 0, 0, 0, true, 38, 20},
        {"above: the heights add up, the wider one gives the width", taTop, 4, 0, 0, true, 24, 39},
        {"below, with the layout's offsets", taBottomLeft, 2, 3, 5, true, 27, 42},
        {"without a glyph only the spacing is added", taLeft, 4, 0, 0, false, 18, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* label = new TLMDCustomGlyphLabel(form());
        label->SetParentFont(false);
        // The expected sizes hold only for this font's metrics, so the label must not take its
        // parent's.
        label->Font()->SetName("Test Box");
        // No case expects 100 x 40, so a label that keeps its starting size fails.
        label->SetBounds(10, 10, 100, 40);
        label->SetParent(form());
        if (c.glyph) {
            label->SetImageList(images);
            label->SetImageIndex(0);
        }
        label->GlyphTextLayout()->SetAlignText2Glyph(c.arrange);
        label->GlyphTextLayout()->SetSpacing(c.spacing);
        // Index 0 is the horizontal offset and index 1 the vertical one.
        label->GlyphTextLayout()->SetOffset(0, c.offsetX);
        label->GlyphTextLayout()->SetOffset(1, c.offsetY);
        label->SetCaption("AB");
        label->CorrectBounds();
        EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, c.width, c.height));
        Free(label);
    }
}

} // namespace
} // namespace bases_test
