// The limits and options beyond the one option, through the built engine as a GUI drives it:
// several lines, a node count, a mate to find, the root moves to search, a limited strength.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/positions.h"
#include "support/uci_grammar.h"

namespace {

// The session's output after "uci", checked for diagnostics and grammar.
std::string Session(const std::string& input) {
    const Engine_run run = Run_engine("uci\n" + input);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Diagnostic_lines(run.output).empty()) << run.output;
    EXPECT_EQ(Describe(Grammar_faults(run.output)), "");
    return run.output.substr(run.output.find("uciok \n") + 7);
}

std::string Masked(const std::string& output) {
    static const std::regex speed("nps [0-9]+");
    return std::regex_replace(output, speed, "nps *");
}

std::vector<std::string> Lines_with(const std::string& output, const std::string& word) {
    std::vector<std::string> found;
    for (const std::string& line : Split_lines(output))
        if (line.find(word) != std::string::npos) found.push_back(line);
    return found;
}

std::set<std::string> Legal_texts(const std::string& fen) {
    Bitboard b = Position_from_fen(fen);
    std::set<std::string> texts;
    for (Move m : Legal_moves(b))
        texts.insert(Move_text(m));
    return texts;
}

int Score_of(const std::string& line) {
    const std::string mate = Value_after(line, "mate");
    if (!mate.empty()) {
        const int moves = std::stoi(mate);
        return moves > 0 ? 100000 - moves : -100000 - moves;
    }
    return std::stoi(Value_after(line, "cp"));
}

std::int64_t Node_sum(const std::string& output) {
    std::int64_t sum = 0;
    for (const std::string& line : Iteration_lines(output))
        sum += std::stoll(Value_after(line, "nodes"));
    return sum;
}

constexpr const char* Middlegame_fen =
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
const std::string Middlegame = std::string("position fen ") + Middlegame_fen + "\n";

TEST(SearchProtocol, MultiPvWritesEachIterationsLinesBestFirst) {
    const std::string output =
        Session("setoption name MultiPV value 3\n" + Middlegame + "go depth 5\n");
    const auto lines = Iteration_lines(output);
    ASSERT_EQ(lines.size(), 15u) << output;
    const std::set<std::string> legal = Legal_texts(Middlegame_fen);
    for (int depth = 1; depth <= 5; ++depth) {
        std::set<std::string> moves;
        for (int k = 0; k < 3; ++k) {
            const std::string& line = lines[(depth - 1) * 3 + k];
            EXPECT_EQ(Value_after(line, "depth"), std::to_string(depth)) << line;
            EXPECT_EQ(Value_after(line, "multipv"), std::to_string(k + 1)) << line;
            const std::string move = Value_after(line, "pv");
            EXPECT_TRUE(legal.count(move)) << line;
            moves.insert(move);
            if (k > 0) {
                EXPECT_LE(Score_of(line), Score_of(lines[(depth - 1) * 3 + k - 1])) << line;
            }
        }
        EXPECT_EQ(moves.size(), 3u) << output;
    }
    EXPECT_EQ(Bestmove_of(output), Value_after(lines[12], "pv"));
    // The root's lines while it searches belong to line 1.
    for (const std::string& line : Lines_with(output, " seldepth "))
        EXPECT_EQ(Value_after(line, "multipv"), "1") << line;
}

// One line is the engine as it has always been: the option set back to 1 writes exactly what a
// session that never set it writes.
TEST(SearchProtocol, MultiPvOneWritesTheLinesOfOneLine) {
    const std::string plain = Session(Middlegame + "go depth 5\n");
    const std::string reset =
        Session("setoption name MultiPV value 4\nsetoption name MultiPV value 1\n" + Middlegame +
                "go depth 5\n");
    EXPECT_EQ(Masked(reset), Masked(plain));
    EXPECT_TRUE(Lines_with(plain, "multipv").empty());
}

TEST(SearchProtocol, MultiPvWithFewerMovesThanLines) {
    const std::string output = Session(
        "setoption name MultiPV value 5\nposition fen 7k/8/5Q2/8/8/8/8/K7 b - - 0 1\ngo depth 3\n");
    for (const std::string& line : Iteration_lines(output))
        EXPECT_NE(Value_after(line, "multipv"), "3") << line;
    EXPECT_EQ(Iteration_lines(output).size(), 6u) << output;
}

