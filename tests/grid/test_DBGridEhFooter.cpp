// Footers and the filter row on a real SQLite table: footer sums, averages and counts kept by the grid's sum list
// through inserts, edits and deletes; the texts footer cells show; the filter row's conditions turned into filter and
// WHERE texts and applied for real, locally and through the query's SQL text; sorting by the titles' markers; and
// the picture of a grid with footers and a filter row.
#include "GridTestSupport.h"

#include "grid/DBGridEhFeatures.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Window.h"

using gridtest::GridTest;

namespace {

class GridFooter : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        RegisterDatasetFeaturesEh(DatasetFeaturesClass<TSQLDatasetFeaturesEh>(), vcl::ClassOf<db::TQuery>());
    }
    void TearDown() override {
        UnregisterDatasetFeaturesEh(vcl::ClassOf<db::TQuery>());
        GridTest::TearDown();
    }
    // Orders: Name, Qty (integer), Price (float), Day (date); the grid shows it through a live query, with
    // persistent columns (they keep footers, conditions and sort markers while the query is opened again).
    db::TQuery& OpenOrders() {
        db::TQuery& q = OpenTable("ldData", "Orders", "Name char(10), Qty integer, Price float, Day date",
                                  {{"Apple", "5", "1.5", "3/7/2024"},
                                   {"Pear", "12", "20", "1/2/2023"},
                                   {"Plum", "", "3.25", ""},
                                   {"Cherry", "7", "", "12/31/2024"}});
        grid->Columns()->SetState(csCustomized);
        return q;
    }
    TColumnEh* Col(const std::string& name) {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->GetColumn(i)->FieldName() == name) return grid->Columns()->GetColumn(i);
        ADD_FAILURE() << "no column " << name;
        return nullptr;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& row : ReadAll(*query)) names.push_back(row[0]);
        return names;
    }
};

} // namespace

TEST_F(GridFooter, SumsAveragesAndCountsFollowInsertsEditsAndDeletes) {
    OpenOrders();
    grid->SetFooterRowCount(1);
    Col("Qty")->Footer()->SetValueType(fvtSum);
    Col("Price")->Footer()->SetValueType(fvtAvg);
    Col("Name")->Footer()->SetValueType(fvtCount);
    grid->SumList()->SetActive(true);
    auto values = [&] {
        return grid->GetFooterValue(0, Col("Qty")) + " " + grid->GetFooterValue(0, Col("Price")) + " " +
               grid->GetFooterValue(0, Col("Name"));
    };
    EXPECT_EQ(values(), "24 8.25 4");
    query->Append();
    query->FieldByName("Name")->SetAsString("Fig");
    query->FieldByName("Qty")->SetAsInteger(6);
    query->FieldByName("Price")->SetAsFloat(0.75);
    query->Post();
    EXPECT_EQ(values(), "30 6.375 5");
    ASSERT_TRUE(query->Locate("Name", std::vector<std::string>{"Plum"}, 0));
    query->Edit();
    query->FieldByName("Qty")->SetAsInteger(10);
    query->FieldByName("Price")->Clear();
    query->Post();
    EXPECT_EQ(values(), "40 7.4167 5");
    ASSERT_TRUE(query->Locate("Name", std::vector<std::string>{"Pear"}, 0));
    query->Delete();
    EXPECT_EQ(values(), "28 1.125 4");
    // Switching the list off clears its aggregates.
    grid->SumList()->SetActive(false);
    EXPECT_EQ(values(), "0 0 0");
}

