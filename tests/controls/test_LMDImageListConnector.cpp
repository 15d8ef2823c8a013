// The image list over framework image lists: its answers by entry and image over two framework lists, drawing their
// images as pixel pictures, the change links that carry a framework list's changes to the connector's controls and
// leave a list that goes, and the entries in form descriptions.
#include "LibraryDrawing.h"
#include "controls/LMDImageListConnector.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace gdi;
using controls_test::Paper;
using controls_test::Picture;
using vcl::TBitmap;

namespace {

const gdi::testing::Legend& Connector_Letters() {
    static const gdi::testing::Legend legend BITMAP_LEGEND;
    return legend;
}

std::string LettersOf(const Paper& paper) {
    return gdi::testing::RenderGrid(paper.pixels(), paper.all(), Connector_Letters());
}

// A form-like root that writes the components it owns, in the order it got them.
class TConnectorHolder : public vcl::TComponent {
    VCL_CLASS(TConnectorHolder, vcl::TComponent)
public:
    explicit TConnectorHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
};

// Two framework lists and a connector with three entries: 0 "icons" the masked 2 x 2 list Icons (image 0 with a
// transparent top-right pixel, image 1 with a transparent bottom-left one), 1 the unmasked 3 x 1 list Strip (images
// rgb and myo), 2 an entry without a list.
struct Lists {
    std::unique_ptr<TConnectorHolder> root{new TConnectorHolder(nullptr)};
    TLMDImageListConnector* connector;
    vcl::TImageList* icons;
    vcl::TImageList* strip;

