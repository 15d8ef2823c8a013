// The bitmap list (items that hold a bitmap or load it from their container's source on first use) and the graphic
// list (a collection of pictures of any kind): stored items, the sources, and the answers by list index.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"
#include "controls/LMDBitmapList.h"
#include "controls/LMDGraphicList.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Pictures.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace gdi;
using controls_test::Paper;
using controls_test::Picture;
using vcl::TBitmap;

namespace {

// Turns the pixels into one letter each by the shared legend, row by row from the top, with a line
// break after every row, so a 2 x 2 picture reads as "rg\nmb\n". The handle is dereferenced, so
// the tests below ask Empty() or GetEmpty() where no picture is expected.
std::string Letters(TBitmap* bitmap) {
    static const gdi::testing::Legend legend BITMAP_LEGEND;
    return gdi::testing::RenderGrid(*bitmap->Handle(), {0, 0, bitmap->Width(), bitmap->Height()}, legend);
}

// The raw bytes an item writes of itself. The tests compare the first byte, a header, and feed the
// string back through ReadData.
std::string DataOf(TLMDListItem& item) {
    rtl::TMemoryStream stream;
    item.WriteData(stream);
    return stream.Bytes();
}

// A bitmap list of the pictures, in order.
std::unique_ptr<TLMDBitmapList> ListOf(std::initializer_list<std::initializer_list<const char*>> pictures) {
    auto list = std::make_unique<TLMDBitmapList>(nullptr);
    // The temporary picture dies at the end of this statement, so the list is usable afterwards
    // only because the item does not hold on to that pointer.
    for (auto rows : pictures) list->GetArrayItem(list->Add())->SetBitmap(Picture(rows).get());
    return list;
}

// ---- stored items --------------------------------------------------------------------------------------------------

TEST(LMDBitmapListItem, AnEmptyItemWritesOnlyItsHeader) {
    TLMDBitmapListItem item(nullptr);
    EXPECT_EQ(DataOf(item), std::string(1, '\0'));
    item.SetBitmap(Picture({"rg"}).get());
    // Built by count and character: a literal "\0" would be taken as a C string and give an empty
    // stream with no header byte to read.
    rtl::TStringStream stream(std::string(1, '\0'));
    item.ReadData(stream);
    EXPECT_FALSE(item.GetEmpty()) << "a header without data keeps what the item holds";
}

TEST(LMDBitmapListItem, APictureIsWrittenInTheStoredDepthAndReadBack) {
    struct Case {
        TLMDSavePixelFormat format;
        bool compressed;
        // The expected header byte. 0x08 is set in every case here and absent from the empty
        // item's zero byte; 0x01 comes with compression; the upper half follows the depth: 0x00
        // default, 0x10 mono, 0x20 for 4 bits, 0x40 for 8 bits. So 8 bits compressed is 0x40 +
        // 0x08 + 0x01 = 0x49.
        uint8_t flags;
    } cases[] = {{spfDefault, false, 0x08}, {spf4bit, false, 0x28}, {spf8bit, true, 0x49}, {spfMono, true, 0x19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        TLMDBitmapListItem item(nullptr);
        item.SetBitmap(Picture({"rgW", "byK"}).get());
        item.SetPixelFormat(c.format);
        item.SetCompressed(c.compressed);
        const std::string data = DataOf(item);
        EXPECT_EQ(static_cast<uint8_t>(data[0]), c.flags);
        rtl::TStringStream stream(data);
        // A fresh item with default settings, so the pixel format checked below can have come only
        // from the data.
        TLMDBitmapListItem back(nullptr);
        back.ReadData(stream);
        EXPECT_EQ(back.PixelFormat(), c.format);
        // The pure colours survive 4 and 8 bits unchanged. In mono only white stays white; even
        // the bright yellow and lime turn black, which makes "rgW" into "KKW" and "byK" into
        // "KKK".
        EXPECT_EQ(Letters(back.GetBitmap()), c.format == spfMono ? "KKW\nKKK\n" : "rgW\nbyK\n");
    }
}

// ---- sources -------------------------------------------------------------------------------------------------------

TEST(LMDBitmapListSources, ThePerItemFileNameIsMadeFromTheListsFileName) {
    // The name is built from the folder of the list's file, the first three letters of its name,
    // the number and ".bmp": "/pics/" + "arr" + "12" + ".bmp". With ppProgram the program's folder
    // takes the place of "/pics", and a name of two letters is used whole.
    EXPECT_EQ(TLMDBitmapListItem::ItemFileName(ppFixed, "/pics/arrows.bml", 12), "/pics/arr12.bmp");
    controls_test::TempAppDir app;
    EXPECT_EQ(TLMDBitmapListItem::ItemFileName(ppProgram, "/pics/arrows.bml", 3), app / "arr3.bmp");
    EXPECT_EQ(TLMDBitmapListItem::ItemFileName(ppFixed, "ab", 0), "/ab0.bmp");
}

// Every test gets its own folder and list. The folder is declared first and so is destroyed last,
// after the list that may load from it.
struct Sources : ::testing::Test {
    controls_test::TempAppDir app;
    TLMDBitmapList list{nullptr};
    void SetUp() override {
        // Three items that name pictures 0, 1 and 2 of the sources.
        for (uint16_t n = 0; n < 3; ++n) list.GetItem(list.Add())->SetIdent(n);
    }
    // Asking for the bitmap is what triggers the load, so the source and file name have to be set
    // before the first call for an item.
    std::string Loaded(int index) { return Letters(list.GetArrayItem(index)->GetBitmap()); }
};

// Source 1 reads pictures out of one saved list file. Item 2 is asked for before item 0, which
// shows that a picture is found by its identifier and not by the order of loading.
TEST_F(Sources, AContainerFileGivesTheItemOfTheIdentifier) {
    auto file = ListOf({{"rr"}, {"gg"}, {"bb"}});
    file->SaveToFile(app / "arrows.bml");
    // The name has no folder: with the prefix left at its default the file is found in the
    // program's folder, where it was just saved.
    list.SetFileName("arrows.bml");
    list.SetSource(1);
    EXPECT_EQ(Loaded(2), "bb\n");
    EXPECT_EQ(Loaded(0), "rr\n");

    TBitmap single;
    // The same lookup without a list: one picture is taken straight from the file into a bitmap of
    // the caller, and the result tells whether that worked.
    EXPECT_TRUE(LMDBMLGetItem(app / "arrows.bml", 1, &single));
    EXPECT_EQ(Letters(&single), "gg\n");
}

TEST_F(Sources, AProgramResourceGivesTheBitmapOfTheIdentifier) {
    // Registration outlives the test, so it is tied to a static that is initialised once per
    // process; running the test repeatedly does not register the number again.
    static const bool registered = [] {
        RegisterBitmapResource(30002, [] {
            auto b = std::make_unique<Bitmap>(2, 1, 24);
            b->SetPixel(0, 0, RGB(255, 0, 0));
            b->SetPixel(1, 0, RGB(0, 0, 255));
            return b;
        });
        return true;
    }();
    (void)registered;
    // Only item 1 gets the registered number. Item 0 keeps identifier 0, for which nothing is
    // registered, and serves as the failing case below.
    list.GetItem(1)->SetIdent(30002);
    list.SetSource(2);
    EXPECT_EQ(Loaded(1), "rb\n");
    // Caught by hand and not with EXPECT_THROW because the message, which must name the
    // identifier, is checked as well.
    try {
        list.GetArrayItem(0)->GetBitmap();
        ADD_FAILURE() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message, "Resource 0 not found");
    }
}

// Source 4 has one file per item, named after the list's file: identifier 1 with "arrows.bml"
// reads "arr1.bmp". A failed load must leave the item empty and not mark it as loaded, or the file
// that appears later would be ignored.
TEST_F(Sources, PerItemFilesAreLoadedAndAMissingOneIsTriedAgain) {
    // With ppFixed the folder in the file name counts, so the full path is given here, unlike in
    // the tests that keep the default prefix.
    list.SetPrefix(ppFixed);
    list.SetFileName(app / "arrows.bml");
    list.SetSource(4);
    Picture({"yy"})->SaveToFile(app / "arr1.bmp");
    EXPECT_EQ(Loaded(1), "yy\n");
    EXPECT_THROW(list.GetArrayItem(2)->GetBitmap(), rtl::EFOpenError);
    EXPECT_TRUE(list.GetArrayItem(2)->GetEmpty());
    Picture({"gb"})->SaveToFile(app / "arr2.bmp");
    EXPECT_EQ(Loaded(2), "gb\n");
}

TEST_F(Sources, CodeModulesGiveNothingAndANewSourceLoadsAfresh) {
    Picture({"yy"})->SaveToFile(app / "arr0.bmp");
    list.SetFileName("arrows.bml");
    list.SetSource(3);
    // Source 3 answers with an empty bitmap, not with null or an exception, so callers can use the
    // result without a check.
    EXPECT_TRUE(list.GetArrayItem(0)->GetBitmap()->Empty());
    list.SetSource(4);
    EXPECT_EQ(Loaded(0), "yy\n");
    EXPECT_EQ(list.ItemCount(0), 1);
    // Another source drops every loaded picture; the next use loads from the new one.
    Picture({"rg"})->SaveToFile(app / "new0.bmp");
    list.SetFileName("newer.bml");
    // Source 0 loads nothing, so GetEmpty shows here that "yy" from the former source is gone.
    // Going back to source 4 then reads "new0.bmp", the first three letters of "newer.bml" and
    // identifier 0.
    list.SetSource(0);
    EXPECT_TRUE(list.GetArrayItem(0)->GetEmpty());
    list.SetSource(4);
    EXPECT_EQ(Loaded(0), "rg\n");
}

// The file exists the whole time; the designing flag alone keeps it from being read. The fruitless
// request must not be remembered, since the same item has to load once the flag is off.
TEST_F(Sources, NothingIsLoadedWhileDesigning) {
    Picture({"yy"})->SaveToFile(app / "arr0.bmp");
    list.SetFileName("arrows.bml");
    list.SetSource(4);
    list.SetDesigning(true);
    EXPECT_TRUE(list.GetArrayItem(0)->GetBitmap()->Empty());
    list.SetDesigning(false);
    EXPECT_EQ(Loaded(0), "yy\n");
}

// ---- the list ------------------------------------------------------------------------------------------------------

TEST(LMDBitmapList, AnswersByListIndexWhateverTheImageIndex) {
    // Index 0 is a 2 x 2 picture, 1 a single white pixel, 2 an item without a picture, and 3 lies
    // past the end. The odd image indexes below, such as 99 and 7, must make no difference.
    auto list = ListOf({{"rg", "mb"}, {"W"}});
    list->Add();
    EXPECT_EQ(list->ItemCount(0), 1);
    EXPECT_EQ(list->ItemCount(2), 0) << "an empty item";
    EXPECT_EQ(list->ItemCount(3), 0) << "past the end";
    EXPECT_TRUE(list->IsValidItem(0, 99));
    EXPECT_FALSE(list->IsValidItem(2, 0));
    EXPECT_FALSE(list->IsValidItem(3, 0));
    EXPECT_EQ(list->Dimensions(0, 0), 2);
    EXPECT_EQ(list->Dimensions(0, 1), 2);
    // Here the second argument picks a measure and is not an image index: a choice other than 0
    // and 1 gives 0, as does a list index past the end.
    EXPECT_EQ(list->Dimensions(0, 2), 0);
    EXPECT_EQ(list->Dimensions(5, 0), 0);
    EXPECT_EQ(list->ItemRect(1, 7), (TRect{0, 0, 1, 1}));
    EXPECT_FALSE(list->Masked(0));
    EXPECT_EQ(list->TransparentColor(0, 0), clFuchsia) << "the bottom-left pixel";
    // An index past the end gives fixed answers instead of an exception: white for both colour
    // questions and null for the palette.
    EXPECT_EQ(list->TransparentColor(4, 0), clWhite);
    EXPECT_EQ(list->GetColorAtPoint({1, 1}, 0, 0), clBlue);
    EXPECT_EQ(list->GetColorAtPoint({1, 1}, 8, 0), clWhite);
    EXPECT_EQ(list->Palette(9), nullptr);

    TBitmap copy;
    list->GetBitmapItem(0, 5, &copy);
    EXPECT_EQ(Letters(&copy), "rg\nmb\n");
    list->SetIndex(1);
    // The pointers are compared: the call without an index returns the bitmap of the selected item
    // itself, not a copy.
    EXPECT_EQ(list->GetBitmap(), list->GetArrayItem(1)->GetBitmap());

    Paper p(4, 3);
    list->Draw(p.c(), 1, 1, 0, 3);
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, "....\n.rg.\n.mb.\n");
    Paper q(3, 2);
    // The fuchsia pixel at the bottom left is the transparent colour, so the paper shows through
    // there and the second row reads "..b". The result is the rectangle drawn to.
    EXPECT_EQ(list->DrawExt(q.c(), {1, 0, 3, 2}, LMD_BMP_TRANSPARENT, 0, 0), (TRect{1, 0, 3, 2}));
    EXPECT_PIXELS(q.pixels(), q.all(), BITMAP_LEGEND, ".rg\n..b\n");
    Paper r(3, 2);
    // The 2 x 2 picture is repeated over three columns, so the third repeats the first. Without
    // the transparent flag fuchsia is painted like other colours.
    list->ClipDraw(r.c(), {0, 0, 3, 2}, LMD_BMP_CLIP | LMD_BMP_TILE, 0, clNone, 0, 0);
    EXPECT_PIXELS(r.pixels(), r.all(), BITMAP_LEGEND, "rgr\nmbm\n");
}

