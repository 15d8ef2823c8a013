// Painting: a windowed control paints itself, then its graphic children in z-order over it (an opaque child hides
// what the parent would paint beneath it); child windows paint over both; Repaint paints at once; the bevel of a
// windowed control in its non-client area.
#include "ControlTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

// The root paints a black line on every even row over its white background. T is a transparent red frame, O an
// opaque blue frame (the root paints nothing inside it, so its inside stays background), F an opaque green block
// above both, P a yellow child window above everything, H a hidden block.
constexpr std::string_view kLayers = R"(object Root: TTestRoot
  Width = 20
  Height = 12
  Lines = True
  object T: TTestShape
    Left = 1
    Top = 1
    Width = 6
    Height = 6
    Color = clRed
    Filled = False
  end
  object O: TTestShape
    Left = 9
    Top = 1
    Width = 6
    Height = 6
    Color = clBlue
    Filled = False
    Opaque = True
  end
  object F: TTestShape
    Left = 5
    Top = 5
    Width = 6
    Height = 4
    Color = clLime
    Opaque = True
  end
  object H: TTestShape
    Left = 0
    Top = 9
    Width = 4
    Height = 3
    Color = clFuchsia
    Visible = False
  end
  object P: TTestPanel
    Left = 13
    Top = 6
    Width = 6
    Height = 5
    Color = clYellow
  end
end
)";

TRect Area(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}

#define CONTROL_PAINT_LEGEND                                                                                           \
    ({{gdi::clWhite, '.'},                                                                                             \
      {gdi::clBlack, 'K'},                                                                                             \
      {gdi::clRed, 'R'},                                                                                               \
      {gdi::clBlue, 'B'},                                                                                              \
      {gdi::clLime, 'G'},                                                                                              \
      {gdi::clYellow, 'Y'},                                                                                            \
      {gdi::clAqua, 'A'},                                                                                              \
      {gdi::clFuchsia, 'M'}})

TEST_F(ControlTest, GraphicChildrenPaintOverTheirParentAndUnderChildWindows) {
    Load(kLayers);
    root()->Show();
    app.pump();
    EXPECT_PIXELS(*surface(), Area(0, 0, 20, 12), CONTROL_PAINT_LEGEND,
                  "KKKKKKKKKKKKKKKKKKKK\n"
                  ".RRRRRR..BBBBBB.....\n"
                  "KRKKKKRKKB....BKKKKK\n"
                  ".R....R..B....B.....\n"
                  "KRKKKKRKKB....BKKKKK\n"
                  ".R...GGGGGG...B.....\n"
                  "KRRRRGGGGGGBBYYYYYYK\n"
                  ".....GGGGGG..YYYYYY.\n"
                  "KKKKKGGGGGGKKYYYYYYK\n"
                  ".............YYYYYY.\n"
                  "KKKKKKKKKKKKKYYYYYYK\n"
                  "....................\n");
    EXPECT_EQ(Log(), (Lines{"paint Root", "paint T", "paint O", "paint F", "paint P"}));
}

TEST_F(ControlTest, AnOpaqueControlRepaintsAtOnceAndATransparentOneWithItsParent) {
    Load(kLayers);
    root()->Show();
    app.pump();
    Log().clear();
    const TRect shapes = Area(0, 0, 16, 9);

    // Invalidating waits for the next paint.
    auto* f = Find<TTestShape>("F");
    f->SetColorQuietly(gdi::clAqua);
    f->Invalidate();
    EXPECT_PIXELS(*surface(), Area(5, 5, 11, 9), CONTROL_PAINT_LEGEND, "GGGGGG\nGGGGGG\nGGGGGG\nGGGGGG\n");
    app.pump();
    EXPECT_PIXELS(*surface(), Area(5, 5, 11, 9), CONTROL_PAINT_LEGEND, "AAAAAA\nAAAAAA\nAAAAAA\nAAAAAA\n");

    // An opaque control paints itself (and what lies above it) at once, without its parent.
    Log().clear();
    f->SetColorQuietly(gdi::clFuchsia);
    app.backend().ClearPresented();
    f->Repaint();
    EXPECT_PIXELS(*surface(), Area(5, 5, 11, 9), CONTROL_PAINT_LEGEND, "MMMMMM\nMMMMMM\nMMMMMM\nMMMMMM\n");
    EXPECT_EQ(Log(), (Lines{"paint F"}));
    // and it is on the screen before Repaint returns
    EXPECT_EQ(app.backend().Presented(root()->Handle()), (std::vector<TRect>{f->BoundsRect()}));

    // A transparent one needs what lies beneath it: the parent paints its place now, with what stands there.
    Log().clear();
    auto* t = Find<TTestShape>("T");
    t->SetColorQuietly(gdi::clAqua);
    t->Repaint();
    EXPECT_PIXELS(*surface(), shapes, CONTROL_PAINT_LEGEND,
                  "KKKKKKKKKKKKKKKK\n"
                  ".AAAAAA..BBBBBB.\n"
                  "KAKKKKAKKB....BK\n"
                  ".A....A..B....B.\n"
                  "KAKKKKAKKB....BK\n"
                  ".A...MMMMMM...B.\n"
                  "KAAAAMMMMMMBBYYY\n"
                  ".....MMMMMM..YYY\n"
                  "KKKKKMMMMMMKKYYY\n");
    EXPECT_EQ(Log(), (Lines{"paint Root", "paint T", "paint F"})) << "O is out of the way";
}

