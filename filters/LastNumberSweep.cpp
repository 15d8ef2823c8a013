// The ticket test for a series of tickets that differ in their last tested number only (see LastNumberSweep.h).
//
// Every property of a ticket is one of the series' shared part (worked out from the prefix) combined with the last
// number x: the sum is the prefix's sum + x, the odd count the prefix's + 1 when x is odd, and so on. So a filter's
// judgement of the whole series is a word of bits: a shifted window of the accepted sums, or the numbers with a fact
// where the accepted values hold the prefix's value + 1. The few properties that mix x in otherwise (the AC value,
// the gaps, the average) are judged ticket by ticket over the series' bits, from the shared part.
#include "filters/LastNumberSweep.h"

#include "tickets/TicketFiles.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>

namespace {

// Values spread wider than this are kept sorted instead of as bits (128 KiB of bits at most).
constexpr int64_t kLastNumberSweep_MostBits = int64_t{1} << 20;

[[gnu::always_inline]] constexpr uint64_t Sweep_Bit(int x) {
    return uint64_t{1} << x;
}

// Every bit of Mask when Holds, else none.
[[gnu::always_inline]] constexpr uint64_t Sweep_When(bool holds, uint64_t mask) {
    return holds ? mask : 0;
}

// The numbers 0 to 63 up to Last (all of them from 63 on, none below 0).
[[gnu::always_inline]] constexpr uint64_t Sweep_UpTo(int64_t last) {
    if (last < 0) return 0;
    return last >= 63 ? ~uint64_t{0} : (uint64_t{2} << last) - 1;
}

// Bits set in a word: with the processor's own count where the caller is compiled for it (see Test), else in a few
// steps of arithmetic, not a library call.
template <bool Popcnt> [[gnu::always_inline]] inline int Sweep_Count(uint64_t v) {
    if constexpr (Popcnt) {
        return __builtin_popcountll(v);
    } else {
        return BitCount(v);
    }
}

// The tickets the series' rule lines hold for, counted per ticket and judged by the rule's tail. Lines holding for
// every ticket of the series are counted once; the others add to the tickets they hold for, in counters held as
// bit planes (plane b holds bit b of each ticket's count).
class Sweep_HoldingLines {
public:
    explicit Sweep_HoldingLines(uint64_t lasts) : lasts_(lasts) {}
    [[gnu::always_inline]] void Add(uint64_t holds) {
        holds &= lasts_;
        if (holds == lasts_) {
            ++all_;
            return;
        }
        for (int b = 0; holds; ++b) {
            if (b == planeCount_) {
                planes_[static_cast<size_t>(planeCount_++)] = holds;
                return;
            }
            const uint64_t carry = planes_[static_cast<size_t>(b)] & holds;
            planes_[static_cast<size_t>(b)] ^= holds;
            holds = carry;
        }
    }
    [[gnu::always_inline]] uint64_t Judge(const RuleTailCounts& tail) const {
        if (planeCount_ == 0) return Sweep_When(tail.Holds(all_), lasts_);
        uint64_t kept = 0;
        if (planeCount_ <= 3) {
            // Few counts to tell apart: the tickets of each accepted count, as the planes spell it.
            for (int some = 0; some < (1 << planeCount_); ++some) {
                if (!tail.Holds(all_ + some)) continue;
                uint64_t equal = lasts_;
                for (int b = 0; b < planeCount_; ++b) {
                    const uint64_t plane = planes_[static_cast<size_t>(b)];
                    equal &= ((some >> b) & 1) ? plane : ~plane;
                }
                kept |= equal;
            }
            return kept;
        }
        for (uint64_t rest = lasts_; rest; rest &= rest - 1) {
            const int x = std::countr_zero(rest);
            int some = 0;
            for (int b = 0; b < planeCount_; ++b)
                some |= static_cast<int>((planes_[static_cast<size_t>(b)] >> x) & 1) << b;
            if (tail.Holds(all_ + some)) kept |= Sweep_Bit(x);
        }
        return kept;
    }

private:
    uint64_t lasts_;
    int all_ = 0;
    int planeCount_ = 0;
    std::array<uint64_t, 32> planes_; // the first planeCount_ in use
};

} // namespace

