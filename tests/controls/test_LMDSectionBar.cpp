// The section bar: the button stack and the section area, hit testing, opening sections by clicking (with and without
// the sliding animation, whose frames run on the fake clock), the section and item operations with their events,
// the caption editor, holding a dragged item over a button, the arrow buttons, and pictures of the bar with an open
// section, a hot item and a drop mark.
#include "SectionBarTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/wm/InputCodes.h"

namespace section_bar_test {
namespace {

class SectionBarControlTest : public SectionBarTest {
protected:
    std::vector<std::string> log;
    void Watch(TLMDSectionBar* bar) {
        bar->OnSectionChange = [this, bar](TObject*) {
            log.push_back("change " + std::to_string(bar->ActiveSectionIndex()));
        };
        bar->OnItemAdd = [this](TObject*, int i) { log.push_back("item-add " + std::to_string(i)); };
        bar->OnItemDelete = [this](TObject*) { log.push_back("item-delete"); };
        bar->OnSectionAdd = [this](TObject*, int i) { log.push_back("section-add " + std::to_string(i)); };
        bar->OnSectionDelete = [this](TObject*) { log.push_back("section-delete"); };
    }
    // The rows at column X of the bar in the colour (client coordinates, from 0 to the bar's height).
    std::vector<int> RowsOf(TLMDSectionBar* bar, int X, gdi::COLORREF Color) {
        std::vector<int> rows;
        for (int y = 0; y < bar->Height(); ++y)
            if (Pixel(bar, X, y) == Color) rows.push_back(y);
        return rows;
    }
};

TEST_F(SectionBarControlTest, ButtonsStackAroundTheOpenSection) {
    TLMDSectionBar* bar = MakeBar(3);
    ASSERT_EQ(bar->ButtonHeight(), 22);
    EXPECT_EQ(bar->ActiveSectionIndex(), 0);
    EXPECT_EQ(bar->GetSectionButtonRect(0), (gdi::TRect{0, 0, 120, 21}));
    EXPECT_EQ(bar->GetSectionButtonRect(1), (gdi::TRect{0, 157, 120, 178}));
    EXPECT_EQ(bar->GetSectionButtonRect(2), (gdi::TRect{0, 179, 120, 200}));
    EXPECT_EQ(bar->GetSectionArea(false), (gdi::TRect{0, 21, 120, 157}));
    EXPECT_EQ(bar->Sections()->GetSection(0)->Panel()->BoundsRect(), (gdi::TRect{0, 21, 120, 157}));
    EXPECT_FALSE(bar->Sections()->GetSection(1)->Panel()->Visible());
    struct Case {
        int x, y, section;
    } const hits[] = {{5, 10, 0},     {5, 100, -1},  {5, 160, 1},  {5, 190, 2}, {100, 10, -1},
                      {100, 160, -1}, {100, 190, 2}, {5, 199, -1}, {-1, 10, -1}};
    for (const Case& c : hits) EXPECT_EQ(bar->GetSectionAt(c.x, c.y), c.section) << c.x << "," << c.y;

    // Opening the last section stacks all buttons at the top and shows the strip at the bottom.
    Watch(bar);
    ClickAt(bar, 20, 190);
    EXPECT_EQ(bar->ActiveSectionIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2"}));
    EXPECT_EQ(bar->GetSectionButtonRect(1), (gdi::TRect{0, 22, 120, 43}));
    EXPECT_EQ(bar->GetSectionButtonRect(2), (gdi::TRect{0, 44, 120, 65}));
    EXPECT_EQ(bar->GetSectionButtonRect(3), (gdi::TRect{0, 179, 120, 200}));
    EXPECT_EQ(bar->SectionRect(), (gdi::TRect{0, 65, 120, 178}));
    EXPECT_EQ(bar->Sections()->GetSection(2)->Panel()->BoundsRect(), (gdi::TRect{0, 65, 120, 178}));
    EXPECT_FALSE(bar->Sections()->GetSection(0)->Panel()->Visible());
    EXPECT_EQ(bar->GetSectionAt(5, 30), 1);
    EXPECT_EQ(bar->GetSectionAt(5, 190), -1); // the strip is no section
}

TEST_F(SectionBarControlTest, IndexChangesThatAreIgnored) {
    TLMDSectionBar* bar = MakeBar(3);
    Watch(bar);
    bar->SetActiveSectionIndex(-1);
    bar->SetActiveSectionIndex(3);
    bar->SetActiveSectionIndex(-2);
    EXPECT_EQ(bar->ActiveSectionIndex(), 0);
    bar->OnSectionBeforeChange = [](TObject*, int Index, bool& Cancel) { Cancel = Index == 1; };
    bar->SetActiveSectionIndex(1);
    EXPECT_EQ(bar->ActiveSectionIndex(), 0);
    EXPECT_EQ(bar->SectionNext(false), 0);
    bar->OnSectionBeforeChange = nullptr;
    EXPECT_EQ(bar->SectionNext(false), 1);
    EXPECT_EQ(bar->SectionNext(false), 2);
    EXPECT_EQ(bar->SectionNext(false), 2); // the last stays open
    EXPECT_EQ(bar->SectionPrev(false), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 1", "change 2", "change 1"}));
    // An empty bar answers -1.
    TLMDSectionBar* empty = MakeBar(0, 150);
    EXPECT_EQ(empty->ActiveSectionIndex(), -1);
    EXPECT_EQ(empty->SectionNext(true), -1);
}

TEST_F(SectionBarControlTest, TheSlidingAnimationRunsItsFramesOnTheClock) {
    TLMDSectionBar* bar = MakeBar(3);
    bar->Theme()->SetColor(TLMDSectionBarTheme::ButtonSpaceColor, gdi::clRed);
    bar->SetScrollFrequency(4);
    Watch(bar);
    app.pump();
    const gdi::COLORREF red = 0x0000FF;
    // The gap below button 1 (at 178 before) rises with the band: 135 * k / 4 pixels a frame.
    ClickAt(bar, 20, 190);
    EXPECT_TRUE(bar->Animating());
    EXPECT_EQ(bar->ActiveSectionIndex(), 2);
    EXPECT_TRUE(log.empty());
    std::vector<std::vector<int>> frames{RowsOf(bar, 60, red)};
    // A frame a timer tick (the window layer's shortest, 10 ms).
    for (int k = 1; k < 4; ++k) {
        app.advance(10);
        frames.push_back(RowsOf(bar, 60, red));
    }
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{178}, {144}, {110}, {77}}));
    EXPECT_TRUE(log.empty());
    app.advance(10);
    EXPECT_FALSE(bar->Animating());
    EXPECT_EQ(log, (std::vector<std::string>{"change 2"}));
    EXPECT_EQ(RowsOf(bar, 60, red), (std::vector<int>{21, 43}));
    // Going back up slides the other way; opening another section meanwhile completes the slide first.
    bar->SetActiveSectionIndex(0);
    EXPECT_TRUE(bar->Animating());
    bar->SetActiveSectionIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "change 0"}));
    app.advance(40);
    EXPECT_EQ(log, (std::vector<std::string>{"change 2", "change 0", "change 1"}));
    EXPECT_TRUE(bar->Sections()->GetSection(1)->Panel()->Visible());
    EXPECT_FALSE(bar->Sections()->GetSection(0)->Panel()->Visible());
    // ScrollFrequency 1 opens at once; so does SectionActivate without animation.
    bar->SetScrollFrequency(1);
    bar->SetActiveSectionIndex(2);
    EXPECT_FALSE(bar->Animating());
    bar->SetScrollFrequency(4);
    bar->SectionActivate(0, false);
    EXPECT_FALSE(bar->Animating());
    EXPECT_EQ(log.back(), "change 0");
}

