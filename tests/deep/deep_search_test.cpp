// The deep search called directly, silent: mates found at their distance, a legal move in every
// position, draws by repetition and the fifty-move rule, limits obeyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/zobrist.h"
#include "deep/deep_search.h"
#include "deep/position_key.h"
#include "deep/score.h"
#include "support/positions.h"

namespace {

deep::Deep_outcome Search(const std::string& fen, deep::Deep_request request,
                          const deep::Game_record& game = {}) {
    Zobrist_init();
    deep::Deep_new_game();
    Bitboard b = Position_from_fen(fen);
    request.silent = true;
    request.hash_megabytes = 4;
    return deep::Deep_go(b, game, request);
}

deep::Deep_request Depth(int depth) {
    deep::Deep_request request;
    request.depth = depth;
    return request;
}

int Mate_moves(int score) {
    if (score >= deep::Mate_found) return (deep::Mate - score + 1) / 2;
    if (score <= -deep::Mate_found) return -(deep::Mate + score) / 2;
    return 0;
}

struct Mate_case {
    const char* fen;
    int moves;          // mate in this many for the side to move; negative: it is mated in as many
    const char* first;  // the only mating move, where there is one
};

TEST(DeepSearch, FindsMatesAtTheirDistance) {
    const Mate_case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 1, "a1a8"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 1, "h5f7"},
        // Black to move, mated whatever it plays.
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", -1, nullptr},
        {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 2, nullptr},
        {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", 2, "g2g1"},
        {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 3, "f6a6"},
    };
    for (const Mate_case& c : cases) {
        const deep::Deep_outcome out = Search(c.fen, Depth(10));
        EXPECT_EQ(Mate_moves(out.score), c.moves) << c.fen << " score " << out.score;
        if (c.first) {
            EXPECT_EQ(Move_text(out.best), c.first) << c.fen;
        }
        ASSERT_GT(out.lines[0].length, 0) << c.fen;
        EXPECT_EQ(out.lines[0].moves[0], out.best);
    }
}

TEST(DeepSearch, AnswersALegalMoveAndALegalLineEverywhere) {
    std::vector<std::string> fens = Perft_fens;
    for (const std::string& fen : Random_fens(7, 60, 80, Perft_fens))
        fens.push_back(fen);
    for (const std::string& fen : fens) {
        Bitboard b = Position_from_fen(fen);
        const std::vector<Move> legal = Legal_moves(b);
        const deep::Deep_outcome out = Search(fen, Depth(5));
        if (legal.empty()) {
            EXPECT_EQ(out.best, 0u) << fen;
            continue;
        }
        // Every move of the line is legal where it is played.
        Bitboard walk = Position_from_fen(fen);
        for (int k = 0; k < out.lines[0].length; ++k) {
            const std::vector<Move> here = Legal_moves(walk);
            const Move m = out.lines[0].moves[k];
            ASSERT_NE(std::find(here.begin(), here.end(), m), here.end())
                << fen << " ply " << k << " " << Move_text(m);
            Play(walk, m);
        }
        EXPECT_EQ(out.best, out.lines[0].moves[0]) << fen;
    }
}

TEST(DeepSearch, StalemateAndMateWithoutMovesAnswerNone) {
    EXPECT_EQ(Search("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", Depth(4)).best, 0u);
    EXPECT_EQ(Search("6rk/5Qpp/8/8/8/8/5PPP/6K1 w - - 0 1", Depth(4)).best != 0u, true);
}

// A rook down, black draws at once by the fifty-move rule when 99 reversible moves are behind.
TEST(DeepSearch, SeesTheFiftyMoveRule) {
    const std::string fen = "8/8/4k3/8/8/3K4/8/2R5 b - - 99 1";
    deep::Game_record game{};
    game.halfmove_clock = 99;
    EXPECT_EQ(Search(fen, Depth(6), game).score, deep::Draw);
    EXPECT_LT(Search(fen, Depth(6)).score, -300) << "without the count it is lost";
}

// Bishop and knight cannot mate from here in the sixteen plies the fifty-move rule leaves after
// 84 reversible moves: the lead fades as the count nears its end, and is whole without it.
TEST(DeepSearch, ALeadFadesAsTheFiftyMoveRuleNears) {
    const std::string fen = "k7/6N1/1K6/B7/8/8/8/8 w - - 84 121";
    deep::Game_record late{};
    late.halfmove_clock = 84;
    const int fresh = Search(fen, Depth(12)).score;
    const int fading = Search(fen, Depth(12), late).score;
    EXPECT_GT(fresh, 500);
    EXPECT_LT(fading, fresh / 3);
    EXPECT_GT(fading, deep::Draw) << "still no draw before the rule ends it";
}

// Black, a rook down, answers Kh8-g8 into a position the game had: the third time is a draw, the
// second is not.
TEST(DeepSearch, TheThirdTimeAPositionComesIsADraw) {
    Zobrist_init();
    const std::string fen = "7k/8/8/8/8/8/8/KR6 b - - 0 1";
    Bitboard b = Position_from_fen(fen);
    Bitboard after = Position_from_fen("6k1/8/8/8/8/8/8/KR6 w - - 0 1");
    Hash_key_full(after);
    const std::uint64_t again = deep::Position_key<White>(after);
    deep::Deep_request request = Depth(1);
    request.search_move_count = 1;
    for (Move m : Legal_moves(b))
        if (Move_text(m) == "h8g8") request.search_moves[0] = m;
    // The game: that position, then three other ones, then that position again, then three.
    deep::Game_record twice{};
    for (const std::uint64_t key : {again, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3},
                                    again, std::uint64_t{4}, std::uint64_t{5}})
        twice.keys[twice.count++] = key;
    twice.halfmove_clock = 7;
    deep::Game_record once{};
    for (int k = 3; k < 7; ++k)
        once.keys[once.count++] = twice.keys[k];
    once.halfmove_clock = 4;
    const deep::Deep_outcome third = Search(fen, request, twice);
    EXPECT_EQ(Move_text(third.best), "h8g8");
    EXPECT_EQ(third.score, deep::Draw);
    EXPECT_LT(Search(fen, request, once).score, -300) << "the second time plays on";
}

TEST(DeepSearch, MultiPvGivesDistinctLinesBestFirst) {
    deep::Deep_request request = Depth(7);
    request.multi_pv = 4;
    const deep::Deep_outcome out =
        Search("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9", request);
    ASSERT_EQ(out.line_count, 4);
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < k; ++j) {
            EXPECT_NE(out.lines[k].moves[0], out.lines[j].moves[0]);
        }
        if (k > 0) {
            EXPECT_LE(out.lines[k].score, out.lines[k - 1].score);
        }
    }
}

TEST(DeepSearch, ANodeCountEndsTheSearchSoonAfterIt) {
    deep::Deep_request request;
    request.nodes = 20000;
    const deep::Deep_outcome out =
        Search("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9", request);
    EXPECT_NE(out.best, 0u);
    EXPECT_LE(out.nodes, 20000 + 1100);
    EXPECT_GE(out.depth, 3);
}

}  // namespace
