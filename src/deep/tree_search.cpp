#include "deep/tree_search.h"

#include <cmath>
#include <cstring>

#include "board/attacks.h"
#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "deep/deep_eval.h"
#include "deep/deep_table.h"
#include "deep/exchange.h"
#include "deep/game_record.h"
#include "deep/move_order.h"
#include "deep/position_key.h"
#include "deep/score.h"
#include "deep/search_run.h"
#include "endgame/tablebase.h"

namespace deep {

constinit thread_local Node_line node_lines[Max_search_ply + 2]{};
constinit thread_local Node_frame frames[Max_search_ply + 4]{};
Move_tables main_thread_tables;
constinit thread_local Move_tables* thread_tables = &main_thread_tables;
// A helper's tables, made the first time that helper runs; what it learns is for its own search.
Move_tables* helper_tables[Platform_threads_max];

Move_tables* Helper_tables(int index) {
    if (!helper_tables[index]) helper_tables[index] = new Move_tables{};
    return helper_tables[index];
}

void Move_tables_clear_all() {
    std::memset(&main_thread_tables, 0, sizeof main_thread_tables);
    for (Move_tables* tables : helper_tables)
        if (tables) std::memset(tables, 0, sizeof *tables);
}

namespace {

struct Reduction_table {
    std::int8_t r[64][64];
    Reduction_table() {
        for (int d = 1; d < 64; ++d)
            for (int m = 1; m < 64; ++m)
                r[d][m] = static_cast<std::int8_t>(0.75 + std::log(d) * std::log(m) / 2.25);
    }
};

const Reduction_table reductions;

// Ordering scores: the table's move, captures that do not lose by exchange (the most valuable
// victim first), promotions, killers, the counter move, quiet moves by their history, and the
// captures that lose last.
constexpr int Order_table_move = 1 << 30;
constexpr int Order_good_capture = 1 << 28;
constexpr int Order_killer_1 = (1 << 27) + 2;
constexpr int Order_killer_2 = (1 << 27) + 1;
constexpr int Order_counter = 1 << 27;
constexpr int Order_bad_capture = -(1 << 28);

// Whether an ordering score is that of a capture or promotion that does not lose by exchange.
constexpr bool Good_capture_score(int score) {
    return score >= Order_good_capture - 1024;
}

constexpr int victim_order[7] = {0, 1, 3, 3, 5, 9, 0};

// The entries of the two move-pair histories a quiet move of this ply reads and writes; a
// spare row where there is no earlier move.
struct Pair_histories {
    std::int16_t (*answer)[64];
    std::int16_t (*follow)[64];
};

constinit thread_local std::int16_t spare_row[7][64]{};

inline Pair_histories Pair_histories_at(int ply) {
    Pair_histories h{spare_row, spare_row};
    Move_tables& tables = Tables_of_thread();
    if (ply >= 1 && frames[ply - 1].move)
        h.answer =
            tables.answer_history[frames[ply - 1].moved_piece][To_coord(frames[ply - 1].move)];
    if (ply >= 2 && frames[ply - 2].move)
        h.follow =
            tables.follow_history[frames[ply - 2].moved_piece][To_coord(frames[ply - 2].move)];
    return h;
}

inline int Quiet_score(const std::int16_t (&history)[64][64], const Pair_histories& pairs, Move m) {
    return history[From_coord(m)][To_coord(m)] + pairs.answer[Move_name(m)][To_coord(m)] +
           pairs.follow[Move_name(m)][To_coord(m)];
}

template <Color Us>
void Score_moves(const Bitboard& b, Move_list& list, Move table_move, int ply, Move counter) {
    const auto& history = Tables_of_thread().history[Us];
    const Pair_histories pairs = Pair_histories_at(ply);
    const Move* killers = Tables_of_thread().killers[ply];
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.moves[i];
        int score;
        if (m == table_move) {
            score = Order_table_move;
        } else if (!Is_quiet(m)) {
            const int victim = victim_order[Captured_name(m)] * 16 - Move_name(m);
            const int promotion = Promotion_piece(m) == Queen ? 12 * 16 : 0;
            const bool good = Promotion_piece(m) == Queen || Exchange_at_least<Us>(b, m, 0);
            score = (good ? Order_good_capture : Order_bad_capture) + victim + promotion;
            // Under-promotions are almost never the move.
            if (Promotion_piece(m) && Promotion_piece(m) != Queen) score = Order_bad_capture - 100;
        } else if (m == killers[0]) {
            score = Order_killer_1;
        } else if (m == killers[1]) {
            score = Order_killer_2;
        } else if (m == counter) {
            score = Order_counter;
        } else {
            score = Quiet_score(history, pairs, m);
        }
        list.scores[i] = score;
    }
}

// Brings the best of entries i.. to i.
inline void Pick(Move_list& list, int i) {
    int best = i;
    for (int j = i + 1; j < list.move_count; ++j)
        if (list.scores[j] > list.scores[best]) best = j;
    if (best == i) return;
    const Move m = list.moves[i];
    const int s = list.scores[i];
    list.moves[i] = list.moves[best];
    list.scores[i] = list.scores[best];
    list.moves[best] = m;
    list.scores[best] = s;
}

// Whether the move attacks the enemy king from its new square (checks by uncovering another
// piece are not seen): such moves are never pruned.
template <Color Us>
inline bool Gives_direct_check(const Bitboard& b, Move m) {
    constexpr Color Them = Opponent(Us);
    const Bitmask king = Pieces_of<Them>(b)[King];
    if (!king) return false;
    const int to = To_coord(m);
    const Bitmask occupied = (b.all_piece ^ coord_mask[From_coord(m)]) | coord_mask[to];
    const int piece = Promotion_piece(m) ? Promotion_piece(m) : Move_name(m);
    switch (piece) {
        case Pawn:
            return ((Us == White ? white_pawn_attack : black_pawn_attack)[to] & king) != 0;
        case Knight:
            return (knight_attack[to] & king) != 0;
        case Bishop:
            return (Bishop_attacks(to, occupied) & king) != 0;
        case Rook:
            return (Rook_attacks(to, occupied) & king) != 0;
        case Queen:
            return (Queen_attacks(to, occupied) & king) != 0;
        default:
            return false;
    }
}

// A draw by repetition: the position came before on the path from the root, which the side that
// can repeat it can repeat again, or twice before in the game, which makes it the third time.
// A single earlier time in the game is no draw yet: the other side may well play on.
inline bool Repeated(int ply) {
    const int index = key_base + ply;
    const std::uint64_t key = key_path[index];
    int back = frames[ply].halfmove;
    if (back > index) back = index;
    int times_before_root = 0;
    for (int k = 4; k <= back; k += 2) {
        if (key_path[index - k] != key) continue;
        if (index - k > key_base) return true;
        if (++times_before_root == 2) return true;
    }
    return false;
}

// Whether a stored score settles the node's window.
inline bool Bound_decides(const Table_probe& probe, int alpha, int beta) {
    return probe.bound == bound_exact || (probe.bound == bound_lower && probe.score >= beta) ||
           (probe.bound == bound_upper && probe.score <= alpha);
}

// The table's score where its bound shows it nearer the truth than the static one.
inline int Table_guess(const Table_probe& probe, int eval) {
    const bool nearer = probe.bound == bound_exact ||
                        (probe.bound == bound_lower && probe.score > eval) ||
                        (probe.bound == bound_upper && probe.score < eval);
    return probe.hit && nearer ? probe.score : eval;
}

// The static evaluation with what searches of the same pawn structure found it off by.
template <Color Us>
inline int Corrected(const Bitboard& b, int raw) {
    const int corrected =
        raw + Tables_of_thread().correction[Us][Correction_index(b)] / Correction_grain;
    return corrected > -Mate_found && corrected < Mate_found ? corrected : raw;
}

// As the fifty-move rule nears, a lead that no capture or pawn move has renewed is worth less
// and less: the line is heading for a draw.
inline int Fifty_damped(int eval, int halfmove) {
    if (halfmove <= 70) return eval;
    return halfmove >= 100 ? 0 : eval * (100 - halfmove) / 30;
}

// The static score a node of this ply searches from: corrected, then faded by the fifty-move
// count.
template <Color Us>
inline int Static_score(const Bitboard& b, int raw, int ply) {
    return Fifty_damped(Corrected<Us>(b, raw), frames[ply].halfmove);
}

// A searched score the bound shows to differ from the static one moves the structure's entry
// towards that difference, the more the deeper the search.
template <Color Us>
inline void Correct(const Bitboard& b, int raw, int searched, int depth) {
    std::int32_t& entry = Tables_of_thread().correction[Us][Correction_index(b)];
    const int weight = depth + 1 < 16 ? depth + 1 : 16;
    int next = (entry * (256 - weight) + (searched - raw) * Correction_grain * weight) / 256;
    if (next > Correction_max) next = Correction_max;
    if (next < -Correction_max) next = -Correction_max;
    entry = next;
}

// Makes the move when it is legal and enters its position on the path; false otherwise.
template <Color Us>
inline bool Play_child(Bitboard& b, Move_list& list, int i, Move_undo& undo,
                       const King_safety& safety, int ply) {
    if (!Make_legal_move<Us>(b, list, i, undo, safety)) return false;
    Hash_key_update<Us>(list, i, b);
    Enter_child<Us>(b, ply, list.moves[i]);
    return true;
}

template <Color Us>
inline void Take_back(Bitboard& b, Move_list& list, int i, Move_undo& undo) {
    Hash_key_update<Us>(list, i, b);
    Unmake_move<Us>(b, list, i, undo);
}

}  // namespace