// ---- the graphic list ----------------------------------------------------------------------------------------------

// A 2 x 2 icon: red, lime and blue with its bottom-right pixel transparent.
std::unique_ptr<vcl::TIcon> SmallIcon() {
    Bitmap color(2, 2, 24), mask(2, 2, 1);
    color.SetPixel(0, 0, RGB(255, 0, 0));
    color.SetPixel(1, 0, RGB(0, 255, 0));
    color.SetPixel(0, 1, RGB(0, 0, 255));
    // Under a set mask bit the colour has to be black: icon drawing combines it with the
    // background by exclusive or, and another colour would alter the background instead of leaving
    // it.
    color.SetPixel(1, 1, RGB(0, 0, 0));
    mask.SetRawPixel(1, 1, 1);
    ICONINFO info;
    info.hbmColor = &color;
    info.hbmMask = &mask;
    auto icon = std::make_unique<vcl::TIcon>();
    // CreateIconIndirect copies the two bitmaps, which is why they can be locals that end with
    // this function.
    icon->SetHandle(CreateIconIndirect(info));
    return icon;
}

// Index 0 is a 3 x 2 bitmap, 1 a 2 x 2 icon, 2 an entry without a picture, and 3 lies past the
// end.
TEST(LMDGraphicList, EntriesOfAnyPictureKindAnswerByListIndex) {
    TLMDGraphicList list(nullptr);
    int notices = 0;
    list.OnChange = [&](vcl::TObject*) { ++notices; };
    auto* bitmapEntry = list.Graphics()->Add();
    bitmapEntry->Picture()->SetGraphic(Picture({"rgy", "byy"}).get());
    bitmapEntry->SetName("arrows");
    auto* iconEntry = list.Graphics()->Add();
    iconEntry->Picture()->SetGraphic(SmallIcon().get());
    list.Graphics()->Add();
    EXPECT_GT(notices, 0) << "changes of the entries are changes of the list";

    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(0)->Description(), "arrows");
    EXPECT_EQ(list.GetItem(1)->Description(), "");
    EXPECT_EQ(bitmapEntry->GetDisplayName(), "arrows");
    // An entry without a name shows its class name, while its description stays empty.
    EXPECT_EQ(iconEntry->GetDisplayName(), "TLMDGraphicListItem");
    EXPECT_EQ(iconEntry->GetConnector(), &list);

    EXPECT_TRUE(list.IsValidItem(1, 0));
    EXPECT_FALSE(list.IsValidItem(2, 0)) << "no picture";
    EXPECT_FALSE(list.IsValidItem(3, 0));
    EXPECT_EQ(list.ItemCount(0), 1);
    EXPECT_EQ(list.ItemCount(2), 0);
    EXPECT_EQ(list.Dimensions(0, 0), 3);
    EXPECT_EQ(list.Dimensions(1, 1), 2);
    EXPECT_EQ(list.Dimensions(2, 0), 0);
    EXPECT_EQ(list.ItemRect(0, 0), (TRect{0, 0, 3, 2}));
    EXPECT_EQ(list.ItemRect(2, 0), TRect{});
    EXPECT_EQ(list.BmpCanvas(0), nullptr);
    EXPECT_EQ(list.TransparentColor(0, 0), clBlue);
    EXPECT_EQ(list.TransparentColor(2, 0), clNone);
    // This list answers white although the pixel at that point is red, so its answer does not
    // depend on the picture as the bitmap list's does.
    EXPECT_EQ(list.GetColorAtPoint({0, 0}, 0, 0), clWhite);

    // A bitmap is copied; an icon is drawn on white.
    TBitmap copy;
    list.GetBitmapItem(0, 0, &copy);
    EXPECT_EQ(Letters(&copy), "rgy\nbyy\n");
    // The same target is used again: it must shrink from 3 x 2 to 2 x 2, and the icon's
    // transparent pixel must come out white, not keep the yellow of the first copy.
    list.GetBitmapItem(1, 0, &copy);
    EXPECT_EQ(Letters(&copy), "rg\nbW\n");
    EXPECT_EQ(list.TransparentColor(1, 0), clBlue);

    Paper p(5, 3);
    // An entry without a picture must be accepted quietly. The point lies outside the 5 x 3 paper,
    // so the grid below shows the icon alone, with the paper visible through its transparent
    // pixel.
    list.Draw(p.c(), 10, 20, 2, 0);
    list.Draw(p.c(), 1, 1, 1, 0);
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, ".....\n.rg..\n.b...\n");
    Paper q(3, 2);
    list.DrawExt(q.c(), {0, 0, 3, 2}, 0, 0, 0);
    EXPECT_PIXELS(q.pixels(), q.all(), BITMAP_LEGEND, "rgy\nbyy\n");
}

