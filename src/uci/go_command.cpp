#include "uci/go_command.h"

#include <cstddef>

#include "board/legal_move.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "deep/deep_search.h"
#include "endgame/tablebase.h"
#include "play/book.h"
#include "play/first_moves.h"
#include "play/play_at_strength.h"
#include "play/play_deep.h"
#include "search/hash_table.h"
#include "uci/decimal.h"
#include "uci/game_history.h"
#include "uci/options.h"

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

bool Looks_like_move(std::string_view word) {
    const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (word.size() != 4 && word.size() != 5) return false;
    if (!file(word[0]) || !rank(word[1]) || !file(word[2]) || !rank(word[3])) return false;
    return word.size() == 4 || word[4] == 'q' || word[4] == 'r' || word[4] == 'b' || word[4] == 'n';
}

// A move written as the protocol writes it; a promotion without its letter is to a queen, as in
// the "position" command.
bool Move_text_matches(Move move, std::string_view word) {
    const int from = (word[0] - 'a') + 8 * (word[1] - '1');
    const int to = (word[2] - 'a') + 8 * (word[3] - '1');
    if (From_coord(move) != from || To_coord(move) != to) return false;
    const int piece = Promotion_piece(move);
    if (!piece) return word.size() == 4;
    return Promotion_letter(piece) == (word.size() == 5 ? word[4] : 'q');
}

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
        if (token == "ponder") {
            go.ponder = true;
            continue;
        }
        if (token == "searchmoves") {
            // The moves run up to the first word that is not a move.
            Token_reader ahead = tokens;
            std::size_t first = line.size(), last = line.size();
            while (ahead.Next(value) && Looks_like_move(value)) {
                if (first == line.size()) first = ahead.at - value.size();
                last = ahead.at;
                tokens = ahead;
            }
            go.search_moves_text = line.substr(first, last - first);
            continue;
        }
        const bool takes_value = token == "depth" || token == "wtime" || token == "btime" ||
                                 token == "winc" || token == "binc" || token == "movestogo" ||
                                 token == "movetime" || token == "nodes" || token == "mate";
        // Anything else is passed over.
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
        else if (token == "winc")
            go.white_increment = number > 0 ? number / 1000.0 : 0;
        else if (token == "binc")
            go.black_increment = number > 0 ? number / 1000.0 : 0;
        else if (token == "movestogo")
            go.moves_to_go = number > 0 ? number : -1;
        else if (token == "nodes")
            go.nodes = number < 0 ? 0 : number;
        else if (token == "mate")
            go.mate = number > 0 ? number : -1;
    }
    return go;
}

namespace {

template <Color Us>
void Resolve_search_moves(Bitboard& b, Go_parameters& go) {
    Move_list list;
    Generate_all<Us>(b, list);
    Token_reader tokens{go.search_moves_text};
    std::string_view token;
    go.search_move_count = 0;
    while (tokens.Next(token)) {
        for (int i = 0; i < list.move_count; ++i) {
            const Move move = list.moves[i];
            if (!Move_text_matches(move, token)) continue;
            Move_undo undo;
            if (!Make_legal_move<Us>(b, list, i, undo)) break;
            Unmake_move<Us>(b, list, i, undo);
            bool listed = false;
            for (int k = 0; k < go.search_move_count; ++k)
                listed = listed || go.search_moves[k] == move;
            if (!listed) go.search_moves[go.search_move_count++] = move;
            break;
        }
    }
}

}  // namespace

void Search_moves_resolve(Bitboard& b, Go_parameters& go) {
    if (b.colour_move == 1)
        Resolve_search_moves<White>(b, go);
    else
        Resolve_search_moves<Black>(b, go);
}

namespace {

void Keep_to_table_moves(const Bitboard& b, int halfmove_clock, Go_parameters& go) {
    if (Tables_pieces() == 0) return;
    static Move keep[Max_moves];
    Table_result result;
    const int count = Tables_root_moves(b, halfmove_clock, keep, result);
    if (count == 0) return;
    // Moves the GUI named too: those of them the tables keep, unless none.
    int kept = 0;
    static Move both[Max_moves];
    for (int k = 0; k < count; ++k) {
        bool named = go.search_move_count == 0;
        for (int j = 0; j < go.search_move_count && !named; ++j)
            named = go.search_moves[j] == keep[k];
        if (named) both[kept++] = keep[k];
    }
    if (kept == 0) return;
    go.search_move_count = kept;
    for (int k = 0; k < kept; ++k)
        go.search_moves[k] = both[k];
}

std::int64_t Milliseconds(double seconds) {
    return seconds < 0 ? -1 : static_cast<std::int64_t>(seconds * 1000 + 0.5);
}

// The deep search's reading of a "go" line.
deep::Deep_request Deep_request_of(const Go_parameters& go, bool white_to_move) {
    deep::Deep_request request;
    request.depth = go.depth;
    request.nodes = go.nodes;
    request.mate = go.mate;
    request.move_time = Milliseconds(go.move_time);
    request.own_clock = Milliseconds(white_to_move ? go.white_clock : go.black_clock);
    request.own_increment = Milliseconds(white_to_move ? go.white_increment : go.black_increment);
    request.moves_to_go = go.moves_to_go;
    request.infinite = go.infinite;
    request.ponder = go.ponder;
    request.show_wdl = engine_options.show_wdl;
    request.threads = engine_options.threads;
    request.multi_pv = engine_options.multi_pv;
    request.search_move_count = go.search_move_count;
    for (int k = 0; k < go.search_move_count; ++k)
        request.search_moves[k] = go.search_moves[k];
    request.line_read_ms = go.line_read_ms;
    request.overhead_ms = go.overhead_ms;
    request.hash_megabytes = hash_megabytes;
    return request;
}

}  // namespace

void Go_command(std::string_view line, Bitboard& b, std::string_view moves_text,
                std::int64_t& node_start, std::int64_t line_read_ms,
                const deep::Game_record& record) {
    static Go_parameters go;
    go = Go_parse(line);
    go.line_read_ms = line_read_ms;
    go.overhead_ms = engine_options.move_overhead_ms;
    go.ponder_move_named = engine_options.ponder;
    Search_moves_resolve(b, go);
    tables_hits.store(0);
    // At full strength an ending in the endgame tables is played by them: the searches keep to
    // the moves that hold its result and make the most progress.
    if (!engine_options.limit_strength) Keep_to_table_moves(b, record.halfmove_clock, go);
    // A rating up to the classic search's full strength is played by the classic search, one
    // above it by the deep search, whichever search is chosen; without one, the chosen search.
    const bool rated = engine_options.limit_strength;
    const std::int32_t elo = engine_options.elo;
    // A limited strength opens as a person does: from its book, then with natural moves. The
    // top of the range is full strength, and an infinite search answers only after "stop".
    if (rated && elo < Elo_max && engine_options.own_book) {
        if (!go.infinite && go.search_move_count == 0 &&
            Book_play(b, record.ply, elo, strength_random))
            return;
        First_moves_keep(b, record.ply, moves_text, go);
    }
    if (rated ? elo > Elo_classic_full : engine_options.search == Search_kind::deep) {
        static deep::Deep_request request;
        request = Deep_request_of(go, b.colour_move == 1);
        if (rated)
            Play_deep_go(b, record, request, elo);
        else
            deep::Deep_go(b, record, request);
        return;
    }
    go.multi_pv = engine_options.multi_pv;
    // The classic search's full strength is a rating too, played without a limit.
    go.strength_elo = rated && elo < Elo_classic_full ? elo : 0;
    Play_go(b, go, Game_history_decode(moves_text), node_start);
}
