// The nodes of the deep search below the root: the interior search and the capture search,
// written once over the side to move. Scores are from the side to move.
#pragma once

#include "board/bitboard.h"
#include "deep/deep_search.h"
#include "deep/game_record.h"
#include "deep/position_key.h"
#include "deep/search_run.h"

namespace deep {

// What a node below the root hands up besides its score: the line it found.
struct Node_line {
    Move moves[Max_search_ply];
    int length;
};

extern constinit thread_local Node_line node_lines[Max_search_ply + 2];

struct Node_frame {
    int static_eval;
    Move move;        // the move that led from this ply to the next
    int moved_piece;  // its piece code
    bool null_move;
    int halfmove;           // reversible moves up to this ply's position
    int double_extensions;  // on the path to this ply
};

extern constinit thread_local Node_frame frames[Max_search_ply + 4];

// After Us made the move m at ply: the move noted on its frame, and the position it leads to on
// the path, with its count of reversible moves.
template <Color Us>
inline void Enter_child(const Bitboard& b, int ply, Move m) {
    frames[ply].move = m;
    frames[ply].moved_piece = Move_name(m);
    frames[ply].null_move = false;
    frames[ply + 1].halfmove = Is_irreversible(m) ? 0 : frames[ply].halfmove + 1;
    key_path[key_base + ply + 1] = Position_key<Opponent(Us)>(b);
}

// excluded: a move the node passes over, to learn whether it stands alone.
template <Color Us>
int Search(Bitboard& b, int alpha, int beta, int depth, int ply, bool cut_node, Move excluded = 0);

// capture_ply: plies searched in the capture search before this node.
template <Color Us>
int Quiesce(Bitboard& b, int alpha, int beta, int ply, int capture_ply = 0);

extern template int Search<White>(Bitboard&, int, int, int, int, bool, Move);
extern template int Search<Black>(Bitboard&, int, int, int, int, bool, Move);
extern template int Quiesce<White>(Bitboard&, int, int, int, int);
extern template int Quiesce<Black>(Bitboard&, int, int, int, int);

// Reductions for late moves, by depth and move number.
int Late_reduction(int depth, int move_number);

}  // namespace deep
