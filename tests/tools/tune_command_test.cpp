// tovek-tool tune: the weights it writes are the evaluation's own, in order, and a descent on
// labelled positions foretells the held-out results better than the weights it started from.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "board/non_pawn_material.h"
#include "deep/eval_weights.h"
#include "support/child_process.h"
#include "support/positions.h"

namespace {

// Returns standard output and puts the exit status in `status`, overwriting what the last run left
// there, so it has to be checked before the next run.
std::string Run_tune(const std::vector<std::string>& arguments, int& status) {
    Child_process tool(Tool_command(arguments));
    tool.Close_input();
    std::string output = tool.Read_all(120000);
    status = tool.Wait(120000);
    return output;
}

// Positions labelled by who has more material: a result the evaluation can learn.
std::string Labelled_positions() {
    // The caller removes this file. The stream closes when the function returns, so the text is
    // complete before the tool reads it.
    const std::string path = testing::TempDir() + "tovek_tune_positions.txt";
    std::ofstream out(path);
    for (const std::string& fen : Random_fens(3, 3000, 60, Perft_fens)) {
        Bitboard b = Position_from_fen(fen);
        // Fills the two non-pawn totals that the next line reads.
        Non_pawn_full(b);
        int balance = b.white_non_pawn - b.black_non_pawn;
        // Pawns are not in those totals. Each square adds 100 for a white pawn, takes 100 for a
        // black one and otherwise adds nothing.
        for (int s = 0; s < 64; ++s)
            balance +=
                100 * ((b.white_name_from_coord[s] == Pawn) - (b.black_name_from_coord[s] == Pawn));
        out << fen << " | " << (balance > 0 ? "1-0" : balance < 0 ? "0-1" : "1/2-1/2") << "\n";
    }
    return path;
}

// Reads the pairs back from the written source in their order: "{12, -3}" gives mg 12 and eg -3.
std::vector<deep::Pair> Pairs_written(const std::string& source) {
    static const std::regex pair("\\{(-?[0-9]+), (-?[0-9]+)\\}");
    std::vector<deep::Pair> pairs;
    // Starts at the table's name so that braces before it aren't read as weights. If the name is
    // missing, substr throws and the test fails.
    const std::string table = source.substr(source.find("tuned_pairs"));
    for (auto it = std::sregex_iterator(table.begin(), table.end(), pair);
         it != std::sregex_iterator(); ++it)
        pairs.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    return pairs;
}

double Held_out_error(const std::string& source) {
    std::smatch found;
    // The phrase is broken over two comment lines in the written source, so the pattern spans the
    // line break and the "//" after it.
    EXPECT_TRUE(std::regex_search(source, found, std::regex("squared\\n// error ([0-9.]+)")));
    return found.empty() ? 1.0 : std::stod(found[1]);
}

TEST(TuneCommand, WritesTheWeightsAsTheyAreInZeroEpochsAndBetterOnesAfterSome) {
    const std::string positions = Labelled_positions();
    int status = -1;
    const std::string kept = Run_tune({"tune", positions, "0"}, status);
    EXPECT_EQ(status, 0);
    const std::vector<deep::Pair> pairs = Pairs_written(kept);
    // Guards the indexing below and in squares_moved.
    ASSERT_EQ(pairs.size(), static_cast<std::size_t>(deep::Pair_count));
    for (int i = 0; i < deep::Pair_count; ++i) {
        EXPECT_EQ(pairs[i].mg, deep::Pair_at(deep::eval_weights, i).mg) << i;
        EXPECT_EQ(pairs[i].eg, deep::Pair_at(deep::eval_weights, i).eg) << i;
    }
    const std::string tuned = Run_tune({"tune", positions, "50"}, status);
    EXPECT_EQ(status, 0);
    // Both runs read the same positions, so the two errors can be compared.
    EXPECT_LT(Held_out_error(tuned), Held_out_error(kept));
    // The square tables move only when asked to.
    const int first = static_cast<int>(offsetof(deep::Eval_weights, square) / sizeof(deep::Pair));
    const int count = static_cast<int>(sizeof(deep::Eval_weights::square) / sizeof(deep::Pair));
    const auto squares_moved = [&](const std::vector<deep::Pair>& written) {
        int moved = 0;
        // A pair counts once, whether one of its halves changed or both.
        for (int i = first; i < first + count; ++i)
            moved += written[i].mg != pairs[i].mg || written[i].eg != pairs[i].eg;
        return moved;
    };
    EXPECT_EQ(squares_moved(Pairs_written(tuned)), 0);
    const std::string with_squares = Run_tune({"tune", positions, "50", "--squares"}, status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(squares_moved(Pairs_written(with_squares)), 0);
    std::remove(positions.c_str());
}

// Status 2 stands for arguments that make no sense and 1 for a file that cannot be read. The
// number of epochs and the option are judged as arguments, so they give 2.
TEST(TuneCommand, RefusesWhatItCannotUse) {
    int status = -1;
    Run_tune({"tune"}, status);
    EXPECT_EQ(status, 2);
    Run_tune({"tune", "/nonexistent/positions.txt"}, status);
    EXPECT_EQ(status, 1);
    Run_tune({"tune", "positions.txt", "many"}, status);
    EXPECT_EQ(status, 2);
    Run_tune({"tune", "positions.txt", "5", "--tables"}, status);
    EXPECT_EQ(status, 2);
}

}  // namespace
