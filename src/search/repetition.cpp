#include "search/repetition.h"

#include "search/search_state.h"

bool Is_repetition(const Game_history& game, const Move (&path)[Max_ply]) {
    if (path_key[0] == path_key[4] && path_key[4] == path_key[8]) return true;
    if (path_key[1] == path_key[5] && path_key[5] == path_key[9]) return true;
    const auto& from = game.history_from;
    const auto& to = game.history_to;
    const Move root_move = path[0];
    return to[2] == from[0] && from[2] == to[0] &&  // the third-last move undid the fourth-last
           from[1] == to[3] && to[1] == from[3] &&  // the last move undid the second-last
           From_coord(root_move) == to[2] && To_coord(root_move) == from[2];
}
