// Files and folders. The program spells file names as it always has ("Filters.INI", "Custom_Tickets.Txt"); on a
// case-sensitive file system a lookup of an existing file or folder therefore ignores case, component by component.
// Paths use "/" and folders end with "/" where the program appends names to them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

inline constexpr char PathDelim = '/';

// The existing path whose components match Path without regard to case; Path itself when nothing matches (so that
// a file about to be created keeps the spelling it was given). An exact match always wins.
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view name); // a regular file, case-blind
// Whether anything stands under the name, case-blind: a file, a folder, a named pipe, a device, a link (one that
// leads nowhere too). Where nothing does, a file may be made under it.
bool NameIsTaken(std::string_view name);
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
// EFOpenError "Cannot open file <name>" when nothing stands under the name, with the reason when it cannot be read (no
// permission, not a regular file, a link that leads nowhere).
std::string ReadWholeFile(std::string_view name);
// Opens the file for reading when it is a regular file: the descriptor, or -1 with Failure saying why.
int OpenRegularFile(std::string_view name, std::string* failure = nullptr);
// Makes a file holding Data under Name where nothing stands under it, and replaces nothing: the file is written whole
// under a scratch name beside Name (listed as StartScratchFile lists them) and put in place by PlaceScratchFile. False,
// with nothing written, where anything stands under the name by then (a file, a folder, a named pipe, a device, a link,
// one that leads nowhere too: none is followed); EFCreateError when the file cannot be made, EWriteError when a write
// fails (a full disk), both naming the file and the system's reason. Where the file system can neither rename without
// replacing nor give a file a second name, or the scratch file's name is too long, the file is made under Name itself,
// where nothing stands.
bool WriteNewFile(std::string_view name, std::string_view data);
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

// The file a save to Path replaces: Path itself, or, where Path is a symbolic link, the file the link leads to
// (followed link by link, whether that file exists or not), so that a save changes that file and the link stays.
std::string FollowLinks(std::string_view path);

// Scratch files are written beside the file they replace and named ".<name>.<kind>-<pid>" (kind "copy", "save",
// "new", or "old" for a replaced file kept aside), so that a process killed half-way leaves only hidden files of its
// own naming behind; and the program lists each of them before it makes it (KeepScratchFileList), so that it removes
// what a killed save left and never a file of the user's that is only named alike.
std::string ScratchFileName(std::string_view target, std::string_view kind);
// The scratch file for a save of Target that starts now, made empty beside the file the save replaces (Target, or
// the file a link there leads to), by this call and with its name taken by nothing else: ScratchFileName or, where
// anything stands under that name already (a file of the user's, a link, a dangling one, a named pipe, a folder),
// that name with "-1", "-2"... after it. Returns the descriptor it was made with, open for writing, and sets Scratch
// to its full name: the save writes through that descriptor only, never by the name, so that it writes nothing but
// the file it made. The name is listed before the file is made, and the scratch files listed by processes that no
// longer run are removed first. -1 with errno set, Scratch empty, when no scratch file can be made (a folder that takes
// no new files; EEXIST when a hundred names are taken).
int StartScratchFile(std::string_view target, std::string_view kind, std::string& scratch);
// Why StartScratchFile or StartSharedScratchFile made no scratch file, as a message says it: the system's reason
// (SysErrorMessage), and for EEXIST that every scratch name beside the file was taken.
std::string ScratchFileFailure(int error);
// A scratch file for a save of Target made as a second name of the open file From (so that the target gets From's
// contents without a byte copied), named and listed as StartScratchFile names and lists them: its full name, or empty
// with errno set when the file system gives From no second name there.
std::string StartSharedScratchFile(int from, std::string_view target, std::string_view kind);
// Puts the complete file Scratch in Target's place in one step, as rename does (a link at Target stays and the file
// it leads to is replaced): that file is whole before and after, whenever the process stops. The new file takes the
// old one's permissions. A regular file there is exchanged with Scratch and then removed, so that the file system
// does not write the new contents out before the rename returns (as it does when a rename replaces a file);
// whatever else stands there is left to rename. A Scratch that is another name of the file at Target only goes.
// Scratch comes off the list of scratch files. False, with errno set, when it fails; Scratch then stays.
bool ReplaceByScratchFile(const std::string& scratch, const std::string& target);
// Puts the complete file Scratch under Target where nothing stands under it, in one step that replaces nothing: a file,
// a folder, a named pipe or a link (one that leads nowhere too; it is not followed) that stands there by then stays as
// it is. Where the file system has no rename that refuses to replace, Target is made a second name of the file and
// Scratch then goes. Scratch comes off the list of scratch files once it is in place. False, with errno set (EEXIST
// where anything stands under Target), when it fails; Scratch then stays.
bool PlaceScratchFile(const std::string& scratch, const std::string& target);
// Removes a scratch file that is to replace nothing (its save failed) and takes it off the list.
void DiscardScratchFile(const std::string& scratch);
// A large file replaced by ReplaceByScratchFile, or let go by KeptFile::Release, whose scratch name is its last name
// is freed on a thread of its own: freeing the blocks of a file of some hundred MB that reached the disk can take a
// tenth of a second or more (on a file system mounted with discard), which the caller does not wait for. It keeps
// its scratch name, on the list of scratch files, until it is gone: a kill meanwhile leaves it to the next start to
// remove. A Scratch that is on no list (a table built beside the one it replaces, under a name of its own) hands the
// replaced file over under a listed scratch name of kind "old" beside the target, to which it is renamed first.
// FinishFreeingFiles waits until every file handed over is freed; KeepScratchFileList and the end of the process (a
// return from main, exit) do so as well.
void FinishFreeingFiles();
// For tests: while on, the files handed over to be freed wait unfreed (as behind a slow disk), so that what stands
// meanwhile, and what a kill leaves, can be seen. FinishFreeingFiles ends it. Returns the previous setting.
bool SetFreeingHeld(bool held);
// The scratch files of this process are listed in ListFile (a file of the installation, shared by its processes)
// from now on: each name before its file is made, taken off once the file is gone. First the files listed there by
// processes that no longer run (or by an earlier process of this one's id) are removed: what saves killed half-way
// left, in whichever folder they saved to. Only full names of regular files are removed, each as it is written, and
// only those of the program's scratch form (".<name>.<kind>-<pid>", "-<n>" after it or not) whose pid is the one of
// the process that listed them; the lines of processes in another pid namespace (an instance in a sandbox of its own
// sharing the installation) are left to it. Returns how many went. An empty name stops the listing. The list is kept
// as well as it can be: one that cannot be written never fails a save (the save's scratch file is then only not
// removed after a kill), a line it has no room for is taken back off whole, and what stands there that is no list (a
// link, a device, a named pipe, a file of many megabytes) is set aside unread as "<ListFile>.set-aside". A list whose
// lock another process holds (one stopped while holding it) is waited for a second (SetScratchListLockWait); once such
// a wait ran out, the scratch files that follow are listed at once, without a wait of their own, on a list of this
// process's own beside it that needs no lock ("<ListFile>.own-<pid>@<namespace>"), until the lock is found free
// again. A start removes what the own lists of processes that no longer run name, as it does for the shared list (and
// also while another process holds the shared list's lock), and then those lists.
int KeepScratchFileList(const std::string& listFile);
// Whether a process of that id runs (this one included).
bool ProcessRuns(long pid);

