// Bitmap resources by number (see Resources.h).
#include "platform/gdi/Resources.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"

#include <map>

namespace gdi {

namespace {

// The check-box sheet drawn with the classic frame controls on the button face.
std::unique_ptr<Bitmap> Resources_CheckBoxSheet() {
    const int s = kCheckGlyphSize;
    auto sheet = std::make_unique<Bitmap>(4 * s, 3 * s, 24);
    sheet->Fill(GetSysColor(COLOR_BTNFACE));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, sheet.get());
    const UINT kinds[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
    const UINT states[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            TRect r = Bounds(col * s, row * s, s, s);
            // The row picks the kind and the column the state. Row 1, column 3 is a pushed and
            // checked radio button at (39, 13).
            DrawFrameControl(dc, &r, DFC_BUTTON, kinds[row] | states[col]);
        }
    // The sheet leaves the context before the context is deleted, as it lives on with the caller.
    SelectObject(dc, old);
    DeleteDC(dc);
    return sheet;
}

std::map<int, TBitmapFactory>& Resources_Factories() {
    // Built on first use, so registering works even during static initialisation.
    static std::map<int, TBitmapFactory> factories{{OBM_CHECKBOXES, Resources_CheckBoxSheet}};
    return factories;
}

} // namespace

void RegisterBitmapResource(int id, TBitmapFactory factory) {
    // emplace keeps the earlier factory when the number is taken, which includes the check-box
    // sheet's own.
    if (!Resources_Factories().emplace(id, std::move(factory)).second)
        throw rtl::EInvalidOperation(rtl::Format("Bitmap resource %d registered twice", id));
}

HBITMAP LoadBitmap(int id) {
    auto it = Resources_Factories().find(id);
    if (it == Resources_Factories().end()) return nullptr;
    // Each call runs the factory again, so callers do not share a bitmap.
    return it->second().release();
}

} // namespace gdi
