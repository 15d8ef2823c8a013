// What the filter tests share: the shell's temporary installation with a small game of hand-made draws made current,
// the ticket database on its folder, and the Filters page's tickets written and imported.
#pragma once

#include "filters/FilterPanel.h"
#include "filters/FilterRun.h"
#include "shell/U_newlottery.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/TicketFiles.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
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

    // Writes a file of the game folder anew, as the program replaces them: never in place, since the page's file and
    // the run's undo copy may be two names of one file.
    void ReplaceGameFile(const std::string& name, const std::string& bytes) {
        std::filesystem::remove(GameFile(name));
        testing_support::WriteFile(GameFile(name), bytes);
    }

    // Writes the Filters page's ticket file and imports it into its table, which is left open.
    void LoadTickets(const std::string& bytes) {
        ReplaceGameFile(FiltersTicketsFile, bytes);
        ImportTicketFile(nullptr, GameFile(FiltersTicketsFile), *data->filterTable, FiltersTicketsTable, PickCount);
    }

    std::string GameFile(const std::string& name) const { return LotteryDir + name; }

    // A run over the page's tickets of the current game with these filters checked, their conditions these, on all
    // six positions; on that many testing threads (0: one a core).
    FilterRunRequest Request(const std::vector<std::pair<int, std::string>>& conditions, int threads = 0) {
        FilterRunRequest r;
        r.GameFolder = LotteryDir;
        for (const auto& [filter, text] : conditions) {
            r.Panel.Checked[static_cast<size_t>(filter - 1)] = true;
            r.Panel.Conditions[static_cast<size_t>(filter - 1)] = text;
        }
        r.Positions = {1, 2, 3, 4, 5, 6};
        r.MaxNumber = MaxNumber;
        r.PickCount = PickCount;
        r.RangeQuery = data->nuEditQuery;
        r.Tickets = data->filterTable;
        r.Threads = threads;
        return r;
    }
};

} // namespace filterstest
