// The eleven statistics table builders and their grid looks. The shared frame (re-creating a table, reading the
// range, the number list of a draw) is in StatisticsFrame; the values come from the property tests of
// numbers/U_filter wherever one measures them.
#include "statistics/StatisticsBuilders.h"

#include "numbers/U_filter.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "shell/U_DaModal.h"
#include "shell/CurrentGame.h"
#include "statistics/StatisticsFrame.h"
#include "tickets/U_stat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>

std::vector<int> StatPositions;

TStatisticsSource CurrentStatisticsSource() {
    if (!DaModule) throw rtl::Exception("The statistics need the data module");
    TStatisticsSource s;
    s.Draws = DaModule->nuEditQuery;
    s.Table = DaModule->staQuery;
    s.TableFolder = AppDir + "lottery data/";
    s.GameFolder = LotteryDir;
    s.DrawTable = DrawTable;
    s.RangeFrom = RangeFrom;
    s.RangeTo = RangeTo;
    s.MaxNumber = MaxNumber;
    s.PickCount = PickCount;
    s.Positions = StatPositions;
    return s;
}

std::string IntToText(int value) {
    return rtl::IntToStr(value);
}

namespace {

void StatisticsBuilders_SetInt(db::TQuery& table, int field, int value) {
    table.Fields(field)->SetAsString(IntToText(value));
}

// The ball numbers 1..MaxNumber of one class as the memo lists them: "03 06 09 " (the last blank included).
std::vector<std::string> StatisticsBuilders_ClassLists(int maxNumber, int classCount,
                                                       int (*classOf)(int number, int classCount)) {
    std::vector<std::string> lists(static_cast<size_t>(classCount));
    for (int n = 1; n <= maxNumber; ++n) lists[static_cast<size_t>(classOf(n, classCount))] += TwoDigitText(n) + " ";
    return lists;
}

// ---- Drawings Trend --------------------------------------------------------------------------------------------

// The marks of the next-draw row: characters 2n-1 and 2n of the file's first line for number n, an empty text past
// the end of a short line. No file, or a file without a line, means no marks.
std::vector<std::string> StatisticsBuilders_ReadNextDrawMarks(const std::string& gameFolder, int maxNumber) {
    std::vector<std::string> marks(static_cast<size_t>(maxNumber), NoNextDrawMark);
    const std::string fileName = gameFolder + NextDrawMarksFile;
    if (!rtl::FileExists(fileName)) return marks;
    rtl::TStringList lines;
    lines.LoadFromFile(fileName);
    if (lines.Count() == 0) return marks;
    const std::string line = lines.Get(0);
    for (int n = 1; n <= maxNumber; ++n) marks[static_cast<size_t>(n - 1)] = rtl::Copy(line, 2 * n - 1, 2);
    return marks;
}

// ---- Number Groups ---------------------------------------------------------------------------------------------

struct StatisticsBuilders_ZoneGroups {
    int Count;
    int Size; // numbers in every group but the last
    int Max;  // the game's highest number
    int First(int g) const { return g * Size + 1; }
    int Last(int g) const { return g == Count - 1 ? Max : (g + 1) * Size; }
    // The group of a ball number, -1 outside 1..Max.
    int Of(int number) const {
        if (number < 1 || number > Max) return -1;
        return Size == 0 ? Count - 1 : std::min((number - 1) / Size, Count - 1);
    }
};

} // namespace

// ---- Drawings Trend --------------------------------------------------------------------------------------------

