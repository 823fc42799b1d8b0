// The deep search through the built engine, as a GUI drives it: the option, the lines it
// writes, its limits, and "stop", "isready" and "quit" while it thinks.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "play/strength.h"
#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/positions.h"
#include "support/running_engine.h"

namespace {

const std::string Deep = "uci\nsetoption name Search value Deep\n";
constexpr const char* Middlegame_fen =
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
// Nine queens a side: every node has a crowd of moves and captures.
constexpr const char* Crowded_fen = "rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 1";

// What a deep search may write: its info lines, "bestmove" with an optional ponder move, and
// the answers to "uci" and "isready".
std::string Faults(const std::string& output) {
    static const std::regex info(
        "info depth [0-9]+ seldepth [0-9]+ multipv [0-9]+ score (cp -?[0-9]+|mate -?[0-9]+) "
        "nodes [0-9]+ nps [0-9]+ hashfull [0-9]+ time [0-9]+ pv( [a-h][1-8][a-h][1-8][nbrq]?)*");
    static const std::regex currmove(
        "info depth [0-9]+ currmove [a-h][1-8][a-h][1-8][nbrq]? "
        "currmovenumber [0-9]+");
    static const std::regex bestmove(
        "bestmove ([a-h][1-8][a-h][1-8][nbrq]?( ponder [a-h][1-8][a-h][1-8][nbrq]?)?|\\(none\\))");
    std::string faults;
    bool after_readyok = false;
    for (const std::string& line : Split_lines(output)) {
        const bool fixed = line.rfind("id ", 0) == 0 || line.rfind("option ", 0) == 0 ||
                           line == "uciok " || line == "readyok " ||
                           (line.empty() && after_readyok);
        after_readyok = line == "readyok ";
        if (fixed || std::regex_match(line, info) || std::regex_match(line, currmove) ||
            std::regex_match(line, bestmove))
            continue;
        faults += "[" + line + "]\n";
    }
    return faults;
}

std::vector<std::string> Info_lines(const std::string& output) {
    std::vector<std::string> found;
    for (const std::string& line : Split_lines(output))
        if (line.rfind("info depth ", 0) == 0 && line.find(" pv") != std::string::npos)
            found.push_back(line);
    return found;
}

std::string Pv_of(const std::string& line) {
    return line.substr(line.find(" pv") + 3);
}

std::string Deep_session(const std::string& input) {
    const Engine_run run = Run_engine(Deep + input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Faults(run.output), "");
    return run.output;
}

TEST(DeepProtocol, TheOptionIsReadWithoutRegardToCaseAndClassicGoesBack) {
    const std::string position = "position fen " + std::string(Middlegame_fen) + "\n";
    const std::string deep = Deep_session(position + "go depth 4\n");
    EXPECT_EQ(Info_lines(deep).size(), 4u) << deep;
    // Another case of the name and value, and a value not offered, which changes nothing.
    const Engine_run lower =
        Run_engine("uci\nsetoption name search value deep\nsetoption name Search value Fast\n" +
                   position + "go depth 4\n");
    EXPECT_EQ(Info_lines(lower.output).size(), 4u) << lower.output;
    const Engine_run back =
        Run_engine(Deep + "setoption name SEARCH value CLASSIC\n" + position + "go depth 4\n");
    EXPECT_TRUE(Info_lines(back.output).empty()) << back.output;
    EXPECT_EQ(Iteration_lines(back.output).size(), 4u) << back.output;
}

TEST(DeepProtocol, LinesAsStrongEnginesWriteThem) {
    const std::string output =
        Deep_session("position fen " + std::string(Middlegame_fen) + "\ngo depth 9\n");
    const auto lines = Info_lines(output);
    ASSERT_EQ(lines.size(), 9u) << output;
    // No empty lines, and no lines about the move searched in the first second (a slow host,
    // an emulator, may take longer than that).
    EXPECT_EQ(output.find("\n\n"), std::string::npos);
    if (std::stoll(Value_after(lines.back(), "time")) < 1000) {
        EXPECT_EQ(output.find("currmove"), std::string::npos);
    }
    long long nodes = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(Value_after(lines[k], "depth"), std::to_string(k + 1));
        const long long n = std::stoll(Value_after(lines[k], "nodes"));
        EXPECT_GE(n, nodes) << "the nodes of the search so far";
        nodes = n;
    }
    EXPECT_EQ(Value_after(output.substr(output.rfind("bestmove")), "bestmove"),
              Value_after(lines.back(), "pv"));
}

