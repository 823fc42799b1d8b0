// The options beyond Hash: several lines (MultiPV), a limited strength (UCI_LimitStrength,
// UCI_Elo), the search to run (Search) and the limited strength's opening book (OwnBook). Their
// defaults leave every search exactly as without them.
#pragma once

#include <cstdint>
#include <string_view>

#include "io/output.h"
#include "play/strength.h"
#include "search/deepening.h"

// Which search a "go" runs: the classic one, or the deep one.
enum class Search_kind { classic, deep };

struct Engine_options {
    std::int32_t multi_pv = 1;
    bool limit_strength = false;
    std::int32_t elo = Elo_default;
    Search_kind search = Search_kind::classic;
    std::int32_t move_overhead_ms = Move_time_overhead_ms;
    bool ponder = false;       // the GUI may ponder: "bestmove" names the expected answer
    bool show_wdl = false;     // info lines with a score carry its chances of a win, draw and loss
    bool chess960 = false;     // castling from any start files, written as the king taking its rook
    std::int32_t threads = 1;  // the deep search's; the classic search has one
    // Only a limited strength plays from the book.
    bool own_book = true;
};

extern Engine_options engine_options;

inline constexpr std::int32_t Multi_pv_max = 256;
inline constexpr std::int32_t Move_overhead_max_ms = 5000;
inline constexpr std::int32_t Threads_max = 256;

// The option lines of the answer to "uci", after the Hash line.
void Append_option_lines(Output_text& text);

// The path of "setoption name SyzygyPath value <path>": the rest of the line after "value",
// blanks and all but those at its ends; false for any other line.
bool Syzygy_path_value(std::string_view line, std::string_view& path);
// The OwnBook line, which closes the option lines, after every other one.
void Append_last_option_line(Output_text& text);

// Reads "setoption name <name> value <value>" for these options: the name without regard to
// case, a value out of range clamped, a malformed value ignored. Writes nothing.
void Engine_option_set(std::string_view line, Engine_options& options);
