// Tables of the parsed-text model: preparing the grid, grouping spans, column minimums, width requests, advised
// widths at several widths, row heights, vertical placement in cells, drawing, copying and writing. On the test font
// a character is 6 pixels wide and a line 13 high; a paragraph measured in one pixel is its widest piece + 1.
#include "TextModelTestSupport.h"
#include "controls/LMDTable.h"
#include "platform/gdi/testing/Png.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using controls_test::AddParagraph;
using controls_test::Outline;
using controls_test::RecordingWriter;
using controls_test::TextPage;

namespace {

// A document holding one table; rows and cells added in order.
struct TableDoc {
    // The root member is constructed before this body runs, so the table can take it as its
    // parent. The list owns what is added to it; the table pointer only reaches the node and is
    // not deleted here.
    TableDoc() { table = static_cast<TLMDTable*>(root.AddSubitem(new TLMDTable(&root))); }
    TLMDTableRow* Row() { return static_cast<TLMDTableRow*>(table->AddSubitem(new TLMDTableRow(table))); }
    // A cell holding a paragraph of the text (no paragraph for an empty text).
    TLMDCell* Cell(TLMDTableRow* row, const std::string& text, int rowSpan = 1, int colSpan = 1) {
        // The row is given both as the parent and as the list that takes the cell, so the upward
        // link and the child list agree. The cell goes to the end of the row's list; its grid
        // column is settled by Prepare, as a span from above can push it to the right.
        auto* cell = static_cast<TLMDCell*>(row->AddSubitem(new TLMDCell(row)));
        cell->RowSpan = rowSpan;
        cell->ColSpan = colSpan;
        if (!text.empty()) AddParagraph(cell, text);
        return cell;
    }
    // The grid as text: each cell's first word, "." for an empty cell, "^" for a covered one.
    std::string Grid() const {
        // The order of the checks matters. A null cell has to be caught before anything is called
        // through it, and a covered cell before its contents are looked at, because it may be
        // empty or still hold its own text. A titled table reads "title ^ / ab cd". The casts rely
        // on a filled cell beginning with a paragraph that begins with a text piece, as Cell
        // builds it.
        std::string s;
        for (int r = 0; r < table->GetRowCount(); ++r) {
            if (r) s += " / ";
            for (int c = 0; c < table->GetColumnCount(); ++c) {
                TLMDCell* cell = table->Cell(r, c);
                if (c) s += " ";
                if (!cell)
                    s += "?";
                else if (cell->GroupOwner())
                    s += "^";
                else if (cell->GetCount() == 0)
                    s += ".";
                else
                    s += static_cast<TLMDText*>(static_cast<TLMDParagraph*>(cell->GetSubItem(0))->GetSubItem(0))->Text;
            }
        }
        return s;
    }
    TLMDParsedTextList root{nullptr};
    TLMDTable* table;
};

// A titled two-column table: a title over two columns, then "ab" and "cd".
struct TitledTable : TableDoc {
    // The title's row is given one cell although the table is two columns wide; Prepare adds the
    // covered cell at (0, 1). The saved pointers stay valid, since Prepare keeps the cells it
    // finds. With no border or padding, "cd" needs 12 + 1 + 2 = 15 and the title 30 + 1 + 2 = 33,
    // so column 0 is raised to 18.
    TitledTable() {
        title = Cell(Row(), "title", 1, 2);
        TLMDTableRow* r = Row();
        b = Cell(r, "ab");
        c = Cell(r, "cd");
        table->Prepare();
    }
    TLMDCell *title, *b, *c;
};

} // namespace

