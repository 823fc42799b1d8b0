// Squares a sliding piece reaches on its file, its rank and its two diagonals, each ray ending
// on its first occupied square (that square included): the board's attack sets cut to the lines
// the evaluation counts for mobility.
#pragma once

#include <array>

#include "board/slider_attacks.h"
#include "board/tables.h"

namespace reach_detail {

// The file and the rank through each square, the square itself left out.
struct Lines {
    Bitmask file;
    Bitmask rank;
};

constexpr std::array<Lines, 64> Line_masks() {
    std::array<Lines, 64> t{};
    for (int s = 0; s < 64; ++s)
        t[s] = {ray_up[s] | ray_down[s], ray_left[s] | ray_right[s]};
    return t;
}

inline constexpr std::array<Lines, 64> lines = Line_masks();

}  // namespace reach_detail

inline Bitmask File_reach(int s, Bitmask occupied) {
    return Rook_attacks(s, occupied) & reach_detail::lines[s].file;
}

inline Bitmask Rank_reach(int s, Bitmask occupied) {
    return Rook_attacks(s, occupied) & reach_detail::lines[s].rank;
}

// Both diagonals.
inline Bitmask Diagonal_reach(int s, Bitmask occupied) {
    return Bishop_attacks(s, occupied);
}

inline Bitmask Queen_reach(int s, Bitmask occupied) {
    return Queen_attacks(s, occupied);
}
