/*
 * Runs the tool's perft and divide commands as child processes and checks their counts, move
 * lists, usage errors and handling of odd FEN texts. Run_tool performs one run and returns either
 * the normal output or the standard error with the exit status; Last_line picks out the total that
 * both commands print last. Exact texts are compared where the order of moves matters. For
 * malformed positions, where no right count is given, the tests ask only for a plain number and
 * for perft and divide to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

constexpr int Timeout_ms = 60000;

struct Tool_run {
    std::string output;
    int status;
};

// Runs tovek-tool with the arguments; with `errors` the output is its standard error alone.
Tool_run Run_tool(const std::vector<std::string>& arguments, bool errors = false) {
    std::vector<std::string> argv;
    // The shell takes the first word after the script as $0 and the rest as "$@", so the command
    // needs no quoting of its own. The order of redirections matters: 2>&1 first sends errors to
    // the captured output, then normal output is dropped; the other way round both would be lost.
    if (errors) argv = {"/bin/sh", "-c", "\"$0\" \"$@\" 2>&1 >/dev/null"};
    const std::vector<std::string> command = Tool_command(arguments);
    argv.insert(argv.end(), command.begin(), command.end());
    Child_process tool(argv);
    tool.Close_input();
    Tool_run run;
    run.output = tool.Read_all(Timeout_ms);
    run.status = tool.Wait(Timeout_ms);
    return run;
}

// Removes one closing newline first, or the result for complete output would be empty: "a\nb\n"
// gives "b". Text without a newline comes back whole.
std::string Last_line(const std::string& output) {
    std::string text = output;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t feed = text.rfind('\n');
    return feed == std::string::npos ? text : text.substr(feed + 1);
}

// A well-known perft position in which both sides still have both castling rights.
const char* const Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

TEST(PerftTool, PrintsTheCountOnItsLastLine) {
    struct Case {
        std::vector<std::string> arguments;
        const char* count;
    };
    // Depth 0 counts the position itself, hence 1. The last two cases differ only in the chess960
    // argument: 22 moves without it, 24 with it, the two more being castling to either side.
    const Case cases[] = {
        {{"perft", "startpos", "3"}, "8902"},
        {{"perft", "startpos", "0"}, "1"},
        {{"perft", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "2"}, "400"},
        {{"perft", Kiwipete, "2"}, "2039"},
        {{"perft", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "3"}, "2812"},
        {{"perft", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "1"}, "20"},
        {{"perft", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "1"}, "5"},
        // Chess960, the counts of Debian's stockfish with UCI_Chess960; without the word the
        // file letters give no castling.
        {{"perft", "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", "3",
          "chess960"},
         "12189"},
        {{"perft", "rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1", "2", "chess960"}, "479"},
        {{"perft", "rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1", "1"}, "22"},
        {{"perft", "rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1", "1", "chess960"}, "24"},
    };
    for (const Case& c : cases) {
        const Tool_run run = Run_tool(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[1];
        EXPECT_EQ(Last_line(run.output), c.count) << c.arguments[1];
        // Last_line accepts output with or without a closing newline, so the newline is checked
        // separately.
        EXPECT_EQ(run.output.back(), '\n');
    }
}

TEST(PerftTool, DivideListsEachLegalRootMoveInGenerationOrder) {
    std::string expected;
    // Knight moves come before pawn moves, and each pawn's single step before its double step. The
    // 4 + 16 = 20 moves have 20 replies each, which makes the 400 of the total.
    for (const char* move : {"b1a3", "b1c3", "g1f3", "g1h3"})
        expected += std::string(move) + ": 20\n";
    for (char file = 'a'; file <= 'h'; ++file) {
        expected += std::string{file, '2', file, '3'} + ": 20\n";
        expected += std::string{file, '2', file, '4'} + ": 20\n";
    }
    expected += "\nNodes searched: 400\n";
    const Tool_run run = Run_tool({"divide", "startpos", "2"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);
}

TEST(PerftTool, DivideWritesPromotionsAndSkipsIllegalMoves) {
    // One pawn step counts as four moves, queen first; with the king's five that makes 9.
    const Tool_run promotions = Run_tool({"divide", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "1"});
    EXPECT_EQ(promotions.status, 0);
    EXPECT_EQ(promotions.output,
              "b7b8q: 1\nb7b8r: 1\nb7b8b: 1\nb7b8n: 1\n"
              "e1d1: 1\ne1f1: 1\ne1d2: 1\ne1e2: 1\ne1f2: 1\n\nNodes searched: 9\n");
    // The king may take the rook or step aside, not stay on its ray.
    const Tool_run check = Run_tool({"divide", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "1"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.output, "e1e2: 1\ne1d1: 1\ne1f1: 1\n\nNodes searched: 3\n");
    const Tool_run black = Run_tool({"divide", "4k3/8/8/8/8/8/6p1/4K3 b - - 0 1", "1"});
    EXPECT_EQ(black.status, 0);
    EXPECT_EQ(black.output,
              "g2g1q: 1\ng2g1r: 1\ng2g1b: 1\ng2g1n: 1\n"
              "e8d7: 1\ne8e7: 1\ne8f7: 1\ne8d8: 1\ne8f8: 1\n\nNodes searched: 9\n");
}

// Chess960 castling comes last among the king's moves, written as the king taking its rook.
TEST(PerftTool, DivideWritesChess960CastlingAsTheKingTakingItsRook) {
    const Tool_run run = Run_tool({"divide", "1k6/8/8/8/8/8/8/R4KR1 w AG - 0 1", "1", "chess960"});
    EXPECT_EQ(run.status, 0);
    const std::string tail = "f1a1: 1\nf1g1: 1\n";
    // Looks for the two lines together and in this order. The rook stands on g1, so f1g1 can only
    // be castling.
    EXPECT_NE(run.output.find(tail), std::string::npos) << run.output;
}

TEST(PerftTool, BadArgumentsGiveUsageAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"perft"},
        {"perft", "startpos"},
        {"perft", "startpos", "x"},
        {"perft", "startpos", "-1"},
        {"perft", "startpos", "3x"},
        {"perft", "startpos", ""},
        {"perft", "startpos", "3", "extra"},
        {"perft", "startpos", "3", "chess960", "extra"},
        {"divide", "startpos"},
        {"divide", "startpos", "0"},
        {"divide", "startpos", "two"},
        {"nonsense", "startpos", "1"},
        {"PERFT", "startpos", "1"},
    };
    for (const auto& arguments : cases) {
        // The first case has no arguments, so arguments[0] may not be read for it.
        const std::string shown = arguments.empty() ? "(none)" : arguments[0];
        const Tool_run out = Run_tool(arguments);
        EXPECT_EQ(out.status, 2) << shown;
        EXPECT_EQ(out.output, "") << shown;
        // A second run of the same case: the first shows that the usage text stays out of standard
        // output, this one that it goes to standard error.
        const Tool_run err = Run_tool(arguments, true);
        EXPECT_EQ(err.status, 2) << shown;
        EXPECT_NE(err.output.find("usage: tovek-tool"), std::string::npos) << shown;
        EXPECT_NE(err.output.find("perft"), std::string::npos) << shown;
        EXPECT_NE(err.output.find("divide"), std::string::npos) << shown;
    }
}

TEST(PerftTool, MalformedFenDoesNotCrashIt) {
    const char* fens[] = {
        "",
        "garbage",
        "9/9/9/9/9/9/9/9/9/9 w KQkq e3",
        "KKKKKKKKKKKK/QQQQQQQQQQQQQ/pppppppppppp/PPPPPPPPP/////////////k w",
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq z9 0 1",
        "4k3/8/8/8/8/8/8/4R2K w - - 0 1",  // black's king can be taken at once
        "4k3/8/8/8/8/8/8/R6R w KQkq e6 0 1",
        "P6p/8/8/8/8/8/8/p6P w - - 0 1",  // pawns on their last ranks
        "QQ4QQ/Q6Q/2Q2Q2/3q4/8/2Q2Q2/Q6Q/QQ4QQ w - - 0 1",
        "4k3/4p3/8/8/8/8/8/4K3 b KQkq e3 0 1",
    };
    for (const char* fen : fens) {
        const Tool_run run = Run_tool({"perft", fen, "3"});
        // An odd FEN is no usage error: the tool still answers with a count and status 0, unlike
        // for a bad depth.
        EXPECT_EQ(run.status, 0) << fen;
        const std::string last = Last_line(run.output);
        // Needed beside the digit check below, which an empty line would pass as well.
        EXPECT_FALSE(last.empty()) << fen;
        EXPECT_EQ(last.find_first_not_of("0123456789"), std::string::npos) << fen << ": " << last;
        const Tool_run divide = Run_tool({"divide", fen, "2"});
        EXPECT_EQ(divide.status, 0) << fen;
        // No expected count is known here, so the two commands are held against each other at the
        // same depth.
        const std::string two = Last_line(Run_tool({"perft", fen, "2"}).output);
        EXPECT_EQ(Last_line(divide.output), "Nodes searched: " + two) << fen;
    }
    // Rights and an en-passant square that the pieces do not allow are not offered.
    EXPECT_EQ(Last_line(Run_tool({"perft", "8/8/8/8/8/8/8/4K3 w KQkq e6 0 1", "1"}).output), "5");
    // The king has five moves and the pawn one, e5e6, which makes 6; accepting d6 as an en-passant
    // square would add e5d6 and give 7.
    EXPECT_EQ(Last_line(Run_tool({"perft", "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "1"}).output), "6");
}

}  // namespace
