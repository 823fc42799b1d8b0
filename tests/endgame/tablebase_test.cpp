// The endgame tables: an ending they hold is played as they say, by both searches (a win kept,
// a draw held), the deep search counts its probes, and a wrong path plays as without tables.
#include "endgame/tablebase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "board/zobrist.h"
#include "support/child_process.h"
#include "support/engine_output.h"
#include "support/referee.h"
#include "uci/fen_parse.h"

namespace {

const std::string Tables_dir = TOVEK_SYZYGY_DIR;

// The tables opened in this process too, to judge the engine's moves by; false where they are
// missing or the build cannot read them.
bool Tables_here() {
    if (!std::filesystem::exists(Tables_dir + "/KQvK.rtbw")) return false;
    Zobrist_init();
    Tables_open(Tables_dir);
    return Tables_pieces() >= 4;
}

// The result the tables give a position, its move counter set to 0 (the result itself, before
// the fifty-move rule).
Table_result Result_of(const std::string& fen) {
    std::istringstream fields(fen);
    std::string placement, side, castling, passage;
    fields >> placement >> side >> castling >> passage;
    Bitboard b{};
    Fen_parse(b, "fen " + placement + " " + side + " " + castling + " " + passage + " 0 1");
    return Tables_result(b);
}

// The deep search's iteration lines without what varies from run to run.
std::vector<std::string> Iterations(const std::string& output) {
    std::vector<std::string> lines;
    for (std::string line : Split_lines(output)) {
        if (line.rfind("info depth", 0) != 0 || line.find(" pv") == std::string::npos) continue;
        for (const char* varying : {" nps ", " time "}) {
            const std::size_t at = line.find(varying);
            if (at != std::string::npos)
                line.erase(at, line.find(' ', at + std::string(varying).size()) - at);
        }
        lines.push_back(line);
    }
    return lines;
}

Table_result Opposite(Table_result r) {
    switch (r) {
        case Table_result::win:
            return Table_result::loss;
        case Table_result::loss:
            return Table_result::win;
        case Table_result::cursed_win:
            return Table_result::blessed_loss;
        case Table_result::blessed_loss:
            return Table_result::cursed_win;
        default:
            return r;
    }
}

struct Ending {
    const char* fen;
    Table_result result;  // for the side to move
};

// Wins to keep (a queen, a rook, bishop and knight, a pawn to promote, a rook to take), draws
// to hold (a rook pawn the king stops, a rook each, a pawn the king stops) and a loss, of 3 and
// 4 pieces.
const Ending Endings[] = {
    {"8/8/8/4k3/8/8/8/KQ6 w - - 0 1", Table_result::win},
    {"8/8/8/4k3/8/8/8/KR6 w - - 0 1", Table_result::win},
    {"8/8/8/8/4k3/8/3B4/K1N5 w - - 0 1", Table_result::win},
    {"8/8/8/8/8/8/P7/K3k3 w - - 0 1", Table_result::win},
    {"8/8/8/8/8/4k3/P7/K7 w - - 0 1", Table_result::draw},
    {"8/8/8/3k4/8/8/r7/R3K3 w - - 0 1", Table_result::win},
    {"8/8/3k4/8/8/8/8/3KR2r w - - 0 1", Table_result::win},
    {"8/8/3k4/8/8/8/r7/4K2R w - - 0 1", Table_result::draw},
    {"8/8/8/8/8/1k6/1p6/1K6 w - - 0 1", Table_result::draw},
    {"8/8/3k4/8/8/8/6R1/K7 b - - 0 1", Table_result::loss},
};

TEST(Endgame_tables, BothSearchesPlayAnEndingAsTheTablesSay) {
    if (!Tables_here()) GTEST_SKIP() << "no endgame tables in " << Tables_dir << " or no reader";
    Referee referee;
    if (!referee.Available())
        GTEST_SKIP() << "stockfish is not installed: no referee for the moves";
    for (const char* search : {"Classic", "Deep"}) {
        for (const Ending& ending : Endings) {
            SCOPED_TRACE(std::string(search) + " " + ending.fen);
            ASSERT_EQ(Result_of(ending.fen), ending.result);
            const Engine_run run = Run_engine("uci\nsetoption name SyzygyPath value " + Tables_dir +
                                              "\nsetoption name Search value " + search +
                                              "\nposition fen " + ending.fen + "\ngo depth 6\n");
            EXPECT_NE(run.output.find("info string endgame tables of up to 4 pieces found in"),
                      std::string::npos)
                << run.output;
            const std::string move =
                Value_after(run.output.substr(run.output.rfind("bestmove")), "bestmove");
            const Verdict after = referee.Judge("fen " + std::string(ending.fen), {move});
            EXPECT_EQ(Result_of(after.fen), Opposite(ending.result)) << move;
        }
    }
}

// A position of five pieces whose captures lead into the tables: the deep search probes them
// and says how often; a wrong path says so and plays as without tables.
TEST(Endgame_tables, TheDeepSearchCountsItsProbesAndAWrongPathFindsNone) {
    if (!Tables_here()) GTEST_SKIP() << "no endgame tables in " << Tables_dir << " or no reader";
    const std::string position = "position fen 8/8/4k3/8/2r5/8/3RP3/4K3 w - - 0 1\ngo depth 8\n";
    const Engine_run probed = Run_engine("uci\nsetoption name SyzygyPath value " + Tables_dir +
                                         "\nsetoption name Search value Deep\n" + position);
    const std::vector<std::string> lines = Iterations(probed.output);
    ASSERT_FALSE(lines.empty()) << probed.output;
    EXPECT_GT(std::stoll(Value_after(lines.back(), "tbhits")), 0) << lines.back();

    const Engine_run wrong = Run_engine(
        "uci\nsetoption name SyzygyPath value /no/such/folder\n"
        "setoption name Search value Deep\n" +
        position);
    EXPECT_NE(wrong.output.find("info string no endgame tables found in /no/such/folder\n"),
              std::string::npos)
        << wrong.output;
    EXPECT_EQ(wrong.output.find("tbhits"), std::string::npos) << wrong.output;
    // A GUI sends the path again before every game, and may change it and change it back.
    const std::string set_path = "setoption name SyzygyPath value " + Tables_dir + "\n";
    const Engine_run again =
        Run_engine("uci\n" + set_path + set_path + "setoption name SyzygyPath value /no/such\n" +
                   set_path + set_path + "setoption name Search value Deep\n" + position);
    const std::vector<std::string> again_lines = Iterations(again.output);
    ASSERT_FALSE(again_lines.empty()) << again.output;
    EXPECT_EQ(Value_after(again_lines.back(), "tbhits"), Value_after(lines.back(), "tbhits"));
    const Engine_run none = Run_engine("uci\nsetoption name Search value Deep\n" + position);
    // A GUI's position whose side not to move is in check is none of the tables' either: the
    // engine still answers and ends as it should.
    for (const char* search : {"Classic", "Deep"}) {
        const Engine_run odd =
            Run_engine("uci\nsetoption name SyzygyPath value " + Tables_dir +
                       "\nsetoption name Search value " + search +
                       "\nposition fen 8/8/8/8/4k3/8/8/KQ6 w - - 0 1\ngo depth 3\n");
        EXPECT_EQ(odd.status, 0) << odd.output;
        EXPECT_NE(odd.output.find("bestmove "), std::string::npos) << odd.output;
    }
    EXPECT_FALSE(Iterations(none.output).empty());
    EXPECT_EQ(Iterations(wrong.output), Iterations(none.output));
}

}  // namespace
