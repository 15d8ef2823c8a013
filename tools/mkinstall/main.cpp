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
        auto made = LayOutInstallation(argv[1], argv[2]);
        if (!made.empty())
            std::printf("mkinstall: created %zu tables, folders and files in %s\n", made.size(), argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkinstall: %s\n", e.what());
        return 1;
    }
}
