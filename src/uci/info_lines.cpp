/*
 * Writes the search's progress to standard output, building each line in an Output_text buffer and
 * sending it in one call. Info_pv and Info_iteration share the speed, multipv and score parts.
 * Info_pv also remembers the depth and score of its last line in file-level state, so its output
 * depends on the calls before it; the other functions keep nothing between calls.
 */
#include "uci/info_lines.h"

#include <cstdlib>

#include "eval/win_chances.h"
#include "uci/options.h"

namespace {

// Stands for "no score written at this depth yet", so that the first line of a new depth isn't
// taken for a repeat.
constexpr int Score_unset = -999999993;

int last_depth = 0;
int last_score = Score_unset;

// Each move of the root's line: squares, then the promotion letter, a blank for the other
// kinds or nothing after an en-passant capture, then one blank.
void Append_root_move(Output_text& text, Move move) {
    Append_move(text, move);
    if (!Promotion_piece(move) && Move_kind_of(move) != kind_taking_passage) Append(text, " ");
    Append(text, " ");
}

}  // namespace

// Only the two squares are written, so promotions of one pawn to different pieces read alike here.
// The index picks the move from the list, while move_number is printed as given.
void Info_currmove(const Move_list& list, int index, int move_number, int depth) {
    Output_text text{};
    Append(text, "info currmove ");
    Append_square(text, From_coord(list.moves[index]));
    Append_square(text, To_coord(list.moves[index]));
    Append(text, " currmovenumber ");
    Append_number(text, move_number);
    Append(text, " depth ");
    Append_number(text, depth);
    Append(text, "\n");
    Write_output(text);
}

// The limits are tested before the cast because converting a double outside the 32-bit range is
// undefined. 3,000,000 nodes in zero seconds would give 3,000,000,000 and come out as 2147483647.
std::int32_t Speed(std::int64_t nodes, double seconds) {
    if (seconds <= 0) seconds = 0.001;
    const double speed = static_cast<double>(nodes) / seconds;
    if (speed < 0) return 0;
    if (speed >= 2147483647.0) return 2147483647;
    return static_cast<std::int32_t>(speed);
}

// Fitted to 39,963 positions of 400 games of the classic search against itself at 2 s + 0.02 s.
constexpr Wdl_model Classic_wdl_model{264, 196};

void Append_score(Output_text& text, int score, bool white_to_move, int length) {
    // The score comes in from White's side and is negated when Black is to move.
    const int s = white_to_move ? score : -score;
    Wdl wdl;
    if (s > Mate_bound) {
        Append(text, " score mate ");
        // Plies become full moves, rounded up since the winner makes the last one: 5 plies give
        // mate 3. The losing branch has an even count, so 4 plies give mate -2.
        Append_number(text, (length + 1) / 2);
        wdl = Wdl_of_mate(true);
    } else if (s < -Mate_bound) {
        Append(text, " score mate ");
        Append_number(text, -(length / 2));
        wdl = Wdl_of_mate(false);
    } else {
        Append(text, " score cp ");
        Append_number(text, s);
        wdl = Wdl_of(s, Classic_wdl_model);
    }
    if (engine_options.show_wdl) Append_wdl(text, wdl);
}

namespace {

void Append_multipv(Output_text& text, int multipv) {
    if (multipv <= 0) return;
    Append(text, " multipv ");
    Append_number(text, multipv);
}

}  // namespace

void Info_iteration(const PV_record& line, int score, int depth, int multipv, bool white_to_move,
                    std::int64_t nodes, double seconds) {
    Output_text text{};
    Append(text, "info  nps ");
    Append_number(text, Speed(nodes, seconds));
    Append(text, " depth ");
    Append_number(text, depth);
    Append_multipv(text, multipv);
    Append_score(text, score, white_to_move, line.length);
    Append(text, " nodes ");
    Append_number(text, nodes);
    Append(text, " pv ");
    for (int k = 0; k < line.length; ++k) {
        Append_move(text, line.moves[k]);
        Append(text, " ");
    }
    Append(text, "\n");
    Write_output(text);
}

void Info_pv(const PV_record& line, int score, int depth, bool white_to_move,
             std::int64_t node_count, double seconds, int multipv) {
    if (depth != last_depth) last_score = Score_unset;
    // A repeat still sends a bare newline. The score is remembered even when the diagnostic block
    // was written, so the block isn't repeated either.
    if (score == last_score) {
        Write_output("\n");
        return;
    }
    last_score = score;
    last_depth = depth;

    Output_text text{};
    Append(text, "info  nps ");
    Append_number(text, Speed(node_count, seconds));
    Append(text, " depth ");
    Append_number(text, depth);
    Append(text, " seldepth ");
    Append_number(text, line.length);
    Append_multipv(text, multipv);
    Append_score(text, score, white_to_move, line.length);
    Append(text, " nodes ");
    Append_number(text, node_count);
    // Widening to 64 bits first keeps abs defined for the lowest int. Signs are disregarded: 35
    // and -35 match.
    if (std::abs(static_cast<std::int64_t>(line.score_move)) ==
        std::abs(static_cast<std::int64_t>(score))) {
        Append(text, " pv ");
        for (int k = 0; k < line.length; ++k)
            Append_root_move(text, line.moves[k]);
        Append(text, "\n");
    } else {
        Append(text, "\nERROR LINE \n value = ");
        Append_number(text, score);
        Append(text, "\n p_PV_best_point.score_move = ");
        Append_number(text, line.score_move);
        Append(text, "\n**********************\n  \n\n");
    }
    Write_output(text);
}