// A rating above the classic search's full strength is the deep search within its nodes,
// whichever search is chosen; one up to it stays the classic search's, even with Deep chosen;
// the top of the range is the deep search as it plays unlimited.
TEST(DeepProtocol, RatingsAboveTheClassicFullStrengthPlayTheDeepSearch) {
    const std::string position = "position fen " + std::string(Middlegame_fen) + "\n";
    // The position is one of the book's: the levels would answer it from there.
    const auto rated = [&](int elo, const std::string& search) {
        return "uci\nsetoption name Search value " + search +
               "\nsetoption name OwnBook value false"
               "\nsetoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " +
               std::to_string(elo) + "\n" + position;
    };
    Bitboard b = Position_from_fen(Middlegame_fen);
    std::set<std::string> legal;
    for (const Move m : Legal_moves(b))
        legal.insert(Move_text(m));
    for (const int elo : {Elo_classic_full + 1, 2000, Elo_max - 1}) {
        const Engine_run run = Run_engine(rated(elo, "Classic") + "go depth 60\n");
        EXPECT_EQ(Faults(run.output), "") << elo;
        const auto lines = Info_lines(run.output);
        ASSERT_FALSE(lines.empty()) << run.output;
        // Looks at the clock and input come every thousand nodes or so.
        EXPECT_LE(std::stoll(Value_after(lines.back(), "nodes")), Deep_nodes_of(elo) + 2048);
        EXPECT_LT(std::stoi(Value_after(lines.back(), "depth")), 60);
        EXPECT_TRUE(legal.count(Value_after(run.output, "bestmove"))) << run.output;
    }
    const Engine_run classic_level = Run_engine(rated(1500, "Deep") + "go depth 60\n");
    EXPECT_TRUE(Info_lines(classic_level.output).empty()) << classic_level.output;
    EXPECT_FALSE(Iteration_lines(classic_level.output).empty()) << classic_level.output;
    const Engine_run top = Run_engine(rated(Elo_max, "Classic") + "go depth 7\n");
    const std::string unlimited = Deep_session(position + "go depth 7\n");
    ASSERT_EQ(Info_lines(top.output).size(), 7u) << top.output;
    EXPECT_EQ(Value_after(Info_lines(top.output).back(), "nodes"),
              Value_after(Info_lines(unlimited).back(), "nodes"));
    EXPECT_EQ(Value_after(top.output, "bestmove"), Value_after(unlimited, "bestmove"));
}

// On a board where every piece can trade evenly with many others, a search to a small depth
// still ends: its capture search does not follow every order of the trades.
TEST(DeepProtocol, ACrowdedBoardSearchedToASmallDepthEnds) {
    const Engine_run run =
        Run_engine(Deep + "position fen " + Crowded_fen + "\ngo depth 4\n", 20000);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Faults(run.output), "");
    Bitboard b = Position_from_fen(Crowded_fen);
    std::set<std::string> legal;
    for (const Move m : Legal_moves(b))
        legal.insert(Move_text(m));
    EXPECT_TRUE(legal.count(Value_after(run.output, "bestmove"))) << run.output;
}

// "go depth 0", or a depth that is no number, is answered after one ply, not searched without end.
TEST(DeepProtocol, ADepthOfZeroIsAnsweredAtOnce) {
    for (const char* go : {"go depth 0\n", "go depth w 4\n"}) {
        const Engine_run run = Run_engine(Deep + "position startpos\n" + go, 20000);
        EXPECT_EQ(run.status, 0) << go;
        const auto lines = Info_lines(run.output);
        ASSERT_EQ(lines.size(), 1u) << run.output;
        EXPECT_EQ(Value_after(lines[0], "depth"), "1");
        EXPECT_FALSE(Value_after(run.output, "bestmove").empty()) << run.output;
    }
}

TEST(DeepProtocol, MultiPvSearchmovesAndMate) {
    const std::string multi = Deep_session("setoption name MultiPV value 3\nposition fen " +
                                           std::string(Middlegame_fen) + "\ngo depth 6\n");
    const auto lines = Info_lines(multi);
    ASSERT_EQ(lines.size(), 18u) << multi;
    std::set<std::string> firsts;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Value_after(lines[15 + k], "multipv"), std::to_string(k + 1));
        firsts.insert(Value_after(lines[15 + k], "pv"));
    }
    EXPECT_EQ(firsts.size(), 3u);

    const std::string only = Deep_session("position startpos\ngo depth 6 searchmoves a2a3 h2h4\n");
    for (const std::string& line : Info_lines(only)) {
        const std::string first = Value_after(line, "pv");
        EXPECT_TRUE(first == "a2a3" || first == "h2h4") << line;
    }
    const std::string mate = Deep_session(
        "position fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1\n"
        "go mate 3\n");
    EXPECT_EQ(Value_after(Info_lines(mate).back(), "mate"), "3") << mate;
    EXPECT_EQ(Value_after(mate.substr(mate.rfind("bestmove")), "bestmove"), "f6a6");
}

