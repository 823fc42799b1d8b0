#include "play/play_at_strength.h"

#include "board/bitboard.h"
#include "io/clock.h"
#include "play/strength.h"
#include "search/mate_check.h"
#include "search/root_lines.h"
#include "search/search_state.h"

namespace {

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
void Play_at_strength(Bitboard& b, const Game_history& game, const Strength_plan& strength,
                      int lines_shown, bool white_to_move, const Iteration_figures& complete,
                      Look_budget look) {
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
                                           strength.spread, strength_random);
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
                    look = Lost_look(strength, look);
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
    if (line.move != shown && lines_shown == 1)
        Write_played_line(line.line, line.score, depth, white_to_move, complete);
}

}  // namespace

std::int64_t Play_go(Bitboard& b, const Go_parameters& go, const Game_history& game,
                     std::int64_t& node_start) {
    static Go_parameters planned;
    planned = go;
    if (go.strength_elo > 0) planned.strength = Strength_of(go.strength_elo);
    const Deepening_result result = Deepening_iterate(b, planned, game, node_start);
    const bool white_to_move = b.colour_move == 1;
    if (planned.strength.nodes > 0 && result.searched) {
        const Search_limits& limits = result.limits;
        Look_budget look = Look_of(planned.strength, complete_lines.lines[0].score, white_to_move);
        // A node count from the GUI holds for the look as well; so does the time of the move.
        if (go.nodes != -1) {
            look.counted = true;
            if (go.nodes - result.total_nodes < look.nodes)
                look.nodes = go.nodes - result.total_nodes;
        }
        if (limits.time_budget != -1) {
            if (static_cast<double>(Clock_ms() - go.line_read_ms) / 1000.0 >= limits.time_budget)
                look.nodes = 0;
            Look_deadline(go, limits);
        }
        Play_at_strength(b, game, planned.strength, go.multi_pv < 1 ? 1 : go.multi_pv,
                         white_to_move, result.complete, look);
    }
    Deepening_answer(b, result.searched);
    return result.total_nodes;
}