TStatGridLook BuildNumberDistribute(const TStatisticsSource& source) {
    CheckStatisticsSource(source);
    const int maxNumber = source.MaxNumber;
    std::string create = "create table Numberdistribute (Dates date";
    for (int n = 1; n <= maxNumber; ++n) create += ",p" + rtl::IntToStr(n) + " char(2)";
    create += ")";
    db::TQuery& table = *source.Table;
    RecreateStatTable(table, source.TableFolder, "Numberdistribute", create);

    // One row per draw, read straight from the draws (this page has fifty columns and is built on every show): each
    // drawn number's text in the column of its value. A text that names no column is left out; the rest of the draw
    // and the later draws are kept. A date goes over as a date, without a trip through its text.
    db::TDataSet& draws = *source.Draws;
    draws.First();
    const int fieldCount = draws.FieldCount();
    std::vector<db::TField*> numbers;
    for (int k = 1; k <= std::min(source.PickCount, fieldCount - 1); ++k) numbers.push_back(draws.Fields(k));
    db::TField* const drawDate = fieldCount > 0 ? draws.Fields(0) : nullptr;
    db::TField* const dates = table.Fields(0);
    const bool dateToDate = drawDate && drawDate->DataType() == db::ftDate && dates->DataType() == db::ftDate;
    for (int i = 0, count = draws.RecordCount(); i < count && !draws.Eof(); ++i, draws.Next()) {
        table.Append();
        if (dateToDate) {
            if (!drawDate->IsNull()) dates->SetAsDateTime(drawDate->AsDateTime());
        } else if (drawDate) {
            dates->SetAsString(drawDate->AsString());
        }
        for (db::TField* number : numbers) {
            const std::string text = number->AsString();
            const int v = NumberOfText(text);
            if (v >= 1 && v <= maxNumber) table.Fields(v)->SetAsString(text);
        }
    }
    PostPendingRow(table);

    // The next-draw row closes the table: no date, and the marks read back from the game folder.
    table.First();
    table.Append();
    table.Fields(0)->SetAsString("");
    table.Post();
    table.Last();
    const std::vector<std::string> marks = StatisticsBuilders_ReadNextDrawMarks(source.GameFolder, maxNumber);
    table.Edit();
    for (int n = 1; n <= maxNumber; ++n) table.Fields(n)->SetAsString(marks[static_cast<size_t>(n - 1)]);
    table.Post();

    TStatGridLook look{"Numberdistribute", {}};
    TStatColumnLook date;
    date.Column = 0;
    date.TitleFontSize = StatTitleFontSize;
    look.Columns.push_back(date);
    for (int n = 1; n <= maxNumber; ++n) {
        TStatColumnLook c = StyledTitle(n, TwoDigitText(n));
        c.FontColor = StatNumberColor;
        look.Columns.push_back(c);
    }
    return look;
}

// ---- Base -----------------------------------------------------------------------------------------------------

namespace {

void StatisticsBuilders_WriteBaseRow(db::TQuery& t, const std::vector<int>& a, int half) {
    const int count = static_cast<int>(a.size());
    int odd = 0, smallOdd = 0, value = 0;
    CheckOddCount(a, a, true, odd);
    StatisticsBuilders_SetInt(t, 2, odd);
    StatisticsBuilders_SetInt(t, 3, count - odd);
    CheckOddInRange(a, a, 1, half, true, smallOdd);
    StatisticsBuilders_SetInt(t, 4, smallOdd);
    StatisticsBuilders_SetInt(t, 5, odd - smallOdd);
    // Largest, smallest and average need one number, the gaps two: without them their cells stay empty.
    if (count > 0) {
        CheckMaxNumber(a, a, true, value);
        t.Fields(6)->SetAsString(TwoDigitText(value));
        CheckMinNumber(a, a, true, value);
        t.Fields(7)->SetAsString(TwoDigitText(value));
    }
    CheckPrimeCount(a, a, true, value);
    StatisticsBuilders_SetInt(t, 8, value);
    if (count > 1) {
        CheckMinDistance(a, a, true, value);
        StatisticsBuilders_SetInt(t, 9, value);
        CheckMaxDistance(a, a, true, value);
        StatisticsBuilders_SetInt(t, 10, value);
    }
    if (count > 0) {
        CheckAverage(a, a, true, value);
        StatisticsBuilders_SetInt(t, 11, value);
    }
}

} // namespace

