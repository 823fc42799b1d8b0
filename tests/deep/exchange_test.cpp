// The static exchange evaluation: what a capture wins when both sides go on taking on its
// square with their least valuable piece, and stop when taking no longer pays.
#include <gtest/gtest.h>

#include <string>

#include "deep/exchange.h"
#include "support/positions.h"

namespace {

Move Find(Bitboard& b, const std::string& text) {
    for (Move m : Legal_moves(b))
        if (Move_text(m) == text) return m;
    ADD_FAILURE() << "no move " << text;
    return 0;
}

bool At_least(const std::string& fen, const std::string& move, int threshold) {
    Bitboard b = Position_from_fen(fen);
    const Move m = Find(b, move);
    return b.colour_move == 1 ? deep::Exchange_at_least<White>(b, m, threshold)
                              : deep::Exchange_at_least<Black>(b, m, threshold);
}

TEST(Exchange, WinsWhatTheExchangeWinsAndNoMore) {
    struct Case {
        const char* fen;
        const char* move;
        int gain;  // what the exchange wins for the mover
    };
    const Case cases[] = {
        // A pawn left alone.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 100},
        // A pawn defended by a pawn, taken by a knight: knight for pawn.
        {"4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", 100 - 320},
        // A rook taken by a pawn, defended: the pawn is lost back.
        {"4k3/8/3r4/2P5/8/8/8/3RK3 w - - 0 1", "c5d6", 500},
        // Two attackers against one defender on a pawn: the pawn falls, nothing else.
        {"4k3/8/2n5/3p4/4P3/2N5/8/4K3 w - - 0 1", "e4d5", 100},
        // A queen takes a defended pawn: queen for pawn.
        {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", 100 - 950},
        // Doubled rooks against doubled rooks on a pawn: the rook behind takes back twice, and
        // the first rook is lost for the pawn.
        {"3rk3/3r4/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 100 - 500},
        // With a queen behind the two white rooks, the pawn falls for nothing.
        {"3rk3/3r4/8/3p4/8/3R4/3R4/3QK3 w - - 0 1", "d3d5", 100},
        // Black to move, a pawn takes a knight.
        {"4k3/8/8/3p4/4N3/8/8/4K3 b - - 0 1", "d5e4", 320},
        // A quiet move onto a square the enemy pawn guards loses the piece.
        {"4k3/8/2p5/8/8/8/8/1N2K3 w - - 0 1", "b1a3", 0},
        {"4k3/8/2p5/8/8/8/8/1R2K3 w - - 0 1", "b1b5", -500},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(At_least(c.fen, c.move, c.gain)) << c.fen << " " << c.move;
        EXPECT_FALSE(At_least(c.fen, c.move, c.gain + 1)) << c.fen << " " << c.move;
    }
}

}  // namespace
