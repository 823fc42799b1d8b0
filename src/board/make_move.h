// Making and taking back moves on the one position record.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/non_pawn_material.h"
#include "board/tables.h"

// What a make saves for its unmake. A field is written only when the move changes it, and
// unmake reads it under the same condition.
struct Move_undo {
    // Saved by every make, since each move clears or sets the flag. The file and rank below are
    // saved on a double pawn step alone, because other moves leave them stale in the record.
    std::uint8_t saved_taking_passage_yes;
    std::int32_t saved_taking_passage_x;
    std::int32_t saved_taking_passage_y;
    std::uint8_t saved_castling_Q;
    std::uint8_t saved_castling_K;
    std::uint8_t saved_castling_q;
    std::uint8_t saved_castling_k;
};

// Indexed by piece code; code 0 adds nothing. Make and unmake apply these to eval, which rises
// with White's material and falls with Black's.
inline constexpr std::int32_t piece_value[8] = {0, 100, 400, 400, 600, 1100, 90000, 0};

namespace make_detail {

// Pairs with Castling_king_side of the same colour, so that a right and its saved copy are picked
// by one template argument.
template <Color C>
constexpr auto& Saved_king_side(Move_undo& u) {
    if constexpr (C == White)
        return u.saved_castling_K;
    else
        return u.saved_castling_k;
}
template <Color C>
constexpr auto& Saved_queen_side(Move_undo& u) {
    if constexpr (C == White)
        return u.saved_castling_Q;
    else
        return u.saved_castling_q;
}

// The mirror rule's constants and the elementary steps for a move of Us.
template <Color Us>
struct Mover {
    static constexpr Color them = Opponent(Us);
    static constexpr int sign = Us == White ? 1 : -1;  // sign of a gain in eval
    // One rank forward for Us. A white pawn going from e2 (12) to e4 (28) moves by 2 * up = 16, a
    // black one from e7 (52) to e5 (36) by -16.
    static constexpr int up = Us == White ? 8 : -8;

    // Has to stay declared before the two references below, whose initialisers read it. Writes
    // through them go straight into the record.
    Bitboard& b;
    std::int32_t (&name)[64] = Names_of<Us>(b);
    std::int32_t (&other_name)[64] = Names_of<them>(b);

