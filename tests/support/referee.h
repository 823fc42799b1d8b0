// Debian's stockfish as the rules referee of games: legal moves, check, the position's FEN.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"

struct Verdict {
    std::vector<std::string> legal_moves;  // UCI texts
    bool in_check = false;
    std::string fen;  // as stockfish writes it, with the halfmove clock and move number
};

class Referee {
public:
    Referee();
    // False when stockfish is not installed or did not start.
    bool Available() const { return ready_; }
    // The position after the moves from "startpos" or "fen <FEN>".
    Verdict Judge(const std::string& start, const std::vector<std::string>& moves);

private:
    std::unique_ptr<Child_process> stockfish_;
    bool ready_ = false;
};

// "startpos moves a b c" style text for a position command.
std::string Position_text(const std::string& start, const std::vector<std::string>& moves);
