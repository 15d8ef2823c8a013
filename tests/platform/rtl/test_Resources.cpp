// Tests of the resource strings and the version resource (Resources.h).
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

const rtl::TResourceString kFirst[] = {{900001, "first"}, {900002, "second"}};
// The new id comes before the clashing one on purpose: a table added entry by entry would leave
// "third" behind before 900002 is refused.
const rtl::TResourceString kClash[] = {{900003, "third"}, {900002, "clash"}};
const rtl::TResourceString kMore[] = {{900003, "third"}};

TEST(ResourceStrings, TablesAddTheirTextsAndNeverShadowEachOther) {
    // An id that no table holds reads as an empty text; FindResourceString below tells the two
    // apart by its result.
    EXPECT_EQ(rtl::LoadStr(900001), "");
    EXPECT_TRUE(rtl::RegisterResourceStrings(kFirst));
    EXPECT_TRUE(rtl::RegisterResourceStrings(kFirst)) << "the same table again changes nothing";
    EXPECT_EQ(rtl::LoadStr(900001), "first");
    EXPECT_THROW(rtl::RegisterResourceStrings(kClash), rtl::EInvalidOperation);
    EXPECT_EQ(rtl::LoadStr(900003), "") << "a refused table adds none of its texts";
    EXPECT_EQ(rtl::LoadStr(900002), "second");
    // This works because the refused table left 900003 free.
    rtl::RegisterResourceStrings(kMore);
    std::string text;
    EXPECT_TRUE(rtl::FindResourceString(900003, text));
    EXPECT_EQ(text, "third");
    EXPECT_FALSE(rtl::FindResourceString(900004, text));
}

TEST(VersionResource, TheProgramSetsItsRecordOnce) {
    EXPECT_EQ(rtl::VersionResource(), nullptr);
    rtl::TVersionResource record;
    record.FileVersion = {1, 2, 3, 4};
    rtl::SetVersionResource(&record);
    EXPECT_EQ(rtl::VersionResource()->FileVersion[3], 4);
    // The record is a local registered by its address, so it is taken out again before it goes out
    // of scope.
    rtl::SetVersionResource(nullptr);
}

} // namespace
