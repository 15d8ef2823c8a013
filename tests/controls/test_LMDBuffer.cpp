// The LIFO item buffer and the buffer stream.
#include "ControlsTestSupport.h"
#include "controls/LMDBuffer.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Items are malloc'd ints; the buffer's events size them and record what it disposes of. Declared before the
// buffer, so that it outlives the buffer whose destroy event it serves.
struct IntItems {
    // Holds the values in the order of their disposal, with -1 for a null item.
    std::vector<int> destroyed;
    // The destroy handler captures this, so the object must stay in place for as long as the
    // buffer can still dispose of an item.
    void Attach(TLMDBuffer& buffer) {
        buffer.OnItemDestroy = [this](vcl::TObject*, void* item) {
            destroyed.push_back(item ? *static_cast<int*>(item) : -1);
            std::free(item);
        };
        // A null item reports size 0, which is also the size that loads back as a null item.
        buffer.OnItemSize = [](vcl::TObject*, void* item, int& size) { size = item ? 4 : 0; };
    }
    // The block comes from malloc because Take and the destroy handler both release items with
    // std::free.
    static void* Make(int v) {
        auto* p = static_cast<int*>(std::malloc(sizeof(int)));
        *p = v;
        return p;
    }
};

// Get passes ownership to the caller, so the block is freed here. The result -1 means a null item
// or an empty buffer; where the difference matters, check ItemCount first.
int Take(TLMDBuffer& b) {
    void* item = b.Get();
    int v = item ? *static_cast<int*>(item) : -1;
    std::free(item);
    return v;
}

// Builds the bytes by shifting, lowest first, so the expected data does not depend on the host's
// byte order: 0x01020304 becomes 04 03 02 01.
std::string Buffer_Le32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}
// The length 23 counts the 22 characters of the text and its closing zero byte. The zero is
// appended as a string of its own because a literal converted to std::string ends before it. With
// the length field the header takes 4 + 23 = 27 bytes.
const std::string kHeader = Buffer_Le32(23) + std::string("@LMDBufferStream-V0.1@") + std::string(1, '\0');

TEST(TLMDDynLIFOBuffer, HandsItemsBackNewestFirst) {
    IntItems items;
    TLMDDynLIFOBuffer b;
    items.Attach(b);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(b.ItemCount(), 0);
    for (int v : {1, 2, 3}) b.Put(IntItems::Make(v));
    EXPECT_EQ(b.ItemCount(), 3);
    EXPECT_EQ(Take(b), 3);
    EXPECT_EQ(Take(b), 2);
    EXPECT_EQ(b.ItemCount(), 1);
    EXPECT_TRUE(items.destroyed.empty()) << "Get hands items back without disposing of them";
    // Item 1 is still in the buffer, so 4 lands on top of it and Clear meets 4 before 1.
    b.Put(IntItems::Make(4));
    b.Clear();
    EXPECT_EQ(items.destroyed, (std::vector<int>{4, 1})) << "Clear disposes of the newest first";
    EXPECT_EQ(b.ItemCount(), 0);
}

TEST(TLMDDynLIFOBuffer, ItemLimits) {
    {
        IntItems items;
        TLMDDynLIFOBuffer b;
        items.Attach(b);
        b.SetItemLimit(3);
        // Circular is left at its default here: the fourth Put pushes out 1 and the fifth pushes
        // out 2, which leaves 3, 4 and 5.
        for (int v = 1; v <= 5; ++v) b.Put(IntItems::Make(v));
        EXPECT_EQ(items.destroyed, (std::vector<int>{1, 2}));
        EXPECT_EQ(Take(b), 5);
        EXPECT_EQ(Take(b), 4);
        EXPECT_EQ(Take(b), 3);
    }
    {
        IntItems items;
        TLMDDynLIFOBuffer b;
        items.Attach(b);
        b.SetItemLimit(1);
        // With room for one item, the oldest item is also the newest, so each Put after the first
        // has to replace the only node.
        for (int v = 1; v <= 3; ++v) b.Put(IntItems::Make(v));
        EXPECT_EQ(items.destroyed, (std::vector<int>{1, 2}));
        EXPECT_EQ(b.ItemCount(), 1);
    }
    {
        IntItems items;
        TLMDDynLIFOBuffer b;
        items.Attach(b);
        b.SetItemLimit(2);
        b.Circular = false;
        b.Put(IntItems::Make(1));
        b.Put(IntItems::Make(2));
        void* third = IntItems::Make(3);
        EXPECT_FALSE(b.Put(third)) << "a full non-circular buffer refuses";
        EXPECT_EQ(b.ItemCount(), 2);
        EXPECT_TRUE(b.isFull());
        std::free(third); // still the caller's
    }
    TLMDDynLIFOBuffer b;
    EXPECT_THROW(b.SetItemLimit(0), rtl::EInvalidArgument);
    EXPECT_THROW(b.SetItemLimit(-5), rtl::EInvalidArgument);
    // -1 stands for no limit, and is accepted although other values below 1 are refused.
    b.SetItemLimit(-1);
    EXPECT_FALSE(b.isFull());
}

