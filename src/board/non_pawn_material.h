// Each side's non-pawn material, which the evaluation reads at every node to tell the middle
// game from the ending, and which changes only when a piece is taken or a pawn promotes. Make
// and unmake keep it in the record, so the evaluation does not recount it.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

// By piece code; pawns and kings do not count towards the phase.
inline constexpr std::int32_t non_pawn_value[7] = {0, 0, 400, 400, 600, 1100, 0};

// A piece of C with this code comes onto the board (change 1) or leaves it (change -1).
template <Color C>
inline void Non_pawn_change(Bitboard& b, int code, int change) {
    Non_pawn_of<C>(b) += change * non_pawn_value[code];
}

// Sets both sides' material from the name tables, when a position is set up.
inline void Non_pawn_full(Bitboard& b) {
    b.white_non_pawn = b.black_non_pawn = 0;
    for (int s = 0; s < 64; ++s) {
        Non_pawn_change<White>(b, b.white_name_from_coord[s], 1);
        Non_pawn_change<Black>(b, b.black_name_from_coord[s], 1);
    }
}
