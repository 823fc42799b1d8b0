// Chess960 as a GUI plays it: "setoption name UCI_Chess960 value true", FENs that name the
// castling rooks, and castling written as the king taking its own rook in both directions.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/positions.h"
#include "uci/position_command.h"

namespace {

struct Line_case {
    const char* line;
    bool chess960;
    const char* fen;  // the position afterwards, castling rights as the rooks' files in Chess960
    int warnings;
};

const Line_case Line_cases[] = {
    // Both sides castle queen side, the kings on b taking their a-file rooks; black may not
    // castle king side after that, over d8, which the rook on d1 attacks.
    {"position fen rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1 moves b1a1 b8a8", true,
     "2kr3r/8/8/8/8/8/8/2KR3R w - - 0 1", 0},
    {"position fen rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1 moves b1a1 b8h8", true,
     "rk5r/8/8/8/8/8/8/2KR3R b ha - 0 1", 1},
    // The start position is a Chess960 start position: there castling is e1h1, and e1g1 is no
    // move at all.
    {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1h1", true,
     "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b ha - 0 1", 0},
    {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1", true,
     "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w HAha - 0 1", 1},
    // Outside Chess960 the same moves keep chess's spelling.
    {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1", false,
     "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 0 1", 0},
    {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1h1", false,
     "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1", 1},
    // A king and rook that swap squares, then a move of the other rook.
    {"position fen 4k3/8/8/8/8/8/8/R4KR1 w AG - 0 1 moves f1g1 e8d8 a1e1", true,
     "3k4/8/8/8/8/8/8/4RRK1 b - - 0 1", 0},
};

TEST(Chess960, PositionLinesReadCastlingAsTheKingTakingItsRook) {
    for (const Line_case& c : Line_cases) {
        Bitboard b{};
        testing::internal::CaptureStdout();
        Position_command(c.line, b, nullptr, c.chess960);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Fen_of(b), c.fen) << c.line;
        std::string expected;
        for (int i = 0; i < c.warnings; ++i)
            expected += "WARNING ! moves error\n";
        EXPECT_EQ(output, expected) << c.line;
    }
}

// The one mate in one of this position is castling queen side (king b1 to c1, rook a1 to d1),
// as Debian's stockfish confirms with UCI_Chess960; a2 keeps the rook off the a-file.
constexpr const char* Castling_mates = "3k4/8/4Q3/1N6/8/8/P7/RK6 w A - 0 1";

struct Search_case {
    const char* name;
    const char* setup;
};

const Search_case Searches[] = {
    {"classic", ""},
    {"deep", "setoption name Search value Deep\n"},
};

class Chess960_search : public ::testing::TestWithParam<Search_case> {};

TEST_P(Chess960_search, CastlingIsFoundAndWrittenAsTheKingTakingItsRook) {
    const Engine_run run = Run_engine(std::string("uci\n") + GetParam().setup +
                                      "setoption name UCI_Chess960 value true\n"
                                      "position fen " +
                                      Castling_mates + "\ngo depth 4\n");
    const std::vector<std::string> lines = Split_lines(run.output);
    std::string last_pv;
    bool currmove = false;
    for (const std::string& line : lines) {
        if (line.rfind("info ", 0) == 0 && line.find(" pv ") != std::string::npos)
            last_pv = line.substr(line.find(" pv ") + 4);
        if (line.find("currmove b1a1") != std::string::npos) currmove = true;
    }
    EXPECT_EQ(last_pv.substr(0, 4), "b1a1") << run.output;
    EXPECT_NE(run.output.find("\nbestmove b1a1"), std::string::npos) << run.output;
    if (GetParam().name == std::string("classic")) {
        EXPECT_TRUE(currmove) << run.output;
    }
}

// Outside Chess960 the file letter is no castling right, and a king never takes its own rook.
TEST_P(Chess960_search, ChessHasNoSuchCastling) {
    const Engine_run run = Run_engine(std::string("uci\n") + GetParam().setup + "position fen " +
                                      Castling_mates + "\ngo depth 4\n");
    EXPECT_NE(run.output.find("\nbestmove "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("b1a1"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(BothSearches, Chess960_search, ::testing::ValuesIn(Searches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
