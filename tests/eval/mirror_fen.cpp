/*
 * Builds the mirrored FEN by putting the ranks in reverse order and swapping the case of the
 * letters; the move counters are not read and come out as "0 1".
 */
#include "eval/mirror_fen.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

char Other_colour(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
}

}  // namespace

std::string Mirror_fen(const std::string& fen) {
    std::istringstream in(fen);
    std::string board, side, castling, passage;
    in >> board >> side >> castling >> passage;
    std::vector<std::string> ranks(1);
    for (const char c : board) {
        if (c == '/')
            ranks.emplace_back();
        else
            ranks.back() += Other_colour(c);
    }
    std::string mirrored;
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank)
        mirrored += (mirrored.empty() ? "" : "/") + *rank;
    std::string rights;
    for (const char c : castling)
        rights += Other_colour(c);
    // Rank '3' becomes '1' + '8' - '3' = '6' and the file stays. A lone "-" has one character and
    // is left as it is.
    if (passage.size() == 2) passage[1] = static_cast<char>('1' + '8' - passage[1]);
    return mirrored + (side == "b" ? " w " : " b ") + (rights.empty() ? "-" : rights) + " " +
           (passage.empty() ? "-" : passage) + " 0 1";
}
