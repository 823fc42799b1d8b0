/*
 * Checks the text that Consistency_test writes to standard output when two board records differ,
 * and that equal records write nothing. Each test takes a reference record, changes fields in a
 * copy, and compares the captured output with the exact lines expected. The order of the lines is
 * part of what is checked: single fields first, then the piece boards by piece code, then the name
 * tables by square.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/consistency.h"
#include "board/zobrist.h"
#include "support/positions.h"

namespace {

std::string Report_of(const Bitboard& test, const Bitboard& bitboard) {
    // The capture must start before the call and be collected after it. The reference goes first
    // and the changed copy second.
    testing::internal::CaptureStdout();
    Consistency_test(test, bitboard);
    return testing::internal::GetCapturedStdout();
}

Bitboard Reference() {
    // The Zobrist tables are filled before the full key is computed from them.
    Zobrist_init();
    Bitboard b =
        Position_from_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    Hash_key_full(b);
    // A fixed eval gives the tests a known base to move away from.
    b.eval = 0;
    return b;
}

// These four lines lack their ending: the tests append the index and a newline, as in "2\n".
const std::string White_piece = "white test_white_piece[n] = bitboard->white_piece[n]";
const std::string Black_piece = "white test_black_piece[n] = bitboard->black_piece[n]";
const std::string White_name =
    "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]";
const std::string Black_name =
    "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]";

TEST(ConsistencyTest, EqualRecordsWriteNothing) {
    const Bitboard b = Reference();
    EXPECT_EQ(Report_of(b, b), "");
    Bitboard black = Position_from_fen(Start_fen);
    black.colour_move = 0;
    EXPECT_EQ(Report_of(black, black), "");
}

TEST(ConsistencyTest, EachDifferenceWritesItsOwnLine) {
    const Bitboard test = Reference();
    Bitboard live = test;
    live.eval += 100;
    EXPECT_EQ(Report_of(test, live), "white test_eval != bitboard->eval\n");
    live = test;
    // Flipping one bit in one piece board leaves all_white_piece and the name table as they were,
    // so just one line is due.
    live.white_piece[2] ^= 1;
    EXPECT_EQ(Report_of(test, live), White_piece + "2\n");
    live = test;
    // Square 60 is e8, where the black king stands, so writing 0 there is a real change.
    live.black_name_from_coord[60] = 0;
    EXPECT_EQ(Report_of(test, live), Black_name + "60\n");
    live = test;
    live.hash_key ^= 1;
    EXPECT_EQ(Report_of(test, live), "white test_hash_key !=  bitboard->hash_key\n");
}

TEST(ConsistencyTest, EveryFieldInItsOrder) {
    const Bitboard test = Reference();
    Bitboard live = test;
    live.all_piece ^= 1;
    live.all_white_piece ^= 1;
    live.all_black_piece ^= 1;
    live.colour_move ^= 1;
    live.taking_passage_yes ^= 1;
    live.taking_passage_x += 1;
    live.taking_passage_y += 1;
    live.castling_Q ^= 1;
    live.castling_K ^= 1;
    live.castling_q ^= 1;
    live.castling_k ^= 1;
    live.hash_key ^= 1;
    live.eval -= 1;
    for (int n = 0; n < 7; ++n) {
        live.white_piece[n] ^= Bitmask{1} << 40;
        live.black_piece[n] ^= Bitmask{1} << 40;
    }
    for (int k = 0; k < 64; ++k) {
        // Piece codes run from 0 to 6, so a shift of 7 changes each entry, those of empty squares
        // included.
        live.white_name_from_coord[k] += 7;
        live.black_name_from_coord[k] -= 7;
    }
    std::string expected =
        "white test_all_piece != bitboard->all_piece\n"
        "white test_all_white_piece != bitboard->all_white_piece\n"
        "white test_all_black_piece != bitboard->all_black_piece\n"
        "white test_colour_move != bitboard->colour_move\n"
        "white test_taking_passage_yes != bitboard->taking_passage_yes\n"
        "white test_taking_passage_x != bitboard->taking_passage_x\n"
        "white test_taking_passage_y != bitboard->taking_passage_y\n"
        "white test_castling_Q != bitboard->castling_Q\n"
        "white test_castling_K != bitboard->castling_K\n"
        "white test_castling_q != bitboard->castling_q\n"
        "white test_castling_k != bitboard->castling_k\n"
        "white test_hash_key !=  bitboard->hash_key\n"
        "white test_eval != bitboard->eval\n";
    // White and black alternate within each index, and index 0 is reported too, although it is the
    // code for no piece.
    for (int n = 0; n < 7; ++n) {
        expected += White_piece + std::to_string(n) + "\n";
        expected += Black_piece + std::to_string(n) + "\n";
    }
    for (int k = 0; k < 64; ++k) {
        expected += White_name + std::to_string(k) + "\n";
        expected += Black_name + std::to_string(k) + "\n";
    }
    EXPECT_EQ(Report_of(test, live), expected);
}

TEST(ConsistencyTest, ASubsetKeepsTheOrderAndSkipsEqualFields) {
    const Bitboard test = Reference();
    Bitboard live = test;
    // The fields are changed in a different order from the report. The line for black on square 3
    // comes before the one for white on square 63, because the square decides first and the colour
    // only within one square.
    live.black_name_from_coord[3] = 2;
    live.castling_k = 0;
    live.white_piece[0] = 8;
    live.white_name_from_coord[63] = 1;
    live.black_piece[6] = 0;
    EXPECT_EQ(Report_of(test, live), "white test_castling_k != bitboard->castling_k\n" +
                                         White_piece + "0\n" + Black_piece + "6\n" + Black_name +
                                         "3\n" + White_name + "63\n");
}

}  // namespace
