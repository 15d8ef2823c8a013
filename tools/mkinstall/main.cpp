// mkinstall DATA_DIR INSTALL_DIR: lays the installation out from the text data, creating only what is missing, and
// says what it created. The build runs it before the tests, which copy the installation it made.
#include "platform/rtl/SysUtils.h"
#include "tools/mkinstall/InstallData.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkinstall DATA_DIR INSTALL_DIR\n");
        return 2;
    }
    try {
        for (const auto& made : LayOutInstallation(argv[1], argv[2]))
            std::printf("mkinstall: created %s\n", made.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkinstall: %s\n", e.what());
        return 1;
    }
}
