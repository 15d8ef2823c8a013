// The ticket window in the real program on an X server of its own (Xvfb, with a window manager), driven as a person
// drives it: F7 and the hot-cold-prior dialog's tickets, F9 and a check of those tickets against the last drawing,
// and the passed lines printed through the print dialog into a PDF file, which pdftoppm renders; the wheel over the
// page's check lists the pointer rests on, and over the Generate page's open Pick Count list. Pictures of both pages,
// the two dialogs, the printed page and the wheeled lists are kept for a person to look at.
#include "app/ProgramWindows.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomButton.h"
#include "controls/LMDTextButton.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Wm.h"
#include "shell/Generalunit.h"
#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"
#include "tests/app/ProgramXvfbSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_Ticket.h"
#include "tickets/U_hotcoldprior.h"
#include "tickets/U_preset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace qt = backend::qttest;
using wm::TPoint;

// A key of the main window's menu, taken through the application's loop as a person's key press is.
void TicketsXvfb_MenuKey(const std::string& key) {
    qt::KeyClick(frmMain->Handle(), key);
    qt::Pump([] { vcl::Application->ProcessMessages(); });
}

void TicketsXvfb_ClickMiddle(vcl::TControl* control) {
    qt::Click(control->ClientToScreen({control->Width() / 2, control->Height() / 2}));
}

// Input as the X server gets a person's (xdotool, through XTEST).
void TicketsXvfb_Xdotool(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()), 0) << "xdotool " << args;
}

std::string TicketsXvfb_MoveTo(TPoint screen) {
    return "mousemove " + std::to_string(screen.X) + " " + std::to_string(screen.Y) + " sleep 0.05 ";
}

// The program started on the desktop, its main window active there; the ticket window opened by the menu key Key and
// showing its page Page; then Way. The program ends afterwards.
void TicketsXvfb_RunOnPage(const std::string& key, int page, const std::function<void()>& way) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool talks to the X server as a person's devices";
    wm::SetCursorPos(1020, 760);
    app::RegisterProgramWindows();
    ProgramXvfb_Start(ProgramXvfb_ThenClose(ProgramXvfb_OnceActive([&] {
        TicketsXvfb_MenuKey(key);
        ASSERT_TRUE(ProgramXvfb_WaitUntil(
            [page] { return frmTicket && frmTicket->ActivePageIndex() == page && frmTicket->Visible(); }));
        way();
    })));
}

std::vector<std::string> TicketsXvfb_Lines(const std::string& file) {
    rtl::TStringList lines;
    lines.LoadFromFile(file);
    return lines.ToVector();
}

// The passed lines a check at a minimum of one match lists for these tickets and main numbers.
std::vector<std::string> TicketsXvfb_Passed(const std::vector<std::string>& tickets, const std::vector<int>& main) {
    std::vector<std::string> passed;
    for (const std::string& line : tickets) {
        std::string numbers;
        int matches = 0;
        for (size_t i = 0; i + 2 <= line.size() && line[i] != ' '; i += 3) {
            numbers += line.substr(i, 3);
            matches += std::count(main.begin(), main.end(), rtl::StrToInt(line.substr(i, 2))) > 0;
        }
        if (matches >= 1) passed.push_back(numbers + "(" + rtl::IntToStr(matches) + ")");
    }
    return passed;
}

class TicketsOnTheDesktop : public ProgramXvfb_Fixture {
protected:
    ~TicketsOnTheDesktop() override { vcl::SetPrinter(nullptr); }
};

