// The deep search's soft budget as its iterations go: shorter while the best move stands,
// longer just after it changed, when the score falls, or when other moves took much of the search.
#include <gtest/gtest.h>

#include "deep/time_plan.h"

#include "deep/deep_search.h"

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

TEST(DeepTimePlan, ABestMoveThatTookMostOfTheNodesGetsLessTime) {
    struct Case {
        int effort;  // percent of the nodes under the best move
        std::int64_t soft;
    };
    const Case cases[] = {
        {100, Soft / 2},    {95, Soft / 2},     {70, Soft},        {60, Soft * 6 / 5},
        {45, Soft * 3 / 2}, {10, Soft * 3 / 2}, {0, Soft * 3 / 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deep::Soft_by_effort(Soft, c.effort), c.soft) << c.effort;
    for (int effort = 1; effort <= 100; ++effort)
        EXPECT_LE(deep::Soft_by_effort(Soft, effort), deep::Soft_by_effort(Soft, effort - 1))
            << effort;
}

// The clock's budget: a fourteenth of what is left after the overhead and a reserve, or its share
// of the moves to go, and the increment; the soft budget never past two fifths of the clock, the
// hard limit four times it and never past half the clock (most of it for the last move before the
// time control); a move time caps both.
TEST(DeepTimePlan, TheClocksBudgetIsItsShareAndKeepsWithinItsBounds) {
    struct Case {
        const char* name;
        std::int64_t clock, increment;
        int moves_to_go;
        std::int64_t move_time;
        std::int64_t soft, hard;
    };
    // The overhead, 10 ms, is kept back five times: once for the answer's way, four times as a
    // reserve.
    const Case cases[] = {
        {"ten seconds and a tenth", 10'050, 100, -1, -1, 10'000 / 14 + 100,
         4 * (10'000 / 14 + 100)},
        {"a second and a hundredth", 1'050, 10, -1, -1, 1'000 / 14 + 10, 4 * (1'000 / 14 + 10)},
        {"the increment more than the clock", 550, 1'000, -1, -1, 200, 250},
        {"twenty moves to go", 60'050, 0, 20, -1, 3'000, 12'000},
        {"more than forty to go counts as forty", 40'050, 0, 90, -1, 1'000, 4'000},
        {"the last move before the time control", 6'050, 0, 1, -1, 2'400, 5'400},
        {"a move time below the budget", 10'050, 100, -1, 300, 290, 290},
        {"a move time alone", -1, 0, -1, 300, -1, 290},
        {"a low clock spends the increment and keeps the reserve", 100, 20, -1, -1, 20, 25},
        {"a clock within the reserve answers at once", 50, 20, -1, -1, 1, 1},
        {"a clock already spent", 5, 0, -1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        deep::Deep_request request;
        request.own_clock = c.clock;
        request.own_increment = c.increment;
        request.moves_to_go = c.moves_to_go;
        request.move_time = c.move_time;
        request.overhead_ms = 10;
        const deep::Time_plan plan = deep::Time_plan_of(request);
        EXPECT_EQ(plan.soft_ms, c.soft) << c.name;
        EXPECT_EQ(plan.hard_ms, c.hard) << c.name;
    }
}

}  // namespace
