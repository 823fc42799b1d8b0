#include "uci/position_command.h"

#include <cstring>

#include "board/make_move.h"
#include "board/movegen.h"
#include "io/output.h"
#include "uci/fen_parse.h"

namespace {

constexpr std::string_view Moves_error_text = "WARNING ! moves error\n";

// Characters outside a..h and 1..8 read as -1 and the sum is taken all the same, so such a
// square matches no generated move or, for a few spellings, some other square.
int Square_of(char file, char rank) {
    return File_from_char(file) + 8 * Rank_from_char(rank);
}

// How far past the found entry the promotion letter points: the generator writes the four
// promotions of one pawn move together, queen first, then rook, bishop and knight.
int Promotion_offset(char letter) {
    switch (letter) {
        case '\0':
        case 'q':
            return 0;
        case 'r':
            return 1;
        case 'b':
            return 2;
        case 'n':
            return 3;
        default:
            return -1;
    }
}

// Returns the move made, 0 when none was.
template <Color Us>
Move Move_make(Bitboard& b, int from, int to, char letter) {
    Move_list list;
    Generate_captures<Us>(b, list);
    Generate_quiet<Us>(b, list);

    int found = -1;
    for (int i = 0; i < list.move_count; ++i) {
        if (From_coord(list.moves[i]) == from && To_coord(list.moves[i]) == to) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        Write_output(Moves_error_text);
        return 0;
    }
    const int offset = Promotion_offset(letter);
    const int chosen = found + offset;
    // The letter may only pick another promotion of the same pawn move; after a move that
    // promotes nothing the next entries belong to other moves.
    if (offset < 0 || chosen >= list.move_count || From_coord(list.moves[chosen]) != from ||
        To_coord(list.moves[chosen]) != to) {
        Write_output(Moves_error_text);
        return 0;
    }
    Move_undo undo;
    Make_move<Us>(b, list, chosen, undo);
    b.colour_move = b.colour_move == 1 ? 0 : 1;
    return list.moves[chosen];
}

Move Text_move_play(Bitboard& b, std::string_view move_text) {
    auto at = [&](std::size_t i) { return i < move_text.size() ? move_text[i] : '\0'; };
    const int from = Square_of(at(0), at(1));
    const int to = Square_of(at(2), at(3));
    const char letter = at(4);
    if (b.colour_move == 1) return Move_make<White>(b, from, to, letter);
    return Move_make<Black>(b, from, to, letter);
}

}  // namespace

void Text_move_make(Bitboard& b, std::string_view move_text) {
    Text_move_play(b, move_text);
}

void Position_command(std::string_view line, Bitboard& b, deep::Game_record* record,
                      bool chess960) {
    const std::size_t fen = line.find("fen ");
    const std::size_t moves = line.find("moves ");
    const std::string_view fen_text =
        fen == std::string_view::npos ? Start_position_text : line.substr(fen);
    Fen_parse(b, fen_text, chess960);
    if (record) {
        record->count = 0;
        record->halfmove_clock = Fen_halfmove_clock(fen_text);
        record->ply = (Fen_fullmove_number(fen_text) - 1) * 2 + (b.colour_move == 1 ? 0 : 1);
    }
    if (moves == std::string_view::npos) return;

    const std::string_view list = line.substr(moves + 6);
    std::size_t at = 0;
    while (at < list.size()) {
        if (at + 4 > list.size()) {  // a move cut short by the end of the line
            Write_output(Moves_error_text);
            return;
        }
        std::size_t length = 4;
        if (at + 4 < list.size() && list[at + 4] != ' ') length = 5;  // the promotion letter
        const std::uint64_t key = record ? deep::Game_key(b) : 0;
        const Move made = Text_move_play(b, list.substr(at, length));
        if (record && made) deep::Game_record_push(*record, key, deep::Is_irreversible(made));
        at += length;
        while (at < list.size() && list[at] == ' ')
            ++at;
    }
}

void Moves_text_copy(std::string_view line, char (&moves_text)[Line_capacity]) {
    std::memset(moves_text, 0, sizeof moves_text);
    const std::size_t moves = line.find("moves ");
    if (moves == std::string_view::npos) return;
    const std::string_view rest = line.substr(moves + 6);
    // The line is at most 65,535 characters, so the rest and its terminating zero fit.
    const std::size_t length = rest.size() < Line_capacity - 1 ? rest.size() : Line_capacity - 1;
    std::memcpy(moves_text, rest.data(), length);
}
