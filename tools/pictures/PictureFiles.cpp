// The committed files of data/pictures/ and the previews, from the drawn pictures.
#include "platform/gdi/Pictures.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/SysUtils.h"
#include "tools/pictures/ProgramPictures.h"

namespace pictures {

namespace {

// The index list: a comment header, then one line per glyph, "<index> <meaning>".
std::string PictureFiles_GlyphIndexText() {
    std::string text =
        "# common_glyfx16.bmp: the 16 x 16 glyphs of the image list common_glyfx16, image 0 at the left.\n"
        "# Transparent colour: clFuchsia. Made by tools/pictures; do not edit.\n";
    std::vector<std::string> meanings = GlyphMeanings();
    for (size_t i = 0; i < meanings.size(); ++i) text += rtl::IntToStr(static_cast<int>(i)) + " " + meanings[i] + "\n";
    return text;
}

// The picture enlarged by a whole factor, each pixel a square.
std::unique_ptr<gdi::Bitmap> PictureFiles_Enlarged(const gdi::Bitmap& image, int factor) {
    auto out = std::make_unique<gdi::Bitmap>(image.Width() * factor, image.Height() * factor, 24);
    for (int y = 0; y < out->Height(); ++y)
        for (int x = 0; x < out->Width(); ++x) out->SetPixel(x, y, image.GetPixel(x / factor, y / factor));
    return out;
}

// The glyphs as a menu shows them: each on the menu's face colour and on the selected item's colour, at their size and
// enlarged eight times, with a gap between them.
std::unique_ptr<gdi::Bitmap> PictureFiles_GlyphPreview(const gdi::Bitmap& strip) {
    const int count = strip.Width() / GlyphSize, gap = 4, big = 8;
    const gdi::TColor grounds[] = {gdi::clSilver, gdi::clNavy};
    const int cell = GlyphSize * big + gap;
    auto out = std::make_unique<gdi::Bitmap>(count * cell + gap, 2 * (GlyphSize + gap) + 2 * cell + gap, 24);
    out->Fill(gdi::clWhite);
    auto glyph = [&](int index, int x0, int y0, int factor, gdi::TColor ground) {
        for (int y = 0; y < GlyphSize * factor; ++y)
            for (int x = 0; x < GlyphSize * factor; ++x) {
                gdi::COLORREF c = strip.GetPixel(index * GlyphSize + x / factor, y / factor);
                out->SetPixel(x0 + x, y0 + y, c == GlyphTransparentColor ? ground : c);
            }
    };
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < count; ++i) {
            glyph(i, gap + i * (GlyphSize + gap), gap + g * (GlyphSize + gap), 1, grounds[g]);
            glyph(i, gap + i * cell, 2 * (GlyphSize + gap) + gap + g * cell, big, grounds[g]);
        }
    return out;
}

// The glyph kinds on the button face's colour, at their size and enlarged eight times.
std::unique_ptr<gdi::Bitmap> PictureFiles_GlyphKindPreview(const gdi::Bitmap& strip) {
    const int count = strip.Width() / GlyphKindWidth, gap = 4, big = 8;
    auto out = std::make_unique<gdi::Bitmap>(count * (GlyphKindWidth * big + gap) + gap,
                                             GlyphKindHeight + GlyphKindHeight * big + 3 * gap, 24);
    out->Fill(gdi::clWhite);
    auto glyph = [&](int index, int x0, int y0, int factor) {
        for (int y = 0; y < GlyphKindHeight * factor; ++y)
            for (int x = 0; x < GlyphKindWidth * factor; ++x) {
                gdi::COLORREF c = strip.GetPixel(index * GlyphKindWidth + x / factor, y / factor);
                out->SetPixel(x0 + x, y0 + y,
                              c == gdi::ColorToRGB(GlyphTransparentColor) ? gdi::ColorToRGB(gdi::clSilver) : c);
            }
    };
    for (int i = 0; i < count; ++i) {
        glyph(i, gap + i * (GlyphKindWidth + gap), gap, 1);
        glyph(i, gap + i * (GlyphKindWidth * big + gap), GlyphKindHeight + 2 * gap, big);
    }
    return out;
}

// The button glyphs side by side on the button face's colour, at their size and enlarged eight times.
std::unique_ptr<gdi::Bitmap> PictureFiles_ButtonGlyphPreview() {
    const int gap = 4, big = 8;
    std::vector<std::unique_ptr<gdi::Bitmap>> glyphs;
    for (const TPictureFile& file : ButtonGlyphFiles()) glyphs.push_back(gdi::Bitmap::ReadBmp(file.Bytes));
    int width = gap;
    for (const auto& g : glyphs) width += g->Width() * big + gap;
    auto out = std::make_unique<gdi::Bitmap>(width, GlyphSize + GlyphSize * big + 3 * gap, 24);
    out->Fill(gdi::clWhite);
    int x0 = gap, small = gap;
    for (const auto& g : glyphs) {
        const gdi::COLORREF clear = g->GetPixel(0, g->Height() - 1);
        auto put = [&](int left, int top, int factor) {
            for (int y = 0; y < g->Height() * factor; ++y)
                for (int x = 0; x < g->Width() * factor; ++x) {
                    const gdi::COLORREF c = g->GetPixel(x / factor, y / factor);
                    out->SetPixel(left + x, top + y, c == clear ? gdi::ColorToRGB(gdi::clSilver) : c);
                }
        };
        put(small, gap, 1);
        put(x0, GlyphSize + 2 * gap, big);
        small += g->Width() + gap;
        x0 += g->Width() * big + gap;
    }
    return out;
}

} // namespace