// A grid read from a description with an active sum list: the list could not count while the grid was loading; once
// loading ends it counts the records and follows them.
TEST_F(GridFooter, AnActiveSumListReadFromADescriptionCountsOnceLoadingEnds) {
    vcl::RegisterClasses<TDBGridEh>();
    OpenOrders();
    grid->SetFooterRowCount(1);
    Col("Qty")->Footer()->SetValueType(fvtSum);
    Col("Name")->Footer()->SetValueType(fvtCount);
    vcl::ReadComponentDescription(grid.get(), "object Grid1: TDBGridEh\n  SumList.Active = True\nend\n", "grid");
    ASSERT_TRUE(grid->SumList()->Active());
    EXPECT_EQ(grid->GetFooterValue(0, Col("Qty")) + " " + grid->GetFooterValue(0, Col("Name")), "24 4");
    query->Append();
    query->FieldByName("Name")->SetAsString("Fig");
    query->FieldByName("Qty")->SetAsInteger(6);
    query->Post();
    EXPECT_EQ(grid->GetFooterValue(0, Col("Qty")) + " " + grid->GetFooterValue(0, Col("Name")), "30 5");
}

TEST_F(GridFooter, FooterTextsByTypeAndFormat) {
    OpenTable("ldData", "Avg", "Name char(10), N integer", {{"a", "2"}, {"b", "3"}});
    grid->Columns()->SetState(csCustomized);
    grid->SetFooterRowCount(2);
    grid->SumList()->SetActive(true);
    TColumnEh* n = Col("N");
    TColumnEh* name = Col("Name");
    // An average of 2.5 on an integer field rounds to the even neighbour; 3.5 rounds up.
    n->Footer()->SetValueType(fvtAvg);
    EXPECT_EQ(grid->GetFooterValue(0, n), "2");
    query->Append();
    query->FieldByName("N")->SetAsInteger(9);
    query->Post();
    query->Append();
    query->FieldByName("N")->SetAsInteger(0);
    query->Post();
    EXPECT_EQ(grid->GetFooterValue(0, n), "4"); // 14 / 4 = 3.5
    // Counts: plain, or with a format.
    name->Footer()->SetValueType(fvtCount);
    EXPECT_EQ(grid->GetFooterValue(0, name), "4");
    name->Footer()->SetDisplayFormat("0.00 rows");
    EXPECT_EQ(grid->GetFooterValue(0, name), "4.00 rows");
    // A field value: the current record's; nothing without a field name or with a closed dataset.
    n->Footer()->SetValueType(fvtFieldValue);
    n->Footer()->SetFieldName("");
    EXPECT_EQ(grid->GetFooterValue(0, n), "");
    n->Footer()->SetFieldName("N");
    query->First();
    EXPECT_EQ(grid->GetFooterValue(0, n), "2");
    // Footers items take their rows; the single Footer the rest.
    n->Footers()->Add()->SetValueType(fvtStaticText);
    n->Footers()->GetFooter(0)->SetValue("first");
    n->Footer()->SetValueType(fvtStaticText);
    n->Footer()->SetValue("Total");
    EXPECT_EQ(grid->GetFooterValue(0, n), "first");
    EXPECT_EQ(grid->GetFooterValue(1, n), "Total");
    query->Close();
    n->Footers()->GetFooter(0)->SetValueType(fvtFieldValue);
    EXPECT_EQ(grid->GetFooterValue(0, n), "");
    // A sum over a field the dataset lacks shows 0; an active list's pass reports the missing field.
    query->Open();
    n->Footer()->SetValueType(fvtSum);
    EXPECT_THROW(n->Footer()->SetFieldName("Nope"), db::EDatabaseError);
    EXPECT_EQ(grid->GetFooterValue(1, n), "0");
    // A sum on a text field shows 0.
    grid->SumList()->SetActive(false);
    name->Footer()->SetValueType(fvtSum);
    EXPECT_EQ(grid->GetFooterValue(0, name), "0");
}

