#include "search/quiesce.h"

#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "io/clock.h"
#include "io/input.h"
#include "io/output.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "search/repetition.h"
#include "search/search_state.h"

namespace {

// Leaf visits (and, apart, quiescence nodes) between two looks at standard input: the look
// costs a system call.
constexpr int Poll_interval = 50000;

bool Clock_guard_passed() {
    return search_state.clock_guarded &&
           static_cast<double>(Clock_ms() - search_state.go_read_ms) / 1000.0 >
               search_state.clock_guard;
}

// Obeys a line read during a search: "quit" ends the process, "stop" ends the search,
// "isready" is answered, "ponderhit" ends the pondering; anything else is dropped.
void Take_line(const char* line) {
    if (std::strcmp(line, "quit") == 0) {
        Hash_release();
        std::exit(1);
    }
    if (std::strcmp(line, "stop") == 0)
        search_state.stop_search = true;
    else if (std::strcmp(line, "isready") == 0)
        Write_output(Readyok_text);
    else if (std::strcmp(line, "ponderhit") == 0 && search_state.pondering)
        Ponder_hit();
}

// Reads a waiting line and obeys it. Then the clock guard.
void Poll_input() {
    if (Input_available() && Read_line(search_state.search_line))
        Take_line(search_state.search_line);
    if (Input_ended() && stop_at_end_of_input) search_state.stop_search = true;
    if (Clock_guard_passed()) search_state.stop_search = true;
}

// Quiescence nodes between two looks at the limits: a look at the clock costs far less than a
// look at input, and at this pace even a slow host reads it every millisecond or so.
constexpr std::int32_t Limit_interval = 256;

}  // namespace

void Ponder_wait() {
    while (search_state.pondering && !search_state.stop_search) {
        if (!Read_line(search_state.search_line)) return;
        Take_line(search_state.search_line);
    }
}

std::int32_t Look_at_limits() {
    std::int32_t next = Limit_interval;
    if (search_state.node_count >= search_state.node_stop) {
        search_state.stop_search = true;
        search_state.node_stop_reached = true;
    }
    const std::int64_t remaining = search_state.node_stop - search_state.node_count;
    if (remaining / 4 < next)
        next = remaining / 4 < 1 ? 1 : static_cast<std::int32_t>(remaining / 4);
    if (search_state.deadline_set && Clock_ms() >= search_state.deadline_ms)
        search_state.stop_search = true;
    if (Clock_guard_passed()) search_state.stop_search = true;
    return next;
}

namespace {

// The quiescence search's look at input, every 50,001 of its nodes, and at its limits between.
void Quiesce_look() {
    if (search_state.quiesce_poll_count > Poll_interval) {
        Poll_input();
        search_state.quiesce_poll_count = 0;
    }
    std::int32_t look_at = Poll_interval + 1;
    if (search_state.limits_watched) {
        const std::int32_t next = search_state.quiesce_poll_count + Look_at_limits();
        if (next < look_at) look_at = next;
    }
    search_state.quiesce_look_at = look_at;
}

}  // namespace

template <Color Us>
int Leaf(Bitboard& b, const Game_history& game, int alpha, int beta, int ply) {
    if (search_state.poll_count > Poll_interval) {
        Poll_input();
        search_state.poll_count = 0;
    }
    ++search_state.poll_count;
    if (Is_repetition(game, path_move)) {
        PV_from_path(ply, 0);
        return 0;
    }
    return Quiesce<Us>(b, alpha, beta, ply);
}

namespace {

template <Color Us>
int Captures(Bitboard& b, int alpha, int beta, int ply, int stand_pat, bool raised);

// The node up to its static score: most nodes end there, and they are answered in the caller's
// frame without setting up the capture search's.
template <Color Us>
inline int Stand_pat_or_captures(Bitboard& b, int alpha, int beta, int ply) {
    // After "stop" the root discards what this node would find.
    if (search_state.stop_search) return 0;
    if (search_state.quiesce_poll_count >= search_state.quiesce_look_at) Quiesce_look();
    ++search_state.quiesce_poll_count;
    const int stand_pat = Evaluate(b) + b.eval;
    bool raised = false;
    // The side to move may keep the static score instead of capturing.
    int& own_bound = Us == White ? alpha : beta;
    const int other_bound = Us == White ? beta : alpha;
    if (Better<Us>(stand_pat, own_bound)) {
        if (!Better<Us>(other_bound, stand_pat)) return stand_pat;
        own_bound = stand_pat;
        raised = true;
    }
    return Captures<Us>(b, alpha, beta, ply, stand_pat, raised);
}

template <Color Us>
[[gnu::noinline]] int Captures(Bitboard& b, int alpha, int beta, int ply, int stand_pat,
                               bool raised) {
    constexpr Color Them = Opponent(Us);
    int best = stand_pat;
    int& own_bound = Us == White ? alpha : beta;
    const int other_bound = Us == White ? beta : alpha;
    if (ply < Ply_limit) {
        // Captures that cannot bring the score back to the bound are not even generated.
        const int margin = Us == White ? alpha - stand_pat : stand_pat - beta;
        Bitmask& targets = All_of<Them>(b);
        const Bitmask saved_targets = targets;
        const auto& victims = Pieces_of<Them>(b);
        if (margin > 390) targets ^= victims[Pawn];
        if (margin > 590) targets ^= victims[Knight] | victims[Bishop];
        if (margin > 1090) targets ^= victims[Rook];
        Move_list list;
        Generate_captures<Us>(b, list);
        targets = saved_targets;

        PV_record line;
        for (int i = 0; i < list.capture_count; ++i) {
            // The captures are sorted one entry ahead of the loop: most nodes cut off early.
            Sort_pass(list, i, list.capture_count);
            path_move[ply] = list.moves[i];
            // Taking the king ends the line: the position after it is never looked at.
            if (Captured_name(list.moves[i]) == King) {
                const int score = Us == White ? Mated_black_at(ply) : Mated_white_at(ply);
                PV_from_path(ply, score);
                return score;
            }
            // Zeroed: the compiler cannot see that unmake reads only the fields make wrote.
            Move_undo undo{};
            // The plain capture is made here directly: through Make_move, which the compiler does
            // not inline, it costs a call (3% of all instructions).
            const bool plain = Move_kind_of(list.moves[i]) == kind_capture;
            if (plain)
                Make_capture<Us>(b, list.moves[i], undo);
            else
                Make_move<Us>(b, list, i, undo);
            const int score = Stand_pat_or_captures<Them>(b, alpha, beta, ply + 1);
            if (plain)
                Unmake_capture<Us>(b, list.moves[i], undo);
            else
                Unmake_move<Us>(b, list, i, undo);
            if (Better<Us>(score, best)) {
                best = score;
                if (Better<Us>(score, own_bound)) {
                    if (!Better<Us>(other_bound, score)) return score;
                    own_bound = score;
                    PV_save(line);
                    raised = true;
                }
            }
        }
        if (raised && best != stand_pat) {
            PV_publish(line);
            return best;
        }
    }
    if (raised) PV_from_path(ply, stand_pat);
    return best;
}

}  // namespace

template <Color Us>
int Quiesce(Bitboard& b, int alpha, int beta, int ply) {
    return Stand_pat_or_captures<Us>(b, alpha, beta, ply);
}

template int Leaf<White>(Bitboard&, const Game_history&, int, int, int);
template int Leaf<Black>(Bitboard&, const Game_history&, int, int, int);
template int Quiesce<White>(Bitboard&, int, int, int);
template int Quiesce<Black>(Bitboard&, int, int, int);
