// The iterative-deepening driver between the "go" command and the root search.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/bitboard.h"
#include "search/game_history.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "search/strength_plan.h"

// Milliseconds kept from a move time, and from the clock, for the answer to reach the GUI, when
// the GUI does not say.
inline constexpr std::int64_t Move_time_overhead_ms = 10;

// What the "go" line asked for; -1 stands for a value not given. Clocks are in seconds.
struct Go_parameters {
    std::int32_t depth = -1;
    double white_clock = -1;
    double black_clock = -1;
    double move_time = -1;
    // Read for the deep search's clock; the classic search plays without them.
    double white_increment = 0;
    double black_increment = 0;
    std::int32_t moves_to_go = -1;
    bool infinite = false;
    // On the opponent's time: no deadline and no answer until "ponderhit" (from which the
    // line's limits count) or "stop".
    bool ponder = false;
    bool ponder_move_named = false;  // "bestmove" names the answer its line expects as well
    std::int64_t overhead_ms = Move_time_overhead_ms;
    // When the line was read (steady clock, milliseconds): the clock guard counts from there.
    std::int64_t line_read_ms = 0;
    // The limits beyond the clock, each only when given: the nodes of all iterations together,
    // a mate in this many moves for the side to move, and the root moves to search.
    std::int64_t nodes = -1;
    std::int32_t mate = -1;
    std::string_view search_moves_text;  // the words after "searchmoves", in the go line
    std::int32_t search_move_count = 0;
    Move search_moves[Max_moves] = {};
    // From the options: the lines to show, and a rating to play at (0: full strength), which
    // the play at a chosen strength turns into what it allows the search.
    std::int32_t multi_pv = 1;
    std::int32_t strength_elo = 0;
    Strength_plan strength = {};
};

// The two limits the deepening obeys.
struct Search_limits {
    std::int32_t depth_limit;
    double time_budget;  // seconds one finished iteration may take for the next to start; -1: none
    // A search on the clock of the side to move also stops, as after "stop", once more than
    // half of that clock has passed since the "go" line: one iteration can last a hundred
    // times longer than the one before it, and the game must not be lost on time.
    bool clock_guarded;
    double clock_guard;  // seconds
    // The move time ends the search, as "stop" does, at this many milliseconds after the "go"
    // line; -1: no move time.
    std::int64_t deadline_after_ms;
};

Search_limits Limits_of(const Go_parameters& go, bool white_to_move);

// The move pondered on was played: the search becomes the one its "go" line asks for, its
// limits counted from now.
void Ponder_hit();

struct Iteration_figures {
    int depth;
    std::int64_t nodes;
    double seconds;
};

// What the iterations leave behind for the answer.
struct Deepening_result {
    std::int64_t total_nodes;
    bool searched;               // some root move was searched to its end
    Iteration_figures complete;  // the last iteration that searched every root move
    Search_limits limits;
};

// The lines of the last iteration that searched every root move: a limited strength chooses
// among them, since a stopped iteration has searched only its first few moves.
extern Root_lines complete_lines;

// Searches depth 1, 2, ... within the limits (and the nodes of go.strength), writing one line
// per iteration.
Deepening_result Deepening_iterate(Bitboard& b, const Go_parameters& go, const Game_history& game,
                                   std::int64_t& node_start);

// Writes "bestmove" with the move the root recorded (or, when nothing was searched, the first
// legal move) and readies the root for the next search.
void Deepening_answer(Bitboard& b, bool searched);

// The iteration line of a line played other than the last one shown.
void Write_played_line(const PV_record& line, int score, int depth, bool white_to_move,
                       const Iteration_figures& figures);

// A score, kept from white's point of view, seen from the side to move.
int Own_score(int score, bool white_to_move);

// The iterations and the answer at full strength. Returns the nodes of all iterations together.
std::int64_t Deepening(Bitboard& b, const Go_parameters& go, const Game_history& game,
                       std::int64_t& node_start);
