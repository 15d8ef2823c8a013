// Memory blocks by handle: zeroed bytes, locks counted, stale and foreign handles refused.
#include "platform/rtl/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace rtl;

TEST(GlobalMemory, ABlockHoldsItsBytesUntilFreedAndAStaleHandleFails) {
    // GHND asks for a movable block filled with zeros, which the byte comparison below depends on.
    HGLOBAL h = GlobalAlloc(GHND, 4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 4u);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "\0\0\0\0", 4), 0) << "zeroed";
    std::memcpy(p, "abc", 4);
    EXPECT_EQ(GlobalLock(h), p) << "the bytes stay where they are";
    // Two locks are held here: the first unlock leaves one and returns true, the second leaves
    // none and returns false.
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)) << "not locked any more";
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "abc");
    GlobalUnlock(h);
    // Null means the block was freed; a failed call hands the handle back instead.
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h) << "freed twice";
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    // This address never came from GlobalAlloc, so locking it must yield null.
    int foreign = 0;
    EXPECT_EQ(GlobalLock(reinterpret_cast<HGLOBAL>(&foreign)), nullptr);

    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_NE(GlobalLock(empty), nullptr) << "a block of no bytes still locks";
    GlobalUnlock(empty);
    GlobalFree(empty);
}

} // namespace
