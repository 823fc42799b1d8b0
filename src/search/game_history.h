// The last four moves of the game, as squares, for the repetition test of the search.
#pragma once

#include <cstdint>

struct Game_history {
    std::int32_t history_from[4];
    std::int32_t history_to[4];
};
