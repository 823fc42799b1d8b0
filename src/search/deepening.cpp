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
#include "search/mate_check.h"
#include "search/root.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "search/strength.h"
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
    Search_limits limits{go.depth, -1, false, 0, -1};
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
    if (go.move_time != -1) {
        limits.time_budget = go.move_time;
        const auto after = static_cast<std::int64_t>(go.move_time * 1000) - Move_time_overhead_ms;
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

// The lines of the last iteration that searched every root move: a limited strength chooses
// among them, since a stopped iteration has searched only its first few moves.
Root_lines complete_lines;

struct Iteration_figures {
    int depth;
    std::int64_t nodes;
    double seconds;
};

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
                     go.strength_elo > 0,
                     {}};
    if (plan.limited_strength) {
        plan.strength = Strength_of(go.strength_elo);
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

// A score, kept from white's point of view, seen from the side to move.
int Own_score(int score, bool white_to_move) {
    return white_to_move ? score : -score;
}

// The mate the line announces, in moves for the side to move; 0 when it announces none.
int Mate_in(int score, bool white_to_move, int length) {
    return Own_score(score, white_to_move) > Mate_bound ? (length + 1) / 2 : 0;
}

// The lines a limited strength still chooses among: those of the last complete iteration,
// less those found to walk into a mate.
Root_lines candidates;

void Drop_candidate(int index) {
    for (int k = index; k + 1 < candidates.count; ++k)
        candidates.lines[k] = candidates.lines[k + 1];
    --candidates.count;
}

// How far and within how many nodes a limited strength looks again at its chosen move.
struct Look_budget {
    std::int64_t nodes;
    int plies;
    // Whether a GUI's node count bounds the look: then every look shares what is left of it.
    bool counted;
    // Whether the chosen lines are already lost: then the look weighs every move, not only the
    // chosen one, and the best it finds is played.
    bool lost;
};

// The look's reach in a lost position: further, with more nodes. A GUI's node count still
// bounds it.
Look_budget Lost_look(const Strength_plan& strength, const Look_budget& look) {
    return {look.counted ? look.nodes : strength.check_nodes * Lost_look_node_factor,
            Mate_check_plies_lost, look.counted, true};
}

Look_budget Look_of(const Strength_plan& strength, int best_score, bool white_to_move) {
    const Look_budget look{strength.check_nodes, Mate_check_plies, false, false};
    return Own_score(best_score, white_to_move) <= -Lost_score ? Lost_look(strength, look) : look;
}

// One look, with the look's nodes: its own, so that a move looked at after one set aside is not
// looked at less deeply, or what is left of a GUI's node count, which all the looks share.
Mate_check_result Look_at(Bitboard& b, const Game_history& game, Move move, int from_depth,
                          Look_budget& look) {
    std::int64_t own_nodes = look.nodes;
    return Mate_check(b, game, move, from_depth, look.plies, look.counted ? look.nodes : own_nodes);
}

// The line a look found, to be played.
Root_line Line_of(const Mate_check_result& look) {
    return {look.line.moves[0], look.score, look.line};
}

// On a clock the look ends by this many times the move's budget, so that a long look in a lost
// position cannot eat the clock; ended so, the move is played as chosen.
constexpr double Look_time_factor = 4;

void Look_deadline(const Go_parameters& go, const Search_limits& limits) {
    const std::int64_t end =
        go.line_read_ms + static_cast<std::int64_t>(limits.time_budget * 1000 * Look_time_factor);
    if (search_state.deadline_set && search_state.deadline_ms <= end) return;
    search_state.deadline_set = true;
    search_state.deadline_ms = end;
}

// How much worse than the short search thought a looked-at move may turn out before it counts
// as a piece given away: more than a minor piece, so that the short sight's smaller slips stay.
constexpr int Gift_margin = 500;

// Whether the look again at a line's move finds it walking into a mate or giving away a piece
// or more that the short search missed. A mate the line itself announces is no gift.
bool Gives_away(const Root_line& line, const Mate_check_result& check, bool white_to_move) {
    if (check.mated) return true;
    if (!check.line_found) return false;
    const int own = Own_score(line.score, white_to_move);
    if (own > Mate_bound) return false;
    return own - Own_score(check.score, white_to_move) >= Gift_margin;
}

// A limited strength plays one of the lines of its last complete iteration, now and then not
// the best. With nodes to spare it first looks again at the chosen move: one that walks into a
// mate or gives away a piece is dropped and another chosen; when every line does, it looks at
// every move and plays the best it finds there, unless that too is mated: then the least of the
// gifts. In a lost position, known from the short search or from the look at its move, it
// plays the best move a look over every move finds. The last line a GUI reads is the one played.
void Play_at_strength(Bitboard& b, const Game_history& game, const Search_plan& plan,
                      bool white_to_move, const Iteration_figures& complete, Look_budget look) {
    if (complete_lines.count < 2) return;
    candidates.count = complete_lines.count;
    for (int k = 0; k < complete_lines.count; ++k)
        candidates.lines[k] = complete_lines.lines[k];
    Root_line line{};
    int depth = complete.depth;
    // The limited strength's own node cap may have cut the last iteration; that leaves the look
    // its nodes. Anything else that stopped the search ends the move as it stands.
    bool looks = look.nodes > 0 && (!search_state.stop_search || search_state.node_stop_reached);
    // The last line shown, which a cut iteration may have left other than the chosen one.
    const Move shown = best_line.moves[0];
    // The best of the moves set aside as gifts, scored by their looks: still better than a mate.
    Root_line kept{};
    int kept_depth = 0;
    // A lost position is defended with the best move a look over every move finds: the short
    // sight's choice there walks into the opponent's attack too often.
    bool defended = false;
    const auto defend = [&]() {
        const Mate_check_result defence = Look_at(b, game, 0, complete.depth + 1, look);
        // Cut short by the clock or "stop", it still plays the deepest line it has.
        if (defence.line_found) {
            line = Line_of(defence);
            depth = defence.depth;
            defended = true;
        } else if (defence.interrupted) {
            looks = false;
        }
    };
    if (looks && look.lost) defend();
    while (!defended) {
        const int chosen = Strength_choose(candidates, candidates.count, white_to_move,
                                           plan.strength.spread, strength_random);
        line = candidates.lines[chosen];
        if (!looks) break;
        // A line the short search already finds mated is set aside without a look.
        if (Own_score(line.score, white_to_move) >= -Mate_bound) {
            const Mate_check_result check = Look_at(b, game, line.move, complete.depth + 1, look);
            if (check.interrupted) break;
            if (!Gives_away(line, check, white_to_move)) {
                // The short search may not see that the game is lost; the look at its move may.
                if (!look.lost && check.line_found &&
                    Own_score(check.score, white_to_move) <= -Lost_score) {
                    look = Lost_look(plan.strength, look);
                    defend();
                }
                break;
            }
            if (!check.mated &&
                (kept.move == 0 || Own_score(check.score - kept.score, white_to_move) > 0)) {
                kept = Line_of(check);
                kept_depth = check.depth;
            }
        }
        if (candidates.count > 1) {
            Drop_candidate(chosen);
            continue;
        }
        const Mate_check_result escape = Look_at(b, game, 0, complete.depth + 1, look);
        if (escape.line_found && !escape.mated && !escape.interrupted) {
            line = Line_of(escape);
            depth = escape.depth;
        } else if (kept.move != 0) {
            line = kept;
            depth = kept_depth;
        }
        break;
    }
    best_from = From_coord(line.move);
    best_to = To_coord(line.move);
    PV_publish(line.line);
    if (line.move != shown && plan.lines_shown == 1)
        Info_iteration(line.line, line.score, depth, 0, white_to_move, complete.nodes,
                       complete.seconds);
}

}  // namespace

