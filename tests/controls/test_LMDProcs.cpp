// Rectangle, rotation, number and path helpers, system-menu trimming and the address openers.
#include "ControlsTestSupport.h"
#include "controls/LMDProcs.h"
#include "platform/rtl/Desktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gdi::TPoint;
using gdi::TRect;

TEST(LMDProcs, RectangleArithmetic) {
    TRect r{1, 2, 3, 4};
    // Adds to the right and bottom edges only: 3 + 10 = 13 and 4 + 20 = 24, while left and top
    // stay.
    LMDAdjustRect(r, 10, 20);
    EXPECT_EQ(r, (TRect{1, 2, 13, 24}));
    // Takes one offset for each edge and starts from the result above: 1 - 1, 2 - 2, 13 + 1, 24 +
    // 2.
    LMDAdjustRectExt(r, -1, -2, 1, 2);
    EXPECT_EQ(r, (TRect{0, 0, 14, 26}));
    EXPECT_EQ(LMDExpandRect({5, 5, 10, 10}, 2), (TRect{3, 3, 12, 12}));
    int w = 0, h = 0;
    LMDGetRectWH({2, 3, 12, 8}, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 5);
    EXPECT_FALSE(LMDRectinRect({0, 0, 10, 10}, {0, 0, 10, 10})) << "a rectangle is not inside itself";
    EXPECT_TRUE(LMDRectinRect({1, 1, 5, 5}, {0, 0, 10, 10}));

    // The source is scaled to fit the target with its proportions kept and is placed at the
    // target's top left corner, not centred. 200 x 100 in a 100 x 100 target becomes 100 x 50, so
    // the bottom is 10 + 50 = 60. 3 x 3 in a 7 x 2 target is limited by the height and becomes 2 x
    // 2.
    struct Case {
        TRect source, target, result;
    } affine[] = {
        {{0, 0, 200, 100}, {10, 10, 110, 110}, {10, 10, 110, 60}},
        {{0, 0, 50, 100}, {0, 0, 100, 100}, {0, 0, 50, 100}},
        {{0, 0, 3, 3}, {5, 7, 12, 9}, {5, 7, 7, 9}},
        {{0, 0, 0, 10}, {5, 5, 50, 50}, {5, 5, 5, 5}}, // an empty source fits as an empty rectangle
    };
    for (const Case& c : affine) {
        TRect result;
        LMDAffineRect(c.source, c.target, result);
        EXPECT_EQ(result, c.result);
    }
}

TEST(LMDProcs, RotatedBoundingBoxes) {
    // The result is the box around the rotated rectangle, moved to the origin. A quarter turn
    // swaps the sides: 40 x 20 at 270 degrees gives 20 x 40. At 45 degrees a square of 100 needs
    // 100 * 1.4142 = 141.42, rounded up to 142 so that nothing is cut off.
    struct Case {
        TRect rect;
        int angle;
        TRect result;
    } cases[] = {
        {{0, 0, 100, 50}, 90, {0, 0, 50, 100}},
        {{10, 10, 110, 60}, 0, {10, 10, 110, 60}}, // no rotation: not even moved to the origin
        {{0, 0, 100, 50}, 180, {0, 0, 100, 50}},
        {{0, 0, 100, 100}, 45, {0, 0, 142, 142}},
        {{20, 30, 60, 50}, 270, {0, 0, 20, 40}},
    };
    for (const Case& c : cases) {
        // The function changes its argument in place, so it gets a copy.
        TRect r = c.rect;
        LMDCalcRotRect(r, c.angle);
        EXPECT_EQ(r, c.result) << c.angle;
    }
    // Text origins of rotated text with extents a = 100 (width) and b = 20 (height).
    EXPECT_EQ(LMDRotatedXPos(0, 100, 20), 0);
    EXPECT_EQ(LMDRotatedYPos(0, 100, 20), 20);
    EXPECT_EQ(LMDRotatedXPos(90, 100, 20), 20);
    EXPECT_EQ(LMDRotatedYPos(90, 100, 20), 20);
    EXPECT_EQ(LMDRotatedXPos(180, 100, 20), 100);
    EXPECT_EQ(LMDRotatedYPos(180, 100, 20), 0);
    // Not the mirror of the 90 degree case: x is a - b here, 100 - 20 = 80.
    EXPECT_EQ(LMDRotatedXPos(270, 100, 20), 80);
    EXPECT_EQ(LMDRotatedYPos(270, 100, 20), 0);
}

