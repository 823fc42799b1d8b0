// The deep search: principal variation search with a table whose bounds end nodes, null move,
// late-move reductions and pruning, exchange-based pruning and a capture search, over the same
// board, generators and keys as the classic search.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "deep/game_record.h"

namespace deep {

inline constexpr int Max_depth = 100;
inline constexpr int Max_search_ply = 128;

// What a "go" asks of the deep search; -1 stands for a value not given, times in milliseconds.
struct Deep_request {
    std::int32_t depth = -1;
    std::int64_t nodes = -1;
    std::int32_t mate = -1;  // a mate in this many moves for the side to move ends the search
    std::int64_t move_time = -1;
    std::int64_t own_clock = -1;
    std::int64_t own_increment = 0;
    std::int32_t moves_to_go = -1;
    bool infinite = false;
    bool ponder = false;    // on the opponent's time: no deadline and no answer before "ponderhit"
    bool show_wdl = false;  // info lines with the score's chances of a win, draw and loss
    std::int32_t threads = 1;  // one main thread and this many less one helpers
    std::int32_t multi_pv = 1;
    std::int32_t search_move_count = 0;
    Move search_moves[Max_moves] = {};
    std::int64_t line_read_ms = 0;  // steady clock, when the "go" line was read
    std::int64_t overhead_ms = 10;  // kept from every deadline for the answer to reach the GUI
    std::int32_t hash_megabytes = 32;
    bool silent = false;  // no lines at all, not even "bestmove": a tool's own search
};

struct Deep_line {
    Move moves[Max_search_ply];
    std::int32_t length;
    std::int32_t score;  // from the side to move
};

struct Deep_outcome {
    Move best;           // 0: no legal move
    Move ponder;         // the expected answer, 0 when none
    std::int32_t score;  // from the side to move, of the last finished iteration
    std::int32_t depth;  // of the last finished iteration
    std::int64_t nodes;
    std::int32_t line_count;
    Deep_line lines[8];  // the best lines of the last finished iteration, best first
};

// Searches the position (the side to move in colour_move) and, unless silent, writes the info
// lines and "bestmove". The record holds the game before the position.
Deep_outcome Deep_go(Bitboard& b, const Game_record& game, const Deep_request& request);

// Forgets what earlier searches learnt: a new game.
void Deep_new_game();

}  // namespace deep
