#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/input.h"
#include "io/platform.h"

namespace {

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

}  // namespace

void Platform_streams_init() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

std::size_t Platform_read(char* into, std::size_t room) {
    if (reader.running) return Take_from_reader(into, room);
    // Older consoles refuse reads into very large buffers; the line reader asks again anyway.
    const DWORD wanted = static_cast<DWORD>(room < 16384 ? room : 16384);
    DWORD got = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), into, wanted, &got, nullptr)) return 0;
    return got;
}

unsigned Platform_waiting() {
    return Handle_waiting();
}

void Platform_write(const char* data, std::size_t length) {
    std::fwrite(data, 1, length, stdout);
    std::fflush(stdout);
}

// Large pages need a privilege that a program run from a GUI seldom has: plain memory.
void* Platform_table_alloc(std::size_t bytes) {
    return std::calloc(bytes, 1);
}

void Platform_table_free(void* table, std::size_t) {
    std::free(table);
}

namespace {

// A search's recursion and its move lists want more than Windows' default megabyte of stack.
constexpr SIZE_T Thread_stack_bytes = 16 << 20;

struct Thread_start {
    void (*work)(int);
    int index;
};

Thread_start starts[Platform_threads_max];
HANDLE threads[Platform_threads_max];
int started = 0;

DWORD WINAPI Thread_main(LPVOID start) {
    const Thread_start& s = *static_cast<Thread_start*>(start);
    s.work(s.index);
    return 0;
}

}  // namespace

int Platform_threads_start(int count, void (*work)(int index)) {
    started = 0;
    for (int k = 1; k < count && k < Platform_threads_max; ++k) {
        starts[started] = {work, k};
        threads[started] = CreateThread(nullptr, Thread_stack_bytes, Thread_main, &starts[started],
                                        STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (!threads[started]) break;
        ++started;
    }
    return started;
}

void Platform_threads_join() {
    for (int k = 0; k < started; ++k) {
        WaitForSingleObject(threads[k], INFINITE);
        CloseHandle(threads[k]);
    }
    started = 0;
}
