// The opening book: its moves legal and found by position whatever the move order, how far and
// how widely a rating follows it, its choice replayed from a fixed random source, and OwnBook.
#include "play/book.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/zobrist.h"
#include "support/child_process.h"
#include "support/positions.h"

namespace {

std::string Packed_text(std::uint16_t packed) {
    std::string text;
    for (const int square : {packed & 63, (packed >> 6) & 63}) {
        text += static_cast<char>('a' + square % 8);
        text += static_cast<char>('1' + square / 8);
    }
    if (const int piece = packed >> 12) text += "nbrq"[piece - Knight];
    return text;
}

Bitboard Keyed(const std::string& fen) {
    Zobrist_init();
    Bitboard b = Position_from_fen(fen);
    Hash_key_full(b);
    return b;
}

// The position after the moves from the start, with its key.
Bitboard After(const std::vector<std::string>& moves) {
    Bitboard b = Keyed(Start_fen);
    for (const std::string& text : moves) {
        bool played = false;
        for (const Move move : Legal_moves(b)) {
            if (Move_text(move) != text) continue;
            Play(b, move);
            played = true;
            break;
        }
        EXPECT_TRUE(played) << text;
    }
    Hash_key_full(b);
    return b;
}

std::set<std::string> Entry_moves(const Book_entry& entry) {
    std::set<std::string> moves;
    for (int k = 0; k < entry.count; ++k)
        moves.insert(Packed_text(book_moves[entry.first + k]));
    return moves;
}

// Walks the book from the start position through every book move: each one must be legal where
// it stands, and the walk must reach every position the book holds.
void Walk(Bitboard& b, int depth, std::set<std::uint64_t>& reached, int& illegal) {
    const std::uint64_t key = Book_key(b);
    const Book_entry entry = Book_find(key);
    if (entry.count == 0 || !reached.insert(key).second || depth == 0) return;
    std::map<std::string, Move> legal;
    for (const Move move : Legal_moves(b))
        legal[Move_text(move)] = move;
    for (int k = 0; k < entry.count; ++k) {
        const auto found = legal.find(Packed_text(book_moves[entry.first + k]));
        if (found == legal.end()) {
            ++illegal;
            continue;
        }
        Bitboard after = b;
        Play(after, found->second);
        Hash_key_full(after);
        Walk(after, depth - 1, reached, illegal);
    }
}

TEST(Book, EveryMoveIsLegalAndEveryPositionIsReachedFromTheStart) {
    ASSERT_GT(book_position_count, 1000);
    for (int k = 0; k + 1 < book_position_count; ++k)
        ASSERT_LT(book_keys[k], book_keys[k + 1]) << "sorted, each key once";
    for (int k = 0; k < book_position_count; ++k)
        ASSERT_GT(book_first_move[k + 1], book_first_move[k]) << "a position without moves";
    Bitboard b = Keyed(Start_fen);
    std::set<std::uint64_t> reached;
    int illegal = 0;
    Walk(b, 24, reached, illegal);
    EXPECT_EQ(illegal, 0);
    EXPECT_EQ(static_cast<int>(reached.size()), book_position_count);
}

// Positions are found by what stands on the board and who is to move, not by the moves that led
// there; a placement with the other side to move is another position.
TEST(Book, PositionsAreFoundWhateverTheMoveOrder) {
    const std::vector<std::vector<std::string>> pairs[] = {
        {{"d2d4", "g8f6", "c2c4", "e7e6"}, {"c2c4", "e7e6", "d2d4", "g8f6"}},
        {{"e2e4", "c7c5", "g1f3", "d7d6"}, {"g1f3", "c7c5", "e2e4", "d7d6"}},
        {{"d2d4", "d7d5", "c2c4", "c7c6", "g1f3", "g8f6"},
         {"c2c4", "c7c6", "g1f3", "d7d5", "d2d4", "g8f6"}},
    };
    for (const auto& pair : pairs) {
        const Book_entry first = Book_find(Book_key(After(pair[0])));
        const Book_entry second = Book_find(Book_key(After(pair[1])));
        ASSERT_GT(first.count, 0) << pair[0].back();
        EXPECT_EQ(first.first, second.first) << pair[1].back();
        EXPECT_EQ(first.count, second.count);
    }
    // The start position's placement with black to move is in no book.
    Bitboard black = Keyed("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(Book_find(Book_key(black)).count, 0);
    EXPECT_EQ(Entry_moves(Book_find(Book_key(After({})))).count("e2e4"), 1u);
}

// The book's main line, most played move after most played move, as long as the book has one.
std::vector<Bitboard> Main_line() {
    std::vector<Bitboard> line{After({})};
    for (;;) {
        Bitboard b = line.back();
        const Book_entry entry = Book_find(Book_key(b));
        if (entry.count == 0) return line;
        const std::string text = Packed_text(book_moves[entry.first]);
        for (const Move move : Legal_moves(b))
            if (Move_text(move) == text) Play(b, move);
        Hash_key_full(b);
        line.push_back(b);
    }
}

// Along the main line, a rating plays from the book up to its number of own moves and never
// after; a fraction of a move is played now and then.
TEST(Book, ARatingLeavesTheBookAtItsDepth) {
    const std::vector<Bitboard> line = Main_line();
    ASSERT_GE(line.size(), 20u);
    struct Case {
        std::int32_t elo;
        int always, never;  // own moves made before: always in the book below, never from here
    };
    for (const Case& c : {Case{Elo_min, 2, 3}, Case{1000, 3, 4}, Case{1350, 5, 5}, Case{1800, 8, 8},
                          Case{1900, 8, 9}}) {
        EXPECT_GE(Book_plan_of(c.elo).moves, c.always) << c.elo;
        EXPECT_LE(Book_plan_of(c.elo).moves, c.never) << c.elo;
        for (int ply = 0; ply < 20; ++ply) {
            Bitboard b = line[ply];
            int played = 0;
            for (std::uint64_t seed = 1; seed <= 40; ++seed) {
                Random_source random{seed};
                played += Book_choose(b, ply, c.elo, random) != 0;
            }
            const int made = ply / 2;
            if (made < c.always)
                EXPECT_EQ(played, 40) << c.elo << " ply " << ply;
            else if (made >= c.never)
                EXPECT_EQ(played, 0) << c.elo << " ply " << ply;
            else
                EXPECT_TRUE(played > 0 && played < 40) << c.elo << " ply " << ply << ": " << played;
        }
    }
}

// A beginner knows only the moves most played; the higher the rating, the more of the book's
// moves it plays, each about as often as the masters' games did.
TEST(Book, HigherRatingsKnowMoreOfTheBookMoves) {
    Bitboard b = After({});
    std::map<std::string, int> beginner, club;
    constexpr int Draws = 2000;
    for (std::uint64_t seed = 1; seed <= Draws; ++seed) {
        Random_source random{seed};
        ++beginner[Move_text(Book_choose(b, 0, Elo_min, random))];
        ++club[Move_text(Book_choose(b, 0, 1800, random))];
    }
    EXPECT_EQ(beginner.size(), 2u);  // e4 and d4, each more than 15 % of the games
    EXPECT_GT(beginner["e2e4"], Draws / 3);
    EXPECT_GT(beginner["d2d4"], Draws / 3);
    EXPECT_GE(club.size(), 4u);  // and also Nf3 and c4
    EXPECT_GT(club["g1f3"], 0);
    EXPECT_GT(club["c2c4"], 0);
    for (const auto& [move, count] : club)
        EXPECT_TRUE(Entry_moves(Book_find(Book_key(b))).count(move)) << move;
}

// The same random source plays the same opening; other sources play other ones.
TEST(Book, AFixedRandomSourceReplaysTheOpening) {
    const auto opening = [](std::uint64_t seed) {
        Random_source random{seed};
        Bitboard b = After({});
        std::string moves;
        for (int ply = 0; ply < 16; ++ply) {
            const Move move = Book_choose(b, ply, 1800, random);
            if (!move) break;
            moves += Move_text(move) + " ";
            Play(b, move);
            Hash_key_full(b);
        }
        return moves;
    };
    std::set<std::string> openings;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        EXPECT_EQ(opening(seed), opening(seed));
        EXPECT_FALSE(opening(seed).empty());
        openings.insert(opening(seed));
    }
    EXPECT_GE(openings.size(), 5u);
}

// Through the engine: a level answers the start position from the book at once, without a
// search; with OwnBook false, or at full strength, it searches.
TEST(Book, OwnBookFalseOrFullStrengthSearches) {
    const std::string level = "uci\nsetoption name UCI_LimitStrength value true\n";
    const std::string go = "position startpos\ngo depth 4\n";
    const std::string book = Run_engine(level + go).output;
    EXPECT_EQ(book.find("info"), std::string::npos) << book;
    EXPECT_NE(book.find("bestmove"), std::string::npos) << book;
    for (const std::string& searching :
         {level + "setoption name ownbook value FALSE\n" + go, "uci\n" + go,
          level + "setoption name UCI_Elo value " + std::to_string(Elo_max) + "\n" + go}) {
        const std::string output = Run_engine(searching).output;
        EXPECT_NE(output.find("info"), std::string::npos) << searching;
        EXPECT_NE(output.find("bestmove"), std::string::npos) << searching;
    }
}

}  // namespace
