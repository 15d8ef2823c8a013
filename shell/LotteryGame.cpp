// Games, names and "lottoset.ini" (see LotteryGame.h).
#include "shell/LotteryGame.h"

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "shell/Generalunit.h"

namespace {

// Converts a game between its catalogue row and the seven lines of the settings file, and checks
// names, sizes and stored draws. CatalogueRowFault tests a row and LottoSetLinesOfRow turns it
// into the lines that WriteLottoSet stores. ReadLottoSet takes the lines back in the same order
// and applies the name and size rules again to what the file holds. DrawTableFault compares an
// open draw table with a game's sizes. The two fault functions return a message, empty for a pass,
// while ReadLottoSet throws.
bool LotteryGame_IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool LotteryGame_IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// With only ASCII letters and digits let through, a name can hold no dot, slash, blank or quote
// that would alter the path or SQL text it becomes part of. Bytes above 127 are refused too, so
// accented letters do not pass.
bool LotteryGame_FollowsNameRule(std::string_view name, size_t maxLength) {
    if (name.empty() || name.size() > maxLength || !LotteryGame_IsAsciiLetter(name[0])) return false;
    for (char c : name)
        if (!LotteryGame_IsAsciiLetter(c) && !LotteryGame_IsAsciiDigit(c)) return false;
    return true;
}

} // namespace

std::string CatalogueTableOfGroup(std::string_view group) {
    return group == UnitedStatesGroup ? UnitedStatesTable : OtherCountriesTable;
}

bool IsGameTableName(std::string_view name) {
    return LotteryGame_FollowsNameRule(name, 64);
}

bool IsGameName(std::string_view name) {
    return LotteryGame_FollowsNameRule(name, MaxGameNameLength);
}

bool GameSizesSupported(int maxNumber, int pickCount, int bonusCount) {
    // The sizes need no check against each other: the largest draw, 8 + 2 = 10 numbers, is still
    // below the smallest range, 15.
    return pickCount >= MinPickCount && pickCount <= MaxPickCount && maxNumber >= MinMaxNumber &&
           maxNumber <= MaxMaxNumber && bonusCount >= 0 && bonusCount <= MaxBonusCount;
}

TLottoSet ReadLottoSet(const std::string& fileName) {
    rtl::TStringList lines;
    lines.LoadFromFile(fileName);
    // The count is tested before indexes 0 to 6 are read; extra lines are accepted.
    if (lines.Count() < LottoSetLineCount)
        throw rtl::Exception(rtl::Format("The current game cannot be read: %s holds %d of its %d lines.",
                                         rtl::ShownName(fileName), lines.Count(), LottoSetLineCount));
    TLottoSet set;
    set.Group = lines[0];
    set.Region = lines[1];
    set.DrawTable = lines[2];
    // Text that is no integer becomes 0, which lies below the minimum for the highest number and
    // for the numbers drawn, so the size check further down refuses it.
    set.MaxNumber = rtl::StrToIntDef(lines[3], 0);
    set.PickCount = rtl::StrToIntDef(lines[4], 0);
    // Here 0 is a supported size, so a line that is no integer reads as a game without bonus
    // numbers.
    set.BonusCount = rtl::StrToIntDef(lines[5], 0);
    set.Title = lines[6];
    if (!IsGameTableName(set.DrawTable))
        throw rtl::Exception(rtl::Format("The current game cannot be read: the draw table '%s' in %s is no valid name.",
                                         rtl::ShortenedInput(set.DrawTable), rtl::ShownName(fileName)));
    if (!GameSizesSupported(set.MaxNumber, set.PickCount, set.BonusCount))
        throw rtl::Exception(rtl::Format("The current game cannot be read: %s names a game of %d numbers with %d drawn "
                                         "and %d bonus numbers, which the program does not handle.",
                                         rtl::ShownName(fileName), set.MaxNumber, set.PickCount, set.BonusCount));
    return set;
}

void WriteLottoSet(const std::string& fileName, const std::vector<std::string>& sevenLines) {
    rtl::TStringList lines;
    // The old content is loaded first so that lines after the seventh survive the save.
    if (rtl::FileExists(fileName)) lines.LoadFromFile(fileName);
    while (lines.Count() < LottoSetLineCount) lines.Add("");
    // The padding above makes indexes 0 to 6 exist for Put. When fewer than seven strings are
    // given, the remaining lines become empty instead of keeping their old text.
    for (int i = 0; i < LottoSetLineCount; ++i)
        lines.Put(i, i < static_cast<int>(sevenLines.size()) ? sevenLines[i] : "");
    lines.SaveToFile(fileName); // replaces the file only once completely written: a failed write leaves the old game
}

