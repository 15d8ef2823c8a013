// Bitmap resources by number, embedded in the program: the system's own bitmaps (the check-box sheet) and the
// bitmaps a library or the program registers (their factories draw or decode them on demand). Strings by number
// live in platform/rtl/Resources.h.
#pragma once

#include "platform/gdi/Bitmap.h"

#include <functional>
#include <memory>

namespace gdi {

// "Resource %d not found": a bitmap number nothing registered.
class EResNotFound : public rtl::Exception {
    using rtl::Exception::Exception;
};

// The system's check-box sheet: 4 columns by 3 rows of 13 x 13 glyphs (52 x 39 pixels). Rows: check box, radio
// button, three-state check box; columns: clear, checked, pushed, pushed and checked.
inline constexpr int OBM_CHECKBOXES = 32759;
inline constexpr int kCheckGlyphSize = 13;

using TBitmapFactory = std::function<std::unique_ptr<Bitmap>()>;

// Registers the bitmap of a number. A number registered twice raises EInvalidOperation.
void RegisterBitmapResource(int id, TBitmapFactory factory);

// A new bitmap of that number, owned by the caller (free it with DeleteObject); nullptr for an unknown number, as
// the platform's LoadBitmap.
HBITMAP LoadBitmap(int id);

} // namespace gdi