TStatGridLook BuildBaseAnalyze(const TStatisticsSource& source) {
    const int half = source.MaxNumber / 2;
    BuildPerDrawTable(source, "Baseanalyze",
                      std::string("create table Baseanalyze (Dates date, Draws char(23), Odd char(4),") +
                          " Even char(5), Smallodd char(8), Bigodd char(8), sMax char(4), sMin char(4)," +
                          " Prime char(5), Minbeapart char(11), Maxbeapart char(11), Average char(7))",
                      [half](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
                          StatisticsBuilders_WriteBaseRow(t, draws[i].Values, half);
                      });
    TStatGridLook look{"Baseanalyze", {}};
    TStatColumnLook drawText;
    drawText.Column = 1;
    drawText.Width = 110;
    look.Columns.push_back(drawText);
    const char* titles[] = {"", "", "Low Odd", "High Odd", "Max", "Min", "", "Min Distance", "Max Distance", ""};
    for (int c = 2; c <= 11; ++c) look.Columns.push_back(StyledTitle(c, titles[c - 2]));
    return look;
}

// ---- AC, sums, units digits ------------------------------------------------------------------------------------

namespace {

void StatisticsBuilders_WriteACRow(db::TQuery& t, const std::vector<int>& a) {
    int ac = 0;
    CheckAcValue(a, a, 1, true, ac);
    StatisticsBuilders_SetInt(t, 2, ac);
}

void StatisticsBuilders_WriteSumRow(db::TQuery& t, const std::vector<int>& a, int maxNumber) {
    const int half = maxNumber / 2;
    int value = 0;
    CheckSum(a, a, true, value);
    StatisticsBuilders_SetInt(t, 2, value);
    CheckLowSum(a, a, 1, half, true, value);
    StatisticsBuilders_SetInt(t, 3, value);
    CheckHighSum(a, a, half + 1, maxNumber, true, value);
    StatisticsBuilders_SetInt(t, 4, value);
    CheckOddSum(a, a, true, value);
    StatisticsBuilders_SetInt(t, 5, value);
    CheckEvenSum(a, a, true, value);
    StatisticsBuilders_SetInt(t, 6, value);
}

// Works on the number texts: the units digit is a text's second character (none for a shorter text, which then
// counts as the digit 0).
void StatisticsBuilders_WriteUnitsRow(db::TQuery& t, const std::vector<std::string>& texts) {
    std::string units;
    std::set<int> distinct;
    int sum = 0;
    for (const std::string& text : texts) {
        const std::string digit = text.size() >= 2 ? text.substr(1, 1) : std::string();
        units += digit + " ";
        const int value = NumberOfText(digit);
        sum += value;
        distinct.insert(value);
    }
    t.Fields(2)->SetAsString(units);
    StatisticsBuilders_SetInt(t, 3, static_cast<int>(distinct.size()));
    StatisticsBuilders_SetInt(t, 4, sum);
}

} // namespace

TStatGridLook BuildACAnalyze(const TStatisticsSource& source) {
    BuildPerDrawTable(source, "ACanalyze", "create table ACanalyze (Dates date, Draws char(23), AC char(8))",
                      [](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
                          StatisticsBuilders_WriteACRow(t, draws[i].Values);
                      });
    return {"ACanalyze", {StyledTitle(2, "AC")}};
}

TStatGridLook BuildSumAnalyze(const TStatisticsSource& source) {
    const int maxNumber = source.MaxNumber;
    BuildPerDrawTable(source, "Andnumberanalyze",
                      std::string("create table Andnumberanalyze (Dates date, Draws char(23), Numberand char(10),") +
                          "Smalland char(10),Bigand char(10),Oddand char(10),Evenand char(10))",
                      [maxNumber](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
                          StatisticsBuilders_WriteSumRow(t, draws[i].Values, maxNumber);
                      });
    return {"Andnumberanalyze",
            {StyledTitle(2, "Sum"), StyledTitle(3, "Sum Low"), StyledTitle(4, "Sum High"), StyledTitle(5, "Sum Odd"),
             StyledTitle(6, "Sum Even")}};
}

