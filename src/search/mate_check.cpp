/*
 * Runs silent root searches of rising depth to see whether the side to move gets mated, after one
 * given move or, with move 0, under the root move limits already set. It borrows the global root
 * setup and limit watching, and puts both back before returning. Nodes spent come off the caller's
 * allowance.
 */
#include "search/mate_check.h"

#include "search/root.h"
#include "search/root_lines.h"

Mate_check_result Mate_check(Bitboard& b, const Game_history& game, Move move, int from_depth,
                             int plies, std::int64_t& nodes_left) {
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
    for (int depth = from_depth; depth < from_depth + plies && nodes_left > 0; ++depth) {
        Iteration_start(depth, nodes_left);
        const int score =
            white_to_move ? Root<White>(b, game, depth, 0) : Root<Black>(b, game, depth, 0);
        nodes_left -= search_state.node_count;
        if (search_state.stop_search) {
            // Its own nodes spent, the look ends with what it has; anything else ends the move.
            result.interrupted = !search_state.node_stop_reached;
            if (search_state.node_stop_reached) nodes_left = 0;
            break;
        }
        // Only a finished iteration gets here, so a stopped one leaves the previous depth's result
        // intact.
        result.line_found = true;
        result.depth = depth;
        result.score = score;
        result.line = best_line;
        // Scores are white's view: with Black to move, a large positive score negates to below
        // -Mate_bound.
        result.mated = (white_to_move ? score : -score) < -Mate_bound;
        if (result.mated) break;
    }
    // Running out of its own nodes clears the stop, so the caller's search can go on; any other
    // stop stays set.
    search_state.stop_search = result.interrupted;
    search_state.limits_watched = watched;
    root_setup = shown;
    return result;
}