TEST_F(SectionBarControlTest, ItemOperationsAndTheirEvents) {
    TLMDSectionBar* bar = MakeBar(2);
    Watch(bar);
    EXPECT_EQ(bar->ItemAdd(false, false, -1, false, false), 0);
    EXPECT_EQ(bar->ItemAdd(true, false, -1, false, false), 1);
    EXPECT_EQ(bar->Sections()->GetSection(0)->DownItemIndex(), 1);
    // Into another section: without Activate only when it exists; with Activate it is opened first.
    EXPECT_EQ(bar->ItemAdd(false, false, 5, false, false), -1);
    EXPECT_EQ(bar->ItemAdd(false, false, 1, false, false), 0);
    EXPECT_EQ(bar->ActiveSectionIndex(), 0);
    EXPECT_TRUE(bar->ItemInsert(0, false, 1, true, false));
    EXPECT_EQ(bar->ActiveSectionIndex(), 1);
    TLMDSectionBarItems* items = bar->Sections()->GetSection(1)->Items();
    items->Items(0)->SetCaption("inserted");
    EXPECT_EQ(items->Count(), 2);
    // Deleting: -1 is the down item (none here), a refusal keeps the item, SelectNext sets the next one down.
    EXPECT_FALSE(bar->ItemDelete(-1, true, -1, false, false));
    bar->OnBeforeItemDelete = [](TObject*, int, bool& Cancel) { Cancel = true; };
    EXPECT_FALSE(bar->ItemDelete(0, true, -1, false, false));
    bar->OnBeforeItemDelete = nullptr;
    EXPECT_TRUE(bar->ItemDelete(0, true, -1, false, false));
    EXPECT_EQ(items->Count(), 1);
    EXPECT_EQ(bar->Sections()->GetSection(1)->DownItemIndex(), 0);
    EXPECT_TRUE(bar->ItemDelete(-1, false, -1, false, false));
    EXPECT_EQ(items->Count(), 0);
    // Moving within section 0.
    TLMDSectionBarItems* first = bar->Sections()->GetSection(0)->Items();
    first->Items(0)->SetCaption("a");
    first->Items(1)->SetCaption("b");
    EXPECT_TRUE(bar->ItemMove(0, 1, 0, false, false));
    EXPECT_EQ(first->Items(0)->Caption(), "b");
    EXPECT_FALSE(bar->ItemMove(2, 0, 0, false, false));
    EXPECT_EQ(log, (std::vector<std::string>{"item-add 0", "item-add 1", "item-add 0", "change 1", "item-add 0",
                                             "item-delete", "item-delete"}));
}