TEST_F(TicketsOnTheDesktop, APersonMakesHotColdPriorTicketsChecksThemAndPrintsTheWinnersToAPdfFile) {
    wm::SetCursorPos(1020, 760);
    app::RegisterProgramWindows();
    const std::string pdf = install.Path() + "/winners.pdf";
    ProgramXvfb_Start(ProgramXvfb_OnceActive([&] {
        // F7: the ticket window on its Hot-Cold-Prior page, the lists ranked over the range, some numbers checked.
        TicketsXvfb_MenuKey("F7");
        const auto ranked = [] {
            return frmTicket->hotCheckListBox->Items()->Count() + frmTicket->coldCheckListBox->Items()->Count() +
                   frmTicket->priorCheckListBox->Items()->Count();
        };
        ASSERT_TRUE(
            ProgramXvfb_WaitUntil([&] { return frmTicket && frmTicket->ActivePageIndex() == 2 && ranked() == 49; }));
        TfrmTicket* w = frmTicket;
        EXPECT_EQ(ranked(), 49);
        // Enough numbers checked for 3 hot, 2 cold and 1 prior a ticket.
        for (auto [box, n] :
             {std::pair{w->hotCheckListBox, 5}, std::pair{w->coldCheckListBox, 4}, std::pair{w->priorCheckListBox, 3}})
            for (int i = 0; i < box->Items()->Count(); ++i) box->SetChecked(i, i < n);

        // "Generate": the dialog with its first counts; "Ok(&Y)" writes twenty tickets, sorted and shown.
        qt::When([] { return frmHcp && frmHcp->Visible() && qt::IsShown(frmHcp->Handle()); },
                 [&] {
                     qt::RunFor(200);
                     gdi::testing::SaveTestPng(qt::GrabWindow(frmHcp->Handle()), "program_tickets_hcp_dialog");
                     TicketsXvfb_ClickMiddle(frmHcp->BitBtn1);
                 });
        TicketsXvfb_ClickMiddle(w->LMDTextButton9);
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return w->stLabel->Caption() == "Tickets Count: 20"; }))
            << w->stLabel->Caption();
        const std::vector<std::string> tickets = TicketsXvfb_Lines(LotteryDir + RandomTicketsFile);
        ASSERT_EQ(tickets.size(), 20u);
        qt::RunFor(200);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_tickets_hot_cold_prior");

        // F9: the Check Winning page on the last drawing; the tickets loaded and checked at a minimum of 1.
        const std::string tck = install.Path() + "/hcp.Tck";
        CopyTicketFile(LotteryDir + RandomTicketsFile, tck);
        // The dialog went: the main window active again, on the desktop too, before its key.
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return ProgramXvfb_ActiveEverywhere(frmMain->Handle()); }));
        TicketsXvfb_MenuKey("F9");
        const auto lastDrawing = [w] { return w->wtsdComboBox->Items()->Count() - 1; };
        ASSERT_TRUE(ProgramXvfb_WaitUntil(
            [&] { return w->ActivePageIndex() == 4 && w->wtsdComboBox->ItemIndex() == lastDrawing(); }));
        EXPECT_EQ(w->wtsdComboBox->ItemIndex(), lastDrawing());
        qt::AnswerNextFileDialog(tck);
        TicketsXvfb_ClickMiddle(w->LMDButton1);
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return w->Label11->Caption() == "Total Lines (20):"; }))
            << w->Label11->Caption();
        w->wtmdComboBox->SetItemIndex(0);
        w->wtmdComboBox->OnChange(w->wtmdComboBox);
        const std::vector<int> main(WinningNumbers.begin(), WinningNumbers.begin() + PickCount);
        const std::vector<std::string> passed = TicketsXvfb_Passed(tickets, main);
        const std::string passedLabel = "Passed Tickets(" + rtl::IntToStr(static_cast<int>(passed.size())) + "):";
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return w->Label14->Caption() == passedLabel; }))
            << w->Label14->Caption();
        EXPECT_EQ(w->winngsMemo->Lines()->ToVector(), passed);
        EXPECT_EQ(w->Label14->Caption(), passedLabel);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_tickets_check_winning");

        // "Prints(&P)": a title, then "Print(&W)" on the PDF printer into a file.
        rtl::TStrings* printers = vcl::Printer()->Printers();
        vcl::Printer()->SetPrinterIndex(printers->IndexOf(backend::QtBackend::kPdfPrinter));
        bool dialogShown = false;
        // The dialog's buttons are pressed while its own loop runs: "Print(&W)" once it shows, "Close(&C)" once the
        // file is whole.
        qt::When([] { return F_preset && F_preset->Visible() && qt::IsShown(F_preset->Handle()); },
                 [&] {
                     dialogShown = true;
                     F_preset->CheckBox4->SetChecked(true);
                     F_preset->Edit1->SetText("Winning tickets");
                     qt::RunFor(200);
                     gdi::testing::SaveTestPng(qt::GrabWindow(F_preset->Handle()), "program_tickets_print_dialog");
                     qt::AnswerNextFileDialog(pdf);
                     TicketsXvfb_ClickMiddle(F_preset->BitBtn1);
                     qt::When([&] { return ProgramXvfb_PdfWhole(pdf) && F_preset; },
                              [&] { TicketsXvfb_ClickMiddle(F_preset->BitBtn2); });
                 });
        TicketsXvfb_ClickMiddle(w->LMDButton2);
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return dialogShown && F_preset == nullptr; }));
        EXPECT_TRUE(ProgramXvfb_PdfWhole(pdf)) << pdf;
        frmMain->Close();
    }));

    // The PDF holds the laid-out lines: pdftoppm renders its page, with dark text on it.
    ASSERT_TRUE(rtl::FileExists(pdf));
    const std::string prefix = install.Path() + "/winners";
    ASSERT_EQ(std::system(("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + prefix + "'").c_str()), 0);
    const std::unique_ptr<gdi::Bitmap> page = qt::ReadPicture(prefix + ".png");
    ASSERT_TRUE(page);
    int dark = 0;
    for (int y = 0; y < page->Height(); ++y)
        for (int x = 0; x < page->Width(); ++x) dark += (page->GetPixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 100);
    gdi::testing::SaveTestPng(*page, "program_tickets_printed_pdf");
}

// The wheel over the Hot-Cold-Prior page's check lists as a person turns it (through the X server), an item of the hot
// list clicked: resting on the cold list, a notch scrolls the cold list three items, without a click; moved over the
// prior list, the prior list, as far as its last full page, and back. The hot list, which keeps the focus, stays; and
// a turn over a list behind the modal dialog of Generate reaches no window.
TEST_F(TicketsOnTheDesktop, TheWheelScrollsTheHotColdPriorListUnderThePointer) {
    TicketsXvfb_RunOnPage("F7", 2, [] {
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return frmTicket->coldCheckListBox->Items()->Count() > 0; }));
        vcl::TCheckListBox* hot = frmTicket->hotCheckListBox;
        vcl::TCheckListBox* cold = frmTicket->coldCheckListBox;
        vcl::TCheckListBox* prior = frmTicket->priorCheckListBox;
        const auto lastTop = [](vcl::TCheckListBox* list) {
            return list->Items()->Count() - list->ClientHeight() / list->ItemHeight();
        };
        ASSERT_GE(lastTop(cold), 4) << "the demonstration game's cold list is longer than the list shows";
        ASSERT_GE(lastTop(prior), 1) << "and so is its prior list";
        qt::GrabWindowSettled(frmMain->Handle());

        TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(hot->ClientToScreen({40, hot->ItemRect(1).Top + 4})) + "click 1");
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return ProgramXvfb_Focused(hot) && hot->ItemIndex() == 1; }));
        const auto turn = [&](vcl::TCheckListBox* list, const std::string& notch, int top) {
            TicketsXvfb_Xdotool("click " + notch);
            EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return list->TopIndex() == top; }))
                << "notch " << notch << ": top " << list->TopIndex() << " instead of " << top;
        };
        TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(cold->ClientToScreen({40, 60})));
        turn(cold, "5", 3);
        TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(prior->ClientToScreen({40, 60})));
        turn(prior, "5", std::min(3, lastTop(prior)));
        EXPECT_EQ(cold->TopIndex(), 3) << "the list the pointer left stays";
        EXPECT_EQ(hot->TopIndex(), 0) << "the focused list stays";
        EXPECT_TRUE(ProgramXvfb_Focused(hot)) << "the wheel moves no focus";
        const gdi::Bitmap scrolled = qt::GrabWindowSettled(frmMain->Handle());
        gdi::testing::SaveTestPng(scrolled, "program_tickets_cold_prior_lists_wheeled");
        turn(prior, "4", 0);

        // Behind the modal dialog of "Generate", which disables the main window, nothing takes a turn: a notch over an
        // unfocused list behind the dialog reaches neither the list, which stays, nor the windows holding it, nor the
        // dialog (whose focus took every turn while the wheel went to the focus); the notch after it, over the
        // dialog's button, reaches the dialog.
        bool looked = false;
        qt::When(
            [] { return frmHcp && frmHcp->Visible() && qt::IsShown(frmHcp->Handle()); },
            [&] {
                const std::shared_ptr<void> cancel(nullptr, [](void*) { TicketsXvfb_ClickMiddle(frmHcp->BitBtn2); });
                qt::GrabWindowSettled(frmHcp->Handle());
                std::vector<std::string> heard;
                const std::pair<vcl::TControl*, const char*> listeners[] = {
                    {frmHcp, "dialog"}, {frmMain, "main window"}, {frmTicket, "ticket window"},
                    {hot, "hot list"},  {cold, "cold list"},      {prior, "prior list"}};
                for (auto [control, name] : listeners)
                    control->OnMouseWheel = [&heard, name = name](vcl::TObject*, vcl::TShiftState, int, vcl::TPoint,
                                                                  bool&) { heard.push_back(name); };
                const std::shared_ptr<void> unlisten(nullptr, [&listeners](void*) {
                    for (const auto& listener : listeners) listener.first->OnMouseWheel = nullptr;
                });
                const TPoint button =
                    frmHcp->BitBtn2->ClientToScreen({frmHcp->BitBtn2->Width() / 2, frmHcp->BitBtn2->Height() / 2});
                wm::TRect dialog;
                wm::GetWindowRect(frmHcp->Handle(), &dialog);
                for (vcl::TCheckListBox* list : {cold, prior}) {
                    const int w = list->ClientWidth(), h = list->ClientHeight();
                    for (TPoint p : {TPoint{10, 10}, TPoint{w - 10, 10}, TPoint{10, h - 10}, TPoint{w - 10, h - 10}}) {
                        const TPoint at = list->ClientToScreen(p);
                        if (gdi::PtInRect(dialog, at)) continue;
                        const int top = list->TopIndex();
                        heard.clear();
                        TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(at) + "click 5 " + TicketsXvfb_MoveTo(button) +
                                            "click 5");
                        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return !heard.empty(); }));
                        qt::RunFor(100);
                        EXPECT_EQ(heard, std::vector<std::string>{"dialog"})
                            << "only the turn over the dialog reached a window";
                        EXPECT_EQ(list->TopIndex(), top) << "a list behind the modal dialog scrolled";
                        looked = true;
                        break;
                    }
                }
            });
        TicketsXvfb_ClickMiddle(frmTicket->LMDTextButton9);
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return !frmHcp || !frmHcp->Visible(); }));
        EXPECT_TRUE(looked) << "the dialog covered both lists";
        frmMain->Close();
    });
}

