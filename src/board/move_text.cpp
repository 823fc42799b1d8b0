/*
 * Spells a move by appending its origin, its destination and, if it promotes, one lower-case
 * letter.
 */
#include "board/move_text.h"

#include <string_view>

void Append_square(Output_text& text, int square) {
    // Square 28 gives 28 % 8 = 4, 'e', and 28 / 8 = 3, '4'.
    const char name[2] = {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
    Append(text, std::string_view(name, 2));
}

char Promotion_letter(int piece) {
    switch (piece) {
        case Knight:
            return 'n';
        case Bishop:
            return 'b';
        case Rook:
            return 'r';
        default:
            return 'q';
    }
}

void Append_move(Output_text& text, Move move) {
    Append_square(text, From_coord(move));
    Append_square(text, To_coord(move));
    Append_promotion_letter(text, move);
}

void Append_promotion_letter(Output_text& text, Move move) {
    // Without this test the default of Promotion_letter would put a 'q' after every ordinary move.
    if (const int piece = Promotion_piece(move)) {
        const char letter = Promotion_letter(piece);
        Append(text, std::string_view(&letter, 1));
    }
}
