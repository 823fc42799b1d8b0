// The deep search's static evaluation: material and placement blended between middlegame and
// ending, mobility, pawn structure, passed pawns, king safety and threats.
#pragma once

#include "board/bitboard.h"

namespace deep {

// Centipawns from white's side.
int Evaluate_white(const Bitboard& b);

// From the side to move, with the side to move's small edge.
template <Color Us>
int Evaluate(const Bitboard& b);

extern template int Evaluate<White>(const Bitboard&);
extern template int Evaluate<Black>(const Bitboard&);

// The material that sets the blend: 24 with every piece on the board, 0 with pawns and kings.
int Game_phase(const Bitboard& b);

}  // namespace deep
