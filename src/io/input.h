// Standard input, read line by line through the engine's own buffer. The readiness test sees
// the bytes in that buffer as well as those still in the pipe, so no waiting line is missed.
#pragma once

#include <cstddef>

// A line holds at most 65,535 characters and its terminating zero.
constexpr std::size_t Line_capacity = 65536;

// Reads the next line into `line`: a line kept for later if there is one, else the next line of
// input, without its line feed (a carriage return before the line
// feed is dropped too; the text ends at a NUL byte). A last line without a line feed is still a
// line. Returns false once input has ended: end of file, a read error, or a line longer than
// 65,535 characters. Blocks until a whole line is there.
bool Read_line(char (&line)[Line_capacity]);

// Reads the next line of input itself, passing over the lines kept for later.
bool Read_input_line(char (&line)[Line_capacity]);

// Keeps a line that a search read for the command loop: Read_line gives the kept lines first,
// in order. False, the line dropped, when there is no room for it.
bool Keep_for_later(const char* line);

// Non-zero when input is waiting: bytes already buffered plus a zero-timeout look at the
// descriptor (on Windows, for input that cannot be peeked, the bytes its reader thread holds).
// Zero once input has ended.
unsigned Input_available();

bool Input_ended();

// Prepares the streams: unbuffered standard output, raw standard input.
void Streams_init();
