// The game history read from the text of the moves played.
#pragma once

#include <string_view>

#include "search/game_history.h"

// Decodes the last four moves of the text after "moves " (oldest first). Entries no move fills
// keep the defaults 1, 2, 3, 4, which no real move can match.
Game_history Game_history_decode(std::string_view moves_text);
