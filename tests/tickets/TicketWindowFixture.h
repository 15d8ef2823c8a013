// The program headless with its ticket window: the application object, the main window shown (its start-up done on
// the demonstration game), the selection dialog, the data module and the ticket window's hooks, and the random
// generator seeded so that every run draws the same numbers.
#pragma once

#include "platform/rtl/Random.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/U_Ticket.h"

#include <cstdint>
#include <memory>

class TicketWindowFixture : public ShellTest {
protected:
    explicit TicketWindowFixture(uint64_t seed) : seed_(seed) {}
    void SetUp() override {
        ShellTest::SetUp();
        application = std::make_unique<vcl::TApplication>(nullptr);
        TfrmMain* made = nullptr;
        application->CreateForm(made);
        main.reset(made);
        frmMain = made;
        select.reset(vcl::New<TFrmSelect>(nullptr));
        FrmSelect = select.get();
        data.reset(vcl::New<TDaModule>(nullptr));
        DaModule = data.get();
        main->Show();
        app.pump();
        RegisterTicketWindow();
        rtl::SeedProgramRandom(seed_);
    }
    void TearDown() override {
        app.backend().SetIdleHandler(nullptr);
        ShellTest::TearDown();
        application.reset();
    }

    // Runs a command of the main window and lets the queue empty; the ticket window as it stands then.
    TfrmTicket* Run(void (TfrmMain::*command)(vcl::TObject*)) {
        (main.get()->*command)(nullptr);
        app.pump();
        return frmTicket;
    }

    std::unique_ptr<vcl::TApplication> application;

private:
    uint64_t seed_;
};
