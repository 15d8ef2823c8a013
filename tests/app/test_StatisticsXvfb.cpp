// The statistics window in the real program on an X server of its own (Xvfb, with a window manager), driven as a
// person drives it: the "Statistics" button, a click on the trend grid's next-draw row, the page tabs, the draw-range
// bar's From box, a double click on a column and "Show Graph..." opening the graph window, "Close"; the pages' option
// lists opened, a row rested on and clicked. Pictures of the pages, of an open option list and of the graph are kept
// for a person to look at.
#include "app/ProgramWindows.h"
#include "controls/ALStatusBar.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDLabel.h"
#include "controls/LMDListComboBox.h"
#include "controls/LMDPageControl.h"
#include "grid/DBGridEh.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/chart/Chart.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Wm.h"
#include "shell/Morvenna.h"
#include "shell/U_nuEdit.h"
#include "tests/app/ProgramXvfbSupport.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "statistics/U_Child.h"
#include "statistics/U_chart.h"
#include "tests/platform/vcl/MenuTestSupport.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

namespace qt = backend::qttest;
using wm::TPoint;

// The point of a control's client area in a picture of the main window (its menu bar and client area).
TPoint StatisticsXvfb_InMainPicture(vcl::TControl* control, TPoint client) {
    const TPoint at = control->ClientToScreen(client);
    wm::TRect bar, window;
    wm::GetMenuBarRect(frmMain->Handle(), &bar);
    wm::GetWindowRect(frmMain->Handle(), &window);
    return {at.X - window.Left - bar.Left, at.Y - window.Top - bar.Top};
}

// The marks file's text; empty while there is none.
std::string StatisticsXvfb_Marks(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string StatisticsXvfb_ShownTable() {
    std::string sql = rtl::Trim(DaModule->staQuery->SQL().Text());
    return sql.substr(sql.rfind(' ') + 1);
}

// Input as the X server gets a person's (XTEST).
void StatisticsXvfb_Xdotool(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()), 0) << "xdotool " << args;
}

// The clipboard's text as another program reads it (xclip), while this process serves it.
std::string StatisticsXvfb_ClipboardText(const std::string& folder) {
    const std::string out = folder + "xclip.out", done = folder + "xclip.done";
    std::remove(done.c_str());
    EXPECT_EQ(
        std::system(("(xclip -o -selection clipboard > '" + out + "' 2>/dev/null; touch '" + done + "') &").c_str()),
        0);
    EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return std::ifstream(done).good(); })) << "xclip did not end";
    return StatisticsXvfb_Marks(out);
}

class StatisticsOnTheDesktop : public ProgramXvfb_Fixture {
protected:
    ~StatisticsOnTheDesktop() override {
        MakeGraphWindow = nullptr;
        SizeGraphWindow = nullptr;
        ShowGraphWindow = nullptr;
        ShowDrawsGraph = nullptr;
    }
};

