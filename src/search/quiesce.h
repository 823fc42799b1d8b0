// The leaf entry, where the search polls its input and tests for draws, and the capture
// search below it.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/game_history.h"

template <Color Us>
int Leaf(Bitboard& b, const Game_history& game, int alpha, int beta, int ply);

// Stops the search, as "stop" does, once a limit a GUI set (a node count, a move time, the clock
// guard) is reached; returns how many quiescence nodes may pass before the next look. A node
// limit is looked at more often as it nears.
std::int32_t Look_at_limits();

// A pondering search that has ended on its own: waits for "ponderhit" or "stop" (or the end
// of input), answering "isready" and obeying "quit" meanwhile.
void Ponder_wait();

template <Color Us>
int Quiesce(Bitboard& b, int alpha, int beta, int ply);

extern template int Leaf<White>(Bitboard&, const Game_history&, int, int, int);
extern template int Leaf<Black>(Bitboard&, const Game_history&, int, int, int);
extern template int Quiesce<White>(Bitboard&, int, int, int);
extern template int Quiesce<Black>(Bitboard&, int, int, int);

inline int Leaf_white(Bitboard& b, const Game_history& game, int alpha, int beta, int ply) {
    return Leaf<White>(b, game, alpha, beta, ply);
}
inline int Leaf_black(Bitboard& b, const Game_history& game, int alpha, int beta, int ply) {
    return Leaf<Black>(b, game, alpha, beta, ply);
}
inline int Quiesce_white(Bitboard& b, int alpha, int beta, int ply) {
    return Quiesce<White>(b, alpha, beta, ply);
}
inline int Quiesce_black(Bitboard& b, int alpha, int beta, int ply) {
    return Quiesce<Black>(b, alpha, beta, ply);
}
