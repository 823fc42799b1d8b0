// The first moves of a level out of its book: no quiet rook or king move and no third queen
// move unless the position asks for it, for the first eight moves only; and with OwnBook false
// the level plays exactly as without the book.
#include "play/first_moves.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/zobrist.h"
#include "io/clock.h"
#include "search/search_run.h"
#include "support/engine_output.h"
#include "uci/go_command.h"
#include "uci/options.h"
#include "uci/position_command.h"

namespace {

Move Move_named(Bitboard& b, const std::string& text) {
    for (const Move move : Legal_moves(b))
        if (Move_text(move) == text) return move;
    ADD_FAILURE() << "no move " << text;
    return 0;
}

TEST(FirstMoves, TheQueenIsFollowedBackThroughTheGame) {
    struct Case {
        const char* position;
        int moves;
    };
    const Case cases[] = {
        {"position startpos", 0},
        {"position startpos moves e2e4 e7e5 d1h5 b8c6", 1},
        {"position startpos moves e2e4 e7e5 d1h5 b8c6 h5f3 g8f6 f3f6 d8f6", 0},  // traded
        {"position startpos moves e2e4 e7e5 d1h5 b8c6 h5f3 g8f6 f3e3 f8c5", 3},
        // Black's queen, with white's between: only black's own moves count.
        {"position startpos moves e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 a5b4 g1f3", 3},
        {"position startpos moves e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4", 2},
        // A queen that stands where another piece of the game moved to earlier.
        {"position startpos moves g1f3 e7e5 f3g5 d7d6 g5f3 c8g4 e2e3 g4h5 d1e2 a7a6", 1},
        // From a FEN: the moves after it.
        {"position fen 4k3/8/8/8/8/8/8/3QK3 w - - 0 30 moves d1d5 e8f8 d5d1 f8e8", 2},
        // Two queens: not followed.
        {"position fen 4k3/8/8/8/8/8/8/Q2QK3 w - - 0 30 moves d1d5 e8f8 d5d1 f8e8", 0},
    };
    for (const Case& c : cases) {
        Bitboard b{};
        Position_command(c.position, b);
        const std::string line = c.position;
        const std::size_t moves = line.find("moves ");
        const std::string text = moves == std::string::npos ? "" : line.substr(moves + 6);
        EXPECT_EQ(Queen_moves_made(b, text), c.moves) << c.position;
    }
}

TEST(FirstMoves, RookKingAndThirdQueenMovesOnlyWhenThePositionAsksForThem) {
    struct Case {
        const char* fen;
        const char* move;
        int queen_moves;
        bool natural;
    };
    const Case cases[] = {
        // 1.c4 Nc6 2.Nc3: the rook's walk of a short sight.
        {"r1bqkbnr/pppppppp/2n5/8/2P5/2N5/PP1PPPPP/R1BQKBNR b KQkq - 2 2", "a8b8", 0, false},
        {"r1bqkbnr/pppppppp/2n5/8/2P5/2N5/PP1PPPPP/R1BQKBNR b KQkq - 2 2", "g8f6", 0, true},
        {"r1bqkbnr/pppppppp/2n5/8/2P5/2N5/PP1PPPPP/R1BQKBNR b KQkq - 2 2", "e7e5", 0, true},
        // The queen's first and second moves are a person's; the third is not, unless it
        // checks, captures or runs from an attack.
        {"rnb1kbnr/ppqppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 3", "c7d6", 1, true},
        {"rnb1kbnr/pp1ppppp/3q4/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 4", "d6c6", 2, false},
        {"rnb1kbnr/pp1ppppp/3q4/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 4", "d6b4", 2, true},
        {"rnb1kbnr/pp1ppppp/3q4/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 4", "d6d4", 2, true},
        {"rnb1kbnr/pp1ppppp/3q4/4P3/3P4/8/PPP2PPP/RNBQKBNR b KQkq - 0 4", "d6c6", 2, true},
        // A rook that checks, a rook attacked, a king's castling and its capture.
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 5", "a1a8", 0, true},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 5", "a1a7", 0, false},
        {"4k3/8/8/8/8/1n6/8/R3K3 w Q - 0 5", "a1a7", 0, true},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 5", "e1c1", 0, true},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 5", "e1f1", 0, false},
        {"4k3/8/8/8/8/8/4p3/R3K3 w Q - 0 5", "e1e2", 0, true},
    };
    for (const Case& c : cases) {
        Bitboard b = Position_from_fen(c.fen);
        const Move move = Move_named(b, c.move);
        EXPECT_EQ(Move_looks_natural(b, move, c.queen_moves), c.natural) << c.fen << " " << c.move;
        EXPECT_EQ(Fen_of(b), Fen_of(Position_from_fen(c.fen))) << "left as it was";
    }
}

