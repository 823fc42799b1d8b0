#include "uci/uci_command.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "board/zobrist.h"
#include "fuzz/uci_replay.h"
#include "search/hash_table.h"
#include "support/positions.h"
#include "support/uci_answer.h"
#include "uci/decimal.h"

namespace {

struct Decimal_case {
    const char* text;
    std::int32_t value;
};

TEST(Decimal_value, ReadsLikeTheProtocolsIntegers) {
    const Decimal_case cases[] = {
        {"64", 64},
        {"  \t 64", 64},
        {"+17", 17},
        {"-1", -1},
        {"-0", 0},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const Decimal_case& c : cases)
        EXPECT_EQ(Decimal_value(c.text), c.value) << '"' << c.text << '"';
}

struct Option_case {
    const char* line;
    bool applies;
    std::int32_t megabytes;
};

TEST(Hash_option_value, FindsTheValueAndClampsIt) {
    const Option_case cases[] = {
        {"setoption name Hash value 64", true, 64},
        {"setoption name Hash value 1", true, 1},
        {"setoption name Hash value 1024", true, 1024},
        {"setoption name Hash value 1025", true, 1024},
        {"setoption name Hash value 99999999999", true, 1024},
        {"setoption name Hash value 0", true, 1},
        {"setoption name Hash value -2", true, 1},
        {"setoption name Hash value -99999999999", true, 1},
        {"setoption name Hash value ", true, 1},  // no digits read as 0
        {"setoption name Hash value -1", false, 0},
        {"setoption name Hash value   -1", false, 0},
        {"setoption name Threads value 4", false, 0},
        {"setoption name hash value 64", false, 0},  // the match is case-sensitive
        {"setoption name Hash value64", false, 0},
        {"setoption name Whatever Hash value 16", true, 16},  // the name is not examined
    };
    for (const Option_case& c : cases) {
        std::int32_t megabytes = -12345;
        EXPECT_EQ(Hash_option_value(c.line, megabytes), c.applies) << c.line;
        if (c.applies) {
            EXPECT_EQ(megabytes, c.megabytes) << c.line;
        }
    }
}

// Runs command lines in this process against the loop's own state; returns what they wrote.
class Uci_command_test : public testing::Test {
protected:
    void SetUp() override {
        saved_megabytes_ = hash_megabytes;
        Hash_release();
        hash_megabytes = 1;
        Zobrist_init();
    }
    void TearDown() override {
        Hash_release();
        hash_megabytes = saved_megabytes_;
    }
    std::string Run(const std::string& line) {
        testing::internal::CaptureStdout();
        Uci_command(line, position_, moves_, nodes_);
        return testing::internal::GetCapturedStdout();
    }

