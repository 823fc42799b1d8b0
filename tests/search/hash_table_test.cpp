#include "search/hash_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Builds a table of the given size for one test and gives it back afterwards.
class Hash_table : public testing::Test {
protected:
    void SetUp() override {
        saved_megabytes_ = hash_megabytes;
        Hash_release();
        hash_megabytes = 1;
        Hash_alloc();
        Hash_clear();
    }
    void TearDown() override {
        Hash_release();
        hash_megabytes = saved_megabytes_;
    }

private:
    std::int32_t saved_megabytes_ = 0;
};

Move_list List_of(std::initializer_list<Move> moves) {
    Move_list list{};
    for (Move m : moves) {
        list.scores[list.move_count] = 100 + list.move_count;
        list.moves[list.move_count++] = m;
    }
    list.capture_count = list.move_count;
    return list;
}

const Move e2e4 = Make_move_word(0, kind_quiet, sq::e2, sq::e4, Pawn);
const Move g1f3 = Make_move_word(0, kind_quiet, sq::g1, sq::f3, Knight);
const Move d2d4 = Make_move_word(0, kind_quiet, sq::d2, sq::d4, Pawn);
const Move b1c3 = Make_move_word(0, kind_quiet, sq::b1, sq::c3, Knight);

TEST(Hash_entry_count, LargestPowerOfTwoOfThirtyTwoByteEntries) {
    struct Size_case {
        std::int32_t megabytes;
        std::uint32_t entries;
    };
    const Size_case cases[] = {
        {1, 32768}, {32, 1048576}, {100, 2097152}, {3, 65536}, {0, 1}, {1024, 1u << 25}, {-5, 1},
    };
    for (const Size_case& c : cases)
        EXPECT_EQ(Hash_entry_count(c.megabytes), c.entries) << c.megabytes;
    EXPECT_EQ(sizeof(Hash_entry), 32u);
}

TEST_F(Hash_table, AllocBuildsAnEmptyTableOfTheOptionSize) {
    ASSERT_NE(hash_table, nullptr);
    EXPECT_EQ(hash_mask, 32767u);
    for (std::uint32_t i = 0; i <= hash_mask; ++i)
        ASSERT_EQ(Hash_entry_key(hash_table[i]), Hash_empty_key) << i;

    hash_megabytes = 32;
    Hash_resize();
    EXPECT_EQ(hash_mask, 0xFFFFFu);
    // Two entries to a cache line, none across two.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(hash_table) % 64, 0u);
    EXPECT_EQ(Hash_entry_key(hash_table[hash_mask]), Hash_empty_key);
}

// Without a table a rebuild builds the first one instead of ending the process.
TEST_F(Hash_table, ResizeWithoutTableBuildsOne) {
    Hash_release();
    ASSERT_EQ(hash_table, nullptr);
    hash_megabytes = 2;
    Hash_resize();
    Hash_clear();
    ASSERT_NE(hash_table, nullptr);
    EXPECT_EQ(hash_mask, 65535u);
    EXPECT_EQ(Hash_entry_key(hash_table[hash_mask]), Hash_empty_key);
}

