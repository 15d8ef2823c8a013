// The program's globals: the application folder, the current game, the draw range and the flags of the open child
// windows, with the names of the files in the application and game folders and the small readers and writers of
// those files ("web.ini", "mainset.ini", the game folder's ticket files).
//
// No framework class is named here, so that the engines (statistics builders, the filter run) and the build tools
// read the current game without the main window's header. The main window (U_FrmMain) sets the globals: only
// LoadLottery and the range change write them (and the Check Winning page writes RangeFrom).
#pragma once

#include <optional>
#include <string>

// The application folder, ending with "/": every file of the program is named from it. Set by the main window's
// constructor from the folder the program was started for.
extern std::string AppDir;
// The current game, read from "lottoset.ini" by LoadLottery: empty texts and zeros until a game is loaded.
extern std::string LotteryDir;   // the game folder: AppDir + DrawTable + "/"
extern std::string LotteryGroup; // "1" for the catalogue "UnitedStates", "2" for "OtherCountris"
extern std::string RegionName;   // country or state
extern std::string DrawTable;    // the game's draw table in the draws database
extern int MaxNumber;            // highest ball number
extern int PickCount;            // numbers drawn per draw (and per ticket line)
extern int BonusCount;           // bonus numbers per draw
extern std::string GameTitle;
// The draw range as month/day/year without leading zeros ("1/5/2004"), the form the range query compares.
extern std::string RangeFrom;
extern std::string RangeTo;
// True while the statistics window, the ticket window or the drawings editor exists.
extern bool StatisticsOpen;
extern bool TicketsOpen;
extern bool DrawEditOpen;

// The six ticket files a new game folder receives, empty.
inline constexpr const char* GameFolderFiles[] = {"Custom_Tickets.Txt", "Filters_Tickets.Txt", "Random_Tickets.Txt",
                                                  "Wheels_Tickets.Txt", "Check_Winnings.Txt",  "Winnings_Tickets.Txt"};

// The web addresses the program opens live in AppDir + "web.ini", one "name=address" line each ("#" starts a comment
// line), so that an installation can point them elsewhere. The names:
inline constexpr const char* WebFile = "web.ini";
inline constexpr const char* MakerWebSite = "site";          // the maker's web site
inline constexpr const char* MakerDownloadPage = "download"; // the maker's download page
inline constexpr const char* SiblingWebSite = "sibling";     // the sibling product's web site
inline constexpr const char* TicketShopPage = "shop";        // an online ticket shop
inline constexpr const char* MakerMailAddress = "mail";      // the maker's e-mail address, without "mailto:"
inline constexpr const char* WebAddressNames[] = {MakerWebSite, MakerDownloadPage, SiblingWebSite, TicketShopPage,
                                                  MakerMailAddress};
// The address of that name in AppDir + "web.ini" (names without regard to case, blanks around name and address
// dropped); empty when the file is missing or unreadable or does not give the name. WebAddressIn reads another file.
std::string WebAddress(const std::string& name);
std::string WebAddressIn(const std::string& fileName, const std::string& name);
// AppDir + "Scratch_Files.txt": the scratch files of the program's saves, each listed before it is made
// (rtl::KeepScratchFileList), so that a start removes what a killed save left, wherever it saved to, and nothing else.
inline constexpr const char* ScratchFilesFile = "Scratch_Files.txt";
inline constexpr const char* HelpFile = "help.chm";
inline constexpr const char* UpdateProgram = "data update.exe";

// "mainset.ini" in the game folder: fifty lines, each a number. Line 0 is the ticket window's last page, line 1 the
// statistics window's.
inline constexpr const char* MainSetFile = "mainset.ini";
inline constexpr int MainSetLines = 50;
// "mainset.ini" in LotteryDir with fifty lines "0", written only when missing.
void WriteMainSetWhenMissing();
// Line Line of the game folder's "mainset.ini" as a number; nothing when the file is missing or unreadable, has no
// such line, or the line is no integer.
std::optional<int> ReadMainSetLine(const std::string& lotteryDir, int line);
// Replaces line Line of the game folder's "mainset.ini" with Value and writes the file whole, its other lines kept; a
// file too short for the line gets lines "0" up to it. A missing file is not created (false). A failed write raises
// the file error, which names the file and the cause; the file then stays as it was.
bool WriteMainSetLine(const std::string& lotteryDir, int line, int value);
// The game folder Folder with its six ticket files: the folder when it is missing, and each missing file empty. An
// EFCreateError names what could not be made and why.
void CreateGameFolderWhenMissing(const std::string& folder);
