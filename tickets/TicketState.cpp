// The ticket window's kept state (see TicketState.h).
#include "tickets/TicketState.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/CurrentGame.h"
#include "tickets/TicketFiles.h"

#include <algorithm>

namespace {

// Works out which pick counts a page offers and restores, keeps or exports what the user had
// there. A count list, capped by the page's number of edits, is built first; a picks file is then
// matched against it by its number of lines, so the line count itself stores the chosen entry. The
// two Show functions fall back on empty picks when nothing can be read. No state is held between
// calls: the folder, counts and query come from the caller.
std::vector<int> TicketState_CountsUpTo(int pickCount, int maxNumber, int edits) {
    const int last = maxNumber > edits ? edits : maxNumber;
    std::vector<int> counts;
    for (int n = pickCount; n <= last; ++n) counts.push_back(n);
    return counts;
}

// For counts 6 to 49 this is entry 10, the count 16; a list of four counts gives entry 3.
int TicketState_DefaultEntry(const std::vector<int>& counts) {
    return counts.empty() ? -1 : std::min<int>(DefaultPickCountEntry, static_cast<int>(counts.size()) - 1);
}

TSavedPicks TicketState_EmptyPicks(const std::vector<int>& counts) {
    TSavedPicks picks;
    picks.Entry = TicketState_DefaultEntry(counts);
    // An empty count list leaves Entry at -1, which must not be used as an index, so Texts stays
    // empty too.
    if (picks.Entry >= 0) picks.Texts.assign(static_cast<size_t>(counts[static_cast<size_t>(picks.Entry)]), "");
    return picks;
}

} // namespace

std::vector<int> GeneratePickCounts(int pickCount, int maxNumber) {
    return TicketState_CountsUpTo(pickCount, maxNumber, GeneratePickEdits);
}

std::vector<int> WheelsPickCounts(int pickCount, int maxNumber) {
    return TicketState_CountsUpTo(pickCount, maxNumber, WheelsPickEdits);
}

std::optional<TSavedPicks> ReadSavedPicks(const std::string& fileName, const std::vector<int>& counts) {
    rtl::TStringList lines;
    try {
        lines.LoadFromFile(fileName);
    } catch (const rtl::Exception&) {
        return std::nullopt;
    }
    TSavedPicks picks;
    const auto match = std::find(counts.begin(), counts.end(), lines.Count());
    // With counts 6 to 49, a file of 8 lines gives entry 2. A file of 3 lines matches no count and
    // gets entry 10, so its 3 lines are followed by 13 empty texts.
    picks.Entry = match != counts.end() ? static_cast<int>(match - counts.begin()) : TicketState_DefaultEntry(counts);
    const int shown = picks.Entry >= 0 ? counts[static_cast<size_t>(picks.Entry)] : 0;
    for (int i = 0; i < shown; ++i) picks.Texts.push_back(i < lines.Count() ? lines[i] : std::string());
    return picks;
}

TSavedPicks ShowGeneratePicks(const std::string& lotteryDir, int pickCount, int maxNumber) {
    const std::vector<int> counts = GeneratePickCounts(pickCount, maxNumber);
    const std::string file = lotteryDir + FullNumberFile;
    if (rtl::FileExists(file))
        if (auto picks = ReadSavedPicks(file, counts)) return *picks;
    TSavedPicks picks = TicketState_EmptyPicks(counts);
    // Tested again because a file that exists but could not be read also arrives here; it must not
    // be overwritten with empty lines.
    if (!rtl::FileExists(file)) WriteSavedPicks(file, picks.Texts);
    return picks;
}

TSavedPicks ShowWheelsPicks(const std::string& lotteryDir, int pickCount, int maxNumber) {
    const std::vector<int> counts = WheelsPickCounts(pickCount, maxNumber);
    if (auto picks = ReadSavedPicks(lotteryDir + RotateNumberFile, counts)) return *picks;
    return TicketState_EmptyPicks(counts);
}

void WriteSavedPicks(const std::string& fileName, const std::vector<std::string>& texts) {
    rtl::TStringList lines;
    // Empty texts must stay in the list: ReadSavedPicks finds the count by the number of lines.
    lines.SetVector(texts);
    lines.SaveToFile(fileName);
}

std::optional<int> ReadTicketPage(const std::string& lotteryDir) {
    // The number is returned unchecked; the caller compares it with its page count.
    return ReadMainSetLine(lotteryDir, 0);
}

bool WriteTicketPage(const std::string& lotteryDir, int page) {
    return WriteMainSetLine(lotteryDir, 0, page);
}

// ---- Save As -------------------------------------------------------------------------------------------------------

std::string TicketSaveAsName(const std::string& chosen) {
    // Names shorter than four characters skip the substr, whose start would otherwise wrap below
    // zero.
    const std::string ending = chosen.size() >= 4 ? chosen.substr(chosen.size() - 4) : std::string();
    const bool known = ending == ".tck" || ending == ".Tck" || ending == ".TCK";
    return (known ? chosen.substr(0, chosen.size() - 4) : chosen) + ".Tck";
}

bool SaveTicketsAs(const std::string& lotteryDir, const std::string& pageFile, const std::string& chosen,
                   db::TQuery& pageTickets) {
    // The question below is about this final name, so choosing "a.txt" asks about "a.txt.Tck".
    const std::string target = TicketSaveAsName(chosen);
    if (rtl::FileExists(target) &&
        rtl::ShowUserMessage("Replace?", "The file has exist, replace? ", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return false;
    const bool wasOpen = pageTickets.Active();
    pageTickets.Close();
    bool saved = true;
    try {
        CopyTicketFile(lotteryDir + pageFile, target);
    } catch (const rtl::Exception& e) {
        rtl::ShowUserMessage("Error!", e.Message + "\nThe tickets were not saved.", rtl::MessageButtons::Ok,
                             rtl::MessageIcon::Error);
        saved = false;
    }
    // Reached after a copy and after a reported failure alike, so the page gets its query back
    // either way.
    if (wasOpen) pageTickets.Open();
    return saved;
}