TEST_F(SectionBarControlTest, SectionOperationsAndTheirEvents) {
    TLMDSectionBar* bar = MakeBar(1);
    Watch(bar);
    EXPECT_EQ(bar->SectionAdd(true, false, false), 1);
    EXPECT_EQ(bar->ActiveSectionIndex(), 1);
    EXPECT_TRUE(bar->SectionInsert(0, false, false));
    TLMDSectionBarSections* s = bar->Sections();
    ASSERT_EQ(s->Count(), 3);
    EXPECT_EQ(s->GetSection(0)->Name(), "Section3");
    // The open section stays the one it was (now at index 2).
    EXPECT_EQ(bar->ActiveSectionIndex(), 2);
    EXPECT_EQ(s->GetSection(2)->Name(), "Section2");
    EXPECT_TRUE(s->GetSection(2)->Panel()->Visible());
    // Moving a section opens it at its new place.
    EXPECT_FALSE(bar->SectionMove(1, 1, false));
    EXPECT_TRUE(bar->SectionMove(0, 2, false));
    EXPECT_EQ(s->GetSection(0)->Name(), "Section2");
    EXPECT_EQ(bar->ActiveSectionIndex(), 0);
    EXPECT_TRUE(s->GetSection(0)->Panel()->Visible());
    EXPECT_FALSE(s->GetSection(2)->Panel()->Visible());
    // Deleting: a refusal keeps it; deleting the open section opens a neighbour.
    bar->OnBeforeSectionDelete = [](TObject*, int Index, bool& Cancel) { Cancel = Index == 2; };
    EXPECT_FALSE(bar->SectionDelete(2));
    EXPECT_FALSE(bar->SectionDelete(7));
    EXPECT_TRUE(bar->SectionDelete(-1));
    EXPECT_EQ(s->Count(), 2);
    EXPECT_EQ(bar->ActiveSectionIndex(), 0);
    EXPECT_TRUE(s->GetSection(0)->Panel()->Visible());
    bar->OnBeforeSectionDelete = nullptr;
    EXPECT_TRUE(bar->SectionDelete(0));
    EXPECT_TRUE(bar->SectionDelete(0));
    EXPECT_EQ(bar->ActiveSectionIndex(), -1);
    // Deleting the open section 0 keeps index 0 open (now the next section): no change event.
    // Moving the open section keeps it open: no change event either.
    EXPECT_EQ(log, (std::vector<std::string>{"change 1", "section-add 1", "section-delete", "section-delete",
                                             "section-delete"}));
    // Image settings copy from one section to others.
    bar->SectionAdd(true, false, false);
    bar->SectionAdd(false, false, false);
    TImageList images(nullptr);
    s->GetSection(0)->SetSmallImages(&images);
    EXPECT_TRUE(bar->SectionsCopyImageSettings(-1));
    EXPECT_EQ(s->GetSection(1)->SmallImages(), &images);
    EXPECT_FALSE(bar->SectionCopyImageSettings(5, 0));
    s->GetSection(0)->SetSmallImages(nullptr);
    s->GetSection(1)->SetSmallImages(nullptr);
}

