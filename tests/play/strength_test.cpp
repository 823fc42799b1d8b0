// A limited strength: its choice among the lines, replayed from a fixed random source, and
// what a rating allows the search.
#include "play/strength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "search/search_run.h"

namespace {

Root_lines Lines_scored(std::initializer_list<int> scores) {
    Root_lines lines{};
    for (const int score : scores) {
        lines.lines[lines.count].move = static_cast<Move>(lines.count + 1);
        lines.lines[lines.count].score = score;
        ++lines.count;
    }
    return lines;
}

TEST(StrengthChoose, TheBestAloneWithoutSpreadOrChoice) {
    Random_source random{7};
    const Root_lines lines = Lines_scored({50, 40, 30});
    for (int draw = 0; draw < 100; ++draw) {
        EXPECT_EQ(Strength_choose(lines, 3, true, 0, random), 0);
        EXPECT_EQ(Strength_choose(lines, 1, true, 100, random), 0);
    }
}

// Each line's chance falls by a factor e for every `spread` centipawns it stands below the
// best, from the side to move's point of view; a line far below is never played.
TEST(StrengthChoose, ChancesFallWithTheDistanceFromTheBest) {
    struct Case {
        Root_lines lines;
        bool white_to_move;
        double expected[4];
    };
    const double e1 = std::exp(-1.0), e2 = std::exp(-2.0), sum = 1 + e1 + e2;
    const Case cases[] = {
        {Lines_scored({120, 70, 20, -2000}), true, {1 / sum, e1 / sum, e2 / sum, 0}},
        {Lines_scored({-120, -70, -20, 2000}), false, {1 / sum, e1 / sum, e2 / sum, 0}},
        {Lines_scored({0, 0, 0, 0}), true, {0.25, 0.25, 0.25, 0.25}},
    };
    for (const Case& c : cases) {
        Random_source random{20261218};
        int counts[4] = {};
        constexpr int Draws = 20000;
        for (int draw = 0; draw < Draws; ++draw)
            ++counts[Strength_choose(c.lines, 4, c.white_to_move, 50, random)];
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(counts[k] / double(Draws), c.expected[k], 0.015) << "line " << k + 1;
    }
}

TEST(StrengthOf, LowerRatingsSearchLessAndWanderMore) {
    Strength_plan previous = Strength_of(Elo_min);
    EXPECT_GE(previous.lines, 2);
    for (int elo = Elo_min + 50; elo < Elo_classic_full; elo += 50) {
        const Strength_plan plan = Strength_of(elo);
        EXPECT_GE(plan.nodes, previous.nodes) << elo;
        EXPECT_GE(plan.check_nodes, previous.check_nodes) << elo;
        EXPECT_LE(plan.spread, previous.spread) << elo;
        EXPECT_GE(plan.lines, 1) << elo;
        EXPECT_GT(plan.nodes, 0) << elo;
        previous = plan;
    }
}

// Above the classic search's full strength the deep search plays with more nodes the higher
// the rating, up to the top, which it plays unlimited; the classic plan stops growing there.
TEST(DeepNodesOf, HigherRatingsSearchMoreUpToTheUnlimitedTop) {
    std::int64_t previous = 0;
    for (int elo = Elo_classic_full + 1; elo < Elo_max; elo += 10) {
        const std::int64_t nodes = Deep_nodes_of(elo);
        EXPECT_GT(nodes, previous) << elo;
        previous = nodes;
    }
    EXPECT_EQ(Deep_nodes_of(Elo_max), 0);
    EXPECT_EQ(Strength_of(Elo_max).nodes, Strength_of(Elo_classic_full).nodes);
}

Go_parameters Limited(int elo) {
    Go_parameters go;
    go.depth = 50;
    go.strength_elo = elo;
    return go;
}

// The same random source plays the same move; other sources give other moves.
TEST(LimitedStrength, AFixedRandomSourceReplaysItsChoice) {
    const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    Bitboard b = Position_from_fen(fen);
    std::set<std::string> legal;
    for (Move m : Legal_moves(b))
        legal.insert(Move_text(m));
    std::set<std::string> played;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        strength_random.state = seed;
        const std::string move = Search_run(fen, Limited(Elo_min));
        EXPECT_TRUE(legal.count(move)) << move;
        strength_random.state = seed;
        EXPECT_EQ(Search_run(fen, Limited(Elo_min)), move) << "seed " << seed;
        played.insert(move);
    }
    EXPECT_GE(played.size(), 3u);
}

// A limited search stays within its nodes even when asked for depth 50.
TEST(LimitedStrength, TheRatingLimitsTheNodes) {
    for (const int elo : {Elo_min, (Elo_min + Elo_classic_full) / 2}) {
        Zobrist_init();
        if (!hash_table) Hash_alloc();
        Hash_clear();
        Bitboard b =
            Position_from_fen("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9");
        Hash_key_full(b);
        std::int64_t node_start = 0;
        output_muted = true;
        const std::int64_t nodes = Play_go(b, Limited(elo), Game_history_decode(""), node_start);
        output_muted = false;
        EXPECT_LE(nodes, 8 * Strength_of(elo).nodes + 64) << elo;
        EXPECT_GT(nodes, 0) << elo;
    }
}

}  // namespace