// A word that is not recognised gives a default instead of an error: paLeft for paragraphs, vaNone
// for vertical placement. "middle" is a vertical word, so the paragraph conversion treats it as
// unknown.
TEST(LMDTable, AlignmentWordsConvertWithoutCase) {
    EXPECT_EQ(StrToLMDParaAlign("right"), paRight);
    EXPECT_EQ(StrToLMDParaAlign("Center"), paCenter);
    EXPECT_EQ(StrToLMDParaAlign("JUSTIFY"), paJustify);
    EXPECT_EQ(StrToLMDParaAlign("middle"), paLeft);
    EXPECT_EQ(StrToLMDVAlign("top"), vaTop);
    EXPECT_EQ(StrToLMDVAlign("Middle"), vaMiddle);
    EXPECT_EQ(StrToLMDVAlign("bottom"), vaBottom);
    EXPECT_EQ(StrToLMDVAlign(""), vaNone);
}

// A row's own cells take the columns that spans from above leave free, and short rows are then
// filled with empty cells. In "block", "a" covers columns 0 and 1 of both rows, so "c", the first
// cell of its row, lands in column 2. A row span of 3 in a one-row table makes Prepare add two
// rows.
TEST(LMDTable, PrepareMakesTheGridWholeAndGroupsSpans) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::tuple<const char*, int, int>>> rows; // text, row span, column span
        const char* grid;
    };
    const Case cases[] = {
        {"short rows filled", {{{"a", 1, 1}, {"b", 1, 1}, {"c", 1, 1}}, {{"d", 1, 1}}}, "a b c / d . ."},
        {"column span", {{{"a", 1, 2}, {"b", 1, 1}}, {{"c", 1, 1}, {"d", 1, 1}, {"e", 1, 1}}}, "a ^ b / c d e"},
        {"row span", {{{"a", 2, 1}, {"b", 1, 1}}, {{"c", 1, 1}}}, "a b / ^ c"},
        {"row span past the last row", {{{"a", 3, 1}, {"b", 1, 1}}}, "a b / ^ . / ^ ."},
        {"block", {{{"a", 2, 2}, {"b", 1, 1}}, {{"c", 1, 1}}}, "a ^ b / ^ ^ c"},
        {"row span ending before the last row",
         {{{"a", 3, 1}, {"b", 1, 1}}, {{"c", 1, 1}}, {{"d", 1, 1}}, {{"e", 1, 1}, {"f", 1, 1}, {"g", 1, 1}}},
         "a b . / ^ c . / ^ d . / e f g"},
        {"no rows", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDoc doc;
        for (const auto& row : c.rows) {
            TLMDTableRow* r = doc.Row();
            for (const auto& [text, rs, cs] : row) doc.Cell(r, text, rs, cs);
        }
        doc.table->Prepare();
        EXPECT_EQ(doc.Grid(), c.grid);
        // The text of the grid does not show whether the cells know their places, so the stored
        // Row and Col are compared with the position each cell is found at, covered and filled-in
        // cells included.
        for (int r = 0; r < doc.table->GetRowCount(); ++r) {
            EXPECT_EQ(doc.table->GetRow(r)->GetCellCount(), doc.table->GetColumnCount());
            for (int k = 0; k < doc.table->GetColumnCount(); ++k) {
                EXPECT_EQ(doc.table->Cell(r, k)->Row, r);
                EXPECT_EQ(doc.table->Cell(r, k)->Col, k);
            }
        }
    }
    // A table without rows is a valid input: preparing it leaves no columns, and a lookup gives
    // null instead of raising.
    TableDoc doc;
    doc.table->Prepare();
    EXPECT_EQ(doc.table->GetColumnCount(), 0);
    EXPECT_EQ(doc.table->Cell(0, 0), nullptr);
}