// Within the first eight moves the search is kept to the natural moves; from the ninth, in
// check, or with the GUI's own root moves, it is left alone.
TEST(FirstMoves, TheSearchIsKeptToThemForEightMovesOnly) {
    const char* fen = "r1bqkbnr/pppppppp/2n5/8/2P5/2N5/PP1PPPPP/R1BQKBNR b KQkq - 2 2";
    Bitboard b = Position_from_fen(fen);
    Go_parameters go;
    First_moves_keep(b, 3, "c2c4 b8c6 b1c3", go);
    ASSERT_GT(go.search_move_count, 0);
    EXPECT_LT(go.search_move_count, static_cast<int>(Legal_moves(b).size()));
    for (int k = 0; k < go.search_move_count; ++k) {
        EXPECT_TRUE(Move_looks_natural(b, go.search_moves[k], 0));
        EXPECT_NE(Move_text(go.search_moves[k]), "a8b8");
    }
    for (const int ply : {16, 17, 40}) {
        Go_parameters late;
        First_moves_keep(b, ply, "", late);
        EXPECT_EQ(late.search_move_count, 0) << ply;
    }
    Bitboard check =
        Position_from_fen("rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3");
    Go_parameters in_check;
    First_moves_keep(check, 5, "", in_check);
    EXPECT_EQ(in_check.search_move_count, 0);
    Go_parameters chosen;
    chosen.search_moves[0] = Move_named(b, "a8b8");
    chosen.search_move_count = 1;
    First_moves_keep(b, 3, "", chosen);
    EXPECT_EQ(chosen.search_move_count, 1);
    EXPECT_EQ(Move_text(chosen.search_moves[0]), "a8b8");
}

// The output of one "go" of the command loop at a level, from a fixed random source.
std::string Level_go(const std::string& position, bool own_book, std::uint64_t seed,
                     std::int32_t elo = 1000) {
    Zobrist_init();
    if (!hash_table) Hash_alloc();
    Hash_clear();
    engine_options = Engine_options{};
    engine_options.limit_strength = true;
    engine_options.elo = elo;
    engine_options.own_book = own_book;
    Bitboard b{};
    deep::Game_record record{};
    Position_command(position, b, &record);
    char moves[Line_capacity];
    Moves_text_copy(position, moves);
    Hash_key_full(b);
    std::int64_t node_start = 0;
    strength_random.state = seed;
    testing::internal::CaptureStdout();
    Go_command("go depth 50", b, moves, node_start, Clock_ms(), record);
    const std::string output = testing::internal::GetCapturedStdout();
    engine_options = Engine_options{};
    return output;
}

// With OwnBook false a level searches exactly as without the book, node for node, from the same
// random source: here where the first-move rule would have kept it from some moves.
TEST(FirstMoves, OwnBookFalsePlaysAsBefore) {
    const std::string position = "position startpos moves c2c4 b8c6 b1c3 g8f6 g1f3";
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        const std::string off = Level_go(position, false, seed);
        Go_parameters go = Go_parse("go depth 50");
        go.strength_elo = 1000;
        Zobrist_init();
        Hash_clear();
        Bitboard b{};
        Position_command(position, b);
        Hash_key_full(b);
        std::int64_t node_start = 0;
        strength_random.state = seed;
        testing::internal::CaptureStdout();
        Play_go(b, go, Game_history_decode("c2c4 b8c6 b1c3 g8f6 g1f3"), node_start);
        const std::string before = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(Iteration_lines(off).empty()) << off;
        EXPECT_EQ(Value_after(Iteration_lines(off).back(), "nodes"),
                  Value_after(Iteration_lines(before).back(), "nodes"));
        EXPECT_EQ(Bestmove_of(off), Bestmove_of(before));
        const std::string on = Level_go(position, true, seed);
        EXPECT_NE(Value_after(Iteration_lines(on).back(), "nodes"),
                  Value_after(Iteration_lines(off).back(), "nodes"))
            << "the rule keeps the search from some moves here";
    }
}

// The issue's own openings, played by a beginner: out of the book, from many random sources,
// the level never walks its rook or king nor takes its queen on a third walk.
TEST(FirstMoves, ABeginnerOutOfTheBookPlaysNaturalMoves) {
    const char* positions[] = {
        "position startpos moves c2c4 b8c6 b1c3 a7a6 g1f3",
        "position startpos moves e2e4 a7a6 d2d4 a6a5 g1f3",
        "position startpos moves d2d4 c7c6 c2c4 d8c7 b1c3 c7d6 g1f3",
    };
    for (const char* position : positions) {
        const std::string line = position;
        const std::string moves = line.substr(line.find("moves ") + 6);
        Bitboard b{};
        Position_command(position, b);
        const int queen_moves = Queen_moves_made(b, moves);
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            const std::string played = Bestmove_of(Level_go(position, true, seed, Elo_min));
            Bitboard at = b;
            EXPECT_TRUE(Move_looks_natural(at, Move_named(at, played), queen_moves))
                << position << ": " << played;
        }
    }
}

}  // namespace
