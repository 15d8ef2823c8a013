// The wheel generator (see WheelTickets.h).
#include "tickets/WheelTickets.h"

#include "platform/db/DB.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_NumberLabels.h"

#include <algorithm>
#include <cstring>
#include <tuple>

// Turns wheel formula tables into ticket lines. ListWheelFormulas finds the tables that fit a pick
// count by their file names; WriteWheelTickets then goes through one opened table, parses each
// record with ReadWheelPositions and replaces positions by the labels of the picks. Parsing
// reports a fault as text, and the writer turns it into an error naming table and record. Output
// starts only when the whole table has passed.
bool ReadWheelPositions(std::string_view text, std::vector<int>& positions, std::string& fault) {
    positions.clear();
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && text[end] != ' ') ++end;
        std::string_view run = text.substr(at, end - at);
        at = end;
        if (!std::all_of(run.begin(), run.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            fault = "\"" + std::string(run) + "\" is not a position";
            return false;
        }
        // A single digit is allowed, but a longer run must split into pairs: "123" is refused.
        if (run.size() > 2 && run.size() % 2 != 0) {
            fault = "\"" + std::string(run) + "\" is no run of two-digit positions";
            return false;
        }
        // One or two digits are one position; a longer run is packed pairs.
        size_t width = run.size() <= 2 ? run.size() : 2;
        // "010203" has width 2 and gives 1, 2, 3; "7" has width 1 and gives 7. The range of a
        // position is not checked here, so "00" gives 0 and the caller must test it.
        for (size_t i = 0; i < run.size(); i += width) {
            int p = 0;
            for (size_t j = i; j < i + width; ++j) p = p * 10 + (run[j] - '0');
            positions.push_back(p);
        }
    }
    // Reached by an empty text and by one of blanks only.
    if (positions.empty()) {
        fault = "holds no positions";
        return false;
    }
    // Counts all the positions of the record, also those beyond the ones a ticket uses.
    if (positions.size() > static_cast<size_t>(MaxWheelPositions)) {
        fault = rtl::Format("holds more than %d positions", MaxWheelPositions);
        return false;
    }
    return true;
}

std::vector<std::string> ListWheelFormulas(const std::string& folder, int pickCount, int n) {
    // Pick count 5 and 12 picks give "05-12", 9 picks give "05-09".
    const std::string prefix = "0" + rtl::IntToStr(pickCount) + "-" + (n <= 9 ? "0" : "") + rtl::IntToStr(n);
    struct Entry {
        int X, Y;
        std::string Text;
    };
    std::vector<Entry> entries;
    for (const std::string& name : rtl::ListFiles(folder, "*")) {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        const std::string ext = name.substr(dot);
        if (ext != ".DB" && ext != ".db") continue;
        // Both tests are needed: comparing five characters already fails for a longer prefix, and
        // the length test states that only five-character prefixes are served.
        if (name.compare(0, 5, prefix) != 0 || prefix.size() != 5) continue;
        // The extension starts at the last dot but the base ends at the first, so a name with two
        // dots loses everything between them.
        const std::string base = name.substr(0, name.find('.'));
        // Five characters of prefix, one separator and at least one character of entry text.
        if (base.size() < 7) continue;
        Entry e{0, 0, base.substr(6)};
        // X and Y are the numbers the entry begins with, before and after its first "-"; a missing one sorts first.
        auto leadingNumber = [](std::string_view t) {
            int v = -1;
            // Stops after nine digits, so the value always fits an int. No digit at all leaves -1.
            for (size_t i = 0; i < t.size() && t[i] >= '0' && t[i] <= '9' && i < 9; ++i)
                v = (v < 0 ? 0 : v * 10) + (t[i] - '0');
            return v;
        };
        // "3-4" gives X 3 and Y 4; "3" alone gives X 3 and Y -1 and so comes before it.
        const size_t dash = e.Text.find('-');
        e.X = leadingNumber(e.Text);
        e.Y = dash == std::string::npos ? -1 : leadingNumber(std::string_view(e.Text).substr(dash + 1));
        entries.push_back(std::move(e));
    }
    // Compares numbers and not text, so "9-2" comes before "10-1". The text settles equal numbers,
    // such as "3-4" and "03-4", and makes the order independent of the folder listing.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.X, a.Y, a.Text) < std::tie(b.X, b.Y, b.Text); });
    std::vector<std::string> texts;
    for (auto& e : entries) texts.push_back(std::move(e.Text));
    return texts;
}

