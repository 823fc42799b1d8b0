#include "uci/go_command.h"

#include <cstddef>

#include "uci/decimal.h"
#include "uci/game_history.h"

namespace {

// Splits at blanks; runs of blanks count as one separator.
struct Token_reader {
    std::string_view text;
    std::size_t at = 0;

    bool Next(std::string_view& token) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size()) return false;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ')
            ++at;
        token = text.substr(start, at - start);
        return true;
    }
};

}  // namespace

Go_parameters Go_parse(std::string_view line) {
    Go_parameters go;
    Token_reader tokens{line};
    std::string_view token, value;
    tokens.Next(token);  // the word that begins with "go"
    while (tokens.Next(token)) {
        if (token == "infinite") {
            go.infinite = true;
            continue;
        }
        const bool takes_value = token == "depth" || token == "wtime" || token == "btime" ||
                                 token == "winc" || token == "binc" || token == "movestogo" ||
                                 token == "movetime";
        // Anything else (ponder, nodes, searchmoves and its moves, ...) is passed over.
        if (!takes_value) continue;
        // A keyword standing last has no value and is ignored.
        if (!tokens.Next(value)) break;
        const std::int32_t number = Decimal_value(value);
        if (token == "depth")
            go.depth = number;
        else if (token == "wtime")
            go.white_clock = number / 1000.0;
        else if (token == "btime")
            go.black_clock = number / 1000.0;
        else if (token == "movetime")
            go.move_time = number / 1000.0;
    }
    return go;
}

void Go_command(std::string_view line, Bitboard& b, std::string_view moves_text,
                std::int64_t& node_start, std::int64_t line_read_ms) {
    Go_parameters go = Go_parse(line);
    go.line_read_ms = line_read_ms;
    Deepening(b, go, Game_history_decode(moves_text), node_start);
}
