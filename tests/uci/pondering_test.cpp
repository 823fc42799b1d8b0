// Thinking on the opponent's time and the time kept back for the answer's way to the GUI, in
// both searches, as a GUI drives them: "go ponder", then "ponderhit" or "stop"; "Move Overhead".
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/running_engine.h"

namespace {

struct Search_case {
    const char* name;
    const char* setup;  // lines after "uci" that choose the search
};

const Search_case Searches[] = {
    {"classic", ""},
    {"deep", "setoption name Search value Deep\n"},
};

class Pondering : public ::testing::TestWithParam<Search_case>, protected Running_engine {
protected:
    void Start(const std::string& options, const std::string& go) {
        ASSERT_TRUE(engine.Started());
        engine.Write(std::string("uci\n") + GetParam().setup + options +
                     "position startpos moves e2e4\n" + go + "\n");
        ASSERT_TRUE(Read_until("uciok", 20000)) << output;
    }
    // Whether "bestmove" comes within this time, however many other lines come meanwhile.
    bool Answers_within(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::string line;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !engine.Read_line(line, static_cast<int>(left))) return false;
            output += line + "\n";
            if (line.rfind("bestmove", 0) == 0) return true;
        }
    }
    // The last "bestmove" line, which must name a move.
    std::string Bestmove() {
        const std::string line = Split_lines(output).back();
        static const std::regex bestmove(
            "bestmove [a-h][1-8][a-h][1-8][nbrq]?( ponder [a-h][1-8][a-h][1-8][nbrq]?)?");
        EXPECT_TRUE(std::regex_match(line, bestmove)) << output;
        return line;
    }
    // Sends the line (none when empty), and expects a legal-looking "bestmove" within the limit.
    void Expect_answer_after(const std::string& line, long long limit_ms) {
        if (!line.empty()) engine.Write(line + "\n");
        const long long answered = Ms_until("bestmove", 5000);
        EXPECT_GE(answered, 0) << output;
        EXPECT_LT(answered, limit_ms) << output;
        Bestmove();
    }
    void TearDown() override {
        engine.Write("quit\n");
        EXPECT_EQ(engine.Wait(5000), 1);
    }
};

// However long the opponent thinks, no answer comes before "ponderhit"; from it the clock of the
// "go" line counts, and the answer comes within it.
TEST_P(Pondering, TheAnswerWaitsForPonderhitThenKeepsToTheClock) {
    Start("", "go ponder wtime 2000 btime 2000 winc 0 binc 0");
    EXPECT_FALSE(Answers_within(2500)) << output;
    engine.Write("isready\n");
    EXPECT_GE(Ms_until("readyok", 1000), 0) << output;
    Expect_answer_after("ponderhit", 1500);
}

TEST_P(Pondering, StopAnswersAtOnce) {
    Start("", "go ponder wtime 60000 btime 60000");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Expect_answer_after("stop", 1000);
}

// A pondering search that ends on its own (here at its depth) still waits for the GUI.
TEST_P(Pondering, ASearchDoneBeforePonderhitWaitsForIt) {
    Start("", "go ponder depth 3");
    EXPECT_FALSE(Answers_within(1000)) << output;
    Expect_answer_after("ponderhit", 1000);
}

// With "Ponder" on, the answer names the reply it expects, the second move of its line.
TEST_P(Pondering, PonderOnNamesTheExpectedReply) {
    Start("setoption name Ponder value true\n", "go depth 5");
    ASSERT_TRUE(Read_until("bestmove", 20000)) << output;
    const std::string line = Bestmove();
    EXPECT_NE(line.find(" ponder "), std::string::npos) << output;
}

// The time kept back comes off a move time: 400 of 600 ms leaves about 200 for the search.
TEST_P(Pondering, MoveOverheadComesOffTheMoveTime) {
    Start("setoption name Move Overhead value 400\n", "go movetime 600");
    Expect_answer_after("", 450);
}

INSTANTIATE_TEST_SUITE_P(BothSearches, Pondering, ::testing::ValuesIn(Searches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
