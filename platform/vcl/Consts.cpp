// The framework's resource-string table (see Consts.h).
#include "platform/vcl/Consts.h"

#include "platform/rtl/Resources.h"

#include <array>

namespace vcl {

namespace {

// Pairs the string numbers from Consts.h with their texts and hands the table to the runtime
// library's registry, so that the texts can be loaded by number.
const std::array<rtl::TResourceString, 5> Consts_Strings{{
    {SUnknown, "(Unknown)"},
    {SNoTimers, "Not enough timers available"},
    {SInvalidBitmap, "Bitmap image is not valid"},
    {SListIndexError, "List index out of bounds (%d)"},
    {SDeleteRecordQuestion, "Delete record?"},
}};

} // namespace

bool RegisterFrameworkResourceStrings() {
    return rtl::RegisterResourceStrings(Consts_Strings);
}

} // namespace vcl
