// The root search: one iteration over every legal move of the side to move.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/game_history.h"

// Returns the iteration's score from white's point of view; records the best move in
// best_from/best_to and its line in best_line.
template <Color Us>
int Root(Bitboard& b, const Game_history& game, int depth, std::int64_t node_start);

extern template int Root<White>(Bitboard&, const Game_history&, int, std::int64_t);
extern template int Root<Black>(Bitboard&, const Game_history&, int, std::int64_t);

inline int Root_white(Bitboard& b, const Game_history& game, int depth, std::int64_t node_start) {
    return Root<White>(b, game, depth, node_start);
}
inline int Root_black(Bitboard& b, const Game_history& game, int depth, std::int64_t node_start) {
    return Root<Black>(b, game, depth, node_start);
}

// Whether the last root search found no legal move, and whether it searched at least one
// root move to the end before a stop. A stopped iteration without such a move has no result.
extern bool root_had_legal_move;
extern bool root_move_completed;
