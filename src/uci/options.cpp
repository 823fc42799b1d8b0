/*
 * Holds the engine's option values, lists them for the GUI and reads them back from "setoption"
 * lines. Both readers step through a line with Words and cut names or paths out of it by its
 * position. Engine_option_set takes one-word values, while Syzygy_path_value handles the path
 * separately because it may contain blanks. Lines that don't fit are dropped silently, leaving the
 * earlier values in place.
 */
#include "uci/options.h"

#include <cstddef>

Engine_options engine_options;

// The limits printed from constants are the ones Engine_option_set clamps to. Defaults and
// minimums written out in the text must be kept in step by hand with the initial values in
// Engine_options and the limits passed to Spin_value.
void Append_option_lines(Output_text& text) {
    Append(text, "option name MultiPV type spin default 1 min 1 max ");
    Append_number(text, Multi_pv_max);
    Append(text, "\noption name UCI_LimitStrength type check default false\n");
    Append(text, "option name UCI_Elo type spin default ");
    Append_number(text, Elo_default);
    Append(text, " min ");
    Append_number(text, Elo_min);
    Append(text, " max ");
    Append_number(text, Elo_max);
    Append(text, "\noption name Search type combo default Classic var Classic var Deep\n");
    Append(text, "option name Move Overhead type spin default ");
    Append_number(text, Move_time_overhead_ms);
    Append(text, " min 0 max ");
    Append_number(text, Move_overhead_max_ms);
    Append(text, "\noption name Threads type spin default 1 min 1 max ");
    Append_number(text, Threads_max);
    Append(text, "\noption name Ponder type check default false\n");
    Append(text, "option name SyzygyPath type string default <empty>\n");
    Append(text, "option name UCI_ShowWDL type check default false\n");
    Append(text, "option name UCI_Chess960 type check default false\n");
}

void Append_last_option_line(Output_text& text) {
    Append(text, "option name OwnBook type check default true\n");
}

namespace {

// Changes ASCII capitals only, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Blanks count as characters here, so a name of several words needs Same_words to allow for extra
// blanks.
bool Same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The words of a line, split at blanks.
struct Words {
    std::string_view text;
    // Just past the last word returned; callers use it to slice the original line.
    std::size_t at = 0;
    // Only the blank parts words; a tab belongs to the word. At the end of the text it returns
    // false and leaves word as it was.
    bool Next(std::string_view& word) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at >= text.size()) return false;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ')
            ++at;
        word = text.substr(start, at - start);
        return true;
    }
};

// Two names of the same words, without regard to case or to how many blanks part them.
bool Same_words(std::string_view a, std::string_view b) {
    Words x{a}, y{b};
    std::string_view u, v;
    for (;;) {
        // Both sides advance before the comparison, so a name that is only the beginning of the
        // other, such as "Move" against "Move Overhead", is told apart by one running out first.
        const bool more_x = x.Next(u), more_y = y.Next(v);
        if (more_x != more_y) return false;
        if (!more_x) return true;
        if (!Same_name(u, v)) return false;
    }
}

// An optional sign and digits, nothing else; a value far beyond the range stays beyond it.
bool Whole_number(std::string_view text, std::int64_t& value) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Rejects an empty text and a lone sign.
    if (at == text.size()) return false;
    value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        // Further digits are still checked but no longer added once the value reaches
        // 1,000,000,000,000. The largest result is therefore 9,999,999,999,999, which can't
        // overflow 64 bits.
        if (value < 1000000000000) value = value * 10 + (text[at] - '0');
    }
    if (negative) value = -value;
    return true;
}

// Clamps in 64 bits before narrowing, so a huge number ends at the limit instead of wrapping. For
// Threads, "999" gives 256 and "-5" gives 1, while "12x" changes nothing.
void Spin_value(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& into) {
    std::int64_t value;
    if (!Whole_number(text, value)) return;
    into = static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

void Check_value(std::string_view text, bool& into) {
    if (Same_name(text, "true"))
        into = true;
    else if (Same_name(text, "false"))
        into = false;
}

// Any other value leaves the choice as it was.
void Search_value(std::string_view text, Search_kind& into) {
    if (Same_name(text, "Classic"))
        into = Search_kind::classic;
    else if (Same_name(text, "Deep"))
        into = Search_kind::deep;
}

}  // namespace

// The keywords must be in lower case, but the option name may be in any case. The path is a view
// into the line and lives no longer than it; it is set only on success and is empty when nothing
// follows "value".
bool Syzygy_path_value(std::string_view line, std::string_view& path) {
    Words words{line};
    std::string_view word;
    if (!words.Next(word) || word != "setoption") return false;
    if (!words.Next(word) || word != "name") return false;
    if (!words.Next(word) || !Same_name(word, "SyzygyPath")) return false;
    if (!words.Next(word) || word != "value") return false;
    path = line.substr(words.at);
    while (!path.empty() && path.front() == ' ')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == ' ')
        path.remove_suffix(1);
    return true;
}

void Engine_option_set(std::string_view line, Engine_options& options) {
    // "setoption name <name> value <value>": a name of several words up to "value", and a
    // value of one word.
    Words words{line};
    std::string_view setoption, name_word, word, value, extra;
    if (!words.Next(setoption) || setoption != "setoption") return;
    if (!words.Next(name_word) || name_word != "name") return;
    std::size_t name_start = 0, name_end = 0;
    while (words.Next(word) && word != "value") {
        // A name_end of 0 means no name word has been seen, since any such word ends further
        // along. In "setoption name Move Overhead value 100" the name starts at 15 and ends at 28,
        // giving 13 characters.
        if (name_end == 0) name_start = words.at - word.size();
        name_end = words.at;
    }
    // When the line runs out, word still holds the last word read, so a missing "value" is caught
    // here along with an empty name.
    if (word != "value" || name_end == 0) return;
    const std::string_view name = line.substr(name_start, name_end - name_start);
    // Exactly one word must follow "value".
    if (!words.Next(value) || words.Next(extra)) return;

    if (Same_name(name, "MultiPV"))
        Spin_value(value, 1, Multi_pv_max, options.multi_pv);
    else if (Same_name(name, "UCI_LimitStrength"))
        Check_value(value, options.limit_strength);
    else if (Same_name(name, "UCI_Elo"))
        Spin_value(value, Elo_min, Elo_max, options.elo);
    else if (Same_name(name, "Search"))
        Search_value(value, options.search);
    else if (Same_words(name, "Move Overhead"))
        Spin_value(value, 0, Move_overhead_max_ms, options.move_overhead_ms);
    else if (Same_name(name, "Ponder"))
        Check_value(value, options.ponder);
    else if (Same_name(name, "Threads"))
        Spin_value(value, 1, Threads_max, options.threads);
    else if (Same_name(name, "UCI_ShowWDL"))
        Check_value(value, options.show_wdl);
    else if (Same_name(name, "UCI_Chess960"))
        Check_value(value, options.chess960);
    else if (Same_name(name, "OwnBook"))
        Check_value(value, options.own_book);
}
