// The slow, literal evaluation: walks squares one step at a time and reads only the two name
// tables, so it shares no ray table, bit scan, set trick or cache with the engine.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

namespace literal {

// Non-pawn material of the side whose name table is given.
int Non_pawn(const std::int32_t (&names)[64]);

// The lowest square holding a king in the name table; 0 when there is none.
int King_square(const std::int32_t (&names)[64]);

// What Evaluate returns.
int Evaluate(const Bitboard& b);

}  // namespace literal
