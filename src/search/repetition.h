// The draw test: fixed repetitions inside the search line, or a game that went back and forth
// and a root move that starts the shuffle again.
#pragma once

#include "board/bitboard.h"
#include "search/game_history.h"
#include "search/search_state.h"

bool Is_repetition(const Game_history& game, const Move (&path)[Max_ply]);
