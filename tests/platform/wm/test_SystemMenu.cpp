// System menus: the default list, trimming by position and by command, reverting, and menus going with their
// windows.
#include "WmTestSupport.h"

namespace wm_test {
namespace {

// A separator comes back as 0. For a destroyed menu the count is -1, so the loop never runs and
// the result is empty.
std::vector<UINT> Commands(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

const std::vector<UINT> kDefault = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};

TEST_F(WmTest, EveryWindowHasADefaultSystemMenuOfItsOwn) {
    HWND a = Make("a", WS_OVERLAPPEDWINDOW);
    HWND b = Make("b", WS_POPUP);
    HMENU menu = GetSystemMenu(a, false);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetSystemMenu(a, false), menu) << "the same menu each time";
    EXPECT_EQ(Commands(menu), kDefault);
    // Positions count from 0 and include the separator, so the seven default entries end at 6.
    // Both 7 and -1 fall outside and give the all-ones value.
    EXPECT_EQ(GetMenuString(menu, 6), "&Close\tAlt+F4");
    EXPECT_EQ(GetMenuString(menu, 5), "");
    EXPECT_EQ(GetMenuItemID(menu, 7), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemID(menu, -1), 0xFFFFFFFFu);

    HMENU other = GetSystemMenu(b, false);
    EXPECT_NE(other, menu);
    EXPECT_TRUE(DeleteMenu(menu, 6, MF_BYPOSITION));
    EXPECT_EQ(Commands(other), kDefault) << "trimming one window's menu leaves the others";
}

TEST_F(WmTest, SystemMenuItemsAreDeletedByPositionOrCommandAndRevertedToTheDefault) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW);
    HMENU menu = GetSystemMenu(w, false);
    EXPECT_TRUE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND));
    // With SC_MAXIMIZE already gone, position 0 is still SC_RESTORE. The seven entries drop to
    // five, so position 9 below is out of range.
    EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
    EXPECT_FALSE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND)) << "gone already";
    EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYCOMMAND)) << "a separator has no command";
    EXPECT_FALSE(DeleteMenu(menu, 9, MF_BYPOSITION));
    EXPECT_EQ(Commands(menu), (std::vector<UINT>{SC_MOVE, SC_SIZE, SC_MINIMIZE, 0, SC_CLOSE}));

    // Reverting returns null rather than a menu, so the restored list has to be read through a
    // second call that passes false.
    EXPECT_EQ(GetSystemMenu(w, true), nullptr);
    EXPECT_EQ(Commands(GetSystemMenu(w, false)), kDefault);
}

TEST_F(WmTest, ASystemMenuGoesWithItsWindow) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW);
    HMENU menu = GetSystemMenu(w, false);
    DestroyWindow(w);
    // The handle outlives the window only as a number: counting gives -1, which tells a dead menu
    // from an empty one, whose count would be 0.
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYPOSITION));
    EXPECT_EQ(GetSystemMenu(w, false), nullptr);
    HWND next = Make("next", WS_OVERLAPPEDWINDOW);
    EXPECT_NE(GetSystemMenu(next, false), menu) << "menu handles are not reused";
    EXPECT_EQ(GetSystemMenu(nullptr, false), nullptr);
}

} // namespace
} // namespace wm_test
