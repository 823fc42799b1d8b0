// Replays arbitrary bytes as command lines through the command loop's dispatcher, the way the
// engine reads them from a GUI, but bounded: no input may end the process, search for long or
// build a large table. Every replay starts from the same engine state, so that a failing input
// fails again when it is replayed alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The deepest search a replayed "go" line runs, and how many searches one replay runs at most.
constexpr int Replay_max_depth = 3;
constexpr int Replay_max_searches = 8;
// The largest table a replayed "setoption " line may ask for, in megabytes.
constexpr std::int32_t Replay_max_megabytes = 4;

// Static evaluations one replay may run. The quiescence search plays out every capture and has
// no node limit, so a board crowded with queens and rooks keeps even a depth-1 search busy for
// minutes; past this budget the replay abandons the search and its remaining lines.
constexpr std::int64_t Replay_max_evaluations = 100000;

// Once per process: the key tables, and standard input taken from /dev/null, so that a search
// polling its input finds it ended.
void Replay_init();

// The command loop, the table and the search's shared state as at the engine's start, except
// that the Hash size is one megabyte.
void Replay_reset();

// The line that is dispatched in place of one input line; false when it is passed over.
// `searches` counts the "go" lines dispatched so far in this replay.
bool Replay_line(std::string_view line, int searches, std::string& dispatched);

// Counts one static evaluation (the replay wraps the engine's Evaluate, see the .cpp); past the
// budget, inside a replay, jumps back out of the search to the replay, which drops its remaining
// lines. The search keeps nothing that needs cleaning up on the way: its frames hold plain records
// only, and the next replay resets its state.
void Replay_count_evaluation();

// Resets, then splits the bytes into lines as the line reader does (line feed ends a line, a
// carriage return before it and everything from a NUL byte on are dropped, a line longer than
// 65,535 characters ends the input) and dispatches each with Uci_command. False when a search
// was abandoned at the evaluation budget.
bool Replay_bytes(std::string_view bytes);
