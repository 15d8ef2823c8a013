// Number properties, filter rule parsers and rule tests (see U_filter.h).
//
// The property tests run once per filter for every ticket of files of millions of lines, so the ticket path
// allocates nothing: values are computed over the numbers in place, with bit masks where a test needs a set.
#include "numbers/U_filter.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

int CallbackCount = 0;
int OddRangeLow = 0;
int OddRangeHigh = 0;
std::vector<int> PrimeTable;
std::vector<int> CurrentMustLine;
bool TestAnswerA = false;
bool TestAnswerB = false;
std::vector<int> PastDrawNumbers;

namespace {

// ---- parsing ----------------------------------------------------------------------------------------------------

// One token of a number list: a whole number, or a range split at its first "-".
void Filter_AppendToken(std::string_view token, NumberList& list) {
    auto dash = token.find('-');
    if (dash == std::string_view::npos) {
        list.push_back(rtl::StrToInt(token));
        return;
    }
    const int64_t low = rtl::StrToInt(token.substr(0, dash));
    const int64_t high = rtl::StrToInt(token.substr(dash + 1));
    if (low > high) return;
    if (high - low + 1 > MaxRangeValues)
        throw rtl::EConvertError(
            rtl::Format("'%s' is a range of more than %d numbers", rtl::ShortenedInput(token), MaxRangeValues));
    if (static_cast<int64_t>(list.size()) + (high - low + 1) > MaxListValues)
        throw rtl::EConvertError(rtl::Format("The list holds more than %d numbers", MaxListValues));
    for (int64_t v = low; v <= high; ++v) list.push_back(static_cast<int>(v));
}

// "++" and "**" become their codes; any other tail is a count list.
NumberList Filter_ParseTail(std::string_view text) {
    auto colon = text.find(':');
    std::string_view tail = colon == std::string_view::npos ? text : text.substr(colon + 1);
    if (tail == "++") return {RuleTailAny};
    if (tail == "**") return {RuleTailAll};
    return ParseNumberList(tail);
}

// A number list of a rule line, counted against the values the lines of one rule text may hold together: each
// list is bounded by itself, but ten thousand of them are not.
NumberList Filter_ParseRuleList(std::string_view text, int64_t& ruleValues) {
    NumberList list = ParseNumberList(text);
    ruleValues += static_cast<int64_t>(list.size());
    if (ruleValues > MaxRuleValues)
        throw rtl::EConvertError(rtl::Format("The rule lines hold more than %d numbers", MaxRuleValues));
    return list;
}

// Takes the next rule line off the front of rest: the text before the first ";". An empty line, or no ";" at all,
// ends the rule lines.
bool Filter_NextRuleLine(std::string_view& rest, std::string_view& line) {
    auto semicolon = rest.find(';');
    if (semicolon == std::string_view::npos || semicolon == 0) return false;
    line = rest.substr(0, semicolon);
    rest.remove_prefix(semicolon + 1);
    return true;
}

// ---- the family shape of the property tests ---------------------------------------------------------------------

// Whether value is an element of allowed. The filtering run asks this for every filter of every ticket, against
// lists of up to a few hundred values (sum ranges), so the whole list is compared four elements at a time in vector
// registers, without a branch per element; the answer is the one of a search that stops at the first equal one.
using Filter_Int4 = int __attribute__((vector_size(16)));

bool Filter_Allows(std::span<const int> allowed, int value) {
    const int* p = allowed.data();
    const size_t n = allowed.size();
    // A range written as such ("70-230") holds the value at its offset from the first: found without a search.
    if (n > 0) {
        const int64_t at = int64_t{value} - p[0];
        if (at >= 0 && at < static_cast<int64_t>(n) && p[at] == value) return true;
    }
    size_t i = 0;
    const Filter_Int4 wanted = {value, value, value, value};
    Filter_Int4 equal = {0, 0, 0, 0};
    for (; i + 16 <= n; i += 16) {
        Filter_Int4 a, b, c, d;
        std::memcpy(&a, p + i, sizeof a);
        std::memcpy(&b, p + i + 4, sizeof b);
        std::memcpy(&c, p + i + 8, sizeof c);
        std::memcpy(&d, p + i + 12, sizeof d);
        equal |= (a == wanted) | (b == wanted) | (c == wanted) | (d == wanted);
    }
    for (; i + 4 <= n; i += 4) {
        Filter_Int4 a;
        std::memcpy(&a, p + i, sizeof a);
        equal |= a == wanted;
    }
    uint64_t words[2];
    std::memcpy(words, &equal, sizeof words);
    bool found = (words[0] | words[1]) != 0;
    for (; i < n; ++i) found |= p[i] == value;
    return found;
}

// Steps 3 and 4 of every property test, once the value is known: deliver it, or judge it.
bool Filter_Judge(bool& answer, int computed, const AllowedValues& allowed, bool wantValue, int& value) {
    if (wantValue) {
        answer = false;
        value = computed;
        return false;
    }
    answer = allowed.Contains(computed);
    return answer;
}

bool Filter_Judge(bool& answer, int computed, const AllowedValues& allowed) {
    answer = allowed.Contains(computed);
    return answer;
}

// Sums are taken in 64 bits and kept to 32, so absurd inputs wrap instead of overflowing.
int Filter_Narrow(int64_t v) {
    return static_cast<int>(v);
}

// ---- per-number properties --------------------------------------------------------------------------------------

bool Filter_IsOdd(int x) {
    return x % 2 != 0;
}

// Equal to a bound or strictly between them: while low <= high the same as low <= x <= high; with low > high only
// the bounds themselves count.
bool Filter_IsOddInRange(int x, int low, int high) {
    return Filter_IsOdd(x) & ((x == low) | (x == high) | ((low < x) & (x < high)));
}

constexpr std::array<int, 17> Filter_Primes = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59};

