// Image strips: adding, inserting, deleting, moving and replacing images (masked and unmasked) as pictures of small
// strips; the sizes an item takes and refuses and how its strip grows; drawing in every style; the item's data block,
// file and older "Bitmap" property; damaged and hostile strips; and the image list's answers by list and image index.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"
#include "controls/LMDImageList.h"
#include "controls/LMDStreamUtils.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Streaming.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace gdi;
using controls_test::Paper;
using controls_test::Picture;
using vcl::TBitmap;
using vcl::TDrawingStyle, vcl::dsFocus, vcl::dsSelected, vcl::dsNormal, vcl::dsTransparent;
using vcl::TImageType, vcl::itImage, vcl::itMask;

namespace {

using controls_test::Hex;
using controls_test::Le32;

// The legend is a function-local static, built on the first call and shared afterwards. It comes
// from BITMAP_LEGEND, which the EXPECT_PIXELS checks below use too, so a letter means the same
// colour in both kinds of check.
const gdi::testing::Legend& Letters() {
    static const gdi::testing::Legend legend BITMAP_LEGEND;
    return legend;
}

// The used part of the image strip (or of the mask strip) as letters.
std::string StripOf(const TLMDImageListItem& item) {
    // The rectangle ends at UsedWidth, not at the bitmap's own width. A strip can hold spare room
    // for later images, and those columns would otherwise show up as extra letters in each row.
    return gdi::testing::RenderGrid(*item.GetImageBitmap()->Handle(), {0, 0, item.UsedWidth(), item.Height()},
                                    Letters());
}
// In the result K marks a pixel that is drawn and W one that lets the background through. Call it
// for a masked item: without masking the mask bitmap has width 0 and there is nothing to render.
std::string MaskOf(const TLMDImageListItem& item) {
    return gdi::testing::RenderGrid(*item.GetImageMaskBitmap()->Handle(), {0, 0, item.UsedWidth(), item.Height()},
                                    Letters());
}

// Every image lies at i * Width.
void ExpectPlaces(const TLMDImageListItem& item) {
    // The expected rectangles are written for images of 2 x 1 pixels, so this helper fits items of
    // that size alone. Image 2, for example, must lie at {4, 0, 6, 1}.
    for (int i = 0; i < item.Count(); ++i) EXPECT_EQ(item.GetImageRect(i), (TRect{2 * i, 0, 2 * i + 2, 1})) << i;
    EXPECT_EQ(item.UsedWidth(), item.Count() * item.Width());
    // Wider is allowed because the strip grows in steps: three images of 2 pixels use 6 columns of
    // a strip that is 8 wide when AllocBy is 4.
    EXPECT_GE(item.GetImageBitmap()->Width(), item.UsedWidth());
}

// An item of 2 x 1 images red, lime and blue.
std::unique_ptr<TLMDImageListItem> Rgb(bool masked = false) {
    // The caller owns the result; tests that hand it to a list call release() on it. The pictures
    // are temporaries that die with their statement, so the checks on the strip rely on the item
    // having taken the pixels over.
    auto item = std::make_unique<TLMDImageListItem>(2, 1);
    item->SetMaskedState(masked);
    for (const char* p : {"rr", "gg", "bb"}) item->Add(Picture({p}).get(), nullptr);
    return item;
}

// The item is not const because writing changes it: WriteData cuts the strip to the images in use,
// as the stored-depth test shows with 8 columns becoming 6.
std::string DataOf(TLMDImageListItem& item) {
    rtl::TMemoryStream stream;
    item.WriteData(stream);
    return stream.Bytes();
}

// ---- strips --------------------------------------------------------------------------------------------------------

TEST(LMDImageStrip, OperationsKeepEveryImageInItsPlace) {
    // The cases capture this picture by reference, so it has to outlive the loop that runs them.
    auto y = Picture({"yy"});
    // The expected strips fix the index rules. Move's target counts in the finished order: moving
    // 0 to 2 turns rr gg bb into gg bb rr. Insert with an index past the end appends, while Delete
    // past the end changes nothing. Replace takes the first two columns of "ymmm", giving "ym".
    // Adding null for both image and mask still adds an image, a white one, and returns its index
    // 3.
    struct Case {
        const char* name;
        std::function<void(TLMDImageListItem&)> op;
        const char* strip;
    } cases[] = {
        {"Add", [&](TLMDImageListItem& i) { EXPECT_EQ(i.Add(y.get(), nullptr), 3); }, "rrggbbyy\n"},
        {"Add nothing: an empty image", [](TLMDImageListItem& i) { EXPECT_EQ(i.Add(nullptr, nullptr), 3); },
         "rrggbbWW\n"},
        {"Insert at 1", [&](TLMDImageListItem& i) { i.Insert(1, y.get(), nullptr); }, "rryyggbb\n"},
        {"Insert at 0", [&](TLMDImageListItem& i) { i.Insert(0, y.get(), nullptr); }, "yyrrggbb\n"},
        {"Insert past the end appends", [&](TLMDImageListItem& i) { i.Insert(9, y.get(), nullptr); }, "rrggbbyy\n"},
        {"Delete 0", [](TLMDImageListItem& i) { i.Delete(0); }, "ggbb\n"},
        {"Delete the last", [](TLMDImageListItem& i) { i.Delete(2); }, "rrgg\n"},
        {"Delete past the end does nothing", [](TLMDImageListItem& i) { i.Delete(3); }, "rrggbb\n"},
        {"Move 0 to 2", [](TLMDImageListItem& i) { i.Move(0, 2); }, "ggbbrr\n"},
        {"Move 2 to 0", [](TLMDImageListItem& i) { i.Move(2, 0); }, "bbrrgg\n"},
        {"Move 0 to 1", [](TLMDImageListItem& i) { i.Move(0, 1); }, "ggrrbb\n"},
        {"Replace 1", [&](TLMDImageListItem& i) { i.Replace(1, y.get(), nullptr); }, "rryybb\n"},
        {"Replace with a wider picture takes its first image",
         [](TLMDImageListItem& i) { i.Replace(1, Picture({"ymmm"}).get(), nullptr); }, "rrymbb\n"},
        {"AddMasked on an unmasked item keeps the picture",
         [](TLMDImageListItem& i) { i.AddMasked(Picture({"ym"}).get(), clFuchsia); }, "rrggbbym\n"},
        {"InsertImages keeps their order",
         [](TLMDImageListItem& i) {
             // The source item lives only as long as the operation, while the strip is compared
             // afterwards, so the inserted images must be copies. Inserting yy mm at 1 puts them
             // between rr and gg in that order.
             TLMDImageListItem other(2, 1);
             other.Add(Picture({"yy"}).get(), nullptr);
             other.Add(Picture({"mm"}).get(), nullptr);
             i.InsertImages(1, &other);
         },
         "rryymmggbb\n"},
        {"InsertImages of itself", [](TLMDImageListItem& i) { i.InsertImages(3, &i); }, "rrggbbrrggbb\n"},
        {"AddImages", [](TLMDImageListItem& i) { i.AddImages(Rgb().get()); }, "rrggbbrrggbb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh rrggbb item, so a case's expected strip does not depend on the
        // ones before it.
        auto item = Rgb();
        c.op(*item);
        EXPECT_EQ(StripOf(*item), c.strip);
        ExpectPlaces(*item);
    }
}

// Image and mask are two strips that must change in step. If an operation moved one and not the
// other, an image would be drawn through its neighbour's mask.
TEST(LMDImageStrip, MaskedOperationsMoveTheMaskWithTheImage) {
    // The pictures' fuchsia is transparent: black in the image, white in the mask.
    struct Case {
        const char* name;
        std::function<void(TLMDImageListItem&)> op;
        const char* strip;
        // The mask is compared only while the item is masked. The case that turns masking off
        // leaves this empty.
        const char* mask;
    } cases[] = {
        {"as made", [](TLMDImageListItem&) {}, "rKKg\n", "KWWK\n"},
        {"AddMasked", [](TLMDImageListItem& i) { i.AddMasked(Picture({"bm"}).get(), clFuchsia); }, "rKKgbK\n",
         "KWWKKW\n"},
        {"Add without a mask shows the image whole",
         [](TLMDImageListItem& i) { i.Add(Picture({"yy"}).get(), nullptr); }, "rKKgyy\n", "KWWKKK\n"},
        {"Add with a mask", [](TLMDImageListItem& i) { i.Add(Picture({"yy"}).get(), Picture({"WK"}).get()); },
         "rKKgyy\n", "KWWKWK\n"},
        {"InsertMasked at 0", [](TLMDImageListItem& i) { i.InsertMasked(0, Picture({"my"}).get(), clFuchsia); },
         "KyrKKg\n", "WKKWWK\n"},
        {"Delete 0", [](TLMDImageListItem& i) { i.Delete(0); }, "Kg\n", "WK\n"},
        {"Move 1 to 0", [](TLMDImageListItem& i) { i.Move(1, 0); }, "KgrK\n", "WKKW\n"},
        {"ReplaceMasked", [](TLMDImageListItem& i) { i.ReplaceMasked(0, Picture({"mb"}).get(), clFuchsia); }, "KbKg\n",
         "WKWK\n"},
        {"masking off keeps the images", [](TLMDImageListItem& i) { i.SetMaskedState(false); }, "rKKg\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDImageListItem item(2, 1);
        item.SetMaskedState(true);
        // Fuchsia becomes K in the image and W in the mask: "rm" is stored as rK with KW, then
        // "mg" as Kg with WK. That gives the starting strips rKKg and KWWK.
        item.AddMasked(Picture({"rm"}).get(), clFuchsia);
        item.AddMasked(Picture({"mg"}).get(), clFuchsia);
        c.op(item);
        EXPECT_EQ(StripOf(item), c.strip);
        if (item.Masked()) {
            EXPECT_EQ(MaskOf(item), c.mask);
        } else {
            // Turning masking off must empty the mask strip, while the image strip keeps the black
            // pixels that stood for fuchsia; the colour itself does not come back.
            EXPECT_EQ(item.GetImageMaskBitmap()->Width(), 0);
        }
        ExpectPlaces(item);
    }
}

// Images added before masking have no mask of their own. The new mask strip must come out black
// for all six columns, because white would make the existing images vanish when drawn.
TEST(LMDImageStrip, MaskingAnItemLetsEveryImageShow) {
    auto item = Rgb();
    item->SetMaskedState(true);
    EXPECT_EQ(StripOf(*item), "rrggbb\n");
    EXPECT_EQ(MaskOf(*item), "KKKKKK\n");
}

TEST(LMDImageStrip, ImagesMustHaveTheItemsHeightAndAMultipleOfItsWidth) {
    struct Case {
        const char* name;
        int w, h;
        // The item measures 16 x 16, so a picture needs height 16 and a width of 16, 32, 48 and so
        // on. A width of 20 leaves a rest of 4, and 8 does not fill one image.
        bool accepted;
    } cases[] = {
        {"one image", 16, 16, true}, {"three images: the first is taken", 48, 16, true}, {"20 wide", 20, 16, false},
        {"15 high", 16, 15, false},  {"narrower than an image", 8, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built with nullptr instead of two sizes, an item starts with 16 x 16 images.
        TLMDImageListItem item(nullptr);
        TBitmap image(c.w, c.h, vcl::pf24bit);
        image.Canvas()->Brush()->SetColor(clRed);
        // Painting the first 16 columns is enough: of the 48-wide picture only the first image is
        // taken, and TransparentColor(0) reads a pixel of that image. In the smaller pictures the
        // rectangle is clipped at the edge.
        image.Canvas()->FillRect({0, 0, 16, 16});
        if (c.accepted) {
            EXPECT_EQ(item.Add(&image, nullptr), 0);
            EXPECT_EQ(item.TransparentColor(0), clRed);
        } else {
            try {
                item.Add(&image, nullptr);
                // ADD_FAILURE records the failure without throwing, so it does not land in the
                // catch below. The try block is used in place of EXPECT_THROW because the message
                // is checked as well as the type.
                ADD_FAILURE() << "accepted";
            } catch (const EInvalidGraphicOperation& e) {
                EXPECT_EQ(e.Message, "Invalid image size");
            }
            EXPECT_EQ(item.Count(), 0);
        }
    }
    TLMDImageListItem item(nullptr);
    // A mask without an image is answered with -1 and no exception. That differs from null for
    // both arguments, which adds an empty image.
    EXPECT_EQ(item.Add(nullptr, Picture({"W"}).get()), -1);
    EXPECT_EQ(item.AddMasked(nullptr, clRed), -1);
    // The constructor takes width first, then height, and refuses zero as well as negative sizes.
    EXPECT_THROW(TLMDImageListItem(0, 16), EInvalidGraphicOperation);
    EXPECT_THROW(TLMDImageListItem(16, -1), EInvalidGraphicOperation);
}

TEST(LMDImageStrip, TheStripGrowsByAllocByImagesWhileTheStepStaysWithin32768Pixels) {
    TLMDImageListItem item(nullptr);
    TBitmap image(16, 16, vcl::pf24bit);
    item.Add(&image, nullptr);
    // The default AllocBy of 4 makes a step of 4 * 16 = 64 pixels. The first image allocates the
    // whole step, the next three fill it, and the fifth needs a second step, hence 128.
    EXPECT_EQ(item.GetImageBitmap()->Width(), 64);
    for (int i = 0; i < 3; ++i) item.Add(&image, nullptr);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 64);
    item.Add(&image, nullptr);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 128);

    // 2048 images of 16 pixels fill the widest strip; the next one is refused and changes nothing.
    TBitmap full(32768, 16, vcl::pf24bit);
    // The second argument says how many images the bitmap is divided into: 32768 / 2048 gives a
    // width of 16, which matches the single image added next.
    item.ConvertBmpToIML(&full, 2048, false);
    ASSERT_EQ(item.Count(), 2048);
    try {
        item.Add(&image, nullptr);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message, "Too many images");
    }
    EXPECT_EQ(item.Count(), 2048);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 32768);
    // Adding a full item to itself would double the strip, so the bulk path must keep to the same
    // limit as a single Add.
    EXPECT_THROW(item.AddImages(&item), EInvalidGraphicOperation);
    // A full strip still lets an image go.
    item.Delete(0);
    // Deleting must not depend on being able to grow the strip, or a full item could never be made
    // smaller.
    EXPECT_EQ(item.Count(), 2047);

