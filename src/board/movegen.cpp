#include "board/movegen.h"

#include "board/move_history.h"
#include "board/slider_attacks.h"
#include "board/tables.h"

namespace {

// Appends to a list without ever writing past its capacity: moves beyond it are dropped.
struct List_writer {
    Move_list& list;
    int count;

    void Add(Move move, std::int32_t score) {
        if (count >= Max_moves) return;
        list.moves[count] = move;
        list.scores[count] = score;
        ++count;
    }
};

// The mirror rule's constants for the side to move.
template <Color Us>
struct Side {
    static constexpr Color them = Opponent(Us);
    static constexpr int up = Us == White ? 8 : -8;
    static constexpr int promotion_rank = Us == White ? 6 : 1;  // pawns that promote next
    static constexpr int passage_rank = Us == White ? 4 : 3;    // pawns that may take en passant
    static constexpr int double_step_rank = Us == White ? 1 : 6;
    static constexpr Bitmask quiet_pawn_ranks =
        Us == White ? 0x0000FFFFFFFFFF00ull : 0x00FFFFFFFFFF0000ull;
    static constexpr int king_home = Us == White ? sq::e1 : sq::e8;
    static constexpr int b_file = Us == White ? sq::b1 : sq::b8;
    static constexpr int c_file = Us == White ? sq::c1 : sq::c8;
    static constexpr int d_file = Us == White ? sq::d1 : sq::d8;
    static constexpr int f_file = Us == White ? sq::f1 : sq::f8;
    static constexpr int g_file = Us == White ? sq::g1 : sq::g8;
    static const Square_table& Pawn_attack() {
        return Us == White ? white_pawn_attack : black_pawn_attack;
    }
    // Squares from which a pawn of Us would take something in enemy: a superset of the pawns
    // whose capture table meets it.
    static Bitmask Pawn_capturers(Bitmask enemy) {
        if constexpr (Us == White)
            return (enemy & ~file_a_squares) >> 9 | (enemy & ~file_h_squares) >> 7;
        else
            return (enemy & ~file_h_squares) << 9 | (enemy & ~file_a_squares) << 7;
    }
    static constexpr Bitmask promotion_pawns = Bitmask{0xFF} << (8 * promotion_rank);
    static constexpr Bitmask passage_pawns = Bitmask{0xFF} << (8 * passage_rank);
};

// The capture along D, if the attack set holds an enemy piece on that ray (at most one).
template <Direction D>
inline void Capture_along(Bitmask targets, const std::int32_t (&victims)[64], int s, int name,
                          List_writer& out) {
    const Bitmask on_ray = targets & Ray_table<D>()[s];
    if (!on_ray) return;
    const int t = Bit_scan_forward(on_ray);
    out.Add(Make_move_word(victims[t], kind_capture, s, t, name), victims[t] - name);
}

inline void Step_captures(Bitmask targets, const std::int32_t (&victims)[64], int s, int name,
                          List_writer& out) {
    for (; targets; targets &= targets - 1) {
        const int t = Bit_scan_forward(targets);
        out.Add(Make_move_word(victims[t], kind_capture, s, t, name), victims[t] - name);
    }
}

// Captures of one slider on s, direction by direction in the order given. A lone target needs
// no order.
template <Direction... Ds>
inline void Captures_along(Bitmask targets, const std::int32_t (&victims)[64], int s, int name,
                           List_writer& out) {
    if (!targets) return;
    if (!(targets & (targets - 1))) return Step_captures(targets, victims, s, name, out);
    (Capture_along<Ds>(targets, victims, s, name, out), ...);
}

inline void Quiet_targets(Bitmask targets, int s, int name, List_writer& out) {
    for (; targets; targets &= targets - 1) {
        const int t = Bit_scan_forward(targets);
        out.Add(Make_move_word(0, kind_quiet, s, t, name), history[s][t]);
    }
}

// Quiet moves of one slider on s: direction by direction, each in ascending square order.
template <Direction... Ds>
inline void Quiets_along(Bitmask targets, int s, int name, List_writer& out) {
    (Quiet_targets(targets & Ray_table<Ds>()[s], s, name, out), ...);
}

// Promotions come in the order queen, rook, bishop, knight; the position command relies on it.
inline void Promotions(int captured, int base_kind, int s, int t, List_writer& out) {
    for (int piece = Queen; piece >= Knight; --piece)
        out.Add(Make_move_word(captured, base_kind + piece, s, t, Pawn),
                history[s][t] + base_kind + piece);
}

// Chess castling of the king from e1 (e8): the squares between king and rook empty, and
// neither the king's square nor the two it crosses to its destination attacked. The square
// beside the rook on the queen side must be empty but may be attacked.
template <Color Us, int Kind>
inline void Castling_chess(const Bitboard& b, int k, List_writer& out) {
    using S = Side<Us>;
    constexpr bool queen_side = Kind == kind_castling_queen;
    constexpr Bitmask path =
        queen_side ? Bitmask{1} << S::b_file | Bitmask{1} << S::c_file | Bitmask{1} << S::d_file
                   : Bitmask{1} << S::f_file | Bitmask{1} << S::g_file;
    constexpr int crossed = queen_side ? S::d_file : S::f_file;
    constexpr int to = queen_side ? S::c_file : S::g_file;
    if (b.all_piece & path) return;
    if (Castling_square_attacked<Us>(b, S::king_home) || Castling_square_attacked<Us>(b, crossed) ||
        Castling_square_attacked<Us>(b, to))
        return;
    out.Add(Make_move_word(0, Kind, k, to, King), history[k][to] + Kind);
}

// The squares from a to b on one rank, both included, in either order.
inline Bitmask Rank_span(int a, int b) {
    const int low = a < b ? a : b, high = a < b ? b : a;
    return (~Bitmask{0} << low) & (~Bitmask{0} >> (63 - high));
}

// Chess960 castling of the king on k with the rook of the kind's side, written as the king
// taking its rook. King and rook land where they would in chess; every square either crosses must
// be empty but for the two of them, and no square the king crosses (its own and its landing square
// included) may be attacked, looked at through the rook, which may have hidden an attacker on the
// rank.
template <Color Us>
void Castling_960(const Bitboard& b, int k, int kind, List_writer& out) {
    const int rook = Castling_rook_square<Us>(b, kind);
    const int king_to = Castled_king_square<Us>(kind), rook_to = Castled_rook_square<Us>(kind);
    const Bitmask king_path = Rank_span(k, king_to);
    const Bitmask others = b.all_piece & ~(coord_mask[k] | coord_mask[rook]);
    if ((king_path | Rank_span(rook, rook_to)) & others) return;
    const Bitmask occupied = b.all_piece ^ coord_mask[rook];
    for (Bitmask path = king_path; path; path &= path - 1)
        if (Attacked_through<Us>(b, Bit_scan_forward(path), occupied)) return;
    out.Add(Make_move_word(0, kind, k, rook, King), history[k][rook] + kind);
}

}  // namespace

