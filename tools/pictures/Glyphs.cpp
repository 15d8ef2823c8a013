// The 16 x 16 glyphs of the image list `common_glyfx16`, drawn pixel-exact with our canvas in the 16 standard colours,
// and the list of what each index shows. Images 12 (copy) and 13 (grid saved as a web page) are fixed: the grid pop-up
// menus of the statistics window and the drawings editor name those indexes. The others serve the main window's tool
// buttons and menu items, tool buttons first.
#include "tools/pictures/ProgramPictures.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

#include <initializer_list>
#include <span>

namespace pictures {

namespace {

using namespace gdi; // TColor, TPoint and the colour names clBlack ..
constexpr TColor Glyphs_Clear = GlyphTransparentColor;

// Drawing in pixel coordinates the way a glyph painter counts them: every rectangle, ellipse and line includes its
// last row and column. A frame colour equal to the fill colour leaves no visible frame.
class Glyphs_Sketch {
public:
    explicit Glyphs_Sketch(vcl::TCanvas& canvas) : c_(canvas) {}

    void Dot(int x, int y, TColor color) { c_.SetPixels(x, y, color); }
    void Line(int x0, int y0, int x1, int y1, TColor color) {
        Pen(color);
        c_.MoveTo(x0, y0);
        c_.LineTo(x1, y1);
        Dot(x1, y1, color);
    }
    void Box(int l, int t, int r, int b, TColor fill, TColor frame) {
        Pen(frame);
        Fill(fill);
        c_.Rectangle(l, t, r + 1, b + 1);
    }
    void Disc(int l, int t, int r, int b, TColor fill, TColor frame) {
        Pen(frame);
        Fill(fill);
        c_.Ellipse(l, t, r + 1, b + 1);
    }
    void Ring(int l, int t, int r, int b, TColor color) {
        Pen(color);
        c_.Brush()->SetStyle(vcl::bsClear);
        c_.Ellipse(l, t, r + 1, b + 1);
    }
    void Shape(std::initializer_list<TPoint> points, TColor fill, TColor frame) {
        Pen(frame);
        Fill(fill);
        c_.Polygon(std::span<const TPoint>(points.begin(), points.size()));
    }

private:
    void Pen(TColor color) {
        c_.Pen()->SetStyle(vcl::psSolid);
        c_.Pen()->SetWidth(1);
        c_.Pen()->SetColor(color);
    }
    void Fill(TColor color) {
        c_.Brush()->SetStyle(vcl::bsSolid);
        c_.Brush()->SetColor(color);
    }
    vcl::TCanvas& c_;
};

// ---- shared parts --------------------------------------------------------------------------------------------------

// A lottery ball of diameter d with its top-left corner at (l, t) and a highlight up left.
void Glyphs_Ball(Glyphs_Sketch& s, int l, int t, int d, TColor body) {
    s.Disc(l, t, l + d - 1, t + d - 1, body, clBlack);
    s.Dot(l + 2, t + 2, clWhite);
    s.Dot(l + 3, t + 2, clWhite);
    s.Dot(l + 2, t + 3, clWhite);
}

// A globe of diameter d: the sea, a meridian, the equator and two pieces of land.
void Glyphs_Globe(Glyphs_Sketch& s, int l, int t, int d) {
    int r = l + d - 1, b = t + d - 1, cy = t + d / 2;
    auto at = [&](int x, int y) { return TPoint{l + x * d / 16, t + y * d / 16}; };
    s.Disc(l, t, r, b, clBlue, clNavy);
    s.Ring(l + d / 4, t, r - d / 4, b, clAqua);
    s.Line(l + 1, cy, r - 1, cy, clAqua);
    s.Shape({at(3, 3), at(6, 2), at(8, 4), at(7, 7), at(4, 8), at(2, 6)}, clLime, clGreen);
    s.Shape({at(10, 9), at(13, 9), at(12, 13), at(9, 12)}, clLime, clGreen);
    s.Ring(l, t, r, b, clNavy);
}

// A window: black frame, a navy (active) or grey (inactive) title bar, white inside.
void Glyphs_Window(Glyphs_Sketch& s, int l, int t, int r, int b, bool active) {
    s.Box(l, t, r, b, clWhite, active ? clBlack : clGray);
    s.Box(l + 1, t + 1, r - 1, t + 2, active ? clNavy : clGray, active ? clNavy : clGray);
}

// A sheet of paper with its top-right corner folded over and lines of text.
void Glyphs_Sheet(Glyphs_Sketch& s, int l, int t, int r, int b, TColor text) {
    s.Box(l, t, r, b, clWhite, clBlack);
    // The corner above the fold goes; the folded part lies below it, framed.
    for (int y = 0; y < 3; ++y)
        for (int x = r - 2 + y; x <= r; ++x) s.Dot(x, t + y, Glyphs_Clear);
    s.Line(r - 3, t, r, t + 3, clBlack);
    s.Line(r - 3, t, r - 3, t + 3, clBlack);
    s.Line(r - 3, t + 3, r, t + 3, clBlack);
    s.Dot(r - 2, t + 2, clSilver);
    for (int y = t + 5; y < b - 1; y += 2) s.Line(l + 2, y, r - 2, y, text);
}

// ---- the glyphs, by index ------------------------------------------------------------------------------------------

void Glyphs_DrawLottery(Glyphs_Sketch& s) {
    Glyphs_Ball(s, 4, 0, 8, clYellow);
    Glyphs_Ball(s, 0, 7, 8, clRed);
    Glyphs_Ball(s, 8, 7, 8, clBlue);
}

void Glyphs_DrawBuyTickets(Glyphs_Sketch& s) {
    s.Line(0, 2, 2, 2, clBlack);
    s.Line(2, 2, 4, 11, clBlack);
    s.Shape({{3, 4}, {15, 4}, {13, 10}, {5, 10}}, clWhite, clBlack);
    s.Line(8, 5, 8, 9, clGray);
    s.Line(11, 5, 11, 9, clGray);
    s.Line(5, 7, 13, 7, clGray);
    s.Line(4, 12, 13, 12, clBlack);
    s.Disc(4, 13, 6, 15, clBlack, clBlack);
    s.Disc(11, 13, 13, 15, clBlack, clBlack);
}

void Glyphs_DrawDrawings(Glyphs_Sketch& s) {
    s.Box(1, 1, 11, 15, clWhite, clBlack);
    s.Box(2, 2, 10, 3, clTeal, clTeal);
    for (int y : {6, 9, 12}) s.Line(2, y, 10, y, clSilver);
    s.Line(5, 4, 5, 14, clSilver);
    // A pencil across the sheet's right edge, point down to the left.
    s.Shape({{13, 2}, {15, 4}, {9, 10}, {7, 8}}, clYellow, clBlack);
    s.Shape({{7, 8}, {9, 10}, {6, 11}}, clSilver, clBlack);
    s.Dot(6, 11, clBlack);
}

void Glyphs_DrawStatistics(Glyphs_Sketch& s) {
    s.Line(1, 1, 1, 14, clBlack);
    s.Line(1, 14, 15, 14, clBlack);
    s.Box(3, 8, 6, 14, clRed, clBlack);
    s.Box(7, 2, 10, 14, clLime, clBlack);
    s.Box(11, 5, 14, 14, clBlue, clBlack);
}

void Glyphs_DrawTickets(Glyphs_Sketch& s) {
    s.Box(0, 3, 15, 12, clYellow, clBlack);
    for (int x : {0, 15}) {
        int in = x == 0 ? 1 : -1;
        s.Dot(x, 7, Glyphs_Clear);
        s.Dot(x, 8, Glyphs_Clear);
        s.Dot(x + in, 7, clBlack);
        s.Dot(x + in, 8, clBlack);
    }
    for (int y = 4; y <= 11; y += 2) s.Dot(4, y, clGray);
    for (int x : {6, 9, 12})
        for (int y : {5, 9}) s.Box(x, y, x + 1, y + 1, clRed, clRed);
}

void Glyphs_DrawClose(Glyphs_Sketch& s) {
    Glyphs_Window(s, 0, 1, 12, 12, true);
    // A cross two pixels thick over the window's corner.
    s.Line(8, 8, 15, 15, clRed);
    s.Line(9, 8, 15, 14, clRed);
    s.Line(15, 8, 8, 15, clRed);
    s.Line(14, 8, 8, 14, clRed);
}

void Glyphs_DrawExit(Glyphs_Sketch& s) {
    s.Box(2, 1, 9, 15, clOlive, clBlack);
    s.Box(3, 2, 8, 14, clOlive, clMaroon);
    s.Dot(7, 8, clYellow);
    s.Shape({{8, 6}, {11, 6}, {11, 3}, {15, 7}, {15, 8}, {11, 12}, {11, 9}, {8, 9}}, clLime, clGreen);
}

void Glyphs_DrawGraph(Glyphs_Sketch& s) {
    s.Line(1, 1, 1, 14, clBlack);
    s.Line(1, 14, 15, 14, clBlack);
    const TPoint points[] = {{3, 11}, {6, 6}, {9, 9}, {13, 3}};
    for (size_t i = 0; i + 1 < std::size(points); ++i) {
        s.Line(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, clRed);
        s.Line(points[i].X, points[i].Y + 1, points[i + 1].X, points[i + 1].Y + 1, clRed);
    }
}

void Glyphs_DrawOnlineUpdate(Glyphs_Sketch& s) {
    Glyphs_Globe(s, 0, 0, 12);
    s.Shape({{9, 5}, {13, 5}, {13, 9}, {15, 9}, {11, 14}, {7, 9}, {9, 9}}, clLime, clBlack);
}

void Glyphs_DrawWebSite(Glyphs_Sketch& s) {
    Glyphs_Globe(s, 0, 0, 16);
}

void Glyphs_DrawInformation(Glyphs_Sketch& s) {
    s.Disc(0, 0, 15, 15, clBlue, clNavy);
    s.Box(7, 3, 8, 4, clWhite, clWhite);
    s.Box(7, 6, 8, 11, clWhite, clWhite);
    s.Dot(6, 6, clWhite);
    s.Line(6, 12, 9, 12, clWhite);
}

void Glyphs_DrawNextWindow(Glyphs_Sketch& s) {
    Glyphs_Window(s, 0, 0, 9, 8, false);
    Glyphs_Window(s, 5, 5, 15, 15, true);
    s.Line(7, 11, 11, 11, clGreen);
    s.Shape({{11, 9}, {13, 11}, {11, 13}}, clGreen, clGreen);
}

void Glyphs_DrawCopy(Glyphs_Sketch& s) {
    Glyphs_Sheet(s, 1, 0, 9, 10, clGray);
    Glyphs_Sheet(s, 5, 4, 14, 15, clNavy);
}

void Glyphs_DrawSaveAsWebPage(Glyphs_Sketch& s) {
    Glyphs_Sheet(s, 1, 0, 11, 15, clGray);
    Glyphs_Globe(s, 6, 6, 10);
}

// ---- the glyphs of the program's buttons ---------------------------------------------------------------------------

// A tick three pixels thick: take it, save it.
void Glyphs_DrawButtonOk(Glyphs_Sketch& s) {
    for (int d = 0; d < 3; ++d) {
        s.Line(2, 7 + d, 6, 11 + d, clGreen);
        s.Line(6, 11 + d, 13, 4 + d, clGreen);
    }
}

// A cross two pixels thick: close, cancel.
void Glyphs_DrawButtonCancel(Glyphs_Sketch& s) {
    s.Line(3, 3, 12, 12, clRed);
    s.Line(4, 3, 12, 11, clRed);
    s.Line(3, 4, 11, 12, clRed);
    s.Line(12, 3, 3, 12, clRed);
    s.Line(11, 3, 3, 11, clRed);
    s.Line(12, 4, 4, 12, clRed);
}

// A sheet with a spark at its corner: something new.
void Glyphs_DrawButtonNew(Glyphs_Sketch& s) {
    Glyphs_Sheet(s, 4, 1, 14, 15, clGray);
    s.Line(3, 0, 3, 6, clYellow);
    s.Line(0, 3, 6, 3, clYellow);
    s.Line(1, 1, 5, 5, clOlive);
    s.Line(5, 1, 1, 5, clOlive);
    s.Dot(3, 3, clWhite);
}

// A pencil, point down to the left: edit.
void Glyphs_DrawButtonEdit(Glyphs_Sketch& s) {
    s.Shape({{11, 1}, {14, 4}, {5, 13}, {2, 10}}, clYellow, clBlack);
    s.Shape({{11, 1}, {12, 0}, {15, 3}, {14, 4}}, clRed, clBlack);
    s.Shape({{2, 10}, {5, 13}, {1, 14}}, clSilver, clBlack);
    s.Dot(1, 14, clBlack);
}

// The filter panel's Default: a sheet with three bars, the range the past draws give.
void Glyphs_DrawFilterDefault(Glyphs_Sketch& s) {
    Glyphs_Sheet(s, 2, 0, 10, 12, clWhite);
    s.Box(3, 8, 4, 11, clRed, clRed);
    s.Box(5, 4, 6, 11, clBlue, clBlue);
    s.Box(7, 6, 8, 11, clGreen, clGreen);
}

// The filter panel's Edit: a sheet with a pencil across it, the rule written by hand.
void Glyphs_DrawFilterEdit(Glyphs_Sketch& s) {
    Glyphs_Sheet(s, 0, 0, 8, 12, clGray);
    s.Shape({{10, 2}, {12, 4}, {6, 10}, {4, 8}}, clYellow, clBlack);
    s.Shape({{4, 8}, {6, 10}, {3, 11}}, clSilver, clBlack);
}

// ---- the built-in glyph kinds of the library's buttons (13 x 14) ---------------------------------------------------

void Glyphs_DrawKindEllipsis(Glyphs_Sketch& s) {
    for (int x : {2, 5, 8}) s.Box(x, 9, x + 1, 10, clBlack, clBlack);
}

void Glyphs_DrawKindFile(Glyphs_Sketch& s) {
    Glyphs_Sheet(s, 2, 0, 10, 12, clGray);
}

void Glyphs_DrawKindFolder(Glyphs_Sketch& s) {
    s.Shape({{0, 3}, {1, 2}, {4, 2}, {5, 3}, {11, 3}, {11, 12}, {0, 12}}, clOlive, clBlack);
    s.Shape({{2, 6}, {12, 6}, {10, 12}, {0, 12}}, clYellow, clBlack);
}

void Glyphs_DrawKindCalculator(Glyphs_Sketch& s) {
    s.Box(1, 0, 11, 12, clSilver, clBlack);
    s.Box(3, 2, 9, 4, clLime, clGreen);
    for (int y : {6, 8, 10})
        for (int x : {3, 6, 9}) s.Box(x, y, x, y, clBlack, clBlack);
    s.Box(9, 10, 9, 11, clRed, clRed);
}

void Glyphs_DrawKindCalendar(Glyphs_Sketch& s) {
    s.Box(0, 1, 12, 12, clWhite, clBlack);
    s.Box(1, 2, 11, 4, clRed, clRed);
    for (int x : {3, 9}) s.Line(x, 0, x, 2, clBlack);
    for (int y : {6, 8, 10})
        for (int x = 2; x <= 10; x += 2) s.Dot(x, y, clGray);
    s.Box(6, 8, 7, 9, clNavy, clNavy);
}

void Glyphs_DrawKindSearch(Glyphs_Sketch& s) {
    s.Disc(0, 0, 8, 8, clAqua, clBlack);
    s.Dot(2, 2, clWhite);
    s.Dot(3, 2, clWhite);
    s.Dot(2, 3, clWhite);
    for (int i = 0; i < 4; ++i) {
        s.Line(7 + i, 8 + i, 8 + i, 8 + i, clMaroon);
        s.Line(8 + i, 7 + i, 8 + i, 8 + i, clMaroon);
    }
}

void Glyphs_DrawKindColor(Glyphs_Sketch& s) {
    s.Box(0, 1, 5, 6, clRed, clBlack);
    s.Box(6, 1, 11, 6, clLime, clBlack);
    s.Box(0, 7, 5, 12, clBlue, clBlack);
    s.Box(6, 7, 11, 12, clYellow, clBlack);
}

void Glyphs_DrawKindFont(Glyphs_Sketch& s) {
    // A capital A with its bar, on a baseline.
    s.Line(1, 11, 5, 1, clBlack);
    s.Line(2, 11, 6, 1, clBlack);
    s.Line(6, 1, 10, 11, clBlack);
    s.Line(7, 1, 11, 11, clBlack);
    s.Line(4, 7, 8, 7, clBlack);
    s.Line(0, 12, 12, 12, clNavy);
}

// In TLMDGlyphKind order from gkEllipsis.
void (*const Glyphs_Kinds[])(Glyphs_Sketch&) = {
    Glyphs_DrawKindEllipsis, Glyphs_DrawKindFile,   Glyphs_DrawKindFolder, Glyphs_DrawKindCalculator,
    Glyphs_DrawKindCalendar, Glyphs_DrawKindSearch, Glyphs_DrawKindColor,  Glyphs_DrawKindFont};

struct Glyphs_TGlyph {
    const char* Meaning;
    void (*Draw)(Glyphs_Sketch&);
};

// In image-index order, each with what it shows, its meaning, and the tool buttons and menu items that show it.
const Glyphs_TGlyph Glyphs_All[] = {
    {"three lottery balls: choose a game (ToolButton14, LotteryN)", Glyphs_DrawLottery},
    {"a shopping cart: buy tickets (ToolButton5, BuyTickets1)", Glyphs_DrawBuyTickets},
    {"a table and a pencil: edit the drawings (ToolButton8, DrawsN, Drawings1)", Glyphs_DrawDrawings},
    {"a bar chart: statistics (ToolButton2 and the eleven page items of StatisticsA1)", Glyphs_DrawStatistics},
    {"a lottery ticket: tickets (ToolButton1)", Glyphs_DrawTickets},
    {"a window and a red cross: close windows (ToolButton7, CloseWindows1, CloseAllWindows1)", Glyphs_DrawClose},
    {"a door and an arrow: exit (ToolButton11, N2)", Glyphs_DrawExit},
    {"a line chart: show a graph (ShowAnalyzeChart1)", Glyphs_DrawGraph},
    {"a globe and an arrow down: online update (Drawingsonlineupdate1, Letterydrawingsonlineupdate1, "
     "Softwareonlineupdate1)",
     Glyphs_DrawOnlineUpdate},
    {"a globe: web sites (BrasketWebSite1, Fernhollow1, OnlineHelp1)", Glyphs_DrawWebSite},
    {"the letter i: about (About1)", Glyphs_DrawInformation},
    {"two windows and an arrow: next window (NextWindows1)", Glyphs_DrawNextWindow},
    {"two sheets: copy (Copy1; CopyC1 of the grid pop-up menus)", Glyphs_DrawCopy},
    {"a sheet and a globe: save a grid as a web page (SaveTicketsToHTML1; SaveGridToHtmlH1 of the grid pop-up menus)",
     Glyphs_DrawSaveAsWebPage},
};

// The button glyphs, each a file of its own: the text buttons' are 16 x 16, the filter panel's as large as the
// library's glyph kinds, which they stand in for.
struct Glyphs_TButtonGlyph {
    const char* File;
    int Width, Height;
    void (*Draw)(Glyphs_Sketch&);
};
const Glyphs_TButtonGlyph Glyphs_ButtonGlyphs[] = {
    {"button_ok.bmp", GlyphSize, GlyphSize, Glyphs_DrawButtonOk},
    {"button_cancel.bmp", GlyphSize, GlyphSize, Glyphs_DrawButtonCancel},
    {"button_new.bmp", GlyphSize, GlyphSize, Glyphs_DrawButtonNew},
    {"button_edit.bmp", GlyphSize, GlyphSize, Glyphs_DrawButtonEdit},
    {"button_drawings.bmp", GlyphSize, GlyphSize, Glyphs_DrawDrawings},
    {"filter_default.bmp", GlyphKindWidth, GlyphKindHeight, Glyphs_DrawFilterDefault},
    {"filter_edit.bmp", GlyphKindWidth, GlyphKindHeight, Glyphs_DrawFilterEdit},
};

// A drawing on a Width x Height picture of the transparent colour, in 24 bits.
std::unique_ptr<vcl::TBitmap> Glyphs_Draw(int width, int height, void (*draw)(Glyphs_Sketch&)) {
    auto glyph = std::make_unique<vcl::TBitmap>(width, height, vcl::pf24bit);
    glyph->Canvas()->Brush()->SetColor(Glyphs_Clear);
    glyph->Canvas()->FillRect(TRect{0, 0, width, height});
    Glyphs_Sketch sketch(*glyph->Canvas());
    draw(sketch);
    return glyph;
}

// The picture in 4 bits a pixel; every pixel must be one of the 16 colours already, so that it shows exactly what
// was drawn. What names the picture in the error; Cell, when not 0, the width of one glyph of a strip whose first glyph
// is numbered First.
std::unique_ptr<gdi::Bitmap> Glyphs_FourBit(vcl::TBitmap& picture, const std::string& what, int cell = 0,
                                            int first = 0) {
    auto fourBit = picture.Handle()->Converted(4);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (fourBit->GetPixel(x, y) != picture.Handle()->GetPixel(x, y))
                throw rtl::Exception(cell ? rtl::Format("%s %d: the pixel %d, %d is no standard colour", what,
                                                        x / cell + first, x % cell, y)
                                          : rtl::Format("%s: the pixel %d, %d is no standard colour", what, x, y));
    return fourBit;
}

} // namespace

std::vector<TPictureFile> ButtonGlyphFiles() {
    std::vector<TPictureFile> files;
    for (const Glyphs_TButtonGlyph& g : Glyphs_ButtonGlyphs) {
        auto glyph = Glyphs_Draw(g.Width, g.Height, g.Draw);
        // The button takes its transparent colour from the bottom-left pixel.
        if (glyph->Handle()->GetPixel(0, g.Height - 1) != gdi::ColorToRGB(Glyphs_Clear))
            throw rtl::Exception(rtl::Format("%s: the bottom-left pixel is not transparent", g.File));
        files.push_back({g.File, Glyphs_FourBit(*glyph, g.File)->WriteBmp()});
    }
    return files;
}

std::vector<std::string> GlyphMeanings() {
    std::vector<std::string> meanings;
    for (const Glyphs_TGlyph& g : Glyphs_All) meanings.emplace_back(g.Meaning);
    return meanings;
}

std::unique_ptr<gdi::Bitmap> DrawGlyphStrip() {
    const int count = static_cast<int>(std::size(Glyphs_All));
    vcl::TBitmap strip(count * GlyphSize, GlyphSize, vcl::pf24bit);
    strip.Canvas()->Brush()->SetColor(Glyphs_Clear);
    strip.Canvas()->FillRect(TRect{0, 0, strip.Width(), strip.Height()});
    for (int i = 0; i < count; ++i)
        strip.Canvas()->Draw(i * GlyphSize, 0, Glyphs_Draw(GlyphSize, GlyphSize, Glyphs_All[i].Draw).get());
    return Glyphs_FourBit(strip, "Glyph", GlyphSize);
}

std::unique_ptr<gdi::Bitmap> DrawGlyphKindStrip() {
    const int count = static_cast<int>(std::size(Glyphs_Kinds));
    vcl::TBitmap strip(count * GlyphKindWidth, GlyphKindHeight, vcl::pf24bit);
    strip.Canvas()->Brush()->SetColor(Glyphs_Clear);
    strip.Canvas()->FillRect(TRect{0, 0, strip.Width(), strip.Height()});
    for (int i = 0; i < count; ++i) {
        auto glyph = Glyphs_Draw(GlyphKindWidth, GlyphKindHeight, Glyphs_Kinds[i]);
        if (glyph->Handle()->GetPixel(0, GlyphKindHeight - 1) != gdi::ColorToRGB(Glyphs_Clear))
            throw rtl::Exception(rtl::Format("Glyph kind %d: the bottom-left pixel is not transparent", i + 1));
        strip.Canvas()->Draw(i * GlyphKindWidth, 0, glyph.get());
    }
    return Glyphs_FourBit(strip, "Glyph kind", GlyphKindWidth, 1);
}

} // namespace pictures
