#include "io/input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t Max_line = Line_capacity - 1;

// Room for the longest line with its carriage return and line feed.
char buffer[2 * Line_capacity];
std::size_t buffered_begin = 0;
std::size_t buffered_end = 0;
bool ended = false;

#ifdef _WIN32
// Input that no call of the platform can test without blocking (a pipe from another system
// under a compatibility layer, where the pipe peek fails) is read by a thread of its own: it
// alone calls ReadFile and hands the bytes over here, so that their count is the readiness.
// Everything else stays on the one thread.
struct Input_reader {
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;
    char data[2 * Line_capacity];
    std::size_t length;  // bytes read and not yet taken by the line reader
    bool ended;          // the handle gave end of input or an error; nothing more will come
    bool running;
};
Input_reader reader;

DWORD WINAPI Reader_loop(LPVOID) {
    static char chunk[16384];
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        DWORD got = 0;
        const bool read = ReadFile(handle, chunk, sizeof chunk, &got, nullptr) && got > 0;
        EnterCriticalSection(&reader.lock);
        if (!read) {
            reader.ended = true;
            WakeAllConditionVariable(&reader.changed);
            LeaveCriticalSection(&reader.lock);
            return 0;
        }
        while (sizeof reader.data - reader.length < got)
            SleepConditionVariableCS(&reader.changed, &reader.lock, INFINITE);
        std::memcpy(reader.data + reader.length, chunk, got);
        reader.length += got;
        WakeAllConditionVariable(&reader.changed);
        LeaveCriticalSection(&reader.lock);
    }
}

bool Start_reader() {
    InitializeCriticalSection(&reader.lock);
    InitializeConditionVariable(&reader.changed);
    const HANDLE thread = CreateThread(nullptr, 0, Reader_loop, nullptr, 0, nullptr);
    if (!thread) return false;
    CloseHandle(thread);
    reader.running = true;
    return true;
}

// Bytes the reader holds, and 1 once input has ended, so that the line reader learns of it.
unsigned Reader_waiting() {
    EnterCriticalSection(&reader.lock);
    const std::size_t waiting = reader.length + (reader.ended ? 1 : 0);
    LeaveCriticalSection(&reader.lock);
    return static_cast<unsigned>(waiting);
}

// Moves up to room bytes out of the reader, waiting for some; 0 once input has ended.
std::size_t Take_from_reader(char* into, std::size_t room) {
    EnterCriticalSection(&reader.lock);
    while (reader.length == 0 && !reader.ended)
        SleepConditionVariableCS(&reader.changed, &reader.lock, INFINITE);
    const std::size_t taken = reader.length < room ? reader.length : room;
    std::memcpy(into, reader.data, taken);
    std::memmove(reader.data, reader.data + taken, reader.length - taken);
    reader.length -= taken;
    WakeAllConditionVariable(&reader.changed);
    LeaveCriticalSection(&reader.lock);
    return taken;
}
#endif

// Reads more bytes behind those buffered; false at the end of input or on an error.
bool Fill() {
    if (buffered_begin > 0) {
        std::memmove(buffer, buffer + buffered_begin, buffered_end - buffered_begin);
        buffered_end -= buffered_begin;
        buffered_begin = 0;
    }
#ifdef _WIN32
    const std::size_t room = sizeof buffer - buffered_end;
    if (reader.running) {
        const std::size_t got = Take_from_reader(buffer + buffered_end, room);
        buffered_end += got;
        return got > 0;
    }
    // Older consoles refuse reads into very large buffers; the line reader asks again anyway.
    const DWORD wanted = static_cast<DWORD>(room < 16384 ? room : 16384);
    DWORD got = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer + buffered_end, wanted, &got, nullptr) ||
        got == 0)
        return false;
    buffered_end += got;
    return true;
#else
    for (;;) {
        const ssize_t got = read(0, buffer + buffered_end, sizeof buffer - buffered_end);
        if (got > 0) {
            buffered_end += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
#endif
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

#ifdef _WIN32
// Bytes or console events waiting on the input handle.
unsigned Handle_waiting() {
    static bool initialised = false;
    static bool pipe = false;
    static HANDLE handle;
    if (!initialised) {
        initialised = true;
        handle = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode;
        pipe = !GetConsoleMode(handle, &mode);
        if (!pipe) {
            SetConsoleMode(handle, mode & ~(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
            FlushConsoleInputBuffer(handle);
        }
    }
    DWORD count = 0;
    if (pipe) {
        if (reader.running) return Reader_waiting();
        if (PeekNamedPipe(handle, nullptr, 0, nullptr, &count, nullptr))
            return static_cast<unsigned>(count);
        // The writer has gone: the line reader reads what is left, then the end.
        if (GetLastError() == ERROR_BROKEN_PIPE) return 1;
        // Not a pipe of the platform after all; without a reader thread a read would block.
        if (!Start_reader()) return 1;
        return Reader_waiting();
    }
    GetNumberOfConsoleInputEvents(handle, &count);
    return count <= 1 ? 0 : static_cast<unsigned>(count);
}
#else
unsigned Handle_waiting() {
    pollfd input{0, POLLIN, 0};
    return poll(&input, 1, 0) > 0 ? 1u : 0u;
}
#endif

}  // namespace

bool Read_line(char (&line)[Line_capacity]) {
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

unsigned Input_available() {
    if (ended) return 0;
    return static_cast<unsigned>(buffered_end - buffered_begin) + Handle_waiting();
}

bool Input_ended() {
    return ended;
}

void Streams_init() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}
