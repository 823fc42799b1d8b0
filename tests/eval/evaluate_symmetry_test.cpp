// Evaluate over many varied positions: against a plain square-by-square reading of the rules,
// and against the same position with the colours exchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "eval/literal_evaluate.h"
#include "eval/mirror_fen.h"
#include "support/positions.h"

namespace {

const std::vector<std::string> Ending_starts = {
    "8/5k2/8/2p5/8/3K4/4P3/8 w - - 0 1",       "8/pp3kpp/2p1p3/3p4/3P4/2P1P3/PP3KPP/8 w - - 0 1",
    "3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "2r3k1/1q3ppp/8/3B4/8/6P1/5P1P/2R2QK1 w - - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",        "r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 0 1",
    "1n2k1n1/8/8/8/8/8/8/1N2K1N1 w - - 0 1",   "6k1/8/8/8/3Q4/8/8/3R2K1 w - - 0 1",
};

// Random legal play from the start position and from endings, with fixed seeds.
std::vector<std::string> Varied_positions() {
    std::vector<std::string> fens = Random_fens(20240611, 240, 160, {Start_fen});
    const std::vector<std::string> endings = Random_fens(4242, 120, 60, Ending_starts);
    fens.insert(fens.end(), endings.begin(), endings.end());
    for (const std::string& fen : Perft_fens)
        fens.push_back(fen);
    return fens;
}

TEST(EvaluateSymmetry, MirroredPositionScoresTheOpposite) {
    const std::vector<std::string> fens = Varied_positions();
    ASSERT_GE(fens.size(), 200u);
    int edge_kings = 0;
    for (const std::string& fen : fens) {
        const Bitboard b = Position_from_fen(fen);
        const Bitboard mirror = Position_from_fen(Mirror_fen(fen));
        EXPECT_EQ(Evaluate(mirror), -Evaluate(b)) << fen << " / " << Mirror_fen(fen);
        EXPECT_EQ(Material_balance(mirror), -Material_balance(b)) << fen;
        const int king = literal::King_square(b.white_name_from_coord);
        if (king % 8 == 0 || king % 8 == 7 || king / 8 == 7) ++edge_kings;
    }
    // Kings on the edge files are where a careless shelter breaks the symmetry.
    EXPECT_GT(edge_kings, 20);
}

TEST(EvaluateLiteral, AgreesOnVariedPositions) {
    int endings = 0, middle_games = 0;
    for (const std::string& fen : Varied_positions()) {
        const Bitboard b = Position_from_fen(fen);
        EXPECT_EQ(Evaluate(b), literal::Evaluate(b)) << fen;
        (literal::Non_pawn(b.black_name_from_coord) <= 1600 ? endings : middle_games)++;
    }
    // Both phases are well represented.
    EXPECT_GT(endings, 50);
    EXPECT_GT(middle_games, 50);
}

}  // namespace
