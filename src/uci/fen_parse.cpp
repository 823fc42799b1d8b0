#include "uci/fen_parse.h"

#include "board/non_pawn_material.h"
#include "board/tables.h"

namespace {

// A reading position in the text that never runs past its end: reading there gives '\0'.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;

    char Peek(std::size_t ahead = 0) const {
        return at + ahead < text.size() ? text[at + ahead] : '\0';
    }
    bool Done() const { return at >= text.size(); }
    void Advance(std::size_t n = 1) { at = at + n < text.size() ? at + n : text.size(); }
    void Skip_blanks() {
        while (!Done() && text[at] == ' ')
            ++at;
    }
};

int Piece_from_char(char c) {
    switch (c) {
        case 'P':
        case 'p':
            return Pawn;
        case 'N':
        case 'n':
            return Knight;
        case 'B':
        case 'b':
            return Bishop;
        case 'R':
        case 'r':
            return Rook;
        case 'Q':
        case 'q':
            return Queen;
        case 'K':
        case 'k':
            return King;
        default:
            return No_piece;
    }
}

void Place_piece(Bitboard& b, int square, char letter, int piece) {
    const Bitmask bit = coord_mask[square];
    if (letter >= 'A' && letter <= 'Z') {
        b.all_white_piece |= bit;
        b.white_piece[piece] |= bit;
        b.white_name_from_coord[square] = piece;
    } else {
        b.all_black_piece |= bit;
        b.black_piece[piece] |= bit;
        b.black_name_from_coord[square] = piece;
    }
}

void Clear_board(Bitboard& b) {
    b.all_piece = b.all_white_piece = b.all_black_piece = 0;
    for (int n = 0; n < 7; ++n)
        b.white_piece[n] = b.black_piece[n] = 0;
    for (int s = 0; s < 64; ++s)
        b.white_name_from_coord[s] = b.black_name_from_coord[s] = 0;
}

