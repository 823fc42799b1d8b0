#include "uci/uci_command.h"

#include <cstdlib>
#include <string>

#include "board/zobrist.h"
#include "deep/deep_search.h"
#include "deep/game_record.h"
#include "endgame/tablebase.h"
#include "io/clock.h"
#include "io/output.h"
#include "search/hash_table.h"
#include "uci/decimal.h"
#include "uci/go_command.h"
#include "uci/options.h"
#include "uci/position_command.h"

Bitboard bitboard{};
char moves_text[Line_capacity]{};
std::int64_t node_start = 0;
char command_line[Line_capacity]{};
deep::Game_record game_record{};

namespace {

constexpr std::string_view Identification_text =
    "id name Tovek_1_0_Beta \n"
    "id author Ostravel\n"
    "option name Hash type spin default 32 min 1 max 1024\n";
constexpr std::string_view Uciok_text = "uciok \n";
constexpr std::string_view Unknown_command_text = "WARNING ! Unknown command\n";

bool Starts_with(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

// Each "uci" builds a fresh table; the previous one, if any, is given back first.
void Uci_identify() {
    Output_text text{};
    Append(text, Identification_text);
    Append_option_lines(text);
    Append_last_option_line(text);
    Write_output(text);
    Hash_release();
    Hash_alloc();
    Hash_clear();
    Write_output(Uciok_text);
}

void Set_option(std::string_view line) {
    Engine_option_set(line, engine_options);
    std::string_view path;
    if (Syzygy_path_value(line, path)) {
        // The GUI learns what the path held: a wrong path plays as without tables.
        const std::string report = "info string " + Tables_open(std::string(path)) + "\n";
        Write_output(report.c_str());
        return;
    }
    std::int32_t megabytes;
    if (!Hash_option_value(line, megabytes)) return;
    hash_megabytes = megabytes;
    // Before the first "uci" there is no table yet; rebuilding then simply builds it.
    Hash_resize();
    Hash_clear();
}

void Go(std::string_view line, Bitboard& b, char (&moves)[Line_capacity], std::int64_t& nodes) {
    const std::int64_t read_ms = Clock_ms();
    if (!hash_table) Hash_alloc();  // "go" before the first "uci"
    Hash_clear();
    Hash_key_full(b);
    Go_command(line, b, moves, nodes, read_ms, game_record);
}

}  // namespace

bool Hash_option_value(std::string_view line, std::int32_t& megabytes) {
    constexpr std::string_view key = "Hash value ";
    const std::size_t found = line.find(key);
    if (found == std::string_view::npos) return false;
    const std::int32_t value = Decimal_value(line.substr(found + key.size()));
    if (value == -1) return false;
    megabytes = value < Hash_min_megabytes   ? Hash_min_megabytes
                : value > Hash_max_megabytes ? Hash_max_megabytes
                                             : value;
    return true;
}

void Uci_command(std::string_view line, Bitboard& b, char (&moves)[Line_capacity],
                 std::int64_t& nodes) {
    if (line == "uci") {
        Uci_identify();
    } else if (line == "isready") {
        Write_output(Readyok_text);
    } else if (Starts_with(line, "setoption ")) {
        Set_option(line);
    } else if (Starts_with(line, "position ")) {
        Position_command(line, b, &game_record, engine_options.chess960);
        Moves_text_copy(line, moves);
    } else if (Starts_with(line, "go")) {
        Go(line, b, moves, nodes);
    } else if (line == "quit") {
        Hash_release();
        std::exit(1);
    } else if (line == "ucinewgame") {
        // The deep search keeps what it learnt from move to move; a new game starts afresh.
        deep::Deep_new_game();
    } else if (Starts_with(line, "debug ") || line == "ponderhit" || line == "stop") {
        // Nothing to do: no game state is kept, and outside a search there is nothing to stop.
    } else {
        Write_output(Unknown_command_text);
    }
}
