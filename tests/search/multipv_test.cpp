// Several lines at the root: every line's score is exact, the lines are the best moves in
// order, and only the moves a GUI names are searched.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "search/search_run.h"

namespace {

constexpr const char* Kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Black to move, with checks, captures and a hanging piece on both sides.
constexpr const char* Tactics = "r1bq1rk1/ppp2ppp/2n5/3np1N1/2B5/3P4/PPP2PPP/RNBQK2R b KQ - 0 8";

// The side to move's view of a score.
int For_mover(int score, const std::string& fen) {
    return fen.find(" w ") != std::string::npos ? score : -score;
}

// At depth 1 a root move's reply is a leaf: with every move among the lines, each is searched
// with the whole window, as a move searched alone is, and must score the same.
TEST(MultiPV, EveryLineScoresAsItsMoveSearchedAlone) {
    for (const std::string fen : {Kiwipete, Tactics}) {
        Go_parameters all = Go_depth(1);
        all.multi_pv = 256;
        Search_run(fen, all);
        const Root_lines lines = root_lines;
        Bitboard b = Position_from_fen(fen);
        ASSERT_EQ(static_cast<std::size_t>(lines.count), Legal_moves(b).size()) << fen;
        for (int k = 0; k < lines.count; ++k) {
            Go_parameters alone = Go_depth(1);
            alone.search_move_count = 1;
            alone.search_moves[0] = lines.lines[k].move;
            EXPECT_EQ(Search_run(fen, alone), Move_text(lines.lines[k].move));
            EXPECT_EQ(root_lines.lines[0].score, lines.lines[k].score)
                << fen << " " << Move_text(lines.lines[k].move);
        }
    }
}

TEST(MultiPV, LinesAreDistinctLegalMovesBestFirst) {
    for (const std::string fen : {Kiwipete, Tactics}) {
        for (const int wanted : {2, 5}) {
            Go_parameters go = Go_depth(4);
            go.multi_pv = wanted;
            const std::string best = Search_run(fen, go);
            ASSERT_EQ(root_lines.count, wanted) << fen;
            EXPECT_EQ(Move_text(root_lines.lines[0].move), best);
            Bitboard b = Position_from_fen(fen);
            std::set<std::string> legal, seen;
            for (Move m : Legal_moves(b))
                legal.insert(Move_text(m));
            for (int k = 0; k < root_lines.count; ++k) {
                const Root_line& line = root_lines.lines[k];
                EXPECT_TRUE(legal.count(Move_text(line.move))) << Move_text(line.move);
                EXPECT_TRUE(seen.insert(Move_text(line.move)).second) << Move_text(line.move);
                EXPECT_EQ(line.line.moves[0], line.move);
                EXPECT_EQ(line.line.score_move, line.score);
                if (k > 0) {
                    EXPECT_LE(For_mover(line.score, fen),
                              For_mover(root_lines.lines[k - 1].score, fen))
                        << fen << " line " << k + 1;
                }
            }
        }
    }
}

TEST(MultiPV, FewerMovesThanLinesGiveOneLineEach) {
    // Two legal moves only: the king's.
    Go_parameters go = Go_depth(3);
    go.multi_pv = 5;
    Search_run("7k/8/5Q2/8/8/8/8/K7 b - - 0 1", go);
    EXPECT_EQ(root_lines.count, 2);
}

TEST(SearchMoves, OnlyTheNamedMovesAreSearched) {
    struct Case {
        std::vector<std::string> named;
        std::string fen;
    };
    const Case cases[] = {
        {{"a2a3"}, Start_fen},
        {{"h2h4", "a2a3"}, Start_fen},
        {{"e1g1", "a2a3"}, Kiwipete},  // castling
        {{"c6d4", "c8g4", "h7h6"}, Tactics},
    };
    for (const Case& c : cases) {
        Bitboard b = Position_from_fen(c.fen);
        Go_parameters go = Go_depth(3);
        go.multi_pv = 256;
        for (Move m : Legal_moves(b)) {
            for (const std::string& named : c.named)
                if (Move_text(m) == named) go.search_moves[go.search_move_count++] = m;
        }
        ASSERT_EQ(static_cast<std::size_t>(go.search_move_count), c.named.size());
        const std::string best = Search_run(c.fen, go);
        EXPECT_NE(std::find(c.named.begin(), c.named.end(), best), c.named.end()) << best;
        std::set<std::string> searched;
        for (int k = 0; k < root_lines.count; ++k)
            searched.insert(Move_text(root_lines.lines[k].move));
        EXPECT_EQ(searched, std::set<std::string>(c.named.begin(), c.named.end()));
    }
}

}  // namespace