TStatGridLook BuildUnitsOrder(const TStatisticsSource& source) {
    BuildPerDrawTable(source, "Unitsorder",
                      "create table Unitsorder (Dates date, Draws char(23), Unitsordernumbers char(16), "
                      "Differentnumcount char(10), Sumunitsordernumbers char(8))",
                      [](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
                          StatisticsBuilders_WriteUnitsRow(t, draws[i].Texts);
                      });
    return {"Unitsorder", {StyledTitle(2, "The Units"), StyledTitle(3, "Different"), StyledTitle(4, "Sum")}};
}

// ---- Number Groups ---------------------------------------------------------------------------------------------

namespace {

void StatisticsBuilders_WriteZoneRow(db::TQuery& t, const DrawNumbers& d, const StatisticsBuilders_ZoneGroups& zone) {
    std::vector<int> counts(static_cast<size_t>(zone.Count), 0);
    for (int v : d.Values) {
        const int g = zone.Of(v);
        if (g >= 0) ++counts[static_cast<size_t>(g)];
    }
    t.Fields(1)->SetAsString(rtl::Trim(d.DrawText));
    for (int g = 0; g < zone.Count; ++g) StatisticsBuilders_SetInt(t, g + 2, counts[static_cast<size_t>(g)]);
}

} // namespace

TStatGridLook BuildZoneAnalyze(const TStatisticsSource& source, int groups) {
    CheckStatisticsSource(source);
    if (groups < 1) throw rtl::Exception(rtl::Format("The number of groups must be at least 1, not %d", groups));
    const StatisticsBuilders_ZoneGroups zone{groups, source.MaxNumber / groups, source.MaxNumber};

    std::string create = "create table zone (Dates date, Draws char(23), ";
    for (int g = 0; g < groups; ++g) create += (g ? ",s" : "s") + rtl::IntToStr(g) + " char(6)";
    create += ")";
    BuildPerDrawTable(source, "zone", create, [&zone](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
        StatisticsBuilders_WriteZoneRow(t, draws[i], zone);
    });

    // A group's title is its first and last number; a group left without numbers (more groups than numbers) is
    // titled "-".
    TStatGridLook look{"zone", {}};
    for (int g = 0; g < groups; ++g) {
        const bool empty = zone.First(g) > zone.Last(g);
        look.Columns.push_back(
            StyledTitle(g + 2, empty ? "-" : TwoDigitText(zone.First(g)) + "-" + TwoDigitText(zone.Last(g))));
    }
    return look;
}

// ---- Past Drawings ---------------------------------------------------------------------------------------------

namespace {

// The distinct numbers of the Depth draws before draw i (the range's first draw has none before it), and how many of
// draw i's numbers are among them, repeated numbers counted each time.
void StatisticsBuilders_WritePastDrawRow(db::TQuery& t, std::span<const DrawNumbers> draws, size_t i, int depth) {
    const size_t back = depth > 0 ? std::min(i, static_cast<size_t>(depth)) : 0;
    std::string text;
    int same = 0;
    // Ball numbers (0 to 63) as bits, in ascending order; anything else through a set.
    uint64_t marks = 0;
    bool small = true;
    for (size_t j = i - back; j < i && small; ++j)
        for (int v : draws[j].Values) {
            if (v < 0 || v > 63) {
                small = false;
                break;
            }
            marks |= uint64_t{1} << v;
        }
    if (small) {
        for (uint64_t rest = marks; rest != 0; rest &= rest - 1) {
            const int v = std::countr_zero(rest); // two digits, as TwoDigitText writes it
            text += static_cast<char>('0' + v / 10);
            text += static_cast<char>('0' + v % 10);
            text += ' ';
        }
        for (int v : draws[i].Values) same += v >= 0 && v <= 63 && ((marks >> v) & 1) != 0 ? 1 : 0;
    } else {
        std::set<int> past;
        for (size_t j = i - back; j < i; ++j) past.insert(draws[j].Values.begin(), draws[j].Values.end());
        for (int v : past) text += TwoDigitText(v) + " ";
        for (int v : draws[i].Values) same += past.count(v) ? 1 : 0;
    }
    t.Fields(2)->SetAsString(text);
    StatisticsBuilders_SetInt(t, 3, same);
}

} // namespace

