// The grid unit's small pictures: the indicator column's marks (current record, editing, inserting, a selected
// record, the current record among selected ones, and the current record drawn white for a selected row) and the two
// sort markers of a title, and the grid's three cursors. Each is drawn from a pixel map, at the size the grid unit
// expects: 6 x 11 for the indicators, 10 x 9 for the sort markers, 16 x 16 for the cursors.
#include "tools/pictures/ProgramPictures.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pictures {

namespace {

using namespace gdi;

// A pixel map: one text line per row, one character per pixel, mapped to colours by Ink.
struct GridPictures_GridPicture {
    const char* Name;
    int Bits;
    TColor Ground;
    std::array<std::string_view, 11> Rows;
};

TColor GridPictures_Ink(char c, TColor ground) {
    switch (c) {
    case 'X': return clBlack;
    case 'W': return clWhite;
    case 'G': return clGray;
    case 'S': return clSilver;
    default: return ground;
    }
}

// Indicators: black on white (white is their mask); the white arrow stands on teal (its mask).
constexpr GridPictures_GridPicture GridPictures_All[] = {
    {"DBGARROWEH",
     1,
     clWhite,
     {"......", "......", ".X....", ".XX...", ".XXX..", ".XXXX.", ".XXX..", ".XX...", ".X....", "......", "......"}},
    {"DBEDITEH",
     1,
     clWhite,
     {"......", ".....X", "....XX", "...XX.", "..XX..", ".XX...", "XX....", "X.....", "XXX...", "......", "......"}},
    {"DBINSERTEH",
     1,
     clWhite,
     {"......", "......", "X.X.X.", ".XXX..", "XXXXX.", ".XXX..", "X.X.X.", "......", "......", "......", "......"}},
    {"DBMULTIDOTEH",
     1,
     clWhite,
     {"......", "......", "......", "..XX..", ".XXXX.", ".XXXX.", "..XX..", "......", "......", "......", "......"}},
    {"DBMULTIARROWEH",
     1,
     clWhite,
     {"......", "X.....", "XX....", "XXX...", "XX.XX.", "X.XXXX", "..XXXX", "...XX.", "......", "......", "......"}},
    {"DBGARROWEHW",
     4,
     clTeal,
     {"......", "......", ".W....", ".WW...", ".WWW..", ".WWWW.", ".WWW..", ".WW...", ".W....", "......", "......"}},
    {"DBSMDOWNEH",
     4,
     clFuchsia,
     {"..........", ".XXXXXXXX.", ".XGGGGGGX.", "..XGGGGX..", "..XGGGGX..", "...XGGX...", "...XGGX...", "....XX....",
      ".........."}},
    {"DBSMUPEH",
     4,
     clFuchsia,
     {"..........", "....XX....", "...XSSX...", "...XSSX...", "..XSSSSX..", "..XSSSSX..", ".XSSSSSSX.", ".XXXXXXXX.",
      ".........."}},
};

// The grid's cursors, 16 x 16 on fuchsia (the part that leaves the screen as it is): a black arrow with a white rim
// pointing down (selecting a column from its title), and the same arrow turned to the right and to the left
// (selecting records from the indicator column). The grid unit makes cursors of them with the hot spot at the tip.
constexpr std::array<std::string_view, 16> GridPictures_GridDownCursor = {
    ".....WWWWW......", ".....WXXXW......", ".....WXXXW......", ".....WXXXW......",
    ".....WXXXW......", ".....WXXXW......", ".....WXXXW......", ".WWWWWXXXWWWWW..",
    ".WXXXXXXXXXXXW..", "..WXXXXXXXXXW...", "...WXXXXXXXW....", "....WXXXXXW.....",
    ".....WXXXW......", "......WXW.......", ".......W........", "................"};

std::unique_ptr<Bitmap> GridPictures_DrawCursor(bool turned, bool mirrored) {
    constexpr int size = static_cast<int>(GridPictures_GridDownCursor.size());
    auto bitmap = std::make_unique<Bitmap>(size, size, 4, std::vector<COLORREF>{});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Turned: the row becomes the column (down becomes right); mirrored: right becomes left.
            const int column = mirrored ? size - 1 - x : x;
            const char ink = turned ? GridPictures_GridDownCursor[static_cast<size_t>(column)][static_cast<size_t>(y)]
                                    : GridPictures_GridDownCursor[static_cast<size_t>(y)][static_cast<size_t>(x)];
            bitmap->SetPixel(x, y, ColorToRGB(GridPictures_Ink(ink, clFuchsia)));
        }
    return bitmap;
}

std::unique_ptr<Bitmap> GridPictures_Draw(const GridPictures_GridPicture& p) {
    int height = 0;
    while (height < static_cast<int>(p.Rows.size()) && !p.Rows[static_cast<size_t>(height)].empty()) ++height;
    const int width = static_cast<int>(p.Rows[0].size());
    std::vector<COLORREF> table;
    if (p.Bits == 1) table = {RGB(0, 0, 0), RGB(255, 255, 255)};
    auto bitmap = std::make_unique<Bitmap>(width, height, p.Bits, table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->SetPixel(
                x, y, ColorToRGB(GridPictures_Ink(p.Rows[static_cast<size_t>(y)][static_cast<size_t>(x)], p.Ground)));
    return bitmap;
}

} // namespace

std::unique_ptr<Bitmap> GridPicturePreview() {
    std::vector<std::unique_ptr<Bitmap>> all;
    for (const GridPictures_GridPicture& p : GridPictures_All) all.push_back(GridPictures_Draw(p));
    all.push_back(GridPictures_DrawCursor(false, false));
    all.push_back(GridPictures_DrawCursor(true, false));
    all.push_back(GridPictures_DrawCursor(true, true));
    constexpr int factor = 8, gap = 8;
    int width = gap, height = 0;
    for (const auto& b : all) {
        width += b->Width() * factor + gap;
        height = std::max(height, b->Height() * factor + 2 * gap);
    }
    auto out = std::make_unique<Bitmap>(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out->SetPixel(x, y, ColorToRGB(clSilver));
    int x0 = gap;
    for (const auto& b : all) {
        for (int y = 0; y < b->Height() * factor; ++y)
            for (int x = 0; x < b->Width() * factor; ++x)
                out->SetPixel(x0 + x, gap + y, b->GetPixel(x / factor, y / factor));
        x0 += b->Width() * factor + gap;
    }
    return out;
}

std::vector<TPictureFile> GridPictureFiles() {
    std::vector<TPictureFile> files;
    for (const GridPictures_GridPicture& p : GridPictures_All)
        files.push_back({std::string(p.Name) + ".bmp", GridPictures_Draw(p)->WriteBmp()});
    files.push_back({"DOWNCUREH.bmp", GridPictures_DrawCursor(false, false)->WriteBmp()});
    files.push_back({"RIGHTCUREH.bmp", GridPictures_DrawCursor(true, false)->WriteBmp()});
    files.push_back({"LEFTCUREH.bmp", GridPictures_DrawCursor(true, true)->WriteBmp()});
    return files;
}

} // namespace pictures
