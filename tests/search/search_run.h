// A whole search run in this process as "go" runs it, its lines muted: what the deepening
// leaves (the lines of the root, the best move) is then read directly.
#pragma once

#include <cstdint>
#include <string>

#include "board/bitboard.h"
#include "board/zobrist.h"
#include "io/output.h"
#include "play/play_at_strength.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "support/positions.h"
#include "uci/game_history.h"

// Searches the position with the parameters; returns the move "bestmove" names.
inline std::string Search_run(const std::string& fen, const Go_parameters& go) {
    Zobrist_init();
    if (!hash_table) Hash_alloc();
    Hash_clear();
    Bitboard b = Position_from_fen(fen);
    Hash_key_full(b);
    std::int64_t node_start = 0;
    output_muted = true;
    Play_go(b, go, Game_history_decode(""), node_start);
    output_muted = false;
    std::string move;
    move += static_cast<char>('a' + best_from % 8);
    move += static_cast<char>('1' + best_from / 8);
    move += static_cast<char>('a' + best_to % 8);
    move += static_cast<char>('1' + best_to / 8);
    if (const int piece = Promotion_piece(best_line.moves[0])) move += "nbrq"[piece - Knight];
    return move;
}

inline Go_parameters Go_depth(int depth) {
    Go_parameters go;
    go.depth = depth;
    return go;
}
