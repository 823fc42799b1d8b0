// Playing at a chosen strength: how deep the engine looks for a rating, and how it picks among
// its best lines, with a random source that a test can fix.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/root_lines.h"
#include "search/strength_plan.h"

// The ratings a GUI may ask for. Up to the classic search's full strength the classic search
// plays them; above it the deep search, within fewer nodes than it would spend; the highest is
// the deep search's full strength.
inline constexpr std::int32_t Elo_min = 600;
inline constexpr std::int32_t Elo_classic_full = 1900;
inline constexpr std::int32_t Elo_max = 2300;
inline constexpr std::int32_t Elo_default = 1500;

// The classic search's plan for a rating up to its full strength (a higher one is taken as that).
Strength_plan Strength_of(std::int32_t elo);

// The deep search's nodes for a rating above the classic search's full strength; 0 at the top of
// the range, which no node count limits.
std::int64_t Deep_nodes_of(std::int32_t elo);

// A small generator with a 64-bit state (splitmix64).
struct Random_source {
    std::uint64_t state;
};

// The state the engine starts from, before it mixes in the time of its start.
inline constexpr std::uint64_t Strength_random_start = 0x9E3779B97F4A7C15ull;

extern Random_source strength_random;

std::uint64_t Random_next(Random_source& random);

// The index of the chosen line among the first `count`: each line's chance falls with the
// distance of its score from the best, in steps of `spread` centipawns.
int Strength_choose(const Root_lines& lines, int count, bool white_to_move, std::int32_t spread,
                    Random_source& random);
