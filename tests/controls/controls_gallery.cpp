// The library's drawing routines as pictures for a person to look at: frame styles, button faces in every style and
// state, bevels, gradients, caption effects on the real font and the test font, glyph layouts and markup. Writes
// one PNG per sheet into the folder given (default "."), each pixel shown as a 2 x 2 square.
//   build/tests/controls/controls_gallery /tmp/gallery
#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDFillObject.h"
#include "controls/LMDHTMLText.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Graphics.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace gdi;
using vcl::TBitmap;
using vcl::TCanvas;

namespace {

// Each pixel as a square of Scale pixels, for looking at closely.
void WritePng(const Bitmap& bmp, const std::string& path, int scale = 2) {
    // The enlarged copy is filled by dividing each target coordinate by the scale: at scale 2 the
    // columns 4 and 5 both read source column 2. No colours are blended, so single pixels can be
    // counted in the picture.
    Bitmap big(bmp.Width() * scale, bmp.Height() * scale, 24);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, bmp.GetPixel(x / scale, y / scale));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is printed. Binary mode keeps the PNG bytes from being translated as text.
    std::ofstream(path, std::ios::binary) << gdi::testing::EncodePng(big);
    std::printf("%s\n", path.c_str());
}

// ---- sheets ---------------------------------------------------------------------------------------------------------

struct Sheet {
    TBitmap bmp;
    // Each sheet starts as a 24-bit bitmap filled with the button face colour, with an 8 point
    // font that the labels use until a sheet sets another.
    Sheet(int w, int h) : bmp(w, h, vcl::pf24bit) {
        bmp.Canvas()->Brush()->SetColor(clBtnFace);
        bmp.Canvas()->FillRect({0, 0, w, h});
        bmp.Canvas()->Font()->SetName("MS Sans Serif");
        bmp.Canvas()->Font()->SetSize(8);
    }
    TCanvas* c() { return bmp.Canvas(); }
    // Leaves the canvas with a clear brush and a black font. A caller that fills or draws in
    // colour afterwards has to set its brush and font colours again, as the loops below do for
    // each sample.
    void Label(int x, int y, const std::string& text) {
        c()->Brush()->SetStyle(vcl::bsClear);
        c()->Font()->SetColor(clBlack);
        c()->TextOut(x, y, text);
    }
    void Save(const std::string& path) { WritePng(*bmp.Handle(), path); }
};

// The samples stand in cells of 110 x 60 pixels, each with its label above the frame. The names
// must keep the order of the enumeration, because the index is cast to the style and nothing else
// ties a label to its picture.
void Frames(const std::string& dir) {
    Sheet s(560, 300);
    const char* names[] = {"lsNone",         "lsSingle",       "lsLowered",       "lsRaised",       "lsRaisedspb",
                           "lsLoweredspb",   "lsRaisedExt",    "lsLoweredExt",    "lsFrameInset",   "lsFrameOffset",
                           "lsWindowBorder", "lsSingleRaised", "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered"};
    for (int i = 0; i < 15; ++i) {
        // Five to a row: i = 7 is column 2 of row 1, so x = 230 and y = 70.
        int x = 10 + (i % 5) * 110, y = 10 + (i / 5) * 60;
        TRect r{x, y + 14, x + 90, y + 50};
        s.c()->Brush()->SetColor(clWindow);
        s.c()->FillRect(r);
        LMDDrawStdFrame(s.c(), r, static_cast<TLMDBorderStyle>(i), 0);
        s.Label(x, y, names[i]);
    }
    const char* bevels[] = {"bvLowered", "bvRaised", "bvFrameLowered", "bvFrameRaised", "bvNormal"};
    for (int i = 0; i < 5; ++i) {
        int x = 10 + i * 110, y = 190;
        TRect r{x, y + 14, x + 90, y + 50};
        // The cast starts at 1, so the style with the value 0 is left out and bevels[0] labels the
        // value 1.
        LMDDrawFrame3D(s.c(), r, static_cast<TLMDBevelStyle>(i + 1), clBtnHighlight, clBtnShadow, 2);
        s.Label(x, y, std::string(bevels[i]) + " 2");
    }
    TRect shadow{10, 260, 100, 295};
    LMDDrawFrameShadow(s.c(), shadow, clBlack, clGray, clBtnFace, 4, 1, false, 0);
    for (int i = 0; i < 4; ++i) {
        // The size grows from 3 to 6 along the row; the row below repeats the sizes with the first
        // flag alternating and the second one off.
        LMDDrawTriangle(s.c(), 130 + i * 40, 265, 3 + i, clBlack, true, true);
        LMDDrawTriangle(s.c(), 130 + i * 40, 285, 3 + i, clBlack, i % 2 == 0, false);
    }
    s.Save(dir + "/frames.png");
}

