// The fuzz target's replay of bytes as command lines: what it changes in the lines, how it splits
// them, that every replay starts from the same state, and the seed inputs and inputs that once
// failed, replayed through the command loop's dispatcher.
#include "fuzz/uci_replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/zobrist.h"
#include "search/hash_table.h"
#include "search/search_state.h"
#include "support/engine_output.h"

namespace {

struct Line_case {
    const char* line;
    int searches;  // "go" lines dispatched before this one
    bool dispatched;
    const char* as;
};

TEST(Replay_line, KeepsEachInputQuickSmallAndAlive) {
    const Line_case cases[] = {
        {"quit", 0, false, ""},
        {" quit", 0, true, " quit"},  // an unknown command, not an exit
        {"quit ", 0, true, "quit "},
        {"go depth 2", 0, true, "go depth 2"},
        {"go depth 1", Replay_max_searches - 1, true, "go depth 1"},
        {"go depth 1", Replay_max_searches, false, ""},
        // Depths out of range and other limits come from the line's length: 1 + length % 3.
        {"go", 0, true, "go depth 3"},
        {"go ", 0, true, "go depth 1"},
        {"gone", 0, true, "go depth 2"},
        {"go depth 40", 0, true, "go depth 3"},
        {"go depth 0", 0, true, "go depth 2"},
        {"go infinite", 0, true, "go depth 3"},
        {"go wtime 1000000 btime 1000000", 0, true, "go depth 1"},
        // Limits that only shorten a search stay.
        {"go depth 2 nodes 500 searchmoves e2e4 d2d4", 0, true,
         "go depth 2 nodes 500 searchmoves e2e4 d2d4"},
        {"go mate 2 infinite", 0, true, "go depth 1 mate 2"},
        {"setoption name Hash value 1024", 0, true, "setoption name Hash value 4"},
        {"setoption name Hash value 99999999999 x", 0, true, "setoption name Hash value 4"},
        {"setoption name Hash value 4", 0, true, "setoption name Hash value 4"},
        {"setoption name Hash value -1", 0, true, "setoption name Hash value -1"},
        {"setoption name Hash value 0", 0, true, "setoption name Hash value 0"},
        {"setoptionname Hash value 1024", 0, true, "setoptionname Hash value 1024"},
        {"position startpos moves e2e4", 0, true, "position startpos moves e2e4"},
        {"", 0, true, ""},
    };
    for (const Line_case& c : cases) {
        std::string dispatched = "unchanged";
        EXPECT_EQ(Replay_line(c.line, c.searches, dispatched), c.dispatched) << c.line;
        if (c.dispatched) {
            EXPECT_EQ(dispatched, c.as) << c.line;
        }
    }
}

class Replay_test : public testing::Test {
protected:
    void SetUp() override {
        saved_megabytes_ = hash_megabytes;
        Zobrist_init();
    }
    void TearDown() override {
        Hash_release();
        hash_megabytes = saved_megabytes_;
    }
    static std::string Replay(const std::string& bytes) {
        testing::internal::CaptureStdout();
        Replay_bytes(bytes);
        return testing::internal::GetCapturedStdout();
    }
    static int Count_starting(const std::string& output, const std::string& start) {
        int count = 0;
        for (const std::string& line : Split_lines(output))
            count += line.rfind(start, 0) == 0;
        return count;
    }

private:
    std::int32_t saved_megabytes_ = 0;
};

TEST_F(Replay_test, SplitsLinesAsTheLineReaderDoes) {
    EXPECT_EQ(Replay("isready\r\nisready"), "readyok \n\nreadyok \n\n");
    EXPECT_EQ(Replay(std::string("isready\0trailing\n", 17)), "readyok \n\n");
    EXPECT_EQ(Replay("\n"), "WARNING ! Unknown command\n");
    EXPECT_EQ(Replay("isready\r\r\n"), "WARNING ! Unknown command\n");
    // A line longer than the reader takes ends the input.
    EXPECT_EQ(Replay("isready\n" + std::string(Line_capacity, 'x') + "\nisready\n"),
              "readyok \n\n");
    EXPECT_EQ(Replay("isready\n" + std::string(Line_capacity - 1, 'x') + "\nisready\n"),
              "readyok \n\nWARNING ! Unknown command\nreadyok \n\n");
    // "quit" is passed over, so the lines after it still run.
    EXPECT_EQ(Replay("quit\nisready\n"), "readyok \n\n");
}

TEST_F(Replay_test, BoundsSearchesAndTables) {
    std::string bytes = "position fen k7/8/8/8/8/8/1q6/K7 w - - 0 1\n";
    for (int i = 0; i < Replay_max_searches + 3; ++i)
        bytes += "go infinite\n";
    const std::string output = Replay(bytes);
    EXPECT_EQ(Count_starting(output, "bestmove a1b2"), Replay_max_searches) << output;
    for (const std::string& line : Iteration_lines(output)) {
        EXPECT_LE(std::stoi(Value_after(line, "depth")), Replay_max_depth) << line;
    }

    Replay("uci\nsetoption name Hash value 1024\n");
    EXPECT_EQ(hash_megabytes, Replay_max_megabytes);
    EXPECT_EQ(hash_mask, Hash_entry_count(Replay_max_megabytes) - 1);
}

// Inputs the fuzzer stopped at: sixteen queens a side and no white king keep a depth-1 search
// in its quiescence for many minutes (the deep search's for as long under the fuzzer's
// instrumentation), where "stop" is not read either. The replay cuts the search at its
// evaluation budget and drops the lines after it, whichever search runs.
TEST_F(Replay_test, CrowdedBoardsAreCutAtTheEvaluationBudget) {
    const struct {
        std::string search, crowded;
    } cases[] = {
        {"", "QQQQQQQQ/QQQQQQQQ/8/3k4/8/8/qqqqqqqq/q\x92qqqqq8/8/- - 0 1"},
        {"setoption name Search value Deep\n",
         "QQQQQQQQ/QQQQQQQQ/84/8/8/qqqqqqqq/qqqqqqqq b - -1\x81g8h8 a1b1 h8g8 b1a1 g8h8"},
    };
    for (const auto& [search, fen] : cases) {
        SCOPED_TRACE(search);
        const std::string crowded = search +
                                    "position fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo depth 1\n"
                                    "position fen " +
                                    fen + "\ngo depth 1\nisready\n";
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Replay_bytes(crowded));
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Count_starting(output, "bestmove "), 1) << output;
        EXPECT_EQ(Count_starting(output, "readyok"), 0) << output;

