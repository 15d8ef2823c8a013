// The grid's exports, imports and clipboard actions: every format's bytes for one small grid, the selection kinds, the
// file entry point's failure rules, copy and paste through the clipboard, the text and interchange readers with
// their placement and the question about a refused value.
#include "grid/DBGridEhImpExp.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Messages.h"
#include "tests/grid/GridTestSupport.h"
#include "tests/platform/rtl/FileSizeLimit.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using gridtest::GridTest;

// Runs one exporter into a memory stream and returns what it wrote. With all set every record goes
// out, otherwise just the grid's selection. The file and clipboard tests below compare against
// this result, so it serves as the reference for a format's bytes.
std::string ExportBytes(TDBGridEhExportClass cls, TCustomDBGridEh* grid, bool all) {
    rtl::TMemoryStream stream;
    WriteDBGridEhToExportStream(cls, grid, stream, all);
    return stream.Bytes();
}

// Little-endian helpers for the binary formats.
std::string U16(int v) {
    // Low byte first, so 0x0204 becomes the bytes 04 02. Anything above 65535 would lose its upper
    // bits here, so the largest row number the tests may pass is 65535.
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// The value is made unsigned before it is shifted, so negative numbers give their two's complement
// bytes: -1 becomes four FF bytes. The broken-stream cases rely on that for negative counts and
// lengths.
std::string I32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
// Copies the double as the machine holds it in memory, so the expected bytes are little-endian
// only where the tests run on a little-endian machine.
std::string F64(double d) {
    char b[8];
    std::memcpy(b, &d, 8);
    return std::string(b, 8);
}

// Replaces the library's question about refused values by a scripted one for the length of a test.
// A test puts its replies into answers() beforehand and reads the texts that were asked from
// questions() afterwards.
class ImpExpTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        DBGridEhUnitStart();
        DBGridEhImportErrorQuestion = &ImpExpTest::Answer;
        // Both lists are static and outlive a single test, so replies or questions left over from
        // an earlier one must go before the next begins.
        answers().clear();
        questions().clear();
    }
    void TearDown() override {
        // The question is a global, so the library's own one has to be put back or it would stay
        // replaced after this fixture is gone.
        DBGridEhImportErrorQuestion = saved_;
        GridTest::TearDown();
    }

    // Name, Num (integer), Price (float), Dates: three records, the second with nulls.
    db::TQuery& OpenSample() {
        // The values are picked for their edge cases: a quote inside a name, which CSV must
        // double, a letter outside ASCII, a negative number, and a record with three nulls. Titles
        // are added to whatever options the grid already has, so exports begin with a title line
        // until a test turns them off.
        db::TQuery& q = OpenTable("ldData", "Sample", "Name char(8), Num integer, Price float, Dates date",
                                  {{"ann", "3", "1.5", "3/7/2024"}, {"b\"x"}, {"cé", "-7", "2", "12/31/1999"}});
        grid->SetOptions(grid->Options() + dgTitles);
        return q;
    }
    TColumnEh* Col(int i) { return grid->Columns()->GetColumn(i); }

    // Static because Answer is a static member without access to a fixture object. Keeping the
    // list inside a function creates it at its first use.
    static std::vector<int>& answers() {
        static std::vector<int> a;
        return a;
    }
    static std::vector<std::string>& questions() {
        static std::vector<std::string> q;
        return q;
    }
    // Notes the question, then hands out the scripted answers from the front, one per call. Once
    // the list is empty it says Yes, so an import with no script goes on past refused values and
    // the test can still count the questions.
    static int Answer(const std::string& text) {
        questions().push_back(text);
        if (answers().empty()) return wm::IDYES;
        const int a = answers().front();
        answers().erase(answers().begin());
        return a;
    }

    // The question the library asks when no one has put another in.
    TDBGridEhImportErrorQuestion DefaultQuestion() const { return saved_; }

private:
    // Initialised when the fixture object is built, which is before SetUp puts Answer in place, so
    // it holds the library's own question. Reading it any later would save the replacement
    // instead.
    TDBGridEhImportErrorQuestion saved_ = DBGridEhImportErrorQuestion;
};

// ---- text and CSV ----------------------------------------------------------------------------------------------

TEST_F(ImpExpTest, TextAndCsvOfAllRecordsHaveExactBytes) {
    db::TQuery& q = OpenSample();
    // The middle record is made current so that a walk which ended on the first or the last record
    // would be noticed.
    q.SetRecNo(2);
    // Lines are separated by CR LF and the last one has none. The nulls of the second record still
    // keep their tabs, so the column count stays the same, and plain text leaves the quote in the
    // name as it is.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true),
              "Name\tNum\tPrice\tDates\r\nann\t3\t1.5\t3/7/2024\r\nb\"x\t\t\t\r\ncé\t-7\t2\t12/31/1999");
    // Each value is quoted, nulls included, and a quote within a value is doubled: b"x is written
    // as "b""x".
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsCSV>(), grid.get(), true),
              "\"Name\";\"Num\";\"Price\";\"Dates\"\r\n\"ann\";\"3\";\"1.5\";\"3/7/2024\"\r\n"
              "\"b\"\"x\";\"\";\"\";\"\"\r\n\"cé\";\"-7\";\"2\";\"12/31/1999\"");
    EXPECT_EQ(q.RecNo(), 2) << "the current record comes back";

    const char saved = DBGridEhImpExpCsvSeparator;
    // The separator is a global that later exports would also use, so it is put back at the end of
    // the test.
    DBGridEhImpExpCsvSeparator = ',';
    grid->SetOptions(grid->Options() - dgTitles);
    // With titles off the first line is the first record. Its 28 bytes are 5 + 3 + 5 + 10 for the
    // quoted values, 3 commas and the CR LF.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsCSV>(), grid.get(), true).substr(0, 28),
              "\"ann\",\"3\",\"1.5\",\"3/7/2024\"\r\n");
    DBGridEhImpExpCsvSeparator = saved;
}

TEST_F(ImpExpTest, SelectionKindsChooseRecordsAndNothingSelectedWritesNothing) {
    db::TQuery& q = OpenSample();
    // Titles are on here, yet an empty selection gives no title line and no document frame in
    // these three formats. RTF behaves differently, as its own test below shows.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), false), "");
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), false), "");
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), false), "");

    // Records: the selected ones in the dataset's order, whatever order they were picked in.
    Col(1)->SetVisible(false);
    // Record 3 is picked before record 1 on purpose, while the expected text lists ann before cé.
    q.SetRecNo(3);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    q.SetRecNo(1);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    ASSERT_EQ(grid->Selection()->SelectionType(), gstRecordBookmarks);
    // Record 2 is not part of the selection. Standing on it shows that the current record is
    // neither exported along with the selected ones nor lost by the walk. The hidden Num column is
    // missing from the titles and the values alike.
    q.SetRecNo(2);
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), false),
              "Name\tPrice\tDates\r\nann\t1.5\t3/7/2024\r\ncé\t2\t12/31/1999");
    EXPECT_EQ(q.RecNo(), 2);

    // Everything.
    grid->Selection()->SelectAll();
    // Selecting everything without the all flag must give the same bytes as the flag itself.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), false),
              ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true));
}

TEST_F(ImpExpTest, RectangleAndColumnSelectionsExportTheirCellsAndDeleteClearsThem) {
    db::TQuery& q = OpenTable("ldData", "Rect", "A char(2), B char(2), C char(2), D char(2), E char(2)",
                              {{"a1", "b1", "c1", "d1", "e1"},
                               {"a2", "b2", "c2", "d2", "e2"},
                               {"a3", "b3", "c3", "d3", "e3"},
                               {"a4", "b4", "c4", "d4", "e4"}});
    grid->SetOptions({dgTitles, dgMultiSelect});
    // Reading a bookmark moves the dataset to that record, so each call changes the current
    // record. The test sets the record it wants again before it exports.
    auto bookmark = [&](int recNo) {
        q.SetRecNo(recNo);
        return q.Bookmark();
    };
    // Columns 2 to 4 (B to D) of records 2 to 3, with C hidden: B and D.
    Col(2)->SetVisible(false);
    // The two corners are given bottom first: column index 1 at record 3, then index 3 at record
    // 2. The export below still runs from record 2 to record 3, so the rectangle does not depend
    // on the direction it was drawn in.
    grid->Selection()->Rect()->Select(1, bookmark(3), false);
    grid->Selection()->Rect()->Select(3, bookmark(2), true);
    ASSERT_EQ(grid->Selection()->SelectionType(), gstRectangle);
    // Record 4 lies outside the rectangle, so the check after the export shows that the position
    // was really restored.
    q.SetRecNo(4);
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), false), "B\tD\r\nb2\td2\r\nb3\td3");
    EXPECT_EQ(q.RecNo(), 4);
    grid->SetOptions({dgMultiSelect});
    // Deleting a rectangle empties its cells and removes no record. The hidden column C keeps c2
    // and c3 although it lies between the two corners. The options hold no dgConfirmDelete, and
    // the test expects no message box.
    DBGridEh_DoDeleteAction(grid.get(), false);
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"a1", "b1", "c1", "d1", "e1"},
                                        {"a2", "", "c2", "", "e2"},
                                        {"a3", "", "c3", "", "e3"},
                                        {"a4", "b4", "c4", "d4", "e4"}}));

    // Whole columns: every record.
    grid->Selection()->Columns()->Select(Col(4), false);
    ASSERT_EQ(grid->Selection()->SelectionType(), gstColumns);
    // Titles were switched off above, so the column comes out as its four values alone.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), false), "e1\r\ne2\r\ne3\r\ne4");
    // Two lines for a selection of four records: the second line lands in the second record, and
    // the third record keeps e3.
    rtl::TStringStream pasted("x1\r\nx2");
    ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsText>(), grid.get(), pasted, false);
    EXPECT_EQ(ReadAll(q)[1][4], "x2");
    EXPECT_EQ(ReadAll(q)[2][4], "e3") << "a document shorter than the selection leaves the rest";
}

