// The splash, about, contact-box and ticket-window pictures: the program's name, lottery balls and a ticket on a deep
// blue ground. Our canvas
// draws without smoothing, so each picture is drawn four times larger and reduced by averaging, which gives soft
// edges to the balls and their shading. Only integer arithmetic decides a pixel, so the pictures come out the same
// on every machine with the same fonts.
#include "tools/pictures/ProgramPictures.h"

#include "platform/gdi/Font.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace pictures {

namespace {

using gdi::TColor;
using vcl::TCanvas;

constexpr int Artwork_Scale = 4;

// A colour between a and b: part/whole of the way from a.
TColor Artwork_Mix(TColor a, TColor b, int part, int whole) {
    auto channel = [&](int shift) {
        int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<TColor>((x * (whole - part) + y * part + whole / 2) / whole) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

const TColor Artwork_GroundTop = gdi::RGB(24, 40, 100);
const TColor Artwork_GroundBottom = gdi::RGB(6, 10, 34);
const TColor Artwork_Gold = gdi::RGB(236, 194, 84);

// The ball colours by tens, as many draws show them: 1-9 yellow, 10-19 blue, 20-29 red, 30-39 green, 40-49 purple.
TColor Artwork_BallColor(int number) {
    static const TColor colors[] = {gdi::RGB(240, 196, 24), gdi::RGB(36, 96, 210), gdi::RGB(214, 44, 44),
                                    gdi::RGB(40, 156, 64), gdi::RGB(136, 64, 180)};
    return colors[std::min(number / 10, 4)];
}

// A picture drawn Scale times larger, with smoothed text. Ball, Glow and Frame take the final picture's
// coordinates; Text takes the large picture's, for a finer placement.
class Artwork_Artboard {
public:
    Artwork_Artboard(int width, int height)
        : width_(width), height_(height), big_(width * Artwork_Scale, height * Artwork_Scale, vcl::pf24bit),
          smoothing_(gdi::GetFontSmoothing()) {
        gdi::SetFontSmoothing(true);
    }
    ~Artwork_Artboard() { gdi::SetFontSmoothing(smoothing_); }
    Artwork_Artboard(const Artwork_Artboard&) = delete;
    Artwork_Artboard& operator=(const Artwork_Artboard&) = delete;

    TCanvas& Canvas() { return *big_.Canvas(); }

    // The ground: a vertical blend from Artwork_GroundTop to Artwork_GroundBottom.
    void Ground() {
        int rows = height_ * Artwork_Scale;
        for (int y = 0; y < rows; ++y) Fill(0, y, width_ * Artwork_Scale, y + 1, GroundColor(y));
    }
    TColor GroundColor(int bigY) const {
        return Artwork_Mix(Artwork_GroundTop, Artwork_GroundBottom, bigY, height_ * Artwork_Scale - 1);
    }

    // A soft light on the ground in an ellipse of radii rx, ry around (cx, cy): the ground blends into `middle` as
    // the square of the way to the middle, so the light has no edge. Set pixel by pixel, over the ground.
    void Glow(int cx, int cy, int rx, int ry, TColor middle) {
        const int64_t X = cx * Artwork_Scale, Y = cy * Artwork_Scale, RX = rx * Artwork_Scale, RY = ry * Artwork_Scale,
                      one = 1 << 12;
        for (int64_t y = std::max<int64_t>(Y - RY, 0); y < std::min<int64_t>(Y + RY, height_ * Artwork_Scale); ++y)
            for (int64_t x = std::max<int64_t>(X - RX, 0); x < std::min<int64_t>(X + RX, width_ * Artwork_Scale); ++x) {
                // q: the squared elliptic distance from the middle, in units of one.
                int64_t q = ((x - X) * (x - X) * one) / (RX * RX) + ((y - Y) * (y - Y) * one) / (RY * RY);
                if (q >= one) continue;
                int64_t w = (one - q) * (one - q) / one;
                big_.Handle()->SetPixel(static_cast<int>(x), static_cast<int>(y),
                                        gdi::ColorToRGB(Artwork_Mix(GroundColor(static_cast<int>(y)), middle,
                                                                    static_cast<int>(w), static_cast<int>(one))));
            }
    }

    // A thin frame inset by `inset` pixels.
    void Frame(int inset, TColor color) {
        int l = inset * Artwork_Scale, t = inset * Artwork_Scale, r = (width_ - inset) * Artwork_Scale,
            b = (height_ - inset) * Artwork_Scale;
        Fill(l, t, r, t + Artwork_Scale, color);
        Fill(l, b - Artwork_Scale, r, b, color);
        Fill(l, t, l + Artwork_Scale, b, color);
        Fill(r - Artwork_Scale, t, r, b, color);
    }

    // A ball of radius r around (cx, cy) with its number on a white disc and a soft shadow below.
    void Ball(int cx, int cy, int r, int number) {
        int X = cx * Artwork_Scale, Y = cy * Artwork_Scale, R = r * Artwork_Scale;
        // The shadow on the ground: a flat ellipse a little darker than the ground there.
        int shadowY = Y + R - R / 20;
        Ellipse(X - R * 4 / 5, shadowY - R / 7, X + R * 4 / 5, shadowY + R / 7,
                Artwork_Mix(GroundColor(shadowY), 0, 3, 5));
        // The body: rings shrinking towards the light up left, from the dark rim through the ball's colour to a
        // pale spot.
        TColor body = Artwork_BallColor(number);
        TColor rim = Artwork_Mix(body, 0, 11, 20);
        TColor light = Artwork_Mix(body, gdi::RGB(255, 255, 255), 4, 5);
        int lx = X - R * 9 / 20, ly = Y - R / 2;
        int steps = R;
        for (int i = 0; i < steps; ++i) {
            int rr = R - R * i / steps;
            int x = X + (lx - X) * i / steps, y = Y + (ly - Y) * i / steps;
            TColor c = i < steps * 3 / 5 ? Artwork_Mix(rim, body, i, steps * 3 / 5)
                                         : Artwork_Mix(body, light, i - steps * 3 / 5, steps - steps * 3 / 5);
            Ellipse(x - rr, y - rr, x + rr, y + rr, c);
        }
        // The number's disc, and the number.
        int D = R * 47 / 100;
        Ellipse(X - D, Y - D, X + D, Y + D, gdi::RGB(200, 200, 200));
        Ellipse(X - D + Artwork_Scale / 2, Y - D + Artwork_Scale / 2, X + D - Artwork_Scale / 2,
                Y + D - Artwork_Scale / 2, gdi::RGB(252, 252, 248));
        Text(rtl::IntToStr(number), "Arial", D * 23 / 20, true, gdi::RGB(16, 16, 16), X, Y);
    }

    // A filled rectangle and a filled circle, in the final picture's coordinates.
    void Rect(int l, int t, int r, int b, TColor color) {
        Fill(l * Artwork_Scale, t * Artwork_Scale, r * Artwork_Scale, b * Artwork_Scale, color);
    }
    void Disc(int cx, int cy, int r, TColor color) {
        Ellipse((cx - r) * Artwork_Scale, (cy - r) * Artwork_Scale, (cx + r) * Artwork_Scale, (cy + r) * Artwork_Scale,
                color);
    }

    // Text centred on (x, y) in big coordinates: the middle of its capital height sits on y.
    void Text(const std::string& text, const char* font, int bigHeight, bool bold, TColor color, int x, int y) {
        TCanvas& c = Canvas();
        c.Font()->SetName(font);
        c.Font()->SetHeight(-bigHeight);
        c.Font()->SetStyle(bold ? vcl::TFontStyles{vcl::fsBold} : vcl::TFontStyles{});
        c.Font()->SetColor(color);
        c.Brush()->SetStyle(vcl::bsClear);
        gdi::TSize size = c.TextExtent(text);
        gdi::TEXTMETRIC tm;
        gdi::GetTextMetrics(c.Handle(), &tm);
        // Capitals and figures are about 0.72 of the character height high.
        c.TextOut(x - size.cx / 2, y - tm.tmAscent + bigHeight * 36 / 100, text);
    }

    // The picture at its size: each pixel the average of its Scale x Scale block.
    std::unique_ptr<gdi::Bitmap> Reduce() {
        auto out = std::make_unique<gdi::Bitmap>(width_, height_, 24);
        const gdi::Bitmap& big = *big_.Handle();
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < Artwork_Scale; ++dy) {
                    const uint8_t* p =
                        big.ScanLine(y * Artwork_Scale + dy) + static_cast<size_t>(x) * Artwork_Scale * 3;
                    for (int dx = 0; dx < Artwork_Scale * 3; ++dx) sum[dx % 3] += p[dx];
                }
                uint8_t* q = out->ScanLine(y) + static_cast<size_t>(x) * 3;
                for (int k = 0; k < 3; ++k)
                    q[k] = static_cast<uint8_t>((sum[k] + Artwork_Scale * Artwork_Scale / 2) /
                                                (Artwork_Scale * Artwork_Scale));
            }
        return out;
    }

private:
    void Fill(int l, int t, int r, int b, TColor color) {
        Canvas().Brush()->SetStyle(vcl::bsSolid);
        Canvas().Brush()->SetColor(color);
        Canvas().FillRect(gdi::TRect{l, t, r, b});
    }
    void Ellipse(int l, int t, int r, int b, TColor color) {
        TCanvas& c = Canvas();
        c.Pen()->SetStyle(vcl::psClear);
        c.Brush()->SetStyle(vcl::bsSolid);
        c.Brush()->SetColor(color);
        c.Ellipse(l, t, r, b);
    }

    int width_, height_;
    vcl::TBitmap big_;
    bool smoothing_;
};

} // namespace

