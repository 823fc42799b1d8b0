// Static evaluation, from white's point of view: the material balance (kept incrementally in
// the record's eval field) and the positional part computed by Evaluate, which depends on the
// pieces alone (the pawn terms come from a table keyed by the pawn sets).
#pragma once

#include <cstdint>

#include "board/bitboard.h"

std::int32_t Material_balance(const Bitboard& b);
std::int32_t Evaluate(const Bitboard& b);

// Squares the piece on `square` reaches; raises `counter` when one of them is next to the
// enemy king on `enemy_king`.
int Queen_mobility(const Bitboard& b, int square, int enemy_king, int& counter);
int Rook_mobility(const Bitboard& b, int square, int enemy_king, int& counter);
int Bishop_mobility(const Bitboard& b, int square, int enemy_king, int& counter);
