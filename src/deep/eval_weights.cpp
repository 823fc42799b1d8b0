/*
 * Builds the evaluation's weights once, at program start. Build fills a record from simple
 * formulas and constants, then Tuned overwrites each pair in it from tuned_pairs. A pair changed
 * in Build therefore doesn't reach the default weights; only the king attack units and the danger
 * scale, which lie behind the pairs, come through from there. The result is held as a constant and
 * copied into the changeable eval_weights.
 */
#include "deep/eval_weights.h"

#include "deep/tuned_weights.h"

#include "board/bitboard.h"

namespace deep {

namespace {

constexpr int Center_distance(int s) {
    // 0 on the four centre squares, up to 3 in the corners.
    const int f = s & 7, r = s >> 3;
    const int df = f < 4 ? 3 - f : f - 4;
    const int dr = r < 4 ? 3 - r : r - 4;
    // The larger of the two distances counts, so squares form rings around the centre: file 1 on
    // rank 3 gives 2 and 0, hence 2.
    return df > dr ? df : dr;
}

constexpr Pair Pawn_square(int s) {
    const int f = s & 7, r = s >> 3;
    // No pawn can stand on the first or last rank. Elsewhere the advance and file terms add up:
    // file 4 on rank 3 gets 6 + 18 = 24 in the middlegame and 10 in the ending.
    if (r == 0 || r == 7) return {0, 0};
    constexpr int advance_mg[8] = {0, 0, 2, 6, 14, 28, 50, 0};
    constexpr int advance_eg[8] = {0, 0, 4, 10, 24, 46, 80, 0};
    int mg = advance_mg[r], eg = advance_eg[r];
    // Centre pawns forward are worth more in the middlegame; rim pawns a little less.
    if ((f == 3 || f == 4) && (r == 3 || r == 4)) mg += 18;
    if ((f == 2 || f == 5) && (r == 3 || r == 4)) mg += 6;
    if ((f == 3 || f == 4) && r == 1) mg -= 6;
    if (f == 0 || f == 7) mg -= 4;
    return {mg, eg};
}

constexpr Pair Knight_square(int s) {
    const int d = Center_distance(s), r = s >> 3;
    Pair p{24 - 14 * d, 16 - 10 * d};
    if (r == 0) p.mg -= 8;
    return p;
}

constexpr Pair Bishop_square(int s) {
    const int d = Center_distance(s), f = s & 7, r = s >> 3;
    Pair p{10 - 5 * d, 8 - 5 * d};
    // The long diagonals, and a bishop left at home.
    if (f == r || f + r == 7) p.mg += 8;
    if (r == 0) p.mg -= 8;
    return p;
}

constexpr Pair Rook_square(int s) {
    const int f = s & 7, r = s >> 3;
    Pair p{0, 0};
    // This assigns the whole pair, so it must come before the file terms: a centre file on this
    // rank ends at 26.
    if (r == 6) p = {20, 14};
    if (f == 3 || f == 4) p.mg += 6;
    if (f == 0 || f == 7) p.mg -= 4;
    return p;
}

constexpr Pair Queen_square(int s) {
    const int d = Center_distance(s), r = s >> 3;
    Pair p{4 - 2 * d, 16 - 8 * d};
    if (r >= 5) p.mg -= 6;  // out too early, among enemy pieces
    return p;
}

constexpr Pair King_square(int s) {
    const int f = s & 7, r = s >> 3, d = Center_distance(s);
    // Behind its pawns on the wing in the middlegame, in the centre in the ending.
    constexpr int file_mg[8] = {20, 30, 10, -10, -10, 0, 30, 20};
    // Each rank forward costs 28 in the middlegame: file 1 on rank 0 gives {30, -12}, file 3 on
    // rank 3 gives {-94, 30}.
    return {file_mg[f] - 28 * r, 30 - 14 * d};
}

template <class F>
constexpr void Fill(Pair (&t)[64], F f) {
    for (int s = 0; s < 64; ++s)
        t[s] = f(s);
}

template <int N>
constexpr void Mobility(Pair (&t)[N], int middle, int mg_step, int eg_step) {
    for (int n = 0; n < N; ++n) {
        // Each square counts less as there are more.
        const int x = n - middle;
        // Only counts above the middle are damped, in whole numbers: a queen with 27 squares has x
        // = 15, less 225 / 112 = 2, so 13 steps. For knights and bishops the quotient is always 0
        // and the line stays straight.
        const int damp = x > 0 ? x - x * x / (4 * N) : x;
        t[n] = {damp * mg_step, damp * eg_step};
    }
}

Eval_weights Build() {
    // Zeroed first, so pairs not set below, such as the outposts and safe checks, are 0 until
    // Tuned fills them.
    Eval_weights w{};
    w.material[1] = {100, 120};
    w.material[2] = {380, 360};
    w.material[3] = {395, 380};
    w.material[4] = {520, 600};
    w.material[5] = {1100, 1120};
    Fill(w.square[1], Pawn_square);
    Fill(w.square[2], Knight_square);
    Fill(w.square[3], Bishop_square);
    Fill(w.square[4], Rook_square);
    Fill(w.square[5], Queen_square);
    Fill(w.square[6], King_square);
    Mobility(w.knight_mobility, 4, 6, 6);
    Mobility(w.bishop_mobility, 6, 6, 6);
    Mobility(w.rook_mobility, 6, 3, 6);
    Mobility(w.queen_mobility, 12, 2, 4);
    constexpr int passed_mg[8] = {0, 4, 8, 12, 24, 44, 70, 0};
    constexpr int passed_eg[8] = {0, 10, 14, 24, 44, 76, 120, 0};
    for (int r = 0; r < 8; ++r) {
        w.passed_pawn[r] = {passed_mg[r], passed_eg[r]};
        w.passed_free[r] = {passed_mg[r] / 4, passed_eg[r] / 3};
        // Nothing below rank 3, then 2 on rank 3 rising to 8 on rank 6, in the ending alone.
        w.passed_king_near[r] = {0, r >= 3 ? 2 * (r - 2) : 0};
        w.connected_pawn[r] = {r >= 1 && r <= 6 ? 3 + 2 * r : 0, r >= 1 && r <= 6 ? 2 + 2 * r : 0};
    }
    w.doubled_pawn = {-10, -22};
    w.isolated_pawn = {-12, -14};
    w.backward_pawn = {-6, -8};
    w.bishop_pair = {30, 55};
    w.rook_open_file = {28, 10};
    w.rook_half_open_file = {12, 6};
    w.pawn_threat = {55, 40};
    w.minor_threat = {30, 25};
    w.rook_threat = {25, 15};
    w.hanging = {20, 15};
    w.king_shelter[0] = {-36, 0};
    w.king_shelter[1] = {-14, 0};
    w.king_shelter[2] = {0, 0};
    w.king_shelter[3] = {6, 0};
    w.king_open_file = {-18, 0};
    w.king_attack_units[Knight] = 2;
    w.king_attack_units[Bishop] = 2;
    w.king_attack_units[Rook] = 3;
    w.king_attack_units[Queen] = 5;
    w.king_danger_scale = 8;
    w.tempo = {14, 6};
    return w;
}

// The shapes above, then the pairs as tuned on games.
Eval_weights Tuned() {
    Eval_weights w = Build();
    for (int i = 0; i < Pair_count; ++i)
        Pair_set(w, i, tuned_pairs[i]);
    return w;
}

// Has to be defined before eval_weights: within a file such objects are initialised in order, and
// the copy below reads this one.
const Eval_weights default_weights = Tuned();

}  // namespace

Eval_weights eval_weights = default_weights;

const Eval_weights& Default_weights() {
    return default_weights;
}

}  // namespace deep