    Lists() {
        vcl::RegisterClasses<TConnectorHolder, vcl::TImageList, TLMDImageListConnector>();
        // Made first, the connector comes first in a description: its references to the lists are forward ones.
        connector = new TLMDImageListConnector(root.get());
        connector->SetName("Connector");
        icons = new vcl::TImageList(root.get());
        icons->SetName("Icons");
        icons->SetWidth(2);
        icons->SetHeight(2);
        icons->AddMasked(Picture({"rW", "gb"}).get(), clWhite);
        icons->AddMasked(Picture({"yy", "Wy"}).get(), clWhite);
        strip = new vcl::TImageList(root.get());
        strip->SetName("Strip");
        strip->SetMasked(false);
        strip->SetWidth(3);
        strip->SetHeight(1);
        strip->Add(Picture({"rgbmyo"}).get(), nullptr);

        auto* first = connector->ImageLists()->Add();
        first->SetName("icons");
        first->SetImageList(icons);
        connector->ImageLists()->Add()->SetImageList(strip);
        connector->ImageLists()->Add();
    }
};

TEST(LMDImageListConnector, AnswersFromTheFrameworkListOfEachEntry) {
    Lists l;
    TLMDImageListConnector& c = *l.connector;
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_FALSE(c.GetEmpty());
    EXPECT_EQ(c.GetItem(0)->Description(), "icons");
    EXPECT_EQ(c.GetItem(1)->Description(), "") << "the shared item takes each entry's name";
    EXPECT_THROW(c.GetItem(3), rtl::EListError);

    struct Case {
        const char* name;
        int L, I;
        bool valid;
        int count, width, height;
        TRect rect;
    } cases[] = {
        {"a masked list", 0, 1, true, 2, 2, 2, {0, 0, 2, 2}},
        {"an unmasked list", 1, 1, true, 2, 3, 1, {0, 0, 3, 1}},
        {"an image past the list's last", 1, 2, false, 2, 3, 1, {0, 0, 3, 1}},
        {"a negative image", 0, -1, false, 2, 2, 2, {0, 0, 2, 2}},
        {"an entry without a list", 2, 0, false, 0, 0, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c.IsValidItem(k.L, k.I), k.valid);
        EXPECT_EQ(c.ItemCount(k.L), k.count);
        EXPECT_EQ(c.Dimensions(k.L, 0), k.width);
        EXPECT_EQ(c.Dimensions(k.L, 1), k.height);
        EXPECT_EQ(c.ItemRect(k.L, k.I), k.rect);
    }
    // Past the entries: no list; a selector above 1: no size.
    EXPECT_FALSE(c.IsValidItem(3, 0));
    EXPECT_FALSE(c.IsValidItem(-1, 0));
    EXPECT_EQ(c.ItemCount(3), -1);
    EXPECT_EQ(c.Dimensions(3, 0), 0);
    EXPECT_EQ(c.Dimensions(0, 2), 0);
    // The operations that do not test the entry reach the collection's list error.
    EXPECT_THROW(c.Masked(3), rtl::EListError);
    EXPECT_THROW(c.ItemRect(3, 0), rtl::EListError);

    EXPECT_TRUE(c.Masked(0));
    EXPECT_FALSE(c.Masked(1));
    EXPECT_FALSE(c.Masked(2));
    EXPECT_EQ(c.BmpCanvas(0), nullptr);
    EXPECT_EQ(c.Palette(0), nullptr);
    EXPECT_EQ(c.GetColorAtPoint({0, 0}, 1, 0), clWhite);
}

TEST(LMDImageListConnector, CopiesImagesWithTransparentPixelsWhite) {
    Lists l;
    struct Case {
        const char* name;
        int L, I;
        const char* picture;
        TColor transparent;
    } cases[] = {
        {"masked: the transparent pixel white", 0, 0, "rW\ngb\n", clLime},
        {"the bottom-left pixel transparent", 0, 1, "yy\nWy\n", clWhite},
        {"unmasked", 1, 1, "myo\n", clFuchsia},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap copy;
        l.connector->GetBitmapItem(k.L, k.I, &copy);
        EXPECT_EQ(gdi::testing::RenderGrid(*copy.Handle(), {0, 0, copy.Width(), copy.Height()}, Connector_Letters()),
                  k.picture);
        EXPECT_EQ(ColorToRGB(l.connector->TransparentColor(k.L, k.I)), ColorToRGB(k.transparent));
    }
    // An image the list does not have, or an entry without a list, leaves the bitmap as it was.
    for (int L : {0, 2}) {
        TBitmap untouched(1, 1, vcl::pf24bit);
        untouched.Handle()->SetPixel(0, 0, ColorToRGB(clRed));
        l.connector->GetBitmapItem(L, 5, &untouched);
        EXPECT_EQ(untouched.Width(), 1);
        EXPECT_EQ(untouched.Handle()->GetPixel(0, 0), ColorToRGB(clRed));
    }
    l.connector->GetBitmapItem(0, 0, nullptr);
}

TEST(LMDImageListConnector, DrawsThroughTheFrameworkListInItsStyle) {
    struct Case {
        const char* name;
        int L, I;
        std::function<void(vcl::TImageList&)> style;
        const char* picture;
    } cases[] = {
        {"masked: the paper shows through", 0, 0, nullptr, ".....\n.r...\n.gb..\n.....\n"},
        {"on the list's background colour", 0, 0, [](vcl::TImageList& i) { i.SetBkColor(clYellow); },
         ".....\n.ry..\n.gb..\n.....\n"},
        {"the mask: white where transparent", 0, 0, [](vcl::TImageList& i) { i.SetImageType(vcl::itMask); },
         ".....\n.KW..\n.KK..\n.....\n"},
        {"unmasked", 1, 1, nullptr, ".....\n.myo.\n.....\n.....\n"},
        {"an entry without a list draws nothing", 2, 0, nullptr, ".....\n.....\n.....\n.....\n"},
        {"an image the list does not have draws nothing", 1, 7, nullptr, ".....\n.....\n.....\n.....\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Lists l;
        if (k.style) k.style(k.L == 0 ? *l.icons : *l.strip);
        Paper paper(5, 4);
        l.connector->Draw(paper.c(), 1, 1, k.L, k.I);
        EXPECT_EQ(LettersOf(paper), k.picture);
    }
}

TEST(LMDImageListConnector, DrawExtAndClipDrawPutTheImageAsTheFlagsSay) {
    // Image 1 of Icons, "yy" over "Wy": its bottom-left pixel is transparent, white in the copy, and so the colour
    // the transparent mode leaves out.
    struct Case {
        const char* name;
        TRect r;
        unsigned flags;
        const char* picture;
        TRect covered;
    } cases[] = {
        {"a copy at the top left", {1, 1, 5, 4}, 0, "......\n.yy...\n.Wy...\n......\n", {1, 1, 3, 3}},
        {"transparent", {1, 1, 5, 4}, LMD_BMP_TRANSPARENT, "......\n.yy...\n..y...\n......\n", {1, 1, 3, 3}},
        {"centred", {0, 0, 6, 4}, LMD_BMP_CENTER, "......\n..yy..\n..Wy..\n......\n", {2, 1, 4, 3}},
        {"stretched", {0, 0, 4, 4}, LMD_BMP_STRETCH, "yyyy..\nyyyy..\nWWyy..\nWWyy..\n", {0, 0, 4, 4}},
        {"tiled: whole tiles, unclipped", {0, 0, 5, 3}, LMD_BMP_TILE, "yyyyyy\nWyWyWy\nyyyyyy\nWyWyWy\n", {0, 0, 5, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Lists l;
        Paper paper(6, 4);
        EXPECT_EQ(l.connector->DrawExt(paper.c(), k.r, static_cast<uint16_t>(k.flags), 0, 1), k.covered);
        EXPECT_EQ(LettersOf(paper), k.picture);
    }

    // Clipped to the destination: a tiling stops at its edge.
    Lists l;
    Paper paper(6, 4);
    l.connector->ClipDraw(paper.c(), {1, 1, 4, 2}, LMD_BMP_CLIP | LMD_BMP_TILE, 0, clNone, 1, 0);
    EXPECT_EQ(LettersOf(paper), "......\n.rgb..\n......\n......\n");
    // Nothing to draw: nothing covered.
    Paper blank(6, 4);
    EXPECT_EQ(l.connector->DrawExt(blank.c(), blank.all(), 0, 2, 0), TRect{});
    EXPECT_EQ(LettersOf(blank), "......\n......\n......\n......\n");

    // For a person to look at: every image of both lists stretched, the masked ones transparent.
    Paper sheet(112, 32);
    int x = 0;
    for (auto [L, I] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
        l.connector->DrawExt(sheet.c(), {x, 0, x + 24, 24}, LMD_BMP_STRETCH | (L == 0 ? LMD_BMP_TRANSPARENT : 0u), L,
                             I);
        x += 28;
    }
    gdi::testing::SaveTestPng(sheet.pixels(), "connector_images");
}

// ---- change links --------------------------------------------------------------------------------------------------

TEST(LMDImageListConnector, ChangesOfItsFrameworkListsReachItsLinks) {
    Lists l;
    int notices = 0;
    TLMDChangeLink link;
    link.OnChange = [&](vcl::TObject* Sender) {
        EXPECT_EQ(Sender, l.connector);
        ++notices;
    };
    l.connector->RegisterChanges(&link);

    struct Step {
        const char* name;
        std::function<void()> act;
        int notices;
    } steps[] = {
        {"an image added to a list",
         [&] {
             l.icons->Add(Picture({"bb", "bb"}).get(), nullptr);
         },
         1},
        {"a list's background colour", [&] { l.strip->SetBkColor(clRed); }, 1},
        {"an entry given a list", [&] { l.connector->ImageLists()->GetItem(2)->SetImageList(l.icons); }, 1},
        {"an entry added", [&] { l.connector->ImageLists()->Add(); }, 1},
        {"an entry deleted", [&] { l.connector->ImageLists()->Delete(3); }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        notices = 0;
        s.act();
        EXPECT_EQ(notices, s.notices);
    }

    // An entry moved to another list leaves the old one.
    l.connector->ImageLists()->GetItem(2)->SetImageList(l.strip);
    notices = 0;
    l.icons->Clear();
    EXPECT_EQ(notices, 1) << "entry 0 still names Icons";
    l.connector->ImageLists()->GetItem(0)->SetImageList(nullptr);
    notices = 0;
    l.icons->Clear();
    EXPECT_EQ(notices, 0) << "no entry names Icons";
    l.connector->UnRegisterChanges(&link);
}

TEST(LMDImageListConnector, AFrameworkListThatGoesLeavesEveryEntryThatNamedIt) {
    Lists l;
    l.connector->ImageLists()->GetItem(2)->SetImageList(l.icons);
    int notices = 0;
    TLMDChangeLink link;
    link.OnChange = [&](vcl::TObject*) { ++notices; };
    l.connector->RegisterChanges(&link);

    vcl::Free(l.icons);
    EXPECT_EQ(l.connector->ImageLists()->GetItem(0)->ImageList(), nullptr);
    EXPECT_EQ(l.connector->ImageLists()->GetItem(2)->ImageList(), nullptr);
    EXPECT_EQ(l.connector->ImageLists()->GetItem(1)->ImageList(), l.strip);
    EXPECT_EQ(notices, 2) << "one notice per entry unlinked";
    EXPECT_FALSE(l.connector->IsValidItem(0, 0));
    Paper paper(3, 3);
    l.connector->Draw(paper.c(), 0, 0, 0, 0);
    EXPECT_EQ(LettersOf(paper), "...\n...\n...\n");

    // The other list still speaks to the connector.
    notices = 0;
    l.strip->Clear();
    EXPECT_EQ(notices, 1);
    l.connector->UnRegisterChanges(&link);

    // A connector that goes first leaves the lists without its links.
    vcl::Free(l.connector);
    l.strip->Add(Picture({"rgb"}).get(), nullptr);
    EXPECT_EQ(l.strip->Count(), 1);
}

TEST(LMDImageListConnector, EntriesCopyTheirNamesAndLists) {
    Lists l;
    TLMDImageListConnector copy(nullptr);
    copy.ImageLists()->Add()->SetName("old");
    copy.SetImageLists(l.connector->ImageLists());
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.ImageLists()->GetItem(0)->Name(), "icons");
    EXPECT_EQ(copy.ImageLists()->GetItem(0)->ImageList(), l.icons);
    EXPECT_EQ(copy.ImageLists()->GetItem(1)->ImageList(), l.strip);
    EXPECT_EQ(copy.ImageLists()->GetItem(2)->ImageList(), nullptr);
    // The copy hears of the lists' changes too.
    int notices = 0;
    copy.OnChange = [&](vcl::TObject*) { ++notices; };
    l.strip->Clear();
    EXPECT_EQ(notices, 1);

    // Display names: the entry's name, else its list's name, else the class name.
    EXPECT_EQ(l.connector->ImageLists()->GetItem(0)->DisplayName(), "icons");
    EXPECT_EQ(l.connector->ImageLists()->GetItem(1)->DisplayName(), "Strip");
    EXPECT_EQ(l.connector->ImageLists()->GetItem(2)->DisplayName(), "TLMDBorImageListItem");
    // Its own container stream holds no items.
    rtl::TMemoryStream stream;
    l.connector->WriteData(stream, true);
    EXPECT_EQ(stream.Bytes(), std::string(4, '\0'));
}

// ---- descriptions --------------------------------------------------------------------------------------------------

TEST(LMDImageListConnector, DescriptionsHoldTheEntriesWithNameListAndIndex) {
    Lists l;
    const std::string text = vcl::WriteComponentDescription(l.root.get());
    for (const char* expected :
         {"ImageLists = <", "Name = 'icons'", "ImageList = Icons", "ImageList = Strip", "Index = 1", "Index = 2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_LT(text.find("object Connector"), text.find("object Icons")) << "forward references";

    int notices = 0;
    std::unique_ptr<vcl::TComponent> back(vcl::ReadComponentDescription(nullptr, text, "test"));
    auto* connector = dynamic_cast<TLMDImageListConnector*>(back->FindComponent("Connector"));
    auto* icons = dynamic_cast<vcl::TImageList*>(back->FindComponent("Icons"));
    auto* strip = dynamic_cast<vcl::TImageList*>(back->FindComponent("Strip"));
    ASSERT_NE(connector, nullptr);
    ASSERT_NE(icons, nullptr);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(connector->GetCount(), 3);
    EXPECT_EQ(connector->ImageLists()->GetItem(0)->Name(), "icons");
    EXPECT_EQ(connector->ImageLists()->GetItem(0)->ImageList(), icons);
    EXPECT_EQ(connector->ImageLists()->GetItem(1)->ImageList(), strip);
    EXPECT_EQ(connector->ImageLists()->GetItem(2)->ImageList(), nullptr);
    Paper paper(5, 4);
    connector->Draw(paper.c(), 1, 1, 1, 1);
    EXPECT_EQ(LettersOf(paper), ".....\n.myo.\n.....\n.....\n");

    // The entries read are linked: the lists' changes and removal reach the connector.
    connector->OnChange = [&](vcl::TObject*) { ++notices; };
    strip->Clear();
    EXPECT_EQ(notices, 1);
    vcl::Free(icons);
    EXPECT_EQ(connector->ImageLists()->GetItem(0)->ImageList(), nullptr);
    EXPECT_EQ(notices, 2);

    // Going with its form, the connector leaves the lists that go with it without telling anybody.
    notices = 0;
    back.reset();
    EXPECT_EQ(notices, 0);
}

} // namespace
