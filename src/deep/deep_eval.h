// The deep search's static evaluation: material and placement blended between middlegame and
// ending, mobility, pawn structure, passed pawns, king safety and threats.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "deep/eval_weights.h"

namespace deep {

// What one evaluation was made of, for the tuner: how often each pair counted for white less
// how often for black, the king danger (which is not a pair), the blend and the ending's scale
// in 64ths.
struct Eval_trace {
    std::int16_t counts[Pair_count];
    Pair danger;
    int phase;
    int scale;
};

// When set, every evaluation fills it (zeroed first by the caller). Null in play.
extern Eval_trace* eval_trace;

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
