#include "io/input.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Exits with a different status at each check that fails, so the death test names it.
void Check(bool ok, int step) {
    if (!ok) std::_Exit(step);
}

bool Descriptor_waiting() {
    pollfd input{0, POLLIN, 0};
    return poll(&input, 1, 0) > 0;
}

// Runs in a child process with a pipe as its standard input: the reader's state is global and
// lasts the whole run.
void Reader_session() {
    int ends[2];
    Check(pipe(ends) == 0, 2);
    Check(dup2(ends[0], 0) == 0, 3);
    close(ends[0]);
    const int to_reader = ends[1];
    static char line[Line_capacity];

    Check(Input_available() == 0, 4);
    const char two_lines[] = "first\r\nsecond\n";
    Check(write(to_reader, two_lines, sizeof two_lines - 1) == sizeof two_lines - 1, 5);
    Check(Input_available() > 0, 6);

    // The reader takes both lines from the pipe at once; the second waits in its buffer, where
    // a look at the descriptor alone would miss it.
    Check(Read_line(line) && std::strcmp(line, "first") == 0, 7);
    Check(!Descriptor_waiting(), 8);
    Check(Input_available() > 0, 9);
    Check(Read_line(line) && std::strcmp(line, "second") == 0, 10);
    Check(Input_available() == 0, 11);

    // Part of a line is input waiting too.
    Check(write(to_reader, "thi", 3) == 3, 12);
    Check(Input_available() > 0, 13);
    Check(write(to_reader, "rd", 2) == 2, 14);
    close(to_reader);
    Check(Read_line(line) && std::strcmp(line, "third") == 0, 15);
    Check(!Read_line(line), 16);
    Check(Input_ended(), 17);
    Check(Input_available() == 0, 18);
    std::_Exit(0);
}

TEST(Input_available, SeesBufferedAndWaitingBytes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Reader_session(), testing::ExitedWithCode(0), "");
}

}  // namespace
