// The evaluation's constant data: the piece-square tables (the non-pawn values for the game
// phase are in board/non_pawn_material.h). Each table lists its 64 entries as stored, eight to a
// line, index 0 first.
#pragma once

#include <cstdint>

using Score_table = std::int32_t[64];

// Opponent's non-pawn material at or below which a side's king and pawns play the ending.
inline constexpr std::int32_t ending_material = 1600;

// Every knight, read with its own square.
inline constexpr Score_table knight_coord_bonus = {
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 3, 3, 3, 3, 3, 3, 0,  //
    1, 3, 7, 6, 6, 7, 3, 1,  //
    2, 5, 6, 8, 8, 6, 5, 2,  //
    2, 5, 6, 8, 8, 6, 5, 2,  //
    1, 3, 7, 6, 6, 7, 3, 1,  //
    0, 3, 3, 3, 3, 3, 3, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
};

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
