#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/record_check.h"
#include "uci/fen_parse.h"

namespace {

Bitboard Parsed(const std::string& text, Bitboard b = Bitboard{}) {
    Fen_parse(b, text);
    return b;
}

Bitmask Bit(int s) {
    return Bitmask{1} << s;
}

TEST(FenParse, StartPosition) {
    const Bitboard b = Parsed(std::string(Start_position_text));
    EXPECT_EQ(b.all_piece, 0xFFFF00000000FFFFull);
    EXPECT_EQ(b.all_white_piece, 0xFFFFull);
    EXPECT_EQ(b.all_black_piece, 0xFFFF000000000000ull);
    EXPECT_EQ(b.white_piece[Pawn], 0xFF00ull);
    EXPECT_EQ(b.black_piece[Pawn], 0x00FF000000000000ull);
    EXPECT_EQ(b.white_piece[Knight], Bit(sq::b1) | Bit(sq::g1));
    EXPECT_EQ(b.white_piece[Bishop], Bit(sq::c1) | Bit(sq::f1));
    EXPECT_EQ(b.white_piece[Rook], Bit(sq::a1) | Bit(sq::h1));
    EXPECT_EQ(b.white_piece[Queen], Bit(sq::d1));
    EXPECT_EQ(b.white_piece[King], Bit(sq::e1));
    EXPECT_EQ(b.black_piece[Queen], Bit(sq::d8));
    EXPECT_EQ(b.black_piece[King], Bit(sq::e8));
    EXPECT_EQ(b.white_piece[0], 0u);
    EXPECT_EQ(b.black_piece[0], 0u);
    EXPECT_EQ(b.white_name_from_coord[0], Rook);
    EXPECT_EQ(b.white_name_from_coord[7], Rook);
    EXPECT_EQ(b.black_name_from_coord[56], Rook);
    EXPECT_EQ(b.black_name_from_coord[63], Rook);
    EXPECT_EQ(b.black_name_from_coord[0], 0);
    for (int s = 16; s < 48; ++s) {
        EXPECT_EQ(b.white_name_from_coord[s], 0) << s;
        EXPECT_EQ(b.black_name_from_coord[s], 0) << s;
    }
    EXPECT_EQ(b.colour_move, 1);
    EXPECT_EQ(b.castling_K, 1);
    EXPECT_EQ(b.castling_Q, 1);
    EXPECT_EQ(b.castling_k, 1);
    EXPECT_EQ(b.castling_q, 1);
    EXPECT_EQ(b.taking_passage_yes, 0);
    EXPECT_EQ(b.taking_passage_x, 0);
    EXPECT_EQ(b.taking_passage_y, 0);
    EXPECT_EQ(Record_fault(b), "");
}

TEST(FenParse, ReplacesThePiecesButNotKeyOrMaterial) {
    Bitboard b = Parsed(std::string(Start_position_text));
    b.hash_key = 0x1234;
    b.eval = 77;
    b = Parsed("fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1", b);
    EXPECT_EQ(b.all_piece, Bit(sq::e1) | Bit(sq::e8));
    EXPECT_EQ(b.white_piece[Pawn], 0u);
    EXPECT_EQ(b.black_name_from_coord[sq::a8], 0);
    EXPECT_EQ(b.hash_key, 0x1234u);
    EXPECT_EQ(b.eval, 77);
    EXPECT_EQ(b.colour_move, 0);
    EXPECT_EQ(Record_fault(b), "");
}

TEST(FenParse, SkipsTheLeadingWordAndItsBlanks) {
    const Bitboard a = Parsed("fen    8/8/8/8/8/8/8/K6k w - - 0 1");
    EXPECT_EQ(a.white_piece[King], Bit(sq::a1));
    EXPECT_EQ(a.black_piece[King], Bit(sq::h1));
    const Bitboard b = Parsed("anything 8/8/8/8/8/8/8/K6k b - - 0 1");
    EXPECT_EQ(b.white_piece[King], Bit(sq::a1));
    EXPECT_EQ(b.colour_move, 0);
}

TEST(FenParse, SideToMoveKeepsThePreviousOneUnlessWOrB) {
    Bitboard black{};
    black.colour_move = 0;
    Bitboard white{};
    white.colour_move = 1;
    const char* board = "fen 4k3/8/8/8/8/8/8/4K3";
    for (const char* rest : {" x - - 0 1", " W - - 0 1", " - - 0 1", "", " "}) {
        EXPECT_EQ(Parsed(std::string(board) + rest, black).colour_move, 0) << rest;
        EXPECT_EQ(Parsed(std::string(board) + rest, white).colour_move, 1) << rest;
    }
    EXPECT_EQ(Parsed(std::string(board) + " w - - 0 1", black).colour_move, 1);
    EXPECT_EQ(Parsed(std::string(board) + " b - - 0 1", white).colour_move, 0);
    EXPECT_EQ(Parsed(std::string(board) + "   b - - 0 1", white).colour_move, 0);
}

TEST(FenParse, CastlingLettersSetTheirFlags) {
    struct Case {
        const char* rights;
        int K, Q, k, q;
    };
    const Case cases[] = {
        {"KQkq", 1, 1, 1, 1}, {"-", 0, 0, 0, 0},  {"K", 1, 0, 0, 0},
        {"q", 0, 0, 0, 1},    {"kQ", 0, 1, 1, 0}, {"Kx-q", 1, 0, 0, 1},
    };
    Bitboard all{};
    all.castling_K = all.castling_Q = all.castling_k = all.castling_q = 1;
    for (const Case& c : cases) {
        const Bitboard b =
            Parsed(std::string("fen r3k2r/8/8/8/8/8/8/R3K2R w ") + c.rights + " - 0 1", all);
        EXPECT_EQ(b.castling_K, c.K) << c.rights;
        EXPECT_EQ(b.castling_Q, c.Q) << c.rights;
        EXPECT_EQ(b.castling_k, c.k) << c.rights;
        EXPECT_EQ(b.castling_q, c.q) << c.rights;
    }
}

// Chess960: Shredder's file letters, X-FEN's K and Q for the outermost rook and a file letter
// for an inner one; a letter that names no rook beside the king gives nothing.
TEST(FenParse, Chess960CastlingLettersNameTheRooks) {
    struct Case {
        const char* fen;
        const char* rights;  // the rights as K Q k q, each its rook's square or "-"
    };
    const Case cases[] = {
        {"rk5r/8/8/8/8/8/8/RK5R w HAha", "h1 a1 h8 a8"},
        {"rk5r/8/8/8/8/8/8/RK5R w KQkq", "h1 a1 h8 a8"},
        {"rk5r/8/8/8/8/8/8/RK5R w AHah", "h1 a1 h8 a8"},    // any order
        {"1r3kr1/8/8/8/8/8/8/1K2R2R w Kkq", "h1 - g8 b8"},  // the outermost rook
        {"1r3kr1/8/8/8/8/8/8/1K2R2R w E", "e1 - - -"},      // an inner one by its file
        {"rr4kr/8/8/8/8/8/8/RR4KR w BQb", "- a1 - b8"},     // the last letter of a side wins
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "h1 a1 h8 a8"},  // chess's own start squares
        {"rk5r/8/8/8/8/8/8/RK5R w GC-", "- - - -"},         // no rook on those files
        {"rk5r/8/8/8/8/8/8/RK5R w Bb", "- - - -"},          // the king's own file
        {"rk5r/8/8/8/8/8/8/R6R w HAha", "- - h8 a8"},       // no white king on its first rank
    };
    const auto square = [](int on, int s) {
        return on ? std::string{char('a' + s % 8), char('1' + s / 8)} : "-";
    };
    for (const Case& c : cases) {
        Bitboard b{};
        Fen_parse(b, std::string("fen ") + c.fen + " - 0 1", true);
        EXPECT_EQ(b.chess960, 1);
        const std::string rights = square(b.castling_K, b.castling_rook_K) + " " +
                                   square(b.castling_Q, b.castling_rook_Q) + " " +
                                   square(b.castling_k, b.castling_rook_k) + " " +
                                   square(b.castling_q, b.castling_rook_q);
        EXPECT_EQ(rights, c.rights) << c.fen;
    }
}