TEST_F(StatisticsOnTheDesktop, APersonOpensThePagesChangesTheRangeAndGraphsAColumn) {
    wm::SetCursorPos(1020, 760);
    // As the program's entry point does.
    app::RegisterProgramWindows();
    ProgramXvfb_Start(ProgramXvfb_ThenClose(ProgramXvfb_OnceActive([&] {
        // "Statistics" on the tool bar: the window on its first page, maximized in the main window.
        qt::Click(frmMain->ToolButton2->ClientToScreen({40, 10}));
        ASSERT_TRUE(ProgramXvfb_WaitUntil(
            [] { return frmSta != nullptr && StatisticsOpen && wm::IsZoomed(frmSta->Handle()); }));
        EXPECT_TRUE(StatisticsOpen);
        EXPECT_TRUE(frmMain->fwStatusBar->Visible());
        EXPECT_EQ(frmSta->ActivePage(), TrendPage);
        EXPECT_EQ(StatisticsXvfb_ShownTable(), "Numberdistribute");
        EXPECT_TRUE(wm::IsZoomed(frmSta->Handle()));
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_trend");

        // Ctrl+End in the trend grid, then a click on number 7 of the next-draw row (the last): the number marked,
        // the marks file written, the mark drawn in maroon; a second click takes it back.
        TDBGridEh* trend = frmSta->ndDBGridEh;
        db::TQuery& shown = *DaModule->staQuery;
        const std::string marks = LotteryDir + "Num_Dis_Next.nxt";
        trend->SetFocus();
        qt::Pump();
        qt::KeyClick(frmMain->Handle(), "End", qt::Control);
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return shown.RecNo() == shown.RecordCount(); }));
        qt::RunFor(100);
        const wm::TRect mark = trend->CellRect(trend->DataToRawColumn(7), trend->Row());
        const TPoint markCentre{(mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2};
        qt::Click(trend->ClientToScreen(markCentre));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
            const std::string line = StatisticsXvfb_Marks(marks);
            return line.size() > 14 && line.substr(12, 2) == "07";
        })) << StatisticsXvfb_Marks(marks);
        {
            const gdi::Bitmap picture = qt::GrabWindowSettled(frmMain->Handle());
            gdi::testing::SaveTestPng(picture, "program_statistics_trend_marked");
            const TPoint topLeft = StatisticsXvfb_InMainPicture(trend, {mark.Left, mark.Top});
            // The digits stand on the focused cell's green, smoothed into it at their edges: maroon lightened until
            // it reads on the green (brightness 75), red still over green.
            int maroon = 0;
            for (int y = 0; y < mark.Height(); ++y)
                for (int x = 0; x < mark.Width(); ++x) {
                    const gdi::COLORREF c = picture.GetPixel(topLeft.X + x, topLeft.Y + y);
                    const int brightness =
                        (gdi::GetRValue(c) * 299 + gdi::GetGValue(c) * 587 + gdi::GetBValue(c) * 114) / 1000;
                    maroon += brightness > 75 + 100 && gdi::GetRValue(c) > gdi::GetGValue(c) + 16;
                }
            EXPECT_GT(maroon, 10) << "the mark's digits in maroon";
        }
        qt::Click(trend->ClientToScreen({markCentre.X + 1, markCentre.Y}));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
            return StatisticsXvfb_Marks(marks) == std::string(2 * MaxNumber, '=') + "\r\n";
        })) << StatisticsXvfb_Marks(marks);

        // Each page's tab: the page shows its table.
        const char* tables[] = {
            "Numberdistribute", "Baseanalyze", "ACanalyze", "Andnumberanalyze", "Unitsorder", "zone",
            "pastdraw",         "hotcold",     "prime",     "divisor",          "multiple"};
        TLMDPageControl* pages = frmSta->PageControl;
        for (int page = 1; page < StatisticsPageCount; ++page) {
            const wm::TRect tab = pages->TabRects()[static_cast<size_t>(page)];
            qt::Click(pages->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}));
            EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
                return frmSta->ActivePage() == page && StatisticsXvfb_ShownTable() == tables[page];
            })) << page;
            EXPECT_EQ(StatisticsXvfb_ShownTable(), tables[page]) << page;
            if (page == HotColdPage)
                gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_hotcold");
            if (page == DivisorPage)
                gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_divisor");
        }

        // The Base page, then the From box one draw earlier (the list dropped down, Up, Enter): 51 draws.
        {
            const wm::TRect tab = pages->TabRects()[BasePage];
            qt::Click(pages->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}));
            ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return frmSta->ActivePage() == BasePage; }));
        }
        const std::string from = frmMain->qhfrComboBox->Text();
        frmMain->qhfrComboBox->SetFocus();
        qt::Pump();
        qt::KeyClick(frmMain->Handle(), "Up");
        // The box's text changes first; the range, its label and the page's table follow.
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
            return frmMain->qhfrComboBox->Text() != from && frmMain->ABLabel->Caption() == "Stat. Range: 51" &&
                   DaModule->staQuery->RecordCount() == 51;
        })) << frmMain->ABLabel->Caption();
        EXPECT_EQ(frmMain->ABLabel->Caption(), "Stat. Range: 51");
        EXPECT_EQ(StatisticsXvfb_ShownTable(), "Baseanalyze");
        EXPECT_EQ(DaModule->staQuery->RecordCount(), 51);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_base");

        // A double click on the "Average" column's first cell: the graph window with its graph.
        ASSERT_NE(frmChart, nullptr) << "made at the start";
        EXPECT_FALSE(frmChart->Visible());
        TDBGridEh* base = frmSta->bsDBGridEh;
        const wm::TRect cell = base->CellRect(base->DataToRawColumn(11), 1);
        ASSERT_GT(cell.Width(), 0) << "the column shows";
        qt::DoubleClick(base->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2}));
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return frmChart->Visible(); }));
        EXPECT_TRUE(qt::WaitShown(frmChart->Handle()));
        EXPECT_EQ(frmChart->Caption(), "Base Analyze Graph");
        EXPECT_EQ(frmChart->Chart->Title()->Text()->Strings(0), "Base Analyze Graph(Average)");
        EXPECT_EQ(frmChart->Series31->Count(), 51);
        qt::RunFor(300);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmChart->Handle()), "program_statistics_graph");
        // Its "Close" hides it; "Show Graph..." of the Statistics menu shows the column's graph again, half the screen
        // high.
        qt::Click(frmChart->BitBtn5->ClientToScreen({20, 12}));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([] { return !frmChart->Visible(); }));
        {
            qt::When([] { return !ctltest::DropDownWindows().empty(); },
                     [] {
                         const wm::HWND down = ctltest::DropDownWindows()[0];
                         qt::RunUntil([&] { return qt::IsShown(down); });
                         qt::Click(ctltest::RowPoint(down, frmMain->ShowAnalyzeChart1));
                     });
            ctltest::MenuGuard guard;
            qt::Click(ctltest::BarItemPoint(frmMain->MainMenu1, frmMain->StatisticsA1));
            EXPECT_TRUE(
                ProgramXvfb_WaitUntil([] { return !qt::AnswerPending() && ctltest::DropDownWindows().empty(); }));
        }
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return frmChart->Visible(); }));
        EXPECT_EQ(frmChart->Height(), gdi::GetSystemMetrics(gdi::SM_CYSCREEN) / 2);
        EXPECT_EQ(frmChart->Chart->Title()->Text()->Strings(0), "Base Analyze Graph(Average)");
        // The desktop activates the shown graph window in its own time: until it has, that activation can still come
        // after the From box took the focus, and take the key below to the graph window.
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return ProgramXvfb_ActiveEverywhere(frmChart->Handle()); }));
        // A range change closes it first.
        frmMain->qhfrComboBox->SetFocus();
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] {
            return ProgramXvfb_ActiveEverywhere(frmMain->Handle()) && ProgramXvfb_Focused(frmMain->qhfrComboBox);
        }));
        qt::KeyClick(frmMain->Handle(), "Down");
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return frmMain->ABLabel->Caption() == "Stat. Range: 50"; }));
        EXPECT_FALSE(frmChart->Visible());
        // Ctrl+G, the item's shortcut, typed in the From box: the graph again; its "Close" hides it.
        qt::KeyClick(frmMain->Handle(), "G", qt::Control);
        EXPECT_TRUE(ProgramXvfb_WaitUntil([] { return frmChart->Visible(); })) << "Ctrl+G";
        ASSERT_TRUE(qt::WaitShown(frmChart->Handle()));
        qt::Click(frmChart->BitBtn5->ClientToScreen({20, 12}));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([] { return !frmChart->Visible(); }));

        // "Close": the window goes, its page kept.
        qt::Click(frmMain->ToolButton7->ClientToScreen({40, 10}));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([] { return frmSta == nullptr; }));
        EXPECT_FALSE(StatisticsOpen);
        EXPECT_FALSE(frmMain->fwStatusBar->Visible());
        EXPECT_EQ(ReadStatisticsPage(LotteryDir), BasePage);
        frmMain->Close();
    })));
}

