#include <cstdlib>

#include "io/platform.h"

// The host (a page's worker, or Node) holds the input and takes the output: these three come
// from its JavaScript side. A read may wait for the host; in the build that yields to the
// host's event loop, so may the look at waiting input, and only there does a search pause.
extern "C" {
std::size_t tovek_host_read(char* into, std::size_t room);
unsigned tovek_host_waiting();
void tovek_host_write(const char* data, std::size_t length);
}

void Platform_streams_init() {}

std::size_t Platform_read(char* into, std::size_t room) {
    return tovek_host_read(into, room);
}

unsigned Platform_waiting() {
    return tovek_host_waiting();
}

void Platform_write(const char* data, std::size_t length) {
    tovek_host_write(data, length);
}

// WebAssembly memory has one page size.
void* Platform_table_alloc(std::size_t bytes) {
    return std::calloc(bytes, 1);
}

void Platform_table_free(void* table, std::size_t) {
    std::free(table);
}

// The page's engine runs in one worker, without threads of its own.
int Platform_threads_start(int, void (*)(int)) {
    return 0;
}

void Platform_threads_join() {}
