// The review of a game: every position of it searched, and each move judged by how much it
// lowered its side's winning chances against the engine's best move there, in the very way and
// with the thresholds of the web page's review, so that both agree on a game.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/move_text.h"
#include "board/zobrist.h"
#include "deep/deep_search.h"
#include "deep/game_record.h"
#include "deep/position_key.h"
#include "deep/score.h"
#include "io/clock.h"
#include "io/output.h"
#include "pgn.h"
#include "san.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "tool_commands.h"
#include "uci/game_history.h"

namespace {

constexpr int Default_move_time_ms = 250;
constexpr int Max_move_time_ms = 24 * 60 * 60 * 1000;
constexpr int Line_width = 80;

struct Review_options {
    std::string path;
    std::int64_t nodes = -1;
    std::int64_t move_time = -1;  // milliseconds
    bool classic = false;
    int hash_megabytes = Hash_default_megabytes;
};

bool Review_options_read(const Tool_arguments& arguments, Review_options& options) {
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& word = arguments[k];
        if (word.size() < 2 || word.substr(0, 2) != "--") {
            if (!options.path.empty() || word.empty()) return false;
            options.path = word;
            continue;
        }
        if (k + 1 == arguments.size()) return false;
        const std::string& value = arguments[++k];
        int number = 0;
        if (word == "--nodes" && Tool_number(value, INT32_MAX, number) && number >= 1) {
            options.nodes = number;
        } else if (word == "--movetime" && Tool_number(value, Max_move_time_ms, number) &&
                   number >= 1) {
            options.move_time = number;
        } else if (word == "--search" && (value == "deep" || value == "classic")) {
            options.classic = value == "classic";
        } else if (word == "--hash" && Tool_number(value, Hash_max_megabytes, number) &&
                   number >= Hash_min_megabytes) {
            options.hash_megabytes = number;
        } else {
            return false;
        }
    }
    if (options.path.empty() || (options.nodes != -1 && options.move_time != -1)) return false;
    if (options.nodes == -1 && options.move_time == -1) options.move_time = Default_move_time_ms;
    return true;
}

// A score from White's side: centipawns, or a mate in `mate_moves` moves for the side
// `white_mates` names, 0 moves when the position is mate already.
struct White_score {
    bool is_mate;
    bool white_mates;
    int centipawns;
    int mate_moves;
};

White_score Centipawns(int centipawns) {
    return {false, false, centipawns, 0};
}

White_score Mate_score(bool white_mates, int moves) {
    return {true, white_mates, 0, moves};
}

// A mate counts as this many centipawns, a certain result; the slope turns centipawns into
// winning chances, 50 at 0 and about 73 at three pawns.
constexpr double Mate_centipawns = 10000;
constexpr double Chance_slope = 0.00368208;

double White_chance(const White_score& score) {
    const double centipawns =
        score.is_mate ? (score.white_mates ? Mate_centipawns : -Mate_centipawns) : score.centipawns;
    return 100 / (1 + std::exp(-Chance_slope * centipawns));
}

// As the %eval command of PGN comments has it: pawns with two decimals, or "#n", "#-n".
std::string Eval_text(const White_score& score) {
    if (score.is_mate)
        return std::string(score.white_mates ? "#" : "#-") + std::to_string(score.mate_moves);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", score.centipawns / 100.0);
    return text;
}

std::string Eval_comment(const White_score& score) {
    return "{ [%eval " + Eval_text(score) + "] }";
}

struct Reviewed_position {
    White_score score;
    Move best;  // 0 where the game is over
};

// The deep search's score, from the side to move, seen from White's side.
White_score Deep_white_score(int score, bool white_to_move) {
    if (score > deep::Mate || score < -deep::Mate) return Centipawns(0);  // no line finished
    if (score >= deep::Mate_found) return Mate_score(white_to_move, (deep::Mate - score + 1) / 2);
    if (score <= -deep::Mate_found) return Mate_score(!white_to_move, (deep::Mate + score) / 2);
    return Centipawns(white_to_move ? score : -score);
}

// The classic search's score, already White's: a mate at ply p is scored (1000 - p) * 1000.
White_score Classic_white_score(int score) {
    if (score > Mate_bound || score < -Mate_bound) {
        const int plies = 1000 - std::abs(score) / 1000;
        return Mate_score(score > 0, (plies + 1) / 2);
    }
    return Centipawns(score);
}

