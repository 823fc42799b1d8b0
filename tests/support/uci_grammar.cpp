/*
 * Checks engine output line by line against a strict grammar and reports each line that does not
 * fit, with a reason. Grammar_faults cuts the text into lines, tries the tables of whole lines
 * first and then picks a parser by prefix; the parsers move a Reader along the line and set a
 * reason when they fail. Two states carry over from line to line: the next line due in an ERROR
 * LINE block, and whether a fatal message has been seen, after which nothing more may follow.
 * Describe turns the faults into text for a test's message.
 */
#include "support/uci_grammar.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "play/strength.h"

namespace {

// Lines written whole, whatever happened before them.
constexpr std::array<std::string_view, 18> Fixed_lines = {
    "id name Tovek_1_0_Beta ",
    "id author Ostravel",
    "option name Hash type spin default 32 min 1 max 1024",
    "option name MultiPV type spin default 1 min 1 max 256",
    "option name UCI_LimitStrength type check default false",
    "option name Search type combo default Classic var Classic var Deep",
    "option name Move Overhead type spin default 10 min 0 max 5000",
    "option name Threads type spin default 1 min 1 max 256",
    "option name Ponder type check default false",
    "option name SyzygyPath type string default <empty>",
    "option name UCI_ShowWDL type check default false",
    "option name UCI_Chess960 type check default false",
    "option name OwnBook type check default true",
    "uciok ",
    "readyok ",
    "",
    "WARNING ! Unknown command",
    "WARNING ! moves error",
};

// The engine's reports of its own inconsistencies.
constexpr std::array<std::string_view, 19> Diagnostic_texts = {
    "ERROR HESH ",
    "ERROR white value ",
    "ERROR black value ",
    "ERROR test_eval != bitboard->eval",
    "ERROR from(Deepening)",
    "ERROR to(Deepening)",
    "white test_all_piece != bitboard->all_piece",
    "white test_all_white_piece != bitboard->all_white_piece",
    "white test_all_black_piece != bitboard->all_black_piece",
    "white test_colour_move != bitboard->colour_move",
    "white test_taking_passage_yes != bitboard->taking_passage_yes",
    "white test_taking_passage_x != bitboard->taking_passage_x",
    "white test_taking_passage_y != bitboard->taking_passage_y",
    "white test_castling_Q != bitboard->castling_Q",
    "white test_castling_K != bitboard->castling_K",
    "white test_castling_q != bitboard->castling_q",
    "white test_castling_k != bitboard->castling_k",
    "white test_hash_key !=  bitboard->hash_key",
    "white test_eval != bitboard->eval",
};

// A diagnostic whose fixed text is followed directly by an array index from 0 to last_index, with
// nothing after it.
struct Indexed_text {
    std::string_view text;
    int last_index;
};
constexpr std::array<Indexed_text, 4> Indexed_diagnostics = {{
    {"white test_white_piece[n] = bitboard->white_piece[n]", 6},
    {"white test_black_piece[n] = bitboard->black_piece[n]", 6},
    {"white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]", 63},
    {"white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]", 63},
}};

// The two ways the transposition table ends the process, in the Windows-1251 code page:
// "no memory" and "nothing to release".
constexpr std::array<std::string_view, 2> Fatal_lines = {
    "\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 ",
    "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC \xED\xE5\xF7\xE5\xE3\xEE ",
};

// The block that follows a root "info" line whose line does not carry its score; a number
// follows the second and the third item.
constexpr std::array<std::string_view, 6> Error_line_block = {
    "ERROR LINE ", " value = ", " p_PV_best_point.score_move = ", "**********************",
    "  ",          "",
};

// The reasons set by the parsers spell out some of these limits ("from 1 to 50"), so a changed
// limit needs its text changed too.
constexpr int Max_depth = 50;
constexpr int Max_multipv = 256;
// Bounds seldepth and, with either sign, the number of score mate.
constexpr int Max_line_length = 128;
// The largest signed 32-bit value.
constexpr std::int64_t Max_speed = 2147483647;
constexpr std::int64_t Max_centipawns = 900000;

template <std::size_t N>
bool One_of(std::string_view line, const std::array<std::string_view, N>& texts) {
    // The comparison is exact, trailing blanks included: "uciok" without its blank is not found.
    for (std::string_view text : texts)
        if (line == text) return true;
    return false;
}

// A cursor over one line.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool Done() const { return rest_.empty(); }
    // substr stops at the end of the text, so a remainder shorter than the word just compares
    // unequal.
    bool Next_is(std::string_view text) const { return rest_.substr(0, text.size()) == text; }
    // Moves past the text only when it matches; after a failure the cursor is where it was, and
    // the caller can try another form.
    bool Word(std::string_view text) {
        if (!Next_is(text)) return false;
        rest_.remove_prefix(text.size());
        return true;
    }
    // A decimal number as the engine writes it: optional minus, no leading zeros, no "-0".
    bool Number(std::int64_t& value) {
        std::size_t k = 0;
        const bool negative = k < rest_.size() && rest_[k] == '-';
        if (negative) ++k;
        const std::size_t first = k;
        value = 0;
        while (k < rest_.size() && rest_[k] >= '0' && rest_[k] <= '9') {
            // Gives up before value * 10 + 9 could pass INT64_MAX, so a very long run of digits
            // fails instead of overflowing.
            if (value > (INT64_MAX - 9) / 10) return false;
            value = value * 10 + (rest_[k] - '0');
            ++k;
        }
        const std::size_t digits = k - first;
        // "0" passes; a bare "-" has no digits and "007" has leading zeros, so both fail.
        if (digits == 0 || (digits > 1 && rest_[first] == '0')) return false;
        if (negative && value == 0) return false;
        if (negative) value = -value;
        // The cursor moves only for a valid number, but value may have been overwritten even on
        // failure.
        rest_.remove_prefix(k);
        return true;
    }
    // A number out of range has already been consumed when this returns false, so callers give up
    // on the line then instead of trying another form with the same Reader.
    bool Number_in(std::int64_t& value, std::int64_t low, std::int64_t high) {
        return Number(value) && value >= low && value <= high;
    }
    // Numbers the squares rank by rank from a1 = 0 to h8 = 63: e4 gives 3 * 8 + 4 = 28. On failure
    // neither the cursor nor square changes.
    bool Square(int& square) {
        if (rest_.size() < 2 || rest_[0] < 'a' || rest_[0] > 'h' || rest_[1] < '1' ||
            rest_[1] > '8')
            return false;
        square = (rest_[1] - '1') * 8 + (rest_[0] - 'a');
        rest_.remove_prefix(2);
        return true;
    }
    // Consumes the letter without telling which it was; callers need only know that one was there.
    // Capitals are not accepted.
    bool Promotion_letter() {
        if (rest_.empty()) return false;
        const char c = rest_[0];
        if (c != 'n' && c != 'b' && c != 'r' && c != 'q') return false;
        rest_.remove_prefix(1);
        return true;
    }

private:
    // The part not read yet. It is a view, so the text given to the constructor must outlive the
    // Reader.
    std::string_view rest_;
};

