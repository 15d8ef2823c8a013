// A test helper for every function that saves a whole file (a SaveToFile): it checks that the save goes as the
// program's own saves go, through a scratch file that takes the file's place only once complete.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>

namespace testing_support {

// Save writes the whole file of the name it is given. Checked against an earlier file of mode 0640 reached through a
// link: a write that fails halfway (as on a full disk) raises EWriteError and keeps the earlier file, with no
// scratch file left beside it; a save that goes through gives the file the link leads to the bytes a save of a new
// file gets, keeps its mode and leaves the link a link.
inline void ExpectWholeFileSave(const std::function<void(const std::string&)>& Save) {
    namespace fs = std::filesystem;
    TempDir dir;
    Save(dir / "fresh");
    const std::string bytes = ReadFile(dir / "fresh");
    ASSERT_GE(bytes.size(), 2u) << "a save that writes something";
    const std::string earlier = "the earlier file";
    WriteFile(dir / "target", earlier);
    ::chmod((dir / "target").c_str(), 0640);
    fs::create_symlink("target", dir / "link");
    auto names = [&] {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.Path())) out.insert(e.path().filename().string());
        return out;
    };
    const std::set<std::string> before = names();

    {
        FileSizeLimit limit(static_cast<int64_t>(bytes.size() / 2));
        EXPECT_THROW(Save(dir / "link"), rtl::EWriteError);
    }
    EXPECT_EQ(ReadFile(dir / "target"), earlier) << "a failed save keeps the earlier file";
    EXPECT_EQ(names(), before) << "no scratch file stays";

    Save(dir / "link");
    EXPECT_TRUE(fs::is_symlink(dir / "link")) << "the link stays a link";
    EXPECT_TRUE(ReadFile(dir / "target") == bytes) << "the file the link leads to is saved";
    struct stat st {};
    ASSERT_EQ(::stat((dir / "target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its mode";
    EXPECT_EQ(names(), before);
}

} // namespace testing_support