// A sum over a text column: the texts that are no numbers count as 0, so setting the footer and every edit, post and
// open of the dataset go through; a text that is a number still counts. The footer of a text field shows 0.
TEST_F(GridFooter, ASumOverWordsCountsThemAsZeroAndTheDatasetWorksOn) {
    OpenOrders();
    grid->SetFooterRowCount(1);
    grid->SumList()->SetActive(true);
    TColumnEh* name = Col("Name");
    EXPECT_NO_THROW(name->Footer()->SetValueType(fvtSum));
    TDBSum* sum = grid->SumList()->SumCollection()->GetItem(0);
    ASSERT_EQ(sum->FieldName(), "Name");
    EXPECT_EQ(sum->SumValue, rtl::Currency(0));
    ASSERT_TRUE(query->Locate("Name", std::vector<std::string>{"Pear"}, 0));
    EXPECT_NO_THROW(query->Edit());
    query->FieldByName("Name")->SetAsString("12.5");
    EXPECT_NO_THROW(query->Post());
    EXPECT_EQ(sum->SumValue, rtl::Currency::FromDouble(12.5));
    query->Append();
    query->FieldByName("Name")->SetAsString("Fig");
    EXPECT_NO_THROW(query->Post());
    query->Close();
    EXPECT_NO_THROW(query->Open());
    EXPECT_EQ(sum->SumValue, rtl::Currency::FromDouble(12.5));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Apple", "12.5", "Plum", "Cherry", "Fig"}));
    EXPECT_EQ(grid->GetFooterValue(0, name), "0");
}

// A footer sum or average set on a column before it had its field sums that field once the column has it: at once
// when the field is named on an open dataset, and when the dataset opens when it was closed.
TEST_F(GridFooter, AnAggregateSetBeforeTheColumnHadItsFieldFollowsTheField) {
    OpenOrders();
    grid->SetFooterRowCount(1);
    grid->SumList()->SetActive(true);
    TColumnEh* qty = grid->Columns()->Add();
    qty->Footer()->SetValueType(fvtSum);
    qty->SetFieldName("Qty");
    EXPECT_EQ(grid->GetFooterValue(0, qty), "24");
    query->Close();
    TColumnEh* price = grid->Columns()->Add();
    price->Footer()->SetValueType(fvtAvg);
    price->SetFieldName("Price");
    query->Open();
    EXPECT_EQ(grid->GetFooterValue(0, price), "8.25");
    EXPECT_EQ(grid->GetFooterValue(0, qty), "24");
}

TEST_F(GridFooter, TheAggregateItemFollowsTheValueType) {
    OpenOrders();
    TColumnFooterEh* footer = Col("Qty")->Footer();
    footer->SetValueType(fvtSum);
    ASSERT_EQ(grid->SumList()->SumCollection()->Count(), 1);
    EXPECT_EQ(grid->SumList()->SumCollection()->GetItem(0)->FieldName(), "Qty");
    footer->SetValueType(fvtStaticText);
    EXPECT_EQ(grid->SumList()->SumCollection()->Count(), 0);
    footer->SetValueType(fvtCount);
    ASSERT_EQ(grid->SumList()->SumCollection()->Count(), 1);
    EXPECT_EQ(grid->SumList()->SumCollection()->GetItem(0)->GroupOperation(), goCount);
    EXPECT_EQ(grid->SumList()->SumCollection()->GetItem(0)->FieldName(), "");
}

TEST_F(GridFooter, AnUnsetFooterFontFollowsTheGridAndAssignCarriesTheSourcesSettings) {
    OpenOrders();
    TColumnFooterEh* footer = Col("Qty")->Footer();
    grid->FooterFont()->SetSize(14);
    EXPECT_EQ(footer->Font()->Size(), 14);
    footer->Font()->SetSize(9);
    grid->FooterFont()->SetSize(16);
    EXPECT_EQ(footer->Font()->Size(), 9);
    // The source's own colour, alignment and font come over; what it leaves to the defaults does not.
    TColumnFooterEh* other = Col("Price")->Footer();
    other->SetColor(gdi::clRed);
    other->SetAlignment(vcl::taCenter);
    footer->SetAlignment(vcl::taRightJustify);
    footer->Assign(other);
    EXPECT_EQ(footer->Color(), gdi::clRed);
    EXPECT_TRUE(footer->IsColorStored());
    EXPECT_EQ(footer->Alignment(), vcl::taCenter);
    EXPECT_EQ(footer->Font()->Size(), 9) << "the source's font is its default: this footer keeps its own";
    other->Font()->SetSize(11);
    footer->Assign(other);
    EXPECT_EQ(footer->Font()->Size(), 11);
    TColumnFooterEh* plain = Col("Day")->Footer();
    plain->Assign(other);
    EXPECT_EQ(plain->Color(), gdi::clRed);
    EXPECT_EQ(plain->Alignment(), vcl::taCenter);
}

