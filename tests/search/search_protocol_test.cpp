// Whole searches through the built engine, as a GUI sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/positions.h"
#include "support/running_engine.h"
#include "support/uci_answer.h"
#include "support/uci_grammar.h"

namespace {

const std::string Uci_answer = Uci_answer_text();

// Runs "uci", the position and the go line; checks that no diagnostic line appeared.
std::string Search_output(const std::string& position, const std::string& go) {
    const Engine_run run = Run_engine("uci\n" + position + "\n" + go + "\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.line_end_faults, 0);
    EXPECT_EQ(run.output.rfind(Uci_answer, 0), 0u) << run.output;
    EXPECT_TRUE(Diagnostic_lines(run.output).empty()) << run.output;
    EXPECT_EQ(Describe(Grammar_faults(run.output)), "");
    return run.output;
}

const std::regex Iteration_pattern(
    "info  nps [0-9]+ depth [0-9]+ score (cp -?[0-9]+|mate -?[0-9]+) nodes [0-9]+ pv "
    "([a-h][1-8][a-h][1-8][nbrq]? )*");

TEST(SearchProtocol, DepthThreeWritesThreeIterationsThenItsBestMove) {
    const std::string output = Search_output("position startpos", "go depth 3");
    const auto lines = Iteration_lines(output);
    ASSERT_EQ(lines.size(), 3u) << output;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], Iteration_pattern)) << lines[i];
        EXPECT_EQ(Value_after(lines[i], "depth"), std::to_string(i + 1));
    }
    EXPECT_EQ(Value_after(lines[2], "pv"), Bestmove_of(output));
    EXPECT_EQ(output.substr(output.size() - Bestmove_of(output).size() - 10),
              "bestmove " + Bestmove_of(output) + "\n");
}

TEST(SearchProtocol, IterationLimits) {
    struct Case {
        const char* go;
        std::size_t iterations;
    };
    const Case cases[] = {
        {"go", 1},          {"go depth 2", 2},
        {"go depth -1", 1}, {"go depth 0", 0},
        {"go depth -7", 0}, {"go ponder depth 2", 2},
        {"go depth", 1},    {"go movestogo 5 winc 100 binc 100", 1},
    };
    for (const Case& c : cases) {
        const std::string output = Search_output("position startpos", c.go);
        EXPECT_EQ(Iteration_lines(output).size(), c.iterations) << c.go << "\n" << output;
        EXPECT_FALSE(Bestmove_of(output).empty()) << c.go;
    }
}

TEST(SearchProtocol, NoIterationAnswersTheFirstLegalMoveAlone) {
    const Engine_run run = Run_engine("uci\nposition startpos\ngo depth 0\n");
    EXPECT_EQ(Describe(Grammar_faults(run.output)), "");
    EXPECT_EQ(run.output, std::string(Uci_answer) + "bestmove b1a3\n");
}

TEST(SearchProtocol, ScoresAreWrittenForTheSideToMove) {
    // Black to move with an extra queen scores positive; white in the same spot negative.
    const std::string black =
        Search_output("position fen 4k3/8/8/3q4/8/8/8/4K3 b - - 0 1", "go depth 2");
    const std::string white =
        Search_output("position fen 4k3/8/8/3q4/8/8/8/4K3 w - - 0 1", "go depth 2");
    EXPECT_GT(std::stoi(Value_after(Iteration_lines(black).back(), "cp")), 500) << black;
    EXPECT_LT(std::stoi(Value_after(Iteration_lines(white).back(), "cp")), -500) << white;
}

TEST(SearchProtocol, MateScoresCountMoves) {
    struct Case {
        const char* fen;
        const char* go;
        const char* mate;
        const char* bestmove;  // "" when any move will do
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "go depth 2", "1", "a1a8"},
        {"r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "go depth 2", "1", "a8a1"},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", "go depth 6", "2", ""},
        {"7r/8/8/8/8/2k5/8/K7 b - - 0 1", "go depth 6", "2", ""},
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", "go depth 3", "-1", "a8b8"},
        {"K7/8/1k6/8/8/8/8/7r w - - 0 1", "go depth 3", "-1", "a8b8"},
    };
    for (const Case& c : cases) {
        const std::string output = Search_output(std::string("position fen ") + c.fen, c.go);
        ASSERT_FALSE(Iteration_lines(output).empty()) << c.fen;
        EXPECT_EQ(Value_after(Iteration_lines(output).back(), "mate"), c.mate) << c.fen << "\n"
                                                                               << output;
        if (*c.bestmove) {
            EXPECT_EQ(Bestmove_of(output), c.bestmove) << c.fen;
        }
    }
}

