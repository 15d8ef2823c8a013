// Right to left in the data grid and the data-aware controls: the grid's reading order read from a description and
// written back, its frozen columns sized from the right edge, its horizontal scroll bar running from the right and its
// columns scrolled where they show; an edit that mirrors text fields but keeps numbers where
// their field puts them, its window following the field it is bound to; the check box's sides; the date edit's
// calendar dropped down along the edit's right edge; a lookup cell's list with its scroll bar on the left.
#include "DBEditFormTest.h"

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhInplace.h"
#include "grid/DBLookupGridsEh.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gdi::TPoint;
using gdi::TRect;

class DBRightToLeftTest : public gridtest::DBEditFormTest {
protected:
    bool RightAlignedWindow(vcl::TWinControl* Control) {
        return (wm::GetWindowLong(Control->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_RIGHT) != 0;
    }
};

TEST_F(DBRightToLeftTest, TheGridsReadingOrderIsReadFromAndWrittenToDescriptions) {
    vcl::RegisterClasses<TDBGridEh>();
    vcl::TForm* described = vcl::New<vcl::TForm>(nullptr);
    vcl::ReadComponentDescription(
        described,
        "object F: TForm\n  BiDiMode = bdRightToLeft\n  object Follows: TDBGridEh\n  end\n"
        "  object Own: TDBGridEh\n    BiDiMode = bdLeftToRight\n    ParentBiDiMode = False\n  end\nend\n",
        "test form");
    auto* follows = dynamic_cast<TDBGridEh*>(described->FindComponent("Follows"));
    auto* own = dynamic_cast<TDBGridEh*>(described->FindComponent("Own"));
    ASSERT_TRUE(follows && own);
    EXPECT_TRUE(follows->UseRightToLeftAlignment());
    EXPECT_FALSE(own->UseRightToLeftAlignment());
    const std::string text = vcl::WriteComponentDescription(described);
    EXPECT_NE(text.find("    BiDiMode = bdLeftToRight\n    ParentBiDiMode = False\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("BiDiMode", text.find("object Follows")), text.find("BiDiMode", text.find("object Own")))
        << "the first grid follows its form\n"
        << text;
    vcl::Free(described);
}

// The border of a frozen column sizes it where it shows: from the left edge, or mirrored from the right one.
TEST_F(DBRightToLeftTest, AFrozenColumnIsSizedAtItsMirroredBorder) {
    OpenTable("ldData", "Draws", "Dates date, N1 char(2), N2 char(2)", {{"1/3/2024", "05", "17"}});
    grid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines});
    grid->SetFrozenCols(1);
    PlaceGrid(240, 120);
    const TRect frozen = grid->CellRect(1, 0);
    const int w = grid->ClientWidth();
    struct Case {
        bool rightToLeft;
        int x;
        bool sizing;
    };
    const Case cases[] = {
        {false, frozen.Right, true},
        {false, w - frozen.Right, false},
        {true, w - frozen.Right, true},
        {true, frozen.Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rightToLeft ? "right to left at " : "left to right at ") << c.x);
        grid->SetUseRightToLeftAlignment(c.rightToLeft);
        EXPECT_EQ(grid->FrozenSizing(c.x, 3), c.sizing);
    }
}

