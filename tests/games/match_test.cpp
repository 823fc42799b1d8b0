// Games against Debian's stockfish and against itself with real clocks: no illegal move, no
// crash or hang, no diagnostic line and no line outside the output grammar. Time forfeits are
// counted and printed, not failed: the engine's time rules are its own.
//
// A longer match runs on demand:
//   TOVEK_MATCH_GAMES=20 TOVEK_MATCH_CLOCK=10+0.1 build/tovek_tests --gtest_filter=Match.OnDemand
// with TOVEK_MATCH_OPPONENTS (stockfish,self), TOVEK_MATCH_HASH (the engine's Hash option in
// megabytes), TOVEK_MATCH_SEED, TOVEK_MATCH_MAX_PLIES and TOVEK_MATCH_NO_FORFEITS (set: a time
// forfeit fails the match) as further choices.
#include "games/match.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/referee.h"

namespace {

// Holds for either opponent. The three results must add up to the number of games, so a game that
// ended without a result, or was counted twice, shows here. Time forfeits are left to the caller.
void Expect_no_faults(const Match_figures& figures, int games) {
    EXPECT_EQ(figures.games, games);
    EXPECT_EQ(figures.wins + figures.draws + figures.losses, games);
    EXPECT_EQ(figures.illegal_moves, 0);
    EXPECT_EQ(figures.crashes, 0);
    EXPECT_EQ(figures.hangs, 0);
    EXPECT_EQ(figures.diagnostic_lines, 0);
    EXPECT_EQ(figures.grammar_faults, 0);
    EXPECT_EQ(figures.opponent_faults, 0);
    // Keeps a match from passing because hardly anything was played: 10 games need more than 50
    // counted moves.
    EXPECT_GT(figures.moves, games * 5);
}

TEST(Match, ParseClock) {
    struct Case {
        const char* text;
        bool valid;
        long long base_ms, increment_ms;
    };
    // Both parts are required and the base must be above zero, while a zero increment is accepted:
    // "0.5+0" gives 500 ms and 0 ms, but "0+1" is refused.
    const Case cases[] = {
        {"10+0.1", true, 10000, 100}, {"60+0.6", true, 60000, 600}, {"0.5+0", true, 500, 0},
        {"10", false, 0, 0},          {"+0.1", false, 0, 0},        {"10+", false, 0, 0},
        {"10+x", false, 0, 0},        {"0+1", false, 0, 0},
    };
    for (const Case& c : cases) {
        Match_clock clock;
        ASSERT_EQ(Parse_clock(c.text, clock), c.valid) << c.text;
        // After a refusal only the return value is checked; what is left in the clock is not part
        // of the test.
        if (!c.valid) continue;
        EXPECT_EQ(clock.base_ms, c.base_ms) << c.text;
        EXPECT_EQ(clock.increment_ms, c.increment_ms) << c.text;
    }
}

// Every position of a game is judged in turn; the ending is the one of the last position.
TEST(Match, Adjudication) {
    Referee referee;
    if (!referee.Available()) GTEST_SKIP() << "stockfish is not installed: no referee";
    struct Case {
        const char* start;
        std::vector<std::string> moves;
        int max_plies;
        const char* ending;
    };
    // Several rows sit in pairs around a limit. With a halfmove count of 99 the quiet a1a2 makes
    // it 100 and ends the game, with 98 it only reaches 99. The h1h8 row also reaches 100 but
    // mates, so mate must be tested before the fifty moves. Two plies meet a cap of 2 but not of
    // 3.
    const Case cases[] = {
        {"startpos", {}, 300, ""},
        {"startpos", {"f2f3", "e7e5", "g2g4", "d8h4"}, 300, "mate"},
        {"fen k7/8/1Q6/8/8/8/8/K7 b - - 0 1", {}, 300, "stalemate"},
        // The start position a third time; twice is not yet a draw.
        {"startpos",
         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
         300,
         "threefold"},
        {"startpos", {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"}, 300, ""},
        {"fen 4k3/8/8/8/8/8/8/R3K3 w - - 99 80", {"a1a2"}, 300, "fifty moves"},
        {"fen 4k3/8/8/8/8/8/8/R3K3 w - - 98 80", {"a1a2"}, 300, ""},
        {"fen k7/8/1K6/8/8/8/8/7R w - - 99 80", {"h1h8"}, 300, "mate"},
        {"fen 4k3/8/8/8/8/8/8/4KB2 w - - 0 1", {}, 300, "dead position"},
        {"fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1", {}, 300, "dead position"},
        {"fen 4k3/8/8/8/8/8/8/3BKB2 w - - 0 1", {}, 300, ""},
        {"fen 4k3/8/8/8/8/8/8/4K2P w - - 0 1", {}, 300, ""},
        {"startpos", {"e2e4", "e7e5"}, 2, "move cap"},
        {"startpos", {"e2e4", "e7e5"}, 3, ""},
    };
    for (const Case& c : cases) {
        // A fresh map for each case, since counts left from an earlier game would bring a
        // threefold too soon.
        std::map<std::string, int> seen;
        std::string ending;
        // Runs once more than there are moves, because ply 0 judges the start itself. In the
        // eight-move knight row the start position is thus counted at plies 0, 4 and 8, which
        // makes three.
        for (std::size_t ply = 0; ply <= c.moves.size(); ++ply) {
            const std::vector<std::string> played(c.moves.begin(), c.moves.begin() + ply);
            ending = Adjudicate(referee.Judge(c.start, played), seen, static_cast<int>(ply),
                                c.max_plies);
            // An ending before the last move means the row is cut short too early, so the test
            // stops there.
            if (ply < c.moves.size()) {
                ASSERT_EQ(ending, "") << c.start << " ply " << ply;
            }
        }
        EXPECT_EQ(ending, c.ending) << Position_text(c.start, c.moves);
    }
}

TEST(Match, ShortMatchAgainstStockfishAndItself) {
    Referee referee;
    if (!referee.Available()) GTEST_SKIP() << "stockfish is not installed: no referee, no opponent";
    for (const Opponent opponent : {Opponent::stockfish, Opponent::self}) {
        Match_settings settings;
        settings.opponent = opponent;
        settings.games = 10;
        settings.clock = {2000, 20};
        settings.max_plies = 200;
        settings.seed = 20261217;
        const Match_figures figures = Play_match(settings, referee);
        // Printed before the checks, so the figures, time forfeits included, can be read whether
        // or not they pass.
        std::cout << Report(figures);
        Expect_no_faults(figures, settings.games);
    }
}

TEST(Match, OnDemand) {
    const char* games = std::getenv("TOVEK_MATCH_GAMES");
    if (!games)
        GTEST_SKIP()
            << "a longer match runs when TOVEK_MATCH_GAMES (games per opponent) is set; "
               "TOVEK_MATCH_CLOCK (seconds+increment, default 10+0.1), "
               "TOVEK_MATCH_OPPONENTS (default stockfish,self), TOVEK_MATCH_HASH, TOVEK_MATCH_SEED";
    Referee referee;
    if (!referee.Available()) GTEST_SKIP() << "stockfish is not installed: no referee, no opponent";
    Match_settings settings;
    settings.progress = true;
    settings.games = std::atoi(games);
    // atoi gives 0 for text that does not begin with a number, so this stops such text as well as
    // zero and negative counts.
    ASSERT_GT(settings.games, 0) << games;
    const char* clock = std::getenv("TOVEK_MATCH_CLOCK");
    ASSERT_TRUE(Parse_clock(clock ? clock : "10+0.1", settings.clock)) << clock;
    if (const char* hash = std::getenv("TOVEK_MATCH_HASH"))
        settings.hash_megabytes = std::atoi(hash);
    if (const char* seed = std::getenv("TOVEK_MATCH_SEED"))
        settings.seed = static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
    if (const char* plies = std::getenv("TOVEK_MATCH_MAX_PLIES")) {
        settings.max_plies = std::atoi(plies);
        // The cap must lie beyond the longest random opening, or a game could be adjudicated
        // before an engine has moved. With the default of 8 opening plies, 9 is the lowest cap
        // accepted.
        ASSERT_GT(settings.max_plies, settings.opening_plies_max) << plies;
    }
    // Only the presence of the variable counts, so setting it to 0 also turns the check on.
    const bool no_forfeits = std::getenv("TOVEK_MATCH_NO_FORFEITS") != nullptr;
    const char* opponents = std::getenv("TOVEK_MATCH_OPPONENTS");
    std::istringstream names(opponents ? opponents : "stockfish,self");
    std::string name;
    // Each name plays a full match with the same settings, seed included. A name is checked only
    // when its turn comes, so a misspelt second one fails after the first match has been played.
    while (std::getline(names, name, ',')) {
        ASSERT_TRUE(name == "stockfish" || name == "self") << name;
        settings.opponent = name == "self" ? Opponent::self : Opponent::stockfish;
        const Match_figures figures = Play_match(settings, referee);
        // Flushed so that a finished match is reported before the next long one begins.
        std::cout << Report(figures) << std::flush;
        Expect_no_faults(figures, settings.games);
        if (no_forfeits) {
            EXPECT_EQ(figures.time_forfeits, 0);
        }
    }
}

}  // namespace
