// The section view: item heights and rectangles in both picture styles, the auto-scroll step, scrolling (clamped at
// the top, animated in ScrollStep steps on the fake clock), drop positions, clicking items with down items, and
// dragging items within a view and from one bar's view into another's through the input helper.
#include "SectionBarTestSupport.h"

#include "platform/wm/InputCodes.h"

namespace section_bar_test {
namespace {

class SectionViewTest : public SectionBarTest {
protected:
    SectionViewTest() {
        bar = MakeBar(2);
        section = bar->Sections()->GetSection(0);
        view = section->View();
        images = new TImageList(form());
        images->SetWidth(16);
        images->SetHeight(16);
    }
    TLMDSectionBar* bar = nullptr;
    TLMDSectionBarSection* section = nullptr;
    TLMDSectionBarView* view = nullptr;
    TImageList* images = nullptr;
};

TEST_F(SectionViewTest, TheItemHeightFollowsTheSpacingsThePicturesAndTheFont) {
    struct Case {
        TLMDSectionBarViewStyle style;
        bool pictures;
        int height;
    } const cases[] = {
        // Small: the larger of 4 + 16 + 2*2 = 24 and 2*4 + (2*2 + 13) = 25; large: 24 + 17.
        {lvsSmallImages, true, 25},
        {lvsLargeImages, true, 41},
        {lvsSmallImages, false, 25},
        {lvsLargeImages, false, 21},
    };
    for (const Case& c : cases) {
        section->SetSmallImages(c.pictures ? images : nullptr);
        section->SetLargeImages(c.pictures ? images : nullptr);
        section->SetViewStyle(c.style);
        EXPECT_EQ(view->GetItemsHeight(), c.height) << c.style << " " << c.pictures;
    }
    // A view outside a bar has no theme: one pixel a row.
    TLMDSectionBarView loose(nullptr);
    EXPECT_EQ(loose.GetItemsHeight(), 1);
}

TEST_F(SectionViewTest, ItemImageAndCaptionRectanglesInBothStyles) {
    AddItems(section, 3);
    TLMDSectionBarItem* item = section->Items()->Items(1);
    section->SetSmallImages(images);
    section->SetLargeImages(images);
    ASSERT_EQ(view->ClientWidth(), 120);
    EXPECT_EQ(view->GetRawItemRect(item), (gdi::TRect{0, 25, 119, 50}));
    EXPECT_EQ(view->GetItemRect(item), (gdi::TRect{0, 27, 119, 48}));
    EXPECT_EQ(view->GetImageRect(item), (gdi::TRect{2, 31, 18, 47}));
    EXPECT_EQ(view->GetCaptionRect(item), (gdi::TRect{22, 29, 117, 46}));
    section->SetViewStyle(lvsLargeImages);
    EXPECT_EQ(view->GetItemRect(item), (gdi::TRect{0, 43, 119, 80}));
    EXPECT_EQ(view->GetImageRect(item), (gdi::TRect{51, 45, 67, 61}));
    EXPECT_EQ(view->GetCaptionRect(item), (gdi::TRect{2, 65, 117, 78}));
    // Selection frames by the theme's style.
    bar->Theme()->SetSelectionStyle(lssIcon);
    EXPECT_EQ(view->GrowItemRect(item), (gdi::TRect{49, 43, 69, 63}));
    bar->Theme()->SetSelectionStyle(lssFull);
    EXPECT_EQ(view->GrowItemRect(item), (gdi::TRect{1, 44, 118, 79}));
    // Hits use the item rectangle with its edges; the gap between rows belongs to no item.
    EXPECT_EQ(view->GetItemAtPos(0, 43), item);
    EXPECT_EQ(view->GetItemAtPos(119, 80), item);
    EXPECT_EQ(view->GetItemAtPos(5, 41), nullptr);
}

TEST_F(SectionViewTest, ScrollingStopsAtTheTopAndAnimatesInSteps) {
    AddItems(section, 10); // 250 pixels in a view 158 high
    ASSERT_EQ(view->ClientHeight(), 158);
    EXPECT_FALSE(view->UpScrollVisible());
    EXPECT_TRUE(view->DownScrollVisible());
    view->Scroll(30, false);
    EXPECT_EQ(view->ScrollOffset(), 30);
    EXPECT_TRUE(view->UpScrollVisible());
    view->Scroll(-100, false);
    EXPECT_EQ(view->ScrollOffset(), 0);
    // 10 pixels with ScrollStep 3: 3, 3, 3 and 1, one step a timer tick (the window layer's shortest, 10 ms).
    view->Scroll(10, true);
    std::vector<int> offsets;
    for (int i = 0; i < 4; ++i) {
        app.advance(10);
        offsets.push_back(view->ScrollOffset());
    }
    EXPECT_EQ(offsets, (std::vector<int>{3, 6, 9, 10}));
    EXPECT_FALSE(view->Scrolling());
    // A new scroll completes a running one first.
    view->Scroll(9, true);
    view->Scroll(-4, false);
    EXPECT_EQ(view->ScrollOffset(), 15);
}

TEST_F(SectionViewTest, TheAutoScrollStepLinesRowsUpWithTheEdge) {
    AddItems(section, 10);
    struct Case {
        int offset;
        bool up;
        int change;
    } const cases[] = {
        {0, false, 25 - (0 + 158 - 8 - 1) % 25}, // 1
        {30, true, -14},                         // (-8 - 30 - 1) mod 25
        {16, true, -25},                         // remainder 0: a whole row
        {17, true, -1},
    };
    for (const Case& c : cases) {
        view->Scroll(c.offset - view->ScrollOffset(), false);
        ASSERT_EQ(view->ScrollOffset(), c.offset);
        EXPECT_EQ(view->GetScrollChange(c.up), c.change) << c.offset << " " << c.up;
    }
}

TEST_F(SectionViewTest, ClickingItemsKeepsOneDownAndReportsTheEvents) {
    AddItems(section, 3);
    std::vector<std::string> log;
    bar->OnItemClick = [&](TObject*, TLMDSectionBarSection* s, TLMDSectionBarItem* i) {
        log.push_back("click " + s->Name() + " " + i->Caption());
    };
    section->Items()->Items(0)->OnItemUp = [&](TObject*) { log.push_back("up Item 0"); };
    section->Items()->Items(1)->OnClick = [&](TObject*) { log.push_back("onclick Item 1"); };
    ClickAt(view, 30, 12);
    EXPECT_EQ(section->DownItemIndex(), 0);
    ClickAt(view, 30, 37);
    EXPECT_EQ(section->DownItemIndex(), 1);
    EXPECT_FALSE(section->Items()->Items(0)->Down());
    EXPECT_EQ(log, (std::vector<std::string>{"click Section1 Item 0", "up Item 0", "click Section1 Item 1",
                                             "onclick Item 1"}));
    // Without down items a click leaves every item up; a read-only view still clicks.
    section->SetDownState(false);
    section->SetReadOnly(true);
    log.clear();
    ClickAt(view, 30, 62);
    EXPECT_EQ(section->DownItemIndex(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"click Section1 Item 2"}));
    // Disabled items are neither hot nor clicked.
    section->Items()->Items(2)->SetEnabled(false);
    log.clear();
    ClickAt(view, 30, 62);
    EXPECT_TRUE(log.empty());
}

TEST_F(SectionViewTest, DropPositionsAreRowsBelowTheLastOneCountsAsTheLastAndTheOwnPlaceIsRefused) {
    AddItems(section, 3);
    // Dragging item 0 within the view.
    MoveTo(view, 30, 12);
    input.press();
    app.pump();
    MoveTo(view, 30, 30);
    ASSERT_TRUE(view->Dragging());
    gdi::TRect r;
    int index = -1;
    EXPECT_TRUE(view->GetDropPosition(30, 60, r, index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(r, (gdi::TRect{0, 50, 119, 75}));
    EXPECT_TRUE(view->GetDropPosition(30, 120, r, index)); // below the last item
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(view->GetDropPosition(30, 5, r, index));  // its own place
    EXPECT_FALSE(view->GetDropPosition(-3, 60, r, index)); // outside
    input.release();
    app.pump();
}

TEST_F(SectionViewTest, DraggingAnItemOntoAnotherRowMovesIt) {
    AddItems(section, 3);
    MoveTo(view, 30, 12);
    input.press();
    app.pump();
    MoveTo(view, 30, 30);
    MoveTo(view, 30, 60);
    EXPECT_EQ(view->DropIndex(), 2);
    input.release();
    app.pump();
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) order.push_back(section->Items()->Items(i)->Caption());
    EXPECT_EQ(order, (std::vector<std::string>{"Item 1", "Item 2", "Item 0"}));
    EXPECT_EQ(view->DropIndex(), -1);
    // Dropping back onto its own place changes nothing.
    MoveTo(view, 30, 62);
    input.press();
    app.pump();
    MoveTo(view, 30, 70);
    input.release();
    app.pump();
    EXPECT_EQ(section->Items()->Items(2)->Caption(), "Item 0");
}

TEST_F(SectionViewTest, ADragFromAReadOnlyViewNeverStarts) {
    AddItems(section, 3);
    section->SetReadOnly(true);
    MoveTo(view, 30, 12);
    input.press();
    app.pump();
    MoveTo(view, 30, 60);
    EXPECT_FALSE(view->Dragging());
    input.release();
    app.pump();
    EXPECT_EQ(section->Items()->Items(0)->Caption(), "Item 0");
}

TEST_F(SectionViewTest, AnItemDraggedIntoAnotherBarsViewMovesThere) {
    AddItems(section, 3);
    TLMDSectionBar* other = MakeBar(1, 200);
    other->SetSectionDrag(true);
    TLMDSectionBarSection* target = other->Sections()->GetSection(0);
    AddItems(target, 1);
    target->Items()->Items(0)->SetCaption("Kept");
    std::vector<std::string> drops;
    other->OnDragDrop = [&](TObject* Sender, TObject* Source, int, int) {
        drops.push_back(static_cast<TLMDSectionBarSection*>(Sender)->Name() + " from " +
                        static_cast<TLMDSectionBarSection*>(Source)->Name());
    };
    // Item 1 goes below the last item of the other view: it is appended there.
    MoveTo(view, 30, 37);
    input.press();
    app.pump();
    MoveTo(view, 30, 50);
    MoveTo(target->View(), 30, 100);
    EXPECT_EQ(target->View()->DropIndex(), 0);
    EXPECT_EQ(Screen->Cursor(), crDrag);
    input.release();
    app.pump();
    ASSERT_EQ(section->Items()->Count(), 2);
    EXPECT_EQ(section->Items()->Items(1)->Caption(), "Item 2");
    ASSERT_EQ(target->Items()->Count(), 2);
    EXPECT_EQ(target->Items()->Items(0)->Caption(), "Kept");
    EXPECT_EQ(target->Items()->Items(1)->Caption(), "Item 1");
    EXPECT_EQ(drops, (std::vector<std::string>{"Section1 from Section1"}));
    // Dropped onto a row it goes before that row's item.
    MoveTo(view, 30, 12);
    input.press();
    app.pump();
    MoveTo(view, 30, 30);
    MoveTo(target->View(), 30, 12);
    input.release();
    app.pump();
    ASSERT_EQ(target->Items()->Count(), 3);
    EXPECT_EQ(target->Items()->Items(0)->Caption(), "Item 0");
    // A bar without SectionDrag takes nothing from other views (its own view's drags it still takes).
    other->SetSectionDrag(false);
    bool accept = true;
    target->View()->DragOver(view, 30, 12, dsDragMove, accept);
    EXPECT_FALSE(accept);
    accept = false;
    other->SetSectionDrag(true);
    target->View()->DragOver(view, 30, 12, dsDragMove, accept);
    EXPECT_FALSE(accept); // no item of the source is pressed: nothing to drop
}

} // namespace
} // namespace section_bar_test
