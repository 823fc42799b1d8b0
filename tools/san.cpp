/*
 * Turns SAN text into moves and moves into SAN text, both by way of the position's legal moves.
 * Reading splits the text into a San_parts and compares that with each legal move; writing looks
 * through the same list for pieces that could be confused with the mover, then plays the move on a
 * copy to see whether it checks or mates. The board's colour_move picks the White or Black
 * template. Moves are tried on the caller's board and taken back, so it can't be const.
 */
#include "san.h"

#include "board/attacks.h"
#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/movegen.h"

namespace {

// Tries each generated move by making it. A refused move is skipped without an unmake; one that
// was made is unmade with the same index and undo record before the next is tried.
template <Color Us>
std::vector<Move> Legal_moves_of(Bitboard& b) {
    Move_list list;
    Generate_all<Us>(b, list);
    std::vector<Move> legal;
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        if (!Make_legal_move<Us>(b, list, i, undo)) continue;
        Unmake_move<Us>(b, list, i, undo);
        legal.push_back(list.moves[i]);
    }
    return legal;
}

bool Is_castling(Move move) {
    const int kind = Move_kind_of(move);
    return kind == kind_castling_king || kind == kind_castling_queen;
}

int Piece_of_letter(char letter) {
    switch (letter) {
        case 'P':
            return Pawn;
        case 'N':
            return Knight;
        case 'B':
            return Bishop;
        case 'R':
            return Rook;
        case 'Q':
            return Queen;
        case 'K':
            return King;
        default:
            return No_piece;
    }
}

// Indexed by piece number, so the order of the string must follow the piece constants; the blank
// fills index 0.
char Letter_of_piece(int piece) {
    constexpr const char letters[] = " PNBRQK";
    return letters[piece];
}

// What a SAN text says of its move; -1 where it says nothing.
struct San_parts {
    // Squares, files and ranks use -1 for "not said" because 0 is a real value for them: square 0
    // is a1.
    int castling_kind = 0;  // kind_castling_king or kind_castling_queen; 0 for other moves
    int piece = Pawn;
    int from_file = -1;
    int from_rank = -1;
    int to = -1;
    int promotion = No_piece;
};

// Works inwards from both ends: marks off the back, piece letter off the front, then promotion,
// target square and "x" off the back. What remains can only be the origin. "Nbxd2" leaves "bxd2",
// then "bx", then "b", giving from_file 1 and to 11.
bool San_parts_read(std::string_view text, San_parts& parts) {
    while (!text.empty() && std::string_view("+#!?").find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    // Zeros for the letter O are common enough in files written by hand.
    if (text == "O-O" || text == "0-0") {
        parts.castling_kind = kind_castling_king;
        return true;
    }
    if (text == "O-O-O" || text == "0-0-0") {
        parts.castling_kind = kind_castling_queen;
        return true;
    }
    // Only capitals name a piece, so the "b" of "bxc3" stays a file.
    if (!text.empty() && Piece_of_letter(text.front()) != No_piece) {
        parts.piece = Piece_of_letter(text.front());
        text.remove_prefix(1);
    }
    // The new piece's letter, after "=" or straight after the square; small after "=" too.
    if (text.size() >= 3 && text[text.size() - 2] == '=') {
        const char letter = text.back();
        // Subtracting 32 turns a small ASCII letter into its capital: "q" is 113 and becomes 81,
        // "Q".
        parts.promotion = Piece_of_letter(letter >= 'a' ? static_cast<char>(letter - 32) : letter);
        if (parts.promotion == No_piece) return false;
        text.remove_suffix(2);
    } else if (text.size() >= 3 &&
               std::string_view("NBRQ").find(text.back()) != std::string_view::npos) {
        parts.promotion = Piece_of_letter(text.back());
        text.remove_suffix(1);
    }
    // Piece_of_letter also knows P and K, which "e8=K" would otherwise let through.
    if (parts.promotion == Pawn || parts.promotion == King) return false;
    if (parts.promotion != No_piece && parts.piece != Pawn) return false;
    if (text.size() < 2) return false;
    const char file = text[text.size() - 2], rank = text[text.size() - 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
    // Squares count from a1 along the ranks: "e4" gives 3 * 8 + 4 = 28.
    parts.to = (rank - '1') * 8 + (file - 'a');
    text.remove_suffix(2);
    if (!text.empty() && text.back() == 'x') text.remove_suffix(1);
    // File before rank, and either may be absent, so "Qh4e1" fills both.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'h') {
        parts.from_file = text.front() - 'a';
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() >= '1' && text.front() <= '8') {
        parts.from_rank = text.front() - '1';
        text.remove_prefix(1);
    }
    // Anything left over spoils the text: "e2-e4" still holds "-" here and is refused.
    return text.empty();
}

bool Parts_fit(const San_parts& parts, Move move) {
    if (parts.castling_kind) return Move_kind_of(move) == parts.castling_kind;
    // A castling move answers only to its castling text, not to a king move such as "Kg1".
    if (Is_castling(move)) return false;
    if (Move_name(move) != parts.piece || To_coord(move) != parts.to) return false;
    if (parts.from_file >= 0 && File_of(From_coord(move)) != parts.from_file) return false;
    if (parts.from_rank >= 0 && Rank_of(From_coord(move)) != parts.from_rank) return false;
    // Also compared when the text names no promotion, so a bare "e8" doesn't fit a pawn move that
    // promotes.
    return Promotion_piece(move) == parts.promotion;
}

// En passant is recognised by its kind, whatever Captured_name gives for it.
bool Is_capture(Move move) {
    return Captured_name(move) != 0 || Move_kind_of(move) == kind_taking_passage;
}

void Append_square(std::string& text, int square) {
    text += static_cast<char>('a' + File_of(square));
    text += static_cast<char>('1' + Rank_of(square));
}

}  // namespace