int Late_reduction(int depth, int move_number) {
    return reductions.r[depth < 63 ? depth : 63][move_number < 63 ? move_number : 63];
}

// Plies into the capture search from which only recaptures are searched.
constexpr int Recaptures_only_from = 4;

template <Color Us>
int Quiesce(Bitboard& b, int alpha, int beta, int ply, int capture_ply) {
    constexpr Color Them = Opponent(Us);
    Count_node();
    if (run.stop) return 0;
    if (ply > run.seldepth) run.seldepth = ply;
    const bool in_check = King_attacked<Us>(b) != 0;
    if (ply >= Max_search_ply - 2) return in_check ? 0 : Evaluate<Us>(b);

    const std::uint64_t key = key_path[key_base + ply];
    const Table_probe probe = Table_read(key, ply);
    const bool pv = beta - alpha > 1;
    if (probe.hit && !pv && Bound_decides(probe, alpha, beta)) return probe.score;

    int best = -Score_infinite;
    int raw = 0;
    int stand = 0;
    if (!in_check) {
        raw = probe.hit ? probe.eval : Evaluate<Us>(b);
        stand = Static_score<Us>(b, raw, ply);
        // Standing pat on the table's score where its bound says more than the static one.
        if (probe.score > -Mate_found && probe.score < Mate_found)
            stand = Table_guess(probe, stand);
        if (stand >= beta) return stand;
        if (stand > alpha) alpha = stand;
        best = stand;
    }
    const int alpha_in = alpha;

    Move_list list;
    if (in_check)
        Generate_all<Us>(b, list);
    else
        Generate_captures<Us>(b, list);
    Score_moves<Us>(b, list, probe.move, ply, 0);
    const King_safety safety = King_safety_of<Us>(b, in_check);
    Move best_move = 0;
    int legal = 0;
    for (int i = 0; i < list.move_count; ++i) {
        Pick(list, i);
        const Move m = list.moves[i];
        if (!in_check) {
            // Only captures that do not lose, and only those that may lift alpha.
            if (!Good_capture_score(list.scores[i]) && list.scores[i] != Order_table_move) continue;
            const int promotion = Promotion_piece(m);
            if (promotion && promotion != Queen) continue;
            if (!promotion && stand + exchange_value[Captured_name(m)] + 200 <= alpha) continue;
            if (list.scores[i] == Order_table_move && !Exchange_at_least<Us>(b, m, 0)) continue;
            // Deep in a run of captures only the recapture goes on: a board crowded with
            // pieces that can trade evenly everywhere would otherwise never end this search.
            if (capture_ply >= Recaptures_only_from && ply > 0 &&
                To_coord(m) != To_coord(frames[ply - 1].move))
                continue;
        }
        Move_undo undo;
        if (!Play_child<Us>(b, list, i, undo, safety, ply)) continue;
        ++legal;
        const int score = -Quiesce<Them>(b, -beta, -alpha, ply + 1, capture_ply + 1);
        Take_back<Us>(b, list, i, undo);
        if (run.stop) return 0;
        if (score > best) {
            best = score;
            if (score > alpha) {
                best_move = m;
                alpha = score;
                if (score >= beta) break;
            }
        }
    }
    if (in_check && legal == 0) return Mated_in(ply);
    const Table_bound bound = best >= beta      ? bound_lower
                              : best > alpha_in ? bound_exact
                                                : bound_upper;
    Table_write(key, best_move, best, in_check ? 0 : raw, 0, bound, ply);
    return best;
}