Reviewed_position Deep_review(const Bitboard& position, const deep::Game_record& record,
                              const Review_options& options) {
    static deep::Deep_request request;
    request = deep::Deep_request{};
    request.silent = true;
    request.nodes = options.nodes;
    request.move_time = options.move_time;
    request.hash_megabytes = options.hash_megabytes;
    Bitboard b = position;
    request.line_read_ms = Clock_ms();
    const deep::Deep_outcome outcome = deep::Deep_go(b, record, request);
    return {Deep_white_score(outcome.score, position.colour_move == 1), outcome.best};
}

Reviewed_position Classic_review(const Bitboard& position, const std::string& moves_text,
                                 const Review_options& options) {
    static Go_parameters go;
    go = Go_parameters{};
    go.nodes = options.nodes;
    if (options.move_time != -1) go.move_time = static_cast<double>(options.move_time) / 1000;
    Bitboard b = position;
    Hash_clear();
    Hash_key_full(b);
    std::int64_t node_start = 0;
    go.line_read_ms = Clock_ms();
    Deepening(b, go, Game_history_decode(moves_text), node_start);
    if (root_lines.count == 0) {
        // Stopped before its first root move was searched: the move it would play, unscored.
        const std::vector<Move> legal = Legal_move_list(b);
        return {Centipawns(0), legal.empty() ? Move{0} : legal.front()};
    }
    return {Classic_white_score(root_lines.lines[0].score), root_lines.lines[0].move};
}

// The score of every position of the game, from its start to after its last move. The
// positions are searched from the last to the first, so that each search finds in the table
// what the searches of the positions after it learnt about the line the game took.
std::vector<Reviewed_position> Review_positions(const Pgn_line& line,
                                                const Review_options& options) {
    // Without a move to judge, no position needs a score.
    if (line.moves.empty()) return {};
    // Each position with the record of those before it and the length of the moves' text
    // that leads to it, a beginning of the whole game's.
    struct Game_point {
        Bitboard board;
        deep::Game_record record;
        std::size_t moves_length;
    };
    std::vector<Game_point> points;
    points.reserve(line.moves.size() + 1);
    std::string moves_text;
    Game_point point{line.start, deep::Game_record{}, 0};
    point.record.halfmove_clock = line.halfmove_clock;
    for (std::size_t ply = 0;; ++ply) {
        point.moves_length = moves_text.size();
        points.push_back(point);
        if (ply == line.moves.size()) break;
        const Move move = line.moves[ply];
        deep::Game_record_push(point.record, deep::Game_key(point.board),
                               deep::Is_irreversible(move));
        Output_text text{};
        Append_move(text, move);
        if (!moves_text.empty()) moves_text += ' ';
        moves_text.append(text.data, text.length);
        Move_play(point.board, move);
    }
    std::vector<Reviewed_position> positions(points.size());
    if (!options.classic) deep::Deep_new_game();
    for (std::size_t ply = points.size(); ply-- > 0;) {
        Bitboard& b = points[ply].board;
        const bool white = b.colour_move == 1;
        if (Legal_move_list(b).empty()) {
            // The game is over: a mate is a certain result, and a stalemate a draw.
            positions[ply] = {Side_in_check(b) ? Mate_score(!white, 0) : Centipawns(0), Move{0}};
        } else {
            positions[ply] =
                options.classic
                    ? Classic_review(b, moves_text.substr(0, points[ply].moves_length), options)
                    : Deep_review(b, points[ply].record, options);
        }
    }
    return positions;
}

struct Judgement {
    double drop;  // of the mover's winning chances, in percentage points, at least
    const char* sign;
    int kind;  // the index of its count
};

// The largest that applies.
constexpr Judgement Judgements[] = {{30, "??", 2}, {20, "?", 1}, {10, "?!", 0}};

struct Side_counts {
    int of_kind[3];  // inaccuracies, mistakes, blunders
};

const char* const Count_tags[2][3] = {
    {"BlackInaccuracies", "BlackMistakes", "BlackBlunders"},
    {"WhiteInaccuracies", "WhiteMistakes", "WhiteBlunders"},
};

// The judgement of a move, null when it stands.
const Judgement* Judge(const Reviewed_position& before, const Reviewed_position& after, Move played,
                       bool white) {
    if (before.best == 0 || before.best == played) return nullptr;
    const double drop = white ? White_chance(before.score) - White_chance(after.score)
                              : White_chance(after.score) - White_chance(before.score);
    for (const Judgement& judgement : Judgements)
        if (drop >= judgement.drop) return &judgement;
    return nullptr;
}

