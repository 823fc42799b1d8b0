// A small match runner, as a GUI plays games: the engine against Debian's stockfish or against
// itself, with real clocks, every move judged by the stockfish referee.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Match_clock {
    long long base_ms = 0;
    long long increment_ms = 0;
};

// "10+0.1" (seconds and increment in seconds) -> 10000 ms + 100 ms; false for other text.
bool Parse_clock(const std::string& text, Match_clock& clock);

enum class Opponent { stockfish, self };

struct Match_settings {
    Opponent opponent = Opponent::stockfish;
    int games = 10;
    Match_clock clock{2000, 20};
    std::uint32_t seed = 1;
    int opening_plies_min = 4;  // random legal plies before the engines take over
    int opening_plies_max = 8;
    int max_plies = 300;         // a game still running then is adjudicated a draw
    long long grace_ms = 30000;  // beyond its own clock, before a silent engine counts as hung
    bool progress = false;       // one line on standard output as each game ends
    int hash_megabytes = 0;      // the engine's Hash option; 0 leaves its default
};

struct Match_figures {
    Opponent opponent = Opponent::stockfish;
    Match_clock clock;
    int games = 0;
    // Results of the engine against stockfish; in self-play, white's results.
    int wins = 0, draws = 0, losses = 0;
    std::map<std::string, int> endings;  // "mate", "threefold", "time forfeit", ...
    // Faults of the engine (both sides in self-play).
    int illegal_moves = 0;
    int crashes = 0;  // the process died
    int hangs = 0;    // no bestmove within its clock and the grace time
    int diagnostic_lines = 0;
    int grammar_faults = 0;
    int time_forfeits = 0;
    // Stockfish's own troubles, kept apart.
    int opponent_time_forfeits = 0;
    int opponent_faults = 0;
    // The engine's thinking.
    int moves = 0;
    long long think_ms = 0;
    long long longest_move_ms = 0;
    long long lowest_clock_ms = 0;      // the least time left after any of its moves
    std::vector<std::string> problems;  // what went wrong, with the position
};

class Referee;
struct Verdict;

// How a game stands at the position of the verdict: "" while it goes on, else its ending:
// "mate", "stalemate", "threefold", "fifty moves", "dead position" (bare kings, or one minor
// piece left) or "move cap" (ply reached max_plies). seen counts the positions of the game
// met so far (board, side, castling, en passant); the call counts this one.
std::string Adjudicate(const Verdict& verdict, std::map<std::string, int>& seen, int ply,
                       int max_plies);

// Plays the games one after the other (never two at once), one engine thinking at a time.
Match_figures Play_match(const Match_settings& settings, Referee& referee);

// The figures as a few lines of text.
std::string Report(const Match_figures& figures);
