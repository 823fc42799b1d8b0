// The engine's output: every line is assembled in a fixed buffer and written to standard
// output in one piece, so a search writes without allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct Output_text {
    char data[4096];
    std::size_t length;
};

// Drops text that would not fit.
void Append(Output_text& text, std::string_view part);
void Append_number(Output_text& text, std::int64_t value);

// Writes the text to standard output at once and empties it.
void Write_output(Output_text& text);
void Write_output(std::string_view part);

// The answer to "isready", in the command loop and during a search alike.
inline constexpr std::string_view Readyok_text = "readyok \n\n";

// Set by tools that run searches without showing their lines.
extern bool output_muted;
