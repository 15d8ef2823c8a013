// The page control: selection by index and by page, which sheet's OnShow and OnHide run and when, a user's choice
// with OnChanging and OnChange, hidden tabs, freeing the selected sheet, and a picture with a scroll box.
#include "FormTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/wm/Wm.h"

namespace formtest {
namespace {

constexpr const char* kPages = R"(object F: TTestForm
  Width = 420
  Height = 300
  Caption = 'Pages'
  object Pages: TPageControl
    Left = 8
    Top = 8
    Width = 396
    Height = 250
    ActivePage = Sheet1
    OnChange = PageChange
    OnChanging = PageChanging
    object Sheet1: TTabSheet
      Caption = 'Trend'
      OnShow = SheetShow
      OnHide = SheetHide
      object Box: TScrollBox
        Align = alClient
        object Content: TTestPanel
          Left = 10
          Top = 10
          Width = 500
          Height = 300
          Color = clTeal
          Caption = 'content'
        end
      end
    end
    object Sheet2: TTabSheet
      Caption = 'Base analysis'
      OnShow = SheetShow
      OnHide = SheetHide
    end
    object Sheet3: TTabSheet
      Caption = 'Sums'
      OnShow = SheetShow
      OnHide = SheetHide
    end
  end
end
)";

class PageControlTest : public FormTest {
protected:
    TPageControl* Shown() {
        form = TTestForm::Make(application, kPages);
        form->Show();
        app.pump();
        Log().clear();
        return dynamic_cast<TPageControl*>(form->FindComponent("Pages"));
    }
    TTabSheet* Sheet(const char* name) { return dynamic_cast<TTabSheet*>(form->FindComponent(name)); }
    TTestForm* form = nullptr;
};

TEST_F(PageControlTest, TheActivePageIndexSelectsAPageOrNone) {
    TPageControl* pages = Shown();
    struct Case {
        int set;
        int index;
        const char* showing; // the sheet that shows, or nullptr
        Lines log;
    };
    const Case cases[] = {
        {1, 1, "Sheet2", {"sheet-show Sheet2", "sheet-hide Sheet1"}},
        {1, 1, "Sheet2", {}},
        {2, 2, "Sheet3", {"sheet-show Sheet3", "sheet-hide Sheet2"}},
        {3, -1, nullptr, {"sheet-hide Sheet3"}},
        {-1, -1, nullptr, {}},
        {0, 0, "Sheet1", {"sheet-show Sheet1"}},
        {-7, -1, nullptr, {"sheet-hide Sheet1"}},
    };
    for (const Case& c : cases) {
        Log().clear();
        pages->SetActivePageIndex(c.set);
        EXPECT_EQ(pages->ActivePageIndex(), c.index) << c.set;
        EXPECT_EQ(Log(), c.log) << c.set << " (selecting from code fires neither OnChanging nor OnChange)";
        for (const char* name : {"Sheet1", "Sheet2", "Sheet3"})
            EXPECT_EQ(Sheet(name)->Showing(), c.showing && std::string(name) == c.showing) << c.set << " " << name;
    }
    EXPECT_EQ(pages->ActivePage(), nullptr);
}

TEST_F(PageControlTest, ASheetsOnShowRunsEachTimeItBecomesTheShowingPageAlsoWhenTheFormFirstShows) {
    form = TTestForm::Make(application, kPages);
    TPageControl* pages = dynamic_cast<TPageControl*>(form->FindComponent("Pages"));
    form->Show();
    EXPECT_EQ(Log(), (Lines{"sheet-show Sheet1"}));
    // Hiding the form leaves its pages as they are: showing it again shows no page anew.
    form->Hide();
    form->Show();
    EXPECT_EQ(Log(), (Lines{"sheet-show Sheet1"}));
    pages->SetActivePageIndex(1);
    pages->SetActivePageIndex(0);
    EXPECT_EQ(Log(), (Lines{"sheet-show Sheet1", "sheet-show Sheet2", "sheet-hide Sheet1", "sheet-show Sheet1",
                            "sheet-hide Sheet2"}));
}

TEST_F(PageControlTest, AnExceptionInASheetsOnShowIsShownAndTheSheetStillShows) {
    TPageControl* pages = Shown();
    form->Throw = "sheet-show";
    app.backend().ExpectMessageBox(wm::IDOK, "Sheet failed");
    pages->SetActivePageIndex(2);
    EXPECT_EQ(boxes(), (Lines{"Forms: Sheet failed."}));
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_TRUE(Sheet("Sheet3")->Showing());
    EXPECT_FALSE(Sheet("Sheet1")->Showing());
}

// A sheet's OnShow that selects another page: that selection stands, and only its page shows.
TEST_F(PageControlTest, ASelectionMadeInASheetsOnShowStandsWithItsPageAloneShowing) {
    TPageControl* pages = Shown();
    Sheet("Sheet2")->OnShow = [&](TObject* Sender) {
        form->SheetShow(Sender);
        pages->SetActivePageIndex(2);
    };
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    for (const char* name : {"Sheet1", "Sheet2", "Sheet3"})
        EXPECT_EQ(Sheet(name)->Showing(), std::string(name) == "Sheet3") << name;
    EXPECT_EQ(Log(), (Lines{"sheet-show Sheet2", "sheet-show Sheet3", "sheet-hide Sheet1", "sheet-hide Sheet2"}));
}

// With the focus on the page that goes, the focus moves to the new page, unless the new page's OnShow put it
// somewhere itself: then it stays there.
TEST_F(PageControlTest, TheFocusFollowsTheSelectionUnlessTheNewPagesOnShowPlacedIt) {
    form = TTestForm::Make(application, R"(object F: TTestForm
  Width = 420
  Height = 300
  object Pages: TPageControl
    Align = alClient
    ActivePage = Sheet1
    object Sheet1: TTabSheet
      Caption = 'One'
      object Edit1: TTestEdit
        Left = 10
        Top = 10
      end
    end
    object Sheet2: TTabSheet
      Caption = 'Two'
      object Edit2: TTestEdit
        Left = 10
        Top = 10
      end
      object Edit3: TTestEdit
        Left = 10
        Top = 50
      end
    end
  end
end
)");
    form->Show();
    auto* pages = dynamic_cast<TPageControl*>(form->FindComponent("Pages"));
    auto edit = [&](const char* name) { return dynamic_cast<TWinControl*>(form->FindComponent(name)); };
    struct Case {
        const char* focusedInShow; // what the new page's OnShow focuses, or nullptr
        const char* focused;
    };
    const Case cases[] = {{nullptr, "Sheet2"}, {"Edit3", "Edit3"}};
    for (const Case& c : cases) {
        pages->SetActivePageIndex(0);
        edit("Edit1")->SetFocus();
        Sheet("Sheet2")->OnShow = [&](TObject*) {
            if (c.focusedInShow) edit(c.focusedInShow)->SetFocus();
        };
        pages->SetActivePageIndex(1);
        ASSERT_NE(form->ActiveControl(), nullptr);
        EXPECT_EQ(form->ActiveControl()->Name(), c.focused) << (c.focusedInShow ? c.focusedInShow : "none");
    }
}

TEST_F(PageControlTest, AClickOnATabAsksOnChangingAndAnnouncesOnChange) {
    TPageControl* pages = Shown();
    std::vector<TRect> tabs = pages->TabRects();
    const TPoint third{tabs[2].Left + 5, tabs[2].Top + 5};
    form->AllowPageChange = false;
    input.click(pages->Handle(), third);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    EXPECT_EQ(Log(), (Lines{"changing Pages"}));
    Log().clear();
    form->AllowPageChange = true;
    input.click(pages->Handle(), third);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_EQ(Log(), (Lines{"changing Pages", "sheet-show Sheet3", "sheet-hide Sheet1", "change Pages"}));
    // Keys on the focused tabs step through the pages the same way.
    Log().clear();
    input.tap(wm::VK_RIGHT);
    EXPECT_EQ(pages->ActivePageIndex(), 0) << "round from the last page to the first";
    std::erase_if(Log(), [](const std::string& line) { return line.rfind("paint", 0) == 0; });
    EXPECT_EQ(Log(), (Lines{"changing Pages", "sheet-show Sheet1", "sheet-hide Sheet3", "change Pages"}));
}

TEST_F(PageControlTest, HiddenTabsAreSkippedAndKeepTheirPages) {
    TPageControl* pages = Shown();
    Sheet("Sheet2")->SetTabVisible(false);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(Sheet("Sheet2")->TabIndex(), -1);
    EXPECT_EQ(Sheet("Sheet3")->TabIndex(), 1);
    EXPECT_TRUE(gdi::IsRectEmpty(pages->TabRects()[1]));
    pages->SelectNextPage(true);
    EXPECT_EQ(pages->ActivePage(), Sheet("Sheet3"));
    // From code a page with a hidden tab can still be selected.
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePage(), Sheet("Sheet2"));
    EXPECT_EQ(pages->TabIndex(), -1);
}

