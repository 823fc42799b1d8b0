#include <gtest/gtest.h>

#include "board/attacks.h"
#include "support/positions.h"

namespace {

struct Attack_case {
    const char* fen;
    int white_king;  // King_attacked_white
    int black_king;  // King_attacked_black
};

TEST(KingAttacked, ReturnsTheCodeOfTheFirstAttackerFound) {
    const Attack_case cases[] = {
        {"4r3/8/8/8/8/8/8/4K2k w - - 0 1", 4, 0},    // rook down the file
        {"4r3/8/8/8/4P3/8/8/4K2k w - - 0 1", 0, 0},  // a white piece in between
        {"4r3/8/8/8/4n3/8/8/4K2k w - - 0 1", 0, 0},  // a black knight in between
        {"8/8/8/8/8/8/8/q3K2k w - - 0 1", 5, 0},     // queen along the rank
        {"8/8/8/b7/8/8/8/4K2k w - - 0 1", 3, 0},     // bishop on the diagonal
        {"8/8/8/q7/8/8/8/4K2k w - - 0 1", 5, 0},     // queen on the diagonal
        {"8/8/8/r7/8/8/8/4K2k w - - 0 1", 0, 0},     // a rook on a diagonal attacks nothing
        {"4b3/8/8/8/8/8/8/4K2k w - - 0 1", 0, 0},    // nor does a bishop on the file
        {"8/8/8/8/8/5n2/8/4K2k w - - 0 1", 2, 0},    // knight
        {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", 6, 6},     // kings side by side
        {"8/8/8/8/8/8/3p4/4K2k w - - 0 1", 1, 0},    // a pawn on the second rank checks
        {"8/8/8/8/8/8/5p2/4K2k w - - 0 1", 1, 0},
        {"8/8/8/8/8/8/4p3/4K2k w - - 0 1", 0, 0},    // a pawn in front does not
        {"8/8/8/8/8/6p1/7K/k7 w - - 0 1", 1, 0},     // h2 and g3: k + 7
        {"8/8/8/8/8/8/K6p/7k w - - 0 1", 0, 0},      // a2 and h2: no wrap
        {"k7/8/8/8/p7/8/7K/8 w - - 0 1", 0, 0},      // h2 and a4: k + 9 would wrap
        {"k3r3/8/8/8/8/5n2/8/4K3 w - - 0 1", 4, 0},  // rook before knight
        {"k7/8/8/8/8/5n2/3p4/4K3 w - - 0 1", 2, 0},  // knight before pawn
        {"k7/8/8/b7/8/5n2/8/4K3 w - - 0 1", 3, 0},   // bishop before knight
        {"k7/8/8/8/8/8/3p4/q3K3 w - - 0 1", 5, 0},   // queen along the rank before the pawn
        {"4k3/8/8/8/8/8/8/4R2K b - - 0 1", 0, 4},    // black king: rook up the file
        {"4k3/3P4/8/8/8/8/8/7K b - - 0 1", 0, 1},    // a pawn on the seventh rank checks
        {"4k3/4P3/8/8/8/8/8/7K b - - 0 1", 0, 0},
        {"8/k7/8/7P/8/8/8/7K b - - 0 1", 0, 0},   // a7 and h5: k - 9 would wrap
        {"8/P6k/8/8/8/8/8/K7 b - - 0 1", 0, 0},   // h7 and a7: k - 7 would wrap
        {"8/7k/6P1/8/8/8/8/K7 b - - 0 1", 0, 1},  // h7 and g6: k - 9
        {"4k3/8/8/1B6/8/8/8/7K b - - 0 1", 0, 3},
        {"4k3/8/3N4/8/8/8/8/7K b - - 0 1", 0, 2},
        {"4k3/8/8/8/Q7/8/8/7K b - - 0 1", 0, 5},
    };
    for (const Attack_case& c : cases) {
        const Bitboard b = Position_from_fen(c.fen);
        EXPECT_EQ(King_attacked_white(b), c.white_king) << c.fen;
        EXPECT_EQ(King_attacked_black(b), c.black_king) << c.fen;
    }
}

TEST(KingAttacked, ASideWithoutAKingIsNotAttacked) {
    // Every black piece type points at e1 and its neighbours, but there is no white king.
    const Bitboard no_white_king = Position_from_fen("4r3/8/8/b7/8/5n2/3p4/4q2k w - - 0 1");
    EXPECT_EQ(King_attacked_white(no_white_king), 0);
    const Bitboard no_black_king = Position_from_fen("K3q3/3P4/5N2/8/B7/8/8/4R3 b - - 0 1");
    EXPECT_EQ(King_attacked_black(no_black_king), 0);
    const Bitboard empty = Position_from_fen("8/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(King_attacked_white(empty), 0);
    EXPECT_EQ(King_attacked_black(empty), 0);
}

TEST(CastlingSquareAttacked, LooksOnlyAtTheOtherSide) {
    const Bitboard b = Position_from_fen("r3k2r/8/8/8/8/1n6/3P4/R3K2R w KQkq - 0 1");
    EXPECT_NE(Castling_square_attacked_white(b, sq::c1), 0);  // the knight on b3
    EXPECT_EQ(Castling_square_attacked_white(b, sq::e1), 0);  // a white pawn on d2 is no threat
    EXPECT_EQ(Castling_square_attacked_white(b, sq::g1), 0);
    EXPECT_EQ(Castling_square_attacked_black(b, sq::c8), 0);
    const Bitboard pawns = Position_from_fen("r3k2r/4P3/8/8/8/8/5p2/R3K2R b KQkq - 0 1");
    EXPECT_NE(Castling_square_attacked_black(pawns, sq::d8), 0);
    EXPECT_NE(Castling_square_attacked_black(pawns, sq::f8), 0);
    EXPECT_EQ(Castling_square_attacked_black(pawns, sq::e8), 0);
    EXPECT_NE(Castling_square_attacked_white(pawns, sq::e1), 0);
    EXPECT_NE(Castling_square_attacked_white(pawns, sq::g1), 0);
    EXPECT_EQ(Castling_square_attacked_white(pawns, sq::f1), 0);
}

}  // namespace
