// The real clock: the system's monotonic clock in milliseconds.
#include "platform/wm/Clock.h"

#include <chrono>

namespace wm {

int64_t SteadyClock::Now() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace wm
