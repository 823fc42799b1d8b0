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
    };
    for (const Case& c : cases) {
        const Search_limits limits = Limits_of(Go_parse(c.line), c.white_to_move);
        EXPECT_EQ(limits.depth_limit, c.depth_limit) << c.line;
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

}  // namespace