constexpr uint64_t Filter_PrimeMask() {
    uint64_t mask = 0;
    for (int p : Filter_Primes) mask |= uint64_t{1} << p;
    return mask;
}

bool Filter_IsPrime(int x) {
    return x >= 0 && x < 64 && ((Filter_PrimeMask() >> x) & 1) != 0;
}

bool Filter_PrimeTableFilled = false;

void Filter_FillPrimeTableOnce() {
    if (Filter_PrimeTableFilled) return;
    Filter_PrimeTableFilled = true;
    PrimeTable.assign(Filter_Primes.begin(), Filter_Primes.end());
}

// The units digits of 0 to 63, looked up: a division by ten costs several steps, and it is taken for every number of
// every ticket.
constexpr std::array<int8_t, 64> Filter_SmallUnitDigits = [] {
    std::array<int8_t, 64> digits{};
    for (int x = 0; x < 64; ++x) digits[static_cast<size_t>(x)] = static_cast<int8_t>(x % 10);
    return digits;
}();

// Units digit as the remainder of division by 10: -9..9, the sign of the number kept.
int Filter_UnitDigit(int x) {
    return static_cast<unsigned>(x) < 64 ? Filter_SmallUnitDigits[static_cast<size_t>(x)] : x % 10;
}

template <class Pred> int Filter_CountIf(std::span<const int> numbers, Pred pred) {
    int count = 0;
    for (int x : numbers) count += pred(x) ? 1 : 0;
    return count;
}

int64_t Filter_AbsDiff(int a, int b) {
    return std::llabs(int64_t{a} - int64_t{b});
}

// Count of distinct absolute differences over all pairs. Differences below 256 (every difference of ball numbers)
// are marked in a bit set; larger ones, which only odd inputs make, go to a list searched from its start.
int Filter_DistinctDifferences(std::span<const int> numbers) {
    // Numbers 0 to 63 as bits: shifting the bits down by each number marks every larger one by its difference.
    uint64_t members = 0;
    bool allSmall = true;
    for (int x : numbers) {
        allSmall = allSmall && x >= 0 && x < 64;
        if (allSmall) members |= uint64_t{1} << x;
    }
    if (allSmall) {
        uint64_t differences = 0;
        for (int x : numbers) differences |= members >> x;
        differences &= ~uint64_t{1};
        // A number written twice differs from itself by 0.
        if (BitCount(members) < static_cast<int>(numbers.size())) differences |= 1;
        return BitCount(differences);
    }
    uint64_t small[4] = {};
    std::vector<int64_t> large;
    for (size_t j = 0; j + 1 < numbers.size(); ++j) {
        for (size_t k = j + 1; k < numbers.size(); ++k) {
            const int64_t d = Filter_AbsDiff(numbers[j], numbers[k]);
            if (d < 256)
                small[d >> 6] |= uint64_t{1} << (d & 63);
            else if (std::find(large.begin(), large.end(), d) == large.end())
                large.push_back(d);
        }
    }
    return BitCount(small[0]) + BitCount(small[1]) + BitCount(small[2]) + BitCount(small[3]) +
           static_cast<int>(large.size());
}

// PastDrawNumbers as marks, made again only when the list changed: CheckPastDrawHits runs once a ticket, and marking
// sixteen past numbers costs several times what counting a ticket's hits does.
struct Filter_PastMarksCache {
    std::vector<int> Past;
    PastDrawMarks Marks{std::span<const int>()};
};

const PastDrawMarks& Filter_PastDrawMarks() {
    static Filter_PastMarksCache cache;
    if (cache.Past != PastDrawNumbers) {
        cache.Past = PastDrawNumbers;
        cache.Marks = PastDrawMarks(cache.Past);
    }
    return cache.Marks;
}

} // namespace

PastDrawMarks::PastDrawMarks(std::span<const int> past) : past_(past) {
    for (int x : past) {
        if (x < 0 || x > 63 || (marks_ >> x) & 1) {
            marked_ = false;
            break;
        }
        marks_ |= uint64_t{1} << x;
    }
}

int PastDrawMarks::Hits(std::span<const int> numbers) const {
    const uint64_t marks = marks_;
    const std::span<const int> past = past_;
    int hits = 0;
    if (marked_) {
        for (int x : numbers) hits += x >= 0 && x <= 63 ? static_cast<int>((marks >> x) & 1) : 0;
    } else {
        for (int x : numbers)
            for (int p : past) hits += x == p ? 1 : 0;
    }
    return hits;
}

int PastDrawMarks::Hits(std::span<const int> numbers, uint64_t bits) const {
    return marked_ ? BitCount(bits & marks_) : Hits(numbers);
}

// ---- allowed values ---------------------------------------------------------------------------------------------

namespace {
// Values spread wider than this are kept sorted instead of as bits (128 KiB of bits at most).
constexpr uint64_t Filter_MaxBitWidth = uint64_t{1} << 20;
} // namespace

ValueSet::ValueSet(std::span<const int> values) : empty_(values.empty()) {
    if (values.empty()) return;
    auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const uint64_t width = static_cast<uint64_t>(int64_t{*highest} - int64_t{*lowest}) + 1;
    if (width > Filter_MaxBitWidth) {
        sorted_.assign(values.begin(), values.end());
        std::sort(sorted_.begin(), sorted_.end());
        return;
    }
    low_ = *lowest;
    width_ = width;
    bits_.assign((width + 63) / 64, 0);
    for (int v : values) {
        const uint64_t at = static_cast<uint64_t>(int64_t{v} - low_);
        bits_[at >> 6] |= uint64_t{1} << (at & 63);
    }
}