    // Toggles the own piece on s in the colour set and in the set of its code.
    void Lift(int s) {
        // An exclusive or, so the same call removes or adds the piece. It looks up the code in
        // name[s], which must therefore be valid at the time of the call; neither the name table
        // nor all_piece is updated here.
        All_of<Us>(b) ^= coord_mask[s];
        Pieces_of<Us>(b)[name[s]] ^= coord_mask[s];
    }
    // name[s] must already hold the code of the arriving piece.
    void Place(int s) { Lift(s); }
    // Toggles the enemy piece of the given code on s.
    void Toggle_other(int s, int code) {
        // The code is passed in, so unmake can put a piece back whatever the name table holds at
        // that moment.
        All_of<them>(b) ^= coord_mask[s];
        Pieces_of<them>(b)[code] ^= coord_mask[s];
    }
    // Reads the code from the name table, so it must run before that entry is cleared.
    void Take(int s) { Toggle_other(s, other_name[s]); }
    // Lift, shift and place in one: both squares toggled together in the two sets.
    void Move_piece(int from, int to) {
        // The squares must differ, and the target must hold no piece of Us, or the toggle would
        // remove bits instead of moving one. The enemy's sets are left alone: on a capture the
        // caller removes the victim separately. Called with the squares swapped, it takes the move
        // back.
        const int code = name[from];
        const Bitmask both = coord_mask[from] | coord_mask[to];
        All_of<Us>(b) ^= both;
        Pieces_of<Us>(b)[code] ^= both;
        name[to] = code;
        name[from] = 0;
    }
    // Castling: in Chess960 king and rook may start or land on each other's squares, or stay
    // where they are, so both leave before either arrives. Reversed, it takes the move back.
    void Castle(int king_from, int rook_from, int king_to, int rook_to) {
        // Exclusive or rather than or, so that a piece that stays put cancels to no change. With
        // king f1 and rook g1 castling king side, the two changes are equal and cancel in the
        // colour set, while the king and rook sets still swap their squares.
        const Bitmask king_change = coord_mask[king_from] ^ coord_mask[king_to];
        const Bitmask rook_change = coord_mask[rook_from] ^ coord_mask[rook_to];
        All_of<Us>(b) ^= king_change ^ rook_change;
        Pieces_of<Us>(b)[King] ^= king_change;
        Pieces_of<Us>(b)[Rook] ^= rook_change;
        // Both old entries are cleared before either new one is written; otherwise a king landing
        // on the rook's old square would be wiped out again.
        name[king_from] = 0;
        name[rook_from] = 0;
        name[king_to] = King;
        name[rook_to] = Rook;
    }
};

// Saves the flag even when it is already 0, so the restore can copy it back without a test. A
// second call on the same flag within one move would overwrite the saved right with 0.
inline void Save_and_clear(std::uint8_t& flag, std::uint8_t& saved) {
    saved = flag;
    flag = 0;
}

// Rights lost by moving the king or a rook off its castling square.
template <Color Us>
inline void Clear_own_rights(Bitboard& b, Move_undo& u, int code, int from) {
    // A king move gives up both rights from whatever square it starts. A rook gives up the right
    // tied to its start square: in ordinary chess a white rook leaving a1 clears castling_Q and
    // leaves castling_K alone.
    if (code == King) {
        Save_and_clear(Castling_king_side<Us>(b), Saved_king_side<Us>(u));
        Save_and_clear(Castling_queen_side<Us>(b), Saved_queen_side<Us>(u));
    } else if (code == Rook) {
        if (from == Castling_rook_square<Us>(b, kind_castling_queen))
            Save_and_clear(Castling_queen_side<Us>(b), Saved_queen_side<Us>(u));
        if (from == Castling_rook_square<Us>(b, kind_castling_king))
            Save_and_clear(Castling_king_side<Us>(b), Saved_king_side<Us>(u));
    }
}

// Needs the same code and start square as the make, so that the same tests select the same saved
// fields. The rook squares they compare with do not change during a game.
template <Color Us>
inline void Restore_own_rights(Bitboard& b, Move_undo& u, int code, int from) {
    if (code == King) {
        Castling_king_side<Us>(b) = Saved_king_side<Us>(u);
        Castling_queen_side<Us>(b) = Saved_queen_side<Us>(u);
    } else if (code == Rook) {
        if (from == Castling_rook_square<Us>(b, kind_castling_queen))
            Castling_queen_side<Us>(b) = Saved_queen_side<Us>(u);
        if (from == Castling_rook_square<Us>(b, kind_castling_king))
            Castling_king_side<Us>(b) = Saved_king_side<Us>(u);
    }
}

// Rights the opponent loses when its rook is taken on its castling square.
template <Color Us>
inline void Clear_their_rights(Bitboard& b, Move_undo& u, int captured, int to) {
    using M = Mover<Us>;
    constexpr Color Them = M::them;
    if (captured != Rook) return;
    // These are the opponent's squares: in ordinary chess a white capture of a rook on h8 (7 + 56
    // = 63) clears castling_k.
    if (to == Castling_rook_square<Them>(b, kind_castling_queen))
        Save_and_clear(Castling_queen_side<Them>(b), Saved_queen_side<Them>(u));
    else if (to == Castling_rook_square<Them>(b, kind_castling_king))
        Save_and_clear(Castling_king_side<Them>(b), Saved_king_side<Them>(u));
}

// Runs the same tests as the clearing routine, so it reads a saved right just when that routine
// wrote one.
template <Color Us>
inline void Restore_their_rights(Bitboard& b, Move_undo& u, int captured, int to) {
    using M = Mover<Us>;
    constexpr Color Them = M::them;
    if (captured != Rook) return;
    if (to == Castling_rook_square<Them>(b, kind_castling_queen))
        Castling_queen_side<Them>(b) = Saved_queen_side<Them>(u);
    else if (to == Castling_rook_square<Them>(b, kind_castling_king))
        Castling_king_side<Them>(b) = Saved_king_side<Them>(u);
}

}  // namespace make_detail

