// The draw test over the search line and the last moves of the game.
#include <gtest/gtest.h>

#include "search/interior.h"
#include "search/repetition.h"
#include "search/search_fixture.h"
#include "uci/game_history.h"

namespace {

Move Knight_move(int from, int to) {
    return Make_move_word(0, kind_quiet, from, to, Knight);
}

// g1f3 g8f6 f3g1 f6g8: the game went back and forth.
const Game_history Shuffled = Game_history_decode("g1f3 g8f6 f3g1 f6g8");

TEST(Repetition, GameShuffleAndTheRootMoveThatRestartsIt) {
    for (int k = 0; k < Max_ply; ++k)
        path_key[k] = static_cast<std::uint64_t>(k);
    path_move[0] = Knight_move(sq::g1, sq::f3);
    EXPECT_TRUE(Is_repetition(Shuffled, path_move));
    path_move[0] = Knight_move(sq::g1, sq::h3);
    EXPECT_FALSE(Is_repetition(Shuffled, path_move));
    // Fewer than four game moves never match.
    path_move[0] = Knight_move(sq::g1, sq::f3);
    EXPECT_FALSE(Is_repetition(Game_history_decode("g1f3 g8f6 f3g1"), path_move));
    EXPECT_FALSE(Is_repetition(Game_history_decode(""), path_move));
}

TEST(Repetition, FixedPliesOfTheSearchLine) {
    const Game_history none = Game_history_decode("");
    for (int k = 0; k < Max_ply; ++k)
        path_key[k] = static_cast<std::uint64_t>(k);
    path_key[0] = path_key[4] = 77;
    EXPECT_FALSE(Is_repetition(none, path_move));  // back once only
    path_key[8] = 77;
    EXPECT_TRUE(Is_repetition(none, path_move));
    for (int k = 0; k < Max_ply; ++k)
        path_key[k] = static_cast<std::uint64_t>(k);
    path_key[1] = path_key[5] = path_key[9] = 5;
    EXPECT_TRUE(Is_repetition(none, path_move));
}

TEST(Repetition, EveryLineUnderTheRepeatingRootMoveScoresZero) {
    // After g1f3 g8f6 f3g1 f6g8 white plays g1f3 again at the root.
    for (int depth = 1; depth <= 4; ++depth) {
        Bitboard b =
            Search_position("rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 0 1", depth);
        path_move[0] = Knight_move(sq::g1, sq::f3);
        const int score = Search<Black>(b, Shuffled, -Score_infinite, Score_infinite, depth, 1,
                                        kind_quiet, 0, true, false, false);
        EXPECT_EQ(score, 0) << depth;
        EXPECT_EQ(best_line.score_move, 0) << depth;
    }
}

}  // namespace