bool ValueSet::SortedContains(int value) const {
    return std::binary_search(sorted_.begin(), sorted_.end(), value);
}

bool AllowedValues::ListContains(int value) const {
    return Filter_Allows(std::span<const int>(static_cast<const int*>(items_), static_cast<size_t>(count_)), value);
}

// ---- parsers ----------------------------------------------------------------------------------------------------

NumberList ParseNumberList(std::string_view text) {
    NumberList list;
    if (text.empty() || text == "null") return list;
    if (text.find(' ') == std::string_view::npos) {
        Filter_AppendToken(text, list);
        return list;
    }
    // With one blank appended, every token ends at a blank; a leading, doubled or trailing blank makes an empty
    // token, which the conversion refuses.
    size_t start = 0;
    for (int token = 0; token < MaxListTokens && start <= text.size(); ++token) {
        size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) blank = text.size();
        Filter_AppendToken(text.substr(start, blank - start), list);
        start = blank + 1;
    }
    list.shrink_to_fit();
    return list;
}

PairedRules ParsePairedSpec(std::string_view text) {
    NumberList tail = Filter_ParseTail(text);
    PairedRules rules;
    std::string_view rest = text, line;
    int64_t values = 0;
    for (int i = 0; i < 10000 && Filter_NextRuleLine(rest, line); ++i) {
        // A is in front of the first "=" (empty without one); B is the line after A and one more character.
        auto equals = line.find('=');
        std::string_view a = equals == std::string_view::npos ? std::string_view{} : line.substr(0, equals);
        std::string_view b = line.substr(std::min(a.size() + 1, line.size()));
        rules.push_back({Filter_ParseRuleList(a, values), Filter_ParseRuleList(b, values)});
    }
    rules.push_back({std::move(tail)});
    return rules;
}

ListRules ParseListSpec(std::string_view text) {
    NumberList tail = Filter_ParseTail(text);
    ListRules rules;
    std::string_view rest = text, line;
    int64_t values = 0;
    for (int i = 0; i < 100 && Filter_NextRuleLine(rest, line); ++i)
        rules.push_back(Filter_ParseRuleList(line, values));
    rules.push_back(std::move(tail));
    return rules;
}

std::string RuleTextWithoutPermit(std::string_view ruleText) {
    return std::string(ruleText.substr(0, ruleText.find('|')));
}

// ---- counting callbacks -----------------------------------------------------------------------------------------

void CountOdd(int number) {
    if (Filter_IsOdd(number)) ++CallbackCount;
}

void CountOddInRange(int number) {
    if (Filter_IsOddInRange(number, OddRangeLow, OddRangeHigh)) ++CallbackCount;
}

void CountPrimes(int number) {
    Filter_FillPrimeTableOnce();
    if (Filter_IsPrime(number)) ++CallbackCount;
}

std::vector<int> UnitDigits(std::span<const int> numbers) {
    std::vector<int> digits;
    UnitDigits(digits, numbers);
    return digits;
}

void UnitDigits(std::vector<int>& result, std::span<const int> values) {
    result.resize(values.size());
    std::transform(values.begin(), values.end(), result.begin(), Filter_UnitDigit);
}

// ---- property tests ---------------------------------------------------------------------------------------------

namespace {

// The odd numbers 0 to 63 as bits.
constexpr uint64_t Filter_OddBits = 0xAAAAAAAAAAAAAAAAULL;

// The numbers low..high of 0 to 63 as bits; low <= high.
uint64_t Filter_BitsWithin(int low, int high) {
    if (high < 0 || low > 63) return 0;
    const int from = std::max(low, 0), to = std::min(high, 63);
    return (~uint64_t{0} << from) & (~uint64_t{0} >> (63 - to));
}

// The values of one ticket that need no bounds and no past draws, worked out together. The tests are asked one after
// the other about the same ticket (a filtering pass over a file, a statistics row), so the values of the last ticket
// of four to eight numbers are kept, and the next test reads its own instead of passing over the numbers again. A
// plain ticket (distinct numbers 0 to 63, as nearly every ticket is) has them from its numbers as bits; for any other
// the distinct differences wait for the first ask, as they cost more than the rest together.
struct Filter_TicketValues {
    // Of the kept numbers, their count and their first four and last four (which meet or overlap): the values of a
    // shorter or longer list are worked out again on every ask.
    static constexpr size_t FewestKept = 4, MostKept = 8, NoneKept = ~size_t{0}; // no list is that long
    std::array<int, 4> First{}, Last{};
    size_t Count = NoneKept;
    int Odd = 0, Largest = 0, Smallest = 0, Primes = 0, SmallestGap = 0, LargestGap = 0, UnitSum = 0, UnitKinds = 0;
    int64_t Sum = 0, OddSum = 0;
    uint64_t Members = 0;         // the numbers as bits, when Plain
    bool Plain = false;           // every number within 0 to 63, none twice
    int DistinctDifferences = -1; // -1 until asked

