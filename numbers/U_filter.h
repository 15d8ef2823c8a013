// The number properties of a ticket or a draw, and the filter conditions written about them: the parsers of number
// lists and rule texts, the nineteen property tests behind filters 1 to 19, the three rule tests behind filters 20
// to 22, and the per-number counting callbacks with the unit's shared globals.
// Plain functions over lists of integers: no window and no database. The filtering run judges tickets with them, the
// statistics builders ask them for values. The rule editors' text handling is in numbers/RuleText.h.
//
// The tests share the globals below, so none of them may start while another runs (everything runs on the one
// user-interface thread, one call after the other).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- number lists and rule texts --------------------------------------------------------------------------------

// A parsed number list: the values in the order of the text, duplicates kept.
using NumberList = std::vector<int>;

// A parsed paired rule text (Number Groups, Sum (Specify Position)): element i < L is rule line i as exactly two
// lists {A, B}; the last element holds the tail alone, {tail}. So the line count is size() - 1.
using PairedRules = std::vector<std::vector<NumberList>>;

// A parsed list rule text (Must Contain): the L rule lines, then the tail.
using ListRules = std::vector<NumberList>;

// The tail codes: "++" (at least one line holds) and "**" (every line holds). A count list that is exactly one of
// these numbers acts like the code.
inline constexpr int RuleTailAny = 100;
inline constexpr int RuleTailAll = 101;

// Bounds that keep a typed condition from expanding without end. A range of more than MaxRangeValues values, a
// list of more than MaxListValues values in all, or a rule text whose lines hold more than MaxRuleValues values
// together, is refused like any other malformed text.
inline constexpr int MaxListTokens = 10000;
inline constexpr int MaxRangeValues = 10000;
inline constexpr int MaxListValues = 100000;
inline constexpr int MaxRuleValues = 1000000;

// "01 02 10-12" -> 1, 2, 10, 11, 12. The empty text and "null" give the empty list. Tokens are separated by single
// blanks; a token is a whole number or a range "a-b" (a..b ascending, nothing when a > b). At most MaxListTokens
// tokens are read. A malformed token raises rtl::EConvertError ("'%s' is not a valid integer value").
NumberList ParseNumberList(std::string_view text);

// "1 2=5 12 19;0=7;:++" -> {{[1,2],[5,12,19]}, {[0],[7]}, {[100]}}. Rule lines end at ";" and stop at the first empty
// one; each is split at its first "=". The tail is everything after the first ":" (the whole text without one). At
// most 10000 lines, holding at most MaxRuleValues values together. Raises rtl::EConvertError like ParseNumberList;
// the tail is parsed first.
PairedRules ParsePairedSpec(std::string_view text);

// "5 17;21 33;:1" -> [5,17], [21,33], [1]. The same grammar with plain number lists as lines, at most 100 lines.
ListRules ParseListSpec(std::string_view text);

// A stored rule text may end in "|" and the rule editor's permitted count of wrong lines; the parsers must be given
// the text in front of the first "|".
std::string RuleTextWithoutPermit(std::string_view ruleText);

// ---- allowed values ---------------------------------------------------------------------------------------------

// A number list prepared once for look-ups in constant time, for the filtering run, which judges millions of tickets
// against the same conditions. It answers exactly as a search of the list it was made from.
class ValueSet {
public:
    ValueSet() = default;
    explicit ValueSet(std::span<const int> values);
    bool Contains(int value) const {
        if (width_ == 0) return SortedContains(value);
        const uint64_t at = static_cast<uint64_t>(int64_t{value} - low_);
        return at < width_ && ((bits_[at >> 6] >> (at & 63)) & 1) != 0;
    }
    bool Empty() const { return empty_; }

private:
    bool SortedContains(int value) const;

    int64_t low_ = 0;
    uint64_t width_ = 0; // the values low_ .. low_ + width_ - 1 have a bit each
    std::vector<uint64_t> bits_;
    std::vector<int> sorted_; // instead of the bits, for values spread too far apart
    bool empty_ = true;
};

// Anything that reads as a list of ints: a NumberList, a std::array<int, N>, a span.
template <class List>
concept NumberListLike = requires(const List& list) {
    std::span<const int>(list);
};

