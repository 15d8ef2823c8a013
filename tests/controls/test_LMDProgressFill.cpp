// The meters: the two views of the value (Position and UserValue) and the range, the redraw threshold, the bar by
// direction, and pictures of the progress fill at 0, 37 and 100 percent with its two-colour percentage text.
#include "ControlBasesTestSupport.h"

#include "controls/LMDFillObject.h"
#include "controls/LMDProgressFill.h"
#include "platform/vcl/Streaming.h"
#include "platform/gdi/testing/Png.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

// Counts the bars it draws.
class TCountingFill : public TLMDProgressFill {
    VCL_CLASS(TCountingFill, TLMDProgressFill)
public:
    using TLMDProgressFill::TLMDProgressFill;
    int Draws = 0;

protected:
    void DrawBar(TCanvas* Canvas, const gdi::TRect& Bar, const gdi::TRect& Rest, const gdi::TRect& Whole) override {
        ++Draws;
        TLMDProgressFill::DrawBar(Canvas, Bar, Rest, Whole);
    }
};

class ProgressFillTest : public BasesTest {
protected:
    ProgressFillTest() {
        Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 200\n  Height = 120\n"
             "  Font.Name = 'Test Box'\nend\n");
        fill = new TCountingFill(form());
        fill->SetParent(form());
        fill->SetBounds(10, 10, 42, 15);
        fill->SetColor(gdi::clWhite);
        fill->FillObject()->SetFillStyle(sfBrush);
        fill->FillObject()->Brush()->SetColor(gdi::clBlue);
        fill->Font()->SetColor(gdi::clBlack);
        app.pump();
    }
    // Row Y of the bevel's inside (columns 1 to 40).
    std::string Row(int Y) {
        const gdi::TRect r = InSurface(fill);
        const gdi::TRect row{r.Left + 1, r.Top + Y, r.Right - 1, r.Top + Y + 1};
        const Legend legend{{gdi::clWhite, '.'}, {gdi::clBlue, 'b'}, {gdi::clBlack, '#'}};
        std::string s = AreaGrid(surface(), row, legend);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    void SavePng(std::string_view Name) {
        const gdi::TRect r = InSurface(fill);
        const int scale = 6;
        gdi::Bitmap part(r.Width() * scale, r.Height() * scale, 32);
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x)
                part.SetPixel(x, y, surface().GetPixel(r.Left + x / scale, r.Top + y / scale));
        gdi::testing::SaveTestPng(part, Name);
    }

    TCountingFill* fill = nullptr;
};

// A description may set the reading order of the meter and of the scroll box around it: it is read, followed by
// the children, and written back.
TEST_F(BasesTest, TheReadingOrderOfTheMeterAndTheScrollBoxIsReadFromAndWrittenToDescriptions) {
    RegisterClasses<TLMDProgressFill>();
    Show("object F: TBasesForm\n  BiDiMode = bdRightToLeft\n  object Box: TLMDScrollBox\n"
         "    object Fill: TLMDProgressFill\n    end\n    object Own: TLMDProgressFill\n"
         "      BiDiMode = bdRightToLeftReadingOnly\n      ParentBiDiMode = False\n    end\n  end\nend\n");
    EXPECT_EQ(Find<TLMDScrollBox>("Box")->BiDiMode(), bdRightToLeft);
    EXPECT_EQ(Find<TLMDProgressFill>("Fill")->BiDiMode(), bdRightToLeft);
    EXPECT_EQ(Find<TLMDProgressFill>("Own")->BiDiMode(), bdRightToLeftReadingOnly);
    const std::string text = WriteComponentDescription(form());
    EXPECT_NE(text.find("BiDiMode = bdRightToLeftReadingOnly"), std::string::npos) << text;
    EXPECT_EQ(text.find("BiDiMode", text.find("object Fill")), text.find("BiDiMode", text.find("object Own")))
        << "Fill follows its parent\n"
        << text;
}

