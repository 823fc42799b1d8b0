// The lines the deep search writes: one info line per line of each finished iteration, the
// move it searches after the first second, and "bestmove".
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "deep/deep_search.h"

namespace deep {

void Write_line_info(const Deep_line& line, int depth, int seldepth, int multipv,
                     std::int64_t nodes, std::int64_t elapsed_ms);
void Write_currmove(Move move, int number, int depth);
void Write_bestmove(Move best, Move ponder);

}  // namespace deep
