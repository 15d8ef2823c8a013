// Change links and controllers; containers with their items: list operations and notices, the container stream in
// both forms, container files, single-item reads, and damaged or hostile streams and files. The string list serves as
// the concrete container: its items are the simplest.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"
#include "controls/LMDBitmapList.h"
#include "controls/LMDCustomContainer.h"
#include "controls/LMDStreamUtils.h"
#include "controls/LMDStringList.h"
#include "controls/LMDWaveList.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Streaming.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using controls_test::Hex;
using controls_test::Le32;

using Bytes = std::string;

// A string list container with items of the given lines; each item's description is its first line.
std::unique_ptr<TLMDStringList> ListOf(std::initializer_list<std::vector<std::string>> items) {
    // Builds the list before a test attaches a handler, so the notices of Add during the building
    // are not counted anywhere.
    auto list = std::make_unique<TLMDStringList>(nullptr);
    for (const auto& lines : items) {
        auto* item = list->GetArrayItem(list->Add());
        // These strings end with this turn of the loop, while the item's lines are read long
        // afterwards; SetList therefore has to take over the content and not the pointer.
        rtl::TStringList strings;
        strings.SetVector(lines);
        item->SetList(&strings);
        // front() of an empty vector is undefined, so an item without lines keeps the description
        // it was made with.
        if (!lines.empty()) item->SetDescription(lines.front());
    }
    return list;
}

// Turns the items into plain vectors, so that two lists can be compared by content even though
// their item objects differ. An item without lines gives an empty inner vector and still counts as
// an item.
std::vector<std::vector<std::string>> LinesOf(const TLMDStringList& list) {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.GetArrayItem(i)->GetList()->ToVector());
    return out;
}

// Returns what WriteData puts into a memory stream. The text in before is written first and stays
// in the result, so a caller can make the container start at a position other than 0 and see
// whether the table takes that into account.
Bytes Written(TLMDCustomContainer& list, bool indexed, const std::string& before = {}) {
    rtl::TMemoryStream stream;
    stream.WriteString(before);
    list.WriteData(stream, indexed);
    return stream.Bytes();
}

// ---- change links --------------------------------------------------------------------------------------------------

struct LinkLog {
    std::vector<std::string> calls;
    vcl::TNotifyEvent Handler(const std::string& name) {
        // The handler writes through this log's address, so it may be called only while the log
        // lives. A null sender shows up in the recorded name and makes the comparison fail.
        return [this, name](vcl::TObject* sender) { calls.push_back(name + (sender ? "" : " (no sender)")); };
    }
};

TEST(LMDChangeLinks, ChangeCallsTheControllerThenEveryLinkInTheOrderOfRegistering) {
    TLMDBaseController controller(nullptr);
    LinkLog log;
    controller.OnChange = log.Handler("controller");
    TLMDChangeLink a, b;
    a.OnChange = log.Handler("a");
    b.OnChange = log.Handler("b");
    controller.RegisterChanges(&b);
    controller.RegisterChanges(&a);
    // A null link is accepted and adds no entry: the count below stays at 2.
    controller.RegisterChanges(nullptr);
    EXPECT_EQ(controller.ClientCount(), 2);
    EXPECT_EQ(a.Sender(), &controller);
    controller.Change();
    // b was registered before a and is called before it; the controller's own handler comes ahead
    // of both.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"controller", "b", "a"}));

    log.calls.clear();
    controller.BeginUpdate();
    controller.Change();
    EXPECT_TRUE(log.calls.empty()) << "no notice while updating";
    // The change held back since BeginUpdate is sent now as one full round: the controller's
    // handler and the two links make 3 calls.
    controller.EndUpdate(true);
    EXPECT_EQ(log.calls.size(), 3u);
}

TEST(LMDChangeLinks, ALinkRegisteredTwiceStaysRegisteredUntilBothEntriesGo) {
    TLMDBaseController controller(nullptr);
    // Made with new because the test frees it by hand further down, while the controller still
    // lists it.
    auto* link = new TLMDChangeLink;
    int calls = 0;
    link->OnChange = [&](vcl::TObject*) { ++calls; };
    controller.RegisterChanges(link);
    controller.RegisterChanges(link);
    // Takes away one entry of the two. Sender must stay set while an entry is left, since the link
    // needs it to find the controller when it is freed.
    controller.UnRegisterChanges(link);
    EXPECT_EQ(controller.ClientCount(), 1);
    EXPECT_EQ(link->Sender(), &controller) << "one entry is left";
    controller.Change();
    // One entry means one call. Had both entries stayed, this would be 2.
    EXPECT_EQ(calls, 1);
    // Freeing the link takes its last entry with it: no call reaches a freed link.
    delete link;
    EXPECT_EQ(controller.ClientCount(), 0);
    controller.Change();

    // Unregistering a link that was never registered must leave it as it was, without a sender.
    TLMDChangeLink stranger;
    controller.UnRegisterChanges(&stranger);
    EXPECT_EQ(stranger.Sender(), nullptr);
}