// 0 for the first rank, 7 for the eighth.
int Rank_of(int square) {
    return square / 8;
}
// The remainder is the file, a = 0. From b7 (49) to c8 (58) the files are 1 and 2, so the distance
// is 1.
int File_distance(int from, int to) {
    const int d = from % 8 - to % 8;
    return d < 0 ? -d : d;
}
// A pawn step onto the last rank, straight or capturing.
bool Promotion_shape(int from, int to) {
    // White promotes from rank index 6 to 7, black from 1 to 0.
    const bool white = Rank_of(from) == 6 && Rank_of(to) == 7;
    const bool black = Rank_of(from) == 1 && Rank_of(to) == 0;
    return (white || black) && File_distance(from, to) <= 1;
}
// A pawn capturing diagonally onto the square behind a pawn that has just advanced two.
bool En_passant_shape(int from, int to) {
    // White captures from the fifth rank (index 4), as in e5d6, black from the fourth (index 3),
    // as in e4d3. Only the squares are known, so another piece making the same step has this shape
    // too.
    const bool white = Rank_of(from) == 4 && Rank_of(to) == 5;
    const bool black = Rank_of(from) == 3 && Rank_of(to) == 2;
    return (white || black) && File_distance(from, to) == 1;
}

// A move as the protocol writes it: two squares and a promotion letter for promotions.
bool Move_text(Reader& r, std::string& reason) {
    int from = 0, to = 0;
    if (!r.Square(from) || !r.Square(to)) {
        reason = "a move is not two square names";
        return false;
    }
    if (from == to) {
        reason = "a move from a square to itself";
        return false;
    }
    // The check goes one way only: b7b8 without a letter passes, because the squares do not tell a
    // pawn from a rook or queen.
    if (r.Promotion_letter() && !Promotion_shape(from, to)) {
        reason = "a promotion letter on a move that is not a promotion";
        return false;
    }
    return true;
}

