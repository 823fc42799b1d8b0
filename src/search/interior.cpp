#include "search/interior.h"

#include "board/attacks.h"
#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "search/hash_table.h"
#include "search/move_order.h"
#include "search/quiesce.h"
#include "search/search_state.h"

namespace {

// Interior nodes between two looks at the limits, while a GUI has set one.
constexpr std::int32_t Interior_look_interval = 128;

template <Color Us>
int Interior_node(Bitboard& b, const Game_history& game, int alpha, int beta, int horizon, int ply,
                  int last_kind, int last_index, bool pv_node, bool in_check, bool null_banned);

// A node at the horizon is a leaf: it is handed on before the interior node's frame, with its
// two move lists, is set up.
template <Color Us>
inline int Node_or_leaf(Bitboard& b, const Game_history& game, int alpha, int beta, int horizon,
                        int ply, int last_kind, int last_index, bool pv_node, bool in_check,
                        bool null_banned) {
    if (search_state.stop_search) return 0;
    if (search_state.limits_watched &&
        ++search_state.interior_look_count >= Interior_look_interval) {
        search_state.interior_look_count = 0;
        Look_at_limits();
        if (search_state.stop_search) return 0;
    }
    if (ply >= horizon || ply >= Ply_limit) return Leaf<Us>(b, game, alpha, beta, ply);
    return Interior_node<Us>(b, game, alpha, beta, horizon, ply, last_kind, last_index, pv_node,
                             in_check, null_banned);
}

// Searches the opponent's reply to a node of Us with the null window at Us's bound.
template <Color Us>
int Null_window(Bitboard& b, const Game_history& game, int alpha, int beta, int horizon, int ply,
                int last_kind, int last_index, bool in_check, bool null_banned) {
    constexpr Color Them = Opponent(Us);
    if constexpr (Us == White)
        return Node_or_leaf<Them>(b, game, alpha, alpha + 1, horizon, ply, last_kind, last_index,
                                  false, in_check, null_banned);
    else
        return Node_or_leaf<Them>(b, game, beta - 1, beta, horizon, ply, last_kind, last_index,
                                  false, in_check, null_banned);
}

template <Color Us>
[[gnu::noinline]] int Interior_node(Bitboard& b, const Game_history& game, int alpha, int beta,
                                    int horizon, int ply, int last_kind,
                                    [[maybe_unused]] int last_index, bool pv_node, bool in_check,
                                    bool null_banned) {
    constexpr Color Them = Opponent(Us);
    const int depth = horizon - ply;
    // The side to move's bound moves; the other one is fixed for the node.
    int& own_bound = Us == White ? alpha : beta;
    const int other_bound = Us == White ? beta : alpha;
    constexpr int sign = Us == White ? 1 : -1;

    const bool quiet_node = !null_banned && !pv_node && !in_check && last_kind != kind_capture;
    if (depth == 1 && quiet_node) {
        // A static score a pawn beyond the other bound is taken as a cut-off.
        if (!Better<Us>(other_bound, Evaluate(b) + b.eval - sign * 100)) return other_bound;
    }
    if (depth >= 2 && quiet_node) {
        const std::uint8_t passage_yes = b.taking_passage_yes;
        const std::int32_t passage_x = b.taking_passage_x, passage_y = b.taking_passage_y;
        const std::int64_t nodes = search_state.node_count;
        b.taking_passage_yes = 0;
        // Nothing is played: the opponent moves twice, four plies nearer the horizon.
        const int score = Null_window<Us>(b, game, alpha, beta, horizon, ply + 4, last_kind,
                                          last_index, false, true);
        b.taking_passage_yes = passage_yes;
        b.taking_passage_x = passage_x;
        b.taking_passage_y = passage_y;
        search_state.node_count = nodes;
        if (!Better<Us>(other_bound, score)) return score;
    }

    // The slot is read before the moves are generated: it is seldom in a cache, and generation
    // goes on while it comes. Nothing stores into the table until the moves are tried.
    const Move slot_move = Hash_move_if_held(b.hash_key);
    Move_list list;
    Generate_all<Us>(b, list);
    Move_order order;
    Order_start(order, list);
    const int killer_place = list.capture_count > 0 && list.scores[0] >= 0 ? 1 : 0;
    Order_lift(order, killer_1[ply], killer_place);
    Order_lift(order, killer_2[ply], killer_place + 1);
    const bool hash_found = slot_move != 0 && Order_lift(order, slot_move, 0);
    if (pv_node && !hash_found && !null_banned && depth >= 3) {
        const std::int64_t nodes = search_state.node_count;
        Node_or_leaf<Us>(b, game, alpha, beta, horizon - 2, ply, last_kind, last_index, true,
                         in_check, true);
        search_state.node_count = nodes;
        Order_lift(order, best_line.moves[ply], 0);
    }
    // The moves in the order they are tried, written as they are reached; only the moves
    // are read from it.
    Move_list played;
    const int reduction_start =
        list.capture_count + 3 + 3 * (list.move_count - list.capture_count) / 10;

    int best = Us == White ? -Score_infinite : Score_infinite;
    int best_index = 0;
    bool raised = false, legal_seen = false;
    PV_record line;
    const King_safety safety = King_safety_of<Us>(b, in_check);
    // The key depends on the pieces alone: taking a move back restores it.
    const std::uint64_t node_key = b.hash_key;
    for (int i = 0; i < list.move_count; ++i) {
        Order_next(order, played, i);
        Move_undo undo;
        if (!Make_legal_move<Us>(b, played, i, undo, safety)) continue;
        const Move move = played.moves[i];
        const int kind = Move_kind_of(move);
        legal_seen = true;
        ++search_state.node_count;
        path_move[ply] = move;
        Hash_key_update<Us>(played, i, b);
        path_key[ply] = b.hash_key;

        int new_horizon = horizon;
        const bool gives_check = King_attacked<Them>(b) != 0;
        if (gives_check && horizon - search_state.iteration_depth < 10) new_horizon = horizon + 1;
        if (kind == kind_capture && last_kind == kind_capture && pv_node &&
            search_state.iteration_depth - ply < 5)
            new_horizon = horizon + 1;

        int score;
        if (i == 0) {
            score = Node_or_leaf<Them>(b, game, alpha, beta, new_horizon, ply + 1, kind, 0, pv_node,
                                       gives_check, null_banned);
        } else {
            // A late quiet move is first tried one ply shallower.
            if (i > reduction_start && !pv_node && depth >= 3 && !gives_check)
                score = Null_window<Us>(b, game, alpha, beta, new_horizon - 1, ply + 1, kind, i,
                                        false, null_banned);
            else
                score = own_bound + sign;
            if (Better<Us>(score, own_bound))
                score = Null_window<Us>(b, game, alpha, beta, new_horizon, ply + 1, kind, i,
                                        gives_check, null_banned);
            if (alpha < score && score < beta)
                score = Node_or_leaf<Them>(b, game, alpha, beta, new_horizon, ply + 1, kind, i,
                                           pv_node, gives_check, null_banned);
        }
        Unmake_move<Us>(b, played, i, undo);
        b.hash_key = node_key;

        if (!Better<Us>(score, best)) continue;
        best = score;
        best_index = i;
        if (!Better<Us>(score, own_bound)) continue;
        if (!Better<Us>(other_bound, score)) {
            if (kind != kind_capture) {
                killer_2[ply] = killer_1[ply];
                killer_1[ply] = move;
                History_add(move);
            }
            Hash_store(played, i, b.hash_key, bound_lower, ply, search_state.iteration_depth);
            return score;
        }
        own_bound = score;
        PV_save(line);
        raised = true;
    }

    if (!legal_seen) {
        const int score =
            King_attacked<Us>(b) ? (Us == White ? Mated_white_at(ply) : Mated_black_at(ply)) : 0;
        PV_from_path(ply, score);
        return score;
    }
    if (raised) PV_publish(line);
    Hash_store(played, best_index, b.hash_key, raised ? bound_exact : bound_upper, ply,
               search_state.iteration_depth);
    return best;
}

}  // namespace

template <Color Us>
int Search(Bitboard& b, const Game_history& game, int alpha, int beta, int horizon, int ply,
           int last_kind, int last_index, bool pv_node, bool in_check, bool null_banned) {
    return Node_or_leaf<Us>(b, game, alpha, beta, horizon, ply, last_kind, last_index, pv_node,
                            in_check, null_banned);
}

template int Search<White>(Bitboard&, const Game_history&, int, int, int, int, int, int, bool, bool,
                           bool);
template int Search<Black>(Bitboard&, const Game_history&, int, int, int, int, int, int, bool, bool,
                           bool);
