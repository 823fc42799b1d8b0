#include "uci/game_history.h"

#include <cstddef>

#include "uci/fen_parse.h"

namespace {

char Char_at(std::string_view text, std::size_t at) {
    return at < text.size() ? text[at] : '\0';
}

// Characters outside a..h and 1..8 read as -1 and the sum is taken all the same.
std::int32_t Square_at(std::string_view text, std::size_t at) {
    return File_from_char(Char_at(text, at)) + 8 * Rank_from_char(Char_at(text, at + 1));
}

}  // namespace

Game_history Game_history_decode(std::string_view moves_text) {
    Game_history game{{1, 2, 3, 4}, {1, 2, 3, 4}};
    const std::size_t n = moves_text.size();
    // Where the fourth-last move begins when every move has four characters and one blank.
    std::size_t at = n >= 20 ? n - 19 : 0;
    for (int j = 0; j < 4 && at < n; ++j, at += 5) {
        game.history_from[j] = Square_at(moves_text, at);
        game.history_to[j] = Square_at(moves_text, at + 2);
    }
    return game;
}