    // The strip grows by whole AllocBy steps only: with AllocBy 5 a strip of 408 steps (2040 images) takes one more
    // step, to 32720 pixels; the step after it would pass 32768, so the 2046th image is refused although it would fit.
    TBitmap most(2040 * 16, 16, vcl::pf24bit);
    item.ConvertBmpToIML(&most, 2040, false);
    // A step is now 5 * 16 = 80 pixels, and the 2040 images fill 32640 / 80 = 408 of them. Step
    // 409 ends at 32720; step 410 would end at 32800, past the limit.
    item.SetAllocBy(5);
    // These five images get the indexes 2040 to 2044 and exactly fill the one step that was still
    // possible. ASSERT stops the test at the first wrong index, since the checks after the loop
    // depend on all five.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(item.Add(&image, nullptr), 2040 + i);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 32720);
    try {
        item.Add(&image, nullptr);
        ADD_FAILURE() << "the 2046th image was accepted";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message, "Too many images");
    }
    EXPECT_EQ(item.Count(), 2045);
    EXPECT_EQ(item.GetImageBitmap()->Width(), 32720);
}

TEST(LMDImageStrip, ANewSizeDropsTheImagesAndTheSameSizeKeepsThem) {
    TLMDImageList list(nullptr);
    // The list owns the item it creates here; the pointer is just borrowed. Changes made to the
    // item reach the list's OnChange, which is how the notices are counted.
    auto* item = list.GetArrayItem(list.Add());
    int notices = 0;
    list.OnChange = [&](vcl::TObject*) { ++notices; };
    TBitmap image(16, 16, vcl::pf24bit);
    item->Add(&image, nullptr);
    // Counting starts afresh here, so that notices from setting up the item do not mix with those
    // of the size changes.
    notices = 0;
    // Index 0 is the width, as the change to 8 below shows. Setting the value it already has, or
    // zero under index 1, must neither drop the image nor send a notice.
    item->SetInteger(0, 16);
    item->SetInteger(1, 0);
    EXPECT_EQ(item->Count(), 1);
    EXPECT_EQ(notices, 0);
    item->SetInteger(0, 8);
    EXPECT_EQ(item->Count(), 0);
    EXPECT_EQ(item->Width(), 8);
    // The size change and the loss of the images are announced together, as one notice.
    EXPECT_EQ(notices, 1);

    // A refused AddImages leaves no update behind: the next change is announced.
    TLMDImageListItem wrong(16, 16);
    // This item's images are 16 wide while the target's are now 8, so AddImages must refuse them.
    wrong.Add(&image, nullptr);
    EXPECT_THROW(item->AddImages(&wrong), EInvalidGraphicOperation);
    notices = 0;
    TBitmap narrow(8, 16, vcl::pf24bit);
    item->Add(&narrow, nullptr);
    // Exactly one notice is expected. If the refused AddImages had left an update open, this Add
    // would be held back and the count would stay at 0.
    EXPECT_EQ(notices, 1);
}

