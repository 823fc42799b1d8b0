// Playing at a chosen strength, above the search: a short search's lines, one of them chosen
// now and then below the best, and the chosen move looked at again before it is played.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/deepening.h"
#include "search/game_history.h"

// Runs a "go" of the classic search: at full strength the deepening as it is; with a rating
// (go.strength_elo), the deepening within the rating's nodes, then the choice and its looks.
// Writes the lines and "bestmove"; returns the nodes of the iterations together.
std::int64_t Play_go(Bitboard& b, const Go_parameters& go, const Game_history& game,
                     std::int64_t& node_start);