template <Color Us>
void Generate_captures(const Bitboard& b, Move_list& list) {
    using S = Side<Us>;
    const Bitmask enemy = All_of<S::them>(b);
    const auto& victims = Names_of<S::them>(b);
    const auto& own = Pieces_of<Us>(b);
    List_writer out{list, 0};

    // Only pawns that can take, promote or take en passant have anything to add.
    const Bitmask active = S::Pawn_capturers(enemy) | S::promotion_pawns |
                           (b.taking_passage_yes ? S::passage_pawns : 0);
    for (Bitmask pawns = own[Pawn] & active; pawns; pawns &= pawns - 1) {
        const int s = Bit_scan_forward(pawns);
        Bitmask targets = S::Pawn_attack()[s] & enemy;
        if (Rank_of(s) == S::promotion_rank) {
            const int t = s + S::up;
            if (!(b.all_piece & coord_mask[t])) Promotions(0, kind_promotion, s, t, out);
            for (; targets; targets &= targets - 1) {
                const int victim = Bit_scan_forward(targets);
                Promotions(victims[victim], kind_capture_promotion, s, victim, out);
            }
        } else {
            Step_captures(targets, victims, s, Pawn, out);
        }
        if (b.taking_passage_yes && Rank_of(s) == S::passage_rank) {
            const int t = b.taking_passage_x + 8 * b.taking_passage_y;
            // Towards the h-file first for white, towards the a-file first for black.
            const bool right = t == s + S::up + 1 && File_of(s) != 7;
            const bool left = t == s + S::up - 1 && File_of(s) != 0;
            if (right || left)
                out.Add(Make_move_word(victims[t - S::up], kind_taking_passage, s, t, Pawn),
                        history[s][t] + kind_taking_passage);
        }
    }
    for (Bitmask knights = own[Knight]; knights; knights &= knights - 1) {
        const int s = Bit_scan_forward(knights);
        Step_captures(knight_attack[s] & enemy, victims, s, Knight, out);
    }
    const Bitmask occupied = b.all_piece;
    for (Bitmask bishops = own[Bishop]; bishops; bishops &= bishops - 1) {
        const int s = Bit_scan_forward(bishops);
        Captures_along<Up_right, Up_left, Down_left, Down_right>(
            Bishop_attacks(s, occupied) & enemy, victims, s, Bishop, out);
    }
    for (Bitmask rooks = own[Rook]; rooks; rooks &= rooks - 1) {
        const int s = Bit_scan_forward(rooks);
        Captures_along<Up, Left, Down, Right>(Rook_attacks(s, occupied) & enemy, victims, s, Rook,
                                              out);
    }
    for (Bitmask queens = own[Queen]; queens; queens &= queens - 1) {
        const int s = Bit_scan_forward(queens);
        Captures_along<Up, Left, Down, Right>(Rook_attacks(s, occupied) & enemy, victims, s, Queen,
                                              out);
        Captures_along<Up_right, Up_left, Down_left, Down_right>(
            Bishop_attacks(s, occupied) & enemy, victims, s, Queen, out);
    }
    if (own[King]) {
        const int k = Bit_scan_forward(own[King]);
        Step_captures(king_attack[k] & enemy, victims, k, King, out);
    }
    list.capture_count = out.count;
    list.move_count = out.count;
}

