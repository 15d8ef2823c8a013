// The program's globals and the files of the application and game folders (see CurrentGame.h).
#include "shell/CurrentGame.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <cerrno>

// Holds the state of the current game as plain globals, empty or zero at start, and reads and
// writes the small text files beside it. Some helpers build their path from the globals, others
// take a folder or file, so they also work for a game that is not the current one. Folder and file
// name are joined as they are, so a folder must end with its separator.
std::string AppDir;
std::string LotteryDir;
std::string LotteryGroup;
std::string RegionName;
std::string DrawTable;
int MaxNumber = 0;
int PickCount = 0;
int BonusCount = 0;
std::string GameTitle;
std::string RangeFrom;
std::string RangeTo;
bool StatisticsOpen = false;
bool TicketsOpen = false;
bool DrawEditOpen = false;

std::string WebAddress(const std::string& name) {
    return WebAddressIn(AppDir + WebFile, name);
}

std::string WebAddressIn(const std::string& file, const std::string& name) {
    if (!rtl::FileExists(file)) return {};
    rtl::TStringList lines;
    try {
        lines.LoadFromFile(file);
    } catch (const rtl::Exception&) {
        return {}; // an unreadable file gives no address, as a missing one
    }
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // Split at the first "=", so an address may contain more of them: "shop=a?b=c" gives
        // "a?b=c". The first line with the name wins.
        size_t equals = line.find('=');
        if (equals != std::string::npos && !rtl::Trim(line).starts_with("#") &&
            rtl::SameText(rtl::Trim(line.substr(0, equals)), name))
            return rtl::Trim(line.substr(equals + 1));
    }
    return {};
}

void WriteMainSetWhenMissing() {
    std::string name = LotteryDir + MainSetFile;
    // An existing file is left alone, which keeps the values saved in it.
    if (rtl::FileExists(name)) return;
    rtl::TStringList lines;
    for (int i = 0; i < MainSetLines; ++i) lines.Add("0");
    lines.SaveToFile(name);
}

std::optional<int> ReadMainSetLine(const std::string& lotteryDir, int line) {
    rtl::TStringList lines;
    try {
        lines.LoadFromFile(lotteryDir + MainSetFile);
    } catch (const rtl::Exception&) {
        return std::nullopt;
    }
    int value = 0;
    // The range is checked before the line is read, so a short file gives nothing.
    if (line < 0 || line >= lines.Count() || !rtl::TryStrToInt(lines[line], value)) return std::nullopt;
    return value;
}

bool WriteMainSetLine(const std::string& lotteryDir, int line, int value) {
    const std::string name = lotteryDir + MainSetFile;
    if (!rtl::FileExists(name)) return false;
    rtl::TStringList lines;
    // Not caught here: going on after a failed read would save the file without its other lines.
    lines.LoadFromFile(name);
    while (lines.Count() <= line) lines.Add("0");
    lines.Put(line, rtl::IntToStr(value));
    lines.SaveToFile(name);
    return true;
}

void CreateGameFolderWhenMissing(const std::string& folder) {
    if (!rtl::DirectoryExists(folder) && !rtl::ForceDirectories(folder))
        throw rtl::EFCreateError(
            rtl::Format(rtl::msg::SFCreateErrorEx, rtl::ShownName(folder), rtl::SysErrorMessage(errno)));
    // A ticket file lost from an existing folder (deleted by hand, never written by a killed run) comes back empty:
    // the ticket pages read and write all six.
    for (const char* file : GameFolderFiles)
        if (!rtl::FileExists(folder + file) && !rtl::CreateEmptyFile(folder + file))
            throw rtl::EFCreateError(
                rtl::Format(rtl::msg::SFCreateErrorEx, rtl::ShownName(folder + file), rtl::SysErrorMessage(errno)));
}
