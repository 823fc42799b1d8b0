// The "go" line's parameters and the limits the deepening derives from them.
#include <gtest/gtest.h>

#include "search/deepening.h"
#include "uci/go_command.h"

namespace {

TEST(GoParse, ReadsKeywordsAndPassesOverEverythingElse) {
    const Go_parameters go = Go_parse(
        "go  ponder wtime 60000 btime 30500  winc 100 binc 100 movestogo 20 nodes 5 "
        "searchmoves e2e4 d2d4 depth 7 depth 9 movetime x12 infinite");
    EXPECT_EQ(go.depth, 9);  // a keyword given twice keeps its last value
    EXPECT_DOUBLE_EQ(go.white_clock, 60.0);
    EXPECT_DOUBLE_EQ(go.black_clock, 30.5);
    EXPECT_DOUBLE_EQ(go.move_time, 0.0);  // no leading digits read as 0
    EXPECT_TRUE(go.infinite);
}

TEST(GoParse, NodesMateAndSearchmoves) {
    struct Case {
        const char* line;
        std::int64_t nodes;
        int mate;
        const char* search_moves;
        int depth;
    };
    const Case cases[] = {
        {"go nodes 10000", 10000, -1, "", -1},
        {"go nodes -5", 0, -1, "", -1},  // no fewer than none
        {"go nodes 99999999999", 2147483647, -1, "", -1},
        {"go mate 3", -1, 3, "", -1},
        {"go mate 0", -1, -1, "", -1},  // no mate is found in no move
        {"go mate", -1, -1, "", -1},
        {"go searchmoves e2e4 d2d4", -1, -1, "e2e4 d2d4", -1},
        {"go searchmoves e2e4  e7e8q depth 5", -1, -1, "e2e4  e7e8q", 5},
        {"go searchmoves e2e4 e9e4 depth 5", -1, -1, "e2e4", 5},  // not a move: the list ends
        {"go searchmoves depth 5", -1, -1, "", 5},
        {"go depth 2 nodes 50 mate 4 searchmoves a2a3", 50, 4, "a2a3", 2},
    };
    for (const Case& c : cases) {
        const Go_parameters go = Go_parse(c.line);
        EXPECT_EQ(go.nodes, c.nodes) << c.line;
        EXPECT_EQ(go.mate, c.mate) << c.line;
        EXPECT_EQ(go.search_moves_text, c.search_moves) << c.line;
        EXPECT_EQ(go.depth, c.depth) << c.line;
    }
}

TEST(GoParse, ValuesAndTheirEdges) {
    struct Case {
        const char* line;
        int depth;
        double move_time;
    };
    const Case cases[] = {
        {"go", -1, -1},
        {"go depth", -1, -1},  // a keyword standing last is ignored
        {"go movetime", -1, -1},
        {"go depth +12abc", 12, -1},
        {"go depth -3", -3, -1},
        {"go depth 99999999999", 2147483647, -1},  // values saturate
        {"go depth -99999999999", -2147483647 - 1, -1},
        {"go movetime 1500", -1, 1.5},
        {"gorilla depth 4", 4, -1},  // the first word is skipped whatever it is
        {"go Depth 4", -1, -1},      // keywords are case-sensitive
    };
    for (const Case& c : cases) {
        const Go_parameters go = Go_parse(c.line);
        EXPECT_EQ(go.depth, c.depth) << c.line;
        EXPECT_DOUBLE_EQ(go.move_time, c.move_time) << c.line;
    }
}

TEST(SearchLimits, FollowTheClockOfTheSideToMove) {
    struct Case {
        const char* line;
        bool white_to_move;
        int depth_limit;
        double time_budget;
        bool guarded;  // half of the side to move's clock is watched
    };
    const Case cases[] = {
        {"go", true, 1, -1, false},
        {"go depth 6", true, 6, -1, false},
        {"go depth 99", true, 99, -1, false},
        {"go depth 0", true, 0, -1, false},
        {"go wtime 60000 depth 3", true, 50, 0.6, true},  // a clock overrides the depth
        {"go btime 60000", true, 1, -1, false},           // the other side's clock is not used
        {"go btime 60000 wtime 5000", false, 50, 0.6, true},
        {"go wtime 1000 btime 1000 movetime 2000", true, 50, 2.0, false},
        {"go movetime 1000", true, 50, 1.0, false},  // the move time governs alone
        {"go movetime 1000 depth 4", true, 4, 1.0, false},
        {"go infinite", true, 50, -1, false},
        {"go infinite depth 3", false, 50, -1, false},
        {"go infinite movetime 500", true, 50, 0.5, false},
        {"go wtime -100000", true, 1, -1, false},  // a budget of exactly -1 is none
        {"go infinite wtime 8000", true, 50, 0.08, true},
        {"go wtime 0 btime 0", true, 50, 0, true},
        {"go nodes 1000", true, 50, -1, false},  // a node count or a mate governs alone
        {"go mate 2", true, 50, -1, false},
        {"go nodes 1000 depth 3", true, 3, -1, false},
        {"go mate 2 depth 4", false, 4, -1, false},
    };
    for (const Case& c : cases) {
        const Search_limits limits = Limits_of(Go_parse(c.line), c.white_to_move);
        EXPECT_EQ(limits.depth_limit, c.depth_limit) << c.line;
        if (Go_parse(c.line).move_time == -1) {
            EXPECT_EQ(limits.deadline_after_ms, -1) << c.line;
        }
        EXPECT_DOUBLE_EQ(limits.time_budget, c.time_budget) << c.line;
        EXPECT_EQ(limits.clock_guarded, c.guarded) << c.line;
        if (c.guarded) {
            const Go_parameters go = Go_parse(c.line);
            EXPECT_DOUBLE_EQ(limits.clock_guard,
                             (c.white_to_move ? go.white_clock : go.black_clock) / 2)
                << c.line;
        }
    }
}

// A move time is a limit: the search ends that long after the "go" line, less what the answer
// needs to reach the GUI; between iterations its rule stays.
TEST(SearchLimits, MoveTimeIsADeadline) {
    struct Case {
        const char* line;
        std::int64_t deadline_after_ms;
        int depth_limit;
    };
    const Case cases[] = {
        {"go movetime 1000", 1000 - Move_time_overhead_ms, 50},
        {"go movetime 200 depth 6", 200 - Move_time_overhead_ms, 6},
        {"go infinite movetime 500", 500 - Move_time_overhead_ms, 50},
        {"go wtime 60000 movetime 300", 300 - Move_time_overhead_ms, 50},
        {"go movetime 5", 0, 50},  // less than the overhead: at once
        {"go movetime 0", 0, 50},
        {"go movetime -20", 0, 50},
    };
    for (const Case& c : cases) {
        const Search_limits limits = Limits_of(Go_parse(c.line), true);
        EXPECT_EQ(limits.deadline_after_ms, c.deadline_after_ms) << c.line;
        EXPECT_EQ(limits.depth_limit, c.depth_limit) << c.line;
        EXPECT_FALSE(limits.clock_guarded) << c.line;
    }
}

}  // namespace