TEST(LMDImageStrip, AssignCopiesTheSettingsAndTheImages) {
    auto source = Rgb(true);
    source->SetDescription("arrows");
    source->SetIdent(12);
    // The settings differ from what a new item has (AllocBy, for one, starts at 4), so a setting
    // that Assign forgets shows up as a mismatch.
    source->SetAllocBy(7);
    source->SetBkColor(clYellow);
    source->SetDrawingStyle(dsSelected);
    source->SetPixelFormat(spf8bit);
    // The copy starts unmasked with 16 x 16 images, so Assign has to take over the size and the
    // masked state for the strips to match.
    TLMDImageListItem copy(nullptr);
    copy.Assign(source.get());
    EXPECT_EQ(StripOf(copy), "rrggbb\n");
    EXPECT_EQ(MaskOf(copy), "KKKKKK\n");
    EXPECT_EQ(copy.Description(), "arrows");
    EXPECT_EQ(copy.Ident(), 12);
    EXPECT_EQ(copy.AllocBy(), 7);
    EXPECT_EQ(copy.BkColor(), clYellow);
    EXPECT_EQ(copy.DrawingStyle(), dsSelected);
    // The pixel format is the depth used for storing. Setting it to 8 bits leaves the live strip's
    // colours as they were.
    EXPECT_EQ(copy.PixelFormat(), spf8bit);
    EXPECT_EQ(copy.Width(), 2);
    TBitmap image, mask;
    copy.GetBitmap(1, &image);
    copy.GetMaskBitmap(1, &mask);
    EXPECT_PIXELS(*image.Handle(), (TRect{0, 0, 2, 1}), BITMAP_LEGEND, "gg\n");
    EXPECT_TRUE(mask.Monochrome());
}

