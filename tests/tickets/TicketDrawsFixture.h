// The program started on a small game of hand-made draws: the draws database connected, the game loaded (its globals
// set, its range query open on the last 50 draws) and the ticket database on its game folder.
#pragma once

#include "shell/U_newlottery.h"
#include "tests/shell/ShellFixture.h"

#include <string>
#include <vector>

namespace ticketstest {

struct Draw {
    rtl::TDateTime Date;
    std::vector<std::string> Numbers; // the field texts after the date: main numbers, then bonus numbers
};

class TicketDrawsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgram();
        data->ReconnectDrawsDatabase(true);
    }

    // Makes the draw table Table of Pick + Bonus number fields holding the draws, makes it the current game (highest
    // number 49) and connects the ticket database on its folder.
    void LoadGame(const std::string& table, const std::vector<Draw>& draws, int pick = 6, int bonus = 0) {
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add(DrawTableStatement(table, pick + bonus));
        q.ExecSQL();
        q.SQL().Clear();
        q.SQL().Add("select * from " + table);
        q.RequestLive = true;
        q.Open();
        for (const Draw& d : draws) {
            q.Append();
            q.Fields(0)->SetAsDateTime(d.Date);
            for (size_t i = 0; i < d.Numbers.size(); ++i) q.Fields(static_cast<int>(i) + 1)->SetAsString(d.Numbers[i]);
            q.Post();
        }
        q.Close();
        testing_support::WriteFile(install / "lottoset.ini", "1\r\nTestland\r\n" + table + "\r\n49\r\n" +
                                                                 rtl::IntToStr(pick) + "\r\n" + rtl::IntToStr(bonus) +
                                                                 "\r\nTest Game\r\n");
        main->LoadLottery();
        data->ConnectTicketsDatabase(true, LotteryDir);
    }
};

} // namespace ticketstest