TEST_F(PageControlTest, FreeingTheSelectedSheetSelectsTheNextOne) {
    TPageControl* pages = Shown();
    TTabSheet* first = Sheet("Sheet1");
    Free(first);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), Sheet("Sheet2"));
    EXPECT_EQ(Sheet("Sheet2")->PageIndex(), 0);
    Sheet("Sheet3")->SetPageIndex(0);
    EXPECT_EQ(pages->Pages(0), Sheet("Sheet3"));
    EXPECT_THROW(pages->Pages(2), rtl::EListError);
}

TEST_F(PageControlTest, PagesFillTheDisplayAreaUnderTheTabs) {
    TPageControl* pages = Shown();
    const TRect display = pages->DisplayRect();
    EXPECT_EQ(Sheet("Sheet1")->BoundsRect(), display);
    EXPECT_GT(display.Top, pages->TabRects()[0].Bottom);
    // As the desktop lays out a page control of 8-point type: the pages 4 pixels in from its sides and bottom and 24
    // from its top, under tabs 18 pixels high that stand on the panel's edge.
    EXPECT_EQ(display, (TRect{4, 24, 396 - 4, 250 - 4}));
    EXPECT_EQ(pages->TabRects()[1].Height(), 18);
    EXPECT_EQ(pages->TabRects()[1].Bottom, display.Top - 4);
    gdi::testing::SaveTestPng(*app.surface(form->Handle()), "PageControlWithScrollBox");
    // The selected tab's middle shows the face colour; the content in the scroll box its own.
    const gdi::Bitmap& s = *app.surface(form->Handle());
    TPoint content = dynamic_cast<TControl*>(form->FindComponent("Content"))->ClientToScreen({60, 60});
    TRect window;
    wm::GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(s.GetPixel(content.X - window.Left, content.Y - window.Top), gdi::ColorToRGB(gdi::clTeal));
    // Right under an unselected tab the panel's raised edge (its light line inside), no strip of face between them.
    const TRect tab = pages->TabRects()[1];
    const TPoint under = pages->ClientToScreen({(tab.Left + tab.Right) / 2, tab.Bottom + 1});
    EXPECT_EQ(s.GetPixel(under.X - window.Left, under.Y - window.Top), gdi::GetSysColor(gdi::COLOR_3DHILIGHT));
    auto* box = dynamic_cast<TScrollBox*>(form->FindComponent("Box"));
    EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
}

} // namespace
} // namespace formtest
