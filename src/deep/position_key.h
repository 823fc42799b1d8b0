// The key the deep search stores and compares positions by: the placement key the board keeps,
// with the side to move, the castling rights and a capture en passant that can be made.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/tables.h"

namespace deep {

// Fixed numbers of a splitmix64 sequence, the same on every platform.
struct Key_extras {
    std::uint64_t black_to_move;
    std::uint64_t castling[16];
    std::uint64_t passage_file[8];
};

constexpr Key_extras Make_key_extras() {
    Key_extras k{};
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto next = [&state]() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    k.black_to_move = next();
    for (auto& c : k.castling)
        c = next();
    k.castling[0] = 0;
    for (auto& f : k.passage_file)
        f = next();
    return k;
}

inline constexpr Key_extras key_extras = Make_key_extras();

inline int Castling_index(const Bitboard& b) {
    return (b.castling_K ? 1 : 0) | (b.castling_Q ? 2 : 0) | (b.castling_k ? 4 : 0) |
           (b.castling_q ? 8 : 0);
}

// Us is the side to move. An en-passant square counts only when a pawn of Us can take there,
// so that a double step nobody can answer so does not make a repeated position look new.
template <Color Us>
inline std::uint64_t Position_key(const Bitboard& b) {
    std::uint64_t key = b.hash_key ^ key_extras.castling[Castling_index(b)];
    if constexpr (Us == Black) key ^= key_extras.black_to_move;
    if (b.taking_passage_yes) {
        const int target = b.taking_passage_x + 8 * b.taking_passage_y;
        const Square_table& from = Us == White ? black_pawn_attack : white_pawn_attack;
        if (from[target] & Pieces_of<Us>(b)[Pawn])
            key ^= key_extras.passage_file[b.taking_passage_x];
    }
    return key;
}

inline std::uint64_t Position_key(const Bitboard& b, Color to_move) {
    return to_move == White ? Position_key<White>(b) : Position_key<Black>(b);
}

}  // namespace deep
