// Position keys: a Zobrist key over piece placement only.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

constexpr std::uint64_t Zobrist_start = 0xf3218f1c9510786cull;

// Indexed by colour (0 black, 1 white), piece code and square; row 0 of each colour stays 0.
extern std::uint64_t zobrist_piece[2][7][64];

void Zobrist_init();
void Hash_key_full(Bitboard& b);

// Exclusive-ors into hash_key the numbers the move changes; a second call undoes the first.
template <Color Us>
inline void Hash_key_update(const Move_list& list, int index, Bitboard& b) {
    constexpr Color Them = Opponent(Us);
    const Move move = list.moves[index];
    const int kind = Move_kind_of(move), from = From_coord(move), to = To_coord(move);
    const int piece = Move_name(move), captured = Captured_name(move);
    const auto& own = zobrist_piece[Us];
    const auto& other = zobrist_piece[Them];
    std::uint64_t change;
    switch (kind) {
        case kind_quiet:
            change = own[piece][from] ^ own[piece][to];
            break;
        case kind_capture:
            change = own[piece][from] ^ own[piece][to] ^ other[captured][to];
            break;
        case kind_castling_queen:
        case kind_castling_king:
            change = own[King][from] ^ own[King][Castled_king_square<Us>(kind)] ^
                     own[Rook][Castling_rook_from<Us>(b, move)] ^
                     own[Rook][Castled_rook_square<Us>(kind)];
            break;
        case kind_taking_passage:
            change =
                own[Pawn][from] ^ own[Pawn][to] ^ other[captured][Us == White ? to - 8 : to + 8];
            break;
        case kind_promotion + Knight:
        case kind_promotion + Bishop:
        case kind_promotion + Rook:
        case kind_promotion + Queen:
            change = own[Pawn][from] ^ own[kind - kind_promotion][to];
            break;
        case kind_capture_promotion + Knight:
        case kind_capture_promotion + Bishop:
        case kind_capture_promotion + Rook:
        case kind_capture_promotion + Queen:
            change = own[Pawn][from] ^ own[kind - kind_capture_promotion][to] ^ other[captured][to];
            break;
        default:
            return;
    }
    b.hash_key ^= change;
}

// The same with the mover's colour given at run time (1 white, 0 black).
void Hash_key_update(int colour, const Move_list& list, int index, Bitboard& b);
