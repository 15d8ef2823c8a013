// Blending one picture over another with a constant opacity, or with the source's own per-pixel alpha (32-bit
// sources whose colours are premultiplied by their alpha, as the platform's AlphaBlend expects).
#pragma once

#include "platform/gdi/Dc.h"

namespace gdi {

inline constexpr uint8_t AC_SRC_OVER = 0x00;
inline constexpr uint8_t AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION {
    uint8_t BlendOp = AC_SRC_OVER;
    uint8_t BlendFlags = 0;
    uint8_t SourceConstantAlpha = 255;
    uint8_t AlphaFormat = 0; // AC_SRC_ALPHA: the source's fourth byte is each pixel's alpha
};

// Destination = source * SCA + destination * (1 - source alpha * SCA), per colour channel, stretched from the source
// rectangle to the destination rectangle. False for negative sizes, a source rectangle outside its surface, an
// operation other than AC_SRC_OVER, or per-pixel alpha from a source that has no alpha byte.
bool AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc, int heightSrc,
                BLENDFUNCTION blend);

} // namespace gdi
