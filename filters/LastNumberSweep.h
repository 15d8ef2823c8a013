// The ticket test (TestTicket.h) for a whole series of tickets at once: tickets whose tested numbers are the same but
// for the last one. A file written in lexicographic order (every combination of a game, say) is made of such series,
// a few tickets each, so what the tickets share is worked out once per series, and each filter's judgement of every
// ticket of the series comes out as one word of bits, bit x for the ticket whose last tested number is x.
//
// It serves test lists of ball numbers 0 to 63 only; the pass tests any other ticket one by one. Its answers and pass
// counts are exactly those of TestTicket on each ticket of the series.
#pragma once

#include "filters/TestTicket.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class LastNumberSweep {
public:
    // Takes what it needs from a prepared State (PrepareFilterTest); State may change or go afterwards.
    explicit LastNumberSweep(const FilterTestState& state);

    // What the tickets of a series share, worked out from the prefix.
    struct Shared {
        uint64_t Members = 0, Reversed = 0; // bit x, and bit 63 - x, for each number x of the prefix
        uint64_t Differences = 0;           // bit d for each difference d of two numbers of the prefix
        int Count = 0;                      // of the prefix
        int Odd = 0, LowOdd = 0, HighOdd = 0, Primes = 0;
        int Largest = 0, Smallest = 0, Last = 0;
        int64_t Sum = 0, LowSum = 0, HighSum = 0, OddSum = 0, UnitSum = 0, PastHits = 0;
        int64_t SmallestGap = 0, LargestGap = 0;
        uint32_t UnitsSeen = 0; // bit d for each units digit d
    };
    // What a caller keeps from one series to the next (one for each thread): the shared part of the last prefix
    // without its last number, which the following series of a file in lexicographic order mostly have in common.
    class Scratch {
        friend class LastNumberSweep;
        std::array<int, 16> head_{};
        int headCount_ = -1; // none kept
        Shared before_;
    };

    // Tests the tickets whose test lists are Prefix followed by x, for each bit x of Lasts: every number of Prefix is
    // 0 to 63. Adds each filter's passes to PassCounts (as TestTicket on each ticket) and returns the bits of the
    // kept tickets. With a Scratch (made for this sweep), the work of a prefix's head is reused from the series before.
    uint64_t Test(std::span<const int> prefix, uint64_t lasts, std::array<int64_t, 100>& passCounts,
                  Scratch* scratch = nullptr) const;

    // The accepted values of a condition, as bits over the span of its values (a sorted list when they are spread
    // too far apart).
    class Values {
    public:
        Values() = default;
        explicit Values(std::span<const int> values);
        [[gnu::always_inline]] bool Contains(int64_t value) const {
            if (!sorted_.empty()) return SortedContains(value);
            const int64_t at = value - low_;
            if (at < 0 || at >= width_) return false;
            return ((bits_[static_cast<size_t>((at + 64) >> 6)] >> ((at + 64) & 63)) & 1) != 0;
        }
        // Bit i for the value Base + i, i from 0 to 63.
        [[gnu::always_inline]] uint64_t Window(int64_t base) const {
            if (!sorted_.empty()) return SortedWindow(base);
            // The padding word in front stands for the values low_ - 64 .. low_ - 1.
            const int64_t at = base - low_ + 64;
            if (at < 0 || at >= width_ + 64 || bits_.empty()) return 0;
            const auto word = static_cast<size_t>(at >> 6);
            const int shift = static_cast<int>(at & 63);
            const uint64_t first = bits_[word] >> shift;
            return shift == 0 ? first : first | (bits_[word + 1] << (64 - shift));
        }

    private:
        bool SortedContains(int64_t value) const;
        uint64_t SortedWindow(int64_t base) const;

        int64_t low_ = 0;
        int64_t width_ = 0;          // low_ .. low_ + width_ - 1 have a bit each, after a word of padding
        std::vector<uint64_t> bits_; // a zero word, the bits, a zero word
        std::vector<int> sorted_;    // instead of the bits
    };

    // The numbers 0 to 63 of a list, by how often the list holds them: Layers[k] has the numbers held more than k
    // times.
    struct Layers {
        std::vector<uint64_t> Masks;
        bool Others = false; // the list holds a number outside 0 to 63
        explicit Layers(std::span<const int> values);
        Layers() = default;
    };