TEST_F(GridFooter, AFieldValueFooterOfAnUnknownFieldIsEmpty) {
    OpenOrders();
    grid->SetFooterRowCount(1);
    TColumnFooterEh* footer = Col("Name")->Footer();
    footer->SetValueType(fvtFieldValue);
    footer->SetFieldName("Price");
    EXPECT_EQ(grid->GetFooterValue(0, Col("Name")), "1.5");
    footer->SetFieldName("NoSuchField");
    EXPECT_NO_THROW(EXPECT_EQ(grid->GetFooterValue(0, Col("Name")), ""));
}

TEST_F(GridFooter, FilterRowConditionsBecomeFilterAndWhereTexts) {
    OpenOrders();
    grid->STFilter()->SetVisible(true);
    EXPECT_EQ(grid->GetSubTitleRows(), 1);
    EXPECT_EQ(grid->TopDataOffset(), 2);
    struct Case {
        const char* column;
        const char* text;
        const char* local;
        const char* sql;
    };
    const Case cases[] = {
        {"Qty", "> 5", "[Qty] > 5", "Qty > 5"},
        {"Qty", "1,5,7", "([Qty] = 1 OR [Qty] = 5 OR [Qty] = 7)", "Qty IN (1,5,7)"},
        {"Qty", "!In (5, 7)", "NOT ([Qty] = 5 OR [Qty] = 7)", "Qty NOT IN (5,7)"},
        {"Qty", "< 6 OR > 10", "( [Qty] < 6 OR [Qty] > 10)", "( Qty < 6 OR Qty > 10)"},
        {"Qty", "= Null", "[Qty] IS NULL", "Qty IS NULL"},
        {"Name", "P%", "[Name] = 'P%'", "Name LIKE 'P%'"},
        {"Name", "O'Brien", "[Name] = 'O''Brien'", "Name LIKE 'O''Brien'"},
        {"Name", ">= 'C' AND In ('Pear', 'Plum')", "[Name] >= 'C' AND ([Name] = 'Pear' OR [Name] = 'Plum')",
         "Name >= 'C' AND Name IN ('Pear','Plum')"},
        {"Day", "> 1/1/2024", "[Day] > '1/1/2024'", "Day > '1/1/2024'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid->ClearFilter();
        grid->SetFilterValue(Col(c.column)->Index(), c.text);
        EXPECT_EQ(Col(c.column)->STFilter()->ExpressionStr(), c.text);
        EXPECT_EQ(rtl::Trim(GetExpressionAsFilterString(grid.get(), GetOneExpressionAsLocalFilterString, nullptr, false,
                                                        false)),
                  c.local);
        EXPECT_EQ(
            rtl::Trim(GetExpressionAsFilterString(grid.get(), GetOneExpressionAsSQLWhereString, nullptr, true, false)),
            c.sql);
    }
    // Conditions of two columns are joined by AND.
    grid->ClearFilter();
    grid->SetFilterValue(Col("Qty")->Index(), ">= 5");
    grid->SetFilterValue(Col("Name")->Index(), "<> Pear");
    EXPECT_EQ(GetExpressionAsFilterString(grid.get(), GetOneExpressionAsLocalFilterString, nullptr, false, false),
              " [Name] <> 'Pear' AND  [Qty] >= 5 ");
    // A text the parser cannot read is reported and the column keeps its condition.
    EXPECT_THROW(grid->SetFilterValue(Col("Qty")->Index(), "In (1,2"), rtl::Exception);
    EXPECT_EQ(Col("Qty")->STFilter()->ExpressionStr(), ">= 5");
    EXPECT_EQ(Col("Qty")->STFilter()->GetExpression().Operator1, foGreaterOrEqual);
}

TEST_F(GridFooter, FilterRowAppliedLocallyAndThroughTheQueryText) {
    OpenOrders();
    grid->SetFooterRowCount(1);
    Col("Qty")->Footer()->SetValueType(fvtSum);
    grid->SumList()->SetActive(true);
    grid->STFilter()->SetVisible(true);

    // Locally: the dataset's Filter.
    grid->STFilter()->Local = true;
    query->SetFiltered(true);
    grid->SetFilterValue(Col("Qty")->Index(), ">= 6");
    grid->SetDataFilter();
    EXPECT_EQ(rtl::Trim(query->Filter()), "[Qty] >= 6");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear", "Cherry"}));
    EXPECT_EQ(grid->GetFooterValue(0, Col("Qty")), "19");
    // Clearing leaves the dataset's filtering until the next application.
    grid->ClearFilter();
    EXPECT_EQ(query->RecordCount(), 2);
    grid->SetDataFilter();
    EXPECT_EQ(query->RecordCount(), 4);
    query->SetFiltered(false);

    // Through the SQL text: the marker line takes the condition and the query opens again.
    grid->STFilter()->Local = false;
    query->SQL().SetText("select * from Orders\nwhere\n/*FILTER*/ (1=1)\norder by Name");
    query->Open();
    grid->SetFilterValue(Col("Name")->Index(), "P%");
    grid->SetFilterValue(Col("Qty")->Index(), "<> Null");
    grid->SetDataFilter();
    EXPECT_EQ(query->SQL()[2], "/*FILTER*/ ( Name LIKE 'P%' AND  Qty IS NOT NULL )");
    EXPECT_TRUE(query->Active());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear"}));
    EXPECT_EQ(grid->GetFooterValue(0, Col("Qty")), "12");
    grid->ClearFilter();
    grid->SetDataFilter();
    EXPECT_EQ(query->SQL()[2], "/*FILTER*/ (1=1)");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Apple", "Cherry", "Pear", "Plum"}));
    // Without a marker line the text stays as it is.
    query->SQL().SetText("select * from Orders");
    query->Open();
    grid->SetFilterValue(Col("Qty")->Index(), "> 100");
    grid->SetDataFilter();
    EXPECT_EQ(rtl::Trim(query->SQL().Text()), "select * from Orders");
    EXPECT_EQ(query->RecordCount(), 4);
}

TEST_F(GridFooter, SortMarkersBecomeTheQuerysOrder) {
    OpenOrders();
    grid->Columns()->BeginUpdate();
    Col("Qty")->Title()->SetSortIndex(1);
    Col("Qty")->Title()->SetSortMarker(smUpEh);
    grid->Columns()->EndUpdate();
    grid->SetSortMarkedColumns();
    grid->DefaultApplySorting();
    EXPECT_EQ(query->SQL()[1], "ORDER BY 2 DESC");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear", "Cherry", "Apple", "Plum"}));
    grid->Columns()->BeginUpdate();
    Col("Name")->Title()->SetSortIndex(1);
    Col("Name")->Title()->SetSortMarker(smDownEh);
    Col("Qty")->Title()->SetSortIndex(2);
    Col("Qty")->Title()->SetSortMarker(smDownEh);
    grid->Columns()->EndUpdate();
    grid->SetSortMarkedColumns();
    grid->DefaultApplySorting();
    EXPECT_EQ(query->SQL()[1], "ORDER BY 1, 2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Apple", "Cherry", "Pear", "Plum"}));
    // No markers: the order line goes.
    grid->Columns()->BeginUpdate();
    for (const char* name : {"Name", "Qty"}) {
        Col(name)->Title()->SetSortIndex(0);
        Col(name)->Title()->SetSortMarker(smNoneEh);
    }
    grid->Columns()->EndUpdate();
    grid->SetSortMarkedColumns();
    grid->DefaultApplySorting();
    EXPECT_EQ(query->SQL().Count(), 1);
    // Sorting in local mode is refused with the features' message.
    grid->SortLocal = true;
    try {
        grid->DefaultApplySorting();
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("can not sort data in dataset"), std::string::npos);
    }
}

