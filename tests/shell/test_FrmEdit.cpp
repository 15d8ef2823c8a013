// The drawings editor as a window: made by the start-up as the only child, its label, column layout and focused-cell
// colour, the commands of its buttons and pop-up menu on the real grid (the place of Load From Txt's question painted
// again before the draws are stored), and the grid exports of the Edit menu through SaveGridToFile with the save
// dialog answered from the script.
#include "controls/LMDLabel.h"
#include "grid/DBGridEh.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gauge/Gauge.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Snapshot.h"
#include "platform/wm/Window.h"
#include "shell/Generalunit.h"
#include "shell/GridCommands.h"
#include "shell/Morvenna.h"
#include "shell/U_nuEdit.h"
#include "tests/shell/ShellFixture.h"

using rtl::MessageAnswer;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class DrawingsEditorWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallShellWindows();
        StartProgramShown();
        ASSERT_TRUE(DrawEditOpen);
        ASSERT_NE(FrmEdit, nullptr);
        editor = FrmEdit;
        grid = editor->DBGridEh;
    }
    void TearDown() override {
        ShowDrawsGraph = nullptr;
        ShellTest::TearDown();
    }
    db::TQuery& Draws() { return *data->priQuery; }

    TFrmEdit* editor = nullptr;
    TDBGridEh* grid = nullptr;
};

TEST_F(DrawingsEditorWindow, StartUpShowsItMaximizedOnTheNewestDrawWithItsColumnLayout) {
    EXPECT_EQ(main->MDIChildCount(), 1);
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(editor->WindowState(), vcl::wsMaximized);
    EXPECT_EQ(editor->Caption(), "Drawings");
    EXPECT_EQ(editor->LMDLabel->Caption(), "Demonstration: Demo Random Draws");
    EXPECT_EQ(Draws().RecNo(), Draws().RecordCount());
    EXPECT_EQ(grid->DataSource(), data->priDataSource);

    // The demonstration game has six numbers and one bonus number: the date and seven number columns.
    TDBGridColumnsEh& columns = *grid->Columns();
    ASSERT_EQ(columns.Count(), 8);
    EXPECT_EQ(columns.GetColumn(0)->Width(), 100);
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columns.GetColumn(i)->Width(), 50);
        EXPECT_EQ(columns.GetColumn(i)->Title()->Font()->Size(), 8);
        EXPECT_EQ(columns.GetColumn(i)->Font()->Color(), i == 7 ? gdi::clBlue : grid->Font()->Color());
    }
}

TEST_F(DrawingsEditorWindow, TheFocusedCellIsGreen) {
    grid->SetFocus();
    grid->SetSelectedIndex(2);
    app.pump();
    auto pixels = wm::CopyWindowPixels(editor->Handle());
    ASSERT_TRUE(pixels);
    gdi::testing::SaveTestPng(*pixels, "drawings_editor");
    const gdi::TRect cell = grid->CellRect(grid->Col(), grid->Row());
    gdi::TPoint inEditor{cell.Left + 2, cell.Bottom - 2};
    wm::MapWindowPoints(grid->Handle(), editor->Handle(), &inEditor, 1);
    // The client area's origin inside the window's picture (the MDI child's frame).
    gdi::TPoint origin{0, 0};
    wm::ClientToScreen(editor->Handle(), &origin);
    gdi::TRect window;
    wm::GetWindowRect(editor->Handle(), &window);
    EXPECT_EQ(pixels->GetPixel(inEditor.X + origin.X - window.Left, inEditor.Y + origin.Y - window.Top),
              gdi::ColorToRGB(gdi::clGreen));
}

TEST_F(DrawingsEditorWindow, AddInsertAndDeleteWorkOnTheGridsDraws) {
    const int count = Draws().RecordCount();
    grid->SetSelectedIndex(3);
    editor->SpeedButton1->Click(); // "Add "
    EXPECT_EQ(Draws().State(), db::dsInsert);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    Draws().Cancel();

    Draws().SetRecNo(5);
    grid->SetSelectedIndex(3);
    editor->InsertDrawn1->Click(); // "Insert..." keeps the column
    EXPECT_EQ(Draws().State(), db::dsInsert);
    EXPECT_EQ(grid->SelectedIndex(), 3);
    Draws().Cancel();

    Draws().SetRecNo(5);
    const std::string fifth = Draws().Fields(0)->AsString();
    messages.Answer(MessageAnswer::No);
    editor->SpeedButton2->Click();
    EXPECT_EQ(Draws().RecordCount(), count);
    messages.Answer(MessageAnswer::Yes);
    editor->Delete1->Click();
    EXPECT_EQ(Draws().RecordCount(), count - 1);
    ASSERT_EQ(messages.Shown.size(), 2u);
    EXPECT_EQ(messages.Shown[0].Title, "Delete?");
    EXPECT_EQ(messages.Shown[0].Text, "Delete current line?");
    EXPECT_NE(Draws().Fields(0)->AsString(), fifth);
}

