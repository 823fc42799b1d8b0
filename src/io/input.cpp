#include "io/input.h"

#include <cstring>

#include "io/platform.h"

namespace {

constexpr std::size_t Max_line = Line_capacity - 1;

// Room for the longest line with its carriage return and line feed.
char buffer[2 * Line_capacity];
std::size_t buffered_begin = 0;
std::size_t buffered_end = 0;
bool ended = false;

// Reads more bytes behind those buffered; false at the end of input or on an error.
bool Fill() {
    if (buffered_begin > 0) {
        std::memmove(buffer, buffer + buffered_begin, buffered_end - buffered_begin);
        buffered_end -= buffered_begin;
        buffered_begin = 0;
    }
    const std::size_t got = Platform_read(buffer + buffered_end, sizeof buffer - buffered_end);
    buffered_end += got;
    return got > 0;
}

// Copies one line of the buffer, up to a NUL byte, and drops a carriage return at its end.
bool Take_line(char (&line)[Line_capacity], std::size_t length, std::size_t consumed) {
    if (length > 0 && buffer[buffered_begin + length - 1] == '\r') --length;
    if (length > Max_line) {
        ended = true;
        return false;
    }
    const void* nul = std::memchr(buffer + buffered_begin, '\0', length);
    if (nul)
        length =
            static_cast<std::size_t>(static_cast<const char*>(nul) - (buffer + buffered_begin));
    std::memcpy(line, buffer + buffered_begin, length);
    line[length] = '\0';
    buffered_begin += consumed;
    return true;
}

}  // namespace

namespace {

// Lines a search read and kept for the command loop, one after another, each with its line
// feed.
char held[Line_capacity];
std::size_t held_length = 0;

}  // namespace

bool Read_input_line(char (&line)[Line_capacity]) {
    if (ended) return false;
    std::size_t scanned = 0;
    for (;;) {
        const char* start = buffer + buffered_begin;
        const void* feed =
            std::memchr(start + scanned, '\n', buffered_end - buffered_begin - scanned);
        if (feed) {
            const std::size_t length =
                static_cast<std::size_t>(static_cast<const char*>(feed) - start);
            return Take_line(line, length, length + 1);
        }
        scanned = buffered_end - buffered_begin;
        if (scanned > Max_line + 1) {  // too long even without a carriage return
            ended = true;
            return false;
        }
        if (!Fill()) {
            ended = true;
            if (scanned == 0) return false;
            // The last line, without a line feed.
            const bool taken = Take_line(line, scanned, scanned);
            ended = true;
            return taken;
        }
    }
}

bool Read_line(char (&line)[Line_capacity]) {
    if (held_length == 0) return Read_input_line(line);
    const char* feed = static_cast<const char*>(std::memchr(held, '\n', held_length));
    const std::size_t length = static_cast<std::size_t>(feed - held);
    std::memcpy(line, held, length);
    line[length] = '\0';
    held_length -= length + 1;
    std::memmove(held, held + length + 1, held_length);
    return true;
}

bool Keep_for_later(const char* line) {
    const std::size_t length = std::strlen(line);
    if (held_length + length + 1 > sizeof held) return false;
    std::memcpy(held + held_length, line, length);
    held[held_length + length] = '\n';
    held_length += length + 1;
    return true;
}

unsigned Input_available() {
    if (ended) return 0;
    return static_cast<unsigned>(buffered_end - buffered_begin) + Platform_waiting();
}

bool Input_ended() {
    return ended;
}

void Streams_init() {
    Platform_streams_init();
}