TEST(LMDChangeLinks, AFreedControllerLeavesItsLinksWithoutSenderAndUncalled) {
    // Declared outside the inner block so that it outlives the controller; at its own end it must
    // no longer hold the controller's address.
    TLMDChangeLink link;
    int calls = 0;
    link.OnChange = [&](vcl::TObject*) { ++calls; };
    {
        auto* controller = new TLMDBaseController(nullptr);
        controller->RegisterChanges(&link);
        vcl::Free(controller);
    }
    EXPECT_EQ(link.Sender(), nullptr);
    EXPECT_EQ(calls, 0);
    // The link's own end does not touch the freed controller (the sanitizer build would see it).
}

TEST(LMDChangeLinks, ControllersAreNotInheritedByDescriptions) {
    TLMDBaseController controller(nullptr);
    // The style is set by the controller's constructor or its bases, so a bare instance without an
    // owner is enough to check it.
    EXPECT_FALSE(controller.ComponentStyle().Contains(vcl::csInheritable));
}

// ---- list operations -----------------------------------------------------------------------------------------------

struct ContainerNotices : ::testing::Test {
    // The fixture's starting point: three items whose descriptions, a, b and c, are enough to tell
    // their order after an operation.
    std::unique_ptr<TLMDStringList> list = ListOf({{"a"}, {"b"}, {"c"}});
    int notices = 0, linkNotices = 0;
    std::vector<vcl::TObject*> senders;
    // Declared after the list and so destroyed before it: the link unregisters while the list
    // still stands.
    TLMDChangeLink link;
    // Attaches both ways of hearing a change: the list's own OnChange, which also records the
    // sender, and a registered link. It works on whatever list is current, so a test that replaces
    // the list calls it again.
    void SetUp() override {
        list->OnChange = [this](vcl::TObject* sender) {
            ++notices;
            senders.push_back(sender);
        };
        link.OnChange = [this](vcl::TObject*) { ++linkNotices; };
        list->RegisterChanges(&link);
    }
    // Reads the order of the items by their descriptions; an item made by Insert without a
    // description shows as an empty string.
    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetItem(i)->Description());
        return out;
    }
};