// A number typed into a cell and not yet written (no Enter) when Add or Insert is clicked: it is stored in its own
// cell before the new line starts in the date column, or, refused for its own reason, it stays in its editor there.
TEST_F(DrawingsEditorWindow, AddAndInsertFirstStoreTheNumberTypedInItsOwnCell) {
    struct Case {
        const char* button;
        const char* typed;
        bool stored;
    } cases[] = {
        {"Add", "44", true},
        {"Insert", "44", true},
        {"Add", "50", false}, // above the highest number: refused in its cell
        {"Insert", "50", false},
    };
    wm::testing::InputInjector input(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after " + c.typed);
        const int count = Draws().RecordCount();
        Draws().Last();
        const int recNo = Draws().RecNo();
        const std::string before = Draws().Fields(3)->AsString();
        const gdi::TRect cell = grid->CellRect(grid->Col() - grid->SelectedIndex() + 3, grid->Row());
        app.advance(1000); // no double click with the case before
        input.click(grid->Handle(), {cell.Left + 5, cell.Top + 5});
        ASSERT_EQ(grid->SelectedIndex(), 3);
        input.type(c.typed);
        ASSERT_TRUE(grid->InplaceEditorVisible());
        vcl::TSpeedButton* button = std::string(c.button) == "Add" ? editor->SpeedButton1 : editor->SpeedButton3;
        if (c.stored) {
            button->Click();
            EXPECT_EQ(Draws().State(), db::dsInsert);
            EXPECT_EQ(grid->SelectedIndex(), 0);
            Draws().Cancel();
            EXPECT_EQ(Draws().RecordCount(), count);
            Draws().SetRecNo(recNo);
            EXPECT_EQ(Draws().Fields(3)->AsString(), c.typed);
            Draws().Edit();
            Draws().Fields(3)->SetText(before);
            Draws().Post();
        } else {
            EXPECT_THROW(button->Click(), rtl::EUserMessage);
            EXPECT_EQ(grid->SelectedIndex(), 3);
            ASSERT_TRUE(grid->InplaceEditorVisible());
            EXPECT_EQ(grid->InplaceEditor()->Text(), c.typed);
            EXPECT_EQ(Draws().RecordCount(), count);
            EXPECT_EQ(Draws().RecNo(), recNo);
            input.tap(wm::VK_ESCAPE); // the text back, then the edit cancelled
            input.tap(wm::VK_ESCAPE);
            EXPECT_EQ(Draws().State(), db::dsBrowse);
            EXPECT_EQ(Draws().Fields(3)->AsString(), before);
        }
    }
    EXPECT_TRUE(messages.Shown.empty());
}

TEST_F(DrawingsEditorWindow, ATypedDrawIsCheckedAndABadNumberIsNotStored) {
    const int count = Draws().RecordCount();
    editor->SpeedButton1->Click();
    Draws().Fields(0)->SetText("3/7/2030");
    Draws().Fields(1)->SetText("7");
    EXPECT_THROW(Draws().Fields(2)->SetText("50"), rtl::EUserMessage); // above 49
    EXPECT_EQ(Draws().Fields(2)->AsString(), "");
    for (int i = 2; i < Draws().FieldCount(); ++i) Draws().Fields(i)->SetText(rtl::IntToStr(i + 10));
    Draws().Post();
    EXPECT_EQ(Draws().RecordCount(), count + 1);
    Draws().Last();
    EXPECT_EQ(Draws().Fields(1)->AsString(), "07");
}