TEST(SearchProtocol, NoLegalMoveAnswersNone) {
    struct Case {
        const char* fen;
        const char* score;
    };
    const Case cases[] = {
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "score mate 0"},  // checkmated
        {"k7/8/1Q6/8/8/8/8/K7 b - - 0 1", "score cp 0"},     // stalemate
        {"8/8/8/8/8/1k6/1q6/K7 w - - 0 1", "score mate 0"},
    };
    for (const Case& c : cases) {
        const std::string output =
            Search_output(std::string("position fen ") + c.fen, "go depth 2");
        EXPECT_EQ(Bestmove_of(output), "(none)") << output;
        ASSERT_EQ(Iteration_lines(output).size(), 2u) << output;
        EXPECT_NE(Iteration_lines(output)[0].find(c.score), std::string::npos) << output;
    }
}

TEST(SearchProtocol, PromotionInLineAndBestMove) {
    const std::string output =
        Search_output("position fen 8/P7/8/8/8/8/7k/K7 w - - 0 1", "go depth 3");
    EXPECT_EQ(Bestmove_of(output), "a7a8q");
    EXPECT_NE(Iteration_lines(output).back().find(" pv a7a8q "), std::string::npos) << output;
    EXPECT_NE(output.find(" pv a7a8q "), std::string::npos);
}

