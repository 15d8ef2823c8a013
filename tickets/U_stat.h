// Number frequency over draws: how often each ball number was drawn, and the ranking by that count. The Hot-Cold-Prior
// page of the ticket window (HotColdPrior.h) sorts its numbers with it.
//
// A frequency table has exactly 90 slots, one per ball number 1..90: slot i starts as {count 0, number i + 1}.
// Counting only adds to the counts; ranking reorders whole pairs.
#pragma once

#include <array>
#include <cstdint>

namespace db {
class TDataSet;
}

struct FrequencyPair {
    int32_t Count;  // how many times the number was drawn
    int32_t Number; // the ball number, 1..90
};

inline constexpr int FrequencySlots = 90;
using FrequencyTable = std::array<FrequencyPair, FrequencySlots>;

// A fresh table: every count 0, slot i holding the number i + 1.
FrequencyTable PrepareFrequencyTable();

// Adds 1 to the slot of every main number (fields 1..PickCount; bonus fields are never read) of every draw of the
// open data set, from its first record. Only a field whose text is exactly a number's two digits counts ("07"; "7",
// "", " 7" or "91" add nothing). Leaves the data set after its last record.
void CountNumberFrequency(FrequencyTable& pairs, db::TDataSet& draws, int pickCount);

// Orders the first N pairs by count, highest first; equal counts keep their order (ascending numbers in a fresh
// table). N is clamped to 0..90.
void SortByCountDesc(FrequencyTable& pairs, int n);
