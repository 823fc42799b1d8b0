// Field-by-field checks of the position record for the board tests. The record has padding,
// so it is never compared as raw memory.
#pragma once

#include <string>

#include "board/bitboard.h"
#include "board/make_move.h"

// Name of the first field in which the two records differ, "" when they are equal.
inline std::string Record_difference(const Bitboard& a, const Bitboard& b) {
    if (a.all_piece != b.all_piece) return "all_piece";
    if (a.all_white_piece != b.all_white_piece) return "all_white_piece";
    if (a.all_black_piece != b.all_black_piece) return "all_black_piece";
    for (int n = 0; n < 7; ++n) {
        if (a.white_piece[n] != b.white_piece[n]) return "white_piece[" + std::to_string(n) + "]";
        if (a.black_piece[n] != b.black_piece[n]) return "black_piece[" + std::to_string(n) + "]";
    }
    for (int s = 0; s < 64; ++s) {
        if (a.white_name_from_coord[s] != b.white_name_from_coord[s])
            return "white_name_from_coord[" + std::to_string(s) + "]";
        if (a.black_name_from_coord[s] != b.black_name_from_coord[s])
            return "black_name_from_coord[" + std::to_string(s) + "]";
    }
    if (a.colour_move != b.colour_move) return "colour_move";
    if (a.taking_passage_yes != b.taking_passage_yes) return "taking_passage_yes";
    if (a.taking_passage_x != b.taking_passage_x) return "taking_passage_x";
    if (a.taking_passage_y != b.taking_passage_y) return "taking_passage_y";
    if (a.castling_Q != b.castling_Q) return "castling_Q";
    if (a.castling_K != b.castling_K) return "castling_K";
    if (a.castling_q != b.castling_q) return "castling_q";
    if (a.castling_k != b.castling_k) return "castling_k";
    if (a.chess960 != b.chess960) return "chess960";
    if (a.castling_rook_Q != b.castling_rook_Q) return "castling_rook_Q";
    if (a.castling_rook_K != b.castling_rook_K) return "castling_rook_K";
    if (a.castling_rook_q != b.castling_rook_q) return "castling_rook_q";
    if (a.castling_rook_k != b.castling_rook_k) return "castling_rook_k";
    if (a.hash_key != b.hash_key) return "hash_key";
    if (a.eval != b.eval) return "eval";
    if (a.white_non_pawn != b.white_non_pawn) return "white_non_pawn";
    if (a.black_non_pawn != b.black_non_pawn) return "black_non_pawn";
    return "";
}

// The first broken invariant of a well-formed record (sets agree with the name tables, the
// colour sets are the unions of the piece sets and disjoint, entry 0 empty), "" when none.
inline std::string Record_fault(const Bitboard& b) {
    Bitmask white = 0, black = 0;
    for (int n = 1; n < 7; ++n) {
        white |= b.white_piece[n];
        black |= b.black_piece[n];
    }
    if (b.white_piece[0] || b.black_piece[0]) return "piece set 0 not empty";
    if (white != b.all_white_piece) return "all_white_piece is not the union of white_piece";
    if (black != b.all_black_piece) return "all_black_piece is not the union of black_piece";
    if (white & black) return "a square holds both colours";
    if (b.all_piece != (white | black)) return "all_piece is not the union of both colours";
    for (int s = 0; s < 64; ++s) {
        const int w = b.white_name_from_coord[s], k = b.black_name_from_coord[s];
        if (w < 0 || w > 6 || k < 0 || k > 6)
            return "piece code out of range on " + std::to_string(s);
        for (int n = 1; n < 7; ++n) {
            const bool in_white = (b.white_piece[n] >> s) & 1,
                       in_black = (b.black_piece[n] >> s) & 1;
            if (in_white != (w == n) || in_black != (k == n))
                return "name table and piece set disagree on square " + std::to_string(s);
        }
    }
    return "";
}

// White's material minus black's, counted from the name tables.
inline int Material_of(const Bitboard& b) {
    int total = 0;
    for (int s = 0; s < 64; ++s)
        total += piece_value[b.white_name_from_coord[s]] - piece_value[b.black_name_from_coord[s]];
    return total;
}
