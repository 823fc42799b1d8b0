// The endgame tables read through Debian's libfathom.
#include <tbprobe.h>

#include "board/attacks.h"
#include "board/legal_move.h"
#include "endgame/tablebase.h"

std::atomic<std::int64_t> tables_hits{0};

namespace {

bool tables_open = false;

// The position as the reader takes it; false where it cannot be in the tables.
struct Reader_position {
    std::uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
    unsigned ep;
    bool white_to_move;
};

bool Reader_position_of(const Bitboard& b, Reader_position& p) {
    if (!tables_open || b.castling_K || b.castling_Q || b.castling_k || b.castling_q) return false;
    // Two kings alone are no table's: the reader asserts on them.
    const int pieces = static_cast<int>(tb_pop_count(b.all_piece));
    if (pieces <= 2 || pieces > Tables_pieces()) return false;
    // Nor a position whose side not to move is in check, which a GUI may still send: the reader
    // asserts on it too.
    if (b.colour_move == 1 ? King_attacked<Black>(b) : King_attacked<White>(b)) return false;
    const auto both = [&](int piece) { return b.white_piece[piece] | b.black_piece[piece]; };
    p = {b.all_white_piece, b.all_black_piece, both(King), both(Queen), both(Rook),
         both(Bishop),      both(Knight),      both(Pawn), 0,           b.colour_move == 1};
    if (b.taking_passage_yes)
        p.ep = static_cast<unsigned>(b.taking_passage_x + 8 * b.taking_passage_y);
    return true;
}

Table_result Result_of(unsigned wdl) {
    switch (wdl) {
        case TB_LOSS:
            return Table_result::loss;
        case TB_BLESSED_LOSS:
            return Table_result::blessed_loss;
        case TB_DRAW:
            return Table_result::draw;
        case TB_CURSED_WIN:
            return Table_result::cursed_win;
        case TB_WIN:
            return Table_result::win;
        default:
            return Table_result::none;
    }
}

// The reader's promotion codes, by the engine's piece codes.
int Promotion_of(unsigned promotes) {
    switch (promotes) {
        case TB_PROMOTES_QUEEN:
            return Queen;
        case TB_PROMOTES_ROOK:
            return Rook;
        case TB_PROMOTES_BISHOP:
            return Bishop;
        case TB_PROMOTES_KNIGHT:
            return Knight;
        default:
            return 0;
    }
}

// The legal move from `from` to `to` with that promotion, or 0.
Move Legal_move(const Move_list& legal, int from, int to, int promotion) {
    for (int i = 0; i < legal.move_count; ++i) {
        const Move m = legal.moves[i];
        if (From_coord(m) == from && To_coord(m) == to && Promotion_piece(m) == promotion) return m;
    }
    return 0;
}

}  // namespace

std::string Tables_open(const std::string& path) {
    tables_open = false;
    // The reader's own tables stay as they are until another path replaces them: it unmaps
    // them once, and a second time when asked to close what is closed. The path it holds
    // already, as GUIs send it again before every game, is kept as it is: opening it anew
    // unmaps tables it never mapped, and says so on the error stream.
    static std::string reader_path;
    static bool reader_found = false;
    if (path.empty() || path == "<empty>") return "no endgame tables";
    if (path != reader_path) {
        reader_path = path;
        reader_found = tb_init(path.c_str()) && TB_LARGEST > 0;
    }
    if (!reader_found) return "no endgame tables found in " + path;
    tables_open = true;
    return "endgame tables of up to " + std::to_string(TB_LARGEST) + " pieces found in " + path;
}

int Tables_pieces() {
    return tables_open ? static_cast<int>(TB_LARGEST) : 0;
}

Table_result Tables_result(const Bitboard& b) {
    if (tables_open && b.all_piece == (b.white_piece[King] | b.black_piece[King]))
        return Table_result::draw;
    Reader_position p;
    if (!Reader_position_of(b, p)) return Table_result::none;
    const unsigned wdl = tb_probe_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops,
                                      p.knights, p.pawns, 0, 0, p.ep, p.white_to_move);
    if (wdl == TB_RESULT_FAILED) return Table_result::none;
    tables_hits.fetch_add(1, std::memory_order_relaxed);
    return Result_of(wdl);
}

int Tables_root_moves(const Bitboard& b, int halfmove_clock, Move (&keep)[Max_moves],
                      Table_result& result) {
    Reader_position p;
    if (!Reader_position_of(b, p)) return 0;
    static unsigned results[TB_MAX_MOVES];
    const unsigned best =
        tb_probe_root(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns,
                      static_cast<unsigned>(halfmove_clock), 0, p.ep, p.white_to_move, results);
    if (best == TB_RESULT_FAILED || best == TB_RESULT_CHECKMATE || best == TB_RESULT_STALEMATE)
        return 0;
    tables_hits.fetch_add(1, std::memory_order_relaxed);
    const unsigned wdl = TB_GET_WDL(best), dtz = TB_GET_DTZ(best);
    result = Result_of(wdl);
    Bitboard copy = b;
    static Move_list legal;
    Legal_move_list(copy, legal);
    int count = 0;
    for (int k = 0; k < TB_MAX_MOVES && results[k] != TB_RESULT_FAILED; ++k) {
        const unsigned r = results[k];
        // The moves that keep the result and, winning or losing, are as far from the next
        // capture or pawn move as the reader's own choice.
        if (TB_GET_WDL(r) != wdl) continue;
        if (wdl != TB_DRAW && TB_GET_DTZ(r) != dtz) continue;
        const int from = static_cast<int>(TB_GET_FROM(r)), to = static_cast<int>(TB_GET_TO(r));
        const int promotion = Promotion_of(TB_GET_PROMOTES(r));
        const Move m = Legal_move(legal, from, to, promotion);
        if (m && count < Max_moves) keep[count++] = m;
    }
    return count;
}
