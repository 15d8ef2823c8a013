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
        StartProgramShown();
        RegisterTicketWindow();
        rtl::SeedProgramRandom(seed_);
    }
    void TearDown() override {
        app.backend().SetIdleHandler(nullptr);
        ShellTest::TearDown();
    }

    // Runs a command of the main window and lets the queue empty; the ticket window as it stands then.
    TfrmTicket* Run(void (TfrmMain::*command)(vcl::TObject*)) {
        (main.get()->*command)(nullptr);
        app.pump();
        return frmTicket;
    }

private:
    uint64_t seed_;
};
