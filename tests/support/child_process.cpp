/*
 * Runs a program as a child with one pipe to its standard input and one from its standard output,
 * and puts a time limit on reading and waiting. Fill moves raw bytes from the pipe into pending_,
 * and Read_line and Read_all take their text from there, so the two can be mixed without losing
 * output. Wait collects the exit status once, and the destructor kills a child that was not waited
 * for. The free functions choose which command to run and wrap a whole run in one call.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

long long Now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// If a pipe cannot be made, pid_ and both descriptors keep their -1, and Started() is false.
// SIGPIPE is ignored for the whole test process, so that writing to a child that has exited makes
// Write return false instead of ending the tests.
Child_process::Child_process(const std::vector<std::string>& argv, bool crlf) : crlf_(crlf) {
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // After dup2 the child needs none of the four originals. If it kept in[1], it would hold
        // its own input open and never see the end of it.
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // Searched on PATH when the name has no slash, as a shell would.
        execvp(args[0], args.data());
        // Reached only when the program could not be run; Started() is still true then, and Wait
        // returns 127. _exit skips the exit handlers and stdio buffers copied from the test
        // process.
        _exit(127);
    }
    // The parent must drop its copy of the writing end, or read would never report the end of the
    // child's output.
    close(in[0]);
    close(out[1]);
    to_child_ = in[1];
    from_child_ = out[0];
}

Child_process::~Child_process() {
    Close_input();
    if (from_child_ >= 0) close(from_child_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Child_process::Write(std::string_view text) {
    while (!text.empty()) {
        // A pipe may take only part of the text, so the rest is offered again until nothing is
        // left.
        const ssize_t n = write(to_child_, text.data(), text.size());
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Child_process::Close_input() {
    if (to_child_ >= 0) close(to_child_);
    to_child_ = -1;
}

// A timeout leaves output_ended_ unset, so a later call can still read; end of file or a read
// error sets it for good.
bool Child_process::Fill(int timeout_ms) {
    if (output_ended_) return false;
    pollfd p{from_child_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char chunk[65536];
    const ssize_t n = read(from_child_, chunk, sizeof chunk);
    if (n <= 0) {
        output_ended_ = true;
        return false;
    }
    pending_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

bool Child_process::Read_line(std::string& line, int timeout_ms) {
    // One deadline covers the whole line, however many reads it takes. Text without a line feed
    // stays in pending_ when this fails, and Read_all can still return it.
    const long long deadline = Now_ms() + timeout_ms;
    for (;;) {
        const std::size_t feed = pending_.find('\n');
        if (feed != std::string::npos) {
            line = pending_.substr(0, feed);
            pending_.erase(0, feed + 1);
            if (crlf_) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                else
                    ++line_end_faults_;
            }
            return true;
        }
        const long long left = deadline - Now_ms();
        if (left <= 0 || !Fill(static_cast<int>(left))) return false;
    }
}

std::string Child_process::Read_all(int timeout_ms) {
    const long long deadline = Now_ms() + timeout_ms;
    for (;;) {
        const long long left = deadline - Now_ms();
        if (left <= 0 || !Fill(static_cast<int>(left))) break;
    }
    std::string all;
    all.swap(pending_);
    if (!crlf_) return all;
    std::string lines;
    // Works on the joined text, so a "\r\n" split between two reads is still recognised. For
    // example "a\r\nb\n" becomes "a\nb\n" with one fault, for the second line feed.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') continue;
        if (all[i] == '\n' && (i == 0 || all[i - 1] != '\r')) ++line_end_faults_;
        lines += all[i];
    }
    return lines;
}

// Polls about every millisecond. pid_ is reset once the child is collected, so a second call
// returns -1 and the destructor cannot signal a process number that is no longer ours.
int Child_process::Wait(int timeout_ms) {
    if (pid_ <= 0) return -1;
    const long long deadline = Now_ms() + timeout_ms;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (Now_ms() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        usleep(1000);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// The words of the command in the environment variable, split at blanks; the built program when
// the variable is unset or blank.
std::vector<std::string> Command_from(const char* variable, const char* built) {
    const char* command = std::getenv(variable);
    std::istringstream text(command ? command : "");
    std::vector<std::string> words;
    std::string word;
    // Quotes have no special meaning here, so a path containing blanks would be split into several
    // words.
    while (text >> word)
        words.push_back(word);
    if (words.empty()) words.push_back(built);
    return words;
}

}  // namespace

std::vector<std::string> Engine_command() {
    return Command_from("TOVEK_ENGINE_COMMAND", TOVEK_ENGINE_PATH);
}

std::vector<std::string> Tool_command(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = Command_from("TOVEK_TOOL_COMMAND", TOVEK_TOOL_PATH);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

bool Engine_writes_crlf() {
    const std::string program = Engine_command().back();
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

// The timeout applies to reading and to waiting separately, so a run can take up to twice as long.
Engine_run Run_engine(std::string_view input, int timeout_ms) {
    Engine_process engine;
    engine.Write(input);
    engine.Close_input();
    Engine_run run;
    run.output = engine.Read_all(timeout_ms);
    run.status = engine.Wait(timeout_ms);
    run.line_end_faults = engine.Line_end_faults();
    return run;
}

std::string Find_program(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Added at the end, so a program found on PATH takes precedence.
    path += ":/usr/games:/usr/local/games";
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}
