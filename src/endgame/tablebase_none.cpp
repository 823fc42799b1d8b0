// A build without a reader of the endgame tables: none is ever open.
#include "endgame/tablebase.h"

std::atomic<std::int64_t> tables_hits{0};

std::string Tables_open(const std::string& path) {
    if (path.empty() || path == "<empty>") return "no endgame tables";
    return "no endgame tables: this build of Tovek cannot read them";
}

int Tables_pieces() {
    return 0;
}

Table_result Tables_result(const Bitboard&) {
    return Table_result::none;
}

int Tables_root_moves(const Bitboard&, int, Move (&)[Max_moves], Table_result&) {
    return 0;
}
