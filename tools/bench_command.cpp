/*
 * Searches a fixed list of positions one after another to the same depth and prints the total node
 * count and the speed. The arguments are checked first, so a bad call returns before any state is
 * touched. The hash table and the output mute flag are shared with the search: the table is
 * allocated before the loop and released after it, and output is muted only while the searches
 * run. Changing a position or the default depth changes the node total, so totals compare only
 * between runs with the same list and depth.
 */
#include <cinttypes>
#include <cstdio>

#include "board/zobrist.h"
#include "io/clock.h"
#include "io/output.h"
#include "search/deepening.h"
#include "search/hash_table.h"
#include "tool_commands.h"
#include "uci/game_history.h"

namespace {

constexpr int Default_bench_depth = 8;
constexpr int Max_bench_depth = 50;

// Openings, middlegames, endgames and tactical positions.
constexpr const char* Bench_positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "2r3k1/pp3ppp/2n1b3/q2pP3/3P4/P1r2N2/1P1Q1PPP/R3R1K1 w - - 0 20",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP1Q1PP/R4R1K b - - 2 14",
    "2kr3r/pp1q1ppp/2n1pn2/3p4/3P1B2/2PB1N2/P1Q2PPP/R4RK1 w - - 4 15",
    "r2q1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/R2Q1RK1 w - - 2 10",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
    "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq - 0 13",
    "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16",
    "4r1k1/r1q2ppp/ppp2n2/4P3/5Rb1/1N1BQ3/PPP3PP/R5K1 w - - 1 17",
    "2rqkb1r/ppp2p2/2npb1p1/1N1Nn2p/2P1PP2/8/PP2B1PP/R1BQK2R b KQ - 0 11",
    "r1bq1b1r/ppp3pp/2n5/3np1k1/2B5/5Q2/PPPP1PPP/RNB1K2R w KQ - 0 8",
    "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 0",
    "8/8/1p1k2p1/p1prp2p/P2n3P/6P1/1P1R1PK1/4R3 b - - 5 49",
    "8/3p4/p1bk3p/Pp6/1Kp1PpPp/2P2P1P/2P5/5B2 b - - 0 1",
    "8/8/8/8/5kp1/P7/8/1K1N4 w - - 0 1",
    "8/8/3P3k/8/1p6/8/1P6/1K3n2 b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - 0 1",
    "6k1/6p1/8/6KQ/1r6/q2b4/8/8 w - - 0 32",
    "8/8/4k3/3n4/8/4K3/8/8 w - - 0 1",
    "1k6/1b6/8/8/7R/8/8/4K2R b K - 0 1",
    "3r2k1/p4ppp/8/8/8/8/P4PPP/3R2K1 w - - 0 1",
};

}  // namespace

int Bench_command(const Tool_arguments& arguments) {
    int depth = Default_bench_depth;
    if (arguments.size() > 1) return Usage_status;
    // The depth test runs only once Tool_number has succeeded, and it turns away 0. With no
    // argument the default of 8 stays.
    if (arguments.size() == 1 && (!Tool_number(arguments[0], Max_bench_depth, depth) || depth < 1))
        return Usage_status;

    Hash_alloc();
    output_muted = true;
    std::int64_t nodes = 0, node_start = 0;
    Go_parameters go;
    go.depth = depth;
    // The measured time covers setting up each board and clearing the table as well as searching.
    const std::int64_t start = Clock_ms();
    for (const char* fen : Bench_positions) {
        Bitboard b;
        Tool_position(b, fen);
        // Entries left by the previous position would otherwise change this search and its node
        // count.
        Hash_clear();
        // The key is computed from the pieces on the board, so this must follow Tool_position.
        Hash_key_full(b);
        nodes += Deepening(b, go, Game_history_decode(""), node_start);
    }
    const std::int64_t elapsed = Clock_ms() - start;
    output_muted = false;
    Hash_release();

    std::printf("Nodes searched: %" PRId64 "\n", nodes);
    // The clock counts milliseconds, hence the factor 1000: 3,000,000 nodes in 1,500 ms print
    // 2,000,000. A run measured as 0 ms counts as 1 to avoid dividing by zero.
    std::printf("Nodes/second: %" PRId64 "\n", nodes * 1000 / (elapsed > 0 ? elapsed : 1));
    return 0;
}
