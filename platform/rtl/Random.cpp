// The program's random generator (see Random.h).
#include "platform/rtl/Random.h"

#include <chrono>

namespace rtl {

int TRandom::Next(int range) {
    // The distribution needs a lower bound no greater than its upper one, and both are inclusive.
    if (range <= 0) return 0;
    return static_cast<int>(std::uniform_int_distribution<int>(0, range - 1)(engine_));
}

TRandom& ProgramRandom() {
    // Created on the first call with a fixed seed, so an unseeded run repeats the same sequence.
    static TRandom random(0x4d6f7276656e6e61ULL);
    return random;
}

void SeedProgramRandom(uint64_t seed) {
    ProgramRandom().Seed(seed);
}

void RandomizeProgramRandom() {
    std::random_device device;
    uint64_t seed = (uint64_t{device()} << 32) ^ device() ^
                    static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    SeedProgramRandom(seed);
}

} // namespace rtl