void Add_castling(Move_list& list, int king_square, int to, int kind) {
    List_writer out{list, list.move_count};
    out.Add(Make_move_word(0, kind, king_square, to, King), history[king_square][to] + kind);
    list.move_count = out.count;
}

template <Color Us>
void Generate_quiet(const Bitboard& b, Move_list& list) {
    using S = Side<Us>;
    const auto& own = Pieces_of<Us>(b);
    const Bitmask occupied = b.all_piece;
    List_writer out{list, list.move_count};

    if (own[King]) {
        const int k = Bit_scan_forward(own[King]);
        Quiet_targets(king_attack[k] & ~occupied, k, King, out);
        if (b.chess960) {
            if (Castling_queen_side<Us>(b)) Castling_960<Us>(b, k, kind_castling_queen, out);
            if (Castling_king_side<Us>(b)) Castling_960<Us>(b, k, kind_castling_king, out);
        } else {
            // The rights are trusted as they stand: make and unmake clear them when king or rook
            // leave home, and position setup keeps only rights that match the pieces.
            if (Castling_queen_side<Us>(b)) Castling_chess<Us, kind_castling_queen>(b, k, out);
            if (Castling_king_side<Us>(b)) Castling_chess<Us, kind_castling_king>(b, k, out);
        }
    }
    for (Bitmask queens = own[Queen]; queens; queens &= queens - 1) {
        const int s = Bit_scan_forward(queens);
        Quiets_along<Up, Left, Down, Right>(Rook_attacks(s, occupied) & ~occupied, s, Queen, out);
        Quiets_along<Up_right, Up_left, Down_left, Down_right>(
            Bishop_attacks(s, occupied) & ~occupied, s, Queen, out);
    }
    for (Bitmask rooks = own[Rook]; rooks; rooks &= rooks - 1) {
        const int s = Bit_scan_forward(rooks);
        Quiets_along<Up, Left, Down, Right>(Rook_attacks(s, occupied) & ~occupied, s, Rook, out);
    }
    for (Bitmask bishops = own[Bishop]; bishops; bishops &= bishops - 1) {
        const int s = Bit_scan_forward(bishops);
        Quiets_along<Up_right, Up_left, Down_left, Down_right>(
            Bishop_attacks(s, occupied) & ~occupied, s, Bishop, out);
    }
    for (Bitmask knights = own[Knight]; knights; knights &= knights - 1) {
        const int s = Bit_scan_forward(knights);
        Quiet_targets(knight_attack[s] & ~occupied, s, Knight, out);
    }
    for (Bitmask pawns = own[Pawn] & S::quiet_pawn_ranks; pawns; pawns &= pawns - 1) {
        const int s = Bit_scan_forward(pawns);
        const int single = s + S::up;
        if (occupied & coord_mask[single]) continue;
        Bitmask targets = coord_mask[single];
        if (Rank_of(s) == S::double_step_rank && !(occupied & coord_mask[single + S::up]))
            targets |= coord_mask[single + S::up];
        // Ascending squares: a black pawn's double step comes before its single step.
        Quiet_targets(targets, s, Pawn, out);
    }
    list.move_count = out.count;
}

template void Generate_captures<White>(const Bitboard&, Move_list&);
template void Generate_captures<Black>(const Bitboard&, Move_list&);
template void Generate_quiet<White>(const Bitboard&, Move_list&);
template void Generate_quiet<Black>(const Bitboard&, Move_list&);