std::vector<Move> Legal_move_list(Bitboard& b) {
    return b.colour_move == 1 ? Legal_moves_of<White>(b) : Legal_moves_of<Black>(b);
}

bool Side_in_check(const Bitboard& b) {
    return b.colour_move == 1 ? King_attacked<White>(b) != 0 : King_attacked<Black>(b) != 0;
}

// Make_move takes a list and an index, so the move is wrapped in a list of one. The turn is
// flipped here, after the call, since the template choice depends on the old value. The undo
// record is dropped, so a caller that needs the old position must keep a copy.
void Move_play(Bitboard& b, Move move) {
    Move_list list;
    list.moves[0] = move;
    list.capture_count = list.move_count = 1;
    Move_undo undo;
    if (b.colour_move == 1)
        Make_move<White>(b, list, 0, undo);
    else
        Make_move<Black>(b, list, 0, undo);
    b.colour_move ^= 1;
}

Move San_move(Bitboard& b, std::string_view text) {
    San_parts parts;
    if (!San_parts_read(text, parts)) return 0;
    Move found = 0;
    for (const Move move : Legal_move_list(b)) {
        if (!Parts_fit(parts, move)) continue;
        // A second fit makes the text ambiguous, and no move is returned rather than the first.
        if (found) return 0;
        found = move;
    }
    return found;
}

std::string San_text(Bitboard& b, Move move) {
    const std::vector<Move> legal = Legal_move_list(b);
    std::string text;
    const int from = From_coord(move), to = To_coord(move), piece = Move_name(move);
    if (Move_kind_of(move) == kind_castling_king) {
        text = "O-O";
    } else if (Move_kind_of(move) == kind_castling_queen) {
        text = "O-O-O";
    } else if (piece == Pawn) {
        // A capturing pawn names its file even without a rival, as in "exd6".
        if (Is_capture(move)) {
            text += static_cast<char>('a' + File_of(from));
            text += 'x';
        }
        Append_square(text, to);
        if (const int promotion = Promotion_piece(move)) {
            text += '=';
            text += Letter_of_piece(promotion);
        }
    } else {
        text += Letter_of_piece(piece);
        // The other pieces of the kind that may go to the same square decide what is named of
        // the one that goes: its file if that is its own, else its rank, else both.
        bool rival = false, same_file = false, same_rank = false;
        for (const Move other : legal) {
            if (Move_name(other) != piece || To_coord(other) != to || From_coord(other) == from ||
                Is_castling(other))
                continue;
            rival = true;
            same_file = same_file || File_of(From_coord(other)) == File_of(from);
            same_rank = same_rank || Rank_of(From_coord(other)) == Rank_of(from);
        }
        // Knights on b1 and f3 both reaching d2 give "Nbd2". Rooks on a1 and a5 reaching a3 share
        // the file, so the rank tells them apart: "R1a3". With one rival on the file and another
        // on the rank, both are written.
        if (rival && (!same_file || same_rank)) text += static_cast<char>('a' + File_of(from));
        if (rival && same_file) text += static_cast<char>('1' + Rank_of(from));
        if (Is_capture(move)) text += 'x';
        Append_square(text, to);
    }
    Bitboard after = b;
    Move_play(after, move);
    // Move_play has passed the turn, so this asks about the opponent. No legal reply means mate
    // only when in check; stalemate gets no mark.
    if (Side_in_check(after)) text += Legal_move_list(after).empty() ? '#' : '+';
    return text;
}
