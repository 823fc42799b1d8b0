// Attack tests: is a king, or a square the king crosses when castling, attacked?
#pragma once

#include "board/bitboard.h"
#include "board/tables.h"

namespace attacks_detail {

// Code of the enemy piece that blocks the ray of D from s when it is one of the two sliders.
template <Direction D>
inline int Slider_on_ray(const Bitboard& b, const std::int32_t (&enemy_names)[64], int s,
                         Bitmask enemy_sliders, int slider) {
    const Bitmask ray = Ray_table<D>()[s];
    const Bitmask blockers = ray & b.all_piece;
    if (!(ray & enemy_sliders) || !blockers) return 0;  // no such piece on the ray at all
    const int blocker = Nearest_blocker<D>(blockers);
    const int code = enemy_names[blocker];
    return code == slider || code == Queen ? code : 0;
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
    int code;
    if (straight) {
        if ((code = Slider_on_ray<Up>(b, names, s, straight, Rook))) return code;
        if ((code = Slider_on_ray<Left>(b, names, s, straight, Rook))) return code;
        if ((code = Slider_on_ray<Down>(b, names, s, straight, Rook))) return code;
        if ((code = Slider_on_ray<Right>(b, names, s, straight, Rook))) return code;
    }
    if (diagonal) {
        if ((code = Slider_on_ray<Up_right>(b, names, s, diagonal, Bishop))) return code;
        if ((code = Slider_on_ray<Up_left>(b, names, s, diagonal, Bishop))) return code;
        if ((code = Slider_on_ray<Down_left>(b, names, s, diagonal, Bishop))) return code;
        if ((code = Slider_on_ray<Down_right>(b, names, s, diagonal, Bishop))) return code;
    }
    if (knight_attack[s] & enemy[Knight]) return Knight;
    if (king_attack[s] & enemy[King]) return King;
    const Square_table& pawn_threat = Us == White ? white_king_pawn_threat : black_king_pawn_threat;
    if (pawn_threat[s] & enemy[Pawn]) return Pawn;
    return 0;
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
