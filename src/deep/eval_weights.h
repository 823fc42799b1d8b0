// The weights of the deep search's evaluation: each a pair, its value in the middlegame and in
// the ending, blended by the material left. One plain record, so that the tuner can read and
// change every weight by its index.
#pragma once

#include <cstdint>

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
    // King danger: units per attacker of the king zone by piece code, and the scale.
    std::int32_t king_attack_units[7];
    std::int32_t king_danger_scale;  // centipawns per 16 squared units
    Pair tempo;
};

extern Eval_weights eval_weights;

// The weights the engine ships with.
const Eval_weights& Default_weights();

// For the tuner: the weights as one array of integers, in the record's order.
inline constexpr int Weight_count = static_cast<int>(sizeof(Eval_weights) / sizeof(std::int32_t));
inline std::int32_t* Weight_array(Eval_weights& w) {
    return reinterpret_cast<std::int32_t*>(&w);
}

}  // namespace deep