TEST_F(DrawingsEditorWindow, SaveAndLoadThroughTheirDialogsGiveTheSameBytesBack) {
    const std::string first = install / "first";
    app.backend().ExpectSaveFile(first);
    editor->SaveToTxt1->Click();
    const std::string saved = ReadFile(first + ".Txt");
    ASSERT_EQ(std::count(saved.begin(), saved.end(), '\n'), Draws().RecordCount());

    app.backend().ExpectOpenFile({first + ".Txt"});
    messages.Answer(MessageAnswer::Yes);
    editor->LoadFromText1->Click();
    EXPECT_EQ(grid->Columns()->GetColumn(0)->Width(), 100); // the layout again after the load
    app.backend().ExpectSaveFile(install / "second.Txt");
    editor->SaveToTxt1->Click();
    EXPECT_EQ(ReadFile(install / "second.Txt"), saved);

    const auto& shown = app.backend().Shown();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].Caption, "Save To File");
    EXPECT_EQ(shown[0].File.Filter, "Text file(*.Txt)|*.Txt");
    EXPECT_EQ(shown[1].Caption, "Load From File");
}

TEST_F(DrawingsEditorWindow, DoubleClickGraphsANumberColumnButNotTheDate) {
    std::vector<std::pair<int, std::string>> graphs;
    ShowDrawsGraph = [&](TDBGridEh* shown, int column, const std::string& title) {
        EXPECT_EQ(shown, grid);
        graphs.emplace_back(column, title);
    };
    grid->SetSelectedIndex(0);
    grid->OnDblClick(grid);
    grid->SetSelectedIndex(3);
    grid->OnDblClick(grid);
    EXPECT_EQ(graphs, (std::vector<std::pair<int, std::string>>{{3, "PK3"}}));
}

TEST_F(DrawingsEditorWindow, PopupItemsClickTheMainWindowsEditItems) {
    EXPECT_EQ(editor->editPopupMenu->Images(), main->common_glyfx16) << "the main window's glyphs, as every pop-up";
    std::vector<std::tuple<vcl::TWinControl*, bool, int>> exports;
    GridExport = [&](vcl::TWinControl* g, bool whole, int kind) { exports.emplace_back(g, whole, kind); };
    int copies = 0;
    GridCopy = [&](vcl::TWinControl* g) {
        EXPECT_EQ(g, grid);
        ++copies;
    };
    editor->SaveGridToHtmlH1->Click();
    editor->SaveSelectedGridToHtmlH1->Click();
    editor->SaveGridToTxtT1->Click();
    editor->SaveSelectedGridToTxtT1->Click();
    editor->SaveGridToExcelE1->Click();
    editor->SaveSelectedGridToExcelE1->Click();
    editor->CopySelectedS1->Click();
    using E = std::tuple<vcl::TWinControl*, bool, int>;
    EXPECT_EQ(
        exports,
        (std::vector<E>{
            {grid, true, 3}, {grid, false, 3}, {grid, true, 1}, {grid, false, 1}, {grid, true, 2}, {grid, false, 2}}));
    EXPECT_EQ(copies, 1);
}