TEST(LMDTable, RowAndCellLookupsFollowEveryChangeOfTheLists) {
    TableDoc doc;
    TLMDTableRow* first = doc.Row();
    TLMDCell* a = doc.Cell(first, "a");
    TLMDCell* b = doc.Cell(first, "b");
    // This lookup comes before the changes on purpose: if the row remembers its cells, the later
    // lookups would show a list that was not refreshed.
    EXPECT_EQ(first->GetCell(1), b);
    // List positions and cell indexes part ways here: "a" moves to position 1 of the list but
    // stays cell 0.
    first->InsertSubItem(0, new TLMDParagraph(first)); // not a cell: not counted
    TLMDCell* inserted = first->InsertCell(1);
    EXPECT_EQ(first->GetCellCount(), 3);
    EXPECT_EQ(first->GetCell(0), a);
    EXPECT_EQ(first->GetCell(1), inserted);
    EXPECT_EQ(first->GetCell(2), b);
    // With three cells present, index 4 lies past the end. The row is filled up with a cell at
    // index 3, and the returned one stands at 4, which makes five.
    TLMDCell* appended = first->InsertCell(4);
    EXPECT_EQ(first->GetCellCount(), 5);
    EXPECT_EQ(first->GetCell(4), appended);
    // Extracting hands the cell over to the caller, who has to delete it. Four cells remain, with
    // "b" back at index 1, so index 5 is out of range.
    delete first->ExtractSubItem(inserted);
    EXPECT_EQ(first->GetCell(1), b);
    EXPECT_EQ(first->GetCell(5), nullptr);
    EXPECT_EQ(first->GetCell(-1), nullptr);

    TLMDTableRow* second = doc.Row();
    auto* replacement = new TLMDTableRow(doc.table);
    // Replacing a row does not free the old one, so the test deletes it afterwards; the
    // replacement takes index 0 and the second row keeps index 1.
    doc.table->SetSubitem(0, replacement);
    delete first;
    EXPECT_EQ(doc.table->GetRowCount(), 2);
    EXPECT_EQ(doc.table->GetRow(0), replacement);
    EXPECT_EQ(doc.table->GetRow(1), second);
    doc.table->Clear();
    EXPECT_EQ(doc.table->GetRowCount(), 0);
    EXPECT_EQ(doc.table->GetRow(0), nullptr);
}

TEST(LMDTable, GroupCoversARectangleAndLeavesOneCellAlone) {
    TableDoc doc;
    for (int r = 0; r < 3; ++r) {
        TLMDTableRow* row = doc.Row();
        for (const char* t : {"a", "b", "c"}) doc.Cell(row, t);
    }
    doc.table->Prepare();
    // The arguments are first row, first column, last row and last column, all inclusive. The next
    // call asks for columns 2 to 3 of row 0, and a table of three columns has no column 3, so
    // nothing is grouped.
    doc.table->Group(1, 1, 1, 1); // one cell: nothing
    doc.table->Group(0, 2, 0, 3); // outside: nothing
    EXPECT_EQ(doc.Grid(), "a b c / a b c / a b c");
    // The top left cell becomes the owner. Four cells are in the rectangle, so its group lists the
    // three others and not the owner itself.
    doc.table->Group(0, 0, 1, 1);
    EXPECT_EQ(doc.Grid(), "a ^ c / ^ ^ c / a b c");
    EXPECT_EQ(doc.table->Cell(0, 0)->RowSpan, 2);
    EXPECT_EQ(doc.table->Cell(0, 0)->Group().size(), 3u);
    EXPECT_TRUE(doc.table->Cell(1, 1)->InGroup());
    // A new group over part of the old one undoes the old one first.
    doc.table->Group(1, 1, 2, 2);
    // Cell (1, 1) was covered by the old group and now owns the new one. Its "b" shows again
    // because covering a cell leaves its contents in place.
    EXPECT_EQ(doc.Grid(), "a b c / a b ^ / a ^ ^");
    EXPECT_TRUE(doc.table->Cell(0, 0)->Group().empty());
    EXPECT_EQ(doc.table->Cell(0, 1)->GroupOwner(), nullptr);
    doc.table->Cell(1, 1)->UnGroup();
    EXPECT_EQ(doc.Grid(), "a b c / a b c / a b c");
}

