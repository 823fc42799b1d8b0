#include "search/deepening.h"

#include <cstring>

#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/non_pawn_material.h"
#include "eval/evaluate.h"
#include "io/clock.h"
#include "io/output.h"
#include "search/root.h"
#include "search/search_state.h"
#include "uci/info_lines.h"

namespace {

constexpr int Max_iterations = 50;

void Write_iteration_line(int depth, int score, bool white_to_move, std::int64_t nodes,
                          double seconds) {
    Output_text text{};
    Append(text, "info  nps ");
    Append_number(text, Speed(nodes, seconds));
    Append(text, " depth ");
    Append_number(text, depth);
    Append_score(text, score, white_to_move, best_line.length);
    Append(text, " nodes ");
    Append_number(text, nodes);
    Append(text, " pv ");
    for (int k = 0; k < best_line.length; ++k) {
        Append_move(text, best_line.moves[k]);
        Append(text, " ");
    }
    Append(text, "\n");
    Write_output(text);
}

// When no root move was searched to the end: the first legal move in generation order.
template <Color Us>
bool First_legal_move(Bitboard& b, Move& first) {
    Move_list list;
    Generate_all<Us>(b, list);
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        if (Make_legal_move<Us>(b, list, i, undo)) {
            Unmake_move<Us>(b, list, i, undo);
            first = list.moves[i];
            return true;
        }
    }
    return false;
}

void Write_bestmove(Bitboard& b, bool searched) {
    Output_text text{};
    Append(text, "bestmove ");
    Move first = 0;
    if (searched) {
        Append_square(text, best_from);
        Append_square(text, best_to);
        Append_promotion_letter(text, best_line.moves[0]);
    } else if (b.colour_move == 1 ? First_legal_move<White>(b, first)
                                  : First_legal_move<Black>(b, first)) {
        Append_move(text, first);
    } else {
        // GUIs read this as "no move"; "0000" would be a null move.
        Append(text, "(none)");
    }
    Append(text, "\n");
    Write_output(text);
}

}  // namespace

Search_limits Limits_of(const Go_parameters& go, bool white_to_move) {
    Search_limits limits{go.depth, -1, false, 0};
    const double own_clock = white_to_move ? go.white_clock : go.black_clock;
    if (own_clock != -1) {
        // A hundredth of the remaining time per iteration, whatever depth was asked for.
        limits.time_budget = own_clock / 100;
        if (limits.time_budget != -1) {
            limits.depth_limit = Max_iterations;
            limits.clock_guarded = go.move_time == -1;
            limits.clock_guard = own_clock / 2;
        }
    }
    if (go.move_time != -1) limits.time_budget = go.move_time;
    if (go.infinite) {
        limits.depth_limit = Max_iterations;
    } else if (limits.depth_limit == -1) {
        // With a move time alone the budget governs; with nothing, one iteration.
        limits.depth_limit = go.move_time != -1 ? Max_iterations : 1;
    }
    return limits;
}

std::int64_t Deepening(Bitboard& b, const Go_parameters& go, const Game_history& game,
                       std::int64_t& node_start) {
    const bool white_to_move = b.colour_move == 1;
    const Search_limits limits = Limits_of(go, white_to_move);
    stop_at_end_of_input = go.infinite && limits.time_budget == -1;
    search_state.clock_guarded = limits.clock_guarded;
    search_state.clock_guard = limits.clock_guard;
    search_state.go_read_ms = go.line_read_ms;

    node_start = 0;
    std::memset(history, 0, sizeof history);
    search_state.poll_count = 0;
    search_state.quiesce_poll_count = 0;
    search_state.stop_search = false;
    const std::int32_t material = Material_balance(b);
    b.eval = material;
    Non_pawn_full(b);

    std::int64_t total_nodes = 0;
    bool searched = false;
    for (int depth = 1; depth <= limits.depth_limit; ++depth) {
        if (depth > Max_iterations || search_state.stop_search) break;
        node_start = 0;
        search_state.poll_count = 0;
        search_state.quiesce_poll_count = 0;
        search_state.stop_search = false;
        search_state.iteration_depth = depth;

        const std::int64_t start = Clock_ms();
        const int score = white_to_move ? Root<White>(b, game, depth, node_start)
                                        : Root<Black>(b, game, depth, node_start);
        const double seconds = static_cast<double>(Clock_ms() - start) / 1000.0;
        const std::int64_t nodes = search_state.node_count;
        total_nodes += nodes;

        if (b.eval != material) Write_output("ERROR test_eval != bitboard->eval\n");
        // An iteration stopped before its first root move was searched has nothing to show.
        if (root_had_legal_move && !root_move_completed) continue;
        searched = searched || root_move_completed;
        Write_iteration_line(depth, score, white_to_move, nodes, seconds);
        if (limits.time_budget != -1 && seconds > limits.time_budget) break;
    }

    Write_bestmove(b, searched);
    if (From_coord(best_line.moves[0]) != best_from) Write_output("ERROR from(Deepening)\n");
    if (To_coord(best_line.moves[0]) != best_to) Write_output("ERROR to(Deepening)\n");
    return total_nodes;
}