// The Generate page's Pick Count list opened by a person's click (through the X server): it stays open under the
// pointer resting on it, each notch of the wheel turned over it scrolls it three items as an open list scrolls (down,
// then back up), and a click on a row then chooses that row.
TEST_F(TicketsOnTheDesktop, TheWheelScrollsTheOpenPickCountListAndAClickThenChoosesARow) {
    TicketsXvfb_RunOnPage("F5", TicketGeneratePage, [] {
        TLMDComboBox* count = frmTicket->seComboBox;
        qt::GrabWindowSettled(frmMain->Handle());

        TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(count->ClientToScreen({10, count->Height() / 2})) + "click 1");
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return count->DroppedDown(); }));
        const wm::HWND list = count->ListHandle();
        ASSERT_TRUE(qt::WaitShown(list));
        wm::TRect shown, field;
        wm::GetWindowRect(list, &shown);
        wm::GetWindowRect(count->Handle(), &field);
        gdi::UnionRect(shown, shown, field);
        gdi::InflateRect(shown, 40, 10);
        const auto top = [list] { return static_cast<int>(wm::SendMessage(list, wm::LB_GETTOPINDEX, 0, 0)); };
        // Open at the chosen count; room below for two notches.
        const int first = top();
        ASSERT_GE(count->Items()->Count(), first + 6 + count->DropDownCount()) << first;
        // On the third row shown, resting there.
        wm::TRect item;
        wm::SendMessage(list, wm::LB_GETITEMRECT, static_cast<wm::WPARAM>(first + 2),
                        reinterpret_cast<wm::LPARAM>(&item));
        TPoint onRow{item.Left + 10, item.Top + 3};
        wm::ClientToScreen(list, &onRow);
        TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(onRow));
        qt::RunFor(500);
        ASSERT_TRUE(count->DroppedDown()) << "the list closed under the resting pointer";
        EXPECT_EQ(wm::SendMessage(list, wm::LB_GETCURSEL, 0, 0), first + 2) << "the row under the pointer";
        gdi::testing::SaveTestPng(qt::GrabScreen(shown), "program_tickets_pick_count_open");

        const auto turn = [&](const std::string& notch, int expected) {
            TicketsXvfb_Xdotool("click " + notch);
            EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return top() == expected; }))
                << "notch " << notch << ": top " << top() << " instead of " << expected;
        };
        turn("5", first + 3);
        turn("5", first + 6);
        qt::RunFor(100);
        EXPECT_TRUE(count->DroppedDown());
        gdi::testing::SaveTestPng(qt::GrabScreen(shown), "program_tickets_pick_count_wheeled");
        turn("4", first + 3);
        // The pointer rests on the third row shown.
        const std::string chosen = count->Items()->Strings(first + 3 + 2);
        TicketsXvfb_Xdotool("click 1");
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return !count->DroppedDown() && count->Text() == chosen; }))
            << count->Text() << " instead of " << chosen;
        frmMain->Close();
    });
}

