// The Hot-Cold-Prior page's engine (see HotColdPrior.h).
#include "tickets/HotColdPrior.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/U_stat.h"

#include <algorithm>
#include <set>

// Ranks the numbers of a range of draws into hot, cold and prior lists and draws tickets from such
// lists. BuildHotColdPriorLists counts and sorts the numbers, then sets apart those of the latest
// draws, moving the query's cursor as it reads. CheckRandomItems only changes the check marks of
// finished lists, while MakeSmartTickets ignores the marks and takes the share of each list that
// SmartTicketTake gives. The drawing itself is done by DrawFromPool, which uses up the pool it is
// handed, so callers pass copies.
std::string HcpItemText(const THcpItem& item) {
    return rtl::Format("%.2d(%d)", item.Number, item.Count);
}

namespace {

// The distinct main numbers of the last three draws, as the range query holds them: the last draw, the one before
// and the one before that (a step back stops at the first draw). A text that is no number counts as 0.
std::set<int> HotColdPrior_PriorNumbers(db::TDataSet& draws, int pickCount) {
    std::set<std::string> texts;
    // Field 0 is not read as a number, and the bound keeps the loop inside the record: with 7
    // fields and a pick count of 8 it reads fields 1 to 6.
    const int last = std::min(pickCount, draws.FieldCount() - 1);
    auto addFields = [&] {
        for (int k = 1; k <= last; ++k) texts.insert(draws.Fields(k)->AsString());
    };
    if (draws.RecordCount() > 0) {
        // Of ten draws this reads the 9th, the 8th and then the 10th. With only one or two draws a
        // record is read twice, which the set absorbs. The closing Last puts the cursor back on
        // the last draw, where BuildHotColdPriorLists promises to leave it.
        draws.Last();
        draws.Prior();
        addFields();
        draws.Prior();
        addFields();
        draws.Last();
        addFields();
    }
    std::set<int> numbers;
    // Texts that differ only in form, such as "7" and "07", become one number here.
    for (const std::string& text : texts) numbers.insert(rtl::StrToIntDef(text, 0));
    return numbers;
}

} // namespace

THotColdPriorLists BuildHotColdPriorLists(db::TDataSet& draws, int maxNumber, int pickCount) {
    if (maxNumber > FrequencySlots)
        throw rtl::EUserMessage(
            rtl::UserMessage{"Hint!",
                             rtl::Format("The Hot-Cold-Prior page ranks games of up to %d numbers; this game has %d.",
                                         FrequencySlots, maxNumber),
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Information});
    FrequencyTable pairs = PrepareFrequencyTable();
    CountNumberFrequency(pairs, draws, pickCount);
    SortByCountDesc(pairs, maxNumber);
    const std::set<int> prior = HotColdPrior_PriorNumbers(draws, pickCount);

    THotColdPriorLists lists;
    std::vector<THcpItem> coldPrior;
    // The division rounds down, so an odd game leaves the middle rank to the cold side: 49 numbers
    // give 24 hot ranks.
    const int hotRanks = std::max(maxNumber, 0) / 2;
    for (int r = 0; r < FrequencySlots; ++r) {
        const FrequencyPair& p = pairs[static_cast<size_t>(r)];
        // The loop runs over the whole table, which may be larger than the game, so below the hot
        // half the entries of numbers above maxNumber are passed over.
        if (r >= hotRanks && p.Number > maxNumber) continue;
        const THcpItem item{p.Number, p.Count, false};
        // Being prior outweighs rank: a number of the last three draws goes to the prior list from
        // either half, which keeps the three lists disjoint.
        const bool isPrior = prior.count(p.Number) != 0;
        if (r < hotRanks)
            (isPrior ? lists.Prior : lists.Hot).push_back(item);
        else
            (isPrior ? coldPrior : lists.Cold).push_back(item);
    }
    lists.Prior.insert(lists.Prior.end(), coldPrior.begin(), coldPrior.end());
    return lists;
}