    // Whether these are the values of the numbers, in their order.
    bool Of(std::span<const int> numbers) const {
        const size_t n = numbers.size();
        return n == Count && std::memcmp(First.data(), numbers.data(), sizeof First) == 0 &&
               std::memcmp(Last.data(), numbers.data() + n - Last.size(), sizeof Last) == 0;
    }
};

// One for the unit, like its globals: the tests run one at a time (see U_filter.h).
Filter_TicketValues Filter_LastTicket;

// What a plain ticket's sums need of each number 0 to 63, side by side in one word: whether it is odd, whether it is
// a prime, its units digit, itself when odd, and itself. Each field is wide enough for the sum of eight numbers, so
// adding the words of a ticket's numbers adds every field at once.
struct Filter_SumFields {
    static constexpr int Odd = 0, Primes = 8, Units = 16, OddSum = 24, Sum = 40;
    static constexpr uint64_t Byte = 0xFF, Word = 0xFFFF;
};

constexpr std::array<uint64_t, 64> Filter_SmallSums = [] {
    std::array<uint64_t, 64> words{};
    for (uint64_t x = 0; x < 64; ++x)
        words[x] = (x % 2) << Filter_SumFields::Odd | ((Filter_PrimeMask() >> x) & 1) << Filter_SumFields::Primes |
                   (x % 10) << Filter_SumFields::Units | (x % 2 ? x : 0) << Filter_SumFields::OddSum |
                   x << Filter_SumFields::Sum;
    return words;
}();

// The units digit of each number 0 to 63 as a bit.
constexpr std::array<uint16_t, 64> Filter_SmallUnitBits = [] {
    std::array<uint16_t, 64> bits{};
    for (int x = 0; x < 64; ++x) bits[static_cast<size_t>(x)] = static_cast<uint16_t>(1 << (x % 10));
    return bits;
}();

// The values of a plain ticket of up to eight numbers, from their bits and their words of sums; false for any other
// numbers, leaving v to Filter_WorkOutAny.
bool Filter_WorkOutPlain(Filter_TicketValues& v, std::span<const int> numbers) {
    if (numbers.size() > Filter_TicketValues::MostKept) return false;
    uint64_t members = 0, repeated = 0, sums = 0;
    uint32_t unitsSeen = 0; // bit d for the digit d
    for (int x : numbers) {
        if (static_cast<unsigned>(x) >= 64) return false;
        const uint64_t bit = uint64_t{1} << x;
        repeated |= members & bit;
        members |= bit;
        sums += Filter_SmallSums[static_cast<size_t>(x)];
        unitsSeen |= Filter_SmallUnitBits[static_cast<size_t>(x)];
    }
    if (repeated != 0) return false;
    using F = Filter_SumFields;
    v.Odd = static_cast<int>((sums >> F::Odd) & F::Byte);
    v.Primes = static_cast<int>((sums >> F::Primes) & F::Byte);
    v.UnitSum = static_cast<int>((sums >> F::Units) & F::Byte);
    v.OddSum = static_cast<int64_t>((sums >> F::OddSum) & F::Word);
    v.Sum = static_cast<int64_t>((sums >> F::Sum) & F::Word);
    v.UnitKinds = BitCount(unitsSeen);
    v.Members = members;
    v.Plain = true;
    // The largest and smallest are the highest and lowest bits; shifting the bits down by each number marks every
    // larger one by its difference.
    v.Largest = members ? 63 - std::countl_zero(members) : 0;
    v.Smallest = members ? std::countr_zero(members) : 0;
    uint64_t differences = 0;
    for (int x : numbers) differences |= members >> x;
    v.DistinctDifferences = BitCount(differences & ~uint64_t{1});
    return true;
}

// The values of any numbers, number by number as their tests define them.
void Filter_WorkOutAny(Filter_TicketValues& v, std::span<const int> numbers) {
    int odd = 0, primes = 0;
    int largest = numbers.empty() ? 0 : numbers[0], smallest = largest;
    int64_t sum = 0, oddSum = 0, unitSum = 0;
    uint32_t unitsSeen = 0; // bit d + 9 for the digit d, -9..9
    for (int x : numbers) {
        const bool isOdd = Filter_IsOdd(x);
        odd += isOdd ? 1 : 0;
        primes += Filter_IsPrime(x) ? 1 : 0;
        largest = std::max(largest, x);
        smallest = std::min(smallest, x);
        sum += x;
        oddSum += isOdd ? x : 0;
        const int digit = Filter_UnitDigit(x);
        unitSum += digit;
        unitsSeen |= uint32_t{1} << (digit + 9);
    }
    v.Odd = odd;
    v.Primes = primes;
    v.Largest = largest;
    v.Smallest = smallest;
    v.Sum = sum;
    v.OddSum = oddSum;
    v.UnitSum = Filter_Narrow(unitSum);
    v.UnitKinds = BitCount(unitsSeen);
    v.Members = 0;
    v.Plain = false;
    v.DistinctDifferences = -1; // worked out when asked
}

// The values of the numbers, kept when there are 4 to 8 of them. Out of line, so that the tests' path for a kept
// ticket stays short.
[[gnu::noinline]] Filter_TicketValues& Filter_WorkOut(std::span<const int> numbers) {
    Filter_TicketValues& v = Filter_LastTicket;
    const size_t n = numbers.size();
    const bool kept = n >= Filter_TicketValues::FewestKept && n <= Filter_TicketValues::MostKept;
    v.Count = kept ? n : Filter_TicketValues::NoneKept;
    if (kept) {
        std::copy_n(numbers.begin(), v.First.size(), v.First.begin());
        std::copy_n(numbers.end() - v.Last.size(), v.Last.size(), v.Last.begin());
    }
    if (!Filter_WorkOutPlain(v, numbers)) Filter_WorkOutAny(v, numbers);
    int64_t smallestGap = n < 2 ? 0 : Filter_AbsDiff(numbers[1], numbers[0]), largestGap = smallestGap;
    for (size_t i = 2; i < n; ++i) {
        const int64_t gap = Filter_AbsDiff(numbers[i], numbers[i - 1]);
        smallestGap = std::min(smallestGap, gap);
        largestGap = std::max(largestGap, gap);
    }
    v.SmallestGap = Filter_Narrow(smallestGap);
    v.LargestGap = Filter_Narrow(largestGap);
    return v;
}

// judge(values) on the values of the numbers: the kept ones when they are the same ticket.
template <class Judge> bool Filter_JudgeValues(std::span<const int> numbers, Judge judge) {
    Filter_TicketValues& kept = Filter_LastTicket;
    if (kept.Of(numbers)) [[likely]]
        return judge(kept);
    Filter_TicketValues& worked = Filter_WorkOut(numbers);
    return judge(worked);
}

// Count of odd numbers within low..high (both included), number by number.
int Filter_OddWithin(std::span<const int> numbers, int low, int high) {
    if (low > high) return Filter_CountIf(numbers, [low, high](int x) { return Filter_IsOddInRange(x, low, high); });
    // Within low..high is one unsigned comparison: the distance from low at most the range's width.
    const auto width = static_cast<uint32_t>(int64_t{high} - low);
    return Filter_CountIf(
        numbers, [low, width](int x) { return Filter_IsOdd(x) & (static_cast<uint32_t>(int64_t{x} - low) <= width); });
}

int Filter_DistinctDifferencesOf(Filter_TicketValues& v, std::span<const int> numbers) {
    if (v.DistinctDifferences < 0) v.DistinctDifferences = Filter_DistinctDifferences(numbers);
    return v.DistinctDifferences;
}

} // namespace