TStatGridLook BuildPastDraws(const TStatisticsSource& source, int depth) {
    BuildPerDrawTable(source, "pastdraw",
                      "create table pastdraw (Dates date, Draws char(23), Pastdrawsnumber char(255), "
                      "samecurrencount char(16))",
                      [depth](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
                          StatisticsBuilders_WritePastDrawRow(t, draws, i, depth);
                      });
    TStatGridLook look{"pastdraw", {StyledTitle(2, "Past Drawings"), StyledTitle(3, "Same Current")}};
    look.Columns[0].Width = 300;
    return look;
}

// ---- Hot-Cold --------------------------------------------------------------------------------------------------

TStatGridLook BuildHotCold(const TStatisticsSource& source) {
    CheckStatisticsSource(source);
    if (source.MaxNumber > FrequencySlots)
        throw rtl::Exception(rtl::Format("The hot-cold table counts games of at most %d numbers; this game has %d",
                                         FrequencySlots, source.MaxNumber));
    db::TQuery& table = *source.Table;
    RecreateStatTable(table, source.TableFolder, "hotcold", "create table hotcold (Numbers char(8), Amount char(8))");

    FrequencyTable pairs = PrepareFrequencyTable();

    // The range query, opened afresh on the range (all drawn numbers count, whatever positions are ticked).
    db::TQuery& draws = *source.Draws;
    draws.Close();
    draws.SQL().SetText("select * from " + source.DrawTable + " where Dates >= '" + source.RangeFrom +
                        "' and Dates <= '" + source.RangeTo + "'");
    draws.Open();
    CountNumberFrequency(pairs, draws, source.PickCount);
    SortByCountDesc(pairs, source.MaxNumber);

    for (int k = 0; k < source.MaxNumber; ++k) {
        table.Append();
        table.Fields(0)->SetAsString(TwoDigitText(pairs[static_cast<size_t>(k)].Number));
        StatisticsBuilders_SetInt(table, 1, pairs[static_cast<size_t>(k)].Count);
    }
    PostPendingRow(table);
    table.First(); // the grid opens on the most frequent number
    draws.Last();  // the hot-cold grid marks the numbers of the range's last draw
    return {"hotcold", {StyledTitle(0), StyledTitle(1)}};
}

// ---- Prime -----------------------------------------------------------------------------------------------------

namespace {

void StatisticsBuilders_WritePrimeRow(db::TQuery& t, const std::vector<int>& a) {
    int count = 0;
    CheckPrimeCount(a, a, true, count); // fills PrimeTable when it meets the first number
    StatisticsBuilders_SetInt(t, 3, count);
    std::string primes;
    for (int v : a)
        for (int p : PrimeTable)
            if (p == v) primes += TwoDigitText(v) + " ";
    t.Fields(2)->SetAsString(rtl::TrimRight(primes));
}

} // namespace

TStatGridLook BuildPrimeAnalyze(const TStatisticsSource& source) {
    // Prime is as wide as Draws: eight two-digit primes with their blanks.
    BuildPerDrawTable(source, "prime", "create table prime (Dates date, Draws char(23), Prime char(23),sCount char(6))",
                      [](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
                          StatisticsBuilders_WritePrimeRow(t, draws[i].Values);
                      });
    return {"prime", {StyledTitle(2), StyledTitle(3, "Count")}};
}

// ---- Division Remainder and Multiple ---------------------------------------------------------------------------

