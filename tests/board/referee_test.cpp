// Stockfish as a rules referee: our perft counts against its own on many varied positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "board/perft.h"
#include "support/child_process.h"
#include "support/positions.h"

namespace {

// Longest wait for a line of output, in milliseconds.
constexpr int Line_timeout_ms = 20000;

// Stockfish's "go perft" answer: the count below each root move and the total.
struct Referee_count {
    std::map<std::string, std::uint64_t> divide;
    std::uint64_t total = 0;
    // Separates a real total of 0, as in a position without moves, from a referee that stopped
    // answering.
    bool answered = false;
};

// Sends one position and reads until the total arrives. If reading fails first, the counts so far
// are returned with answered still false.
Referee_count Ask(Child_process& referee, const std::string& fen, int depth) {
    Referee_count count;
    referee.Write("position fen " + fen + "\ngo perft " + std::to_string(depth) + "\n");
    std::string line;
    while (referee.Read_line(line, Line_timeout_ms)) {
        const std::string total = "Nodes searched: ";
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        if (line.rfind(total, 0) == 0) {
            count.total = std::stoull(line.substr(total.size()));
            count.answered = true;
            break;
        }
        // A root move has four characters, or five with a promotion letter, so the colon sits at
        // index 4 in "e2e4: 20" and at 5 in "e7e8q: 20". Other lines are skipped.
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos && colon >= 4 && colon <= 5)
            count.divide[line.substr(0, colon)] = std::stoull(line.substr(colon + 2));
    }
    return count;
}

// Counts the positions below each legal root move. The depth must be at least 1, since the root
// move uses up one level.
std::map<std::string, std::uint64_t> Our_divide(const std::string& fen, int depth, bool chess960) {
    std::map<std::string, std::uint64_t> divide;
    Bitboard b = Position_from_fen(fen, chess960);
    for (const Move move : Legal_moves(b)) {
        // Each move is played on a fresh copy, so nothing has to be taken back.
        Bitboard after = b;
        Play(after, move);
        divide[Move_text(move)] = Perft(after, depth - 1);
    }
    return divide;
}

std::string Divide_comparison(const std::map<std::string, std::uint64_t>& ours,
                              const std::map<std::string, std::uint64_t>& theirs) {
    // The union of both move lists, so a move known to one side alone still gets a line, with
    // "missing" for the other.
    std::set<std::string> moves;
    for (const auto& [move, count] : ours)
        moves.insert(move);
    for (const auto& [move, count] : theirs)
        moves.insert(move);
    std::string text = "move: ours / stockfish\n";
    for (const std::string& move : moves) {
        const auto a = ours.find(move), b = theirs.find(move);
        const std::string mine = a == ours.end() ? "missing" : std::to_string(a->second);
        const std::string other = b == theirs.end() ? "missing" : std::to_string(b->second);
        text += move + ": " + mine + " / " + other + (mine == other ? "" : "   <--") + "\n";
    }
    return text;
}

// Perft 3 of every position against stockfish's count; a difference shows both divides.
void Compare_with_stockfish(const std::vector<std::string>& fens, bool chess960) {
    const std::string stockfish = Find_program("stockfish");
    // Skipping and failed assertions return from this function, which is why it returns nothing
    // and is the last call in its tests.
    if (stockfish.empty())
        GTEST_SKIP() << "stockfish is not installed (Debian package 'stockfish'); the referee "
                        "comparison of perft counts is skipped";
    Child_process referee({stockfish});
    ASSERT_TRUE(referee.Started());
    referee.Write(chess960 ? "setoption name UCI_Chess960 value true\nuci\n" : "uci\n");
    std::string line;
    bool ready = false;
    // The flag is tested first, so no line is read after uciok.
    while (!ready && referee.Read_line(line, Line_timeout_ms))
        ready = line.rfind("uciok", 0) == 0;
    ASSERT_TRUE(ready) << "stockfish did not answer uci";

    // Random play can reach the same position twice, so distinct positions are counted.
    ASSERT_GE(std::set<std::string>(fens.begin(), fens.end()).size(), 100u);
    int compared = 0;
    for (const std::string& fen : fens) {
        Bitboard b = Position_from_fen(fen, chess960);
        const std::uint64_t ours = Perft(b, 3);
        const Referee_count theirs = Ask(referee, fen, 3);
        // Going on after a timeout could take a late answer for that of the next position.
        ASSERT_TRUE(theirs.answered) << "no answer from stockfish for " << fen;
        // A difference is recorded without stopping, so one run shows every position that
        // disagrees. The slower divide is computed just for those.
        if (ours != theirs.total) {
            ADD_FAILURE() << fen << ": perft 3 is " << ours << ", stockfish counts " << theirs.total
                          << "\n"
                          << Divide_comparison(Our_divide(fen, 3, chess960), theirs.divide);
        }
        ++compared;
    }
    EXPECT_GE(compared, 100);
    referee.Write("quit\n");
    referee.Close_input();
    referee.Wait(5000);
}

TEST(Referee, PerftThreeMatchesStockfishOnVariedPositions) {
    // Random legal play from the start position and the five other published positions.
    Compare_with_stockfish(Random_fens(20240611u, 120, 40, Perft_fens), false);
}

TEST(Referee, Chess960PerftThreeMatchesStockfishOnVariedPositions) {
    // Random legal play from Chess960 start positions, short games so that many positions can
    // still castle; the FENs name the castling rooks by their files.
    Compare_with_stockfish(Random_fens(20261219u, 120, 24, Chess960_start_fens, true), true);
}

}  // namespace
