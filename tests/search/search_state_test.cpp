#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "search/move_order.h"
#include "search/search_state.h"

namespace {

// Distinct non-zero move words, one per letter of a test's list.
Move Word(int n) {
    return Make_move_word(0, kind_quiet, n, (n + 9) % 64, Knight);
}

struct Entry {
    Move move;
    int score;
};

Move_list List_of(const std::vector<Entry>& entries, int capture_count) {
    Move_list list{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list.moves[i] = entries[i].move;
        list.scores[i] = entries[i].score;
    }
    list.capture_count = capture_count;
    list.move_count = static_cast<int>(entries.size());
    return list;
}

std::vector<Entry> Entries_of(const Move_list& list) {
    std::vector<Entry> entries;
    for (int i = 0; i < list.move_count; ++i)
        entries.push_back({list.moves[i], list.scores[i]});
    return entries;
}

bool operator==(const Entry& a, const Entry& b) {
    return a.move == b.move && a.score == b.score;
}

void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{" << From_coord(e.move) << ", " << e.score << "}";
}

const Move A = Word(1), B = Word(2), C = Word(3), D = Word(4), E = Word(5);

TEST(HistoryAdd, CountsOneCutOffAtATime) {
    std::memset(history, 0, sizeof history);
    const Move move = Make_move_word(0, kind_quiet, sq::g1, sq::f3, Knight);
    History_add(move);
    History_add(move);
    EXPECT_EQ(history[sq::g1][sq::f3], 2);
    EXPECT_EQ(history[sq::f3][sq::g1], 0);
    // Captures and promotions count by their squares alike.
    History_add(Make_move_word(Rook, kind_capture_promotion + Queen, sq::b7, sq::a8, Pawn));
    EXPECT_EQ(history[sq::b7][sq::a8], 1);
    std::memset(history, 0, sizeof history);
}

TEST(HistoryAdd, PassingOneHundredThousandHalvesTheWholeTable) {
    std::memset(history, 0, sizeof history);
    const Move move = Make_move_word(0, kind_quiet, sq::e2, sq::e4, Pawn);
    history[sq::e2][sq::e4] = 99999;
    history[sq::a1][sq::a2] = 7;
    history[sq::h8][sq::h1] = 1;
    history[sq::c3][sq::d5] = 100000;
    History_add(move);
    EXPECT_EQ(history[sq::e2][sq::e4], 100000);  // reaching the limit is not passing it
    EXPECT_EQ(history[sq::a1][sq::a2], 7);
    History_add(move);
    EXPECT_EQ(history[sq::e2][sq::e4], 50000);
    EXPECT_EQ(history[sq::a1][sq::a2], 3);
    EXPECT_EQ(history[sq::h8][sq::h1], 0);
    EXPECT_EQ(history[sq::c3][sq::d5], 50000);
    std::memset(history, 0, sizeof history);
}

// The exchange sort, written out from its description, to check the engine's against.
void Reference_sort(std::vector<Entry>& entries, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        for (std::size_t j = i + 1; j < end; ++j) {
            if (entries[j].score > entries[i].score) std::swap(entries[i], entries[j]);
        }
    }
}

TEST(SortMoves, ExchangeSortOrderAmongEqualScores) {
    Move_list list = List_of({{A, 1}, {B, 1}, {C, 2}}, 3);
    Sort_captures(list);
    EXPECT_EQ(Entries_of(list), (std::vector<Entry>{{C, 2}, {B, 1}, {A, 1}}));

    list = List_of({{A, 3}, {B, 1}, {C, 2}, {D, 3}}, 4);
    Sort_captures(list);
    EXPECT_EQ(Entries_of(list), (std::vector<Entry>{{A, 3}, {D, 3}, {C, 2}, {B, 1}}));
}

// Quiescence sorts lazily: after passes 0 to i, entries 0 to i are those of the whole sort.
TEST(SortMoves, PassesOneEntryAtATimeGiveTheWholeSortsEntries) {
    std::mt19937 random(11);
    for (int n = 0; n < 2000; ++n) {
        const int size = static_cast<int>(random() % 24);
        std::vector<Entry> entries;
        for (int i = 0; i < size; ++i)
            entries.push_back({Word(i + 1), static_cast<int>(random() % 5) - 2});
        Move_list list = List_of(entries, size);
        Reference_sort(entries, 0, entries.size());
        for (int i = 0; i < size; ++i) {
            Sort_pass(list, i, size);
            ASSERT_EQ(list.moves[i], entries[static_cast<std::size_t>(i)].move) << n << " " << i;
            ASSERT_EQ(list.scores[i], entries[static_cast<std::size_t>(i)].score) << n << " " << i;
        }
        ASSERT_EQ(Entries_of(list), entries);
    }
}