namespace {

// The grid on a form of the headless window layer in the built-in test font, so every pixel is known.
class GridFooterPaint : public GridFooter {
protected:
    void SetUp() override {
        GridFooter::SetUp();
        application = new vcl::TApplication(nullptr);
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 180);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 280, 140);
        grid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
        grid->SetOptionsEh({dghFixed3D, dghFooter3D});
        for (vcl::TFont* f : {grid->Font(), grid->TitleFont(), grid->FooterFont()}) {
            f->SetName(gdi::kTestFontName);
            f->SetHeight(-13);
        }
    }
    void TearDown() override {
        grid.reset();
        vcl::Free(form);
        vcl::Free(application);
        GridFooter::TearDown();
    }
    gdi::Bitmap& Surface() { return *app->surface(form->Handle()); }
    gdi::TRect InSurface(const gdi::TRect& R) {
        const gdi::TPoint screen = grid->ClientToScreen({0, 0});
        wm::TRect window{};
        wm::GetWindowRect(form->Handle(), &window);
        return gdi::Bounds(screen.X - window.Left + R.Left, screen.Y - window.Top + R.Top, R.Width(), R.Height());
    }
    std::string Pixels(const gdi::TRect& R, const gdi::testing::Legend& Legend) {
        return gdi::testing::RenderGrid(Surface(), InSurface(R), Legend);
    }
    gdi::COLORREF PixelAt(int X, int Y) {
        const gdi::TRect r = InSurface({X, Y, X + 1, Y + 1});
        return Surface().GetPixel(r.Left, r.Top);
    }
    void SavePng(std::string_view Name) {
        const gdi::TRect r = InSurface({0, 0, grid->Width(), grid->Height()});
        gdi::Bitmap part(r.Width() * 2, r.Height() * 2, 32);
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x)
                part.SetPixel(x, y, Surface().GetPixel(r.Left + x / 2, r.Top + y / 2));
        gdi::testing::SaveTestPng(part, Name);
    }
    vcl::TApplication* application = nullptr;
    vcl::TForm* form = nullptr;
};

} // namespace