namespace {

// The tables' result as a score: a win or a loss sooner rather than later; one the fifty-move
// rule turns into a draw just off it.
int Table_score(Table_result result, int ply) {
    switch (result) {
        case Table_result::win:
            return Table_win - ply;
        case Table_result::loss:
            return -Table_win + ply;
        case Table_result::cursed_win:
            return Draw + 1;
        case Table_result::blessed_loss:
            return Draw - 1;
        default:
            return Draw;
    }
}

}  // namespace

template <Color Us>
int Search(Bitboard& b, int alpha, int beta, int depth, int ply, bool cut_node, Move excluded) {
    constexpr Color Them = Opponent(Us);
    const bool pv = beta - alpha > 1;
    node_lines[ply].length = 0;
    // Draws first: a repetition or the fifty-move rule ends the line whatever its depth.
    if (Repeated(ply)) return Draw;
    const bool in_check = King_attacked<Us>(b) != 0;
    if (frames[ply].halfmove >= 100 && !in_check) return Draw;
    if (depth <= 0) return Quiesce<Us>(b, alpha, beta, ply);
    Count_node();
    if (run.stop) return 0;
    if (ply > run.seldepth) run.seldepth = ply;

    if (ply >= Max_search_ply - 4) return in_check ? 0 : Evaluate<Us>(b);
    // Mates no shorter than one already found.
    if (Mated_in(ply) > alpha) alpha = Mated_in(ply);
    if (Mate_in(ply + 1) < beta) beta = Mate_in(ply + 1);
    if (alpha >= beta) return alpha;

    const std::uint64_t key = key_path[key_base + ply];
    // A search without one move (to see whether that move stands alone) is not the node's own:
    // the table neither decides it nor keeps it.
    const Table_probe probe = excluded ? Table_probe{} : Table_read(key, ply);
    if (probe.hit && !pv && probe.depth >= depth && Bound_decides(probe, alpha, beta))
        return probe.score;
    // An ending in the endgame tables, just after a capture or a pawn move: its result is known.
    if (run.table_pieces > 0 && frames[ply].halfmove == 0 && !excluded &&
        Bit_count(b.all_piece) <= run.table_pieces) {
        const Table_result result = Tables_result(b);
        if (result != Table_result::none) return Table_score(result, ply);
    }

    int eval;
    int raw = 0;
    if (in_check) {
        eval = frames[ply].static_eval = -Score_infinite;
    } else {
        raw = probe.hit ? probe.eval : Evaluate<Us>(b);
        eval = frames[ply].static_eval = Static_score<Us>(b, raw, ply);
    }
    const bool improving = !in_check && ply >= 2 && eval > frames[ply - 2].static_eval;
    const int guess = in_check ? eval : Table_guess(probe, eval);
    frames[ply + 1].null_move = false;
    Move* const next_killers = Tables_of_thread().killers[ply + 1];
    next_killers[0] = next_killers[1] = 0;

    if (!pv && !in_check && !excluded) {
        // Far above beta: it will stay there.
        if (depth <= 8 && guess - 80 * (depth - improving) >= beta && guess < Mate_found)
            return guess;
        // Far below alpha: only captures can help.
        if (depth <= 3 && guess + 250 * depth < alpha) {
            const int q = Quiesce<Us>(b, alpha, alpha + 1, ply);
            if (q <= alpha) return q;
        }
        // Passing and still above beta: no move here needs a full search.
        if (depth >= 3 && guess >= beta && eval >= beta &&
            !(ply > 0 && frames[ply - 1].null_move) && Non_pawn_of<Us>(b) > 0 &&
            beta > -Mate_found) {
            int r = 3 + depth / 4 + ((guess - beta) / 200 < 3 ? (guess - beta) / 200 : 3);
            const std::uint8_t passage = b.taking_passage_yes;
            b.taking_passage_yes = 0;
            frames[ply].move = 0;
            frames[ply].moved_piece = 0;
            frames[ply].null_move = true;
            frames[ply + 1].halfmove = frames[ply].halfmove + 1;
            key_path[key_base + ply + 1] = Position_key<Them>(b);
            int score = -Search<Them>(b, -beta, -beta + 1, depth - 1 - r, ply + 1, !cut_node);
            frames[ply].null_move = false;
            b.taking_passage_yes = passage;
            if (run.stop) return 0;
            if (score >= beta) return score >= Mate_found ? beta : score;
        }
    }
    Move_list list;
    const King_safety safety = King_safety_of<Us>(b, in_check);
    // A capture that a shallower search shows winning well beyond beta most likely wins beyond
    // it at full depth too.
    const int probcut_beta = beta + 200;
    if (!pv && !in_check && !excluded && depth >= 5 && beta > -Mate_found && beta < Mate_found &&
        !(probe.hit && probe.depth >= depth - 3 && probe.score < probcut_beta)) {
        Generate_captures<Us>(b, list);
        Score_moves<Us>(b, list, probe.move, ply, 0);
        for (int i = 0; i < list.move_count; ++i) {
            Pick(list, i);
            const Move m = list.moves[i];
            if (!Good_capture_score(list.scores[i])) break;
            if (!Exchange_at_least<Us>(b, m, probcut_beta - eval)) continue;
            Move_undo undo;
            if (!Play_child<Us>(b, list, i, undo, safety, ply)) continue;
            int score = -Quiesce<Them>(b, -probcut_beta, -probcut_beta + 1, ply + 1);
            if (score >= probcut_beta)
                score = -Search<Them>(b, -probcut_beta, -probcut_beta + 1, depth - 4, ply + 1,
                                      !cut_node);
            Take_back<Us>(b, list, i, undo);
            if (run.stop) return 0;
            if (score >= probcut_beta) {
                Table_write(key, m, score, raw, depth - 3, bound_lower, ply);
                return score;
            }
        }
    }
    // Without a move from the table this node has not been searched before: a shallower
    // search now costs little, and fills the table for the next iteration.
    if (!probe.move && depth >= 4 && (pv || cut_node)) --depth;

    Move counter = 0;
    if (ply > 0 && frames[ply - 1].move)
        counter = Tables_of_thread()
                      .counter[Us][frames[ply - 1].moved_piece][To_coord(frames[ply - 1].move)];

    Generate_all<Us>(b, list);
    Score_moves<Us>(b, list, probe.move, ply, counter);
    const bool has_material = Non_pawn_of<Us>(b) > 0;
    // Behind a capture or promotion from the table a quiet move seldom does better.
    const bool table_move_tactical = probe.move && !Is_quiet(probe.move);

    const int alpha_in = alpha;
    int best = -Score_infinite;
    Move best_move = 0;
    int legal = 0;
    Move quiets_tried[64];
    int quiet_count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        Pick(list, i);
        const Move m = list.moves[i];
        if (m == excluded) continue;
        const bool quiet = Is_quiet(m) && !Promotion_piece(m);
        // The table's move, when every other move falls well short of its score, stands alone:
        // it is searched a ply deeper. When even the others reach beta, the node is cut.
        int singular = 0;
        if (m == probe.move && depth >= 8 && ply > 0 && !excluded && probe.depth >= depth - 3 &&
            (probe.bound & bound_lower) && probe.score > -Mate_found && probe.score < Mate_found) {
            const int singular_beta = probe.score - 2 * depth;
            const int value =
                Search<Us>(b, singular_beta - 1, singular_beta, (depth - 1) / 2, ply, cut_node, m);
            if (run.stop) return 0;
            // Far short of it, outside a line of the main variation: two plies deeper.
            if (value < singular_beta)
                singular =
                    !pv && value < singular_beta - 24 && frames[ply].double_extensions < 6 ? 2 : 1;
            else if (singular_beta >= beta)
                return singular_beta;
        }
        // Moves that cannot matter, once a move keeps the node out of a mate.
        if (ply > 0 && best > -Mate_found && has_material && !in_check &&
            !Gives_direct_check<Us>(b, m)) {
            if (quiet) {
                if (depth <= 8 && legal >= (3 + depth * depth) / (improving ? 1 : 2)) continue;
                if (depth <= 8 && eval + 90 + 110 * depth <= alpha && legal > 0) continue;
                if (depth <= 8 && !Exchange_at_least<Us>(b, m, -50 * depth)) continue;
                // Near the leaves, a move the histories show failing again and again.
                if (depth <= 4 && list.scores[i] < -3000 * depth) continue;
            } else if (depth <= 6 && !Good_capture_score(list.scores[i]) &&
                       !Exchange_at_least<Us>(b, m, -90 * depth)) {
                continue;
            }
        }
        Move_undo undo;
        if (!Play_child<Us>(b, list, i, undo, safety, ply)) continue;
        ++legal;
        Table_prefetch(key_path[key_base + ply + 1]);
        const bool gives_check = King_attacked<Them>(b) != 0;
        const int extension = singular ? singular : gives_check ? 1 : 0;
        frames[ply + 1].double_extensions = frames[ply].double_extensions + (singular == 2);
        const int new_depth = depth - 1 + extension;

        int score;
        if (legal == 1) {
            score = -Search<Them>(b, -beta, -alpha, new_depth, ply + 1, !pv && !cut_node);
        } else {
            int r = 0;
            if (depth >= 3 && legal > 1 + (pv ? 1 : 0) && (quiet || list.scores[i] < 0)) {
                r = Late_reduction(depth, legal);
                if (!pv) ++r;
                if (cut_node) ++r;
                if (quiet && table_move_tactical) ++r;
                if (improving) --r;
                if (gives_check) --r;
                if (list.scores[i] >= Order_counter)
                    r -= 2;
                else if (quiet)
                    r -= list.scores[i] / 8000;
                if (r < 0) r = 0;
                if (r > new_depth - 1) r = new_depth - 1 > 0 ? new_depth - 1 : 0;
            }
            score = -Search<Them>(b, -alpha - 1, -alpha, new_depth - r, ply + 1, true);
            if (score > alpha && r > 0) {
                // A reduced move that beat the best score so far by far is searched a ply
                // deeper than the others, one that only just beat it a ply shallower.
                const int full =
                    new_depth + (score > best + 50 + 10 * r) - (score < best + new_depth);
                if (full > new_depth - r)
                    score = -Search<Them>(b, -alpha - 1, -alpha, full, ply + 1, !cut_node);
            }
            if (score > alpha && pv)
                score = -Search<Them>(b, -beta, -alpha, new_depth, ply + 1, false);
        }
        Take_back<Us>(b, list, i, undo);
        if (run.stop) return 0;

        if (score > best) {
            best = score;
            if (score > alpha) {
                best_move = m;
                alpha = score;
                if (pv) {
                    Node_line& line = node_lines[ply];
                    const Node_line& child = node_lines[ply + 1];
                    line.moves[0] = m;
                    for (int k = 0; k < child.length && k + 1 < Max_search_ply; ++k)
                        line.moves[k + 1] = child.moves[k];
                    line.length =
                        child.length + 1 < Max_search_ply ? child.length + 1 : Max_search_ply;
                }
                if (score >= beta) break;
            }
        }
        if (quiet && quiet_count < 64) quiets_tried[quiet_count++] = m;
    }

    // Without the excluded move nothing is left: that move stands alone.
    if (legal == 0) return excluded ? alpha : in_check ? Mated_in(ply) : Draw;

    if (best >= beta && Is_quiet(best_move) && !Promotion_piece(best_move)) {
        // The move that cut off rises in the history, the quiet ones tried before it fall.
        const int bonus = depth * depth * 16 < 1600 ? depth * depth * 16 : 1600;
        Move_tables& tables = Tables_of_thread();
        auto& history = tables.history[Us];
        const Pair_histories pairs = Pair_histories_at(ply);
        const auto reward = [&](Move m, int amount) {
            History_update(history[From_coord(m)][To_coord(m)], amount);
            History_update(pairs.answer[Move_name(m)][To_coord(m)], amount);
            History_update(pairs.follow[Move_name(m)][To_coord(m)], amount);
        };
        reward(best_move, bonus);
        for (int k = 0; k < quiet_count; ++k)
            reward(quiets_tried[k], -bonus);
        Move* killers = tables.killers[ply];
        if (killers[0] != best_move) {
            killers[1] = killers[0];
            killers[0] = best_move;
        }
        if (ply > 0 && frames[ply - 1].move)
            tables.counter[Us][frames[ply - 1].moved_piece][To_coord(frames[ply - 1].move)] =
                best_move;
    }
    const Table_bound bound = best >= beta      ? bound_lower
                              : best > alpha_in ? bound_exact
                                                : bound_upper;
    if (!excluded) Table_write(key, best_move, best, in_check ? 0 : raw, depth, bound, ply);
    if (!in_check && !excluded && (!best_move || Is_quiet(best_move)) && best > -Mate_found &&
        best < Mate_found && !(bound == bound_lower && best <= eval) &&
        !(bound == bound_upper && best >= eval))
        Correct<Us>(b, Fifty_damped(raw, frames[ply].halfmove), best, depth);
    return best;
}

template int Search<White>(Bitboard&, int, int, int, int, bool, Move);
template int Search<Black>(Bitboard&, int, int, int, int, bool, Move);
template int Quiesce<White>(Bitboard&, int, int, int, int);
template int Quiesce<Black>(Bitboard&, int, int, int, int);

}  // namespace deep