TEST_F(SectionBarControlTest, TheCaptionEditorStoresOnEnterOrLeavingAndNotOnEscape) {
    TLMDSectionBar* bar = MakeBar(3);
    TLMDSectionBarSections* s = bar->Sections();
    int hides = 0;
    bar->OnEditHide = [&](TObject* Sender) {
        EXPECT_EQ(Sender, bar->Editor());
        ++hides;
    };
    bar->SectionEdit(1);
    ASSERT_TRUE(bar->Editor()->Visible());
    EXPECT_EQ(bar->Editor()->Parent(), bar);
    EXPECT_EQ(bar->Editor()->BoundsRect(), bar->GetSectionButtonRect(1));
    EXPECT_EQ(bar->Editor()->Text(), "New Section1");
    bar->Editor()->SetText("Typed");
    input.tap(wm::VK_ESCAPE);
    EXPECT_FALSE(bar->Editor()->Visible());
    EXPECT_EQ(s->GetSection(1)->Caption(), "New Section1");
    // Enter stores the text as typed, even when another section has it.
    bar->SectionEdit(1);
    bar->Editor()->SetText("New Section");
    input.tap(wm::VK_RETURN);
    EXPECT_EQ(s->GetSection(1)->Caption(), "New Section");
    // Clicking elsewhere (another section's button) stores the typed text.
    bar->SectionEdit(2);
    bar->Editor()->SetText("Clicked away");
    ClickAt(bar, 20, 165);
    EXPECT_EQ(s->GetSection(2)->Caption(), "Clicked away");
    EXPECT_FALSE(bar->Editor()->Visible());
    EXPECT_EQ(hides, 3);
    // A handler may refuse to show the editor.
    bar->OnSectionEditShow = [](TObject*, int, bool& Cancel) { Cancel = true; };
    bar->SectionEdit(0);
    EXPECT_FALSE(bar->Editor()->Visible());
}

TEST_F(SectionBarControlTest, TheItemCaptionEditorCoversTheCaptionAndAsksBeforeStoring) {
    TLMDSectionBar* bar = MakeBar(1);
    TLMDSectionBarSection* section = bar->Sections()->GetSection(0);
    AddItems(section, 2);
    std::vector<std::string> heard;
    bar->OnItemCaptionChanging = [&](TObject*, int Index, const std::string& Text, bool& Cancel) {
        heard.push_back(std::to_string(Index) + " " + Text);
        Cancel = Text == "refused";
    };
    bar->OnItemCaptionChange = [&](TObject*, int Index) { heard.push_back("changed " + std::to_string(Index)); };
    bar->ItemEdit(1);
    ASSERT_TRUE(bar->Editor()->Visible());
    EXPECT_EQ(bar->Editor()->Parent(), section->View());
    gdi::TRect expected = section->GetCaptionRect(section->Items()->Items(1));
    --expected.Top;
    ++expected.Bottom;
    EXPECT_EQ(bar->Editor()->BoundsRect(), expected);
    bar->Editor()->SetText("refused");
    input.tap(wm::VK_RETURN);
    EXPECT_EQ(section->Items()->Items(1)->Caption(), "Item 1");
    bar->ItemEdit(1);
    bar->Editor()->SetText("Renamed");
    input.tap(wm::VK_RETURN);
    EXPECT_EQ(section->Items()->Items(1)->Caption(), "Renamed");
    EXPECT_EQ(heard, (std::vector<std::string>{"1 refused", "1 Renamed", "changed 1"}));
}

