// The interchange format as another program may leave it on the clipboard: counts and lengths are not to be trusted.
#include "GridImportFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fixture's files, removed at the end of the run.
    static const fuzz_support::FuzzTempFolder folder;
    // Lives as long as the process: the grid must not outlive the window layer's class information at exit.
    static auto* fixture = new fuzz_grid::GridImportFixture(folder.Path());
    fixture->Paste(ImportClassOf<TDBGridEhImportAsVCLDBIF>(), data, size);
    return 0;
}
