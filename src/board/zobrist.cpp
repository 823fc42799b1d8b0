/*
 * Fills the table of piece and square numbers, and computes a board's key as the exclusive-or of
 * the entries for the pieces standing on it. Zobrist_init has to run before the first key is made,
 * and the order of its loops decides which number each entry gets.
 */
#include "board/zobrist.h"

#include <initializer_list>

std::uint64_t zobrist_piece[2][7][64];

namespace {

// The engine's own copy of the classic linear congruential generator, started from state 1,
// so that the keys are the same on every platform.
struct Key_random {
    std::uint32_t state = 1;

    std::uint64_t Next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 32767u;
    }
};

}  // namespace

void Zobrist_init() {
    Key_random random;
    for (const int colour : {Black, White}) {
        for (int piece = Pawn; piece <= King; ++piece) {
            for (int square = 0; square < 64; ++square) {
                // The five 15-bit draws end up starting at bits 59, 47, 31, 15 and 0; only the low
                // five bits of the first one fit.
                std::uint64_t key = random.Next() << 12;
                key = (key ^ random.Next()) << 16;
                key = (key ^ random.Next()) << 16;
                key = (key ^ random.Next()) << 15;
                key ^= random.Next();
                zobrist_piece[colour][piece][square] = key;
            }
        }
    }
}

void Hash_key_full(Bitboard& b) {
    std::uint64_t key = Zobrist_start;
    for (int square = 0; square < 64; ++square) {
        // A name of 0 means that colour has nothing on the square.
        if (const int n = b.white_name_from_coord[square]) key ^= zobrist_piece[White][n][square];
        if (const int n = b.black_name_from_coord[square]) key ^= zobrist_piece[Black][n][square];
    }
    b.hash_key = key;
}

void Hash_key_update(int colour, const Move_list& list, int index, Bitboard& b) {
    if (colour == White)
        Hash_key_update<White>(list, index, b);
    else
        Hash_key_update<Black>(list, index, b);
}
