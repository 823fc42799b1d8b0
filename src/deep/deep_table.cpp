/*
 * Keeps search results in one file-wide array of four-entry clusters, found by the key's lower
 * half and told apart by its upper half. Until Table_ensure has got memory, reads miss and writes
 * are dropped. Table_new_search moves the age on without touching the entries; Table_read stamps
 * that age on a hit, and Table_write weighs it against depth to choose what to replace.
 */
#include "deep/deep_table.h"

#include <cstring>

#include "deep/score.h"
#include "io/platform.h"

namespace deep {

namespace {

Table_cluster* clusters = nullptr;
std::size_t cluster_count = 0;
std::int32_t table_megabytes = 0;
std::uint8_t table_age = 0;

Table_cluster& Cluster_of(std::uint64_t key) {
    // The lower half of the key picks the cluster by multiplication: any count works.
    const std::uint64_t low = static_cast<std::uint32_t>(key);
    // As low is under 2^32, the index stays below cluster_count: a low of 2^31 among 1000 clusters
    // gives 500.
    return clusters[(low * cluster_count) >> 32];
}

std::uint32_t Check_of(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}

// Mate scores are stored from the node, read back from the root.
int Score_to_table(int score, int ply) {
    // A mate 9 plies from the root, stored at ply 5, becomes one 4 plies from the node; read back
    // at ply 7 it is 11 from the root.
    if (score >= Mate_found) return score + ply;
    if (score <= -Mate_found) return score - ply;
    return score;
}

int Score_from_table(int score, int ply) {
    if (score >= Mate_found) return score - ply;
    if (score <= -Mate_found) return score + ply;
    return score;
}

}  // namespace

bool Table_ensure(std::int32_t megabytes) {
    if (clusters && table_megabytes == megabytes) return true;
    Table_release();
    for (std::int32_t size = megabytes; size >= 1; size /= 2) {
        const std::size_t count =
            static_cast<std::size_t>(size) * 1024 * 1024 / sizeof(Table_cluster);
        // Zeroed, on large pages where the platform has them, as the classic table is.
        void* memory = Platform_table_alloc(count * sizeof(Table_cluster));
        if (!memory) continue;
        clusters = static_cast<Table_cluster*>(memory);
        cluster_count = count;
        // The size asked for is kept, not the halved one obtained, so repeating the request
        // returns at once instead of building again.
        table_megabytes = megabytes;
        table_age = 0;
        return true;
    }
    return false;
}

void Table_clear() {
    if (clusters)
        std::memset(static_cast<void*>(clusters), 0, cluster_count * sizeof(Table_cluster));
    table_age = 0;
}

void Table_new_search() {
    // Steps of 4 leave the two bound bits clear; after 252 the age wraps to 0.
    table_age = static_cast<std::uint8_t>((table_age + 4) & 0xFC);
}

void Table_release() {
    Platform_table_free(clusters, cluster_count * sizeof(Table_cluster));
    clusters = nullptr;
    cluster_count = 0;
    table_megabytes = 0;
}

Table_probe Table_read(std::uint64_t key, int ply) {
    Table_probe probe{false, 0, 0, 0, 0, bound_none};
    if (!clusters) return probe;
    const std::uint32_t check = Check_of(key);
    for (Table_entry& e : Cluster_of(key).entries) {
        // A zeroed entry would match a key whose upper half is 0; its bound tells it apart.
        if (e.check != check || (e.age_bound & 3) == bound_none) continue;
        // Found again in this search: it stays.
        e.age_bound = static_cast<std::uint8_t>(table_age | (e.age_bound & 3));
        return {true,   e.move,  Score_from_table(e.score, ply),
                e.eval, e.depth, static_cast<Table_bound>(e.age_bound & 3)};
    }
    return probe;
}

void Table_write(std::uint64_t key, Move move, int score, int eval, int depth, Table_bound bound,
                 int ply) {
    if (!clusters) return;
    const std::uint32_t check = Check_of(key);
    Table_cluster& cluster = Cluster_of(key);
    Table_entry* slot = &cluster.entries[0];
    int worst = 1 << 30;
    for (Table_entry& e : cluster.entries) {
        if (e.check == check || (e.age_bound & 3) == bound_none) {
            slot = &e;
            break;
        }
        // Depth counts, and every search of age counts as eight plies less.
        const int age = ((table_age - (e.age_bound & 0xFC)) & 0xFC) / 4;
        // The mask above carries the age across the wrap: 4 against 252 is two searches, so depth
        // 20 counts as 4.
        const int value = e.depth - 8 * age;
        if (value < worst) {
            worst = value;
            slot = &e;
        }
    }
    // A shallower result for the same position keeps the deeper one's bound, unless exact.
    if (slot->check == check && (slot->age_bound & 3) != bound_none && bound != bound_exact &&
        depth + 3 < slot->depth) {
        return;
    }
    // With no new move the same position keeps its old one, while a different position overwrites
    // it even with 0.
    if (move || slot->check != check) slot->move = move;
    slot->check = check;
    slot->score = static_cast<std::int16_t>(Score_to_table(score, ply));
    slot->eval = static_cast<std::int16_t>(eval);
    slot->depth = static_cast<std::uint8_t>(depth < 0 ? 0 : depth > 255 ? 255 : depth);
    slot->age_bound = static_cast<std::uint8_t>(table_age | bound);
}

void Table_prefetch(std::uint64_t key) {
    if (clusters) __builtin_prefetch(&Cluster_of(key));
}

int Table_full_permille() {
    if (!clusters) return 0;
    // 250 clusters hold 1000 entries, so the count is then the permille itself. Entries that
    // Table_read found again count too, having the present age.
    const std::size_t sample = cluster_count < 250 ? cluster_count : 250;
    int used = 0;
    for (std::size_t i = 0; i < sample; ++i)
        for (const Table_entry& e : clusters[i].entries)
            used += (e.age_bound & 3) != bound_none && (e.age_bound & 0xFC) == table_age;
    return static_cast<int>(used * 1000 / (sample * 4));
}

}  // namespace deep
