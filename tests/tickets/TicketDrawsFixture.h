// The program started on a small game of hand-made draws: the draws database connected, the game loaded (its globals
// set, its range query open on the last 50 draws) and the ticket database on its game folder.
#pragma once

#include "shell/U_newlottery.h"
#include "tests/shell/ShellFixture.h"

#include <string>
#include <vector>

namespace ticketstest {

using Draw = DrawRow; // the field texts after the date: main numbers, then bonus numbers

class TicketDrawsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgram();
        data->ReconnectDrawsDatabase(true);
    }

    void LoadGame(const std::string& table, const std::vector<Draw>& draws, int pick = 6, int bonus = 0) {
        LoadGameOfDraws(table, draws, pick, bonus);
    }
};

} // namespace ticketstest
