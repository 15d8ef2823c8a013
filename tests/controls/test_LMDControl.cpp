// The graphic control bases: bounds changes, the update counter, the repaint rule of transparent and opaque graphic
// controls, mouse enter and exit, the image-list link with its indexes, removal and "Internal" identifier, and
// giving up a windowed control's window.
#include "ControlBasesTestSupport.h"

#include "controls/LMDBase.h"
#include "controls/LMDContainer.h"
#include "controls/LMDImageListConnector.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

constexpr const char* kGraphics = R"(object F: TBasesForm
  Left = 100
  Top = 100
  Width = 300
  Height = 200
  Color = clWhite
  object G: TTestGraphic
    Left = 10
    Top = 10
    Width = 40
    Height = 20
    Transparent = False
    OnMouseEnter = Entered
    OnMouseExit = Exited
  end
  object T: TTestGraphic
    Left = 100
    Top = 10
    Width = 40
    Height = 20
  end
end
)";

class GraphicBaseTest : public BasesTest {
protected:
    TTestGraphic* g() { return Find<TTestGraphic>("G"); }
    TTestGraphic* t() { return Find<TTestGraphic>("T"); }
};

TEST_F(GraphicBaseTest, ABoundsChangeReportsWhatChangedAndNothingWhileLoading) {
    Show(kGraphics);
    for (const std::string& line : Log()) EXPECT_EQ(line.find("bounds"), std::string::npos) << line;
    struct Case {
        int left, top, width, height;
        Lines log;
    };
    const Case cases[] = {
        {20, 10, 40, 20, {"bounds G pos"}},
        {20, 10, 50, 20, {"bounds G size"}},
        {25, 15, 60, 30, {"bounds G pos size"}},
        {25, 15, 60, 30, {}},
    };
    for (const Case& c : cases) {
        Log().clear();
        g()->SetBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(Log(), c.log) << c.left << "," << c.top << " " << c.width << "x" << c.height;
    }
}

