// The bonus-number dialog's engine ("Add Bonus numbers"): the bonus numbers a user types, the groups they make, and
// the rewrite of a page's ticket file so that every ticket carries 1 or 2 bonus numbers after its PickCount main
// numbers. Its window is U_Addnumber, which reads its count box, its edit and its "Random" box into
// TBonusInput, calls AddBonusNumbers for the active page's file, and the ticket window imports that file afterwards.
//
// Scratch files in the game folder: "tmp1.txt", the copy of the page's file that is read, and "tmp2.txt", the
// rewritten file, which replaces the page's file only once it is complete. Both stay in the folder.
#pragma once

#include "platform/rtl/Progress.h"
#include "platform/rtl/Random.h"

#include <span>
#include <string>
#include <vector>

inline constexpr const char* BonusSourceCopyFile = "tmp1.txt";
inline constexpr const char* BonusOutputFile = "tmp2.txt";

// The bounds of a bonus number: two digits on a ticket line, and a ball number.
inline constexpr int MinBonusNumber = 1;
inline constexpr int MaxBonusNumber = 99;

// The dialog's inputs.
struct TBonusInput {
    std::string CountText;   // bonus numbers a ticket: "1" or "2"
    std::string NumbersText; // the numbers that may be used: "01 02 10-12"
    bool Random = true;      // random numbers of the list per ticket, instead of one line per group
};

// The bonus numbers of the typed text, read as a number list (whole numbers and ranges such as 10-12, separated by
// blanks; the text is trimmed), each number once, in the order first typed. Refusals (rtl::EUserMessage): a text that
// is no number list, a number outside 1 to 99, and fewer different numbers than Count.
std::vector<int> ParseBonusNumbers(const std::string& text, int count);

// The groups of Count numbers of the list: one group per number for Count 1; one per pair of list positions
// i < j, ordered by i then j, for Count 2 (d numbers give d * (d - 1) / 2 groups).
std::vector<std::vector<int>> BuildBonusGroups(int count, const std::vector<int>& numbers);

// Rewrites the ticket file Source into Target (replaced only once complete): each ticket keeps its first PickCount
// numbers (bonus numbers of an earlier run are dropped) and gets
//   - random: Count numbers drawn from Numbers (different numbers, as ParseBonusNumbers gives them) without
//     replacement, in ascending order, one line per ticket;
//   - otherwise: one line per group of Groups, in group order, the lines of one ticket together.
// Tickets of fewer than PickCount numbers, or lines that would exceed 15 numbers, are refused (rtl::EUserMessage)
// before Target is touched; so is output the disk has no room for. A Source that cannot be opened raises
// rtl::Exception "Open file faild：" + its path. An empty file gives an empty file. Progress counts tickets.
void AppendBonusNumbers(const std::string& source, const std::string& target, int pickCount, int count, bool drawRandom,
                        const std::vector<int>& numbers, const std::vector<std::vector<int>>& groups,
                        rtl::TRandom& random = rtl::ProgramRandom(), rtl::ProgressSink* progress = nullptr);

// "Ok(&Y)" for one page: nothing (false) when no numbers are typed. Otherwise parses the input, copies PageFile over
// LotteryDir + "tmp1.txt", rewrites it into LotteryDir + "tmp2.txt" and copies that over PageFile; true when done.
// Every refusal or failed copy (rtl::Exception) comes before PageFile changes: a failure leaves it as it was.
bool AddBonusNumbers(const std::string& pageFile, const std::string& lotteryDir, const TBonusInput& input,
                     int pickCount, rtl::TRandom& random = rtl::ProgramRandom(), rtl::ProgressSink* progress = nullptr);