// An engine in a long search, as a GUI drives it.
class Running_search : public ::testing::Test, protected Running_engine {
protected:
    void Start(const std::string& go,
               const std::string& position = "position startpos moves e2e4 e7e5") {
        ASSERT_TRUE(engine.Started());
        engine.Write("uci\n" + position + "\n" + go + "\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        EXPECT_EQ(Describe(Grammar_faults(output)), "");
        EXPECT_EQ(engine.Line_end_faults(), 0);
    }
    void Expect_legal_bestmove(const std::string& fen) {
        Bitboard b = Position_from_fen(fen);
        bool legal = false;
        for (Move m : Legal_moves(b))
            legal = legal || Move_text(m) == Bestmove_of(output);
        EXPECT_TRUE(legal) << Bestmove_of(output);
        EXPECT_TRUE(Diagnostic_lines(output).empty()) << output;
    }
};

// Nine queens a side: the quiescence search below the first root move at depth 1 alone runs
// for minutes, so only the quiescence search itself can see "stop", "quit", "isready" or
// the clock in time.
constexpr const char* Crowded_fen = "rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 1";
const std::string Crowded_position = std::string("position fen ") + Crowded_fen;

TEST_F(Running_search, StopEndsAnInfiniteSearchWithALegalMove) {
    Start("go infinite");
    engine.Write("stop\n");
    ASSERT_TRUE(Read_until("bestmove ", 5000)) << output;
    Expect_legal_bestmove("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
    engine.Close_input();
    EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(Running_search, QuitEndsTheProcessWithoutBestMove) {
    Start("go infinite");
    engine.Write("quit\n");
    EXPECT_EQ(engine.Wait(5000), 1);
    output += engine.Read_all(1000);
    EXPECT_EQ(output.find("bestmove"), std::string::npos);
}

TEST_F(Running_search, IsreadyIsAnsweredDuringASearch) {
    Start("go infinite");
    engine.Write("isready\n");
    ASSERT_TRUE(Read_until("readyok ", 5000)) << output;
    EXPECT_EQ(Bestmove_of(output), "");
    std::string line;
    ASSERT_TRUE(engine.Read_line(line, 5000));
    EXPECT_EQ(line, "");
    engine.Write("stop\n");
    EXPECT_TRUE(Read_until("bestmove ", 5000)) << output;
}

// A clocked search ends by its own time rules while the GUI's pipe stays open and silent: the
// look at the input must never wait for the next line. The iteration budget (0.1 s) ends it,
// well before the guard at half the clock (5 s); under an emulator the iteration that
// overruns the budget may itself take most of a second, hence the limit of 4 s.
TEST_F(Running_search, ClockedSearchAnswersWhileInputStaysSilent) {
    ASSERT_TRUE(engine.Started());
    engine.Write("uci\n");
    ASSERT_TRUE(Read_until("uciok", 20000)) << output;
    for (const char* position : {"position startpos", "position startpos moves e2e4"}) {
        const std::size_t from = output.size();
        const auto start = std::chrono::steady_clock::now();
        engine.Write(std::string(position) + "\ngo wtime 10000 btime 10000 winc 100 binc 100\n");
        ASSERT_TRUE(Read_until("bestmove ", 5000)) << position << "\n" << output;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 4000)
            << position;
        EXPECT_GE(Iteration_lines(output.substr(from)).size(), 2u) << output;
    }
    engine.Close_input();
    EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(Running_search, EndOfInputEndsAnInfiniteSearch) {
    Start("go infinite");
    engine.Close_input();
    EXPECT_TRUE(Read_until("bestmove ", 5000)) << output;
    EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(Running_search, StopIsSeenInsideALongQuiescenceSearch) {
    Start("go infinite", Crowded_position);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    engine.Write("stop\n");
    const long long ms = Ms_until("bestmove ", 10000);
    ASSERT_GE(ms, 0) << output;
    EXPECT_LT(ms, 1000);
    Expect_legal_bestmove(Crowded_fen);
    engine.Close_input();
    EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(Running_search, IsreadyIsAnsweredInsideALongQuiescenceSearch) {
    Start("go infinite", Crowded_position);
    engine.Write("isready\n");
    const long long ms = Ms_until("readyok ", 10000);
    ASSERT_GE(ms, 0) << output;
    EXPECT_LT(ms, 1000);
    // The search goes on: nothing more for a while, then "stop" ends it.
    std::string line;
    ASSERT_TRUE(engine.Read_line(line, 5000));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(engine.Read_line(line, 1500)) << line;
    engine.Write("stop\n");
    EXPECT_TRUE(Read_until("bestmove ", 5000)) << output;
}

TEST_F(Running_search, QuitIsSeenInsideALongQuiescenceSearch) {
    Start("go infinite", Crowded_position);
    const auto sent = std::chrono::steady_clock::now();
    engine.Write("quit\n");
    EXPECT_EQ(engine.Wait(10000), 1);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - sent)
                  .count(),
              1000);
    output += engine.Read_all(1000);
    EXPECT_EQ(output.find("bestmove"), std::string::npos);
}

// The clock guard: a search on its clock stops, as after "stop", once half of the clock has
// passed, even in the middle of an iteration that would run for minutes.
TEST_F(Running_search, ClockGuardEndsAnIterationThatWouldLoseOnTime) {
    // Timed from the "go" line, once the engine has started and answered "uci".
    ASSERT_TRUE(engine.Started());
    engine.Write("uci\n");
    ASSERT_TRUE(Read_until("uciok ", 30000)) << output;
    const auto sent = std::chrono::steady_clock::now();
    engine.Write(Crowded_position + "\ngo wtime 2000 btime 2000\n");
    ASSERT_TRUE(Read_until("bestmove ", 10000)) << output;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - sent)
                             .count();
    EXPECT_GE(ms, 1000);  // not before half of the clock
    EXPECT_LT(ms, 2000);
    Expect_legal_bestmove(Crowded_fen);
}

// A move time is a limit: the search ends by it even in the middle of an iteration that would
// run for seconds, and answers at once with the best move it has.
TEST_F(Running_search, MoveTimeIsNeverExceeded) {
    struct Case {
        std::string fen;
        std::string moves;  // played from the FEN; the position they reach is `after`
        std::string after;
        int move_time_ms;
    };
    const Case cases[] = {
        // One iteration of depth 1 takes about half a second natively.
        {"rnbqkbnr/pqqqqqqp/8/8/8/8/PQQQQQQP/RNBQKBNR w - - 0 1", "", "", 200},
        {Crowded_fen, "", "", 300},
        {"r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9", "", "", 300},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", "", "", 1000},
        // Repetitions and static cut-offs: the tree seldom reaches the capture search, and a
        // deep iteration runs for seconds.
        {"8/1p6/1K6/8/8/k4b2/8/8 w - - 0 62", "b6a5 f3e2 a5b6 e2f3",
         "8/1p6/1K6/8/8/k4b2/8/8 w - - 4 64", 200},
    };
    ASSERT_TRUE(engine.Started());
    engine.Write("uci\n");
    ASSERT_TRUE(Read_until("uciok ", 30000)) << output;
    for (const Case& c : cases) {
        output.clear();
        const auto sent = std::chrono::steady_clock::now();
        engine.Write("position fen " + c.fen + (c.moves.empty() ? "" : " moves " + c.moves) +
                     "\ngo movetime " + std::to_string(c.move_time_ms) + "\n");
        ASSERT_TRUE(Read_until("bestmove ", 10000)) << output;
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - sent)
                                 .count();
        // Within the move time; an emulated build's pipes and scheduling may add a little.
        EXPECT_LE(ms, c.move_time_ms + 50) << c.fen;
        Expect_legal_bestmove(c.moves.empty() ? c.fen : c.after);
    }
}

TEST_F(Running_search, MoveTimeWithDepthStopsAtTheDepth) {
    ASSERT_TRUE(engine.Started());
    engine.Write("uci\n");
    ASSERT_TRUE(Read_until("uciok ", 30000)) << output;
    const auto sent = std::chrono::steady_clock::now();
    engine.Write("position startpos moves e2e4 e7e5\ngo movetime 20000 depth 3\n");
    ASSERT_TRUE(Read_until("bestmove ", 20000)) << output;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - sent)
                  .count(),
              10000);
    EXPECT_EQ(Iteration_lines(output).size(), 3u) << output;
}

