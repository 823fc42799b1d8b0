/*
 * Compares two position records field by field and writes one line of output for each difference;
 * equal fields write nothing. The single-valued fields come first, then the piece sets by piece
 * code, then the two name tables square by square. Two small helpers build the line, one for a
 * bare message and one that adds the index where an array differs. Neither record is changed and
 * nothing is returned, so the output is the sole sign of a mismatch.
 */
#include "board/consistency.h"

#include <string_view>

#include "io/output.h"

namespace {

void Report(std::string_view message) {
    Output_text text{};
    Append(text, message);
    Append(text, "\n");
    Write_output(text);
}

// The index follows the message directly: a difference in White's bishop set ends in
// "white_piece[n]3", where "[n]" is literal text and 3 is the code.
void Report_index(std::string_view message, int index) {
    Output_text text{};
    Append(text, message);
    Append_number(text, index);
    Append(text, "\n");
    Write_output(text);
}

}  // namespace

void Consistency_test(const Bitboard& test, const Bitboard& bitboard) {
    // Every message begins with "white", whichever side searched.
    if (test.all_piece != bitboard.all_piece) Report("white test_all_piece != bitboard->all_piece");
    if (test.all_white_piece != bitboard.all_white_piece)
        Report("white test_all_white_piece != bitboard->all_white_piece");
    if (test.all_black_piece != bitboard.all_black_piece)
        Report("white test_all_black_piece != bitboard->all_black_piece");
    if (test.colour_move != bitboard.colour_move)
        Report("white test_colour_move != bitboard->colour_move");
    if (test.taking_passage_yes != bitboard.taking_passage_yes)
        Report("white test_taking_passage_yes != bitboard->taking_passage_yes");
    // Compared even when the flag is clear: a make that overwrites the file and rank saves them
    // and its unmake puts them back, so stale values must match too.
    if (test.taking_passage_x != bitboard.taking_passage_x)
        Report("white test_taking_passage_x != bitboard->taking_passage_x");
    if (test.taking_passage_y != bitboard.taking_passage_y)
        Report("white test_taking_passage_y != bitboard->taking_passage_y");
    if (test.castling_Q != bitboard.castling_Q)
        Report("white test_castling_Q != bitboard->castling_Q");
    if (test.castling_K != bitboard.castling_K)
        Report("white test_castling_K != bitboard->castling_K");
    if (test.castling_q != bitboard.castling_q)
        Report("white test_castling_q != bitboard->castling_q");
    if (test.castling_k != bitboard.castling_k)
        Report("white test_castling_k != bitboard->castling_k");
    if (test.hash_key != bitboard.hash_key) Report("white test_hash_key !=  bitboard->hash_key");
    // Make adds material differences to eval and unmake subtracts them, so a step missed on either
    // side shows up here.
    if (test.eval != bitboard.eval) Report("white test_eval != bitboard->eval");
    for (int n = 0; n < 7; ++n) {
        if (test.white_piece[n] != bitboard.white_piece[n])
            Report_index("white test_white_piece[n] = bitboard->white_piece[n]", n);
        if (test.black_piece[n] != bitboard.black_piece[n])
            Report_index("white test_black_piece[n] = bitboard->black_piece[n]", n);
    }
    for (int k = 0; k < 64; ++k) {
        if (test.white_name_from_coord[k] != bitboard.white_name_from_coord[k])
            Report_index("white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]",
                         k);
        if (test.black_name_from_coord[k] != bitboard.black_name_from_coord[k])
            Report_index("white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]",
                         k);
    }
}
