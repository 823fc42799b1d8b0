// The game up to the position searched, as the deep search needs it for its draws: the keys of
// the positions before it, oldest first, and the moves since the last capture or pawn move.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/zobrist.h"
#include "deep/position_key.h"

namespace deep {

// Positions further back than a hundred reversible moves can never come again.
inline constexpr int Game_keys_kept = 128;

struct Game_record {
    std::uint64_t keys[Game_keys_kept];  // the last positions before the current one
    std::int32_t count;
    std::int32_t halfmove_clock;  // of the current position
    std::int32_t ply;             // the plies of the game before the current position
};

// A capture or a pawn move: no position before it can come again.
constexpr bool Is_irreversible(Move m) {
    return Move_name(m) == Pawn || Captured_name(m) != 0;
}

// The key a position of the game is noted by, with the side to move its colour_move gives;
// the record's own key field is left as it is.
inline std::uint64_t Game_key(const Bitboard& b) {
    Bitboard keyed = b;
    Hash_key_full(keyed);
    return Position_key(keyed, b.colour_move == 1 ? White : Black);
}

// Notes the position a move is made from, and whether the move was a capture or a pawn move.
inline void Game_record_push(Game_record& record, std::uint64_t key, bool irreversible) {
    if (record.count == Game_keys_kept) {
        for (int k = 1; k < Game_keys_kept; ++k)
            record.keys[k - 1] = record.keys[k];
        --record.count;
    }
    record.keys[record.count++] = key;
    record.halfmove_clock = irreversible ? 0 : record.halfmove_clock + 1;
    ++record.ply;
}

}  // namespace deep
