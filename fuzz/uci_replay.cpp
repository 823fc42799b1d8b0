#include "uci_replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <cstring>

#include "board/zobrist.h"
#include "deep/deep_search.h"
#include "io/input.h"
#include "play/strength.h"
#include "search/hash_table.h"
#include "search/root.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "uci/go_command.h"
#include "uci/options.h"
#include "uci/uci_command.h"

namespace {

bool Starts_with(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

std::int64_t evaluations = 0;
bool dispatching = false;
std::jmp_buf abandon;

}  // namespace

void Replay_init() {
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        dup2(nothing, 0);
        close(nothing);
    }
    // The reader learns at once that input has ended; every later poll sees nothing waiting.
    static char line[Line_capacity];
    while (Read_line(line)) {
    }
    Zobrist_init();
}

void Replay_reset() {
    bitboard = Bitboard{};
    std::memset(moves_text, 0, sizeof moves_text);
    std::memset(command_line, 0, sizeof command_line);
    node_start = 0;

    Hash_release();
    hash_megabytes = 1;

    // Killers, history and the last best line carry over from one search to the next.
    search_state = Search_state{};
    stop_at_end_of_input = false;
    best_from = 0;
    best_to = 0;
    std::memset(history, 0, sizeof history);
    std::memset(killer_1, 0, sizeof killer_1);
    std::memset(killer_2, 0, sizeof killer_2);
    std::memset(path_move, 0, sizeof path_move);
    std::memset(path_key, 0, sizeof path_key);
    best_line = PV_record{};
    root_had_legal_move = false;
    root_move_completed = false;
    // The options, and the random source of a limited strength, as at the engine's start.
    engine_options = Engine_options{};
    Root_setup_reset();
    root_lines.count = 0;
    strength_random = Random_source{Strength_random_start};
    // The deep search's table and what it learnt, and the game it was given.
    deep::Deep_new_game();
    game_record = deep::Game_record{};
    evaluations = 0;
}

void Replay_count_evaluation() {
    if (++evaluations > Replay_max_evaluations && dispatching) std::longjmp(abandon, 1);
}

// Programs that replay link with the wraps CMakeLists.txt lists: every static evaluation of
// either search passes through this counter first.
extern "C" std::int32_t __real__Z8EvaluateRK8Bitboard(const Bitboard& b);
extern "C" std::int32_t __wrap__Z8EvaluateRK8Bitboard(const Bitboard& b) {
    Replay_count_evaluation();
    return __real__Z8EvaluateRK8Bitboard(b);
}
extern "C" int __real__ZN4deep8EvaluateIL5Color0EEEiRK8Bitboard(const Bitboard& b);
extern "C" int __wrap__ZN4deep8EvaluateIL5Color0EEEiRK8Bitboard(const Bitboard& b) {
    Replay_count_evaluation();
    return __real__ZN4deep8EvaluateIL5Color0EEEiRK8Bitboard(b);
}
extern "C" int __real__ZN4deep8EvaluateIL5Color1EEEiRK8Bitboard(const Bitboard& b);
extern "C" int __wrap__ZN4deep8EvaluateIL5Color1EEEiRK8Bitboard(const Bitboard& b) {
    Replay_count_evaluation();
    return __real__ZN4deep8EvaluateIL5Color1EEEiRK8Bitboard(b);
}

bool Replay_line(std::string_view line, int searches, std::string& dispatched) {
    // "quit" ends the process.
    if (line == "quit") return false;
    if (Starts_with(line, "go")) {
        if (searches >= Replay_max_searches) return false;
        // The line's own words are still parsed; the search runs to a small depth, taken from
        // the line when it asks for one in range.
        const Go_parameters go = Go_parse(line);
        const int depth = go.depth >= 1 && go.depth <= Replay_max_depth
                              ? go.depth
                              : 1 + static_cast<int>(line.size() % Replay_max_depth);
        dispatched = "go depth " + std::to_string(depth);
        // The limits that only shorten a search are kept, so that they are fuzzed too.
        if (go.nodes != -1) dispatched += " nodes " + std::to_string(go.nodes);
        if (go.mate != -1) dispatched += " mate " + std::to_string(go.mate);
        if (!go.search_moves_text.empty())
            dispatched += " searchmoves " + std::string(go.search_moves_text);
        return true;
    }
    dispatched.assign(line);
    std::int32_t megabytes;
    if (Starts_with(line, "setoption ") && Hash_option_value(line, megabytes) &&
        megabytes > Replay_max_megabytes) {
        constexpr std::string_view key = "Hash value ";
        dispatched.resize(line.find(key) + key.size());
        dispatched += std::to_string(Replay_max_megabytes);
    }
    return true;
}

bool Replay_bytes(std::string_view bytes) {
    Replay_reset();
    int searches = 0;
    std::string dispatched;
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find('\n');
        std::string_view line = bytes.substr(0, feed);
        bytes = feed == std::string_view::npos ? std::string_view{} : bytes.substr(feed + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > Line_capacity - 1) return true;
        line = line.substr(0, line.find('\0'));

        if (!Replay_line(line, searches, dispatched)) continue;
        if (Starts_with(dispatched, "go")) ++searches;
        std::memcpy(command_line, dispatched.data(), dispatched.size());
        command_line[dispatched.size()] = '\0';
        if (setjmp(abandon) != 0) {
            dispatching = false;
            return false;
        }
        dispatching = true;
        Uci_command(command_line, bitboard, moves_text, node_start);
        dispatching = false;
    }
    return true;
}
