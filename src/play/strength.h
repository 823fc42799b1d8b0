// Playing at a chosen strength: how deep the engine looks for a rating, and how it picks among
// its best lines, with a random source that a test can fix.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/root_lines.h"
#include "search/strength_plan.h"

// The ratings a GUI may ask for; the highest is full strength.
inline constexpr std::int32_t Elo_min = 600;
inline constexpr std::int32_t Elo_max = 1900;
inline constexpr std::int32_t Elo_default = 1500;

Strength_plan Strength_of(std::int32_t elo);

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
