// The branch-free line reaches against the ray cuts of the move generator's tables.
#include <gtest/gtest.h>

#include <random>

#include "board/tables.h"
#include "eval/slider_reach.h"

namespace {

// Sparse, dense and half-full boards, with and without the slider's own square occupied.
TEST(SliderReach, AgreesWithTheRayCuts) {
    std::mt19937_64 random(20261217);
    for (int s = 0; s < 64; ++s) {
        for (int trial = 0; trial < 3000; ++trial) {
            Bitmask occupied = random();
            if (trial % 3 == 1) occupied &= random() & random();
            if (trial % 3 == 2) occupied |= random();
            if (trial % 2) occupied |= coord_mask[s];
            if (trial == 0) occupied = 0;
            if (trial == 1) occupied = ~Bitmask{0};
            EXPECT_EQ(File_reach(s, occupied),
                      Ray_reach<Up>(s, occupied) | Ray_reach<Down>(s, occupied))
                << s << " " << occupied;
            EXPECT_EQ(Rank_reach(s, occupied),
                      Ray_reach<Left>(s, occupied) | Ray_reach<Right>(s, occupied))
                << s << " " << occupied;
            EXPECT_EQ(Diagonal_reach(s, occupied),
                      Ray_reach<Up_right>(s, occupied) | Ray_reach<Up_left>(s, occupied) |
                          Ray_reach<Down_left>(s, occupied) | Ray_reach<Down_right>(s, occupied))
                << s << " " << occupied;
        }
    }
}

}  // namespace