TEST(LMDImageStrip, ABitmapFileBecomesItsImages) {
    testing_support::TempDir dir;
    const std::string name = dir / "arrows.bmp";
    // The picture is 6 x 2 pixels. Divided into three images, it makes the item's images 2 wide
    // and 2 high, replacing the 16 x 16 it started with.
    Picture({"rrggbm", "rrggmm"})->SaveToFile(name);
    TLMDImageListItem item(nullptr);
    EXPECT_TRUE(item.LoadFromBitmap(name, 3, true));
    EXPECT_EQ(item.Width(), 2);
    EXPECT_EQ(item.Height(), 2);
    EXPECT_EQ(item.Count(), 3);
    // The description becomes the file's name without its directory.
    EXPECT_EQ(item.Description(), "arrows.bmp");
    // The bottom-left pixel is red: the red pixels are transparent.
    EXPECT_EQ(StripOf(item), "KKggbm\nKKggmm\n");
    try {
        // Six columns cannot be divided into four images. The refusal comes as a file open error,
        // with the file name repeated as its detail, and the item keeps the three images it had.
        item.LoadFromBitmap(name, 4, false);
        ADD_FAILURE() << "accepted";
    } catch (const rtl::EFOpenError& e) {
        EXPECT_EQ(e.Message, "Cannot open file " + name + ": " + name);
    }
    EXPECT_EQ(item.Count(), 3);
}

// ---- drawing -------------------------------------------------------------------------------------------------------

TEST(LMDImageStrip, EveryDrawingStyleAsPixels) {
    // The picture's fuchsia pixels form a checkerboard. The selected style blends just those
    // positions, so red stays and the rest turns blue. The focused style also covers every second
    // pixel of the first row: rmr becomes bbb, mrm becomes brb. With clNone as the blend colour no
    // pixel is blended, and the yellow background shows instead.
    struct Case {
        const char* name;
        bool masked;
        TImageType type;
        TDrawingStyle style;
        TColor bk, blend;
        const char* picture;
    } cases[] = {
        {"unmasked: a copy", false, itImage, dsSelected, clYellow, clBlue, ".....\n.rmr.\n.mrm.\n.....\n"},
        {"masked: the background shows", true, itImage, dsNormal, clNone, clNone, ".....\n.r.r.\n..r..\n.....\n"},
        {"the mask", true, itMask, dsNormal, clNone, clNone, ".....\n.KWK.\n.WKW.\n.....\n"},
        {"on a background colour", true, itImage, dsNormal, clYellow, clBlue, ".....\n.ryr.\n.yry.\n.....\n"},
        {"transparent ignores the background colour", true, itImage, dsTransparent, clYellow, clBlue,
         ".....\n.r.r.\n..r..\n.....\n"},
        {"selected: a checkerboard of the blend colour", true, itImage, dsSelected, clYellow, clBlue,
         ".....\n.rbr.\n.brb.\n.....\n"},
        {"focused: three of four pixels", true, itImage, dsFocus, clYellow, clBlue, ".....\n.bbb.\n.brb.\n.....\n"},
        {"focused without a blend colour", true, itImage, dsFocus, clYellow, clNone, ".....\n.ryr.\n.yry.\n.....\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDImageListItem item(3, 2);
        item.SetMaskedState(c.masked);
        // On the unmasked item AddMasked keeps the fuchsia pixels. The first case therefore
        // expects m in the output, with the style, background and blend colours having no effect.
        item.AddMasked(Picture({"rmr", "mrm"}).get(), clFuchsia);
        item.SetImageType(c.type);
        item.SetDrawingStyle(c.style);
        item.SetBkColor(c.bk);
        item.SetBlendColor(c.blend);
        // The paper is one pixel larger than the image on every side, so drawing outside the
        // image's rectangle would break the border of dots.
        Paper p(5, 4);
        item.Draw(p.c(), 1, 1, 0);
        EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, c.picture);
    }
}

