// The hot-cold-prior dialog's engine (the "Hot-Cold-Prior Random Tickets" dialog behind the Hot-Cold-Prior page's
// "Generate"): the default counts it shows, and the tickets its "Ok(&Y)" draws from the numbers CHECKED in the page's
// three lists. Its window is U_hotcoldprior, which reads its four edits into THcpCounts, calls
// MakeHcpTickets, writes the lines to "Random_Tickets.Txt" and has the page sort and import them.
#pragma once

#include "platform/rtl/Random.h"
#include "tickets/HotColdPrior.h"

#include <string>
#include <vector>

// The texts of the dialog's four edits: hot, cold and prior numbers a ticket, and the number of tickets.
struct THcpCounts {
    std::string Hot;
    std::string Cold;
    std::string Prior;
    std::string Tickets;
    bool operator==(const THcpCounts&) const = default;
};

// What the dialog shows: when the three counts are all empty, PickCount / 2 hot, the rest less one cold, one prior;
// an empty ticket count becomes "20". Typed values are kept otherwise.
THcpCounts HcpShownCounts(const THcpCounts& typed, int pickCount);

// "Ok(&Y)": checks the counts and draws the tickets, each the hot draws, then the cold, then the prior ones, without
// replacement from the checked items of each list, in draw order. Refusals (rtl::EUserMessage, nothing drawn):
//   a count empty               "Empty!" "Hot or cold or prior is empty, Please input a integer value!"
//   a text that is no integer   "Empty!" "Invalidate integer value, Please input a integer value!"
//   counts not summing to Picks "Hint!"  "The hot cold and prior sum must equal to Picks!"
//   a count not below the number of checked items of its list (a negative count included): "Hint!" and the list's
//   message. A ticket count of 0 or less gives no tickets.
std::vector<std::vector<int>> MakeHcpTickets(const THcpCounts& counts, const THotColdPriorLists& lists, int pickCount,
                                             rtl::TRandom& random = rtl::ProgramRandom());