namespace {

// The remainder of a division as 0..d-1, for negative numbers as well.
int StatisticsBuilders_RemainderOf(int number, int divisor) {
    const int r = number % divisor;
    return r < 0 ? r + divisor : r;
}

// The classes of the multiple table, tested in this order: 7, 5, 3, even, the rest. 0 is a multiple of 7.
constexpr int StatisticsBuilders_MultipleClasses[] = {7, 5, 3, 2, 1};
constexpr int StatisticsBuilders_MultipleClassCount = 5;
int StatisticsBuilders_MultipleClassIndex(int number, int) {
    if (number % 7 == 0) return 0;
    if (number % 5 == 0) return 1;
    if (number % 3 == 0) return 2;
    if (number % 2 == 0) return 3;
    return 4;
}

// Counts the draw's numbers per class into columns 2 onward, then all the counts as one text into the next column.
void StatisticsBuilders_WriteClassCounts(db::TQuery& t, const std::vector<int>& a, int classCount,
                                         int (*classOf)(int, int)) {
    std::vector<int> counts(static_cast<size_t>(classCount), 0);
    for (int v : a) ++counts[static_cast<size_t>(classOf(v, classCount))];
    std::string all;
    for (int k = 0; k < classCount; ++k) {
        StatisticsBuilders_SetInt(t, k + 2, counts[static_cast<size_t>(k)]);
        all += IntToText(counts[static_cast<size_t>(k)]);
    }
    t.Fields(classCount + 2)->SetAsString(all);
}

void StatisticsBuilders_CheckDivisor(int divisor) {
    if (divisor < 1) throw rtl::Exception(rtl::Format("The divisor must be at least 1, not %d", divisor));
}

} // namespace

std::vector<std::string> DivisorMemoLines(int maxNumber, int divisor) {
    StatisticsBuilders_CheckDivisor(divisor);
    std::vector<std::string> memo{"Divided " + rtl::IntToStr(divisor) + " remainder numbers:"};
    const std::vector<std::string> lists =
        StatisticsBuilders_ClassLists(maxNumber, divisor, StatisticsBuilders_RemainderOf);
    for (int r = 0; r < divisor; ++r)
        memo.push_back("Remainder " + rtl::IntToStr(r) + ": " + lists[static_cast<size_t>(r)]);
    return memo;
}

std::vector<std::string> MultipleMemoLines(int maxNumber) {
    std::vector<std::string> memo{"7,5,3,2,1 multiple numbers:"};
    const std::vector<std::string> lists = StatisticsBuilders_ClassLists(
        maxNumber, StatisticsBuilders_MultipleClassCount, StatisticsBuilders_MultipleClassIndex);
    for (int k = 0; k < StatisticsBuilders_MultipleClassCount; ++k)
        memo.push_back(rtl::IntToStr(StatisticsBuilders_MultipleClasses[k]) + ": " + lists[static_cast<size_t>(k)]);
    return memo;
}

TStatGridLook BuildDivisorAnalyze(const TStatisticsSource& source, int divisor) {
    StatisticsBuilders_CheckDivisor(divisor);
    TStatGridLook look{"divisor", {}};
    // c is wide enough for the counts of the divisors up to 10 (one digit each: a draw has at most eight numbers).
    std::string create = "create table divisor (Dates date, Draws char(23),";
    for (int r = 0; r < divisor; ++r) create += "ari" + rtl::IntToStr(r) + " char(3),";
    create += "c char(10))";
    BuildPerDrawTable(
        source, "divisor", create, [divisor](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
            StatisticsBuilders_WriteClassCounts(t, draws[i].Values, divisor, StatisticsBuilders_RemainderOf);
        });
    for (int c = 2; c <= divisor + 2; ++c)
        look.Columns.push_back(StyledTitle(c, c == divisor + 2 ? "Modality" : rtl::IntToStr(c - 2)));
    return look;
}

TStatGridLook BuildMultipleAnalyze(const TStatisticsSource& source) {
    TStatGridLook look{"multiple", {}};
    BuildPerDrawTable(source, "multiple",
                      "create table multiple (Dates date, Draws char(23), s7 char(3),s5 char(3),s3 char(3),"
                      "s2 char(3),s1 char(3),Modality char(8))",
                      [](db::TQuery& t, std::span<const DrawNumbers> draws, size_t i) {
                          StatisticsBuilders_WriteClassCounts(t, draws[i].Values, StatisticsBuilders_MultipleClassCount,
                                                              StatisticsBuilders_MultipleClassIndex);
                      });
    for (int c = 2; c <= 7; ++c)
        look.Columns.push_back(StyledTitle(c, c < 7 ? rtl::IntToStr(StatisticsBuilders_MultipleClasses[c - 2]) : ""));
    return look;
}
