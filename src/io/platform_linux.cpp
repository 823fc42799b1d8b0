#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

namespace {

constexpr std::size_t Page = 4096;
constexpr std::size_t Large_page = std::size_t{2} << 20;

constexpr std::size_t Whole_pages(std::size_t bytes) {
    return (bytes + Page - 1) & ~(Page - 1);
}

}  // namespace

// Mapped with a large page's worth to spare, then trimmed to start on a large-page boundary, so
// that the kernel can back it with large pages where it offers them on request.
void* Platform_table_alloc(std::size_t bytes) {
    const std::size_t size = Whole_pages(bytes);
    const std::size_t span = size + Large_page;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (first + Large_page - 1) & ~std::uintptr_t{Large_page - 1};
    const std::size_t head = start - first;
    if (head > 0) munmap(mapped, head);
    // The spare page's worth is never all in front: something always stands past the end.
    munmap(reinterpret_cast<void*>(start + size), span - head - size);
    void* table = reinterpret_cast<void*>(start);
    // Refused where the kernel has no large pages: the table then stays on small ones.
    madvise(table, size, MADV_HUGEPAGE);
    return table;
}

void Platform_table_free(void* table, std::size_t bytes) {
    if (table) munmap(table, Whole_pages(bytes));
}

namespace {

// A search's recursion and its move lists want more than some systems' default stack.
constexpr std::size_t Thread_stack_bytes = 16 << 20;

struct Thread_start {
    void (*work)(int);
    int index;
};

Thread_start starts[Platform_threads_max];
pthread_t threads[Platform_threads_max];
int started = 0;

void* Thread_main(void* start) {
    const Thread_start& s = *static_cast<Thread_start*>(start);
    s.work(s.index);
    return nullptr;
}

}  // namespace

int Platform_threads_start(int count, void (*work)(int index)) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return 0;
    pthread_attr_setstacksize(&attributes, Thread_stack_bytes);
    started = 0;
    for (int k = 1; k < count && k < Platform_threads_max; ++k) {
        starts[started] = {work, k};
        if (pthread_create(&threads[started], &attributes, Thread_main, &starts[started]) != 0)
            break;
        ++started;
    }
    pthread_attr_destroy(&attributes);
    return started;
}

void Platform_threads_join() {
    for (int k = 0; k < started; ++k)
        pthread_join(threads[k], nullptr);
    started = 0;
}