TEST_F(GridFooterPaint, FootersAndTheFilterRowArePainted) {
    OpenTable("ldData", "Small", "Name char(6), Qty integer", {{"ab", "5"}, {"cd", "12"}, {"ef", "7"}});
    grid->SetFooterRowCount(1);
    Col("Qty")->Footer()->SetValueType(fvtSum);
    Col("Name")->Footer()->SetValueType(fvtStaticText);
    Col("Name")->Footer()->SetValue("Sum");
    grid->SumList()->SetActive(true);
    grid->STFilter()->SetVisible(true);
    grid->SetFilterValue(Col("Qty")->Index(), "> 4");
    form->Show();
    app->pump();
    SavePng("grid_footer_filter_row");
    const gdi::TRect filter = grid->CellRect(2, 1), footer = grid->CellRect(2, grid->RowCount() - 1);
    const gdi::TColor filterColor = LightenColorByDivisor(grid->FixedColor(), 8);
    // The filter cell: the lightened fixed colour with the condition in blue, one pixel in from the left.
    EXPECT_EQ(PixelAt(filter.Right - 3, filter.Top + 2), gdi::ColorToRGB(filterColor));
    const gdi::testing::Legend legend{{filterColor, '.'},  {gdi::clBlue, 'b'},    {gdi::clWindow, ' '},
                                      {gdi::clBlack, '#'}, {gdi::clBtnFace, '-'}, {gdi::clBtnShadow, 's'},
                                      {gdi::clWhite, 'w'}, {gdi::clSilver, ':'}};
    // No 3D frame, unlike the titles: the whole cell in the lightened colour, "> 4" (the test font draws a
    // character as a block) in from its edge.
    EXPECT_EQ(Pixels({filter.Left, filter.Top, filter.Left + 24, filter.Bottom - 1}, legend),
              "........................\n"
              "........................\n"
              "........................\n"
              "..bbbb........bbbb......\n"
              "..bbbb........bbbb......\n"
              "..bbbb........bbbb......\n"
              "..bbbb........bbbb......\n"
              "..bbbb........bbbb......\n"
              "..bbbb........bbbb......\n"
              "..bbbb........bbbb......\n"
              "..bbbb........bbbb......\n"
              "........................\n"
              "........................\n"
              "........................\n"
              "........................\n"
              "........................\n");
    // The footer cell of Qty: the sum, right-aligned in the footer colour inside its 3D frame.
    const std::string footerCell = Pixels(footer, legend);
    EXPECT_NE(footerCell.find('#'), std::string::npos) << footerCell;
    EXPECT_EQ(grid->GetFooterValue(0, Col("Qty")), "24");
    // clang-format off
    EXPECT_EQ(Pixels({footer.Right - 16, footer.Top + 4, footer.Right - 3, footer.Top + 6}, legend),
              " ####  ####  \n"
              " ####  ####  \n");
    // clang-format on
}