TEST_F(Running_search, MoveTimeSearchAnswersStopIsreadyAndQuit) {
    Start("go movetime 60000", Crowded_position);
    engine.Write("isready\n");
    long long ms = Ms_until("readyok ", 10000);
    ASSERT_GE(ms, 0) << output;
    EXPECT_LT(ms, 1000);
    engine.Write("stop\n");
    ms = Ms_until("bestmove ", 10000);
    ASSERT_GE(ms, 0) << output;
    EXPECT_LT(ms, 1000);
    Expect_legal_bestmove(Crowded_fen);
    engine.Write("go movetime 60000\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.Write("quit\n");
    EXPECT_EQ(engine.Wait(5000), 1);
}

// A limited strength searches a few nodes, yet a GUI may still ask for an infinite search or
// give a clock: "stop", "isready", "quit" and the clock guard are obeyed as at full strength,
// even inside a quiescence search that runs for minutes.
constexpr const char* Limited =
    "setoption name UCI_LimitStrength value true\n"
    "setoption name UCI_Elo value 600\n";

TEST_F(Running_search, LimitedStrengthObeysStopAndIsready) {
    Start(std::string(Limited) + "go infinite", Crowded_position);
    engine.Write("isready\n");
    long long ms = Ms_until("readyok ", 10000);
    ASSERT_GE(ms, 0) << output;
    EXPECT_LT(ms, 1000);
    engine.Write("stop\n");
    ms = Ms_until("bestmove ", 10000);
    ASSERT_GE(ms, 0) << output;
    EXPECT_LT(ms, 1000);
    Expect_legal_bestmove(Crowded_fen);
    engine.Close_input();
    EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(Running_search, LimitedStrengthObeysTheClock) {
    ASSERT_TRUE(engine.Started());
    engine.Write(std::string("uci\n") + Limited);
    ASSERT_TRUE(Read_until("uciok ", 30000)) << output;
    const auto sent = std::chrono::steady_clock::now();
    engine.Write(Crowded_position + "\ngo wtime 2000 btime 2000\n");
    ASSERT_TRUE(Read_until("bestmove ", 10000)) << output;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - sent)
                  .count(),
              2000);
    Expect_legal_bestmove(Crowded_fen);
}

TEST_F(Running_search, LimitedStrengthObeysQuit) {
    Start(std::string(Limited) + "go infinite", Crowded_position);
    const auto sent = std::chrono::steady_clock::now();
    engine.Write("quit\n");
    EXPECT_EQ(engine.Wait(10000), 1);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - sent)
                  .count(),
              1000);
    output += engine.Read_all(1000);
    EXPECT_EQ(output.find("bestmove"), std::string::npos);
}

// A search on its clock that never reaches half of it is the same search as without a clock.
// The clock is set from how long "go depth 1" takes on this machine (natively about half a
// second, ten times that under an emulator): ten times as long, so that the first iteration
// overruns its budget (a hundredth of the clock) yet stays far below half of the clock, and
// the clocked search is exactly "go depth 1", polls and all.
TEST(SearchProtocol, ClockGuardChangesNothingBeforeHalfTheClock) {
    const std::string position =
        "position fen rnbqkbnr/pqqqqqqp/8/8/8/8/PQQQQQQP/RNBQKBNR w - - 0 1";
    const auto Masked = [](std::string output) {
        static const std::regex speed("nps [0-9]+");
        return std::regex_replace(output, speed, "nps *");
    };
    const auto start = std::chrono::steady_clock::now();
    const std::string unclocked = Masked(Search_output(position, "go depth 1"));
    const long long clock_ms = 10 * std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count();
    const std::string clock = std::to_string(clock_ms);
    const std::string clocked =
        Masked(Search_output(position, "go wtime " + clock + " btime " + clock));
    EXPECT_EQ(Iteration_lines(clocked).size(), 1u) << clocked;
    EXPECT_EQ(clocked, unclocked);
}

TEST(SearchProtocol, EndOfInputLetsALimitedSearchFinish) {
    const std::string output = Search_output("position startpos", "go depth 5");
    EXPECT_EQ(Iteration_lines(output).size(), 5u);
    EXPECT_FALSE(Bestmove_of(output).empty());
}

TEST(SearchProtocol, ShortClockAnswersWellWithinASecond) {
    const auto start = std::chrono::steady_clock::now();
    const std::string output =
        Search_output("position startpos moves d2d4 d7d5", "go wtime 1000 btime 1000");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(Bestmove_of(output).empty());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1000);
}

}  // namespace
