/*
 * Scores a position by stepping over the board square by square. Evaluate works out an ending flag
 * and a king square for each side, then calls Side once per colour. Side adds king, piece and pawn
 * terms from that colour's own view and raises a counter for each queen, rook, bishop or knight
 * that reaches a square beside the enemy king. Evaluate joins both results into one score seen
 * from White. Squares are numbered rank * 8 + file.
 */
#include "eval/literal_evaluate.h"

#include <cstdlib>

#include "board/non_pawn_material.h"
#include "eval/eval_tables.h"

namespace literal {

namespace {

bool On_board(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

bool Occupied(const Bitboard& b, int s) {
    return b.white_name_from_coord[s] != 0 || b.black_name_from_coord[s] != 0;
}

// File and rank distances are compared apart, so squares 7 and 8 do not pass as neighbours across
// the board edge. The king's own square does not count.
bool Next_to(int s, int king) {
    const int df = std::abs(s % 8 - king % 8), dr = std::abs(s / 8 - king / 8);
    return (df | dr) != 0 && df <= 1 && dr <= 1;
}

// Squares reached along the given directions, each ray ending on its first occupied square.
int Slider(const Bitboard& b, int s, const int (*steps)[2], int count, int enemy_king,
           int& counter) {
    int reached = 0;
    bool near_king = false;
    for (int d = 0; d < count; ++d) {
        for (int f = s % 8 + steps[d][0], r = s / 8 + steps[d][1]; On_board(f, r);
             f += steps[d][0], r += steps[d][1]) {
            ++reached;
            near_king |= Next_to(r * 8 + f, enemy_king);
            if (Occupied(b, r * 8 + f)) break;
        }
    }
    // One piece adds at most one, however many of its rays touch squares beside the king.
    if (near_king) ++counter;
    return reached;
}

const int Queen_steps[8][2] = {{0, 1}, {-1, 0}, {0, -1},  {1, 0},
                               {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
const int Rook_steps[2][2] = {{0, 1}, {0, -1}};
const int Bishop_steps[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
const int Knight_steps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// No pawn of `names` on the file from `s` onwards in direction `dr` (the start excluded).
bool File_free(const std::int32_t (&names)[64], int file, int rank, int dr) {
    if (file < 0 || file > 7) return true;
    for (int r = rank + dr; r >= 0 && r < 8; r += dr)
        if (names[r * 8 + file] == Pawn) return false;
    return true;
}

// One side's terms from its own point of view.
int Side(const Bitboard& b, bool white, bool ending, int own_king, bool has_king, int enemy_king,
         int& counter) {
    const auto& names = white ? b.white_name_from_coord : b.black_name_from_coord;
    const auto& their = white ? b.black_name_from_coord : b.white_name_from_coord;
    const int ahead = white ? 1 : -1;
    int score = 0;
    if (has_king) {
        if (ending) {
            score += king_end_coord_bonus[own_king];
        } else {
            int empty = 0;
            for (int df = -1; df <= 1; ++df) {
                const int f = own_king % 8 + df, r = own_king / 8 + ahead;
                // Any own piece fills a shelter square, while an enemy piece there still counts as
                // empty. A king on 6 looks at 13, 14 and 15; with pawns on 13 and 15 it loses 20.
                if (On_board(f, r) && names[r * 8 + f] == 0) ++empty;
            }
            score -= 20 * empty;
            // A king on 6 with a rook on 5, or on 2 with a rook on 3, earns the bonus; for Black
            // it is 62 with 61, or 58 with 59.
            const int g = white ? 6 : 62, c = white ? 2 : 58;
            if ((own_king == g && names[g - 1] == Rook) || (own_king == c && names[c + 1] == Rook))
                score += 30;
        }
    }
    for (int s = 0; s < 64; ++s)
        if (names[s] == Queen) score += Slider(b, s, Queen_steps, 8, enemy_king, counter);
    for (int s = 0; s < 64; ++s)
        if (names[s] == Rook) score += Slider(b, s, Rook_steps, 2, enemy_king, counter);
    for (int s = 0; s < 64; ++s)
        if (names[s] == Bishop) score += Slider(b, s, Bishop_steps, 4, enemy_king, counter);
    for (int s = 0; s < 64; ++s) {
        if (names[s] != Knight) continue;
        int reached = 0;
        bool near_king = false;
        for (const auto& step : Knight_steps) {
            const int f = s % 8 + step[0], r = s / 8 + step[1];
            if (!On_board(f, r)) continue;
            // A square counts whether or not it is occupied, by either side.
            ++reached;
            near_king |= Next_to(r * 8 + f, enemy_king);
        }
        if (near_king) ++counter;
        score += knight_coord_bonus[s] + reached;
    }
    int on_file[8] = {};
    for (int s = 0; s < 64; ++s) {
        if (names[s] != Pawn) continue;
        const int file = s % 8, rank = s / 8;
        if (!ending) {
            score += pawn_coord_bonus[63 - s];
        } else {
            score += pawn_end_coord_bonus[white ? 63 - s : s];
            if (File_free(their, file, rank, ahead)) {
                const bool right = file != 7 && File_free(their, file + 1, rank, ahead);
                const bool left = file != 0 && File_free(their, file - 1, rank, ahead);
                // A pawn free on its own file gets 5, with one free neighbour file 10, with both 5
                // + 5 + 5 + 35 = 50. An edge pawn has a single neighbour file, so it stops at 10.
                score += 5 + (right ? 5 : 0) + (left ? 5 : 0) + (right && left ? 35 : 0);
            }
        }
        ++on_file[file];
    }
    // Charged once per file: three pawns on a file cost 20, the same as two.
    for (const int count : on_file)
        if (count > 1) score -= 20;
    return score;
}

}  // namespace

int Non_pawn(const std::int32_t (&names)[64]) {
    int material = 0;
    for (int s = 0; s < 64; ++s)
        material += non_pawn_value[names[s]];
    return material;
}

int King_square(const std::int32_t (&names)[64]) {
    for (int s = 0; s < 64; ++s)
        if (names[s] == King) return s;
    return 0;
}

int Evaluate(const Bitboard& b) {
    // Each side's flag depends on the other side's material, so one side can play the ending while
    // the other does not.
    const bool white_ending = Non_pawn(b.black_name_from_coord) <= 1600;
    const bool black_ending = Non_pawn(b.white_name_from_coord) <= 1600;
    // King_square gives 0 for a missing king too, so has_king is taken from the piece mask.
    // enemy_king carries no such flag: without an enemy king, nearness is measured from square 0.
    const int white_king = King_square(b.white_name_from_coord);
    const int black_king = King_square(b.black_name_from_coord);
    int white_counter = 0, black_counter = 0;
    const int white = Side(b, true, white_ending, white_king, b.white_piece[King] != 0, black_king,
                           white_counter);
    const int black = Side(b, false, black_ending, black_king, b.black_piece[King] != 0, white_king,
                           black_counter);
    return white - black + 3 * (white_counter - black_counter);
}

}  // namespace literal