TEST_F(ImpExpTest, CellParamsHandlerChangesTheTextOfEveryFormat) {
    OpenSample();
    // Two handlers work on the same cell: the grid's sets the background of the first column, the
    // column's own wraps the text in brackets. The text export can show just the second of them,
    // the HTML export is checked for the first.
    grid->OnGetCellParams = [](vcl::TObject*, TColumnEh* column, vcl::TFont*, gdi::TColor& background,
                               vcl::TGridDrawState) {
        if (column->Index() == 0) background = gdi::clRed;
    };
    Col(0)->SetOnGetCellParams([](vcl::TObject*, bool, TColCellParamsEh* p) { p->Text = "[" + p->Text + "]"; });
    const std::string text = ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true);
    EXPECT_NE(text.find("[ann]\t3"), std::string::npos) << text;
    const std::string html = ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), true);
    // The colour value carries red in its lowest byte, while HTML writes red first, so clRed has
    // to come out as FF0000 and not as 0000FF.
    EXPECT_NE(html.find("BGCOLOR=#FF0000>"), std::string::npos);
}

// ---- HTML ------------------------------------------------------------------------------------------------------

TEST_F(ImpExpTest, HtmlDocumentHasExactLinesEscapesAndColours) {
    // Three records for three cases: characters that are markup in HTML, an empty value, which
    // becomes a non-breaking space, and a letter outside ASCII, which becomes its numeric
    // reference, 233 for é.
    OpenTable("ldData", "Html", "Name char(12)", {{"a<b & \"c\""}, {""}, {"é"}});
    grid->SetName("Grid1");
    // Column lines give the table BORDER=1, and the flat style set below gives CELLPADDING=1.
    // Further down the same grid without either must give BORDER=0 and CELLPADDING=2.
    grid->SetOptions({dgTitles, dgColLines});
    grid->SetCtl3D(true);
    grid->SetFlat(true);
    // 14286847 is D9FFFF in hexadecimal. Read from the lowest byte up, that is red FF, green FF
    // and blue D9, hence the #FFFFD9 expected in the TABLE tag.
    grid->SetColor(static_cast<gdi::TColor>(14286847));
    TColumnEh* c = Col(0);
    c->SetWidth(80);
    c->Title()->Font()->SetStyle({vcl::fsBold, vcl::fsItalic});
    c->Font()->SetName("Arial");
    c->Font()->SetSize(10);
    c->SetColor(gdi::clWhite);
    // The test sets the title font's style but not its name or size, so these two are read from
    // the grid and the expected text does not depend on the defaults.
    const std::string titleFont = "<FONT STYLE=\"font-family: " + c->Title()->Font()->Name() +
                                  "; font-size: " + std::to_string(c->Title()->Font()->Size()) +
                                  "pt; color: #000000\">";
    // The opening of a data cell, shared by the three records. The title cell has the same width
    // but no BGCOLOR, which is why it is spelled out separately below.
    const std::string cell = "  <TD WIDTH=80 ALIGN=\"LEFT\" BGCOLOR=#FFFFFF><FONT STYLE=\"font-family: Arial; "
                             "font-size: 10pt; color: #000000\">";
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), true),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML>\r\n<HEAD>\r\n<TITLE>\r\nGrid1\r\n"
              "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
              "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=1 BGCOLOR=#FFFFD9>\r\n\r\n"
              "<TR>\r\n  <TD WIDTH=80 ALIGN=\"LEFT\">" +
                  titleFont +
                  "<B><I>Name</B></I></FONT></TD>\r\n</TR>\r\n"
                  "<TR>\r\n" +
                  cell +
                  "a&ltb &amp &quotc&quot</FONT></TD>\r\n</TR>\r\n"
                  "<TR>\r\n" +
                  cell +
                  "&nbsp</FONT></TD>\r\n</TR>\r\n"
                  "<TR>\r\n" +
                  cell +
                  "&#233;</FONT></TD>\r\n</TR>\r\n"
                  "</TABLE>\r\n</BODY>\r\n</HTML>\r\n");

    grid->SetOptions({dgTitles});
    grid->SetFlat(false);
    EXPECT_NE(ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), true)
                  .find("<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=2 BGCOLOR=#FFFFD9>"),
              std::string::npos);

    // A font name with markup characters stays inside the STYLE attribute.
    c->Font()->SetName("Lotto \"Bold\" <&>");
    EXPECT_NE(
        ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), true)
            .find("<FONT STYLE=\"font-family: Lotto &quotBold&quot &lt&amp&gt; font-size: 10pt; color: #000000\">"),
        std::string::npos);
}

TEST_F(ImpExpTest, MultiLevelTitleSpansSharedCaptionsInHtmlAndRtf) {
    OpenTable("ldData", "Multi", "A char(4), B char(4), C char(4)", {{"1", "2", "3"}});
    grid->SetOptions({dgTitles});
    grid->SetUseMultiTitle(true);
    // The bar splits a caption into levels. First and Last share the part before it and stand next
    // to each other, so the top level needs a single Name cell over both columns, while Age has
    // one level where the others have two.
    Col(0)->Title()->SetCaption("Name|First");
    Col(1)->Title()->SetCaption("Name|Last");
    Col(2)->Title()->SetCaption("Age");
    const std::string html = ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), true);
    // The first two table rows are the two title levels. Each is cut out of the document so that a
    // caption found in the wrong level fails the test.
    const size_t top = html.find("<TR>");
    const size_t low = html.find("<TR>", top + 1);
    const std::string topRow = html.substr(top, low - top);
    EXPECT_NE(topRow.find("<TD ALIGN=\"CENTER\" COLSPAN = \"2\">"), std::string::npos) << topRow;
    EXPECT_NE(topRow.find(">Name<"), std::string::npos);
    EXPECT_NE(topRow.find("ROWSPAN = \"2\">"), std::string::npos) << "Age reaches down over the level it lacks";
    const std::string lowRow = html.substr(low, html.find("</TR>", low) - low);
    EXPECT_NE(lowRow.find(">First<"), std::string::npos);
    EXPECT_NE(lowRow.find(">Last<"), std::string::npos);
    // A cell that spans both rows must be written once. If Age came again in the lower row, that
    // row would have one cell too many.
    EXPECT_EQ(lowRow.find("Age"), std::string::npos);

    // RTF: the two cells under Name lose the border between them in the top row.
    const std::string rtf = ExportBytes(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), true);
    // Cuts out the definition part of the first row, from its start to the group that opens its
    // contents, so that the borders of later rows cannot satisfy the search.
    const size_t row1 = rtf.find("\\trowd");
    const std::string def = rtf.substr(row1, rtf.find("{\\trrh0", row1) - row1);
    // A cell's borders are written left, top, bottom, right and then the shading. Shading that
    // follows directly after the bottom border therefore means the right border was left out.
    EXPECT_NE(
        def.find("\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n\\clshdng"),
        std::string::npos)
        << def;
}

// ---- RTF -------------------------------------------------------------------------------------------------------

