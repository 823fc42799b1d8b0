// The evaluation's constant data: the piece-square tables. Each table lists its 64 entries as
// stored, eight to a line, index 0 first. The non-pawn values and the knights' table are in
// board/piece_sums.h, whose sums make and unmake keep.
#pragma once

#include <cstdint>

#include "board/piece_sums.h"

using Score_table = std::int32_t[64];

// Opponent's non-pawn material at or below which a side's king and pawns play the ending.
inline constexpr std::int32_t ending_material = 1600;

// Pawns in the middle game, read with 63 - square for both colours.
inline constexpr Score_table pawn_coord_bonus = {
    0,  0,  0,  0,  0,  0, 0,  0,   //
    0,  0,  0,  0,  0,  0, 0,  0,   //
    -3, -3, 5,  5,  5,  5, -3, -3,  //
    -5, -5, -5, 10, 10, 7, -5, -5,  //
    -5, -5, -5, 10, 10, 7, -5, -5,  //
    -3, -3, 5,  5,  5,  5, -3, -3,  //
    0,  0,  0,  0,  0,  0, 0,  0,   //
    0,  0,  0,  0,  0,  0, 0,  0,   //
};

// Pawns in the ending: white reads 63 - square, black reads the square itself.
inline constexpr Score_table pawn_end_coord_bonus = {
    0,   0,   0,   0,   0,   0,   0,   0,    //
    200, 200, 200, 200, 200, 200, 200, 200,  //
    30,  30,  30,  30,  30,  30,  30,  30,   //
    20,  20,  20,  20,  20,  20,  20,  20,   //
    10,  10,  10,  10,  10,  10,  10,  10,   //
    5,   5,   5,   5,   5,   5,   5,   5,    //
    0,   0,   0,   0,   0,   0,   0,   0,    //
    0,   0,   0,   0,   0,   0,   0,   0,    //
};

// Kings in the ending, read with their own square: the centre is best.
inline constexpr Score_table king_end_coord_bonus = {
    0, 0, 0, 0,  0,  0, 0, 0,  //
    0, 4, 4, 4,  4,  4, 4, 0,  //
    0, 4, 8, 8,  8,  8, 4, 0,  //
    0, 4, 8, 10, 10, 8, 4, 0,  //
    0, 4, 8, 10, 10, 8, 4, 0,  //
    0, 4, 8, 8,  8,  8, 4, 0,  //
    0, 4, 4, 4,  4,  4, 4, 0,  //
    0, 0, 0, 0,  0,  0, 0, 0,  //
};
