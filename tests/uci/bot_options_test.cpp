// The options bots and GUIs send, in both searches, as a GUI drives them: thinking on the
// opponent's time ("go ponder", then "ponderhit" or "stop"), the time kept back for the
// answer's way to the GUI ("Move Overhead"), the chances of a score ("UCI_ShowWDL").
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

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

class Bot_options : public ::testing::TestWithParam<Search_case>, protected Running_engine {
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
TEST_P(Bot_options, TheAnswerWaitsForPonderhitThenKeepsToTheClock) {
    Start("", "go ponder wtime 2000 btime 2000 winc 0 binc 0");
    EXPECT_FALSE(Answers_within(2500)) << output;
    engine.Write("isready\n");
    EXPECT_GE(Ms_until("readyok", 1000), 0) << output;
    Expect_answer_after("ponderhit", 1500);
}

TEST_P(Bot_options, StopAnswersAtOnce) {
    Start("", "go ponder wtime 60000 btime 60000");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Expect_answer_after("stop", 1000);
}

// A pondering search that ends on its own (here at its depth) still waits for the GUI.
TEST_P(Bot_options, ASearchDoneBeforePonderhitWaitsForIt) {
    Start("", "go ponder depth 3");
    EXPECT_FALSE(Answers_within(1000)) << output;
    Expect_answer_after("ponderhit", 1000);
}

// Pondering on a move that mates: no move to search, and still no answer until "stop".
TEST_P(Bot_options, PonderingOnAMateWaitsForStop) {
    ASSERT_TRUE(engine.Started());
    engine.Write(std::string("uci\n") + GetParam().setup +
                 "position startpos moves f2f3 e7e5 g2g4 d8h4\n"
                 "go ponder wtime 1000 btime 1000\n");
    ASSERT_TRUE(Read_until("uciok", 20000)) << output;
    EXPECT_FALSE(Answers_within(1000)) << output;
    engine.Write("stop\n");
    EXPECT_TRUE(Answers_within(1000)) << output;
    EXPECT_EQ(Split_lines(output).back(), "bestmove (none)") << output;
}

// With "Ponder" on, the answer names the reply it expects, the second move of its line.
TEST_P(Bot_options, PonderOnNamesTheExpectedReply) {
    Start("setoption name Ponder value true\n", "go depth 5");
    ASSERT_TRUE(Read_until("bestmove", 20000)) << output;
    const std::string line = Bestmove();
    EXPECT_NE(line.find(" ponder "), std::string::npos) << output;
}

// The time kept back comes off a move time: 400 of 600 ms leaves about 200 for the search.
TEST_P(Bot_options, MoveOverheadComesOffTheMoveTime) {
    Start("setoption name Move Overhead value 400\n", "go movetime 600");
    Expect_answer_after("", 450);
}

// Every line with a score carries its chances, per mille, summing to the whole, and a better
// score never has worse chances; without the option no line carries them.
TEST_P(Bot_options, ShowWdlGivesEveryScoreItsChances) {
    Start("setoption name UCI_ShowWDL value true\n",
          "position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\ngo depth 6");
    ASSERT_TRUE(Read_until("bestmove", 20000)) << output;
    static const std::regex chances(" score (cp|mate) (-?[0-9]+) wdl ([0-9]+) ([0-9]+) ([0-9]+) ");
    int scored = 0;
    for (const std::string& line : Split_lines(output)) {
        if (line.find(" score ") == std::string::npos) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, chances)) << line;
        const int win = std::stoi(m[3]), draw = std::stoi(m[4]), loss = std::stoi(m[5]);
        EXPECT_EQ(win + draw + loss, 1000) << line;
        if (m[1] == "mate") {
            EXPECT_EQ(win, 1000) << line;  // white mates on the back rank
        } else if (std::stoi(m[2]) > 0) {
            EXPECT_GT(win, loss) << line;
        }
        ++scored;
    }
    EXPECT_GT(scored, 0) << output;

    engine.Write("setoption name UCI_ShowWDL value false\ngo depth 3\n");
    const std::size_t before = output.size();
    ASSERT_TRUE(Read_until("bestmove", 20000)) << output;
    EXPECT_EQ(output.find(" wdl ", before), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(BothSearches, Bot_options, ::testing::ValuesIn(Searches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A deep search's lines without what varies from run to run: speed, time and how full the
// table is.
std::vector<std::string> Without_timing(const std::string& output) {
    static const std::regex varying(" (nps|time|hashfull) [0-9]+");
    std::vector<std::string> lines;
    for (const std::string& line : Split_lines(output))
        if (line.rfind("info depth", 0) == 0 || line.rfind("bestmove", 0) == 0)
            lines.push_back(std::regex_replace(line, varying, ""));
    return lines;
}

// The deep search on several threads: a legal answer within a move time, "stop" answered at
// once, and a node count held by all threads together; one thread is the one-thread search.
TEST(Threads, TheDeepSearchOnSeveralThreadsKeepsToItsLimits) {
    const std::string deep = "uci\nsetoption name Search value Deep\n";
    const std::string position = "position startpos moves e2e4 c7c5 g1f3\n";
    const std::string alone = Run_engine(deep + position + "go depth 8\n").output;
    const std::string one =
        Run_engine(deep + "setoption name Threads value 1\n" + position + "go depth 8\n").output;
    EXPECT_FALSE(Without_timing(alone).empty());
    EXPECT_EQ(Without_timing(one), Without_timing(alone));

    Running_engine running;
    ASSERT_TRUE(running.engine.Started());
    running.engine.Write(deep + "setoption name Threads value 4\n" + position +
                         "go nodes 300000\n");
    ASSERT_TRUE(running.Read_until("bestmove", 20000)) << running.output;
    long long nodes = 0;
    for (const std::string& line : Split_lines(running.output))
        if (line.rfind("info depth", 0) == 0 && line.find(" nodes ") != std::string::npos)
            nodes = std::stoll(Value_after(line, "nodes"));
    EXPECT_GT(nodes, 0) << running.output;
    EXPECT_LE(nodes, 300000) << running.output;
    // Smaller limits, each ending somewhere else in an iteration: the count the threads have
    // not yet told each other may not carry the last line past the limit either.
    for (long long limit = 20000; limit <= 200000; limit += 15000) {
        const std::size_t from = running.output.size();
        running.engine.Write("ucinewgame\n" + position + "go nodes " + std::to_string(limit) +
                             "\n");
        ASSERT_TRUE(running.Read_until("bestmove", 20000)) << running.output;
        long long last = 0;
        for (const std::string& line : Split_lines(running.output.substr(from)))
            if (line.rfind("info depth", 0) == 0 && line.find(" nodes ") != std::string::npos)
                last = std::stoll(Value_after(line, "nodes"));
        EXPECT_LE(last, limit) << running.output.substr(from);
    }

    running.engine.Write("go movetime 500\n");
    const long long timed = running.Ms_until("bestmove", 5000);
    EXPECT_GE(timed, 0) << running.output;
    EXPECT_LT(timed, 1000) << running.output;

    running.engine.Write("go infinite\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    running.engine.Write("stop\n");
    const long long stopped = running.Ms_until("bestmove", 5000);
    EXPECT_GE(stopped, 0) << running.output;
    EXPECT_LT(stopped, 1000) << running.output;
    static const std::regex bestmove(
        "bestmove [a-h][1-8][a-h][1-8][nbrq]? ponder [a-h][1-8][a-h][1-8][nbrq]?");
    EXPECT_TRUE(std::regex_match(Split_lines(running.output).back(), bestmove)) << running.output;
    running.engine.Write("quit\n");
    EXPECT_EQ(running.engine.Wait(5000), 1);
}

}  // namespace
