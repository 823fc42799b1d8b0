// Random and mangled "position" lines must never crash the setup or leave a record that breaks
// its invariants. Run under AddressSanitizer and UndefinedBehaviorSanitizer, this also shows any
// write outside the board.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/positions.h"
#include "uci/fen_parse.h"
#include "uci/position_command.h"

namespace {

// Empty when the record is well formed, else what is wrong with it.
std::string Record_fault(const Bitboard& b) {
    // The colour sets are rebuilt from the six piece sets and then compared with the stored ones,
    // which have to be kept in step with every change to the board.
    Bitmask white = 0, black = 0;
    for (int n = 1; n <= 6; ++n) {
        white |= b.white_piece[n];
        black |= b.black_piece[n];
    }
    if (b.white_piece[0] || b.black_piece[0]) return "piece set 0 not empty";
    if (white != b.all_white_piece || black != b.all_black_piece) return "colour set";
    if (white & black) return "white and black share a square";
    if (b.all_piece != (white | black)) return "all_piece";
    for (int s = 0; s < 64; ++s) {
        const int w = b.white_name_from_coord[s], k = b.black_name_from_coord[s];
        // The range is tested first because the loop below cannot see it: a name of 9 on a square
        // with no piece bits would match none of 1 to 6 and pass.
        if (w < 0 || w > 6 || k < 0 || k > 6) return "name out of range on " + std::to_string(s);
        for (int n = 1; n <= 6; ++n) {
            // Set and table must agree both ways: bit s is set in set n exactly when the table
            // names n there. A name of 0 thus needs all six bits clear, and a square held by two
            // sets always fails.
            if (((b.white_piece[n] >> s) & 1) != (w == n)) return "white name table";
            if (((b.black_piece[n] >> s) & 1) != (k == n)) return "black name table";
        }
    }
    if (b.colour_move > 1) return "colour_move";
    if (b.castling_K > 1 || b.castling_Q > 1 || b.castling_k > 1 || b.castling_q > 1)
        return "castling flag";
    if (b.taking_passage_yes > 1) return "taking_passage_yes";
    // The coordinates matter only while the flag is set, so old values may remain after it is
    // cleared. Counted from 0, rows 2 and 5 are the third and sixth ranks, the only ones a double
    // pawn step passes over.
    if (b.taking_passage_yes && (b.taking_passage_x < 0 || b.taking_passage_x > 7 ||
                                 (b.taking_passage_y != 2 && b.taking_passage_y != 5)))
        return "en-passant square";
    return "";
}

// All choices come from one seeded generator, so a seed always gives the same sequence of lines
// and a failure can be repeated. Adding or removing a single draw changes every line after it.
class Line_maker {
public:
    explicit Line_maker(std::uint32_t seed) : random_(seed) {
        // This assignment replaces the whole vector, so it has to come before the FENs appended
        // below.
        fens_ = Random_fens(seed, 40, 60, Perft_fens);
        for (const std::string& fen : Perft_fens)
            fens_.push_back(fen);
        fens_.push_back("8/8/8/8/8/8/8/8 w - - 0 1");  // no kings
        fens_.push_back(
            "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp b - - 0 1");  // pawns on the edge ranks
        // Castling rights without rooks or kings on their home squares, and an en-passant square
        // with no pawn near it.
        fens_.push_back("k7/8/8/8/8/8/8/K6q w KQkq e3 0 1");
    }

    std::string Next() {
        switch (Below(8)) {
            case 0:
                return "position " + Random_text(Below(120), true);
            case 1:
                // The cut keeps 0 to 89 characters and can fall inside any field; a FEN shorter
                // than that stays whole.
                return "position fen " + Fen().substr(0, Below(90));
            case 2:
                return "position fen " + Overfull_board();
            case 3:
                return "position fen " + Odd_passage();
            case 4:
                return Mutated("position fen " + Fen() + " moves " + Random_moves());
            case 5:
                return "position startpos moves " + Random_moves();
            case 6:
                return Mutated("position fen " + Fen() + " moves e2e4 e7e5 a7a8q h2h1n e1g1");
            default:
                return Mutated(Legal_game());
        }
    }

private:
    // Gives 0 to n - 1. The test for zero avoids a division by zero and makes no draw.
    std::uint32_t Below(std::uint32_t n) { return n ? random_() % n : 0; }

    const std::string& Fen() { return fens_[Below(static_cast<std::uint32_t>(fens_.size()))]; }

    char Any_char(bool all_bytes) {
        static const std::string alphabet = "pnbrqkPNBRQK12345678/ -wbKQkqa-h0912e3e6xz";
        // One character in four is any byte from 1 to 255, never the terminating zero. Bytes from
        // 128 up are negative where char is signed.
        if (all_bytes && Below(4) == 0) return static_cast<char>(1 + Below(255));
        return alphabet[Below(static_cast<std::uint32_t>(alphabet.size()))];
    }