// The plain capture, the move the capture search makes almost every time: written apart so that
// it can take it without the dispatch on the kind.
template <Color Us>
inline void Make_capture(Bitboard& b, Move move, Move_undo& undo) {
    using namespace make_detail;
    using M = Mover<Us>;
    const int from = From_coord(move), to = To_coord(move), captured = Captured_name(move);
    M m{b};
    undo.saved_taking_passage_yes = b.taking_passage_yes;
    b.taking_passage_yes = 0;
    // The enemy's name entry feeds the toggle, eval and the non-pawn total, so it is cleared after
    // all three. White taking a rook adds 600 to eval, Black taking one subtracts 600.
    m.Take(to);
    b.eval += M::sign * piece_value[m.other_name[to]];
    Non_pawn_change<M::them>(b, m.other_name[to], -1);
    m.other_name[to] = 0;
    m.Move_piece(from, to);
    // The mover's code is read at the target, because its entry on the start square is now 0.
    Clear_own_rights<Us>(b, undo, m.name[to], from);
    Clear_their_rights<Us>(b, undo, captured, to);
    // The steps above maintain the two colour sets but not their union, so it is rebuilt once at
    // the end.
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

template <Color Us>
inline void Unmake_capture(Bitboard& b, Move move, Move_undo& undo) {
    using namespace make_detail;
    using M = Mover<Us>;
    // The board no longer knows what was taken, so the code comes from the move word, which must
    // match the piece that stood there.
    const int from = From_coord(move), to = To_coord(move), captured = Captured_name(move);
    M m{b};
    b.taking_passage_yes = undo.saved_taking_passage_yes;
    // Must come before the piece moves back, while its code is still found on the target square.
    Restore_own_rights<Us>(b, undo, m.name[to], from);
    Restore_their_rights<Us>(b, undo, captured, to);
    m.Move_piece(to, from);
    m.other_name[to] = captured;
    b.eval -= M::sign * piece_value[captured];
    Non_pawn_change<M::them>(b, captured, 1);
    m.Toggle_other(to, captured);
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

// Neither colour_move nor hash_key is touched here, so a caller that relies on them must update
// them itself.
template <Color Us>
inline void Make_move(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    using namespace make_detail;
    using M = Mover<Us>;
    const Move move = list.moves[index];
    const int kind = Move_kind_of(move), from = From_coord(move), to = To_coord(move);
    const int captured = Captured_name(move);
    if (kind == kind_capture) return Make_capture<Us>(b, move, undo);
    M m{b};

    undo.saved_taking_passage_yes = b.taking_passage_yes;
    // An en passant chance lasts for one reply; the double pawn step below sets the flag anew.
    b.taking_passage_yes = 0;
    switch (kind) {
        case kind_quiet: {
            m.Move_piece(from, to);
            const int code = m.name[to];
            // The code test matters: a rook going from a1 to a3 also moves by 16.
            if (code == Pawn && to - from == 2 * M::up) {
                undo.saved_taking_passage_x = b.taking_passage_x;
                undo.saved_taking_passage_y = b.taking_passage_y;
                b.taking_passage_yes = 1;
                b.taking_passage_x = File_of(from);
                // Records the square passed over, with files and ranks counted from 0: e2 to e4
                // gives file 4 and rank 2, which is e3.
                b.taking_passage_y = Rank_of(from) + (Us == White ? 1 : -1);
            } else {
                Clear_own_rights<Us>(b, undo, code, from);
            }
            break;
        }
        case kind_castling_queen:
        case kind_castling_king: {
            m.Castle(from, Castling_rook_from<Us>(b, move), Castled_king_square<Us>(kind),
                     Castled_rook_square<Us>(kind));
            Save_and_clear(Castling_queen_side<Us>(b), Saved_queen_side<Us>(undo));
            Save_and_clear(Castling_king_side<Us>(b), Saved_king_side<Us>(undo));
            break;
        }
        case kind_taking_passage:
            m.Move_piece(from, to);
            // The captured pawn stands one rank behind the target: White's e5 takes d6 (43)
            // removes the pawn on d5 (35). Non-pawn material stays the same.
            m.Take(to - M::up);
            b.eval += M::sign * piece_value[Pawn];
            m.other_name[to - M::up] = 0;
            break;
        case kind_promotion + Knight:
        case kind_promotion + Bishop:
        case kind_promotion + Rook:
        case kind_promotion + Queen: {
            const int piece = kind - kind_promotion;
            // Lift must see the pawn's code and Place the new piece's, so the name entries change
            // between the two calls. Promoting to a queen changes eval by 1100 - 100 = 1000 in the
            // mover's favour.
            m.Lift(from);
            m.name[to] = piece;
            m.name[from] = 0;
            b.eval += M::sign * (piece_value[piece] - piece_value[Pawn]);
            Non_pawn_change<Us>(b, piece, 1);
            m.Place(to);
            break;
        }
        case kind_capture_promotion + Knight:
        case kind_capture_promotion + Bishop:
        case kind_capture_promotion + Rook:
        case kind_capture_promotion + Queen: {
            const int piece = kind - kind_capture_promotion;
            m.Lift(from);
            m.Take(to);
            // Reads the victim's code before it is cleared below. Taking a rook and making a queen
            // gains 600 + 1100 - 100 = 1600.
            b.eval +=
                M::sign * (piece_value[m.other_name[to]] + piece_value[piece] - piece_value[Pawn]);
            Non_pawn_change<M::them>(b, m.other_name[to], -1);
            Non_pawn_change<Us>(b, piece, 1);
            m.name[to] = piece;
            m.other_name[to] = 0;
            m.name[from] = 0;
            m.Place(to);
            // The mover was a pawn, so its own side's castling rights cannot change.
            Clear_their_rights<Us>(b, undo, captured, to);
            break;
        }
        // With an unlisted kind no piece moves; the flag cleared above comes back when the unmake
        // runs.
        default:
            return;
    }
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

template <Color Us>
inline void Unmake_move(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    using namespace make_detail;
    using M = Mover<Us>;
    // The word is read from the list again, so this entry must not have been moved or changed
    // since the make.
    const Move move = list.moves[index];
    const int kind = Move_kind_of(move), from = From_coord(move), to = To_coord(move);
    const int captured = Captured_name(move);
    if (kind == kind_capture) return Unmake_capture<Us>(b, move, undo);
    M m{b};

    b.taking_passage_yes = undo.saved_taking_passage_yes;
    switch (kind) {
        case kind_quiet: {
            const int code = m.name[to];
            // The same test as in the make, here on the piece at its target, decides which fields
            // of the undo hold valid values.
            if (code == Pawn && to - from == 2 * M::up) {
                b.taking_passage_x = undo.saved_taking_passage_x;
                b.taking_passage_y = undo.saved_taking_passage_y;
            } else {
                Restore_own_rights<Us>(b, undo, code, from);
            }
            m.Move_piece(to, from);
            break;
        }
        case kind_castling_queen:
        case kind_castling_king: {
            Castling_queen_side<Us>(b) = Saved_queen_side<Us>(undo);
            Castling_king_side<Us>(b) = Saved_king_side<Us>(undo);
            // The make's call with start and target squares exchanged.
            m.Castle(Castled_king_square<Us>(kind), Castled_rook_square<Us>(kind), from,
                     Castling_rook_from<Us>(b, move));
            break;
        }
        case kind_taking_passage:
            m.Move_piece(to, from);
            // The name entry is written first because the toggle below reads it. The code comes
            // from the move word, so an en passant word must carry Pawn as its captured piece.
            m.other_name[to - M::up] = captured;
            b.eval -= M::sign * piece_value[Pawn];
            m.Toggle_other(to - M::up, m.other_name[to - M::up]);
            break;
        case kind_promotion + Knight:
        case kind_promotion + Bishop:
        case kind_promotion + Rook:
        case kind_promotion + Queen:
            // Lift, eval and the non-pawn total need the promoted piece's code, so name[to] is
            // cleared after them; name[from] must be Pawn again before Place.
            m.Lift(to);
            b.eval += M::sign * (piece_value[Pawn] - piece_value[m.name[to]]);
            Non_pawn_change<Us>(b, m.name[to], -1);
            m.name[from] = Pawn;
            m.name[to] = 0;
            m.Place(from);
            break;
        case kind_capture_promotion + Knight:
        case kind_capture_promotion + Bishop:
        case kind_capture_promotion + Rook:
        case kind_capture_promotion + Queen:
            Restore_their_rights<Us>(b, undo, captured, to);
            m.Lift(to);
            // The exact negative of the make's change: with a queen made and a rook taken, 100 -
            // 1100 - 600 = -1600.
            b.eval +=
                M::sign * (piece_value[Pawn] - piece_value[m.name[to]] - piece_value[captured]);
            Non_pawn_change<Us>(b, m.name[to], -1);
            Non_pawn_change<M::them>(b, captured, 1);
            m.name[from] = Pawn;
            m.name[to] = 0;
            m.other_name[to] = captured;
            m.Place(from);
            m.Toggle_other(to, captured);
            break;
        default:
            return;
    }
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

inline void Make_move_white(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    Make_move<White>(b, list, index, undo);
}
inline void Make_move_black(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    Make_move<Black>(b, list, index, undo);
}
inline void Unmake_move_white(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    Unmake_move<White>(b, list, index, undo);
}
inline void Unmake_move_black(Bitboard& b, const Move_list& list, int index, Move_undo& undo) {
    Unmake_move<Black>(b, list, index, undo);
}