namespace {

// Always throws, so the checks that call it need no return after it. Records are numbered from 1.
[[noreturn]] void WheelTickets_RefuseRecord(const std::string& table, int record, const std::string& what) {
    throw rtl::EUserMessage(
        rtl::UserMessage{"Error!", rtl::Format("The wheel formula %s is damaged: record %d %s.", table, record, what),
                         rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
}

} // namespace

void WriteWheelTickets(int k, const char* const* labels, int n, const std::string& fileName, db::TDataSet& wheel,
                       const std::string& tableName) {
    // A k outside the bounds skips the label checks and the table altogether and goes straight to
    // committing an empty file.
    const bool writable = k >= MinTicketNumbers && k <= MaxTicketNumbers;
    if (writable) {
        if (n > NumberLabelSlots) throw rtl::Exception(rtl::Format("%d picks have no labels.", n));
        // Writing takes the first two characters of a label without looking, so each label that a
        // position can name must have them.
        for (int p = 0; p < n; ++p)
            if (!labels[p] || std::strlen(labels[p]) < 2)
                throw rtl::Exception(rtl::Format("Pick %d has no label.", p + 1));
    }

    // Every record is read and checked before the first byte is written.
    std::vector<int> slots; // k label slots a ticket, ticket after ticket
    if (writable) {
        std::vector<int> positions;
        std::string fault;
        int record = 0;
        for (wheel.First(); !wheel.Eof(); wheel.Next()) {
            ++record;
            if (!ReadWheelPositions(wheel.Fields(0)->AsString(), positions, fault))
                WheelTickets_RefuseRecord(tableName, record, fault);
            if (positions.size() < static_cast<size_t>(k))
                WheelTickets_RefuseRecord(tableName, record, rtl::Format("holds fewer than %d positions", k));
            // Only the first k positions are checked; later ones in the record may repeat or lie
            // outside the picks.
            for (int i = 0; i < k; ++i) {
                const int p = positions[static_cast<size_t>(i)];
                if (p < 1 || p > n)
                    WheelTickets_RefuseRecord(tableName, record,
                                              rtl::Format("names position %d, outside 1 to %d", p, n));
                // Searches just the positions before i; finding none gives the end of that range,
                // begin + i.
                if (std::find(positions.begin(), positions.begin() + i, p) != positions.begin() + i)
                    WheelTickets_RefuseRecord(tableName, record, rtl::Format("names position %d twice", p));
                // Positions count from 1 and labels from 0: with k = 3, "010203" adds slots 0, 1,
                // 2.
                slots.push_back(p - 1);
            }
        }
    }

    // Every accepted record added exactly k slots, so the division is exact. The test of writable
    // also keeps a k of 0 out of it.
    const size_t tickets = writable ? slots.size() / static_cast<size_t>(k) : 0;
    const size_t bytes = writable ? tickets * static_cast<size_t>(TicketLineLength(k)) : 0;
    // Created only after the loop above, so a refused record never gets as far as the file.
    ReplacingFileWriter out(fileName, static_cast<int64_t>(bytes));
    if (writable) {
        std::string lines;
        lines.reserve(bytes);
        for (size_t t = 0; t < slots.size(); t += static_cast<size_t>(k)) {
            for (int i = 0; i < k; ++i) {
                const char* label = labels[slots[t + static_cast<size_t>(i)]];
                lines += label[0];
                lines += label[1];
                lines += ' ';
            }
            // Two more blanks and the line end close each ticket, which makes 3k + 4 characters:
            // 19 for k = 5.
            lines += "  \r\n";
        }
        out.Write(lines);
    }
    // Also reached without any ticket, which is how an empty table replaces the old file by an
    // empty one.
    out.Commit();
}
