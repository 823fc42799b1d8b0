#include "deep/deep_search.h"

#include <algorithm>
#include <cstring>

#include "board/attacks.h"
#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/non_pawn_material.h"
#include "board/zobrist.h"
#include "deep/deep_table.h"
#include "deep/move_order.h"
#include "deep/position_key.h"
#include "deep/score.h"
#include "deep/search_output.h"
#include "deep/search_run.h"
#include "deep/time_plan.h"
#include "deep/tree_search.h"
#include "endgame/tablebase.h"
#include "io/clock.h"

namespace deep {

namespace {

struct Root_move {
    Move move;
    int score;           // of the search in progress; -Score_infinite when not yet known
    int previous_score;  // of the last finished iteration
    std::int64_t nodes;  // the main thread's nodes under it in this search
    Deep_line line;
};

struct Root_state {
    Root_move moves[Max_moves];
    int count;
    int lines;  // how many lines each iteration finds
    bool silent;
};

// Each thread of a search has its own root, as it has its own run and move tables.
constinit thread_local Root_state root{};

// The helpers of a search on several threads: started at its root, stopped when its main
// thread's iterations end.
void Helpers_start(const Bitboard& b, const Deep_request& request);
void Helpers_finish();

// One move made alone: the generators' routines take a list and an index.
struct Single_move {
    Move_list list;
    explicit Single_move(Move m) {
        list.moves[0] = m;
        list.move_count = list.capture_count = 1;
    }
};

template <Color Us>
void Root_moves_find(Bitboard& b, const Deep_request& request) {
    Move_list list;
    Generate_all<Us>(b, list);
    root.count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.moves[i];
        if (request.search_move_count > 0) {
            bool allowed = false;
            for (int k = 0; k < request.search_move_count; ++k)
                allowed = allowed || request.search_moves[k] == m;
            if (!allowed) continue;
        }
        Move_undo undo;
        if (!Make_legal_move<Us>(b, list, i, undo)) continue;
        Unmake_move<Us>(b, list, i, undo);
        Root_move& r = root.moves[root.count++];
        r.move = m;
        r.score = r.previous_score = -Score_infinite;
        r.nodes = 0;
        r.line.length = 1;
        r.line.moves[0] = m;
        r.line.score = -Score_infinite;
    }
}

// Moves from `from` to `to` - 1 by score, best first; equal scores keep their order.
void Root_sort(int from, int to) {
    for (int i = from + 1; i < to; ++i) {
        const Root_move r = root.moves[i];
        int j = i;
        while (j > from && root.moves[j - 1].score < r.score) {
            root.moves[j] = root.moves[j - 1];
            --j;
        }
        root.moves[j] = r;
    }
}

// Searches the root moves from `line` on, within the window; each move that lifts alpha, and
// the first, gets its score and line; the others fall behind.
template <Color Us>
int Root_search(Bitboard& b, int alpha, int beta, int depth, int line) {
    constexpr Color Them = Opponent(Us);
    int best = -Score_infinite;
    const bool in_check = King_attacked<Us>(b) != 0;
    frames[0].static_eval = in_check ? -Score_infinite : 0;
    Move* const first_killers = Tables_of_thread().killers[1];
    first_killers[0] = first_killers[1] = 0;
    for (int i = line; i < root.count; ++i) {
        Root_move& r = root.moves[i];
        // A long search says what it is doing; a short one has no need to.
        if (!root.silent && Clock_ms() - run.start_ms > 1000) Write_currmove(r.move, i + 1, depth);
        Single_move single(r.move);
        const std::int64_t nodes_before = run.nodes;
        Move_undo undo;
        Make_move<Us>(b, single.list, 0, undo);
        Hash_key_update<Us>(single.list, 0, b);
        Enter_child<Us>(b, 0, r.move);
        const bool gives_check = King_attacked<Them>(b) != 0;
        const int new_depth = depth - 1 + (gives_check ? 1 : 0);
        int score;
        if (i == line) {
            score = -Search<Them>(b, -beta, -alpha, new_depth, 1, false);
        } else {
            int reduction = 0;
            const bool quiet = Is_quiet(r.move) && !Promotion_piece(r.move);
            if (depth >= 4 && quiet && !gives_check && !in_check && i - line >= 3)
                reduction = Late_reduction(depth, i - line + 1) / 2;
            score = -Search<Them>(b, -alpha - 1, -alpha, new_depth - reduction, 1, true);
            if (score > alpha && reduction > 0)
                score = -Search<Them>(b, -alpha - 1, -alpha, new_depth, 1, true);
            if (score > alpha && score < beta)
                score = -Search<Them>(b, -beta, -alpha, new_depth, 1, false);
        }
        Hash_key_update<Us>(single.list, 0, b);
        Unmake_move<Us>(b, single.list, 0, undo);
        r.nodes += run.nodes - nodes_before;
        if (run.stop) return best;
        if (i == line || score > alpha) {
            r.score = score;
            r.line.score = score;
            r.line.moves[0] = r.move;
            const Node_line& child = node_lines[1];
            int length = 1;
            for (int k = 0; k < child.length && length < Max_search_ply; ++k)
                r.line.moves[length++] = child.moves[k];
            r.line.length = length;
        } else {
            r.score = -Score_infinite;
        }
        if (score > best) best = score;
        if (score > alpha) {
            alpha = score;
            if (alpha >= beta) break;
        }
    }
    return best;
}

// The iteration's search of one line, in a window about the last score that widens on failure.
template <Color Us>
int Aspiration(Bitboard& b, int depth, int line) {
    const int previous = root.moves[line].previous_score;
    int delta = 18;
    int alpha = -Score_infinite, beta = Score_infinite;
    if (depth >= 5 && previous > -Mate_found && previous < Mate_found) {
        alpha = previous - delta;
        beta = previous + delta;
    }
    for (;;) {
        for (int i = line; i < root.count; ++i)
            root.moves[i].score = -Score_infinite;
        const int score = Root_search<Us>(b, alpha, beta, depth, line);
        Root_sort(line, root.count);
        if (run.stop) return score;
        if (score <= alpha && alpha > -Score_infinite) {
            beta = (alpha + beta) / 2;
            alpha = score - delta > -Score_infinite ? score - delta : -Score_infinite;
        } else if (score >= beta && beta < Score_infinite) {
            beta = score + delta < Score_infinite ? score + delta : Score_infinite;
        } else {
            return score;
        }
        delta += delta / 2 + 4;
        if (delta > 600) {
            alpha = -Score_infinite;
            beta = Score_infinite;
        }
    }
}

int Mate_moves(int score) {
    return score >= Mate_found ? (Mate - score + 1) / 2 : 0;
}

void Outcome_fill(Deep_outcome& outcome, int depth) {
    outcome.depth = depth;
    outcome.best = root.moves[0].move;
    outcome.score = root.moves[0].previous_score;
    outcome.ponder = root.moves[0].line.length > 1 ? root.moves[0].line.moves[1] : 0;
    outcome.line_count = root.lines < 8 ? root.lines : 8;
    for (int k = 0; k < outcome.line_count; ++k)
        outcome.lines[k] = root.moves[k].line;
}

template <Color Us>
Deep_outcome Deepen(Bitboard& b, const Deep_request& request) {
    Deep_outcome outcome{};
    Root_moves_find<Us>(b, request);
    if (root.count == 0) {
        if (!request.silent) {
            // Mated or stalemated: the GUI still learns why.
            Deep_line none{};
            none.score = King_attacked<Us>(b) ? -Mate : Draw;
            Write_line_info(none, 0, 0, 1, 0, 0);
            // Pondering on a move that mates or stalemates us: the GUI that sent "go ponder"
            // waits for its "ponderhit" or "stop" to be answered, whatever the position.
            if (run.pondering) Wait_for_stop(false);
            Write_bestmove(0, 0);
        }
        return outcome;
    }
    root.silent = request.silent;
    root.lines = request.multi_pv < 1 ? 1 : request.multi_pv;
    if (root.lines > root.count) root.lines = root.count;
    // A depth of 0 (or a "depth" whose value is no number) still asks for an answer: one ply.
    int depth_limit =
        request.depth < 0 ? Max_depth - 1 : std::clamp(request.depth, 1, Max_depth - 1);
    // A mate to find, and nothing else to end the search: a mate in n needs 2n - 1 plies, and
    // the reductions' share on top.
    const bool mate_alone = request.mate > 0 && request.depth < 0 && request.nodes < 0 &&
                            request.move_time < 0 && request.own_clock < 0 && !request.infinite;
    if (mate_alone && depth_limit > 4 * request.mate + 6) depth_limit = 4 * request.mate + 6;

    if (request.threads > 1 && !run.helper) Helpers_start(b, request);
    Move last_best = 0;
    int last_score = -Score_infinite;
    int steady = 0;
    for (int depth = run.first_depth > 1 ? run.first_depth : 1; depth <= depth_limit; ++depth) {
        run.seldepth = 0;
        for (int line = 0; line < root.lines && !run.stop; ++line)
            Aspiration<Us>(b, depth, line);
        if (run.stop) break;
        // A later line's search may find more than an earlier one's did: best first.
        Root_sort(0, root.lines);
        for (int i = 0; i < root.count; ++i)
            root.moves[i].previous_score = root.moves[i].score;
        // Past the lines shown, the others are ordered by their last known score.
        Outcome_fill(outcome, depth);
        const std::int64_t now = Clock_ms();
        const std::int64_t elapsed = now - run.start_ms;
        if (!request.silent)
            for (int k = 0; k < root.lines; ++k)
                Write_line_info(root.moves[k].line, depth, run.seldepth, k + 1, Total_nodes(),
                                elapsed);
        if (run.stop) break;
        if (request.mate > 0 && Mate_moves(outcome.score) > 0 &&
            Mate_moves(outcome.score) <= request.mate)
            break;
        // One legal move on a clock: no time is needed to find it.
        if (root.count == 1 && run.soft_ms >= 0 && !request.infinite) break;
        // A best move that keeps its place through the iterations is likely found; one that
        // has just changed, or a falling score, deserves more time.
        steady = outcome.best == last_best ? steady + 1 : 0;
        const int score_drop = last_score > -Mate_found ? last_score - outcome.score : 0;
        last_best = outcome.best;
        last_score = outcome.score;
        const int effort =
            static_cast<int>(root.moves[0].nodes * 100 / (run.nodes > 0 ? run.nodes : 1));
        if (run.soft_ms >= 0 &&
            Iteration_would_overrun(
                now - run.clock_from_ms,
                Soft_by_effort(Soft_as_found(run.soft_ms, steady, score_drop), effort)))
            break;
        if (run.node_limit >= 0 && Total_nodes() >= run.node_limit) break;
    }
    Helpers_finish();
    // Searched to its end without "stop": an infinite search still waits for it, and one still
    // pondering for "ponderhit" too.
    if ((request.infinite || run.pondering) && !request.silent && !run.stop)
        Wait_for_stop(request.infinite);
    // Stopped before the first iteration ended, as on a crowded board: the best move searched
    // so far, or the first in the search's order.
    if (!outcome.best) {
        outcome.best = root.moves[0].move;
        outcome.score = root.moves[0].score;
        outcome.line_count = 1;
        outcome.lines[0] = root.moves[0].line;
        outcome.lines[0].length = 1;
    }
    outcome.nodes = Total_nodes();
    if (!request.silent) Write_bestmove(outcome.best, outcome.ponder);
    return outcome;
}

}  // namespace