TEST_F(GridFooter, ATitleClickSortsThroughTheDatasetFeatures) {
    OpenOrders();
    // What a title click does with automatic sort marking: the marker steps on, then the marking is handed on.
    grid->SetOptionsEh({dghAutoSortMarking});
    Col("Price")->Title()->SetNextSortMarkerValue(false);
    grid->DoSortMarkingChanged();
    EXPECT_EQ(query->SQL()[1], "ORDER BY 3");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cherry", "Apple", "Plum", "Pear"})); // a null price first
    Col("Price")->Title()->SetNextSortMarkerValue(false);
    grid->DoSortMarkingChanged();
    EXPECT_EQ(query->SQL()[1], "ORDER BY 3 DESC");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pear", "Plum", "Apple", "Cherry"}));
    // An application's handler takes the hand-off over; without automatic marking nothing is handed on.
    int handled = 0;
    grid->OnSortMarkingChanged = [&](vcl::TObject*) { ++handled; };
    grid->DoSortMarkingChanged();
    grid->SetOptionsEh({});
    grid->DoSortMarkingChanged();
    EXPECT_EQ(handled, 1);
}

TEST_F(GridFooterPaint, EachFooterRowShowsItsOwnFooter) {
    OpenTable("ldData", "Small", "Name char(6), Qty integer", {{"ab", "5"}, {"cd", "12"}});
    grid->SetFooterRowCount(2);
    Col("Qty")->Footers()->Add()->SetValueType(fvtSum); // the first footer row only
    Col("Qty")->Footers()->Add()->SetValueType(fvtNon);
    grid->SumList()->SetActive(true);
    form->Show();
    app->pump();
    const gdi::testing::Legend legend{{gdi::clBlack, '#'}};
    auto hasText = [&](int row) {
        const gdi::TRect r = grid->CellRect(2, row);
        return Pixels({r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2}, legend).find('#') != std::string::npos;
    };
    EXPECT_TRUE(hasText(grid->RowCount() - 2)) << "the sum in the first footer row";
    EXPECT_FALSE(hasText(grid->RowCount() - 1)) << "nothing in the second";
}
