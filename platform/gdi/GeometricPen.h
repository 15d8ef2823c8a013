// Geometric pens (ExtCreatePen): a wide pen whose line ends are flat, square or round and whose corners are
// mitred, bevelled or round. CreatePen's wide pens have round ends; a flat end stops at the end point, so lines of
// a wide flat pen laid end to end (grid lines) neither overlap nor leave gaps.
#pragma once

#include "platform/gdi/Dc.h"

namespace gdi {

// Plain constants rather than an enumeration, so that they combine with the line styles of Dc.h.
inline constexpr DWORD PS_COSMETIC = 0x00000000, PS_GEOMETRIC = 0x00010000, PS_TYPE_MASK = 0x000F0000,
                       PS_ENDCAP_ROUND = 0x00000000, PS_ENDCAP_SQUARE = 0x00000100, PS_ENDCAP_FLAT = 0x00000200,
                       PS_ENDCAP_MASK = 0x00000F00, PS_JOIN_ROUND = 0x00000000, PS_JOIN_BEVEL = 0x00001000,
                       PS_JOIN_MITER = 0x00002000, PS_JOIN_MASK = 0x0000F000;

// Style: a line style (PS_SOLID ... PS_NULL) with PS_GEOMETRIC or PS_COSMETIC and, for geometric pens, an end cap
// and a join. A cosmetic pen is one pixel wide (any other width fails); a geometric pen takes the brush's colour
// (BS_SOLID only). User-defined dash lengths are not supported (StyleCount must be 0).
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);

} // namespace gdi