class Running_deep_search : public ::testing::Test, protected Running_engine {
protected:
    void Start(const std::string& position, const std::string& go) {
        ASSERT_TRUE(engine.Started());
        engine.Write(Deep + position + "\n" + go + "\n");
    }
    void TearDown() override {
        EXPECT_EQ(Faults(output), "");
        EXPECT_EQ(engine.Line_end_faults(), 0);
    }
};

// The answer to "stop" is the move and line of the last iteration finished before it, never a
// move of the iteration cut short.
TEST_F(Running_deep_search, StopAnswersTheLastFinishedIteration) {
    Start("position fen " + std::string(Middlegame_fen), "go infinite");
    ASSERT_TRUE(Read_until("info depth 8 ", 20000)) << output;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    engine.Write("stop\n");
    ASSERT_TRUE(Read_until("bestmove ", 5000)) << output;
    const auto lines = Info_lines(output);
    ASSERT_FALSE(lines.empty());
    const std::string pv = Pv_of(lines.back());
    std::string expected = "bestmove " + pv.substr(1, pv.find(' ', 1) - 1);
    const std::size_t second = pv.find(' ', 1);
    if (second != std::string::npos)
        expected += " ponder " + pv.substr(second + 1, pv.find(' ', second + 1) - second - 1);
    EXPECT_EQ(Split_lines(output).back(), expected) << output;
    engine.Close_input();
    EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(Running_deep_search, StopIsreadyAndQuitAreAnsweredAtOnceOnACrowdedBoard) {
    Start("position fen " + std::string(Crowded_fen), "go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    engine.Write("isready\n");
    const long long ready = Ms_until("readyok ", 5000);
    EXPECT_GE(ready, 0) << output;
    EXPECT_LT(ready, 1000);
    engine.Write("stop\n");
    const long long stopped = Ms_until("bestmove ", 5000);
    EXPECT_GE(stopped, 0) << output;
    EXPECT_LT(stopped, 1000);

    engine.Write("go infinite\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto sent = std::chrono::steady_clock::now();
    engine.Write("quit\n");
    EXPECT_EQ(engine.Wait(5000), 1);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - sent)
                  .count(),
              1000);
    output += engine.Read_all(1000);
}

// On a short clock with the GUI's pipe open and silent, every move comes well within its time.
TEST_F(Running_deep_search, ClockedSearchesKeepToTheirTime) {
    ASSERT_TRUE(engine.Started());
    engine.Write(Deep);
    ASSERT_TRUE(Read_until("uciok", 20000)) << output;
    struct Case {
        const char* go;
        long long limit_ms;
    };
    const Case cases[] = {
        {"go wtime 1000 btime 1000 winc 10 binc 10", 500},
        // The last move before the time control may take most of the clock, never all of it.
        {"go wtime 6000 btime 6000 movestogo 1", 5900},
        {"go movetime 300", 300 + 250},
    };
    for (const Case& c : cases) {
        engine.Write("position fen " + std::string(Middlegame_fen) + "\n" + c.go + "\n");
        const long long ms = Ms_until("bestmove ", 60000);
        EXPECT_GE(ms, 0) << c.go << "\n" << output;
        EXPECT_LT(ms, c.limit_ms) << c.go;
    }
    engine.Close_input();
    EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(Running_deep_search, EndOfInputEndsAnInfiniteSearch) {
    Start("position startpos", "go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.Close_input();
    EXPECT_TRUE(Read_until("bestmove ", 5000)) << output;
    EXPECT_EQ(engine.Wait(5000), 0);
}

// Lines sent together, as a script pipes them: a search ends before the next command is read,
// and that command is not lost.
TEST(DeepProtocol, CommandsQueuedBehindASearchAreKept) {
    const std::string output = Deep_session("position startpos\ngo depth 6\nposition fen " +
                                            std::string(Middlegame_fen) + "\ngo depth 5\n");
    std::vector<std::string> best;
    for (const std::string& line : Split_lines(output))
        if (line.rfind("bestmove ", 0) == 0) best.push_back(line);
    ASSERT_EQ(best.size(), 2u) << output;
    EXPECT_EQ(Info_lines(output).size(), 11u) << output;
}

}  // namespace
