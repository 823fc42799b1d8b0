/*
 * Pins down the packed move word, the numeric codes of kinds, pieces and squares, and the memory
 * layout of the move list. Make_move_word packs five fields, the readers must give them back, and
 * a sum of products states separately where each field sits. Plain numbers then fix the named
 * constants, so renumbering them fails here even while packing and reading still agree.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "board/bitboard.h"

namespace {

struct Word_case {
    int captured, kind, from, to, name;
};

TEST(MoveWord, PacksFiveFieldsAndReadsThemBack) {
    const Word_case cases[] = {
        {0, kind_castling_queen, sq::e1, sq::c1, King},  // white castles queen side
        {Rook, kind_capture_promotion + Queen, sq::a7, sq::b8, Pawn},
        {Pawn, kind_taking_passage, sq::e5, sq::d6, Pawn},
        {0, kind_quiet, sq::h8, sq::a1, Queen},
        {King, kind_capture, sq::a1, sq::h8, Rook},
        {0, kind_promotion + Knight, sq::h2, sq::h1, Pawn},
    };
    for (const Word_case& c : cases) {
        const Move word = Make_move_word(c.captured, c.kind, c.from, c.to, c.name);
        // The factors are 2 to the 6th, 12th, 18th and 24th, so the four lower fields have six
        // bits each, and King (6) needs three bits from bit 24, which leaves bit 27 and above
        // empty.
        const std::uint32_t expected = static_cast<std::uint32_t>(
            c.captured + c.kind * 64 + c.from * 4096 + c.to * 262144 + c.name * 16777216);
        EXPECT_EQ(word, expected);
        EXPECT_EQ(word >> 27, 0u);
        EXPECT_EQ(Captured_name(word), c.captured);
        EXPECT_EQ(Move_kind_of(word), c.kind);
        EXPECT_EQ(From_coord(word), c.from);
        EXPECT_EQ(To_coord(word), c.to);
        EXPECT_EQ(Move_name(word), c.name);
    }
    // White's queen-side castling and a7xb8=Q taking a rook, as whole words.
    EXPECT_EQ(Make_move_word(0, 3, 4, 2, 6), 0u + 3 * 64 + 4 * 4096 + 2 * 262144 + 6 * 16777216);
    EXPECT_EQ(Make_move_word(4, 25, 48, 57, 1), 4u + 25 * 64 + 48 * 4096 + 57 * 262144 + 16777216);
}

TEST(MoveWord, KindsAndPieceCodesHaveTheirValues) {
    EXPECT_EQ(kind_quiet, 1);
    EXPECT_EQ(kind_capture, 2);
    EXPECT_EQ(kind_castling_queen, 3);
    EXPECT_EQ(kind_castling_king, 4);
    EXPECT_EQ(kind_taking_passage, 5);
    // A promotion kind is a base plus the new piece: 10 + Knight (2) gives 12, and with a capture
    // 20 + Queen (5) gives 25.
    EXPECT_EQ(kind_promotion + Knight, 12);
    EXPECT_EQ(kind_promotion + Queen, 15);
    EXPECT_EQ(kind_capture_promotion + Knight, 22);
    EXPECT_EQ(kind_capture_promotion + Queen, 25);
    const int codes[] = {No_piece, Pawn, Knight, Bishop, Rook, Queen, King};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(codes[n], n);
    EXPECT_EQ(sq::a1, 0);
    EXPECT_EQ(sq::h1, 7);
    EXPECT_EQ(sq::a2, 8);
    EXPECT_EQ(sq::e1, 4);
    EXPECT_EQ(sq::e8, 60);
    EXPECT_EQ(sq::h8, 63);
}

TEST(MoveList, HoldsTwoHundredFiftySixMovesScoresAndTwoCounts) {
    Move_list list;
    EXPECT_EQ(std::size(list.moves), 256u);
    EXPECT_EQ(std::size(list.scores), 256u);
    // 256 moves, 256 scores and two counts make 514, which leaves no room for padding or another
    // field.
    EXPECT_EQ(sizeof(Move_list), 514 * sizeof(std::int32_t));
    EXPECT_LT(offsetof(Move_list, moves), offsetof(Move_list, scores));
    EXPECT_LT(offsetof(Move_list, scores), offsetof(Move_list, capture_count));
    EXPECT_LT(offsetof(Move_list, capture_count), offsetof(Move_list, move_count));
}

}  // namespace
