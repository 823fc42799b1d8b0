#include "uci/position_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/positions.h"
#include "uci/game_history.h"
#include "uci/uci_command.h"

namespace {

const std::string Moves_error = "WARNING ! moves error\n";

// Runs the command on a position that starts all zero, as the engine's does; returns its output.
std::string Run_position(const std::string& line, Bitboard& b) {
    testing::internal::CaptureStdout();
    Position_command(line, b);
    return testing::internal::GetCapturedStdout();
}

struct Position_case {
    const char* line;
    const char* fen;  // expected position afterwards
    int warnings;     // expected "WARNING ! moves error" lines
};

// Expected positions are those of the rules of chess; moves_error counts follow from the
// four-character window read after "moves ".
const Position_case Position_cases[] = {
    {"position startpos", Start_fen, 0},
    {"position ", Start_fen, 0},
    {"position startpos moves", Start_fen, 0},
    {"position startpos moves ", Start_fen, 0},
    {"position startpos moves e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
     0},
    {"position startpos moves e2e4 e7e5 g1f3",
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 1", 0},
    {"position startpos moves e2e4   e7e5",  // runs of blanks between moves are skipped
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 1", 0},
    {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8",
     "2kr3r/8/8/8/8/8/8/R4RK1 w - - 0 1", 0},
    {"position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1 moves e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1",
     0},
    // Promotions: no letter and q give a queen; r, b and n the other pieces.
    {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8", "Q6k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8q", "Q6k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8r", "R6k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8b", "B6k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8n", "N6k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    {"position fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7b8n", "1N5k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    {"position fen 1r5k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7b8", "1Q5k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    {"position fen k7/8/8/8/8/8/p7/7K b - - 0 1 moves a2a1r", "k7/8/8/8/8/8/8/r6K w - - 0 1", 0},
    {"position fen k7/8/8/8/8/8/p7/7K b - - 0 1 moves a2a1", "k7/8/8/8/8/8/8/q6K w - - 0 1", 0},
    // Not among the generated moves: skipped, the side to move stays, later moves are played.
    {"position startpos moves e2e5", Start_fen, 1},
    {"position startpos moves e7e5", Start_fen, 1},
    {"position startpos moves e2e5 e2e4",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1},
    {"position startpos moves z9z9", Start_fen, 1},
    // Unknown promotion letters, upper case included.
    {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8x", "7k/P7/8/8/8/8/8/K7 w - - 0 1", 1},
    {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8Q", "7k/P7/8/8/8/8/8/K7 w - - 0 1", 1},
    // A letter after a move that promotes nothing picks no other move.
    {"position startpos moves e2e4n", Start_fen, 1},
    {"position startpos moves e2e4r", Start_fen, 1},
    {"position startpos moves g1f3b", Start_fen, 1},
    {"position startpos moves e2e4q", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
     0},
    // A second blank after "moves " shifts the window: " e2e" is no move, and "4" is taken as
    // its letter.
    {"position startpos moves  e2e4", Start_fen, 1},
    {"position startpos moves  e2e4 e7e5", Start_fen, 2},
    {"position startpos moves e2 e4", Start_fen, 1},
    // A move cut short by the end of the line ends the list.
    {"position startpos moves e2e4 e7",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1},
    {"position startpos moves e", Start_fen, 1},
};

TEST(Position_command, Cases) {
    for (const Position_case& c : Position_cases) {
        Bitboard b{};
        const std::string output = Run_position(c.line, b);
        EXPECT_EQ(Fen_of(b), c.fen) << c.line;
        std::string expected;
        for (int i = 0; i < c.warnings; ++i)
            expected += Moves_error;
        EXPECT_EQ(output, expected) << c.line;
    }
}

TEST(Position_command, FenInputIsReadWhereverFenStands) {
    for (const std::string& fen : Perft_fens) {
        Bitboard b{};
        EXPECT_EQ(Run_position("position fen " + fen, b), "");
        EXPECT_EQ(Fen_of(b), Fen_of(Position_from_fen(fen))) << fen;
    }
}

TEST(Position_command, SideLetterOtherThanWOrBKeepsTheSideToMove) {
    Bitboard b{};
    Run_position("position startpos moves e2e4", b);
    ASSERT_EQ(b.colour_move, 0);
    Run_position("position fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1", b);
    EXPECT_EQ(b.colour_move, 0);
    Run_position("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1", b);
    Run_position("position fen 4k3/8/8/8/8/8/8/4K3", b);
    EXPECT_EQ(b.colour_move, 1);
}

// Whole games of random legal moves, written as the protocol writes them (promotion letters
// included), must reach the position reached by playing the same moves directly.
TEST(Position_command, RandomGamesMatchDirectPlay) {
    std::mt19937 random(20240611);
    for (int game = 0; game < 60; ++game) {
        const std::string& start = Perft_fens[static_cast<std::size_t>(game) % Perft_fens.size()];
        Bitboard direct = Position_from_fen(start);
        std::string line = "position fen " + start + " moves";
        for (int ply = 0; ply < 80; ++ply) {
            const std::vector<Move> moves = Legal_moves(direct);
            if (moves.empty()) break;
            const Move move = moves[random() % moves.size()];
            line += ' ';
            line += Move_text(move);
            Play(direct, move);
        }
        Bitboard b{};
        EXPECT_EQ(Run_position(line, b), "") << line;
        EXPECT_EQ(Fen_of(b), Fen_of(direct)) << line;
        EXPECT_EQ(std::memcmp(b.white_piece, direct.white_piece, sizeof b.white_piece), 0);
        EXPECT_EQ(std::memcmp(b.black_piece, direct.black_piece, sizeof b.black_piece), 0);
    }
}

TEST(Text_move_make, MakesTheMoveOfTheSideToMove) {
    Bitboard b = Position_from_fen(Start_fen);
    testing::internal::CaptureStdout();
    Text_move_make(b, "g1f3");
    Text_move_make(b, "g1f3");  // white's move again, black to move: not found
    Text_move_make(b, "g8f6");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), Moves_error);
    EXPECT_EQ(Fen_of(b), "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1");
}

TEST(Moves_text_copy, KeepsTheTextAfterTheFirstMoves) {
    static char text[Line_capacity];
    std::memset(text, 'x', sizeof text);
    Moves_text_copy("position startpos moves e2e4 e7e5 ", text);
    EXPECT_STREQ(text, "e2e4 e7e5 ");
    EXPECT_EQ(text[sizeof text - 1], '\0');

    std::memset(text, 'x', sizeof text);
    Moves_text_copy("position startpos moves", text);
    for (char c : text)
        ASSERT_EQ(c, '\0');

    Moves_text_copy("position startpos moves a moves b", text);
    EXPECT_STREQ(text, "a moves b");
}

struct History_case {
    const char* line;
    Game_history expected;
};

// Squares are file + 8 * rank, with -1 for a character outside a..h or 1..8.
const History_case History_cases[] = {
    // Two moves fill entries 0 and 1; 2 and 3 keep their defaults.
    {"position startpos moves e2e4 e7e5", {{12, 52, 3, 4}, {28, 36, 3, 4}}},
    {"position startpos", {{1, 2, 3, 4}, {1, 2, 3, 4}}},
    // Five moves: the last four.
    {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5", {{52, 6, 57, 5}, {36, 21, 42, 33}}},
    // A trailing blank shifts every square by one character: each pair reads as digit, letter
    // or digit, blank, that is -1 + 8 * -1.
    {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 ", {{-9, -9, -9, -9}, {-9, -9, -9, -9}}},
    // Under 20 characters the reading starts at the first move whatever follows it.
    {"position startpos moves e2e4 e7e5 ", {{12, 52, 3, 4}, {28, 36, 3, 4}}},
};

TEST(Game_history_decode, FromThePositionLine) {
    for (const History_case& c : History_cases) {
        static char text[Line_capacity];
        std::int64_t nodes = 0;
        Bitboard b{};
        testing::internal::CaptureStdout();
        Uci_command(c.line, b, text, nodes);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.line;
        const Game_history history = Game_history_decode(text);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(history.history_from[j], c.expected.history_from[j]) << c.line << " " << j;
            EXPECT_EQ(history.history_to[j], c.expected.history_to[j]) << c.line << " " << j;
        }
    }
}

// The plies of the game before the position: the FEN's move number and side, then the moves.
TEST(Position_command, CountsThePliesOfTheGame) {
    struct Case {
        const char* line;
        int ply;
    };
    const Case cases[] = {
        {"position startpos", 0},
        {"position startpos moves e2e4 e7e5 g1f3", 3},
        {"position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 1},
        {"position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3 moves f1b5",
         5},
        {"position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 30 moves e8d8 e1d1", 61},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - -", 0},       // no move number: the first
        {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 x7", 0},  // not a number
        {"position startpos moves e2e4 e7e9", 1},            // up to the move that fails
    };
    for (const Case& c : cases) {
        Bitboard b{};
        deep::Game_record record{};
        testing::internal::CaptureStdout();
        Position_command(c.line, b, &record);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(record.ply, c.ply) << c.line;
    }
}

}  // namespace
