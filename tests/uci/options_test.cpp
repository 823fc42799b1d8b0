// The options beyond Hash: how "setoption" lines are read, and that reading them writes nothing.
#include "uci/options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/child_process.h"

namespace {

// A row holds a line and the three values expected after it. A row ending in 2, true, 1500 is a
// line that must leave the options as they were.
struct Option_case {
    const char* line;
    std::int32_t multi_pv;
    bool limit_strength;
    std::int32_t elo;
};

// Each line is read from the same starting options: MultiPV 2, strength limited, Elo 1500.
TEST(Engine_option_set, NamesWithoutCaseValuesClampedMalformedIgnored) {
    // MultiPV 2 and limited strength are not the defaults, which are 1 and false. A bad line that
    // reset either option instead of leaving it alone would therefore fail its row.
    constexpr Engine_options start{2, true, 1500};
    const Option_case cases[] = {
        {"setoption name MultiPV value 3", 3, true, 1500},
        {"setoption name multipv value 4", 4, true, 1500},
        {"setoption name MULTIPV value 256", 256, true, 1500},
        {"setoption  name   MultiPV   value 5  ", 5, true, 1500},  // runs of blanks
        {"setoption name MultiPV value 0", 1, true, 1500},         // clamped
        {"setoption name MultiPV value -7", 1, true, 1500},
        {"setoption name MultiPV value 257", 256, true, 1500},
        {"setoption name MultiPV value 99999999999999999999", 256, true, 1500},
        {"setoption name MultiPV value +3", 3, true, 1500},
        {"setoption name MultiPV value 3x", 2, true, 1500},  // malformed: unchanged
        {"setoption name MultiPV value x3", 2, true, 1500},
        {"setoption name MultiPV value", 2, true, 1500},
        {"setoption name MultiPV value 3 4", 2, true, 1500},
        {"setoption name MultiPV value -", 2, true, 1500},
        {"setoption name MultiPV", 2, true, 1500},
        {"setoption name UCI_LimitStrength value false", 2, false, 1500},
        {"setoption name uci_limitstrength value FALSE", 2, false, 1500},
        {"setoption name UCI_LimitStrength value true", 2, true, 1500},
        {"setoption name UCI_LimitStrength value 0", 2, true, 1500},  // malformed
        {"setoption name UCI_LimitStrength value no", 2, true, 1500},
        {"setoption name UCI_Elo value 1800", 2, true, 1800},
        {"setoption name uci_elo value 1800", 2, true, 1800},
        {"setoption name UCI_Elo value 1", 2, true, Elo_min},  // clamped
        {"setoption name UCI_Elo value 99999", 2, true, Elo_max},
        {"setoption name UCI_Elo value 1800.5", 2, true, 1500},  // malformed
        {"setoption name UCI_Elo value high", 2, true, 1500},
        // Other names, other forms: nothing changes.
        {"setoption name Hash value 64", 2, true, 1500},
        {"setoption name Skill Level value 3", 2, true, 1500},
        {"setoption name UCI Elo value 1800", 2, true, 1500},
        {"setoption name MultiPVs value 3", 2, true, 1500},
        {"setoption MultiPV value 3", 2, true, 1500},
        {"setoption name MultiPV 3", 2, true, 1500},
        {"setoptions name MultiPV value 3", 2, true, 1500},
    };
    for (const Option_case& c : cases) {
        // Every row works on its own copy, so no row depends on the lines before it and rows can
        // be added or moved freely.
        Engine_options options = start;
        Engine_option_set(c.line, options);
        // All three values are compared for each line, so a line for one option that also disturbs
        // another fails. For example, UCI_Elo value 1800 must give 1800 and still leave 2 and
        // true.
        EXPECT_EQ(options.multi_pv, c.multi_pv) << c.line;
        EXPECT_EQ(options.limit_strength, c.limit_strength) << c.line;
        EXPECT_EQ(options.elo, c.elo) << c.line;
    }
}

// A name of two words is read whole, without regard to case or to the blanks between them.
TEST(Engine_option_set, MoveOverheadAndPonder) {
    // The values 10 and false are the defaults, so a row with both expects no change. Numbers out
    // of range are moved to the nearest bound: -5 gives 0 and 5001 gives 5000. A malformed number
    // such as "1 2" is not cut down to its first part but leaves 10.
    const struct {
        const char* line;
        std::int32_t overhead_ms;
        bool ponder;
    } cases[] = {
        {"setoption name Move Overhead value 100", 100, false},
        {"setoption name move overhead value 100", 100, false},
        {"setoption name Move   Overhead value 100", 100, false},
        {"setoption name Move Overhead value 0", 0, false},
        {"setoption name Move Overhead value -5", 0, false},  // clamped
        {"setoption name Move Overhead value 5001", 5000, false},
        {"setoption name Move Overhead value 1 2", 10, false},  // malformed: unchanged
        {"setoption name Move value 100", 10, false},
        {"setoption name Overhead value 100", 10, false},
        {"setoption name MoveOverhead value 100", 10, false},
        {"setoption name Move Overhead Time value 100", 10, false},
        {"setoption name Ponder value true", 10, true},
        {"setoption name ponder value TRUE", 10, true},
        {"setoption name Ponder value yes", 10, false},
    };
    for (const auto& c : cases) {
        // Starting from a default object means the unchanged rows also fix the defaults: changing
        // the default overhead from 10 breaks them.
        Engine_options options;
        Engine_option_set(c.line, options);
        EXPECT_EQ(options.move_overhead_ms, c.overhead_ms) << c.line;
        EXPECT_EQ(options.ponder, c.ponder) << c.line;
    }
}

TEST(Engine_option_set, ThreadsIsASpinFromOneTo256) {
    // The result 1 covers two situations: 0 is raised to the lower bound, while x, "2 3" and the
    // misspelt name Thread leave the default, which is also 1. At the other end 1000 comes down to
    // 256.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"setoption name Threads value 4", 4}, {"setoption name threads value 256", 256},
        {"setoption name Threads value 0", 1}, {"setoption name Threads value 1000", 256},
        {"setoption name Threads value x", 1}, {"setoption name Threads value 2 3", 1},
        {"setoption name Thread value 4", 1},
    };
    for (const auto& [line, threads] : cases) {
        Engine_options options;
        Engine_option_set(line, options);
        EXPECT_EQ(options.threads, threads) << line;
    }
}

