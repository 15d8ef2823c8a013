// Pixel operations on 24-bit bitmaps (rows of blue, green, red bytes): grey, the two flips, invert, brightness, alpha
// blend, and a window region made of the pixels of one colour. Each takes a source bitmap and rectangle and writes to
// a destination bitmap at a point; source and destination may be the same bitmap (with the point at the rectangle's
// corner the work is done in place). Every multiplication is moved into a table built once per call, so that a byte
// costs a lookup and an addition.
//
// The names are the library's own, spelling included: LMDBMPFlipHorizonzal reverses the order of the rows, and
// LMDBMPFlipVertical mirrors each row from left to right.
//
// The alpha blend raises ELMDWrongPixelFormat for a bitmap that is not 24-bit; the other routines change nothing in
// a bitmap that is not 24-bit. Parts of the rectangle that lie outside the source, or would land outside the
// destination, are left out: no routine touches memory outside a bitmap.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

#include <string>

class ELMDWrongPixelFormat : public rtl::Exception {
    using rtl::Exception::Exception;
};

// Each pixel becomes the grey Round(R * 0.3) + Round(G * 0.59) + Round(B * 0.11) in all three bytes.
void LMDBMPGrayScale(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TPoint& P);
// The rows in reverse order: destination row P.Y + i takes source row R.Bottom - 1 - i.
void LMDBMPFlipHorizonzal(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TPoint& P);
// Each row mirrored: destination pixel P.X + k takes source pixel R.Right - 1 - k.
void LMDBMPFlipVertical(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TPoint& P);
// Every byte b becomes 255 - b.
void LMDBMPInvert(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TPoint& P);
// Every byte plus Amount (-255..255), limited to 0..255.
void LMDBMPBrightness(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TPoint& P, int Amount);
// As LMDBMPBrightness, except that pixels of the excepted colour (all three bytes equal) are copied unchanged.
void LMDBmpBrightnessEC(vcl::TBitmap* Source, const gdi::TRect& R, vcl::TBitmap* Dest, const gdi::TPoint& P, int Amount,
                        gdi::TColor Except);
// For every pixel of R in Source1 and every byte: target = s2 + Round((s1 - s2) * Strength), s2 being the pixel of
// Source2 at P2 plus the offset, the target the pixel of Target at PT plus the offset. Strength 1 gives Source1, 0
// gives Source2. The pixel formats are checked first, in the order Source 1, Source 2, Target:
// ELMDWrongPixelFormat "Wrong PixelFormat in <role> bitmap!".
void LMDBMPAlphaBlend(vcl::TBitmap* Source1, vcl::TBitmap* Source2, const gdi::TRect& R, const gdi::TPoint& P2,
                      vcl::TBitmap* Target, float Strength, const gdi::TPoint& PT);
// A region (the caller deletes it) made of the runs of the bitmap's pixels that have the colour, each run of a row
// a rectangle one pixel high; nullptr when no pixel has it. The bitmap shape of a window cuts this region away.
gdi::HRGN LMDBmpCreateRgn(vcl::TBitmap* Bitmap, gdi::TColor Color);
