// Positions for tests: set up from FEN, written back as FEN, and reached by random legal play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/bitboard.h"

// The position of a FEN text (board, side, castling, en passant), key and material not set;
// with chess960, its castling letters and castling moves are those of Chess960.
Bitboard Position_from_fen(const std::string& fen, bool chess960 = false);

// The FEN of a position: board, side, castling rights (in Chess960 as the rooks' files,
// HAha), en-passant square, "0 1".
std::string Fen_of(const Bitboard& b);

// Legal moves of the side to move, in generation order.
std::vector<Move> Legal_moves(Bitboard& b);

// Plays the move (one of Legal_moves) on the record and hands the move to the other side.
void Play(Bitboard& b, Move move);

// UCI text of a move: e2e4, e7e8q.
std::string Move_text(Move move);

// `count` positions reached by random legal play from the given FENs (taken in turn), each
// after 0 to max_plies moves; the same seed always gives the same positions. Games that end
// early (mate, stalemate) stop where they end.
std::vector<std::string> Random_fens(std::uint32_t seed, int count, int max_plies,
                                     const std::vector<std::string>& starts, bool chess960 = false);

extern const char* const Start_fen;
// The six published perft positions (start position first).
extern const std::vector<std::string> Perft_fens;
// Chess960 start positions: the king on b, c, d, f and g, rooks beside it or in the corners,
// castling letters of both kinds (HAha, KQkq).
extern const std::vector<std::string> Chess960_start_fens;