TEST(LMDProcs, AlignsRectanglesInARowByGroupAndKey) {
    std::vector<TLMDAlignRect> rects = {
        {raRight, 2, {0, 0, 10, 5}}, {raLeft, 1, {0, 0, 20, 5}},   {raLeft, 0, {0, 0, 5, 5}},
        {raRight, 1, {0, 0, 15, 5}}, {raCenter, 0, {0, 0, 30, 5}},
    };
    // The left group runs from 100 by rising key: 5 wide to 105, then 20 wide to 125. The right
    // group ends at 200 with its highest key outermost: key 2 takes 190 to 200, key 1 takes 175 to
    // 190. The centre group starts at (100 - 30) / 2 = 35. The vector keeps its order, so results
    // are read at the original indexes.
    LMDAlignRects({100, 0, 200, 20}, rects);
    EXPECT_EQ(rects[2].Rect, (TRect{100, 0, 105, 5}));
    EXPECT_EQ(rects[1].Rect, (TRect{105, 0, 125, 5}));
    EXPECT_EQ(rects[3].Rect, (TRect{175, 0, 190, 5}));
    EXPECT_EQ(rects[0].Rect, (TRect{190, 0, 200, 5}));
    EXPECT_EQ(rects[4].Rect, (TRect{35, 0, 65, 5})) << "the centre group is measured from 0";
    std::vector<TLMDAlignRect> empty = {{raLeft, 0, {4, 4, 4, 9}}, {raLeft, 0, {1, 1, 3, 3}}};
    // A rectangle with no width is replaced by a 1 x 1 one at the origin; one with an area is left
    // alone.
    LMDCheckRects(empty);
    EXPECT_EQ(empty[0].Rect, (TRect{0, 0, 1, 1}));
    EXPECT_EQ(empty[1].Rect, (TRect{1, 1, 3, 3}));
}

TEST(LMDProcs, PointsNumbersAndBits) {
    TPoint mid{-1, -1};
    std::vector<TPoint> none;
    // Without points there is no mean to take, so the result variable keeps what it held.
    LMDMidpoint(none, mid);
    EXPECT_EQ(mid, (TPoint{-1, -1}));
    std::vector<TPoint> pts = {{0, 0}, {10, 0}, {5, 9}};
    // The mean of the coordinates: (0 + 10 + 5) / 3 = 5 and (0 + 0 + 9) / 3 = 3.
    LMDMidpoint(pts, mid);
    EXPECT_EQ(mid, (TPoint{5, 3}));
    LMDOffsetPoints(pts, 1, 2);
    EXPECT_EQ(pts[2], (TPoint{6, 11}));
    // Zeroes the points but keeps their number, so index 1 is still valid.
    LMDNullPoints(pts);
    EXPECT_EQ(pts[1], (TPoint{0, 0}));

    EXPECT_EQ(LMDExp(2, 10), 1024);
    EXPECT_EQ(LMDExp(5, 0), 1);
    // A negative exponent gives 1, as 0 does, and not a fraction.
    EXPECT_EQ(LMDExp(5, -3), 1);
    EXPECT_EQ(LMDMax({3, -1, 7}), 7);
    EXPECT_EQ(LMDMin({3, -1, 7}), -1);
    EXPECT_DOUBLE_EQ(LMDMaxR({0.5, 2.25}), 2.25);
    EXPECT_DOUBLE_EQ(LMDMinR({0.5, 2.25}), 0.5);
    // The half is cut toward zero: -3 / 2 gives -1, not -2.
    EXPECT_EQ(LMDMidI(-3, 0), -1);
    // The plain sum of the two would not fit in 32 bits, so this checks that the mean survives the
    // largest values.
    EXPECT_EQ(LMDMidI(2147483647, 2147483647), 2147483647);
    int n = 4;
    // Changes the variable and returns the new value; the next line starts from 5.
    EXPECT_EQ(LMDInc(n), 5);
    EXPECT_EQ(LMDDec(n), 4);

    uint8_t b = 0;
    LMDSetBit(b, 3, true);
    // A byte has bits 0 to 7, so setting bit 9 changes nothing and b keeps only bit 3, 0x08.
    LMDSetBit(b, 9, true);
    EXPECT_EQ(b, 0x08);
    LMDSetBit(b, 3, false);
    LMDSetBit(b, 4, false); // clearing a clear bit leaves it clear
    EXPECT_EQ(b, 0x00);
    // The bound is included: bits 0, 1 and 2 make 1 + 2 + 4 = 7. A bound beyond bit 7 fills the
    // byte.
    LMDSetBitUpTo(b, 2);
    EXPECT_EQ(b, 0x07);
    LMDSetBitUpTo(b, 12);
    EXPECT_EQ(b, 0xFF);
    EXPECT_TRUE(LMDGetBit(0x80, 7));
    EXPECT_FALSE(LMDGetBit(0xFF, 8));
}