TEST(SortMoves, CapturesStayAheadOfQuietMoves) {
    Move_list list = List_of({{A, -5}, {B, -5}, {C, 1000}}, 2);
    Sort_moves(list);
    EXPECT_EQ(Entries_of(list), (std::vector<Entry>{{A, -5}, {B, -5}, {C, 1000}}));

    list = List_of({{A, 1}, {B, 5}, {C, 2}, {D, 9}, {E, 9}, {Word(6), 3}}, 2);
    Sort_moves(list);
    EXPECT_EQ(Entries_of(list),
              (std::vector<Entry>{{B, 5}, {A, 1}, {D, 9}, {E, 9}, {Word(6), 3}, {C, 2}}));
    EXPECT_EQ(list.capture_count, 2);
    EXPECT_EQ(list.move_count, 6);

    // Sort_captures leaves the quiet moves where they are.
    list = List_of({{A, 1}, {B, 5}, {C, 2}, {D, 9}}, 2);
    Sort_captures(list);
    EXPECT_EQ(Entries_of(list), (std::vector<Entry>{{B, 5}, {A, 1}, {C, 2}, {D, 9}}));
}

TEST(SortMoves, MatchesTheExchangeSortOnRandomLists) {
    std::mt19937 random(3);
    for (int n = 0; n < 500; ++n) {
        const int size = static_cast<int>(random() % 60);
        const int captures = size ? static_cast<int>(random() % (size + 1)) : 0;
        std::vector<Entry> entries;
        for (int i = 0; i < size; ++i)
            entries.push_back({Word(i + 1), static_cast<int>(random() % 7) - 3});
        Move_list list = List_of(entries, captures);
        Sort_moves(list);
        Reference_sort(entries, 0, static_cast<std::size_t>(captures));
        Reference_sort(entries, static_cast<std::size_t>(captures), entries.size());
        ASSERT_EQ(Entries_of(list), entries);
    }
}

// Lists shaped like the search's: quiet moves that mostly share history 0, lists already in
// order or with one entry out of place, runs of the lowest score at either end, extreme scores,
// and lengths on both sides of where the sort changes its method.
TEST(SortMoves, MatchesTheExchangeSortOnListsShapedLikeTheSearchs) {
    std::mt19937 random(11);
    const int sizes[] = {2, 3, 15, 16, 17, 30, 45, 218, 256};
    for (int shape = 0; shape < 6; ++shape) {
        for (int size : sizes) {
            for (int n = 0; n < 40; ++n) {
                std::vector<Entry> entries;
                for (int i = 0; i < size; ++i) {
                    int score = static_cast<int>(random() % 2000);
                    if (shape == 0 && random() % 5) score = 0;               // sparse history
                    if (shape == 1) score = static_cast<int>(random() % 3);  // many ties
                    if (shape == 2) score = size - i;                        // in order ...
                    if (shape == 3 && i < size / 2) score = -7;              // lowest scores first
                    if (shape == 4 && i >= size / 2) score = -7;             // lowest scores last
                    if (shape == 5) score = random() % 2 ? INT32_MIN : INT32_MAX - i % 3;
                    entries.push_back({static_cast<Move>(i + 1), score});
                }
                if (shape == 2) entries[random() % size].score = static_cast<int>(random() % size);
                Move_list list = List_of(entries, 0);
                Sort_moves(list);
                Reference_sort(entries, 0, entries.size());
                ASSERT_EQ(Entries_of(list), entries) << shape << " " << size;
            }
        }
    }
}

TEST(MoveToFront, ShiftsTheEntriesInFront) {
    Move_list list = List_of({{A, 4}, {B, 3}, {C, 2}, {D, 1}}, 1);
    EXPECT_TRUE(Move_to_front(list, C));
    EXPECT_EQ(Entries_of(list), (std::vector<Entry>{{C, 2}, {A, 4}, {B, 3}, {D, 1}}));
    EXPECT_EQ(list.capture_count, 1);
    EXPECT_EQ(list.move_count, 4);

    list = List_of({{A, 4}, {B, 3}, {C, 2}, {D, 1}}, 0);
    EXPECT_TRUE(Move_to_front(list, D));
    EXPECT_EQ(Entries_of(list), (std::vector<Entry>{{D, 1}, {A, 4}, {B, 3}, {C, 2}}));
}