// ---- accepted values ----------------------------------------------------------------------------------------------

LastNumberSweep::Values::Values(std::span<const int> values) {
    if (values.empty()) return;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const int64_t width = int64_t{*highest} - *lowest + 1;
    if (width > kLastNumberSweep_MostBits) {
        sorted_.assign(values.begin(), values.end());
        std::sort(sorted_.begin(), sorted_.end());
        return;
    }
    low_ = *lowest;
    width_ = width;
    bits_.assign(static_cast<size_t>((width + 63) / 64 + 2), 0);
    for (int v : values) {
        const int64_t at = v - low_ + 64;
        bits_[static_cast<size_t>(at >> 6)] |= Sweep_Bit(static_cast<int>(at & 63));
    }
}

bool LastNumberSweep::Values::SortedContains(int64_t value) const {
    return value >= INT32_MIN && value <= INT32_MAX &&
           std::binary_search(sorted_.begin(), sorted_.end(), static_cast<int>(value));
}

uint64_t LastNumberSweep::Values::SortedWindow(int64_t base) const {
    uint64_t window = 0;
    for (int i = 0; i < 64; ++i) window |= Sweep_When(SortedContains(base + i), Sweep_Bit(i));
    return window;
}

LastNumberSweep::Layers::Layers(std::span<const int> values) {
    std::array<size_t, 64> seen{};
    for (int x : values) {
        if (x < 0 || x > 63) {
            Others = true;
            continue;
        }
        const size_t layer = seen[static_cast<size_t>(x)]++;
        if (layer == Masks.size()) Masks.push_back(0);
        Masks[layer] |= Sweep_Bit(x);
    }
}

namespace {

// How often Layers' list holds the numbers of Members (each counted once).
template <bool Popcnt>
[[gnu::always_inline]] inline int64_t Sweep_HitsOf(const LastNumberSweep::Layers& layers, uint64_t members) {
    int64_t hits = 0;
    for (uint64_t layer : layers.Masks) hits += Sweep_Count<Popcnt>(members & layer);
    return hits;
}

} // namespace

namespace {

// The bits of Candidates whose number x makes Base + (how often Layers holds x) an accepted value.
[[gnu::always_inline]] inline uint64_t Sweep_ByMultiplicity(const LastNumberSweep::Values& allowed, int64_t base,
                                                            const LastNumberSweep::Layers& layers,
                                                            uint64_t candidates) {
    const std::vector<uint64_t>& masks = layers.Masks;
    uint64_t mask = Sweep_When(allowed.Contains(base), candidates & ~(masks.empty() ? 0 : masks[0]));
    for (size_t k = 0; k < masks.size(); ++k) {
        const uint64_t exact = masks[k] & ~(k + 1 < masks.size() ? masks[k + 1] : 0) & candidates;
        if (exact) mask |= Sweep_When(allowed.Contains(base + static_cast<int64_t>(k) + 1), exact);
    }
    return mask;
}

} // namespace

namespace {

// The tickets whose last number has a fact (WithFact) judged at Value + 1, the others at Value.
[[gnu::always_inline]] inline uint64_t Sweep_ByFact(const LastNumberSweep::Values& allowed, uint64_t withFact,
                                                    int64_t value) {
    return Sweep_When(allowed.Contains(value), ~withFact) | Sweep_When(allowed.Contains(value + 1), withFact);
}

} // namespace

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("popcnt"))) uint64_t LastNumberSweep::TestPopcnt(std::span<const int> prefix, uint64_t lasts,
                                                                       std::array<int64_t, 100>& passCounts,
                                                                       Scratch* scratch) const {
    return TestWith<true>(prefix, lasts, passCounts, scratch);
}
#else
uint64_t LastNumberSweep::TestPopcnt(std::span<const int> prefix, uint64_t lasts, std::array<int64_t, 100>& passCounts,
                                     Scratch* scratch) const {
    return TestWith<false>(prefix, lasts, passCounts, scratch);
}
#endif

