#include "search/strength.h"

#include <cmath>

Random_source strength_random{Strength_random_start};

std::uint64_t Random_next(Random_source& random) {
    std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Strength_plan Strength_of(std::int32_t elo) {
    if (elo < Elo_min) elo = Elo_min;
    // Placeholder until calibrated.
    const double nodes = 50.0 * std::pow(2.0, (elo - Elo_min) / 150.0);
    const std::int32_t spread = elo >= Elo_max ? 0 : (Elo_max - elo) / 8;
    return {static_cast<std::int64_t>(nodes), elo >= Elo_max ? 1 : 4, spread};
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