TEST(LMDGraphicList, CopiedEntriesCarryPictureAndNameAndTheListHoldsNoContainerItems) {
    TLMDGraphicList list(nullptr), other(nullptr);
    auto* entry = list.Graphics()->Add();
    entry->Picture()->SetGraphic(Picture({"rg"}).get());
    entry->SetName("pair");
    auto* copy = other.Graphics()->Add();
    copy->Assign(entry);
    EXPECT_EQ(copy->Name(), "pair");
    EXPECT_EQ(copy->Picture()->Width(), 2);
    // The entries are replaced, not appended: the list already held one, and the count stays 1.
    other.SetImageList(list.Graphics());
    EXPECT_EQ(other.GetCount(), 1);

    rtl::TMemoryStream stream;
    list.WriteData(stream, true);
    // Four zero bytes are a count of no items; the entry named "pair" is not part of this data.
    EXPECT_EQ(stream.Bytes(), std::string(4, '\0'));
    // The length is given because the text contains zero bytes. The count reads as 1, low byte
    // first, and a count other than zero is refused here.
    rtl::TStringStream hostile(std::string("\x01\x00\x00\x00\x00", 5));
    EXPECT_THROW(list.ReadData(hostile, false), rtl::EReadError);
    // The container's own operations see no items: they never reach the shared item.
    EXPECT_THROW(list.Delete(0), rtl::EListError);
    other.Assign(&list);
    EXPECT_EQ(list.GetCount(), 1);
}

