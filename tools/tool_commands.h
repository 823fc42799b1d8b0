// The commands of tovek-tool, each given its arguments after the command word.
#pragma once

#include <string>
#include <vector>

#include "board/bitboard.h"

using Tool_arguments = std::vector<std::string>;

// Exit status of a command called with arguments it cannot use.
constexpr int Usage_status = 2;

// Sets up the position of a FEN text, or of the start position for "startpos".
void Tool_position(Bitboard& b, const std::string& fen, bool chess960 = false);
// Reads a whole non-negative decimal number no larger than limit; false otherwise.
bool Tool_number(const std::string& text, int limit, int& value);

int Perft_command(const Tool_arguments& arguments);
int Divide_command(const Tool_arguments& arguments);
int Eval_command(const Tool_arguments& arguments);
int Eval_bench_command(const Tool_arguments& arguments);
int Bench_command(const Tool_arguments& arguments);
int Review_command(const Tool_arguments& arguments);
int Tune_command(const Tool_arguments& arguments);
