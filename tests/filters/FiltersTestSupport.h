// What the filter tests share: the shell's temporary installation with a small game of hand-made draws made current,
// the ticket database on its folder, and the Filters page's tickets written and imported.
#pragma once

#include "filters/FilterPanel.h"
#include "shell/U_newlottery.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/TicketFiles.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace filterstest {

// Lines of numbers in the ticket layout.
inline std::string Lines(std::initializer_list<std::vector<int>> lines) {
    std::string bytes;
    for (const auto& line : lines) AppendTicketLine(bytes, line);
    return bytes;
}

class FilterGameTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgram();
        data->ReconnectDrawsDatabase(true);
    }

    // Makes the draw table with these draws, makes its game (49 numbers) current with every draw in the range, and
    // connects the ticket database on its folder.
    void MakeDrawGame(const std::string& table, const std::vector<DrawRow>& draws, int pick, int bonus) {
        LoadGameOfDraws(table, draws, pick, bonus);
    }

    // A game of draws that all hold 01 .. 06.
    void MakePlainGame() {
        MakeDrawGame("Plain649", {{rtl::EncodeDate(2024, 1, 1), {"01", "02", "03", "04", "05", "06"}}}, 6, 0);
    }

    // Writes the Filters page's ticket file and imports it into its table, which is left open.
    void LoadTickets(const std::string& bytes) {
        testing_support::WriteFile(GameFile(FiltersTicketsFile), bytes);
        ImportTicketFile(nullptr, GameFile(FiltersTicketsFile), *data->filterTable, FiltersTicketsTable, PickCount);
    }

    std::string GameFile(const std::string& name) const { return LotteryDir + name; }
};

} // namespace filterstest
