// The button panel: the grid of cells after the panel's width (columns, then rows), the panel's own size after the
// grid, an empty panel, a panel narrower than a cell, a bevel around the grid, layout after a change of the cell
// size or of a button, and the click routed to OnButtonClick with the button's Tag instead of the item's OnClick.
#include "EditTestSupport.h"

#include "controls/LMDButtonPanel.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDSpecialButton.h"
#include "controls/LMDSpeedButton.h"
#include "platform/vcl/Streaming.h"

namespace bases_test {
namespace {

class ButtonPanelTest : public EditTest {
protected:
    ButtonPanelTest() {
        RegisterClasses<TLMDButtonPanel>();
        Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 400\n  Height = 300\nend\n");
    }
    TLMDButtonPanel* Panel(int Width, int Buttons) {
        auto* p = new TLMDButtonPanel(form());
        p->SetBounds(10, 10, Width, 50);
        p->SetParent(form());
        for (int i = 0; i < Buttons; ++i) p->AddButton();
        p->SetWidth(Width); // the grid from this width
        return p;
    }
    static gdi::TRect Cell(TLMDButtonPanel* P, int I) { return P->Buttons()->GetItem(I)->Button()->BoundsRect(); }
};

TEST_F(ButtonPanelTest, TheGridTakesTheColumnsTheWidthHoldsAndThePanelFitsIt) {
    struct Case {
        int width, buttons;
        gdi::TSize size;
        int columns;
    } cases[] = {
        {100, 7, {100, 40}, 5}, // 5 columns, 2 rows
        {15, 3, {20, 60}, 1},   // narrower than a cell: one column
        {100, 0, {20, 20}, 1},  // empty: one cell
        {200, 3, {60, 20}, 3},  // at most one column per button
        {59, 6, {40, 60}, 2},
    };
    for (const Case& c : cases) {
        TLMDButtonPanel* p = Panel(c.width, c.buttons);
        EXPECT_EQ(p->Width(), c.size.cx) << c.width << "/" << c.buttons;
        EXPECT_EQ(p->Height(), c.size.cy) << c.width << "/" << c.buttons;
        EXPECT_EQ(p->Left(), 10) << "the position stays";
        for (int i = 0; i < c.buttons; ++i)
            EXPECT_EQ(Cell(p, i), gdi::Bounds(i % c.columns * 20, i / c.columns * 20, 20, 20)) << i;
        Free(p);
    }
}

TEST_F(ButtonPanelTest, ABevelFramesTheGridAndChangesOfCellsAndButtonsLayItOutAgain) {
    TLMDButtonPanel* p = Panel(100, 7);
    p->Bevel()->SetBevelStyleOuter(bvRaised);
    p->Bevel()->SetBevelWidthOuter(2);
    p->SetWidth(104);
    EXPECT_EQ(p->Width(), 104);
    EXPECT_EQ(p->Height(), 44);
    EXPECT_EQ(Cell(p, 5), gdi::Bounds(2, 22, 20, 20));
    p->SetBtnSize(1, 25); // ButtonWidth
    EXPECT_EQ(Cell(p, 1), gdi::Bounds(27, 2, 25, 20));
    EXPECT_EQ(p->Width(), 4 * 25 + 4) << "four columns of 25 in the width 104 had";
    p->Buttons()->GetItem(6)->SetCaption("x"); // an item change: the same layout
    p->Buttons()->Delete(6);
    EXPECT_EQ(p->Height(), 44);
    p->Buttons()->Delete(5);
    p->Buttons()->Delete(4);
    EXPECT_EQ(p->Height(), 24) << "four buttons fit one row";
    p->SetBtnStyle(ubsFlat);
    EXPECT_EQ(p->Buttons()->GetItem(0)->Button()->ButtonStyle(), ubsFlat);
}

TEST_F(ButtonPanelTest, EveryCellShowsARaisedButton) {
    TLMDButtonPanel* p = Panel(100, 7);
    for (int i = 0; i < 7; ++i) p->Buttons()->GetItem(i)->SetCaption(std::to_string(i + 1));
    app.pump();
    const gdi::TRect panel = InSurface(p);
    const int border = (p->Width() - p->ClientWidth()) / 2;
    for (int i = 0; i < 7; ++i) {
        const gdi::TRect c = Cell(p, i);
        const int x0 = panel.Left + border + c.Left, y0 = panel.Top + border + c.Top;
        int light = 0, dark = 0;
        for (int x = x0; x < x0 + c.Width(); ++x) {
            light += surface().GetPixel(x, y0) == gdi::ColorToRGB(gdi::clBtnHighlight);
            const gdi::COLORREF below = surface().GetPixel(x, y0 + c.Height() - 1);
            dark += below == gdi::ColorToRGB(gdi::clBtnShadow) || below == gdi::ColorToRGB(gdi::cl3DDkShadow);
        }
        EXPECT_GT(light, c.Width() / 2) << "the lit top edge of button " << i;
        EXPECT_GT(dark, c.Width() / 2) << "the dark bottom edge of button " << i;
    }
    SavePng(p, "button_panel", 4);
}

TEST_F(ButtonPanelTest, OnButtonClickReportsTheButtonsTagInsteadOfTheItemsClick) {
    TLMDButtonPanel* p = Panel(100, 3);
    Log().clear();
    for (int i = 0; i < 3; ++i)
        p->Buttons()->GetItem(i)->OnClick = [](TObject*, int index) {
            Log().push_back("item " + std::to_string(index));
        };
    input.click(p->Handle(), {30, 10});
    app.pump();
    EXPECT_EQ(Log(), (Lines{"item 1"})) << "no panel handler: the item's own";
    // A button put in front keeps the Tag it was made with; the others keep theirs.
    p->InsertButton(0);
    p->OnButtonClick = [](TObject*, TObject* Button, int Tag) {
        Log().push_back("panel " + std::to_string(Tag) + (dynamic_cast<TLMDSpeedButton*>(Button) ? " button" : ""));
    };
    p->SetBorders();
    Log().clear();
    input.click(p->Handle(), {30, 10});
    app.advance(1000);
    input.click(p->Handle(), {10, 10});
    app.pump();
    EXPECT_EQ(Log(), (Lines{"panel 0 button", "panel 3 button"}));
}

TEST_F(ButtonPanelTest, PanelsAndEditsReadIntoARootThatIsNoWindowWaitForOne) {
    RegisterClasses<TDataModule, TLMDEdit, TLMDLabeledEdit>();
    TDataModule* module = New<TDataModule>(nullptr);
    EXPECT_NO_THROW(ReadComponentDescription(module,
                                             "object D: TDataModule\n"
                                             "  object L: TLMDLabeledEdit\n    Text = 'x'\n  end\n"
                                             "  object P: TLMDButtonPanel\n    Buttons = <\n      item\n      end>\n"
                                             "  end\nend\n"));
    auto* panel = dynamic_cast<TLMDButtonPanel*>(module->FindComponent("P"));
    ASSERT_NE(panel, nullptr);
    // Given a parent, the panel lays its buttons out.
    panel->SetParent(form());
    panel->SetWidth(100);
    EXPECT_EQ(panel->Width(), 20);
    Free(module);
}

} // namespace
} // namespace bases_test