std::int64_t Deepening(Bitboard& b, const Go_parameters& go, const Game_history& game,
                       std::int64_t& node_start) {
    const bool white_to_move = b.colour_move == 1;
    const Search_limits limits = Limits_of(go, white_to_move);
    const Search_plan plan = Plan_of(go);
    Root_prepare(go, plan);
    Limits_watch(go, limits, plan);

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

    if (plan.limited_strength && searched) {
        Look_budget look = Look_of(plan.strength, complete_lines.lines[0].score, white_to_move);
        // A node count from the GUI holds for the look as well; so does the time of the move.
        if (go.nodes != -1) {
            look.counted = true;
            if (go.nodes - total_nodes < look.nodes) look.nodes = go.nodes - total_nodes;
        }
        if (limits.time_budget != -1) {
            if (static_cast<double>(Clock_ms() - go.line_read_ms) / 1000.0 >= limits.time_budget)
                look.nodes = 0;
            Look_deadline(go, limits);
        }
        Play_at_strength(b, game, plan, white_to_move, complete, look);
    }
    Write_bestmove(b, searched);
    if (From_coord(best_line.moves[0]) != best_from) Write_output("ERROR from(Deepening)\n");
    if (To_coord(best_line.moves[0]) != best_to) Write_output("ERROR to(Deepening)\n");
    Root_setup_reset();
    return total_nodes;
}
