// The gauge as a control on the headless window layer: driven from inside a long click handler, where no message
// gets through, it is on the screen at once (its window's surface and the presented damage change before the
// handler returns), once per percent at most, and not at all while hidden.
#include "platform/gauge/Gauge.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "tests/platform/vcl/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace gauge {
namespace {

using gdi::clBlue;
using gdi::clWhite;
using gdi::TRect;

// A window with a "Generate" button and the page's hidden gauge along the bottom edge, as on the ticket window.
constexpr std::string_view kTicketPage = R"(object Root: TTestRoot
  Left = 10
  Top = 10
  Width = 200
  Height = 60
  object Generate: TTestPanel
    Left = 4
    Top = 4
    Width = 60
    Height = 20
  end
  object fuGauge: TCGauge
    Align = alBottom
    Height = 16
    ForeColor = clBlue
    Font.Name = 'Test Box'
    MaxValue = 0
    Visible = False
  end
end
)";

class GaugeOnAWindow : public ctltest::ControlTest {
protected:
    void SetUp() override {
        vcl::RegisterClasses<TCGauge>();
        Load(kTicketPage);
        gauge = Find<TCGauge>("fuGauge");
        generate = Find<ctltest::TTestPanel>("Generate");
        root()->Show();
        app.pump();
    }

    // The bar's filled width on the screen: the blue pixels along its top row inside the frame.
    int FilledOnScreen() {
        const TRect bar{gauge->Left() + 1, gauge->Top() + 1, gauge->Left() + gauge->Width() - 1, gauge->Top() + 2};
        int blue = 0;
        for (int x = bar.Left; x < bar.Right; ++x)
            if (surface()->GetPixel(x, bar.Top) == gdi::ColorToRGB(clBlue)) ++blue;
        return blue;
    }
    // Whether the screen was shown the whole gauge since the backend's record was last cleared.
    bool GaugePresented() {
        TRect shown;
        for (const TRect& r : app.backend().Presented(root()->Handle())) gdi::UnionRect(shown, shown, r);
        TRect both;
        return gdi::IntersectRect(both, shown, gauge->BoundsRect()) && both == gauge->BoundsRect();
    }

    TCGauge* gauge = nullptr;
    ctltest::TTestPanel* generate = nullptr;
};

TEST_F(GaugeOnAWindow, ARunInsideAHandlerIsOnTheScreenAtOnceAtMostOncePerPercent) {
    // Presents asked of the backend: one at the start, then one per change of the percentage (every step of a run
    // shorter than 100 steps, every hundredth of a longer one).
    struct Case {
        int64_t steps;
        int presentsAtHalf; // after steps / 2 steps
        int presents;       // after the whole run
    };
    const Case cases[] = {{1'000'000, 51, 101}, {100, 51, 101}, {7, 4, 8}, {1, 1, 2}};
    wm::testing::InputInjector input(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        int presents = -1, presentsAtHalf = -1, filledAtHalf = -1, filledAtEnd = -1;
        bool presentedAtHalf = false;
        // What an import does: the gauge at 0 and shown, its range set, repainted at once, a step per line, hidden.
        generate->OnClick = [&](vcl::TObject*) {
            gauge->SetProgress(0);
            gauge->Show();
            gauge->SetMinValue(0);
            gauge->SetMaxValue(0);
            gauge->SetMaxValue(c.steps);
            app.backend().ClearPresented();
            gauge->Repaint();
            EXPECT_TRUE(GaugePresented());
            EXPECT_EQ(FilledOnScreen(), 0);
            for (int64_t i = 1; i <= c.steps; ++i) {
                gauge->AddProgress(1);
                if (i == c.steps / 2) {
                    filledAtHalf = FilledOnScreen();
                    presentsAtHalf = app.backend().PresentCount(root()->Handle());
                    presentedAtHalf = GaugePresented();
                }
            }
            filledAtEnd = FilledOnScreen();
            presents = app.backend().PresentCount(root()->Handle());
            gauge->Hide();
        };
        app.advance(1000); // a click of its own, not the second of a double click
        input.click(generate->Handle(), {5, 5});
        ASSERT_GE(presents, 0) << "the handler ran";
        if (c.steps >= 2) {
            EXPECT_EQ(filledAtHalf, FillSize(PercentDone(0, c.steps, c.steps / 2), gauge->Width() - 2));
            EXPECT_EQ(presentsAtHalf, c.presentsAtHalf);
            EXPECT_TRUE(presentedAtHalf);
        }
        EXPECT_EQ(filledAtEnd, gauge->Width() - 2);
        EXPECT_EQ(presents, c.presents);
        EXPECT_FALSE(gauge->Visible());
    }
}

TEST_F(GaugeOnAWindow, AHiddenGaugeLeavesTheScreenAlone) {
    const gdi::Bitmap before(*surface());
    app.backend().ClearPresented();
    gauge->SetMaxValue(1000);
    for (int i = 0; i < 1000; ++i) gauge->AddProgress(1);
    gauge->Repaint();
    EXPECT_EQ(gauge->PercentDone(), 100);
    EXPECT_EQ(app.backend().PresentCount(root()->Handle()), 0);
    EXPECT_EQ(surface()->Bits(), before.Bits());

    // Shown, its parent paints it as it stands when the loop comes to it.
    gauge->Show();
    app.pump();
    EXPECT_EQ(FilledOnScreen(), gauge->Width() - 2);
}

} // namespace
} // namespace gauge
