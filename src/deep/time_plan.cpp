#include "deep/time_plan.h"

namespace deep {

namespace {

// The clock's reserve, in move overheads.
constexpr std::int64_t Reserve_overheads = 4;

}  // namespace

Time_plan Time_plan_of(const Deep_request& request) {
    Time_plan plan{-1, -1};
    if (request.infinite) return plan;
    if (request.own_clock >= 0) {
        // What the answer's way to the GUI leaves of the clock, and a reserve of a few times that
        // way more: with an increment a long game spends the clock down to where a move takes
        // the increment, and then the reserve is what meets a stall of the machine.
        std::int64_t left = request.own_clock - request.overhead_ms * (1 + Reserve_overheads);
        if (left < 1) left = 1;
        // Without moves to go, a fourteenth of the clock: the moves of the opening and the
        // middlegame, which decide most games, get the most.
        const std::int64_t moves =
            request.moves_to_go > 0 ? (request.moves_to_go < 40 ? request.moves_to_go : 40) : 14;
        std::int64_t soft = left / moves + request.own_increment;
        if (soft > left * 2 / 5) soft = left * 2 / 5;
        // A move may take more than its share when the search asks for it, never the clock.
        std::int64_t hard = soft * 4;
        const std::int64_t cap = moves == 1 ? left * 9 / 10 : left / 2;
        if (hard > cap) hard = cap;
        if (soft > hard) soft = hard;
        plan = {soft > 0 ? soft : 1, hard > 0 ? hard : 1};
    }
    if (request.move_time >= 0) {
        std::int64_t limit = request.move_time - request.overhead_ms;
        if (limit < 1) limit = 1;
        if (plan.hard_ms < 0 || limit < plan.hard_ms) plan.hard_ms = limit;
        // A move time is spent whole: the soft budget is the clock's alone.
        if (plan.soft_ms > limit) plan.soft_ms = limit;
    }
    return plan;
}

bool Iteration_would_overrun(std::int64_t elapsed_ms, std::int64_t soft_ms) {
    return elapsed_ms * 5 > soft_ms * 3;
}

std::int64_t Soft_as_found(std::int64_t soft_ms, int steady, int score_drop) {
    static constexpr int by_steadiness[] = {140, 110, 95, 85, 75, 65};
    constexpr int most = sizeof by_steadiness / sizeof by_steadiness[0] - 1;
    int percent = by_steadiness[steady < most ? steady : most];
    if (score_drop > 50)
        percent += 40;
    else if (score_drop > 20)
        percent += 20;
    return soft_ms * percent / 100;
}

std::int64_t Soft_by_effort(std::int64_t soft_ms, int effort) {
    int percent = 240 - 2 * effort;
    if (percent < 50) percent = 50;
    if (percent > 150) percent = 150;
    return soft_ms * percent / 100;
}

}  // namespace deep