// What a property test judges its value against: a number list, searched on every call, or a ValueSet. A view of
// two words, so that it travels in registers: the list or set must outlive it.
class AllowedValues {
public:
    AllowedValues() = default; // nothing allowed
    template <NumberListLike List> AllowedValues(const List& list) {
        std::span<const int> values(list);
        items_ = values.data();
        count_ = static_cast<int64_t>(values.size());
    }
    AllowedValues(const ValueSet& set) : items_(&set), count_(-1) {}
    bool Contains(int value) const {
        if (count_ < 0) return static_cast<const ValueSet*>(items_)->Contains(value);
        // A range written as such ("70-230") holds the value at its offset from the first: found here, without a call.
        if (count_ > 0) {
            const int* items = static_cast<const int*>(items_);
            const auto at = static_cast<uint64_t>(int64_t{value} - items[0]); // below 0 turns very large
            if (at < static_cast<uint64_t>(count_) && items[at] == value) return true;
        }
        return ListContains(value);
    }

private:
    bool ListContains(int value) const;

    const void* items_ = nullptr; // the list's first element, or the ValueSet when count_ is -1
    int64_t count_ = 0;
};

// ---- the unit's globals -----------------------------------------------------------------------------------------

// Counter of one counting pass: callers set it to 0, the callbacks add to it, the counting tests leave their count.
extern int CallbackCount;
// Inclusive bounds of CountOddInRange; set by CheckOddInRange and MatchOddInRange and by the default ranges.
extern int OddRangeLow;
extern int OddRangeHigh;
// The seventeen primes 2..59, filled by the first CountPrimes call of the run and never changed afterwards; read by
// the prime statistics. No number above 59 counts as a prime.
extern std::vector<int> PrimeTable;
// The Must Contain line CheckMustContain checked last.
extern std::vector<int> CurrentMustLine;
// Answer of the last run of the first seven property tests (A) and of the others and two rule tests (B).
extern bool TestAnswerA;
extern bool TestAnswerB;
// The distinct numbers drawn at the ticked positions of three past draws, filled by the filtering run and the
// default range of filter 17 before they test; read by CheckPastDrawHits.
extern std::vector<int> PastDrawNumbers;

// ---- counting callbacks -----------------------------------------------------------------------------------------

// Each adds 1 to CallbackCount when the number has its property.
void CountOdd(int number);        // odd: remainder of division by 2 is not 0
void CountOddInRange(int number); // odd, and equal to OddRangeLow or OddRangeHigh or strictly between them
void CountPrimes(int number);     // one of PrimeTable's entries; the first call fills PrimeTable

// The units digit (number mod 10) of every number, in order: 7, 10, 23, 58 -> 7, 0, 3, 8.
std::vector<int> UnitDigits(std::span<const int> numbers);
// The same into a list the caller keeps (its capacity is reused).
void UnitDigits(std::vector<int>& result, std::span<const int> values);

// ---- property tests ---------------------------------------------------------------------------------------------
//
// Each computes one property of the numbers (read in list order, never changed) and answers whether the value is an
// element of allowed (a list or a ValueSet); an empty allowed list allows nothing. With wantValue set it writes the
// value into value and answers false instead. The statistics builders use the value, the filtering run the answer. For
// an empty list, the largest, smallest and average values are 0; with fewer than two numbers both gaps are 0. The
// values of the last ticket asked about (of four to eight numbers) are kept for the next test of the same numbers.