// The counting tests leave their count in CallbackCount, as a pass of their callback over the numbers would.

bool CheckOddCount(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        CallbackCount = v.Odd;
        return Filter_Judge(TestAnswerA, CallbackCount, allowed, wantValue, value);
    });
}

bool CheckEvenCount(std::span<const int> numbers, AllowedValues allowed) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        CallbackCount = static_cast<int>(numbers.size()) - v.Odd;
        return Filter_Judge(TestAnswerA, CallbackCount, allowed);
    });
}

bool CheckOddInRange(std::span<const int> numbers, AllowedValues allowed, int low, int high, bool wantValue,
                     int& value) {
    OddRangeLow = low;
    OddRangeHigh = high;
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        // Of a plain ticket, the odd ones of its bits within the bounds.
        CallbackCount = v.Plain && low <= high ? BitCount(v.Members & Filter_OddBits & Filter_BitsWithin(low, high))
                                               : Filter_OddWithin(numbers, low, high);
        return Filter_Judge(TestAnswerA, CallbackCount, allowed, wantValue, value);
    });
}

bool MatchOddInRange(std::span<const int> numbers, AllowedValues allowed, int low, int high) {
    int ignored = 0;
    return CheckOddInRange(numbers, allowed, low, high, false, ignored);
}

bool CheckMaxNumber(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        return Filter_Judge(TestAnswerA, v.Largest, allowed, wantValue, value);
    });
}

bool CheckMinNumber(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        return Filter_Judge(TestAnswerA, v.Smallest, allowed, wantValue, value);
    });
}

bool CheckPrimeCount(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    if (!numbers.empty()) Filter_FillPrimeTableOnce();
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        CallbackCount = v.Primes;
        return Filter_Judge(TestAnswerA, CallbackCount, allowed, wantValue, value);
    });
}

bool CheckAcValue(std::span<const int> numbers, AllowedValues allowed, int mode, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](Filter_TicketValues& v) {
        const int distinct = Filter_DistinctDifferencesOf(v, numbers);
        const int ac = mode == 1 ? distinct - (static_cast<int>(numbers.size()) - 1) : distinct;
        return Filter_Judge(TestAnswerB, ac, allowed, wantValue, value);
    });
}

bool CheckMinDistance(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        value = v.SmallestGap;
        return Filter_Judge(TestAnswerB, value, allowed, wantValue, value);
    });
}

bool CheckMaxDistance(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        value = v.LargestGap;
        return Filter_Judge(TestAnswerB, value, allowed, wantValue, value);
    });
}

bool CheckSum(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        return Filter_Judge(TestAnswerB, Filter_Narrow(v.Sum), allowed, wantValue, value);
    });
}

bool CheckAverage(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        const int average = numbers.empty() ? 0 : Filter_Narrow(v.Sum / static_cast<int64_t>(numbers.size()));
        return Filter_Judge(TestAnswerB, average, allowed, wantValue, value);
    });
}

bool CheckLowSum(std::span<const int> numbers, AllowedValues allowed, int low, int high, bool wantValue, int& value) {
    // Within low..high is one unsigned comparison: the distance from low at most the range's width.
    int64_t sum = 0;
    if (low <= high) {
        const uint32_t from = static_cast<uint32_t>(low), width = static_cast<uint32_t>(high) - from;
        for (int x : numbers) sum += static_cast<uint32_t>(x) - from <= width ? x : 0;
    }
    return Filter_Judge(TestAnswerB, Filter_Narrow(sum), allowed, wantValue, value);
}

bool CheckHighSum(std::span<const int> numbers, AllowedValues allowed, int low, int high, bool wantValue, int& value) {
    return CheckLowSum(numbers, allowed, low, high, wantValue, value);
}

