// The image list: cutting bitmaps into images, masks, the order operations, drawing enabled and disabled, change
// links, and the "Bitmap" data of descriptions (the program's glyph strip inlined from data/pictures).
#include "ImageListStrip.form.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using gdi::TColor;

// The outer parentheses keep the commas of the table inside one macro argument, and they also turn
// "Legend IMAGE_LIST_LEGEND" into a constructor call. White and the button highlight share the
// letter W, so an expected grid cannot tell them apart.
#define IMAGE_LIST_LEGEND                                                                                              \
    ({{gdi::clRed, 'R'},                                                                                               \
      {gdi::clBlue, 'B'},                                                                                              \
      {gdi::clLime, 'G'},                                                                                              \
      {gdi::clFuchsia, 'M'},                                                                                           \
      {gdi::clWhite, 'W'},                                                                                             \
      {gdi::clBlack, 'K'},                                                                                             \
      {gdi::clBtnHighlight, 'W'},                                                                                      \
      {gdi::clBtnShadow, 'S'},                                                                                         \
      {gdi::clYellow, 'Y'}})

// A bitmap drawn from rows of letters (R red, B blue, M fuchsia, W white, K black, Y yellow).
std::unique_ptr<TBitmap> Picture(const std::vector<std::string>& rows) {
    // The width comes from the first row alone, so there must be at least one row and none may be
    // shorter than the first.
    auto bmp = std::make_unique<TBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bmp->Height(); ++y)
        for (int x = 0; x < bmp->Width(); ++x) {
            // White is the fallback: W has no case of its own, and a letter missing from the
            // switch, G included, also gives a white pixel.
            TColor c = gdi::clWhite;
            switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
            case 'R': c = gdi::clRed; break;
            case 'B': c = gdi::clBlue; break;
            case 'M': c = gdi::clFuchsia; break;
            case 'K': c = gdi::clBlack; break;
            case 'Y': c = gdi::clYellow; break;
            default: break;
            }
            bmp->Handle()->SetPixel(x, y, gdi::ColorToRGB(c));
        }
    return bmp;
}

// A canvas of the given size filled with green, to draw images on.
std::unique_ptr<TBitmap> Green(int w, int h) {
    // Lime reads as G in the expected grids, so a G there marks a pixel that drawing left alone.
    auto bmp = std::make_unique<TBitmap>(w, h);
    bmp->Canvas()->Brush()->SetColor(gdi::clLime);
    bmp->Canvas()->FillRect({0, 0, w, h});
    return bmp;
}

// An empty list for images of w by h. It has no owner, so the returned pointer is what frees it.
// The size is set before images go in because a later change of size empties the list.
TObjectPtr<TImageList> List(int w, int h) {
    TObjectPtr<TImageList> list(New<TImageList>(nullptr));
    list->SetWidth(w);
    list->SetHeight(h);
    return list;
}

// The first pixel of every image, as letters: which image is where.
std::string Order(TImageList& list) {
    // Only the top left pixel is read, so the images of a test need different colours there to be
    // told apart.
    std::string order;
    for (int i = 0; i < list.Count(); ++i) {
        TBitmap bmp;
        list.GetBitmap(i, &bmp);
        order += gdi::testing::RenderGrid(*bmp.Handle(), {0, 0, 1, 1}, gdi::testing::Legend IMAGE_LIST_LEGEND)[0];
    }
    return order;
}

// A strip 6 wide in a list 2 wide gives images 0, 1 and 2, so the next Add answers 3.
TEST(ImageList, AddCutsAStripIntoImagesAndAnswersTheFirstIndex) {
    auto list = List(2, 2);
    auto strip = Picture({"RRBBYY", "RRBBYY"});
    EXPECT_EQ(list->Add(strip.get(), nullptr), 0);
    EXPECT_EQ(list->Count(), 3);
    auto one = Picture({"KK", "KK"});
    EXPECT_EQ(list->Add(one.get(), nullptr), 3);
    EXPECT_EQ(Order(*list), "RBYK");
}

