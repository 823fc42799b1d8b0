/*
 * Counts the paths of legal moves from a position to a given depth, as one total or split by first
 * move. Both commands share Read_arguments, which sets up the board only once the arguments have
 * passed. Divide walks the root moves itself and leaves the rest of each tree to Perft_paths.
 */
#include <cinttypes>
#include <cstdio>

#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "io/output.h"
#include "tool_commands.h"

namespace {

constexpr int Max_perft_depth = 30;

bool Read_arguments(const Tool_arguments& arguments, Bitboard& b, int& depth) {
    const bool chess960 = arguments.size() == 3 && arguments[2] == "chess960";
    if ((arguments.size() != 2 && !chess960) || !Tool_number(arguments[1], Max_perft_depth, depth))
        return false;
    Tool_position(b, arguments[0], chess960);
    return true;
}

template <Color Us>
void Divide(Bitboard& b, int depth) {
    Move_list list;
    Generate_all<Us>(b, list);
    std::uint64_t total = 0;
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        if (!Make_legal_move<Us>(b, list, i, undo)) continue;
        // The side to move travels in the template argument, so colour_move is not flipped here;
        // the root move has used one ply.
        const std::uint64_t count = Perft_paths<Opponent(Us)>(b, depth - 1);
        Unmake_move<Us>(b, list, i, undo);
        Output_text name{};
        Append_move(name, list.moves[i]);
        std::printf("%.*s: %" PRIu64 "\n", static_cast<int>(name.length), name.data, count);
        total += count;
    }
    std::printf("\nNodes searched: %" PRIu64 "\n", total);
}

}  // namespace

int Perft_command(const Tool_arguments& arguments) {
    Bitboard b;
    int depth;
    if (!Read_arguments(arguments, b, depth)) return Usage_status;
    std::printf("%" PRIu64 "\n", Perft(b, depth));
    return 0;
}

int Divide_command(const Tool_arguments& arguments) {
    Bitboard b;
    int depth;
    // Depth 0 is refused because Divide would pass on -1.
    if (!Read_arguments(arguments, b, depth) || depth < 1) return Usage_status;
    if (b.colour_move == 1)
        Divide<White>(b, depth);
    else
        Divide<Black>(b, depth);
    return 0;
}
