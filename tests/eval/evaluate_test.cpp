#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/non_pawn_material.h"
#include "eval/eval_tables.h"
#include "eval/mirror_fen.h"
#include "support/positions.h"

namespace {

struct Eval_case {
    const char* what;
    const char* fen;
    int expected;
};

// Every value below is worked out by hand, term by term. Many positions put black's queen and
// rook in a corner box (Qa8 Kb8 Rb7, or its mirror on the h-file): the queen then reaches 9
// squares, the rook 7, and neither comes near the white king.
const Eval_case Worked_cases[] = {
    {"start position", Start_fen, 0},
    // Black 1700 (Q+R): white plays the middle game. Kg1 with Rf1: +30, shelter full;
    // Rf1 reaches f2 only: +1; box -16.
    {"castled king, shelter full", "qk6/1r6/8/8/8/8/5PPP/5RK1 w - - 0 1", 30 + 1 - 16},
    // f2 empty: shelter -20 +30; Rf1 reaches f2..f8: +7; box -16.
    {"castled king, one hole", "qk6/1r6/8/8/8/8/6PP/5RK1 w - - 0 1", 10 + 7 - 16},
    // Black 1500 (Q+B): white's king and pawns play the ending. King on g1: 0. Rf1: +1.
    // Passers f2, g2: 50 each, h2: 10. Qa8: -9; Bb7 reaches c8, a8, a6, c6..g2: -8 and g2 is
    // next to the white king: -3.
    {"castled king in the ending", "qk6/1b6/8/8/8/8/5PPP/5RK1 w - - 0 1", 0 + 1 + 110 - 9 - 8 - 3},
    // Black exactly 1600 (R+R+N): ending, Ke3 earns 8 instead of -60 for its empty shelter.
    // Rg8: 1, Rh7: 7, Ng7: 3 + 4.
    {"1600 counts as the ending", "6rk/6nr/8/8/8/4K3/8/8 w - - 0 1", 8 - 1 - 7 - 7},
    // Kc1 with Rd1: d2 empty -20 +30; Rd1 reaches the d-file: +7; Qa8: -9; Rb7 reaches b8,
    // b6..b2: -6, and b2 is next to the white king: -3.
    {"castled queen side", "qk6/1r6/8/8/8/8/1PP5/2KR4 w - - 0 1", 10 + 7 - 9 - 6 - 3},
    // Middle-game pawns: e4 10, f4 -5, c4 7; Kg1 with an empty shelter -60; box -16.
    {"middle-game pawn squares", "qk6/1r6/8/8/2P1PP2/8/8/6K1 w - - 0 1", 12 - 60 - 16},
    {"passed pawn on e7", "7k/4P3/8/8/8/8/8/K7 w - - 0 1", 200 + 50},
    {"passed pawn on a7", "7k/P7/8/8/8/8/8/K7 w - - 0 1", 200 + 10},
    {"black passed pawn on e2", "7k/8/8/8/8/8/4p3/K7 w - - 0 1", -200 - 50},
    // e5: 20, free on e and f (+10), not on d; d7: free on d and c (-10), not on e.
    {"half-free pawns", "7k/3p4/8/4P3/8/8/8/K7 w - - 0 1", 20 + 10 - 10},
    // e5 blocked on its own file: no side tests, no bonus; e7 likewise.
    {"blocked pawns", "7k/4p3/8/4P3/8/8/8/K7 w - - 0 1", 20},
    // a2 10, a3 15, a4 20; the file costs 20 once.
    {"tripled pawns", "7k/8/8/8/P7/P7/P7/7K w - - 0 1", 45 - 20},
    // The knight counts g1 although its own king stands there.
    {"knight on f3", "7k/8/8/8/8/5N2/8/6K1 w - - 0 1", 7 + 8},
    // Kings on the edge or the far rank in the middle game: only the squares really in front
    // count, all of them occupied or none on the board.
    {"king on a1, shelter a2 b2", "6kq/6r1/8/8/8/8/PP6/K7 w - - 0 1", -16},
    {"king on h1, shelter g2 h2", "qk6/1r6/8/8/8/8/6PP/7K w - - 0 1", -16},
    {"white king on the far rank", "4K3/8/8/8/8/8/1r6/qk6 w - - 0 1", -16},
};

TEST(Evaluate, WorkedValues) {
    for (const Eval_case& c : Worked_cases) {
        const Bitboard b = Position_from_fen(c.fen);
        EXPECT_EQ(Evaluate(b), c.expected) << c.what << ": " << c.fen;
        // The same position with the colours exchanged scores the opposite.
        EXPECT_EQ(Evaluate(Position_from_fen(Mirror_fen(c.fen))), -c.expected)
            << c.what << " (mirrored)";
    }
}

struct Mobility_case {
    const char* what;
    const char* fen;
    int (*term)(const Bitboard&, int, int, int&);
    int square;
    int enemy_king;
    int reached;
    int counter_raised;
};

const Mobility_case Mobility_cases[] = {
    {"rook on an empty board", "8/8/8/8/3R4/8/8/8 w - - 0 1", Rook_mobility, sq::d4, sq::h8, 7, 0},
    {"rook in the corner", "8/8/8/8/8/8/8/7R w - - 0 1", Rook_mobility, sq::h1, sq::a8, 7, 0},
    // Its rank is not counted, so the king on h4 is not attacked.
    {"rook beside a king on its rank", "8/8/8/8/3R3k/8/8/8 w - - 0 1", Rook_mobility, sq::d4,
     sq::h4, 7, 0},
    {"rook reaching the king's file", "8/8/8/8/3R4/8/8/8 w - - 0 1", Rook_mobility, sq::d4, sq::e8,
     7, 1},
    // Blockers of either colour are reached, nothing beyond them.
    {"rook between blockers", "8/8/3p4/8/3R4/8/3P4/8 w - - 0 1", Rook_mobility, sq::d4, sq::h8, 4,
     0},
    {"bishop on d4", "8/8/8/8/3B4/8/8/8 w - - 0 1", Bishop_mobility, sq::d4, sq::h8, 13, 1},
    {"bishop between blockers", "8/8/5P2/8/3B4/8/1p6/8 w - - 0 1", Bishop_mobility, sq::d4, sq::h8,
     10, 0},
    {"queen on d4", "8/8/8/8/3Q4/8/8/8 w - - 0 1", Queen_mobility, sq::d4, sq::a8, 27, 1},
    // Several squares next to the king raise the counter once.
    {"queen beside the king", "8/8/8/8/3Q4/8/8/8 w - - 0 1", Queen_mobility, sq::d4, sq::e5, 27, 1},
    {"queen far from the king", "8/8/8/8/8/8/8/Q7 w - - 0 1", Queen_mobility, sq::a1, sq::c8, 21,
     0},
};

TEST(Evaluate, MobilityCounts) {
    for (const Mobility_case& c : Mobility_cases) {
        const Bitboard b = Position_from_fen(c.fen);
        int counter = 5;
        EXPECT_EQ(c.term(b, c.square, c.enemy_king, counter), c.reached) << c.what;
        EXPECT_EQ(counter, 5 + c.counter_raised) << c.what;
    }
}

TEST(Evaluate, TablesHoldThePublishedValues) {
    for (int s : {sq::a1, sq::e1, sq::h1, sq::a8, sq::d8, sq::h8, sq::a2, sq::h2, sq::a7, sq::h7})
        EXPECT_EQ(knight_coord_bonus[s], 0) << s;
    for (int s : {sq::a3, sq::h3, sq::a6, sq::h6})
        EXPECT_EQ(knight_coord_bonus[s], 1) << s;
    for (int s : {sq::a4, sq::h4, sq::a5, sq::h5})
        EXPECT_EQ(knight_coord_bonus[s], 2) << s;
    for (int s : {sq::d4, sq::e4, sq::d5, sq::e5}) {
        EXPECT_EQ(knight_coord_bonus[s], 8) << s;
        EXPECT_EQ(king_end_coord_bonus[s], 10) << s;
        EXPECT_EQ(pawn_coord_bonus[63 - s], 10) << s;
    }
    EXPECT_EQ(knight_coord_bonus[sq::f3], 7);
    EXPECT_EQ(pawn_coord_bonus[63 - sq::f4], -5);
    EXPECT_EQ(pawn_coord_bonus[63 - sq::c4], 7);
    EXPECT_EQ(pawn_coord_bonus[63 - sq::c5], 7);
    EXPECT_EQ(pawn_coord_bonus[sq::d4], 10);  // a black pawn on e5
    EXPECT_EQ(pawn_end_coord_bonus[63 - sq::a7], 200);
    EXPECT_EQ(pawn_end_coord_bonus[sq::a2], 200);
    for (int s = 0; s < 64; ++s) {
        const int file = s % 8, rank = s / 8;
        if (file == 0 || file == 7 || rank == 0 || rank == 7) {
            EXPECT_EQ(king_end_coord_bonus[s], 0) << s;
        }
        // White pawns by rank 2..7: 0, 5, 10, 20, 30, 200.
        const int white_rank_value[8] = {0, 0, 5, 10, 20, 30, 200, 0};
        EXPECT_EQ(pawn_end_coord_bonus[63 - s], white_rank_value[rank]) << s;
        EXPECT_EQ(pawn_end_coord_bonus[s], white_rank_value[7 - rank]) << s;
        // Both colours see the middle-game tables mirrored.
        EXPECT_EQ(knight_coord_bonus[s], knight_coord_bonus[s ^ 56]) << s;
        EXPECT_EQ(king_end_coord_bonus[s], king_end_coord_bonus[s ^ 56]) << s;
        EXPECT_EQ(pawn_coord_bonus[s], pawn_coord_bonus[s ^ 56]) << s;
    }
    const int values[7] = {0, 0, 400, 400, 600, 1100, 0};
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(non_pawn_value[code], values[code]) << code;
}

TEST(MaterialBalance, CountsPiecesAndKingOnce) {
    const struct {
        const char* fen;
        int expected;
    } cases[] = {
        {Start_fen, 0},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 1100},
        {"3rk3/8/8/8/8/8/8/3QK3 w - - 0 1", 500},
        {"4k3/pppp4/8/8/8/8/8/1NB1K3 w - - 0 1", 400},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", 90000},    // black has no king
        {"8/8/8/8/8/8/8/4K2K w - - 0 1", 90000},   // two kings count once
        {"r3k3/8/8/8/8/8/8/8 w - - 0 1", -90600},  // white has no king
    };
    for (const auto& c : cases)
        EXPECT_EQ(Material_balance(Position_from_fen(c.fen)), c.expected) << c.fen;
}

// Make and unmake keep the balance incrementally; from scratch it must agree after any game.
TEST(MaterialBalance, AgreesWithTheBalanceKeptByMakeMove) {
    std::mt19937 random(7);
    for (const std::string& start : Perft_fens) {
        for (int game = 0; game < 4; ++game) {
            Bitboard b = Position_from_fen(start);
            b.eval = Material_balance(b);
            for (int ply = 0; ply < 200; ++ply) {
                const std::vector<Move> moves = Legal_moves(b);
                if (moves.empty()) break;
                const Move move = moves[random() % moves.size()];
                Play(b, move);
                ASSERT_EQ(b.eval, Material_balance(b)) << Fen_of(b) << " after " << Move_text(move);
            }
        }
    }
}

}  // namespace