    Bitboard position_{};
    char moves_[Line_capacity]{};
    std::int64_t nodes_ = 0;

private:
    std::int32_t saved_megabytes_ = 0;
};

TEST_F(Uci_command_test, UciBuildsAnEmptyTableOfTheCurrentSize) {
    EXPECT_EQ(Run("uci"), Uci_answer_text());
    ASSERT_NE(hash_table, nullptr);
    EXPECT_EQ(hash_mask, 32767u);
    EXPECT_EQ(Hash_entry_key(hash_table[123]), Hash_empty_key);

    // A second "uci" builds a new empty table (the old one is given back first).
    hash_table[123].key = 123;
    hash_table[123].stamp = hash_stamp;
    ASSERT_TRUE(Hash_probe(123));
    hash_megabytes = 2;
    Run("uci");
    EXPECT_EQ(hash_mask, 65535u);
    EXPECT_EQ(Hash_entry_key(hash_table[123]), Hash_empty_key);
}

TEST_F(Uci_command_test, HashOption) {
    Run("uci");
    EXPECT_EQ(Run("setoption name Hash value 64"), "");
    EXPECT_EQ(hash_megabytes, 64);
    EXPECT_EQ(hash_mask, 64u * 32768 - 1);
    EXPECT_EQ(Hash_entry_key(hash_table[hash_mask]), Hash_empty_key);

    // Lines that change nothing.
    for (const char* line : {"setoption name Hash value -1", "setoption name Threads value 4",
                             "setoption name Hash"}) {
        EXPECT_EQ(Run(line), "") << line;
        EXPECT_EQ(hash_megabytes, 64) << line;
        EXPECT_EQ(hash_mask, 64u * 32768 - 1) << line;
    }

    EXPECT_EQ(Run("setoption name Hash value 0"), "");
    EXPECT_EQ(hash_megabytes, 1);
    EXPECT_EQ(hash_mask, 32767u);
}

// Before the first "uci" there is no table: a Hash change builds it.
TEST_F(Uci_command_test, HashOptionBeforeUciBuildsTheTable) {
    ASSERT_EQ(hash_table, nullptr);
    EXPECT_EQ(Run("setoption name Hash value 2"), "");
    ASSERT_NE(hash_table, nullptr);
    EXPECT_EQ(hash_megabytes, 2);
    EXPECT_EQ(hash_mask, 65535u);
    EXPECT_EQ(Hash_entry_key(hash_table[0]), Hash_empty_key);
    EXPECT_EQ(Hash_entry_key(hash_table[65535]), Hash_empty_key);
}

// "go" before the first "uci" builds the table, and every "go" empties it and sets the key.
TEST_F(Uci_command_test, GoBuildsAndEmptiesTheTable) {
    // Only one legal move: the king takes the queen.
    Run("position fen k7/8/8/8/8/8/1q6/K7 w - - 0 1");
    ASSERT_EQ(hash_table, nullptr);
    const std::string output = Run("go depth 1");
    ASSERT_NE(hash_table, nullptr);
    EXPECT_EQ(hash_mask, 32767u);
    ASSERT_GE(output.size(), 1u);
    EXPECT_NE(output.find("bestmove a1b2"), std::string::npos) << output;

    Bitboard keyed = position_;
    Hash_key_full(keyed);
    EXPECT_EQ(position_.hash_key, keyed.hash_key);

    Move_list list{};
    list.moves[0] = Make_move_word(0, kind_quiet, sq::e2, sq::e4, Pawn);
    list.move_count = 1;
    Hash_store(list, 0, 0x4242, bound_exact, 0, 1);
    Run("go depth 1");
    EXPECT_FALSE(Hash_probe(0x4242));
}

struct Live_entry {
    std::uint32_t slot;
    std::uint64_t key;
    std::int32_t move;
    std::int32_t bound;
    std::int32_t ply;
    std::int32_t depth;
    bool operator==(const Live_entry&) const = default;
};

// Every entry the table holds for the current search.
std::vector<Live_entry> Live_entries() {
    std::vector<Live_entry> live;
    for (std::uint32_t i = 0; i <= hash_mask; ++i) {
        const Hash_entry& e = hash_table[i];
        if (Hash_entry_key(e) != Hash_empty_key)
            live.push_back({i, e.key, e.move, e.bound, e.ply, e.depth});
    }
    return live;
}

std::string Without_speeds(const std::string& output) {
    static const std::regex speed("nps [0-9]+");
    return std::regex_replace(output, speed, "nps *");
}

struct Search_run {
    std::string output;
    std::vector<Live_entry> table;
};

// Searches one after another in the same small table, whose slots the earlier searches have
// filled, behave exactly as with a table built anew before each: the same lines, node counts
// and moves, and the same entries stored, slot for slot. So whatever the earlier searches left
// is neither found nor in the way of a store.
TEST_F(Uci_command_test, EverySearchMeetsTheTableAsNew) {
    struct Search_case {
        std::string position;
        const char* go;
    };
    const Search_case searches[] = {
        {"position fen " + Perft_fens[1], "go depth 4"},
        {"position startpos moves e2e4 e7e5 g1f3", "go depth 5"},
        {"position fen " + Perft_fens[1], "go depth 4"},  // the same search again
        {"position fen " + Perft_fens[2], "go depth 6"},
        {"position fen " + Perft_fens[3], "go depth 4"},
        {"position startpos moves e2e4 e7e5 g1f3", "go depth 3"},
    };
    const auto play = [&](bool new_tables) {
        Replay_reset();  // the search state of a new process
        Run("uci");
        std::vector<Search_run> runs;
        for (const Search_case& s : searches) {
            Run(s.position);
            if (new_tables) {
                Hash_release();
                Hash_alloc();
            }
            const std::string output = Without_speeds(Run(s.go));
            runs.push_back({output, Live_entries()});
        }
        return runs;
    };
    const std::vector<Search_run> shared = play(false);
    const std::vector<Search_run> fresh = play(true);

    // The later searches did meet leftovers of the earlier ones in their slots.
    std::vector<bool> stored_before(hash_mask + 1, false);
    int slots_stored_before = 0;
    for (const Search_run& run : shared)
        for (const Live_entry& e : run.table) {
            slots_stored_before += stored_before[e.slot];
            stored_before[e.slot] = true;
        }
    EXPECT_GT(slots_stored_before, 1000);

    for (std::size_t k = 0; k < std::size(searches); ++k) {
        EXPECT_EQ(shared[k].output, fresh[k].output) << k;
        EXPECT_TRUE(shared[k].table == fresh[k].table) << k;
    }
}

TEST_F(Uci_command_test, PositionKeepsTheMoveText) {
    std::memset(moves_, 'x', sizeof moves_);
    Run("position startpos moves e2e4 e7e5");
    EXPECT_STREQ(moves_, "e2e4 e7e5");
    EXPECT_EQ(Fen_of(position_), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 1");
    Run("position startpos");
    EXPECT_STREQ(moves_, "");
}

}  // namespace
