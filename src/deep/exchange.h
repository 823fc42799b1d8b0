// Static exchange evaluation: what a capture or a move to a square wins or loses when both
// sides go on taking there with their least valuable piece.
#pragma once

#include "board/bitboard.h"

namespace deep {

inline constexpr int exchange_value[7] = {0, 100, 320, 330, 500, 950, 20000};

// Whether the move of Us gains at least `threshold` centipawns by the exchange it starts.
template <Color Us>
bool Exchange_at_least(const Bitboard& b, Move move, int threshold);

extern template bool Exchange_at_least<White>(const Bitboard&, Move, int);
extern template bool Exchange_at_least<Black>(const Bitboard&, Move, int);

}  // namespace deep
