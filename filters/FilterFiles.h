// Filter condition files: "Filters.INI" in the game folder (the panel as the user last left it, the file every
// filtering run builds its conditions from) and the ".Flt" files the user saves condition sets in. One format:
//
//   100 lines, each ending in CR LF. Line k - 1 (k = 1 to 22) belongs to filter k: "1" when its box is ticked, "0"
//   when not, one blank, then the condition text exactly as typed (untrimmed, unescaped). Lines 22 to 99 are "0 " in
//   a file the program creates and are otherwise kept as they stand.
//
// Both functions read and write the whole file. A file is replaced only once its new contents are complete, so a
// failed save leaves the old file as it was. A file of fewer than 100 lines (edited by hand, or cut short) is read
// as if padded with unticked empty lines "0 ", and saved padded.
#pragma once

#include "filters/FilterPanel.h"
#include "platform/rtl/Classes.h"

#include <string>

inline constexpr const char* FiltersIniFile = "Filters.INI";
inline constexpr int FilterFileLines = 100;

// Writes the panel into the file in one replacement; a missing file gets "0 " on the lines after the panel's. A
// condition that holds a line break cannot be stored on its line: rtl::EUserMessage naming the filter, and nothing
// is written.
void SaveFilterPanel(const FilterPanelState& panel, const std::string& fileName);

// Reads the file into the panel, creating it (100 lines "0 ") first when nothing stands under its name: filter k's box
// is ticked when line k - 1 begins with "1", and its condition is the line from its third character on (empty for a
// line of two characters or fewer). A name that is no regular file (a named pipe, a device, a folder, a link that
// leads nowhere) is refused as such (rtl::EFOpenError), and nothing is written; so is one that appears under the name
// while the new file is made, which never replaces it.
void LoadFilterPanel(FilterPanelState& panel, const std::string& fileName);

// The lines of an existing condition file, padded with "0 " to 100 lines (rtl::EFOpenError when it cannot be read).
rtl::TStringList LoadConditionLines(const std::string& fileName);

// The name Save Condition writes for the name chosen in its dialog: ".Flt" is appended unless the name already ends
// in ".Flt" or ".flt" (exactly these spellings), so the panel's own "Filters.INI" is never replaced this way.
std::string ConditionFileName(const std::string& chosen);
