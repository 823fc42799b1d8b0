// Rules of single search nodes: depth-one pruning, the quiescence target narrowing, stop.
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "search/interior.h"
#include "search/quiesce.h"
#include "search/search_fixture.h"
#include "uci/game_history.h"

namespace {

const Game_history No_game = Game_history_decode("");
// White to move: the queen on d1 can take a loose pawn on d7 or a loose rook on a4.
const char* const Loose_pieces = "4k3/3p4/8/8/r7/8/8/3QK3 w - - 0 1";

TEST(NodeRules, DepthOnePruningAtExactlyAPawnBeyondBeta) {
    Bitboard b = Search_position(Loose_pieces, 1);
    const int stand = Evaluate(b) + b.eval;
    // beta = static - 100: returns beta itself without searching a move.
    EXPECT_EQ(Search<White>(b, No_game, stand - 101, stand - 100, 1, 0, kind_quiet, 0, false, false,
                            false),
              stand - 100);
    EXPECT_EQ(search_state.node_count, 0);
    // One more and the node searches its moves.
    Search<White>(b, No_game, stand - 100, stand - 99, 1, 0, kind_quiet, 0, false, false, false);
    EXPECT_GT(search_state.node_count, 0);
    // Not after a capture.
    search_state.node_count = 0;
    Search<White>(b, No_game, stand - 101, stand - 100, 1, 0, kind_capture, 0, false, false, false);
    EXPECT_GT(search_state.node_count, 0);
}

TEST(NodeRules, QuiescenceNarrowsTargetsByMargin) {
    // The queen on h1 can take a loose pawn (or rook) on h5.
    Bitboard b = Search_position("8/k7/8/7p/8/8/8/4K2Q w - - 0 1", 1);
    const int stand = Evaluate(b) + b.eval;
    // At a margin of 390 the pawn is still a target: taking it scores above the static score.
    EXPECT_GT(Quiesce<White>(b, stand + 390, stand + 2000, 1), stand);
    // At 391 it is not even generated: the static score comes back.
    EXPECT_EQ(Quiesce<White>(b, stand + 391, stand + 2000, 1), stand);
    // Rooks stay targets up to 1090.
    Bitboard r = Search_position("8/k7/8/7r/8/8/8/4K2Q w - - 0 1", 1);
    const int rook_stand = Evaluate(r) + r.eval;
    EXPECT_GT(Quiesce<White>(r, rook_stand + 1090, rook_stand + 3000, 1), rook_stand);
    EXPECT_EQ(Quiesce<White>(r, rook_stand + 1091, rook_stand + 3000, 1), rook_stand);
}

TEST(NodeRules, StandPatCutOffs) {
    Bitboard b = Search_position(Loose_pieces, 1);
    const int stand = Evaluate(b) + b.eval;
    EXPECT_EQ(Quiesce<White>(b, stand - 10, stand, 1), stand);  // equal to beta cuts off
    Bitboard black = Search_position("4k3/3p4/8/8/r7/8/8/3QK3 b - - 0 1", 1);
    const int black_stand = Evaluate(black) + black.eval;
    EXPECT_EQ(Quiesce<Black>(black, black_stand, black_stand + 10, 1), black_stand);
}

TEST(NodeRules, KingCaptureEndsTheNodeAtOnce) {
    // White to move can take the black king: the position after an illegal black move.
    Bitboard b = Search_position("3k4/8/8/8/8/8/8/3RK3 w - - 0 1", 1);
    EXPECT_EQ(Quiesce<White>(b, -Score_infinite, Score_infinite, 5), Mated_black_at(5));
    EXPECT_EQ(best_line.length, 5);
}

TEST(NodeRules, NodesAfterAStopReturnZeroUntouched) {
    Bitboard b = Search_position(Loose_pieces, 3);
    const Bitboard before = b;
    search_state.stop_search = true;
    EXPECT_EQ(Search<White>(b, No_game, -Score_infinite, Score_infinite, 3, 0, kind_quiet, 0, true,
                            false, false),
              0);
    EXPECT_EQ(search_state.node_count, 0);
    EXPECT_EQ(b.hash_key, before.hash_key);
    search_state.stop_search = false;
}

TEST(NodeRules, MateAndStalemateScoresAtTheNodesPly) {
    Bitboard mated = Search_position("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 2);
    EXPECT_EQ(Search<Black>(mated, No_game, -Score_infinite, Score_infinite, 9, 3, kind_quiet, 0,
                            true, true, false),
              Mated_black_at(3));
    EXPECT_EQ(best_line.length, 3);
    Bitboard stalemate = Search_position("k7/8/1Q6/8/8/8/8/K7 b - - 0 1", 2);
    EXPECT_EQ(Search<Black>(stalemate, No_game, -Score_infinite, Score_infinite, 9, 3, kind_quiet,
                            0, true, false, false),
              0);
}

}  // namespace
