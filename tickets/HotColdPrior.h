// The engine of the ticket window's Hot-Cold-Prior page: the three lists of hot, cold and prior numbers ranked from
// the draws of the range, the "Random" choice of checked items, and the "smart" tickets drawn from all items. The
// page itself (its check lists, buttons and the import afterwards) is in U_Ticket; the dialog that draws tickets from
// the checked items only is U_hotcoldprior (its engine HcpTickets).
//
// Hot numbers are the non-prior numbers of the most drawn half (MaxNumber / 2 ranks), cold numbers the other
// non-prior numbers, prior numbers those drawn in the last three draws of the range. The three lists share no
// number, so a ticket drawn from them without replacement never repeats one.
#pragma once

#include "platform/rtl/Random.h"

#include <string>
#include <vector>

namespace db {
class TDataSet;
}

// An item of a list: the number, how often it was drawn in the range, and the check mark.
struct THcpItem {
    int Number = 0;
    int Count = 0;
    bool Checked = false;
    bool operator==(const THcpItem&) const = default;
};

// The item's text in the list: the number's two digits, then its count in parentheses ("07(12)").
std::string HcpItemText(const THcpItem& item);

struct THotColdPriorLists {
    std::vector<THcpItem> Hot;
    std::vector<THcpItem> Cold;
    std::vector<THcpItem> Prior;
};

// The three lists over the draws of the open range query (fields 1..PickCount, see CountNumberFrequency), nothing
// checked. Hot: the most drawn half in rank order; cold: the rest up to MaxNumber in rank order; ties in ascending
// numbers; prior: the numbers of the last three draws (or of as many as the range holds), those of the hot half first,
// each part in rank order. Leaves the query on its last draw. A game above 90 numbers is refused (rtl::EUserMessage).
THotColdPriorLists BuildHotColdPriorLists(db::TDataSet& draws, int maxNumber, int pickCount);

// "Random": unchecks every item, then checks hot count / 3 random hot items, cold count / 6 cold and prior count / 3
// prior ones, drawn with repeats (so a list may end with fewer checks), all hot draws first, then cold, then prior.
void CheckRandomItems(THotColdPriorLists& lists, rtl::TRandom& random = rtl::ProgramRandom());

// How many numbers of a smart ticket come from each list: PickCount / 2 hot, one prior, the rest cold.
struct THcpTake {
    int Hot = 0;
    int Cold = 0;
    int Prior = 0;
};
THcpTake SmartTicketTake(int pickCount);

inline constexpr int SmartTicketCount = 100;

// Smart tickets: Count lines of PickCount numbers drawn without replacement from ALL items of each list, checked or
// not: the hot numbers first, then the cold, then the prior one, in draw order (the page sorts the file afterwards).
// A list with fewer items than a ticket takes from it (an empty prior list when the range holds no draws) is refused
// with a message (rtl::EUserMessage, title "Hint!") before anything is drawn.
std::vector<std::vector<int>> MakeSmartTickets(const THotColdPriorLists& lists, int pickCount,
                                               rtl::TRandom& random = rtl::ProgramRandom(),
                                               int count = SmartTicketCount);

// Draws Take entries of Pool without replacement (Pool loses them) and appends them to Ticket; the caller has made
// sure the pool holds enough.
void DrawFromPool(std::vector<int>& pool, int take, std::vector<int>& ticket, rtl::TRandom& random);
