// Container streams on arbitrary bytes. The first byte chooses the list (image, bitmap, wave or string list) and the
// form (plain or indexed); the rest is the stream. A damaged or hostile stream must end in the library's error (never
// a crash, a read outside a strip or an allocation for a count the stream cannot hold). What was read must draw
// inside its pictures, be written again and read back to the same items. The bytes after the first are also read as
// the offset table of a container file and every item it names is read alone.
#include "controls/LMDBitmapList.h"
#include "controls/LMDImageList.h"
#include "controls/LMDStreamUtils.h"
#include "controls/LMDStringList.h"
#include "controls/LMDWaveList.h"
#include "platform/rtl/Classes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<TLMDCustomContainer> ContainersFuzz_ListOfType(int type) {
    switch (type) {
    case 0: return std::make_unique<TLMDImageList>(nullptr);
    case 1: return std::make_unique<TLMDBitmapList>(nullptr);
    case 2: return std::make_unique<TLMDWaveList>(nullptr);
    default: return std::make_unique<TLMDStringList>(nullptr);
    }
}

void ContainersFuzz_DrawEverything(TLMDCustomContainer& list) {
    auto* images = dynamic_cast<TLMDCustomImageList*>(&list);
    if (!images) return;
    vcl::TBitmap canvas(8, 8, vcl::pf24bit);
    for (int l = 0; l < images->Count(); ++l) {
        const int count = images->ItemCount(l);
        for (int i = 0; i < std::min(count, 4); ++i) {
            images->Draw(canvas.Canvas(), 1, 1, l, i);
            images->DrawExt(canvas.Canvas(), {0, 0, 8, 8}, 0x0050, l, i);
            images->TransparentColor(l, i);
        }
    }
}

void ContainersFuzz_ReadTable(const uint8_t* data, size_t size, int type) {
    rtl::TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int64_t>(size));
    try {
        stream.SetPosition(0);
        const int32_t count = stReadInteger(stream);
        if (count < 0 || count > 16 || 4 * count > stream.Size() - 4) return;
        TLMDOffsetList offsets;
        for (int i = 0; i < count; ++i) offsets.push_back(stReadInteger(stream));
        // Each item read alone into an item of the list's class.
        std::unique_ptr<TLMDCustomContainer> holder = ContainersFuzz_ListOfType(type);
        TLMDListItem* item = holder->GetItem(holder->Add());
        for (int i = 0; i < count; ++i) {
            try {
                LMDListGetItemFromStream(stream, &offsets, i, item);
            } catch (const rtl::Exception&) {
            }
        }
    } catch (const rtl::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int type = data[0] & 3;
    const bool indexed = (data[0] & 4) != 0;
    rtl::TMemoryStream input;
    input.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    input.SetPosition(0);
    auto list = ContainersFuzz_ListOfType(type);
    bool read = true;
    try {
        list->ReadData(input, indexed);
    } catch (const rtl::Exception&) {
        read = false;
    }
    try {
        ContainersFuzz_DrawEverything(*list);
    } catch (const rtl::Exception&) {
        // A list index or image index the items do not have: the list error, as for any caller.
    }
    if (read) {
        rtl::TMemoryStream again;
        list->WriteData(again, indexed);
        again.SetPosition(0);
        auto back = ContainersFuzz_ListOfType(type);
        back->ReadData(again, indexed);
        if (back->Count() != list->Count()) std::abort();
        for (int i = 0; i < list->Count(); ++i)
            if (back->GetItem(i)->Description() != list->GetItem(i)->Description() ||
                back->GetItem(i)->GetEmpty() != list->GetItem(i)->GetEmpty())
                std::abort();
    }
    ContainersFuzz_ReadTable(data + 1, size - 1, type);
    return 0;
}