TEST_F(ContainerNotices, EveryOperationChangesTheListAndNotifiesOnce) {
    // The target of Move counts in the list without the moved item: Move(0, 2) takes a out of {a,
    // b, c}, leaving {b, c}, and puts it at 2, giving {b, c, a}. Insert(3) on three items is
    // allowed and appends. AddList of the list itself must stop after the three items it began
    // with, or it would follow its own growth. The Add case also sets a description, which must
    // send no notice of its own.
    struct Case {
        const char* name;
        std::function<void(TLMDStringList&)> op;
        std::vector<std::string> after;
    } cases[] = {
        {"Add", [](TLMDStringList& l) { l.GetItem(l.Add())->SetDescription("d"); }, {"a", "b", "c", "d"}},
        {"Insert at 1", [](TLMDStringList& l) { l.Insert(1); }, {"a", "", "b", "c"}},
        {"Insert at the end", [](TLMDStringList& l) { l.Insert(3); }, {"a", "b", "c", ""}},
        {"Delete 0", [](TLMDStringList& l) { l.Delete(0); }, {"b", "c"}},
        {"Move 0 to 2", [](TLMDStringList& l) { l.Move(0, 2); }, {"b", "c", "a"}},
        {"Move 2 to 0", [](TLMDStringList& l) { l.Move(2, 0); }, {"c", "a", "b"}},
        {"Clear", [](TLMDStringList& l) { l.Clear(); }, {}},
        {"AddList of itself", [](TLMDStringList& l) { l.AddList(&l); }, {"a", "b", "c", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning frees the old list, which unlinks the link from it; the operation then starts
        // from a, b, c again whatever the previous case did.
        list = ListOf({{"a"}, {"b"}, {"c"}});
        // Cleared after the old list has gone, so nothing sent during the exchange counts for the
        // operation.
        notices = linkNotices = 0;
        SetUp();
        c.op(*list);
        EXPECT_EQ(Descriptions(), c.after);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(linkNotices, 1);
    }
}

TEST_F(ContainerNotices, MovingAnItemToItsOwnPlaceDoesNothing) {
    // The index is valid but the order would stay the same, so neither an error nor a notice is
    // due.
    list->Move(1, 1);
    EXPECT_EQ(notices, 0);
}

TEST_F(ContainerNotices, BadIndexesGiveTheListErrorAndChangeNothing) {
    // Insert accepts the count as an index, so 4 is the first bad one for three items. Move does
    // not: with three items the last target is 2, and the message quotes the bad target 3 and not
    // the valid source 0.
    struct Case {
        const char* name;
        std::function<void(TLMDStringList&)> op;
        const char* message;
    } cases[] = {
        {"GetItem 3", [](TLMDStringList& l) { l.GetItem(3); }, "List index out of bounds (3)"},
        {"GetItem -1", [](TLMDStringList& l) { l.GetItem(-1); }, "List index out of bounds (-1)"},
        {"Delete 5", [](TLMDStringList& l) { l.Delete(5); }, "List index out of bounds (5)"},
        {"Insert 4", [](TLMDStringList& l) { l.Insert(4); }, "List index out of bounds (4)"},
        {"Move to 3", [](TLMDStringList& l) { l.Move(0, 3); }, "List index out of bounds (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.op(*list);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EListError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        // The cases share one list, so it is compared after each of them: a failed Move, for
        // example, must not have taken the item out already.
        EXPECT_EQ(Descriptions(), (std::vector<std::string>{"a", "b", "c"}));
    }
    // Checked once for the whole table: an operation that is refused sends no notice.
    EXPECT_EQ(notices, 0);
}

TEST_F(ContainerNotices, AnItemsChangeReachesTheListsOnChangeWithTheItemButNoLink) {
    TLMDListItem* item = list->GetItem(1);
    item->Change();
    EXPECT_EQ(notices, 1);
    // The sender is the item and not the list, so a handler can tell a change of one item from a
    // change of the list.
    EXPECT_EQ(senders.back(), item);
    // Links hear of changes to the list itself; a change inside an item stays with the list's own
    // OnChange.
    EXPECT_EQ(linkNotices, 0);
    EXPECT_EQ(item->GetIndex(), 1);
    EXPECT_EQ(list->GetItemByName("c"), list->GetItem(2));
    EXPECT_EQ(list->GetItemByName("C"), nullptr) << "descriptions are matched exactly";
}

TEST_F(ContainerNotices, ItemsBelongToTheirContainer) {
    // An item freed elsewhere leaves the list; an item of another container moves over with its ownership.
    vcl::Free(list->GetItem(0));
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"b", "c"}));

    auto other = ListOf({{"x"}});
    TLMDListItem* moved = other->GetItem(0);
    // Add with an item takes over an existing object where Add without one makes a new one. The
    // item has to leave its former list in the same step, or two containers would both free it.
    list->Add(moved);
    EXPECT_EQ(moved->Owner(), list.get());
    EXPECT_EQ(other->Count(), 0);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"b", "c", "x"}));

    // An item made without an owner belongs to the test until Insert hands it to the list, which
    // is why nothing deletes it here.
    auto* loose = new TLMDStringListItem(nullptr);
    list->Insert(0, loose);
    EXPECT_EQ(loose->Owner(), list.get());
    EXPECT_EQ(list->IndexOf(loose), 0);
    // An item outside a container has no place to report and answers -1 instead of raising an
    // error.
    EXPECT_EQ(TLMDStringListItem(nullptr).GetIndex(), -1);
}

TEST_F(ContainerNotices, AssignCopiesTheItemsOfAListOfItsClassWithOneNotice) {
    // The second item has neither lines nor a description, so the copy must also keep an empty
    // item in its place and not skip it.
    auto source = ListOf({{"one", "two"}, {}});
    source->SetDefaultCompressed(true);
    list->Assign(source.get());
    EXPECT_EQ(LinesOf(*list), (std::vector<std::vector<std::string>>{{"one", "two"}, {}}));
    // The items are copies: the list and the source each keep and free their own objects.
    EXPECT_NE(list->GetItem(0), source->GetItem(0));
    EXPECT_TRUE(list->DefaultCompressed());
    // Three old items go and two new ones come, yet the listener hears of one change.
    EXPECT_EQ(notices, 1);
    TLMDBaseController stranger(nullptr);
    // A source that is a controller but not a list of this class is refused with the conversion
    // error.
    EXPECT_THROW(list->Assign(&stranger), rtl::EConvertError);
}

