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

// Copies one line of the buffer, up to a NUL byte, and drops a carriage return at its end;
// consumes `consumed` bytes.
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

// The next line, read into `line`; consumed from the buffer only when `consume` is set.
bool Next_line(char (&line)[Line_capacity], bool consume) {
    if (ended) return false;
    std::size_t scanned = 0;
    for (;;) {
        const char* start = buffer + buffered_begin;
        const void* feed =
            std::memchr(start + scanned, '\n', buffered_end - buffered_begin - scanned);
        if (feed) {
            const std::size_t length =
                static_cast<std::size_t>(static_cast<const char*>(feed) - start);
            return Take_line(line, length, consume ? length + 1 : 0);
        }
        scanned = buffered_end - buffered_begin;
        if (scanned > Max_line + 1) {  // too long even without a carriage return
            ended = true;
            return false;
        }
        if (!Fill()) {
            if (scanned == 0) {
                ended = true;
                return false;
            }
            // The last line, without a line feed: what is left of the input.
            if (!consume) return Take_line(line, scanned, 0);
            const bool taken = Take_line(line, scanned, scanned);
            ended = true;
            return taken;
        }
    }
}

}  // namespace

bool Read_line(char (&line)[Line_capacity]) {
    return Next_line(line, true);
}

bool Peek_line(char (&line)[Line_capacity]) {
    return Next_line(line, false);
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
