// tovek-tool: a developer's companion to the engine (perft counts, evaluation, benchmarks).
#include <charconv>
#include <cstdio>
#include <cstring>

#include "board/zobrist.h"
#include "tool_commands.h"
#include "uci/fen_parse.h"

namespace {

// Printed by main to stderr, both when no command matches and when a command returns Usage_status.
constexpr const char* Usage =
    "usage: tovek-tool <command> [arguments]\n"
    "  perft \"<FEN>\" <depth> [chess960]\n"
    "                           count the legal move paths to depth (FEN may be startpos);\n"
    "                           chess960: castling letters and castling moves of Chess960\n"
    "  divide \"<FEN>\" <depth> [chess960]\n"
    "                           the count below each legal root move\n"
    "  eval \"<FEN>\"             material, positional score and total, white's view\n"
    "  eval-bench [calls]       average time of one static evaluation\n"
    "  bench [depth]            search a fixed set of positions; nodes and speed\n"
    "  review GAME.pgn [--nodes N | --movetime MS] [--search deep|classic] [--hash MB]\n"
    "                           judge each move of the games (PGN out, counts on stderr)\n"
    "  tune POSITIONS [epochs] [--squares]\n"
    "                           tune the deep evaluation on \"<FEN> | <result>\" lines (the\n"
    "                           square tables too with --squares); writes the weights as\n"
    "                           source on standard output\n";

struct Tool_command {
    const char* name;
    int (*run)(const Tool_arguments&);
};

// main searches this table by name, so a new command needs an entry here as well as its
// declaration and its lines in Usage.
constexpr Tool_command Commands[] = {
    {"perft", Perft_command}, {"divide", Divide_command},
    {"eval", Eval_command},   {"eval-bench", Eval_bench_command},
    {"bench", Bench_command}, {"review", Review_command},
    {"tune", Tune_command},
};

}  // namespace

// The board is reset first, so nothing of an earlier position is left in it. A bare FEN gets the
// "fen " prefix before it goes to Fen_parse.
void Tool_position(Bitboard& b, const std::string& fen, bool chess960) {
    b = Bitboard{};
    if (fen == "startpos")
        Fen_parse(b, Start_position_text, chess960);
    else
        Fen_parse(b, "fen " + fen, chess960);
}

// Parsing must end exactly at the end of the text: "12x" stops at "x" and fails, as does an empty
// text. "-3" parses but fails the range test, and by then value has been overwritten, so callers
// should not use it after false.
bool Tool_number(const std::string& text, int limit, int& value) {
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, value);
    return result.ec == std::errc{} && result.ptr == last && value >= 0 && value <= limit;
}

int main(int argc, char** argv) {
    // Runs before any command, so that commands can rely on the Zobrist tables.
    Zobrist_init();
    if (argc >= 2) {
        // With only the command word given, both pointers are equal and the list is empty.
        const Tool_arguments arguments(argv + 2, argv + argc);
        for (const Tool_command& command : Commands) {
            if (std::strcmp(argv[1], command.name) != 0) continue;
            const int status = command.run(arguments);
            // Commands report bad arguments by status alone and leave the usage text to main;
            // other statuses become the exit status unchanged.
            if (status == Usage_status) std::fputs(Usage, stderr);
            return status;
        }
    }
    // Reached with no command word or an unknown one.
    std::fputs(Usage, stderr);
    return Usage_status;
}