// SaveGridToFile on the editor's grid: the dialog of the kind, the name it writes, the replace question, and what
// each exporter writes.
TEST_F(DrawingsEditorWindow, GridExportsWriteTheFileTheDialogNames) {
    struct Case {
        int kind;
        const char* chosen;
        const char* written;
        const char* filter;
        const char* contains;
    } cases[] = {
        {GridExportText, "list", "list.txt", "Txt File(*.txt)|*.txt", "PK1"},
        {GridExportSpreadsheet, "sheet.XLS", "sheet.XLS", "Excel File(*.xls)|*.xls", ""},
        {GridExportHtml, "page.htm", "page.htm.html", "Html File(*.html)|*.html", "<TABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        app.backend().ExpectSaveFile(install / c.chosen);
        SaveGridToFile(grid, true, c.kind);
        const std::string bytes = ReadFile(install / c.written);
        EXPECT_FALSE(bytes.empty());
        EXPECT_NE(bytes.find(c.contains), std::string::npos);
        EXPECT_EQ(app.backend().Shown().back().Caption, "Save As");
        EXPECT_EQ(app.backend().Shown().back().File.Filter, c.filter);
    }
    // A name that exists is replaced only after a Yes.
    WriteFile(install / "list.txt", "old");
    app.backend().ExpectSaveFile(install / "list");
    messages.Answer(MessageAnswer::No);
    SaveGridToFile(grid, true, GridExportText);
    EXPECT_EQ(ReadFile(install / "list.txt"), "old");
    EXPECT_EQ(messages.Shown.back().Title, "Tip!");
    // Save Selected with nothing selected: the user is told so before any dialog or question, and the file stays.
    ASSERT_EQ(grid->Selection()->SelectionType(), gstNon);
    const size_t dialogs = app.backend().Shown().size();
    const size_t questions = messages.Shown.size();
    SaveGridToFile(grid, false, GridExportText);
    EXPECT_EQ(app.backend().Shown().size(), dialogs) << "no save dialog";
    ASSERT_EQ(messages.Shown.size(), questions + 1);
    EXPECT_EQ(messages.Shown.back(),
              (rtl::UserMessage{"Tip!", "Nothing selected.", rtl::MessageButtons::Ok, rtl::MessageIcon::Information}));
    EXPECT_EQ(ReadFile(install / "list.txt"), "old");
    // With records selected, a Yes replaces the file with them.
    grid->Selection()->SelectAll();
    app.backend().ExpectSaveFile(install / "list");
    messages.Answer(MessageAnswer::Yes);
    SaveGridToFile(grid, false, GridExportText);
    EXPECT_NE(ReadFile(install / "list.txt"), "old");
    grid->Selection()->Clear();
    // Cancelled: nothing written.
    app.backend().ExpectSaveFile("");
    SaveGridToFile(grid, true, GridExportHtml);
    EXPECT_FALSE(rtl::FileExists(install / "list.html"));
}

// Copy Selected with nothing selected says so and leaves the clipboard as it was; with a selection it copies it.
TEST_F(DrawingsEditorWindow, CopySelectedWithNothingSelectedSaysSoAndKeepsTheClipboard) {
    ASSERT_EQ(grid->Selection()->SelectionType(), gstNon);
    vcl::Clipboard()->SetAsText("before");
    CopyGridSelection(grid);
    ASSERT_FALSE(messages.Shown.empty());
    EXPECT_EQ(messages.Shown.back().Text, "Nothing selected.");
    EXPECT_EQ(vcl::Clipboard()->AsText(), "before");
    const size_t told = messages.Shown.size();
    grid->Selection()->SelectAll();
    CopyGridSelection(grid);
    EXPECT_EQ(messages.Shown.size(), told);
    EXPECT_NE(vcl::Clipboard()->AsText().find("PK1"), std::string::npos) << vcl::Clipboard()->AsText().substr(0, 40);
}

// The editor shows maximised: it fills the main window's MDI client however the main window is sized, its grid and
// its button panel with it.
TEST_F(DrawingsEditorWindow, TheMaximisedEditorFollowsTheMainWindowsSize) {
    ASSERT_EQ(editor->WindowState(), vcl::wsMaximized);
    for (const gdi::TSize size : {gdi::TSize{1000, 700}, gdi::TSize{640, 480}, gdi::TSize{900, 650}}) {
        SCOPED_TRACE(size.cx);
        main->SetBounds(main->Left(), main->Top(), size.cx, size.cy);
        app.pump();
        wm::TRect client{}, child{};
        wm::GetClientRect(main->ClientHandle(), &client);
        wm::GetClientRect(editor->Handle(), &child);
        EXPECT_EQ(child.Width(), client.Width());
        EXPECT_EQ(child.Height(), client.Height());
        EXPECT_EQ(editor->ClientWidth(), client.Width());
        EXPECT_EQ(editor->Panel2->Left() + editor->Panel2->Width(), client.Width()) << "the buttons at the right";
        EXPECT_EQ(grid->Left() + grid->Width(), editor->Panel2->Left());
        EXPECT_EQ(grid->Top() + grid->Height(), client.Height());
    }
    auto pixels = wm::CopyWindowPixels(main->Handle());
    ASSERT_TRUE(pixels);
    gdi::testing::SaveTestPng(*pixels, "drawings_editor_maximised_after_resize");
}

TEST_F(DrawingsEditorWindow, ClosingClearsTheFlagAndDrawingsOpensANewOne) {
    editor->Close();
    app.pump();
    EXPECT_FALSE(DrawEditOpen);
    EXPECT_EQ(main->MDIChildCount(), 0);
    main->ToolButton8->Click();
    app.pump();
    EXPECT_TRUE(DrawEditOpen);
    EXPECT_EQ(main->MDIChildCount(), 1);
}

// The caption the main window shows for the range's last draw: "Morvenna  Last Drawn:", each field and a blank, then
// " (" date ")"; the maximised editor adds its own title.
std::string LastDrawnCaption(const std::vector<std::string>& fields, const std::string& date) {
    std::string caption = "Morvenna  Last Drawn:";
    for (const std::string& f : fields) caption += f + " ";
    return caption + " (" + date + ") - [Drawings]";
}

TEST_F(DrawingsEditorWindow, AddEditAndDeleteReachTheRangeBarAndTheCaptionAtOnce) {
    const int count = Draws().RecordCount();
    const int items = main->qhfrComboBox->Items()->Count();
    ASSERT_EQ(items, count);
    ASSERT_EQ(main->qhtoComboBox->ItemIndex(), items - 1);
    const std::string from = main->qhfrComboBox->Text();

    // Added after the newest draw: the range that ran to the newest draw runs to the new one.
    editor->SpeedButton1->Click();
    Draws().Fields(0)->SetText("3/7/2030");
    for (int i = 1; i < Draws().FieldCount(); ++i) Draws().Fields(i)->SetText(rtl::IntToStr(i + 10));
    Draws().Post();
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:" + rtl::IntToStr(count + 1));
    EXPECT_EQ(main->qhtoComboBox->Items()->Count(), items + 1);
    EXPECT_EQ(main->qhtoComboBox->Text(), "3/7/2030");
    EXPECT_EQ(main->qhfrComboBox->Text(), from);
    EXPECT_EQ(RangeTo, "3/7/2030");
    EXPECT_EQ(main->Caption(), LastDrawnCaption({"11", "12", "13", "14", "15", "16", "17"}, "3/7/2030"));

    // Changed in the grid.
    Draws().Last();
    Draws().Edit();
    Draws().Fields(1)->SetText("21");
    Draws().Post();
    EXPECT_EQ(main->Caption(), LastDrawnCaption({"21", "12", "13", "14", "15", "16", "17"}, "3/7/2030"));

    // A range chosen inside the draws stays while its dates are there.
    main->qhfrComboBox->SetItemIndex(5);
    main->qhtoComboBox->SetItemIndex(10);
    main->qhfrComboBoxChange();
    const std::string chosenFrom = main->qhfrComboBox->Text(), chosenTo = main->qhtoComboBox->Text();
    const std::string caption = main->Caption();
    editor->SpeedButton1->Click();
    Draws().Fields(0)->SetText("3/8/2030");
    Draws().Post();
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:" + rtl::IntToStr(count + 2));
    EXPECT_EQ(main->qhfrComboBox->Text(), chosenFrom);
    EXPECT_EQ(main->qhtoComboBox->Text(), chosenTo);
    EXPECT_EQ(main->ABLabel->Caption(), "Stat. Range: 6");
    EXPECT_EQ(main->Caption(), caption);

    // Deleting the draw the range starts from: the default range, the last 50 draws.
    Draws().SetRecNo(6);
    ASSERT_EQ(Draws().Fields(0)->AsString(), chosenFrom);
    messages.Answer(MessageAnswer::Yes);
    editor->SpeedButton2->Click();
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:" + rtl::IntToStr(count + 1));
    EXPECT_EQ(main->qhfrComboBox->Items()->Count(), items + 1);
    EXPECT_EQ(main->qhfrComboBox->ItemIndex(), items + 1 - 50);
    EXPECT_EQ(main->qhtoComboBox->Text(), "3/8/2030");
    EXPECT_EQ(main->ABLabel->Caption(), "Stat. Range: 50");
}

// What the main window shows of the game's draws, a line each: the total, both lists (every item, the chosen one,
// the text), the range, its query's rows and the caption.
std::vector<std::string> MainWindowDraws(TfrmMain& main, TDaModule& data) {
    std::vector<std::string> shown{"total " + main.DrawLabel->Caption(), "range " + main.ABLabel->Caption(),
                                   "caption " + main.Caption(), "from " + RangeFrom, "to " + RangeTo};
    for (TLMDComboBox* box : {main.qhfrComboBox, main.qhtoComboBox}) {
        shown.push_back(box->Name() + " " + rtl::IntToStr(box->ItemIndex()) + " " + box->Text());
        for (const std::string& item : box->Items()->ToVector()) shown.push_back(box->Name() + " item " + item);
    }
    db::TQuery& range = *data.nuEditQuery;
    for (range.First(); !range.Eof(); range.Next()) {
        std::string row = "range row";
        for (int i = 0; i < range.FieldCount(); ++i) row += " " + range.Fields(i)->AsString();
        shown.push_back(row);
    }
    return shown;
}

TEST_F(DrawingsEditorWindow, ALoadShowsWhatReadingTheTableAgainShows) {
    // A draws file of Count lines from First, Step days apart (backwards when negative), with these numbers.
    const auto lines = [](rtl::TDateTime first, int count, int step, const std::string& numbers) {
        std::string text;
        for (int i = 0; i < count; ++i) text += rtl::DateToStr(first + i * step) + " " + numbers + "\r\n";
        return text;
    };
    const rtl::TDateTime day = rtl::EncodeDate(2020, 2, 27);
    // clang-format off
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"one draw",                      lines(day, 1, 1, "01 02 03 04 05 06 07 ")},
        {"fewer than the default range",  lines(day, 49, 1, "01 02 03 04 05 06 07 ")},
        {"the default range",             lines(day, 50, 1, "1 2 3 4 5 6 7")},
        {"more, over a leap day",         lines(day, 120, 1, "11 12 13 14 15 16 17 ")},
        {"newest first",                  lines(day, 80, -3, "21 22 23 24 25 26 27 ")},
        {"dates twice",                   lines(day, 60, 1, "01 02 03 04 05 06 07 ") + lines(day, 60, 1, "08 09 10 11 12 13 14 ")},
        {"empty and missing numbers",     lines(day, 55, 7, "01  03 04") + lines(day + 1, 3, 7, "")},
        {"texts beyond the numbers",      lines(day, 70, 2, "01 02 03 04 05 06 07 08 09 ")},
        {"the first and the last years",  lines(rtl::EncodeDate(1900, 1, 1), 40, 1, "49 48 47 46 45 44 43 ") +
                                          lines(rtl::EncodeDate(9999, 11, 1), 61, 1, "01 02 03 04 05 06 07 ")},
        {"LF ends, blank lines and a BOM", "\xEF\xBB\xBF\n" + lines(day, 30, 1, "05 06 07 08 09 10 11\n\n")},
    };
    // clang-format on
    const std::string file = install / "draws.Txt";
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        WriteFile(file, f.text);
        app.backend().ExpectOpenFile({file});
        messages.Answer(MessageAnswer::Yes);
        editor->LoadFromText1->Click();
        ASSERT_FALSE(messages.Shown.empty());
        ASSERT_EQ(messages.Shown.back().Title, "Replace?"); // and no error after it
        const std::vector<std::string> loaded = MainWindowDraws(*main, *data);

        // The slow path: the draws read back from their table.
        main->ReloadDraws(false);
        EXPECT_EQ(loaded, MainWindowDraws(*main, *data));
        // The editor's grid holds the table's draws in its order.
        std::vector<std::string> edited;
        for (Draws().First(); !Draws().Eof(); Draws().Next()) {
            std::string row;
            for (int i = 0; i < Draws().FieldCount(); ++i) row += (i ? "|" : "") + Draws().Fields(i)->AsString();
            edited.push_back(row);
        }
        EXPECT_EQ(edited, Rows(DrawTable));
    }
}