bool CheckOddSum(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        return Filter_Judge(TestAnswerB, Filter_Narrow(v.OddSum), allowed, wantValue, value);
    });
}

bool CheckEvenSum(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value) {
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        return Filter_Judge(TestAnswerB, Filter_Narrow(v.Sum - v.OddSum), allowed, wantValue, value);
    });
}

bool CheckPastDrawHits(std::span<const int> numbers, AllowedValues allowed) {
    const PastDrawMarks& past = Filter_PastDrawMarks();
    return Filter_JudgeValues(numbers, [&](const Filter_TicketValues& v) {
        return Filter_Judge(TestAnswerB, v.Plain ? past.Hits(numbers, v.Members) : past.Hits(numbers), allowed);
    });
}

bool CheckUnitSum(std::span<const int> numbers, AllowedValues allowed) {
    return Filter_JudgeValues(
        numbers, [&](const Filter_TicketValues& v) { return Filter_Judge(TestAnswerB, v.UnitSum, allowed); });
}

bool CheckUnitKinds(std::span<const int> numbers, AllowedValues allowed) {
    return Filter_JudgeValues(
        numbers, [&](const Filter_TicketValues& v) { return Filter_Judge(TestAnswerB, v.UnitKinds, allowed); });
}

NumberFacts::NumberFacts(int lowEnd, int maxNumber) : lowEnd_(lowEnd), maxNumber_(maxNumber) {
    for (int x = 0; x < 64; ++x) table_[static_cast<size_t>(x)] = Work(x);
    // Filled here, once, so that ComputePropertyValues only reads the flag: tickets are tested on several threads.
    Filter_FillPrimeTableOnce();
}

uint32_t NumberFacts::Work(int x) const {
    uint32_t facts = static_cast<uint32_t>(Filter_UnitDigit(x) + 9) << UnitShift;
    if (Filter_IsOdd(x)) facts |= Odd;
    if (Filter_IsOddInRange(x, 1, lowEnd_)) facts |= LowOdd;
    if (Filter_IsOddInRange(x, lowEnd_ + 1, maxNumber_)) facts |= HighOdd;
    if (Filter_IsPrime(x)) facts |= Prime;
    if (1 <= x && x <= lowEnd_) facts |= Low;
    if (lowEnd_ + 1 <= x && x <= maxNumber_) facts |= High;
    return facts;
}

void ComputePropertyValues(std::span<const int> numbers, const NumberFacts& facts, const PastDrawMarks& past,
                           uint32_t wanted, std::span<int, PropertyCount> values) {
    const int count = static_cast<int>(numbers.size());
    if (count > 0) Filter_FillPrimeTableOnce();
    int odd = 0, lowOdd = 0, highOdd = 0, primes = 0;
    int largest = count ? numbers[0] : 0, smallest = largest;
    int64_t sum = 0, lowSum = 0, highSum = 0, oddSum = 0, unitSum = 0;
    uint32_t unitsSeen = 0; // bit d + 9 for the digit d, -9..9
    for (int x : numbers) {
        const uint32_t f = facts.Of(x);
        odd += static_cast<int>(f & NumberFacts::Odd);
        lowOdd += static_cast<int>((f / NumberFacts::LowOdd) & 1);
        highOdd += static_cast<int>((f / NumberFacts::HighOdd) & 1);
        primes += static_cast<int>((f / NumberFacts::Prime) & 1);
        largest = std::max(largest, x);
        smallest = std::min(smallest, x);
        sum += x;
        lowSum += (f & NumberFacts::Low) ? x : 0;
        highSum += (f & NumberFacts::High) ? x : 0;
        oddSum += (f & NumberFacts::Odd) ? x : 0;
        const uint32_t digit = f >> NumberFacts::UnitShift; // the units digit + 9
        unitSum += static_cast<int>(digit) - 9;
        unitsSeen |= uint32_t{1} << digit;
    }
    auto want = [wanted](int slot) { return ((wanted >> slot) & 1) != 0; };
    values[0] = odd;
    values[1] = count - odd;
    values[2] = lowOdd;
    values[3] = highOdd;
    values[4] = largest;
    values[5] = smallest;
    values[6] = primes;
    if (want(7)) values[7] = Filter_DistinctDifferences(numbers) - (count - 1);
    if (want(8) || want(9)) {
        // Gap's two answers in one pass.
        int64_t smallestGap = count < 2 ? 0 : Filter_AbsDiff(numbers[1], numbers[0]), largestGap = smallestGap;
        for (size_t i = 2; i < numbers.size(); ++i) {
            const int64_t gap = Filter_AbsDiff(numbers[i], numbers[i - 1]);
            smallestGap = std::min(smallestGap, gap);
            largestGap = std::max(largestGap, gap);
        }
        values[8] = Filter_Narrow(smallestGap);
        values[9] = Filter_Narrow(largestGap);
    }
    values[10] = Filter_Narrow(sum);
    values[11] = count ? Filter_Narrow(sum / count) : 0;
    values[12] = Filter_Narrow(lowSum);
    values[13] = Filter_Narrow(highSum);
    values[14] = Filter_Narrow(oddSum);
    values[15] = Filter_Narrow(sum - oddSum);
    if (want(16)) values[16] = past.Hits(numbers);
    values[17] = Filter_Narrow(unitSum);
    values[18] = BitCount(unitsSeen);
}

// ---- rule tests -------------------------------------------------------------------------------------------------

const NumberList* PairedRuleTail(const PairedRules& rules) {
    if (rules.empty() || rules.back().empty()) return nullptr;
    return &rules.back().front();
}

