#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "io/platform.h"

void Platform_streams_init() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

std::size_t Platform_read(char* into, std::size_t room) {
    for (;;) {
        const ssize_t got = read(0, into, room);
        if (got > 0) return static_cast<std::size_t>(got);
        if (got < 0 && errno == EINTR) continue;
        return 0;
    }
}

unsigned Platform_waiting() {
    pollfd input{0, POLLIN, 0};
    return poll(&input, 1, 0) > 0 ? 1u : 0u;
}

void Platform_write(const char* data, std::size_t length) {
    std::fwrite(data, 1, length, stdout);
    std::fflush(stdout);
}
