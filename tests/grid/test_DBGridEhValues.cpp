// What a column shows and writes for the current record: display texts per field type and display format, key and
// pick lists, check boxes over Boolean fields and key-list values, image indexes, cell parameters, whether a value
// may change, and stepping a value.
#include "GridTestSupport.h"

using gridtest::GridTest;

namespace {

TColumnEh* ColumnOf(TCustomDBGridEh& grid, const std::string& field) {
    for (int i = 0; i < grid.Columns()->Count(); ++i)
        if (grid.Columns()->GetColumn(i)->FieldName() == field) return grid.Columns()->GetColumn(i);
    return nullptr;
}

} // namespace

TEST_F(GridTest, DisplayTextsPerFieldTypeAndDisplayFormat) {
    OpenTable("ldData", "Shown", "Name char(6), Dates date, Count integer, Amount float, Flag boolean, Empty integer",
              {{"abc", "3/7/2024", "12", "1.5", "T", ""}});
    struct Case {
        const char* Field;
        const char* Format;
        const char* Text;
    } cases[] = {
        {"Name", "", "abc"},        {"Dates", "", "3/7/2024"}, {"Dates", "yyyy-mm-dd", "2024-03-07"},
        {"Count", "", "12"},        {"Count", "000", "012"},   {"Amount", "", "1.5"},
        {"Amount", "0.00", "1.50"}, {"Flag", "", "True"},      {"Empty", "", ""},
        {"Empty", "0.0", ""},       {"Name", "0.0", ""},
    };
    for (const Case& c : cases) {
        TColumnEh* column = ColumnOf(*grid, c.Field);
        ASSERT_NE(column, nullptr) << c.Field;
        column->SetDisplayFormat(c.Format);
        EXPECT_EQ(column->DisplayText(), c.Text) << c.Field << " " << c.Format;
        column->SetDisplayFormat("");
    }
    // The grid's own shortcut to a column's field text.
    EXPECT_EQ(grid->GetFieldValue(0), "abc");
    EXPECT_EQ(grid->GetFieldValue(99), "");
}

TEST_F(GridTest, KeyListsShowTheirPickListLines) {
    db::TQuery& q = OpenTable("ldData", "Keyed", "K char(2)", {{"1"}, {"3"}});
    TColumnEh* column = grid->Columns()->GetColumn(0);
    rtl::TStringList keys{"1", "2"}, picks{"One", "Two"};
    column->SetKeyList(&keys);
    column->SetPickList(&picks);
    EXPECT_EQ(column->GetColumnType(), ctKeyPickList);
    EXPECT_EQ(column->DisplayText(), "One");
    q.Next();
    EXPECT_EQ(column->DisplayText(), "");
    column->SetNotInKeyListIndex(1);
    EXPECT_EQ(column->DisplayText(), "Two");

    // With an image list the key list gives image indexes and no text.
    vcl::TImageList images(nullptr);
    column->SetImageList(&images);
    EXPECT_EQ(column->GetColumnType(), ctKeyImageList);
    EXPECT_EQ(column->DisplayText(), "");
    EXPECT_EQ(column->GetImageIndex(), 1); // not in the list: NotInKeyListIndex
    q.First();
    EXPECT_EQ(column->GetImageIndex(), 0);
    column->SetImageList(nullptr);
}

TEST_F(GridTest, CheckBoxStatesFromKeyListLinesAndBooleanFields) {
    db::TQuery& q =
        OpenTable("ldData", "Checks", "Answer char(4), Flag boolean", {{"YES", "T"}, {"no", "F"}, {"x", ""}, {"", ""}});
    TColumnEh* text = grid->Columns()->GetColumn(0);
    TColumnEh* flag = grid->Columns()->GetColumn(1);
    rtl::TStringList both{"Y;yes", "N;no"}, firstOnly{"Y;yes"};
    text->SetKeyList(&both);
    text->SetCheckboxes(true);
    struct Case {
        vcl::TCheckBoxState Both, FirstOnly, Flag;
    } rows[] = {{vcl::cbChecked, vcl::cbChecked, vcl::cbChecked},
                {vcl::cbUnchecked, vcl::cbGrayed, vcl::cbUnchecked},
                {vcl::cbGrayed, vcl::cbGrayed, vcl::cbGrayed},
                {vcl::cbGrayed, vcl::cbGrayed, vcl::cbGrayed}};
    for (const Case& c : rows) {
        SCOPED_TRACE(q.RecNo());
        text->SetKeyList(&both);
        EXPECT_EQ(text->GetCheckboxState(), c.Both);
        text->SetKeyList(&firstOnly);
        EXPECT_EQ(text->GetCheckboxState(), c.FirstOnly);
        EXPECT_EQ(flag->GetCheckboxState(), c.Flag);
        q.Next();
    }

    // Writing a state: the first value of the line, or null for grayed.
    text->SetKeyList(&both);
    q.First();
    q.Edit();
    text->SetCheckboxState(vcl::cbUnchecked);
    EXPECT_EQ(q.FieldByName("Answer")->AsString(), "N");
    text->SetCheckboxState(vcl::cbGrayed);
    EXPECT_TRUE(q.FieldByName("Answer")->IsNull());
    flag->SetCheckboxState(vcl::cbUnchecked);
    EXPECT_FALSE(q.FieldByName("Flag")->AsBoolean());
    q.Cancel();
}

