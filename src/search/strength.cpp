#include "search/strength.h"

#include <cmath>

Random_source strength_random{Strength_random_start};

std::uint64_t Random_next(Random_source& random) {
    std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// Measured points of the scale: a rating, the nodes that play at it (as a power of two), the
// spread of its choice and the lines it chooses among. From 1350 up the ratings are those of
// Debian's stockfish at the same UCI_Elo, in games of 10 s + 0.1 s; below, they come from games
// against the level above. The top of the range is full strength, which no node count limits:
// its point only gives the ratings just below it something to approach. Between two points
// everything goes in a straight line.
struct Strength_point {
    std::int32_t elo;
    double log2_nodes;
    double spread;
    double lines;
};

constexpr Strength_point Scale[] = {
    {Elo_min, 8.23, 72, 8}, {1000, 9.23, 27, 6}, {1350, 10.45, 10, 4}, {1500, 11.99, 10, 4},
    {1650, 14.93, 10, 4},   {1800, 17.0, 10, 2}, {Elo_max, 20, 10, 2},
};
constexpr int Points = sizeof Scale / sizeof Scale[0];

}  // namespace

Strength_plan Strength_of(std::int32_t elo) {
    if (elo < Elo_min) elo = Elo_min;
    if (elo > Elo_max) elo = Elo_max;
    int k = 0;
    while (k + 2 < Points && Scale[k + 1].elo <= elo)
        ++k;
    const Strength_point& low = Scale[k];
    const Strength_point& high = Scale[k + 1];
    const double t = static_cast<double>(elo - low.elo) / (high.elo - low.elo);
    const double log2_nodes = low.log2_nodes + t * (high.log2_nodes - low.log2_nodes);
    const double spread = low.spread + t * (high.spread - low.spread);
    const double lines = low.lines + t * (high.lines - low.lines);
    return {static_cast<std::int64_t>(std::llround(std::exp2(log2_nodes))),
            static_cast<std::int32_t>(std::lround(lines)),
            static_cast<std::int32_t>(std::lround(spread))};
}

int Strength_choose(const Root_lines& lines, int count, bool white_to_move, std::int32_t spread,
                    Random_source& random) {
    if (count > lines.count) count = lines.count;
    if (count <= 1 || spread <= 0) return 0;
    const int sign = white_to_move ? 1 : -1;
    const double best = sign * static_cast<double>(lines.lines[0].score);
    double weights[Max_root_lines];
    double total = 0;
    for (int k = 0; k < count; ++k) {
        const double behind = best - sign * static_cast<double>(lines.lines[k].score);
        weights[k] = std::exp(-behind / spread);
        total += weights[k];
    }
    // 53 random bits: a uniform draw in [0, total).
    const double draw =
        static_cast<double>(Random_next(random) >> 11) * (1.0 / 9007199254740992.0) * total;
    double sum = 0;
    for (int k = 0; k < count; ++k) {
        sum += weights[k];
        if (draw < sum) return k;
    }
    return count - 1;
}
