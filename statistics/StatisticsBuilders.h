// The builders of the statistics window's eleven tables: each drops and re-creates its own table in the "lottery
// data" database and fills it from the draws of the range, one row per draw (the hot-cold table one row per ball
// number). They open no window: what a page's grid shows of its table beyond the fields (column titles, title fonts,
// widths, the number colour of the trend grid) and the text of the memo beside the divisor and multiple grids come
// back as a TStatGridLook that the statistics window applies to its grid after the build.
//
// Every builder takes its draws, its target query and the current game through a TStatisticsSource, so it can be run
// on any draws dataset; CurrentStatisticsSource makes the one the program builds from.
// The graph table of a column ("graphtotal") is in GraphTotal.h.
//
// Builders share the target query and the counters of the property tests (numbers/U_filter.h): one build at a time.
// They raise the data layer's exceptions to their caller; the steps done before stay done.
#pragma once

#include "platform/db/DBTables.h"

#include <cstdint>
#include <string>
#include <vector>

// The draw positions (1 to 8, ascending) ticked on the statistics window: field p of a draw record is the number at
// position p. The window rebuilds the list; every per-draw builder but the trend and the hot-cold ones reads it.
extern std::vector<int> StatPositions;
inline constexpr int MaxStatPositions = 8;

// The file of the next-draw marks in the game folder, read by the trend build (written by the trend grid).
inline constexpr const char* NextDrawMarksFile = "Num_Dis_Next.nxt";
// The mark of a number not marked for the next draw.
inline constexpr const char* NoNextDrawMark = "==";

// Where a builder reads and writes.
struct TStatisticsSource {
    // The draws of the range, open (the range query). The hot-cold build re-opens it over DrawTable, RangeFrom and
    // RangeTo; the others walk it from its first record and leave it after its last.
    db::TQuery* Draws = nullptr;
    // The live query on the "lottery data" database that each build leaves open on its table.
    db::TQuery* Table = nullptr;
    // The folder of the "lottery data" database, ending with "/": a table T is the file T + ".db" there.
    std::string TableFolder;
    // The game folder, ending with "/", where the next-draw marks live.
    std::string GameFolder;
    std::string DrawTable;
    std::string RangeFrom;
    std::string RangeTo;
    int MaxNumber = 0;
    int PickCount = 0;
    // The ticked positions (StatPositions). A position the draw record does not have is left out.
    std::vector<int> Positions;
};

// The program's source: the data module's range query (nuEditQuery) and statistics query (staQuery), the "lottery
// data" folder of AppDir, the current game with its draw range, and StatPositions. Raises an Exception while there
// is no data module.
TStatisticsSource CurrentStatisticsSource();

// Colours as the framework's colour values 0x00BBGGRR.
using TStatColor = int32_t;
inline constexpr TStatColor StatKeepColor = -1;         // leave the colour as it is
inline constexpr TStatColor StatTitleColor = 0x008000;  // green: the titles of value columns
inline constexpr TStatColor StatNumberColor = 0x0000FF; // red: the number cells of the trend grid
inline constexpr int StatTitleFontSize = 8;

// What the grid does with one of its columns (column i shows field i of the table); zero, empty and StatKeepColor
// leave a property as the grid made it.
struct TStatColumnLook {
    int Column = 0;
    std::string Title; // the title caption; empty keeps the field name
    int TitleFontSize = 0;
    TStatColor TitleFontColor = StatKeepColor;
    TStatColor FontColor = StatKeepColor; // the cells' text
    int Width = 0;                        // pixels
    bool operator==(const TStatColumnLook&) const = default;
};

struct TStatGridLook {
    std::string TableName;
    std::vector<TStatColumnLook> Columns;
};

// The decimal text of a value, as IntToStr: a minus sign before negative values, no leading zeros.
std::string IntToText(int value);

// Page "Drawings Trend", table Numberdistribute: one row per draw with each drawn number's text (fields 1 to
// PickCount, bonus numbers never) in its own column p1..p<MaxNumber>, then the next-draw row with an empty date and
// the marks of NextDrawMarksFile. A number text outside 1..MaxNumber is left out of its row; the other draws stay.
TStatGridLook BuildNumberDistribute(const TStatisticsSource& source);
// Page "Base ", table Baseanalyze: odd, even, low and high odd counts, largest and smallest number, primes, smallest
// and largest gap between neighbours, average. Values that need numbers the draw does not offer (no position ticked,
// or one for the gaps) are left empty.
TStatGridLook BuildBaseAnalyze(const TStatisticsSource& source);
// Page "AC", table ACanalyze: the AC value (distinct pair differences minus the count of numbers less one).
TStatGridLook BuildACAnalyze(const TStatisticsSource& source);
// Page "Sum ", table Andnumberanalyze: the sum, the sums of the low and high halves, of the odd and even numbers.
TStatGridLook BuildSumAnalyze(const TStatisticsSource& source);
// Page "Single-Digit Analysis", table Unitsorder: the units digits, how many different ones, their sum.
TStatGridLook BuildUnitsOrder(const TStatisticsSource& source);
// Page "Number Groups", table zone: how many numbers fall into each of Groups consecutive groups of 1..MaxNumber
// (the last group takes the remainder). Groups below 1 raise an Exception.
TStatGridLook BuildZoneAnalyze(const TStatisticsSource& source, int groups);
// Page "Past Drawings", table pastdraw: the distinct numbers of the Depth draws before each draw and how many of
// the draw's numbers are among them.
TStatGridLook BuildPastDraws(const TStatisticsSource& source, int depth);
// Page "Hot-Cold ", table hotcold: every ball number with how often it was drawn in the range, most frequent first.
// Re-opens the range query and leaves it on its last draw. A game of more than 90 numbers raises an Exception.
TStatGridLook BuildHotCold(const TStatisticsSource& source);
// Page "Prime", table prime: the draw's primes and their count.
TStatGridLook BuildPrimeAnalyze(const TStatisticsSource& source);
// Page "Division Remainder", table divisor: per draw, how many numbers leave each remainder of division by Divisor,
// and the counts as one text. Divisor below 1 raises an Exception.
TStatGridLook BuildDivisorAnalyze(const TStatisticsSource& source, int divisor);
// Page "Multiple", table multiple: per draw, how many numbers are multiples of 7, else of 5, else of 3, else even,
// else the rest, and the five counts as one text.
TStatGridLook BuildMultipleAnalyze(const TStatisticsSource& source);
// The memos beside those two grids: the ball numbers 1 to MaxNumber by remainder ("Divided 3 remainder numbers:",
// "Remainder 0: 03 06 09 ", ...) and by class ("7,5,3,2,1 multiple numbers:", "7: 07 14 ", ...). They depend on the
// game and the divisor alone, so the window writes them before it builds the table: a build that fails leaves them
// showing the lists asked for. Divisor below 1 raises an Exception.
std::vector<std::string> DivisorMemoLines(int maxNumber, int divisor);
std::vector<std::string> MultipleMemoLines(int maxNumber);