TEST_F(ProgressFillTest, PositionAndUserValueFollowEachOtherWithinTheRange) {
    fill->SetMaxValue(200);
    fill->SetUserValue(50);
    EXPECT_EQ(fill->Position(), 25);
    fill->SetPercentValue(50);
    EXPECT_EQ(fill->UserValue(), 100);
    fill->SetUserValue(201);
    EXPECT_EQ(fill->UserValue(), 100) << "outside the range: ignored";
    fill->SetPercentValue(130);
    EXPECT_EQ(fill->Position(), 100);
    EXPECT_EQ(fill->UserValue(), 200);
    // Add and Sub move only the percentage, within 0 to 100.
    fill->SetPercentValue(20);
    fill->Sub(30);
    EXPECT_EQ(fill->Position(), 0);
    EXPECT_EQ(fill->UserValue(), 40);
    fill->StepAdd();
    EXPECT_EQ(fill->Position(), 10);
    // A maximum below the minimum swaps the bounds; the user value moves into the new range.
    fill->SetMaxValue(100);
    fill->SetMaxValue(-10);
    EXPECT_EQ(fill->MinValue(), -10);
    EXPECT_EQ(fill->MaxValue(), 0);
    EXPECT_EQ(fill->UserValue(), 0);
    EXPECT_EQ(fill->Position(), 100);
    fill->SetMinValue(0);
    EXPECT_EQ(fill->MinValue(), -10) << "a bound equal to the other is ignored";
}

TEST_F(ProgressFillTest, ASetterRedrawsOnlyWhenTheShownValueMovedByDeltaButAPaintAlwaysDraws) {
    fill->SetPercentValue(10);
    fill->SetDelta(5);
    const int before = fill->Draws;
    fill->SetPercentValue(13);
    EXPECT_EQ(fill->Draws, before);
    fill->SetPercentValue(16);
    EXPECT_EQ(fill->Draws, before + 1);
    fill->SetDelta(60);
    fill->SetPercentValue(30);
    EXPECT_EQ(fill->Draws, before + 1);
    fill->SetPercentValue(0);
    EXPECT_EQ(fill->Draws, before + 2) << "0 and 100 always draw";
    fill->SetPercentValue(50);
    EXPECT_EQ(fill->Draws, before + 2);
    fill->Repaint();
    EXPECT_EQ(fill->Draws, before + 3) << "an uncovered meter shows its value whatever Delta is";
    EXPECT_EQ(Row(5).substr(0, 20), std::string(20, 'b'));
    fill->SetDelta(0);
    EXPECT_EQ(fill->Delta(), 1);
}

TEST_F(ProgressFillTest, ThePercentageIsWrittenInTheBackgroundColourOverTheBarAndInTheBarColourOverTheRest) {
    fill->SetTextOptions(toPercent);
    struct Case {
        int position;
        const char* row;
    };
    // 40 pixels inside the bevel; "37%" starts at column 13 (of 1 to 40), its first box cut by the bar's end at 15.
    const Case cases[] = {
        {0, "...............bbbb..bbbb..............."},
        {37, "bbbbbbbbbbbb..bb..bbbb..bbbb............"},
        {100, "bbbbbbbbb....bb....bb....bb....bbbbbbbbb"},
    };
    for (const Case& c : cases) {
        fill->SetPercentValue(c.position);
        app.pump();
        EXPECT_EQ(Row(5), c.row) << c.position;
        SavePng("progress_fill_" + std::to_string(c.position));
    }
    fill->SetUseFontColor(true);
    app.pump();
    EXPECT_EQ(Row(5), "bbbbbbbbb####bb####bb####bb####bbbbbbbbb");
}

TEST_F(ProgressFillTest, EachDirectionGrowsTheBarFromItsOwnEdge) {
    fill->SetBounds(10, 10, 22, 22); // 20 x 20 inside the bevel
    fill->SetPercentValue(50);
    struct Case {
        TLMDMeterDirection direction;
        gdi::TPoint filled, empty; // points inside the bevel
    };
    const Case cases[] = {
        {mdHorizontal, {2, 10}, {17, 10}},
        {mdHorizontalReverse, {17, 10}, {2, 10}},
        {mdVertical, {10, 2}, {10, 17}},
        {mdVerticalReverse, {10, 17}, {10, 2}},
    };
    for (const Case& c : cases) {
        fill->SetDirection(c.direction);
        app.pump();
        const gdi::TRect r = InSurface(fill);
        EXPECT_EQ(surface().GetPixel(r.Left + 1 + c.filled.X, r.Top + 1 + c.filled.Y), gdi::ColorToRGB(gdi::clBlue))
            << c.direction;
        EXPECT_EQ(surface().GetPixel(r.Left + 1 + c.empty.X, r.Top + 1 + c.empty.Y), gdi::ColorToRGB(gdi::clWhite))
            << c.direction;
    }
}

} // namespace
} // namespace bases_test
