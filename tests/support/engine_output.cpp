/*
 * Picks lines and values out of the engine's text output by fixed prefixes and whole words. The
 * line filters all go through Split_lines, which keeps blank lines, accepts a last line without a
 * line feed and adds no empty line after a final one.
 */
#include "support/engine_output.h"

#include <sstream>

std::vector<std::string> Split_lines(const std::string& output) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(output);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Diagnostic_lines(const std::string& output) {
    std::vector<std::string> found;
    for (const std::string& line : Split_lines(output)) {
        if (line.rfind("ERROR", 0) == 0 || line.rfind("white test_", 0) == 0) found.push_back(line);
    }
    return found;
}

std::vector<std::string> Iteration_lines(const std::string& output) {
    std::vector<std::string> found;
    for (const std::string& line : Split_lines(output)) {
        if (line.rfind("info  nps ", 0) == 0 && line.find(" seldepth ") == std::string::npos)
            found.push_back(line);
    }
    return found;
}

std::string Bestmove_of(const std::string& output) {
    std::string move;
    for (const std::string& line : Split_lines(output)) {
        // Everything after the nine characters of "bestmove " is kept, including any further words
        // on the line.
        if (line.rfind("bestmove ", 0) == 0) move = line.substr(9);
    }
    return move;
}

std::string Value_after(const std::string& line, const std::string& word) {
    std::istringstream in(line);
    std::string token;
    while (in >> token) {
        // Whole words are compared, so "depth" does not match "seldepth". A word at the end of the
        // line has no value and gives "".
        if (token == word) return in >> token ? token : "";
    }
    return "";
}