std::span<const int> PairedRuleSide(const std::vector<NumberList>& line, size_t i) {
    return i < line.size() ? std::span<const int>(line[i]) : std::span<const int>();
}

namespace {

bool Filter_Contains(std::span<const int> numbers, int x) {
    return std::find(numbers.begin(), numbers.end(), x) != numbers.end();
}

template <class LineHolds> bool Filter_JudgePairedRules(const PairedRules& rules, LineHolds lineHolds) {
    const NumberList* tail = PairedRuleTail(rules);
    if (!tail) return false;
    const int lines = static_cast<int>(rules.size()) - 1;
    int holding = 0;
    for (int i = 0; i < lines; ++i) holding += lineHolds(rules[static_cast<size_t>(i)]) ? 1 : 0;
    return RuleTailHolds(*tail, holding, lines);
}

} // namespace

bool RuleTailHolds(const NumberList& tail, int holdingLines, int lineCount) {
    if (tail.size() == 1 && tail[0] == RuleTailAny) return holdingLines > 0;
    if (tail.size() == 1 && tail[0] == RuleTailAll) return holdingLines == lineCount;
    return Filter_Allows(tail, holdingLines);
}

bool CheckNumberGroups(std::span<const int> numbers, const PairedRules& rules) {
    return Filter_JudgePairedRules(rules, [numbers](const std::vector<NumberList>& line) {
        // Every element of the group is looked up on its own: one written twice counts twice.
        int hits = 0;
        for (int x : PairedRuleSide(line, 1)) hits += Filter_Contains(numbers, x) ? 1 : 0;
        return Filter_Allows(PairedRuleSide(line, 0), hits);
    });
}

bool CheckMustContain(std::span<const int> numbers, const ListRules& rules) {
    CurrentMustLine.clear();
    TestAnswerB = false;
    if (rules.empty()) return false;
    const int lines = static_cast<int>(rules.size()) - 1;
    int holding = 0;
    for (int i = 0; i < lines; ++i) {
        CurrentMustLine = rules[static_cast<size_t>(i)];
        int found = 0;
        for (int x : CurrentMustLine) found += Filter_Contains(numbers, x) ? 1 : 0;
        holding += found == static_cast<int>(CurrentMustLine.size()) ? 1 : 0;
    }
    TestAnswerB = RuleTailHolds(rules.back(), holding, lines);
    return TestAnswerB;
}

bool CheckPositionSum(std::span<const int> numbers, const PairedRules& rules) {
    TestAnswerB = false;
    TestAnswerB = Filter_JudgePairedRules(rules, [numbers](const std::vector<NumberList>& line) {
        int64_t sum = 0;
        for (int p : PairedRuleSide(line, 0))
            if (p >= 1 && p <= static_cast<int>(numbers.size())) sum += numbers[static_cast<size_t>(p - 1)];
        return Filter_Allows(PairedRuleSide(line, 1), Filter_Narrow(sum));
    });
    return TestAnswerB;
}

// ---- prepared rule tests ----------------------------------------------------------------------------------------

namespace {

bool Filter_IsSmall(int x) {
    return x >= 0 && x < 64;
}

uint64_t Filter_Bit(int x) {
    return uint64_t{1} << x;
}

uint32_t Filter_Index(size_t i) {
    return static_cast<uint32_t>(i);
}

} // namespace

TicketNumbers::TicketNumbers(std::span<const int> numbers) : numbers_(numbers) {
    for (int x : numbers) {
        if (Filter_IsSmall(x))
            mask_ |= Filter_Bit(x);
        else
            others_ = true;
    }
}

bool TicketNumbers::Has(int x) const {
    if (Filter_IsSmall(x)) return ((mask_ >> x) & 1) != 0;
    return others_ && Filter_Contains(numbers_, x);
}

RuleTailCounts::RuleTailCounts(const NumberList* tail, int lineCount) {
    if (!tail) return;
    accepted_.resize(static_cast<size_t>(lineCount) + 1);
    for (int h = 0; h <= lineCount; ++h) accepted_[static_cast<size_t>(h)] = RuleTailHolds(*tail, h, lineCount);
}

// Each group one layer of ball numbers: its hits are the bits it shares with the ticket.
template <class CountBits> int PreparedNumberGroups::PlainHolding(uint64_t mask, CountBits countBits) const {
    int holding = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int hits = countBits(mask & layers_[i]);
        holding += hits < 64 ? static_cast<int>((lines_[i].smallCounts >> hits) & 1) : counts_[i].Contains(hits);
    }
    return holding;
}

#if defined(__x86_64__) && defined(__GNUC__)
// With the processor's population count, where it has one (chosen once, when the rule is prepared).
__attribute__((target("popcnt"))) int PreparedNumberGroups::PlainHoldingPopcnt(uint64_t mask) const {
    return PlainHolding(mask, [](uint64_t v) { return __builtin_popcountll(v); });
}
bool CpuHasPopcnt() {
    return __builtin_cpu_supports("popcnt");
}
#else
int PreparedNumberGroups::PlainHoldingPopcnt(uint64_t mask) const {
    return PlainHolding(mask, BitCount);
}
bool CpuHasPopcnt() {
    return false;
}
#endif