// Outside Chess960 file letters are passed over and K and Q keep their corners.
TEST(FenParse, ChessIgnoresFileLetters) {
    const Bitboard b = Parsed("fen rk5r/8/8/8/8/8/8/RK5R w HAhaKQkq - 0 1");
    EXPECT_EQ(b.chess960, 0);
    EXPECT_EQ(b.castling_K | b.castling_Q | b.castling_k | b.castling_q, 0);
    const Bitboard c = Parsed("fen r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1");
    EXPECT_EQ(c.castling_K | c.castling_Q | c.castling_k | c.castling_q, 0);
}

TEST(FenParse, CastlingRightsNeedKingAndRookAtHome) {
    struct Case {
        const char* board;
        int K, Q, k, q;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R", 1, 1, 1, 1},
        {"r3k2r/8/8/8/8/8/8/R4K1R", 0, 0, 1, 1},  // white king on f1
        {"r3k2r/8/8/8/8/8/8/R3K3", 0, 1, 1, 1},   // no rook on h1
        {"r3k2r/8/8/8/8/8/8/4K2R", 1, 0, 1, 1},   // no rook on a1
        {"r3k2r/8/8/8/8/8/8/r3K2R", 1, 0, 1, 1},  // a black rook on a1
        {"r3k2r/8/8/8/8/8/8/N3K2B", 0, 0, 1, 1},  // other pieces in the corners
        {"r3k2r/8/8/8/8/8/8/R3k2R", 0, 0, 1, 1},  // a black king on e1
        {"r2k3r/8/8/8/8/8/8/R3K2R", 1, 1, 0, 0},  // black king on d8
        {"r3k3/8/8/8/8/8/8/R3K2R", 1, 1, 0, 1},   // no rook on h8
        {"4k2r/8/8/8/8/8/8/R3K2R", 1, 1, 1, 0},   // no rook on a8
        {"R3k2r/8/8/8/8/8/8/R3K2R", 1, 1, 1, 0},  // a white rook on a8
        {"r3K2r/8/8/8/8/8/8/R6R", 0, 0, 0, 0},    // a white king on e8
    };
    for (const Case& c : cases) {
        const Bitboard b = Parsed(std::string("fen ") + c.board + " w KQkq - 0 1");
        EXPECT_EQ(b.castling_K, c.K) << c.board;
        EXPECT_EQ(b.castling_Q, c.Q) << c.board;
        EXPECT_EQ(b.castling_k, c.k) << c.board;
        EXPECT_EQ(b.castling_q, c.q) << c.board;
    }
}

