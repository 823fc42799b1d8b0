#include "play/book.h"

#include "board/legal_move.h"
#include "board/move_text.h"
#include "io/output.h"

std::uint64_t Book_key(const Bitboard& b) {
    return b.colour_move == 1 ? b.hash_key : b.hash_key ^ Book_black_to_move;
}

Book_entry Book_find(std::uint64_t key) {
    int low = 0, high = book_position_count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (book_keys[middle] < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == book_position_count || book_keys[low] != key) return {0, 0};
    return {book_first_move[low], book_first_move[low + 1] - book_first_move[low]};
}

namespace {

// A beginner leaves the book after two or three moves and knows only the moves most played; a
// player of 1800 follows a main line some eight moves deep and knows its side lines too.
// Between two points everything goes in a straight line.
struct Book_point {
    std::int32_t elo;
    Book_plan plan;
};

constexpr Book_point Book_scale[] = {
    {Elo_min, {2.5, 0.15}}, {1000, {3.5, 0.12}}, {1350, {5, 0.08}},
    {1650, {6.5, 0.05}},    {1800, {8, 0.03}},   {2250, {10, 0.03}},
};

// 53 random bits: a uniform draw in [0, 1).
double Random_fraction(Random_source& random) {
    return static_cast<double>(Random_next(random) >> 11) * (1.0 / 9007199254740992.0);
}

// The legal move that the book's packed move names, 0 when none is.
Move Legal_book_move(const Move_list& legal, std::uint16_t packed) {
    const int from = packed & 63, to = (packed >> 6) & 63, promotion = packed >> 12;
    for (int i = 0; i < legal.move_count; ++i) {
        const Move move = legal.moves[i];
        if (From_coord(move) == from && To_coord(move) == to && Promotion_piece(move) == promotion)
            return move;
    }
    return 0;
}

Move Choose(Bitboard& b, const Book_entry& entry, double least_share, Random_source& random) {
    Move_list legal;
    Legal_move_list(b, legal);
    Move moves[Max_moves];
    double weights[Max_moves];
    int count = 0;
    double total = 0, known = 0;
    for (int k = 0; k < entry.count; ++k)
        total += book_weights[entry.first + k];
    for (int k = 0; k < entry.count && count < Max_moves; ++k) {
        const double weight = book_weights[entry.first + k];
        // The most played move is always known.
        if (count > 0 && weight < least_share * total) continue;
        const Move move = Legal_book_move(legal, book_moves[entry.first + k]);
        if (!move) continue;
        moves[count] = move;
        weights[count++] = weight;
        known += weight;
    }
    if (count == 0) return 0;
    const double draw = Random_fraction(random) * known;
    double sum = 0;
    for (int k = 0; k < count; ++k) {
        sum += weights[k];
        if (draw < sum) return moves[k];
    }
    return moves[count - 1];
}

}  // namespace

Book_plan Book_plan_of(std::int32_t elo) {
    constexpr int Count = sizeof Book_scale / sizeof Book_scale[0];
    if (elo <= Book_scale[0].elo) return Book_scale[0].plan;
    int k = 0;
    while (k + 2 < Count && Book_scale[k + 1].elo <= elo)
        ++k;
    const Book_point& low = Book_scale[k];
    const Book_point& high = Book_scale[k + 1];
    if (elo >= high.elo) return high.plan;
    const double t = static_cast<double>(elo - low.elo) / (high.elo - low.elo);
    return {low.plan.moves + t * (high.plan.moves - low.plan.moves),
            low.plan.least_share + t * (high.plan.least_share - low.plan.least_share)};
}

Move Book_choose(Bitboard& b, int game_ply, std::int32_t elo, Random_source& random) {
    const Book_plan plan = Book_plan_of(elo);
    // The own moves made before this one; the fraction of the plan is drawn at the last.
    const int made = game_ply / 2;
    if (made >= plan.moves) return 0;
    if (made + 1 > plan.moves && Random_fraction(random) >= plan.moves - made) return 0;
    const Book_entry entry = Book_find(Book_key(b));
    if (entry.count == 0) return 0;
    return Choose(b, entry, plan.least_share, random);
}

bool Book_play(Bitboard& b, int game_ply, std::int32_t elo, Random_source& random) {
    const Move move = Book_choose(b, game_ply, elo, random);
    if (!move) return false;
    Output_text text{};
    Append(text, "bestmove ");
    Append_move(text, move);
    Append(text, "\n");
    Write_output(text);
    return true;
}