TEST_F(SectionBarControlTest, ADraggedItemHeldOverAButtonOpensItsSection) {
    TLMDSectionBar* bar = MakeBar(3);
    bar->SetSectionDrag(true);
    TLMDSectionBarSection* first = bar->Sections()->GetSection(0);
    AddItems(first, 2);
    TLMDSectionBarView* view = first->View();
    MoveTo(view, 30, 12);
    input.press();
    app.pump();
    MoveTo(view, 30, 30);
    ASSERT_TRUE(view->Dragging());
    // Over button 1 for 300 ms, then on to button 2: the wait starts again there.
    MoveTo(bar, 20, 165);
    app.advance(300);
    MoveTo(bar, 20, 190);
    app.advance(300);
    EXPECT_EQ(bar->ActiveSectionIndex(), 0);
    app.advance(101);
    EXPECT_EQ(bar->ActiveSectionIndex(), 2);
    // The item can then be dropped into the section that opened.
    TLMDSectionBarSection* last = bar->Sections()->GetSection(2);
    MoveTo(last->View(), 30, 10);
    input.release();
    app.pump();
    EXPECT_EQ(first->Items()->Count(), 1);
    ASSERT_EQ(last->Items()->Count(), 1);
    EXPECT_EQ(last->Items()->Items(0)->Caption(), "Item 0");
}

TEST_F(SectionBarControlTest, TheArrowButtonsScrollTheViewAndRepeatWhileHeld) {
    TLMDSectionBar* bar = MakeBar(2);
    TLMDSectionBarSection* section = bar->Sections()->GetSection(0);
    AddItems(section, 12);
    TLMDSectionBarView* view = section->View();
    TLMDBarClearButton* down = bar->ArrowButton(1);
    ASSERT_TRUE(down->Visible());
    EXPECT_FALSE(bar->ArrowButton(0)->Visible());
    // The down arrow sits on the square at the right end of the button below the open section.
    const gdi::TRect below = bar->GetSectionButtonRect(1);
    EXPECT_EQ(down->BoundsRect(), (gdi::TRect{100, below.Top + 1, 119, below.Bottom - 1}));
    // A row at the press (sliding in ScrollStep steps), another after 500 ms, then one every 200 ms.
    MoveTo(bar, 110, below.Top + 10);
    input.press();
    app.advance(200);
    EXPECT_EQ(view->ScrollOffset(), 25);
    app.advance(400);
    EXPECT_EQ(view->ScrollOffset(), 50);
    app.advance(200);
    EXPECT_EQ(view->ScrollOffset(), 75);
    input.release();
    app.advance(1000);
    EXPECT_EQ(view->ScrollOffset(), 75);
    EXPECT_TRUE(bar->ArrowButton(0)->Visible());
}