bool CheckOddCount(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
bool CheckEvenCount(std::span<const int> numbers, AllowedValues allowed);
// Count of odd numbers within low..high (both included), through OddRangeLow and OddRangeHigh.
bool CheckOddInRange(std::span<const int> numbers, AllowedValues allowed, int low, int high, bool wantValue,
                     int& value);
bool MatchOddInRange(std::span<const int> numbers, AllowedValues allowed, int low, int high);
bool CheckMaxNumber(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
bool CheckMinNumber(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
bool CheckPrimeCount(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
// Arithmetic complexity: the count D of distinct absolute differences of all pairs; mode 1 gives D - (n - 1).
bool CheckAcValue(std::span<const int> numbers, AllowedValues allowed, int mode, bool wantValue, int& value);
// Smallest / largest absolute difference of neighbours in list order. Both write value on every call.
bool CheckMinDistance(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
bool CheckMaxDistance(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
bool CheckSum(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
// Sum divided by the count, remainder dropped.
bool CheckAverage(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
// Sum of the numbers within low..high (both included).
bool CheckLowSum(std::span<const int> numbers, AllowedValues allowed, int low, int high, bool wantValue, int& value);
bool CheckHighSum(std::span<const int> numbers, AllowedValues allowed, int low, int high, bool wantValue, int& value);
bool CheckOddSum(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
bool CheckEvenSum(std::span<const int> numbers, AllowedValues allowed, bool wantValue, int& value);
// Count of (number, entry of PastDrawNumbers) pairs that are equal.
bool CheckPastDrawHits(std::span<const int> numbers, AllowedValues allowed);
// Sum of the units digits; count of distinct units digits.
bool CheckUnitSum(std::span<const int> numbers, AllowedValues allowed);
bool CheckUnitKinds(std::span<const int> numbers, AllowedValues allowed);

// PastDrawNumbers (or another list of past numbers) prepared for counting hits: distinct numbers 0 to 63 as bits,
// any other list compared pair by pair. The list must outlive it.
class PastDrawMarks {
public:
    explicit PastDrawMarks(std::span<const int> past);
    // Count of (number, past number) pairs that are equal, as CheckPastDrawHits counts them.
    int Hits(std::span<const int> numbers) const;
    // The same for numbers that are distinct and 0 to 63, given as bits as well.
    int Hits(std::span<const int> numbers, uint64_t bits) const;

private:
    std::span<const int> past_;
    uint64_t marks_ = 0;
    bool marked_ = true;
};

// The values the nineteen property tests above judge, in one pass over the numbers, for the filtering run, with the
// halves of facts (below): slot 0 CheckOddCount, 1 CheckEvenCount, 2 CheckOddInRange over 1..lowEnd, 3 over
// lowEnd + 1..maxNumber, 4 CheckMaxNumber,
// 5 CheckMinNumber, 6 CheckPrimeCount, 7 CheckAcValue mode 1, 8 CheckMinDistance, 9 CheckMaxDistance, 10 CheckSum,
// 11 CheckAverage, 12 CheckLowSum over 1..lowEnd, 13 CheckHighSum over lowEnd + 1..maxNumber, 14 CheckOddSum,
// 15 CheckEvenSum, 16 CheckPastDrawHits against past, 17 CheckUnitSum, 18 CheckUnitKinds. Each is the value its test
// computes; slots whose bit in wanted (bit i for slot i) is clear may be left as they were. Unlike the tests it sets
// none of the unit's globals (it fills PrimeTable as CheckPrimeCount would).
inline constexpr int PropertyCount = 19;

// What ComputePropertyValues asks of each number, for the halves 1..lowEnd and lowEnd + 1..maxNumber: looked up for
// the numbers 0 to 63, worked out for any other. Made once per filtering run.
class NumberFacts {
public:
    NumberFacts(int lowEnd, int maxNumber);
    uint32_t Of(int x) const { return x >= 0 && x < 64 ? table_[static_cast<size_t>(x)] : Work(x); }

    // The bits of a number's facts; above UnitShift its units digit + 9.
    static constexpr uint32_t Odd = 1, LowOdd = 2, HighOdd = 4, Prime = 8, Low = 16, High = 32;
    static constexpr int UnitShift = 8;

private:
    uint32_t Work(int x) const;
    int lowEnd_, maxNumber_;
    std::array<uint32_t, 64> table_{};
};

void ComputePropertyValues(std::span<const int> numbers, const NumberFacts& facts, const PastDrawMarks& past,
                           uint32_t wanted, std::span<int, PropertyCount> values);

// ---- rule tests -------------------------------------------------------------------------------------------------

// The judgement of a rule's tail given H holding lines out of L: [100] holds when H > 0, [101] when H == L, any other
// list when it contains H (an empty list never).
bool RuleTailHolds(const NumberList& tail, int holdingLines, int lineCount);

// A line {counts, group} holds when the count of the group's elements found among the numbers is one of its counts.
// The tail of a paired rule (the single list of its last element); null for a hand-made rule without one, which
// never holds.
const NumberList* PairedRuleTail(const PairedRules& rules);
// List i of a paired rule line; a line short of a list reads it as empty.
std::span<const int> PairedRuleSide(const std::vector<NumberList>& line, size_t i);
// Bits set in a word, without relying on a population-count instruction being available.
inline int BitCount(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ULL);
    v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((v * 0x0101010101010101ULL) >> 56);
}
// Whether the processor counts bits in one instruction (callers compiled for it pick their fast path by this).
bool CpuHasPopcnt();

bool CheckNumberGroups(std::span<const int> numbers, const PairedRules& rules);
// A line holds when every one of its numbers is among the numbers ("null", the empty line, always holds).
bool CheckMustContain(std::span<const int> numbers, const ListRules& rules);
// A line {positions, sums} holds when the sum of the numbers at its 1-based positions is one of its sums; positions
// outside the numbers add nothing.
bool CheckPositionSum(std::span<const int> numbers, const PairedRules& rules);

// ---- prepared rule tests ----------------------------------------------------------------------------------------
//
// The filtering run judges millions of tickets against the same three rule texts. These forms are made once from a
// parsed rule text and answer exactly as the rule tests above for every ticket: duplicates in a line, numbers outside
// 0..63, the "++" and "**" tails and hand-made rules without a tail included. Judging a ticket allocates nothing.

// The numbers of one ticket as a bit mask of the numbers 0 to 63, for membership look-ups in constant time; any other
// number is searched among the numbers (which must outlive it).
class TicketNumbers {
public:
    explicit TicketNumbers(std::span<const int> numbers);
    bool Has(int x) const;
    uint64_t Mask() const { return mask_; }
    std::span<const int> Numbers() const { return numbers_; }

private:
    std::span<const int> numbers_;
    uint64_t mask_ = 0;
    bool others_ = false; // a number outside 0..63 is among them
};

// The accepted counts of holding lines, 0 to L, of a rule's tail; a rule without a tail accepts none.
class RuleTailCounts {
public:
    RuleTailCounts() = default;
    RuleTailCounts(const NumberList* tail, int lineCount);
    bool Holds(int holdingLines) const {
        const auto at = static_cast<size_t>(holdingLines);
        return at < accepted_.size() && accepted_[at] != 0;
    }

private:
    std::vector<unsigned char> accepted_;
};

// A Number Groups rule: per line the group as layers of bits (layer k holds the group's numbers 0..63 written more
// than k times), its other numbers, and the accepted hit counts.
class PreparedNumberGroups {
public:
    PreparedNumberGroups() = default; // never holds
    explicit PreparedNumberGroups(const PairedRules& rules);
    bool Check(const TicketNumbers& numbers) const;

private:
    struct Line {
        uint64_t smallCounts = 0; // bit h: h hits, h < 64, are accepted
        uint32_t firstLayer = 0, layers = 0, firstOther = 0, others = 0;
    };
    std::vector<Line> lines_;
    std::vector<uint64_t> layers_;
    std::vector<int> others_;
    std::vector<ValueSet> counts_; // per line, for 64 hits or more
    RuleTailCounts tail_;
    bool plainGroups_ = false; // every line one layer (layer i of line i) and no other number
    bool popcnt_ = false;      // the processor counts bits in one instruction

    template <class CountBits> int PlainHolding(uint64_t mask, CountBits countBits) const;
    int PlainHoldingPopcnt(uint64_t mask) const;
};

// A Must Contain rule: per line the bits of its numbers 0..63 and its other numbers.
class PreparedMustContain {
public:
    PreparedMustContain() = default; // never holds
    explicit PreparedMustContain(const ListRules& rules);
    bool Check(const TicketNumbers& numbers) const;

private:
    struct Line {
        uint64_t needed = 0;
        uint32_t firstOther = 0, others = 0;
    };
    std::vector<Line> lines_;
    std::vector<int> others_;
    RuleTailCounts tail_;
};

// A Sum (Specify Position) rule: per line its positions, in order, and its accepted sums.
class PreparedPositionSum {
public:
    PreparedPositionSum() = default; // never holds
    explicit PreparedPositionSum(const PairedRules& rules);
    bool Check(std::span<const int> numbers) const;

private:
    struct Line {
        uint32_t firstPosition = 0, positions = 0;
    };
    std::vector<Line> lines_;
    std::vector<int> positions_;
    std::vector<ValueSet> sums_;
    RuleTailCounts tail_;
    int lowestPosition_ = 1, highestPosition_ = 0; // of all lines
};

// The rule tests on their prepared rules. CheckMustContain and CheckPositionSum leave their answer in TestAnswerB as
// the plain tests do; the prepared CheckMustContain does not copy its lines into CurrentMustLine.
bool CheckNumberGroups(const TicketNumbers& numbers, const PreparedNumberGroups& rules);
bool CheckMustContain(const TicketNumbers& numbers, const PreparedMustContain& rules);
bool CheckPositionSum(std::span<const int> numbers, const PreparedPositionSum& rules);
