// Games against Debian's stockfish and against itself with real clocks: no illegal move, no
// crash or hang, no diagnostic line and no line outside the output grammar. Time forfeits are
// counted and printed, not failed: the engine's time rules are its own.
//
// A longer match runs on demand:
//   TOVEK_MATCH_GAMES=20 TOVEK_MATCH_CLOCK=10+0.1 build/tovek_tests --gtest_filter=Match.OnDemand
// with TOVEK_MATCH_OPPONENTS (stockfish,self) and TOVEK_MATCH_SEED as further choices.
#include "games/match.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "support/referee.h"

namespace {

void Expect_no_faults(const Match_figures& figures, int games) {
    EXPECT_EQ(figures.games, games);
    EXPECT_EQ(figures.wins + figures.draws + figures.losses, games);
    EXPECT_EQ(figures.illegal_moves, 0);
    EXPECT_EQ(figures.crashes, 0);
    EXPECT_EQ(figures.hangs, 0);
    EXPECT_EQ(figures.diagnostic_lines, 0);
    EXPECT_EQ(figures.grammar_faults, 0);
    EXPECT_EQ(figures.opponent_faults, 0);
    EXPECT_GT(figures.moves, games * 5);
}

TEST(Match, ParseClock) {
    struct Case {
        const char* text;
        bool valid;
        long long base_ms, increment_ms;
    };
    const Case cases[] = {
        {"10+0.1", true, 10000, 100}, {"60+0.6", true, 60000, 600}, {"0.5+0", true, 500, 0},
        {"10", false, 0, 0},          {"+0.1", false, 0, 0},        {"10+", false, 0, 0},
        {"10+x", false, 0, 0},        {"0+1", false, 0, 0},
    };
    for (const Case& c : cases) {
        Match_clock clock;
        ASSERT_EQ(Parse_clock(c.text, clock), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(clock.base_ms, c.base_ms) << c.text;
        EXPECT_EQ(clock.increment_ms, c.increment_ms) << c.text;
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
        std::cout << Report(figures);
        Expect_no_faults(figures, settings.games);
    }
}

TEST(Match, OnDemand) {
    const char* games = std::getenv("TOVEK_MATCH_GAMES");
    if (!games)
        GTEST_SKIP() << "a longer match runs when TOVEK_MATCH_GAMES (games per opponent) is set; "
                        "TOVEK_MATCH_CLOCK (seconds+increment, default 10+0.1), "
                        "TOVEK_MATCH_OPPONENTS (default stockfish,self), TOVEK_MATCH_SEED";
    Referee referee;
    if (!referee.Available()) GTEST_SKIP() << "stockfish is not installed: no referee, no opponent";
    Match_settings settings;
    settings.progress = true;
    settings.games = std::atoi(games);
    ASSERT_GT(settings.games, 0) << games;
    const char* clock = std::getenv("TOVEK_MATCH_CLOCK");
    ASSERT_TRUE(Parse_clock(clock ? clock : "10+0.1", settings.clock)) << clock;
    if (const char* seed = std::getenv("TOVEK_MATCH_SEED"))
        settings.seed = static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
    const char* opponents = std::getenv("TOVEK_MATCH_OPPONENTS");
    std::istringstream names(opponents ? opponents : "stockfish,self");
    std::string name;
    while (std::getline(names, name, ',')) {
        ASSERT_TRUE(name == "stockfish" || name == "self") << name;
        settings.opponent = name == "self" ? Opponent::self : Opponent::stockfish;
        const Match_figures figures = Play_match(settings, referee);
        std::cout << Report(figures) << std::flush;
        Expect_no_faults(figures, settings.games);
    }
}

}  // namespace
