#include "search/deepening.h"

#include <cstdint>
#include <cstring>

#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/non_pawn_material.h"
#include "eval/evaluate.h"
#include "io/clock.h"
#include "io/output.h"
#include "search/quiesce.h"
#include "search/root.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "uci/info_lines.h"

namespace {

constexpr int Max_iterations = 50;

// When no root move was searched to the end: the first legal move in generation order (among
// the moves the root may search).
template <Color Us>
bool First_legal_move(Bitboard& b, Move& first) {
    Move_list list;
    Generate_all<Us>(b, list);
    Root_keep_allowed(list);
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

// Whether "bestmove" names the answer its line expects, for a GUI that ponders.
bool ponder_move_named = false;

void Write_bestmove(Bitboard& b, bool searched) {
    Output_text text{};
    Append(text, "bestmove ");
    Move first = 0;
    if (searched) {
        Append_square(text, best_from);
        Append_square(text, best_to);
        Append_promotion_letter(text, best_line.moves[0]);
        if (ponder_move_named && best_line.length > 1) {
            Append(text, " ponder ");
            Append_move(text, best_line.moves[1]);
        }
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

Root_lines complete_lines;

int Own_score(int score, bool white_to_move) {
    return white_to_move ? score : -score;
}

Search_limits Limits_of(const Go_parameters& go, bool white_to_move) {
    Search_limits limits{go.depth, -1, false, 0, -1};
    const double own_clock = white_to_move ? go.white_clock : go.black_clock;
    if (own_clock != -1) {
        // A hundredth of the remaining time per iteration, whatever depth was asked for.
        limits.time_budget = own_clock / 100;
        if (limits.time_budget != -1) {
            limits.depth_limit = Max_iterations;
            limits.clock_guarded = go.move_time == -1;
            // Half the clock, and never what the answer's way to the GUI needs of it.
            const double kept = own_clock - static_cast<double>(go.overhead_ms) / 1000;
            limits.clock_guard = own_clock / 2 < kept ? own_clock / 2 : kept > 0 ? kept : 0;
        }
    }
    if (go.move_time != -1) {
        limits.time_budget = go.move_time;
        const auto after = static_cast<std::int64_t>(go.move_time * 1000) - go.overhead_ms;
        limits.deadline_after_ms = after > 0 ? after : 0;
    }
    if (go.infinite) {
        limits.depth_limit = Max_iterations;
    } else if (limits.depth_limit == -1) {
        // With a move time, a node count or a mate to find, that limit governs; with nothing,
        // one iteration.
        const bool limited = go.move_time != -1 || go.nodes != -1 || go.mate != -1;
        limits.depth_limit = limited ? Max_iterations : 1;
    }
    return limits;
}

namespace {

constexpr std::int64_t No_node_limit = INT64_MAX;

// What one "go" asks of the search beyond its depth and time.
struct Search_plan {
    std::int64_t node_limit;
    int lines_shown;
    bool limited_strength;
    Strength_plan strength;
};

Search_plan Plan_of(const Go_parameters& go) {
    Search_plan plan{go.nodes != -1 ? go.nodes : No_node_limit,
                     go.multi_pv < 1 ? 1 : go.multi_pv,
                     go.strength.nodes > 0,
                     {}};
    if (plan.limited_strength) {
        plan.strength = go.strength;
        // A limited strength starts no iteration once its nodes are spent, and cuts one that
        // runs far beyond them.
        if (plan.strength.nodes * 8 < plan.node_limit) plan.node_limit = plan.strength.nodes * 8;
    }
    return plan;
}

// How many lines the root finds, which of them it numbers, and which moves it may search.
void Root_prepare(const Go_parameters& go, const Search_plan& plan) {
    int wanted = plan.lines_shown;
    if (plan.limited_strength && plan.strength.lines > wanted) wanted = plan.strength.lines;
    root_setup.lines_wanted = wanted < Max_root_lines ? wanted : Max_root_lines;
    root_setup.lines_numbered = plan.lines_shown > 1;
    root_setup.allowed_count = go.search_move_count;
    for (int k = 0; k < go.search_move_count; ++k)
        root_setup.allowed[k] = go.search_moves[k];
    root_lines.count = 0;
    complete_lines.count = 0;
}

// What the search looks at while it runs: the clock guard, a move time, a node count, and the
// end of input for a search that nothing else ends.
void Limits_watch(const Go_parameters& go, const Search_limits& limits, const Search_plan& plan) {
    const bool deadline = limits.deadline_after_ms != -1;
    const bool mate_search_alone = go.mate != -1 && go.depth == -1;
    stop_at_end_of_input = (go.infinite || mate_search_alone) && limits.time_budget == -1 &&
                           plan.node_limit == No_node_limit && !deadline;
    search_state.clock_guarded = limits.clock_guarded;
    search_state.clock_guard = limits.clock_guard;
    search_state.go_read_ms = go.line_read_ms;
    search_state.limits_watched =
        plan.node_limit != No_node_limit || deadline || limits.clock_guarded;
    search_state.deadline_set = deadline;
    search_state.deadline_ms = go.line_read_ms + (deadline ? limits.deadline_after_ms : 0);
}

void Write_iteration_lines(int depth, int score, bool white_to_move, int lines_shown,
                           const Iteration_figures& figures) {
    if (lines_shown == 1) {
        Info_iteration(best_line, score, depth, 0, white_to_move, figures.nodes, figures.seconds);
        return;
    }
    for (int k = 0; k < lines_shown && k < root_lines.count; ++k)
        Info_iteration(root_lines.lines[k].line, root_lines.lines[k].score, depth, k + 1,
                       white_to_move, figures.nodes, figures.seconds);
}

// The mate the line announces, in moves for the side to move; 0 when it announces none.
int Mate_in(int score, bool white_to_move, int length) {
    return Own_score(score, white_to_move) > Mate_bound ? (length + 1) / 2 : 0;
}

}  // namespace

namespace {

// The limits the iterations obey, which "ponderhit" replaces; the "go" line they then come from,
// with the plan and side it was searched with.
Search_limits limits;
Go_parameters ponder_go;
Search_plan ponder_plan;
bool ponder_white;
double last_iteration_seconds;

}  // namespace

void Ponder_hit() {
    search_state.pondering = false;
    search_state.ponder_hit_ms = Clock_ms();
    ponder_go.line_read_ms = search_state.ponder_hit_ms;
    limits = Limits_of(ponder_go, ponder_white);
    Limits_watch(ponder_go, limits, ponder_plan);
    // Past the iteration after which the line's own search would have stopped: answer now.
    if (limits.time_budget != -1 && last_iteration_seconds > limits.time_budget)
        search_state.stop_search = true;
}

Deepening_result Deepening_iterate(Bitboard& b, const Go_parameters& go, const Game_history& game,
                                   std::int64_t& node_start) {
    const bool white_to_move = b.colour_move == 1;
    const Search_plan plan = Plan_of(go);
    Root_prepare(go, plan);
    ponder_move_named = go.ponder_move_named;
    last_iteration_seconds = 0;
    search_state.pondering = go.ponder;
    if (go.ponder) {
        // Until "ponderhit", a search with neither clock nor move time: one that only "stop"
        // ends, unless the line gives a depth.
        ponder_go = go;
        ponder_plan = plan;
        ponder_white = white_to_move;
        static Go_parameters unclocked;
        unclocked = go;
        unclocked.white_clock = unclocked.black_clock = unclocked.move_time = -1;
        unclocked.infinite = go.depth == -1;
        limits = Limits_of(unclocked, white_to_move);
        Limits_watch(unclocked, limits, plan);
    } else {
        limits = Limits_of(go, white_to_move);
        Limits_watch(go, limits, plan);
    }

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
    Iteration_figures complete{};
    for (int depth = 1; depth <= limits.depth_limit; ++depth) {
        if (depth > Max_iterations || search_state.stop_search) break;
        if (total_nodes >= plan.node_limit) break;
        if (plan.limited_strength && searched && total_nodes >= plan.strength.nodes) break;
        node_start = 0;
        Iteration_start(depth, plan.node_limit == No_node_limit ? No_node_limit
                                                                : plan.node_limit - total_nodes);

        const std::int64_t start = Clock_ms();
        const int score = white_to_move ? Root<White>(b, game, depth, node_start)
                                        : Root<Black>(b, game, depth, node_start);
        const double seconds = static_cast<double>(Clock_ms() - start) / 1000.0;
        const Iteration_figures figures{depth, search_state.node_count, seconds};
        last_iteration_seconds = seconds;
        total_nodes += figures.nodes;

        if (b.eval != material) Write_output("ERROR test_eval != bitboard->eval\n");
        // An iteration stopped before its first root move was searched has nothing to show.
        if (root_had_legal_move && !root_move_completed) continue;
        searched = searched || root_move_completed;
        if (!search_state.stop_search) {
            complete = figures;
            complete_lines.count = root_lines.count;
            for (int k = 0; k < root_lines.count; ++k)
                complete_lines.lines[k] = root_lines.lines[k];
        }
        Write_iteration_lines(depth, score, white_to_move, plan.lines_shown, figures);
        if (go.mate > 0) {
            const int mate = Mate_in(score, white_to_move, best_line.length);
            if (mate > 0 && mate <= go.mate) break;
        }
        if (limits.time_budget != -1 && seconds > limits.time_budget) break;
    }
    // Done before the move pondered on was played or not: the answer waits for the GUI.
    if (search_state.pondering) Ponder_wait();
    search_state.pondering = false;

    return {total_nodes, searched, complete, limits};
}

void Deepening_answer(Bitboard& b, bool searched) {
    Write_bestmove(b, searched);
    if (From_coord(best_line.moves[0]) != best_from) Write_output("ERROR from(Deepening)\n");
    if (To_coord(best_line.moves[0]) != best_to) Write_output("ERROR to(Deepening)\n");
    Root_setup_reset();
}

void Write_played_line(const PV_record& line, int score, int depth, bool white_to_move,
                       const Iteration_figures& figures) {
    Info_iteration(line, score, depth, 0, white_to_move, figures.nodes, figures.seconds);
}

std::int64_t Deepening(Bitboard& b, const Go_parameters& go, const Game_history& game,
                       std::int64_t& node_start) {
    const Deepening_result result = Deepening_iterate(b, go, game, node_start);
    Deepening_answer(b, result.searched);
    return result.total_nodes;
}