// ---- preparing --------------------------------------------------------------------------------------------------

LastNumberSweep::LastNumberSweep(const FilterTestState& state) {
    for (int k = 1; k <= SimpleFilterCount; ++k)
        allowed_[static_cast<size_t>(k - 1)] = Values(FilterValues(state.Set, k));
    std::array<uint64_t, 10> digitMasks{}; // per units digit, the numbers 0 to 63 ending in it
    for (int x = 0; x < 64; ++x) {
        const uint32_t f = state.Facts.Of(x);
        facts_[static_cast<size_t>(x)] = f;
        for (int b = 0; b < 6; ++b)
            if (f & (uint32_t{1} << b)) factMasks_[static_cast<size_t>(b)] |= Sweep_Bit(x);
        digitMasks[static_cast<size_t>(x % 10)] |= Sweep_Bit(x);
    }
    // The gaps' accepted values 0 to 63 mirrored (bit 63 - g for the gap g), for gaps below the last number.
    for (int k = 9; k <= 10; ++k) {
        const uint64_t gaps = allowed_[static_cast<size_t>(k - 1)].Window(0);
        uint64_t mirrored = 0;
        for (int g = 0; g < 64; ++g) mirrored |= Sweep_When(((gaps >> g) & 1) != 0, Sweep_Bit(63 - g));
        reversedGaps_[static_cast<size_t>(k - 9)] = mirrored;
    }
    // Per count of numbers 0 to MaxTicketNumbers, the counts 0 to 64 of distinct differences whose AC value (the count
    // less count - 1) is accepted.
    acceptedDifferenceCounts_.assign(MaxTicketNumbers + 1, {});
    for (int count = 0; count <= MaxTicketNumbers; ++count)
        for (int d = 0; d <= 64; ++d)
            if (allowed_[7].Contains(int64_t{d} - (count - 1)))
                acceptedDifferenceCounts_[static_cast<size_t>(count)][static_cast<size_t>(d >> 6)] |= Sweep_Bit(d & 63);
    // Per count of numbers 1 to MaxTicketNumbers, the sums 0 .. 64 * count - 1 whose average is accepted.
    if (state.Enabled[11]) {
        averageSums_.resize(MaxTicketNumbers + 1);
        for (int count = 1; count <= MaxTicketNumbers; ++count) {
            std::vector<int> sums;
            for (int sum = 0; sum < 64 * count; ++sum)
                if (allowed_[11].Contains(sum / count)) sums.push_back(sum);
            averageSums_[static_cast<size_t>(count)] = Values(sums);
        }
    }
    digitSets_.resize(1024);
    for (size_t digits = 0; digits < 1024; ++digits)
        for (int d = 0; d < 10; ++d)
            if ((digits >> d) & 1) digitSets_[digits] |= digitMasks[static_cast<size_t>(d)];
    for (int p : PastDrawNumbers)
        if (p >= 0 && p <= 63) ++pastHits_[static_cast<size_t>(p)];
    pastLayers_ = Layers(PastDrawNumbers);

    const PairedRules& groups = state.Set.NumberGroupRules;
    if (const NumberList* tail = PairedRuleTail(groups)) {
        groupTail_ = RuleTailCounts(tail, static_cast<int>(groups.size()) - 1);
        for (size_t i = 0; i + 1 < groups.size(); ++i) {
            GroupLine line{Values(PairedRuleSide(groups[i], 0)), Layers(PairedRuleSide(groups[i], 1))};
            line.Plain = line.Group.Masks.size() <= 1;
            line.Layer = line.Group.Masks.empty() ? 0 : line.Group.Masks[0];
            for (int h = 0; h < 64; ++h) line.SmallCounts |= Sweep_When(line.Counts.Contains(h), Sweep_Bit(h));
            groups_.push_back(std::move(line));
        }
    }
    const ListRules& musts = state.Set.MustContainRules;
    if (!musts.empty()) {
        mustTail_ = RuleTailCounts(&musts.back(), static_cast<int>(musts.size()) - 1);
        for (size_t i = 0; i + 1 < musts.size(); ++i) {
            MustLine line;
            for (int x : musts[i]) {
                if (x >= 0 && x <= 63)
                    line.Needed |= Sweep_Bit(x);
                else
                    line.Others = true;
            }
            musts_.push_back(line);
        }
    }
    const PairedRules& sums = state.Set.PositionSumRules;
    if (const NumberList* tail = PairedRuleTail(sums)) {
        sumTail_ = RuleTailCounts(tail, static_cast<int>(sums.size()) - 1);
        for (size_t i = 0; i + 1 < sums.size(); ++i) {
            const std::span<const int> positions = PairedRuleSide(sums[i], 0);
            sums_.push_back({std::vector<int>(positions.begin(), positions.end()), Values(PairedRuleSide(sums[i], 1))});
        }
    }

    tested_ = state.Tested;
    testedCount_ = state.TestedCount;
    // Tested in filter order, each once (as PrepareFilterTest lists them): the filters as bits.
    for (int i = 0; i < testedCount_; ++i) {
        const int k = tested_[static_cast<size_t>(i)];
        if (k < 1 || k > FilterCount || (i > 0 && k <= tested_[static_cast<size_t>(i - 1)])) {
            testedBits_ = 0;
            break;
        }
        testedBits_ |= uint32_t{1} << k;
    }
    popcnt_ = CpuHasPopcnt();
    needed_ = state.MostFailures < 0 ? testedCount_ + 1 : state.SelectedCount - state.MostFailures;
}