std::unique_ptr<gdi::Bitmap> DrawSplash() {
    Artwork_Artboard art(SplashWidth, SplashHeight);
    art.Ground();
    // The name, with a dark shadow, and what the program is for.
    const int middle = SplashWidth / 2 * Artwork_Scale;
    art.Text("Morvenna", "Times New Roman", 46 * Artwork_Scale, true, gdi::RGB(4, 6, 20), middle + 2 * Artwork_Scale,
             68 * Artwork_Scale);
    art.Text("Morvenna", "Times New Roman", 46 * Artwork_Scale, true, Artwork_Gold, middle, 66 * Artwork_Scale);
    art.Text("draws \xC2\xB7 statistics \xC2\xB7 tickets", "Arial", 13 * Artwork_Scale, false, gdi::RGB(196, 204, 226),
             middle, 106 * Artwork_Scale);
    // Six balls as they leave the drum, on a gentle curve in a pool of light.
    art.Glow(SplashWidth / 2, 196, 140, 60, gdi::RGB(46, 74, 156));
    const int numbers[] = {23, 8, 41, 15, 36, 27};
    for (int i = 0; i < 6; ++i) {
        int x = SplashWidth / 2 + (2 * i - 5) * 23;
        int d = (2 * i - 5) * (2 * i - 5); // 1, 9 or 25
        art.Ball(x, 184 + d / 2, 21, numbers[i]);
    }
    art.Frame(6, Artwork_Mix(Artwork_Gold, Artwork_GroundTop, 1, 2));
    return art.Reduce();
}