TEST_F(ContainerNotices, ANewSourceDropsTheItemsDataUnlessLoading) {
    list->SetSource(2);
    // The items themselves stay in the list; what goes is their data, here the lines given to them
    // by the fixture.
    EXPECT_TRUE(list->GetItem(0)->GetEmpty());
    EXPECT_EQ(notices, 1);
    list->SetSource(2);
    EXPECT_EQ(notices, 1) << "the same source changes nothing";
}

// ---- streams -------------------------------------------------------------------------------------------------------

TEST(LMDContainerStream, AnEmptyContainerIsItsZeroCountInBothFormsAndItsFileAddsTheIdentifier) {
    TLMDStringList list(nullptr);
    // The table has one entry for an item, so with no items it takes no bytes and the two forms
    // are the same: a four-byte count of 0.
    EXPECT_EQ(Hex(Written(list, false)), "00 00 00 00");
    EXPECT_EQ(Hex(Written(list, true)), "00 00 00 00");
    testing_support::TempDir dir;
    list.SaveToFile(dir / "empty.sll");
    // The identifier is a length byte, 08, and eight characters; the count of 0 follows. That
    // makes 9 + 4 = 13 bytes.
    EXPECT_EQ(Hex(rtl::ReadWholeFile(dir / "empty.sll")), "08 4C 4D 44 53 4C 4C 33 30 00 00 00 00");
}