TEST(FenParse, EnPassantSquareStaysOnlyBehindAPawnThatJustDoubleStepped) {
    struct Case {
        const char* fen;
        bool kept;
        int x, y;
    };
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", true, 3, 5},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", true, 3, 2},
        {"4k3/8/8/p7/8/8/8/4K3 w - a6 0 1", true, 0, 5},  // no pawn can take: still kept
        {"4k3/8/8/7p/8/8/8/4K3 w - h6 0 1", true, 7, 5},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", false, 0, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", false, 0, 0},  // wrong side to move
        {"4k3/8/8/8/3Pp3/8/8/4K3 w - d3 0 1", false, 0, 0},
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", false, 0, 0},     // no pawn beyond the square
        {"4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1", false, 0, 0},    // a pawn of the wrong colour
        {"4k3/8/8/3nP3/8/8/8/4K3 w - d6 0 1", false, 0, 0},    // not a pawn
        {"4k3/8/3b4/3pP3/8/8/8/4K3 w - d6 0 1", false, 0, 0},  // the square is occupied
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d5 0 1", false, 0, 0},    // wrong rank
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d4 0 1", false, 0, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - z6 0 1", false, 0, 0},  // not a file
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d9 0 1", false, 0, 0},  // not a rank
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d", false, 0, 0},       // text ends inside the field
        {"4k3/8/8/3pP3/8/8/8/4K3 w - 0 1", false, 0, 0},     // a clock read in its place
    };
    for (const Case& c : cases) {
        Bitboard previous{};
        previous.taking_passage_yes = 1;
        previous.taking_passage_x = 6;
        previous.taking_passage_y = 2;
        const Bitboard b = Parsed(std::string("fen ") + c.fen, previous);
        EXPECT_EQ(b.taking_passage_yes, c.kept ? 1 : 0) << c.fen;
        EXPECT_EQ(b.taking_passage_x, c.x) << c.fen;
        EXPECT_EQ(b.taking_passage_y, c.y) << c.fen;
    }
}

