// The command loop's state and the dispatch of one UCI command line.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/bitboard.h"
#include "deep/game_record.h"
#include "search/search_state.h"

// The single position, the text after "moves " of the last "position" line, and the node
// count handed to the search; all zero at start.
extern Bitboard bitboard;
extern char moves_text[Line_capacity];
extern std::int64_t node_start;
extern char command_line[Line_capacity];
// The game before the position, as the last "position" line gave it: the deep search's draws.
extern deep::Game_record game_record;

// Runs one command line. A "go" line returns only after "bestmove" has been written; "quit"
// ends the process with status 1.
void Uci_command(std::string_view line, Bitboard& b, char (&moves)[Line_capacity],
                 std::int64_t& nodes);

// The Hash size a "setoption " line asks for, clamped to 1..1024 megabytes; false when the line
// changes nothing (no "Hash value ", or the value -1).
bool Hash_option_value(std::string_view line, std::int32_t& megabytes);
