// The shared highlight style (lightened colours, the colours of selected fixed cells, the screen's colour count
// read again on a system-colour change, the default style and its grids), the grid unit's helpers, and the unit's
// process-wide objects (images, font, cursors, shortcuts, the search indicator).
#include "GridTestSupport.h"

#include "grid/GridConsts.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"

using gridtest::GridTest;

namespace {

// A style that pretends the screen shows a given number of colours.
class TFewColoursStyle : public TDBGridEhStyle {
    VCL_CLASS(TFewColoursStyle, TDBGridEhStyle)
public:
    int Colours = 256;
    int Rereads = 0;

protected:
    void SysColorChanged() override {
        ++Rereads;
        screenNumColors_ = Colours;
    }
};

class TForm1 : public vcl::TForm {
    VCL_CLASS(TForm1, vcl::TForm)
public:
    using vcl::TForm::TForm;
};

} // namespace

TEST(LightenColor, BlendsHalfWayThenMovesTowards225) {
    struct Case {
        gdi::TColor Color, Base;
        bool Dark;
        gdi::COLORREF Expected;
    } cases[] = {
        {gdi::clWhite, gdi::clBlack, false, gdi::RGB(186, 186, 186)},
        {gdi::clWhite, gdi::clBlack, true, gdi::RGB(202, 202, 202)},
        {gdi::clBlack, gdi::clBlack, false, gdi::RGB(135, 135, 135)},
        {gdi::clBlack, gdi::clBlack, true, gdi::RGB(138, 138, 138)}, // 138.25
        {gdi::clRed, gdi::clBlue, false, gdi::RGB(186, 135, 186)},
        {gdi::clWhite, gdi::clWhite, false, gdi::RGB(237, 237, 237)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<gdi::COLORREF>(TDBGridEhStyle::LightenColor(c.Color, c.Base, c.Dark)), c.Expected)
            << std::hex << c.Color << " on " << c.Base << (c.Dark ? " dark" : "");
}

TEST_F(GridTest, SelectedFixedCellsTakeTheirColoursFromTheStyle) {
    TDBGridEhStyle* style = grid->Style();
    ASSERT_EQ(style, DBGridEhDefaultStyle());
    EXPECT_TRUE(style->ManyColors());
    const TCellTypeEh indicator{hctIndicatorEh, vctDataEh}, title{hctDataEh, vctTitleEh},
        footer{hctDataEh, vctFooterEh}, filler{hctIndicatorEh, vctAboveFooterEh};
    vcl::TFont font;
    struct Case {
        TCellTypeEh Type;
        bool InMultiSelect;
        bool Highlighted;
        gdi::TColor Colour;
    } cases[] = {
        {indicator, false, false, gdi::clBtnFace},
        {indicator, true, true, static_cast<gdi::TColor>(gdi::RGB(64, 64, 64))},
        {title, true, true, static_cast<gdi::TColor>(gdi::RGB(64, 64, 64))},
        // The grid has no focus: the selection is not active.
        {footer, true, true, TDBGridEhStyle::LightenColor(gdi::clBtnFace, gdi::clBtnShadow, false)},
        {filler, true, true, TDBGridEhStyle::LightenColor(gdi::clBtnFace, gdi::clBtnShadow, false)},
    };
    for (const Case& c : cases) {
        gdi::TColor colour = gdi::clBtnFace;
        EXPECT_EQ(grid->HighlightNoDataCellColor(0, 0, 0, 0, c.Type, {}, c.InMultiSelect, colour, &font),
                  c.Highlighted);
        EXPECT_EQ(colour, c.Colour);
    }

    // With 256 colours or fewer the plain button face stands for a selection.
    auto* few = new TFewColoursStyle();
    few->Colours = 256;
    wm::SendMessage(few->WindowHandle(), wm::WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(few->Rereads, 1);
    EXPECT_FALSE(few->ManyColors());
    grid->SetStyle(few);
    gdi::TColor colour = gdi::clWindow;
    EXPECT_TRUE(grid->HighlightNoDataCellColor(0, 0, 0, 0, footer, {}, true, colour, &font));
    EXPECT_EQ(colour, gdi::clBtnFace);
    // No style given: the grid goes back to the shared default one and follows its changes again.
    grid->SetStyle(nullptr);
    EXPECT_EQ(grid->Style(), DBGridEhDefaultStyle());
    ASSERT_NE(grid->Style(), nullptr);
    EXPECT_TRUE(grid->Style()->GridInChangeNotification(grid.get()));
    EXPECT_FALSE(few->GridInChangeNotification(grid.get()));
    colour = gdi::clBtnFace;
    EXPECT_TRUE(grid->HighlightNoDataCellColor(0, 0, 0, 0, footer, {}, true, colour, &font));
    EXPECT_EQ(colour, TDBGridEhStyle::LightenColor(gdi::clBtnFace, gdi::clBtnShadow, false))
        << "the default style's colours, not the few-colour style's";
    // A dying style hands its grids back to the default style.
    grid->SetStyle(few);
    delete few;
    EXPECT_EQ(grid->Style(), DBGridEhDefaultStyle());
}

TEST_F(GridTest, SelectedRecordCellsAreLightenedAndTheCurrentCellShaded) {
    db::TQuery& q = OpenTable("txtData", "Hi", "PK1 char(4), PK2 char(4)", {{"01", "02"}, {"03", "04"}});
    PlaceGrid(200, 120); // both records in view
    grid->SetOptions(grid->Options() + dgMultiSelect + dgAlwaysShowSelection);
    const int currentRow = grid->Row();
    vcl::TFont font;
    // No selection, no focus: the current cell is highlighted because the grid always shows its selection.
    gdi::TColor colour = gdi::clWindow;
    grid->MoveColRow(1, currentRow, true, false);
    EXPECT_TRUE(grid->HighlightDataCellColor(0, currentRow - 1, "01", {vcl::gdSelected}, colour, &font));
    EXPECT_EQ(colour, gdi::clBtnShadow);
    EXPECT_EQ(font.Color(), gdi::clHighlightText);
    // Another cell of an unselected record is not.
    colour = gdi::clWindow;
    EXPECT_FALSE(grid->HighlightDataCellColor(1, currentRow - 1, "02", {}, colour, &font));
    EXPECT_EQ(colour, gdi::clWindow);
    // A selected record's cells are lightened with the button shadow while the grid has no focus.
    grid->SelectedRows()->SetCurrentRowSelected(true);
    colour = gdi::clWindow;
    EXPECT_TRUE(grid->HighlightDataCellColor(1, currentRow - 1, "02", {}, colour, &font));
    EXPECT_EQ(colour, TDBGridEhStyle::LightenColor(gdi::clWindow, gdi::clBtnShadow, false));
    // Row highlight marks the whole current row (but its current cell) when nothing is selected.
    grid->SelectedRows()->Clear();
    grid->SetOptions(grid->Options() - dgAlwaysShowSelection);
    grid->SetOptionsEh(grid->OptionsEh() + dghRowHighlight);
    colour = gdi::clWindow;
    EXPECT_TRUE(grid->HighlightDataCellColor(1, currentRow - 1, "02", {}, colour, &font));
    EXPECT_EQ(colour, TDBGridEhStyle::LightenColor(gdi::clWindow, gdi::clBtnShadow, false));
    colour = gdi::clWindow;
    EXPECT_FALSE(grid->HighlightDataCellColor(0, currentRow - 1, "01", {}, colour, &font)); // the current cell
    // Another row is not highlighted.
    q.Next();
    colour = gdi::clWindow;
    EXPECT_FALSE(grid->HighlightDataCellColor(1, currentRow - 1, "02", {}, colour, &font));
}

TEST_F(GridTest, TheDefaultStyleIsSharedAndReplaceable) {
    TDBGridEhStyle* first = DBGridEhDefaultStyle();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GridInChangeNotification(grid.get()));
    EXPECT_TRUE(first->LuminateSelection());
    auto* second = new TDBGridEhStyle();
    EXPECT_EQ(SetDBGridEhDefaultStyle(second), first);
    EXPECT_EQ(DBGridEhDefaultStyle(), second);
    // A new grid takes the new default; the old one keeps its style.
    vcl::TObjectPtr<TDBGridEh> other(new TDBGridEh(nullptr));
    EXPECT_EQ(other->Style(), second);
    EXPECT_EQ(grid->Style(), first);
    other.reset();
    EXPECT_FALSE(second->GridInChangeNotification(nullptr));
    EXPECT_EQ(SetDBGridEhDefaultStyle(first), second);
    delete second;
}

TEST(GridHelpers, RectanglesStringsAndStoragePaths) {
    const vcl::TGridRect r = MakeGridRect(1, 2, 4, 6);
    struct Case {
        int Col, Row;
        bool Inside;
    } points[] = {{1, 2, true},  {4, 6, true},  {1, 6, true},  {4, 2, true}, {2, 4, true},
                  {0, 2, false}, {5, 2, false}, {1, 1, false}, {1, 7, false}};
    for (const Case& c : points) EXPECT_EQ(PointInGridRect(c.Col, c.Row, r), c.Inside) << c.Col << "," << c.Row;

    gdi::TRect turned{10, 20, 40, 30};
    TurnRectExtent(turned);
    EXPECT_EQ(turned, (gdi::TRect{10, 20, 20, 50}));

    rtl::TStringList lines{"Xyz", "Abcdef", "abc"};
    EXPECT_EQ(LocateInStrings(lines, "ab", db::loPartialKey), 1);
    EXPECT_EQ(LocateInStrings(lines, "ABC", 0), 2);
    EXPECT_EQ(LocateInStrings(lines, "ab", 0), -1);
    EXPECT_TRUE(AllFieldsCanModify({}));
    try {
        RaiseGridOperationError("wrong");
        FAIL();
    } catch (const vcl::EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "wrong");
    }
}

