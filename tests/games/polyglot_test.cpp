// Debian's polyglot, the adapter through which xboard GUIs use UCI engines, drives the engine
// for two short games, one with each colour; every move that comes back must be legal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/positions.h"

namespace {

constexpr int Engine_moves = 10;
constexpr int Answer_ms = 30000;

// A temporary directory with the adapter's configuration, removed at the end.
class Polyglot_setup {
public:
    Polyglot_setup() {
        char pattern[] = "/tmp/tovek-polyglot-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        ini_ = (dir_ / "tovek.ini").string();
        std::ofstream ini(ini_);
        ini << "[PolyGlot]\n"
            << "EngineDir = " << dir_.string() << "\n"
            << "EngineCommand = " << TOVEK_ENGINE_PATH << "\n"
            << "Book = false\n"
            << "Log = false\n"
            << "Resign = false\n"
            << "[Engine]\n"
            << "Hash = 16\n";
    }
    ~Polyglot_setup() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& Ini() const { return ini_; }

private:
    std::filesystem::path dir_;
    std::string ini_;
};

// Reads the adapter's lines until one begins with prefix; the lines read go to seen.
bool Read_until(Child_process& adapter, const std::string& prefix, std::string& line,
                std::vector<std::string>& seen) {
    while (adapter.Read_line(line, Answer_ms)) {
        seen.push_back(line);
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

std::string Transcript(const std::vector<std::string>& seen) {
    std::string text;
    for (const std::string& line : seen)
        text += line + "\n";
    return text;
}

struct Game_end {
    int engine_moves = 0;
    bool over = false;  // mate or stalemate on the board
};

// Plays one game through the adapter: the engine has white or black, the test answers with
// random legal moves.
Game_end Play_game(const std::string& polyglot, const std::string& ini, bool engine_white,
                   std::mt19937& random) {
    Child_process adapter({polyglot, ini});
    EXPECT_TRUE(adapter.Started());
    std::vector<std::string> seen;
    std::string line;
    adapter.Write("xboard\nprotover 2\n");
    EXPECT_TRUE(Read_until(adapter, "feature done=1", line, seen)) << Transcript(seen);
    bool named = false;
    for (const std::string& l : seen)
        named = named || l == "feature myname=\"Tovek_1_0_Beta\"";
    EXPECT_TRUE(named) << "the adapter did not read the engine's name\n" << Transcript(seen);

    Bitboard board = Position_from_fen(Start_fen);
    const std::string clocks = "time 500\notim 500\n";
    adapter.Write("new\nlevel 0 0:05 0\n");
    auto our_move = [&]() {
        const std::vector<Move> legal = Legal_moves(board);
        const Move move = legal[random() % legal.size()];
        adapter.Write(clocks + "usermove " + Move_text(move) + "\n");
        Play(board, move);
    };
    if (engine_white) {
        adapter.Write(clocks + "go\n");
    } else {
        our_move();
    }
    Game_end end;
    while (end.engine_moves < Engine_moves && !end.over) {
        if (!Read_until(adapter, "move ", line, seen)) {
            ADD_FAILURE() << "no move from the adapter\n" << Transcript(seen);
            break;
        }
        const std::string move = line.substr(5);
        bool legal = false;
        for (Move m : Legal_moves(board)) {
            if (Move_text(m) != move) continue;
            legal = true;
            Play(board, m);
            break;
        }
        if (!legal) {
            ADD_FAILURE() << "illegal move " << move << " in " << Fen_of(board) << "\n"
                          << Transcript(seen);
            break;
        }
        ++end.engine_moves;
        end.over = Legal_moves(board).empty();
        if (end.over) break;
        our_move();
        end.over = Legal_moves(board).empty();
    }
    adapter.Write("quit\n");
    EXPECT_EQ(adapter.Wait(10000), 0);
    for (const std::string& l : seen) {
        EXPECT_EQ(l.find("Illegal move"), std::string::npos) << Transcript(seen);
        EXPECT_EQ(l.find("Error"), std::string::npos) << Transcript(seen);
    }
    return end;
}

TEST(Polyglot, PlaysLegalMovesAsAnXboardEngine) {
    const std::string polyglot = Find_program("polyglot");
    if (polyglot.empty()) GTEST_SKIP() << "polyglot is not installed (Debian: polyglot)";
    Polyglot_setup setup;
    ASSERT_FALSE(setup.Ini().empty()) << "no temporary directory";
    std::mt19937 random(4242);
    for (const bool engine_white : {true, false}) {
        const Game_end end = Play_game(polyglot, setup.Ini(), engine_white, random);
        // Random replies may walk into a mate before the engine has made all its moves.
        EXPECT_TRUE(end.engine_moves == Engine_moves || end.over)
            << (engine_white ? "engine white: " : "engine black: ") << end.engine_moves;
    }
}

}  // namespace
