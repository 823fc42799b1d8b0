/*
 * Narrows the root moves of an early search to the natural-looking ones. First_moves_keep decides
 * whether the filter applies; Keep then replays the game text backwards to count queen moves and
 * tests each legal move. The result lands in go.search_moves, so this has to run before the search
 * is given go.
 */
#include "play/first_moves.h"

#include "board/legal_move.h"

int Queen_moves_made(const Bitboard& b, std::string_view moves_text) {
    const Bitmask queens = b.colour_move == 1 ? b.white_piece[Queen] : b.black_piece[Queen];
    if (!queens || (queens & (queens - 1))) return 0;
    int square = Bit_scan_forward(queens);
    // Back through the game: the queen's last move ended where it stands, and so on; the
    // opponent's moves stand between, one word each, the last one the opponent's.
    std::size_t end = moves_text.size();
    int count = 0;
    // With "e2e4 e7e5 d1h5 b8c6" and the queen on h5, word 1 from the end (d1h5) matches and
    // square becomes d1; word 3 (e2e4) does not end there, so the count is 1.
    for (int from_end = 0; end > 0; ++from_end) {
        while (end > 0 && moves_text[end - 1] == ' ')
            --end;
        std::size_t start = end;
        while (start > 0 && moves_text[start - 1] != ' ')
            --start;
        const std::string_view word = moves_text.substr(start, end - start);
        end = start;
        if (from_end % 2 == 0 || word.size() < 4) continue;
        const int from = (word[0] - 'a') + 8 * (word[1] - '1');
        const int to = (word[2] - 'a') + 8 * (word[3] - '1');
        if (to != square) continue;
        if (word.size() > 4) break;  // a pawn's promotion: the queen's first square
        ++count;
        square = from;
    }
    return count;
}

namespace {

template <Color Us>
bool Looks_natural(Bitboard& b, Move move, int queen_moves) {
    constexpr Color Them = Opponent(Us);
    const int piece = Move_name(move);
    if (Move_kind_of(move) != kind_quiet) return true;
    if (piece != Rook && piece != King && !(piece == Queen && queen_moves >= 2)) return true;
    if (Attacker_of<Us>(b, From_coord(move))) return true;
    Move_list list;
    list.moves[0] = move;
    list.move_count = 1;
    Move_undo undo;
    // The cheap tests come first; only what remains is tried on the board, and it must be unmade
    // before returning because the caller goes on using b.
    Make_move<Us>(b, list, 0, undo);
    const bool check = King_attacked<Them>(b) != 0;
    Unmake_move<Us>(b, list, 0, undo);
    return check;
}

void Keep(Bitboard& b, std::string_view moves_text, Go_parameters& go) {
    const int queen_moves = Queen_moves_made(b, moves_text);
    Move_list legal;
    Legal_move_list(b, legal);
    int kept = 0;
    for (int i = 0; i < legal.move_count; ++i)
        if (Move_looks_natural(b, legal.moves[i], queen_moves))
            go.search_moves[kept++] = legal.moves[i];
    // A count of 0 means no restriction, so entries already written to search_moves then have no
    // effect.
    go.search_move_count = kept < legal.move_count && kept > 0 ? kept : 0;
}

}  // namespace

bool Move_looks_natural(Bitboard& b, Move move, int queen_moves) {
    return b.colour_move == 1 ? Looks_natural<White>(b, move, queen_moves)
                              : Looks_natural<Black>(b, move, queen_moves);
}

void First_moves_keep(Bitboard& b, int game_ply, std::string_view moves_text, Go_parameters& go) {
    // Plies 0 to 15 pass, giving 0 to 7 after halving; ply 16 gives 8 and stops here.
    if (go.search_move_count > 0 || game_ply / 2 >= First_moves_kept) return;
    const bool in_check = b.colour_move == 1 ? King_attacked<White>(b) : King_attacked<Black>(b);
    if (!in_check) Keep(b, moves_text, go);
}