TEST(MoveToFront, LeavesTheListAloneWhenThereIsNothingToMove) {
    const std::vector<Entry> entries = {{A, 4}, {B, 3}, {C, 2}};
    Move_list list = List_of(entries, 0);
    EXPECT_FALSE(Move_to_front(list, D));
    EXPECT_EQ(Entries_of(list), entries);
    EXPECT_TRUE(Move_to_front(list, A));
    EXPECT_EQ(Entries_of(list), entries);
    EXPECT_FALSE(Move_to_front(list, 0));
    // An entry past move_count is not part of the list.
    list.moves[3] = D;
    EXPECT_FALSE(Move_to_front(list, D));
    EXPECT_EQ(Entries_of(list), entries);
    // Of two equal words the first is taken.
    list = List_of({{A, 1}, {B, 2}, {C, 3}, {B, 4}}, 0);
    EXPECT_TRUE(Move_to_front(list, B));
    EXPECT_EQ(Entries_of(list), (std::vector<Entry>{{B, 2}, {A, 1}, {C, 3}, {B, 4}}));
}

struct Killer_case {
    Move first, second;
    int position;
    std::vector<Entry> expected;
};

TEST(KillersToFront, PlacesTheKillersAtTheirPositions) {
    const std::vector<Entry> entries = {{A, 5}, {B, 4}, {C, 3}, {D, 2}, {E, 1}};
    const Killer_case cases[] = {
        {C, D, 0, {{C, 3}, {D, 2}, {A, 5}, {B, 4}, {E, 1}}},
        {D, C, 0, {{D, 2}, {C, 3}, {A, 5}, {B, 4}, {E, 1}}},
        // From position 1 the first entry is not searched; the second killer still goes to 2.
        {A, D, 1, {{A, 5}, {B, 4}, {D, 2}, {C, 3}, {E, 1}}},
        {C, E, 1, {{A, 5}, {C, 3}, {E, 1}, {B, 4}, {D, 2}}},
        // A killer that is not in the list is ignored; the other still goes to its place.
        {Word(40), E, 0, {{A, 5}, {E, 1}, {B, 4}, {C, 3}, {D, 2}}},
        {D, Word(40), 0, {{D, 2}, {A, 5}, {B, 4}, {C, 3}, {E, 1}}},
        // Already in place: nothing moves.
        {A, B, 0, {{A, 5}, {B, 4}, {C, 3}, {D, 2}, {E, 1}}},
        // The second killer is looked for from position + 1 only.
        {C, A, 0, {{C, 3}, {A, 5}, {B, 4}, {D, 2}, {E, 1}}},
        {C, A, 1, {{A, 5}, {C, 3}, {B, 4}, {D, 2}, {E, 1}}},
        {Word(40), A, 0, {{A, 5}, {B, 4}, {C, 3}, {D, 2}, {E, 1}}},
        // Unwritten slots hold 0, which is never a move.
        {0, 0, 0, {{A, 5}, {B, 4}, {C, 3}, {D, 2}, {E, 1}}},
    };
    constexpr int ply = 7;
    for (const Killer_case& c : cases) {
        killer_1[ply] = c.first;
        killer_2[ply] = c.second;
        killer_1[ply + 1] = B;  // other plies play no part
        killer_2[ply + 1] = A;
        Move_list list = List_of(entries, 2);
        Killers_to_front(list, c.position, ply);
        EXPECT_EQ(Entries_of(list), c.expected)
            << From_coord(c.first) << " " << From_coord(c.second) << " " << c.position;
        EXPECT_EQ(list.capture_count, 2);
    }
}

