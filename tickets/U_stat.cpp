// Number frequency and its ranking (see U_stat.h).
#include "tickets/U_stat.h"

#include "platform/db/DB.h"

#include <algorithm>
#include <string>

// Counts how often each number was drawn and ranks the numbers by it. The caller keeps the table
// and passes it through: a fresh one, then counting, then ranking. Counting may follow a ranking,
// because it looks up where each number now stands.
FrequencyTable PrepareFrequencyTable() {
    FrequencyTable pairs{};
    for (int i = 0; i < FrequencySlots; ++i) pairs[static_cast<size_t>(i)] = {0, i + 1};
    return pairs;
}

void CountNumberFrequency(FrequencyTable& pairs, db::TDataSet& draws, int pickCount) {
    // The slot of each number, wherever ranking has moved it.
    std::array<int, FrequencySlots + 1> slotOf{};
    slotOf.fill(-1);
    for (int i = 0; i < FrequencySlots; ++i) {
        const int number = pairs[static_cast<size_t>(i)].Number;
        if (number >= 1 && number <= FrequencySlots) slotOf[static_cast<size_t>(number)] = i;
    }
    // Field 0 is never read, and a data set with fewer fields than pickCount + 1 is read only as
    // far as it goes.
    const int last = std::min(pickCount, draws.FieldCount() - 1);
    draws.First();
    for (; !draws.Eof(); draws.Next()) {
        for (int k = 1; k <= last; ++k) {
            const std::string text = draws.Fields(k)->AsString();
            if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') continue;
            const int number = (text[0] - '0') * 10 + (text[1] - '0');
            if (number < 1 || number > FrequencySlots || slotOf[static_cast<size_t>(number)] < 0) continue;
            ++pairs[static_cast<size_t>(slotOf[static_cast<size_t>(number)])].Count;
        }
    }
}

void SortByCountDesc(FrequencyTable& pairs, int n) {
    n = std::clamp(n, 0, FrequencySlots);
    // The stable sort keeps ties in order: counts 3, 5, 3 for numbers 1, 2, 3 rank as 2, 1, 3.
    std::stable_sort(pairs.begin(), pairs.begin() + n,
                     [](const FrequencyPair& a, const FrequencyPair& b) { return a.Count > b.Count; });
}