TEST_F(SectionBarControlTest, PictureOfAnOpenSectionWithAHotItemAndADropMark) {
    TLMDSectionBar* bar = MakeBar(3);
    TLMDSectionBarSection* section = bar->Sections()->GetSection(0);
    AddItems(section, 4);
    TLMDSectionBarView* view = section->View();
    const TLMDSectionBarTheme* t = bar->GetTheme();
    // The mouse over item 1: its hover background inside a raised frame.
    MoveTo(view, 60, 37);
    ASSERT_EQ(view->HotItem(), section->Items()->Items(1));
    EXPECT_EQ(Pixel(view, 60, 30), gdi::ColorToRGB(t->GetColor(TLMDSectionBarTheme::ItemSelectedBackground)));
    EXPECT_EQ(Pixel(view, 1, 37), gdi::ColorToRGB(t->GetColor(TLMDSectionBarTheme::ItemBorderLight)));
    EXPECT_EQ(Pixel(view, 117, 37), gdi::ColorToRGB(t->GetColor(TLMDSectionBarTheme::ItemBorderBlack)));
    // Item 0 dragged over item 3: the drop mark there.
    MoveTo(view, 30, 12);
    input.press();
    app.pump();
    MoveTo(view, 30, 30);
    MoveTo(view, 60, 87);
    app.pump();
    EXPECT_EQ(view->DropIndex(), 3);
    EXPECT_EQ(Pixel(view, 60, 81), gdi::ColorToRGB(t->GetColor(TLMDSectionBarTheme::ItemDragBackground)));
    EXPECT_EQ(Pixel(view, 2, 87), gdi::ColorToRGB(t->GetColor(TLMDSectionBarTheme::ItemDragBorder)));
    gdi::testing::SaveTestPng(surface(), "section_bar_drop_mark");
    input.release();
    app.pump();
    // The buttons: raised faces with their captions (the test font draws boxes), the gap colour between the bottom
    // buttons.
    const gdi::TRect part{0, 155, 8, 181};
    const std::string picture = bases_test::WindowGrid(surface(), bar,
                                                       {{gdi::clWhite, 'W'},
                                                        {gdi::clBtnFace, '.'},
                                                        {gdi::clBtnShadow, 's'},
                                                        {gdi::cl3DDkShadow, 'd'},
                                                        {gdi::clSilver, 'g'},
                                                        {gdi::clBlack, 'K'}},
                                                       &part);
    EXPECT_EQ(picture, "........\n"
                       "........\n"
                       "........\n"
                       "........\n"
                       "..WWWWWW\n"
                       "..W.....\n"
                       "..W.....\n"
                       "..W.....\n"
                       "..W..KKK\n"
                       "..W..KKK\n"
                       "..W..KKK\n"
                       "..W..KKK\n"
                       "..W..KKK\n"
                       "..W..KKK\n"
                       "..W..KKK\n"
                       "..W..KKK\n"
                       "..W.....\n"
                       "..W.....\n"
                       "..W.....\n"
                       "..W.....\n"
                       "..ssssss\n"
                       ".ddddddd\n"
                       "........\n"
                       "gggggggg\n"
                       "........\n"
                       "........\n");
}