TEST_F(ImpExpTest, RtfHasTablesTwipsEscapesAndAnEmptyDocumentWithoutSelection) {
    OpenTable("ldData", "Rtf", "Name char(12)", {{"{a}\\b"}, {"é"}});
    grid->SetOptions(TDBGridOptions{});
    TColumnEh* c = Col(0);
    // RTF measures in twips, 1440 to the inch. At 15 twips for a pixel the 96 pixels become the
    // \cellx1440 of the expected row.
    c->SetWidth(96);
    c->Font()->SetName("Arial");
    // RTF gives font sizes in half points, so size 10 appears as \fs20.
    c->Font()->SetSize(10);
    c->Font()->SetStyle({vcl::fsBold, vcl::fsItalic});
    c->SetColor(gdi::clWhite);
    const std::string rtf = ExportBytes(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), true);
    // The button face is a system colour, so its red, green and blue depend on the settings in
    // force and have to be asked for. The lowest byte is red, as the shifts below take it.
    const gdi::COLORREF face = gdi::ColorToRGB(gdi::clBtnFace);
    const std::string faceEntry = "\\red" + std::to_string(face & 0xFF) + "\\green" +
                                  std::to_string((face >> 8) & 0xFF) + "\\blue" + std::to_string((face >> 16) & 0xFF) +
                                  ";";
    // One complete row up to its text. The cell names its font and colours by their place in the
    // tables at the head of the document: \f0 is Arial, \cf0 is black and \cb1 is white.
    const std::string row =
        "\\trowd\\trgaph40\r\n\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n"
        "\\clbrdrb\\brdrs\\brdrcf0\r\n\\clbrdrr\\brdrs\\brdrcf0\r\n\\clshdng10000\\clcfpat1\\cellx1440"
        "\r\n{\\trrh0\r\n\\pard\\intbl{\\ql\\sb24\\sa24\\fs20\\b\\i\\f0\\cf0\\cb1 ";
    // The colour table holds the button face even though no titles are written and no cell here
    // refers to it.
    EXPECT_EQ(rtf, "{\\rtf0\\ansi\r\n{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;" + faceEntry +
                       "}\r\n{\\fonttbl\\f0\\fnil Arial;}\r\n" + row +
                       "\\{a\\}\\\\b\\cell}\r\n\\pard\\intbl\\row}\r\n" + row +
                       "\\u233?\\cell}\r\n\\pard\\intbl\\row}\r\n}");

    grid->SetFlat(true);
    // The flat style halves the space above and below the text, from 24 to 12 twips.
    EXPECT_NE(ExportBytes(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), true).find("\\sb12\\sa12"),
              std::string::npos);
    // With nothing selected this exporter still writes a well-formed document: the colour table
    // with its three entries, an empty font table and no rows.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), false),
              "{\\rtf0\\ansi\r\n{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;" + faceEntry +
                  "}\r\n{\\fonttbl}\r\n}");
}

// ---- spreadsheet -----------------------------------------------------------------------------------------------

TEST_F(ImpExpTest, SpreadsheetWritesTypedCellRecords) {
    // The second record has a name alone, so its other three cells test how nulls are written.
    OpenTable("ldData", "Xls", "Name char(4), Num integer, Price float, Dates date",
              {{"a", "3", "1.5", "3/7/2024"}, {"b"}});
    grid->SetOptions({dgTitles});
    // Builds one cell record: type, length, row, column, a zero word and the contents. The length
    // does not count the type and itself, but does count the three words after them, hence the 6.
    // An integer cell with 4 bytes of contents has the length 10.
    auto cell = [](int type, int row, int col, const std::string& payload) {
        return U16(type) + U16(6 + static_cast<int>(payload.size())) + U16(row) + U16(col) + U16(0) + payload;
    };
    // A text cell carries its own length in front of the text. For "Name" the contents are 2 + 4
    // bytes, so the record's length is 12.
    auto label = [&](int row, int col, const std::string& text) {
        return cell(0x0204, row, col, U16(static_cast<int>(text.size())) + text);
    };
    // The integer goes into a compact number record that keeps the value shifted left by two bits
    // and marks integers with bit 1, so 3 becomes 3 * 4 + 2 = 14. The float is stored as a double,
    // the date as its text, and a null as a record with no contents. The titles take row 0, so the
    // first record is in row 1.
    const std::string expected = U16(0x0809) + U16(8) + U16(0) + U16(0x10) + U16(0) + U16(0) + label(0, 0, "Name") +
                                 label(0, 1, "Num") + label(0, 2, "Price") + label(0, 3, "Dates") + label(1, 0, "a") +
                                 cell(0x027E, 1, 1, I32(14)) + cell(0x0203, 1, 2, F64(1.5)) + label(1, 3, "3/7/2024") +
                                 label(2, 0, "b") + cell(0x0201, 2, 1, "") + cell(0x0201, 2, 2, "") +
                                 cell(0x0201, 2, 3, "") + U16(0x000A) + U16(0);
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), true), expected);
}

// Two footer rows under the records: a caption, the sum and the count of the exported records, in every format.
TEST_F(ImpExpTest, FooterRowsFollowTheRecordsInEveryFormat) {
    // The second record has no Qty. The sum skips it, 2 + 5 = 7, yet the count stays at 3, so the
    // count is one of records and not of filled cells.
    db::TQuery& q = OpenTable("ldData", "Foot", "Name char(4), Qty integer, Price float",
                              {{"a", "2", "1.5"}, {"b", "", "2"}, {"c", "5", "3.25"}});
    grid->SetOptions({dgTitles});
    // The grid decides how many footer rows there are. Each column below then gets two footers,
    // and a footer's index is the footer row it belongs to.
    grid->SetFooterRowCount(2);
    Col(0)->Footers()->Add()->SetValueType(fvtStaticText);
    Col(0)->Footers()->GetFooter(0)->SetValue("Total");
    Col(0)->Footers()->Add()->SetValueType(fvtStaticText);
    Col(0)->Footers()->GetFooter(1)->SetValue("Count");
    Col(1)->Footers()->Add()->SetValueType(fvtSum);
    Col(1)->Footers()->Add()->SetValueType(fvtCount);
    Col(2)->Footers()->Add()->SetValueType(fvtSum);
    // 6.75 would look the same without a format. The format shows in the total of the two selected
    // records further down, where 3.5 must appear as 3.50.
    Col(2)->Footers()->GetFooter(0)->SetDisplayFormat("0.00");
    // A footer of this type has no text but still takes its cell, so the last text line ends in a
    // tab and the last CSV value is an empty pair of quotes.
    Col(2)->Footers()->Add()->SetValueType(fvtNon);
    const std::string records = "Name\tQty\tPrice\r\na\t2\t1.5\r\nb\t\t2\r\nc\t5\t3.25";
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true),
              records + "\r\nTotal\t7\t6.75\r\nCount\t3\t");
    const std::string csv = ExportBytes(ExportClassOf<TDBGridEhExportAsCSV>(), grid.get(), true);
    const std::string csvFooters = "\r\n\"Total\";\"7\";\"6.75\"\r\n\"Count\";\"3\";\"\"";
    ASSERT_GT(csv.size(), csvFooters.size());
    EXPECT_EQ(csv.substr(csv.size() - csvFooters.size()), csvFooters);

    // Two selected records: the totals are theirs, not the dataset's.
    q.SetRecNo(1);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    q.SetRecNo(2);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    // For the records a and b the totals are 2, 1.5 + 2 = 3.50 and a count of 2. A footer that
    // took the figures of the whole table would show 7, 6.75 and 3 here.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), false),
              "Name\tQty\tPrice\r\na\t2\t1.5\r\nb\t\t2\r\nTotal\t2\t3.50\r\nCount\t2\t");
    // The grid's footer-parameters handler has the last word on a footer's text.
    grid->OnGetFooterParams = [](vcl::TObject*, int, int Row, TColumnEh* Column, vcl::TFont*, gdi::TColor& Background,
                                 vcl::TAlignment&, vcl::TGridDrawState, std::string& Text) {
        if (Row == 1 && Column->Index() == 2) {
            Text = "-";
            Background = gdi::clYellow;
        }
    };
    const std::string handled = ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), false);
    // The 11 bytes are the CR LF, Count, a tab, 2, another tab and the handler's dash.
    EXPECT_EQ(handled.substr(handled.size() - 11), "\r\nCount\t2\t-");

    // HTML: a row of footer cells with the footer's alignment and the handler's colour.
    const std::string html = ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), false);
    EXPECT_NE(html.find(">Total</FONT>"), std::string::npos) << html;
    EXPECT_NE(html.find("BGCOLOR=#FFFF00><FONT"), std::string::npos) << html;
    // The last record's cell must come before the first footer cell, which fixes the order of the
    // two groups.
    EXPECT_LT(html.find(">b</FONT>"), html.find(">Total</FONT>"));
    // RTF: a table row per footer row, shaded by the handler's colour.
    const std::string rtf = ExportBytes(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), false);
    EXPECT_NE(rtf.find(" Total\\cell}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(" 3.50\\cell}"), std::string::npos) << rtf;
    // The handler's yellow has to reach the colour table at the head of the document, because RTF
    // cells name colours by their index in it.
    EXPECT_NE(rtf.find("\\red255\\green255\\blue0;"), std::string::npos) << rtf;

    // The spreadsheet: sums and counts as numbers, the rest as text, in the rows after the records.
    grid->Selection()->Clear();
    grid->OnGetFooterParams = {};
    const std::string xls = ExportBytes(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), true);
    auto cell = [](int type, int row, int col, const std::string& payload) {
        return U16(type) + U16(6 + static_cast<int>(payload.size())) + U16(row) + U16(col) + U16(0) + payload;
    };
    auto label = [&](int row, int col, const std::string& text) {
        return cell(0x0204, row, col, U16(static_cast<int>(text.size())) + text);
    };
    // The titles are row 0 and the records rows 1 to 3, so the footers start at row 4. The price
    // total goes out as the number 6.75 and not as formatted text, and the footer without a value
    // becomes a text cell of length 0. The four bytes at the end close the document.
    const std::string footers = label(4, 0, "Total") + cell(0x0203, 4, 1, F64(7)) + cell(0x0203, 4, 2, F64(6.75)) +
                                label(5, 0, "Count") + cell(0x0203, 5, 1, F64(3)) + label(5, 2, "") + U16(0x000A) +
                                U16(0);
    ASSERT_GE(xls.size(), footers.size());
    EXPECT_EQ(xls.substr(xls.size() - footers.size()), footers);
}

