// Counting the legal move paths of a position: the standard check of move generation.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

// Paths of depth plies with Us to move first.
template <Color Us>
std::uint64_t Perft_paths(Bitboard& b, int depth);

extern template std::uint64_t Perft_paths<White>(Bitboard&, int);
extern template std::uint64_t Perft_paths<Black>(Bitboard&, int);

// The same with the side to move of the record.
std::uint64_t Perft(Bitboard& b, int depth);
