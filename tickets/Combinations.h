// The all-combinations generator behind the Generate page's "Generate" button: every ticket of k numbers that can be
// made of the n picked numbers, in lexicographic order, written as a ticket text file (TicketFiles.h), and the count
// of those tickets. The page itself (its pick edits and the import afterwards) is in U_Ticket.
#pragma once

#include "platform/rtl/Progress.h"

#include <cstdint>
#include <string>

// C(n, k), the number of k-element subsets of n things: 0 when n < k or k < 0. Exact wherever it fits 64 bits (every
// n up to 60); larger values saturate at INT64_MAX.
int64_t CountCombinations(int n, int k);

// The bytes WriteAllCombinations writes for n picks and tickets of k numbers.
int64_t CombinationsFileSize(int n, int k);

// Writes every k-element subset of the label positions 1..n as one ticket line, lexicographically: the first line
// holds labels 1 to k, the last labels n - k + 1 to n. Label p is the two-character text in Labels[p - 1]
// (NumberLabels after FillNumberLabels). The file is written complete beside its old contents and replaces them only
// at the end; a failed write leaves the old file and raises.
// Refusals, before anything is written (rtl::EUserMessage): n < k ("Hint!"), and too little room on the disk for the
// C(n, k) * (3k + 4) bytes ("Error!"). k must be 2 to 15 (the ticket line's bounds) and n at most 60 with a label in
// every slot below n: anything else is a programming error (rtl::Exception).
// Progress counts lines, reported once per batch of 2048.
void WriteAllCombinations(const char* const* labels, const std::string& fileName, int n, int k,
                          rtl::ProgressSink* progress = nullptr);
