#include "io/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Time spent waiting counts: a clock of processor time would hardly move here.
TEST(Clock_ms, CountsElapsedTime) {
    const std::int64_t start = Clock_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const std::int64_t elapsed = Clock_ms() - start;
    EXPECT_GE(elapsed, 60);
    EXPECT_LT(elapsed, 60000);
}

}  // namespace
