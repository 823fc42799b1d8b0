// The last four moves of the game, as squares, for the repetition test of the search.
#pragma once

#include <cstdint>
#include <string_view>

struct Game_history {
    std::int32_t history_from[4];
    std::int32_t history_to[4];
};

// Decodes the last four moves of the text after "moves " (oldest first). Entries no move fills
// keep the defaults 1, 2, 3, 4, which no real move can match.
Game_history Game_history_decode(std::string_view moves_text);