TEST_F(ImpExpTest, SpreadsheetRefusesMoreRowsThanItHoldsAndLeavesNoFile) {
    OpenTable("txtData", "Many", "Name char(4)");
    db::TQuery& q = *query;
    // Exactly as many records as the format has rows. The title row is the one too many, 65537 in
    // all, and without it the same table must fit.
    for (int i = 0; i < 65536; ++i) {
        q.Append();
        q.Fields(0)->SetAsString("x");
        q.Post();
    }
    grid->SetOptions({dgTitles});
    const std::string file = dir / "many.xls";
    try {
        SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), file, true);
        FAIL() << "65,536 records and a title row do not fit";
    } catch (const rtl::Exception& e) {
        // The message has to name both figures, the rows that are needed and the limit.
        EXPECT_NE(e.Message.find("65537 rows"), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find("at most 65536"), std::string::npos) << e.Message;
    }
    EXPECT_FALSE(rtl::FileExists(file));
    // The wildcards on both sides also catch a scratch file whose name is built around the
    // target's, so nothing may be left under such a name either.
    EXPECT_TRUE(rtl::ListFiles(dir.Path(), "*many*").empty());

    grid->SetOptions(TDBGridOptions{});
    SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), file, true);
    const std::string bytes = rtl::ReadWholeFile(file);
    // The last record sits in row 65535.
    EXPECT_EQ(bytes.substr(bytes.size() - 4 - 13, 6), U16(0x0204) + U16(9) + U16(65535));
}

// ---- files -----------------------------------------------------------------------------------------------------

TEST_F(ImpExpTest, SavingReplacesAnExistingFileAndFailuresLeaveNothingBehind) {
    OpenSample();
    const std::string file = dir / "grid.txt";
    // The old file is made longer than the export, so an export that wrote over it in place
    // without shortening it would leave some of the filler at the end.
    rtl::WriteWholeFile(file, std::string(5000, 'o'));
    SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), file, true);
    EXPECT_EQ(rtl::ReadWholeFile(file), ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true));

    // The export does not create a missing folder; it raises the error for a file that cannot be
    // created.
    EXPECT_THROW(
        SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), dir / "missing/grid.txt", true),
        rtl::EFCreateError);

    // A folder the user may not write: an error, and the old file untouched.
    const std::string locked = dir / "locked";
    rtl::CreateDir(locked);
    rtl::WriteWholeFile(locked + "/grid.txt", "old");
    ::chmod(locked.c_str(), 0555);
    // A user such as root can write into the folder in spite of its mode. The export would then
    // succeed, so the check is made just where the lock really holds. The mode is set back
    // afterwards in either case.
    if (::access(locked.c_str(), W_OK) != 0) {
        EXPECT_THROW(
            SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), locked + "/grid.txt", true),
            rtl::Exception);
        EXPECT_EQ(rtl::ReadWholeFile(locked + "/grid.txt"), "old");
        // One entry means the old file is alone, with no scratch file next to it.
        EXPECT_EQ(rtl::ListFiles(locked, "*").size(), 1u);
    }
    ::chmod(locked.c_str(), 0755);

    // An exporter that fails half-way leaves the old file as it was.
    grid->OnGetCellParams = [](vcl::TObject*, TColumnEh*, vcl::TFont*, gdi::TColor&, vcl::TGridDrawState) {
        throw rtl::Exception("handler failed");
    };
    EXPECT_THROW(SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), file, true),
                 rtl::Exception);
    // The file still begins with the titles written by the first save of this test.
    EXPECT_EQ(rtl::ReadWholeFile(file).substr(0, 4), "Name");
    EXPECT_EQ(rtl::ListFiles(dir.Path(), "*grid.txt*").size(), 1u);
}

// An export's errors quote its file's name as messages show names.
TEST_F(ImpExpTest, AnExportsErrorsQuoteItsFileAsMessagesShowNames) {
    OpenSample();
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        try {
            // The quoted name is used for a folder that does not exist, so the save has to fail
            // with the name in its message. ExpectQuotes then compares how the message shows it.
            SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsText>(), grid.get(),
                                     dir / (name.Name + "/grid.txt"), true);
            ADD_FAILURE() << "exported into " << name.Shown;
        } catch (const rtl::EFCreateError& e) {
            testing_support::ExpectQuotes(e.Message, name);
        }
    }
}

// A link (to a file of the user's, or to nothing) or a named pipe standing at the export's scratch name is passed by:
// the export makes a file of its own under the next name and writes nothing through what it found.
TEST_F(ImpExpTest, AnExportWritesOnlyIntoTheScratchFileItMade) {
    OpenSample();
    const std::string file = dir / "grid.txt";
    testing_support::ExpectASavePassesWhatStandsAtItsScratchName(
        file, "save",
        [&] {
            // The old contents are written again on each run of this step, so the save always has
            // an existing file to replace, whatever the run before left there.
            rtl::WriteWholeFile(file, "old");
            SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), file, true);
        },
        [&] {
            EXPECT_EQ(rtl::ReadWholeFile(file), ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true));
        });
}

// An export the disk has no room for is refused once the first records show how long the file will be, while next to
// nothing is written: the message says how much it needs and how much is free, and the old file stays. Run in a child
// process on a small memory file system of its own (skipped where mounting one is not allowed).
TEST_F(ImpExpTest, AnExportTheDiskHasNoRoomForIsRefusedBeforeItIsWritten) {
    OpenTable("txtData", "Wide", "Name char(40)");
    db::TQuery& q = *query;
    // Each record gives a line of 30 letters and a CR LF, so the text export needs about 20000 *
    // 32 = 640000 bytes, well over the 256 KB of the small file system. The HTML export adds
    // markup to the same values and needs still more.
    for (int i = 0; i < 20000; ++i) {
        q.Append();
        q.Fields(0)->SetAsString(std::string(30, static_cast<char>('a' + i % 26)));
        q.Post();
    }
    const std::string small = dir / "small";
    rtl::CreateDir(small);
    // The report lies next to the small file system and not on it, so the child can write it
    // however full that one is. The mount is visible to the child alone, which is another reason
    // not to look for the result there.
    const std::string report = dir / "report.txt";
    // An exit code of its own lets the parent tell a child that was not allowed to mount from one
    // that ran the exports.
    constexpr int kNoMount = 77;
    const pid_t child = ::fork();
    if (child == 0) {
        // The child first gets mounts of its own and makes them private, so that the new file
        // system does not spread to the rest of the machine. It goes away with the child, which is
        // why nothing is unmounted.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
            ::_exit(kNoMount);
        // Failures noted by the test framework inside the child would be lost to the parent, so
        // the child collects plain text: one line per export, one with the old file's contents,
        // and the names in the folder without a line end.
        std::string out;
        try {
            rtl::WriteWholeFile(small + "/grid.txt", "old");
            for (TDBGridEhExportClass cls :
                 {ExportClassOf<TDBGridEhExportAsText>(), ExportClassOf<TDBGridEhExportAsHTML>()}) {
                try {
                    SaveDBGridEhToExportFile(cls, grid.get(), small + "/grid.txt", true);
                    out += "saved\n";
                } catch (const rtl::EFCreateError& e) {
                    // The message is kept as a single line, since the parent tells the two
                    // refusals apart by line.
                    out += e.Message + "\n";
                }
            }
            out += rtl::ReadWholeFile(small + "/grid.txt") + "\n";
            for (const std::string& name : rtl::ListFiles(small, "*")) out += name + ";";
        } catch (const std::exception& e) {
            out += std::string("unexpected: ") + e.what();
        }
        // The child then leaves through _exit, which runs no destructors and no exit handlers. A
        // normal return would carry on as a second copy of the test program and tear down the
        // fixture the parent is still using.
        rtl::WriteWholeFile(report, out);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoMount) GTEST_SKIP() << "no right to mount a small file system here";
    // Only text that ends in a line feed counts as a line. The list of names has none and is left
    // out, so a proper report gives exactly three lines: two refusals and the old contents.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> v;
        std::string all = rtl::ReadWholeFile(report);
        for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
            v.push_back(all.substr(at, end - at));
        return v;
    }();
    ASSERT_EQ(lines.size(), 3u) << rtl::ReadWholeFile(report);
    const std::string start =
        "Cannot save " + small + "/grid.txt: there is not enough room on the disk: the file needs about ";
    for (const std::string& refusal : {lines[0], lines[1]}) {
        EXPECT_EQ(refusal.substr(0, start.size()), start) << refusal;
        EXPECT_NE(refusal.find(" KB are free."), std::string::npos) << refusal;
    }
    EXPECT_EQ(lines[2], "old");
    // What follows the last line feed is the folder's listing. It must hold the old file and
    // nothing else, so the refused exports left no scratch file on the small disk.
    EXPECT_EQ(rtl::ReadWholeFile(report).substr(rtl::ReadWholeFile(report).rfind('\n') + 1), "grid.txt;");
}

