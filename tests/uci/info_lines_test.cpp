// The root's "info" lines: format, repeat suppression, mate counts and the diagnostic block.
#include <gtest/gtest.h>

#include <string>

#include "support/positions.h"
#include "uci/info_lines.h"

namespace {

Move Quiet(int from, int to, int piece) {
    return Make_move_word(0, kind_quiet, from, to, piece);
}

PV_record Line_of(std::initializer_list<Move> moves, int score) {
    PV_record line{};
    for (Move m : moves)
        line.moves[line.length++] = m;
    line.score_move = score;
    return line;
}

std::string Info_pv_text(const PV_record& line, int score, int depth, bool white,
                         std::int64_t nodes = 1000, double seconds = 0.5) {
    testing::internal::CaptureStdout();
    Info_pv(line, score, depth, white, nodes, seconds);
    return testing::internal::GetCapturedStdout();
}

TEST(InfoLines, CurrmoveNamesTheSquaresOnly) {
    Move_list list{};
    list.moves[3] = Make_move_word(0, kind_promotion + Queen, sq::a7, sq::a8, Pawn);
    testing::internal::CaptureStdout();
    Info_currmove(list, 3, 4, 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info currmove a7a8 currmovenumber 4 depth 7\n");
}

TEST(InfoLines, RootLineFormatAndRepeatSuppression) {
    const PV_record line = Line_of({Quiet(sq::e2, sq::e4, Pawn), Quiet(sq::e7, sq::e5, Pawn)}, 35);
    EXPECT_EQ(Info_pv_text(line, 35, 101, true),
              "info  nps 2000 depth 101 seldepth 2 score cp 35 nodes 1000 pv e2e4  e7e5  \n");
    // Same depth and score: an empty line.
    EXPECT_EQ(Info_pv_text(line, 35, 101, true), "\n");
    // Black to move sees the score negated; a negated record score still carries the line.
    EXPECT_EQ(Info_pv_text(Line_of({Quiet(sq::e7, sq::e5, Pawn)}, -120), 120, 101, false),
              "info  nps 2000 depth 101 seldepth 1 score cp -120 nodes 1000 pv e7e5  \n");
    // After a depth change the unset score itself is suppressed.
    EXPECT_EQ(Info_pv_text(line, -999999993, 102, true), "\n");
}

TEST(InfoLines, MoveKindsInTheRootLine) {
    const PV_record line =
        Line_of({Make_move_word(1, kind_taking_passage, sq::e5, sq::d6, Pawn),
                 Make_move_word(4, kind_capture_promotion + Knight, sq::b2, sq::a1, Pawn),
                 Make_move_word(0, kind_castling_king, sq::e1, sq::g1, King)},
                7);
    EXPECT_EQ(Info_pv_text(line, 7, 103, true),
              "info  nps 2000 depth 103 seldepth 3 score cp 7 nodes 1000 pv e5d6 b2a1n e1g1  \n");
}

TEST(InfoLines, MateCountsMovesForTheSideToMove) {
    struct Case {
        int score, length;
        bool white;
        const char* text;
    };
    const Case cases[] = {
        {999000, 1, true, " score mate 1 "},    // white mates in one
        {997000, 3, true, " score mate 2 "},    // in two
        {-998000, 2, true, " score mate -1 "},  // white is mated after its move
        {-999000, 1, false, " score mate 1 "},  // black mates in one
        {998000, 2, false, " score mate -1 "},
        {900000, 1, true, " score cp 900000 "},  // the boundary is not a mate
    };
    int depth = 200;
    for (const Case& c : cases) {
        PV_record line{};
        line.length = c.length;
        line.score_move = c.score;
        const std::string text = Info_pv_text(line, c.score, ++depth, c.white);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

TEST(InfoLines, LineWithAnotherScoreWritesTheDiagnosticBlock) {
    const PV_record line = Line_of({Quiet(sq::g1, sq::f3, Knight)}, 40);
    EXPECT_EQ(Info_pv_text(line, 55, 301, true),
              "info  nps 2000 depth 301 seldepth 1 score cp 55 nodes 1000\n"
              "ERROR LINE \n value = 55\n p_PV_best_point.score_move = 40\n"
              "**********************\n  \n\n");
}

TEST(InfoLines, SpeedIsClampedAndNeverDividesByZero) {
    EXPECT_EQ(Speed(5, 0.0), 5000);     // no time counts as one millisecond
    EXPECT_EQ(Speed(1000, 0.3), 3333);  // truncated
    EXPECT_EQ(Speed(std::int64_t{1} << 40, 0.001), 2147483647);
    EXPECT_EQ(Speed(0, 1.0), 0);
}

}  // namespace
