// What a chosen rating allows the search: a plain record the play at a chosen strength fills
// and the deepening obeys. Its nodes are 0 at full strength.
#pragma once

#include <cstdint>

// Its nodes, how many lines it compares, and how far below the best a line's score may lie and
// still be chosen now and then.
struct Strength_plan {
    std::int64_t nodes;
    std::int32_t lines;
    std::int32_t spread;  // centipawns; 0 always takes the best line
    // Nodes to look again at the chosen move for a mate against it; 0: no such look.
    std::int64_t check_nodes;
};