// A move of the root's line: squares, then the promotion letter and a blank, two blanks, or
// one blank alone after an en-passant capture.
bool Root_move_text(Reader& r, std::string& reason) {
    int from = 0, to = 0;
    if (!r.Square(from) || !r.Square(to) || from == to) {
        reason = "a move of the pv is not two different square names";
        return false;
    }
    if (r.Promotion_letter()) {
        if (!Promotion_shape(from, to)) {
            reason = "a promotion letter on a move that is not a promotion";
            return false;
        }
        if (!r.Word(" ")) {
            reason = "no blank after a promotion in the pv";
            return false;
        }
        return true;
    }
    // Two blanks must be tried before one: Word(" ") would match the first of them and leave the
    // second to spoil the next move.
    if (r.Word("  ")) return true;
    if (!r.Word(" ")) {
        reason = "no blank after a move of the pv";
        return false;
    }
    if (!En_passant_shape(from, to)) {
        reason = "one blank after a move that is not an en-passant capture";
        return false;
    }
    return true;
}

// value is in centipawns, or in moves to mate when mate is set, negative for the side that is
// mated.
struct Score {
    bool mate = false;
    std::int64_t value = 0;
};

// The words include their leading blank, since the cursor stands directly behind the previous
// field. A bad number leaves no way back to the other form.
bool Score_part(Reader& r, Score& score, std::string& reason) {
    if (r.Word(" score cp ")) {
        if (!r.Number_in(score.value, -Max_centipawns, Max_centipawns)) {
            reason = "score cp without a number within the centipawn range";
            return false;
        }
        return true;
    }
    if (r.Word(" score mate ")) {
        score.mate = true;
        if (!r.Number_in(score.value, -Max_line_length, Max_line_length)) {
            reason = "score mate without a number of moves";
            return false;
        }
        return true;
    }
    reason = "no score cp or score mate";
    return false;
}

// Moves to mate count the line: (length + 1) / 2 for the side that mates, -(length / 2) for
// the side that is mated; 0 only for a root that is checkmated already.
bool Mate_fits_line(const Score& score, std::int64_t length, bool root_line, std::string& reason) {
    if (!score.mate) return true;
    if (score.value == 0) {
        // The root writes its lines after a root move, so it cannot be checkmated; mate 0 fits
        // only a deepening line with an empty pv.
        if (root_line || length != 0) {
            reason = "score mate 0 for a position that is not checkmated";
            return false;
        }
        return true;
    }
    // The sign picks the formula. A line of 5 moves that ends in mate is (5 + 1) / 2 = 3 for the
    // mating side; a line of 4 is -(4 / 2) = -2 for the mated side.
    const std::int64_t expected = score.value > 0 ? (length + 1) / 2 : -(length / 2);
    if (expected != score.value) {
        reason = "score mate does not count the moves of its line";
        return false;
    }
    return true;
}

// not_info means the line broke the grammar and reason is set. needs_error_block is an accepted
// root line without a pv, which obliges the lines of Error_line_block to follow.
enum class Info_kind { not_info, complete, needs_error_block };

