// A limited strength looks again at the move it chose before playing it, as a player checks a
// move for the opponent's mate: that move alone is searched a few plies deeper than the search
// that chose it, without info lines, within nodes of its own.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/game_history.h"
#include "search/search_state.h"

// How many plies deeper than the search that chose the move the look goes; when that search
// already finds the game lost, where the opponent's mates are nearest, further and with more
// nodes, as a player in trouble looks hardest.
inline constexpr int Mate_check_plies = 5;
inline constexpr int Mate_check_plies_lost = 8;
inline constexpr int Lost_look_node_factor = 16;
inline constexpr int Lost_score = 300;  // centipawns below even, for the side to move

struct Mate_check_result {
    bool mated;        // the side to move is mated after the move (after every move it may play)
    bool interrupted;  // "stop", the move time or the clock guard ended the look: play now
    bool line_found;   // a depth was searched to the end: its best line follows
    int depth;
    int score;  // white's point of view
    PV_record line;
};

// Searches `move` (0: every move the root may search) from depth `from_depth` on, `plies`
// depths in all, until a mate against the side to move shows or `nodes_left` is spent; takes
// what it spends from `nodes_left`.
Mate_check_result Mate_check(Bitboard& b, const Game_history& game, Move move, int from_depth,
                             int plies, std::int64_t& nodes_left);
