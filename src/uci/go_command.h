// The "go" command: reads its parameters and runs the search, which ends with "bestmove".
#pragma once

#include <cstdint>
#include <string_view>

#include "board/bitboard.h"

void Go_command(std::string_view line, Bitboard& b, std::string_view moves_text,
                std::int64_t& node_start);
