// The Syzygy endgame tables, once a path to them is set: the result of a position with few
// pieces, for the deep search's tree, and at the root the moves that keep the result and make
// the most progress towards it, for both searches. Builds without a reader of the tables
// (Windows, ARM, WebAssembly) find none.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "board/bitboard.h"

// From the side to move; the "cursed" win and "blessed" loss are ones the fifty-move rule turns
// into draws.
enum class Table_result : std::int8_t { none, loss, blessed_loss, draw, cursed_win, win };

// Opens the tables under the path (folders parted as the platform parts them), closing those
// open before; an empty path or "<empty>" closes them. Returns the sentence for an "info string":
// what was found.
std::string Tables_open(const std::string& path);

// The most pieces, kings included, a position may have to be in the tables; 0 with none open.
int Tables_pieces();

// The result of the position from the tables, for a position that has just had a capture or a
// pawn move (no earlier move counts towards the fifty) and no castling right; none when the
// tables do not have it. Safe on every thread of a search.
Table_result Tables_result(const Bitboard& b);

// At the root: the legal moves that keep the tables' result and, among them, make the most
// progress (the fewest moves to the next capture or pawn move when winning, the most when
// losing), written into `keep`; their count, 0 when the tables do not have the position.
int Tables_root_moves(const Bitboard& b, int halfmove_clock, Move (&keep)[Max_moves],
                      Table_result& result);

// Probes answered from the tables since the count was last set to 0.
extern std::atomic<std::int64_t> tables_hits;