// Wider columns than the grid: the bar's thumb stands at its right end while the first columns show, and a step
// towards the later columns (the bar's left arrow) moves the pixels the way the mirrored columns go, so that what the
// grid shows after the scroll is what a full repaint draws.
TEST_F(DBRightToLeftTest, TheHorizontalBarRunsFromTheRightAndScrollsTheMirroredColumns) {
    OpenTable("ldData", "Draws", "Dates date, N1 char(2), N2 char(2), N3 char(2)",
              {{"1/3/2024", "05", "17", "23"}, {"1/6/2024", "08", "19", "41"}});
    grid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines});
    grid->SetUseRightToLeftAlignment(true);
    PlaceGrid(240, 120);
    for (int i = 0; i < grid->Columns()->Count(); ++i) grid->Columns()->GetColumn(i)->SetWidth(100);
    host->Show();
    app->pump();
    auto bar = [&] {
        wm::SCROLLINFO si{};
        si.fMask = wm::SIF_ALL;
        wm::GetScrollInfo(grid->Handle(), wm::SB_HORZ, &si);
        return si;
    };
    ASSERT_EQ(grid->LeftCol(), grid->FixedCols());
    wm::SCROLLINFO si = bar();
    ASSERT_GT(si.nMax, 0);
    EXPECT_EQ(si.nPos, si.nMax) << "the first columns show: the thumb at the right end";
    // The grid's client pixels as the form's surface holds them.
    auto shown = [&] {
        gdi::Bitmap* surface = app->surface(host->Handle());
        const TPoint origin = grid->ClientToScreen({0, 0});
        TRect window;
        wm::GetWindowRect(host->Handle(), &window);
        std::vector<gdi::COLORREF> pixels;
        for (int y = 0; y < grid->ClientHeight(); ++y)
            for (int x = 0; x < grid->ClientWidth(); ++x)
                pixels.push_back(surface->GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y));
        return pixels;
    };
    wm::SendMessage(grid->Handle(), wm::WM_HSCROLL, wm::SB_LINELEFT, 0);
    app->pump();
    EXPECT_EQ(grid->LeftCol(), grid->FixedCols() + 1);
    EXPECT_EQ(bar().nPos, si.nMax - 1);
    const std::vector<gdi::COLORREF> scrolled = shown();
    gdi::testing::SaveTestPng(*app->surface(host->Handle()), "grid_rtl_scrolled_left");
    grid->Invalidate();
    app->pump();
    EXPECT_TRUE(scrolled == shown()) << "the scrolled pixels are those a full repaint draws";
    wm::SendMessage(grid->Handle(), wm::WM_HSCROLL, wm::SB_LINERIGHT, 0);
    app->pump();
    EXPECT_EQ(grid->LeftCol(), grid->FixedCols());
    EXPECT_EQ(bar().nPos, si.nMax);
}

TEST_F(DBRightToLeftTest, AnEditMirrorsTextFieldsAndKeepsNumbersAsTheirFieldAlignsThem) {
    OpenTable("ldData", "Players", "Name char(20), Score integer", {{"Ann", "12"}});
    auto* edit = new TDBEditEh(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 120, 21);
    edit->SetBiDiMode(vcl::bdRightToLeft);
    edit->SetDataSource(source.get());
    ShowForm();
    struct Case {
        const char* field;
        bool mirrored;
    };
    for (const Case& c : {Case{"Name", true}, Case{"Score", false}, Case{"Name", true}}) {
        SCOPED_TRACE(c.field);
        edit->SetDataField(c.field);
        app->pump();
        EXPECT_EQ(edit->UseRightToLeftAlignment(), c.mirrored);
        EXPECT_EQ(RightAlignedWindow(edit), c.mirrored) << "the window is made again for the field";
    }
    // Read only: no mirroring in a left-to-right edit.
    edit->SetBiDiMode(vcl::bdRightToLeftReadingOnly);
    app->pump();
    EXPECT_FALSE(edit->UseRightToLeftAlignment());
    EXPECT_FALSE(RightAlignedWindow(edit));
}

// The box on the right and the caption on its left, as a left-justified box shows them left to right.
TEST_F(DBRightToLeftTest, ACheckBoxReadingRightToLeftPutsItsBoxOnTheRight) {
    struct Case {
        vcl::TBiDiMode mode;
        vcl::TAlignment alignment;
        bool boxOnTheRight;
    };
    const Case cases[] = {
        {vcl::bdLeftToRight, vcl::taRightJustify, false},
        {vcl::bdLeftToRight, vcl::taLeftJustify, true},
        {vcl::bdRightToLeft, vcl::taRightJustify, true},
        {vcl::bdRightToLeft, vcl::taLeftJustify, false},
    };
    auto* box = new TDBCheckBoxEh(form);
    box->SetParent(form);
    box->SetBounds(8, 8, 120, 20);
    box->Font()->SetName(gdi::kTestFontName);
    box->Font()->SetHeight(-13);
    box->SetCaption("Played");
    ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.alignment);
        box->SetBiDiMode(c.mode);
        box->SetAlignment(c.alignment);
        app->pump();
        box->Repaint();
        app->pump();
        gdi::Bitmap* surface = app->surface(form->Handle());
        ASSERT_NE(surface, nullptr);
        // The box's white face: at the far left or the far right of the control.
        const TPoint origin = box->ClientToScreen({0, 0});
        TRect window;
        wm::GetWindowRect(form->Handle(), &window);
        const int x0 = origin.X - window.Left, y = origin.Y - window.Top + box->Height() / 2;
        const bool whiteLeft = surface->GetPixel(x0 + 6, y) == gdi::RGB(255, 255, 255);
        const bool whiteRight = surface->GetPixel(x0 + box->Width() - 7, y) == gdi::RGB(255, 255, 255);
        EXPECT_EQ(whiteRight, c.boxOnTheRight);
        EXPECT_EQ(whiteLeft, !c.boxOnTheRight);
    }
    gdi::testing::SaveTestPng(*app->surface(form->Handle()), "dbcheckbox_right_to_left");
}