// The file a command is about to replace, kept as it stands until the command is through: a second name of it (a
// scratch file of kind "old" beside it; nothing is copied), since a save replaces a file by a rename and leaves the
// old one whole. Where the file system gives the file no second name (no hard links there, or a kernel that refuses
// one for a file of another user's), a copy of it with its mode and modification time, under the same scratch name.
// Release when the command went through drops the old file; Restore, or the object's end without Release, puts it
// back in its place, and removes the file the command made where there was none. Where not even the copy can be made
// (no room for it), or where every scratch name it may be kept under is taken, the constructor refuses before anything
// is replaced: EFCreateError naming the file and the reason.
class KeptFile {
public:
    explicit KeptFile(std::string_view target);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;
    void Release();
    void Restore();

private:
    std::string target_;
    std::string kept_;
    bool existed_ = false;
    bool done_ = false;
    // The file under the kept name, a second name or a copy: only that file is put back.
    uint64_t keptNameDevice_ = 0;
    uint64_t keptNameInode_ = 0;
    // A copy was kept: the file as it was copied, to tell whether the command replaced or changed it.
    bool copied_ = false;
    uint64_t keptDevice_ = 0;
    uint64_t keptInode_ = 0;
    int64_t keptSize_ = 0;
    int64_t keptModified_ = 0; // nanoseconds
};

// For tests: while on, giving a file a second name (a hard link) fails (EPERM) as on a file system without hard links,
// so that what the program does there runs on any disk. Returns the previous setting.
bool SetHardLinksRefused(bool refused);
// For tests: while on, a rename that exchanges two files fails (EINVAL) as on a file system that has none (a network
// one), so that ReplaceByScratchFile renames the scratch file over its target there as it does on such a disk.
// Returns the previous setting.
bool SetRenameExchangeRefused(bool refused);
// For tests: while on, a rename that refuses to replace fails (EINVAL) as on a file system that has none, so that
// PlaceScratchFile gives the file a second name instead. Returns the previous setting.
bool SetRenameNoReplaceRefused(bool refused);
// For tests: called by WriteNewFile just before its file is put in place (or made under its name), so that what may
// appear under the name meanwhile can be made to. Returns the previous one.
std::function<void()> SetBeforeNewFilePlaced(std::function<void()> hook);

// For tests: how long a start or a save waits for another process's lock on the list of scratch files before it goes
// on without the list (1000 ms); a new setting waits afresh. Returns the previous setting.
int SetScratchListLockWait(int milliseconds);

// A regular file that this process may execute.
bool IsExecutableFile(const std::string& path);
// The program file a name stands for: itself when it holds a "/", else the first match along PATH; empty if none.
std::string FindProgram(const std::string& name);
// In a child just forked: runs the program Argv[0] (a file, not looked up) with Argv (ended by a null) and this
// environment, its standard input, output and error on /dev/null; ends the child with 127 when it cannot be run.
// Makes only async-signal-safe calls.
[[noreturn]] void ExecQuietly(char* const argv[]);

} // namespace rtl