TEST(ImageList, InsertDeleteReplaceAndMoveKeepTheOrderAsked) {
    struct Case {
        const char* what;
        std::function<void(TImageList&)> change;
        const char* order;
    };
    auto red = Picture({"R"}), blue = Picture({"B"}), black = Picture({"K"});
    // Each change starts from RBY. Insert takes an index equal to the count, here 3, as an append,
    // and Delete(-1) removes all images. The second argument of Move is the place the image ends
    // up in: Move(0, 2) gives BYR.
    const Case cases[] = {
        {"insert at the front", [&](TImageList& l) { l.Insert(0, black.get(), nullptr); }, "KRBY"},
        {"insert at the end", [&](TImageList& l) { l.Insert(3, black.get(), nullptr); }, "RBYK"},
        {"delete the middle", [](TImageList& l) { l.Delete(1); }, "RY"},
        {"delete all", [](TImageList& l) { l.Delete(-1); }, ""},
        {"replace the last", [&](TImageList& l) { l.Replace(2, black.get(), nullptr); }, "RBK"},
        {"move the first to the end", [](TImageList& l) { l.Move(0, 2); }, "BYR"},
        {"move the last to the front", [](TImageList& l) { l.Move(2, 0); }, "YRB"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case keeps one change from showing up in the next.
        auto list = List(1, 1);
        auto strip = Picture({"RBY"});
        list->Add(strip.get(), nullptr);
        c.change(*list);
        EXPECT_EQ(Order(*list), c.order) << c.what;
    }
}

TEST(ImageList, BadIndexesAndSizesRaiseAndChangeNothing) {
    auto list = List(2, 2);
    auto strip = Picture({"RRBB", "RRBB"});
    list->Add(strip.get(), nullptr);
    auto small = Picture({"K"});
    TBitmap out;
    // The list holds two images, so 2 is already one too far for Delete and GetBitmap. Insert
    // would still accept 2 as an append, which is why it is tried with 3.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"delete", [&] { list->Delete(2); }},
        {"replace", [&] { list->Replace(-2, strip.get(), nullptr); }},
        {"move", [&] { list->Move(0, 5); }},
        {"insert", [&] { list->Insert(3, strip.get(), nullptr); }},
        {"get bitmap", [&] { list->GetBitmap(2, &out); }},
    };
    for (const auto& [what, call] : calls) {
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
        try {
            call();
            ADD_FAILURE() << what << " did not raise";
        } catch (const rtl::EInvalidOperation& e) {
            EXPECT_EQ(e.Message, "Invalid ImageList Index") << what;
        }
    }
    // A 1 by 1 bitmap cannot fill even one 2 by 2 image. Only the exception type is checked here,
    // not the text.
    EXPECT_THROW(list->Add(small.get(), nullptr), rtl::EInvalidOperation);
    EXPECT_EQ(Order(*list), "RB");
    // A new size empties the list.
    list->SetWidth(1);
    EXPECT_EQ(list->Count(), 0);
}

TEST(ImageList, TransparentPixelsLeaveWhatIsBeneath) {
    auto list = List(3, 3);
    auto picture = Picture({"MRM", "RRR", "MRM"});
    list->AddMasked(picture.get(), gdi::clFuchsia);
    // The same with a mask of its own: white where transparent.
    auto image = Picture({"BBB", "BBB", "BBB"});
    auto mask = Picture({"WKW", "KKK", "WKW"});
    list->Add(image.get(), mask.get());
    // Two images of 3 and a gap of 1 make the width 7; column 3 must stay green.
    auto canvas = Green(7, 3);
    list->Draw(canvas->Canvas(), 0, 0, 0);
    list->Draw(canvas->Canvas(), 4, 0, 1);
    EXPECT_PIXELS(*canvas->Handle(), gdi::Rect(0, 0, 7, 3), IMAGE_LIST_LEGEND,
                  "GRGGGBG\n"
                  "RRRGBBB\n"
                  "GRGGGBG\n");
}

// Each ink pixel gives a shadow pixel in its own place and a highlight pixel one right and one
// down. Ink at (0,0) and (1,0), drawn at (1,1), gives S at (1,1) and (2,1) and W at (2,2) and
// (3,2). White pixels of the image paint nothing.
TEST(ImageList, ADisabledImageIsEmbossedFromItsDarkVisiblePixels) {
    auto list = List(3, 3);
    // Black and red are ink; white and the transparent corner are not.
    auto picture = Picture({"KRW", "WWW", "WWM"});
    list->AddMasked(picture.get(), gdi::clFuchsia);
    // One pixel of margin on every side leaves room for the shifted highlight.
    auto canvas = Green(5, 5);
    list->Draw(canvas->Canvas(), 1, 1, 0, false);
    EXPECT_PIXELS(*canvas->Handle(), gdi::Rect(0, 0, 5, 5), IMAGE_LIST_LEGEND,
                  "GGGGG\n"
                  "GSSGG\n"
                  "GGWWG\n"
                  "GGGGG\n"
                  "GGGGG\n");
}