void CheckRandomItems(THotColdPriorLists& lists, rtl::TRandom& random) {
    std::vector<THcpItem>* const all[] = {&lists.Hot, &lists.Cold, &lists.Prior};
    for (auto* list : all)
        for (THcpItem& item : *list) item.Checked = false;
    const int divisors[] = {3, 6, 3};
    for (int l = 0; l < 3; ++l) {
        std::vector<THcpItem>& list = *all[l];
        const int size = static_cast<int>(list.size());
        // The number of tries is rounded down, so 20 cold items get 3 tries and a list shorter
        // than its divisor gets none. An empty list therefore never reaches Next with a size of 0.
        for (int i = 0, times = size / divisors[l]; i < times; ++i)
            list[static_cast<size_t>(random.Next(size))].Checked = true;
    }
}

THcpTake SmartTicketTake(int pickCount) {
    // Hot is rounded down and cold takes what remains after one prior, so the parts add up to
    // pickCount: 6 splits into 3, 2, 1 and 5 into 2, 2, 1.
    const int hot = pickCount / 2;
    return {hot, pickCount - hot - 1, 1};
}

void DrawFromPool(std::vector<int>& pool, int take, std::vector<int>& ticket, rtl::TRandom& random) {
    for (int i = 0; i < take; ++i) {
        // The range shrinks with the pool. From 4, 9, 17 an index of 1 gives 9 and leaves 4, 17
        // for the next round.
        const auto at = pool.begin() + random.Next(static_cast<int>(pool.size()));
        // The number is read before the erase, which invalidates the iterator.
        ticket.push_back(*at);
        pool.erase(at);
    }
}

namespace {

std::vector<int> HotColdPrior_NumbersOf(const std::vector<THcpItem>& items) {
    std::vector<int> numbers;
    for (const THcpItem& item : items) numbers.push_back(item.Number);
    return numbers;
}

void HotColdPrior_RefuseSmallList(const char* list, size_t items, int take) {
    throw rtl::EUserMessage(rtl::UserMessage{
        "Hint!",
        rtl::Format("Every smart ticket takes %d %s number(s), but the %s list holds %d. Please choose a draw range "
                    "with more draws!",
                    take, list, list, static_cast<int>(items)),
        rtl::MessageButtons::Ok, rtl::MessageIcon::Information});
}

} // namespace

std::vector<std::vector<int>> MakeSmartTickets(const THotColdPriorLists& lists, int pickCount, rtl::TRandom& random,
                                               int count) {
    const THcpTake take = SmartTicketTake(pickCount);
    // A list of exactly the needed size is enough here, unlike in MakeHcpTickets: 3 hot numbers
    // can come from a hot list of 3.
    if (lists.Hot.size() < static_cast<size_t>(take.Hot))
        HotColdPrior_RefuseSmallList("hot", lists.Hot.size(), take.Hot);
    if (lists.Cold.size() < static_cast<size_t>(take.Cold))
        HotColdPrior_RefuseSmallList("cold", lists.Cold.size(), take.Cold);
    if (lists.Prior.size() < static_cast<size_t>(take.Prior))
        HotColdPrior_RefuseSmallList("prior", lists.Prior.size(), take.Prior);
    const std::vector<int> hot = HotColdPrior_NumbersOf(lists.Hot), cold = HotColdPrior_NumbersOf(lists.Cold),
                           prior = HotColdPrior_NumbersOf(lists.Prior);
    std::vector<std::vector<int>> tickets;
    for (int line = 0; line < count; ++line) {
        // Every line draws from full copies, so a number can return on the next ticket but not
        // within the same one.
        std::vector<int> ticket, h = hot, c = cold, p = prior;
        DrawFromPool(h, take.Hot, ticket, random);
        DrawFromPool(c, take.Cold, ticket, random);
        DrawFromPool(p, take.Prior, ticket, random);
        tickets.push_back(std::move(ticket));
    }
    return tickets;
}