TEST(LMDContainerStream, TheItemHeaderCarriesOnlyWhatIsSet) {
    // The first byte adds up what follows: 1 compressed, 2 a description, 4 an identifier, 8 data.
    // For "all" it is 1 + 2 + 4 = 07, then the description as length 01 and the character 78, then
    // the identifier as four bytes. Bit 8 is not set in these cases since the items have no lines.
    // The largest identifier fills just two of its four bytes.
    struct Case {
        const char* name;
        std::string description;
        uint16_t ident;
        bool compressed;
        const char* bytes; // of an item without lines
    } cases[] = {
        {"nothing", "", 0, false, "00"},
        {"a description", "ab", 0, false, "02 02 61 62"},
        {"the largest identifier", "", 65535, false, "04 FF FF 00 00"},
        {"compressed", "", 0, true, "01"},
        {"all", "x", 1, true, "07 01 78 01 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDStringListItem item(nullptr);
        item.SetDescription(c.description);
        item.SetIdent(c.ident);
        item.SetCompressed(c.compressed);
        rtl::TMemoryStream stream;
        item.SaveToStream(stream);
        EXPECT_EQ(Hex(stream.Bytes()), c.bytes);
        stream.SetPosition(0);
        TLMDStringListItem back(nullptr);
        // The item starts with other values, so a field that the header leaves out has to be reset
        // by the read: after the single byte 00 the description must be empty and the identifier
        // 0.
        back.SetDescription("old");
        back.SetIdent(9);
        back.LoadFromStream(stream);
        EXPECT_EQ(back.Description(), c.description);
        EXPECT_EQ(back.Ident(), c.ident);
        EXPECT_EQ(back.Compressed(), c.compressed);
    }
}

TEST(LMDContainerStream, AnItemBlockThatCannotBeReadChangesNothingOfTheItem) {
    // A header naming a new description, identifier 5, compression and data, and then data that cannot be read.
    const Bytes header = "\x0F\x03new" + Le32(5);
    // content turns the data of one kind of item into text, so that the loop below can compare it
    // before and after the read without knowing the kind.
    struct Case {
        const char* name;
        std::unique_ptr<TLMDListItem> item;
        Bytes data;
        std::function<std::string(TLMDListItem&)> content;
    };
    // Filled by push_back with moves, because a case owns its item through a unique_ptr and an
    // initializer list would have to copy it.
    std::vector<Case> cases;
    {
        auto item = std::make_unique<TLMDStringListItem>(nullptr);
        rtl::TStringList lines;
        lines.SetVector({"kept"});
        item->SetList(&lines);
        // The data announces 100 but just two bytes follow, so the read runs out of stream after
        // the header was taken in.
        cases.push_back({"string list", std::move(item), Le32(100) + "ab",
                         [](TLMDListItem& i) { return static_cast<TLMDStringListItem&>(i).GetList()->Text(); }});
    }
    {
        auto item = std::make_unique<TLMDBitmapListItem>(nullptr);
        // The picture is a temporary that ends with this statement; the item must have its own
        // copy for its width to be read later.
        item->SetBitmap(controls_test::Picture({"rg"}).get());
        item->SetPixelFormat(spf8bit);
        // Here the number 20 agrees with the 20 bytes that follow. It is their content that is no
        // picture, so the failure comes later than in a stream that is too short.
        cases.push_back({"bitmap list", std::move(item), Le32(20) + std::string(20, 'X'), [](TLMDListItem& i) {
                             auto& b = static_cast<TLMDBitmapListItem&>(i);
                             return std::to_string(b.GetBitmap()->Width()) + " " +
                                    std::to_string(static_cast<int>(b.PixelFormat()));
                         }});
    }
    {
        // This item stays without a wave, so the check is that a failed read leaves it at the size
        // it had and keeps nothing of the four bytes.
        auto item = std::make_unique<TLMDWaveListItem>(nullptr);
        cases.push_back({"wave list", std::move(item), Le32(50) + "RIFF", [](TLMDListItem& i) {
                             return std::to_string(static_cast<TLMDWaveListItem&>(i).Wave()->GetSize());
                         }});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.item->SetDescription("old");
        c.item->SetIdent(9);
        const std::string before = c.content(*c.item);
        rtl::TStringStream stream(header + c.data);
        // The base class is expected because the kinds of items fail for different reasons: a
        // stream that ends early or content that makes no sense.
        EXPECT_THROW(c.item->LoadFromStream(stream), rtl::Exception);
        EXPECT_EQ(c.item->Description(), "old");
        EXPECT_EQ(c.item->Ident(), 9);
        // The header has the compression bit set. A reader that applied the header before it had
        // read the data would leave this, the description and the identifier changed.
        EXPECT_FALSE(c.item->Compressed());
        EXPECT_EQ(c.content(*c.item), before);
    }
}

TEST(LMDContainerStream, AStringItemWritesItsLinesEndedByCrLf) {
    auto list = ListOf({{"one", "two", "six"}});
    // Without the description the header byte is just 08, data, and the expected bytes stay short.
    list->GetItem(0)->SetDescription("");
    // Three lines of three characters, each with two bytes of line end, make 3 * 5 = 15 bytes, the
    // 0F of the length. The last line is ended as well. The 01 in front is the container's count.
    EXPECT_EQ(Hex(Written(*list, false)), "01 00 00 00 08 0F 00 00 00 " + Hex("one\r\ntwo\r\nsix\r\n"));
}

TEST(LMDContainerStream, TheIndexedTableHoldsTheStreamPositionsOfTheItems) {
    auto list = ListOf({{"a"}, {"bb", "c"}, {}});
    // The nine bytes in front tell positions in the stream from positions relative to the
    // container: a relative table would start at 16 instead of 25.
    const Bytes bytes = Written(*list, true, std::string(9, 'x'));
    // Count at 9, table at 13..24, the first item at 25.
    EXPECT_EQ(bytes.substr(9, 4), Le32(3));
    EXPECT_EQ(bytes.substr(13, 4), Le32(25));
    rtl::TStringStream stream(bytes);
    TLMDOffsetList offsets;
    // The comma sets the position first and then passes the stream. The entries lie at 13, 17 and
    // 21, four bytes apart.
    for (int i = 0; i < 3; ++i) offsets.push_back(stReadInteger((stream.SetPosition(13 + 4 * i), stream)));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TLMDStringListItem item(nullptr);
        ASSERT_TRUE(LMDListGetItemFromStream(stream, &offsets, i, &item));
        EXPECT_EQ(item.GetList()->ToVector(), list->GetArrayItem(i)->GetList()->ToVector());
    }
    // Without a table there is nothing to look up, and the answer is false rather than an error.
    EXPECT_FALSE(LMDListGetItemFromStream(stream, nullptr, 0, nullptr));
    // The table has entries 0 to 2, so 3 is one past its end. The list error comes although the
    // item is null too.
    EXPECT_THROW(LMDListGetItemFromStream(stream, &offsets, 3, nullptr), rtl::EListError);
}

