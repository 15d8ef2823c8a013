// The program's one random generator. It is seeded once at start-up (from the clock and the system's entropy), so
// "random" tickets differ from run to run; tests seed it, or pass their own TRandom, for repeatable results.
#pragma once

#include <cstdint>
#include <random>

namespace rtl {

class TRandom {
public:
    explicit TRandom(uint64_t seed) : engine_(seed) {}
    // A whole number in [0, range); 0 when range <= 0.
    int Next(int range);
    // A whole number in [0, 2^31).
    int32_t NextInt31() { return static_cast<int32_t>(engine_() >> 33); }
    void Seed(uint64_t seed) { engine_.seed(seed); }
    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

// The shared generator; SeedProgramRandom is called once by the start-up code (or by a test).
TRandom& ProgramRandom();
void SeedProgramRandom(uint64_t seed);
void RandomizeProgramRandom();
// Random(n) of the framework: ProgramRandom().Next(n).
inline int Random(int range) {
    return ProgramRandom().Next(range);
}

} // namespace rtl
