// The all-combinations generator (see Combinations.h).
#include "tickets/Combinations.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_NumberLabels.h"

#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Lines a batch: the buffer is written to the file in one piece whenever it fills.
constexpr int Combinations_BatchLines = 2048;

} // namespace

int64_t CountCombinations(int n, int k) {
    if (k < 0 || n < k) return 0;
    k = std::min(k, n - k);
    // After step i the value is C(n - k + i, i), a whole number; 128 bits keep the product exact.
    unsigned __int128 value = 1;
    for (int i = 1; i <= k; ++i) {
        value = value * static_cast<unsigned>(n - k + i) / static_cast<unsigned>(i);
        if (value > INT64_MAX) return INT64_MAX;
    }
    return static_cast<int64_t>(value);
}

int64_t CombinationsFileSize(int n, int k) {
    const int64_t lines = CountCombinations(n, k);
    const int64_t length = TicketLineLength(k);
    return lines > INT64_MAX / length ? INT64_MAX : lines * length;
}

void WriteAllCombinations(const char* const* labels, const std::string& fileName, int n, int k,
                          rtl::ProgressSink* progress) {
    if (k < MinTicketNumbers || k > MaxTicketNumbers)
        throw rtl::Exception(rtl::Format("Tickets of %d numbers cannot be written.", k));
    if (n > NumberLabelSlots) throw rtl::Exception(rtl::Format("%d picks have no labels.", n));
    if (n < k)
        throw rtl::EUserMessage(rtl::UserMessage{"Hint!",
                                                 rtl::Format("Please pick at least %d numbers: every ticket holds %d "
                                                             "of them!",
                                                             k, k),
                                                 rtl::MessageButtons::Ok, rtl::MessageIcon::Information});
    std::array<std::array<char, 2>, NumberLabelSlots> label{};
    for (int p = 0; p < n; ++p) {
        if (!labels[p] || std::strlen(labels[p]) < 2) throw rtl::Exception(rtl::Format("Pick %d has no label.", p + 1));
        label[p] = {labels[p][0], labels[p][1]};
    }

    const int64_t total = CountCombinations(n, k);
    const size_t length = TicketLineLength(k);
    ReplacingFileWriter out(fileName, CombinationsFileSize(n, k));
    rtl::ProgressReporter reporter(progress, total);

    // The current subset as 0-based label positions c[0] < ... < c[k-1], and its line; the last position moves
    // fastest, so the inner loop only rewrites the line's last number.
    std::array<int, MaxTicketNumbers> c{};
    std::array<char, TicketLineLength(MaxTicketNumbers)> line{};
    auto put = [&](int j) {
        line[3 * j] = label[c[j]][0];
        line[3 * j + 1] = label[c[j]][1];
    };
    for (int j = 0; j < k; ++j) {
        c[j] = j;
        put(j);
        line[3 * j + 2] = ' ';
    }
    std::memcpy(line.data() + 3 * k, "  \r\n", 4);

    std::vector<char> batch(Combinations_BatchLines * length);
    char* const begin = batch.data();
    char* const end = begin + batch.size();
    char* p = begin;
    const int last = k - 1;
    const size_t lastAt = 3 * last;
    for (;;) {
        for (int v = c[last]; v < n; ++v) {
            line[lastAt] = label[v][0];
            line[lastAt + 1] = label[v][1];
            std::memcpy(p, line.data(), length);
            p += length;
            if (p == end) {
                out.Write(std::string_view(begin, batch.size()));
                p = begin;
                reporter.Step(Combinations_BatchLines);
            }
        }
        // The rightmost position below the last that can still move on; none left means the last subset is done.
        int j = last - 1;
        while (j >= 0 && c[j] == n - k + j) --j;
        if (j < 0) break;
        ++c[j];
        put(j);
        for (int i = j + 1; i < k; ++i) {
            c[i] = c[i - 1] + 1;
            put(i);
        }
    }
    out.Write(std::string_view(begin, static_cast<size_t>(p - begin)));
    out.Commit();
    reporter.Finish();
}
