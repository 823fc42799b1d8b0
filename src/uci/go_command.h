// The "go" command: reads its parameters and runs the search, which ends with "bestmove".
#pragma once

#include <cstdint>
#include <string_view>

#include "board/bitboard.h"
#include "deep/game_record.h"
#include "search/deepening.h"

// The parameters of a "go" line; unknown words and their values are passed over. The moves
// after "searchmoves" are kept as text until the position is known.
Go_parameters Go_parse(std::string_view line);

// The legal moves among those after "searchmoves", each once; none when none is legal.
void Search_moves_resolve(Bitboard& b, Go_parameters& go);

// line_read_ms: when the line was read, for the clock guard of the search. The record is the
// game before the position, for the deep search.
void Go_command(std::string_view line, Bitboard& b, std::string_view moves_text,
                std::int64_t& node_start, std::int64_t line_read_ms,
                const deep::Game_record& record);
