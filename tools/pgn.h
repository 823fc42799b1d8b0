// Games in the Portable Game Notation: read from a file's text, replayed on the board, and the
// pieces of a game's text written back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "board/bitboard.h"

struct Pgn_tag {
    std::string name;
    std::string value;  // without the escapes of the file
};

struct Pgn_game {
    std::vector<Pgn_tag> tags;
    // The moves of the main line as written, without move numbers, annotation signs, comments
    // and variations.
    std::vector<std::string> moves;
    // The game's termination marker, "1-0", "0-1", "1/2-1/2" or "*": that of its text, or of its
    // Result tag when the text has none.
    std::string result;
};

// Reads the games of a PGN text, in order. On a text it cannot read, false with the reason.
bool Pgn_read(std::string_view text, std::vector<Pgn_game>& games, std::string& error);

// The value of the tag, "" when the game has none.
std::string Pgn_tag_value(const Pgn_game& game, std::string_view name);

// A game replayed from its start.
struct Pgn_line {
    Bitboard start;
    int halfmove_clock;     // of the start position
    int first_move_number;  // of the first move, White's or Black's as the start says
    std::vector<Move> moves;
};

// Sets up the game's start (its FEN tag, or the start position) and finds each of its moves
// among the legal ones. On a start or a move it cannot use, false with the reason.
bool Pgn_replay(const Pgn_game& game, Pgn_line& line, std::string& error);

// How a move is numbered before its SAN: "12." for White, "12..." for Black.
std::string Pgn_move_number(int number, bool white);

// A tag pair line, "[Name "value"]", with the value's quotes and backslashes escaped.
std::string Pgn_tag_text(const Pgn_tag& tag);

// The pieces of a movetext joined by blanks into lines of at most `width` columns, each line
// ended by a line feed; a piece longer than a line has a line of its own.
std::string Pgn_wrap(const std::vector<std::string>& pieces, std::size_t width);
