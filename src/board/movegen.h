// Pseudo-legal move generation in the engine's fixed order, each move with its ordering score.
#pragma once

#include "board/attacks.h"
#include "board/bitboard.h"

// Writes the captures, promotions and en-passant captures of Us from entry 0; sets both counts.
template <Color Us>
void Generate_captures(const Bitboard& b, Move_list& list);

// Appends the quiet moves and castling of Us from move_count; raises move_count.
template <Color Us>
void Generate_quiet(const Bitboard& b, Move_list& list);

// Appends a castling move of the king on king_square to `to`, kind 3 or 4.
void Add_castling(Move_list& list, int king_square, int to, int kind);

extern template void Generate_captures<White>(const Bitboard&, Move_list&);
extern template void Generate_captures<Black>(const Bitboard&, Move_list&);
extern template void Generate_quiet<White>(const Bitboard&, Move_list&);
extern template void Generate_quiet<Black>(const Bitboard&, Move_list&);

inline void Generate_captures_white(const Bitboard& b, Move_list& list) {
    Generate_captures<White>(b, list);
}
inline void Generate_captures_black(const Bitboard& b, Move_list& list) {
    Generate_captures<Black>(b, list);
}
inline void Generate_quiet_white(const Bitboard& b, Move_list& list) {
    Generate_quiet<White>(b, list);
}
inline void Generate_quiet_black(const Bitboard& b, Move_list& list) {
    Generate_quiet<Black>(b, list);
}

// Both generators of the side: captures first, then quiet moves.
template <Color Us>
inline void Generate_all(const Bitboard& b, Move_list& list) {
    Generate_captures<Us>(b, list);
    Generate_quiet<Us>(b, list);
}
