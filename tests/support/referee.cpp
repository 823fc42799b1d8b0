/*
 * Drives a stockfish child process over UCI. The constructor completes the "uci" / "uciok"
 * handshake and sets ready_; Judge then sends a position with "d" and "go perft 1" and sorts the
 * replies into a Verdict. Judge needs a running process, so call it only when Available() is true.
 */
#include "support/referee.h"

#include <regex>

namespace {

// One line of "go perft 1": a legal move and its count.
const std::regex Perft_line("([a-h][1-8][a-h][1-8][nbrq]?): [0-9]+");

}  // namespace

Referee::Referee() {
    const std::string path = Find_program("stockfish");
    if (path.empty()) return;
    stockfish_ = std::make_unique<Child_process>(std::vector<std::string>{path});
    if (!stockfish_->Started()) return;
    stockfish_->Write("uci\n");
    std::string line;
    while (stockfish_->Read_line(line, 10000)) {
        if (line == "uciok") {
            ready_ = true;
            return;
        }
    }
}

std::string Position_text(const std::string& start, const std::vector<std::string>& moves) {
    std::string text = "position " + start;
    if (!moves.empty()) {
        text += " moves";
        for (const std::string& m : moves)
            text += " " + m;
    }
    return text;
}

Verdict Referee::Judge(const std::string& start, const std::vector<std::string>& moves) {
    Verdict verdict;
    stockfish_->Write(Position_text(start, moves) + "\nd\ngo perft 1\n");
    std::string line;
    while (stockfish_->Read_line(line, 10000)) {
        if (line.rfind("Fen: ", 0) == 0) verdict.fen = line.substr(5);
        // "Checkers:" and one blank make 10 characters, so a longer line names at least one
        // checking piece's square.
        if (line.rfind("Checkers:", 0) == 0) verdict.in_check = line.size() > 10;
        std::smatch match;
        if (std::regex_match(line, match, Perft_line)) verdict.legal_moves.push_back(match[1]);
        if (line.rfind("Nodes searched", 0) == 0) break;
    }
    return verdict;
}