TEST_F(DBRightToLeftTest, TheDateEditsCalendarDropsDownAlongTheEditsRightEdgeWhenRightToLeft) {
    auto* edit = new TDBDateTimeEditEh(form);
    edit->SetParent(form);
    edit->SetBounds(150, 8, 100, 21);
    ShowForm(edit);
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        edit->SetBiDiMode(rightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
        app->pump();
        edit->SetFocus();
        app->pump();
        edit->DropDown();
        app->pump();
        ASSERT_TRUE(edit->CalendarDroppedDown());
        TRect shown, field;
        wm::GetWindowRect(edit->GetDropDownCalendar()->Handle(), &shown);
        wm::GetWindowRect(edit->Handle(), &field);
        if (rightToLeft)
            EXPECT_EQ(shown.Right, field.Right);
        else
            EXPECT_EQ(shown.Left, field.Left);
        edit->CloseUp(false);
        app->pump();
    }
}

// A lookup cell's list drops down with its scroll bar where the grid's reading order puts a list's bar: on the left
// right to left, away from the names' right-aligned texts; on the right left to right.
TEST_F(DBRightToLeftTest, ALookupCellsListHasItsScrollBarOnTheLeftWhenRightToLeft) {
    db::TQuery names;
    dbtest::Rows many;
    for (int i = 1; i <= 20; ++i) many.push_back({std::to_string(i), "name " + std::to_string(i)});
    OpenRefsWithNames(names, many, {{"1"}, {"2"}});
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines});
    grid->Font()->SetName(gdi::kTestFontName);
    grid->Font()->SetHeight(-13);
    PlaceGrid(260, 120);
    grid->Columns()->GetColumn(1)->SetWidth(140);
    host->Show();
    app->pump();
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        grid->SetBiDiMode(rightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
        query->First();
        grid->SetSelectedIndex(1);
        grid->SetFocus();
        grid->ShowEditor();
        app->pump();
        auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->EditStyle(), esLookupGrid);
        editor->DropDown();
        app->pump();
        ASSERT_TRUE(editor->ListVisible());
        TPopupDataGridEh* list = editor->LookupList();
        const wm::DWORD exStyle = static_cast<wm::DWORD>(wm::GetWindowLong(list->Handle(), wm::GWL_EXSTYLE));
        EXPECT_TRUE(exStyle & wm::WS_EX_TOOLWINDOW);
        // The bar stands between the window's frame and the client area on its side.
        TRect window;
        wm::GetWindowRect(list->Handle(), &window);
        const TPoint client = list->ClientToScreen({0, 0});
        const int bar = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
        const int frame = (window.Width() - list->ClientWidth() - bar) / 2;
        EXPECT_EQ(client.X - window.Left, rightToLeft ? frame + bar : frame);
        // Its pixels: a column through the bar is mostly the buttons' and the thumb's face, the same column on the
        // other side crosses the names' rows only.
        gdi::Bitmap* surface = app->surface(list->Handle());
        ASSERT_NE(surface, nullptr);
        auto faceInColumn = [&](int X) {
            int count = 0;
            for (int y = 0; y < window.Height(); ++y)
                count += surface->GetPixel(X, y) == gdi::ColorToRGB(gdi::clBtnFace);
            return count;
        };
        const int left = frame + bar / 2, right = window.Width() - 1 - left;
        EXPECT_GT(faceInColumn(rightToLeft ? left : right), window.Height() / 3);
        EXPECT_EQ(faceInColumn(rightToLeft ? right : left), 0);
        if (rightToLeft) SaveDropDownPicture(host->Handle(), list->Handle(), "grid_rtl_lookup_list");
        editor->CloseUp(false);
        grid->HideEditor();
        app->pump();
    }
}

} // namespace