// A root for the description round trip. The writer learns of nested components through
// GetChildren, and the inherited version in the VCL reports none, so the owned ones are handed
// over here.
class TGraphicsHolder : public vcl::TComponent {
    VCL_CLASS(TGraphicsHolder, vcl::TComponent)
public:
    explicit TGraphicsHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
};

TEST(LMDGraphicList, DescriptionsHoldTheEntriesAsACollection) {
    // The reader creates components from the class names in the text, so the classes must be
    // registered before it runs.
    vcl::RegisterClasses<TGraphicsHolder, TLMDGraphicList, TLMDBitmapList>();
    std::unique_ptr<TGraphicsHolder> root(new TGraphicsHolder(nullptr));
    auto* list = new TLMDGraphicList(root.get());
    list->SetName("Pictures");
    auto* entry = list->Graphics()->Add();
    entry->SetName("first");
    entry->Picture()->SetGraphic(Picture({"rg", "by"}).get());
    // The list is made without an owner. Inserting it makes the root its owner, so the unique_ptr
    // has to let go first or the list would be destroyed twice.
    auto* bitmaps = ListOf({{"yb"}}).release();
    root->InsertComponent(bitmaps);
    bitmaps->SetName("Bitmaps");
    bitmaps->GetItem(0)->SetDescription("yellow");
    const std::string text = vcl::WriteComponentDescription(root.get());
    EXPECT_NE(text.find("Graphics = <"), std::string::npos) << text;

    std::unique_ptr<vcl::TComponent> back(vcl::ReadComponentDescription(nullptr, text, "test"));
    auto* read = dynamic_cast<TLMDGraphicList*>(back->FindComponent("Pictures"));
    // Fatal checks, because the lines after them dereference the pointer and take entry 0.
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetCount(), 1);
    EXPECT_EQ(read->GetItem(0)->Description(), "first");
    TBitmap copy;
    read->GetBitmapItem(0, 0, &copy);
    EXPECT_EQ(Letters(&copy), "rg\nby\n");
    auto* readBitmaps = dynamic_cast<TLMDBitmapList*>(back->FindComponent("Bitmaps"));
    ASSERT_NE(readBitmaps, nullptr);
    EXPECT_EQ(Letters(readBitmaps->GetArrayItem(0)->GetBitmap()), "yb\n");
    EXPECT_EQ(readBitmaps->GetItem(0)->Description(), "yellow");
    EXPECT_EQ(text.find("Description ="), std::string::npos) << "stored in Internal only";
}

} // namespace