TEST_F(GridTest, SteppingCyclesListsAndAddsTheIncrementToNumbers) {
    db::TQuery& q = OpenTable("ldData", "Steps", "Num integer, Pick char(6)", {{"", "Beta"}});
    TColumnEh* num = grid->Columns()->GetColumn(0);
    TColumnEh* pick = grid->Columns()->GetColumn(1);
    num->SetNextFieldValue(1);
    EXPECT_EQ(q.FieldByName("Num")->AsString(), "0");
    num->SetNextFieldValue(1);
    num->SetNextFieldValue(1);
    EXPECT_EQ(q.FieldByName("Num")->AsInteger(), 2);
    q.Cancel();
    num->SetNextFieldValue(-1);
    EXPECT_EQ(q.FieldByName("Num")->AsString(), "0");
    q.Cancel();

    rtl::TStringList picks{"Alpha", "Beta", "Gamma"};
    pick->SetPickList(&picks);
    struct Case {
        double Step;
        const char* Text;
    } steps[] = {{1, "Gamma"}, {1, "Alpha"}, {-1, "Gamma"}, {-1, "Beta"}, {-1, "Alpha"}, {-1, "Gamma"}};
    for (const Case& c : steps) {
        pick->SetNextFieldValue(c.Step);
        EXPECT_EQ(q.FieldByName("Pick")->AsString(), c.Text) << c.Step;
    }
    q.Post();

    // A read-only grid changes nothing.
    grid->SetReadOnly(true);
    num->SetNextFieldValue(1);
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_FALSE(num->CanModify(false));
}

TEST_F(GridTest, ModifiabilityAndTheWriteRoutine) {
    db::TQuery& q = OpenTable("ldData", "Mods", "A char(4), B char(4)", {{"x", "y"}});
    TColumnEh* a = grid->Columns()->GetColumn(0);
    EXPECT_TRUE(a->CanModify(false));
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_TRUE(a->CanModify(true));
    EXPECT_EQ(q.State(), db::dsEdit);
    EXPECT_TRUE(grid->DataLink()->IsModified());
    q.Cancel();

    grid->AllowedOperations -= alopUpdateEh;
    EXPECT_FALSE(a->CanModify(false));
    grid->AllowedOperations += alopUpdateEh;
    q.FieldByName("A")->SetReadOnly(true);
    EXPECT_FALSE(a->CanModify(false));
    q.FieldByName("A")->SetReadOnly(false);

    // OnUpdateData may change what is written, or take the write over.
    TColumnEh* b = grid->Columns()->GetColumn(1);
    b->OnUpdateData = [](vcl::TObject*, std::string& text, rtl::Variant&, bool&, bool& handled) {
        if (text == "skip") handled = true;
        text += "!";
    };
    q.Edit();
    b->UpdateDataValues("ok", rtl::Variant(), true);
    EXPECT_EQ(q.FieldByName("B")->AsString(), "ok!");
    b->UpdateDataValues("skip", rtl::Variant(), true);
    EXPECT_EQ(q.FieldByName("B")->AsString(), "ok!");
    q.Cancel();

    // The cell parameters of the current record.
    TColCellParamsEh params;
    a->FillColCellParams(&params);
    EXPECT_EQ(params.Text, "x");
    EXPECT_EQ(params.Row, -1);
    EXPECT_EQ(params.Background, a->Color());
    EXPECT_EQ(params.Font, a->Font());
    int calls = 0;
    a->SetOnGetCellParams([&](vcl::TObject*, bool, TColCellParamsEh* p) {
        ++calls;
        p->Text = "changed";
    });
    a->GetColCellParams(false, &params);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(params.Text, "changed");
}

TEST_F(GridTest, ALookupColumnsSpecialRowStandsForItsKey) {
    // A lookup field showing the name of a key from another table, with a special row for a null key.
    db::TQuery names;
    OpenRefsWithNames(names, {{"1", "one"}, {"2", "two"}}, {{"2"}, {""}, {"7"}});

    TColumnEh* column = ColumnOf(*grid, "Shown");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetColumnType(), ctLookupField);
    EXPECT_EQ(column->LookupDisplayFields(), "Label");
    query->First();
    EXPECT_EQ(column->DisplayText(), "two");
    column->DropDownSpecRow()->SetCellsText("(none)");
    column->DropDownSpecRow()->SetVisible(true);
    query->Next();
    EXPECT_EQ(column->DisplayText(), "(none)");
    // The cell editor starts with the same text, and with the special row's value as the key, also for a key the
    // lookup table does not hold.
    PlaceGrid(300, 200);
    host->Show();
    grid->SetFocus();
    app->pump();
    grid->SetSelectedIndex(column->Index());
    auto editText = [&] {
        grid->HideEditor();
        grid->ShowEditor();
        return grid->InplaceEditor() ? grid->InplaceEditor()->Text() : std::string("no editor");
    };
    const struct {
        int RecNo;
        const char* Text;
        rtl::Variant Key;
    } edits[] = {{1, "two", rtl::Variant(2)}, {2, "(none)", rtl::Null()}, {3, "(none)", rtl::Null()}};
    for (const auto& e : edits) {
        query->SetRecNo(e.RecNo);
        EXPECT_EQ(editText(), e.Text) << e.RecNo;
        EXPECT_TRUE(VarEquals(grid->EditKeyValue, e.Key)) << e.RecNo;
    }
    column->DropDownSpecRow()->SetShowIfNotInKeyList(false);
    query->SetRecNo(3);
    EXPECT_EQ(editText(), "") << "only when asked to stand for unknown keys";
    EXPECT_TRUE(VarEquals(grid->EditKeyValue, rtl::Variant(7)));

    // Stepping moves the key through the lookup table, wrapping at its end.
    query->First();
    column->SetNextFieldValue(1);
    EXPECT_EQ(query->FieldByName("Ref")->AsInteger(), 1);
    query->Cancel();
    // A lookup column whose key field is read-only cannot change.
    query->FieldByName("Ref")->SetReadOnly(true);
    EXPECT_FALSE(column->CanModify(false));
    grid->SetDataSource(nullptr);
    query->Close();
}
