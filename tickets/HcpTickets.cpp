// The hot-cold-prior dialog's engine (see HcpTickets.h).
#include "tickets/HcpTickets.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"

// Fills in the default counts for a ticket dialog and turns its final texts into random tickets.
// HcpShownCounts completes the texts with the split from SmartTicketTake; MakeHcpTickets parses
// such texts, checks them against the pick count and the checked items of each list, and then
// draws line by line through DrawFromPool. Its refusals are thrown before the first draw, so a
// refused request leaves the random generator untouched. No state is kept here between calls.
THcpCounts HcpShownCounts(const THcpCounts& typed, int pickCount) {
    THcpCounts shown = typed;
    // The defaults go in as a set: one typed count keeps the other two as they are, and
    // MakeHcpTickets refuses any left empty. A pick count of 6 gives 3, 2 and 1.
    if (typed.Hot.empty() && typed.Cold.empty() && typed.Prior.empty()) {
        const THcpTake take = SmartTicketTake(pickCount);
        shown.Hot = rtl::IntToStr(take.Hot);
        shown.Cold = rtl::IntToStr(take.Cold);
        shown.Prior = rtl::IntToStr(take.Prior);
    }
    if (typed.Tickets.empty()) shown.Tickets = "20";
    return shown;
}

namespace {

[[noreturn]] void HcpTickets_Refuse(const char* title, const char* text) {
    throw rtl::EUserMessage(rtl::UserMessage{title, text, rtl::MessageButtons::Ok, rtl::MessageIcon::Information});
}

std::vector<int> HcpTickets_CheckedNumbers(const std::vector<THcpItem>& items) {
    std::vector<int> numbers;
    for (const THcpItem& item : items)
        if (item.Checked) numbers.push_back(item.Number);
    return numbers;
}

} // namespace

std::vector<std::vector<int>> MakeHcpTickets(const THcpCounts& counts, const THotColdPriorLists& lists, int pickCount,
                                             rtl::TRandom& random) {
    if (counts.Hot.empty() || counts.Cold.empty() || counts.Prior.empty())
        HcpTickets_Refuse("Empty!", "Hot or cold or prior is empty, Please input a integer value!");
    int hot = 0, cold = 0, prior = 0, tickets = 0;
    if (!rtl::TryStrToInt(counts.Hot, hot) || !rtl::TryStrToInt(counts.Cold, cold) ||
        !rtl::TryStrToInt(counts.Prior, prior) || !rtl::TryStrToInt(counts.Tickets, tickets))
        HcpTickets_Refuse("Empty!", "Invalidate integer value, Please input a integer value!");
    // The sum is taken in 64 bits because three large typed values could overflow an int. A
    // negative count can still pass here, as 5 - 1 + 2 does for 6 picks; the pool check below
    // catches it.
    if (int64_t{hot} + cold + prior != pickCount)
        HcpTickets_Refuse("Hint!", "The hot cold and prior sum must equal to Picks!");

    // Every pool must hold more numbers than a ticket takes from it; a negative count never fits.
    std::vector<int> hotPool = HcpTickets_CheckedNumbers(lists.Hot), coldPool = HcpTickets_CheckedNumbers(lists.Cold),
                     priorPool = HcpTickets_CheckedNumbers(lists.Prior);
    auto fits = [](int take, const std::vector<int>& pool) {
        // The comparison is strict: 3 hot numbers need at least 4 checked hot items, and even a
        // count of 0 needs one checked item.
        return take >= 0 && static_cast<size_t>(take) < pool.size();
    };
    if (!fits(hot, hotPool))
        HcpTickets_Refuse("Hint!", "You selected hot mumber list must greater than hot random number count!");
    if (!fits(cold, coldPool))
        HcpTickets_Refuse("Hint!", "You selected cold mumber list must greater than random cold number count!");
    if (!fits(prior, priorPool))
        HcpTickets_Refuse("Hint!", "You selected prior mumber list must greater than random prior number count!");

    std::vector<std::vector<int>> lines;
    for (int t = 0; t < tickets; ++t) {
        // DrawFromPool erases what it takes, so each ticket starts from fresh copies of the pools.
        std::vector<int> ticket, h = hotPool, c = coldPool, p = priorPool;
        DrawFromPool(h, hot, ticket, random);
        DrawFromPool(c, cold, ticket, random);
        DrawFromPool(p, prior, ticket, random);
        lines.push_back(std::move(ticket));
    }
    return lines;
}
