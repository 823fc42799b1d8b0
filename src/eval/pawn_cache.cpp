#include "eval/pawn_cache.h"

#include "board/tables.h"
#include "eval/eval_tables.h"

Pawn_entry pawn_cache[pawn_cache_size];

namespace {

// Every square on the same file as a square of the set, from that square towards rank 8 (up)
// or rank 1 (down), the square itself included.
constexpr Bitmask Fill_up(Bitmask set) {
    set |= set << 8;
    set |= set << 16;
    return set | set << 32;
}
constexpr Bitmask Fill_down(Bitmask set) {
    set |= set >> 8;
    set |= set >> 16;
    return set | set >> 32;
}

// Us's pawn placement, passed pawns (ending only) and doubled pawns, in both phases. A pawn
// scores in the ending for a free way ahead on its own file, then for each neighbouring file
// free ahead of it; free on all three, it is a passed pawn. The terms of each kind are counted
// over the whole set at once.
template <Color Us>
void Pawn_terms(Bitmask own_pawns, Bitmask their_pawns, std::int32_t (&score)[2]) {
    int middle = 0, ending = 0;
    for (Bitmask set = own_pawns; set; set &= set - 1) {
        const int s = Bit_scan_forward(set);
        middle += pawn_coord_bonus[63 - s];
        // The ending table counts ranks from white's side.
        ending += pawn_end_coord_bonus[Us == White ? 63 - s : s];
    }
    // Squares with no enemy pawn ahead of them on their own file.
    const Bitmask free_ahead =
        ~(Us == White ? Fill_down(their_pawns >> 8) : Fill_up(their_pawns << 8));
    // The h-file has no right neighbour, the a-file no left one.
    const Bitmask free_right = free_ahead >> 1 & ~file_h_squares;
    const Bitmask free_left = free_ahead << 1 & ~file_a_squares;
    const Bitmask free = own_pawns & free_ahead;
    ending += 5 * (Bit_count(free) + Bit_count(free & free_right) + Bit_count(free & free_left)) +
              35 * Bit_count(free & free_right & free_left);
    // A file holding two pawns or more costs once, whatever the number.
    const Bitmask stacked = own_pawns & Fill_up(own_pawns << 8);
    const int doubled_files = Bit_count(Fill_down(stacked) & 0xFF);
    middle -= 20 * doubled_files;
    ending -= 20 * doubled_files;
    score[0] = middle;
    score[1] = ending;
}

}  // namespace

const Pawn_entry& Pawn_fill(Bitmask white_pawns, Bitmask black_pawns) {
    Pawn_entry& entry = pawn_cache[Pawn_cache_slot(white_pawns, black_pawns)];
    entry.white_pawns = white_pawns;
    entry.black_pawns = black_pawns;
    Pawn_terms<White>(white_pawns, black_pawns, entry.white_score);
    Pawn_terms<Black>(black_pawns, white_pawns, entry.black_score);
    return entry;
}
