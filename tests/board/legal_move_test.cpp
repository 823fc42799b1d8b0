#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/legal_move.h"
#include "board/movegen.h"
#include "support/positions.h"

namespace {

// The short way past the attack test must accept and refuse exactly the moves that the test
// itself accepts and refuses, and leave the same record behind.
template <Color Us>
void Expect_same_verdicts(Bitboard& b, const std::string& fen) {
    Move_list list;
    Generate_all<Us>(b, list);
    const King_safety safety = King_safety_of<Us>(b);
    for (int i = 0; i < list.move_count; ++i) {
        Bitboard tested = b, short_way = b;
        Move_undo undo_tested, undo_short;
        const bool legal = Make_legal_move<Us>(tested, list, i, undo_tested);
        ASSERT_EQ(Make_legal_move<Us>(short_way, list, i, undo_short, safety), legal)
            << fen << " " << Move_text(list.moves[i]);
        ASSERT_EQ(std::memcmp(&tested, &short_way, sizeof tested), 0)
            << fen << " " << Move_text(list.moves[i]);
    }
}

TEST(MakeLegalMove, KingSafetyAgreesWithTheAttackTest) {
    std::vector<std::string> fens = Perft_fens;
    // Pins along ranks, files and diagonals, checks by every piece, en passant that uncovers a
    // rank or (taking from a square off the king's lines) a diagonal, and a side without a king.
    for (const char* fen :
         {"4k3/8/8/KPp4r/8/8/8/8 w - c6 0 2", "4k3/1b6/8/3pP3/8/8/8/7K w - d6 0 2",
          "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1",
          "4k3/8/8/8/8/5n2/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1",
          "4k3/4r3/8/1b6/8/8/8/4K3 w - - 0 1", "8/8/8/8/8/8/8/R3k3 b - - 0 1",
          "4k3/8/8/8/8/8/8/7R w - - 0 1"})
        fens.push_back(fen);
    for (const std::string& fen : Random_fens(7, 300, 60, Perft_fens))
        fens.push_back(fen);
    for (const std::string& fen : fens) {
        Bitboard b = Position_from_fen(fen);
        if (b.colour_move == White)
            Expect_same_verdicts<White>(b, fen);
        else
            Expect_same_verdicts<Black>(b, fen);
    }
}

}  // namespace
