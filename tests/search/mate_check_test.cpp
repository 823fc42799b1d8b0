// The look again at a chosen move: a move that walks into a mate the short search missed, a
// move that does not, and a position whose every move is mated.
#include "search/mate_check.h"

#include <gtest/gtest.h>

#include <string>

#include "board/non_pawn_material.h"
#include "eval/evaluate.h"
#include "search/search_run.h"

namespace {

// Black to move: the short search of a limited strength likes Bd7, after which Bb7 mates in
// three (Bb7 Re6 Qb8+ Bc8 Qxc8); Kc8 holds out.
constexpr const char* Walks_into_mate = "3kq3/p3rp1p/1p1Q4/1b1B4/1B2P1p1/6P1/5P1P/6K1 b - - 1 38";

Move Move_named(Bitboard& b, const std::string& text) {
    for (Move m : Legal_moves(b))
        if (Move_text(m) == text) return m;
    ADD_FAILURE() << text << " is not legal";
    return 0;
}

struct Checked {
    Mate_check_result result;
    std::int64_t nodes_left;
};

Checked Check(const std::string& fen, const std::string& move, int from_depth, std::int64_t nodes,
              int plies = Mate_check_plies) {
    Zobrist_init();
    if (!hash_table) Hash_alloc();
    Hash_clear();
    Bitboard b = Position_from_fen(fen);
    Hash_key_full(b);
    Non_pawn_full(b);
    b.eval = Material_balance(b);
    const Move m = move.empty() ? 0 : Move_named(b, move);
    Checked checked{{}, nodes};
    output_muted = true;
    checked.result =
        Mate_check(b, Game_history_decode(""), m, from_depth, plies, checked.nodes_left);
    output_muted = false;
    search_state.stop_search = false;
    return checked;
}

TEST(MateCheck, FindsTheMateAMoveWalksInto) {
    struct Case {
        const char* fen;
        const char* move;  // empty: every move
        bool mated;
    };
    const Case cases[] = {
        {Walks_into_mate, "b5d7", true},
        {Walks_into_mate, "d8c8", false},
        // Kb8 is the only move, and Rh8 mates.
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", "", true},
        // The rook goes to the eighth rank first, or stands ready to cover it.
        {"k7/8/1K6/8/8/8/2r5/7R b - - 0 1", "", false},
    };
    for (const Case& c : cases) {
        const Checked checked = Check(c.fen, c.move, 4, 2'000'000);
        EXPECT_EQ(checked.result.mated, c.mated) << c.fen << " " << c.move;
        EXPECT_TRUE(checked.result.line_found) << c.fen << " " << c.move;
        EXPECT_FALSE(checked.result.interrupted) << c.fen << " " << c.move;
        EXPECT_LT(checked.nodes_left, 2'000'000) << c.fen << " " << c.move;
        if (!std::string(c.move).empty()) {
            EXPECT_EQ(Move_text(checked.result.line.moves[0]), c.move);
        }
    }
}

// Its own nodes spent (the mate above takes some 47,000), the look ends near its budget without
// a verdict and without taking the move from a GUI.
TEST(MateCheck, EndsWhenItsNodesAreSpent) {
    const Checked checked = Check(Walks_into_mate, "b5d7", 4, 20'000);
    EXPECT_FALSE(checked.result.mated);
    EXPECT_FALSE(checked.result.interrupted);
    EXPECT_LE(checked.nodes_left, 0);
    EXPECT_GT(checked.nodes_left, -2'000);
}

// The mate after Bd7 is five plies on, so a look from depth 1 finds it only when it goes further
// than five depths, as it does when the game is already lost.
TEST(MateCheck, GoesAsFarAsItIsTold) {
    const Checked near = Check(Walks_into_mate, "b5d7", 1, 2'000'000, Mate_check_plies);
    EXPECT_FALSE(near.result.mated);
    EXPECT_EQ(near.result.depth, Mate_check_plies);
    const Checked far = Check(Walks_into_mate, "b5d7", 1, 2'000'000, Mate_check_plies_lost);
    EXPECT_TRUE(far.result.mated);
    EXPECT_GT(far.result.depth, Mate_check_plies);
    EXPECT_LE(far.result.depth, Mate_check_plies_lost);
}

// Spent within the root's ordering search, which runs before the first move and whose nodes
// the count leaves out, the budget still ends the look as its own, not as an interruption that
// would end the move, and the budget left is none.
TEST(MateCheck, EndsWhenItsNodesAreSpentBeforeItsFirstMove) {
    const Checked checked = Check(Walks_into_mate, "b5d7", 6, 300);
    EXPECT_FALSE(checked.result.line_found);
    EXPECT_FALSE(checked.result.mated);
    EXPECT_FALSE(checked.result.interrupted);
    EXPECT_EQ(checked.nodes_left, 0);
}

}  // namespace
