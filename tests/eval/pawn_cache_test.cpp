// The pawn scores kept between evaluations must never leak from one position into another:
// not between pawn structures that share a slot, not between the two phases of one structure.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/non_pawn_material.h"
#include "eval/evaluate.h"
#include "eval/literal_evaluate.h"
#include "eval/pawn_cache.h"
#include "support/positions.h"

namespace {

// The position without Them's knights, bishops, rooks and queens: Us's king and pawns then
// play the ending whatever they played before, on the very same pawns.
template <Color Them>
Bitboard Without_pieces(Bitboard b) {
    auto& names = Names_of<Them>(b);
    for (int s = 0; s < 64; ++s) {
        if (names[s] < Knight || names[s] > Queen) continue;
        const Bitmask bit = Bitmask{1} << s;
        Pieces_of<Them>(b)[names[s]] &= ~bit;
        All_of<Them>(b) &= ~bit;
        b.all_piece &= ~bit;
        names[s] = 0;
    }
    Non_pawn_full(b);
    return b;
}

std::vector<Bitboard> Random_positions(std::uint32_t seed, int count) {
    const std::vector<std::string> starts = {
        Start_fen, "r3k2r/pp3ppp/2n5/3pp3/3PP3/2N5/PP3PPP/R3K2R w KQkq - 0 1",
        "8/pp3kpp/2p1p3/3p4/3P4/2P1P3/PP3KPP/8 w - - 0 1"};
    std::vector<Bitboard> positions;
    for (const std::string& fen : Random_fens(seed, count, 120, starts))
        positions.push_back(Position_from_fen(fen));
    return positions;
}

TEST(PawnCache, SlotsSharedByDifferentPawnsNeverMixThem) {
    const std::vector<Bitboard> positions = Random_positions(31, 3000);
    // Positions by slot, one per distinct pawn structure.
    std::map<std::size_t, std::vector<const Bitboard*>> by_slot;
    std::set<std::pair<Bitmask, Bitmask>> seen;
    for (const Bitboard& b : positions)
        if (seen.emplace(b.white_piece[Pawn], b.black_piece[Pawn]).second)
            by_slot[Pawn_cache_slot(b.white_piece[Pawn], b.black_piece[Pawn])].push_back(&b);
    int shared = 0;
    for (const auto& [slot, group] : by_slot) {
        if (group.size() < 2) continue;
        ++shared;
        // Each evaluation replaces the entry of the one before, then the first comes back.
        for (int round = 0; round < 2; ++round)
            for (const Bitboard* b : group) {
                EXPECT_EQ(Evaluate(*b), literal::Evaluate(*b)) << Fen_of(*b);
                const Bitboard stripped = Without_pieces<Black>(*b);
                EXPECT_EQ(Evaluate(stripped), literal::Evaluate(stripped)) << Fen_of(stripped);
            }
    }
    EXPECT_GT(shared, 100);
}

TEST(PawnCache, EachPhaseOfTheSamePawnsScoresItsOwn) {
    int flips = 0;
    for (const Bitboard& b : Random_positions(57, 400)) {
        const Bitboard no_black = Without_pieces<Black>(b);
        const Bitboard no_white = Without_pieces<White>(b);
        const Bitboard neither = Without_pieces<White>(no_black);
        // The same pawns in turn with every pair of ending flags, and back to the first.
        for (const Bitboard* v : {&b, &no_black, &no_white, &neither, &b, &neither, &no_black})
            EXPECT_EQ(Evaluate(*v), literal::Evaluate(*v)) << Fen_of(*v);
        if (literal::Non_pawn(b.black_name_from_coord) > 1600 &&
            literal::Non_pawn(b.white_name_from_coord) > 1600)
            ++flips;
    }
    // Most of these start in the middle game for both sides, so both flags really change.
    EXPECT_GT(flips, 100);
}

// Boards no game reaches: pawns on the first and last rank, kings missing or doubled. Each is
// scored twice, the second time from the table.
TEST(PawnCache, OddBoardsAgreeWithTheLiteralReading) {
    const char* const fens[] = {
        "P6P/8/8/8/8/8/8/p6p w - - 0 1",
        "pppppppp/8/8/8/8/8/8/PPPPPPPP w - - 0 1",
        "4k3/P7/8/8/8/8/7p/4K3 w - - 0 1",
        "8/3p4/8/8/8/8/3P4/8 w - - 0 1",
        "k6k/pppppppp/8/8/8/8/PPPPPPPP/K6K w - - 0 1",
        "rnbqkbnr/8/8/8/8/8/8/RNBQKBNR w - - 0 1",
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "P1P1P1P1/1p1p1p1p/8/8/8/8/P1P1P1P1/1p1p1p1p w - - 0 1",
        "qqqqkqqq/pppppppp/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1",
    };
    for (const char* fen : fens) {
        const Bitboard b = Position_from_fen(fen);
        // The board is set up as written, odd pawns included.
        const std::string board = std::string(fen).substr(0, std::string(fen).find(' '));
        ASSERT_EQ(Fen_of(b).substr(0, board.size() + 1), board + " ") << fen;
        const Bitboard stripped = Without_pieces<White>(Without_pieces<Black>(b));
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(Evaluate(b), literal::Evaluate(b)) << fen;
            EXPECT_EQ(Evaluate(stripped), literal::Evaluate(stripped)) << fen;
        }
    }
}

// Positions in the order a game reaches them, where a structure comes back after a few moves.
TEST(PawnCache, AgreesAlongRandomGames) {
    std::mt19937 random(99);
    int evaluations = 0;
    for (int game = 0; game < 60; ++game) {
        Bitboard b = Position_from_fen(Start_fen);
        for (int ply = 0; ply < 200; ++ply) {
            ASSERT_EQ(Evaluate(b), literal::Evaluate(b)) << Fen_of(b);
            ++evaluations;
            const std::vector<Move> moves = Legal_moves(b);
            if (moves.empty()) break;
            Play(b, moves[random() % moves.size()]);
        }
    }
    EXPECT_GT(evaluations, 5000);
}

}  // namespace

namespace {

// Pawns scattered at random over the whole board, the first and last ranks included, in
// densities from a few to most squares: the passed, free and doubled counts meet every file
// edge and every pile-up.
TEST(PawnCache, RandomPawnSetsAgreeWithTheLiteralReading) {
    std::mt19937 random(404);
    for (int round = 0; round < 3000; ++round) {
        const unsigned density = 2 + random() % 14;  // in sixteenths of the free squares
        std::string rows[8];
        for (int rank = 7; rank >= 0; --rank) {
            for (int file = 0; file < 8; ++file) {
                const int square = rank * 8 + file;
                char piece = '1';
                if (square == sq::e1)
                    piece = 'K';
                else if (square == sq::e8)
                    piece = 'k';
                else if (random() % 16 < density)
                    piece = random() % 2 ? 'P' : 'p';
                rows[7 - rank] += piece;
            }
        }
        std::string fen;
        for (int row = 0; row < 8; ++row)
            fen += rows[row] + (row < 7 ? "/" : " w - - 0 1");
        const Bitboard b = Position_from_fen(fen);
        ASSERT_EQ(Evaluate(b), literal::Evaluate(b)) << fen;
    }
}

}  // namespace