// A closed drop-down combo box with the focus steps its selection an item a notch of the wheel turned over it, and
// its owner hears of each change (the main window's From box: the range's draw count; the Pick Count box: the pick
// edits shown). A box without the focus under the pointer leaves the wheel to its parent: nothing changes.
TEST_F(TicketsOnTheDesktop, TheWheelStepsTheFocusedClosedComboBoxAndLeavesAnUnfocusedOneAlone) {
    TicketsXvfb_RunOnPage("F5", TicketGeneratePage, [] {
        TLMDComboBox* from = frmMain->qhfrComboBox;
        TLMDComboBox* to = frmMain->qhtoComboBox;
        TLMDComboBox* count = frmTicket->seComboBox;
        qt::GrabWindowSettled(frmMain->Handle());
        // A click opens the box's list and Escape closes it: the box keeps the focus.
        const auto focusClosed = [&](TLMDComboBox* box) {
            TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(box->ClientToScreen({10, box->Height() / 2})) + "click 1");
            ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return box->DroppedDown(); }));
            TicketsXvfb_Xdotool("key Escape");
            ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return !box->DroppedDown() && ProgramXvfb_Focused(box); }));
        };
        const auto turn = [&](const std::string& notch, const std::function<bool()>& done) {
            TicketsXvfb_Xdotool("click " + notch);
            return ProgramXvfb_WaitUntil(done);
        };

        focusClosed(from);
        const int first = from->ItemIndex();
        const std::string range = frmMain->ABLabel->Caption();
        ASSERT_GE(first, 0);
        ASSERT_LT(first + 2, from->Items()->Count());
        EXPECT_TRUE(turn("5", [&] { return from->ItemIndex() == first + 1 && frmMain->ABLabel->Caption() != range; }))
            << from->ItemIndex() << " " << frmMain->ABLabel->Caption();
        EXPECT_TRUE(turn("5", [&] { return from->ItemIndex() == first + 2; })) << from->ItemIndex();
        EXPECT_TRUE(turn("4", [&] { return from->ItemIndex() == first + 1; })) << from->ItemIndex();
        EXPECT_FALSE(from->DroppedDown()) << "the wheel opens no list";
        gdi::testing::SaveTestPng(qt::GrabWindowSettled(frmMain->Handle()), "program_from_box_wheeled");

        // Over the To box and the Pick Count box, neither focused.
        const int toIndex = to->ItemIndex(), countIndex = count->ItemIndex();
        for (TLMDComboBox* box : {to, count}) {
            TicketsXvfb_Xdotool(TicketsXvfb_MoveTo(box->ClientToScreen({10, box->Height() / 2})) +
                                "click 5 click 4 click 4");
            qt::RunFor(300);
        }
        EXPECT_EQ(to->ItemIndex(), toIndex);
        EXPECT_EQ(count->ItemIndex(), countIndex);
        EXPECT_EQ(from->ItemIndex(), first + 1) << "the focused box elsewhere stays";
        EXPECT_TRUE(ProgramXvfb_Focused(from));

        focusClosed(count);
        const auto shown = [&] {
            return static_cast<int>(frmTicket->VisiblePickEdits(1, 50).size()) == rtl::StrToInt(count->Text());
        };
        ASSERT_TRUE(shown());
        ASSERT_GT(countIndex, 0);
        EXPECT_TRUE(turn("4", [&] { return count->ItemIndex() == countIndex - 1 && shown(); }))
            << count->Text() << " shows " << frmTicket->VisiblePickEdits(1, 50).size() << " pick edits";
        frmMain->Close();
    });
}

} // namespace
