// An image-list item's data block on arbitrary bytes: a damaged or hostile block ends in the item's error ("Invalid
// image size", the stream's read error or the bitmap's) and leaves the item whole. An item that was read draws every
// image in every style inside its strips, survives deleting, inserting and moving images, and is written and read
// back to the same strips.
#include "controls/LMDImageList.h"
#include "platform/rtl/Classes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool ImageListFuzz_SameStrip(vcl::TBitmap* a, vcl::TBitmap* b, int width) {
    if (a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < width; ++x)
            if (a->Handle()->GetPixel(x, y) != b->Handle()->GetPixel(x, y)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rtl::TMemoryStream input;
    input.WriteBuffer(data, static_cast<int64_t>(size));
    input.SetPosition(0);
    TLMDImageListItem item(2, 2);
    item.Add(nullptr, nullptr);
    try {
        item.ReadData(input);
    } catch (const rtl::Exception&) {
        // Refused: the item keeps what it had.
        if (item.Count() != 1 || item.Width() != 2 || item.Height() != 2) std::abort();
        return 0;
    }
    if (item.UsedWidth() != item.Count() * item.Width() || item.GetImageBitmap()->Width() < item.UsedWidth() ||
        item.GetImageBitmap()->Height() != item.Height())
        std::abort();
    if (item.Masked() && item.GetImageMaskBitmap()->Width() < item.UsedWidth()) std::abort();

    // Written and read back: the same images.
    rtl::TMemoryStream again;
    item.WriteData(again);
    again.SetPosition(0);
    TLMDImageListItem back(nullptr);
    back.ReadData(again);
    if (back.Count() != item.Count() || back.Width() != item.Width() || back.Masked() != item.Masked()) std::abort();
    if (item.PixelFormat() == spfDefault && item.Count() > 0 &&
        !ImageListFuzz_SameStrip(item.GetImageBitmap(), back.GetImageBitmap(), item.UsedWidth()))
        std::abort();

    // Drawing and editing stay inside the strips.
    vcl::TBitmap canvas(16, 16, vcl::pf24bit);
    const vcl::TDrawingStyle styles[] = {vcl::dsFocus, vcl::dsSelected, vcl::dsNormal, vcl::dsTransparent};
    for (int i = 0; i < item.Count() && i < 4; ++i) {
        item.SetDrawingStyle(styles[i % 4]);
        item.SetImageType(i % 2 ? vcl::itMask : vcl::itImage);
        item.SetBlendColor(gdi::clBlue);
        item.SetBkColor(i % 3 ? gdi::clNone : gdi::clYellow);
        item.Draw(canvas.Canvas(), -1, -1, i);
        item.DrawExt(canvas.Canvas(), {0, 0, 16, 16}, 0x0040, i);
        item.GetColorAtPoint({3, 3}, i);
    }
    // Editing: a strip at its limit refuses more images, which is the item's own error.
    try {
        if (item.Count() > 1) {
            item.Move(0, item.Count() - 1);
            item.Delete(0);
        }
        if (item.Count() > 0) {
            vcl::TBitmap image;
            item.GetBitmap(0, &image);
            item.Insert(0, &image, nullptr);
        }
    } catch (const gdi::EInvalidGraphicOperation&) {
    }
    if (item.UsedWidth() != item.Count() * item.Width() || item.GetImageBitmap()->Width() < item.UsedWidth())
        std::abort();
    return 0;
}