// Where a player first met them: Ctrl+C typed on a statistics grid copies its selected rows (read back by xclip) as
// "Copy Selected" does, and the maximised statistics window follows the main window sized by the desktop.
TEST_F(StatisticsOnTheDesktop, CtrlCCopiesAGridsSelectionAndTheMaximisedWindowFollowsTheMainWindow) {
    EXPECT_EQ(std::system("command -v xdotool >/dev/null && command -v xclip >/dev/null"), 0)
        << "xdotool and xclip talk to the X server as a person's keyboard and another program";
    wm::SetCursorPos(1020, 760);
    app::RegisterProgramWindows();
    ProgramXvfb_Start(ProgramXvfb_ThenClose([&] {
        const wm::HWND main = frmMain->Handle();
        ASSERT_TRUE(qt::WaitShown(main));
        qt::Pump();
        frmMain->BaseAnalyze1Click();
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return frmSta != nullptr && frmSta->ActivePage() == BasePage; }));
        ASSERT_EQ(frmSta->ActivePage(), BasePage);

        // The first row's date cell clicked, Shift+Down twice, Ctrl+C: through the X server.
        TDBGridEh* base = frmSta->bsDBGridEh;
        const wm::TRect cell = base->CellRect(base->DataToRawColumn(0), 1);
        const TPoint at = base->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
        StatisticsXvfb_Xdotool("mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) +
                               " sleep 0.1 click 1 sleep 0.2 key shift+Down shift+Down sleep 0.2 key ctrl+c");
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return base->Selection()->SelectionType() != gstNon; }));
        // The keys reach the program in their order, each in its own time: the copy is done once this program
        // holds text on the desktop's clipboard (empty on a fresh X server).
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return !qt::DesktopClipboard()["text/plain"].empty(); }))
            << "Ctrl+C copied nothing";
        const std::string typed = StatisticsXvfb_ClipboardText(install / "");
        db::TQuery& table = *DaModule->staQuery;
        EXPECT_NE(typed.find(table.Fields(0)->AsString()), std::string::npos) << typed;
        EXPECT_EQ(std::count(typed.begin(), typed.end(), '\n'), 3)
            << "the title and three draws, a line each: " << typed;
        frmMain->CopySelected1Click();
        qt::RunFor(100);
        EXPECT_EQ(StatisticsXvfb_ClipboardText(install / ""), typed);

        // The main window sized by the desktop, larger then smaller: the maximised window fills its client.
        const qt::Geometry before = qt::DesktopGeometry(main);
        for (const TPoint size : {TPoint{before.Client.Width() + 80, before.Client.Height() + 50},
                                  TPoint{before.Client.Width() - 120, before.Client.Height() - 90}}) {
            qt::ResizeFromDesktop(main, size.X, size.Y);
            // The program hears of the size in its own time: the main window's client area takes the new width,
            // and the maximised child follows its MDI client.
            EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
                wm::TRect mainClient, client, child;
                wm::GetClientRect(main, &mainClient);
                wm::GetClientRect(frmMain->ClientHandle(), &client);
                wm::GetClientRect(frmSta->Handle(), &child);
                return mainClient.Width() == size.X && child.Width() == client.Width() &&
                       child.Height() == client.Height();
            })) << size.X
                << "x" << size.Y;
            wm::TRect client, child;
            wm::GetClientRect(frmMain->ClientHandle(), &client);
            wm::GetClientRect(frmSta->Handle(), &child);
            EXPECT_TRUE(wm::IsZoomed(frmSta->Handle()));
            EXPECT_EQ(child.Width(), client.Width()) << size.X;
            EXPECT_EQ(child.Height(), client.Height()) << size.Y;
        }
        gdi::testing::SaveTestPng(qt::GrabWindow(main), "program_statistics_maximised_after_resize");
        frmMain->Close();
    }));
}