// A node count ends the search as "stop" does: every iteration that a search without it
// finishes within the count is written as that search writes it, and the nodes of all
// iterations together stay within the count.
TEST(SearchProtocol, NodesEndTheSearchAtTheCount) {
    const auto plain = Iteration_lines(Session(Middlegame + "go depth 7\n"));
    ASSERT_EQ(plain.size(), 7u);
    std::vector<std::int64_t> reached;  // nodes of iterations 1 to d together
    for (const std::string& line : plain)
        reached.push_back((reached.empty() ? 0 : reached.back()) +
                          std::stoll(Value_after(line, "nodes")));
    for (const std::int64_t limit :
         {reached[4], reached[4] + 5000, std::int64_t{20000}, reached[6]}) {
        const std::string output = Session(Middlegame + "go nodes " + std::to_string(limit) + "\n");
        const auto lines = Iteration_lines(output);
        std::size_t within = 0;
        while (within < reached.size() && reached[within] <= limit)
            ++within;
        ASSERT_GE(lines.size(), within) << limit << "\n" << output;
        for (std::size_t i = 0; i < within; ++i)
            EXPECT_EQ(Masked(lines[i]), Masked(plain[i])) << limit;
        EXPECT_LE(Node_sum(output), limit + limit / 50) << limit << "\n" << output;
        EXPECT_TRUE(Legal_texts(Middlegame_fen).count(Bestmove_of(output))) << output;
    }
    // Even a tiny count answers with a legal move.
    const std::string tiny = Session(Middlegame + "go nodes 1\n");
    EXPECT_TRUE(Legal_texts(Middlegame_fen).count(Bestmove_of(tiny))) << tiny;
}

TEST(SearchProtocol, MateEndsTheSearchOnceFound) {
    struct Case {
        const char* fen;
        const char* go;
        const char* last_mate;  // of the last iteration line
        std::size_t most_iterations;
    };
    const Case cases[] = {
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", "go mate 2", "2", 8},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", "go mate 5", "2", 8},
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "go mate 1", "1", 1},
        {"7r/8/8/8/8/2k5/8/K7 b - - 0 1", "go mate 2", "2", 8},
        // Not found within the depth: the depth ends it.
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", "go mate 1 depth 7", "2", 7},
    };
    for (const Case& c : cases) {
        const std::string output =
            Session(std::string("position fen ") + c.fen + "\n" + c.go + "\n");
        const auto lines = Iteration_lines(output);
        ASSERT_FALSE(lines.empty()) << c.go;
        EXPECT_EQ(Value_after(lines.back(), "mate"), c.last_mate) << c.fen << " " << c.go;
        EXPECT_LE(lines.size(), c.most_iterations) << c.fen << " " << c.go;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string mate = Value_after(lines[i], "mate");
            EXPECT_TRUE(mate.empty() || std::stoi(mate) > std::stoi(c.go + 8))
                << "found earlier: " << lines[i];
        }
    }
}

TEST(SearchProtocol, SearchmovesSearchesOnlyThoseMoves) {
    struct Case {
        const char* go;
        std::set<std::string> moves;  // every root move searched; empty: as without searchmoves
        std::size_t iterations;
    };
    const Case cases[] = {
        {"go depth 4 searchmoves a2a3", {"a2a3"}, 4},
        {"go depth 3 searchmoves h2h4 a2a3 b1c3", {"h2h4", "a2a3", "b1c3"}, 3},
        {"go searchmoves g1f3 b1a3 depth 3", {"g1f3", "b1a3"}, 3},  // a keyword after the moves
        {"go depth 3 searchmoves e7e5 a2a3 e2e5", {"a2a3"}, 3},     // not legal: passed over
        {"go depth 3 searchmoves e7e5 e2e5", {}, 3},                // none legal: as without
        {"go depth 3 searchmoves", {}, 3},
    };
    const std::string plain = Masked(Session("position startpos\ngo depth 3\n"));
    for (const Case& c : cases) {
        const std::string output = Session(std::string("position startpos\n") + c.go + "\n");
        EXPECT_EQ(Iteration_lines(output).size(), c.iterations) << c.go << "\n" << output;
        if (c.moves.empty()) {
            EXPECT_EQ(Masked(output), plain) << c.go;
            continue;
        }
        std::set<std::string> searched;
        for (const std::string& line : Lines_with(output, "info currmove "))
            searched.insert(Value_after(line, "currmove"));
        EXPECT_EQ(searched, c.moves) << c.go;
        EXPECT_TRUE(c.moves.count(Bestmove_of(output))) << c.go;
    }
    // A promotion written without its letter is the queen's, as in "position".
    const std::string promotion =
        Session("position fen 8/P7/8/8/8/8/7k/K7 w - - 0 1\ngo depth 2 searchmoves a7a8\n");
    EXPECT_EQ(Bestmove_of(promotion), "a7a8q");
}

