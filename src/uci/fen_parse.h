// Reading a FEN text into the position record.
#pragma once

#include <string_view>

#include "board/bitboard.h"

// The start position as the position command reads it: a word, then the FEN fields.
inline constexpr std::string_view Start_position_text =
    "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

// Fills the position from a text that begins with one word (skipped) and the FEN fields.
// Malformed text never writes outside the board; castling rights and an en-passant square
// that do not match the pieces are dropped. In Chess960 the castling field may also name the
// rooks by their files (HAha, or a letter where K or Q would be ambiguous); K and Q then
// mean the outermost rook on that side of the king.
void Fen_parse(Bitboard& b, std::string_view text, bool chess960 = false);

// The halfmove clock, the fifth of the FEN fields after the first word; 0 when it is missing
// or not a number, at most 1000.
int Fen_halfmove_clock(std::string_view text);

// The fullmove number, the sixth field; 1 when it is missing or not a number, at most 1000.
int Fen_fullmove_number(std::string_view text);

// File 0..7 of a letter a..h, otherwise -1; rank 0..7 of a digit 1..8, otherwise -1.
constexpr int File_from_char(char c) {
    return c >= 'a' && c <= 'h' ? c - 'a' : -1;
}
constexpr int Rank_from_char(char c) {
    return c >= '1' && c <= '8' ? c - '1' : -1;
}
