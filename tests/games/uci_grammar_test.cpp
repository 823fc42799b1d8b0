// The output grammar that the protocol and game tests hold the engine to.
#include "support/uci_grammar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Uci_grammar, EveryKindOfLineTheEngineWrites) {
    const std::string output =
        "id name Tovek_1_0_Beta \n"
        "id author Ostravel\n"
        "option name Hash type spin default 32 min 1 max 1024\n"
        "uciok \n"
        "readyok \n"
        "\n"
        "WARNING ! Unknown command\n"
        "WARNING ! moves error\n"
        "info currmove e2e4 currmovenumber 1 depth 1\n"
        "info currmove g1f3 currmovenumber 218 depth 50\n"
        // Root lines: two blanks after a quiet move, one after an en-passant capture, one
        // after a promotion letter; seldepth counts the moves.
        "info  nps 2147483647 depth 2 seldepth 2 score cp 35 nodes 120 pv e2e4  e7e5  \n"
        "info  nps 0 depth 3 seldepth 3 score cp -900000 nodes 0 pv e5d6 c7d6  b7a8n \n"
        "info  nps 7 depth 4 seldepth 3 score mate 2 nodes 9 pv d4c3 b2c3  h2h1q \n"
        "info  nps 7 depth 4 seldepth 2 score mate -1 nodes 9 pv a1a2  b8b1  \n"
        // Iteration lines: one blank after each move; a checkmated root has an empty line
        // and mate 0; a stalemated one cp 0.
        "info  nps 5000 depth 3 score cp -20 nodes 5000 pv e2e4 e7e5 g1f3 \n"
        "info  nps 5000 depth 3 score mate 1 nodes 5000 pv a7a8q \n"
        "info  nps 5000 depth 3 score mate -2 nodes 5000 pv e2e4 f7f6 d2d4 g7g5 \n"
        "info  nps 0 depth 1 score mate 0 nodes 0 pv \n"
        "info  nps 0 depth 1 score cp 0 nodes 0 pv \n"
        "bestmove e7e8r\n"
        "bestmove (none)\n"
        // Diagnostics, among them the block after a root line that does not carry its score.
        "\nERROR HESH \n"
        "ERROR white value \n"
        "white test_eval != bitboard->eval\n"
        "white test_hash_key !=  bitboard->hash_key\n"
        "white test_black_piece[n] = bitboard->black_piece[n]6\n"
        "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]63\n"
        "info  nps 10 depth 5 seldepth 1 score cp 12 nodes 100\n"
        "ERROR LINE \n"
        " value = 12\n"
        " p_PV_best_point.score_move = -999999993\n"
        "**********************\n"
        "  \n"
        "\n"
        "ERROR from(Deepening)\n"
        // "No memory", which ends the process.
        "\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 \n";
    EXPECT_EQ(Describe(Grammar_faults(output)), "");
}

TEST(Uci_grammar, LinesAGuiCouldNotReadOrTheEngineNeverWrites) {
    const char* const bad_lines[] = {
        "uciok",
        "readyok",
        "id name Tovek_1_0_Beta",
        "info string hello",
        "info depth 1 score cp 0 nodes 1 pv e2e4",
        "info  nps -5 depth 1 score cp 0 nodes 1 pv e2e4 ",
        "info  nps  depth 1 score cp 0 nodes 1 pv e2e4 ",
        "info  nps 2147483648 depth 1 score cp 0 nodes 1 pv e2e4 ",
        "info  nps 007 depth 1 score cp 0 nodes 1 pv e2e4 ",
        "info  nps 1 depth 0 score cp 0 nodes 1 pv e2e4 ",
        "info  nps 1 depth 1 score cp 0 nodes -1 pv e2e4 ",
        "info  nps 1 depth 1 score cp 950000 nodes 1 pv e2e4 ",
        "info  nps 1 depth 1 score cp -0 nodes 1 pv e2e4 ",
        "info  nps 1 depth 1 score nodes 1 pv e2e4 ",
        "info  nps 1 depth 1 score mate 0 nodes 1 pv e2e4 ",
        "info  nps 1 depth 1 score mate 2 nodes 1 pv e2e4 ",
        "info  nps 1 depth 1 score mate -1 nodes 1 pv e2e4 ",
        "info  nps 1 depth 1 score cp 0 nodes 1 pv e2e4  e7e5 ",
        "info  nps 1 depth 1 score cp 0 nodes 1 pv e2e4",
        "info  nps 1 depth 1 score cp 0 nodes 1 pv e2e4k ",
        "info  nps 1 depth 1 score cp 0 nodes 1",
        "info  nps 1 depth 2 seldepth 1 score mate 0 nodes 1 pv a1a8  ",
        "info  nps 1 depth 2 seldepth 3 score cp 0 nodes 1 pv e2e4  e7e5  ",
        "info  nps 1 depth 2 seldepth 2 score cp 0 nodes 1 pv e2e4 e7e5  ",
        "info  nps 1 depth 2 seldepth 1 score cp 0 nodes 1 pv e2e4q ",
        "info  nps 1 depth 2 seldepth 1 score cp 0 nodes 1 pv e7e8q",
        "info currmove e2e4 currmovenumber 0 depth 1",
        "info currmove e2e4 currmovenumber 1 depth 1 ",
        "info currmove e2e4 depth 1",
        "bestmove e2e4 ponder e7e5",
        "bestmove e2e4q",
        "bestmove 0000",
        "bestmove a1a1",
        "bestmove ",
        "ERROR LINE ",
        " value = 12",
        "white test_white_piece[n] = bitboard->white_piece[n]7",
        "WARNING ! Unknown command ",
    };
    for (const char* line : bad_lines) {
        const auto faults = Grammar_faults("readyok \n" + std::string(line) + "\nreadyok \n");
        ASSERT_EQ(faults.size(), 1u) << line << "\n" << Describe(faults);
        EXPECT_EQ(faults[0].line_number, 2) << line;
        EXPECT_EQ(faults[0].line, line);
        EXPECT_FALSE(faults[0].reason.empty());
    }
}

TEST(Uci_grammar, LinesThatOnlyFitInTheirPlace) {
    struct Case {
        const char* output;
        int fault_line;
    };
    const Case cases[] = {
        // The last line has no line end: the engine ended in the middle of it.
        {"readyok \nbestmove e2e4", 2},
        // A root line without pv must be followed by the whole block.
        {"info  nps 1 depth 1 seldepth 1 score cp 1 nodes 1\nbestmove e2e4\n", 2},
        {"info  nps 1 depth 1 seldepth 1 score cp 1 nodes 1\nERROR LINE \n value = 1\n", 4},
        {"info  nps 1 depth 1 seldepth 1 score cp 1 nodes 1\nERROR LINE \n value = x\n", 3},
        // Nothing follows the fatal message.
        {"\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 \nreadyok \n", 2},
    };
    for (const Case& c : cases) {
        const auto faults = Grammar_faults(c.output);
        ASSERT_EQ(faults.size(), 1u) << c.output << "\n" << Describe(faults);
        EXPECT_EQ(faults[0].line_number, c.fault_line) << c.output;
    }
}

}  // namespace