// "info  nps ..." written by the root after a root move (with seldepth) or by the deepening
// after an iteration (without).
Info_kind Speed_line(std::string_view line, std::string& reason) {
    Reader r(line);
    // Grammar_faults has already matched this prefix, so the call only moves the cursor and its
    // result is not needed.
    r.Word("info  nps ");
    std::int64_t speed = 0, depth = 0, length = 0, nodes = 0;
    if (!r.Number_in(speed, 0, Max_speed)) {
        reason = "nps without a number from 0 to 2147483647";
        return Info_kind::not_info;
    }
    if (!r.Word(" depth ") || !r.Number_in(depth, 1, Max_depth)) {
        reason = "no depth from 1 to 50";
        return Info_kind::not_info;
    }
    // The presence of seldepth alone tells the two writers apart; it decides how moves are spaced
    // and whether the pv may be absent.
    const bool root_line = r.Word(" seldepth ");
    if (root_line && !r.Number_in(length, 0, Max_line_length)) {
        reason = "seldepth without a line length";
        return Info_kind::not_info;
    }
    std::int64_t multipv = 0;
    if (r.Word(" multipv ") && !r.Number_in(multipv, 1, Max_multipv)) {
        reason = "multipv without a line number from 1 to 256";
        return Info_kind::not_info;
    }
    Score score;
    if (!Score_part(r, score, reason)) return Info_kind::not_info;
    if (!r.Word(" nodes ") || !r.Number(nodes) || nodes < 0) {
        reason = "no non-negative node count";
        return Info_kind::not_info;
    }
    if (root_line && r.Done()) {
        // There are no moves to count here, so seldepth stands in as the length of the line.
        if (!Mate_fits_line(score, length, true, reason)) return Info_kind::not_info;
        return Info_kind::needs_error_block;
    }
    if (!r.Word(" pv ")) {
        reason = "no pv";
        return Info_kind::not_info;
    }
    std::int64_t moves = 0;
    // A pv with no moves ends the loop at once, with moves at 0. In a deepening line each move,
    // the last one included, is followed by exactly one blank.
    while (!r.Done()) {
        if (root_line) {
            if (!Root_move_text(r, reason)) return Info_kind::not_info;
        } else if (!Move_text(r, reason) || !r.Word(" ")) {
            // Move_text leaves reason empty when it succeeds, so an empty reason here means that
            // only the blank was missing.
            if (reason.empty()) reason = "no blank after a move of the pv";
            return Info_kind::not_info;
        }
        ++moves;
    }
    if (root_line && moves != length) {
        reason = "seldepth differs from the number of moves in the pv";
        return Info_kind::not_info;
    }
    // Deepening lines state no length, so the mate score is held against the moves counted above.
    if (!Mate_fits_line(score, moves, root_line, reason)) return Info_kind::not_info;
    return Info_kind::complete;
}

// The move has no promotion letter here: " currmovenumber " must follow the second square
// directly, so "a7a8q" is a fault.
bool Currmove_line(std::string_view line, std::string& reason) {
    Reader r(line);
    r.Word("info currmove ");
    int from = 0, to = 0;
    std::int64_t number = 0, depth = 0;
    if (!r.Square(from) || !r.Square(to) || from == to) {
        reason = "currmove is not two different square names";
        return false;
    }
    if (!r.Word(" currmovenumber ") || !r.Number_in(number, 1, 256)) {
        reason = "no currmovenumber from 1 to 256";
        return false;
    }
    if (!r.Word(" depth ") || !r.Number_in(depth, 1, Max_depth) || !r.Done()) {
        reason = "no depth from 1 to 50 at the end";
        return false;
    }
    return true;
}

// Unlike a move in a pv, this one ends the line without a blank, and a "ponder" part after it is a
// fault.
bool Bestmove_line(std::string_view line, std::string& reason) {
    Reader r(line);
    r.Word("bestmove ");
    if (r.Word("(none)") && r.Done()) return true;
    if (!Move_text(r, reason)) return false;
    if (!r.Done()) {
        reason = "something after the move of bestmove";
        return false;
    }
    return true;
}

// The rating's range is the engine's own, as calibrated.
const std::string& Elo_option_line() {
    // Built on the first call and kept, so that comparing line after line does not build it again,
    // and the returned reference stays valid.
    static const std::string line = "option name UCI_Elo type spin default " +
                                    std::to_string(Elo_default) + " min " +
                                    std::to_string(Elo_min) + " max " + std::to_string(Elo_max);
    return line;
}

