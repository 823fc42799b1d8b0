// The transposition table: remembers the best or refuting move of positions met in the search,
// to try it first when the position comes back. No score is ever read back from it.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

enum Bound : std::int32_t { bound_exact = 1, bound_upper = 2, bound_lower = 3 };

// An entry counts only while its stamp is the table's: emptying the table before a search is
// one new stamp instead of a walk over every entry. An entry of another stamp reads as empty,
// its key as all bits set, and its other fields keep what they held.
struct alignas(32) Hash_entry {
    std::uint64_t key;  // all bits set: empty
    std::int32_t move;
    std::int32_t bound;
    std::int32_t ply;
    std::int32_t depth;
    std::uint32_t stamp;
};

constexpr std::uint64_t Hash_empty_key = ~std::uint64_t{0};
constexpr std::int32_t Hash_default_megabytes = 32;
constexpr std::int32_t Hash_min_megabytes = 1;
constexpr std::int32_t Hash_max_megabytes = 1024;

extern Hash_entry* hash_table;  // null until the first table is built
extern std::uint32_t hash_mask;
// Stamp of the live entries; never 0, the stamp of fresh zeroed storage.
extern std::uint32_t hash_stamp;
extern std::int32_t hash_megabytes;

// Entries for a size in megabytes: the largest power of two not above megabytes * 32768.
std::uint32_t Hash_entry_count(std::int32_t megabytes);

void Hash_alloc();
void Hash_resize();
// Marks every entry empty: a new stamp, or a walk over the table when the stamps run out.
void Hash_clear();
void Hash_release();

inline Hash_entry& Hash_slot(std::uint64_t key) {
    return hash_table[static_cast<std::uint32_t>(key) & hash_mask];
}
// The key an entry holds for the current search.
inline std::uint64_t Hash_entry_key(const Hash_entry& entry) {
    return entry.stamp == hash_stamp ? entry.key : Hash_empty_key;
}
// The slot holds this very position.
inline bool Hash_probe(std::uint64_t key) {
    return hash_table && Hash_entry_key(Hash_slot(key)) == key;
}

// The move the slot holds for this very position, 0 when it holds none, read without a branch
// on the slot: the slot is seldom in a cache, and a branch on it that the processor guesses
// wrong would throw away all the work done while it comes.
inline Move Hash_move_if_held(std::uint64_t key) {
    if (!hash_table) return 0;
    const Hash_entry& slot = Hash_slot(key);
    const std::uint64_t differs = (slot.key ^ key) | (slot.stamp ^ hash_stamp);
    const Move held = static_cast<Move>(differs == 0);
    return static_cast<Move>(slot.move) & (Move{0} - held);
}

void Hash_store(const Move_list& list, int index, std::uint64_t key, int bound, int ply, int depth);
// Brings the stored move of the key's slot to the front of the list; true when it was there.
bool Hash_move_to_front(Move_list& list, std::uint64_t key);
