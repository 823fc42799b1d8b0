// The answer to "uci", line for line: identification, the options, "uciok ".
#pragma once

#include <string>

#include "play/strength.h"

// Builds the whole expected reply as one string, for comparison byte for byte. Blanks count: the
// name line and "uciok " end with one, the other lines do not. The three Elo numbers follow the
// constants of play/strength.h; the rest is spelled out here and again in Fixed_lines of
// uci_grammar.cpp, so change both together.
inline std::string Uci_answer_text() {
    return "id name Tovek_1_0_Beta \n"
           "id author Ostravel\n"
           "option name Hash type spin default 32 min 1 max 1024\n"
           "option name MultiPV type spin default 1 min 1 max 256\n"
           "option name UCI_LimitStrength type check default false\n"
           "option name UCI_Elo type spin default " +
           std::to_string(Elo_default) + " min " + std::to_string(Elo_min) + " max " +
           std::to_string(Elo_max) +
           "\n"
           "option name Search type combo default Classic var Classic var Deep\n"
           "option name Move Overhead type spin default 10 min 0 max 5000\n"
           "option name Threads type spin default 1 min 1 max 256\n"
           "option name Ponder type check default false\n"
           "option name SyzygyPath type string default <empty>\n"
           "option name UCI_ShowWDL type check default false\n"
           "option name UCI_Chess960 type check default false\n"
           "option name OwnBook type check default true\n"
           "uciok \n";
}