TEST(LMDTable, ASpanningCellRaisesTheFirstSpannedColumnsMinimum) {
    TableDoc doc;
    doc.Cell(doc.Row(), "wwwwwwwwww", 1, 2); // 60 pixels: needs 61
    TLMDTableRow* r = doc.Row();
    doc.Cell(r, "ab");
    doc.Cell(r, "cd");
    doc.table->Prepare();
    TextPage page(200, 100);
    // Measuring alone fills the column parameters; no drawing is needed. The minimums follow from
    // the contents, not from the 201 pixels offered.
    doc.table->GetClientRect(page.c(), {0, 0, 201, 100}, &page.font, false, true);
    // Column 1: its cells need 13, plus 2 x the frame; column 0 takes what the span still lacks.
    EXPECT_EQ(doc.table->GetColumnParam(1)->MinWidth, 15);
    // On its own "ab" would need 15 here. The span needs 61 plus 2 for the frame, and column 1
    // already gives 15 of these 63, which leaves 48 for column 0.
    EXPECT_EQ(doc.table->GetColumnParam(0)->MinWidth, 61 - 15 + 2);
    EXPECT_EQ(doc.table->TotalMinWidth(), 63);
}

TEST(LMDTable, WidthRequestsSetTheDistributedWidth) {
    struct Case {
        int widthSpec, rectWidth, current;
    };
    // A negative request is a percentage, a positive one is in pixels, and 0 takes all the room,
    // which is the rectangle's width less one. Requests are held between the table's minimum and
    // that room: 500 in 401 is cut to 400, while 10 percent of 101 would be about 10 and is raised
    // to 33.
    const Case cases[] = {
        {-50, 401, 200}, {-100, 401, 400}, {150, 401, 150}, {500, 401, 400}, {0, 401, 400}, {-10, 101, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.widthSpec << " in " << c.rectWidth);
        TitledTable doc; // its minimum is 33
        doc.table->WidthSpec = c.widthSpec;
        TextPage page(10, 10);
        doc.table->GetClientRect(page.c(), {0, 0, c.rectWidth, 100}, &page.font, false, true);
        EXPECT_EQ(doc.table->CurrentWidth(), c.current);
        EXPECT_EQ(doc.table->Width, c.current); // no cell spacing
    }
}

