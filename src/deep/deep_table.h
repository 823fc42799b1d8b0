// The deep search's own transposition table, whose scores and bounds end nodes. The classic
// search's table is a separate one and stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/bitboard.h"

namespace deep {

enum Table_bound : std::uint8_t {
    bound_none = 0,
    bound_upper = 1,
    bound_lower = 2,
    bound_exact = 3
};

struct Table_entry {
    std::uint32_t check;  // the key's upper half
    Move move;
    std::int16_t score;  // from the side to move, mates counted from this node
    std::int16_t eval;   // the static evaluation, from the side to move
    std::uint8_t depth;
    std::uint8_t age_bound;  // age in the upper six bits, bound in the lower two
};

// Four entries share a cache line: a new one replaces the shallowest or oldest of them.
struct alignas(64) Table_cluster {
    Table_entry entries[4];
};

struct Table_probe {
    bool hit;
    Move move;
    int score;
    int eval;
    int depth;
    Table_bound bound;
};

// Builds the table for the size in megabytes when it has none of that size, halving the size
// while the memory is not to be had. Returns false only when not even a megabyte was.
bool Table_ensure(std::int32_t megabytes);
void Table_clear();
// A new search: older entries give way first.
void Table_new_search();
void Table_release();

Table_probe Table_read(std::uint64_t key, int ply);
void Table_write(std::uint64_t key, Move move, int score, int eval, int depth, Table_bound bound,
                 int ply);
void Table_prefetch(std::uint64_t key);
// Permille of a sample of entries written in this search.
int Table_full_permille();

}  // namespace deep