TEST_F(GridTest, AGridStoresItsLayoutUnderItsFormsClassAndItsName) {
    vcl::TObjectPtr<TForm1> form(new TForm1(nullptr));
    auto* onForm = new TDBGridEh(form.get());
    onForm->SetName("Grid1");
    onForm->SetParent(form.get());
    EXPECT_EQ(ComponentStoragePath(onForm), "TForm1Grid1");
    EXPECT_EQ(ComponentStoragePath(form.get()), "TForm1");
    auto* plain = new db::TDataSource(form.get());
    plain->SetName("Source1");
    EXPECT_EQ(ComponentStoragePath(plain), "TForm1.Source1");
    EXPECT_EQ(ComponentStoragePath(nullptr), "");
}

TEST_F(GridTest, TheUnitsStartMakesItsImagesFontCursorsAndShortcuts) {
    ASSERT_TRUE(DBGridEhUnitStarted());
    ASSERT_NE(DBGridEhIndicators, nullptr);
    EXPECT_EQ(DBGridEhIndicators->Count(), 7);
    EXPECT_EQ(DBGridEhIndicators->Width(), 6);
    EXPECT_EQ(DBGridEhIndicators->Height(), 11);
    EXPECT_EQ(DBGridEhSortMarkerImages->Count(), 2);
    EXPECT_EQ(DBGridEhSortMarkerImages->Width(), 10);
    EXPECT_EQ(DBGridEhSortMarkerImages->Height(), 9);
    EXPECT_EQ(SortMarkerFont->Name(), "Arial");
    EXPECT_EQ(SortMarkerFont->Height(), -8);
    EXPECT_EQ(DBGridEhInplaceSearchKey, vcl::ShortCut('F', {vcl::ssCtrl}));
    EXPECT_EQ(DBGridEhSetValueFromPrevRecordKey, vcl::ShortCut(222, {vcl::ssCtrl}));
    EXPECT_EQ(DBGridEhInplaceSearchPriorKey, vcl::ShortCut(wm::VK_RETURN, {vcl::ssCtrl, vcl::ssShift}));
    EXPECT_EQ(DBGridEhInplaceSearchTimeOut, 1500);
    EXPECT_EQ(DBGridEhInplaceSearchColor, gdi::clYellow);
    EXPECT_EQ(ColSelectionAreaHeight, 7);
    EXPECT_NE(vcl::CursorHandle(crDownArrowEh), nullptr);

    // The search indicator is the arrow in the search colour; made again, it replaces image 6.
    vcl::TBitmap image;
    DBGridEhIndicators->GetBitmap(6, &image);
    EXPECT_EQ(image.Canvas()->Pixels(2, 5), gdi::clYellow); // inside the arrow
    DBGridEhInplaceSearchColor = gdi::clTeal;
    RecreateInplaceSearchIndicator();
    RecreateInplaceSearchIndicator();
    EXPECT_EQ(DBGridEhIndicators->Count(), 7);
    vcl::TBitmap teal;
    DBGridEhIndicators->GetBitmap(6, &teal);
    EXPECT_EQ(static_cast<gdi::COLORREF>(teal.Canvas()->Pixels(2, 5)), gdi::RGB(0, 127, 127));
}

