// Squares and moves as the protocol spells them: "e2e4", "e7e8q".
#pragma once

#include "board/bitboard.h"
#include "io/output.h"

// File letter and rank digit.
void Append_square(Output_text& text, int square);
// Origin, destination and, for promotions, the letter of the new piece.
void Append_move(Output_text& text, Move move);
char Promotion_letter(int piece);
// The letter of the new piece after a promotion; nothing for other moves.
void Append_promotion_letter(Output_text& text, Move move);
