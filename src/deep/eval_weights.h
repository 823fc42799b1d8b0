// The weights of the deep search's evaluation: each a pair, its value in the middlegame and in
// the ending, blended by the material left. One plain record, so that the tuner can read and
// change every weight by its index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace deep {

struct Pair {
    std::int32_t mg;
    std::int32_t eg;
};

constexpr Pair operator+(Pair a, Pair b) {
    return {a.mg + b.mg, a.eg + b.eg};
}
constexpr Pair operator-(Pair a, Pair b) {
    return {a.mg - b.mg, a.eg - b.eg};
}
constexpr Pair operator*(Pair a, int k) {
    return {a.mg * k, a.eg * k};
}
inline Pair& operator+=(Pair& a, Pair b) {
    a.mg += b.mg;
    a.eg += b.eg;
    return a;
}
inline Pair& operator-=(Pair& a, Pair b) {
    a.mg -= b.mg;
    a.eg -= b.eg;
    return a;
}

struct Eval_weights {
    Pair material[7];  // by piece code; the king's is unused
    // By piece code and square, from white's side (black's squares mirrored by rank).
    Pair square[7][64];
    // By the number of squares a piece reaches that no own piece holds and no enemy pawn guards.
    Pair knight_mobility[9];
    Pair bishop_mobility[14];
    Pair rook_mobility[15];
    Pair queen_mobility[28];
    Pair passed_pawn[8];       // by rank, from the pawn's own side
    Pair passed_free[8];       // and the square in front of it empty
    Pair passed_king_near[8];  // per square of distance the own king is nearer the stop than
                               // the enemy king, by rank
    Pair doubled_pawn;
    Pair isolated_pawn;
    Pair backward_pawn;
    Pair connected_pawn[8];  // defended by a pawn or beside one, by rank
    Pair bishop_pair;
    Pair rook_open_file;
    Pair rook_half_open_file;
    Pair pawn_threat;      // a pawn attacks an enemy piece
    Pair minor_threat;     // a knight or bishop attacks an enemy rook or queen
    Pair rook_threat;      // a rook attacks an enemy queen
    Pair hanging;          // an enemy piece attacked and not defended
    Pair king_shelter[4];  // own pawns in front of the king on its three files, 0 to 3
    Pair king_open_file;   // a file next to or at the king without own pawn
    Pair tempo;            // for the side to move
    // A knight or bishop on the enemy's half, guarded by an own pawn, where no enemy pawn
    // can ever chase it.
    Pair knight_outpost;
    Pair bishop_outpost;
    Pair minor_behind_pawn;  // a knight or bishop with an own pawn just in front
    Pair rook_seventh;       // a rook on the seventh rank, holding enemy pawns or the king
    Pair safe_check[7];      // a check the piece can give on a square the enemy does not guard
    // King danger, which grows with the square of the attack on the king's zone and so is
    // not one of the pairs: units per attacker by piece code, and the scale.
    std::int32_t king_attack_units[7];
    std::int32_t king_danger_scale;  // centipawns per 16 squared units
};

extern Eval_weights eval_weights;

// The weights the engine ships with.
const Eval_weights& Default_weights();

// The pairs, every weight the evaluation adds in proportion to a count, stand first in the
// record, one after another: the tuner reads and changes them by their index. They are read
// and written as the record's bytes, which is what the language allows across its arrays.
inline constexpr int Pair_count =
    static_cast<int>(offsetof(Eval_weights, king_attack_units) / sizeof(Pair));

inline Pair Pair_at(const Eval_weights& w, int index) {
    Pair p;
    std::memcpy(&p, reinterpret_cast<const char*>(&w) + index * sizeof(Pair), sizeof p);
    return p;
}
inline void Pair_set(Eval_weights& w, int index, Pair p) {
    std::memcpy(reinterpret_cast<char*>(&w) + index * sizeof(Pair), &p, sizeof p);
}
// The index of one of the record's own pairs.
inline int Pair_index(const Eval_weights& w, const Pair& p) {
    return static_cast<int>(
        (reinterpret_cast<const char*>(&p) - reinterpret_cast<const char*>(&w)) /
        static_cast<std::ptrdiff_t>(sizeof(Pair)));
}

}  // namespace deep
