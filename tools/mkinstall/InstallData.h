// The installation's data as the build reads it from data/: the two game catalogues, "lottoset.ini", the web
// addresses "web.ini", the demonstration game's generated draws and the wheel formula tables (data/wheels/, one text
// a table); and the step that lays the installation out in the application folder, creating only what is missing.
// The program never runs this; tools/mkinstall does, at build time. (The pictures of data/pictures/ are no part of
// the installation: the build inlines them into the forms.)
#pragma once

#include "shell/DrawsTextFile.h"
#include "shell/LotteryGame.h"

#include <cstdint>
#include <string>
#include <vector>

// A catalogue text file: "#" starts a comment line, blank lines are skipped, every other line holds the five fields
// of a row separated by "|" (blanks around a field are dropped). A bad line raises an Exception naming it.
std::vector<TCatalogueRow> ReadCatalogueText(const std::string& fileName);

// How the demonstration game's draws are made: a draw on each of the weekdays from the first date on, numbers
// drawn without repeats by a generator started from the seed.
struct TDemoSettings {
    std::string Table;
    uint64_t Seed = 0;
    int Draws = 0;
    rtl::TDateTime First = 0;
    std::vector<int> Weekdays; // 1 = Sunday .. 7 = Saturday
};
TDemoSettings ReadDemoSettings(const std::string& fileName);

// The draws of the demonstration game: the same settings give the same draws on every machine. The drawn numbers are in
// ascending order, the bonus numbers follow in the order drawn, all distinct.
std::vector<TDrawLine> GenerateDemoDraws(const TDemoSettings& demo, int maxNumber, int pickCount, int bonusCount);

// Lays the installation out in InstallDir from the text data in DataDir, creating only what is missing: an existing
// table, setting or folder is never touched. Raises an Exception when the data is inconsistent (a bad row, two games
// with one draw table, "lottoset.ini" naming no catalogued game, "web.ini" lacking an address). Returns what it
// created, one line each.
std::vector<std::string> LayOutInstallation(const std::string& dataDir, const std::string& installDir);