bool Diagnostic_line(std::string_view line) {
    if (One_of(line, Diagnostic_texts)) return true;
    for (const Indexed_text& indexed : Indexed_diagnostics) {
        // A new Reader for each text, because a matched text with a bad index would leave the
        // cursor in the middle of the line.
        Reader r(line);
        std::int64_t index = 0;
        if (r.Word(indexed.text) && r.Number_in(index, 0, indexed.last_index) && r.Done())
            return true;
    }
    return false;
}

// step is an index into Error_line_block and must be below its size. Items 1 and 2 are only
// beginnings, completed by a number as in " value = -35"; the others must match whole.
bool Error_block_line(std::string_view line, std::size_t step) {
    Reader r(line);
    if (step == 1 || step == 2) {
        std::int64_t value = 0;
        return r.Word(Error_line_block[step]) && r.Number(value) && r.Done();
    }
    return line == Error_line_block[step];
}

}  // namespace

// Accepted lines leave the loop body through continue; whatever reaches the push_back at its end
// is a fault with the reason set on the way.
std::vector<Grammar_fault> Grammar_faults(const std::string& output) {
    std::vector<Grammar_fault> faults;
    std::size_t start = 0;
    int number = 0;
    std::size_t block_step = Error_line_block.size();  // none expected
    bool ended = false;
    while (start < output.size()) {
        ++number;
        const std::size_t feed = output.find('\n', start);
        const std::string_view line = feed == std::string::npos
                                          ? std::string_view(output).substr(start)
                                          : std::string_view(output).substr(start, feed - start);
        start = feed == std::string::npos ? output.size() : feed + 1;
        std::string reason;
        // A last line without its newline is a fault whatever it says, so this comes before the
        // other checks. Output that ends in a newline adds no empty line after it.
        if (feed == std::string::npos) {
            reason = "no line end";
        } else if (ended) {
            reason = "a line after the fatal message";
        } else if (block_step < Error_line_block.size()) {
            // An open block goes before the tables: its last line is empty, and Fixed_lines would
            // accept that without advancing block_step.
            if (Error_block_line(line, block_step)) {
                ++block_step;
                continue;
            }
            reason = "the ERROR LINE block is broken";
            // Closes the block, so one broken line gives one fault and the next line is judged
            // afresh. The breaking line itself is not tried against the other forms.
            block_step = Error_line_block.size();
        } else if (One_of(line, Fixed_lines) || line == Elo_option_line() ||
                   Diagnostic_line(line)) {
            continue;
        } else if (One_of(line, Fatal_lines)) {
            ended = true;
            continue;
        } else if (line.substr(0, 9) == "bestmove ") {
            // The lengths 9, 14 and 10 in these tests are those of the prefixes with their blanks;
            // a changed prefix needs its length changed too.
            if (Bestmove_line(line, reason)) continue;
        } else if (line.substr(0, 14) == "info currmove ") {
            if (Currmove_line(line, reason)) continue;
        } else if (line.substr(0, 10) == "info  nps ") {
            const Info_kind kind = Speed_line(line, reason);
            if (kind == Info_kind::complete) continue;
            if (kind == Info_kind::needs_error_block) {
                // From here the next lines must be the block, starting with its first item.
                block_step = 0;
                continue;
            }
        } else {
            reason = "not a line of the engine";
        }
        faults.push_back({number, std::string(line), reason});
    }
    // The fault gets the number the absent line would have had, one past the last line read.
    if (block_step < Error_line_block.size())
        faults.push_back({number + 1, "", "the output ends inside an ERROR LINE block"});
    return faults;
}

// Empty when there are no faults. The quotes make trailing blanks visible.
std::string Describe(const std::vector<Grammar_fault>& faults) {
    std::string text;
    for (const Grammar_fault& fault : faults)
        text += "line " + std::to_string(fault.line_number) + ": " + fault.reason + ": \"" +
                fault.line + "\"\n";
    return text;
}
