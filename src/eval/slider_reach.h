// Squares a sliding piece reaches on its file, its rank and its two diagonals, each ray ending
// on its first occupied square (that square included), without a branch or a bit scan. The
// evaluation counts these sets for mobility.
#pragma once

#include <array>
#include <cstdint>

#include "board/tables.h"

namespace slider_detail {

// The lines through each square, the square itself left out.
struct Lines {
    Bitmask file;
    Bitmask diagonal;
    Bitmask anti_diagonal;
};

constexpr std::array<Lines, 64> Line_masks() {
    std::array<Lines, 64> t{};
    for (int s = 0; s < 64; ++s)
        t[s] = {ray_up[s] | ray_down[s], ray_up_right[s] | ray_down_left[s],
                ray_up_left[s] | ray_down_right[s]};
    return t;
}

inline constexpr std::array<Lines, 64> lines = Line_masks();

// Files reached along a rank by a slider on `file`, for each occupancy of the six inner files
// (bit i is file i + 1): the edge files never stop a ray earlier than the edge does.
constexpr std::array<std::array<std::uint8_t, 64>, 8> Rank_reach_table() {
    std::array<std::array<std::uint8_t, 64>, 8> t{};
    for (int file = 0; file < 8; ++file)
        for (int inner = 0; inner < 64; ++inner) {
            const int occupied = inner << 1;
            int reach = 0;
            for (int f = file + 1; f < 8; ++f) {
                reach |= 1 << f;
                if (occupied & (1 << f)) break;
            }
            for (int f = file - 1; f >= 0; --f) {
                reach |= 1 << f;
                if (occupied & (1 << f)) break;
            }
            t[file][inner] = static_cast<std::uint8_t>(reach);
        }
    return t;
}

inline constexpr std::array<std::array<std::uint8_t, 64>, 8> rank_reach = Rank_reach_table();

inline Bitmask Byte_swap(Bitmask set) {
    return __builtin_bswap64(set);
}

// A line with at most one square on each rank (a file or a diagonal): subtracting the slider
// from the occupied squares above it flips exactly the squares up to the first blocker; the
// same on the byte-swapped board gives the squares below it.
inline Bitmask Line_reach(int s, Bitmask occupied, Bitmask line) {
    const Bitmask slider = coord_mask[s];
    Bitmask forward = occupied & line;
    Bitmask reverse = Byte_swap(forward);
    forward -= slider;
    reverse -= Byte_swap(slider);
    return (forward ^ Byte_swap(reverse)) & line;
}

}  // namespace slider_detail

inline Bitmask File_reach(int s, Bitmask occupied) {
    return slider_detail::Line_reach(s, occupied, slider_detail::lines[s].file);
}

inline Bitmask Rank_reach(int s, Bitmask occupied) {
    const int shift = Rank_of(s) * 8;
    const int inner = static_cast<int>((occupied >> (shift + 1)) & 63);
    return Bitmask{slider_detail::rank_reach[File_of(s)][inner]} << shift;
}

// Both diagonals.
inline Bitmask Diagonal_reach(int s, Bitmask occupied) {
    return slider_detail::Line_reach(s, occupied, slider_detail::lines[s].diagonal) |
           slider_detail::Line_reach(s, occupied, slider_detail::lines[s].anti_diagonal);
}

inline Bitmask Queen_reach(int s, Bitmask occupied) {
    return File_reach(s, occupied) | Rank_reach(s, occupied) | Diagonal_reach(s, occupied);
}
