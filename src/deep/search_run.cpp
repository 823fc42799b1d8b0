#include "deep/search_run.h"

#include <cstdlib>
#include <cstring>

#include "deep/deep_table.h"
#include "io/clock.h"
#include "io/input.h"
#include "io/output.h"

namespace deep {

constinit thread_local Search_run run{};
constinit thread_local std::uint64_t key_path[Key_path_size]{};
constinit thread_local std::int32_t key_base{};
std::int32_t helper_count = 0;
std::atomic<bool> helpers_stop{false};
std::atomic<std::int64_t> helper_nodes[Platform_threads_max];

namespace {

// Nodes between two looks at the limits, and looks at the limits between two at input: the
// clock costs little, a look at input a system call.
constexpr std::int32_t Look_interval = 1024;
// On several threads under a node limit each thread looks more often: a thread may have counted
// up to this many nodes since it last published its count, which the others allow for.
constexpr std::int32_t Shared_look_interval = 256;
constexpr std::int32_t Input_interval = 4;

char input_line[Line_capacity];

// The move pondered on was played: from now on the search is the one its "go" line asks for.
void Ponder_hit() {
    run.pondering = false;
    run.clock_from_ms = Clock_ms();
    run.soft_ms = run.hit_soft_ms;
    run.hard_ms = run.hit_hard_ms;
    run.end_of_input_stops = run.hit_end_of_input_stops;
}

// Obeys a line read during a search: "quit", "stop", "isready" and "ponderhit" at once; any
// other line is the GUI's next command and waits for the command loop. A search that nothing
// but "stop" would end ends with it: the GUI has gone on.
void Take(const char* line) {
    if (std::strcmp(line, "quit") == 0) {
        Table_release();
        std::exit(1);
    }
    if (std::strcmp(line, "stop") == 0) {
        run.stop = true;
    } else if (std::strcmp(line, "isready") == 0) {
        Write_output(Readyok_text);
    } else if (std::strcmp(line, "ponderhit") == 0) {
        if (run.pondering) Ponder_hit();
    } else {
        Keep_for_later(line);
        if (run.end_of_input_stops) run.stop = true;
    }
}

void Poll_input() {
    while (Input_available() && Read_input_line(input_line))
        Take(input_line);
    if (run.end_of_input_stops && Input_ended()) run.stop = true;
}

}  // namespace

void Wait_for_stop(bool infinite) {
    while (!run.stop && (infinite || run.pondering)) {
        if (!Read_input_line(input_line)) return;
        Take(input_line);
    }
}

namespace {

// Whether the threads together may reach the shared node limit before they look again.
bool Shared_limit_near() {
    std::int64_t published = 0;
    for (int k = 0; k < run.threads && k < Platform_threads_max; ++k)
        published += helper_nodes[k].load(std::memory_order_relaxed);
    return published + std::int64_t{run.threads} * Shared_look_interval >= run.shared_node_limit;
}

}  // namespace

void Look_at_limits() {
    std::int32_t next = Look_interval;
    if (run.helper) {
        helper_nodes[run.helper_index].store(run.nodes, std::memory_order_relaxed);
        if (helpers_stop.load(std::memory_order_relaxed)) run.stop = true;
        if (run.shared_node_limit >= 0) {
            if (Shared_limit_near()) run.stop = true;
            next = Shared_look_interval;
        }
        run.look_count = next;
        return;
    }
    if (run.node_limit >= 0 && helper_count > 0) {
        helper_nodes[0].store(run.nodes, std::memory_order_relaxed);
        if (Shared_limit_near()) run.stop = true;
        next = Shared_look_interval;
    } else if (run.node_limit >= 0) {
        const std::int64_t nodes = Total_nodes();
        if (nodes >= run.node_limit) run.stop = true;
        const std::int64_t left = run.node_limit - nodes;
        if (left < next) next = left < 1 ? 1 : static_cast<std::int32_t>(left);
    }
    if (run.hard_ms >= 0 && Clock_ms() - run.clock_from_ms >= run.hard_ms) run.stop = true;
    if (--run.input_looks <= 0) {
        run.input_looks = Input_interval;
        Poll_input();
    }
    run.look_count = next;
}

}  // namespace deep