// A string takes the rest of the line, blanks inside it included; only "SyzygyPath" names it.
TEST(Syzygy_path_value, TakesTheRestOfTheLine) {
    // The field read is the expected return value. Blanks around the path are dropped but those
    // inside it stay, and its letter case is kept although the option name is matched without
    // regard to case. A line that stops right after "value" still counts as read; one without the
    // word "value" does not.
    const struct {
        const char* line;
        bool read;
        const char* path;
    } cases[] = {
        {"setoption name SyzygyPath value /tables", true, "/tables"},
        {"setoption name syzygypath value /my tables/3 4:/more  ", true, "/my tables/3 4:/more"},
        {"setoption name SyzygyPath value   C:\\Syzygy Tables", true, "C:\\Syzygy Tables"},
        {"setoption name SyzygyPath value", true, ""},
        {"setoption name SyzygyPath /tables", false, ""},
        {"setoption name Syzygy Path value /tables", false, ""},
        {"setoption name Hash value 16", false, ""},
    };
    for (const auto& c : cases) {
        // A string_view owns no characters. The lines are string literals, which live as long as
        // the program, so a view into one is still valid when it is compared below.
        std::string_view path;
        EXPECT_EQ(Syzygy_path_value(c.line, path), c.read) << c.line;
        // The path is compared only after a successful read; for a refused line this test asks
        // nothing of it.
        if (c.read) {
            EXPECT_EQ(path, c.path) << c.line;
        }
    }
}

TEST(Engine_option_set, Chess960IsACheckOption) {
    // The default is false, so the rows expecting true prove that the line was applied, while
    // "value 1" and the name split in two must leave false.
    const struct {
        const char* line;
        bool chess960;
    } cases[] = {
        {"setoption name UCI_Chess960 value true", true},
        {"setoption name uci_chess960 value True", true},
        {"setoption name UCI_Chess960 value false", false},
        {"setoption name UCI_Chess960 value 1", false},  // not a check value: unchanged
        {"setoption name UCI Chess960 value true", false},
    };
    for (const auto& c : cases) {
        Engine_options options;
        Engine_option_set(c.line, options);
        EXPECT_EQ(options.chess960, c.chess960) << c.line;
    }
    // In the table "value false" meets an option that is already false. Here one object is
    // switched on first, so the second line has to clear it.
    Engine_options options;
    Engine_option_set("setoption name UCI_Chess960 value true", options);
    Engine_option_set("setoption name UCI_Chess960 value false", options);
    EXPECT_FALSE(options.chess960);
}

// OwnBook is read as UCI_LimitStrength is: the name without regard to case, true or false.
TEST(Engine_option_set, OwnBookIsACheck) {
    // This option starts out true, the reverse of the other checks. Only the rows expecting false
    // show a change; "value 0", a missing value and the split name must leave true.
    const std::pair<const char*, bool> cases[] = {
        {"setoption name OwnBook value false", false},
        {"setoption name ownbook value FALSE", false},
        {"setoption name OWNBOOK value true", true},
        {"setoption name OwnBook value 0", true},
        {"setoption name OwnBook value", true},
        {"setoption name Own Book value false", true},
    };
    for (const auto& [line, own_book] : cases) {
        Engine_options options;
        EXPECT_TRUE(options.own_book);
        Engine_option_set(line, options);
        EXPECT_EQ(options.own_book, own_book) << line;
        // The option is forced to false first, because with the default of true a line that did
        // nothing would pass as well.
        options.own_book = false;
        Engine_option_set("setoption name OwnBook value true", options);
        EXPECT_TRUE(options.own_book);
    }
}

TEST(Engine_options, DefaultsAreOneLineAtFullStrengthWithinTheRange) {
    // No line is read here, so these are the values the engine works with until the GUI sends a
    // setoption.
    const Engine_options options;
    EXPECT_EQ(options.multi_pv, 1);
    EXPECT_FALSE(options.limit_strength);
    // The default Elo has to lie within the bounds even though strength is not limited, since it
    // takes effect as soon as a GUI sends only UCI_LimitStrength.
    EXPECT_GE(options.elo, Elo_min);
    EXPECT_LE(options.elo, Elo_max);
    EXPECT_LE(Elo_min, 600);  // down to a beginner
    EXPECT_FALSE(options.chess960);
}

// Through the engine: the options are read silently, and the Hash line keeps its own reading.
TEST(Engine_options, SetoptionWritesNothing) {
    // The lines mix good values, a malformed one, one beyond the range and an unknown name. The
    // closing isready gives the engine one thing to answer.
    const Engine_run run = Run_engine(
        "setoption name MultiPV value 3\nsetoption name MultiPV value oops\n"
        "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 100000\n"
        "setoption name uci_elo value 1500\nsetoption name Hash value 2\n"
        "setoption name Nonsense value 2\nisready\n");
    // The whole output is compared, so a single character written for any setoption line fails the
    // test. The blank after readyok and the empty line belong to the expected text.
    EXPECT_EQ(run.output, "readyok \n\n");
    // The input ends without "quit", and the engine must still finish with status 0.
    EXPECT_EQ(run.status, 0);
}

}  // namespace
