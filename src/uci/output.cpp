/*
 * Builds text in a fixed buffer and sends it to standard output. The Append functions all end in
 * the basic one, which keeps the length within the buffer, and Write_output empties the buffer for
 * reuse.
 */
#include "uci/output.h"

#include <charconv>
#include <cstdio>
#include <cstring>

bool output_muted = false;

// Text beyond the remaining room is cut off without notice.
void Append(Output_text& text, std::string_view part) {
    const std::size_t room = sizeof text.data - text.length;
    const std::size_t n = part.size() < room ? part.size() : room;
    std::memcpy(text.data + text.length, part.data(), n);
    text.length += n;
}

void Append_number(Output_text& text, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    Append(text, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void Append_square(Output_text& text, int square) {
    // Squares count from a1 along the ranks: 28 gives file 4 and rank 3, "e4".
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
    if (const int piece = Promotion_piece(move)) {
        const char letter = Promotion_letter(piece);
        Append(text, std::string_view(&letter, 1));
    }
}

void Write_output(std::string_view part) {
    if (output_muted || part.empty()) return;
    std::fwrite(part.data(), 1, part.size(), stdout);
    // Flushed at once, since a GUI reading through a pipe would otherwise wait for a full buffer.
    std::fflush(stdout);
}

void Write_output(Output_text& text) {
    Write_output(std::string_view(text.data, text.length));
    // Emptied even when output is muted.
    text.length = 0;
}
