// What the deep search learns about moves while it runs, to try the good ones first: a history
// of quiet moves that cut off, two killers a ply and the move that answered the last one.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "deep/deep_search.h"

namespace deep {

struct Move_tables {
    std::int16_t history[2][64][64];  // by side, from and to
    Move killers[Max_search_ply + 2][2];
    Move counter[2][7][64];  // by the side answering, the piece and square of the last move
    // Quiet moves by what they answer (the last move) and by what they follow up (the mover's
    // own move before it): by that move's piece and square, then their own.
    std::int16_t answer_history[7][64][7][64];
    std::int16_t follow_history[7][64][7][64];
    // How far searches found the static evaluation off, by side and pawn structure, in
    // 1/Correction_grain centipawns: the evaluation misjudges some structures the same way
    // wherever the pieces stand.
    std::int32_t correction[2][1 << 14];
};

// Each thread of a search has its own, kept from one search to the next as the game goes on:
// the main thread's is a fixed record, a helper's is made the first time it runs. (Reached
// through a pointer: so large a record in every thread's own storage would crowd its stack.)
extern constinit thread_local Move_tables* thread_tables;

// The tables of the helper thread `index`, made the first time it asks.
Move_tables* Helper_tables(int index);

// Every thread's tables, zeroed for a new game.
void Move_tables_clear_all();
inline Move_tables& Tables_of_thread() {
    return *thread_tables;
}

// Every history entry stays within History_max either way, so half-width entries hold it: the
// tables are read for every quiet move, and the smaller they are the more of them the cache keeps.
inline constexpr std::int32_t History_max = 16384;

// A bonus or malus that shrinks as the entry nears its bound.
inline void History_update(std::int16_t& entry, int bonus) {
    const int magnitude = bonus < 0 ? -bonus : bonus;
    entry = static_cast<std::int16_t>(entry + bonus - entry * magnitude / History_max);
}

inline constexpr std::int32_t Correction_grain = 256;
inline constexpr std::int32_t Correction_max = 64 * Correction_grain;

// The entry of a pawn structure in the correction table.
inline int Correction_index(const Bitboard& b) {
    const std::uint64_t mixed =
        b.white_piece[Pawn] * 0x9E3779B97F4A7C15ull ^ b.black_piece[Pawn] * 0xC2B2AE3D27D4EB4Full;
    return static_cast<int>((mixed ^ (mixed >> 31)) >> 50);
}

constexpr bool Is_quiet(Move m) {
    const int kind = Move_kind_of(m);
    return kind == kind_quiet || kind == kind_castling_queen || kind == kind_castling_king;
}

}  // namespace deep