// ---- interchange format ----------------------------------------------------------------------------------------

// An export killed half-way leaves a scratch file beside its target; the next export to that file removes it.
TEST_F(ImpExpTest, AnExportRemovesWhatAKilledExportToItsFileLeft) {
    testing_support::ScratchFileList list;
    OpenSample();
    const std::string file = dir / "grid.htm";
    const std::string bytes = ExportBytes(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), true);
    // The child process is killed once it has written half of the bytes a full export needs, so no
    // cleanup code of its own gets to run.
    ASSERT_TRUE(testing_support::KilledWritingPast(static_cast<int64_t>(bytes.size() / 2), [&] {
        SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), file, true);
    }));
    EXPECT_FALSE(rtl::FileExists(file));
    // The partial bytes are in a hidden file named after the target, and the target itself does
    // not exist yet. A reader can therefore never find half an export under the real name.
    EXPECT_EQ(rtl::ListFiles(dir.Path(), ".grid.htm.save-*").size(), 1u);
    SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), file, true);
    EXPECT_EQ(rtl::ReadWholeFile(file), bytes);
    EXPECT_TRUE(rtl::ListFiles(dir.Path(), ".grid.htm.*").empty());
}

// An export over a file keeps the file's permissions, and through a link replaces the file the link leads to.
TEST_F(ImpExpTest, AnExportKeepsItsFilesModeAndLink) {
    OpenSample();
    const std::string bytes = ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true);
    rtl::CreateDir(dir / "elsewhere");
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link" : "the file itself");
        const std::string named = dir / (linked ? "link.txt" : "grid.txt");
        // named is the path handed to the export, file is the one that must receive the bytes.
        // They differ only in the linked round, where the target lies in another folder.
        const std::string file = linked ? dir / "elsewhere/grid.txt" : named;
        testing_support::WriteFile(file, "old");
        // A mode that grants nothing to group and others, so a replacement file created with
        // common default rights would show up as a difference.
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        if (linked) {
            ASSERT_EQ(::symlink(file.c_str(), named.c_str()), 0);
        }
        SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), named, true);
        EXPECT_EQ(rtl::ReadWholeFile(file), bytes);
        struct stat st {};
        // lstat looks at the entry itself and does not follow links. With stat the second check
        // could not tell a surviving link from a plain file put in its place.
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        // The mask drops the bits for the file's type and leaves the permissions.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        ASSERT_EQ(::lstat(named.c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), linked);
    }
}

TEST_F(ImpExpTest, InterchangeFormatCarriesTypedValues) {
    OpenTable("ldData", "Dbif", "Id integer, Name char(4), Dates date", {{"7", "Ann", "3/7/2024"}, {"8"}});
    grid->SetOptions({dgTitles});
    // After the 8-byte signature come the column count and, for each column, a byte 1 and a name
    // ended by a zero byte, here empty. Each value begins with a byte for its kind: 3 an integer,
    // 4 a double, 5 a string with its length, 2 a null. A zero byte ends the stream. Strings with
    // zero bytes inside need their length stated, or they would be cut at the first one.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsVCLDBIF>(), grid.get(), true),
              std::string("VCLDBIF\x01", 8) + I32(3) + std::string("\x01\0\x01\0\x01\0", 6) + "\x03" + I32(7) + "\x05" +
                  I32(3) + "Ann" + "\x04" + F64(rtl::EncodeDate(2024, 3, 7)) + "\x03" + I32(8) +
                  std::string("\x02\x02\0", 3));
}

// A field of a server's large-object type, as a text field of the table that reports that type once open.
class ImpExp_LargeObjectField : public db::TStringField {
public:
    ImpExp_LargeObjectField(vcl::TComponent* Owner, db::TFieldType Type) : TStringField(Owner), type_(Type) {}
    // Called after the query was opened and filled, so both of these steps still see an ordinary
    // string field over a char column, and only the export sees the large-object type.
    void TakeType() { SetDataType(type_); }

private:
    db::TFieldType type_;
};

// A character large object travels as a string, a binary one as binary data.
TEST_F(ImpExpTest, InterchangeFormatCarriesLargeObjectsAsStringAndBinary) {
    Exec("ldData", {"create table Lobs (Clob char(8), Blob char(8))"});
    // The query is put together by hand because its fields must be attached before it is opened.
    query = std::make_unique<db::TQuery>();
    source->SetDataSet(query.get());
    query->DatabaseName = "ldData";
    query->RequestLive = true;
    query->SQL().Add("select * from Lobs");
    std::vector<ImpExp_LargeObjectField*> fields;
    for (auto [name, type] : {std::pair{"Clob", db::ftOraClob}, std::pair{"Blob", db::ftOraBlob}}) {
        // The query is passed as the owner and so frees the fields; the vector just remembers them
        // for TakeType.
        fields.push_back(new ImpExp_LargeObjectField(query.get(), type));
        fields.back()->SetFieldName(name);
        fields.back()->SetDataSet(query.get());
    }
    query->Open();
    AppendRows(*query, {{"note", "bin"}});
    query->First();
    for (ImpExp_LargeObjectField* f : fields) f->TakeType();
    ASSERT_EQ(query->FieldByName("Blob")->DataType(), db::ftOraBlob);
    grid->SetDataSource(source.get());
    // The character object is written as kind 5 and the binary one as kind 6, both as a length
    // followed by the bytes. The dataset has a single record, so the closing zero byte comes right
    // after them.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsVCLDBIF>(), grid.get(), true),
              std::string("VCLDBIF\x01", 8) + I32(2) + std::string("\x01\0\x01\0", 4) + "\x05" + I32(4) + "note" +
                  "\x06" + I32(3) + "bin" + std::string(1, '\0'));
}

TEST_F(ImpExpTest, InterchangeReaderRefusesBrokenStreams) {
    db::TQuery& q = OpenTable("ldData", "Broken", "Id integer, Name char(4)", {{"1", "a"}, {"2", "b"}});
    // A valid beginning for two columns without names. The cases built on it are broken in their
    // values, the others in the header itself.
    const std::string head = std::string("VCLDBIF\x01", 8) + I32(2) + std::string("\x01\0\x01\0", 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The counts and lengths are chosen to be dangerous if believed: a length of 1000000000 with
    // two bytes behind it has to be recognised as wrong instead of being allocated or read.
    const Case cases[] = {
        {"empty", ""},
        {"other signature", std::string("VCLDBXF\x01", 8) + I32(0) + std::string("\0", 1)},
        {"huge column count", std::string("VCLDBIF\x01", 8) + I32(0x7FFFFFFF)},
        {"negative column count", std::string("VCLDBIF\x01", 8) + I32(-1)},
        {"name without end", std::string("VCLDBIF\x01", 8) + I32(1) + "\x01" + "ab"},
        {"string longer than the stream", head + "\x05" + I32(1000000000) + "ab"},
        {"negative length", head + "\x05" + I32(-5)},
        {"cut in a number", head + "\x03" + "\x01\x02"},
        {"no columns but values", std::string("VCLDBIF\x01", 8) + I32(0) + "\x03" + I32(1)},
    };
    for (const Case& c : cases) {
        rtl::TStringStream stream(c.bytes);
        try {
            ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsVCLDBIF>(), grid.get(), stream, true);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const rtl::Exception& e) {
            // Whatever is broken, the reader reports the same message, so a caller has a single
            // error to deal with.
            EXPECT_EQ(e.Message, gridmsg::SImportVcldbifInvalidFormat) << c.what;
        }
    }
    // A stream cut in the second record keeps what the first stored.
    rtl::TStringStream cut(head + "\x03" + I32(5) + "\x05" + I32(1) + "z" + "\x03" + I32(6) + "\x05" + I32(9) + "ab");
    EXPECT_THROW(ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsVCLDBIF>(), grid.get(), cut, true),
                 rtl::Exception);
    // The 6 that was read before the break is kept, while the name of that record stays b. A
    // failed import is therefore not rolled back.
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"5", "z"}, {"6", "b"}}));
}

