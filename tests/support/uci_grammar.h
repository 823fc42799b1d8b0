// The lines the engine may write, as a GUI has to read them. Everything the engine writes must
// be one of them: the identification and option lines, "uciok ", "readyok ", empty lines,
// "bestmove", the "info" forms, the two warnings, the engine's own diagnostic lines and blocks,
// and the message of a fatal table error.
#pragma once

#include <string>
#include <vector>

struct Grammar_fault {
    int line_number;  // 1 for the first line
    std::string line;
    std::string reason;
};

// The lines of the output that are none of the engine's lines, in order. Diagnostic lines
// ("ERROR ...", "white test_...") are lines of the grammar; count them with Diagnostic_lines.
std::vector<Grammar_fault> Grammar_faults(const std::string& output);

// One fault per line of text: "line 7: reason: <the line>".
std::string Describe(const std::vector<Grammar_fault>& faults);