private:
    struct GroupLine {
        Values Counts;
        Layers Group;
        bool Plain = false; // no ball number written twice in the group: its numbers are Layer
        uint64_t Layer = 0;
        uint64_t SmallCounts = 0; // bit h for an accepted count h below 64
    };
    struct MustLine {
        uint64_t Needed = 0;
        bool Others = false; // a number outside 0 to 63: never among a ticket's numbers here
    };
    struct SumLine {
        std::vector<int> Positions;
        Values Sums;
    };

    // Test with the processor's population count (where it has one), and with or without it.
    uint64_t TestPopcnt(std::span<const int> prefix, uint64_t lasts, std::array<int64_t, 100>& passCounts,
                        Scratch* scratch) const;
    // Inlined into TestPopcnt, so that it is compiled for the processor's population count there.
    template <bool Popcnt>
    [[gnu::always_inline]] uint64_t TestWith(std::span<const int> prefix, uint64_t lasts,
                                             std::array<int64_t, 100>& passCounts, Scratch* scratch) const;
    // Filter's judgement of the series into Passed and its passes into PassCounts; JudgeInOrder judges every filter
    // of testedBits_, in filter order, each compiled for its own filter.
    template <bool Popcnt>
    [[gnu::always_inline]] void Judge(int filter, std::span<const int> prefix, const Shared& s, uint64_t lasts,
                                      std::array<int64_t, 100>& passCounts, uint64_t& passed) const;
    template <bool Popcnt, int... K>
    [[gnu::always_inline]] void JudgeInOrder(std::integer_sequence<int, K...>, std::span<const int> prefix,
                                             const Shared& s, uint64_t lasts, std::array<int64_t, 100>& passCounts,
                                             std::array<uint64_t, FilterCount>& passed, int& i) const;
    template <bool Popcnt>
    [[gnu::always_inline]] uint64_t SimpleMask(int filter, const Shared& s, uint64_t lasts) const;
    template <bool Popcnt>
    [[gnu::always_inline]] uint64_t RuleMask(int filter, std::span<const int> prefix, const Shared& s,
                                             uint64_t lasts) const;

    std::array<Values, SimpleFilterCount> allowed_;
    std::array<uint64_t, 6> factMasks_{};    // per fact bit of NumberFacts (Odd .. High), the numbers 0 to 63 having it
    std::array<uint64_t, 2> reversedGaps_{}; // filters 9 and 10: bit 63 - g for each accepted gap g below 64
    std::vector<Values> averageSums_;        // filter 12: per count of numbers, the sums of an accepted average
    // Filter 8: per count of numbers, bit d (of two words) for each count d of distinct differences that is accepted.
    std::vector<std::array<uint64_t, 2>> acceptedDifferenceCounts_;
    std::vector<uint64_t> digitSets_; // per set of digits (bit d for d), the numbers 0 to 63 of those units digits
    std::array<uint32_t, 64> facts_{};
    std::array<int, 64> pastHits_{}; // how often PastDrawNumbers holds each number
    Layers pastLayers_;

    std::vector<GroupLine> groups_;
    RuleTailCounts groupTail_;
    std::vector<MustLine> musts_;
    RuleTailCounts mustTail_;
    std::vector<SumLine> sums_;
    RuleTailCounts sumTail_;

    std::array<int, FilterCount> tested_{};
    int testedCount_ = 0;
    uint32_t testedBits_ = 0; // bit k for each tested filter k, when they are listed in filter order; else none
    int needed_ = 0;          // the passes a ticket needs to be kept; above testedCount_ none is kept
    bool popcnt_ = false;     // the processor counts bits in one instruction
};
