/*
 * Turns PGN text into games, replays their moves on a board, and formats move numbers, tags and
 * wrapped movetext for writing. Pgn_read runs one cursor over the text and gathers tags and
 * main-line words without asking whether the moves are legal. Pgn_replay then sets up the start
 * and resolves each word against the position reached so far, so a game that reads well can still
 * fail there. Both return false with a message in error.
 */
#include "pgn.h"

#include <bit>
#include <charconv>

#include "san.h"
#include "uci/fen_parse.h"

namespace {

bool Is_result(std::string_view word) {
    return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}

bool Is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The characters that end a word of movetext and are read on their own.
bool Ends_word(char c) {
    return Is_blank(c) || std::string_view("{}();[]").find(c) != std::string_view::npos;
}

bool Is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A reading position in the text. Peek gives '\0' at the end, so callers can compare characters
// without a bounds check.
struct Pgn_cursor {
    std::string_view text;
    std::size_t at = 0;

    bool Done() const { return at >= text.size(); }
    char Peek() const { return at < text.size() ? text[at] : '\0'; }
    bool At_line_start() const { return at == 0 || text[at - 1] == '\n'; }
    void Skip_line() {
        while (!Done() && text[at] != '\n')
            ++at;
    }
    void Skip_spaces() {
        while (Peek() == ' ' || Peek() == '\t')
            ++at;
    }
};

// A tag pair from its "[" on: [Name "value"].
bool Tag_read(Pgn_cursor& cursor, Pgn_tag& tag) {
    // The cursor must stand on the "[". On false the tag may be half filled, and Pgn_read drops
    // it.
    ++cursor.at;
    cursor.Skip_spaces();
    while (!cursor.Done()) {
        const char c = cursor.Peek();
        if (!(c == '_' || Is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
        tag.name += c;
        ++cursor.at;
    }
    cursor.Skip_spaces();
    if (tag.name.empty() || cursor.Peek() != '"') return false;
    ++cursor.at;
    bool closed = false;
    while (!cursor.Done() && !closed) {
        const char c = cursor.text[cursor.at++];
        // Only a quote or a backslash can be escaped: a\"b is read as a"b, while a backslash
        // before another character stays in the value.
        if (c == '\\' && (cursor.Peek() == '"' || cursor.Peek() == '\\')) {
            tag.value += cursor.text[cursor.at++];
        } else if (c == '"') {
            closed = true;
        } else if (c == '\n') {
            // A value may not cross a line, so a missing quote fails here instead of swallowing
            // the tags that follow.
            return false;
        } else {
            tag.value += c;
        }
    }
    cursor.Skip_spaces();
    if (!closed || cursor.Peek() != ']') return false;
    ++cursor.at;
    return true;
}

// A word of the main line without its move number and annotation signs: "12...Nf6!?" is
// "Nf6"; a move number alone is nothing.
std::string_view Move_word(std::string_view word) {
    std::size_t digits = 0;
    while (digits < word.size() && Is_digit(word[digits]))
        ++digits;
    if (digits == word.size()) return {};
    // Digits go only when a dot follows them, so "0-0" keeps its first zero.
    if (word[digits] == '.') word.remove_prefix(digits);
    while (!word.empty() && word.front() == '.')
        word.remove_prefix(1);
    while (!word.empty() && (word.back() == '!' || word.back() == '?'))
        word.remove_suffix(1);
    return word;
}

// The sixth FEN field, the number of the next move; 1 when it is missing or no number.
int Fullmove_number(std::string_view fen) {
    // Each pass drops one field and the blanks after it, so five passes leave the sixth: "... w -
    // - 0 12" ends as "12".
    for (int field = 0; field < 5; ++field) {
        const std::size_t blank = fen.find(' ');
        if (blank == std::string_view::npos) return 1;
        fen.remove_prefix(blank);
        while (!fen.empty() && fen.front() == ' ')
            fen.remove_prefix(1);
    }
    int number = 0;
    const auto read = std::from_chars(fen.data(), fen.data() + fen.size(), number);
    return read.ec == std::errc{} && number >= 1 && number <= 100000 ? number : 1;
}

// A search needs both kings, and the side that has just moved may not be left in check.
bool Start_usable(const Bitboard& b) {
    if (std::popcount(b.white_piece[King]) != 1 || std::popcount(b.black_piece[King]) != 1)
        return false;
    // Side_in_check looks at the side to move, so the turn is flipped on a copy to ask about the
    // side that has just moved.
    Bitboard other = b;
    other.colour_move ^= 1;
    return !Side_in_check(other);
}

}  // namespace

bool Pgn_read(std::string_view text, std::vector<Pgn_game>& games, std::string& error) {
    games.clear();
    // Left in place, the byte order mark would be read as the start of a word, and a "%" after it
    // would not be at a line start.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Made after the mark is cut, so that cursor.at is an index into text as well, as the find and
    // substr below need.
    Pgn_cursor cursor{text};
    Pgn_game game;
    bool started = false;   // a tag or a move of the game has been read
    bool in_moves = false;  // and its movetext has begun
    int depth = 0;          // of the variations open
    // Closes the current game and starts an empty one. The marker from the text wins, then a valid
    // Result tag, then "*".
    const auto finish = [&](std::string_view result) {
        const std::string tag = Pgn_tag_value(game, "Result");
        game.result = !result.empty() ? std::string(result) : Is_result(tag) ? tag : "*";
        games.push_back(std::move(game));
        game = Pgn_game{};
        started = in_moves = false;
    };
    // The game being read is not in games yet, hence the 1 added. Games finished before the fault
    // stay in the list.
    const auto fail = [&](const std::string& why) {
        error = "game " + std::to_string(games.size() + 1) + ": " + why;
        return false;
    };
    while (true) {
        while (!cursor.Done() && Is_blank(cursor.Peek()))
            ++cursor.at;
        if (cursor.Done()) break;
        const char c = cursor.Peek();
        if ((c == '%' && cursor.At_line_start()) || c == ';') {
            cursor.Skip_line();
        } else if (c == '{') {
            // Comments do not nest: the first "}" ends one. They are skipped whole, so brackets
            // inside them do not change depth.
            const std::size_t close = text.find('}', cursor.at);
            if (close == std::string_view::npos) return fail("a comment is not closed");
            cursor.at = close + 1;
        } else if (c == '(') {
            ++depth;
            ++cursor.at;
        } else if (c == ')') {
            if (depth == 0) return fail("a variation is closed that was not opened");
            --depth;
            ++cursor.at;
        } else if (c == '[' && depth == 0) {
            // A game whose movetext has no termination marker ends where the next one begins.
            if (in_moves) finish("");
            Pgn_tag tag;
            if (!Tag_read(cursor, tag)) return fail("a tag pair cannot be read");
            game.tags.push_back(std::move(tag));
            started = true;
        } else if (Ends_word(c)) {
            // Within a variation such a character is stepped over; in the main line a stray "}" or
            // "]" is an error.
            if (depth == 0) return fail(std::string("unexpected \"") + c + "\"");
            ++cursor.at;
        } else {
            const std::size_t start = cursor.at;
            while (!cursor.Done() && !Ends_word(cursor.Peek()))
                ++cursor.at;
            const std::string_view word = text.substr(start, cursor.at - start);
            // Words of variations are dropped before the result test, so a "1-0" inside one does
            // not end the game. The word is never empty here, since its first character was
            // neither a blank nor a bracket.
            if (depth > 0 || word.front() == '$') continue;
            if (Is_result(word)) {
                finish(word);
                continue;
            }
            const std::string_view move = Move_word(word);
            if (move.empty()) continue;
            game.moves.emplace_back(move);
            started = in_moves = true;
        }
    }
    if (depth > 0) return fail("a variation is not closed");
    // The last game may lack a termination marker; one that has only tags is kept too.
    if (started) finish("");
    return true;
}

std::string Pgn_tag_value(const Pgn_game& game, std::string_view name) {
    // When a name occurs twice, the first tag counts.
    for (const Pgn_tag& tag : game.tags)
        if (tag.name == name) return tag.value;
    return {};
}

bool Pgn_replay(const Pgn_game& game, Pgn_line& line, std::string& error) {
    const std::string fen = Pgn_tag_value(game, "FEN");
    // Files often give the FEN without SetUp; only an explicit "0" says the FEN is not used.
    const bool set_up = !fen.empty() && Pgn_tag_value(game, "SetUp") != "0";
    const std::string text = set_up ? "fen " + fen : std::string(Start_position_text);
    line.start = Bitboard{};
    Fen_parse(line.start, text);
    line.halfmove_clock = Fen_halfmove_clock(text);
    line.first_move_number = set_up ? Fullmove_number(fen) : 1;
    line.moves.clear();
    if (!Start_usable(line.start)) {
        error = "its FEN is not a position to play from: " + fen;
        return false;
    }
    // Moves are played on a copy, so line.start stays the position before the first move.
    Bitboard b = line.start;
    int number = line.first_move_number;
    for (const std::string& san : game.moves) {
        const bool white = b.colour_move == 1;
        const Move move = San_move(b, san);
        if (!move) {
            error = "illegal or unreadable move " + Pgn_move_number(number, white) + " " + san;
            return false;
        }
        line.moves.push_back(move);
        Move_play(b, move);
        // The number rises after Black's move: a start with Black to move at 12 gives "12..." and
        // then "13.".
        if (!white) ++number;
    }
    return true;
}

std::string Pgn_move_number(int number, bool white) {
    return std::to_string(number) + (white ? "." : "...");
}

std::string Pgn_tag_text(const Pgn_tag& tag) {
    std::string text = "[" + tag.name + " \"";
    for (const char c : tag.value) {
        // The reverse of the unescaping in Tag_read, so a value reads back unchanged.
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + "\"]";
}

std::string Pgn_wrap(const std::vector<std::string>& pieces, std::size_t width) {
    std::string text, line;
    for (const std::string& piece : pieces) {
        // The 1 is the joining blank: at width 80, a line of 70 takes a piece of 9 but not one of
        // 10. The test for an empty line keeps an overlong piece from leaving a blank line before
        // it.
        if (!line.empty() && line.size() + 1 + piece.size() > width) {
            text += line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += piece;
    }
    if (!line.empty()) text += line + '\n';
    return text;
}
