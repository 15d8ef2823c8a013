// Text pasted into a grid: tab-separated lines from any program (or none), placed from the current cell on.
#include "GridImportFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_grid::GridImportFixture fixture;
    fixture.Paste(ImportClassOf<TDBGridEhImportAsText>(), data, size);
    return 0;
}
