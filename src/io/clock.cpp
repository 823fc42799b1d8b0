/*
 * Counts milliseconds from an unspecified start, so only differences between readings mean
 * anything.
 */
#include "io/clock.h"

#include <chrono>

std::int64_t Clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