TEST(LMDImageStrip, DrawExtAndClipDrawUseTheMaskOrTheImagesCornerColour) {
    // Unmasked: transparent by the bottom-left pixel of the image, stretched to the rectangle.
    TLMDImageListItem plain(2, 2);
    // The picture is 4 wide, so the item takes its first image, gg over mm. The bottom-left pixel
    // is fuchsia, which makes the lower row transparent; stretched to twice its size, that leaves
    // two rows of g above two rows of paper.
    plain.Add(Picture({"ggrm", "mmrr"}).get(), nullptr);
    Paper p(4, 4);
    EXPECT_EQ(plain.DrawExt(p.c(), {0, 0, 4, 4}, LMD_BMP_STRETCH | LMD_BMP_TRANSPARENT, 0), (TRect{0, 0, 4, 4}));
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, "gggg\ngggg\n....\n....\n");

    // Masked: through the mask strip.
    TLMDImageListItem masked(2, 2);
    masked.SetMaskedState(true);
    masked.AddMasked(Picture({"rr", "mr"}).get(), clFuchsia);
    Paper q(4, 3);
    // No transparency flag is passed, yet the fuchsia corner lets the paper through, because a
    // masked item is drawn through its mask strip.
    masked.DrawExt(q.c(), {1, 1, 3, 3}, 0, 0);
    EXPECT_PIXELS(q.pixels(), q.all(), BITMAP_LEGEND, "....\n.rr.\n..r.\n");
    Paper r(4, 3);
    // The 2 x 2 image repeats from the top left of the 4 x 3 rectangle. The second row of tiles is
    // clipped after its first line, so the picture ends with rrrr.
    masked.ClipDraw(r.c(), {0, 0, 4, 3}, LMD_BMP_CLIP | LMD_BMP_TILE, 0, clNone, 0);
    EXPECT_PIXELS(r.pixels(), r.all(), BITMAP_LEGEND, "rrrr\n.r.r\nrrrr\n");
}

// Pictures of the drawing styles for a person to look at: a 16 x 16 glyph with a transparent surround, drawn in
// each style and four times enlarged.
TEST(LMDImageStrip, PicturesOfTheDrawingStyles) {
    TBitmap glyph(16, 16, vcl::pf24bit);
    vcl::TCanvas* g = glyph.Canvas();
    g->Brush()->SetColor(clFuchsia);
    g->FillRect({0, 0, 16, 16});
    g->Brush()->SetColor(clRed);
    g->Pen()->SetColor(clMaroon);
    g->Ellipse(1, 1, 15, 15);
    g->Pen()->SetColor(clBlue);
    g->MoveTo(0, 0);
    g->LineTo(16, 16);
    TLMDImageListItem item(16, 16);
    item.SetMaskedState(true);
    // The fuchsia surround becomes the transparent part, while the ellipse and the blue diagonal
    // stay visible.
    item.AddMasked(&glyph, clFuchsia);
    item.SetBlendColor(clNavy);
    item.SetBkColor(clYellow);

    struct Style {
        TImageType type;
        TDrawingStyle style;
    } styles[] = {
        {itImage, dsTransparent}, {itMask, dsNormal}, {itImage, dsNormal}, {itImage, dsSelected}, {itImage, dsFocus}};
    // Six cells of 24 pixels hold the five styles and the stretched picture, with 4 pixels of
    // margin on the left and right. The height leaves 4 pixels above and below a 16-pixel glyph.
    Paper sheet(8 + 24 * 6, 24);
    int x = 4;
    for (const Style& s : styles) {
        item.SetImageType(s.type);
        item.SetDrawingStyle(s.style);
        item.Draw(sheet.c(), x, 4, 0);
        x += 24;
    }
    item.SetImageType(itImage);
    item.DrawExt(sheet.c(), Bounds(x, 2, 20, 20), LMD_BMP_STRETCH, 0);
    Paper big(sheet.bmp().Width() * 4, sheet.bmp().Height() * 4);
    StretchBlt(big.c()->Handle(), 0, 0, big.bmp().Width(), big.bmp().Height(), sheet.c()->Handle(), 0, 0,
               sheet.bmp().Width(), sheet.bmp().Height(), SRCCOPY);
    gdi::testing::SaveTestPng(big.pixels(), "image_list_draw_styles");
    // The transparent style leaves the surround and shows the glyph's middle.
    EXPECT_EQ(sheet.at(4, 4 + 15), ColorToRGB(clBtnFace));
    // This point is pixel (8, 4) of the first glyph. It lies inside the ellipse but off the blue
    // diagonal, which runs through (8, 8), so plain red is expected.
    EXPECT_EQ(sheet.at(4 + 8, 4 + 4), ColorToRGB(clRed));
}

// ---- stored items --------------------------------------------------------------------------------------------------

TEST(LMDImageListItemData, ANewItemWritesItsSizesAndNoStrip) {
    TLMDImageListItem item(nullptr);
    // The 18 bytes are the format byte 0, then height 16, width 16 and AllocBy 4 as little-endian
    // integers, the masked byte 0, and an image count of 0. With no images, no strip block
    // follows.
    EXPECT_EQ(Hex(DataOf(item)), "00 10 00 00 00 10 00 00 00 04 00 00 00 00 00 00 00 00");
}

