// Sums over the pieces that the evaluation reads at every node and that change only when a
// piece moves, is taken or promotes: each side's non-pawn material and the knights' placement.
// Make and unmake keep them, so the evaluation does not recount them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/bitboard.h"
#include "board/tables.h"

// By piece code; pawns and kings do not count towards the phase.
inline constexpr std::int32_t non_pawn_value[7] = {0, 0, 400, 400, 600, 1100, 0};

// Every knight, read with its own square.
inline constexpr std::int32_t knight_coord_bonus[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 3, 3, 3, 3, 3, 3, 0,  //
    1, 3, 7, 6, 6, 7, 3, 1,  //
    2, 5, 6, 8, 8, 6, 5, 2,  //
    2, 5, 6, 8, 8, 6, 5, 2,  //
    1, 3, 7, 6, 6, 7, 3, 1,  //
    0, 3, 3, 3, 3, 3, 3, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
};

namespace piece_sums_detail {

// A knight's placement bonus plus the number of squares it reaches, which the board around it
// does not change; the rows of the other codes are zero, so that make and unmake add a row
// without asking which piece it is.
constexpr std::array<std::array<std::int32_t, 64>, 7> Knight_placement() {
    std::array<std::array<std::int32_t, 64>, 7> t{};
    for (int s = 0; s < 64; ++s)
        t[Knight][s] = knight_coord_bonus[s] + std::popcount(knight_attack[s]);
    return t;
}

}  // namespace piece_sums_detail

inline constexpr std::array<std::array<std::int32_t, 64>, 7> knight_placement =
    piece_sums_detail::Knight_placement();

template <Color C, class B>
constexpr auto& Non_pawn_of(B& b) {
    if constexpr (C == White)
        return b.white_non_pawn;
    else
        return b.black_non_pawn;
}

// A piece of C with this code comes onto s (change 1) or leaves it (change -1).
template <Color C>
inline void Piece_sums_change(Bitboard& b, int code, int s, int change) {
    Non_pawn_of<C>(b) += change * non_pawn_value[code];
    b.knight_balance += (C == White ? change : -change) * knight_placement[code][s];
}

// A piece of C with this code goes from one square to another.
template <Color C>
inline void Piece_sums_move(Bitboard& b, int code, int from, int to) {
    const std::int32_t gain = knight_placement[code][to] - knight_placement[code][from];
    b.knight_balance += C == White ? gain : -gain;
}

// Sets the sums from the name tables, when a position is set up.
inline void Piece_sums_full(Bitboard& b) {
    b.white_non_pawn = b.black_non_pawn = b.knight_balance = 0;
    for (int s = 0; s < 64; ++s) {
        Piece_sums_change<White>(b, b.white_name_from_coord[s], s, 1);
        Piece_sums_change<Black>(b, b.black_name_from_coord[s], s, 1);
    }
}
