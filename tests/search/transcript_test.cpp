// Whole sessions through the built engine, compared line by line with transcripts recorded
// once: any change to a node count, score, line, move order or table behaviour shows here.
// Speeds vary from run to run and are masked.
//
// To record anew (only when the search is meant to change), point the test at the engine
// that writes the reference:
//   TOVEK_TRANSCRIPT_RECORD=/path/to/tovek ./tovek_tests --gtest_filter='Transcript*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/uci_answer.h"

namespace {

namespace fs = std::filesystem;

constexpr int Timeout_ms = 120000;

std::string Read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Starts_with(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

// Plays the input as a GUI does: one line at a time, waiting for the answer to "uci",
// "isready" and "go" before the next line, with standard input held open throughout.
std::string Session(Child_process& engine, const std::string& input) {
    std::string output;
    for (const std::string& command : Split_lines(input)) {
        engine.Write(command + "\n");
        const char* answer = command == "uci"             ? "uciok"
                             : command == "isready"       ? "readyok"
                             : Starts_with(command, "go") ? "bestmove "
                                                          : nullptr;
        if (!answer) continue;
        std::string line;
        while (engine.Read_line(line, Timeout_ms)) {
            output += line + "\n";
            if (Starts_with(line, answer)) break;
        }
    }
    engine.Close_input();
    output += engine.Read_all(Timeout_ms);
    EXPECT_EQ(engine.Wait(Timeout_ms), 0);
    EXPECT_EQ(engine.Line_end_faults(), 0);
    static const std::regex speed("nps [0-9]+");
    return std::regex_replace(output, speed, "nps *");
}

// The sessions were recorded when Hash was the only option; the answer to "uci" has since
// listed the options added after it, and nothing else has changed.
std::string With_new_options(std::string recorded) {
    const std::string hash_line = "option name Hash type spin default 32 min 1 max 1024\n";
    const std::string answer = Uci_answer_text();
    const std::string added =
        answer.substr(answer.find(hash_line) + hash_line.size(),
                      answer.find("uciok \n") - answer.find(hash_line) - hash_line.size());
    for (std::size_t at = recorded.find(hash_line); at != std::string::npos;
         at = recorded.find(hash_line, at + hash_line.size())) {
        // A session recorded since then lists them already.
        if (recorded.compare(at + hash_line.size(), added.size(), added) != 0)
            recorded.insert(at + hash_line.size(), added);
    }
    return recorded;
}

TEST(Transcript, EverySessionWritesItsRecordedLines) {
    const char* record = std::getenv("TOVEK_TRANSCRIPT_RECORD");
    int sessions = 0;
    for (const auto& entry : fs::directory_iterator(TOVEK_TRANSCRIPT_DIR)) {
        if (entry.path().extension() != ".in") continue;
        ++sessions;
        fs::path expected_path = entry.path();
        expected_path.replace_extension(".out");
        const std::string input = Read_file(entry.path());
        if (record) {
            Child_process engine({record});
            std::ofstream(expected_path, std::ios::binary) << Session(engine, input);
            continue;
        }
        const std::string expected = With_new_options(Read_file(expected_path));
        ASSERT_FALSE(expected.empty()) << expected_path;
        Engine_process engine;
        const std::string output = Session(engine, input);
        // Line by line, so that a failure names the first line that moved.
        const auto want = Split_lines(expected), got = Split_lines(output);
        for (std::size_t i = 0; i < want.size() && i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << entry.path().filename() << ", line " << i + 1;
        EXPECT_EQ(got.size(), want.size()) << entry.path().filename();
    }
    EXPECT_GE(sessions, 8);
}

TEST(Transcript, BenchKeepsItsNodeSignature) {
    Child_process tool(Tool_command({"bench", "6"}));
    tool.Close_input();
    const std::string output = tool.Read_all(Timeout_ms);
    EXPECT_EQ(tool.Wait(Timeout_ms), 0);
    EXPECT_EQ(Split_lines(output).at(0), "Nodes searched: 1401107") << output;
}

}  // namespace
