#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/perft.h"
#include "board/zobrist.h"
#include "uci/fen_parse.h"

namespace {

struct Perft_case {
    const char* fen;
    int depth;
    std::uint64_t nodes;
};

// Published counts; together they cover castling, en passant, promotions and pins.
const Perft_case Published[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
};

TEST(Perft, PublishedCounts) {
    for (const Perft_case& c : Published) {
        Bitboard b{};
        Fen_parse(b, std::string("fen ") + c.fen);
        EXPECT_EQ(Perft(b, c.depth), c.nodes) << c.fen;
    }
}

// Too slow for every run; start it with --gtest_also_run_disabled_tests.
TEST(Perft, DISABLED_StartPositionDepthSix) {
    Bitboard b{};
    Fen_parse(b, std::string("fen ") + Published[0].fen);
    EXPECT_EQ(Perft(b, 6), 119060324u);
}

}  // namespace
