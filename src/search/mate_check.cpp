#include "search/mate_check.h"

#include "search/root.h"
#include "search/root_lines.h"

Mate_check_result Mate_check(Bitboard& b, const Game_history& game, Move move, int from_depth,
                             std::int64_t& nodes_left) {
    const bool white_to_move = b.colour_move == 1;
    const Root_setup shown = root_setup;
    const bool watched = search_state.limits_watched;
    search_state.limits_watched = true;  // its own node count is a limit
    root_setup.lines_wanted = 1;
    root_setup.silent = true;
    if (move != 0) {
        root_setup.allowed_count = 1;
        root_setup.allowed[0] = move;
    }
    Mate_check_result result{};
    for (int depth = from_depth; depth < from_depth + Mate_check_plies && nodes_left > 0; ++depth) {
        search_state.poll_count = 0;
        search_state.quiesce_poll_count = 0;
        search_state.quiesce_look_at = 0;
        search_state.interior_look_count = 0;
        search_state.node_stop = nodes_left;
        search_state.stop_search = false;
        search_state.iteration_depth = depth;
        const int score =
            white_to_move ? Root<White>(b, game, depth, 0) : Root<Black>(b, game, depth, 0);
        nodes_left -= search_state.node_count;
        if (search_state.stop_search) {
            // Its own nodes spent, the look ends with what it has; anything else ends the move.
            result.interrupted = search_state.node_count < search_state.node_stop;
            break;
        }
        result.line_found = true;
        result.depth = depth;
        result.score = score;
        result.line = best_line;
        result.mated = (white_to_move ? score : -score) < -900000;
        if (result.mated) break;
    }
    search_state.stop_search = result.interrupted;
    search_state.limits_watched = watched;
    root_setup.lines_wanted = shown.lines_wanted;
    root_setup.silent = shown.silent;
    root_setup.allowed_count = shown.allowed_count;
    root_setup.allowed[0] = shown.allowed[0];
    return result;
}
