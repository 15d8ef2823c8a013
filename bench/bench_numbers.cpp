// Speed of the number properties: the filtering run judges every ticket of a file with up to nineteen property
// tests, so a file of all 13,983,816 tickets of 6 of 49 must go through all of them in a few seconds.
#include "numbers/U_filter.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Conditions as the Default buttons would set them from a few hundred draws of a 6/49 game.
struct Numbers_Conditions {
    NumberList odd = ParseNumberList("1-5"), even = ParseNumberList("1-5"), lowOdd = ParseNumberList("0-4"),
               highOdd = ParseNumberList("0-4"), max = ParseNumberList("25-49"), min = ParseNumberList("1-20"),
               prime = ParseNumberList("0-4"), ac = ParseNumberList("4-10"), minGap = ParseNumberList("1-9"),
               maxGap = ParseNumberList("8-35"), sum = ParseNumberList("70-230"), average = ParseNumberList("12-38"),
               lowSum = ParseNumberList("0-90"), highSum = ParseNumberList("26-200"), oddSum = ParseNumberList("0-160"),
               evenSum = ParseNumberList("0-160"), pastHits = ParseNumberList("0-3"),
               unitSum = ParseNumberList("10-40"), unitKinds = ParseNumberList("3-6");
};

// The same conditions prepared as the filtering run may keep them, for look-ups in constant time.
struct Numbers_PreparedConditions {
    explicit Numbers_PreparedConditions(const Numbers_Conditions& c)
        : odd(c.odd), even(c.even), lowOdd(c.lowOdd), highOdd(c.highOdd), max(c.max), min(c.min), prime(c.prime),
          ac(c.ac), minGap(c.minGap), maxGap(c.maxGap), sum(c.sum), average(c.average), lowSum(c.lowSum),
          highSum(c.highSum), oddSum(c.oddSum), evenSum(c.evenSum), pastHits(c.pastHits), unitSum(c.unitSum),
          unitKinds(c.unitKinds) {}
    ValueSet odd, even, lowOdd, highOdd, max, min, prime, ac, minGap, maxGap, sum, average, lowSum, highSum, oddSum,
        evenSum, pastHits, unitSum, unitKinds;
};

// Every property test on one ticket, as the filtering run calls them (halves split at 49 / 2); the count of
// tests that pass.
template <class C> int Numbers_JudgeTicket(const std::array<int, 6>& ticket, const C& c) {
    constexpr int half = 49 / 2;
    int v = 0, passes = 0;
    passes += CheckOddCount(ticket, c.odd, false, v);
    passes += CheckEvenCount(ticket, c.even);
    passes += CheckOddInRange(ticket, c.lowOdd, 1, half, false, v);
    passes += MatchOddInRange(ticket, c.highOdd, half + 1, 49);
    passes += CheckMaxNumber(ticket, c.max, false, v);
    passes += CheckMinNumber(ticket, c.min, false, v);
    passes += CheckPrimeCount(ticket, c.prime, false, v);
    passes += CheckAcValue(ticket, c.ac, 1, false, v);
    passes += CheckMinDistance(ticket, c.minGap, false, v);
    passes += CheckMaxDistance(ticket, c.maxGap, false, v);
    passes += CheckSum(ticket, c.sum, false, v);
    passes += CheckAverage(ticket, c.average, false, v);
    passes += CheckLowSum(ticket, c.lowSum, 1, half, false, v);
    passes += CheckHighSum(ticket, c.highSum, half + 1, 49, false, v);
    passes += CheckOddSum(ticket, c.oddSum, false, v);
    passes += CheckEvenSum(ticket, c.evenSum, false, v);
    passes += CheckPastDrawHits(ticket, c.pastHits);
    passes += CheckUnitSum(ticket, c.unitSum);
    passes += CheckUnitKinds(ticket, c.unitKinds);
    return passes;
}

// Every ticket of 6 of 49, in lexicographic order, through the judge.
template <class C> void Numbers_JudgeAllTickets(benchmark::State& state, const C& conditions) {
    // The distinct numbers of three past draws at six positions.
    PastDrawNumbers = {2, 7, 9, 13, 18, 21, 24, 27, 30, 33, 36, 38, 41, 44, 47, 49};
    int64_t tickets = 0, passes = 0;
    for (auto _ : state) {
        std::array<int, 6> t{};
        for (t[0] = 1; t[0] <= 44; ++t[0])
            for (t[1] = t[0] + 1; t[1] <= 45; ++t[1])
                for (t[2] = t[1] + 1; t[2] <= 46; ++t[2])
                    for (t[3] = t[2] + 1; t[3] <= 47; ++t[3])
                        for (t[4] = t[3] + 1; t[4] <= 48; ++t[4])
                            for (t[5] = t[4] + 1; t[5] <= 49; ++t[5]) {
                                passes += Numbers_JudgeTicket(t, conditions);
                                ++tickets;
                            }
    }
    benchmark::DoNotOptimize(passes);
    state.counters["tickets"] = static_cast<double>(tickets) / static_cast<double>(state.iterations());
    state.counters["ns_per_ticket"] =
        benchmark::Counter(static_cast<double>(tickets), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The conditions as number lists, searched on every call. Goal: under 2 s at best of three with the machine's load
// average at 4 or more on 8 cores.
void BM_PropertyTests_49_6(benchmark::State& state) {
    Numbers_JudgeAllTickets(state, Numbers_Conditions{});
}
BENCHMARK(BM_PropertyTests_49_6)->Unit(benchmark::kMillisecond)->Iterations(3);

// The conditions as value sets.
void BM_PropertyTests_49_6_ValueSets(benchmark::State& state) {
    Numbers_JudgeAllTickets(state, Numbers_PreparedConditions(Numbers_Conditions{}));
}
BENCHMARK(BM_PropertyTests_49_6_ValueSets)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parsers run once per filtering run; a long sum range and a ten-line rule text show their cost.
void BM_ParseConditions(benchmark::State& state) {
    std::string rule;
    for (int i = 0; i < 10; ++i) rule += "1 2 3=21-120;";
    rule += ":10 9 8";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseNumberList("21-279"));
        benchmark::DoNotOptimize(ParsePairedSpec(rule));
    }
}
BENCHMARK(BM_ParseConditions);

} // namespace
