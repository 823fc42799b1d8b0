// Reading the engine's output in tests.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> Split_lines(const std::string& output);

// Lines that report an inconsistency of the engine itself ("ERROR ...", "white test_...").
std::vector<std::string> Diagnostic_lines(const std::string& output);

// The iteration lines of a search: "info  nps ..." without "seldepth".
std::vector<std::string> Iteration_lines(const std::string& output);

// The move of the last "bestmove" line, or "" when there is none.
std::string Bestmove_of(const std::string& output);

// The value after a word in a line ("depth" -> "7"), or "" when the word is absent.
std::string Value_after(const std::string& line, const std::string& word);
