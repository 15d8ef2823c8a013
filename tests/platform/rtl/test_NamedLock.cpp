// Named locks: where they lie, and what a holder learns of the others. (Two processes meet in the application
// object's test of the previous instance.)
#include "platform/rtl/NamedLock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string first, since the pointer from getenv may no longer
        // hold once setenv or unsetenv has run.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, whose destructor uses it
    // again; the tests pass literals.
    const char* name_;
    // Empty means the variable was not set, which the destructor restores by removing it; a
    // variable set to "" is set to "" again.
    std::optional<std::string> old_;
};

TEST(NamedLock, LiesInTheRuntimeFolderElseTheTemporaryOne) {
    struct Case {
        std::optional<std::string> runtime, temp;
        std::string folder;
    };
    // An empty runtime folder counts as none, and a temporary folder that already ends in a slash
    // gets no second one.
    const Case cases[] = {
        {"/run/user/1000", "/var/tmp", "/run/user/1000/"},
        {"", "/var/tmp/", "/var/tmp/"},
        {std::nullopt, "/var/tmp", "/var/tmp/"},
        {std::nullopt, std::nullopt, "/tmp/"},
    };
    for (const Case& c : cases) {
        // Both variables go back at the end of each round, so no case sees the values of the one
        // before.
        EnvVar runtime("XDG_RUNTIME_DIR", c.runtime);
        EnvVar temp("TMPDIR", c.temp);
        EXPECT_EQ(rtl::LockFolder(), c.folder);
    }
}

TEST(NamedLock, HoldersOfOneNameSeeEachOther) {
    testing_support::TempDir dir;
    // Held in an optional so that reset() can release this lock while the second one lives on.
    std::optional<rtl::NamedLock> first(std::in_place, "LOTTO", dir.Path());
    EXPECT_TRUE(first->Held());
    EXPECT_FALSE(first->AlreadyExisted());
    // The user id is part of the file name: for user 1000 it is LOTTO.1000.lock.
    EXPECT_EQ(first->FileName(), dir / ("LOTTO." + std::to_string(getuid()) + ".lock"));

    rtl::NamedLock second("LOTTO", dir.Path());
    EXPECT_TRUE(second.AlreadyExisted());
    EXPECT_TRUE(second.Held()) << "the second holder holds it too";
    rtl::NamedLock other("OTHER", dir.Path());
    EXPECT_FALSE(other.AlreadyExisted());

    // What counts is whether another holder is left, not whether the creator of the file still is.
    first.reset();
    rtl::NamedLock third("LOTTO", dir.Path());
    EXPECT_TRUE(third.AlreadyExisted()) << "the second still runs, though the first is gone";
}

TEST(NamedLock, AFolderThatCannotBeWrittenHoldsNothing) {
    testing_support::TempDir dir;
    // The folder "missing" is never created, so no lock file can be made there. That failure must
    // not look like a running instance, hence AlreadyExisted is false too.
    rtl::NamedLock lock("A/B", dir / "missing");
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.AlreadyExisted());
    // The slash in the name becomes an underscore; left as it is, it would point into a subfolder
    // A.
    rtl::NamedLock slash("A/B", dir.Path());
    EXPECT_EQ(slash.FileName(), dir / ("A_B." + std::to_string(getuid()) + ".lock"));
    EXPECT_TRUE(slash.Held());
}

} // namespace
