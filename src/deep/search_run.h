// The state of one deep search while it runs: its counts, its limits, what it watches, and
// the tables of move ordering it learns as it goes. One record of each, as the engine's other
// state is; nothing is allocated while it searches.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/bitboard.h"
#include "deep/deep_search.h"
#include "deep/game_record.h"
#include "io/platform.h"

namespace deep {

struct Search_run {
    std::int64_t nodes;
    std::int32_t seldepth;
    bool stop;
    std::int64_t start_ms;
    std::int64_t clock_from_ms;  // the deadlines count from here: the "go" line or "ponderhit"
    std::int64_t soft_ms;        // after this much, no new iteration; -1: none
    std::int64_t hard_ms;        // at this much, the search ends; -1: none
    // "go ponder": no deadline and no answer until "ponderhit", which sets these.
    bool pondering;
    std::int64_t hit_soft_ms;
    std::int64_t hit_hard_ms;
    bool hit_end_of_input_stops;
    bool show_wdl;
    // A helper of a search on several threads: silent, it searches until the main thread
    // stops it, from a depth of its own, and only publishes its node count.
    bool helper;
    std::int32_t helper_index;
    std::int32_t first_depth;
    std::int32_t table_pieces;  // the most pieces the endgame tables hold; 0 with none open
    std::int64_t node_limit;    // -1: none
    // A node limit of a search on several threads, which every thread holds to together.
    std::int64_t shared_node_limit;  // -1: none
    std::int32_t threads;            // of the search, the main thread included
    // A search with no limit of its own: it ends when input ends, since nobody is left to send
    // "stop", and when the GUI has gone on to its next command.
    bool end_of_input_stops;
    bool input_held;           // the next line is a command for after the answer
    std::int32_t look_count;   // nodes until the next look at the limits
    std::int32_t input_looks;  // looks at the limits until the next look at input
};

extern constinit thread_local Search_run run;

// Keys of the game before the root, then of the path from the root, for the draw test.
inline constexpr int Key_path_size = Game_keys_kept + Max_search_ply + 8;
extern constinit thread_local std::uint64_t key_path[Key_path_size];
extern constinit thread_local std::int32_t key_base;  // index of the root's key

// The helpers of the search running now, and what they share with its main thread.
extern std::int32_t helper_count;
extern std::atomic<bool> helpers_stop;
// Each helper's node count as it last published it, and the main thread's in the first entry
// while helpers run.
extern std::atomic<std::int64_t> helper_nodes[Platform_threads_max];

// The nodes of the search so far: the main thread's and its helpers'.
inline std::int64_t Total_nodes() {
    std::int64_t total = run.nodes;
    for (int k = 1; k <= helper_count; ++k)
        total += helper_nodes[k].load(std::memory_order_relaxed);
    return total;
}

// The look at the clock, the node count and input, every so many nodes.
void Look_at_limits();

// After the last iteration of an infinite search, or of one still pondering: waits for "stop",
// "quit" or the end of input, or for "ponderhit" when only the pondering holds the answer.
void Wait_for_stop(bool infinite);

inline void Count_node() {
    ++run.nodes;
    if (--run.look_count <= 0) Look_at_limits();
}

}  // namespace deep
