// Pawn placement, passed pawns and doubled pawns depend on the two pawn sets alone, and the
// pawns change at few of a search's nodes: their scores are kept in a small table indexed by a
// hash of the two sets. An entry holds the sets themselves, so a slot shared by two pawn
// structures can never hand one the other's scores.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/bitboard.h"

struct Pawn_entry {
    Bitmask white_pawns;
    Bitmask black_pawns;
    // Each side's own pawn terms from its own point of view, [0] in the middle game and [1]
    // in the ending (the opponent's non-pawn material decides which applies).
    std::int32_t white_score[2];
    std::int32_t black_score[2];
};

inline constexpr int pawn_cache_bits = 12;
inline constexpr std::size_t pawn_cache_size = std::size_t{1} << pawn_cache_bits;

// Every entry starts as all zeros: the scores of a board without pawns, and a slot that only
// the pawnless structure can match, so the table needs no filling before use.
extern Pawn_entry pawn_cache[pawn_cache_size];

constexpr std::size_t Pawn_cache_slot(Bitmask white_pawns, Bitmask black_pawns) {
    const Bitmask mixed = white_pawns * 0x9E3779B97F4A7C15ull ^ black_pawns * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(mixed >> (64 - pawn_cache_bits));
}

// Computes the entry for the two sets and stores it in their slot.
const Pawn_entry& Pawn_fill(Bitmask white_pawns, Bitmask black_pawns);

inline const Pawn_entry& Pawn_probe(Bitmask white_pawns, Bitmask black_pawns) {
    const Pawn_entry& entry = pawn_cache[Pawn_cache_slot(white_pawns, black_pawns)];
    if (entry.white_pawns == white_pawns && entry.black_pawns == black_pawns) return entry;
    return Pawn_fill(white_pawns, black_pawns);
}