TEST(LMDContainerStream, EveryFormRoundTripsCompressedAndPlainItems) {
    std::vector<std::string> many;
    // Seven different texts repeated over 400 lines leave the compression something to gain and
    // make an item far longer than its neighbours.
    for (int i = 0; i < 400; ++i) many.push_back("line " + std::to_string(i % 7));
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "plain");
        auto list = ListOf({{"a", "b"}, many, {}, {"last"}});
        // Compression is set for one item, so compressed and plain items follow one another in one
        // stream and the reader must decide by the item's header.
        list->GetItem(1)->SetCompressed(true);
        list->GetItem(3)->SetIdent(7);
        rtl::TStringStream stream(Written(*list, indexed));
        TLMDStringList back(nullptr);
        back.ReadData(stream, indexed);
        EXPECT_EQ(LinesOf(back), LinesOf(*list));
        EXPECT_TRUE(back.GetItem(1)->Compressed());
        EXPECT_EQ(back.GetItem(3)->Ident(), 7);
        // The read ends exactly where the writing did. A container inside a longer stream depends
        // on this, since what comes next is read from that position.
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST(LMDContainerStream, AWrongTableStillReadsEveryItemSinceTheWholeReadSkipsIt) {
    auto list = ListOf({{"a"}, {"b"}});
    Bytes bytes = Written(*list, true);
    // The count takes bytes 0 to 3 and the two table entries bytes 4 to 11. One now points before
    // the start of the stream and the other far past its end.
    bytes.replace(4, 8, Le32(-5) + Le32(99999));
    rtl::TStringStream stream(bytes);
    TLMDStringList back(nullptr);
    int notices = 0;
    back.OnChange = [&](vcl::TObject*) { ++notices; };
    back.ReadData(stream, true);
    EXPECT_EQ(LinesOf(back), LinesOf(*list));
    EXPECT_EQ(notices, 1) << "a whole read is one notice";
}