// ---- testing ----------------------------------------------------------------------------------------------------

uint64_t LastNumberSweep::Test(std::span<const int> prefix, uint64_t lasts, std::array<int64_t, 100>& passCounts,
                               Scratch* scratch) const {
    return popcnt_ ? TestPopcnt(prefix, lasts, passCounts, scratch)
                   : TestWith<false>(prefix, lasts, passCounts, scratch);
}

template <bool Popcnt>
[[gnu::always_inline]] inline uint64_t LastNumberSweep::TestWith(std::span<const int> prefix, uint64_t lasts,
                                                                 std::array<int64_t, 100>& passCounts,
                                                                 Scratch* scratch) const {
    Shared s;
    const int count = static_cast<int>(prefix.size());
    int first = 0;
    // The head (all but the last number) as the series before left it, when it is the same.
    const int head = count - 1;
    const bool keepHead = scratch && head >= 1 && static_cast<size_t>(head) <= scratch->head_.size();
    if (keepHead && scratch->headCount_ == head &&
        std::equal(prefix.begin(), prefix.begin() + head, scratch->head_.begin())) {
        s = scratch->before_;
        first = head;
    }
    s.Count = count;
    for (int i = first; i < count; ++i) {
        if (keepHead && i == head) {
            scratch->before_ = s;
            std::copy(prefix.begin(), prefix.begin() + head, scratch->head_.begin());
            scratch->headCount_ = head;
        }
        const int x = prefix[static_cast<size_t>(i)];
        s.Differences |= (s.Members >> x) | (s.Reversed >> (63 - x));
        s.Members |= Sweep_Bit(x);
        s.Reversed |= Sweep_Bit(63 - x);
        const uint32_t f = facts_[static_cast<size_t>(x)];
        s.Odd += (f & NumberFacts::Odd) ? 1 : 0;
        s.LowOdd += (f & NumberFacts::LowOdd) ? 1 : 0;
        s.HighOdd += (f & NumberFacts::HighOdd) ? 1 : 0;
        s.Primes += (f & NumberFacts::Prime) ? 1 : 0;
        s.Largest = i == 0 ? x : std::max(s.Largest, x);
        s.Smallest = i == 0 ? x : std::min(s.Smallest, x);
        s.Sum += x;
        s.LowSum += (f & NumberFacts::Low) ? x : 0;
        s.HighSum += (f & NumberFacts::High) ? x : 0;
        s.OddSum += (f & NumberFacts::Odd) ? x : 0;
        s.UnitSum += x % 10;
        s.UnitsSeen |= uint32_t{1} << (x % 10);
        s.PastHits += pastHits_[static_cast<size_t>(x)];
        if (i > 0) {
            const int64_t gap = std::llabs(int64_t{x} - s.Last);
            s.SmallestGap = i == 1 ? gap : std::min(s.SmallestGap, gap);
            s.LargestGap = i == 1 ? gap : std::max(s.LargestGap, gap);
        }
        s.Last = x;
    }

    std::array<uint64_t, FilterCount> passed; // the first testedCount_ are written before they are read
    if (testedBits_) {
        // Filter by filter in straight code: each judgement compiled for its own filter, with no jump to find it.
        int i = 0;
        JudgeInOrder<Popcnt>(std::make_integer_sequence<int, FilterCount>{}, prefix, s, lasts, passCounts, passed, i);
    } else {
        for (int i = 0; i < testedCount_; ++i)
            Judge<Popcnt>(tested_[static_cast<size_t>(i)], prefix, s, lasts, passCounts,
                          passed[static_cast<size_t>(i)]);
    }

    // The keep rule: at least needed_ passes.
    if (needed_ <= 0) return lasts;
    if (needed_ > testedCount_) return 0;
    if (needed_ == testedCount_) {
        uint64_t kept = lasts;
        for (int i = 0; i < testedCount_; ++i) kept &= passed[static_cast<size_t>(i)];
        return kept;
    }
    uint64_t kept = 0;
    for (uint64_t rest = lasts; rest; rest &= rest - 1) {
        const int x = std::countr_zero(rest);
        int passes = 0;
        for (int i = 0; i < testedCount_; ++i) passes += static_cast<int>((passed[static_cast<size_t>(i)] >> x) & 1);
        if (passes >= needed_) kept |= Sweep_Bit(x);
    }
    return kept;
}