std::unique_ptr<gdi::Bitmap> DrawAbout() {
    Artwork_Artboard art(AboutWidth, AboutHeight);
    art.Ground();
    art.Glow(AboutWidth / 2, 56, 62, 50, gdi::RGB(46, 74, 156));
    art.Ball(64, 30, 19, 7);
    art.Ball(44, 64, 19, 19);
    art.Ball(84, 64, 19, 33);
    art.Text("Morvenna", "Times New Roman", 20 * Artwork_Scale, true, Artwork_Gold, AboutWidth / 2 * Artwork_Scale,
             108 * Artwork_Scale);
    return art.Reduce();
}

// A banner across the contact box's top: the name and what the box is for at the left, three balls at the right, all
// well inside the frame, since a window frame of the desktop may leave the box a few pixels narrower.
std::unique_ptr<gdi::Bitmap> DrawContact() {
    Artwork_Artboard art(ContactWidth, ContactHeight);
    art.Ground();
    art.Glow(244, 66, 92, 54, gdi::RGB(46, 74, 156));
    const int name = 92 * Artwork_Scale;
    art.Text("Morvenna", "Times New Roman", 34 * Artwork_Scale, true, gdi::RGB(4, 6, 20), name + 2 * Artwork_Scale,
             54 * Artwork_Scale);
    art.Text("Morvenna", "Times New Roman", 34 * Artwork_Scale, true, Artwork_Gold, name, 52 * Artwork_Scale);
    art.Text("questions \xC2\xB7 ideas \xC2\xB7 faults", "Arial", 12 * Artwork_Scale, false, gdi::RGB(196, 204, 226),
             name, 84 * Artwork_Scale);
    art.Ball(204, 70, 20, 5);
    art.Ball(246, 58, 20, 16);
    art.Ball(288, 70, 20, 38);
    art.Frame(4, Artwork_Mix(Artwork_Gold, Artwork_GroundTop, 1, 2));
    return art.Reduce();
}

// The ticket window's picture: a play slip with six numbers marked, and two balls rolling past it.
std::unique_ptr<gdi::Bitmap> DrawTicket() {
    Artwork_Artboard art(TicketWidth, TicketHeight);
    art.Ground();
    art.Glow(TicketWidth / 2, 96, 118, 84, gdi::RGB(46, 74, 156));
    // The slip: a cream card with a red head and seven rows of seven number boxes.
    const TColor card = gdi::RGB(250, 244, 222), line = gdi::RGB(214, 120, 110);
    art.Rect(27, 17, 151, 165, Artwork_Mix(Artwork_GroundBottom, 0, 1, 2)); // its shadow
    art.Rect(24, 14, 148, 162, card);
    art.Rect(24, 14, 148, 34, gdi::RGB(196, 48, 48));
    art.Text("LOTTO", "Arial", 14 * Artwork_Scale, true, card, 86 * Artwork_Scale, 24 * Artwork_Scale);
    const int marked[] = {3, 12, 19, 28, 40, 45};
    for (int n = 1; n <= 49; ++n) {
        const int col = (n - 1) % 7, row = (n - 1) / 7;
        const int l = 31 + col * 16, t = 41 + row * 17;
        art.Rect(l, t, l + 13, t + 14, line);
        art.Rect(l + 1, t + 1, l + 12, t + 13, card);
        if (std::find(std::begin(marked), std::end(marked), n) != std::end(marked)) {
            art.Rect(l + 3, t + 3, l + 10, t + 11, gdi::RGB(30, 30, 120));
        } else {
            art.Text(rtl::IntToStr(n), "Arial", 7 * Artwork_Scale, false, line, (l * 2 + 13) * Artwork_Scale / 2,
                     (t * 2 + 14) * Artwork_Scale / 2);
        }
    }
    art.Ball(182, 118, 24, 12);
    art.Ball(210, 150, 18, 45);
    return art.Reduce();
}

} // namespace pictures