TEST(KillersToFront, TakesTheFirstOfEqualWordsAndNeverTheSameEntryTwice) {
    struct Case {
        Move first, second;
        int position;
        std::vector<Entry> entries, expected;
    };
    const Case cases[] = {
        // Equal killers: the second one is the next equal word after the first, if any.
        {C, C, 0, {{A, 5}, {B, 4}, {C, 3}, {D, 2}}, {{C, 3}, {A, 5}, {B, 4}, {D, 2}}},
        {B,
         B,
         0,
         {{A, 1}, {B, 2}, {C, 3}, {B, 4}, {C, 5}},
         {{B, 2}, {B, 4}, {A, 1}, {C, 3}, {C, 5}}},
        {B, B, 1, {{B, 1}, {A, 2}, {B, 3}, {B, 4}}, {{B, 1}, {B, 3}, {B, 4}, {A, 2}}},
        // The second killer before the first: it is found where the first one's lift put it.
        {C, B, 0, {{A, 1}, {B, 2}, {C, 3}, {B, 4}}, {{C, 3}, {B, 2}, {A, 1}, {B, 4}}},
        {C, A, 0, {{A, 1}, {B, 2}, {C, 3}, {A, 4}}, {{C, 3}, {A, 1}, {B, 2}, {A, 4}}},
        // Without the first killer, a second one at the first position is not taken.
        {D, A, 0, {{A, 1}, {B, 2}, {A, 3}}, {{A, 1}, {A, 3}, {B, 2}}},
        {D, A, 1, {{B, 1}, {A, 2}, {C, 3}}, {{B, 1}, {A, 2}, {C, 3}}},
        // Position at the end of the list, and an empty list.
        {A, B, 2, {{A, 1}, {B, 2}}, {{A, 1}, {B, 2}}},
        {A, B, 0, {}, {}},
    };
    constexpr int ply = 3;
    for (const Case& c : cases) {
        killer_1[ply] = c.first;
        killer_2[ply] = c.second;
        Move_list list = List_of(c.entries, 0);
        Killers_to_front(list, c.position, ply);
        EXPECT_EQ(Entries_of(list), c.expected)
            << From_coord(c.first) << " " << From_coord(c.second) << " " << c.position;
    }
}

// The rule written plainly: the first entry from `from` on equal to move is lifted to `from`.
void Bring_plainly(std::vector<Entry>& entries, Move move, std::size_t from) {
    for (std::size_t j = from; j < entries.size(); ++j) {
        if (entries[j].move == move) {
            const Entry entry = entries[j];
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(j));
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(from), entry);
            return;
        }
    }
}

TEST(KillersToFront, AgreesWithTwoLiftsOnRandomListsWithRepeatedWords) {
    std::mt19937 random(2027);
    constexpr int ply = 5;
    for (int round = 0; round < 20000; ++round) {
        // Few distinct words, so that repeats and coinciding killers are common.
        std::vector<Entry> entries(random() % 9);
        for (std::size_t k = 0; k < entries.size(); ++k)
            entries[k] = {Word(1 + static_cast<int>(random() % 4)), static_cast<int>(k)};
        const int position = static_cast<int>(random() % (entries.size() + 1));
        killer_1[ply] = Word(1 + static_cast<int>(random() % 5));
        killer_2[ply] = Word(1 + static_cast<int>(random() % 5));
        std::vector<Entry> expected = entries;
        Bring_plainly(expected, killer_1[ply], static_cast<std::size_t>(position));
        Bring_plainly(expected, killer_2[ply], static_cast<std::size_t>(position) + 1);
        Move_list list = List_of(entries, 0);
        Killers_to_front(list, position, ply);
        ASSERT_EQ(Entries_of(list), expected) << "round " << round;
    }
}

TEST(PrincipalVariation, SaveCopiesTheValidEntriesOnly) {
    best_line.moves[0] = A;
    best_line.moves[1] = B;
    best_line.moves[2] = C;
    best_line.length = 2;
    best_line.score_move = -350;
    PV_record record{};
    record.moves[2] = E;
    PV_save(record);
    EXPECT_EQ(record.moves[0], A);
    EXPECT_EQ(record.moves[1], B);
    EXPECT_EQ(record.moves[2], E);
    EXPECT_EQ(record.length, 2);
    EXPECT_EQ(record.score_move, -350);

    best_line.length = 0;
    best_line.score_move = 12;
    PV_save(record);
    EXPECT_EQ(record.moves[0], A);
    EXPECT_EQ(record.length, 0);
    EXPECT_EQ(record.score_move, 12);
}

