// A lock named across the processes of one user: what the program asks to learn whether another instance of itself
// is running. The lock is a file in a folder of locks (LockFolder); every instance holding it keeps the file open
// with a shared lock, so that it answers "another holder exists" for as long as any other instance runs, whichever
// of them started first. The locks go with the processes: an instance that crashed holds nothing any more.
//
// Not here: what the program does about another instance (the application object decides).
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// The user's runtime folder ($XDG_RUNTIME_DIR), or the system's temporary folder ($TMPDIR, else /tmp) when none is
// set; with "/" at the end.
std::string LockFolder();

class NamedLock {
public:
    // Opens (creating it when needed) the lock Name in Folder and holds it. The file is Name (a "/" in it replaced by
    // "_"), the user's id and ".lock" ("LOTTO.1000.lock"): the temporary folder is shared by all users, and one user's
    // lock must never answer for another's.
    explicit NamedLock(std::string_view name, std::string folder = LockFolder());
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Another holder had the lock when it was opened.
    bool AlreadyExisted() const { return existed_; }
    // The lock file could be opened (a folder that cannot be written leaves the lock without effect: nobody else is
    // reported, and nothing is held).
    bool Held() const { return fd_ >= 0; }
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    int fd_ = -1;
    bool existed_ = false;
};

} // namespace rtl
