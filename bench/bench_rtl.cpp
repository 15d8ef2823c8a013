// Runtime library speed: the conversions that run once per field of every imported or filtered ticket.
#include "platform/rtl/SysUtils.h"

#include <benchmark/benchmark.h>

static void BM_StrToInt(benchmark::State& state) {
    const char* texts[] = {"01", "49", " 7 ", "-12", "0000000042"};
    int sum = 0;
    for (auto _ : state)
        for (const char* t : texts) sum += rtl::StrToInt(t);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StrToInt);
