// A program started as a child process with pipes on its standard input and output, as a
// chess GUI starts an engine.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

class Child_process {
public:
    explicit Child_process(const std::vector<std::string>& argv);
    ~Child_process();
    Child_process(const Child_process&) = delete;
    Child_process& operator=(const Child_process&) = delete;

    bool Started() const { return pid_ > 0; }
    // Writes to the child's standard input; false when the pipe is closed.
    bool Write(std::string_view text);
    void Close_input();
    // Next line of output without its line feed; false at end of output or after the timeout.
    bool Read_line(std::string& line, int timeout_ms);
    // Everything the child writes until it closes its output (or the timeout passes).
    std::string Read_all(int timeout_ms);
    // Exit status; -1 when the child had to be killed after the timeout, or died by a signal.
    int Wait(int timeout_ms);

private:
    // Reads what is there within the timeout; false at end of output or on timeout.
    bool Fill(int timeout_ms);

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool output_ended_ = false;
    std::string pending_;
};

struct Engine_run {
    std::string output;
    int status;
};

// Starts the built engine, writes the input, closes its standard input and collects all output.
Engine_run Run_engine(std::string_view input, int timeout_ms = 60000);

// Full path of an installed program (PATH and /usr/games are searched), or "" when missing.
std::string Find_program(const std::string& name);
