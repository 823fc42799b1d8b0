/*
 * Checks that making a move updates the board record correctly and that unmaking it restores the
 * record exactly. The tests find a generated move by its text, make it with an undo record, look
 * at the fields, and unmake it with the same list, index and undo record. Making a move leaves
 * colour_move and hash_key alone, so the caller switches sides and updates the key itself. The
 * first tests look at single rules such as castling rights and promotion gains, and the last ones
 * walk whole move trees and compare the incremental values with ones computed from scratch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/non_pawn_material.h"
#include "board/record_check.h"
#include "board/zobrist.h"
#include "support/positions.h"

namespace {

// A position with its key and material set, as a search starts from.
Bitboard Searchable(const std::string& fen, bool chess960 = false) {
    // Tests that compare an updated key with a fresh one call Zobrist_init before coming here,
    // since the full key is built from those tables.
    Bitboard b = Position_from_fen(fen, chess960);
    Hash_key_full(b);
    b.eval = Material_of(b);
    return b;
}

// One generated move of the side to move, by its text, with the list it stands in.
struct Found_move {
    // The make and unmake functions take a list and an index, not a move word, so the list has to
    // live as long as the move is in use.
    Move_list list;
    // Stays at -1 when no generated move has the text, so it must be checked before it is used as
    // an index where that can happen.
    int index = -1;
};

// The generator is a template on the side to move, so colour_move has to be right before the call.
// The moves are not filtered for legality here.
Found_move Find(const Bitboard& b, const std::string& text) {
    Found_move found;
    if (b.colour_move == 1)
        Generate_all<White>(b, found.list);
    else
        Generate_all<Black>(b, found.list);
    for (int i = 0; i < found.list.move_count; ++i) {
        if (Move_text(found.list.moves[i]) == text) found.index = i;
    }
    return found;
}

// The side comes from colour_move, which the make functions do not change, so Unmake on the same
// record picks the same side without further work.
void Make(Bitboard& b, const Found_move& m, Move_undo& undo) {
    if (b.colour_move == 1)
        Make_move_white(b, m.list, m.index, undo);
    else
        Make_move_black(b, m.list, m.index, undo);
}

// If the caller has switched colour_move since Make, it must switch it back first, or the move is
// unmade for the wrong side.
void Unmake(Bitboard& b, const Found_move& m, Move_undo& undo) {
    if (b.colour_move == 1)
        Unmake_move_white(b, m.list, m.index, undo);
    else
        Unmake_move_black(b, m.list, m.index, undo);
}

// Makes the move, checks the record is well formed, hands it to `check`, then unmakes it and
// checks that every field is back.
template <class Check>
void Make_and_take_back(const std::string& fen, const std::string& text, Check check) {
    Bitboard b = Searchable(fen);
    // Taken after the key and eval are set, so the comparison at the end covers them as well.
    const Bitboard before = b;
    const Found_move m = Find(b, text);
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next case.
    ASSERT_GE(m.index, 0) << fen << " " << text;
    Move_undo undo;
    Make(b, m, undo);
    EXPECT_EQ(Record_fault(b), "") << fen << " " << text;
    // These two fields belong to the caller, and a make that wrote them would clash with the
    // separate key update.
    EXPECT_EQ(b.colour_move, before.colour_move);
    EXPECT_EQ(b.hash_key, before.hash_key);
    // Runs while the move is still on the board: the first argument is the old position and the
    // second the new one.
    check(before, b);
    Unmake(b, m, undo);
    EXPECT_EQ(Record_difference(before, b), "") << fen << " " << text;
}

Bitmask Bit(int s) {
    // The one has the full width of Bitmask, because shifting a plain int could not reach squares
    // up to 63.
    return Bitmask{1} << s;
}

TEST(MakeMove, DoubleStepsSetTheEnPassantSquare) {
    Bitboard b = Searchable(Start_fen);
    const Bitboard start = b;
    const Found_move e4 = Find(b, "e2e4");
    // Each move gets its own undo record, because three moves are on the board at once and are
    // taken back in reverse order.
    Move_undo undo_e4;
    Make(b, e4, undo_e4);
    // Flipping both squares clears e2, which was set, and sets e4, which was empty.
    EXPECT_EQ(b.all_white_piece, start.all_white_piece ^ Bit(sq::e2) ^ Bit(sq::e4));
    EXPECT_EQ(b.white_piece[Pawn], start.white_piece[Pawn] ^ Bit(sq::e2) ^ Bit(sq::e4));
    EXPECT_EQ(b.all_piece, start.all_piece ^ Bit(sq::e2) ^ Bit(sq::e4));
    EXPECT_EQ(b.white_name_from_coord[sq::e4], Pawn);
    EXPECT_EQ(b.white_name_from_coord[sq::e2], 0);
    EXPECT_EQ(b.taking_passage_yes, 1);
    // The square is stored as file and rank counted from 0, and it is the one the pawn skipped:
    // file 4 and rank 2 are e3. After e7e5 the rank is 5, for e6.
    EXPECT_EQ(b.taking_passage_x, 4);
    EXPECT_EQ(b.taking_passage_y, 2);

    // Make does not pass the turn, so the test does. Without this, Find would generate White's
    // moves again and e7e5 would not be among them.
    b.colour_move = 0;
    // Copied after the turn is switched, so colour_move must be 0 again when the record is
    // compared with it below.
    const Bitboard after_e4 = b;
    const Found_move e5 = Find(b, "e7e5");
    Move_undo undo_e5;
    Make(b, e5, undo_e5);
    EXPECT_EQ(b.taking_passage_yes, 1);
    EXPECT_EQ(b.taking_passage_x, 4);
    EXPECT_EQ(b.taking_passage_y, 5);
    EXPECT_EQ(b.black_piece[Pawn], start.black_piece[Pawn] ^ Bit(sq::e7) ^ Bit(sq::e5));

    // Any other move clears the flag alone; the file and rank stay as they were.
    b.colour_move = 1;
    const Bitboard after_e5 = b;
    const Found_move a3 = Find(b, "a2a3");
    Move_undo undo_a3;
    Make(b, a3, undo_a3);
    EXPECT_EQ(b.taking_passage_yes, 0);
    EXPECT_EQ(b.taking_passage_x, 4);
    EXPECT_EQ(b.taking_passage_y, 5);
    Unmake(b, a3, undo_a3);
    EXPECT_EQ(Record_difference(after_e5, b), "");

    b.colour_move = 0;
    Unmake(b, e5, undo_e5);
    // The file and rank of e3 come back through undo_e5, although e7e5 had overwritten them with
    // those of e6.
    EXPECT_EQ(b.taking_passage_yes, 1);
    EXPECT_EQ(b.taking_passage_x, 4);
    EXPECT_EQ(b.taking_passage_y, 2);
    EXPECT_EQ(Record_difference(after_e4, b), "");
    b.colour_move = 1;
    Unmake(b, e4, undo_e4);
    EXPECT_EQ(Record_difference(start, b), "");
}

TEST(MakeMove, KingAndRookMovesDropTheirRights) {
    struct Case {
        const char* fen;
        const char* move;
        // The order is K, Q, k, q, as in a FEN. A king move clears both rights of its side, a rook
        // leaving its corner clears one.
        int K, Q, k, q;  // the rights after the move
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", 0, 0, 1, 1},
        // Unmake gives back what was there, also a right that was already gone.
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", "e1d1", 0, 0, 1, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h5", 0, 1, 1, 1},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8b8", 1, 1, 1, 0},
        // A rook that is not on its corner takes no right with it.
        {"r3k2r/8/8/8/8/8/7R/R3K2R w KQkq - 0 1", "h2h3", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Capturing the case by reference is fine, because the lambda runs before the call returns
        // and is not kept.
        Make_and_take_back(c.fen, c.move, [&c](const Bitboard&, const Bitboard& b) {
            EXPECT_EQ(b.castling_K, c.K) << c.fen << " " << c.move;
            EXPECT_EQ(b.castling_Q, c.Q) << c.fen << " " << c.move;
            EXPECT_EQ(b.castling_k, c.k) << c.fen << " " << c.move;
            EXPECT_EQ(b.castling_q, c.q) << c.fen << " " << c.move;
        });
    }
}

TEST(MakeMove, CapturingARookOnItsCornerDropsThatRight) {
    // One move touches two corners: the rook leaves a1, which ends castling_Q, and lands on a8,
    // which ends castling_q.
    Make_and_take_back("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8",
                       [](const Bitboard& before, const Bitboard& b) {
                           EXPECT_EQ(b.castling_Q, 0);
                           EXPECT_EQ(b.castling_q, 0);
                           EXPECT_EQ(b.castling_K, 1);
                           EXPECT_EQ(b.castling_k, 1);
                           // The eval counts from White's side and a rook is worth 600, so a
                           // capture by Black lowers it by the same amount.
                           EXPECT_EQ(b.eval, before.eval + 600);
                           EXPECT_EQ(b.white_name_from_coord[sq::a8], Rook);
                           EXPECT_EQ(b.black_name_from_coord[sq::a8], 0);
                           EXPECT_EQ(b.black_piece[Rook], Bit(sq::h8));
                       });
    Make_and_take_back("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1",
                       [](const Bitboard& before, const Bitboard& b) {
                           EXPECT_EQ(b.castling_K, 0);
                           EXPECT_EQ(b.castling_k, 0);
                           EXPECT_EQ(b.castling_Q, 1);
                           EXPECT_EQ(b.castling_q, 1);
                           EXPECT_EQ(b.eval, before.eval - 600);
                       });
    Make_and_take_back("r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1", "b7a8q",
                       [](const Bitboard& before, const Bitboard& b) {
                           EXPECT_EQ(b.castling_q, 0);
                           EXPECT_EQ(b.castling_k, 1);
                           // The rook brings 600, the new queen 1100, and the pawn that disappears
                           // costs 100, which makes 1600.
                           EXPECT_EQ(b.eval, before.eval + 1600);
                           EXPECT_EQ(b.white_name_from_coord[sq::a8], Queen);
                           EXPECT_EQ(b.black_name_from_coord[sq::a8], 0);
                           EXPECT_EQ(b.white_piece[Pawn], before.white_piece[Pawn] ^ Bit(sq::b7));
                           EXPECT_EQ(b.white_piece[Queen], Bit(sq::a8));
                           EXPECT_EQ(b.black_piece[Rook], Bit(sq::h8));
                       });
    Make_and_take_back("r3k2r/8/8/8/8/8/6p1/R3K2R b KQkq - 0 1", "g2h1n",
                       [](const Bitboard& before, const Bitboard& b) {
                           EXPECT_EQ(b.castling_K, 0);
                           EXPECT_EQ(b.castling_Q, 1);
                           // Black gains 600 for the rook and 400 for the knight and gives up a
                           // pawn of 100, so the eval falls by 900.
                           EXPECT_EQ(b.eval, before.eval - 900);
                           EXPECT_EQ(b.black_name_from_coord[sq::h1], Knight);
                       });
    // Taking a rook away from its corner leaves the owner's rights alone.
    Make_and_take_back("r3k2r/7r/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h7",
                       [](const Bitboard&, const Bitboard& b) {
                           // White's own right goes because its rook left h1, while Black still
                           // has the rook on h8 that the right needs.
                           EXPECT_EQ(b.castling_K, 0);
                           EXPECT_EQ(b.castling_k, 1);
                           EXPECT_EQ(b.castling_q, 1);
                       });
}

TEST(MakeMove, CastlingMovesKingAndRook) {
    Make_and_take_back("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1",
                       [](const Bitboard& before, const Bitboard& b) {
                           EXPECT_EQ(b.white_piece[King], Bit(sq::g1));
                           // The king's move to g1 also carries the rook from h1 to f1, and the a1
                           // rook stays.
                           EXPECT_EQ(b.white_piece[Rook], Bit(sq::a1) | Bit(sq::f1));
                           EXPECT_EQ(b.all_white_piece, Bit(sq::a1) | Bit(sq::f1) | Bit(sq::g1));
                           // The board of all pieces has to remain the union of both sides, and
                           // Black's part did not change.
                           EXPECT_EQ(b.all_piece, before.all_black_piece | b.all_white_piece);
                           EXPECT_EQ(b.white_name_from_coord[sq::g1], King);
                           EXPECT_EQ(b.white_name_from_coord[sq::f1], Rook);
                           EXPECT_EQ(b.white_name_from_coord[sq::e1], 0);
                           EXPECT_EQ(b.white_name_from_coord[sq::h1], 0);
                           EXPECT_EQ(b.castling_K, 0);
                           EXPECT_EQ(b.castling_Q, 0);
                           EXPECT_EQ(b.castling_k, 1);
                           EXPECT_EQ(b.eval, before.eval);
                       });
    Make_and_take_back("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1",
                       [](const Bitboard&, const Bitboard& b) {
                           EXPECT_EQ(b.white_piece[King], Bit(sq::c1));
                           // On this side the rook ends next to the king on d1, having come from
                           // a1.
                           EXPECT_EQ(b.white_piece[Rook], Bit(sq::d1) | Bit(sq::h1));
                           EXPECT_EQ(b.white_name_from_coord[sq::d1], Rook);
                           EXPECT_EQ(b.castling_K, 0);
                           EXPECT_EQ(b.castling_Q, 0);
                       });
    Make_and_take_back("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8",
                       [](const Bitboard&, const Bitboard& b) {
                           EXPECT_EQ(b.black_piece[King], Bit(sq::c8));
                           EXPECT_EQ(b.black_piece[Rook], Bit(sq::d8) | Bit(sq::h8));
                           EXPECT_EQ(b.black_name_from_coord[sq::d8], Rook);
                           EXPECT_EQ(b.black_name_from_coord[sq::a8], 0);
                           EXPECT_EQ(b.castling_k, 0);
                           EXPECT_EQ(b.castling_q, 0);
                           EXPECT_EQ(b.castling_K, 1);
                       });
    Make_and_take_back("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8",
                       [](const Bitboard&, const Bitboard& b) {
                           EXPECT_EQ(b.black_piece[King], Bit(sq::g8));
                           EXPECT_EQ(b.black_piece[Rook], Bit(sq::a8) | Bit(sq::f8));
                       });
}

// Chess960 castling, written as the king taking its rook: king and rook land on the files of
// chess castling, also when one of them stays put or they swap squares.
TEST(MakeMove, Chess960CastlingPutsKingAndRookOnTheCastlingFiles) {
    // This test compares an updated key with a full one, so the tables have to be filled before
    // the first position is set up.
    Zobrist_init();
    struct Case {
        const char* fen;
        const char* move;
        int king;
        // All rooks of the side after the move, so a rook that took no part must still be there.
        Bitmask rooks;
    };
    // In the first case king and rook swap f1 and g1. In the g8h8 case the king stays on g8 and
    // only the rook moves, to f8. Clearing a start square after setting a target square would
    // erase a piece in such cases.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R4KR1 w AG - 0 1", "f1g1", sq::g1, Bit(sq::a1) | Bit(sq::f1)},
        {"4k3/8/8/8/8/8/8/R4KR1 w AG - 0 1", "f1a1", sq::c1, Bit(sq::d1) | Bit(sq::g1)},
        {"rk5r/8/8/8/8/8/8/RK5R w AHah - 0 1", "b1a1", sq::c1, Bit(sq::d1) | Bit(sq::h1)},
        {"r5kr/8/8/8/8/8/8/R5KR b AHah - 0 1", "g8h8", sq::g8, Bit(sq::a8) | Bit(sq::f8)},
        {"2r1k2r/2p1p3/8/8/8/8/2P1P3/1RK1R2R w EBk - 0 1", "c1e1", sq::g1,
         Bit(sq::b1) | Bit(sq::f1) | Bit(sq::h1)},
        {"2r1k2r/2p1p3/8/8/8/8/2P1P3/1RK1R2R w EBk - 0 1", "c1b1", sq::c1,
         Bit(sq::d1) | Bit(sq::e1) | Bit(sq::h1)},
        {"rr4kr/8/8/8/8/8/8/RR4KR b Bb - 0 1", "g8b8", sq::c8,
         Bit(sq::a8) | Bit(sq::d8) | Bit(sq::h8)},
    };
    for (const Case& c : cases) {
        Bitboard b = Searchable(c.fen, true);
        const Bitboard before = b;
        const Found_move m = Find(b, c.move);
        ASSERT_GE(m.index, 0) << c.fen << " " << c.move;
        const int kind = Move_kind_of(m.list.moves[m.index]);
        // The move text names the rook's own square as the target, so the kind is what tells
        // castling from an ordinary move or capture.
        EXPECT_TRUE(kind == kind_castling_queen || kind == kind_castling_king) << c.move;
        const bool white = b.colour_move == 1;
        Move_undo undo;
        Make(b, m, undo);
        EXPECT_EQ(Record_fault(b), "") << c.fen << " " << c.move;
        EXPECT_EQ(white ? b.white_piece[King] : b.black_piece[King], Bit(c.king)) << c.move;
        EXPECT_EQ(white ? b.white_piece[Rook] : b.black_piece[Rook], c.rooks) << c.move;
        EXPECT_EQ((white ? b.white_name_from_coord : b.black_name_from_coord)[c.king], King);
        EXPECT_EQ(white ? b.castling_K | b.castling_Q : b.castling_k | b.castling_q, 0);
        // Castling takes both rights from the side that castles and none from the opponent.
        EXPECT_EQ(
            white ? b.castling_k | b.castling_q : b.castling_K | b.castling_Q,
            white ? before.castling_k | before.castling_q : before.castling_K | before.castling_Q);
        // The update is incremental, so it is checked against a key computed from scratch on a
        // copy of the same position.
        Hash_key_update(white ? 1 : 0, m.list, m.index, b);
        Bitboard fresh = b;
        Hash_key_full(fresh);
        EXPECT_EQ(b.hash_key, fresh.hash_key) << c.fen << " " << c.move;
        // The same call a second time cancels the first and restores the old key. Here it runs
        // while the move is still made, whereas Walk makes that call after unmaking.
        Hash_key_update(white ? 1 : 0, m.list, m.index, b);
        Unmake(b, m, undo);
        EXPECT_EQ(Record_difference(before, b), "") << c.fen << " " << c.move;
    }
}

// In Chess960 a right belongs to its rook's square: another rook on the rank leaves it alone.
TEST(MakeMove, Chess960RightsFollowTheCastlingRooks) {
    struct Case {
        const char* move;
        // The order here is Q, K, q, k, with the queen side first, unlike the table for ordinary
        // chess above.
        int Q, K, q, k;
    };
    // White has rooks on a1, b1 and h1, and its rights belong to b1 and h1. So b1b8 ends Q by
    // leaving and q by capturing, and h1h8 does the same for K and k.
    const Case cases[] = {
        {"a1a2", 1, 1, 1, 1},                        // the outer rook is not the one that castles
        {"b1b2", 0, 1, 1, 1}, {"b1b8", 0, 1, 0, 1},  // takes black's castling rook
        {"h1h8", 1, 0, 1, 0}, {"g1f1", 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // A new record for each case, so no move has to be taken back. The flag makes the setup
        // read the rights as Chess960 rights.
        Bitboard b = Searchable("rr4kr/8/8/8/8/8/8/RR4KR w BHbh - 0 1", true);
        const Found_move m = Find(b, c.move);
        ASSERT_GE(m.index, 0) << c.move;
        Move_undo undo;
        Make(b, m, undo);
        EXPECT_EQ(b.castling_Q, c.Q) << c.move;
        EXPECT_EQ(b.castling_K, c.K) << c.move;
        EXPECT_EQ(b.castling_q, c.q) << c.move;
        EXPECT_EQ(b.castling_k, c.k) << c.move;
    }
}

TEST(MakeMove, EnPassantTakesThePawnBesideIt) {
    Make_and_take_back("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3",
                       [](const Bitboard& before, const Bitboard& b) {
                           // The captured pawn stood on e4, not on the target e3, so the capture
                           // must clear a square that is neither the start nor the target of the
                           // move.
                           EXPECT_EQ(b.all_white_piece, Bit(sq::e1));
                           EXPECT_EQ(b.white_piece[Pawn], 0u);
                           EXPECT_EQ(b.white_name_from_coord[sq::e4], 0);
                           EXPECT_EQ(b.black_name_from_coord[sq::e3], Pawn);
                           EXPECT_EQ(b.eval, before.eval - 100);
                           // The flag lasts for one reply only, and the capture uses it up.
                           EXPECT_EQ(b.taking_passage_yes, 0);
                       });
    Make_and_take_back("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6",
                       [](const Bitboard& before, const Bitboard& b) {
                           EXPECT_EQ(b.black_piece[Pawn], 0u);
                           // For White the captured pawn is one rank below the target: the move
                           // ends on d6 and d5 is emptied.
                           EXPECT_EQ(b.black_name_from_coord[sq::d5], 0);
                           EXPECT_EQ(b.white_piece[Pawn], Bit(sq::d6));
                           EXPECT_EQ(b.eval, before.eval + 100);
                       });
}

TEST(MakeMove, PromotionsChangeMaterialByTheNewPiece) {
    struct Case {
        const char* fen;
        const char* move;
        // The gain is the new piece less the pawn, plus what was captured, with a minus sign for
        // Black. A queen gives 1100 - 100 = 1000, and a7b8r gives 600 - 100 + 400 = 900 for taking
        // a knight.
        int gain, piece;
    };
    const Case cases[] = {
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8n", 300, Knight},
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8b", 300, Bishop},
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8r", 500, Rook},
        {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7a8q", 1000, Queen},
        {"7k/8/8/8/8/8/p7/7K b - - 0 1", "a2a1q", -1000, Queen},
        {"1n5k/P7/8/8/8/8/8/K7 w - - 0 1", "a7b8r", 900, Rook},
        {"7k/8/8/8/8/8/p7/1B5K b - - 0 1", "a2b1n", -700, Knight},
    };
    for (const Case& c : cases) {
        Make_and_take_back(c.fen, c.move, [&](const Bitboard& before, const Bitboard& b) {
            // The move is looked up again in the old position, because in the new one the pawn is
            // gone and the text would not be found.
            const Found_move m = Find(before, c.move);
            const int to = To_coord(m.list.moves[m.index]);
            EXPECT_EQ(b.eval, before.eval + c.gain) << c.move;
            const auto& names =
                before.colour_move == 1 ? b.white_name_from_coord : b.black_name_from_coord;
            const auto& pieces = before.colour_move == 1 ? b.white_piece : b.black_piece;
            EXPECT_EQ(names[to], c.piece) << c.move;
            // Each position has a single pawn, so its board must be empty once the pawn has
            // promoted.
            EXPECT_EQ(pieces[Pawn], 0u) << c.move;
            EXPECT_EQ(pieces[c.piece], Bit(to)) << c.move;
        });
    }
}

TEST(MakeMove, TakingAKingIsWorthNinetyThousand) {
    // The generator does not leave out captures of the king, so make and unmake have to handle
    // them, and the value must be counted like that of other pieces.
    Make_and_take_back("4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "e7e8",
                       [](const Bitboard& before, const Bitboard& b) {
                           EXPECT_EQ(b.eval, before.eval + 90000);
                           EXPECT_EQ(b.black_piece[King], 0u);
                       });
    Make_and_take_back("4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", "d2e1q",
                       [](const Bitboard& before, const Bitboard& b) {
                           // Black gains 90000 for the king and 1000 for turning a pawn into a
                           // queen in the same move.
                           EXPECT_EQ(b.eval, before.eval - 90000 - 1000);
                           EXPECT_EQ(b.white_piece[King], 0u);
                       });
}

TEST(MakeMove, AWordOfUnknownKindChangesOnlyTheEnPassantFlag) {
    Bitboard b = Searchable("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const Bitboard before = b;
    Move_list list;
    // Kinds 0 and 9 belong to no known move. The second word also names a captured pawn, which
    // must not be removed.
    list.moves[0] = Make_move_word(0, 0, sq::e5, sq::e6, Pawn);
    list.moves[1] = Make_move_word(Pawn, 9, sq::e5, sq::d6, Pawn);
    list.capture_count = list.move_count = 2;
    for (int i = 0; i < 2; ++i) {
        Move_undo undo;
        // This value is not the union of the two sides, so a make or unmake that recomputed the
        // field would show up in the comparison.
        b.all_piece = 12345;  // left as it was, not recomputed
        Make_move_white(b, list, i, undo);
        Bitboard expected = before;
        // The position starts with the flag set for d6, and it is cleared even when the kind is
        // unknown.
        expected.taking_passage_yes = 0;
        expected.all_piece = 12345;
        EXPECT_EQ(Record_difference(expected, b), "");
        Unmake_move_white(b, list, i, undo);
        // Unmake restores the flag from the undo record but leaves all_piece as it found it.
        expected.taking_passage_yes = 1;
        EXPECT_EQ(Record_difference(expected, b), "");
        // Puts the true value back, so the second word starts from the same position as the first.
        b.all_piece = before.all_piece;
    }
}

// Every generated move (legal or not) at every node of a walk to the given depth: make leaves a
// well-formed record with the material and, for a legal move, the key the position should
// have; unmake and a second key update give back the record exactly.
struct Walk {
    // First index is the side that moved, 0 for Black and 1 for White. The second is the kind,
    // whose highest value is 25, a capture promoting to a queen. Only legal moves are marked.
    bool kinds_seen[2][26] = {};
    // Empty while all is well. Once it is set, the loops at every depth stop, and the text reaches
    // the test that started the walk.
    std::string failure;
    // Counts every move made, also those that turn out to be illegal.
    long moves = 0;

    template <Color Us>
    void Node(Bitboard& b, int depth) {
        // Each level needs its own list, because the one above is still in use when its move is
        // unmade.
        Move_list list;
        Generate_all<Us>(b, list);
        for (int i = 0; i < list.move_count && failure.empty(); ++i) {
            const Move move = list.moves[i];
            const Bitboard before = b;
            // Keeps the first failure, since later ones may only follow from it. It prints the
            // position from before the move, because the record may be damaged by then.
            const auto fail = [&](const std::string& what) {
                if (failure.empty())
                    failure = "after " + Move_text(move) + " in " + Fen_of(before) + ": " + what;
            };
            Move_undo undo;
            Make_move<Us>(b, list, i, undo);
            ++moves;
            if (const std::string fault = Record_fault(b); !fault.empty()) fail(fault);
            // Make changes the eval step by step, so it is compared with a count over the pieces.
            if (b.eval != Material_of(b)) fail("eval is not the material balance");
            // The recount is done on a copy, so that a wrong sum in the real record is reported
            // and not overwritten.
            Bitboard recounted = b;
            Non_pawn_full(recounted);
            if (const std::string sum = Record_difference(recounted, b); !sum.empty())
                fail(sum + " differs from its count over the pieces");
            if (b.colour_move != before.colour_move || b.hash_key != before.hash_key)
                fail("make wrote colour_move or hash_key");
            // The move is legal only if it does not leave the mover's own king attacked, which can
            // be seen only after it is made. An illegal move is not searched deeper and gets no
            // key update.
            if (!King_attacked<Us>(b)) {
                kinds_seen[Us][Move_kind_of(move)] = true;
                // Must come before going deeper, because the moves below start from this key.
                Hash_key_update<Us>(list, i, b);
                Bitboard fresh = b;
                Hash_key_full(fresh);
                if (fresh.hash_key != b.hash_key) fail("updated key differs");
                // The side to move is passed as a template argument, since colour_move in the
                // record is not switched during the walk.
                if (depth > 1 && failure.empty()) Node<Opponent(Us)>(b, depth - 1);
                Unmake_move<Us>(b, list, i, undo);
                // Repeating the update removes the first one, and it works here on the unmade
                // position.
                Hash_key_update<Us>(list, i, b);
            } else {
                // The key was not touched on this path, so a second update would spoil it.
                Unmake_move<Us>(b, list, i, undo);
            }
            if (const std::string field = Record_difference(before, b); !field.empty())
                fail("unmake left " + field + " changed");
        }
    }
};

TEST(MakeMove, EveryNodeOfDepthThreeRestoresTheRecordAndKeepsTheKey) {
    Zobrist_init();
    // One walk serves all positions, so the kinds seen add up over the whole set.
    Walk walk;
    for (const std::string& fen : Perft_fens) {
        Bitboard b = Searchable(fen);
        if (b.colour_move == 1)
            walk.Node<White>(b, 3);
        else
            walk.Node<Black>(b, 3);
        // Stops at the first bad position, because a walk with a failure set would skip every move
        // of the next one.
        ASSERT_EQ(walk.failure, "") << fen;
    }
    // Guards against passing without testing much, for example if the generator returned nearly
    // empty lists.
    EXPECT_GT(walk.moves, 100000);
    // These are the five plain kinds, then 10 and 20 plus the pieces Knight to Queen (2 to 5).
    // Both sides must have played each of them legally.
    const int kinds[] = {1, 2, 3, 4, 5, 12, 13, 14, 15, 22, 23, 24, 25};
    for (int colour = 0; colour < 2; ++colour) {
        for (int kind : kinds)
            EXPECT_TRUE(walk.kinds_seen[colour][kind]) << "colour " << colour << " kind " << kind;
    }
}

TEST(MakeMove, EveryChess960NodeOfDepthThreeRestoresTheRecordAndKeepsTheKey) {
    Zobrist_init();
    Walk walk;
    // A copy, so that the extra positions with unusual castling are not added to the shared list.
    std::vector<std::string> fens = Chess960_start_fens;
    for (const char* fen :
         {"r1k4r/8/8/8/8/8/8/R1K4R w AHah - 0 1", "rr4kr/8/8/8/8/8/8/RR4KR b Bb - 0 1",
          "4k3/8/8/8/8/8/8/R4KR1 w AG - 0 1", "2r1k2r/2p1p3/8/8/8/8/2P1P3/1RK1R2R w EBk - 0 1"})
        fens.push_back(fen);
    for (const std::string& fen : fens) {
        Bitboard b = Searchable(fen, true);
        if (b.colour_move == 1)
            walk.Node<White>(b, 3);
        else
            walk.Node<Black>(b, 3);
        ASSERT_EQ(walk.failure, "") << fen;
    }
    // Only the two castling kinds are required here, as they are where Chess960 differs, and the
    // test above covers the rest.
    for (int colour = 0; colour < 2; ++colour) {
        EXPECT_TRUE(walk.kinds_seen[colour][kind_castling_queen]) << "colour " << colour;
        EXPECT_TRUE(walk.kinds_seen[colour][kind_castling_king]) << "colour " << colour;
    }
}

}  // namespace
