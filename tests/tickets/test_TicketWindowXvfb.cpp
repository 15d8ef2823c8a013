// The ticket window in the program on a desktop (Xvfb with a window manager), used as a person uses it: F5 opens it,
// the number picker picks every number of the demonstration game, Generate writes and shows all 13,983,816 tickets
// of 49 numbers taken 6 with the gauge moving, and the grid scrolls to the last one. The pictures of what the display
// shows are kept for a person to look at.
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDLabel.h"
#include "controls/LMDTextButton.h"
#include "grid/DBGridEh.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/db/DBTables.h"
#include "platform/gauge/Gauge.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Wm.h"
#include "shell/Morvenna.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/U_Ticket.h"
#include "tickets/U_select.h"

#include <gtest/gtest.h>

namespace {

namespace qt = backend::qttest;
using wm::TPoint;

TPoint TicketXvfb_Point(vcl::TControl* control, TPoint client) {
    return control->ClientToScreen(client);
}

// Waits (running both loops) until Done holds, for Seconds at most.
bool TicketXvfb_WaitUntil(const std::function<bool()>& done, int seconds = 10) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        qt::RunFor(50);
    }
    return done();
}

class TicketWindowOnTheDesktop : public ::testing::Test {
protected:
    TicketWindowOnTheDesktop() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "these tests need the X server Xvfb gives them";
        EXPECT_TRUE(qt::WaitForWindowManager(5000)) << "and a window manager for the desktop's frames";
        ResetShellGlobals();
        PrepareFirstStart(install);
        wm::Initialize(backend);
        RegisterTicketWindow();
    }
    ~TicketWindowOnTheDesktop() override {
        wm::Shutdown();
        ResetShellGlobals();
    }

    testing_support::TempInstallation install;
    backend::QtBackend backend;
};

TEST_F(TicketWindowOnTheDesktop, F5PickerAndGenerateShowAllTicketsOf49Taken6AndTheLastOne) {
    wm::SetCursorPos(1020, 760);
    bool ran = false;
    TStartUp how;
    how.Pause = [](int) {};
    how.Running = [&] {
        ran = true;
        ASSERT_TRUE(qt::WaitShown(frmMain->Handle()));
        qt::Pump();
        // F5: the ticket window on its Generate page.
        qt::KeyClick(frmMain->Handle(), "F5");
        ASSERT_TRUE(TicketXvfb_WaitUntil([] { return frmTicket != nullptr; }));
        TfrmTicket* w = frmTicket;
        qt::Pump();
        EXPECT_EQ(w->ActivePageIndex(), TicketGeneratePage);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "xvfb_ticket_window");

        // "Pick Panel": every number 1 to 49 clicked on the picker, then "Ok".
        bool picked = false;
        qt::When([] { return frmSelNumbers && frmSelNumbers->Visible() && qt::IsShown(frmSelNumbers->Handle()); },
                 [&] {
                     qt::Pump();
                     TfrmSelNumbers* p = frmSelNumbers;
                     for (int n = 1; n <= 16; ++n) // the first sixteen are the edits shown: clear them first
                         if (p->NumberButton(n)->Color() == gdi::clGreen) qt::Click(TicketXvfb_Point(p->NumberButton(n), {16, 12}));
                     for (int n = 1; n <= 49; ++n) {
                         qt::Click(TicketXvfb_Point(p->NumberButton(n), {16, 12}));
                         qt::Pump();
                     }
                     qt::Click(TicketXvfb_Point(p->NumberButton(50), {16, 12})); // disabled: nothing
                     qt::Pump();
                     EXPECT_EQ(p->LMDLabel30->Caption(), "Picked 49 Numbers.");
                     gdi::testing::SaveTestPng(qt::GrabWindow(p->Handle()), "xvfb_ticket_picker");
                     picked = true;
                     qt::Click(TicketXvfb_Point(p->LMDTextButton61, {30, 12}));
                 });
        qt::Click(TicketXvfb_Point(w->LMDTextButton19, {40, 11}));
        ASSERT_TRUE(TicketXvfb_WaitUntil([&] { return picked && !frmSelNumbers; }));
        qt::Pump();
        ASSERT_EQ(w->PickEdit(49)->GetText(), "49");
        EXPECT_TRUE(w->PickEdit(49)->Visible());
        EXPECT_FALSE(w->PickEdit(50)->Visible());

        // "Generate": every ticket written, imported and shown.
        qt::Click(TicketXvfb_Point(w->LMDTextButton2, {33, 12}));
        ASSERT_TRUE(TicketXvfb_WaitUntil(
            [&] { return w->CountLabel->Caption() == "Tickets Count : 13983816"; }, 120))
            << w->CountLabel->Caption();
        EXPECT_EQ(DaModule->ctTable->RecordCount(), 13983816);
        EXPECT_EQ(w->fuGauge->MaxValue(), 13983816) << "the gauge followed the import";
        EXPECT_EQ(w->fuGauge->Progress(), w->fuGauge->MaxValue());
        EXPECT_FALSE(w->fuGauge->Visible());
        EXPECT_EQ(frmMain->workingLabel->Caption(), "");
        qt::Pump();
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "xvfb_ticket_all_combinations");

        // Ctrl+End in the grid: the last ticket.
        qt::Click(TicketXvfb_Point(w->ctDBGridEh, {100, 60}));
        qt::Pump();
        qt::KeyClick(frmMain->Handle(), "End", qt::Control);
        ASSERT_TRUE(TicketXvfb_WaitUntil([] { return DaModule->ctTable->RecNo() == 13983816; }));
        db::TQuery& t = *DaModule->ctTable;
        std::string last;
        for (int i = 0; i < t.FieldCount(); ++i) last += t.Fields(i)->AsString() + " ";
        EXPECT_EQ(last, "44 45 46 47 48 49 ");
        qt::Pump();
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "xvfb_ticket_last_row");
        frmMain->Close();
    };
    EXPECT_EQ(WinMain(how), 0);
    EXPECT_TRUE(ran);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    backend::QtApplication qt(argc, argv);
    return RUN_ALL_TESTS();
}