TEST_F(Hash_table, ClearEmptiesEverySlot) {
    const Move_list list = List_of({e2e4});
    Hash_store(list, 0, 0x1234, bound_exact, 1, 5);
    Hash_store(list, 0, 0xFFFF'0000'0000'7FFFull, bound_lower, 1, 5);
    ASSERT_TRUE(Hash_probe(0x1234));
    Hash_clear();
    EXPECT_FALSE(Hash_probe(0x1234));
    EXPECT_EQ(Hash_entry_key(Hash_slot(0x7FFF)), Hash_empty_key);
}

// Emptying gives the table a new stamp; when the stamps run out they start again from the
// first, and entries stored under the first stamps long ago must not come back to life.
TEST_F(Hash_table, ClearStaysEmptyWhenTheStampsWrap) {
    const Move_list list = List_of({e2e4});
    const std::uint64_t first = 0x10;  // stored under the table's first stamp
    const std::uint64_t last = 0x20;   // stored under the last stamp before the wrap
    const std::uint64_t after = 0x30;  // stored after the wrap
    Hash_store(list, 0, first, bound_exact, 0, 3);
    ASSERT_TRUE(Hash_probe(first));

    // Four thousand million searches later, none of which stored into these slots.
    hash_stamp = ~std::uint32_t{0};
    EXPECT_FALSE(Hash_probe(first));
    Hash_store(list, 0, last, bound_exact, 0, 3);
    ASSERT_TRUE(Hash_probe(last));

    // The searches after the wrap.
    for (int search = 0; search < 4; ++search) {
        Hash_clear();
        for (std::uint32_t i = 0; i <= hash_mask; ++i)
            ASSERT_EQ(Hash_entry_key(hash_table[i]), Hash_empty_key) << search << " " << i;
        // An emptied slot takes any store, and keeps it until the next emptying.
        Hash_store(list, 0, after, bound_lower, 9, 1);
        EXPECT_TRUE(Hash_probe(after));
        EXPECT_EQ(Hash_slot(after).bound, bound_lower);
    }
}

// The move comes back for the very position only: not for another key of the same slot, not
// after the table is emptied, and not without a table.
TEST_F(Hash_table, MoveIfHeldOnlyForTheSamePositionThisSearch) {
    const Move_list list = List_of({e2e4, g1f3});
    const std::uint64_t key = 0x5555'0000'0000'0042ull;
    const std::uint64_t same_slot = 0x6666'0000'0000'0042ull;
    EXPECT_EQ(Hash_move_if_held(key), 0u);
    Hash_store(list, 1, key, bound_exact, 2, 4);
    EXPECT_EQ(Hash_move_if_held(key), g1f3);
    EXPECT_EQ(Hash_move_if_held(same_slot), 0u);
    EXPECT_EQ(Hash_move_if_held(key ^ 0x100), 0u);
    Hash_clear();
    EXPECT_EQ(Hash_move_if_held(key), 0u);
    Hash_release();
    EXPECT_EQ(Hash_move_if_held(key), 0u);
}

TEST_F(Hash_table, StoreWritesEveryFieldIntoTheKeysSlot) {
    const Move_list list = List_of({e2e4, g1f3});
    const std::uint64_t key = 0xABCD'0000'0001'8005ull;  // low bits beyond the mask are ignored
    Hash_store(list, 1, key, bound_upper, 3, 7);
    const Hash_entry& slot = hash_table[0x0005];
    EXPECT_EQ(&Hash_slot(key), &slot);
    EXPECT_EQ(Hash_entry_key(slot), key);
    EXPECT_EQ(static_cast<Move>(slot.move), g1f3);
    EXPECT_EQ(slot.bound, bound_upper);
    EXPECT_EQ(slot.ply, 3);
    EXPECT_EQ(slot.depth, 7);
}

// The slot holds an exact entry of remaining depth 5 (depth 8 at ply 3); a new store of another
// key sharing the slot replaces it only with a bound no larger and a remaining depth no smaller.
TEST_F(Hash_table, ReplacementRule) {
    struct Replace_case {
        int old_bound;
        int bound;
        int ply;
        int depth;
        bool replaced;
    };
    const Replace_case cases[] = {
        {bound_exact, bound_upper, 1, 10, false},  // upper over exact, deeper: kept
        {bound_exact, bound_lower, 1, 10, false},
        {bound_exact, bound_exact, 1, 6, true},   // same remaining depth, other ply
        {bound_exact, bound_exact, 3, 7, false},  // remaining depth 4
        {bound_exact, bound_exact, 0, 9, true},
        {bound_upper, bound_upper, 3, 8, true},
        {bound_upper, bound_exact, 3, 8, true},
        {bound_upper, bound_lower, 3, 20, false},
        {bound_lower, bound_upper, 3, 8, true},
        {bound_lower, bound_lower, 3, 8, true},
        {bound_lower, bound_exact, 4, 8, false},  // remaining depth 4
    };
    const Move_list list = List_of({e2e4, g1f3});
    const std::uint64_t old_key = 0x1111'0000'0000'0042ull;
    const std::uint64_t new_key = 0x2222'0000'0000'0042ull;
    for (const Replace_case& c : cases) {
        Hash_clear();
        Hash_store(list, 0, old_key, c.old_bound, 3, 8);
        Hash_store(list, 1, new_key, c.bound, c.ply, c.depth);
        const Hash_entry& slot = Hash_slot(new_key);
        const bool replaced = Hash_entry_key(slot) == new_key;
        EXPECT_EQ(replaced, c.replaced)
            << c.old_bound << " " << c.bound << " " << c.ply << " " << c.depth;
        EXPECT_EQ(static_cast<Move>(slot.move), replaced ? g1f3 : e2e4);
        EXPECT_EQ(slot.bound, replaced ? c.bound : c.old_bound);
    }
}

TEST_F(Hash_table, StoreIntoAnEmptySlotAlwaysSucceeds) {
    const Move_list list = List_of({d2d4});
    // Leftovers of an earlier search under an emptied key must not block the store.
    Hash_store(list, 0, 0x77, bound_exact, 0, 40);
    Hash_clear();
    Hash_store(list, 0, 0x77, bound_lower, 90, 1);
    EXPECT_TRUE(Hash_probe(0x77));
    EXPECT_EQ(Hash_slot(0x77).bound, bound_lower);
}

TEST_F(Hash_table, MoveToFront) {
    const Move_list stored = List_of({b1c3});
    Hash_store(stored, 0, 0x99, bound_exact, 0, 1);

    // Found in the middle: it goes first with its score, the entries before it move up by one.
    Move_list list = List_of({e2e4, g1f3, b1c3, d2d4});
    EXPECT_TRUE(Hash_move_to_front(list, 0x99));
    const Move order[] = {b1c3, e2e4, g1f3, d2d4};
    const std::int32_t scores[] = {102, 100, 101, 103};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.moves[i], order[i]) << i;
        EXPECT_EQ(list.scores[i], scores[i]) << i;
    }
    EXPECT_EQ(list.move_count, 4);
    EXPECT_EQ(list.capture_count, 4);

    // Already first: found, nothing changes.
    const Move_list before = list;
    EXPECT_TRUE(Hash_move_to_front(list, 0x99));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.moves[i], before.moves[i]);
        EXPECT_EQ(list.scores[i], before.scores[i]);
    }

    // Not in the list: not found, nothing changes.
    Move_list other = List_of({e2e4, g1f3, d2d4});
    EXPECT_FALSE(Hash_move_to_front(other, 0x99));
    EXPECT_EQ(other.moves[0], e2e4);
    EXPECT_EQ(other.moves[1], g1f3);
    EXPECT_EQ(other.moves[2], d2d4);
    EXPECT_EQ(other.scores[0], 100);

    // The same move word beyond the list's end does not count.
    Move_list empty = List_of({});
    empty.moves[0] = b1c3;
    EXPECT_FALSE(Hash_move_to_front(empty, 0x99));
}

}  // namespace