// While designed, an empty control shows where it is by a dashed black frame along its four edges; at run time, or
// with something of its own to show, it draws no frame.
TEST_F(GraphicBaseTest, WhileDesignedAnEmptyControlDrawsADashedOutline) {
    struct Case {
        const char* name;
        bool designing, content;
        bool outline;
    } cases[] = {
        {"run time", false, false, false},
        {"designed", true, false, true},
        {"designed, not empty", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(kGraphics);
        TTestGraphic* control = t();
        control->Content = c.content;
        control->SetDesigning(c.designing);
        control->Invalidate();
        app.pump();
        const gdi::TRect r = InSurface(static_cast<TControl*>(control));
        // Each edge, as the count of black pixels along it, and whether the top edge has gaps (a dash pattern).
        auto black = [&](int x0, int y0, int dx, int dy, int n) {
            int k = 0;
            for (int i = 0; i < n; ++i)
                if (surface().GetPixel(x0 + i * dx, y0 + i * dy) == gdi::ColorToRGB(gdi::clBlack)) ++k;
            return k;
        };
        const int top = black(r.Left, r.Top, 1, 0, r.Width()), bottom = black(r.Left, r.Bottom - 1, 1, 0, r.Width());
        const int left = black(r.Left, r.Top, 0, 1, r.Height()), right = black(r.Right - 1, r.Top, 0, 1, r.Height());
        if (c.outline) {
            EXPECT_GT(top, 0);
            EXPECT_LT(top, r.Width()) << "dashed, not solid";
            EXPECT_GT(bottom, 0);
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
        } else {
            EXPECT_EQ(top + bottom + left + right, 0);
        }
        const gdi::TRect inside{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        EXPECT_EQ(black(inside.Left, inside.Top + 5, 1, 0, inside.Width()), 0) << "nothing inside the frame";
    }
}

TEST_F(GraphicBaseTest, TheUpdateCounterHoldsRepaintsBackUntilItsLastEndAndNeverGoesBelowNothing) {
    Show(kGraphics);
    TTestGraphic* c = g(); // opaque: a change paints it at once
    Log().clear();
    c->BeginUpdate();
    c->BeginUpdate();
    c->Bevel()->SetBevelStyleOuter(bvRaised);
    c->EndUpdate(true);
    EXPECT_EQ(Log(), Lines{}) << "still one update open";
    c->EndUpdate(true);
    EXPECT_EQ(Log(), (Lines{"paint G"}));

    // An EndUpdate without its BeginUpdate repaints once and leaves the counter at 0 ...
    Log().clear();
    c->EndUpdate(true);
    EXPECT_EQ(Log(), (Lines{"paint G"}));
    EXPECT_FALSE(c->IsUpdating());
    // ... so that the next update still holds its changes back.
    Log().clear();
    c->BeginUpdate();
    EXPECT_TRUE(c->IsUpdating());
    c->Bevel()->SetBevelWidthOuter(2);
    EXPECT_EQ(Log(), Lines{});
    c->EndUpdate(false);
    EXPECT_EQ(Log(), Lines{}) << "ended without a repaint";
}

TEST_F(GraphicBaseTest, AnOpaqueControlChangedThroughItsBevelPaintsAtOnceATransparentOneIsInvalidated) {
    Show(kGraphics);
    Log().clear();
    const Legend legend{{gdi::clBtnHighlight, 'h'}, {gdi::clBtnShadow, 's'}};
    const gdi::TRect corner{0, 0, 2, 2};
    auto at = [&](TControl* c) { return AreaGrid(surface(), InSurface(c), legend, &corner); };
    g()->Bevel()->SetBevelStyleOuter(bvRaised);
    EXPECT_EQ(Log(), (Lines{"paint G"})) << "painted before any message ran";
    // The inside shows the form's white, which is the highlight colour.
    EXPECT_EQ(at(g()), "hh\nhh\n");

    t()->Bevel()->SetBevelStyleOuter(bvLowered);
    EXPECT_EQ(Log(), (Lines{"paint G"}));
    app.pump();
    EXPECT_EQ(Log(), (Lines{"paint G", "paint T"})) << "painted by the next paint of its parent";
    EXPECT_EQ(at(t()), "ss\nsh\n");
}

TEST_F(GraphicBaseTest, SwitchingTransparencyChangesTheOpaqueFlagAndRepaints) {
    Show(kGraphics);
    EXPECT_FALSE(t()->ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(g()->ControlStyle().Contains(csOpaque));
    Log().clear();
    t()->SetTransparent(false);
    EXPECT_TRUE(t()->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(Log(), (Lines{"paint T"})) << "now opaque: painted at once";
    t()->DisableTransMode();
    EXPECT_EQ(Log(), (Lines{"paint T"})) << "no message, no repaint";
}

TEST_F(GraphicBaseTest, MouseEnterAndExitFireOnlyWhileTheGraphicControlIsEnabled) {
    Show(kGraphics);
    const wm::TPoint inside = ScreenOf(g(), {5, 5}), outside = ScreenOf(g(), {200, 100});
    Log().clear();
    input.moveTo(inside);
    input.moveTo(outside);
    EXPECT_EQ(Log(), (Lines{"mouse-enter G", "mouse-exit G"}));
    Log().clear();
    g()->SetEnabled(false);
    app.pump();
    Log().clear();
    input.moveTo(inside);
    input.moveTo(outside);
    EXPECT_EQ(Log(), Lines{});
}

TEST_F(GraphicBaseTest, IndexesIgnoreNegativesAndRepaintOnlyWithALinkedList) {
    Show(kGraphics);
    TTestGraphic* c = g();
    c->Content = true;
    Log().clear();
    c->SetIndex(0, -1);
    c->SetIndex(1, -5);
    EXPECT_EQ(c->ImageIndex(), 0);
    EXPECT_EQ(c->ListIndex(), 0);
    c->SetIndex(0, 3);
    EXPECT_EQ(c->ImageIndex(), 3);
    EXPECT_EQ(Log(), Lines{}) << "no list: stored without a repaint";

    TLMDImageList* list = MakeCheckerList(form());
    c->SetImageList(list);
    EXPECT_EQ(Log(), (Lines{"paint G"})) << "linking a list repaints";
    EXPECT_TRUE(c->IMLEmpty()) << "image 3 of a one-image list";
    c->SetIndex(0, 0);
    EXPECT_FALSE(c->IMLEmpty());
    EXPECT_EQ(Log(), (Lines{"paint G", "paint G"}));
    list->Change();
    EXPECT_EQ(Log(), (Lines{"paint G", "paint G", "paint G"})) << "the list's changes repaint";

    Free(list);
    EXPECT_EQ(c->ImageList(), nullptr) << "a list that goes is unlinked first";
    EXPECT_TRUE(c->IMLEmpty());
}

TEST_F(GraphicBaseTest, ALinkToAGlobalListIsStoredAsItsIdentifierUnderInternal) {
    Show(kGraphics);
    g()->SetImageList(LMDContainer->ImageList());
    const std::string text = WriteComponentDescription(form());
    EXPECT_NE(text.find("Internal = 'LMDIML30'"), std::string::npos) << text;
    EXPECT_EQ(text.find("ImageList ="), std::string::npos) << text;

    TLMDImageList* own = MakeCheckerList(form());
    g()->SetImageList(own);
    const std::string second = WriteComponentDescription(form());
    // (The form's own list is written too, its pictures under its items' "Internal".)
    const size_t block = second.find("object G: TTestGraphic");
    const std::string graphic = second.substr(block, second.find("\n  end", block) - block);
    EXPECT_EQ(graphic.find("Internal"), std::string::npos) << second;
    EXPECT_NE(second.find("ImageList = Images"), std::string::npos) << second;

    // Read back, the identifier links the global list.
    Show(R"(object F: TBasesForm
  object G: TTestGraphic
    Internal = 'LMDBML30'
  end
end
)");
    EXPECT_EQ(g()->ImageList(), LMDContainer->BitmapList());
}

// Logs "iml <name>" each time its image list tells it of a change, with " loading" while its form loads, and
// whether the list then holds the picture the control names (" shows") or not (" empty").
class TImageGraphic : public TTestGraphic {
    VCL_CLASS(TImageGraphic, TTestGraphic)
public:
    using TTestGraphic::TTestGraphic;

protected:
    void GetIMLChange(TObject* Sender) override {
        std::string line = "iml " + Name();
        if (ComponentState().Contains(csLoading)) line += " loading";
        line += IMLEmpty() ? " empty" : " shows";
        Log().push_back(line);
        TTestGraphic::GetIMLChange(Sender);
    }
};

TEST_F(GraphicBaseTest, AControlLinkedToAConnectorTakesItsPictureAgainOnceItsFormHasLoaded) {
    RegisterClasses<TImageGraphic, TImageList, TLMDImageListConnector>();
    // A framework list of one image, written as a description of its own.
    Show(R"(object F: TBasesForm
end
)");
    TObjectPtr<TImageList> icons(new TImageList(nullptr));
    icons->SetName("Icons");
    icons->SetWidth(2);
    icons->SetHeight(2);
    icons->Add(MakeCheckerList(form())->GetArrayItem(0)->GetImageBitmap(), nullptr);
    // The control comes first, so that its link to the connector is made before the connector's entry gets its
    // framework list (the connector tells nobody of changes while it loads).
    const std::string text = R"(object F: TBasesForm
  object I: TImageGraphic
    Width = 10
    Height = 10
    ImageList = Connector
  end
  object Connector: TLMDImageListConnector
    ImageLists = <
      item
        ImageList = Icons
        Index = 0
      end>
  end
)" + WriteComponentDescription(icons.get()) +
                             "end\n";

    Log().clear();
    Show(text);
    Lines heard;
    for (const std::string& line : Log())
        if (line.rfind("iml", 0) == 0) heard.push_back(line);
    EXPECT_EQ(heard, (Lines{"iml I loading empty", "iml I shows"})) << "Loaded takes the picture again";

    Log().clear();
    Find<TImageList>("Icons")->Clear();
    app.pump();
    EXPECT_EQ(Log(), (Lines{"iml I empty", "paint I"})) << "the framework list's changes reach the control";
}

TEST_F(GraphicBaseTest, AWindowGivenUpComesBackWhenNeeded) {
    Show(R"(object F: TBasesForm
  object P: TTestBevelPanel
  end
end
)");
    auto* panel = Find<TTestBevelPanel>("P");
    ASSERT_TRUE(panel->HandleAllocated());
    LMDFreeResources(panel);
    EXPECT_FALSE(panel->HandleAllocated());
    LMDFreeResources(nullptr);
    EXPECT_NE(panel->Handle(), nullptr);
}

TEST_F(GraphicBaseTest, CreatingTheHandleAskedForMakesTheWindowAtOnce) {
    Show(R"(object F: TBasesForm
  object P: TTestBevelPanel
  end
end
)");
    auto* panel = Find<TTestBevelPanel>("P");
    LMDFreeResources(panel);
    ASSERT_FALSE(panel->HandleAllocated());
    LMDCreateHandle(panel);
    EXPECT_TRUE(panel->HandleAllocated());
    EXPECT_TRUE(wm::IsWindow(panel->Handle()));
    LMDCreateHandle(nullptr);
}

} // namespace
} // namespace bases_test
