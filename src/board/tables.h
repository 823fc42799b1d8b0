// Constant square tables and the two bit scans. Every table is built by the compiler; nothing
// is computed when the program starts.
#pragma once

#include <array>
#include <bit>

#include "board/bitboard.h"

using Square_table = std::array<Bitmask, 64>;

namespace tables_detail {

constexpr bool On_board(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// Squares reached from each square by single steps (df, dr) from a list.
template <std::size_t N>
constexpr Square_table Steps(const int (&steps)[N][2]) {
    Square_table t{};
    for (int s = 0; s < 64; ++s) {
        for (const auto& step : steps) {
            const int f = File_of(s) + step[0], r = Rank_of(s) + step[1];
            if (On_board(f, r)) t[s] |= Bitmask{1} << (r * 8 + f);
        }
    }
    return t;
}

// Squares reached from each square by repeating one step up to the board's edge.
constexpr Square_table Ray(int df, int dr) {
    Square_table t{};
    for (int s = 0; s < 64; ++s) {
        for (int f = File_of(s) + df, r = Rank_of(s) + dr; On_board(f, r); f += df, r += dr)
            t[s] |= Bitmask{1} << (r * 8 + f);
    }
    return t;
}

// Pawn captures: nothing from the first and last rank.
constexpr Square_table Pawn_attack(int dr) {
    Square_table t{};
    for (int s = 0; s < 64; ++s) {
        if (Rank_of(s) == 0 || Rank_of(s) == 7) continue;
        for (int df : {-1, 1}) {
            const int f = File_of(s) + df, r = Rank_of(s) + dr;
            if (On_board(f, r)) t[s] |= Bitmask{1} << (r * 8 + f);
        }
    }
    return t;
}

// Squares from which an enemy pawn attacks a king on each square. Unlike the capture tables
// this includes kings on the first and last rank: a pawn on the second rank does give check.
constexpr Square_table Pawn_threat(int dr) {
    Square_table t{};
    for (int s = 0; s < 64; ++s) {
        for (int df : {-1, 1}) {
            const int f = File_of(s) + df, r = Rank_of(s) + dr;
            if (On_board(f, r)) t[s] |= Bitmask{1} << (r * 8 + f);
        }
    }
    return t;
}

constexpr Square_table Coord_mask() {
    Square_table t{};
    for (int s = 0; s < 64; ++s)
        t[s] = Bitmask{1} << s;
    return t;
}

constexpr int King_steps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
constexpr int Knight_steps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1},
                                    {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};

}  // namespace tables_detail

// The squares of the a-file and of the h-file.
inline constexpr Bitmask file_a_squares = 0x0101010101010101ull;
inline constexpr Bitmask file_h_squares = file_a_squares << 7;

inline constexpr Square_table coord_mask = tables_detail::Coord_mask();
inline constexpr Square_table king_attack = tables_detail::Steps(tables_detail::King_steps);
inline constexpr Square_table knight_attack = tables_detail::Steps(tables_detail::Knight_steps);
inline constexpr Square_table white_pawn_attack = tables_detail::Pawn_attack(1);
inline constexpr Square_table black_pawn_attack = tables_detail::Pawn_attack(-1);
inline constexpr Square_table ray_up = tables_detail::Ray(0, 1);
inline constexpr Square_table ray_down = tables_detail::Ray(0, -1);
inline constexpr Square_table ray_right = tables_detail::Ray(1, 0);
inline constexpr Square_table ray_left = tables_detail::Ray(-1, 0);
inline constexpr Square_table ray_up_right = tables_detail::Ray(1, 1);
inline constexpr Square_table ray_up_left = tables_detail::Ray(-1, 1);
inline constexpr Square_table ray_down_right = tables_detail::Ray(1, -1);
inline constexpr Square_table ray_down_left = tables_detail::Ray(-1, -1);

// Where a black pawn stands when it attacks a white king on the square, and the reverse.
inline constexpr Square_table white_king_pawn_threat = tables_detail::Pawn_threat(1);
inline constexpr Square_table black_king_pawn_threat = tables_detail::Pawn_threat(-1);

// Lowest square of a non-empty set.
inline int Bit_scan_forward(Bitmask set) {
    return std::countr_zero(set);
}
// Highest square of a non-empty set.
inline int Bit_scan_reverse(Bitmask set) {
    return 63 - std::countl_zero(set);
}
inline int Bit_count(Bitmask set) {
    return std::popcount(set);
}

// The eight directions of the sliding pieces. The first four (up, right, up-right, up-left)
// run towards higher square numbers, so their nearest blocker is the lowest set square.
enum Direction : int { Up, Left, Down, Right, Up_right, Up_left, Down_left, Down_right };

template <Direction D>
constexpr const Square_table& Ray_table() {
    if constexpr (D == Up)
        return ray_up;
    else if constexpr (D == Left)
        return ray_left;
    else if constexpr (D == Down)
        return ray_down;
    else if constexpr (D == Right)
        return ray_right;
    else if constexpr (D == Up_right)
        return ray_up_right;
    else if constexpr (D == Up_left)
        return ray_up_left;
    else if constexpr (D == Down_left)
        return ray_down_left;
    else
        return ray_down_right;
}

template <Direction D>
constexpr bool Ray_ascends = D == Up || D == Right || D == Up_right || D == Up_left;

// Nearest occupied square of a non-empty set of blockers on a ray of direction D.
template <Direction D>
inline int Nearest_blocker(Bitmask blockers) {
    if constexpr (Ray_ascends<D>)
        return Bit_scan_forward(blockers);
    else
        return Bit_scan_reverse(blockers);
}

// Squares a slider on s reaches along D, the nearest occupied square included.
template <Direction D>
inline Bitmask Ray_reach(int s, Bitmask occupied) {
    const Square_table& ray = Ray_table<D>();
    const Bitmask blockers = ray[s] & occupied;
    if (!blockers) return ray[s];
    return ray[s] ^ ray[Nearest_blocker<D>(blockers)];
}