PreparedNumberGroups::PreparedNumberGroups(const PairedRules& rules) {
    const NumberList* tail = PairedRuleTail(rules);
    if (!tail) return;
    const size_t lines = rules.size() - 1;
    tail_ = RuleTailCounts(tail, static_cast<int>(lines));
    lines_.resize(lines);
    counts_.reserve(lines);
    for (size_t i = 0; i < lines; ++i) {
        Line& line = lines_[i];
        const std::span<const int> counts = PairedRuleSide(rules[i], 0);
        for (int c : counts)
            if (Filter_IsSmall(c)) line.smallCounts |= Filter_Bit(c);
        counts_.emplace_back(counts);
        // A number written k times goes into the first k layers, so that a present one adds k hits.
        line.firstLayer = Filter_Index(layers_.size());
        line.firstOther = Filter_Index(others_.size());
        std::array<uint32_t, 64> written{};
        for (int x : PairedRuleSide(rules[i], 1)) {
            if (!Filter_IsSmall(x)) {
                others_.push_back(x);
                continue;
            }
            const size_t layer = line.firstLayer + written[static_cast<size_t>(x)]++;
            if (layer == layers_.size()) layers_.push_back(0);
            layers_[layer] |= Filter_Bit(x);
        }
        if (layers_.size() == line.firstLayer) layers_.push_back(0); // a group of no ball number has no hit
        line.layers = Filter_Index(layers_.size()) - line.firstLayer;
        line.others = Filter_Index(others_.size()) - line.firstOther;
    }
    plainGroups_ = layers_.size() == lines && others_.empty();
    popcnt_ = CpuHasPopcnt();
}

bool PreparedNumberGroups::Check(const TicketNumbers& numbers) const {
    const uint64_t mask = numbers.Mask();
    if (plainGroups_) return tail_.Holds(popcnt_ ? PlainHoldingPopcnt(mask) : PlainHolding(mask, BitCount));
    int holding = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        int hits = 0;
        for (uint32_t k = 0; k < line.layers; ++k) hits += BitCount(mask & layers_[line.firstLayer + k]);
        for (uint32_t k = 0; k < line.others; ++k) hits += numbers.Has(others_[line.firstOther + k]) ? 1 : 0;
        const bool holds = hits < 64 ? ((line.smallCounts >> hits) & 1) != 0 : counts_[i].Contains(hits);
        holding += holds ? 1 : 0;
    }
    return tail_.Holds(holding);
}

PreparedMustContain::PreparedMustContain(const ListRules& rules) {
    if (rules.empty()) return;
    const size_t lines = rules.size() - 1;
    tail_ = RuleTailCounts(&rules.back(), static_cast<int>(lines));
    lines_.resize(lines);
    for (size_t i = 0; i < lines; ++i) {
        // Every number of the line must be present, so one written twice asks nothing more.
        Line& line = lines_[i];
        line.firstOther = Filter_Index(others_.size());
        for (int x : rules[i]) {
            if (Filter_IsSmall(x))
                line.needed |= Filter_Bit(x);
            else
                others_.push_back(x);
        }
        line.others = Filter_Index(others_.size()) - line.firstOther;
    }
}

bool PreparedMustContain::Check(const TicketNumbers& numbers) const {
    const uint64_t mask = numbers.Mask();
    int holding = 0;
    for (const Line& line : lines_) {
        bool holds = (mask & line.needed) == line.needed;
        for (uint32_t k = 0; holds && k < line.others; ++k) holds = numbers.Has(others_[line.firstOther + k]);
        holding += holds ? 1 : 0;
    }
    return tail_.Holds(holding);
}

PreparedPositionSum::PreparedPositionSum(const PairedRules& rules) {
    const NumberList* tail = PairedRuleTail(rules);
    if (!tail) return;
    const size_t lines = rules.size() - 1;
    tail_ = RuleTailCounts(tail, static_cast<int>(lines));
    lines_.resize(lines);
    sums_.reserve(lines);
    for (size_t i = 0; i < lines; ++i) {
        const std::span<const int> positions = PairedRuleSide(rules[i], 0);
        lines_[i] = {Filter_Index(positions_.size()), Filter_Index(positions.size())};
        positions_.insert(positions_.end(), positions.begin(), positions.end());
        for (int p : positions) {
            lowestPosition_ = std::min(lowestPosition_, p);
            highestPosition_ = std::max(highestPosition_, p);
        }
        sums_.emplace_back(PairedRuleSide(rules[i], 1));
    }
}

bool PreparedPositionSum::Check(std::span<const int> numbers) const {
    const auto count = static_cast<int>(numbers.size());
    int holding = 0;
    if (lowestPosition_ >= 1 && highestPosition_ <= count) {
        // Every position names a number: no bound to check.
        for (size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            int64_t sum = 0;
            for (uint32_t k = 0; k < line.positions; ++k)
                sum += numbers[static_cast<size_t>(positions_[line.firstPosition + k] - 1)];
            holding += sums_[i].Contains(Filter_Narrow(sum)) ? 1 : 0;
        }
        return tail_.Holds(holding);
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        int64_t sum = 0;
        for (uint32_t k = 0; k < line.positions; ++k) {
            const int p = positions_[line.firstPosition + k];
            if (p >= 1 && p <= count) sum += numbers[static_cast<size_t>(p - 1)];
        }
        holding += sums_[i].Contains(Filter_Narrow(sum)) ? 1 : 0;
    }
    return tail_.Holds(holding);
}

bool CheckNumberGroups(const TicketNumbers& numbers, const PreparedNumberGroups& rules) {
    return rules.Check(numbers);
}

bool CheckMustContain(const TicketNumbers& numbers, const PreparedMustContain& rules) {
    TestAnswerB = rules.Check(numbers);
    return TestAnswerB;
}

bool CheckPositionSum(std::span<const int> numbers, const PreparedPositionSum& rules) {
    TestAnswerB = rules.Check(numbers);
    return TestAnswerB;
}
