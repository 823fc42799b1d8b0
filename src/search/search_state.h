// The state the search driver and the searching routines share: the control record, the best
// root move, the history and killer tables, the path of the line being searched and the
// principal variation, with the routines that order moves and hand lines upwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/bitboard.h"
#include "board/move_history.h"
#include "io/input.h"

// Room for every ply a search line can reach: a null move from ply 98 lands on ply 102.
constexpr int Max_ply = 128;
// Interior and quiescence nodes at this ply or deeper end their line.
constexpr int Ply_limit = 99;

// Scores are from white's point of view; a pawn is 100.
constexpr int Score_infinite = 9999999;
// A side mated at ply p scores (p - 1000) * 1000 for white and the negative for black.
constexpr int Mated_white_at(int ply) {
    return (ply - 1000) * 1000;
}
constexpr int Mated_black_at(int ply) {
    return (1000 - ply) * 1000;
}
// A score beyond this, either way, announces a mate.
constexpr int Mate_bound = 900000;

// White gains by a higher score, black by a lower one.
template <Color Us>
constexpr bool Better(int score, int than) {
    if constexpr (Us == White)
        return score > than;
    else
        return score < than;
}

struct Search_state {
    std::int32_t poll_count;  // leaf visits since input was last looked at
    // Quiescence nodes since the quiescence search last looked at input: below one leaf it
    // can run for minutes in crowded positions.
    std::int32_t quiesce_poll_count;
    std::int32_t iteration_depth;
    bool stop_search;
    std::int64_t node_count;
    char search_line[Line_capacity];
    // The clock guard of a search on the clock of the side to move.
    bool clock_guarded;
    double clock_guard;       // seconds after the "go" line
    std::int64_t go_read_ms;  // when the "go" line was read
    // The limits a GUI may set (a node count, a move time), looked at by the quiescence search
    // between its looks at input (at the count quiesce_look_at it looks at one or the other)
    // and by the interior nodes.
    bool limits_watched;
    std::int32_t quiesce_look_at;
    // Interior nodes since they last looked at the limits: a tree cut off by static scores and
    // repetitions may reach the quiescence search seldom.
    std::int32_t interior_look_count;
    std::int64_t node_stop;  // this iteration's share of the node limit
    // The node limit ended the search: perhaps within the root's ordering search, whose nodes
    // the count leaves out, so the count alone cannot tell.
    bool node_stop_reached;
    bool deadline_set;
    std::int64_t deadline_ms;  // steady clock
    // "go ponder" until "ponderhit" or "stop"; when the "ponderhit" came (steady clock).
    bool pondering;
    std::int64_t ponder_hit_ms;
};

struct PV_record {
    Move moves[Max_ply];
    std::int32_t score_move;
    std::int32_t length;
};

extern Search_state search_state;

// Every iteration, and every look beyond one, starts its counts afresh: the looks at input and
// at the limits, and its share of the node limit.
inline void Iteration_start(int depth, std::int64_t node_stop) {
    search_state.poll_count = 0;
    search_state.quiesce_poll_count = 0;
    // The first quiescence node works out when to look next.
    search_state.quiesce_look_at = 0;
    search_state.interior_look_count = 0;
    search_state.node_stop = node_stop;
    search_state.node_stop_reached = false;
    search_state.stop_search = false;
    search_state.iteration_depth = depth;
}
// Set for a search that has no limit: it ends when its input ends, since nobody is left to
// send "stop".
extern bool stop_at_end_of_input;
extern std::int32_t best_from;
extern std::int32_t best_to;
extern Move killer_1[Max_ply];
extern Move killer_2[Max_ply];
extern Move path_move[Max_ply];
extern std::uint64_t path_key[Max_ply];
extern PV_record best_line;

void History_add(Move move);
// Sorts entries begin to end - 1 by score, highest first, in the exchange sort's own order.
void Sort_range(Move_list& list, int begin, int end);
// Most capture lists are empty or hold one move: those are answered without a call.
inline void Sort_captures(Move_list& list) {
    if (list.capture_count > 1) Sort_range(list, 0, list.capture_count);
}
// One pass of that sort: entry i takes, in the sort's own way, the highest score of i to
// end - 1. Once the passes for the entries before i are made, entry i is what the whole sort
// leaves there, so a node that cuts off early may skip the passes it never needs.
inline void Sort_pass(Move_list& list, int i, int end) {
    Move move = list.moves[i];
    std::int32_t score = list.scores[i];
    for (int j = i + 1; j < end; ++j) {
        if (list.scores[j] > score) {
            const Move lower_move = move;
            const std::int32_t lower_score = score;
            move = list.moves[j];
            score = list.scores[j];
            list.moves[j] = lower_move;
            list.scores[j] = lower_score;
        }
    }
    list.moves[i] = move;
    list.scores[i] = score;
}
void Sort_moves(Move_list& list);
// Brings the first entry equal to move to the front; true when there was one.
bool Move_to_front(Move_list& list, Move move);
void Killers_to_front(Move_list& list, int position, int ply);
void PV_save(PV_record& record);
void PV_from_path(int ply, int score);
// Copies a node's own line into best_line.
void PV_publish(const PV_record& record);
