// The colour mirror of a position, for symmetry checks of the evaluation.
#pragma once

#include <string>

// Ranks flipped and colours exchanged, with side to move, castling rights and the en-passant
// square to match. Takes a full FEN (board, side, castling, en passant).
std::string Mirror_fen(const std::string& fen);
