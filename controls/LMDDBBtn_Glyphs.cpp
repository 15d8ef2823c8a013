// The navigator's glyph sheets (LMDDBBtn.h): the 23 action pictures side by side in TLMDNavigateBtn order, drawn
// here from small pixel pictures. The black sheet holds one 14 x 13 image per cell; the coloured sheet two per cell,
// the picture in its group's colour and the disabled picture embossed in the button shadow and highlight colours.
// Olive is the background (the transparent colour: a bitmap's bottom-left pixel).
#include "controls/LMDDBBtn.h"

#include "platform/gdi/Resources.h"
#include "platform/vcl/Graphics.h"

#include <memory>
#include <string_view>

namespace {

// This width and height are the grid that reading, placing and clipping all assume. A picture row
// must have 14 characters, because the drawing loop indexes x from 0 to 13 without looking at the
// row's length.
constexpr int kNavGlyph_W = 14;
constexpr int kNavGlyph_H = kLMDNavGlyphHeight;

using NavGlyph_Picture = std::array<std::string_view, kNavGlyph_H>;

// '#' is drawn, anything else is background.
// clang-format off
constexpr NavGlyph_Picture kNavGlyph_First = {
    "..............", "..............", "...##.....##..", "...##....###..", "...##...####..",
    "...##..#####..", "...##.######..", "...##..#####..", "...##...####..", "...##....###..",
    "...##.....##..", "..............", ".............."};
// Next is this picture mirrored, and the prior and next find pictures are those two with a bar
// added, so an edit here changes four buttons. The two bottom rows must stay blank: the last is
// overwritten by the bar and the one above it is the gap.
constexpr NavGlyph_Picture kNavGlyph_Prior = {
    "..............", "..............", ".........##...", "........###...", ".......####...",
    "......#####...", ".....######...", "......#####...", ".......####...", "........###...",
    ".........##...", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_Insert = {
    "..............", "..............", "......##......", "......##......", "......##......",
    "..##########..", "..##########..", "......##......", "......##......", "......##......",
    "......##......", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_Delete = {
    "..............", "..............", "..............", "..............", "..............",
    "..##########..", "..##########..", "..............", "..............", "..............",
    "..............", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_Edit = {
    "..............", "..............", "..............", "......##......", ".....####.....",
    "....######....", "...########...", "..##########..", "..............", "..##########..",
    "..##########..", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_Post = {
    "..............", "..............", "...........##.", "..........###.", ".........###..",
    "..##....###...", "..###..###....", "...######.....", "....####......", ".....##.......",
    "..............", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_Cancel = {
    "..............", "..............", "..##......##..", "..###....###..", "...###..###...",
    "....######....", ".....####.....", "....######....", "...###..###...", "..###....###..",
    "..##......##..", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_Refresh = {
    "..............", ".....####.....", "....##..##.#..", "...##....###..", "...#....####..",
    "..##..........", "..##......##..", "..........##..", "..####....#...", "..###....##...",
    "..#.##..##....", ".....####.....", ".............."};
// clang-format on
constexpr NavGlyph_Picture kNavGlyph_SetBookmark = {
    "..............", "...########...", "...########...", "...##....##...", "...##.##.##...",
    "...##.##.##...", "...##....##...", "...########...", "...###..###...", "...##....##...",
    "...#......#...", "..............", ".............."};
// The three bookmark pictures share this silhouette and differ only inside it, so a change of
// outline has to be made in all three.
constexpr NavGlyph_Picture kNavGlyph_GotoBookmark = {
    "..............", "...########...", "...########...", "...########...", "...########...",
    "...########...", "...########...", "...########...", "...###..###...", "...##....##...",
    "...#......#...", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_DeleteBookmark = {
    "..............", "...########...", "...#......#...", "...#......#...", "...#......#...",
    "...#......#...", "...#......#...", "...#......#...", "...#..##..#...", "...#.#..#.#...",
    "...##....##...", "..............", ".............."};
// clang-format off
constexpr NavGlyph_Picture kNavGlyph_Search = {
    "..............", "....####......", "...##..##.....", "..##....##....", "..#......#....",
    "..#......#....", "..##....##....", "...##..###....", "....#######...", ".........###..",
    "..........###.", "...........##.", ".............."};
// clang-format on
constexpr NavGlyph_Picture kNavGlyph_SetFilter = {
    "..............", "..##########..", "..##########..", "...########...", "....######....",
    ".....####.....", "......##......", "......##......", "......##......", "......##......",
    "......##......", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_RemoveFilter = {
    "..............", "..##########..", "...#......#...", "....#....#....", ".....#..#.....",
    "......##......", "......##......", "......##.#..#.", "......##..##..", "......##..##..",
    "......##.#..#.", "..............", ".............."};
// clang-format off
constexpr NavGlyph_Picture kNavGlyph_Clear = {
    "..............", "..............", "..##########..", "..#........#..", "..#.##..##.#..",
    "..#..####..#..", "..#...##...#..", "..#..####..#..", "..#.##..##.#..", "..#........#..",
    "..##########..", "..............", ".............."};
// The flap reaches column 13, the last of the cell, so the shifted highlight of the disabled image
// runs over the cell's edge here and relies on the clipping in NavGlyph_Put.
constexpr NavGlyph_Picture kNavGlyph_Open = {
    "..............", "..............", "..####........", "..#..#####....", "..#.......#...",
    "..#..#########", "..#.#.......#.", "..##.......#..", "..#.......#...", "..#########...",
    "..............", "..............", ".............."};
constexpr NavGlyph_Picture kNavGlyph_Close = {
    "..............", "..............", "..####........", "..#..#####....", "..#.......#...",
    "..#.......#...", "..#.......#...", "..#.......#...", "..#.......#...", "..#########...",
    "..............", "..............", ".............."};
// clang-format on

// A find picture is the move it makes, with a bar beneath.
NavGlyph_Picture NavGlyph_WithBar(NavGlyph_Picture p) {
    // Row 12 is the bottom row and is blank in the four moves, so nothing of the arrow is lost.
    // Columns 0 and 1 stay background, which keeps the bottom-left pixel olive and therefore
    // transparent.
    p[12] = "..##########..";
    return p;
}

// Reverses each row, so column x moves to 13 - x: the widest row of Prior, columns 5 to 10,
// becomes columns 3 to 8 and the arrow points right. The result holds only views into store, so
// store must outlive it and its strings must not be changed afterwards.
NavGlyph_Picture NavGlyph_Mirrored(const NavGlyph_Picture& p, std::array<std::string, kNavGlyph_H>& store) {
    NavGlyph_Picture out;
    for (int y = 0; y < kNavGlyph_H; ++y) {
        store[y] = std::string(p[y].rbegin(), p[y].rend());
        out[y] = store[y];
    }
    return out;
}

// A picture is only a set of views, so the rows that are computed rather than literal need strings
// to refer to. Those strings are kept here, beside the cells that use them.
struct NavGlyph_Pictures {
    std::array<NavGlyph_Picture, kLMDNavButtonCount> cells;
    std::array<std::array<std::string, kNavGlyph_H>, 4> mirrored;
    std::array<std::array<std::string, kNavGlyph_H>, 4> barred;
};

// The pictures are put together on the first call and the same set is returned from then on.
const NavGlyph_Pictures& NavGlyph_All() {
    static const NavGlyph_Pictures all = [] {
        NavGlyph_Pictures a;
        const NavGlyph_Picture next = NavGlyph_Mirrored(kNavGlyph_Prior, a.mirrored[0]);
        const NavGlyph_Picture last = NavGlyph_Mirrored(kNavGlyph_First, a.mirrored[1]);
        // The order matches nbFindFirst to nbFindLast, so finds[k] belongs to the action
        // nbFindFirst + k.
        const NavGlyph_Picture moves[4] = {kNavGlyph_First, kNavGlyph_Prior, next, last};
        NavGlyph_Picture finds[4];
        for (int k = 0; k < 4; ++k) {
            const NavGlyph_Picture barred = NavGlyph_WithBar(moves[k]);
            for (int y = 0; y < kNavGlyph_H; ++y) {
                a.barred[k][y] = std::string(barred[y]);
                finds[k][y] = a.barred[k][y];
            }
        }
        // The position in this list is the action's number: the sheet builder uses it to choose
        // the colour and the cell, and LMDLoadNavGlyph to find the cell again. A new action must
        // be inserted at the same place here and in the enumeration, and kLMDNavButtonCount
        // raised.
        a.cells = {kNavGlyph_First,
                   kNavGlyph_Prior,
                   next,
                   last,
                   kNavGlyph_Insert,
                   kNavGlyph_Delete,
                   kNavGlyph_Edit,
                   kNavGlyph_Post,
                   kNavGlyph_Cancel,
                   kNavGlyph_Refresh,
                   kNavGlyph_SetBookmark,
                   kNavGlyph_GotoBookmark,
                   kNavGlyph_DeleteBookmark,
                   kNavGlyph_Search,
                   kNavGlyph_SetFilter,
                   kNavGlyph_RemoveFilter,
                   kNavGlyph_Clear,
                   kNavGlyph_Open,
                   kNavGlyph_Close,
                   finds[0],
                   finds[1],
                   finds[2],
                   finds[3]};
        return a;
    }();
    return all;
}

// The colour of an action's group in the coloured set.
gdi::COLORREF NavGlyph_Colour(int Kind) {
    // Green marks insert and post, red the deletions and cancel, teal refresh, open and close, and
    // purple setting or going to a bookmark. Everything else, from the moves to the filters and
    // finds, falls to navy.
    switch (Kind) {
    case nbInsert:
    case nbPost: return gdi::RGB(0, 128, 0);
    case nbDelete:
    case nbCancel:
    case nbDeleteBookmark: return gdi::RGB(192, 0, 0);
    case nbRefresh:
    case nbOpen:
    case nbClose: return gdi::RGB(0, 128, 128);
    case nbSetBookmark:
    case nbGotoBookmark: return gdi::RGB(128, 0, 128);
    default: return gdi::RGB(0, 0, 128);
    }
}

// Draws only the '#' pixels and leaves the others as they were, so the sheet must be filled with
// the background first and a second call can be laid over an earlier one. X0 is the left edge of
// one image, not of a whole coloured cell.
void NavGlyph_Put(gdi::Bitmap& Sheet, int X0, const NavGlyph_Picture& P, gdi::COLORREF Colour, int Dx = 0, int Dy = 0) {
    for (int y = 0; y < kNavGlyph_H; ++y)
        for (int x = 0; x < kNavGlyph_W; ++x)
            if (P[y][x] == '#') {
                const int px = X0 + x + Dx, py = y + Dy;
                // Clips a shifted picture to its own image. The disabled Open image starts at 17 *
                // 28 + 14 = 490; its column 13 shifted by one would land on 504, the first column
                // of Close, and stay there as a stray white dot. The shifted bar of a find picture
                // would fall on row 13, below the sheet.
                if (px >= X0 && px < X0 + kNavGlyph_W && py < kNavGlyph_H) Sheet.SetPixel(px, py, Colour);
            }
}

// Builds a whole sheet, 322 pixels wide for black (23 * 14) and 644 for coloured (23 * 28). The
// width matters beyond drawing, since LMDLoadNavGlyph works out the cell size from it.
std::unique_ptr<gdi::Bitmap> NavGlyph_Sheet(TLMDNavGlyphSet Set) {
    const gdi::COLORREF olive = gdi::RGB(128, 128, 0);
    if (Set == ngNone) {
        // A width of 22 divided by 23 buttons gives a cell of 0, which is how LMDLoadNavGlyph
        // recognises the set without pictures.
        auto sheet = std::make_unique<gdi::Bitmap>(kLMDNavButtonCount - 1, kNavGlyph_H, 24);
        sheet->Fill(olive);
        return sheet;
    }
    const int cell = Set == ngBlack ? kNavGlyph_W : 2 * kNavGlyph_W;
    auto sheet = std::make_unique<gdi::Bitmap>(cell * kLMDNavButtonCount, kNavGlyph_H, 24);
    sheet->Fill(olive);
    const NavGlyph_Pictures& all = NavGlyph_All();
    for (int k = 0; k < kLMDNavButtonCount; ++k) {
        if (Set == ngBlack) {
            NavGlyph_Put(*sheet, k * cell, all.cells[k], gdi::RGB(0, 0, 0));
        } else {
            NavGlyph_Put(*sheet, k * cell, all.cells[k], NavGlyph_Colour(k));
            // The disabled image: highlight one pixel right and down under the shadow.
            NavGlyph_Put(*sheet, k * cell + kNavGlyph_W, all.cells[k], gdi::RGB(255, 255, 255), 1, 1);
            // The shadow must come last so that it covers the highlight where they overlap. For
            // Delete, the shadow fills rows 5 and 6, columns 2 to 11, leaving white only along row
            // 7 and at column 12 of row 6.
            NavGlyph_Put(*sheet, k * cell + kNavGlyph_W, all.cells[k], gdi::RGB(128, 128, 128));
        }
    }
    return sheet;
}

} // namespace

void LMDRegisterNavGlyphSheets() {
    // The initialiser of a local static runs once, so repeated calls cannot register the sheets
    // twice.
    static const bool registered = [] {
        for (TLMDNavGlyphSet set : {ngBlack, ngColored, ngNone})
            gdi::RegisterBitmapResource(kLMDNavGlyphResource + set, [set] { return NavGlyph_Sheet(set); });
        return true;
    }();
    (void)registered;
}

bool LMDLoadNavGlyph(TLMDNavGlyphSet Set, TLMDNavigateBtn Kind, vcl::TBitmap* Glyph) {
    // Registering here means a caller can ask for a picture without any set-up; the load below
    // needs the resources to be known.
    LMDRegisterNavGlyphSheets();
    vcl::TBitmap sheet;
    sheet.LoadFromResourceID(kLMDNavGlyphResource + Set);
    const int cell = sheet.Width() / kLMDNavButtonCount;
    // Leaves before Glyph is touched, so the caller's bitmap keeps its content for ngNone.
    if (cell == 0) return false;
    Glyph->SetPixelFormat(vcl::pf24bit);
    // The glyph takes its format and size before the copy, which draws into the pixels it then
    // has. For nbDelete in the coloured set, the copy takes columns 140 to 167, the normal and
    // disabled images together.
    Glyph->SetSize(cell, sheet.Height());
    Glyph->Canvas()->CopyRect({0, 0, cell, sheet.Height()}, sheet.Canvas(),
                              {Kind * cell, 0, (Kind + 1) * cell, sheet.Height()});
    return true;
}
