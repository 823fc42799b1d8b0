// The first moves of a limited strength out of its book, as a person's: in its first eight
// moves no quiet rook move, no quiet king move other than castling and no third queen move,
// unless the position asks for it.
#pragma once

#include <string_view>

#include "board/bitboard.h"
#include "search/deepening.h"

inline constexpr int First_moves_kept = 8;

// How many times the side to move's queen has moved in the moves of the game given (the moves
// of the "position" line, the last of them the opponent's); 0 without one queen.
int Queen_moves_made(const Bitboard& b, std::string_view moves_text);

// Whether a person would play the move here: a capture, castling, a promotion or a pawn or
// minor piece's move always; a rook's or king's quiet move, or the queen's third, only when it
// gives check or its piece stands attacked. The move must be legal in the position.
bool Move_looks_natural(Bitboard& b, Move move, int queen_moves);

// Within the first eight moves (game_ply: the plies of the game before the position), and when
// the GUI names no root moves, keeps the search to the natural moves: none when the side to move
// is in check, all of them or none of them would be kept.
void First_moves_keep(Bitboard& b, int game_ply, std::string_view moves_text, Go_parameters& go);
