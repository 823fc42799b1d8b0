#include "uci/go_command.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "uci/output.h"

namespace {

// Until the search exists: the first legal move in generation order.
template <Color Us>
void Answer_first_legal(Bitboard& b) {
    Move_list list;
    Generate_all<Us>(b, list);
    Output_text text{};
    Append(text, "bestmove ");
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        Make_move<Us>(b, list, i, undo);
        const bool legal = !King_attacked<Us>(b);
        Unmake_move<Us>(b, list, i, undo);
        if (legal) {
            Append_move(text, list.moves[i]);
            Append(text, "\n");
            Write_output(text);
            return;
        }
    }
    Append(text, "(none)\n");
    Write_output(text);
}

}  // namespace

void Go_command(std::string_view, Bitboard& b, std::string_view, std::int64_t&) {
    if (b.colour_move == 1)
        Answer_first_legal<White>(b);
    else
        Answer_first_legal<Black>(b);
}