TEST_F(ImpExpTest, LookupColumnsCarryTheirKeyAndTextFindsTheKey) {
    db::TQuery names;
    OpenRefsWithNames(names, {{"1", "one"}, {"2", "two"}, {"3", "Three"}}, {{"2"}, {"1"}});
    db::TField* ref = query->FieldByName("Ref");
    grid->SetOptions(TDBGridOptions{});
    // With the key column hidden, the lookup column is the only one left to export, so what the
    // streams hold must come from it.
    ref->SetVisible(false);
    ASSERT_EQ(grid->VisibleColumns().size(), 1u);

    // The shown text is "two", the value that travels is the key 2.
    EXPECT_EQ(ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true), "two\r\none");
    const std::string dbif = ExportBytes(ExportClassOf<TDBGridEhExportAsVCLDBIF>(), grid.get(), true);
    // The header takes 8 + 4 + 2 = 14 bytes for one column without a name. After it come the
    // integer keys 2 and 1, not the labels.
    EXPECT_EQ(dbif.substr(14), "\x03" + I32(2) + "\x03" + I32(1) + std::string(1, '\0'));

    // Pasting it back over the second record sets that record's key; text finds the key of the first label that
    // begins with it, without regard to case.
    rtl::TStringStream back(dbif.substr(0, 14) + "\x03" + I32(2) + std::string(1, '\0'));
    query->SetRecNo(2);
    ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsVCLDBIF>(), grid.get(), back, false);
    // "th" is the beginning of "Three" once case is ignored, and neither "one" nor "two" begins
    // that way, so the key 3 is expected.
    rtl::TStringStream text("th");
    query->SetRecNo(1);
    ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsText>(), grid.get(), text, false);
    query->First();
    EXPECT_EQ(ref->AsInteger(), 3);
    query->Next();
    EXPECT_EQ(ref->AsInteger(), 2);
    // The lookup dataset is local to this test and is destroyed when it ends, while the grid and
    // the query belong to the fixture. They are released first so that nothing refers to it
    // afterwards.
    grid->SetDataSource(nullptr);
    query->Close();
}

// ---- clipboard -------------------------------------------------------------------------------------------------

TEST_F(ImpExpTest, CopyPutsEveryFormatAtOnceAndPasteTakesTheInterchangeFormatFirst) {
    db::TQuery& q = OpenTable("ldData", "Copy", "Id integer, Name char(4), Dates date",
                              {{"1", "a", "1/2/2020"}, {"2", "b", "2/3/2021"}});
    grid->SetOptions({dgTitles});
    DBGridEh_DoCopyAction(grid.get(), true);
    vcl::TClipboard* clipboard = vcl::Clipboard();
    // Held open while the handles are read, and closed again before the paste below.
    clipboard->Open();
    EXPECT_TRUE(clipboard->HasFormat(wm::CF_TEXT));
    EXPECT_TRUE(clipboard->HasFormat(wm::CF_UNICODETEXT));
    EXPECT_TRUE(clipboard->HasFormat(DBGridEh_CsvClipboardFormat()));
    EXPECT_TRUE(clipboard->HasFormat(DBGridEh_RtfClipboardFormat()));
    EXPECT_TRUE(clipboard->HasFormat(CF_VCLDBIF));
    auto bytes = [&](wm::UINT format) {
        rtl::HGLOBAL h = clipboard->GetAsHandle(format);
        // Takes the whole memory block by its size and not as a C string, so a terminating zero
        // and zeros within the data are part of the result.
        std::string s(static_cast<const char*>(rtl::GlobalLock(h)), rtl::GlobalSize(h));
        rtl::GlobalUnlock(h);
        return s;
    };
    // Clipboard text ends in a zero byte, which the exporter does not write to a stream; the copy
    // adds it.
    EXPECT_EQ(bytes(wm::CF_TEXT), std::string("Id\tName\tDates\r\n1\ta\t1/2/2020\r\n2\tb\t2/3/2021") + '\0');
    EXPECT_EQ(bytes(DBGridEh_CsvClipboardFormat()).back(), '\0');
    EXPECT_EQ(bytes(DBGridEh_RtfClipboardFormat()).substr(0, 11), "{\\rtf0\\ansi");
    EXPECT_EQ(bytes(CF_VCLDBIF).substr(0, 7), "VCLDBIF");
    clipboard->Close();

    // Paste at the first cell of the second record: the interchange values land there, the rest is appended.
    q.SetRecNo(2);
    // The place of a paste is the current record and the selected column. The first copied record
    // overwrites the second one and the other copied record is appended, so three records remain
    // and 2, b is found in the new one.
    grid->SetSelectedIndex(0);
    DBGridEh_DoPasteAction(grid.get(), false);
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"1", "a", "1/2/2020"}, {"1", "a", "1/2/2020"}, {"2", "b", "2/3/2021"}}));

    // Text only: the titles are a line of their own, pasted like any other (and refused by the number field).
    clipboard->SetAsText("9\tz\r\n");
    q.SetRecNo(1);
    DBGridEh_DoPasteAction(grid.get(), false);
    // The line has two values, so the third column keeps its date.
    EXPECT_EQ(ReadAll(q)[0], (std::vector<std::string>{"9", "z", "1/2/2020"}));
}

// A copy makes each format in memory and hands it over as it is; a long one sizes its memory from its first records.
// Every format must still hold exactly the bytes its exporter writes to any stream, for all records and for a
// selection of records longer than the first ones.
TEST_F(ImpExpTest, CopyHoldsTheBytesEveryExporterWritesToAStream) {
    std::vector<std::vector<std::string>> rows;
    // The lengths vary from 0 to 4 letters, and every seventh name needs escapes in RTF. The first
    // records are thus a poor measure for the rest, and memory sized from them has to grow or
    // shrink to the true length.
    for (int i = 0; i < 150; ++i) rows.push_back({std::to_string(i), i % 7 == 0 ? "é{x}" : std::string(i % 5, 'a')});
    db::TQuery& q = OpenTable("ldData", "CopyLong", "Id integer, Name char(8)", rows);
    grid->SetOptions({dgTitles, dgMultiSelect});
    // A colour and a font of its own give the RTF tables entries that come from the cells.
    Col(1)->SetColor(gdi::clYellow);
    Col(1)->Font()->SetName("Arial");
    vcl::TClipboard* clipboard = vcl::Clipboard();
    auto held = [&](wm::UINT format) {
        clipboard->Open();
        rtl::HGLOBAL h = clipboard->GetAsHandle(format);
        std::string s(static_cast<const char*>(rtl::GlobalLock(h)), rtl::GlobalSize(h));
        rtl::GlobalUnlock(h);
        clipboard->Close();
        return s;
    };
    // Selects the even records up to 140, which makes 70, still far more than the first few.
    for (int i = 2; i <= 140; i += 2) {
        q.SetRecNo(i);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    for (bool all : {true, false}) {
        SCOPED_TRACE(all ? "all records" : "every second record");
        DBGridEh_DoCopyAction(grid.get(), all);
        const std::string zero(1, '\0');
        EXPECT_EQ(held(wm::CF_TEXT), ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), all) + zero);
        EXPECT_EQ(held(DBGridEh_CsvClipboardFormat()),
                  ExportBytes(ExportClassOf<TDBGridEhExportAsCSV>(), grid.get(), all) + zero);
        EXPECT_EQ(held(DBGridEh_RtfClipboardFormat()),
                  ExportBytes(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), all) + zero);
        // No zero is added here: the interchange format ends in its own closing byte and is
        // compared exactly as its exporter writes it.
        EXPECT_EQ(held(CF_VCLDBIF), ExportBytes(ExportClassOf<TDBGridEhExportAsVCLDBIF>(), grid.get(), all));
    }

    // Written into memory that already holds bytes, the RTF's tables go in front of its own body, not of those bytes.
    DBGridEhByteStream memory;
    // The exporter has to work from the place where it began, here offset 6, and not from the
    // start of the memory. The text written afterwards shows that the stream is left at its end.
    memory.WriteString("before");
    WriteDBGridEhToExportStream(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), memory, true);
    memory.WriteString("after");
    EXPECT_EQ(memory.Bytes(),
              "before" + ExportBytes(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), true) + "after");
}