template <bool Popcnt>
[[gnu::always_inline]] inline void LastNumberSweep::Judge(int filter, std::span<const int> prefix, const Shared& s,
                                                          uint64_t lasts, std::array<int64_t, 100>& passCounts,
                                                          uint64_t& passed) const {
    const uint64_t mask = (filter <= SimpleFilterCount ? SimpleMask<Popcnt>(filter, s, lasts)
                                                       : RuleMask<Popcnt>(filter, prefix, s, lasts)) &
                          lasts;
    passed = mask;
    passCounts[static_cast<size_t>(filter - 1)] += Sweep_Count<Popcnt>(mask);
}

template <bool Popcnt, int... K>
[[gnu::always_inline]] inline void
LastNumberSweep::JudgeInOrder(std::integer_sequence<int, K...>, std::span<const int> prefix, const Shared& s,
                              uint64_t lasts, std::array<int64_t, 100>& passCounts,
                              std::array<uint64_t, FilterCount>& passed, int& i) const {
    ((((testedBits_ >> (K + 1)) & 1)
          ? Judge<Popcnt>(K + 1, prefix, s, lasts, passCounts, passed[static_cast<size_t>(i++)])
          : void()),
     ...);
}

template <bool Popcnt>
[[gnu::always_inline]] inline uint64_t LastNumberSweep::SimpleMask(int filter, const Shared& s, uint64_t lasts) const {
    const Values& allowed = allowed_[static_cast<size_t>(filter - 1)];
    const int count = s.Count + 1; // of each ticket's test list
    const uint64_t odd = factMasks_[0];
    uint64_t mask = 0;
    switch (filter) {
    case 1: return Sweep_ByFact(allowed, odd, s.Odd);
    case 2: return Sweep_ByFact(allowed, ~odd, count - 1 - s.Odd);
    case 3: return Sweep_ByFact(allowed, factMasks_[1], s.LowOdd);
    case 4: return Sweep_ByFact(allowed, factMasks_[2], s.HighOdd);
    case 5: // the largest
        if (s.Count == 0) return allowed.Window(0);
        return Sweep_When(allowed.Contains(s.Largest), Sweep_UpTo(s.Largest)) |
               (allowed.Window(0) & ~Sweep_UpTo(s.Largest));
    case 6: // the smallest
        if (s.Count == 0) return allowed.Window(0);
        return Sweep_When(allowed.Contains(s.Smallest), ~Sweep_UpTo(s.Smallest - 1)) |
               (allowed.Window(0) & Sweep_UpTo(s.Smallest - 1));
    case 7: return Sweep_ByFact(allowed, factMasks_[3], s.Primes);
    case 8: { // the count of distinct differences, less count - 1
        const std::array<uint64_t, 2>& accepted = acceptedDifferenceCounts_[static_cast<size_t>(count)];
        for (uint64_t rest = lasts; rest; rest &= rest - 1) {
            const int x = std::countr_zero(rest);
            const uint64_t differences = s.Differences | (s.Members >> x) | (s.Reversed >> (63 - x));
            const int d = Sweep_Count<Popcnt>(differences);
            mask |= Sweep_When(((accepted[static_cast<size_t>(d >> 6)] >> (d & 63)) & 1) != 0, Sweep_Bit(x));
        }
        return mask;
    }
    case 9:
    case 10: {
        if (s.Count == 0) return Sweep_When(allowed.Contains(0), ~uint64_t{0});
        // The last gap |x - Last| judged alone: the accepted gaps from Last up, and mirrored from Last down.
        const int last = s.Last;
        const uint64_t lastGap = (allowed.Window(0) << last) |
                                 ((reversedGaps_[static_cast<size_t>(filter - 9)] >> (63 - last)) & Sweep_UpTo(last));
        if (s.Count == 1) return lastGap;
        // With the prefix's gap G: the smallest is G for last gaps of G or more, the largest for gaps up to G.
        const int64_t prefixGap = filter == 9 ? s.SmallestGap : s.LargestGap;
        const uint64_t within = Sweep_UpTo(last + prefixGap - (filter == 9 ? 1 : 0)) &
                                ~Sweep_UpTo(last - prefixGap - (filter == 9 ? 0 : 1));
        return filter == 9 ? Sweep_When(allowed.Contains(prefixGap), ~within) | (lastGap & within)
                           : Sweep_When(allowed.Contains(prefixGap), within) | (lastGap & ~within);
    }
    case 11: return allowed.Window(s.Sum);
    case 12: // the sums whose average is accepted, for lists of Count numbers
        if (count < static_cast<int>(averageSums_.size()))
            return averageSums_[static_cast<size_t>(count)].Window(s.Sum);
        for (uint64_t rest = lasts; rest; rest &= rest - 1) {
            const int x = std::countr_zero(rest);
            mask |= Sweep_When(allowed.Contains((s.Sum + x) / count), Sweep_Bit(x));
        }
        return mask;
    case 13: {
        const uint64_t low = factMasks_[4];
        return (allowed.Window(s.LowSum) & low) | Sweep_When(allowed.Contains(s.LowSum), ~low);
    }
    case 14: {
        const uint64_t high = factMasks_[5];
        return (allowed.Window(s.HighSum) & high) | Sweep_When(allowed.Contains(s.HighSum), ~high);
    }
    case 15: return (allowed.Window(s.OddSum) & odd) | Sweep_When(allowed.Contains(s.OddSum), ~odd);
    case 16: {
        const int64_t evenSum = s.Sum - s.OddSum;
        return (allowed.Window(evenSum) & ~odd) | Sweep_When(allowed.Contains(evenSum), odd);
    }
    case 17: return Sweep_ByMultiplicity(allowed, s.PastHits, pastLayers_, lasts);
    case 18: // the units digit of x added: bit d of the window picks the numbers of digit d
        return digitSets_[static_cast<size_t>(allowed.Window(s.UnitSum) & 1023)];
    default: { // 19: the count of distinct units digits
        const uint64_t seen = digitSets_[s.UnitsSeen & 1023];
        const int kinds = Sweep_Count<Popcnt>(s.UnitsSeen);
        return Sweep_When(allowed.Contains(kinds), seen) | Sweep_When(allowed.Contains(kinds + 1), ~seen);
    }
    }
}

