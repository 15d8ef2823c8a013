// What the grid library's tests share: an application folder with SQLite tables and ticket tables (the data-access
// tests' fixture), the headless window layer, and a grid bound to a live query through a data source. Each test ends
// the grid unit again, so every test starts it afresh.
#pragma once

#include "grid/DBGridEh.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace gridtest {

// The form a test grid is placed on when it needs a window of its own.
class TGridHostForm : public vcl::TForm {
    VCL_CLASS(TGridHostForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
};

class GridTest : public dbtest::DbTest {
protected:
    void SetUp() override {
        dbtest::DbTest::SetUp();
        app = std::make_unique<wm::testing::HeadlessApp>();
        source.reset(new db::TDataSource(nullptr));
        grid.reset(new TDBGridEh(nullptr));
    }
    void TearDown() override {
        grid.reset();
        host.reset();
        source.reset();
        query.reset();
        DBGridEhUnitEnd();
        app.reset();
        dbtest::DbTest::TearDown();
    }

    // A live query over a table of a database ("ldData": SQLite, "txtData": ticket tables), made with the columns
    // given ("Name char(4), Dates date") and filled with rows of texts; the grid shows it.
    db::TQuery& OpenTable(const std::string& database, const std::string& table, const std::string& columns,
                          const dbtest::Rows& rows = {}) {
        Exec(database, {"create table " + table + " (" + columns + ")"});
        if (!query) {
            query = std::make_unique<db::TQuery>();
            source->SetDataSet(query.get());
        }
        query->Close();
        query->DatabaseName = database;
        query->RequestLive = true;
        query->SQL().Clear();
        query->SQL().Add("select * from " + table);
        query->Open();
        AppendRows(*query, rows);
        query->First();
        if (grid->DataSource() != source.get()) grid->SetDataSource(source.get());
        return *query;
    }

    // A lookup column's tables: Names (Id integer, Label char(LabelChars)) opened live in Names with NameRows, and the
    // query the grid shows over Refs (Ref integer) with RefRows and the lookup field Shown, the Label of the name whose
    // Id is Ref. The query stands on its first row.
    void OpenRefsWithNames(db::TQuery& Names, const dbtest::Rows& NameRows, const dbtest::Rows& RefRows,
                           int LabelChars = 8) {
        Exec("ldData", {"create table Names (Id integer, Label char(" + std::to_string(LabelChars) + "))"});
        Names.DatabaseName = "ldData";
        Names.RequestLive = true;
        Names.SQL().Add("select * from Names");
        Names.Open();
        AppendRows(Names, NameRows);
        Exec("ldData", {"create table Refs (Ref integer)"});
        query = std::make_unique<db::TQuery>();
        query->DatabaseName = "ldData";
        query->RequestLive = true;
        query->SQL().Add("select * from Refs");
        auto* ref = new db::TIntegerField(query.get());
        ref->SetFieldName("Ref");
        ref->SetDataSet(query.get());
        auto* shown = new db::TStringField(query.get());
        shown->SetFieldName("Shown");
        shown->SetFieldKind(db::fkLookup);
        shown->SetLookupDataSet(&Names);
        shown->KeyFields = "Ref";
        shown->LookupKeyFields = "Id";
        shown->LookupResultField = "Label";
        shown->SetDataSet(query.get());
        source->SetDataSet(query.get());
        query->Open();
        AppendRows(*query, RefRows);
        query->First();
        grid->SetDataSource(source.get());
    }

    // The width of a text in a font, measured on a canvas of our own.
    static int TextWidth(vcl::TFont* font, const std::string& text) {
        wm::HDC dc = wm::GetDC(nullptr);
        vcl::TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.SetFont(font);
        const int width = canvas.TextWidth(text);
        canvas.SetHandle(nullptr);
        wm::ReleaseDC(nullptr, dc);
        return width;
    }

    // Gives the grid a window of Width x Height on a form (a grid without one shows a single record row).
    void PlaceGrid(int width, int height) {
        if (!host) host.reset(new TGridHostForm(nullptr));
        host->SetBounds(0, 0, width + 40, height + 60);
        grid->SetParent(host.get());
        grid->SetBounds(0, 0, width, height);
        grid->HandleNeeded();
    }

    // The screen rectangle of a window.
    static gdi::TRect ScreenRect(wm::HWND h) {
        wm::TRect r{};
        wm::GetWindowRect(h, &r);
        return r;
    }
    // The picture a person looks at: the top-level window Form with the drop-down window Drop over it where the
    // screen shows them, twice the size on white, saved as the test PNG Name.
    void SaveDropDownPicture(wm::HWND Form, wm::HWND Drop, const std::string& Name) {
        const gdi::TRect formRect = ScreenRect(Form);
        const gdi::TRect drop = ScreenRect(Drop);
        gdi::TRect all = formRect;
        all.Right = std::max(all.Right, drop.Right);
        all.Bottom = std::max(all.Bottom, drop.Bottom);
        gdi::Bitmap picture(all.Width() * 2, all.Height() * 2, 32);
        gdi::Bitmap* formSurface = app->surface(Form);
        gdi::Bitmap* dropSurface = app->surface(Drop);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const gdi::TPoint p{all.Left + x / 2, all.Top + y / 2};
                gdi::COLORREF c = gdi::ColorToRGB(gdi::clWhite);
                if (gdi::PtInRect(drop, p))
                    c = dropSurface->GetPixel(p.X - drop.Left, p.Y - drop.Top);
                else if (gdi::PtInRect(formRect, p))
                    c = formSurface->GetPixel(p.X - formRect.Left, p.Y - formRect.Top);
                picture.SetPixel(x, y, c);
            }
        gdi::testing::SaveTestPng(picture, Name);
    }

    std::unique_ptr<wm::testing::HeadlessApp> app;
    vcl::TObjectPtr<TGridHostForm> host;
    std::unique_ptr<db::TQuery> query;
    vcl::TObjectPtr<db::TDataSource> source;
    vcl::TObjectPtr<TDBGridEh> grid;
};

// Lines with letters beyond ASCII, and texts typed in another case that begin them: for every case-blind match, which
// folds letters of every script.
inline const std::vector<std::string> kFoldedLines = {"Apple", "\xC3\x89lan", "Kelvin", "\xCE\xA3IGMA",
                                                      "\xC5\xBFtollen"};
struct FoldedTyping {
    std::u32string typed;
    size_t line; // in kFoldedLines
};
inline const FoldedTyping kFoldedTypings[] = {
    {U"\u00E9", 1},   // é: Élan
    {U"\u00E9LA", 1}, // in any case after it
    {U"\u212Ae", 2},  // the Kelvin sign (three bytes) for K (one)
    {U"\u03C3ig", 3}, // small sigma for the capital
    {U"st", 4},       // s for the long s
};

// A grid test with an application object (forms, focus and pop-ups want one) and the grid's cells and titles in the
// built-in test font, 13 pixels high.
class GridAppTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        application = new vcl::TApplication(nullptr);
        grid->Font()->SetName(gdi::kTestFontName);
        grid->Font()->SetHeight(-13);
        grid->TitleFont()->SetName(gdi::kTestFontName);
        grid->TitleFont()->SetHeight(-13);
    }
    void TearDown() override {
        grid.reset();
        host.reset();
        vcl::Free(application);
        GridTest::TearDown();
    }
    vcl::TApplication* application = nullptr;
};

} // namespace gridtest
