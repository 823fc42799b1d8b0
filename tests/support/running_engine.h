// The engine under test in a long search, as a GUI drives it: its output read line by line and
// kept, until a line that begins with a given word.
#pragma once

#include <chrono>
#include <string>

#include "support/child_process.h"

struct Running_engine {
    Engine_process engine;
    std::string output;

    // Reads until a line that begins with prefix; false after the timeout.
    bool Read_until(const std::string& prefix, int timeout_ms) {
        std::string line;
        while (engine.Read_line(line, timeout_ms)) {
            output += line + "\n";
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    // Milliseconds until a line that begins with prefix; -1 when none came within the timeout.
    long long Ms_until(const std::string& prefix, int timeout_ms) {
        const auto sent = std::chrono::steady_clock::now();
        if (!Read_until(prefix, timeout_ms)) return -1;
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - sent)
            .count();
    }
};