TEST_F(ControlTest, ACanvasDrawsOutsidePaintingAndGivesItsDCBackAfterTheMessage) {
    Load(kLayers);
    root()->Show();
    app.pump();
    auto* p = Find<TTestPanel>("P");
    auto* t = Find<TTestShape>("T");
    wm::TWndMethod old = p->WindowProc;
    p->WindowProc = [p, t, old](TMessage& m) {
        if (m.Msg == WM_TESTPING) {
            // A graphic control's canvas draws at its place on its parent, clipped to it.
            t->Canvas()->Brush()->SetColor(gdi::clAqua);
            t->Canvas()->FillRect(Area(-5, -5, 3, 3));
            p->Canvas()->Brush()->SetColor(gdi::clFuchsia);
            p->Canvas()->FillRect(Area(0, 0, 2, 2));
            EXPECT_TRUE(t->Canvas()->HandleAllocated());
        }
        old(m);
    };
    wm::SendMessage(p->Handle(), WM_TESTPING, 0, 0);
    EXPECT_FALSE(t->Canvas()->HandleAllocated()) << "released after the message";
    EXPECT_FALSE(p->Canvas()->HandleAllocated());
    EXPECT_PIXELS(*surface(), Area(0, 0, 5, 5), CONTROL_PAINT_LEGEND, "KKKKK\n.AAAR\nKAAAK\n.AAA.\nKRKKK\n");
    EXPECT_PIXELS(*surface(), Area(12, 5, 16, 9), CONTROL_PAINT_LEGEND, "..B.\nBMMY\n.MMY\nKYYY\n");
    p->WindowProc = old;
}

TEST_F(ControlTest, HidingAndShowingAGraphicControlRepaintsItsPlace) {
    Load(kLayers);
    root()->Show();
    app.pump();
    auto* h = Find<TTestShape>("H");
    h->Show();
    app.pump();
    EXPECT_PIXELS(*surface(), Area(0, 9, 4, 12), CONTROL_PAINT_LEGEND, "MMMM\nMMMM\nMMMM\n");
    h->Hide();
    app.pump();
    EXPECT_PIXELS(*surface(), Area(0, 9, 4, 12), CONTROL_PAINT_LEGEND, "....\nKKKK\n....\n");
}

