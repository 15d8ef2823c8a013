// The ticket window's Filters page in the real program on an X server of its own (Xvfb, with a window manager),
// driven as a person drives it: F5, the picks and "Generate", Ctrl+F ("Add To Filters"), five Default buttons and
// their boxes, "Filtering Now!" with its closing message, and "Cancel". A picture of the filtered page is kept for a
// person to look at.
#include "app/ProgramWindows.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDPageControl.h"
#include "controls/LMDTextButton.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/db/DBTables.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Wm.h"
#include "shell/Morvenna.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tests/app/ProgramXvfbSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/U_Ticket.h"

#include <gtest/gtest.h>

namespace {

namespace qt = backend::qttest;

// Keys and the queue go through the application's loop, which takes the shortcuts of the forms' menus first.
void TicketFiltersXvfb_Pump() {
    qt::Pump([] { vcl::Application->ProcessMessages(); });
}

bool TicketFiltersXvfb_WaitUntil(const std::function<bool()>& done) {
    return qt::RunUntil([&] {
        TicketFiltersXvfb_Pump();
        return done();
    });
}

void TicketFiltersXvfb_Key(const std::string& key, int modifiers = qt::None) {
    qt::KeyClick(frmMain->Handle(), key, modifiers);
    TicketFiltersXvfb_Pump();
}

// The middle of a control, on the screen.
wm::TPoint TicketFiltersXvfb_Middle(vcl::TControl* control) {
    return control->ClientToScreen({control->Width() / 2, control->Height() / 2});
}

int TicketFiltersXvfb_FileLines(const std::string& file) {
    rtl::TStringList lines;
    lines.LoadFromFile(file);
    return lines.Count();
}

using TicketFiltersOnTheDesktop = ProgramXvfb_Fixture;

TEST_F(TicketFiltersOnTheDesktop, APersonGeneratesTicketsFiltersThemWithDefaultsAndUndoesIt) {
    wm::SetCursorPos(1020, 760);
    app::RegisterProgramWindows();
    ProgramXvfb_Start([&] {
        ASSERT_TRUE(qt::WaitShown(frmMain->Handle()));
        ASSERT_TRUE(qt::ActivateFromDesktop(frmMain->Handle()));
        // F5: the ticket window on its Generate page. Ten picks give 210 tickets of six numbers.
        TicketFiltersXvfb_Key("F5");
        ASSERT_TRUE(TicketFiltersXvfb_WaitUntil(
            [] { return frmTicket != nullptr && frmTicket->ActivePageIndex() == TicketGeneratePage; }));
        TfrmTicket* w = frmTicket;
        ASSERT_EQ(w->ActivePageIndex(), TicketGeneratePage);
        w->seComboBox->SetItemIndex(w->seComboBox->Items()->IndexOf("10"));
        w->seComboBox->OnChange(w->seComboBox);
        const char* picks[] = {"03", "08", "12", "17", "21", "26", "30", "35", "41", "47"};
        for (int i = 0; i < 10; ++i) w->PickEdit(i + 1)->SetText(picks[i]);
        qt::Click(TicketFiltersXvfb_Middle(w->LMDTextButton2));
        ASSERT_TRUE(TicketFiltersXvfb_WaitUntil(
            [] { return DaModule->ctTable->Active() && DaModule->ctTable->RecordCount() == 210; }));

        // Ctrl+F: the tickets go to the Filters page (its table was never made, so nothing is asked).
        TicketFiltersXvfb_Key("F", qt::Control);
        ASSERT_TRUE(TicketFiltersXvfb_WaitUntil([&] {
            return w->ActivePageIndex() == TicketFiltersPage && w->filterLabel->Caption() == "Tickets Count: 210";
        })) << w->filterLabel->Caption();
        EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 210");

        // Five filters of the "Basic 2" tab from the draws: Default, then the box.
        for (int filter = 11; filter <= 15; ++filter) {
            qt::Click(TicketFiltersXvfb_Middle(w->FilterButton(filter)));
            ASSERT_TRUE(TicketFiltersXvfb_WaitUntil([&] { return !w->FilterEdit(filter)->GetText().empty(); }))
                << filter;
            qt::Click(TicketFiltersXvfb_Middle(w->FilterCheckBox(filter)));
            ASSERT_TRUE(TicketFiltersXvfb_WaitUntil([&] { return w->FilterCheckBox(filter)->Checked(); })) << filter;
        }
        EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 5");

        // "Filtering Now!": the closing message is answered, the page shows what is left.
        qt::AnswerNextMessageBox(wm::IDOK);
        qt::Click(TicketFiltersXvfb_Middle(w->LMDTextButton17));
        ASSERT_TRUE(TicketFiltersXvfb_WaitUntil([&] { return w->LMDTextButton18->Enabled() && !qt::AnswerPending(); }));
        const int left = TicketFiltersXvfb_FileLines(LotteryDir + "Filters_Tickets.Txt");
        EXPECT_LE(left, 210);
        EXPECT_EQ(DaModule->filterTable->RecordCount(), left);
        EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: " + std::to_string(left));
        EXPECT_EQ(frmMain->workingLabel->Caption(), "");
        qt::RunFor(200);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_ticket_filters");

        // "Cancel", answered Yes: the 210 tickets are back and Cancel is off.
        qt::AnswerNextMessageBox(wm::IDYES);
        qt::Click(TicketFiltersXvfb_Middle(w->LMDTextButton18));
        ASSERT_TRUE(
            TicketFiltersXvfb_WaitUntil([&] { return !w->LMDTextButton18->Enabled() && !qt::AnswerPending(); }));
        EXPECT_EQ(TicketFiltersXvfb_FileLines(LotteryDir + "Filters_Tickets.Txt"), 210);
        EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 210");
        frmMain->Close();
    });
}

} // namespace
