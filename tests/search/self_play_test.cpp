// Short games of the engine against itself through pipes, every move checked by the referee.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/referee.h"
#include "support/uci_grammar.h"

namespace {

constexpr int Games = 20;
constexpr int Max_plies = 40;

// Reads the engine's answer to a go line, up to and including "bestmove".
std::string Answer(Child_process& engine) {
    std::string output, line;
    while (engine.Read_line(line, 60000)) {
        output += line + "\n";
        if (line.rfind("bestmove ", 0) == 0) break;
    }
    return output;
}

TEST(SelfPlay, EveryBestMoveIsLegal) {
    Referee referee;
    if (!referee.Available()) GTEST_SKIP() << "stockfish is not installed: no referee for games";
    // The fixed seed repeats the same sequence of random numbers in each run.
    std::mt19937 random(20261216);
    int moves_checked = 0;
    for (int game = 0; game < Games; ++game) {
        Engine_process engine;
        engine.Write("uci\nisready\n");
        std::vector<std::string> moves;
        // A few random legal moves first, so that the games differ.
        const int opening = 2 + static_cast<int>(random() % 4);
        for (int ply = 0; ply < opening; ++ply) {
            const Verdict verdict = referee.Judge("startpos", moves);
            if (verdict.legal_moves.empty()) break;
            moves.push_back(verdict.legal_moves[random() % verdict.legal_moves.size()]);
        }
        for (int ply = 0; ply < Max_plies; ++ply) {
            // Judged before the engine is asked, so the legal moves belong to the position the
            // engine searches, not to the one after its move.
            const Verdict verdict = referee.Judge("startpos", moves);
            engine.Write(Position_text("startpos", moves) + "\ngo depth 4\n");
            const std::string output = Answer(engine);
            const std::string move = Bestmove_of(output);
            EXPECT_TRUE(Diagnostic_lines(output).empty()) << output;
            EXPECT_EQ(Describe(Grammar_faults(output)), "");
            // Mate or stalemate: the engine must still answer, with "(none)", and the game ends
            // here.
            if (verdict.legal_moves.empty()) {
                EXPECT_EQ(move, "(none)") << Position_text("startpos", moves);
                break;
            }
            bool legal = false;
            for (const std::string& m : verdict.legal_moves)
                legal = legal || m == move;
            ASSERT_TRUE(legal) << "illegal " << move << " after "
                               << Position_text("startpos", moves) << "\n"
                               << output;
            moves.push_back(move);
            ++moves_checked;
        }
        engine.Write("quit\n");
        EXPECT_EQ(engine.Wait(10000), 1);
    }
    // Games may end early, so the bound is low: more than 200 moves out of at most 20 * 40 = 800.
    // It fails if games stop after a few plies.
    EXPECT_GT(moves_checked, Games * 10);
}

}  // namespace