// The question as the program asks it on the screen: a message box of the layer over the editor (the script answers
// Yes), standing where the backend places its dialogs.
struct FrmEdit_QuestionOnScreen : rtl::UserMessageSink {
    FrmEdit_QuestionOnScreen() : previous(rtl::SetUserMessageSink(this)) {}
    ~FrmEdit_QuestionOnScreen() override { rtl::SetUserMessageSink(previous); }
    rtl::MessageAnswer Show(const rtl::UserMessage& m) override {
        if (BeforeShowing) BeforeShowing();
        const int answer = vcl::Application->MessageBox(m.Text, m.Title, wm::MB_YESNO | wm::MB_ICONWARNING);
        return answer == wm::IDYES ? MessageAnswer::Yes : MessageAnswer::No;
    }
    std::function<void()> BeforeShowing;
    rtl::UserMessageSink* previous;
};

// "Replace?" answered, its box goes from over the editor before the draws are stored: the part of the window it
// covered is painted again before the first draw is stored, so the load's gauge never runs beside the box's picture.
TEST_F(DrawingsEditorWindow, TheReplaceBoxsPlaceIsPaintedAgainBeforeTheDrawsAreStored) {
    std::string text;
    for (int d = 1; d <= 300; ++d)
        text += rtl::DateToStr(rtl::EncodeDate(2001, 1, 1) + d) + " 01 02 03 04 05 06 07 \r\n";
    WriteFile(install / "many.txt", text);
    // The box stands over the middle of the grid; the main window's surface holds the editor's pixels.
    const gdi::TPoint at = grid->ClientToScreen({grid->ClientWidth() / 4, grid->ClientHeight() / 4});
    const gdi::TRect box{at.X, at.Y, at.X + grid->ClientWidth() / 2, at.Y + grid->ClientHeight() / 2};
    gdi::TRect window;
    wm::GetWindowRect(main->Handle(), &window);
    gdi::Bitmap& surface = *app.surface(main->Handle());
    const gdi::COLORREF boxPicture = gdi::RGB(255, 0, 255); // a colour the editor never paints
    const auto boxPixels = [&] {
        int n = 0;
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x)
                n += surface.GetPixel(x - window.Left, y - window.Top) == boxPicture;
        return n;
    };
    FrmEdit_QuestionOnScreen question;
    // While the box is up, its picture lies over the window where it stands.
    question.BeforeShowing = [&] {
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x) surface.SetPixel(x - window.Left, y - window.Top, boxPicture);
    };
    app.backend().ExpectOpenFile({install / "many.txt"});
    app.backend().ExpectMessageBox(wm::IDYES, "Replace the 1000 drawings");
    int leftAtFirstDraw = -1;
    data->priQuery->AfterPost = [&](db::TDataSet*) {
        if (leftAtFirstDraw < 0) leftAtFirstDraw = boxPixels();
    };
    app.backend().PlaceDialogs(box);
    editor->LoadFromText1->Click();
    app.backend().PlaceDialogs({});
    data->priQuery->AfterPost = nullptr;
    ASSERT_EQ(Draws().RecordCount(), 300);
    EXPECT_EQ(leftAtFirstDraw, 0) << "of " << box.Width() * box.Height() << " pixels of the box's picture";
}

