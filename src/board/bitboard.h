// The position record, the move word and the move list: the three types every part of the
// engine works on.
#pragma once

#include <cstdint>

using Bitmask = std::uint64_t;
using Move = std::uint32_t;

// Side to move, with the values of `colour_move`.
enum Color : int { Black = 0, White = 1 };

// Piece codes, the same for both colours.
inline constexpr int No_piece = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6;

// Move kinds.
inline constexpr int kind_quiet = 1;
inline constexpr int kind_capture = 2;
inline constexpr int kind_castling_queen = 3;
inline constexpr int kind_castling_king = 4;
inline constexpr int kind_taking_passage = 5;
inline constexpr int kind_promotion = 10;          // + code of the new piece: 12..15
inline constexpr int kind_capture_promotion = 20;  // + code of the new piece: 22..25

// Square numbers: rank * 8 + file, a1 = 0, h8 = 63.
namespace sq {
// clang-format off
enum : int {
    a1 = 0, b1, c1, d1, e1, f1, g1, h1,
    a2, b2, c2, d2, e2, f2, g2, h2,
    a3, b3, c3, d3, e3, f3, g3, h3,
    a4, b4, c4, d4, e4, f4, g4, h4,
    a5, b5, c5, d5, e5, f5, g5, h5,
    a6, b6, c6, d6, e6, f6, g6, h6,
    a7, b7, c7, d7, e7, f7, g7, h7,
    a8, b8, c8, d8, e8, f8, g8, h8,
};
// clang-format on
}  // namespace sq

struct Bitboard {
    Bitmask all_piece;
    Bitmask all_white_piece;
    Bitmask all_black_piece;
    Bitmask white_piece[7];
    Bitmask black_piece[7];
    std::int32_t white_name_from_coord[64];
    std::int32_t black_name_from_coord[64];
    std::uint8_t colour_move;
    std::uint8_t taking_passage_yes;
    std::int32_t taking_passage_x;
    std::int32_t taking_passage_y;
    std::uint8_t castling_Q;
    std::uint8_t castling_K;
    std::uint8_t castling_q;
    std::uint8_t castling_k;
    std::uint64_t hash_key;
    std::int32_t eval;
    // Each side's non-pawn material, kept by make and unmake for the evaluation
    // (board/non_pawn_material.h).
    std::int32_t white_non_pawn;
    std::int32_t black_non_pawn;
    // Chess960: castling from any king and rook start files, a castling move written as the king
    // taking its own rook (to_coord is the rook's square). The rook squares are the game's, set
    // by position setup and never changed by a move; outside Chess960 they are not read.
    std::uint8_t chess960;
    std::uint8_t castling_rook_Q;
    std::uint8_t castling_rook_K;
    std::uint8_t castling_rook_q;
    std::uint8_t castling_rook_k;
};

constexpr int Max_moves = 256;

struct Move_list {
    Move moves[Max_moves];
    std::int32_t scores[Max_moves];
    std::int32_t capture_count;
    std::int32_t move_count;
};

constexpr Move Make_move_word(int captured, int kind, int from, int to, int name) {
    return static_cast<Move>(captured) | static_cast<Move>(kind) << 6 |
           static_cast<Move>(from) << 12 | static_cast<Move>(to) << 18 |
           static_cast<Move>(name) << 24;
}

constexpr int Captured_name(Move m) {
    return static_cast<int>(m & 63);
}
constexpr int Move_kind_of(Move m) {
    return static_cast<int>((m >> 6) & 63);
}
constexpr int From_coord(Move m) {
    return static_cast<int>((m >> 12) & 63);
}
constexpr int To_coord(Move m) {
    return static_cast<int>((m >> 18) & 63);
}
constexpr int Move_name(Move m) {
    return static_cast<int>((m >> 24) & 7);
}

// Code of the piece a promotion makes, 0 for every other kind.
constexpr int Promotion_piece(Move m) {
    const int kind = Move_kind_of(m);
    if (kind >= kind_capture_promotion) return kind - kind_capture_promotion;
    if (kind >= kind_promotion) return kind - kind_promotion;
    return 0;
}

constexpr int File_of(int square) {
    return square & 7;
}
constexpr int Rank_of(int square) {
    return square >> 3;
}

// The same field of either colour, chosen at compile time, so that each white/black pair
// of routines is written once.
template <Color C, class B>
constexpr auto& All_of(B& b) {
    if constexpr (C == White)
        return b.all_white_piece;
    else
        return b.all_black_piece;
}
template <Color C, class B>
constexpr auto& Pieces_of(B& b) {
    if constexpr (C == White)
        return b.white_piece;
    else
        return b.black_piece;
}
template <Color C, class B>
constexpr auto& Names_of(B& b) {
    if constexpr (C == White)
        return b.white_name_from_coord;
    else
        return b.black_name_from_coord;
}
template <Color C, class B>
constexpr auto& Non_pawn_of(B& b) {
    if constexpr (C == White)
        return b.white_non_pawn;
    else
        return b.black_non_pawn;
}

template <Color C, class B>
constexpr auto& Castling_king_side(B& b) {
    if constexpr (C == White)
        return b.castling_K;
    else
        return b.castling_k;
}
template <Color C, class B>
constexpr auto& Castling_queen_side(B& b) {
    if constexpr (C == White)
        return b.castling_Q;
    else
        return b.castling_q;
}

// The square of the rook that castles on the side of the kind (queen or king side): its own
// field in Chess960, else the corner.
template <Color C, class B>
constexpr int Castling_rook_square(const B& b, int kind) {
    const bool king_side = kind == kind_castling_king;
    if (!b.chess960) return (king_side ? sq::h1 : sq::a1) + (C == White ? 0 : 56);
    if constexpr (C == White)
        return king_side ? b.castling_rook_K : b.castling_rook_Q;
    else
        return king_side ? b.castling_rook_k : b.castling_rook_q;
}

// Where king and rook stand after castling: the c- and d-files queen side, g and f king side,
// in Chess960 as in chess.
template <Color C>
constexpr int Castled_king_square(int kind) {
    return (kind == kind_castling_queen ? sq::c1 : sq::g1) + (C == White ? 0 : 56);
}
template <Color C>
constexpr int Castled_rook_square(int kind) {
    return (kind == kind_castling_queen ? sq::d1 : sq::f1) + (C == White ? 0 : 56);
}

// The square the castling rook of a castling move leaves: the word's destination in Chess960
// (the king takes its own rook), the corner of the move's side in chess.
template <Color C, class B>
constexpr int Castling_rook_from(const B& b, Move castling) {
    return b.chess960 ? To_coord(castling) : Castling_rook_square<C>(b, Move_kind_of(castling));
}

constexpr Color Opponent(Color c) {
    return c == White ? Black : White;
}
