/*
 * Supplies positions for tests and turns boards and moves into text. Random_fens ties the helpers
 * together: it parses a start position, repeatedly picks from Legal_moves and hands the choice to
 * Play, then writes the result with Fen_of. The side to move is held in colour_move, 1 for White,
 * and selects the White or Black version of the move templates.
 */
#include "support/positions.h"

#include <random>

#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "io/output.h"
#include "uci/fen_parse.h"

const char* const Start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

const std::vector<std::string> Perft_fens = {
    Start_fen,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

// Castling rights appear in both notations, as KQkq and as the files of the rooks: HFhf goes with
// rooks on the f and h files.
const std::vector<std::string> Chess960_start_fens = {
    "rkbnqbnr/pppppppp/8/8/8/8/PPPPPPPP/RKBNQBNR w HAha - 0 1",
    "rkrbbnnq/pppppppp/8/8/8/8/PPPPPPPP/RKRBBNNQ w KQkq - 0 1",
    "nrkbbrqn/pppppppp/8/8/8/8/PPPPPPPP/NRKBBRQN w KQkq - 0 1",
    "rnqbbnkr/pppppppp/8/8/8/8/PPPPPPPP/RNQBBNKR w KQkq - 0 1",
    "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1",
    "qrbknbrn/pppppppp/8/8/8/8/PPPPPPPP/QRBKNBRN w GBgb - 0 1",
};

Bitboard Position_from_fen(const std::string& fen, bool chess960) {
    Bitboard b{};
    Fen_parse(b, "fen " + fen, chess960);
    return b;
}

// Ranks are written from the eighth down, with square 0 at a1 and 56 at a8. The move counters are
// not taken from the board: the text always ends in "0 1".
std::string Fen_of(const Bitboard& b) {
    static const char white_letters[] = " PNBRQK";
    static const char black_letters[] = " pnbrqk";
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int s = rank * 8 + file;
            char letter = 0;
            if (b.white_name_from_coord[s]) letter = white_letters[b.white_name_from_coord[s]];
            if (b.black_name_from_coord[s]) letter = black_letters[b.black_name_from_coord[s]];
            if (!letter) {
                ++empty;
                continue;
            }
            // A run of empty squares is written before the piece that ends it, or after the loop
            // when it reaches the h file. With rooks on a8 and f8 and a king on g8, the row
            // becomes "r4rk1".
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += letter;
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank) fen += '/';
    }
    fen += b.colour_move == 1 ? " w " : " b ";
    std::string rights;
    const auto file = [](int square, char a) { return static_cast<char>(a + square % 8); };
    // Chess960 names the rook's file, since the rook may start anywhere: a white castling rook on
    // square 5 gives 'F'.
    if (b.chess960) {
        if (b.castling_K) rights += file(b.castling_rook_K, 'A');
        if (b.castling_Q) rights += file(b.castling_rook_Q, 'A');
        if (b.castling_k) rights += file(b.castling_rook_k, 'a');
        if (b.castling_q) rights += file(b.castling_rook_q, 'a');
    } else {
        if (b.castling_K) rights += 'K';
        if (b.castling_Q) rights += 'Q';
        if (b.castling_k) rights += 'k';
        if (b.castling_q) rights += 'q';
    }
    fen += rights.empty() ? "-" : rights;
    fen += ' ';
    if (b.taking_passage_yes) {
        // Both coordinates count from zero, so x = 4 and y = 2 give "e3".
        fen += static_cast<char>('a' + b.taking_passage_x);
        fen += static_cast<char>('1' + b.taking_passage_y);
    } else {
        fen += '-';
    }
    return fen + " 0 1";
}

namespace {

// Tries each generated move on the board itself and takes it back, so b ends as it began. A
// refused move is not unmade here, which relies on Make_legal_move leaving the board unchanged
// when it returns false.
template <Color Us>
std::vector<Move> Legal_moves_of(Bitboard& b) {
    Move_list list;
    Generate_all<Us>(b, list);
    std::vector<Move> legal;
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        if (!Make_legal_move<Us>(b, list, i, undo)) continue;
        Unmake_move<Us>(b, list, i, undo);
        legal.push_back(list.moves[i]);
    }
    return legal;
}

}  // namespace

std::vector<Move> Legal_moves(Bitboard& b) {
    return b.colour_move == 1 ? Legal_moves_of<White>(b) : Legal_moves_of<Black>(b);
}

// The move must already be legal for the side to move, as nothing is checked here. It is wrapped
// in a list of one because Make_move takes a list and an index. The undo record is dropped, so the
// move cannot be taken back.
void Play(Bitboard& b, Move move) {
    Move_list list;
    list.moves[0] = move;
    list.capture_count = list.move_count = 1;
    Move_undo undo;
    if (b.colour_move == 1)
        Make_move<White>(b, list, 0, undo);
    else
        Make_move<Black>(b, list, 0, undo);
    // Legal_moves and the next Play read the side from here, so it has to change after every move.
    b.colour_move ^= 1;
}

std::string Move_text(Move move) {
    Output_text text{};
    Append_move(text, move);
    return std::string(text.data, text.length);
}

// The same arguments give the same positions. Starts are used in turn, so with six of them n = 7
// takes starts[1]; the list must not be empty, because its size is a divisor. Each game lasts 0 to
// max_plies plies, or fewer if no legal move is left.
std::vector<std::string> Random_fens(std::uint32_t seed, int count, int max_plies,
                                     const std::vector<std::string>& starts, bool chess960) {
    std::mt19937 random(seed);
    std::vector<std::string> fens;
    for (int n = 0; n < count; ++n) {
        Bitboard b =
            Position_from_fen(starts[static_cast<std::size_t>(n) % starts.size()], chess960);
        const int plies = static_cast<int>(random() % static_cast<std::uint32_t>(max_plies + 1));
        for (int ply = 0; ply < plies; ++ply) {
            const std::vector<Move> moves = Legal_moves(b);
            if (moves.empty()) break;
            Play(b, moves[random() % moves.size()]);
        }
        fens.push_back(Fen_of(b));
    }
    return fens;
}
