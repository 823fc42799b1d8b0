/*
 * Checks the board's attack and ray tables, bit scans and blocker helpers against answers worked
 * out a slower way. Stepped rebuilds each expected set with file and rank counted separately,
 * while Squares spells out small sets by hand, so that a mistake in the walk would show as well.
 * Squares are numbered rank * 8 + file, with a1 as 0, e4 as 28 and h8 as 63. No test fills a table
 * first, so the tables must be ready before a test body runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "board/tables.h"

namespace {

// Each number must lie in 0 to 63, since a shift by 64 or more is undefined; a repeated square
// counts once and an empty list gives 0.
Bitmask Squares(std::initializer_list<int> squares) {
    Bitmask set = 0;
    for (int s : squares)
        set |= Bitmask{1} << s;
    return set;
}

// The set reached from s by the given single steps, counted by file and rank on the board.
Bitmask Stepped(int s, std::initializer_list<std::pair<int, int>> steps, bool repeat) {
    Bitmask set = 0;
    for (const auto& [df, dr] : steps) {
        // Keeping file and rank apart is what stops wrapping: from h1 (7) a step right gives f = 8
        // and ends the walk, where the bare index 8 would be a2.
        int f = s % 8 + df, r = s / 8 + dr;
        while (f >= 0 && f < 8 && r >= 0 && r < 8) {
            set |= Bitmask{1} << (r * 8 + f);
            // King, knight and pawn sets stop after one step; rays go on to the edge. With repeat
            // set, a step of {0, 0} would never end.
            if (!repeat) break;
            f += df;
            r += dr;
        }
    }
    return set;
}

TEST(Tables, CoordMaskHoldsTheSquareAlone) {
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ(coord_mask[s], Bitmask{1} << s) << s;
}

TEST(Tables, StepTablesFollowTheirRules) {
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(king_attack[s],
                  Stepped(s, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
                          false))
            << s;
        EXPECT_EQ(
            knight_attack[s],
            Stepped(s, {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}},
                    false))
            << s;
        // The pawn tables are expected to be empty on the first and last ranks, although Stepped
        // would still find squares there, such as b2 for a white pawn on a1.
        const bool edge_rank = s / 8 == 0 || s / 8 == 7;
        EXPECT_EQ(white_pawn_attack[s], edge_rank ? 0 : Stepped(s, {{-1, 1}, {1, 1}}, false)) << s;
        EXPECT_EQ(black_pawn_attack[s], edge_rank ? 0 : Stepped(s, {{-1, -1}, {1, -1}}, false))
            << s;
    }
    EXPECT_EQ(king_attack[sq::a1], Squares({sq::b1, sq::a2, sq::b2}));
    // On the first rank the three downward steps fall off, leaving d1, f1, d2, e2 and f2.
    EXPECT_EQ(std::popcount(king_attack[sq::e1]), 5);
    EXPECT_EQ(std::popcount(king_attack[sq::e4]), 8);
    EXPECT_EQ(knight_attack[sq::a1], Squares({sq::c2, sq::b3}));
    EXPECT_EQ(std::popcount(knight_attack[sq::d4]), 8);
    EXPECT_EQ(white_pawn_attack[sq::b2], Squares({sq::a3, sq::c3}));
    EXPECT_EQ(black_pawn_attack[sq::b2], Squares({sq::a1, sq::c1}));
    EXPECT_EQ(white_pawn_attack[sq::a2], Squares({sq::b3}));
    EXPECT_EQ(black_pawn_attack[sq::h7], Squares({sq::g6}));
}

TEST(Tables, RaysRunToTheEdgeWithoutTheirOwnSquare) {
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(ray_up[s], Stepped(s, {{0, 1}}, true)) << s;
        EXPECT_EQ(ray_down[s], Stepped(s, {{0, -1}}, true)) << s;
        EXPECT_EQ(ray_right[s], Stepped(s, {{1, 0}}, true)) << s;
        EXPECT_EQ(ray_left[s], Stepped(s, {{-1, 0}}, true)) << s;
        EXPECT_EQ(ray_up_right[s], Stepped(s, {{1, 1}}, true)) << s;
        EXPECT_EQ(ray_up_left[s], Stepped(s, {{-1, 1}}, true)) << s;
        EXPECT_EQ(ray_down_right[s], Stepped(s, {{1, -1}}, true)) << s;
        EXPECT_EQ(ray_down_left[s], Stepped(s, {{-1, -1}}, true)) << s;
    }
    EXPECT_EQ(ray_up[sq::a1], Squares({sq::a2, sq::a3, sq::a4, sq::a5, sq::a6, sq::a7, sq::a8}));
    EXPECT_EQ(ray_right[sq::a1], Squares({sq::b1, sq::c1, sq::d1, sq::e1, sq::f1, sq::g1, sq::h1}));
    EXPECT_EQ(ray_up_right[sq::a1],
              Squares({sq::b2, sq::c3, sq::d4, sq::e5, sq::f6, sq::g7, sq::h8}));
    EXPECT_EQ(ray_left[sq::a1], 0u);
    for (int s = sq::a1; s <= sq::h1; ++s)
        EXPECT_EQ(ray_down[s], 0u);
}

TEST(Tables, NothingWrapsAcrossTheBoardEdge) {
    // The constant sets the lowest bit of every byte, one per rank; shifting by 7 moves each to
    // the h-file.
    const Bitmask a_file = 0x0101010101010101ull, h_file = a_file << 7;
    // A single step changes the file by two at most, so from the a-file it can't properly reach g
    // or h. A knight on a4 (24) moved by a bare +6 would land on g4 (30), which is correct from
    // other files but here means a step of -2 files wrapped.
    const Bitmask far_from_a = h_file | h_file >> 1, far_from_h = a_file | a_file << 1;
    const Square_table* steps[] = {&king_attack, &knight_attack, &white_pawn_attack,
                                   &black_pawn_attack};
    for (int rank = 0; rank < 8; ++rank) {
        const int a = rank * 8, h = rank * 8 + 7;
        for (const Square_table* table : steps) {
            EXPECT_EQ((*table)[a] & far_from_a, 0u) << rank;
            EXPECT_EQ((*table)[h] & far_from_h, 0u) << rank;
        }
        EXPECT_EQ(ray_left[a] | ray_up_left[a] | ray_down_left[a], 0u) << rank;
        EXPECT_EQ(ray_right[h] | ray_up_right[h] | ray_down_right[h], 0u) << rank;
        EXPECT_EQ(ray_up[h] & ~h_file, 0u) << rank;
        EXPECT_EQ(ray_down[a] & ~a_file, 0u) << rank;
    }
}

TEST(Tables, BitScansNameTheLowestAndHighestSquare) {
    EXPECT_EQ(Bit_scan_forward(Squares({sq::a1, sq::h8})), 0);
    EXPECT_EQ(Bit_scan_reverse(Squares({sq::a1, sq::h8})), 63);
    EXPECT_EQ(Bit_scan_forward(Squares({sq::e4})), 28);
    EXPECT_EQ(Bit_scan_reverse(Squares({sq::e4})), 28);
    EXPECT_EQ(Bit_scan_forward(Squares({sq::e5})), 36);
    EXPECT_EQ(Bit_scan_reverse(Squares({sq::e5})), 36);
    // Both halves of the word, and sets that straddle them.
    std::mt19937_64 random(7);
    for (int n = 0; n < 2000; ++n) {
        Bitmask set = random();
        // A third of the sets lie in the low 32 bits, a third in the high 32, and the rest may use
        // both.
        if (n % 3 == 0) set &= 0xffffffffull;
        if (n % 3 == 1) set &= ~0xffffffffull;
        // With no bit set, the loops below would run past the word and shift by an invalid amount.
        if (!set) continue;
        int low = 0, high = 63;
        while (!((set >> low) & 1))
            ++low;
        while (!((set >> high) & 1))
            --high;
        ASSERT_EQ(Bit_scan_forward(set), low) << set;
        ASSERT_EQ(Bit_scan_reverse(set), high) << set;
    }
}

TEST(Tables, NearestBlockerAndReachAlongRays) {
    // A rook on a1 with pieces on a4 and d1.
    const Bitmask rook_board = Squares({sq::a1, sq::a4, sq::d1});
    // The helper gets the ray already masked with the pieces. Going up, the nearest piece has the
    // lowest number: a4 is 24.
    EXPECT_EQ(Nearest_blocker<Up>(ray_up[sq::a1] & rook_board), sq::a4);
    EXPECT_EQ(Nearest_blocker<Right>(ray_right[sq::a1] & rook_board), sq::d1);
    // Ray_reach includes the blocker, so the pieces are masked off to leave only the empty squares
    // before it.
    EXPECT_EQ(Ray_reach<Up>(sq::a1, rook_board) & ~rook_board, Squares({sq::a2, sq::a3}));
    EXPECT_EQ(Ray_reach<Right>(sq::a1, rook_board) & ~rook_board, Squares({sq::b1, sq::c1}));
    EXPECT_EQ(Ray_reach<Up>(sq::a1, rook_board), Squares({sq::a2, sq::a3, sq::a4}));
    // A bishop on h1 with a piece on e4.
    const Bitmask bishop_board = Squares({sq::h1, sq::e4});
    EXPECT_EQ(Nearest_blocker<Up_left>(ray_up_left[sq::h1] & bishop_board), sq::e4);
    // Taking the ray beyond the blocker out of the full ray leaves the reach: d5 to a8 are in both
    // and cancel, while e4 stays because a ray omits its own square.
    EXPECT_EQ(ray_up_left[sq::h1] ^ ray_up_left[sq::e4], Squares({sq::g2, sq::f3, sq::e4}));
    EXPECT_EQ(Ray_reach<Up_left>(sq::h1, bishop_board), Squares({sq::g2, sq::f3, sq::e4}));
    // A queen on d4: downwards the nearest of d2 and d1 is d2.
    EXPECT_EQ(ray_down[sq::d4], Squares({sq::d3, sq::d2, sq::d1}));
    // Going down or left the order turns round and the nearest piece has the highest number: d2 is
    // 11, d1 is 3.
    EXPECT_EQ(Nearest_blocker<Down>(Squares({sq::d2, sq::d1})), sq::d2);
    EXPECT_EQ(Nearest_blocker<Down_left>(Squares({sq::b2, sq::a1})), sq::b2);
    EXPECT_EQ(Nearest_blocker<Left>(Squares({sq::a4, sq::b4})), sq::b4);
    EXPECT_EQ(Nearest_blocker<Down_right>(Squares({sq::f2, sq::g1})), sq::f2);
    // No blocker: the whole ray.
    EXPECT_EQ(Ray_reach<Down>(sq::d4, 0), ray_down[sq::d4]);
}

}  // namespace
