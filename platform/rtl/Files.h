// Files and folders. The program spells file names as it always has ("Filters.INI", "Custom_Tickets.Txt"); on a
// case-sensitive file system a lookup of an existing file or folder therefore ignores case, component by component.
// Paths use "/" and folders end with "/" where the program appends names to them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

inline constexpr char PathDelim = '/';

// The existing path whose components match Path without regard to case; Path itself when nothing matches (so that
// a file about to be created keeps the spelling it was given). An exact match always wins.
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view name);      // a regular file, case-blind
bool DirectoryExists(std::string_view name); // case-blind
bool CreateDir(std::string_view name);       // false when it fails or exists
bool ForceDirectories(std::string_view name);
bool DeleteFile(std::string_view name);
bool RemoveDir(std::string_view name);
bool RenameFile(std::string_view oldName, std::string_view newName);
// Copies the whole file. With FailIfExists an existing target makes it fail. The copy is written beside the target
// (as ".<name>.copy-<pid>") and renamed into place only when complete, so the target is never left half written; any
// failure returns false, and Failure (when given) says why ("No space left on device.").
bool CopyFile(std::string_view source, std::string_view target, bool failIfExists, std::string* failure = nullptr);
// Creates (or empties) a file; false on failure.
bool CreateEmptyFile(std::string_view name);
int64_t FileSize(std::string_view name); // -1 when missing
// Files are only ever read when they are regular files: a named pipe, a device or a folder chosen where a file is
// expected is refused at once instead of blocking the program or reading without end.
// At most Count bytes from the start of the file; empty when it cannot be read.
std::string ReadFileHead(std::string_view name, size_t count);
// EFOpenError "Cannot open file <name>" when it is missing, with the reason when it cannot be read (no permission,
// not a regular file).
std::string ReadWholeFile(std::string_view name);
// Opens the file for reading when it is a regular file: the descriptor, or -1 with Failure saying why.
int OpenRegularFile(std::string_view name, std::string* failure = nullptr);
// Replaces the file's content. The old content stays when the write fails. Errors name the file and the system's
// reason: EFCreateError when it cannot be created, EWriteError when the disk is full or a write fails.
void WriteWholeFile(std::string_view name, std::string_view data);
// Bytes free for an unprivileged user on the file system holding Path (or its nearest existing parent).
int64_t DiskFree(std::string_view path);
// Names (not paths) of the regular files in Folder whose name matches Pattern ("*" and "?" wildcards, case-blind),
// sorted as text so that callers never depend on directory order.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern);

std::string ExtractFilePath(std::string_view name); // with the trailing "/"
std::string ExtractFileName(std::string_view name);
std::string ExtractFileExt(std::string_view name); // with the dot
std::string ChangeFileExt(std::string_view name, std::string_view ext);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
std::string ExpandFileName(std::string_view name);
bool MatchesMask(std::string_view name, std::string_view mask); // case-blind "*" and "?"

// The full path of a new, empty, uniquely named file in Folder (for scratch files).
std::string MakeTempFileName(std::string_view folder, std::string_view prefix);

// Scratch files are written beside the file they replace and named ".<name>.<kind>-<pid>" (kind "copy", "save" or
// "new"), so that a process killed half-way leaves only hidden files of its own naming behind.
std::string ScratchFileName(std::string_view target, std::string_view kind);
// Puts the complete file Scratch in Target's place in one step, as rename does: Target is whole before and after,
// whenever the process stops. A regular file under Target is exchanged with Scratch and then removed, so that the
// file system does not write the new contents out before the rename returns (as it does when a rename replaces a
// file); whatever else stands there is left to rename. False, with errno set, when it fails; Scratch then stays.
bool ReplaceByScratchFile(const std::string& scratch, const std::string& target);
// Removes the scratch files in Folder left by processes that no longer run (or by an earlier process of this one's
// id); returns how many went. Files of running processes and every other file stay.
int RemoveStaleScratchFiles(std::string_view folder);
// Removes the scratch files of Target's own name (".<name>.<kind>-<pid>", every kind) left by processes that no
// longer run: what a save of Target killed half-way left, however large. Returns how many went.
int RemoveStaleScratchFilesOf(std::string_view target);
// The scratch file for a save of Target that starts now (ScratchFileName): the stale scratch files of Target's name
// go first, and Target's folder is noted among the folders saved to (KeepSaveFolders).
std::string StartScratchFile(std::string_view target, std::string_view kind);
// The folders saves went to are listed in ListFile (one a line, the latest first, at most SaveFoldersKept), so that
// the next start can clean up after a save killed outside the folders it cleans anyway. An empty name stops the
// listing. The list is kept as well as it can be: a list that cannot be written never fails a save.
inline constexpr size_t SaveFoldersKept = 16;
void KeepSaveFolders(const std::string& listFile);
// Removes the stale scratch files (RemoveStaleScratchFiles) of every folder listed in ListFile; returns how many went.
int RemoveStaleScratchFilesInSaveFolders(const std::string& listFile);
// Whether a process of that id runs (this one included).
bool ProcessRuns(long pid);

// A regular file that this process may execute.
bool IsExecutableFile(const std::string& path);
// The program file a name stands for: itself when it holds a "/", else the first match along PATH; empty if none.
std::string FindProgram(const std::string& name);
// In a child just forked: runs the program Argv[0] (a file, not looked up) with Argv (ended by a null) and this
// environment, its standard input, output and error on /dev/null; ends the child with 127 when it cannot be run.
// Makes only async-signal-safe calls.
[[noreturn]] void ExecQuietly(char* const argv[]);

} // namespace rtl
