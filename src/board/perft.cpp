/*
 * Walks the move tree depth first on one board, making and unmaking each legal move, and adds up
 * the paths that reach full depth.
 */
#include "board/perft.h"

#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/movegen.h"

template <Color Us>
std::uint64_t Perft_paths(Bitboard& b, int depth) {
    if (depth <= 0) return 1;
    Move_list list;
    Generate_all<Us>(b, list);
    std::uint64_t count = 0;
    // Taken before any move is made and used for the whole list, so each unmake must restore the
    // position.
    const King_safety safety = King_safety_of<Us>(b);
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        // A refused move is not unmade here: the board must already be as it was.
        if (!Make_legal_move<Us>(b, list, i, undo, safety)) continue;
        // At depth 1 each legal move is one path, which saves a call per leaf.
        count += depth == 1 ? 1 : Perft_paths<Opponent(Us)>(b, depth - 1);
        Unmake_move<Us>(b, list, i, undo);
    }
    return count;
}

template std::uint64_t Perft_paths<White>(Bitboard&, int);
template std::uint64_t Perft_paths<Black>(Bitboard&, int);

std::uint64_t Perft(Bitboard& b, int depth) {
    return b.colour_move == 1 ? Perft_paths<White>(b, depth) : Perft_paths<Black>(b, depth);
}
