// Playing a pseudo-legal move only when it is legal.
#pragma once

#include "board/attacks.h"
#include "board/make_move.h"

// Makes the move; if it leaves the mover's own king attacked, takes it back at once and
// returns false, leaving the record as it was.
template <Color Us>
inline bool Make_legal_move(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    Make_move<Us>(b, list, index, undo);
    if (!King_attacked<Us>(b)) return true;
    Unmake_move<Us>(b, list, index, undo);
    return false;
}
