// The interchange format as another program may leave it on the clipboard: counts and lengths are not to be trusted.
#include "GridImportFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_grid::GridImportFixture fixture;
    fixture.Paste(ImportClassOf<TDBGridEhImportAsVCLDBIF>(), data, size);
    return 0;
}
