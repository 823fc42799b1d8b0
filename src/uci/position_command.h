// The "position" command: the start position or a FEN, then the listed moves played one by one.
#pragma once

#include <string_view>

#include "board/bitboard.h"
#include "deep/game_record.h"
#include "search/search_state.h"

// Sets up the position of a line that begins with "position ". With a record, also notes the
// positions of the game before the last one and its halfmove clock, for the deep search.
// In Chess960 the FEN's castling letters name the rooks and castling is the king taking its
// own rook ("e1h1").
void Position_command(std::string_view line, Bitboard& b, deep::Game_record* record = nullptr,
                      bool chess960 = false);

// Finds the move of the side to move given as text (from square, to square, optional promotion
// letter), makes it and hands the move to the other side; otherwise writes a warning and
// changes nothing.
void Text_move_make(Bitboard& b, std::string_view move_text);

// Keeps the text after the first "moves " of the line (nothing when there is none).
void Moves_text_copy(std::string_view line, char (&moves_text)[Line_capacity]);
