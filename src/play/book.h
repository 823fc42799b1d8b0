// The opening book the limited strengths play from: positions of masters' games, each with the
// moves played there and how often (a weight), compiled in (book_data.cpp, which
// tools/book-reduce.mjs makes from Debian's gnuchess-book).
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "play/strength.h"

// Set apart the positions with black to move from those of the same placement with white to
// move (the position key holds only the placement).
inline constexpr std::uint64_t Book_black_to_move = 0x5bd1e9955bd1e995ull;

// The positions by key, ascending; the moves of position k stand from book_first_move[k] up to
// book_first_move[k + 1], the most played first: origin | destination << 6 | the promotion's
// piece code << 12.
extern const std::uint64_t book_keys[];
extern const std::uint16_t book_first_move[];
extern const std::uint16_t book_moves[];
extern const std::uint16_t book_weights[];
extern const int book_position_count;

// The key a position is found by, whatever the move order that reached it; b.hash_key must be
// up to date.
std::uint64_t Book_key(const Bitboard& b);

// The position's moves in the book: book_moves[first] onwards; count 0 when it is not there.
struct Book_entry {
    int first;
    int count;
};

Book_entry Book_find(std::uint64_t key);

// How a rating plays from the book: how many of its own moves (a fraction is the chance of one
// more), and the least share of a position's weight a move needs for the rating to know it.
struct Book_plan {
    double moves;
    double least_share;
};

Book_plan Book_plan_of(std::int32_t elo);

// The book move the rating plays in the position, chosen by weight among those it knows; 0 out
// of the book, past the rating's depth (game_ply: the plies of the game before the position)
// or when no book move is legal here.
Move Book_choose(Bitboard& b, int game_ply, std::int32_t elo, Random_source& random);

// Plays the book move the rating chooses, if any: writes "bestmove" with it and returns true.
bool Book_play(Bitboard& b, int game_ply, std::int32_t elo, Random_source& random);