TEST(TLMDBufferStream, SavesTheHeaderThenEachItemFromTheOldest) {
    IntItems items;
    TLMDDynLIFOBuffer b;
    rtl::TMemoryStream empty;
    b.SaveToStream(empty);
    EXPECT_EQ(empty.Bytes(), kHeader) << "27 bytes for an empty buffer";
    items.Attach(b);
    b.Put(IntItems::Make(0x01020304));
    b.Put(IntItems::Make(7));
    rtl::TMemoryStream s;
    b.SaveToStream(s);
    // Each item is its size followed by its bytes. Writing the oldest first lets a load add the
    // items in stream order and end with the newest on top.
    EXPECT_EQ(s.Bytes(), kHeader + Buffer_Le32(4) + Buffer_Le32(0x01020304) + Buffer_Le32(4) + Buffer_Le32(7));

    TLMDDynLIFOBuffer unsized;
    unsized.Put(IntItems::Make(9));
    rtl::TMemoryStream z;
    unsized.SaveToStream(z);
    EXPECT_EQ(z.Bytes(), kHeader + Buffer_Le32(0)) << "without OnItemSize every item is saved as size 0";
}

TEST(TLMDBufferStream, LoadsTheSameItemsNewestOnTop) {
    controls_test::TempAppDir dir;
    IntItems a;
    TLMDDynLIFOBuffer source;
    a.Attach(source);
    for (int v : {10, 20, 30}) source.Put(IntItems::Make(v));
    // The null item goes in last, so it has to come out of the target first.
    source.Put(nullptr);
    source.SaveToFile(dir / "undo.buf");

    IntItems b;
    TLMDDynLIFOBuffer target;
    b.Attach(target);
    target.Put(IntItems::Make(99));
    target.LoadFromFile(dir / "undo.buf");
    EXPECT_EQ(b.destroyed, (std::vector<int>{99})) << "a matching stream replaces the items";
    // The null item counts as well. Checking the count first matters, because Get also returns
    // null from an empty buffer.
    EXPECT_EQ(target.ItemCount(), 4);
    EXPECT_EQ(target.Get(), nullptr) << "a size of 0 loads as a null item";
    EXPECT_EQ(Take(target), 30);
    EXPECT_EQ(Take(target), 20);
    EXPECT_EQ(Take(target), 10);
    EXPECT_THROW(target.LoadFromFile(dir / "missing.buf"), rtl::EFOpenError);
}

TEST(TLMDBufferStream, OtherStreamsAreIgnoredAndCutOrHostileOnesAreReadErrors) {
    struct Case {
        const char* name;
        std::string bytes;
        bool readError;
        int itemsAfter; // -1: the buffer kept its one item
    } cases[] = {
        {"another header text", Buffer_Le32(5) + "hello", false, -1},
        {"a header without its zero byte but the same text", Buffer_Le32(22) + "@LMDBufferStream-V0.1@", false, -1},
        {"the header text followed by more than its zero byte",
         Buffer_Le32(24) + std::string("@LMDBufferStream-V0.1@\0x", 24), false, 0},
        {"a header text cut at an early zero", Buffer_Le32(23) + std::string("@LMD\0ufferStream-V0.1@\0", 23), false,
         -1},
        {"shorter than the header length field", "\x17\x00", true, -1},
        {"a header length beyond the stream", Buffer_Le32(0x7FFFFFFF) + "@LMD", true, -1},
        {"a negative item size", kHeader + Buffer_Le32(0xFFFFFFFF), true, 0},
        {"an item size beyond the stream", kHeader + Buffer_Le32(4) + Buffer_Le32(1) + Buffer_Le32(0x10000000) + "abc",
         true, 1},
        {"a stream cut inside a size field", kHeader + "\x04\x00", true, 0},
    };
    // Every case starts with one item, 5, which shows when the old items are given up: a header
    // that does not match or cannot be read leaves it alone, while a matching header removes it
    // before the items are read. Items read before an error stay, so the case with a good item 1
    // and then a size of 0x10000000 ends with one item.
    for (const Case& c : cases) {
        IntItems items;
        TLMDDynLIFOBuffer b;
        items.Attach(b);
        b.Put(IntItems::Make(5));
        rtl::TStringStream s(c.bytes);
        if (c.readError) {
            EXPECT_THROW(b.LoadFromStream(s), rtl::EReadError) << c.name;
        } else {
            EXPECT_NO_THROW(b.LoadFromStream(s)) << c.name;
        }
        EXPECT_EQ(b.ItemCount(), c.itemsAfter < 0 ? 1 : c.itemsAfter) << c.name;
    }
}

TEST(TLMDBufferStream, AFullNonCircularBufferDisposesOfTheItemsItRefusesWhileLoading) {
    IntItems items;
    TLMDDynLIFOBuffer b;
    items.Attach(b);
    b.SetItemLimit(1);
    b.Circular = false;
    // Two items of 4 bytes each, 1 and 2, meet a limit of one. Item 1 fills the buffer and 2 is
    // refused; no caller holds the block of 2 during a load, so it has to go to OnItemDestroy.
    rtl::TStringStream s(kHeader + Buffer_Le32(4) + Buffer_Le32(1) + Buffer_Le32(4) + Buffer_Le32(2));
    b.LoadFromStream(s);
    EXPECT_EQ(items.destroyed, (std::vector<int>{2}));
    EXPECT_EQ(Take(b), 1);
}

TEST(TLMDBuffer, UpdateCounterNeverGoesBelowZero) {
    TLMDDynLIFOBuffer b;
    // An EndUpdate without a BeginUpdate must leave the counter at 0. If it fell to -1, the two
    // BeginUpdate calls and one EndUpdate below would bring it back to 0 instead of 1, and
    // Updating would be false too early.
    b.EndUpdate();
    EXPECT_FALSE(b.Updating());
    b.BeginUpdate();
    b.BeginUpdate();
    b.EndUpdate();
    EXPECT_TRUE(b.Updating());
    b.EndUpdate();
    EXPECT_FALSE(b.Updating());
}

} // namespace