void Tag_set(std::vector<Pgn_tag>& tags, const std::string& name, const std::string& value) {
    for (Pgn_tag& tag : tags) {
        if (tag.name != name) continue;
        tag.value = value;
        return;
    }
    tags.push_back({name, value});
}

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The game written back: its tags with the counts, and each move with the score of the
// position after it and, when judged, its sign and the better move as a variation.
void Review_write(const Pgn_game& game, const Pgn_line& line,
                  const std::vector<Reviewed_position>& positions) {
    Side_counts counts[2] = {};
    std::vector<std::string> pieces;
    Bitboard b = line.start;
    int number = line.first_move_number;
    for (std::size_t ply = 0; ply < line.moves.size(); ++ply) {
        const bool white = b.colour_move == 1;
        const Move move = line.moves[ply];
        const Reviewed_position& before = positions[ply];
        const Judgement* judgement = Judge(before, positions[ply + 1], move, white);
        const std::string numbered = Pgn_move_number(number, white) + " ";
        pieces.push_back(numbered + San_text(b, move) + (judgement ? judgement->sign : ""));
        pieces.push_back(Eval_comment(positions[ply + 1].score));
        if (judgement) {
            ++counts[white ? 1 : 0].of_kind[judgement->kind];
            // The brackets stay on the line of what they enclose.
            pieces.push_back("( " + numbered + San_text(b, before.best));
            pieces.push_back(Eval_comment(before.score) + " )");
        }
        Move_play(b, move);
        if (!white) ++number;
    }
    pieces.push_back(game.result);

    std::vector<Pgn_tag> tags = game.tags;
    Tag_set(tags, "Annotator", "Tovek");
    for (const int side : {1, 0})
        for (int kind = 0; kind < 3; ++kind)
            Tag_set(tags, Count_tags[side][kind], std::to_string(counts[side].of_kind[kind]));
    std::string text;
    for (const Pgn_tag& tag : tags)
        text += Pgn_tag_text(tag) + "\n";
    text += '\n';
    text += Pgn_wrap(pieces, Line_width);
    text += '\n';
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);

    for (const int side : {1, 0}) {
        const int* n = counts[side].of_kind;
        const std::string summary = std::string(side ? "White: " : "Black: ") +
                                    Counted(n[0], "inaccuracy", "inaccuracies") + ", " +
                                    Counted(n[1], "mistake", "mistakes") + ", " +
                                    Counted(n[2], "blunder", "blunders") + "\n";
        std::fputs(summary.c_str(), stderr);
    }
}

// A directory opens as a file does, and fails only at the first read.
bool File_read(const std::string& path, std::string& contents) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        contents.append(block, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// How a message names a game: its number in the file, and its players when it has them.
std::string Game_name(const Pgn_game& game, std::size_t index) {
    std::string name = "game " + std::to_string(index + 1);
    const std::string white = Pgn_tag_value(game, "White"), black = Pgn_tag_value(game, "Black");
    if (!white.empty() || !black.empty()) name += " (" + white + " - " + black + ")";
    return name;
}

}  // namespace

int Review_command(const Tool_arguments& arguments) {
    Review_options options;
    if (!Review_options_read(arguments, options)) return Usage_status;
    std::string contents;
    if (!File_read(options.path, contents)) {
        std::fprintf(stderr, "tovek-tool review: cannot read %s\n", options.path.c_str());
        return Usage_status;
    }

    // Every game is read and replayed before the first search, so that a bad move late in the
    // file costs no minutes of searching first.
    std::vector<Pgn_game> games;
    std::string error;
    if (!Pgn_read(contents, games, error)) {
        std::fprintf(stderr, "tovek-tool review: %s: %s\n", options.path.c_str(), error.c_str());
        return 1;
    }
    if (games.empty()) {
        std::fprintf(stderr, "tovek-tool review: %s: no game\n", options.path.c_str());
        return 1;
    }
    std::vector<Pgn_line> lines(games.size());
    for (std::size_t k = 0; k < games.size(); ++k) {
        if (Pgn_replay(games[k], lines[k], error)) continue;
        std::fprintf(stderr, "tovek-tool review: %s: %s: %s\n", options.path.c_str(),
                     Game_name(games[k], k).c_str(), error.c_str());
        return 1;
    }

    if (options.classic) {
        hash_megabytes = options.hash_megabytes;
        Hash_alloc();
        output_muted = true;
    }
    for (std::size_t k = 0; k < games.size(); ++k)
        Review_write(games[k], lines[k], Review_positions(lines[k], options));
    if (options.classic) {
        output_muted = false;
        Hash_release();
    }
    return 0;
}