TEST_F(SectionBarControlTest, TheBevelAndBorderTakeTheirRoomOutsideTheClientArea) {
    auto* bar = new TLMDSectionBar(form());
    bar->SetBounds(10, 10, 120, 200);
    bar->SetParent(form());
    bar->SetColor(gdi::clRed);
    bar->Sections()->Add();
    app.pump();
    // At creation: a tiled bevel with only the lowered outer edge, one pixel, shadow at the top and left.
    EXPECT_EQ(bar->BevelKind(), bkTile);
    EXPECT_EQ(bar->BevelInner(), TPanelBevel::bvNone);
    EXPECT_EQ(bar->BevelOuter(), TPanelBevel::bvLowered);
    EXPECT_EQ(bar->ClientRect(), (gdi::TRect{0, 0, 118, 198}));
    EXPECT_EQ(Pixel(bar, 0, 50), gdi::ColorToRGB(gdi::clBtnShadow));
    EXPECT_EQ(Pixel(bar, 50, 0), gdi::ColorToRGB(gdi::clBtnShadow));
    EXPECT_EQ(Pixel(bar, 119, 50), gdi::ColorToRGB(gdi::clBtnHighlight));
    EXPECT_EQ(Pixel(bar, 50, 199), gdi::ColorToRGB(gdi::clBtnHighlight));
    EXPECT_EQ(bar->GetSectionButtonRect(0), (gdi::TRect{0, 0, 118, 21})) << "the buttons lie inside the bevel";

    struct Case {
        TBevelKind kind;
        TPanelBevel inner, outer;
        int width, border;
        TBevelEdges edges;
        gdi::TRect client;
    } const cases[] = {
        {bkNone,
         TPanelBevel::bvRaised,
         TPanelBevel::bvLowered,
         1,
         0,
         {beLeft, beTop, beRight, beBottom},
         {0, 0, 120, 200}},
        {bkTile,
         TPanelBevel::bvRaised,
         TPanelBevel::bvLowered,
         1,
         0,
         {beLeft, beTop, beRight, beBottom},
         {0, 0, 116, 196}},
        {bkSoft,
         TPanelBevel::bvRaised,
         TPanelBevel::bvSpace,
         3,
         0,
         {beLeft, beTop, beRight, beBottom},
         {0, 0, 108, 188}},
        {bkFlat,
         TPanelBevel::bvNone,
         TPanelBevel::bvLowered,
         1,
         2,
         {beLeft, beTop, beRight, beBottom},
         {0, 0, 114, 194}},
        {bkTile, TPanelBevel::bvNone, TPanelBevel::bvLowered, 1, 0, {beTop}, {0, 0, 120, 199}},
        {bkNone, TPanelBevel::bvNone, TPanelBevel::bvLowered, 1, 3, {}, {0, 0, 114, 194}},
    };
    for (const Case& c : cases) {
        bar->SetBevelKind(c.kind);
        bar->SetBevelInner(c.inner);
        bar->SetBevelOuter(c.outer);
        bar->SetBevelWidth(c.width);
        bar->SetBorderWidth(c.border);
        bar->SetBevelEdges(c.edges);
        app.pump();
        EXPECT_EQ(bar->ClientRect(), c.client) << static_cast<int>(c.kind) << " " << c.width << " " << c.border;
    }
    // The border band, inside the bevel, is in the bar's colour.
    bar->SetBevelEdges({beLeft, beTop, beRight, beBottom});
    bar->SetBevelKind(bkTile);
    bar->SetBorderWidth(2);
    app.pump();
    EXPECT_EQ(Pixel(bar, 0, 50), gdi::ColorToRGB(gdi::clBtnShadow));
    EXPECT_EQ(Pixel(bar, 1, 50), gdi::ColorToRGB(gdi::clRed));
    EXPECT_EQ(Pixel(bar, 2, 50), gdi::ColorToRGB(gdi::clRed));
    bar->SetColor(gdi::clLime);
    app.pump();
    EXPECT_EQ(Pixel(bar, 2, 50), gdi::ColorToRGB(gdi::clLime)) << "a colour change repaints the band";
}

// A picture for a person to look at: the bar in the program's font with the second section open, a down item and
// the pointer over another item (png/section_bar.png).
TEST_F(SectionBarControlTest, PictureInTheProgramsFont) {
    TLMDSectionBar* bar = MakeBar(3);
    TFont arial;
    arial.SetName("Arial");
    arial.SetSize(9);
    bar->SetFont(&arial);
    bar->SetSectionsFont(&arial);
    const char* captions[] = {"Draws", "Statistics", "Tickets"};
    for (int i = 0; i < 3; ++i) bar->Sections()->GetSection(i)->SetCaption(captions[i]);
    TLMDSectionBarSection* section = bar->Sections()->GetSection(1);
    const char* items[] = {"Frequencies", "Gaps", "Pairs", "Sums", "Odd and even", "High and low", "Endings"};
    for (const char* text : items) section->Items()->Add()->SetCaption(text);
    bar->SectionActivate(1, false);
    section->SetItemIndex(1);
    app.pump();
    MoveTo(section->View(), 60, section->GetItemRect(section->Items()->Items(3)).Top + 5);
    EXPECT_EQ(section->View()->HotItem(), section->Items()->Items(3));
    EXPECT_TRUE(section->View()->DownScrollVisible());
    EXPECT_FALSE(gdi::testing::SaveTestPng(surface(), "section_bar").empty());
}

TEST_F(SectionBarControlTest, PublishesTheKeyEvents) {
    TLMDSectionBar* bar = MakeBar(1);
    for (const char* name : {"Cursor", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnResize", "BevelKind"})
        EXPECT_NE(vcl::GetPropInfo(*bar, name), nullptr) << name;
}

} // namespace
} // namespace section_bar_test