TEST(LMDProcs, ShrinksFoldersButNeverTheFileName) {
    // Folders are dropped from the front, with "..." in their place, until the name fits.
    // "/.../App/Sub/file.txt" has exactly 21 characters and passes a limit of 21; at 20 App goes
    // too. When no folder fits, the drive and the dots go as well, and the bare file name is
    // returned even if it is longer than the limit.
    struct Case {
        const char* name;
        int length;
        const char* result;
    } cases[] = {
        {"/Program Files/App/Sub/file.txt", 40, "/Program Files/App/Sub/file.txt"},
        {"/Program Files/App/Sub/file.txt", 21, "/.../App/Sub/file.txt"},
        {"/Program Files/App/Sub/file.txt", 20, "/.../Sub/file.txt"},
        {"/a/b/c.txt", 1, "c.txt"},
        {"C:/Program Files/App/Sub/file.txt", 20, "C:/.../Sub/file.txt"},
        {"C:/a/b/c.txt", 1, "c.txt"},
        {"plain.txt", 3, "plain.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(LMDShrunkFileName(c.name, c.length), c.result) << c.name << " " << c.length;
}

TEST(LMDProcs, FoldersAndPathPrefixes) {
    controls_test::TempAppDir app;
    controls_test::FakeSystemInfo system;
    system.WinDir = "/srv/win";
    EXPECT_EQ(LMDAppPath(), app.Path());
    EXPECT_EQ(LMDCreatePathPrefix(ppProgram, true), app.Path());
    // The flag decides on the trailing slash, which the application path itself carries.
    EXPECT_EQ(LMDCreatePathPrefix(ppProgram, false) + "/", app.Path());
    EXPECT_EQ(LMDCreatePathPrefix(ppWindows, true), "/srv/win/");
    EXPECT_EQ(LMDCreatePathPrefix(ppSystem, false), "/srv/win/system");
    // A fixed path has no prefix, so not even the slash is added.
    EXPECT_EQ(LMDCreatePathPrefix(ppFixed, true), "");
    EXPECT_EQ(LMDCreatePathPrefix(ppFixed, false), "");
    // Only the last extension is cut, so an inner dot stays in the name.
    EXPECT_EQ(LMDExtractFileName("/opt/app/lotto.bin.exe"), "lotto.bin");
    EXPECT_EQ(LMDAppIniName(), "SOFTWARE\\test_controls_headless");
}

// Records the positions a trimming deletes.
struct RecordingMenu : ILMDSystemMenu {
    std::vector<int> deleted;
    // Only notes the position and removes nothing, so the order of the calls can be compared
    // exactly.
    void DeleteMenu(int position) override { deleted.push_back(position); }
};

TEST(LMDCheckSystemMenu, DeletesWhatIsNotKeptFromTheHighestPositionDown) {
    controls_test::FakeSystemInfo system;
    using E = TLMDSysMenuEntries;
    const E all{smRestore, smMove, smSize, smMinimize, smMaximize, smClose, smSwitch};
    // Positions must come in falling order, because deleting an entry moves those below it up. To
    // drop 1 and 2, deleting 1 first would leave the old 2 at 1, and the next call would hit the
    // old 3. Close and the switch entry each take the position before them along: 6 with 5, 8 with
    // 7. In the old-style application window close is at 4, so it is the gap in 6, 5, 3, 2, 1, 0.
    struct Case {
        const char* name;
        bool newStyle, appMenu;
        E keep;
        std::vector<int> deleted;
    } cases[] = {
        {"form, everything kept", true, false, all, {}},
        {"form without close", true, false, all - smClose, {6, 5}},
        {"form keeping only close", true, false, E{smClose}, {5, 4, 3, 2, 1, 0}},
        {"form without size and move", true, false, all - smSize - smMove, {2, 1}},
        {"old-style form without switching", false, false, all - smSwitch, {8, 7}},
        {"new-style form never has a switch entry", true, false, all - smSwitch, {}},
        {"old-style form keeping nothing", false, false, E{}, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"application window without minimize", true, true, all - smMinimize, {1}},
        {"application window keeping only close", true, true, E{smClose}, {2, 1, 0}},
        {"application window without close", true, true, all - smClose, {3, 2}},
        {"old-style application window without close and move", false, true, all - smClose - smMove, {4, 3, 1}},
        {"old-style application window keeping only close", false, true, E{smClose}, {6, 5, 3, 2, 1, 0}},
        {"size and maximize play no part in the application window", true, true, all - smSize - smMaximize, {}},
    };
    for (const Case& c : cases) {
        system.NewStyle = c.newStyle;
        // A new recorder for each case, so that positions of the case before do not add up.
        RecordingMenu menu;
        LMDCheckSystemMenu(c.keep, &menu, c.appMenu);
        EXPECT_EQ(menu.deleted, c.deleted) << c.name;
    }
    // A null menu must be accepted; there is nothing to compare, the call just has to return.
    LMDCheckSystemMenu({}, nullptr, false);
}

// Records what the desktop's opener is asked to open.
struct RecordingDesktop : rtl::DesktopServices {
    // Puts itself in place of the current desktop services and remembers them; the destructor puts
    // them back, so a recorder must not outlive the one it was created inside.
    RecordingDesktop() : previous(rtl::SetDesktopServices(this)) {}
    ~RecordingDesktop() override { rtl::SetDesktopServices(previous); }
    bool Open(const std::string& target) override {
        opened.push_back(target);
        return false; // a failed open changes nothing for the caller
    }
    bool Print(const std::string&) override { return false; }
    std::vector<std::string> opened;
    rtl::DesktopServices* previous;
};

TEST(LMDMailTo, OpensMailAndWebAddressesWithTheDesktopOpener) {
    RecordingDesktop desktop;
    LMDMailTo("ann@example.org", "");
    // The scheme is not added a second time, and an empty subject leaves out the whole "?subject="
    // part.
    LMDMailTo("mailto:ann@example.org", "");
    LMDMailTo("ann@example.org", "Draws");
    LMDJumpTo("example.org", false);
    LMDJumpTo("http://example.org", false);
    LMDJumpTo("example.org", true);
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{"mailto:ann@example.org", "mailto:ann@example.org",
                                                        "mailto:ann@example.org?subject=Draws", "http://example.org",
                                                        "http://example.org", "example.org"}));
}