void Deep_new_game() {
    Table_clear();
    Move_tables_clear_all();
}

namespace {

// This thread's run, move tables and path of keys, readied for a search of the position.
void Search_setup(Bitboard& b, const Game_record& game, const Deep_request& request) {
    Non_pawn_full(b);
    Hash_key_full(b);
    const bool white = b.colour_move == 1;

    run = Search_run{};
    run.start_ms = request.line_read_ms;
    run.clock_from_ms = request.line_read_ms;
    run.show_wdl = request.show_wdl;
    run.table_pieces = Tables_pieces();
    run.node_limit = request.nodes;
    run.shared_node_limit = request.threads > 1 ? request.nodes : -1;
    run.threads = request.threads > 1 ? request.threads : 1;
    const Time_plan plan = Time_plan_of(request);
    run.soft_ms = plan.soft_ms;
    run.hard_ms = plan.hard_ms;
    // Only a search that nothing else ends stops at the end of input: nobody is left to send
    // "stop". A mate to find alone is bounded by its depth instead.
    const bool unbounded = request.depth < 0 && request.nodes < 0 && request.move_time < 0 &&
                           request.own_clock < 0 && request.mate < 0;
    run.end_of_input_stops = (request.infinite || unbounded) && !request.silent;
    if (request.ponder && !request.silent) {
        // Thinking on the opponent's time: the clock counts only from "ponderhit".
        run.pondering = true;
        run.hit_soft_ms = run.soft_ms;
        run.hit_hard_ms = run.hard_ms;
        run.hit_end_of_input_stops = run.end_of_input_stops;
        run.soft_ms = run.hard_ms = -1;
        run.end_of_input_stops = true;
    }
    run.look_count = 1;
    run.input_looks = 1;
    if (request.silent) run.input_looks = 1 << 30;

    // History from earlier moves of the game still orders moves, at half its weight.
    Move_tables& tables = Tables_of_thread();
    for (auto& side : tables.history)
        for (auto& from : side)
            for (std::int16_t& h : from)
                h = static_cast<std::int16_t>(h / 2);
    for (auto* table : {&tables.answer_history, &tables.follow_history})
        for (auto& piece : *table)
            for (auto& square : piece)
                for (auto& row : square)
                    for (std::int16_t& h : row)
                        h = static_cast<std::int16_t>(h / 2);
    std::memset(tables.killers, 0, sizeof tables.killers);

    key_base = game.count;
    for (int k = 0; k < game.count; ++k)
        key_path[k] = game.keys[k];
    key_path[key_base] = Position_key(b, white ? White : Black);
    frames[0].halfmove = game.halfmove_clock;
    frames[0].null_move = false;
}

// What the helpers of a search on several threads start from: the main thread's root.
Bitboard helper_board;
Game_record helper_game;
Deep_request helper_request;

// A helper: the same search on its own copy of the board, silent and without limits of its own,
// every other one a ply ahead, until the main thread stops it. What it finds reaches the main
// thread through the shared table.
void Helper_work(int index) {
    thread_tables = Helper_tables(index);
    Bitboard b = helper_board;
    Deep_request request = helper_request;
    request.silent = true;
    request.ponder = false;
    request.infinite = false;
    request.multi_pv = 1;
    request.nodes = request.move_time = request.own_clock = -1;
    Search_setup(b, helper_game, request);
    // Its own request has no node limit: the main thread's is the one all threads share.
    run.shared_node_limit = helper_request.nodes;
    run.helper = true;
    run.helper_index = index;
    run.first_depth = 1 + (index & 1);
    if (b.colour_move == 1)
        Deepen<White>(b, request);
    else
        Deepen<Black>(b, request);
    helper_nodes[index].store(run.nodes, std::memory_order_relaxed);
}

void Helpers_start(const Bitboard& b, const Deep_request& request) {
    helper_board = b;
    helper_request = request;
    helpers_stop.store(false);
    for (int k = 0; k < request.threads && k < Platform_threads_max; ++k)
        helper_nodes[k].store(0, std::memory_order_relaxed);
    helper_count = Platform_threads_start(request.threads, Helper_work);
}

void Helpers_finish() {
    if (run.helper || helper_count == 0) return;
    helpers_stop.store(true);
    Platform_threads_join();
}

}  // namespace

Deep_outcome Deep_go(Bitboard& b, const Game_record& game, const Deep_request& request) {
    Table_ensure(request.hash_megabytes);
    Table_new_search();
    helper_count = 0;
    if (request.threads > 1) helper_game = game;
    Search_setup(b, game, request);
    return b.colour_move == 1 ? Deepen<White>(b, request) : Deepen<Black>(b, request);
}

}  // namespace deep
