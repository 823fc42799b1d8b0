// Scores of the deep search: centipawns from the side to move, mates counted in plies.
#pragma once

namespace deep {

inline constexpr int Score_infinite = 32001;
inline constexpr int Mate = 32000;
// A score at or beyond this, either way, announces a mate within the search's reach.
inline constexpr int Mate_found = Mate - 256;
inline constexpr int Draw = 0;

// An ending the endgame tables call won: above every evaluation, below every mate, sooner better.
inline constexpr int Table_win = Mate_found - 1 - 128;

constexpr int Mated_in(int ply) {
    return -Mate + ply;
}
constexpr int Mate_in(int ply) {
    return Mate - ply;
}

}  // namespace deep