TEST(LMDJumpTo, PutsHttpBeforeAnAddressThatNamesNoSchemeOnly) {
    struct Case {
        const char* address;
        const char* opened;
    } cases[] = {
        {"https://example.org", "https://example.org"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"ftp://example.org/draws.txt", "ftp://example.org/draws.txt"},
        {"file:///home/ann/draws.html", "file:///home/ann/draws.html"},
        {"mailto:ann@example.org", "mailto:ann@example.org"},
        {"www.example.org", "http://www.example.org"},
        {"example.org:8080/draws", "http://example.org:8080/draws"}, // a host and its port
        {"localhost:8080", "http://localhost:8080"},
        {"www.example.org/?from=http://example.com", "http://www.example.org/?from=http://example.com"},
        // A digit after the colon begins a port only when digits alone follow, up to the path, query or fragment.
        {"mailto:1ann@example.org", "mailto:1ann@example.org"},
        {"geo:52.1,4.3", "geo:52.1,4.3"},
        {"tel:0123456", "tel:0123456"}, // more than a port can be
        {"localhost:8080?draw=12", "http://localhost:8080?draw=12"},
        {"localhost:8080#last", "http://localhost:8080#last"},
        // Blanks around the address are no part of it.
        {" http://example.org", "http://example.org"},
        {"\twww.example.org \n", "http://www.example.org"},
    };
    for (const Case& c : cases) {
        // Made anew for each address, so the comparison also shows that the opener was called
        // exactly once.
        RecordingDesktop desktop;
        LMDJumpTo(c.address, false);
        EXPECT_EQ(desktop.opened, std::vector<std::string>{c.opened}) << c.address;
    }
}

} // namespace