TEST(LMDTable, ColumnsAndSpansAtSeveralWidths) {
    struct Case {
        int rectWidth;
        int col0, col1;
        int titleWidth;
        int cLeft; // where "cd" is drawn
    };
    // The two columns share the rectangle's width less one, and the title is as wide as both. At
    // 41, column 0 stays at its minimum of 18 and column 1 takes the other 22 of 40. Without cell
    // spacing "cd" begins where column 0 ends.
    const Case cases[] = {
        {101, 34, 66, 100, 34}, {41, 18, 22, 40, 18}, {21, 18, 15, 33, 18}, // narrower than the minimum: the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rectWidth);
        TitledTable doc;
        doc.table->HAlign = paLeft;
        TextPage page(120, 60);
        const gdi::TRect rect{0, 0, c.rectWidth, 60};
        doc.table->Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        EXPECT_EQ(doc.table->GetColumnParam(0)->Width, c.col0);
        EXPECT_EQ(doc.table->GetColumnParam(1)->Width, c.col1);
        EXPECT_EQ(doc.title->Width, c.titleWidth);
        EXPECT_EQ(doc.c->Left, c.cLeft);
        EXPECT_EQ(doc.b->Left, 0);
    }
    // Cell spacing: a gap before each column and each row.
    TitledTable spaced;
    spaced.table->HAlign = paLeft;
    spaced.table->CellSpacing = 3;
    TextPage page(120, 80);
    spaced.table->Render(page.c(), {0, 0, 101, 80}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    // The widths are read back instead of being written as numbers, so these checks hold the
    // spacing rule however the room is shared out. There is no gap after the last column, and the
    // title's width takes in the one gap it crosses.
    const int col0 = spaced.table->GetColumnParam(0)->Width, col1 = spaced.table->GetColumnParam(1)->Width;
    EXPECT_EQ(spaced.table->Width, 2 * 3 + col0 + col1);
    EXPECT_EQ(spaced.title->Width, col0 + col1 + 3);
    EXPECT_EQ(spaced.c->Left, 3 + col0 + 3);
    const int row0 = spaced.table->GetRowParam(0)->Height, row1 = spaced.table->GetRowParam(1)->Height;
    EXPECT_EQ(spaced.table->Height, 2 * 3 + row0 + row1);
    EXPECT_EQ(spaced.table->GetRow(0)->Top, 3);
    EXPECT_EQ(spaced.table->GetRow(1)->Top, 3 + row0 + 3);
}

TEST(LMDTable, RowHeightsTakeTheContentsFrameAndPadding) {
    struct Case {
        int padding, border, heightSpec;
        int height;
    };
    // A cell of one line needs 15 (13 + 2).
    const Case cases[] = {
        {0, 0, 10, 15 + 2},
        {2, 0, 10, 15 + 2 + 4 + 9},
        {0, 1, 10, 15 + 4},
        {0, 0, 40, 40 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.padding << " " << c.border << " " << c.heightSpec);
        TableDoc doc;
        doc.Cell(doc.Row(), "a")->HeightSpec = c.heightSpec;
        doc.table->CellPadding = c.padding;
        doc.table->Border = c.border;
        doc.table->Prepare();
        TextPage page(10, 10);
        doc.table->GetClientRect(page.c(), {0, 0, 101, 100}, &page.font, false, true);
        EXPECT_EQ(doc.table->GetRowParam(0)->Height, c.height);
        EXPECT_EQ(doc.table->Height, c.height);
    }
}

TEST(LMDCell, VerticalAlignmentPlacesTheContentsWithinThePadding) {
    struct Case {
        TLMDVAlign align;
        int top;
    };
    // Row 52 high (50 + frame), contents 15, frame 1: free room 35.
    const Case cases[] = {{vaTop, 1}, {vaNone, 1}, {vaMiddle, 1 + 18}, {vaBottom, 1 + 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TableDoc doc;
        TLMDCell* cell = doc.Cell(doc.Row(), "a");
        cell->HeightSpec = 50;
        cell->VAlign = c.align;
        doc.table->Prepare();
        TextPage page(110, 60);
        doc.table->Render(page.c(), {0, 0, 101, 60}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        EXPECT_EQ(cell->Height, 52);
        EXPECT_EQ(cell->GetSubItem(0)->Top, c.top);
        // The letter's box begins 2 rows below the paragraph's top.
        EXPECT_EQ(page.Row(c.top + 2, 0, 8), "..KKKK..");
        EXPECT_EQ(page.Row(c.top + 1, 0, 8), "........");
    }
}

TEST(LMDTable, CentredInADocumentOnceAndMovedDownByItsVerticalAlignment) {
    TitledTable doc; // 33 wide at its minimum
    doc.table->WidthSpec = 33;
    doc.table->VAlign = vaBottom;
    TextPage page(101, 100);
    // Drawing goes through the root, so both the document and the table have a chance to apply the
    // offset; the next checks would show it if it were added twice. The offset belongs to the
    // table, and the cells' own Left values stay relative to it.
    doc.root.Render(page.c(), {0, 0, 101, 100}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(doc.table->Width, 33);
    EXPECT_EQ(doc.table->Left, 34); // (101 - 33) / 2, once
    EXPECT_EQ(doc.b->Left, 0);
    EXPECT_EQ(doc.root.GetClientRect(page.c(), {0, 0, 101, 100}, &page.font, false, true).Right, 34 + 33);
    EXPECT_EQ(doc.table->Top, 100 - doc.table->Height);
    // A hit on "cd" finds its piece through the table, the row and the cell.
    doc.table->VAlign = vaNone;
    // The table has to be placed at the top again before the hit test, because the point below is
    // built from the row's Top without adding the table's. Across, it is 34 + 18 + 3 = 55, inside
    // "cd".
    doc.root.Render(page.c(), {0, 0, 101, 100}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    const gdi::TPoint at{34 + doc.c->Left + 3, doc.table->GetRow(1)->Top + 5};
    TLMDBaseText* hit = doc.root.CheckMousePos(at, page.c(), {0, 0, 101, 100}, &page.font, false, true);
    ASSERT_NE(dynamic_cast<TLMDText*>(hit), nullptr);
    EXPECT_EQ(static_cast<TLMDText*>(hit)->Text, "cd");
}

TEST(LMDTable, DrawsBackgroundsBordersAndCells) {
    TitledTable doc;
    doc.table->HAlign = paLeft;
    doc.table->Border = 1;
    doc.table->BgColor = gdi::clLime;
    doc.c->BgColor = gdi::clRed;
    TextPage page(60, 50);
    doc.table->Render(page.c(), {0, 0, 41, 50}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    const int row0 = doc.table->GetRowParam(0)->Height;
    // Border lines around each cell; inside, the table's or the cell's own background.
    EXPECT_EQ(page.Row(0, 0, 42), std::string(40, 'K') + "..");
    // This is the first row below the second table row's top border. Column 0 is 18 wide: a
    // border, 16 of background and a border; column 1 is 22 with 20 of its own red. The two inner
    // borders stand side by side, and the two pixels after column 39 are untouched.
    EXPECT_EQ(page.Row(row0 + 1, 0, 42), "K" + std::string(16, 'l') + "KK" + std::string(20, 'r') + "K..");
    EXPECT_EQ(page.Row(row0 + 6, 0, 42).substr(0, 8), "KllKKKKl"); // "ab" inside border, frame and background
}

TEST(LMDTable, ClonesKeepTheGroupsAndStoreWritesTheGrid) {
    TitledTable doc;
    doc.table->CellSpacing = 2;
    doc.table->BgColor = gdi::clRed;
    doc.b->WidthSpec = -30;
    std::unique_ptr<TLMDBaseText> copy(doc.table->Clone());
    auto* t = static_cast<TLMDTable*>(copy.get());
    EXPECT_EQ(t->GetColumnCount(), 2);
    EXPECT_EQ(t->CellSpacing, 2);
    EXPECT_EQ(t->BgColor, gdi::clRed);
    ASSERT_NE(t->Cell(0, 0), doc.title);
    // The copied group has to point at the copied title. A link left to the original would tie the
    // clone to a table that can be freed before it.
    EXPECT_EQ(t->Cell(0, 1)->GroupOwner(), t->Cell(0, 0));
    EXPECT_EQ(t->Cell(0, 0)->ColSpan, 2);
    EXPECT_EQ(t->Cell(1, 0)->WidthSpec, -30);
    EXPECT_EQ(t->Cell(1, 0)->Table(), t);

    RecordingWriter w;
    doc.table->Store(&w);
    // The covered cell at (0, 1) is written as well, as a data entry with spans of 1 and no
    // paragraph, so each row has as many entries as the grid has columns. The title's entry
    // carries its column span of 2.
    EXPECT_EQ(w.Calls, (std::vector<std::string>{"OpenTable(-100,2,3,2,0,0,255)",
                                                 "OpenTableRow",
                                                 "OpenTableData(0,10,1,2,0,1,536870912)",
                                                 "OpenParagraph",
                                                 "Text('title')",
                                                 "CloseParagraph",
                                                 "CloseTableData",
                                                 "OpenTableData(0,10,1,1,0,1,536870912)",
                                                 "CloseTableData",
                                                 "CloseTableRow",
                                                 "OpenTableRow",
                                                 "OpenTableData(-30,10,1,1,0,1,536870912)",
                                                 "OpenParagraph",
                                                 "Text('ab')",
                                                 "CloseParagraph",
                                                 "CloseTableData",
                                                 "OpenTableData(0,10,1,1,0,1,536870912)",
                                                 "OpenParagraph",
                                                 "Text('cd')",
                                                 "CloseParagraph",
                                                 "CloseTableData",
                                                 "CloseTableRow",
                                                 "CloseTable"}));
}

TEST(LMDTable, APictureForAPerson) {
    TableDoc doc;
    doc.table->Border = 1;
    doc.table->CellPadding = 2;
    doc.table->CellSpacing = 2;
    doc.table->BgColor = gdi::clWhite;
    doc.Cell(doc.Row(), "Draws and numbers", 1, 2)->BgColor = gdi::clYellow;
    TLMDTableRow* r = doc.Row();
    TLMDCell* hot = doc.Cell(r, "Hot numbers 3 7 12 19 23 41 sorted by how often they came");
    doc.Cell(r, "Cold numbers");
    doc.table->Prepare();
    // With a real font the sizes are not fixed numbers, so the checks after the picture is saved
    // compare measured values with one another.
    controls_test::Paper page(300, 140, gdi::clBtnFace);
    vcl::TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    doc.root.Render(page.c(), {0, 0, 300, 140}, {0, 0}, &font, gdi::clBtnFace, false, true, false);
    gdi::testing::SaveTestPng(page.pixels(), "LMDTable_Spans");
    EXPECT_GT(doc.table->Width, 0);
    // The row is high enough for every line the wrapped text takes inside the padding and borders.
    const TLMDBaseText* text = hot->GetSubItem(0);
    EXPECT_LE(text->Top + text->Height, hot->Height - 4);
}

TEST(LMDTable, ACellFreedOnItsOwnLeavesItsGroupAndTheTableStillDraws) {
    TitledTable doc;
    // Chop frees the cell, so it must first leave the title's group, or the title would keep a
    // pointer to freed memory. Row 0 now has one cell in a two-column grid, and the drawing below
    // has to get past the gap.
    doc.table->Cell(0, 1)->Chop();
    EXPECT_TRUE(doc.title->Group().empty());
    EXPECT_EQ(doc.table->Cell(0, 1), nullptr);
    TextPage page(60, 60);
    doc.root.Render(page.c(), {0, 0, 60, 60}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    doc.table->Group(0, 0, 0, 1); // over the hole: nothing
    EXPECT_TRUE(doc.title->Group().empty());
    // With "ab" gone, "cd" moves to column 0 of its row, so grouping rows 0 to 1 of column 0 puts
    // it under the title.
    doc.b->Chop();
    doc.table->Group(0, 0, 1, 0);
    EXPECT_EQ(doc.c->GroupOwner(), doc.title);
    doc.title->Chop(); // an owner freed sets its covered cells free
    EXPECT_EQ(doc.c->GroupOwner(), nullptr);
}

TEST(LMDTable, ARowSpanCoversTheRowsItSpansAtEveryWidth) {
    for (int width : {21, 41, 101}) {
        SCOPED_TRACE(width);
        TableDoc doc;
        doc.table->HAlign = paLeft;
        doc.table->CellSpacing = 2;
        TLMDTableRow* r0 = doc.Row();
        TLMDCell* tall = doc.Cell(r0, "a b c d e f", 2, 1); // six words: many lines when narrow
        TLMDCell* b = doc.Cell(r0, "b");
        TLMDCell* c = doc.Cell(doc.Row(), "c");
        doc.table->Prepare();
        EXPECT_EQ(doc.Grid(), "a  b / ^ c"); // the first word keeps its space
        TextPage page(120, 200);
        doc.table->Render(page.c(), {0, 0, width, 200}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        const int row0 = doc.table->GetRowParam(0)->Height, row1 = doc.table->GetRowParam(1)->Height;
        // The spanning cell also takes in the gap between its two rows, as a column span does with
        // the gap between columns. The rows together must therefore hold its text at the narrowest
        // width too.
        EXPECT_EQ(tall->Height, row0 + row1 + 2);
        EXPECT_EQ(c->Left, b->Left); // the covered cell below the tall one keeps its column's room
        EXPECT_EQ(b->Left, 2 + doc.table->GetColumnParam(0)->Width + 2);
        // The tall cell's text fits in the two rows.
        const TLMDBaseText* text = tall->GetSubItem(0);
        EXPECT_LE(text->Top + text->Height, tall->Height);
    }
}