std::string DrawTableOfEntry(std::string_view entry) {
    std::string table = RemoveSpaces(entry);
    // Only the first "-" goes: "A-B-649" gives "AB-649", which IsGameTableName then refuses.
    if (int p = rtl::Pos("-", table); p > 0) rtl::Delete(table, p, 1);
    return table;
}

std::string GameTitleOfEntry(std::string_view entry) {
    int p = rtl::Pos("-", entry);
    // Positions count from 1 and 0 means not found: in "Jackpot-649" the "-" is at 8, so seven
    // characters are copied.
    return p > 0 ? rtl::Copy(entry, 1, p - 1) : std::string();
}

std::vector<std::string> LottoSetLinesOfRow(std::string_view group, const TCatalogueRow& row) {
    // The order must match the indexes ReadLottoSet uses. The number texts are passed on
    // unconverted, so a row should have passed CatalogueRowFault first.
    return {std::string(group), row.Region,     DrawTableOfEntry(row.Entry), row.MaxNumber,
            row.PickCount,      row.BonusCount, GameTitleOfEntry(row.Entry)};
}

std::string CatalogueRowFault(const TCatalogueRow& row) {
    std::string table = DrawTableOfEntry(row.Entry);
    if (!IsGameTableName(table))
        return rtl::Format("The game '%s' has no valid drawings table name!", rtl::ShownName(row.Entry));
    int maxNumber = 0, pickCount = 0, bonusCount = 0;
    // The sizes are compared only once all three texts have converted; unlike in ReadLottoSet, a
    // bonus count that is no integer is refused here.
    if (!rtl::TryStrToInt(row.MaxNumber, maxNumber) || !rtl::TryStrToInt(row.PickCount, pickCount) ||
        !rtl::TryStrToInt(row.BonusCount, bonusCount) || !GameSizesSupported(maxNumber, pickCount, bonusCount))
        return rtl::Format("The game '%s' (From %s, Match %s, Bonus %s) is not a game the program handles!",
                           rtl::ShownName(row.Entry), rtl::ShownName(row.MaxNumber), rtl::ShownName(row.PickCount),
                           rtl::ShownName(row.BonusCount));
    return {};
}

std::string DrawTableFault(db::TDataSet& draws, const std::string& table, int pickCount, int bonusCount,
                           int maxNumber) {
    const int numbers = pickCount + bonusCount;
    // The field count is tested before any field is touched. A game of 6 drawn and 1 bonus number
    // needs eight fields: the date at 0 and the numbers at 1 to 7.
    bool fits = draws.FieldCount() == numbers + 1 && draws.Fields(0)->DataType() == db::ftDate;
    for (int i = 1; fits && i <= numbers; ++i)
        fits = draws.Fields(i)->DataType() == db::ftString && draws.Fields(i)->Size() >= 2;
    if (!fits)
        return rtl::Format("The drawings table '%s' does not fit the game: a drawing of %d drawn and %d bonus numbers "
                           "has the date and %d number fields, the table has %d fields. The game was not changed.",
                           rtl::ShownName(table), pickCount, bonusCount, numbers, draws.FieldCount());
    // Every stored number must be one of the game's: a number above the highest would index past the counts of
    // every statistics table and every ticket built from the draws.
    for (draws.First(); !draws.Eof(); draws.Next()) {
        for (int i = 1; i <= numbers; ++i) {
            const std::string text = rtl::Trim(draws.Fields(i)->AsString());
            int value = 0;
            // An empty field counts as a number not filled in and passes. With a highest number of
            // 49, "49" passes, while "0", "50" and "x" each end the check with a message.
            if (text.empty() || (rtl::TryStrToInt(text, value) && value >= 1 && value <= maxNumber)) continue;
            // The cursor is still on the refused drawing, so this is that drawing's date; the
            // return leaves the table there.
            const std::string date = draws.Fields(0)->AsString();
            return rtl::Format("The drawings table '%s' does not fit the game: the drawing of %s holds '%s', the "
                               "game's numbers go from 1 to %d. The game was not changed.",
                               rtl::ShownName(table), date.empty() ? std::string("no date") : date,
                               rtl::ShortenedInput(text), maxNumber);
        }
    }
    draws.First();
    return {};
}
