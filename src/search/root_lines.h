// What the root searches beyond the one best move: several lines, each with its exact score, and
// a choice of root moves. Left at their defaults (one line, every move) the root searches
// exactly as it always has.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/search_state.h"

// A legal position has at most 218 moves.
inline constexpr int Max_root_lines = Max_moves;

struct Root_line {
    Move move;
    std::int32_t score;  // white's point of view
    PV_record line;
};

// The best root moves of the last iteration that searched at least one move to the end, best
// first; moves of equal score in the order they were searched.
struct Root_lines {
    Root_line lines[Max_root_lines];
    std::int32_t count;
};

struct Root_setup {
    std::int32_t lines_wanted;  // 1: the one best move
    bool lines_numbered;        // the GUI asked for several: each line says which it is
    bool silent;                // a look further than the search shown: no info lines
    // Only these moves are searched when the count is above 0.
    std::int32_t allowed_count;
    Move allowed[Max_moves];
};

extern Root_setup root_setup;
extern Root_lines root_lines;

// One line, every move.
void Root_setup_reset();

// Keeps the allowed moves of the list, in their order, when the setup names any.
void Root_keep_allowed(Move_list& list);

// Puts a line among the best, behind those of equal score, keeping at most `wanted`.
template <Color Us>
void Root_lines_insert(Root_lines& lines, int wanted, Move move, int score, const PV_record& line);