TEST(FenParse, TextEndingEarlyStillRunsTheRemainingSteps) {
    Bitboard previous{};
    previous.colour_move = 0;
    previous.castling_K = previous.castling_q = 1;
    previous.taking_passage_yes = 1;
    previous.taking_passage_x = 4;
    previous.taking_passage_y = 2;
    for (const char* text : {"fen r3k2r/8/8/8/8/8/8/R3K2R", "fen r3k2r/8/8/8", "fen ", "fen", ""}) {
        const Bitboard b = Parsed(text, previous);
        EXPECT_EQ(b.colour_move, 0) << text;
        EXPECT_EQ(b.castling_K + b.castling_Q + b.castling_k + b.castling_q, 0) << text;
        EXPECT_EQ(b.taking_passage_yes, 0) << text;
        EXPECT_EQ(Record_fault(b), "") << text;
    }
    const Bitboard partial = Parsed("fen r3k2r/8/8/8", previous);
    EXPECT_EQ(partial.all_piece, Bit(sq::a8) | Bit(sq::e8) | Bit(sq::h8));
    // The side letter alone: the rights are still cleared.
    const Bitboard side_only = Parsed("fen r3k2r/8/8/8/8/8/8/R3K2R w", previous);
    EXPECT_EQ(side_only.colour_move, 1);
    EXPECT_EQ(side_only.castling_K, 0);
}

TEST(FenParse, MalformedBoardsNeverPlaceOffTheBoard) {
    struct Case {
        const char* board;
        Bitmask white, black;
    };
    const Case cases[] = {
        // A ninth piece on a rank places nothing; the next rank starts at the a-file.
        {"rnbqkbnrr/8/8/8/8/8/8/4K3", 0x10, 0xFF00000000000000ull},
        {"8K/8/8/8/8/8/8/8", 0, 0},
        {"7K1/8/8/8/8/8/8/8", Bit(sq::h8), 0},
        {"44K/8/8/8/8/8/8/8", 0, 0},
        {"88888888K/p7/8/8/8/8/8/8", 0, Bit(sq::a7)},
        // Digits 0 and 9 and other characters advance one file.
        {"9K/8/8/8/8/8/8/8", Bit(sq::b8), 0},
        {"0K/8/8/8/8/8/8/8", Bit(sq::b8), 0},
        {"x.K/8/8/8/8/8/8/8", Bit(sq::c8), 0},
        // A "/" after the first rank leads below the board: nothing is placed there.
        {"8/8/8/8/8/8/8/8/K", 0, 0},
        {"8/8/8/8/8/8/8/7k/K", 0, Bit(sq::h1)},
        {"8/8/8/8/8/8/8/3/K", 0, 0},
        {"8/8/8/8/8/8/8/2R/K//Q", Bit(sq::c1), 0},
        {"8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/KQRBNP", 0, 0},
        // Short boards leave the lower ranks empty.
        {"K", Bit(sq::a8), 0},
        {"k/P/8", Bit(sq::a7), Bit(sq::a8)},
    };
    for (const Case& c : cases) {
        const Bitboard b = Parsed(std::string("fen ") + c.board + " w - - 0 1");
        EXPECT_EQ(b.all_white_piece, c.white) << c.board;
        EXPECT_EQ(b.all_black_piece, c.black) << c.board;
        EXPECT_EQ(Record_fault(b), "") << c.board;
    }
}

TEST(FenParse, RandomTextKeepsTheRecordWellFormed) {
    // Texts made of FEN characters in any order; the record must stay within the board.
    const std::string alphabet = "pnbrqkPNBRQK12345678/ w-abcdefgh09x";
    std::mt19937 random(99);
    for (int n = 0; n < 3000; ++n) {
        std::string text = "fen ";
        const int length = static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        const Bitboard b = Parsed(text);
        ASSERT_EQ(Record_fault(b), "") << text;
        ASSERT_LE(b.colour_move, 1) << text;
        if (b.taking_passage_yes) {
            ASSERT_GE(b.taking_passage_x, 0) << text;
            ASSERT_LE(b.taking_passage_x, 7) << text;
            ASSERT_TRUE(b.taking_passage_y == 2 || b.taking_passage_y == 5) << text;
        }
        ASSERT_TRUE(!b.castling_K || b.white_name_from_coord[sq::h1] == Rook) << text;
        ASSERT_TRUE(!b.castling_q || b.black_name_from_coord[sq::a8] == Rook) << text;
    }
}

TEST(FenParse, FileAndRankCharacters) {
    EXPECT_EQ(File_from_char('a'), 0);
    EXPECT_EQ(File_from_char('h'), 7);
    EXPECT_EQ(File_from_char('i'), -1);
    EXPECT_EQ(File_from_char('A'), -1);
    EXPECT_EQ(Rank_from_char('1'), 0);
    EXPECT_EQ(Rank_from_char('8'), 7);
    EXPECT_EQ(Rank_from_char('9'), -1);
    EXPECT_EQ(Rank_from_char('0'), -1);
}

}  // namespace