// "Save Selected" and Copy with nothing selected have nothing to write: a file of that name keeps its bytes, none is
// made where there was none, and the clipboard keeps what it held. With everything asked for they write as usual.
TEST_F(ImpExpTest, NothingSelectedLeavesTheFileAndTheClipboardAsTheyWere) {
    OpenSample();
    ASSERT_EQ(grid->Selection()->SelectionType(), gstNon);
    const struct {
        const char* name;
        TDBGridEhExportClass cls;
    } kinds[] = {{"kept.txt", ExportClassOf<TDBGridEhExportAsText>()},
                 {"kept.csv", ExportClassOf<TDBGridEhExportAsCSV>()},
                 {"kept.xls", ExportClassOf<TDBGridEhExportAsXLS>()},
                 {"kept.html", ExportClassOf<TDBGridEhExportAsHTML>()},
                 {"kept.rtf", ExportClassOf<TDBGridEhExportAsRTF>()}};
    // Each format is saved three times: over an existing file and to a new name with nothing
    // selected, and then with every record asked for. The last save proves that the same call does
    // write when there is something to write.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string kept = dir / kind.name;
        rtl::WriteWholeFile(kept, "old bytes");
        // This holds for RTF too, although its exporter gives a stream an empty document for an
        // empty selection. The decision is thus made before the exporter's bytes reach a file.
        SaveDBGridEhToExportFile(kind.cls, grid.get(), kept, false);
        EXPECT_EQ(rtl::ReadWholeFile(kept), "old bytes");
        const std::string fresh = dir / (std::string("fresh-") + kind.name);
        SaveDBGridEhToExportFile(kind.cls, grid.get(), fresh, false);
        EXPECT_FALSE(rtl::FileExists(fresh));
        SaveDBGridEhToExportFile(kind.cls, grid.get(), kept, true);
        EXPECT_EQ(rtl::ReadWholeFile(kept), ExportBytes(kind.cls, grid.get(), true));
    }
    EXPECT_EQ(rtl::ListFiles(dir.Path(), "*fresh*").size(), 0u) << "no scratch file left either";

    vcl::TClipboard* clipboard = vcl::Clipboard();
    clipboard->SetAsText("held before");
    DBGridEh_DoCopyAction(grid.get(), false);
    EXPECT_EQ(clipboard->AsText(), "held before");
    // A cut is a copy followed by a delete, so with nothing selected both halves must do nothing.
    DBGridEh_DoCutAction(grid.get(), false);
    EXPECT_EQ(clipboard->AsText(), "held before");
    EXPECT_EQ(query->RecordCount(), 3) << "a cut of nothing deletes nothing";
    DBGridEh_DoCopyAction(grid.get(), true);
    // Reading the clipboard as text leaves out the terminating zero, so it equals the stream's
    // bytes directly.
    EXPECT_EQ(clipboard->AsText(), ExportBytes(ExportClassOf<TDBGridEhExportAsText>(), grid.get(), true));
}

// A grid with no dataset has nothing to save, even with every record asked for: no file is made, and one of that name
// keeps its bytes. A closed dataset refuses the export with its own error, as a stream export and a copy do, before
// any file is made.
TEST_F(ImpExpTest, AGridWithoutAnOpenTableWritesNoFile) {
    db::TQuery& q = OpenSample();
    const std::string fresh = dir / "fresh.out", kept = dir / "kept.out";
    const TDBGridEhExportClass classes[] = {ExportClassOf<TDBGridEhExportAsText>(),
                                            ExportClassOf<TDBGridEhExportAsHTML>(),
                                            ExportClassOf<TDBGridEhExportAsXLS>()};
    auto expectNoFileWritten = [&] {
        EXPECT_FALSE(rtl::FileExists(fresh));
        EXPECT_EQ(rtl::ReadWholeFile(kept), "old bytes");
        EXPECT_EQ(rtl::ListFiles(dir.Path(), "*fresh*").size(), 0u) << "no scratch file left either";
    };
    // Closed but still attached to the grid: this case must raise an error. Taking the data source
    // away further down is the other case, which returns quietly.
    q.Close();
    for (TDBGridEhExportClass cls : classes) {
        // Written afresh for each exporter, so the check after it concerns that exporter alone.
        rtl::WriteWholeFile(kept, "old bytes");
        for (const std::string& file : {fresh, kept}) {
            SCOPED_TRACE(file);
            try {
                SaveDBGridEhToExportFile(cls, grid.get(), file, true);
                ADD_FAILURE() << "a closed dataset is exported";
            } catch (const db::EDatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find("Cannot perform this operation on a closed dataset"),
                          std::string::npos)
                    << e.what();
            }
        }
        expectNoFileWritten();
        // The same error has to come from the stream export, which shows that it belongs to the
        // dataset and not to the handling of files.
        EXPECT_THROW(ExportBytes(cls, grid.get(), true), db::EDatabaseError) << "the stream export raises alike";
    }
    grid->SetDataSource(nullptr);
    for (TDBGridEhExportClass cls : classes) {
        SaveDBGridEhToExportFile(cls, grid.get(), fresh, true);
        // The file still holds the bytes from the loop above. No exception is caught here, so a
        // save that raised one would fail the test.
        SaveDBGridEhToExportFile(cls, grid.get(), kept, true);
        expectNoFileWritten();
    }
}

// An export walks the records with the dataset's controls off: afterwards the grid shows the same records in the
// same rows, the current one where it was, whichever selection was written.
TEST_F(ImpExpTest, AnExportLeavesTheGridsViewAsItWas) {
    dbtest::Rows rows;
    for (int i = 1; i <= 60; ++i) rows.push_back({std::to_string(i)});
    db::TQuery& q = OpenTable("ldData", "View", "Id integer", rows);
    grid->SetOptions(grid->Options() + dgMultiSelect);
    // Small enough that the 60 records do not all fit, so the view has a scroll position that an
    // export could disturb.
    PlaceGrid(200, 200);
    q.SetRecNo(30);
    // The jump and the short move after it put the current record below the view's first row. On
    // the first row a view rebuilt around the current record might look unchanged.
    q.MoveBy(4);
    app->pump();
    const int current = q.RecNo();
    // The row within the view, as opposed to the record's number. An export could restore the
    // number and still leave the grid scrolled differently, so both are compared.
    const int row = grid->DataLink()->ActiveRecord();
    ASSERT_GT(row, 0) << "the current record is not the view's first";
    // Two records up is still within the view, so going there and back must not scroll it; the
    // assertion below makes sure of that before the exports run.
    q.SetRecNo(current - 2);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    q.SetRecNo(current);
    ASSERT_EQ(grid->DataLink()->ActiveRecord(), row);
    for (bool all : {true, false}) {
        SCOPED_TRACE(all ? "all records" : "the selection");
        for (TDBGridEhExportClass cls : {ExportClassOf<TDBGridEhExportAsText>(), ExportClassOf<TDBGridEhExportAsRTF>()})
            ExportBytes(cls, grid.get(), all);
        DBGridEh_DoCopyAction(grid.get(), all);
        app->pump();
        EXPECT_EQ(q.RecNo(), current);
        EXPECT_EQ(grid->DataLink()->ActiveRecord(), row);
    }
}

TEST_F(ImpExpTest, DeleteAsksFirstAndCancelKeepsTheData) {
    db::TQuery& q = OpenTable("ldData", "Del", "Name char(4), Num integer", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    grid->SetOptions({dgTitles, dgConfirmDelete});
    q.SetRecNo(2);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    // Prepares the answer and the text for the next message box. Cancel must leave all three
    // records, and the same call answered with OK must delete the selected one.
    app->backend().ExpectMessageBox(wm::IDCANCEL, "Delete record?");
    DBGridEh_DoDeleteAction(grid.get(), false);
    EXPECT_EQ(q.RecordCount(), 3);
    app->backend().ExpectMessageBox(wm::IDOK, "Delete record?");
    DBGridEh_DoDeleteAction(grid.get(), false);
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"a", "1"}, {"c", "3"}}));
    // The selected record is gone, so the selection must not go on naming it.
    EXPECT_EQ(grid->Selection()->SelectionType(), gstNon);

    // Deleting everything is asked as well.
    app->backend().ExpectMessageBox(wm::IDCANCEL, "Delete all selected records?");
    DBGridEh_DoDeleteAction(grid.get(), true);
    EXPECT_EQ(q.RecordCount(), 2);
    app->backend().ExpectMessageBox(wm::IDOK, "Delete all selected records?");
    // The question comes from the delete half of the cut. The clipboard afterwards holds both
    // records with their titles, so they were copied before they were deleted.
    DBGridEh_DoCutAction(grid.get(), true);
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_EQ(vcl::Clipboard()->AsText(), "Name\tNum\r\na\t1\r\nc\t3");
}