TEST(ImageList, GetBitmapGivesAnImageOfTheListsSize) {
    auto list = List(2, 1);
    auto strip = Picture({"RBYK"});
    list->Add(strip.get(), nullptr);
    TBitmap bmp;
    list->GetBitmap(1, &bmp);
    EXPECT_EQ(bmp.Width(), 2);
    EXPECT_EQ(bmp.Height(), 1);
    EXPECT_PIXELS(*bmp.Handle(), gdi::Rect(0, 0, 2, 1), IMAGE_LIST_LEGEND, "YK\n");
}

TEST(ImageList, ChangeLinksHearEveryChangeAndComeLooseWhenEitherSideGoes) {
    auto list = List(1, 1);
    std::vector<std::string> heard;
    TChangeLink a, b;
    // "a?" would show up in the comparison if the sender were not the list itself.
    a.OnChange = [&](TObject* sender) { heard.push_back(sender == list.get() ? "a" : "a?"); };
    b.OnChange = [&](TObject*) { heard.push_back("b"); };
    list->RegisterChanges(&a);
    list->RegisterChanges(&b);
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    auto strip = Picture({"RB"});
    list->Add(strip.get(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    // Several changes inside an update are one.
    heard.clear();
    list->BeginUpdate();
    // The second image moves down to index 0 after the first delete, so the same call removes
    // both.
    list->Delete(0);
    list->Delete(0);
    list->EndUpdate();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    // One for the Add and one for the whole update.
    EXPECT_EQ(changes, 2);
    {
        // This link dies while registered and must take itself off the list, or the Clear below
        // would call into a destroyed object.
        TChangeLink gone;
        list->RegisterChanges(&gone);
    }
    heard.clear();
    // The list is already empty here, yet Clear still notifies the links.
    list->Clear();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    // Destroying the list first must reset the link's Sender, or it would be left dangling.
    list.reset();
    EXPECT_EQ(a.Sender, nullptr);
}

TEST(ImageList, TheProgramsGlyphStripLoadsFromADescription) {
    TObjectPtr<TImageList> list(New<TImageList>(nullptr));
    ReadComponentDescription(list.get(), ImageListStrip_form, "ImageListStrip.form");
    // ASSERT stops the test here, since drawing image 0 makes no sense if the images did not load.
    ASSERT_EQ(list->Count(), 14);
    // The strip's fuchsia is transparent: drawn on green, image 0's corners stay green.
    auto canvas = Green(16, 16);
    list->Draw(canvas->Canvas(), 0, 0, 0);
    EXPECT_EQ(canvas->Handle()->GetPixel(0, 15), gdi::ColorToRGB(gdi::clLime));
    // A green corner alone would also pass if nothing were drawn, so at least one pixel must
    // differ from the background.
    bool drawn = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) drawn |= canvas->Handle()->GetPixel(x, y) != gdi::ColorToRGB(gdi::clLime);
    EXPECT_TRUE(drawn);
}

TEST(ImageList, ImagesAndMasksSurviveWritingAndReading) {
    auto list = List(3, 3);
    auto picture = Picture({"MRM", "RBR", "MRM"});
    list->AddMasked(picture.get(), gdi::clFuchsia);
    list->SetName("List");
    const std::string text = WriteComponentDescription(list.get());
    EXPECT_NE(text.find("Bitmap = {"), std::string::npos);
    // No size is set on the copy, so the 3 by 3 images have to come from the text.
    TObjectPtr<TImageList> copy(New<TImageList>(nullptr));
    ReadComponentDescription(copy.get(), text, "written");
    ASSERT_EQ(copy->Count(), 1);
    auto canvas = Green(3, 3);
    copy->Draw(canvas->Canvas(), 0, 0, 0);
    // The green corners show that the mask survived, the blue centre that the colours did.
    EXPECT_PIXELS(*canvas->Handle(), gdi::Rect(0, 0, 3, 3), IMAGE_LIST_LEGEND,
                  "GRG\n"
                  "RBR\n"
                  "GRG\n");
}

TEST(ImageList, DamagedBitmapDataIsAnErrorNotAnEmptyList) {
    TObjectPtr<TImageList> list(New<TImageList>(nullptr));
    // EXPECT_THROW also accepts classes derived from rtl::Exception, so the exact error type is
    // left open.
    EXPECT_THROW(ReadComponentDescription(list.get(), "object L: TImageList\n  Bitmap = {424D0000}\nend\n", "bad"),
                 rtl::Exception);
}

} // namespace
