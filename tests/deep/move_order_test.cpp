#include "deep/move_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// The histories are kept in half-width entries: no run of bonuses and maluses, each at most
// History_max, may carry an entry past History_max, where it would wrap around.
TEST(DeepMoveOrder, AHistoryEntryStaysWithinItsBoundWhateverItIsGiven) {
    struct Run {
        const char* name;
        int bonus_a;
        int bonus_b;
    };
    const Run runs[] = {
        {"the largest cut-off bonus again and again", 1600, 1600},
        {"the largest malus again and again", -1600, -1600},
        {"the bound itself, both ways in turn", deep::History_max, -deep::History_max},
        {"the bound itself, again and again", deep::History_max, deep::History_max},
        {"the negative bound, again and again", -deep::History_max, -deep::History_max},
        {"just under the bound, both ways in turn", deep::History_max - 1, 1 - deep::History_max},
    };
    for (const Run& run : runs) {
        std::int16_t entry = 0;
        for (int k = 0; k < 2000; ++k) {
            deep::History_update(entry, k % 2 ? run.bonus_b : run.bonus_a);
            ASSERT_LE(entry, deep::History_max) << run.name << ", update " << k;
            ASSERT_GE(entry, -deep::History_max) << run.name << ", update " << k;
        }
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any_bonus(-deep::History_max, deep::History_max);
    std::int16_t entry = 0;
    for (int k = 0; k < 100000; ++k) {
        deep::History_update(entry, any_bonus(random));
        ASSERT_LE(entry, deep::History_max) << "random update " << k;
        ASSERT_GE(entry, -deep::History_max) << "random update " << k;
    }
}

// A bonus moves an entry towards it, less the nearer the entry stands to the bound.
TEST(DeepMoveOrder, ABonusMovesAnEntryLessTheNearerItIsToTheBound) {
    std::int16_t low = 0;
    std::int16_t high = 12000;
    deep::History_update(low, 1000);
    deep::History_update(high, 1000);
    EXPECT_EQ(low, 1000);
    EXPECT_GT(high, 12000);
    EXPECT_LT(high - 12000, 1000);
    std::int16_t falling = 12000;
    deep::History_update(falling, -1000);
    EXPECT_LT(falling, 12000 - 1000);  // a malus on a high entry bites harder
}

}  // namespace
