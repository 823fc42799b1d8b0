/*
 * Evaluates one position and prints its score, or times Evaluate over a fixed set of positions.
 * Bench_set builds that set before the clock starts by playing random legal moves from
 * Bench_starts, so the timed loop holds little but Evaluate calls. The fixed seed gives the same
 * set on each run of one build, which makes checksums comparable between runs. Both commands
 * answer bad arguments with Usage_status.
 */
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "board/legal_move.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "tool_commands.h"

namespace {

constexpr int Default_bench_calls = 10'000'000;
constexpr int Bench_positions = 1000;
constexpr int Bench_max_plies = 120;

// Where the benchmark's random games begin: the start position and a few endings, so that
// both phases and passed-pawn tests are measured.
const char* const Bench_starts[] = {
    "startpos",
    "startpos",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1",
    "8/pp3kpp/2p1p3/3p4/3P4/2P1P3/PP3KPP/8 w - - 0 1",
    "3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "2r3k1/1q3ppp/8/3B4/8/6P1/5P1P/2R2QK1 w - - 0 1",
};

// One legal move of the side to move chosen at random; false when there is none.
template <Color Us>
bool Play_random_move(Bitboard& b, std::mt19937& random) {
    Move_list list;
    Generate_all<Us>(b, list);
    int legal[Max_moves];
    int count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        Move_undo undo;
        // No unmake follows a refusal, so the loop counts on Make_legal_move leaving the board as
        // it was when it returns false.
        if (!Make_legal_move<Us>(b, list, i, undo)) continue;
        Unmake_move<Us>(b, list, i, undo);
        legal[count++] = i;
    }
    // Mate or stalemate; returning here also keeps the modulo below from dividing by zero.
    if (count == 0) return false;
    Move_undo undo;
    Make_move<Us>(b, list, legal[random() % static_cast<unsigned>(count)], undo);
    // Bench_set reads colour_move, 1 for White, to pick the template for the next ply, so the flip
    // is needed here.
    b.colour_move ^= 1;
    return true;
}

std::vector<Bitboard> Bench_set() {
    std::mt19937 random(20240611);
    std::vector<Bitboard> positions;
    constexpr int starts = sizeof Bench_starts / sizeof Bench_starts[0];
    for (int n = 0; n < Bench_positions; ++n) {
        Bitboard b;
        Tool_position(b, Bench_starts[n % starts]);
        // From 0 to 120 plies; 0 keeps the start itself. A game that ends early still adds its
        // last position, so the set has 1000 entries.
        const int plies = static_cast<int>(random() % (Bench_max_plies + 1));
        for (int ply = 0; ply < plies; ++ply) {
            const bool moved = b.colour_move == 1 ? Play_random_move<White>(b, random)
                                                  : Play_random_move<Black>(b, random);
            if (!moved) break;
        }
        positions.push_back(b);
    }
    return positions;
}

}  // namespace

int Eval_command(const Tool_arguments& arguments) {
    if (arguments.size() != 1 || arguments[0].empty()) return Usage_status;
    Bitboard b;
    Tool_position(b, arguments[0]);
    const std::int32_t material = Material_balance(b);
    const std::int32_t positional = Evaluate(b);
    std::printf("material %d positional %d total %d\n", material, positional,
                material + positional);
    return 0;
}

int Eval_bench_command(const Tool_arguments& arguments) {
    int calls = Default_bench_calls;
    if (arguments.size() > 1 ||
        (arguments.size() == 1 && !Tool_number(arguments[0], INT_MAX, calls)) || calls < 1)
        return Usage_status;
    const std::vector<Bitboard> positions = Bench_set();

    using Clock = std::chrono::steady_clock;
    // Printing the sum keeps the compiler from dropping the calls. At 10,000,000 calls an average
    // of 215 would already overflow 32 bits.
    std::int64_t checksum = 0;
    const Clock::time_point start = Clock::now();
    std::size_t next = 0;
    for (int i = 0; i < calls; ++i) {
        checksum += Evaluate(positions[next]);
        if (++next == positions.size()) next = 0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("positions %zu calls %d time %.3f s\n", positions.size(), calls, seconds);
    std::printf("ns/call %.1f calls/s %.0f checksum %lld\n", seconds * 1e9 / calls,
                seconds > 0 ? calls / seconds : 0.0, static_cast<long long>(checksum));
    return 0;
}