TEST(LMDImageListItemData, TheStripIsWrittenInTheStoredDepthAndCutToTheImages) {
    struct Case {
        TLMDSavePixelFormat format;
        uint8_t flag;
        int bits;
    } cases[] = {{spfDefault, 0x00, 32}, {spfMono, 0x10, 1}, {spf4bit, 0x20, 4}, {spf8bit, 0x40, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        auto item = Rgb();
        item->SetPixelFormat(c.format);
        // This must be checked before writing, because DataOf cuts the strip. Without spare room
        // at this point, the later check for 6 columns would prove nothing.
        ASSERT_EQ(item->GetImageBitmap()->Width(), 8) << "room for AllocBy images";
        const std::string data = DataOf(*item);
        EXPECT_EQ(static_cast<uint8_t>(data[0]), c.flag);
        // Header 1 + 4 * 3 + 1 + count 4, then the block's length and the bitmap file.
        const std::string bmp = data.substr(22);
        // The header takes 18 bytes and the block's length 4 more, so the bitmap file starts at
        // offset 22. Its width stands at offset 18 and its bits per pixel at offset 28.
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(bmp.substr(18, 4), Le32(6)) << "cut to three images";
        EXPECT_EQ(static_cast<uint8_t>(bmp[28]), c.bits);
        // The cut is made on the item itself, not on a copy for the stream: its strip went from 8
        // columns to 6.
        EXPECT_EQ(item->GetImageBitmap()->Width(), 6);

        rtl::TStringStream stream(data);
        TLMDImageListItem back(nullptr);
        back.ReadData(stream);
        EXPECT_EQ(back.PixelFormat(), c.format);
        EXPECT_EQ(back.Count(), 3);
        // Two colours: white stays white, every other colour becomes black.
        EXPECT_EQ(StripOf(back), c.format == spfMono ? "KKKKKK\n" : "rrggbb\n");
        // Reading must stop exactly at the end of the block, since in a stream that goes on,
        // whatever follows would be read from the wrong place.
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST(LMDImageListItemData, MaskedCompressedItemsRoundTrip) {
    TLMDImageListItem item(2, 1);
    item.SetMaskedState(true);
    item.AddMasked(Picture({"rm"}).get(), clFuchsia);
    item.AddMasked(Picture({"mg"}).get(), clFuchsia);
    item.SetCompressed(true);
    item.SetDescription("pair");
    item.SetAllocBy(9);
    rtl::TStringStream stream(DataOf(item));
    TLMDImageListItem back(nullptr);
    back.ReadData(stream);
    EXPECT_TRUE(back.Masked());
    EXPECT_TRUE(back.Compressed());
    EXPECT_EQ(back.Description(), "pair");
    EXPECT_EQ(back.AllocBy(), 9);
    EXPECT_EQ(StripOf(back), "rKKg\n");
    EXPECT_EQ(MaskOf(back), "KWWK\n");
    // Drawing both images side by side shows that the mask read back is really used: each image
    // leaves its transparent column as paper, giving "r." and ".g".
    Paper p(4, 1);
    back.Draw(p.c(), 0, 0, 0);
    back.Draw(p.c(), 2, 0, 1);
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, "r..g\n");
}

TEST(LMDImageListItemData, TheItemFileIsAContainerFileWithOneItem) {
    testing_support::TempDir dir;
    const std::string name = dir / "rgb.iml";
    auto item = Rgb(true);
    item->SaveToFile(name);
    const std::string bytes = rtl::ReadWholeFile(name);
    // Nine identity bytes come first, then the item count 1, then one table entry. That entry is
    // 0x11 = 17, the offset just behind these 17 bytes, where the item's block begins.
    EXPECT_EQ(Hex(bytes.substr(0, 17)), "08 4C 4D 44 49 4D 4C 33 30 01 00 00 00 11 00 00 00");
    TLMDImageListItem back(nullptr);
    back.LoadFromFile(name);
    EXPECT_EQ(StripOf(back), "rrggbb\n");
    EXPECT_TRUE(back.Masked());

    TLMDImageListItem fromList(nullptr);
    // The same file can be read by position: index 0 must give the item that LoadFromFile gave.
    ASSERT_TRUE(LMDIMLGetItem(name, 0, &fromList));
    EXPECT_EQ(StripOf(fromList), "rrggbb\n");

    // A container file of several items: the item its first table entry names.
    TLMDImageList list(nullptr);
    // The first item is 4 x 4 and empty while the second holds three images, so the result shows
    // which one was loaded. The list takes ownership of both.
    list.Add(new TLMDImageListItem(4, 4));
    list.Add(Rgb().release());
    list.SaveToFile(dir / "two.iml");
    TLMDImageListItem first(nullptr);
    first.LoadFromFile(dir / "two.iml");
    EXPECT_EQ(first.Width(), 4);
    EXPECT_EQ(first.Count(), 0);

    // Only the nine identity bytes are exchanged and the rest of the file stays intact, so the
    // refusal can come from nothing but the identity.
    rtl::WriteWholeFile(name, LMDListIdentBytes(LMD_LT_BITMAPLIST) + bytes.substr(9));
    try {
        back.LoadFromFile(name);
        ADD_FAILURE() << "accepted";
    } catch (const rtl::EFOpenError& e) {
        EXPECT_EQ(e.Message, "Cannot open file " + name + ": TLMDImageListItem");
    }
}

// The data block of a 2 x 1 item with the given fields and strips.
std::string Block(int h, int w, bool masked, int count, TBitmap* strip, TBitmap* mask) {
    // The fields are written in the order ReadData expects, height before width, unlike the
    // constructor's order. The count is written as given, whether or not a strip follows, so a
    // block can contradict itself. The two bitmaps are borrowed, and null leaves that strip out.
    rtl::TMemoryStream s;
    stWriteByte(s, 0);
    stWriteInteger(s, h);
    stWriteInteger(s, w);
    stWriteInteger(s, 4);
    stWriteByte(s, masked ? 1 : 0);
    stWriteInteger(s, count);
    if (strip) stWriteBitmap(s, *strip, false, -1);
    if (mask) stWriteBitmap(s, *mask, false, 2);
    return s.Bytes();
}

TEST(LMDImageListItemData, HostileStripsAreRefusedAndTheItemKeepsItsImages) {
    auto two = Picture({"rrgg"});
    auto tall = Picture({"rrgg", "rrgg"});
    auto narrowMask = Picture({"KK"});
    // This valid block of two 2 x 1 images is the base of the damaged ones. Its first 18 bytes are
    // the header, so cutting there allows a different strip length to be put in; cutting at 7 ends
    // inside the width field.
    const std::string good = Block(1, 2, false, 2, two.get(), nullptr);
    struct Case {
        const char* name;
        // The size cases need a comparison that cannot wrap. Three images of 2 pixels need 6 of
        // the 4 columns, which is plain. But 0x40000000 * 2 passes the range of a signed 32-bit
        // integer, and a wrapped negative product would look small enough to fit the strip.
        std::string bytes;
        const char* message;
    } cases[] = {
        {"more images than the strip holds", Block(1, 2, false, 3, two.get(), nullptr), "Invalid image size"},
        {"a strip of another height", Block(1, 2, false, 2, tall.get(), nullptr), "Invalid image size"},
        {"a mask narrower than the images", Block(1, 2, true, 2, two.get(), narrowMask.get()), "Invalid image size"},
        {"no width", Block(1, 0, false, 2, two.get(), nullptr), "Invalid image size"},
        {"a negative height", Block(-1, 2, false, 0, nullptr, nullptr), "Invalid image size"},
        {"a huge count", Block(1, 2, false, 0x7FFFFFFF, two.get(), nullptr), "Invalid image size"},
        {"a huge width", Block(1, 0x40000000, false, 2, two.get(), nullptr), "Invalid image size"},
        {"a negative count", Block(1, 2, false, -4, nullptr, nullptr), "Stream read error"},
        {"cut inside the strip", good.substr(0, good.size() - 3), "Stream read error"},
        {"cut inside the header", good.substr(0, 7), "Stream read error"},
        {"a strip block longer than the stream", good.substr(0, 18) + Le32(0x7FFFFFF0) + "BM", "Stream read error"},
        {"a strip that is no bitmap", good.substr(0, 18) + Le32(20) + std::string(20, 'X'),
         "Bitmap image is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Rgb();
        item->SetDescription("kept");
        item->SetIdent(7);
        // The block's first byte is 0, which stands for spfDefault. Starting from spf8bit
        // therefore reveals a reader that stores the format before it has checked the rest.
        item->SetPixelFormat(spf8bit);
        rtl::TStringStream stream(c.bytes);
        try {
            item->ReadData(stream);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            // The damage is noticed at different stages, so the common base class is caught and
            // the message tells which check refused the block.
            EXPECT_EQ(e.Message, c.message);
        }
        EXPECT_EQ(StripOf(*item), "rrggbb\n");
        EXPECT_EQ(item->Width(), 2);
        EXPECT_EQ(item->Description(), "kept");
        EXPECT_EQ(item->Ident(), 7);
        EXPECT_EQ(item->PixelFormat(), spf8bit);
        // Whatever it holds, drawing stays inside the strip.
        Paper p(2, 1);
        item->Draw(p.c(), 0, 0, 2);
    }
    // The good block itself is taken.
    auto item = Rgb();
    // Here the three old images are replaced by the two of the block. This also shows that the
    // damaged blocks above were refused for their damage and not for the layout that Block writes.
    rtl::TStringStream stream(good);
    item->ReadData(stream);
    EXPECT_EQ(StripOf(*item), "rrgg\n");
}

// ---- the image list ------------------------------------------------------------------------------------------------

TEST(LMDImageList, AnswersByListAndImageIndex) {
    TLMDImageList list(nullptr);
    list.Add(Rgb().release());
    list.Add(new TLMDImageListItem(nullptr));
    EXPECT_EQ(list.ItemCount(0), 3);
    EXPECT_EQ(list.ItemCount(1), 0);
    // A list index past the end is answered mildly, here with -1, in other calls with 0, false,
    // white or null. A negative index raises EListError in ItemCount but is simply invalid for
    // IsValidItem.
    EXPECT_EQ(list.ItemCount(5), -1);
    EXPECT_EQ(list.Dimensions(0, 0), 2);
    EXPECT_EQ(list.Dimensions(1, 1), 16);
    EXPECT_EQ(list.Dimensions(0, 2), 0);
    EXPECT_EQ(list.Dimensions(2, 0), 0);
    EXPECT_TRUE(list.IsValidItem(0, 2));
    EXPECT_FALSE(list.IsValidItem(0, 3));
    EXPECT_FALSE(list.IsValidItem(0, -1));
    EXPECT_FALSE(list.IsValidItem(2, 0));
    EXPECT_FALSE(list.IsValidItem(-1, 0));
    // The colour is read from the image's bottom-left pixel, so image 1 answers lime.
    EXPECT_EQ(list.TransparentColor(0, 1), clLime);
    EXPECT_EQ(list.TransparentColor(7, 1), clWhite);
    // The point counts from the image's own corner: {1, 0} in image 2 is column 5 of the strip.
    EXPECT_EQ(list.GetColorAtPoint({1, 0}, 0, 2), clBlue);
    EXPECT_EQ(list.GetColorAtPoint({0, 0}, 9, 0), clWhite);
    EXPECT_EQ(list.ItemRect(0, 1), (TRect{2, 0, 4, 1}));
    EXPECT_FALSE(list.Masked(0));
    EXPECT_EQ(list.Palette(4), nullptr);
    EXPECT_THROW(list.ItemCount(-1), rtl::EListError);
    // Unlike an index past the last list, an image index past the last image raises an error here.
    EXPECT_THROW(list.ItemRect(0, 3), rtl::EListError);

    TBitmap copy;
    list.GetBitmapItem(0, 2, &copy);
    EXPECT_PIXELS(*copy.Handle(), (TRect{0, 0, 2, 1}), BITMAP_LEGEND, "bb\n");
    Paper p(3, 1);
    list.Draw(p.c(), 1, 0, 0, 1);
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, ".gg\n");
    // This is the strip's own canvas, not one made for the caller, so drawing on it changes the
    // images.
    EXPECT_EQ(list.BmpCanvas(0), list.GetArrayItem(0)->GetImageBitmap()->Canvas());
}

TEST(LMDImageList, TheCurrentIndexStaysBelowTheCount) {
    TLMDImageList list(nullptr);
    list.Add();
    list.Add();
    list.SetIndex(1);
    EXPECT_EQ(list.GetList(), list.GetArrayItem(1));
    try {
        list.SetIndex(2);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (2)");
    }
    // Unlike 2, which is past the end, -1 is accepted and kept.
    list.SetIndex(-1);
    EXPECT_EQ(list.Index(), -1);

    TLMDImageList copy(nullptr);
    // The copy gets a format different from the source's, so the check after Assign shows that it
    // was overwritten. The current index is not carried over: the source has -1, the copy ends at
    // 0.
    copy.SetDefaultPixelFormat(spfMono);
    list.SetDefaultPixelFormat(spf4bit);
    list.GetArrayItem(0)->SetDescription("first");
    copy.Assign(&list);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Index(), 0);
    EXPECT_EQ(copy.DefaultPixelFormat(), spf4bit);
    // Items are looked up by their description.
    EXPECT_EQ(copy.GetArrayNameItem("first"), copy.GetArrayItem(0));

    // A control that hears of the copy finds the current index among the new items.
    TLMDImageList one(nullptr);
    one.Add();
    // Index 1 will be past the end once the list has taken over a single item. Assign must correct
    // it before telling the links, because this handler calls GetList while the notice is being
    // delivered.
    list.SetIndex(1);
    TLMDChangeLink link;
    TLMDImageListItem* current = nullptr;
    link.OnChange = [&](vcl::TObject*) { current = list.GetList(); };
    list.RegisterChanges(&link);
    list.Assign(&one);
    EXPECT_EQ(list.Index(), 0);
    EXPECT_EQ(current, list.GetArrayItem(0));
    // The link was declared after the list and is destroyed before it, so it is taken off the list
    // while both still exist.
    list.UnRegisterChanges(&link);
}

TEST(LMDImageList, TheBaseOnlyDeclaresTheOperations) {
    TLMDCustomImageList base(nullptr);
    try {
        // The base class raises an error in place of an answer, so a descendant that lacks an
        // operation is noticed at the first call.
        base.ItemCount(0);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EAbstractError& e) {
        EXPECT_EQ(e.Message, "Abstract Error");
    }
    // Bitmaps of code modules cannot be loaded here, and saying so is no success.
    TBitmap bitmap;
    // Failure is reported by the return value, without an exception, and the bitmap passed in
    // stays empty.
    EXPECT_FALSE(LMDBmpLoadFromFile("/usr/lib/anything.dll", 3, &bitmap));
    EXPECT_FALSE(LMDBmpLoad(nullptr, 3, &bitmap));
    EXPECT_TRUE(bitmap.Empty());
}

// A root that writes the components it owns.
class TImageHolder : public vcl::TComponent {
    VCL_CLASS(TImageHolder, vcl::TComponent)
public:
    explicit TImageHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    // The writer learns through this call which components to store below the root. The root
    // passes on all it owns; without the override the image list would be missing from the text.
    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
};

TEST(LMDImageList, DescriptionsHoldTheItemsAndReadTheOlderBitmapProperty) {
    // Reading creates objects from the class names in the text, so both classes must be registered
    // before the first description is read.
    vcl::RegisterClasses<TImageHolder, TLMDImageList>();
    std::unique_ptr<TImageHolder> root(new TImageHolder(nullptr));
    // The root owns the list and frees it, so no smart pointer holds it. The name set next is what
    // FindComponent looks for after reading.
    auto* list = new TLMDImageList(root.get());
    list->SetName("Glyphs");
    list->Add(Rgb(true).release());
    list->GetArrayItem(0)->SetDescription("rgb");
    const std::string text = vcl::WriteComponentDescription(root.get());
    std::unique_ptr<vcl::TComponent> back(vcl::ReadComponentDescription(nullptr, text, "test"));
    auto* read = dynamic_cast<TLMDImageList*>(back->FindComponent("Glyphs"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(StripOf(*read->GetArrayItem(0)), "rrggbb\n");
    EXPECT_EQ(read->GetArrayItem(0)->Description(), "rgb");
    EXPECT_TRUE(read->GetArrayItem(0)->Masked());

    // An older description: sizes as properties and the strips from the image count on.
    auto item = Rgb();
    rtl::TMemoryStream strips;
    item->WriteStream(strips);
    std::string hex;
    // Hex puts spaces between bytes. Converting one byte at a time gives the unbroken row of
    // digits that goes between the braces.
    for (unsigned char c : strips.Bytes()) hex += Hex(std::string(1, static_cast<char>(c)));
    // The strip data carries no sizes of its own, so Height and Width stand before Bitmap. Set
    // afterwards, a new size would drop the images just read.
    const std::string older = "object TImageHolder\n  object Old: TLMDImageList\n    object TLMDImageListItem\n"
                              "      Height = 1\n      Width = 2\n      Bitmap = {" +
                              hex + "}\n    end\n  end\nend\n";
    std::unique_ptr<vcl::TComponent> old(vcl::ReadComponentDescription(nullptr, older, "older"));
    auto* oldList = dynamic_cast<TLMDImageList*>(old->FindComponent("Old"));
    ASSERT_NE(oldList, nullptr);
    ASSERT_EQ(oldList->Count(), 1);
    EXPECT_EQ(StripOf(*oldList->GetArrayItem(0)), "rrggbb\n");
    EXPECT_EQ(vcl::WriteComponentDescription(old.get()).find("Bitmap ="), std::string::npos)
        << "the older property is read, never written";
}

} // namespace