// The grid's cursors are its own pictures: a black arrow with a white rim, the hot spot at the tip.
TEST_F(GridTest, TheGridsCursorsAreItsOwnArrowsWithTheHotSpotAtTheTip) {
    struct Case {
        vcl::TCursor Number;
        wm::TPoint HotSpot, BeyondTip;
    };
    const Case cases[] = {
        {crDownArrowEh, {7, 13}, {7, 14}}, {crRightArrowEh, {13, 7}, {14, 7}}, {crLeftArrowEh, {2, 7}, {1, 7}}};
    std::vector<wm::HCURSOR> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        const wm::HCURSOR cursor = vcl::CursorHandle(c.Number);
        made.push_back(cursor);
        const wm::CursorPicture* picture = wm::CursorPictureOf(cursor);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width, 16);
        EXPECT_EQ(picture->Height, 16);
        EXPECT_EQ(picture->HotSpot, c.HotSpot);
        EXPECT_EQ(picture->Argb(c.HotSpot.X, c.HotSpot.Y), 0xFF000000u);
        EXPECT_EQ(picture->Argb(c.BeyondTip.X, c.BeyondTip.Y), 0xFFFFFFFFu);
        EXPECT_EQ(picture->Argb(0, 0), 0u); // the corner leaves the screen as it is
    }

    // Over a grid that asks for one, the pointer shows it.
    vcl::TObjectPtr<TForm1> form(new TForm1(nullptr));
    form->SetBounds(0, 0, 300, 200);
    auto* onForm = new TDBGridEh(form.get());
    onForm->SetParent(form.get());
    onForm->SetBounds(0, 0, 200, 100);
    onForm->SetCursor(crRightArrowEh);
    form->Show();
    wm::testing::InputInjector input(*app);
    input.moveTo(onForm->Handle(), {50, 50});
    EXPECT_EQ(app->backend().Cursor(), made[1]);

    // The unit's end frees them, and their numbers show the arrow again.
    form.reset();
    grid.reset();
    DBGridEhUnitEnd();
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(wm::CursorPictureOf(made[i]), nullptr);
        EXPECT_EQ(wm::SystemCursorId(vcl::CursorHandle(cases[i].Number)), 32512);
    }
}

TEST_F(GridTest, AMissingCursorResourceStopsTheStartBeforeTheShortcuts) {
    grid.reset();
    DBGridEhUnitEnd();
    ASSERT_FALSE(DBGridEhUnitStarted());
    HideGridResource("LEFTCUREH", true);
    try {
        DBGridEhUnitStart();
        FAIL() << "the start must fail";
    } catch (const gdi::EOutOfResources& e) {
        EXPECT_STREQ(e.what(), gridmsg::SCursorResource);
    }
    HideGridResource("LEFTCUREH", false);
    EXPECT_FALSE(DBGridEhUnitStarted());
    EXPECT_EQ(wm::SystemCursorId(vcl::CursorHandle(crDownArrowEh)), 32512); // none registered
    EXPECT_EQ(DBGridEhInplaceSearchKey, vcl::scNone);
    EXPECT_EQ(DBGridEhDefaultStyle(), nullptr);
    // The next grid starts the unit.
    grid.reset(new TDBGridEh(nullptr));
    EXPECT_TRUE(DBGridEhUnitStarted());
}
