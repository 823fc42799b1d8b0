// What each platform gives the line reader and the writer: one file each for Linux (and other
// POSIX systems), Windows and WebAssembly, chosen by the build.
#pragma once

#include <cstddef>

// Readies the standard streams: unbuffered, raw.
void Platform_streams_init();

// Reads up to `room` bytes into `into`, waiting until there are some; 0 once input has ended
// or failed.
std::size_t Platform_read(char* into, std::size_t room);

// Non-zero when a read would not wait (bytes waiting, or the end of input); never waits.
unsigned Platform_waiting();

// Writes the bytes out at once.
void Platform_write(const char* data, std::size_t length);

// Zeroed memory for a large table, on the platform's large pages where it has them (a table
// read at random addresses spends much of its time translating them); null when there is not
// enough. Released with Platform_table_free, given the same size.
void* Platform_table_alloc(std::size_t bytes);
void Platform_table_free(void* table, std::size_t bytes);

// Threads for a search: runs work(1) .. work(count - 1), each on a thread of its own with room
// for a deep recursion, and returns how many it started (none where the platform has no threads,
// as WebAssembly here). Platform_threads_join waits until all of them have returned.
inline constexpr int Platform_threads_max = 256;
int Platform_threads_start(int count, void (*work)(int index));
void Platform_threads_join();