// Where a player first met it: the option lists of the Number Groups, Past Drawings and Division Remainder pages
// (through the X server, whose window manager gives the keyboard to the window under the pointer) stay open while the
// pointer moves over their rows and rests on one, and the click that follows chooses that row, not the grid beneath.
TEST_F(StatisticsOnTheDesktop, APagesOptionListStaysOpenUnderARestingPointerAndTheClickChoosesTheRow) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool talks to the X server as a person's devices";
    wm::SetCursorPos(1020, 760);
    app::RegisterProgramWindows();
    ProgramXvfb_Start(ProgramXvfb_ThenClose([&] {
        ASSERT_TRUE(qt::WaitShown(frmMain->Handle()));
        qt::Pump();
        frmMain->BaseAnalyze1Click();
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return frmSta != nullptr && frmSta->ActivePage() == BasePage; }));
        const auto moveTo = [](TPoint screen) {
            return "mousemove " + std::to_string(screen.X) + " " + std::to_string(screen.Y) + " ";
        };
        struct Case {
            int page;
            TLMDListComboBox* TfrmSta::*box;
            int row;
            const char* text; // the row's ("3" shown before)
        };
        const Case cases[] = {{GroupsPage, &TfrmSta::zoneListComboBox, 3, "5"},
                              {PastDrawsPage, &TfrmSta::pdListComboBox, 4, "5"},
                              {DivisorPage, &TfrmSta::divListComboBox, 1, "4"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.page);
            const wm::TRect tab = frmSta->PageControl->TabRects()[static_cast<size_t>(c.page)];
            StatisticsXvfb_Xdotool(
                moveTo(frmSta->PageControl->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2})) +
                "sleep 0.1 click 1");
            ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return frmSta->ActivePage() == c.page; }));
            TLMDListComboBox* box = frmSta->*c.box;
            ASSERT_EQ(box->Text(), "3");
            StatisticsXvfb_Xdotool(moveTo(box->ClientToScreen({box->Width() - 8, box->Height() / 2})) +
                                   "sleep 0.1 click 1");
            ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return box->Dropped(); }));
            vcl::TListBox* rows = box->GetListBox();
            ASSERT_TRUE(qt::WaitShown(rows->Handle()));
            // Down the rows to the one wanted, resting there as a person does.
            const wm::TRect row = rows->ItemRect(c.row);
            StatisticsXvfb_Xdotool(moveTo(rows->ClientToScreen({row.Left + 12, 4})));
            qt::RunFor(150);
            StatisticsXvfb_Xdotool(moveTo(rows->ClientToScreen({row.Left + 10, row.Top + 3})));
            qt::RunFor(500);
            EXPECT_TRUE(box->Dropped()) << "the list closed under the resting pointer";
            EXPECT_EQ(rows->ItemIndex(), c.row) << "the row under the pointer";
            if (c.page == GroupsPage) {
                wm::TRect shown, field;
                wm::GetWindowRect(rows->Handle(), &shown);
                wm::GetWindowRect(box->Handle(), &field);
                gdi::UnionRect(shown, shown, field);
                gdi::InflateRect(shown, 120, 20);
                gdi::testing::SaveTestPng(qt::GrabScreen(shown), "program_statistics_groups_list_resting");
            }
            StatisticsXvfb_Xdotool("click 1");
            EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return !box->Dropped() && box->Text() == c.text; })) << box->Text();
            EXPECT_TRUE(ProgramXvfb_Focused(box));
        }
        frmMain->Close();
    }));
}

} // namespace
