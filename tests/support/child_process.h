// A program started as a child process with pipes on its standard input and output, as a
// chess GUI starts an engine.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

class Child_process {
public:
    // crlf: the child is a Windows console program, whose lines end in "\r\n". The "\r" is
    // taken off every line end, and a line feed without it is counted as a fault.
    explicit Child_process(const std::vector<std::string>& argv, bool crlf = false);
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
    // Line feeds without their carriage return, from a child that ends lines in "\r\n".
    int Line_end_faults() const { return line_end_faults_; }

private:
    // Reads what is there within the timeout; false at end of output or on timeout.
    bool Fill(int timeout_ms);

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool output_ended_ = false;
    bool crlf_ = false;
    int line_end_faults_ = 0;
    std::string pending_;
};

// The engine under test: the built engine, or the command in the environment variable
// TOVEK_ENGINE_COMMAND, its words split at blanks (the first one searched on PATH when it has no
// slash); a command whose last word ends in ".exe" is a Windows build, run for instance as
// "/usr/lib/wine/wine64 /path/to/tovek.exe".
std::vector<std::string> Engine_command();
bool Engine_writes_crlf();

// tovek-tool with the arguments: the built tool, or the command in the environment variable
// TOVEK_TOOL_COMMAND split the same way, for instance a cross-built tool run under an emulator
// as "qemu-aarch64 -L /usr/aarch64-linux-gnu /path/to/tovek-tool".
std::vector<std::string> Tool_command(const std::vector<std::string>& arguments);

class Engine_process : public Child_process {
public:
    Engine_process() : Child_process(Engine_command(), Engine_writes_crlf()) {}
};

struct Engine_run {
    std::string output;
    int status;
    int line_end_faults;
};

// Starts the engine under test, writes the input, closes its standard input and collects all
// output.
Engine_run Run_engine(std::string_view input, int timeout_ms = 60000);

// Full path of an installed program (PATH and /usr/games are searched), or "" when missing.
std::string Find_program(const std::string& name);