// Every catalogue game ships without draws: the first thing its player does is Load From Txt.
class DrawingsEditorOnAnEmptyGame : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallShellWindows();
        StartProgramAsMainForm();
        MakeGame("Empty649", std::vector<rtl::TDateTime>{}, 6, 1);
        main->Show();
        app.pump();
        ASSERT_TRUE(DrawEditOpen);
        editor = FrmEdit;
    }
    TFrmEdit* editor = nullptr;
};

TEST_F(DrawingsEditorOnAnEmptyGame, LoadFromTxtListsTheNewDrawsWithTheLast50AsTheRange) {
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:0");
    EXPECT_EQ(main->Caption(), "Morvenna - [Drawings]");
    EXPECT_EQ(main->qhfrComboBox->Text(), "");

    std::string text;
    const rtl::TDateTime first = rtl::EncodeDate(2020, 1, 1);
    for (int i = 0; i < 120; ++i)
        text += rtl::DateToStr(first + i * 3) + " 01 02 03 04 05 06 " + rtl::IntToStr(10 + i % 40) + " \r\n";
    WriteFile(install / "draws.Txt", text);
    app.backend().ExpectOpenFile({install / "draws.Txt"});
    messages.Answer(MessageAnswer::Yes);
    bool gaugeShown = false;
    data->priQuery->AfterPost = [&](db::TDataSet*) { gaugeShown = editor->LoadGauge->Visible(); };
    editor->LoadFromText1->Click();
    // The gauge showed while the draws were stored, at its end once they all were, and went with the load.
    EXPECT_TRUE(gaugeShown);
    EXPECT_FALSE(editor->LoadGauge->Visible());
    EXPECT_EQ(editor->LoadGauge->PercentDone(), 100);

    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:120");
    ASSERT_EQ(main->qhfrComboBox->Items()->Count(), 120);
    EXPECT_EQ(main->qhfrComboBox->ItemIndex(), 70);
    EXPECT_EQ(main->qhtoComboBox->ItemIndex(), 119);
    EXPECT_EQ(main->ABLabel->Caption(), "Stat. Range: 50");
    EXPECT_EQ(data->nuEditQuery->RecordCount(), 50);
    const std::string last = rtl::DateToStr(first + 119 * 3);
    EXPECT_EQ(RangeTo, last);
    EXPECT_EQ(main->Caption(), LastDrawnCaption({"01", "02", "03", "04", "05", "06", "49"}, last));
}

} // namespace
