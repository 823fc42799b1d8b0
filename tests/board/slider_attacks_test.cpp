#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "board/slider_attacks.h"

namespace {

// Walks the board square by square from s, stopping on the first occupied square: the
// reference the lookup must agree with.
Bitmask Walked(int s, Bitmask occupied, std::initializer_list<std::pair<int, int>> steps) {
    Bitmask set = 0;
    for (const auto& [df, dr] : steps) {
        for (int f = s % 8 + df, r = s / 8 + dr; f >= 0 && f < 8 && r >= 0 && r < 8;
             f += df, r += dr) {
            set |= Bitmask{1} << (r * 8 + f);
            if (occupied >> (r * 8 + f) & 1) break;
        }
    }
    return set;
}

Bitmask Rook_walk(int s, Bitmask occupied) {
    return Walked(s, occupied, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}});
}
Bitmask Bishop_walk(int s, Bitmask occupied) {
    return Walked(s, occupied, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}});
}

TEST(SliderAttacks, EmptyAndFullBoards) {
    for (int s = 0; s < 64; ++s) {
        for (Bitmask occupied : {Bitmask{0}, ~Bitmask{0}, ~(Bitmask{1} << s)}) {
            EXPECT_EQ(Rook_attacks(s, occupied), Rook_walk(s, occupied)) << s;
            EXPECT_EQ(Bishop_attacks(s, occupied), Bishop_walk(s, occupied)) << s;
            EXPECT_EQ(Queen_attacks(s, occupied), Rook_walk(s, occupied) | Bishop_walk(s, occupied))
                << s;
        }
    }
}

// Sparse, middling and dense occupancies on every square; the piece's own square and the
// edge squares may be occupied or not, which must not matter beyond the walk.
void Expect_the_walk_on_random_occupancies() {
    std::mt19937_64 random(20261217);
    for (int s = 0; s < 64; ++s) {
        for (int i = 0; i < 3000; ++i) {
            Bitmask occupied = random();
            if (i % 3 == 0) occupied &= random();
            if (i % 3 == 1) occupied &= random() & random();
            ASSERT_EQ(Rook_attacks(s, occupied), Rook_walk(s, occupied)) << s << " " << occupied;
            ASSERT_EQ(Bishop_attacks(s, occupied), Bishop_walk(s, occupied))
                << s << " " << occupied;
        }
    }
}

TEST(SliderAttacks, AgreeWithTheWalkOnRandomOccupancies) {
    Expect_the_walk_on_random_occupancies();
}

#if defined(TOVEK_PEXT_AT_RUN_TIME)
// Both lookup methods, whichever this processor got at start-up: the multiplication everywhere,
// pext where the processor has the instruction at all, fast or not.
TEST(SliderAttacks, BothMethodsAgreeWithTheWalk) {
    const bool chosen = slider_detail::use_pext;
    slider_detail::Slider_tables_fill(false);
    Expect_the_walk_on_random_occupancies();
    if (__builtin_cpu_supports("bmi2")) {
        slider_detail::Slider_tables_fill(true);
        Expect_the_walk_on_random_occupancies();
    }
    slider_detail::Slider_tables_fill(chosen);
    EXPECT_EQ(slider_detail::use_pext, chosen);
}
#endif

TEST(SliderAttacks, NamedPositions) {
    // Rook on d4 with pieces on d6, b4, d2 and h4: blockers are included, squares behind them not.
    const Bitmask occupied =
        Bitmask{1} << 43 | Bitmask{1} << 25 | Bitmask{1} << 11 | Bitmask{1} << 31;
    const Bitmask rook = Bitmask{1} << 35 | Bitmask{1} << 43 | Bitmask{1} << 26 | Bitmask{1} << 25 |
                         Bitmask{1} << 19 | Bitmask{1} << 11 | Bitmask{1} << 28 | Bitmask{1} << 29 |
                         Bitmask{1} << 30 | Bitmask{1} << 31;
    EXPECT_EQ(Rook_attacks(27, occupied), rook);
    // Bishop on a1 with a piece on c3: b2 and c3.
    EXPECT_EQ(Bishop_attacks(0, Bitmask{1} << 18), Bitmask{1} << 9 | Bitmask{1} << 18);
}

}  // namespace
