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

template <std::size_t N>
void Expect_counts(const Perft_case (&cases)[N], bool chess960) {
    for (const Perft_case& c : cases) {
        Bitboard b{};
        Fen_parse(b, std::string("fen ") + c.fen, chess960);
        EXPECT_EQ(Perft(b, c.depth), c.nodes) << c.fen;
    }
}

TEST(Perft, PublishedCounts) {
    Expect_counts(Published, false);
}

// Chess960, castling letters of both kinds. The counts are Debian's stockfish 15.1's ("go perft"
// with UCI_Chess960 true), an independent referee, computed once; each also agrees at depth 5.
const Perft_case Chess960[] = {
    // Middlegames.
    {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 4, 326672},
    {"2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", 4, 667366},
    {"b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", 4, 273318},
    {"qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w hf - 0 9", 4, 382958},
    {"1nbbnrkr/p1p1ppp1/3p4/1p3P1p/3Pq2P/8/PPP1P1P1/QNBBNRKR w HFhf - 0 9", 4, 1171749},
    {"qnbnr1kr/ppp1b1pp/4p3/3p1p2/8/2NPP3/PPP1BPPP/QNB1R1KR w HEhe - 1 9", 4, 824055},
    // Start positions: the king on b, c and g; X-FEN's KQkq meaning the outermost rooks.
    {"rkbnqbnr/pppppppp/8/8/8/8/PPPPPPPP/RKBNQBNR w HAha - 0 1", 4, 201064},
    {"rkrbbnnq/pppppppp/8/8/8/8/PPPPPPPP/RKRBBNNQ w KQkq - 0 1", 4, 195650},
    {"nrkbbrqn/pppppppp/8/8/8/8/PPPPPPPP/NRKBBRQN w KQkq - 0 1", 4, 137005},
    {"rnqbbnkr/pppppppp/8/8/8/8/PPPPPPPP/RNQBBNKR w KQkq - 0 1", 4, 204016},
    // Open back ranks: a king that stays on its square (b-file rook to d, g-file king), a
    // king and rook that swap squares, rooks that take each other's castling rooks.
    {"r1k4r/8/8/8/8/8/8/R1K4R w AHah - 0 1", 4, 313736},
    {"rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1", 4, 242723},
    {"r5kr/8/8/8/8/8/8/R5KR b AHah - 0 1", 4, 242097},
    {"4k3/8/8/8/8/8/8/R4KR1 w AG - 0 1", 5, 429104},
    {"rr4kr/8/8/8/8/8/8/RR4KR w Bb - 0 1", 4, 597474},
    // A queen behind the castling rook: castling would uncover the king's new square.
    {"k7/8/8/8/8/8/8/qR1K4 w B - 0 1", 4, 21997},
    // Inner rooks named by their files where K or Q would mean the outer one.
    {"1r3kr1/1p4p1/8/8/8/8/1P4P1/1K2R2R w Eb - 0 1", 4, 102910},
    {"2r1k2r/2p1p3/8/8/8/8/2P1P3/1RK1R2R w HBk - 0 1", 4, 309378},
    {"2r1k2r/2p1p3/8/8/8/8/2P1P3/1RK1R2R w EBk - 0 1", 4, 324490},
};

TEST(Perft, Chess960CountsOfTheReferee) {
    Expect_counts(Chess960, true);
}

// Too slow for every run; start it with --gtest_also_run_disabled_tests.
TEST(Perft, DISABLED_StartPositionDepthSix) {
    Bitboard b{};
    Fen_parse(b, std::string("fen ") + Published[0].fen);
    EXPECT_EQ(Perft(b, 6), 119060324u);
}

}  // namespace