template <bool Popcnt>
[[gnu::always_inline]] inline uint64_t LastNumberSweep::RuleMask(int filter, std::span<const int> prefix,
                                                                 const Shared& s, uint64_t lasts) const {
    Sweep_HoldingLines holding(lasts);
    if (filter == 20) {
        // A present number of the group adds how often the group holds it; one already in the prefix adds nothing.
        for (const GroupLine& line : groups_) {
            if (line.Plain) {
                // Each number of the group written once (or none): x adds a hit when it is new and in the group.
                const int hits = Sweep_Count<Popcnt>(s.Members & line.Layer);
                const uint64_t fresh = line.Layer & ~s.Members & lasts;
                const bool stays = hits < 64 ? ((line.SmallCounts >> hits) & 1) != 0 : line.Counts.Contains(hits);
                const bool grows =
                    hits < 63 ? ((line.SmallCounts >> (hits + 1)) & 1) != 0 : line.Counts.Contains(hits + 1);
                holding.Add(Sweep_When(stays, lasts & ~fresh) | Sweep_When(grows, fresh));
                continue;
            }
            const int64_t hits = Sweep_HitsOf<Popcnt>(line.Group, s.Members);
            holding.Add(Sweep_ByMultiplicity(line.Counts, hits, line.Group, lasts & ~s.Members) |
                        Sweep_When(line.Counts.Contains(hits), lasts & s.Members));
        }
        return holding.Judge(groupTail_);
    }
    if (filter == 21) {
        // A line holds when the last number brings what the prefix lacks of it: nothing, or that one number.
        for (const MustLine& line : musts_) {
            const uint64_t missing = line.Needed & ~s.Members;
            if (line.Others)
                holding.Add(0);
            else if (missing == 0)
                holding.Add(~uint64_t{0});
            else
                holding.Add((missing & (missing - 1)) == 0 ? missing : 0);
        }
        return holding.Judge(mustTail_);
    }
    // Each line's sum is the prefix's part of it and the last number times the count of its last position.
    const int count = s.Count + 1;
    for (const SumLine& line : sums_) {
        int64_t sum = 0;
        int64_t lastTimes = 0;
        for (int p : line.Positions) {
            if (p >= 1 && p < count) sum += prefix[static_cast<size_t>(p - 1)];
            lastTimes += p == count ? 1 : 0;
        }
        if (lastTimes == 0) {
            holding.Add(Sweep_When(line.Sums.Contains(sum), ~uint64_t{0}));
        } else if (lastTimes == 1) {
            holding.Add(line.Sums.Window(sum));
        } else {
            uint64_t holds = 0;
            for (uint64_t rest = lasts; rest; rest &= rest - 1) {
                const int x = std::countr_zero(rest);
                holds |= Sweep_When(line.Sums.Contains(sum + lastTimes * x), Sweep_Bit(x));
            }
            holding.Add(holds);
        }
    }
    return holding.Judge(sumTail_);
}
