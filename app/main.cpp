// The program's entry point: decides the application folder, seeds the random generator once and runs the
// start-up sequence.
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"

#include <cstdio>

int main(int argc, char** argv) {
    try {
        rtl::InitApplicationDir(argc, argv);
        rtl::RandomizeProgramRandom();
        std::printf("Morvenna\nApplication folder: %s\n", rtl::ApplicationDir().c_str());
        return 0;
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message.c_str());
        return 1;
    }
}
