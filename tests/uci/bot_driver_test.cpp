// What a bot sends, line for line: lichess-bot's own recording with its default settings (every
// option set after "uci", the first move by "go movetime", then pondering with "go ponder",
// "ponderhit" and "stop", on clocks with increments), played as the bot plays it: each answer
// awaited, a pondering search held until the line that ends it. Every answer comes, is legal,
// and carries its chances.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_output.h"
#include "support/referee.h"
#include "support/running_engine.h"

namespace {

std::vector<std::string> Driver_lines(const std::string& name) {
    std::ifstream in(std::string(TOVEK_DRIVERS_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool Starts_with(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

// The position of a "position startpos moves ..." line: its start and its moves.
void Position_of(const std::string& line, std::string& start, std::vector<std::string>& moves) {
    std::istringstream words(line.substr(std::string("position ").size()));
    words >> start;
    moves.clear();
    std::string word;
    words >> word;  // "moves"
    while (words >> word)
        moves.push_back(word);
}

TEST(Bot_driver, LichessBotsDefaultExchangeIsAnsweredAsTheProtocolAsks) {
    Referee referee;
    if (!referee.Available())
        GTEST_SKIP() << "stockfish is not installed: no referee for the moves";
    const std::vector<std::string> lines = Driver_lines("lichess-bot-default.uci");
    ASSERT_GT(lines.size(), 50u);
    Running_engine running;
    ASSERT_TRUE(running.engine.Started());
    std::string start;
    std::vector<std::string> moves;
    int answered = 0, pondered = 0;
    const auto answer_checked = [&](int timeout_ms) {
        const std::size_t from = running.output.size();
        ASSERT_TRUE(running.Read_until("bestmove ", timeout_ms)) << running.output;
        const std::string answer = Split_lines(running.output).back();
        const Verdict verdict = referee.Judge(start, moves);
        const std::string move = Value_after(answer, "bestmove");
        EXPECT_NE(std::find(verdict.legal_moves.begin(), verdict.legal_moves.end(), move),
                  verdict.legal_moves.end())
            << answer << " in " << Position_text(start, moves);
        // Ponder is set: the expected reply is named, and legal after the move.
        const std::string reply = Value_after(answer, "ponder");
        if (!reply.empty()) {
            std::vector<std::string> after = moves;
            after.push_back(move);
            const Verdict next = referee.Judge(start, after);
            EXPECT_NE(std::find(next.legal_moves.begin(), next.legal_moves.end(), reply),
                      next.legal_moves.end())
                << answer;
        }
        // UCI_ShowWDL is set: every line with a score carries its chances.
        for (const std::string& line : Split_lines(running.output.substr(from))) {
            if (line.find(" score ") != std::string::npos) {
                EXPECT_NE(line.find(" wdl "), std::string::npos) << line;
            }
        }
        ++answered;
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        running.engine.Write(line + "\n");
        if (line == "uci") {
            ASSERT_TRUE(running.Read_until("uciok", 20000)) << running.output;
        } else if (line == "isready") {
            ASSERT_TRUE(running.Read_until("readyok", 20000)) << running.output;
        } else if (Starts_with(line, "position ")) {
            Position_of(line, start, moves);
        } else if (Starts_with(line, "go ponder")) {
            // The opponent thinks: no answer until the bot's next line, "ponderhit" or "stop".
            ASSERT_LT(k + 1, lines.size());
            const std::size_t from = running.output.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::string more;
            while (running.engine.Read_line(more, 50))
                running.output += more + "\n";
            EXPECT_EQ(running.output.find("bestmove", from), std::string::npos) << line;
            const std::string& ends = lines[++k];
            ASSERT_TRUE(ends == "ponderhit" || ends == "stop") << ends;
            running.engine.Write(ends + "\n");
            answer_checked(20000);
            ++pondered;
        } else if (Starts_with(line, "go")) {
            answer_checked(20000);
        }
    }
    const auto count = [&](const char* prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return Starts_with(line, prefix); });
    };
    EXPECT_EQ(answered, count("go"));
    EXPECT_EQ(pondered, count("go ponder"));
    running.engine.Write("quit\n");
    EXPECT_EQ(running.engine.Wait(5000), 1);
}

}  // namespace