// A windowed control's bevel (BevelKind) lies in its non-client area, off its client area: here a lowered outer and
// a raised inner line of one pixel round a yellow client area, on the edges BevelEdges names. The room of bvSpace
// is in the control's colour.
TEST_F(ControlTest, ABevelKindDrawsTheBevelOutsideTheClientArea) {
    Load(R"(object Root: TTestRoot
  Width = 16
  Height = 12
  Color = clBlack
  object P: TTestPanel
    Left = 2
    Top = 2
    Width = 12
    Height = 8
    Color = clYellow
  end
end
)");
    root()->Show();
    app.pump();
    auto* p = Find<TTestPanel>("P");
    ASSERT_EQ(p->ClientRect(), (TRect{0, 0, 12, 8})) << "no bevel without a BevelKind";
    p->SetBevelKind(bkTile);
    app.pump();
    EXPECT_EQ(p->ClientRect(), (TRect{0, 0, 8, 4}));
    EXPECT_EQ(p->ClientOrigin(), root()->ClientToScreen({4, 4}));
    const auto legend = [] {
        return gdi::testing::Legend{{gdi::clBlack, 'K'},
                                    {gdi::clYellow, 'Y'},
                                    {gdi::GetSysColor(gdi::COLOR_3DSHADOW), 's'},
                                    {gdi::GetSysColor(gdi::COLOR_3DHILIGHT), 'h'}};
    };
    EXPECT_TRUE(gdi::testing::PixelsMatch(*surface(), Area(0, 0, 16, 12), legend(),
                                          "KKKKKKKKKKKKKKKK\n"
                                          "KKKKKKKKKKKKKKKK\n"
                                          "KKssssssssssshKK\n"
                                          "KKshhhhhhhhhshKK\n"
                                          "KKshYYYYYYYYshKK\n"
                                          "KKshYYYYYYYYshKK\n"
                                          "KKshYYYYYYYYshKK\n"
                                          "KKshYYYYYYYYshKK\n"
                                          "KKssssssssssshKK\n"
                                          "KKhhhhhhhhhhhhKK\n"
                                          "KKKKKKKKKKKKKKKK\n"
                                          "KKKKKKKKKKKKKKKK\n"));
    // Only the left and top edges, the outer cut as room only, two pixels wide.
    p->SetBevelEdges({beLeft, beTop});
    p->SetBevelOuter(TBevelCut::bvSpace);
    p->SetBevelWidth(2);
    app.pump();
    EXPECT_EQ(p->ClientRect(), (TRect{0, 0, 8, 4}));
    EXPECT_TRUE(gdi::testing::PixelsMatch(*surface(), Area(0, 0, 16, 12), legend(),
                                          "KKKKKKKKKKKKKKKK\n"
                                          "KKKKKKKKKKKKKKKK\n"
                                          "KKYYYYYYYYYYYYKK\n"
                                          "KKYYYYYYYYYYYYKK\n"
                                          "KKYYhhhhhhhhhhKK\n"
                                          "KKYYhYYYYYYYYYKK\n"
                                          "KKYYhYYYYYYYYYKK\n"
                                          "KKYYhYYYYYYYYYKK\n"
                                          "KKYYhYYYYYYYYYKK\n"
                                          "KKYYhYYYYYYYYYKK\n"
                                          "KKKKKKKKKKKKKKKK\n"
                                          "KKKKKKKKKKKKKKKK\n"));
    p->SetBevelKind(bkNone);
    EXPECT_EQ(p->ClientRect(), (TRect{0, 0, 12, 8})) << "the bevel gives its room back";
}

// A picture for a person to look at (build/tests/platform/vcl/png/NestedControls.png): panels in panels, graphic
// controls on several of them, a child window over graphic controls.
TEST_F(ControlTest, SavesAPictureOfNestedWindowedAndGraphicControls) {
    Load(R"(object Root: TTestRoot
  Width = 240
  Height = 180
  Caption = 'Nested controls'
  Color = clBtnFace
  Font.Name = 'Arial'
  Framed = True
  object Bar: TTestPanel
    Align = alTop
    Height = 28
    Caption = 'Top panel (alTop)'
    Framed = True
    object Lamp1: TTestShape
      Left = 180
      Top = 8
      Width = 12
      Height = 12
      Color = clLime
      Opaque = True
    end
    object Lamp2: TTestShape
      Left = 200
      Top = 8
      Width = 12
      Height = 12
      Color = clRed
      Filled = False
    end
  end
  object Side: TTestPanel
    Align = alLeft
    Width = 90
    Color = clWindow
    Caption = 'alLeft'
    Framed = True
    object Nested: TTestPanel
      Left = 8
      Top = 24
      Width = 74
      Height = 60
      Color = clSkyBlue
      Caption = 'nested'
      Framed = True
      object Dot: TTestShape
        Left = 28
        Top = 28
        Width = 20
        Height = 20
        Color = clNavy
        Opaque = True
      end
    end
  end
  object Body: TTestPanel
    Align = alClient
    Color = clCream
    Caption = 'alClient'
    Framed = True
    object Block: TTestShape
      Left = 16
      Top = 30
      Width = 60
      Height = 40
      Color = clYellow
      Opaque = True
    end
    object Ring: TTestShape
      Left = 50
      Top = 50
      Width = 60
      Height = 40
      Color = clPurple
      Filled = False
    end
    object Over: TTestPanel
      Left = 90
      Top = 70
      Width = 50
      Height = 40
      Color = clTeal
      Caption = 'child'
      Font.Color = clWhite
      Framed = True
    end
  end
end
)");
    root()->Show();
    app.pump();
    gdi::testing::SaveTestPng(*surface(), "NestedControls");
    const gdi::Bitmap& s = *surface();
    const TPoint body = Find<TControl>("Body")->ClientToScreen({0, 0});
    EXPECT_EQ(s.GetPixel(body.X + 30, body.Y + 40), gdi::ColorToRGB(gdi::clYellow));
    EXPECT_EQ(s.GetPixel(body.X + 130, body.Y + 100), gdi::ColorToRGB(gdi::clTeal)) << "the child window on top";
    const TPoint dot = Find<TControl>("Dot")->ClientToScreen({10, 10});
    EXPECT_EQ(s.GetPixel(dot.X, dot.Y), gdi::ColorToRGB(gdi::clNavy));
}

} // namespace
} // namespace ctltest
