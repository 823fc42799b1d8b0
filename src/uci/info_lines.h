// The lines the search writes while it thinks: "info currmove" before each root move, the
// root's "info" line after it, and the parts they share with the iteration line.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/move_text.h"
#include "io/output.h"
#include "search/search_state.h"

void Info_currmove(const Move_list& list, int index, int move_number, int depth);

// Writes the root's line for a searched move, an empty line when the score repeats the last
// line of the same depth, or a diagnostic block when the line does not carry the score.
// multipv: the line's number among several, written after the depth; 0 when there is one.
void Info_pv(const PV_record& line, int score, int depth, bool white_to_move,
             std::int64_t node_count, double seconds, int multipv = 0);

// The line written after an iteration for one of its lines (multipv 0: the only one).
void Info_iteration(const PV_record& line, int score, int depth, int multipv, bool white_to_move,
                    std::int64_t nodes, double seconds);

// " score cp <s>" or " score mate <moves>", from the side to move's point of view; length is
// the number of plies of the line that carries the score.
void Append_score(Output_text& text, int score, bool white_to_move, int length);

// Nodes per second as a 32-bit figure; no time at all counts as one millisecond.
std::int32_t Speed(std::int64_t nodes, double seconds);
