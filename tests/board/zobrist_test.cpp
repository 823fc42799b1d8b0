/*
 * Pins the position keys to exact values by redrawing the random numbers behind them, then checks
 * the full key of a board and its update for a move. The Keys fixture fills the shared key table
 * before each test, and filling it must restart the generator, or the expected values would hold
 * only the first time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/movegen.h"
#include "board/zobrist.h"
#include "support/positions.h"

namespace {

class Keys : public testing::Test {
protected:
    void SetUp() override { Zobrist_init(); }
};

// One key from five consecutive draws, as the keys are built.
std::uint64_t Key_of(std::uint64_t n1, std::uint64_t n2, std::uint64_t n3, std::uint64_t n4,
                     std::uint64_t n5) {
    // After all the shifts n1 starts at bit 59, n2 at 47, n3 at 31, n4 at 15 and n5 at 0. Draws
    // have 15 bits, so only the low five of n1 survive, and bits 30 and 46 are never filled.
    std::uint64_t k = n1 << 12;
    k = (k ^ n2) << 16;
    k = (k ^ n3) << 16;
    k = (k ^ n4) << 15;
    return k ^ n5;
}

TEST_F(Keys, FirstKeysAreTheKnownValues) {
    // The first five outputs of the generator from state 1 make the black pawn on a1.
    EXPECT_EQ(Key_of(41, 18467, 6334, 26500, 19169), 0x6c118c5f33c24ae1ull);
    EXPECT_EQ(zobrist_piece[Black][Pawn][sq::a1], 0x6c118c5f33c24ae1ull);
    EXPECT_EQ(zobrist_piece[White][Pawn][sq::a1], 0xc11b831d29f7df06ull);
}

TEST_F(Keys, AllKeysFollowTheGeneratorInDrawingOrder) {
    std::uint32_t state = 1;
    const auto draw = [&state]() -> std::uint64_t {
        // Unsigned 32-bit arithmetic wraps as the generator needs. From state 1 the first new
        // state is 2745024, whose upper half gives 41.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 32767u;
    };
    for (int colour = 0; colour < 2; ++colour) {
        // Piece 0 has zero keys and uses up no draws, so the sequence goes straight to piece 1.
        for (int square = 0; square < 64; ++square)
            EXPECT_EQ(zobrist_piece[colour][0][square], 0u);
        for (int piece = 1; piece <= 6; ++piece) {
            for (int square = 0; square < 64; ++square) {
                // Declarators in one declaration are evaluated left to right; passing five draw()
                // calls as arguments would leave their order open.
                const std::uint64_t n1 = draw(), n2 = draw(), n3 = draw(), n4 = draw(), n5 = draw();
                const std::uint64_t key = zobrist_piece[colour][piece][square];
                ASSERT_EQ(key, Key_of(n1, n2, n3, n4, n5))
                    << colour << " " << piece << " " << square;
                ASSERT_EQ(key & (std::uint64_t{1} << 30 | std::uint64_t{1} << 46), 0u);
            }
        }
    }
    // Filling the table again gives the same keys.
    const std::uint64_t first = zobrist_piece[Black][Pawn][sq::a1];
    Zobrist_init();
    EXPECT_EQ(zobrist_piece[Black][Pawn][sq::a1], first);
}

TEST_F(Keys, FullKeyCoversPiecePlacementOnly) {
    Bitboard empty = Position_from_fen("8/8/8/8/8/8/8/8 w - - 0 1");
    Hash_key_full(empty);
    EXPECT_EQ(empty.hash_key, 0xf3218f1c9510786cull);

    Bitboard pawns = Position_from_fen("8/8/8/8/8/8/8/P6p w - - 0 1");
    Hash_key_full(pawns);
    EXPECT_EQ(pawns.hash_key, 0xf3218f1c9510786cull ^ zobrist_piece[White][Pawn][sq::a1] ^
                                  zobrist_piece[Black][Pawn][sq::h1]);

    // Side to move, castling rights and the en-passant square do not enter the key.
    const std::string board = "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR";
    Bitboard a = Position_from_fen(board + " w KQkq d6 0 1");
    Bitboard b = Position_from_fen(board + " b - - 0 1");
    // A leftover key must be overwritten, not mixed into the result, or a and b would differ.
    a.hash_key = 1;
    Hash_key_full(a);
    Hash_key_full(b);
    EXPECT_EQ(a.hash_key, b.hash_key);
    EXPECT_EQ(a.hash_key & (std::uint64_t{1} << 30 | std::uint64_t{1} << 46), 0u);

    // Colour and piece both count.
    Bitboard black_pawn = Position_from_fen("8/8/8/8/8/8/8/p7 w - - 0 1");
    Bitboard white_knight = Position_from_fen("8/8/8/8/8/8/8/N7 w - - 0 1");
    Hash_key_full(black_pawn);
    Hash_key_full(white_knight);
    EXPECT_NE(black_pawn.hash_key, pawns.hash_key);
    EXPECT_NE(white_knight.hash_key, black_pawn.hash_key);
}

TEST_F(Keys, UpdateByColourAtRunTimeMatchesTheTwins) {
    Bitboard b = Position_from_fen(Start_fen);
    Hash_key_full(b);
    Move_list list;
    Generate_all<White>(b, list);
    for (int i = 0; i < list.move_count; ++i) {
        // Every move starts from fresh copies, because the update changes the key in the board it
        // is given.
        Bitboard by_template = b, by_colour = b;
        Hash_key_update<White>(list, i, by_template);
        Hash_key_update(1, list, i, by_colour);
        EXPECT_EQ(by_template.hash_key, by_colour.hash_key);
        EXPECT_NE(by_template.hash_key, b.hash_key);
        // These are still white's moves, so this compares only the two forms of the call, not a
        // key for a real black move.
        Hash_key_update<Black>(list, i, by_template);
        Hash_key_update(0, list, i, by_colour);
        EXPECT_EQ(by_template.hash_key, by_colour.hash_key);
    }
    // A word of no known kind changes nothing.
    list.moves[0] = Make_move_word(0, 0, sq::e2, sq::e4, Pawn);
    // Slot 0 was overwritten after the loop had used it, and b still holds the starting key to
    // compare with.
    Bitboard unknown = b;
    Hash_key_update<White>(list, 0, unknown);
    EXPECT_EQ(unknown.hash_key, b.hash_key);
}

}  // namespace
