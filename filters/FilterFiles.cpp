// Reading and writing filter condition files (see FilterFiles.h).
#include "filters/FilterFiles.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"

namespace {

void FilterFiles_WriteWhole(const std::string& fileName, const rtl::TStringList& lines) {
    ReplacingFileWriter out(fileName);
    out.Write(lines.Text());
    out.Commit();
}

rtl::TStringList FilterFiles_BlankConditionLines() {
    rtl::TStringList lines;
    for (int i = 0; i < FilterFileLines; ++i) lines.Add("0 ");
    return lines;
}

rtl::TStringList FilterFiles_LoadCreatingWhenMissing(const std::string& fileName) {
    // Only a name under which nothing stands is made a file, by a step that replaces nothing: a named pipe, a device,
    // a folder or a link (one that leads nowhere too) that stands there, or appears there meanwhile, is read as it
    // stands, and so refused as no regular file, never replaced by a file of blank conditions.
    if (!rtl::NameIsTaken(fileName)) {
        rtl::TStringList lines = FilterFiles_BlankConditionLines();
        if (rtl::WriteNewFile(fileName, lines.Text())) return lines;
    }
    return LoadConditionLines(fileName);
}

} // namespace

rtl::TStringList LoadConditionLines(const std::string& fileName) {
    rtl::TStringList lines;
    lines.LoadFromFile(fileName);
    // A short file would stop every filtering run with a list index error until it was deleted.
    while (lines.Count() < FilterFileLines) lines.Add("0 ");
    return lines;
}

void SaveFilterPanel(const FilterPanelState& panel, const std::string& fileName) {
    for (int k = 0; k < FilterCount; ++k)
        if (panel.Conditions[static_cast<size_t>(k)].find_first_of("\r\n") != std::string::npos)
            throw rtl::EUserMessage(FilterMessageTitle,
                                    rtl::Format("%s: the condition holds a line break; a condition must stay on one "
                                                "line.",
                                                rtl::TrimRight(Filters[static_cast<size_t>(k)].Caption)));
    // A new file is written once, whole: a blank file first would stay as a file of blank conditions when the save
    // stops between the two writes.
    rtl::TStringList lines =
        rtl::FileExists(fileName) ? LoadConditionLines(fileName) : FilterFiles_BlankConditionLines();
    for (int k = 0; k < FilterCount; ++k)
        lines.Put(k, (panel.Checked[static_cast<size_t>(k)] ? "1 " : "0 ") + panel.Conditions[static_cast<size_t>(k)]);
    FilterFiles_WriteWhole(fileName, lines);
}

void LoadFilterPanel(FilterPanelState& panel, const std::string& fileName) {
    rtl::TStringList lines = FilterFiles_LoadCreatingWhenMissing(fileName);
    for (int k = 0; k < FilterCount; ++k) {
        const std::string line = lines.Get(k);
        panel.Conditions[static_cast<size_t>(k)] = line.size() > 2 ? line.substr(2) : std::string();
        panel.Checked[static_cast<size_t>(k)] = !line.empty() && line[0] == '1';
    }
}

std::string ConditionFileName(const std::string& chosen) {
    const std::string ending = chosen.size() >= 4 ? chosen.substr(chosen.size() - 4) : std::string();
    return ending == ".Flt" || ending == ".flt" ? chosen : chosen + ".Flt";
}