void Read_board(Bitboard& b, Cursor& in) {
    // A "/" after the first rank leads below the board, where nothing is placed and further
    // "/" do nothing.
    constexpr int below_board = -8;
    int rank_base = 56, file = 0;
    for (; !in.Done() && in.Peek() != ' '; in.Advance()) {
        const char c = in.Peek();
        if (const int piece = Piece_from_char(c)) {
            // A square past the h-file or below the first rank places nothing.
            if (file < 8 && rank_base != below_board) Place_piece(b, rank_base + file, c, piece);
            ++file;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (c == '/') {
            if (rank_base != below_board) {
                rank_base -= 8;
                file = 0;
            }
        } else {
            ++file;
        }
        if (file > 8) file = 8;  // further squares of the rank are all off the board
    }
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

// Castling rights stay only where king and rook stand on their home squares.
void Keep_matching_rights(Bitboard& b) {
    const bool white_king = b.white_name_from_coord[sq::e1] == King;
    const bool black_king = b.black_name_from_coord[sq::e8] == King;
    if (!(white_king && b.white_name_from_coord[sq::h1] == Rook)) b.castling_K = 0;
    if (!(white_king && b.white_name_from_coord[sq::a1] == Rook)) b.castling_Q = 0;
    if (!(black_king && b.black_name_from_coord[sq::h8] == Rook)) b.castling_k = 0;
    if (!(black_king && b.black_name_from_coord[sq::a8] == Rook)) b.castling_q = 0;
}

// A Chess960 castling letter: a file letter names the rook's file (Shredder's letters and
// X-FEN's), K and Q the outermost rook on that side of the king (X-FEN). Upper case for white.
// A letter that names no rook of the side on its first rank beside its king there sets nothing.
void Read_castling_960(Bitboard& b, char letter) {
    const bool white = letter >= 'A' && letter <= 'Z';
    const char lower = white ? static_cast<char>(letter - 'A' + 'a') : letter;
    const int base = white ? 0 : 56;
    const auto& names = white ? b.white_name_from_coord : b.black_name_from_coord;
    int king_file = -1;
    for (int f = 0; f < 8; ++f)
        if (names[base + f] == King) king_file = f;
    if (king_file < 0) return;
    int rook_file = -1;
    if (lower == 'k') {
        for (int f = 7; f > king_file && rook_file < 0; --f)
            if (names[base + f] == Rook) rook_file = f;
    } else if (lower == 'q') {
        for (int f = 0; f < king_file && rook_file < 0; ++f)
            if (names[base + f] == Rook) rook_file = f;
    } else if (const int f = File_from_char(lower); f >= 0 && f != king_file) {
        if (names[base + f] == Rook) rook_file = f;
    }
    if (rook_file < 0) return;
    const auto square = static_cast<std::uint8_t>(base + rook_file);
    if (rook_file > king_file) {
        (white ? b.castling_K : b.castling_k) = 1;
        (white ? b.castling_rook_K : b.castling_rook_k) = square;
    } else {
        (white ? b.castling_Q : b.castling_q) = 1;
        (white ? b.castling_rook_Q : b.castling_rook_q) = square;
    }
}

void Read_castling(Bitboard& b, char letter) {
    switch (letter) {
        case 'K':
            b.castling_K = 1;
            break;
        case 'Q':
            b.castling_Q = 1;
            break;
        case 'k':
            b.castling_k = 1;
            break;
        case 'q':
            b.castling_q = 1;
            break;
        default:
            break;
    }
}

// An en-passant square stays only behind a pawn that can just have made a double step.
void Keep_matching_passage(Bitboard& b) {
    if (!b.taking_passage_yes) return;
    const int x = b.taking_passage_x, y = b.taking_passage_y;
    const bool white_to_move = b.colour_move == 1;
    bool valid = x >= 0 && x < 8 && y == (white_to_move ? 5 : 2);
    if (valid) {
        const int target = x + 8 * y;
        const int pawn = white_to_move ? target - 8 : target + 8;
        const auto& pawn_names = white_to_move ? b.black_name_from_coord : b.white_name_from_coord;
        valid = !(b.all_piece & coord_mask[target]) && pawn_names[pawn] == Pawn;
    }
    if (!valid) b.taking_passage_yes = 0, b.taking_passage_x = 0, b.taking_passage_y = 0;
}

}  // namespace

void Fen_parse(Bitboard& b, std::string_view text, bool chess960) {
    Cursor in{text};
    while (!in.Done() && in.Peek() != ' ')
        in.Advance();  // the leading word
    in.Skip_blanks();

    Clear_board(b);
    Read_board(b, in);

    in.Skip_blanks();
    if (in.Peek() == 'w') b.colour_move = 1;
    if (in.Peek() == 'b') b.colour_move = 0;
    in.Advance(2);

    b.castling_Q = b.castling_K = b.castling_q = b.castling_k = 0;
    b.chess960 = chess960 ? 1 : 0;
    b.castling_rook_Q = sq::a1;
    b.castling_rook_K = sq::h1;
    b.castling_rook_q = sq::a8;
    b.castling_rook_k = sq::h8;
    for (; !in.Done() && in.Peek() != ' '; in.Advance()) {
        if (chess960)
            Read_castling_960(b, in.Peek());
        else
            Read_castling(b, in.Peek());
    }

    in.Skip_blanks();
    b.taking_passage_yes = 0;
    b.taking_passage_x = 0;
    b.taking_passage_y = 0;
    if (!in.Done() && in.Peek() != '-') {
        b.taking_passage_yes = 1;
        b.taking_passage_x = File_from_char(in.Peek());
        b.taking_passage_y = Rank_from_char(in.Peek(1));
    }

    if (!chess960) Keep_matching_rights(b);  // Chess960's letters are matched as they are read
    Keep_matching_passage(b);
    Non_pawn_full(b);
}

namespace {

// The number that stands after `skipped` words of the text, at most 1000; `missing` when there
// is none or it is not a number.
int Number_field(std::string_view text, int skipped, int missing) {
    Cursor c{text};
    for (int field = 0; field < skipped; ++field) {
        c.Skip_blanks();
        while (!c.Done() && c.Peek() != ' ')
            c.Advance();
    }
    c.Skip_blanks();
    int number = 0;
    bool digits = false;
    while (c.Peek() >= '0' && c.Peek() <= '9') {
        digits = true;
        if (number < 1000) number = number * 10 + (c.Peek() - '0');
        c.Advance();
    }
    if (!digits || (!c.Done() && c.Peek() != ' ')) return missing;
    return number < 1000 ? number : 1000;
}

}  // namespace

int Fen_halfmove_clock(std::string_view text) {
    // After the word, the placement, the side, the castling rights, the en-passant square.
    return Number_field(text, 5, 0);
}

int Fen_fullmove_number(std::string_view text) {
    const int number = Number_field(text, 6, 1);
    return number < 1 ? 1 : number;
}
