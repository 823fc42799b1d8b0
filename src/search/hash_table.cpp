#include "search/hash_table.h"

#include <cstddef>
#include <cstdlib>

#include "io/output.h"
#include "io/platform.h"
#include "search/search_state.h"

Hash_entry* hash_table = nullptr;
std::uint32_t hash_mask = 0;
std::uint32_t hash_stamp = 1;
std::int32_t hash_megabytes = Hash_default_megabytes;

std::uint32_t Hash_entry_count(std::int32_t megabytes) {
    const std::int64_t fit = static_cast<std::int64_t>(megabytes) * 32768;
    std::uint32_t count = 1;
    while (count <= 0x40000000u && static_cast<std::int64_t>(count) * 2 <= fit)
        count *= 2;
    return count;
}

namespace {

// The storage as obtained; the table begins at its first cache line boundary, so that no entry
// straddles two lines.
void* hash_storage = nullptr;
std::size_t hash_storage_bytes = 0;
constexpr std::size_t Cache_line = 64;

}  // namespace

void Hash_alloc() {
    const std::uint32_t count = Hash_entry_count(hash_megabytes);
    hash_storage_bytes = std::size_t{count} * sizeof(Hash_entry) + Cache_line;
    hash_storage = Platform_table_alloc(hash_storage_bytes);
    if (!hash_storage) {
        // "No memory", in the Windows-1251 code page.
        Write_output("\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 \n");
        std::exit(1);
    }
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(hash_storage);
    hash_table = reinterpret_cast<Hash_entry*>((start + Cache_line - 1) & ~(Cache_line - 1));
    hash_mask = count - 1;
    // Zeroed storage holds stamp 0 only: every entry reads as empty without being touched.
    hash_stamp = 1;
}

void Hash_release() {
    Platform_table_free(hash_storage, hash_storage_bytes);
    hash_storage = nullptr;
    hash_table = nullptr;
    hash_mask = 0;
}

void Hash_resize() {
    Hash_release();
    Hash_alloc();
}

void Hash_clear() {
    if (!hash_table) return;
    if (++hash_stamp != 0) return;
    // The stamps wrapped: entries stored under the stamps to come would read as live again.
    for (std::uint32_t i = 0; i <= hash_mask; ++i)
        hash_table[i].stamp = 0;
    hash_stamp = 1;
}

void Hash_store(const Move_list& list, int index, std::uint64_t key, int bound, int ply,
                int depth) {
    Hash_entry& slot = Hash_slot(key);
    // Exact results and deeper remaining depths are kept.
    if (Hash_entry_key(slot) != Hash_empty_key &&
        (bound > slot.bound || depth - ply < slot.depth - slot.ply))
        return;
    slot.key = key;
    slot.stamp = hash_stamp;
    slot.move = static_cast<std::int32_t>(list.moves[index]);
    slot.bound = bound;
    slot.ply = ply;
    slot.depth = depth;
}

bool Hash_move_to_front(Move_list& list, std::uint64_t key) {
    return Move_to_front(list, static_cast<Move>(Hash_slot(key).move));
}
