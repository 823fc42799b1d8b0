#include "eval/pawn_cache.h"

#include "board/tables.h"
#include "eval/eval_tables.h"

Pawn_entry pawn_cache[pawn_cache_size];

namespace {

// Us's pawn placement, passed pawns (ending only) and doubled pawns, in both phases.
template <Color Us>
void Pawn_terms(Bitmask own_pawns, Bitmask their_pawns, std::int32_t (&score)[2]) {
    const Square_table& ahead = Us == White ? ray_up : ray_down;
    int on_file[8] = {};
    int middle = 0, ending = 0;
    for (Bitmask set = own_pawns; set; set &= set - 1) {
        const int s = Bit_scan_forward(set);
        const int file = File_of(s);
        middle += pawn_coord_bonus[63 - s];
        // The ending table counts ranks from white's side.
        ending += pawn_end_coord_bonus[Us == White ? 63 - s : s];
        // Free on its own file, then on each neighbouring file; free on all three is a
        // passed pawn.
        if (!(ahead[s] & their_pawns)) {
            ending += 5;
            int free_sides = 0;
            if (file != 7 && !(ahead[s + 1] & their_pawns)) {
                ending += 5;
                free_sides = 1;
            }
            if (file != 0 && !(ahead[s - 1] & their_pawns)) {
                ending += 5;
                ++free_sides;
            }
            if (free_sides == 2) ending += 35;
        }
        ++on_file[file];
    }
    for (const int count : on_file)
        if (count > 1) {
            middle -= 20;
            ending -= 20;
        }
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
