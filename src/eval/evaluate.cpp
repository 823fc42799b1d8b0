#include "eval/evaluate.h"

#include <array>
#include <bit>

#include "board/make_move.h"
#include "board/tables.h"
#include "eval/eval_tables.h"
#include "eval/pawn_cache.h"
#include "eval/slider_reach.h"

namespace {

// The squares one rank ahead of a king on its own and the neighbouring files. Squares that
// would lie beyond an edge of the board are left out, so a king on the a- or h-file or on the
// far rank is never charged for squares on the other side of the board.
constexpr Square_table Shelter(int ahead) {
    Square_table t{};
    for (int s = 0; s < 64; ++s) {
        const int rank = Rank_of(s) + ahead;
        if (rank < 0 || rank > 7) continue;
        for (int file = File_of(s) - 1; file <= File_of(s) + 1; ++file)
            if (file >= 0 && file <= 7) t[s] |= Bitmask{1} << (rank * 8 + file);
    }
    return t;
}

constexpr Square_table white_king_shelter = Shelter(1);
constexpr Square_table black_king_shelter = Shelter(-1);

// A knight's placement bonus plus the number of squares it reaches, which the board around it
// does not change.
constexpr std::array<int, 64> Knight_scores() {
    std::array<int, 64> t{};
    for (int s = 0; s < 64; ++s)
        t[s] = knight_coord_bonus[s] + std::popcount(knight_attack[s]);
    return t;
}

constexpr std::array<int, 64> knight_score = Knight_scores();

// The squares from which a knight reaches a square next to a king on each square: a knight
// reaches the king's neighbourhood exactly when it stands on one of them.
constexpr Square_table Knight_king_zone() {
    Square_table t{};
    for (int k = 0; k < 64; ++k)
        for (int z = 0; z < 64; ++z)
            if (king_attack[k] & coord_mask[z]) t[k] |= knight_attack[z];
    return t;
}

constexpr Square_table knight_king_zone = Knight_king_zone();

// What differs between the colours; the rest of each side's terms is written once.
template <Color Us>
struct Side {
    static constexpr const Square_table& shelter =
        Us == White ? white_king_shelter : black_king_shelter;
    static constexpr int castled_king_side = Us == White ? sq::g1 : sq::g8;
    static constexpr int castled_king_rook = Us == White ? sq::f1 : sq::f8;
    static constexpr int castled_queen_side = Us == White ? sq::c1 : sq::c8;
    static constexpr int castled_queen_rook = Us == White ? sq::d1 : sq::d8;
};

// The king on `king`: centralisation in the ending; in the middle game a charge for each
// square in front of it without an own piece, and a bonus for a castled king beside its rook.
template <Color Us>
int King_term(const Bitboard& b, int king, bool ending) {
    using S = Side<Us>;
    if (ending) return king_end_coord_bonus[king];
    int score = -20 * Bit_count(S::shelter[king] & ~All_of<Us>(b));
    const Bitmask rooks = Pieces_of<Us>(b)[Rook];
    if ((king == S::castled_king_side && (rooks & coord_mask[S::castled_king_rook])) ||
        (king == S::castled_queen_side && (rooks & coord_mask[S::castled_queen_rook])))
        score += 30;
    return score;
}

// Number of squares reached; the counter rises once when one of them is in the zone around the
// enemy king.
inline int Mobility(Bitmask reached, Bitmask king_zone, int& counter) {
    counter += (reached & king_zone) != 0;
    return Bit_count(reached);
}

// Mobility and knight placement of Us's pieces; raises `counter` for each piece that reaches
// a square next to the enemy king.
template <Color Us>
int Piece_terms(const Bitboard& b, int enemy_king, int& counter) {
    const auto& pieces = Pieces_of<Us>(b);
    const Bitmask occupied = b.all_piece;
    const Bitmask zone = king_attack[enemy_king];
    // Counted in a local: the caller's counter would be kept in memory.
    int near = Bit_count(pieces[Knight] & knight_king_zone[enemy_king]);
    int score = 0;
    for (Bitmask set = pieces[Queen]; set; set &= set - 1)
        score += Mobility(Queen_reach(Bit_scan_forward(set), occupied), zone, near);
    // Only the file counts: a rook's moves along its rank are not scored.
    for (Bitmask set = pieces[Rook]; set; set &= set - 1)
        score += Mobility(File_reach(Bit_scan_forward(set), occupied), zone, near);
    for (Bitmask set = pieces[Bishop]; set; set &= set - 1)
        score += Mobility(Diagonal_reach(Bit_scan_forward(set), occupied), zone, near);
    for (Bitmask set = pieces[Knight]; set; set &= set - 1)
        score += knight_score[Bit_scan_forward(set)];
    counter += near;
    return score;
}

template <Color Us>
int King_square(const Bitboard& b) {
    const Bitmask king = Pieces_of<Us>(b)[King];
    return king ? Bit_scan_forward(king) : 0;
}

}  // namespace

std::int32_t Material_balance(const Bitboard& b) {
    std::int32_t balance = 0;
    if (b.white_piece[King]) balance += piece_value[King];
    if (b.black_piece[King]) balance -= piece_value[King];
    for (int code = Pawn; code <= Queen; ++code)
        balance +=
            piece_value[code] * (Bit_count(b.white_piece[code]) - Bit_count(b.black_piece[code]));
    return balance;
}

int Queen_mobility(const Bitboard& b, int square, int enemy_king, int& counter) {
    return Mobility(Queen_reach(square, b.all_piece), king_attack[enemy_king], counter);
}

// Only the file counts: a rook's moves along its rank are not scored.
int Rook_mobility(const Bitboard& b, int square, int enemy_king, int& counter) {
    return Mobility(File_reach(square, b.all_piece), king_attack[enemy_king], counter);
}

int Bishop_mobility(const Bitboard& b, int square, int enemy_king, int& counter) {
    return Mobility(Diagonal_reach(square, b.all_piece), king_attack[enemy_king], counter);
}

std::int32_t Evaluate(const Bitboard& b) {
    // Each side's non-pawn material is kept by make and unmake.
    const bool white_ending = b.black_non_pawn <= ending_material;
    const bool black_ending = b.white_non_pawn <= ending_material;
    // A missing king is taken to stand on a1 for the attack counts.
    const int white_king = King_square<White>(b);
    const int black_king = King_square<Black>(b);

    int score = 0;
    if (b.white_piece[King]) score += King_term<White>(b, white_king, white_ending);
    if (b.black_piece[King]) score -= King_term<Black>(b, black_king, black_ending);

    int white_counter = 0, black_counter = 0;
    score += Piece_terms<White>(b, black_king, white_counter);
    score -= Piece_terms<Black>(b, white_king, black_counter);
    const Pawn_entry& pawns = Pawn_probe(b.white_piece[Pawn], b.black_piece[Pawn]);
    score += pawns.white_score[white_ending] - pawns.black_score[black_ending];
    return score + 3 * (white_counter - black_counter);
}