        // The next replay starts afresh, its searches well inside the budget.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Replay_bytes(search + "position startpos\ngo depth 3\nisready\n"));
        const std::string next = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Count_starting(next, "bestmove "), 1) << next;
        EXPECT_EQ(Count_starting(next, "readyok"), 1) << next;
    }
}

// What one search reports: the node count of each iteration and the best move.
std::vector<std::string> Search_result(const std::string& output) {
    std::vector<std::string> result;
    for (const std::string& line : Iteration_lines(output))
        result.push_back(Value_after(line, "nodes"));
    result.push_back(Bestmove_of(output));
    return result;
}

// Killers, the table size and the position carry over between searches; a replay must not
// depend on the ones before it, or a failing input would not fail again on its own.
TEST_F(Replay_test, EveryReplayStartsFromTheSameState) {
    const std::string input = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6\ngo depth 3\n";
    const std::vector<std::string> first = Search_result(Replay(input));
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(first.back(), "");

    Replay(
        "uci\nsetoption name Hash value 3\nsetoption name MultiPV value 5\n"
        "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 700\n"
        "position fen r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4\n"
        "go depth 3\nposition fen 8/8/4k3/8/2K5/8/8/8 b - - 0 1 moves e6d5\n");
    EXPECT_EQ(hash_megabytes, 3);
    EXPECT_EQ(Search_result(Replay(input)), first);
    EXPECT_EQ(hash_megabytes, 1);
}

std::string File_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each search the replay dispatches answers with one "bestmove", and the engine's own
// consistency checks stay silent. A replay cut at the budget answers every search but the last.
void Expect_searches_answered(const std::string& name, const std::string& bytes,
                              const std::string& output, bool completed) {
    int searches = 0;
    std::string dispatched;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Replay_line(line.substr(0, line.find('\0')), searches, dispatched) &&
            dispatched.rfind("go", 0) == 0)
            ++searches;
    }
    int answers = 0;
    for (const std::string& out : Split_lines(output))
        answers += out.rfind("bestmove ", 0) == 0;
    EXPECT_EQ(answers, completed ? searches : searches - 1) << name;
    EXPECT_TRUE(Diagnostic_lines(output).empty()) << name << "\n" << output;
}

TEST_F(Replay_test, SeedInputs) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TOVEK_FUZZ_CORPUS_DIR)) {
        const std::string name = entry.path().filename();
        const std::string bytes = File_text(entry.path());
        testing::internal::CaptureStdout();
        const bool completed = Replay_bytes(bytes);
        Expect_searches_answered(name, bytes, testing::internal::GetCapturedStdout(), completed);
        // Only the boards crowded on purpose reach the budget.
        EXPECT_EQ(completed, name.rfind("crowded", 0) != 0) << name;
        ++files;
    }
    EXPECT_GE(files, 5);
}

}  // namespace
