// How long the deep search may think: a soft budget, after which it starts no new iteration,
// and a hard limit at which it ends, from the clock, the increment and the moves to go.
#pragma once

#include <cstdint>

#include "deep/deep_search.h"

namespace deep {

struct Time_plan {
    std::int64_t soft_ms;  // -1: none
    std::int64_t hard_ms;  // -1: none
};

// The request's clock is the side to move's.
Time_plan Time_plan_of(const Deep_request& request);

// Whether the next iteration, which takes about as long again as all before it, would end
// well past the soft budget: past three fifths of it, it is not started.
bool Iteration_would_overrun(std::int64_t elapsed_ms, std::int64_t soft_ms);

// The soft budget as the search goes: less of it while the best move has stayed the same for
// `steady` iterations, more just after it changed or when the score fell by `score_drop`.
std::int64_t Soft_as_found(std::int64_t soft_ms, int steady, int score_drop);

// Less of it when most of the search went to the best move (`effort` percent of the nodes),
// more when the others took much of it.
std::int64_t Soft_by_effort(std::int64_t soft_ms, int effort);

}  // namespace deep