std::vector<TPictureFile> PictureFiles() {
    std::vector<TPictureFile> files = {{"common_glyfx16.bmp", DrawGlyphStrip()->WriteBmp()},
                                       {"common_glyfx16.txt", PictureFiles_GlyphIndexText()},
                                       {GlyphKindFile, DrawGlyphKindStrip()->WriteBmp()},
                                       {"splash.jpg", gdi::EncodeJpeg(*DrawSplash(), JpegQuality)},
                                       {"about.jpg", gdi::EncodeJpeg(*DrawAbout(), JpegQuality)},
                                       {"contact.jpg", gdi::EncodeJpeg(*DrawContact(), JpegQuality)},
                                       {"ticket.jpg", gdi::EncodeJpeg(*DrawTicket(), JpegQuality)}};
    for (TPictureFile& file : ButtonGlyphFiles()) files.push_back(std::move(file));
    for (TPictureFile& file : GridPictureFiles()) files.push_back(std::move(file));
    return files;
}

std::vector<TPictureFile> PreviewFiles() {
    // A JPEG picture as the program shows it: encoded and decoded again; twice its size.
    auto asShown = [](const gdi::Bitmap& picture) {
        return gdi::testing::EncodePng(
            *PictureFiles_Enlarged(*gdi::DecodeJpeg(gdi::EncodeJpeg(picture, JpegQuality)), 2));
    };
    return {{"common_glyfx16.png", gdi::testing::EncodePng(*PictureFiles_GlyphPreview(*DrawGlyphStrip()))},
            {"lmd_glyph_kinds.png", gdi::testing::EncodePng(*PictureFiles_GlyphKindPreview(*DrawGlyphKindStrip()))},
            {"splash.png", asShown(*DrawSplash())},
            {"about.png", asShown(*DrawAbout())},
            {"contact.png", asShown(*DrawContact())},
            {"ticket.png", asShown(*DrawTicket())},
            {"button_glyphs.png", gdi::testing::EncodePng(*PictureFiles_ButtonGlyphPreview())},
            {"grid_pictures.png", gdi::testing::EncodePng(*GridPicturePreview())}};
}

} // namespace pictures
