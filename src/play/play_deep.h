// Playing a rating above the classic search's full strength: the deep search, within the
// rating's nodes.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "deep/deep_search.h"
#include "deep/game_record.h"

// Runs a "go" of the deep search at a rating: within the rating's nodes, or the GUI's when
// fewer; at the top of the range, as asked. Writes the lines and "bestmove".
deep::Deep_outcome Play_deep_go(Bitboard& b, const deep::Game_record& game,
                                const deep::Deep_request& request, std::int32_t elo);
