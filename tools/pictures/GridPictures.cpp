// The grid unit's small pictures: the indicator column's marks (current record, editing, inserting, a selected
// record, the current record among selected ones, and the current record drawn white for a selected row) and the two
// sort markers of a title. Each is drawn from a pixel map, at the size the grid unit expects: 6 x 11 for the
// indicators, 10 x 9 for the sort markers.
#include "tools/pictures/ProgramPictures.h"

#include <array>
#include <string_view>

namespace pictures {

namespace {

using namespace gdi;

// A pixel map: one text line per row, one character per pixel, mapped to colours by Ink.
struct GridPicture {
    const char* Name;
    int Bits;
    TColor Ground;
    std::array<std::string_view, 11> Rows;
};

TColor GridPictures_Ink(char c, TColor ground) {
    switch (c) {
    case 'X':
        return clBlack;
    case 'W':
        return clWhite;
    case 'G':
        return clGray;
    case 'S':
        return clSilver;
    default:
        return ground;
    }
}

// Indicators: black on white (white is their mask); the white arrow stands on teal (its mask).
constexpr GridPicture kGridPictures[] = {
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

std::unique_ptr<Bitmap> GridPictures_Draw(const GridPicture& p) {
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

std::vector<TPictureFile> GridPictureFiles() {
    std::vector<TPictureFile> files;
    for (const GridPicture& p : kGridPictures)
        files.push_back({std::string(p.Name) + ".bmp", GridPictures_Draw(p)->WriteBmp()});
    return files;
}

} // namespace pictures