// A limited strength looks again at the move it chose before playing it. In each position the
// move to avoid is never played (four runs, each with its own random choice); the move played
// is legal and the last line names it; where the short search liked the avoided move best, the
// line before the last shows that.
TEST(SearchProtocol, LimitedStrengthLooksAgainAtItsMove) {
    struct Case {
        const char* fen;
        const char* go;
        const char* avoided;
        bool liked_best;
        const char* elo = "1350";
    };
    const Case cases[] = {
        // Bd7 walks into a mate in three (Bb7 Re6 Qb8+ Bc8 Qxc8).
        {"3kq3/p3rp1p/1p1Q4/1b1B4/1B2P1p1/6P1/5P1P/6K1 b - - 1 38", "go depth 50", "b5d7", true},
        // Rb5 (+3 at its depth) is some 3.5 pawns down a few plies on, and line 2 is well
        // behind: without the look for a piece given away Rb5 is played nearly every time.
        {"8/5pk1/8/5Pp1/P2b1nq1/4R3/1R3Q1K/8 w - - 2 66", "go depth 50", "b2b5", true},
        // The engine's own node cap cuts its last iteration; bxa4, line 1 of the iteration
        // before, is mated in two (Qc8+ Rxc8 Rxc8), and the look still runs.
        {"r3k3/2Qn1ppr/p6p/1p1p4/PB2n3/P7/5PPP/2R1R1K1 b - - 1 25", "go depth 50", "b5a4", false},
        // Line 1, Be6, is lost and the look finds it losing more yet, so it is set aside; the
        // other lines are mated, the first of them in two (Kg8 Qd8+ Bf8 Qxf8). With the first
        // look's nodes spent, the mated lines are set aside unlooked and the look over every move
        // has nodes of its own.
        {"r1b5/p4k1p/q1p1P1pB/2b2P1n/1p5Q/8/PP4PP/3R1R1K b - - 0 29", "go depth 50", "f7g8", false,
         "1650"},
        // The node cap cuts the last iteration while Re1-d1 is its best so far; the move played
        // comes from the iteration before, and a line naming it follows (no move to avoid).
        {"2rr2k1/1p2bp1p/pqn1p2p/3pP3/3P4/P2B1N2/1P3PPP/1Q2RRK1 w - - 9 16", "go depth 50", "",
         false},
        // Kb5-a6 walks into a mate in three; the look at it must not be starved by a look at
        // another line set aside before it, which left it too few nodes to see the mate.
        {"5b1r/2B3pp/2p1Q3/1k6/6P1/PP5r/5P2/4K3 b - - 0 33", "go depth 50", "b5a6", false, "1500"},
        // The short search thinks Ra8 only a little down; the look at it finds the game lost,
        // so every move is weighed as far as a lost game deserves, and Ra8, mated in four, is
        // not it.
        {"3Q1b1r/rk4pp/p2p4/1p2p3/2n5/4B3/PP3PPP/2R3K1 b - - 10 23", "go depth 50", "a7a8", false},
    };
    for (const Case& c : cases) {
        const std::set<std::string> legal = Legal_texts(c.fen);
        for (int run = 0; run < 4; ++run) {
            const std::string output = Session(
                "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " +
                std::string(c.elo) + "\nposition fen " + c.fen + "\n" + c.go + "\n");
            const auto lines = Iteration_lines(output);
            ASSERT_GE(lines.size(), 2u) << output;
            if (c.liked_best) {
                EXPECT_EQ(Value_after(lines[lines.size() - 2], "pv"), c.avoided) << output;
            }
            const std::string move = Bestmove_of(output);
            EXPECT_NE(move, c.avoided) << output;
            EXPECT_TRUE(legal.count(move)) << output;
            EXPECT_EQ(Value_after(lines.back(), "pv"), move) << output;
        }
    }
}

}  // namespace
