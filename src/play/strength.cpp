#include "play/strength.h"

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
// spread of its choice, the lines it chooses among and the nodes it may spend looking again at
// the chosen move. From 1350 up the ratings are those of
// Debian's stockfish at the same UCI_Elo, in games of 10 s + 0.1 s; below, they come from games
// against the level above. The top of the range is full strength, which no node count limits:
// its point only gives the ratings just below it something to approach. Between two points
// everything goes in a straight line. From 1350 up the chosen move is looked at again for a
// mate against it (with fewer nodes between 1000 and 1350): a short sight otherwise walks into
// mates more often than players of its rating do. That look makes a level stronger, so the
// points from 1350 up search fewer nodes than they would without it.
struct Strength_point {
    std::int32_t elo;
    double log2_nodes;
    double spread;
    double lines;
    double check_nodes;
};

constexpr Strength_point Scale[] = {
    {Elo_min, 7.55, 120, 8, 0},
    {1000, 8.57, 58, 6, 0},
    {1350, 8.6, 50, 4, 131072},
    {1500, 10.3, 14, 4, 131072},
    {1650, 13.0, 10, 4, 131072},
    {1800, 16.0, 10, 2, 131072},
    {Elo_classic_full, 20, 10, 2, 131072},
};

// The deep search's points, measured as the classic levels were, against Debian's stockfish at
// the same UCI_Elo in games of 10 s + 0.1 s: only its nodes limit it. 20,000 nodes a move played
// at 1875, 80,000 at 2027 and 131,000 at about 2150; 196,000 scored 35 % against stockfish at
// 2249, so the last steps need more: 320,000 nodes scored 50 % there. Stockfish is a good deal
// stronger a little above that: 370,000 nodes scored 33 % against it at 2275, 580,000 nodes
// 47 %, and full strength 50 % against it at 2300. The top itself is full strength, which no
// node count limits. The point at 1900 lies on the line of the first two.
constexpr Strength_point Deep_scale[] = {
    {Elo_classic_full, 14.6, 0, 1, 0},
    {2025, 16.3, 0, 1, 0},
    {2150, 17.0, 0, 1, 0},
    {2250, 18.3, 0, 1, 0},
    {Elo_max, 20.0, 0, 1, 0},
};

// The plan between the two points of a scale about a rating within it.
template <int Count>
Strength_plan Plan_along(const Strength_point (&scale)[Count], std::int32_t elo) {
    int k = 0;
    while (k + 2 < Count && scale[k + 1].elo <= elo)
        ++k;
    const Strength_point& low = scale[k];
    const Strength_point& high = scale[k + 1];
    const double t = static_cast<double>(elo - low.elo) / (high.elo - low.elo);
    const auto along = [&](double Strength_point::*field) {
        return low.*field + t * (high.*field - low.*field);
    };
    return {static_cast<std::int64_t>(std::llround(std::exp2(along(&Strength_point::log2_nodes)))),
            static_cast<std::int32_t>(std::lround(along(&Strength_point::lines))),
            static_cast<std::int32_t>(std::lround(along(&Strength_point::spread))),
            static_cast<std::int64_t>(std::llround(along(&Strength_point::check_nodes)))};
}

}  // namespace

Strength_plan Strength_of(std::int32_t elo) {
    if (elo < Elo_min) elo = Elo_min;
    if (elo > Elo_classic_full) elo = Elo_classic_full;
    return Plan_along(Scale, elo);
}

std::int64_t Deep_nodes_of(std::int32_t elo) {
    if (elo >= Elo_max) return 0;
    if (elo < Elo_classic_full) elo = Elo_classic_full;
    return Plan_along(Deep_scale, elo).nodes;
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
