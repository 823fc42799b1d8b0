// The deep evaluation: the same for a position and its colour mirror, and exactly what its
// trace says it is made of, which the tuner relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/non_pawn_material.h"
#include "deep/deep_eval.h"
#include "eval/mirror_fen.h"
#include "support/positions.h"

namespace {

Bitboard Board(const std::string& fen) {
    Bitboard b = Position_from_fen(fen);
    Non_pawn_full(b);
    return b;
}

TEST(DeepEval, AMirroredPositionScoresTheSameForTheOtherSide) {
    for (const std::string& fen : Random_fens(11, 200, 90, Perft_fens)) {
        const Bitboard b = Board(fen);
        const Bitboard m = Board(Mirror_fen(fen));
        EXPECT_EQ(deep::Evaluate_white(b), -deep::Evaluate_white(m)) << fen;
    }
}

TEST(DeepEval, KnowsWhatMaterialCannotWin) {
    struct Case {
        const char* fen;
        bool drawn;
    };
    const Case cases[] = {
        {"8/8/4k3/8/8/3NK3/8/8 w - - 0 1", true},    // a knight alone
        {"8/8/4k3/8/8/3BK3/8/8 w - - 0 1", true},    // a bishop alone
        {"8/8/4k3/8/8/3RK3/8/8 w - - 0 1", false},   // a rook mates
        {"8/8/4k3/8/3P4/4K3/8/8 w - - 0 1", false},  // a pawn may queen
    };
    for (const Case& c : cases) {
        const int score = deep::Evaluate_white(Board(c.fen));
        if (c.drawn)
            EXPECT_EQ(score, 0) << c.fen;
        else
            EXPECT_GT(score, 50) << c.fen;
    }
}

// How often each term counts for white less how often for black, as the trace sees it: each
// case a position where the term is met, or just missed (with a pawn on the board, so that the
// evaluation does not end early in an ending nobody can win).
TEST(DeepEval, CountsEachTermWhereItIsMet) {
    const deep::Eval_weights& w = deep::eval_weights;
    struct Case {
        const char* fen;
        const deep::Pair& term;
        int count;
    };
    const Case cases[] = {
        // A knight on d5 guarded by the c4 pawn, and no black pawn that could chase it.
        {"4k3/8/8/3N4/2P5/8/8/4K3 w - - 0 1", w.knight_outpost, 1},
        {"4k3/4p3/8/3N4/2P5/8/8/4K3 w - - 0 1", w.knight_outpost, 0},
        {"4k3/8/8/3N4/8/8/P7/4K3 w - - 0 1", w.knight_outpost, 0},  // unguarded
        {"4k3/8/8/3B4/2P5/8/8/4K3 w - - 0 1", w.bishop_outpost, 1},
        // Black's outpost on e4, guarded by the d5 pawn.
        {"4k3/8/8/3p4/4n3/8/8/4K3 w - - 0 1", w.knight_outpost, -1},
        {"4k3/8/8/8/3P4/3N4/8/4K3 w - - 0 1", w.minor_behind_pawn, 1},
        // A rook on h7: the black king on the eighth, then neither king nor pawn, then a pawn.
        {"4k3/7R/8/8/8/8/8/4K3 w - - 0 1", w.rook_seventh, 1},
        {"8/7R/4k3/8/8/8/8/4K3 w - - 0 1", w.rook_seventh, 0},
        {"8/4p2R/4k3/8/8/8/8/4K3 w - - 0 1", w.rook_seventh, 1},
        // Black's queen can check from a5, which nothing of white's guards.
        {"4k3/8/8/8/8/8/q7/4K3 w - - 0 1", w.safe_check[Queen], -1},
        // The knight checks from c2 or d3; the rooks on h2 and h3 guard both.
        {"4k3/7p/8/8/1n6/8/8/4K3 w - - 0 1", w.safe_check[Knight], -1},
        {"4k3/7p/8/8/1n6/7R/7R/4K3 w - - 0 1", w.safe_check[Knight], 0},
    };
    for (const Case& c : cases) {
        deep::Eval_trace trace{};
        deep::eval_trace = &trace;
        deep::Evaluate_white(Board(c.fen));
        deep::eval_trace = nullptr;
        EXPECT_EQ(trace.counts[deep::Pair_index(w, c.term)], c.count) << c.fen;
    }
}

// The tuner rebuilds each evaluation from its trace; any term the trace misses, or counts with
// the wrong sign, shows here.
TEST(DeepEval, TheTraceAddsUpToTheEvaluation) {
    for (const std::string& fen : Random_fens(5, 300, 120, Perft_fens)) {
        const Bitboard b = Board(fen);
        deep::Eval_trace trace{};
        deep::eval_trace = &trace;
        const int score = deep::Evaluate_white(b);
        deep::eval_trace = nullptr;
        double mg = trace.danger.mg, eg = trace.danger.eg;
        for (int i = 0; i < deep::Pair_count; ++i) {
            mg += static_cast<double>(deep::Pair_at(deep::eval_weights, i).mg) * trace.counts[i];
            eg += static_cast<double>(deep::Pair_at(deep::eval_weights, i).eg) * trace.counts[i];
        }
        const double rebuilt =
            (mg * trace.phase + eg * trace.scale / 64.0 * (24 - trace.phase)) / 24.0;
        EXPECT_NEAR(rebuilt, score, 1.5) << fen;
    }
}

}  // namespace
