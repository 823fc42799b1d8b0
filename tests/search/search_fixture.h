// Calling the search routines directly: a table, keys, a fresh search state.
#pragma once

#include <string>

#include "board/bitboard.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "search/hash_table.h"
#include "search/search_state.h"
#include "support/positions.h"

// The position of the FEN ready for a search at iteration depth `depth`.
inline Bitboard Search_position(const std::string& fen, int depth) {
    Zobrist_init();
    if (!hash_table) Hash_alloc();
    Hash_clear();
    Bitboard b = Position_from_fen(fen);
    Hash_key_full(b);
    b.eval = Material_balance(b);
    search_state.stop_search = false;
    search_state.poll_count = 0;
    search_state.node_count = 0;
    search_state.iteration_depth = depth;
    for (int k = 0; k < Max_ply; ++k)
        path_key[k] = static_cast<std::uint64_t>(k);
    return b;
}
