// Helpers that several windows share (see Generalunit.h).
#include "shell/Generalunit.h"

#include "platform/rtl/AppPaths.h"

std::string GetAppPath() {
    return rtl::ApplicationDir();
}
