// The deep search's soft budget as its iterations go: shorter while the best move stands,
// longer just after it changed or when the score falls.
#include <gtest/gtest.h>

#include "deep/time_plan.h"

namespace {

constexpr std::int64_t Soft = 1000;

TEST(DeepTimePlan, AStandingBestMoveGetsLessTimeEachIteration) {
    std::int64_t previous = deep::Soft_as_found(Soft, 0, 0);
    EXPECT_GT(previous, Soft) << "a best move that has just changed";
    for (int steady = 1; steady <= 5; ++steady) {
        const std::int64_t now = deep::Soft_as_found(Soft, steady, 0);
        EXPECT_LT(now, previous) << steady;
        previous = now;
    }
    EXPECT_LT(previous, Soft);
    EXPECT_GT(previous, Soft / 2) << "never so little that a late change goes unseen";
    // Past that it stays as it is.
    EXPECT_EQ(deep::Soft_as_found(Soft, 40, 0), previous);
}

TEST(DeepTimePlan, AFallingScoreGetsMoreTimeTheMoreItFalls) {
    for (int steady : {0, 3, 10}) {
        const std::int64_t plain = deep::Soft_as_found(Soft, steady, 0);
        EXPECT_EQ(deep::Soft_as_found(Soft, steady, -80), plain) << "a rising score";
        EXPECT_EQ(deep::Soft_as_found(Soft, steady, 10), plain) << "a drop within the noise";
        const std::int64_t some = deep::Soft_as_found(Soft, steady, 30);
        const std::int64_t much = deep::Soft_as_found(Soft, steady, 120);
        EXPECT_GT(some, plain) << steady;
        EXPECT_GT(much, some) << steady;
    }
}

}  // namespace