// Wide 3-D frames large enough to count their pixels, on red paper so that any pixel the frame leaves out shows.
void WideFrames(const std::string& dir) {
    const TLMDBevelStyle styles[] = {bvLowered, bvRaised, bvNormal};
    const int widths[] = {2, 3, 4, 6};
    Sheet s(10 + 4 * 40, 10 + 3 * 36);
    s.c()->Brush()->SetColor(clRed);
    s.c()->FillRect({0, 0, 10 + 4 * 40, 10 + 3 * 36});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            // Frames of 30 x 26 at steps of 40 x 36 leave 10 pixels of red between neighbours.
            // Rows are styles, columns are widths.
            TRect r = Bounds(10 + j * 40, 10 + i * 36, 30, 26);
            LMDDrawFrame3D(s.c(), r, styles[i], clBtnHighlight, clBtnShadow, widths[j]);
        }
    // Written directly and not through Save, which would use scale 2; at 6 the sheet of 170 x 118
    // becomes 1020 x 708.
    WritePng(*s.bmp.Handle(), dir + "/frames3d.png", 6);
}

// One row for each button style and one column for each state, both cast from the loop index, so
// the two name tables must follow the order of their enumerations. The last two columns are no
// states of their own: they show the up state once hot and once with the active flag.
void Faces(const std::string& dir) {
    const char* styles[] = {"Win31",    "Win40",       "Delphi",  "DelphiFlat", "Flat",   "FlatUnColored", "Navigator",
                            "Explorer", "ExplorerCol", "Integr.", "Combo",      "Office", "OfficeTransp",  "Win40Ext"};
    const char* states[] = {"Up",     "DisUp",   "Over",    "OptSet", "Down",  "Drag",
                            "DropDn", "DisDown", "Default", "hot",    "active"};
    Sheet s(90 + 11 * 84, 20 + 14 * 32);
    for (int j = 0; j < 11; ++j) s.Label(90 + j * 84, 4, states[j]);
    for (int i = 0; i < 14; ++i) {
        s.Label(4, 26 + i * 32, styles[i]);
        for (int j = 0; j < 11; ++j) {
            TRect r = Bounds(90 + j * 84, 20 + i * 32, 76, 25);
            // Only columns 0 to 8 are valid as casts here; 9 and 10 fall back to bsUp and differ
            // through hot and flags.
            TLMDButtonState state = j < 9 ? static_cast<TLMDButtonState>(j) : bsUp;
            // The mouse-over state is drawn hot as well, so that state and flag agree.
            bool hot = j == 9 || state == bsMouseOver;
            unsigned flags = j == 10 ? unsigned{LMD_FACE_ACTIVE} : 0u;
            // The caption is centred in this rectangle after the face routine has had it, so any
            // change the routine makes to it moves the text too.
            TRect content = r;
            LMDDrawBtnFaceExt(nullptr, s.c(), hot, content, static_cast<TLMDUserButtonStyle>(i), state, flags,
                              clBtnFace);
            // With a clear brush the text does not paint a background box over the face.
            s.c()->Brush()->SetStyle(vcl::bsClear);
            s.c()->Font()->SetColor(clBlack);
            LMDDrawText(s.c(), "OK", nullptr, content, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    s.Save(dir + "/faces.png");
}

void Bevels(const std::string& dir) {
    Sheet s(600, 200);
    // Pairs a label with the function that sets up its bevel. It is a plain function pointer, so
    // the lambdas in the table cannot capture anything.
    struct B {
        const char* name;
        void (*setup)(TLMDBevel&);
    };
    const B bevels[] = {
        {"custom raised/lowered ring 2",
         [](TLMDBevel& b) {
             b.SetBevelStyleOuter(bvRaised);
             b.SetBevelStyleInner(bvLowered);
             b.SetBorderWidth(2);
             b.SetColor(0, clTeal);
         }},
        {"custom frame raised 2",
         [](TLMDBevel& b) {
             b.SetBevelStyleOuter(bvFrameRaised);
             b.SetBevelWidthOuter(2);
         }},
        {"shadow 1/4",
         [](TLMDBevel& b) {
             b.SetBevelStyleInner(bvShadow);
             b.SetBevelWidthOuter(4);
             b.SetColor(1, clBlack);
             b.SetColor(2, clGray);
         }},
        {"standard lsWindowBorder",
         [](TLMDBevel& b) {
             b.SetMode(bmStandard);
             b.SetStyle(lsWindowBorder);
         }},
        {"edge etched bottom+left",
         [](TLMDBevel& b) {
             b.SetMode(bmEdge);
             b.SetBorderSides({fsBottom, fsLeft});
         }},
        {"windows, inner ring 3",
         [](TLMDBevel& b) {
             b.SetMode(bmWindows);
             b.SetBorderSpace(3);
             b.SetColor(0, clYellow);
         }},
    };
    // Three to a row: i = 4 is column 1 of row 1, so x = 205 and y = 105.
    for (int i = 0; i < 6; ++i) {
        int x = 10 + (i % 3) * 195, y = 10 + (i / 3) * 95;
        // A new bevel for each sample, so no setting of one carries over to the next.
        TLMDBevel bevel;
        bevels[i].setup(bevel);
        s.c()->Brush()->SetColor(clRed);
        // PaintBevel returns the rectangle left inside the bevel. Filling it with the window
        // colour makes that result visible: too large a rectangle would cover the bevel's inner
        // edge, too small a one would leave a gap.
        TRect inside = bevel.PaintBevel(s.c(), {x, y + 14, x + 180, y + 85}, false);
        s.c()->Brush()->SetColor(clWindow);
        s.c()->FillRect(inside);
        s.Label(x, y, bevels[i].name);
    }
    s.Save(dir + "/bevels.png");
}

// The upper two rows show the ten gradient styles in 16 steps, cast from the index. The third row,
// at y = 10 + 2 * 110 = 230, compares a strip through four colours, drawn off-screen, with a
// two-colour strip drawn by clipping, both in 236 steps.
void Gradients(const std::string& dir) {
    Sheet s(5 * 130 + 10, 3 * 110 + 10);
    for (int i = 0; i < 10; ++i) {
        int x = 10 + (i % 5) * 130, y = 10 + (i / 5) * 110;
        LMDGradientPaint(s.c(), {x, y, x + 120, y + 100}, clBlue, clYellow, 16, static_cast<TLMDGradientStyle>(i),
                         LMD_BMP_CLIP, 0);
    }
    const TColor colors[] = {clRed, clLime, clBlue, clWhite};
    LMDSuperGradientPaint(s.c(), {10, 230, 320, 330}, colors, 236, gstHorizontal, LMD_BMP_OFFSCREEN, 0);
    LMDGradientPaint(s.c(), {330, 230, 650, 330}, clBlack, clWhite, 236, gstHorizontal, LMD_BMP_CLIP, 0);
    s.Save(dir + "/gradients.png");
}

// Draws each caption style twice, enabled on the left and with dt3DDisabled on the right, then a
// row of rotated captions. The font and file name are parameters so that the same sheet can be
// made for the real font and the test font; the file names must differ or the second sheet
// replaces the first.
void Effects(const std::string& dir, const char* font, int size, const std::string& file) {
    const char* names[] = {"tdNone",         "tdSunken",       "tdRaised",       "tdSunkenShadow",
                           "tdRaisedShadow", "tdPColorSunken", "tdPColorRaised", "tdShadow",
                           "tdOutline",      "tdExtrude",      "tdExtrudeEnh"};
    // Eleven rows of 40 pixels for the styles, and 220 more below them for the rotated captions.
    Sheet s(620, 11 * 40 + 220);
    s.c()->Font()->SetName(font);
    s.c()->Font()->SetSize(size);
    for (int i = 0; i < 11; ++i) {
        TLMD3DCaption e;
        e.SetStyle(static_cast<TLMDThreeDStyle>(i));
        // The styles from index 8 on, outline and the two extrusions, get a depth of 3, the others
        // 2.
        e.SetDepth(1, i >= 8 ? 3 : 2);
        s.c()->Font()->SetColor(clNavy);
        s.c()->Brush()->SetColor(clYellow);
        LMDDrawTextExt(s.c(), names[i], &e, {10, 10 + i * 40, 300, 50 + i * 40}, DT_LEFT | DT_SINGLELINE, {dtEnabled},
                       nullptr);
        // Set again so that the second caption does not depend on the font colour the first
        // drawing left.
        s.c()->Font()->SetColor(clNavy);
        LMDDrawTextExt(s.c(), std::string(names[i]) + " off", &e, {310, 10 + i * 40, 610, 50 + i * 40},
                       DT_LEFT | DT_SINGLELINE, {dt3DDisabled}, nullptr);
    }
    for (int k = 0; k < 4; ++k) {
        TLMDFxCaption fx;
        fx.SetStyle(tdSunken);
        // Gives 45, 90, 135 and 180 degrees.
        fx.SetAngle(k * 45 + 45);
        // The text is measured from an empty rectangle first, and the result is then moved into
        // its cell: for k = 2 by 310 across and 460 down. The white fill behind the text shows the
        // measured size, so a caption that sticks out of it was measured too small.
        TRect r{};
        LMDDrawTextCalcExt(s.c(), "Rotated", &fx, r, s.c()->Font(), false, true, 0, DT_SINGLELINE);
        OffsetRect(r, 10 + k * 150, 11 * 40 + 20);
        s.c()->Brush()->SetColor(clWindow);
        s.c()->FillRect(r);
        s.c()->Font()->SetColor(clBlack);
        LMDDrawTextExt(s.c(), "Rotated", &fx, r, DT_SINGLELINE, {dtEnabled}, nullptr);
        // Puts the font back upright, so that the next round measures and draws from an unrotated
        // font.
        s.c()->Font()->SetOrientation(0);
    }
    s.Save(dir + "/" + file);
}

// Shows the eight arrangements of text and glyph on button faces, then a block of markup and an
// elliptic gradient below them. The glyph is a red disc on olive, so its edges and position stand
// out from the face.
void Layouts(const std::string& dir) {
    Sheet s(660, 300);
    TBitmap glyph(16, 16, vcl::pf24bit);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect({0, 0, 16, 16});
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->Ellipse(2, 2, 14, 14);
    const char* arranges[] = {"taLeft", "taLeftTop", "taRight",  "taRightTop",
                              "taTop",  "taTopLeft", "taBottom", "taBottomLeft"};
    for (int i = 0; i < 8; ++i) {
        int x = 10 + (i % 4) * 160, y = 10 + (i / 4) * 80;
        TRect r{x, y, x + 150, y + 70};
        TRect face = r;
        // The text and glyph are laid out in the same rectangle the face was drawn in, so the face
        // has to come first.
        LMDDrawBtnFace(s.c(), false, face, ubsWin40, bsUp, 0, clBtnFace);
        TLMDButtonLayout layout;
        layout.SetAlignText2Glyph(static_cast<TLMDTextArrange>(i));
        // Every second sample has the arrow, starting with the first.
        layout.SetArrow(i % 2 == 0);
        s.c()->Font()->SetColor(clBlack);
        LMDDrawTextAndGlyph(s.c(), arranges[i], nullptr, face, &glyph, nullptr, &layout, false, true, true, {dtEnabled},
                            0);
    }
    TRect html{10, 180, 330, 290};
    s.c()->Brush()->SetColor(clWindow);
    s.c()->FillRect(html);
    // The string mixes styles, a colour and size change, entities, a marked background and a line
    // long enough to wrap, so that one block covers them together.
    LMDHTMLDrawText(s.c(),
                    "Plain <B>bold</B> <I>italic</I> <U>under</U> <S>struck</S><BR><FONT COLOR=FF0000 SIZE=2>big "
                    "red</FONT> &lt;tag&gt; caf&eacute; <FONT BACKGROUND=00FFFF>marked</FONT> and a long line that "
                    "wraps at blanks",
                    html, 0, false);
    TLMDFillObject fill;
    fill.SetFillStyle(sfGradient);
    fill.Gradient()->SetStyle(gstElliptic);
    fill.Gradient()->SetColor(clWhite);
    fill.Gradient()->SetEndColor(clTeal);
    fill.ClipFill(s.c(), {340, 180, 650, 290}, clBtnFace, 0);
    s.Save(dir + "/layouts.png");
}

} // namespace

// Without an argument the sheets go to the current folder. A folder that is given must exist
// already, as opening an output file does not create directories. Each sheet has its own canvas,
// so the order of the calls does not matter to the pictures.
int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    Frames(dir);
    WideFrames(dir);
    Faces(dir);
    Bevels(dir);
    Gradients(dir);
    Effects(dir, "Arial", 14, "effects.png");
    Effects(dir, kTestFontName, 8, "effects_testfont.png");
    Layouts(dir);
    return 0;
}