TEST(LMDContainerStream, DamagedOrHostileStreamsGiveTheReadErrorWithoutAllocatingForTheirCounts) {
    auto good = ListOf({{"a"}, {"b"}});
    const Bytes plain = Written(*good, false);
    // Some sizes: a table for 1000 items needs 4000 bytes and 40 are there. The good stream has 4
    // + 2 * 10 = 24 bytes: an item is its header byte, a length and one character, four bytes of
    // data length and "a" with its line end. Without the last two bytes, the second item has one
    // byte of its three. The cut description announces 16 characters and has three.
    struct Case {
        const char* name;
        Bytes bytes;
        bool indexed;
    } cases[] = {
        {"no count", "\x01\x00", false},
        {"a huge count", Le32(0x7FFFFFFF) + "\x00\x00", false},
        {"a negative count", Le32(-1), false},
        {"a table longer than the stream", Le32(1000) + std::string(40, '\0'), true},
        {"the second item cut", plain.substr(0, plain.size() - 2), false},
        {"a huge line count in an item", Le32(1) + "\x08" + Le32(0x7FFFFFF0) + "abc", false},
        {"a description cut", Le32(1) + "\x02\x10" + "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rtl::TStringStream stream(c.bytes);
        // The list is not empty at the start, because the rule under test is that a failed read
        // gives back what was there.
        auto list = ListOf({{"old", "lines"}});
        int notices = 0;
        list->OnChange = [&](vcl::TObject*) { ++notices; };
        EXPECT_THROW(list->ReadData(stream, c.indexed), rtl::EReadError);
        EXPECT_EQ(LinesOf(*list), (std::vector<std::vector<std::string>>{{"old", "lines"}}))
            << "a stream that cannot be read whole loses none of the items the list had";
        // The items are components owned by the list, so one read before the failure would be
        // counted here even if it no longer stood in the list.
        EXPECT_EQ(list->ComponentCount(), 1) << "no item read before the damage is left behind";
        // A failed read also sends one notice, as a complete one does.
        EXPECT_EQ(notices, 1);
    }
}

// ---- files ---------------------------------------------------------------------------------------------------------

TEST(LMDContainerFiles, SuffixesAndIdentifiersFollowTheListType) {
    struct Case {
        uint8_t type;
        const char* suffix;
        const char* itemSuffix;
    } cases[] = {{0, "iml", "iml"}, {1, "bml", "bmp"}, {2, "wvl", "wav"}, {3, "sll", "txt"},
                 {4, "gll", "*"},   {5, "rtl", "rtf"}, {6, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(LMDICGetSuffix(c.type, false), c.suffix);
        EXPECT_EQ(LMDICGetItemSuffix(c.type, false), c.itemSuffix);
        // The dot belongs to a suffix: with true, "bmp" becomes ".bmp", but the unknown type 6
        // stays empty and does not turn into a lone dot.
        EXPECT_EQ(LMDICGetItemSuffix(c.type, true), *c.itemSuffix ? std::string(".") + c.itemSuffix : "");
    }
    EXPECT_EQ(LMDICGetItemSuffix(1, true), ".bmp");
    EXPECT_EQ(LMDICGetSuffix(3, false), "sll");

    testing_support::TempDir dir;
    // Types 0 to 5 have an identifier; 6 is the unknown one and is left out.
    for (uint8_t t = 0; t < 6; ++t) {
        SCOPED_TRACE(static_cast<int>(t));
        const std::string name = dir / ("f" + std::to_string(t));
        rtl::WriteWholeFile(name, LMDListIdentBytes(t) + Le32(2) + Le32(21) + Le32(22) + "\x00\x00");
        int count = 0;
        TLMDOffsetList offsets;
        // One call gives three answers: the type from the identifier, the count, and the table as
        // it stands in the file. The positions are handed on as they were stored, 21 and 22.
        EXPECT_EQ(LMDListGetFileType(name, count, &offsets), t);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(offsets, (TLMDOffsetList{21, 22}));
    }
}

// The refusal quotes the file's name as messages show names: a character that turns the text around shows as its
// code instead of turning the rest of the message.
TEST(LMDContainerFiles, AFileOfAnotherTypeIsRefusedAndTheContainerKeepsItsItems) {
    testing_support::TempDir dir;
    const struct {
        std::string file, shown;
    } cases[] = {{"pictures.bml", "pictures.bml"}, {"lmb.\u202Etxt.bml", "lmb.U+202Etxt.bml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = dir / c.file;
        const std::string shown = dir / c.shown;
        // The file is sound in itself, a bitmap list with no items, so its type alone is the
        // reason for the refusal.
        rtl::WriteWholeFile(name, LMDListIdentBytes(LMD_LT_BITMAPLIST) + Le32(0));
        auto list = ListOf({{"kept"}});
        try {
            list->LoadFromFile(name);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EFOpenError& e) {
            // Loading a whole container names its class after the file; reading a single item,
            // below, repeats the file's name there instead. Both forms have to show the name with
            // its code.
            EXPECT_EQ(e.Message, "Cannot open file " + shown + ": TLMDStringList");
        }
        // The type is checked before the old items are given up.
        EXPECT_EQ(LinesOf(*list), (std::vector<std::vector<std::string>>{{"kept"}}));

        TLMDStringListItem item(nullptr);
        try {
            LMDListGetItemFromFile(name, LMD_LT_STRINGLIST, nullptr, 0, &item);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EFOpenError& e) {
            EXPECT_EQ(e.Message, "Cannot open file " + shown + ": " + shown);
        }
    }
}

TEST(LMDContainerFiles, AFileRoundTripsAndSingleItemsAreReadByTheirTable) {
    testing_support::TempDir dir;
    const std::string name = dir / "texts.sll";
    auto list = ListOf({{"first"}, {"second", "line"}, {"third"}});
    list->SaveToFile(name);
    TLMDStringList back(nullptr);
    back.LoadFromFile(name);
    EXPECT_EQ(LinesOf(back), LinesOf(*list));

    TLMDStringListItem item(nullptr);
    // With no table passed in, the function reads the one in the file to find item 1.
    ASSERT_TRUE(LMDListGetItemFromFile(name, LMD_LT_STRINGLIST, nullptr, 1, &item));
    EXPECT_EQ(item.GetList()->ToVector(), (std::vector<std::string>{"second", "line"}));
    // A table read once serves later reads.
    int count = 0;
    TLMDOffsetList offsets;
    ASSERT_EQ(LMDListGetFileType(name, count, &offsets), LMD_LT_STRINGLIST);
    ASSERT_TRUE(LMDListGetItemFromFile(name, LMD_LT_STRINGLIST, &offsets, 2, &item));
    // The same item object still held two lines from the read before. Reading replaces them and
    // does not append.
    EXPECT_EQ(item.GetList()->ToVector(), (std::vector<std::string>{"third"}));
}

TEST(LMDContainerFiles, ShortUnknownAndHostileFilesAnswerOrFailCleanly) {
    testing_support::TempDir dir;
    // For an unknown type the count is still reported when four bytes follow the identifier, here
    // 5, and is -1 when they do not. With a known identifier a bad count is an error. 0x40000000
    // entries of four bytes come to 2^32, which is 0 in 32-bit arithmetic, so a length check that
    // multiplies in 32 bits would let that table pass.
    struct Case {
        const char* name;
        std::string bytes;
        uint8_t type; // or 255: the read error
        int count;
    } cases[] = {
        {"empty", "", LMD_LT_UNKNOWN, -1},
        {"another identifier with a count", "\x08XXXXXXXX" + Le32(5), LMD_LT_UNKNOWN, 5},
        {"a short identifier", "\x03LMD", LMD_LT_UNKNOWN, -1},
        {"a known identifier without count", LMDListIdentBytes(3) + "\x01", 255, 0},
        {"a table longer than the file", LMDListIdentBytes(3) + Le32(0x40000000) + Le32(17), 255, 0},
        {"a negative count", LMDListIdentBytes(3) + Le32(-3), 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir / "f.sll";
        rtl::WriteWholeFile(name, c.bytes);
        int count = 0;
        TLMDOffsetList offsets;
        if (c.type == 255) {
            EXPECT_THROW(LMDListGetFileType(name, count, &offsets), rtl::EReadError);
            // The same bytes go through the container's own loading, which must fail with the same
            // kind of error as the lookup of the type.
            TLMDStringList list(nullptr);
            EXPECT_THROW(list.LoadFromFile(name), rtl::EReadError);
        } else {
            EXPECT_EQ(LMDListGetFileType(name, count, &offsets), c.type);
            EXPECT_EQ(count, c.count);
        }
    }
    // A table entry that points outside the file.
    const std::string name = dir / "g.sll";
    rtl::WriteWholeFile(name, LMDListIdentBytes(3) + Le32(1) + Le32(5000) + "\x00");
    TLMDStringListItem item(nullptr);
    // The table itself is complete, so the failure comes when the item is looked for at position
    // 5000, far behind the end of the file.
    EXPECT_THROW(LMDListGetItemFromFile(name, LMD_LT_STRINGLIST, nullptr, 0, &item), rtl::EReadError);
}

// ---- component streams ---------------------------------------------------------------------------------------------

// A root that writes the components it owns, as a data module does.
class TListHolder : public vcl::TComponent {
    VCL_CLASS(TListHolder, vcl::TComponent)
public:
    explicit TListHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    // The writer asks a component for its children through this method. Passing on the owned
    // components puts the list into the description; the list then does the same for its items.
    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
};

TEST(LMDContainerDescriptions, ItemsAreChildComponentsWithTheirDataUnderInternal) {
    // A description names classes as text, and the reader can make objects just for names that
    // were registered before it runs.
    vcl::RegisterClasses<TListHolder, TLMDStringList>();
    std::unique_ptr<TListHolder> root(new TListHolder(nullptr));
    root->SetName("Holder");
    // Owned by the root and freed with it, so the test holds no pointer that it must delete.
    auto* list = new TLMDStringList(root.get());
    list->SetName("Texts");
    list->SetDefaultCompressed(true);
    // The second item stays without lines and description, to see that an empty item is written
    // and read as an item and not dropped.
    for (const char* text : {"alpha", ""}) {
        auto* item = static_cast<TLMDStringListItem*>(list->GetItem(list->Add()));
        if (*text) item->GetList()->Add(text);
        item->SetDescription(text);
    }
    const std::string description = vcl::WriteComponentDescription(root.get());
    EXPECT_NE(description.find("object Texts: TLMDStringList"), std::string::npos) << description;
    EXPECT_NE(description.find("DefaultCompressed = True"), std::string::npos) << description;
    EXPECT_NE(description.find("object TLMDStringListItem"), std::string::npos) << description;
    EXPECT_NE(description.find("Internal = {"), std::string::npos) << description;

    // Read without an owner, so the result belongs to the unique_ptr. The list inside is found by
    // its name, since the new objects have nothing else in common with the old ones.
    std::unique_ptr<vcl::TComponent> back(vcl::ReadComponentDescription(nullptr, description, "test"));
    auto* read = dynamic_cast<TLMDStringList*>(back->FindComponent("Texts"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Count(), 2);
    EXPECT_TRUE(read->DefaultCompressed());
    EXPECT_EQ(read->GetArrayItem(0)->GetList()->ToVector(), (std::vector<std::string>{"alpha"}));
    EXPECT_EQ(read->GetItem(0)->Description(), "alpha");
    EXPECT_TRUE(read->GetItem(1)->GetEmpty());
    // The items come back under the list and not under the root, which is what keeps them in its
    // count and lets it free them.
    EXPECT_EQ(read->GetItem(1)->Owner(), read);
}

} // namespace
