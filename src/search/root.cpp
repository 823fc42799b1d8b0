#include "search/root.h"

#include "board/attacks.h"
#include "board/consistency.h"
#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "io/clock.h"
#include "io/output.h"
#include "search/hash_table.h"
#include "search/interior.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "uci/info_lines.h"

bool root_had_legal_move = false;
bool root_move_completed = false;

namespace {

// The lines of the iteration under way; they replace the last ones once a root move of the
// iteration has been searched to the end.
Root_lines lines_found;

// With several lines wanted, the moves of the last iteration's lines are tried first, in their
// order: their scores set the bound the other moves must beat.
void Lines_to_front(Move_list& list) {
    for (int k = root_lines.count - 1; k >= 0; --k)
        Move_to_front(list, root_lines.lines[k].move);
}

}  // namespace

template <Color Us>
int Root(Bitboard& b, const Game_history& game, int depth, std::int64_t node_start) {
    constexpr Color Them = Opponent(Us);
    constexpr bool white = Us == White;
    // The side to move narrows its own end of the window; the other end stays infinite.
    constexpr int other_bound = white ? Score_infinite : -Score_infinite;
    int root_best = -other_bound;
    int bound = -other_bound;
    int move_number = 1;
    bool raised = false;
    root_had_legal_move = false;
    root_move_completed = false;
    search_state.node_count = node_start;
    if (search_state.stop_search) return 0;
    const PV_record line_at_entry = best_line;

    Move_list list;
    Generate_all<Us>(b, list);
    Root_keep_allowed(list);
    Sort_moves(list);
    // Keys no real position has, so that nothing left from an earlier search repeats.
    for (int k = 0; k < Max_ply; ++k)
        path_key[k] = static_cast<std::uint64_t>(k);
    const bool hash_found = Hash_probe(b.hash_key) && Hash_move_to_front(list, b.hash_key);
    if (!hash_found && depth >= 3) {
        const std::int64_t nodes = search_state.node_count;
        const int first_kind = list.move_count > 0 ? Move_kind_of(list.moves[0]) : 0;
        // The node's check flag tells it which moves need the attack test after the make.
        Search<Us>(b, game, -Score_infinite, Score_infinite, depth - 2, 0, first_kind, 0, true,
                   King_attacked<Us>(b) != 0, true);
        search_state.node_count = nodes;
        Move_to_front(list, best_line.moves[0]);
    }
    const int wanted = root_setup.lines_wanted;
    const bool several = wanted > 1;
    if (several) Lines_to_front(list);
    lines_found.count = 0;

    const Bitboard copy = b;
    PV_record line{};
    const std::int64_t loop_start = Clock_ms();
    const King_safety safety = King_safety_of<Us>(b);
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        if (!Make_legal_move<Us>(b, list, i, undo, safety)) continue;
        ++search_state.node_count;
        root_had_legal_move = true;
        if (!root_setup.silent) Info_currmove(list, i, move_number, depth);
        const Move move = list.moves[i];
        path_move[0] = move;
        Hash_key_update<Us>(list, i, b);
        const std::uint64_t saved_key = b.hash_key;
        path_key[0] = b.hash_key;

        int new_horizon = depth;
        const bool gives_check = King_attacked<Them>(b) != 0;
        if (gives_check && depth - search_state.iteration_depth < 10) new_horizon = depth + 1;
        const int kind = Move_kind_of(move);
        const int lower = white ? bound : -Score_infinite;
        const int upper = white ? Score_infinite : bound;
        int score;
        if (i == 0 || (several && lines_found.count < wanted)) {
            // Every move until the lines are all there has its exact score.
            score = Search<Them>(b, game, lower, upper, new_horizon, 1, kind, i, true, gives_check,
                                 false);
        } else {
            score = white ? Search<Them>(b, game, bound, bound + 1, new_horizon, 1, kind, i, false,
                                         gives_check, false)
                          : Search<Them>(b, game, bound - 1, bound, new_horizon, 1, kind, i, false,
                                         gives_check, false);
            if (lower < score && score < upper)
                score = Search<Them>(b, game, lower, upper, new_horizon, 1, kind, i, true,
                                     gives_check, false);
        }
        const double seconds = static_cast<double>(Clock_ms() - loop_start) / 1000.0;
        if (b.hash_key != saved_key) Write_output("\nERROR HESH \n");
        Unmake_move<Us>(b, list, i, undo);
        Hash_key_update<Us>(list, i, b);

        // A move searched after "stop" has no real score: it changes nothing.
        if (search_state.stop_search) continue;
        const bool enters = several && (lines_found.count < wanted || Better<Us>(score, bound));
        if (Better<Us>(score, root_best)) {
            root_best = score;
            best_from = From_coord(move);
            best_to = To_coord(move);
            Hash_store(list, i, b.hash_key, bound_upper, 0, search_state.iteration_depth);
        }
        if (several) {
            // The bound is the last of the lines: a move that beats it has its exact score.
            if (enters) {
                if (score != best_line.score_move)
                    Write_output(white ? "ERROR white value \n" : "ERROR black value \n");
                Root_lines_insert<Us>(lines_found, wanted, move, score, best_line);
                if (lines_found.lines[0].move == move) {
                    raised = true;
                    PV_save(line);
                    Hash_store(list, i, b.hash_key, bound_exact, 0, search_state.iteration_depth);
                }
                if (lines_found.count == wanted) bound = lines_found.lines[wanted - 1].score;
            }
        } else if (Better<Us>(score, bound)) {
            bound = score;
            raised = true;
            PV_save(line);
            if (score != best_line.score_move)
                Write_output(white ? "ERROR white value \n" : "ERROR black value \n");
            Hash_store(list, i, b.hash_key, bound_exact, 0, search_state.iteration_depth);
        }
        root_move_completed = true;
        ++move_number;
        if (!root_setup.silent)
            Info_pv(line, root_best, depth, white, search_state.node_count, seconds,
                    root_setup.lines_numbered ? 1 : 0);
    }

    Consistency_test(b, copy);
    if (!root_had_legal_move) {
        const int score = King_attacked<Us>(b) ? (white ? -1000000 : 1000000) : 0;
        PV_from_path(0, score);
        return score;
    }
    if (!root_move_completed) {
        best_line = line_at_entry;
        return root_best;
    }
    if (raised) PV_publish(line);
    if (several) {
        root_lines.count = lines_found.count;
        for (int k = 0; k < lines_found.count; ++k)
            root_lines.lines[k] = lines_found.lines[k];
    } else {
        root_lines.count = 1;
        root_lines.lines[0] = Root_line{line.moves[0], root_best, line};
    }
    return root_best;
}

template int Root<White>(Bitboard&, const Game_history&, int, std::int64_t);
template int Root<Black>(Bitboard&, const Game_history&, int, std::int64_t);