TEST(PrincipalVariation, FromPathAndPublish) {
    path_move[0] = C;
    path_move[1] = D;
    path_move[2] = E;
    best_line.moves[2] = A;
    PV_from_path(2, 1000);
    EXPECT_EQ(best_line.length, 2);
    EXPECT_EQ(best_line.score_move, 1000);
    EXPECT_EQ(best_line.moves[0], C);
    EXPECT_EQ(best_line.moves[1], D);
    EXPECT_EQ(best_line.moves[2], A);

    PV_from_path(0, -42);
    EXPECT_EQ(best_line.length, 0);
    EXPECT_EQ(best_line.score_move, -42);

    PV_record record{};
    record.moves[0] = B;
    record.moves[1] = A;
    record.length = 1;
    record.score_move = 7;
    best_line.moves[1] = E;
    PV_publish(record);
    EXPECT_EQ(best_line.moves[0], B);
    EXPECT_EQ(best_line.moves[1], E);
    EXPECT_EQ(best_line.length, 1);
    EXPECT_EQ(best_line.score_move, 7);
}

TEST(SearchState, PerPlyArraysHaveRoomForEveryReachablePly) {
    // A null move from ply 98 reaches ply 102; the line arrays must hold it.
    EXPECT_GE(std::size(killer_1), 128u);
    EXPECT_GE(std::size(killer_2), 128u);
    EXPECT_GE(std::size(path_move), 128u);
    EXPECT_GE(std::size(path_key), 128u);
    EXPECT_GE(std::size(best_line.moves), 128u);
    EXPECT_EQ(std::size(history), 64u);
    EXPECT_EQ(std::size(history[0]), 64u);
    EXPECT_EQ(sizeof search_state.search_line, 65536u);
    // A line as long as the arrays goes through.
    for (int k = 0; k < Max_ply; ++k)
        path_move[k] = Word(k % 60 + 1);
    PV_from_path(Max_ply, 5);
    EXPECT_EQ(best_line.length, Max_ply);
    EXPECT_EQ(best_line.moves[Max_ply - 1], path_move[Max_ply - 1]);
    PV_record record{};
    PV_save(record);
    EXPECT_EQ(record.moves[Max_ply - 1], path_move[Max_ply - 1]);
}

}  // namespace

// The interior node's order: the whole sort, then the killers, the table's move and the
// shallower search's move lifted one after another, as plain lifts in the sorted list would
// leave them, read one entry at a time. Lists of distinct words, as generation gives, with many
// equal scores, lifted moves in the list or not, at places 0 to 2.
TEST(MoveOrder, ReadsWhatTheWholeSortAndTheLiftsLeave) {
    std::mt19937 random(2029);
    constexpr int ply = 7;
    for (int round = 0; round < 20000; ++round) {
        const int size = static_cast<int>(random() % 40);
        const int captures = size ? static_cast<int>(random() % (size + 1)) % 6 : 0;
        std::vector<Entry> entries;
        for (int i = 0; i < size; ++i)
            entries.push_back({Word(i + 1), static_cast<int>(random() % 4) - 1});
        // A word of the list, or now and then one that is not in it.
        const auto pick = [&] { return Word(1 + static_cast<int>(random() % (size + 3))); };
        killer_1[ply] = pick();
        killer_2[ply] = random() % 4 ? pick() : killer_1[ply];
        const Move table_move = pick(), shallower_move = pick();
        const int place = static_cast<int>(random() % 3);
        const bool lift_table = random() % 2, lift_shallower = random() % 2;

        std::vector<Entry> expected = entries;
        Reference_sort(expected, 0, static_cast<std::size_t>(captures));
        Reference_sort(expected, static_cast<std::size_t>(captures), expected.size());
        const auto lifted_plainly = [&](Move move, int at) {
            const auto from = static_cast<std::size_t>(at);
            bool found = false;
            for (std::size_t j = from; j < expected.size(); ++j)
                found = found || expected[j].move == move;
            Bring_plainly(expected, move, from);
            return found;
        };
        Move_list list = List_of(entries, captures);
        Move_order order;
        Order_start(order, list);
        lifted_plainly(killer_1[ply], place);
        Order_lift(order, killer_1[ply], place);
        lifted_plainly(killer_2[ply], place + 1);
        Order_lift(order, killer_2[ply], place + 1);
        if (lift_table) {
            ASSERT_EQ(Order_lift(order, table_move, 0), lifted_plainly(table_move, 0)) << round;
        }
        if (lift_shallower) {
            ASSERT_EQ(Order_lift(order, shallower_move, 0), lifted_plainly(shallower_move, 0))
                << round;
        }

        Move_list played{};
        for (int i = 0; i < size; ++i) {
            Order_next(order, played, i);
            ASSERT_EQ(played.moves[i], expected[static_cast<std::size_t>(i)].move)
                << "round " << round << ", entry " << i;
        }
    }
}
