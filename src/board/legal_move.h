// Playing a pseudo-legal move only when it is legal.
#pragma once

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/slider_attacks.h"

// Makes the move; if it leaves the mover's own king attacked, takes it back at once and
// returns false, leaving the record as it was.
template <Color Us>
inline bool Make_legal_move(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    Make_move<Us>(b, list, index, undo);
    if (!King_attacked<Us>(b)) return true;
    Unmake_move<Us>(b, list, index, undo);
    return false;
}

// What a node knows of its own king before it tries its moves: whether it stands in check, and
// the lines through its square. A move that is not the king's, not en passant and does not
// start on one of those lines cannot uncover the king, so it needs no test after the make
// when the king was not in check.
struct King_safety {
    Bitmask unsafe_from;  // every square when the test is always needed
};

// For a node that already knows whether its own king is attacked.
template <Color Us>
inline King_safety King_safety_of(const Bitboard& b, bool in_check) {
    const Bitmask king = Pieces_of<Us>(b)[King];
    if (!king || in_check) return {~Bitmask{0}};
    return {Queen_attacks(Bit_scan_forward(king), 0)};
}

template <Color Us>
inline King_safety King_safety_of(const Bitboard& b) {
    return King_safety_of<Us>(b, King_attacked<Us>(b) != 0);
}

template <Color Us>
inline bool Make_legal_move(Bitboard& b, const Move_list& list, int index, Move_undo& undo,
                            const King_safety& safety) {
    const Move move = list.moves[index];
    const bool safe = !(safety.unsafe_from & coord_mask[From_coord(move)]) &&
                      Move_name(move) != King && Move_kind_of(move) != kind_taking_passage;
    Make_move<Us>(b, list, index, undo);
    if (safe || !King_attacked<Us>(b)) return true;
    Unmake_move<Us>(b, list, index, undo);
    return false;
}

// The legal moves of the side to move (colour_move), in generation order, for code outside the
// search; the position is left as it was.
void Legal_move_list(Bitboard& b, Move_list& legal);