    std::string Random_text(std::uint32_t length, bool all_bytes) {
        std::string text;
        for (std::uint32_t i = 0; i < length; ++i)
            text += Any_char(all_bytes);
        return text;
    }

    // Extra pieces, digits and rank marks dropped into the board field.
    std::string Overfull_board() {
        std::string fen = Fen();
        // The end of the board field is looked up once. Insertions only lengthen the field, so
        // later positions still fall inside it.
        const std::size_t board_end = fen.find(' ');
        for (std::uint32_t n = 1 + Below(12); n > 0; --n) {
            static const std::string extra = "PpKkQq8899//";
            const std::size_t at = Below(static_cast<std::uint32_t>(board_end + 1));
            fen.insert(at, 1, extra[Below(static_cast<std::uint32_t>(extra.size()))]);
        }
        return fen;
    }

    // A FEN whose side, castling or en-passant fields are replaced by nonsense.
    std::string Odd_passage() {
        std::string fen = Fen();
        const std::size_t board_end = fen.find(' ');
        std::string tail = fen.substr(0, board_end);
        tail += ' ';
        // Each field may come out empty, which leaves two blanks in a row, and may itself contain
        // blanks that shift the fields after it.
        tail += Random_text(Below(3), false);
        tail += ' ';
        tail += Random_text(Below(6), false);
        tail += ' ';
        tail += Random_text(Below(4), true);
        if (Below(2)) tail += " 0 1";
        return tail;
    }

    std::string Random_moves() {
        std::string moves;
        for (std::uint32_t n = Below(12); n > 0; --n) {
            static const std::string squares = "abcdefgh12345678qrbnxQ ";
            for (std::uint32_t k = Below(7); k > 0; --k)
                moves += squares[Below(static_cast<std::uint32_t>(squares.size()))];
            moves += ' ';
        }
        return moves;
    }

    // A line of legal moves, promotions and castling included where the game reaches them.
    std::string Legal_game() {
        // The FEN is kept in a variable because each call of Fen() draws again; a second call
        // could name another position than the one the moves are generated from.
        const std::string fen = Fen();
        Bitboard b = Position_from_fen(fen);
        std::string line = "position fen " + fen + " moves";
        for (std::uint32_t n = Below(40); n > 0; --n) {
            const std::vector<Move> moves = Legal_moves(b);
            if (moves.empty()) break;
            const Move move = moves[Below(static_cast<std::uint32_t>(moves.size()))];
            line += ' ';
            line += Move_text(move);
            Play(b, move);
        }
        return line;
    }

    std::string Mutated(std::string line) {
        // Up to five edits, so about one line in six passes through unchanged. The line is checked
        // for being empty because erasing can use it up, and there would be no character left to
        // overwrite.
        for (std::uint32_t n = Below(6); n > 0 && !line.empty(); --n) {
            const std::size_t at = Below(static_cast<std::uint32_t>(line.size()));
            switch (Below(3)) {
                case 0:
                    line[at] = Any_char(true);
                    break;
                case 1:
                    line.insert(at, 1, Any_char(true));
                    break;
                default:
                    line.erase(at, 1);
                    break;
            }
        }
        return line;
    }

    std::mt19937 random_;
    std::vector<std::string> fens_;
};

TEST(Position_fuzz, RandomLinesKeepTheRecordSound) {
    Line_maker maker(7301);
    // The same record is used for all lines, so whatever one line leaves behind is the starting
    // state of the next.
    Bitboard b{};
    static char moves_text[Line_capacity];
    testing::internal::CaptureStdout();  // the many warnings are expected
    int faults = 0;
    // As a faulty record carries over to the next line, one defect may be reported repeatedly;
    // five reports end the loop.
    for (int n = 0; n < 4000 && faults < 5; ++n) {
        const std::string line = maker.Next();
        Position_command(line, b);
        Moves_text_copy(line, moves_text);
        const std::string fault = Record_fault(b);
        if (!fault.empty()) {
            ++faults;
            ADD_FAILURE() << fault << " after " << testing::PrintToString(line);
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST(Position_fuzz, FenParseOfAnyTextKeepsTheRecordSound) {
    std::mt19937 random(99);
    Bitboard b{};
    for (int n = 0; n < 2000; ++n) {
        // Unlike the lines above, this text has no command in front and may contain zero bytes,
        // which std::string carries like any other.
        std::string text;
        for (std::uint32_t k = random() % 100; k > 0; --k)
            text += static_cast<char>(random() % 256);
        Fen_parse(b, text);
        const std::string fault = Record_fault(b);
        ASSERT_EQ(fault, "") << testing::PrintToString(text);
    }
}

}  // namespace
