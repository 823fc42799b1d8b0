// The alpha-beta search of every node below the root.
#pragma once

#include "board/bitboard.h"
#include "search/game_history.h"

// Fail-soft alpha-beta with scores from white's point of view: white's twin maximises, black's
// minimises. last_index is the move's place in the parent's list; the node does not use it.
template <Color Us>
int Search(Bitboard& b, const Game_history& game, int alpha, int beta, int horizon, int ply,
           int last_kind, int last_index, bool pv_node, bool in_check, bool null_banned);

extern template int Search<White>(Bitboard&, const Game_history&, int, int, int, int, int, int,
                                  bool, bool, bool);
extern template int Search<Black>(Bitboard&, const Game_history&, int, int, int, int, int, int,
                                  bool, bool, bool);

inline int Search_white(Bitboard& b, const Game_history& game, int alpha, int beta, int horizon,
                        int ply, int last_kind, int last_index, bool pv_node, bool in_check,
                        bool null_banned) {
    return Search<White>(b, game, alpha, beta, horizon, ply, last_kind, last_index, pv_node,
                         in_check, null_banned);
}
inline int Search_black(Bitboard& b, const Game_history& game, int alpha, int beta, int horizon,
                        int ply, int last_kind, int last_index, bool pv_node, bool in_check,
                        bool null_banned) {
    return Search<Black>(b, game, alpha, beta, horizon, ply, last_kind, last_index, pv_node,
                         in_check, null_banned);
}