// ---- text import -----------------------------------------------------------------------------------------------

TEST_F(ImpExpTest, TextPastePlacesValuesFromTheCurrentCellAndAppendsTheRest) {
    db::TQuery& q =
        OpenTable("ldData", "Paste", "A char(4), B char(4), C char(4)", {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}});
    auto paste = [&](const std::string& text) {
        rtl::TStringStream stream(text);
        ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsText>(), grid.get(), stream, false);
    };
    // Starts in the second record at column B, so values can go no further right than C and the
    // first record must not change.
    q.SetRecNo(2);
    grid->SetSelectedIndex(1);
    // The third value of the first line has no column left and is dropped. The two other lines
    // become new records whose column A stays empty. The last line begins with a tab, so its first
    // value is empty and the 3 lands in C.
    paste("1\tx\textra\r\n2\ty\r\n\t3");
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"a1", "b1", "c1"}, {"a2", "1", "x"}, {"", "2", "y"}, {"", "", "3"}}));

    grid->AllowedOperations = grid->AllowedOperations - alopAppendEh;
    q.SetRecNo(4);
    // The 5 replaces the empty B of the last record, and C keeps its 3 since the line has one
    // value.
    paste("5\r\n6\r\n7");
    EXPECT_EQ(q.RecordCount(), 4) << "without append the lines beyond the last record are dropped";
    EXPECT_EQ(ReadAll(q)[3], (std::vector<std::string>{"", "5", "3"}));

    // A dataset that is inserting takes every line as a new record, each after the one before.
    q.SetRecNo(1);
    // Inserting before the first record puts the new ones at the top, where the order of n1 and n2
    // can be read directly.
    q.Insert();
    grid->SetSelectedIndex(0);
    paste("n1\r\nn2");
    EXPECT_EQ(q.RecordCount(), 6);
    const dbtest::Rows rows = ReadAll(q);
    EXPECT_EQ(rows[0][0], "n1");
    EXPECT_EQ(rows[1][0], "n2");

    // A CR without LF is no line end; the lines before it stay, the new record it interrupted (nothing was stored in
    // it yet) is dropped, and the dataset is left browsing.
    q.SetRecNo(6);
    grid->AllowedOperations = grid->AllowedOperations + alopAppendEh;
    // p overwrites the sixth record and q is appended as the seventh. The record begun for the
    // third line meets the lone CR and must not survive, so seven records remain.
    EXPECT_THROW(paste("p\r\nq\r\nr\rs"), rtl::Exception);
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_EQ(q.RecordCount(), 7);
    EXPECT_EQ(ReadAll(q)[6][0], "q");
    q.SetRecNo(1);
    EXPECT_THROW(
        try { paste("x\ry"); } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, gridmsg::SImportTextInvalidFormat);
            throw;
        },
        rtl::Exception);
}

// A column of a key pick list takes the key of the pick-list entry the pasted text names; a text that names none
// empties the field.
TEST_F(ImpExpTest, APasteIntoAKeyPickListColumnStoresTheKeyOfTheNamedEntry) {
    db::TQuery& q = OpenTable("ldData", "Picks", "Game char(4), N1 char(2)", {{"L", "01"}, {"K", "02"}, {"P", "03"}});
    grid->Columns()->SetState(csCustomized);
    TColumnEh* game = grid->Columns()->GetColumn(0);
    for (const char* entry : {"Lotto", "Keno", "Pick 3"}) game->PickList()->Add(entry);
    // Names and keys belong together by position: the third name, Pick 3, has the third key, P.
    // Both lists must therefore be filled in the same order.
    for (const char* key : {"L", "K", "P"}) game->KeyList()->Add(key);
    ASSERT_EQ(game->GetColumnType(), ctKeyPickList);
    q.SetRecNo(1);
    grid->SetSelectedIndex(0);
    // The first and third lines name entries of the list. Bingo is not in it, so that record loses
    // its K, while the second column of the same line still takes its 12.
    rtl::TStringStream stream("Pick 3\t11\r\nBingo\t12\r\nKeno\t13");
    ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsText>(), grid.get(), stream, false);
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"P", "11"}, {"", "12"}, {"K", "13"}}));
    q.SetRecNo(2);
    // Reading the rows shows an empty text for a null as well, so the field itself is asked: it is
    // really null and does not hold an empty string.
    EXPECT_TRUE(q.FieldByName("Game")->IsNull());
}

TEST_F(ImpExpTest, RefusedValuesAskOncePerCellAndTheAnswersGoOnStopOrSilence) {
    db::TQuery& q = OpenTable("ldData", "Ask", "Num integer, T char(4)", {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    // Goes back to the first cell before each paste, so the three runs below write over the same
    // records.
    auto paste = [&](const std::string& text) {
        q.SetRecNo(1);
        grid->SetSelectedIndex(0);
        rtl::TStringStream stream(text);
        ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsText>(), grid.get(), stream, false);
    };
    // Each line brings a number the integer field refuses and a text that the second column
    // accepts.
    const std::string bad = "x\tp\r\ny\tq\r\nz\tr";

    answers() = {wm::IDYES, wm::IDYES, wm::IDYES};
    paste(bad);
    EXPECT_EQ(questions().size(), 3u);
    EXPECT_EQ(questions()[0].substr(0, 27), "Error during insert value:\n");
    EXPECT_NE(questions()[0].find("\n\nIgnore error?"), std::string::npos);
    // After a Yes the refused cell keeps its old number, and the import carries on with the next
    // value of the same line.
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"1", "p"}, {"2", "q"}, {"3", "r"}}));

    questions().clear();
    // Answer would say Yes to further questions once this single entry is used up, so the import
    // would run through either way. It is the count of one question that proves the silence.
    answers() = {DBGridEh_ImportAnswerAll};
    paste("x\tP\r\ny\tQ\r\nz\tR");
    EXPECT_EQ(questions().size(), 1u) << "All silences the rest of the import";
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"1", "P"}, {"2", "Q"}, {"3", "R"}}));

    questions().clear();
    answers() = {wm::IDNO};
    // The first line is stored in full. The refusal in the second ends the import at once with an
    // EAbort, so v and everything in the third line never reach the table.
    EXPECT_THROW(paste("4\tu\r\ny\tv\r\nz\tw"), rtl::EAbort);
    EXPECT_EQ(questions().size(), 1u);
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"4", "u"}, {"2", "Q"}, {"3", "R"}})) << "No keeps what was stored";
}

TEST_F(ImpExpTest, TheRefusedValueQuestionIsAnErrorBoxWithYesNoAndAll) {
    db::TQuery& q = OpenTable("ldData", "AskBox", "Num integer, T char(4)", {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    // SetUp has put the scripted question in place; this test needs the library's own one, which
    // opens a message box.
    DBGridEhImportErrorQuestion = DefaultQuestion();
    q.SetRecNo(1);
    grid->SetSelectedIndex(0);
    // Only one box is prepared although two values are refused, because the answer All has to
    // cover the second.
    app->backend().ExpectMessageBox(wm::IDALL, gridmsg::SErrorDuringInsertValue);
    rtl::TStringStream stream("x\tp\r\ny\tq\r\n5\tr");
    ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsText>(), grid.get(), stream, false);
    ASSERT_EQ(app->backend().Shown().size(), 1u) << "All: the second refused value is not asked about";
    const auto& shown = app->backend().Shown().back();
    EXPECT_EQ(shown.Caption, "Error");
    EXPECT_EQ(shown.Type, wm::MB_ICONERROR);
    EXPECT_EQ(shown.Answers, (std::vector<int>{wm::IDYES, wm::IDNO, wm::IDALL}));
    EXPECT_EQ(shown.Text.substr(0, 27), "Error during insert value:\n");
    // The closing question with its blank line is 15 characters long. What stands between it and
    // the opening line is left unchecked.
    EXPECT_EQ(shown.Text.substr(shown.Text.size() - 15), "\n\nIgnore error?");
    // The refused cells keep 1 and 2, and the valid 5 in the last line is still stored after All.
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"1", "p"}, {"2", "q"}, {"5", "r"}}));
}

} // namespace
