// Moves in standard algebraic notation, as PGN files write them: read against the legal moves
// of a position, and written with no more letters than tell them apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/bitboard.h"

// The legal moves of the side to move, in generation order.
std::vector<Move> Legal_move_list(Bitboard& b);

// Whether the side to move stands in check.
bool Side_in_check(const Bitboard& b);

// Makes the move, one of the legal moves, and hands the turn to the other side.
void Move_play(Bitboard& b, Move move);

// The legal move the text names ("Nbd2", "exd6", "e8=Q", "O-O-O", "Qxf7#!?"); check marks and
// annotation signs after it are allowed and not checked. 0 when it names no legal move, or
// more than one.
Move San_move(Bitboard& b, std::string_view text);

// The move, one of the legal moves, in SAN, with "+" for a check and "#" for a mate.
std::string San_text(Bitboard& b, Move move);
