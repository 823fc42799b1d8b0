/*
 * Pins down the move generators of both colours by exact content: which moves they list, in what
 * order, and with what kind, captured piece and score. A FEN becomes a position, the capture
 * generator starts a list and the quiet generator may then append to it, so capture_count marks
 * where the quiet moves begin. Many checks compare the moves as text in list order, so a change of
 * order fails them just as a missing move does. Scores depend on the shared history table, which
 * the fixture clears around each test. The last test overfills a list on purpose to see it stop at
 * 256 moves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "search/search_state.h"
#include "support/positions.h"

namespace {

// The generators read the history table for their scores: every test starts from zero.
class Generation : public testing::Test {
protected:
    // The table is global, so values written by one test would otherwise shift the scores another
    // test expects.
    void SetUp() override { std::memset(history, 0, sizeof history); }
    // Clearing again on the way out keeps the values set here from reaching tests outside this
    // fixture.
    void TearDown() override { std::memset(history, 0, sizeof history); }
};

// Captures only, or captures and then quiet moves, for the side to move of the FEN.
Move_list Generated(const Bitboard& b, bool quiet) {
    // The capture call has to come first, because it starts the list and the quiet call appends to
    // what it finds there. Calling them the other way round would break the split at
    // capture_count.
    Move_list list;
    if (b.colour_move == 1) {
        Generate_captures_white(b, list);
        if (quiet) Generate_quiet_white(b, list);
    } else {
        Generate_captures_black(b, list);
        if (quiet) Generate_quiet_black(b, list);
    }
    return list;
}

// Reads the FEN with the ordinary castling rules; Chess960 positions go through the overload above
// with a board built by the caller.
Move_list Generated(const std::string& fen, bool quiet) {
    return Generated(Position_from_fen(fen), quiet);
}

// The range is half open, so (0, capture_count) gives the captures and (capture_count, move_count)
// the quiet moves. The end must not exceed move_count, as entries beyond it hold no generated
// move.
std::vector<std::string> Texts(const Move_list& list, int begin, int end) {
    std::vector<std::string> texts;
    for (int i = begin; i < end; ++i)
        texts.push_back(Move_text(list.moves[i]));
    return texts;
}

// Texts of the moves that leave one square, in list order.
std::vector<std::string> Texts_from(const Move_list& list, int from) {
    // The walk covers the whole list, so a piece's captures come out before its quiet moves even
    // when their squares lie higher.
    std::vector<std::string> texts;
    for (int i = 0; i < list.move_count; ++i) {
        if (From_coord(list.moves[i]) == from) texts.push_back(Move_text(list.moves[i]));
    }
    return texts;
}

// Gives the position of a move in the list, which is also the position of its score, or -1 when
// the move was not generated.
int Index_of(const Move_list& list, const std::string& text) {
    for (int i = 0; i < list.move_count; ++i) {
        if (Move_text(list.moves[i]) == text) return i;
    }
    return -1;
}

// Twenty moves are expected: four by the knights and sixteen by the pawns. The king, queen, rooks
// and bishops are shut in, so the knights open the quiet part although they come late in the piece
// order.
TEST_F(Generation, StartPositionWhite) {
    const Move_list captures = Generated(Start_fen, false);
    EXPECT_EQ(captures.capture_count, 0);
    EXPECT_EQ(captures.move_count, 0);
    const Move_list list = Generated(Start_fen, true);
    EXPECT_EQ(list.capture_count, 0);
    std::vector<std::string> expected = {"b1a3", "b1c3", "g1f3", "g1h3"};
    for (char file = 'a'; file <= 'h'; ++file) {
        // The braces build the string from four characters, so file 'a' gives "a2a3". White's
        // single step goes to the lower square and is listed before the double step.
        expected.push_back(std::string{file, '2', file, '3'});
        expected.push_back(std::string{file, '2', file, '4'});
    }
    EXPECT_EQ(Texts(list, 0, list.move_count), expected);
    for (int i = 0; i < list.move_count; ++i) {
        EXPECT_EQ(Move_kind_of(list.moves[i]), kind_quiet);
        EXPECT_EQ(Captured_name(list.moves[i]), 0);
        // A quiet move's score is its history entry alone, and that is zero here.
        EXPECT_EQ(list.scores[i], 0);
    }
    EXPECT_EQ(Move_name(list.moves[0]), Knight);
    EXPECT_EQ(Move_name(list.moves[19]), Pawn);
}

TEST_F(Generation, StartPositionBlackListsTheDoubleStepFirst) {
    Bitboard b = Position_from_fen(Start_fen);
    // The placement is the same for both sides, so switching the side to move is enough to get
    // black's opening moves.
    b.colour_move = 0;
    const Move_list list = Generated(b, true);
    EXPECT_EQ(list.capture_count, 0);
    // Targets come in ascending square order, counted from a1 = 0 along the ranks. For black's
    // a-pawn, a5 is 32 and a6 is 40, so the double step comes first, the reverse of white.
    std::vector<std::string> expected = {"b8a6", "b8c6", "g8f6", "g8h6"};
    for (char file = 'a'; file <= 'h'; ++file) {
        expected.push_back(std::string{file, '7', file, '5'});
        expected.push_back(std::string{file, '7', file, '6'});
    }
    EXPECT_EQ(Texts(list, 0, list.move_count), expected);
}

TEST_F(Generation, SlidersWalkTheirDirectionsInFixedOrder) {
    // The directions are up, left, down and right. Within a direction the squares ascend,
    // whichever way the piece travels: leftwards from d4 the list reads a4, b4, c4, not c4, b4,
    // a4.
    const std::vector<std::string> rook = {"d4d5", "d4d6", "d4d7", "d4d8", "d4a4", "d4b4", "d4c4",
                                           "d4d1", "d4d2", "d4d3", "d4e4", "d4f4", "d4g4", "d4h4"};
    EXPECT_EQ(Texts_from(Generated("7k/8/8/8/3R4/8/8/K7 w - - 0 1", true), sq::d4), rook);
    // The black twin keeps white's direction order.
    std::vector<std::string> black_rook = rook;
    EXPECT_EQ(Texts_from(Generated("7k/8/8/8/3r4/8/8/K7 b - - 0 1", true), sq::d4), black_rook);

    // The queen lists the rook's directions and then the bishop's: up-right, up-left, down-left
    // and down-right, again ascending within each. Down-right from d4 therefore reads g1 (6), f2
    // (13), e3 (20).
    const std::vector<std::string> queen = {"d4d5", "d4d6", "d4d7", "d4d8", "d4a4", "d4b4", "d4c4",
                                            "d4d1", "d4d2", "d4d3", "d4e4", "d4f4", "d4g4", "d4h4",
                                            "d4e5", "d4f6", "d4g7", "d4h8", "d4c5", "d4b6", "d4a7",
                                            "d4a1", "d4b2", "d4c3", "d4g1", "d4f2", "d4e3"};
    // The kings stand on h6 and a2 here, because on h8 and a1 they would cut short the long
    // diagonal through d4.
    EXPECT_EQ(Texts_from(Generated("8/8/7k/8/3Q4/8/K7/8 w - - 0 1", true), sq::d4), queen);

    const std::vector<std::string> bishop = {"d4e5", "d4f6", "d4g7", "d4h8", "d4c5", "d4b6", "d4a7",
                                             "d4a1", "d4b2", "d4c3", "d4g1", "d4f2", "d4e3"};
    EXPECT_EQ(Texts_from(Generated("8/8/7k/8/3b4/8/K7/8 b - - 0 1", true), sq::d4), bishop);

    // A blocker ends the ray: an own piece is not taken, an enemy piece is a capture.
    const Move_list blocked = Generated("7k/3p4/8/8/1P1R4/8/8/K7 w - - 0 1", true);
    // The capture on d7 leads because captures precede quiet moves; d8 behind it is out of reach.
    // To the left the own pawn on b4 leaves just c4.
    EXPECT_EQ(Texts_from(blocked, sq::d4),
              (std::vector<std::string>{"d4d7", "d4d5", "d4d6", "d4c4", "d4d1", "d4d2", "d4d3",
                                        "d4e4", "d4f4", "d4g4", "d4h4"}));
    EXPECT_EQ(blocked.capture_count, 1);
}

TEST_F(Generation, PiecesComeInTheirFixedOrder) {
    // Every white piece can capture and move quietly; captures go pawn, knight, bishop, rook,
    // queen, king, and quiet moves king, queen, rook, bishop, knight, pawn.
    const Move_list list = Generated("4k3/8/8/2pp1p2/1nP2p1q/1P1QB3/P2RnNN1/4K3 w - - 0 1", true);
    // Runs of the same piece are folded into one entry. A piece type that came back later in the
    // list would add a second entry and fail the comparison, so this also proves that the types
    // are not interleaved.
    std::vector<int> capture_names, quiet_names;
    for (int i = 0; i < list.capture_count; ++i) {
        const int name = Move_name(list.moves[i]);
        if (capture_names.empty() || capture_names.back() != name) capture_names.push_back(name);
    }
    // Starts at the boundary, so the last capturing piece cannot merge with the first quiet one:
    // the king ends the captures and also opens the quiet moves.
    for (int i = list.capture_count; i < list.move_count; ++i) {
        const int name = Move_name(list.moves[i]);
        if (quiet_names.empty() || quiet_names.back() != name) quiet_names.push_back(name);
    }
    EXPECT_EQ(capture_names, (std::vector<int>{Pawn, Knight, Bishop, Rook, Queen, King}));
    EXPECT_EQ(quiet_names, (std::vector<int>{King, Queen, Rook, Bishop, Knight, Pawn}));
    // Each piece's targets in ascending square order.
    EXPECT_EQ(Texts_from(list, sq::f2),
              (std::vector<std::string>{"f2d1", "f2h1", "f2h3", "f2e4", "f2g4"}));
    // Both knight moves from g2 are captures, of a pawn on f4 and a queen on h4. The pawn comes
    // first because f4 is the lower square; the generator does not sort by victim or score.
    EXPECT_EQ(Texts_from(list, sq::g2), (std::vector<std::string>{"g2f4", "g2h4"}));
}

// Promotions belong to the capture part even when the pawn just steps forward, so the capture
// generator alone must produce all twelve: three target squares times four pieces.
TEST_F(Generation, PromotionsComeQueenRookBishopKnight) {
    const Move_list list = Generated("3r1r1k/4P3/8/8/8/8/8/K7 w - - 0 1", false);
    ASSERT_EQ(list.capture_count, 12);
    ASSERT_EQ(list.move_count, 12);
    // The push to e8 comes before the two captures, although d8 is the lower square.
    const int targets[3] = {sq::e8, sq::d8, sq::f8};
    for (int t = 0; t < 3; ++t) {
        for (int n = 0; n < 4; ++n) {
            const Move move = list.moves[t * 4 + n];
            // A push and a capture use different base kinds, and the promoted piece is added to
            // the base. Piece codes run down from Queen through Rook and Bishop to Knight, so n =
            // 3 gives the knight.
            const int base = t == 0 ? kind_promotion : kind_capture_promotion;
            EXPECT_EQ(From_coord(move), sq::e7);
            EXPECT_EQ(To_coord(move), targets[t]);
            EXPECT_EQ(Move_kind_of(move), base + Queen - n);
            EXPECT_EQ(Captured_name(move), t == 0 ? 0 : Rook);
            EXPECT_EQ(Move_name(move), Pawn);
            // With an empty history the score is the kind itself, which ranks a queen promotion
            // three points above a knight promotion.
            EXPECT_EQ(list.scores[t * 4 + n], base + Queen - n);
        }
    }
    EXPECT_EQ(Texts(list, 0, 4), (std::vector<std::string>{"e7e8q", "e7e8r", "e7e8b", "e7e8n"}));

    // Black promotes downwards; the capture targets stay in ascending order.
    const Move_list black = Generated("k7/8/8/8/8/8/4p3/3R1R1K b - - 0 1", false);
    EXPECT_EQ(Texts(black, 0, black.move_count),
              (std::vector<std::string>{"e2e1q", "e2e1r", "e2e1b", "e2e1n", "e2d1q", "e2d1r",
                                        "e2d1b", "e2d1n", "e2f1q", "e2f1r", "e2f1b", "e2f1n"}));

    // A blocked pawn on the seventh rank has no push and no quiet move.
    const Move_list blocked = Generated("4n2k/4P3/8/8/8/8/8/K7 w - - 0 1", true);
    // The pawn on e7 faces a knight on e8, and d8 and f8 are empty, so neither a push nor a
    // capture is possible.
    EXPECT_TRUE(Texts_from(blocked, sq::e7).empty());
}

TEST_F(Generation, PawnSteps) {
    // Single step first; no double step over a piece or onto one; none from the third rank.
    const Move_list list = Generated("7k/8/8/8/1p5p/2p1p1P1/P1P1PP1P/K7 w - - 0 1", true);
    EXPECT_EQ(Texts_from(list, sq::a2), (std::vector<std::string>{"a2a3", "a2a4"}));
    // The pawn on c3 stops both steps of the c2 pawn, and b3 and d3 are empty, so there is nothing
    // to capture. The e2 pawn is held in the same way by e3.
    EXPECT_TRUE(Texts_from(list, sq::c2).empty());
    EXPECT_TRUE(Texts_from(list, sq::e2).empty());
    EXPECT_EQ(Texts_from(list, sq::f2), (std::vector<std::string>{"f2e3", "f2f3", "f2f4"}));
    EXPECT_EQ(Texts_from(list, sq::g3), (std::vector<std::string>{"g3h4", "g3g4"}));
    // h3 is free but h4 is occupied, which is the case of a double step that would land on a
    // piece.
    EXPECT_EQ(Texts_from(list, sq::h2), (std::vector<std::string>{"h2h3"}));
    const Move_list black = Generated("k7/p2p4/1P1n4/8/8/8/8/7K b - - 0 1", true);
    // The capture on b6 leads, then black's double step before its single one. The d7 pawn is
    // blocked by its own knight on d6.
    EXPECT_EQ(Texts_from(black, sq::a7), (std::vector<std::string>{"a7b6", "a7a5", "a7a6"}));
    EXPECT_TRUE(Texts_from(black, sq::d7).empty());
}

TEST_F(Generation, EnPassant) {
    struct Case {
        const char* fen;
        std::vector<std::string> expected;  // the en-passant captures, in list order
    };
    // Where two pawns can take, the one on the lower file comes first. The row without an
    // en-passant field has the same pawns as the first row, so the capture must depend on the
    // recorded target square and not on the pawns standing side by side.
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {"e5d6"}},
        {"4k3/8/8/2Pp4/8/8/8/4K3 w - d6 0 1", {"c5d6"}},
        {"4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1", {"c5d6", "e5d6"}},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", {"e4d3"}},
        {"4k3/8/8/8/2pPp3/8/8/4K3 b - d3 0 1", {"c4d3", "e4d3"}},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", {}},
        // A pawn beside the square but not beside the pawn that double-stepped.
        {"4k3/8/8/1P1p4/8/8/8/4K3 w - d6 0 1", {}},
    };
    for (const Case& c : cases) {
        // En passant belongs to the capture part, so the quiet generator is not needed.
        const Move_list list = Generated(c.fen, false);
        std::vector<std::string> found;
        for (int i = 0; i < list.move_count; ++i) {
            const Move move = list.moves[i];
            // Other captures are passed over, and the exact comparison below then also catches an
            // en-passant move where none is expected.
            if (Move_kind_of(move) != kind_taking_passage) continue;
            found.push_back(Move_text(move));
            EXPECT_EQ(Captured_name(move), Pawn) << c.fen;
            EXPECT_EQ(Move_name(move), Pawn) << c.fen;
            // The kind contributes 5 and the history nothing.
            EXPECT_EQ(list.scores[i], 5) << c.fen;
        }
        EXPECT_EQ(found, c.expected) << c.fen;
    }
}

TEST_F(Generation, EnPassantFollowsThePawnsOrdinaryCaptures) {
    // The en-passant target d6 is a lower square than f6 and still comes second: it is added after
    // the pawn's ordinary captures instead of being sorted among them.
    const Move_list list = Generated("4k3/8/5n2/3pP3/8/8/8/4K3 w - d6 0 1", false);
    EXPECT_EQ(Texts(list, 0, list.move_count), (std::vector<std::string>{"e5f6", "e5d6"}));
    const Move_list black = Generated("4k3/8/8/8/3Pp3/5N2/8/4K3 b - d3 0 1", false);
    EXPECT_EQ(Texts(black, 0, black.move_count), (std::vector<std::string>{"e4f3", "e4d3"}));
}

TEST_F(Generation, EnPassantNeverWrapsAcrossTheBoard) {
    // Targets set by hand one file over the edge: a pawn on the a-file must not take towards
    // the h-file, nor one on the h-file towards the a-file.
    struct Case {
        const char* fen;
        // File and rank of the target, both counted from 0, so 7, 4 is h5 with square number 4 * 8
        // + 7 = 39.
        int x, y;
    };
    const Case cases[] = {
        {"4k3/8/8/P6p/8/8/8/4K3 w - - 0 1", 7, 4},  // h5 = a5 + 7
        {"4k3/8/8/p6P/8/8/8/4K3 w - - 0 1", 0, 6},  // a7 = h5 + 9
        {"4k3/8/8/8/p6P/8/8/4K3 b - - 0 1", 7, 1},  // h2 = a4 - 9
        {"4k3/8/8/8/P6p/8/8/4K3 b - - 0 1", 0, 3},  // a4 = h4 - 7
    };
    for (const Case& c : cases) {
        Bitboard b = Position_from_fen(c.fen);
        // The flag and both coordinates have to be set together, since the flag says whether the
        // coordinates count.
        b.taking_passage_yes = 1;
        b.taking_passage_x = c.x;
        b.taking_passage_y = c.y;
        // None of these positions has an ordinary capture, so a single move in the list would be
        // the wrapped one.
        EXPECT_EQ(Generated(b, false).move_count, 0) << c.fen;
    }
}

// A position and whether each castling must be listed. A false is checked as strictly as a true.
struct Castling_case {
    const char* fen;
    bool queen_side, king_side;
};

// Collects the castling moves of one position and checks their squares, piece, score and order,
// then compares what was found with what the case expects. Meant for ordinary chess, where the
// king moves two squares from king_square.
void Expect_castling(const Castling_case& c, int king_square) {
    const Move_list list = Generated(c.fen, true);
    bool queen_side = false, king_side = false;
    // Castling counts as a quiet move, so the search begins after the captures.
    for (int i = list.capture_count; i < list.move_count; ++i) {
        const Move move = list.moves[i];
        const int kind = Move_kind_of(move);
        if (kind != kind_castling_queen && kind != kind_castling_king) continue;
        EXPECT_EQ(From_coord(move), king_square) << c.fen;
        EXPECT_EQ(Move_name(move), King) << c.fen;
        EXPECT_EQ(Captured_name(move), 0) << c.fen;
        EXPECT_EQ(list.scores[i], kind) << c.fen;
        if (kind == kind_castling_queen) {
            EXPECT_EQ(To_coord(move), king_square - 2) << c.fen;
            // Seeing the king side first means the order is wrong, so the flag must still be false
            // when the queen side turns up.
            EXPECT_FALSE(king_side) << "queen side comes first: " << c.fen;
            queen_side = true;
        } else {
            EXPECT_EQ(To_coord(move), king_square + 2) << c.fen;
            king_side = true;
        }
    }
    EXPECT_EQ(queen_side, c.queen_side) << c.fen;
    EXPECT_EQ(king_side, c.king_side) << c.fen;
}

TEST_F(Generation, CastlingWhite) {
    // The king's path and the rook's path follow different rules. An attack on b1 does no harm,
    // because the king does not cross it, but a piece on b1 blocks the rook. Attacks on the rooks
    // themselves are also allowed, while one on e1 forbids both sides. The last rows keep the
    // pieces in place and take away rights, so the rights alone decide.
    const Castling_case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        {"r3k2r/8/8/8/8/n7/8/R3K2R w KQkq - 0 1", true, true},     // b1 attacked
        {"r3k2r/8/8/8/8/1n6/8/R3K2R w KQkq - 0 1", false, true},   // c1 attacked
        {"r3k2r/8/8/8/8/2n5/8/R3K2R w KQkq - 0 1", false, true},   // d1 attacked
        {"r3k2r/8/8/b7/8/8/8/R3K2R w KQkq - 0 1", false, false},   // e1 attacked
        {"r3k2r/8/b7/8/8/8/8/R3K2R w KQkq - 0 1", true, false},    // f1 attacked
        {"r3k2r/8/1b6/8/8/8/8/R3K2R w KQkq - 0 1", true, false},   // g1 attacked
        {"r3k2r/8/8/8/8/8/4p3/R3K2R w KQkq - 0 1", false, false},  // d1 and f1 by a pawn
        {"r3k2r/8/8/8/8/8/8/R3KB1R w KQkq - 0 1", true, false},    // f1 occupied
        {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", true, false},    // g1 occupied
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", false, true},    // b1 occupied
        {"r3k2r/8/8/8/8/8/8/R1B1K2R w KQkq - 0 1", false, true},   // c1 occupied
        {"r3k2r/8/8/8/8/8/8/R2QK2R w KQkq - 0 1", false, true},    // d1 occupied
        {"r3k2r/6b1/2b5/8/8/8/8/R3K2R w KQkq - 0 1", true, true},  // a1 and h1 attacked
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", false, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", true, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", false, false},
    };
    for (const Castling_case& c : cases)
        Expect_castling(c, sq::e1);
}

TEST_F(Generation, CastlingBlack) {
    // The attacked squares mirror white's on the eighth rank; for example, the bishop on a3
    // reaches f8 and stops the king side, while the queen side stays open.
    const Castling_case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, true},
        {"r3k2r/8/N7/8/8/8/8/R3K2R b KQkq - 0 1", true, true},     // b8 attacked
        {"r3k2r/8/1N6/8/8/8/8/R3K2R b KQkq - 0 1", false, true},   // c8 attacked
        {"r3k2r/8/2N5/8/8/8/8/R3K2R b KQkq - 0 1", false, true},   // d8 attacked
        {"r3k2r/8/8/8/B7/8/8/R3K2R b KQkq - 0 1", false, false},   // e8 attacked
        {"r3k2r/8/8/8/8/B7/8/R3K2R b KQkq - 0 1", true, false},    // f8 attacked
        {"r3k2r/8/8/8/8/1B6/8/R3K2R b KQkq - 0 1", true, false},   // g8 attacked
        {"r3k2r/4P3/8/8/8/8/8/R3K2R b KQkq - 0 1", false, false},  // d8 and f8 by a pawn
        {"r3k1nr/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, false},    // g8 occupied
        {"rn2k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", false, true},    // b8 occupied
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQk - 0 1", false, true},
    };
    for (const Castling_case& c : cases)
        Expect_castling(c, sq::e8);
}

// Chess960: castling is the king taking its own rook, queen side first; every square king and
// rook cross must be empty but for the two of them, and none the king crosses attacked.
TEST_F(Generation, Chess960CastlingIsTheKingTakingItsRook) {
    struct Case {
        const char* fen;
        std::vector<std::string> castling;
    };
    // Wherever they start, the king ends on the c- or g-file and the rook on the d- or f-file. In
    // the row with the queen on a1, the king on d1 would go to c1 and the rook from b1 to d1. The
    // rook then no longer shields c1 from the queen, so the attack must be judged with the rook
    // gone.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1a1", "e1h1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {"e8a8", "e8h8"}},
        {"1k6/8/8/8/8/8/8/R1K4R w AH - 0 1", {"c1a1", "c1h1"}},
        {"1k6/8/8/8/8/8/8/RK5R w AH - 0 1", {"b1a1", "b1h1"}},
        {"1k6/8/8/8/8/8/8/R5KR w AH - 0 1", {"g1a1", "g1h1"}},   // g1h1: the king stays put
        {"1k6/8/8/8/8/8/8/R4KR1 w AG - 0 1", {"f1a1", "f1g1"}},  // f1g1: the two swap squares
        {"1k6/8/8/8/8/8/8/RN2K2R w AH - 0 1", {"e1h1"}},         // the rook's path is blocked
        {"1k6/8/8/8/8/8/8/R4NKR w AH - 0 1", {}},  // f1: the rook lands there, the king crosses it
        {"1k6/8/8/8/8/8/8/R2K1B1R w AH - 0 1", {"d1a1"}},        // the king's path is blocked
        {"1k6/8/8/8/8/8/5r2/RK5R w AH - 0 1", {"b1a1"}},         // the king would cross f1
        {"1k6/8/8/8/8/8/2r5/R5KR w AH - 0 1", {"g1h1"}},         // the king would land on c1
        {"1k6/8/8/8/8/8/8/qR1K4 w B - 0 1", {}},                 // the queen behind the rook
        {"1k6/8/8/8/8/8/8/RR4KR w BH - 0 1", {"g1b1", "g1h1"}},  // the inner rook castles
    };
    for (const Case& c : cases) {
        // The second argument of Position_from_fen selects Chess960, which changes how castling is
        // written: the target is the rook's square, as in e1h1, instead of e1g1.
        const Move_list list = Generated(Position_from_fen(c.fen, true), true);
        std::vector<std::string> castling;
        for (int i = list.capture_count; i < list.move_count; ++i) {
            const int kind = Move_kind_of(list.moves[i]);
            if (kind == kind_castling_queen || kind == kind_castling_king)
                castling.push_back(Move_text(list.moves[i]));
        }
        EXPECT_EQ(castling, c.castling) << c.fen;
    }
}

TEST_F(Generation, CastlingFollowsTheKingsOwnSteps) {
    const Move_list list = Generated("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true);
    EXPECT_EQ(Texts(list, 0, list.capture_count), (std::vector<std::string>{"a1a8", "h1h8"}));
    // Eight quiet moves are compared: five king steps, the two castlings and the first rook move.
    // The rook move shows that castling stays with the king's moves and is not put at the end of
    // the list.
    EXPECT_EQ(
        Texts(list, list.capture_count, list.capture_count + 8),
        (std::vector<std::string>{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "e1c1", "e1g1", "a1a2"}));
}

TEST_F(Generation, CaptureScoresAreVictimMinusMover) {
    struct Case {
        const char* fen;
        const char* move;
        int score;
    };
    // The scores are differences of piece codes, from pawn 1 to king 6: a pawn taking a queen
    // gives 5 - 1 = 4, and a king taking a pawn gives 1 - 6 = -5. The step e1d1 enters the rook's
    // line and is still listed, because the generators do not filter out moves that leave the king
    // attacked.
    const Case cases[] = {
        {"4k3/8/8/4q3/3P4/8/8/4K3 w - - 0 1", "d4e5", 4},   // pawn takes queen
        {"4k3/8/8/8/4b3/8/3N4/4K3 w - - 0 1", "d2e4", 1},   // knight takes bishop
        {"4k3/8/8/8/4n3/8/2B5/4K3 w - - 0 1", "c2e4", -1},  // bishop takes knight
        {"4k3/8/8/8/4p3/8/8/1Q2K3 w - - 0 1", "b1e4", -4},  // queen takes pawn
        {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1e2", -5},    // king takes pawn
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1d1", 0},      // a quiet king step
        {"4k3/4r3/8/8/8/8/8/4K3 b - - 0 1", "e7e1", 2},     // rook takes king
        {"4k3/8/8/3p4/4Q3/8/8/4K3 b - - 0 1", "d5e4", 4},   // black pawn takes queen
    };
    // This entry belongs to the first case, d4e5, which must still score 4 and not 504.
    history[sq::d4][sq::e5] = 500;  // ordinary captures ignore history
    for (const Case& c : cases) {
        const Move_list list = Generated(c.fen, true);
        const int i = Index_of(list, c.move);
        // Stops before a missing move's index of -1 is used on the scores.
        ASSERT_GE(i, 0) << c.fen << " " << c.move;
        EXPECT_EQ(list.scores[i], c.score) << c.fen << " " << c.move;
    }
}

TEST_F(Generation, CastlingPromotionAndEnPassantAddTheirKindToHistory) {
    // Entries are indexed by from square and then to square. The values differ, so a score taken
    // from the wrong entry shows up.
    history[sq::g1][sq::f3] = 42;
    history[sq::e5][sq::d6] = 1000;
    history[sq::e7][sq::e8] = 10;
    history[sq::e7][sq::d8] = 3;
    history[sq::e1][sq::g1] = 7;
    const Move_list start = Generated(Start_fen, true);
    EXPECT_EQ(start.scores[Index_of(start, "g1f3")], 42);
    EXPECT_EQ(start.scores[Index_of(start, "g1h3")], 0);
    const Move_list passage = Generated("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", false);
    // 1000 from history plus 5 for the kind.
    EXPECT_EQ(passage.scores[Index_of(passage, "e5d6")], 1005);
    const Move_list promotion = Generated("3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", false);
    // 10 from history plus 15 for a queen promotion; the knight promotion below is three lower at
    // 22. The captures on d8 use their own history entry: 3 + 25 = 28 for the queen.
    EXPECT_EQ(promotion.scores[Index_of(promotion, "e7e8q")], 25);
    EXPECT_EQ(promotion.scores[Index_of(promotion, "e7e8n")], 22);
    EXPECT_EQ(promotion.scores[Index_of(promotion, "e7d8q")], 28);
    EXPECT_EQ(promotion.scores[Index_of(promotion, "e7d8n")], 25);
    const Move_list castling = Generated("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true);
    // 7 from history plus 4 for castling king side. The queen side has no history, so its score is
    // the bare kind, 3.
    EXPECT_EQ(castling.scores[Index_of(castling, "e1g1")], 11);
    EXPECT_EQ(castling.scores[Index_of(castling, "e1c1")], 3);
}

TEST_F(Generation, AddCastlingAppendsTheWordAndItsScore) {
    history[sq::e8][sq::c8] = 20;
    Move_list list;
    // The counts are set by hand to a list of two captures and three quiet moves, so the new entry
    // must land at index 5. The earlier entries are not read.
    list.capture_count = 2;
    list.move_count = 5;
    Add_castling(list, sq::e8, sq::c8, kind_castling_queen);
    EXPECT_EQ(list.move_count, 6);
    EXPECT_EQ(list.capture_count, 2);
    // The whole packed word is compared: nothing captured, the castling kind, both squares and the
    // king as the mover.
    EXPECT_EQ(list.moves[5], Make_move_word(0, kind_castling_queen, sq::e8, sq::c8, King));
    // 20 from history plus 3 for castling queen side.
    EXPECT_EQ(list.scores[5], 23);
}

TEST_F(Generation, SideWithoutAKingHasNoKingMovesAndNoCastling) {
    Bitboard white = Position_from_fen("r3k2r/8/8/8/8/8/8/R6R w - - 0 1");
    // The rights are forced on although no king is there, so the generator cannot rely on the
    // rights alone to know that a king exists.
    white.castling_K = white.castling_Q = 1;
    Bitboard black = Position_from_fen("r6r/8/8/8/8/8/8/R3K2R b - - 0 1");
    black.castling_k = black.castling_q = 1;
    for (const Bitboard& b : {white, black}) {
        const Move_list list = Generated(b, true);
        // Without this an empty list would pass, because the loop below would check nothing.
        EXPECT_GT(list.move_count, 0);
        for (int i = 0; i < list.move_count; ++i) {
            EXPECT_NE(Move_name(list.moves[i]), King) << Move_text(list.moves[i]);
            const int kind = Move_kind_of(list.moves[i]);
            EXPECT_TRUE(kind == kind_quiet || kind == kind_capture) << Move_text(list.moves[i]);
        }
    }
}

// Pseudo-legal moves of a position of queens and kings, counted square by square.
int Queen_and_king_moves(const Bitboard& b) {
    // The white table serves as the side's own pieces, so the count is valid for white to move.
    // Squares are numbered rank * 8 + file.
    const auto own = [&](int f, int r) { return b.white_name_from_coord[r * 8 + f] != 0; };
    const auto any = [&](int f, int r) {
        return own(f, r) || b.black_name_from_coord[r * 8 + f] != 0;
    };
    int count = 0;
    for (int s = 0; s < 64; ++s) {
        const int name = b.white_name_from_coord[s];
        if (name != Queen && name != King) continue;
        for (int df = -1; df <= 1; ++df) {
            for (int dr = -1; dr <= 1; ++dr) {
                if (!df && !dr) continue;
                int f = s % 8 + df, r = s / 8 + dr;
                // A ray ends at the edge or in front of an own piece, and those squares are not
                // counted.
                while (f >= 0 && f < 8 && r >= 0 && r < 8 && !own(f, r)) {
                    ++count;
                    // An enemy square has already been counted as a capture when the ray stops
                    // there, and a king stops after its first step.
                    if (any(f, r) || name == King) break;
                    f += df;
                    r += dr;
                }
            }
        }
    }
    return count;
}

TEST_F(Generation, ListIsNeverWrittenPastItsCapacity) {
    // The guard words lie behind the list in the same object, so a write past the end of the list
    // changes them instead of unrelated memory.
    struct Guarded {
        Move_list list;
        std::uint32_t guard[1024];
    };
    const char* fens[] = {
        "QQQQQQQQ/Q6Q/Q6Q/Q5Q1/Q5Q1/Q6Q/Q3QQ1Q/QQQQ3Q w - - 0 1",
        "QQQQQQQQ/Q6Q/Q6Q/Q5Q1/Q5Q1/Q6Q/Q3QQ1Q/QQQQ2KQ w - - 0 1",
    };
    for (const char* fen : fens) {
        const Bitboard b = Position_from_fen(fen);
        // Makes sure the position really has more moves than the list can hold; otherwise the test
        // would not reach the limit.
        ASSERT_GT(Queen_and_king_moves(b), 256) << fen;
        Guarded g;
        // The pattern marks the guard and also leaves nonsense in the list's counts, so the
        // capture generator has to set them itself.
        std::memset(&g, 0xA5, sizeof g);
        Generate_captures_white(b, g.list);
        const int captures = g.list.capture_count;
        Generate_quiet_white(b, g.list);
        EXPECT_EQ(g.list.capture_count, captures) << fen;
        // Exactly 256 also shows that generation fills the last slot and does not give up early.
        EXPECT_EQ(g.list.move_count, 256) << fen;
        for (std::uint32_t word : g.guard)
            ASSERT_EQ(word, 0xA5A5A5A5u) << fen;
        for (int i = 0; i < 256; ++i) {
            const Move move = g.list.moves[i];
            // The mover stored in each word must match the piece on its from square, which a slot
            // still holding the fill pattern or a damaged word would be unlikely to do.
            ASSERT_EQ(Move_name(move), b.white_name_from_coord[From_coord(move)]) << fen;
            // There are no black pieces in these positions, so the capture part is empty and the
            // quiet generator does all the filling.
            ASSERT_EQ(Move_kind_of(move), i < captures ? kind_capture : kind_quiet) << fen;
        }
        // A full list takes no castling either.
        Add_castling(g.list, sq::e1, sq::g1, kind_castling_king);
        // Castling is added through its own function, so that function needs its own check of the
        // limit.
        EXPECT_EQ(g.list.move_count, 256);
        EXPECT_EQ(g.guard[0], 0xA5A5A5A5u);
    }
}

}  // namespace
