/*
 * Turns search results into UCI text: progress lines with score, counts and main line, the root
 * move under way, and the final answer. Each writer builds its whole line in a local buffer and
 * hands it over in one call. The score and table-hit parts depend on `run`, which is thread-local,
 * so the calling thread's own settings decide what is shown.
 */
#include "deep/search_output.h"

#include "board/move_text.h"
#include "deep/deep_table.h"
#include "deep/score.h"
#include "deep/search_run.h"
#include "endgame/tablebase.h"
#include "eval/win_chances.h"
#include "io/output.h"

namespace deep {

namespace {

// Fitted to 69,719 positions of 600 games of the deep search against itself at 5 s + 0.05 s.
constexpr Wdl_model Deep_wdl_model{172, 120};

void Append_score(Output_text& text, int score) {
    Wdl wdl;
    if (score >= Mate_found) {
        Append(text, " score mate ");
        // UCI counts mates in moves, scores count them in plies, so an odd count rounds up: 31997
        // is 3 plies, printed as mate 2.
        Append_number(text, (Mate - score + 1) / 2);
        wdl = Wdl_of_mate(true);
    } else if (score <= -Mate_found) {
        Append(text, " score mate -");
        Append_number(text, (Mate + score) / 2);
        wdl = Wdl_of_mate(false);
    } else {
        // Endgame table wins land here too, since Table_win is below Mate_found: they print as
        // large centipawn scores.
        Append(text, " score cp ");
        Append_number(text, score);
        wdl = Wdl_of(score, Deep_wdl_model);
    }
    if (run.show_wdl) Append_wdl(text, wdl);
}

}  // namespace

void Write_line_info(const Deep_line& line, int depth, int seldepth, int multipv,
                     std::int64_t nodes, std::int64_t elapsed_ms) {
    Output_text text{};
    Append(text, "info depth ");
    Append_number(text, depth);
    Append(text, " seldepth ");
    Append_number(text, seldepth > depth ? seldepth : depth);
    Append(text, " multipv ");
    Append_number(text, multipv);
    Append_score(text, line.score);
    Append(text, " nodes ");
    Append_number(text, nodes);
    Append(text, " nps ");
    // An elapsed time of 0 counts as 1 ms, which avoids dividing by zero.
    Append_number(text, nodes * 1000 / (elapsed_ms > 0 ? elapsed_ms : 1));
    Append(text, " hashfull ");
    Append_number(text, Table_full_permille());
    if (run.table_pieces > 0) {
        Append(text, " tbhits ");
        Append_number(text, tables_hits.load(std::memory_order_relaxed));
    }
    Append(text, " time ");
    Append_number(text, elapsed_ms);
    Append(text, " pv");
    for (int k = 0; k < line.length; ++k) {
        Append(text, " ");
        Append_move(text, line.moves[k]);
    }
    Append(text, "\n");
    Write_output(text);
}

void Write_currmove(Move move, int number, int depth) {
    Output_text text{};
    Append(text, "info depth ");
    Append_number(text, depth);
    Append(text, " currmove ");
    Append_move(text, move);
    Append(text, " currmovenumber ");
    Append_number(text, number);
    Append(text, "\n");
    Write_output(text);
}

void Write_bestmove(Move best, Move ponder) {
    Output_text text{};
    // A zero move means there is none to play; any ponder move is then ignored.
    if (!best) {
        Append(text, "bestmove (none)\n");
    } else {
        Append(text, "bestmove ");
        Append_move(text, best);
        if (ponder) {
            Append(text, " ponder ");
            Append_move(text, ponder);
        }
        Append(text, "\n");
    }
    Write_output(text);
}

}  // namespace deep
