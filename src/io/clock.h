// A monotonic wall clock: the processor-time clock would not see time spent waiting.
#pragma once

#include <cstdint>

std::int64_t Clock_ms();
