/*
 * Reduces the generated moves of the side to move to the legal ones by making each on the record
 * itself and taking it back at once.
 */
#include "board/legal_move.h"

#include "board/movegen.h"

namespace {

template <Color Us>
void Legal_of(Bitboard& b, Move_list& legal) {
    Move_list list;
    Generate_all<Us>(b, list);
    legal.move_count = 0;
    legal.capture_count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        // A refused move has already been taken back, so the undo must not be used again.
        if (!Make_legal_move<Us>(b, list, i, undo)) continue;
        Unmake_move<Us>(b, list, i, undo);
        // The generated list holds its captures first; keeping the order keeps that true of the
        // legal list.
        if (i < list.capture_count) ++legal.capture_count;
        legal.scores[legal.move_count] = list.scores[i];
        legal.moves[legal.move_count++] = list.moves[i];
    }
}

}  // namespace

void Legal_move_list(Bitboard& b, Move_list& legal) {
    if (b.colour_move == 1)
        Legal_of<White>(b, legal);
    else
        Legal_of<Black>(b, legal);
}
