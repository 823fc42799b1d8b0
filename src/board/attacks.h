// Attack tests: is a king, or a square the king crosses when castling, attacked?
#pragma once

#include "board/bitboard.h"
#include "board/slider_attacks.h"
#include "board/tables.h"

namespace attacks_detail {

// The square of the slider in hits that stands on the first of the rays Ds from s, in the order
// given; hits holds at least one. Each ray holds at most one: its nearest piece. A lone slider
// is the first whatever the order.
template <Direction... Ds>
inline int First_on_rays(Bitmask hits, int s) {
    if (!(hits & (hits - 1))) return Bit_scan_forward(hits);
    int found = -1;
    (void)((hits & Ray_table<Ds>()[s] ? (found = Bit_scan_forward(hits & Ray_table<Ds>()[s]), true)
                                      : false) ||
           ...);
    return found;
}

}  // namespace attacks_detail

// Code (1..6) of a piece of the side not Us that attacks square s, 0 when there is none.
// The first attacker found is reported, in the order: rook or queen along up, left, down,
// right; bishop or queen along up-right, up-left, down-left, down-right; knight; king; pawn.
template <Color Us>
inline int Attacker_of(const Bitboard& b, int s) {
    using namespace attacks_detail;
    constexpr Color Them = Opponent(Us);
    const auto& enemy = Pieces_of<Them>(b);
    const auto& names = Names_of<Them>(b);
    const Bitmask straight = enemy[Rook] | enemy[Queen];
    const Bitmask diagonal = enemy[Bishop] | enemy[Queen];
    if (straight) {
        if (const Bitmask hits = Rook_attacks(s, b.all_piece) & straight)
            return names[First_on_rays<Up, Left, Down, Right>(hits, s)];
    }
    if (diagonal) {
        if (const Bitmask hits = Bishop_attacks(s, b.all_piece) & diagonal)
            return names[First_on_rays<Up_right, Up_left, Down_left, Down_right>(hits, s)];
    }
    if (knight_attack[s] & enemy[Knight]) return Knight;
    if (king_attack[s] & enemy[King]) return King;
    const Square_table& pawn_threat = Us == White ? white_king_pawn_threat : black_king_pawn_threat;
    if (pawn_threat[s] & enemy[Pawn]) return Pawn;
    return 0;
}

// Whether the side not Us attacks square s with the pieces on `occupied` blocking the lines.
template <Color Us>
inline bool Attacked_through(const Bitboard& b, int s, Bitmask occupied) {
    constexpr Color Them = Opponent(Us);
    const auto& enemy = Pieces_of<Them>(b);
    const Square_table& pawn_threat = Us == White ? white_king_pawn_threat : black_king_pawn_threat;
    return (Rook_attacks(s, occupied) & (enemy[Rook] | enemy[Queen])) ||
           (Bishop_attacks(s, occupied) & (enemy[Bishop] | enemy[Queen])) ||
           (knight_attack[s] & enemy[Knight]) || (king_attack[s] & enemy[King]) ||
           (pawn_threat[s] & enemy[Pawn]);
}

// Code of an attacker of Us's king, 0 when it is not attacked or Us has no king.
template <Color Us>
inline int King_attacked(const Bitboard& b) {
    const Bitmask king = Pieces_of<Us>(b)[King];
    if (!king) return 0;
    return Attacker_of<Us>(b, Bit_scan_forward(king));
}

// Non-zero when the square on Us's first rank is attacked by the other side.
template <Color Us>
inline int Castling_square_attacked(const Bitboard& b, int square) {
    return Attacker_of<Us>(b, square);
}

inline int King_attacked_white(const Bitboard& b) {
    return King_attacked<White>(b);
}
inline int King_attacked_black(const Bitboard& b) {
    return King_attacked<Black>(b);
}
inline int Castling_square_attacked_white(const Bitboard& b, int square) {
    return Castling_square_attacked<White>(b, square);
}
inline int Castling_square_attacked_black(const Bitboard& b, int square) {
    return Castling_square_attacked<Black>(b, square);
}
