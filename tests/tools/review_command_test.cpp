/*
 * Exercises the tool's review command from outside, then the PGN and SAN code beneath it directly.
 * The command tests write a game to a temporary file, run the tool as a child process and take its
 * annotated PGN, its summaries on standard error and its exit status. Regular expressions then
 * pull moves, signs, evaluations and variations out of the movetext, and the same PGN reader the
 * later tests cover reads the tags and results. Those later tests run tables of cases through
 * reading, replaying and writing, including the exact error messages. Only the command tests start
 * a search, so they are the slow ones.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/positions.h"
#include "tools/pgn.h"
#include "tools/san.h"

namespace {

// Five minutes, given to the read of the output and again to the wait for the exit, so one run may
// take up to twice this before it is given up.
constexpr int Timeout_ms = 300000;

// The moves of the main line, each followed by its evaluation.
const std::regex Judged_move(R"((\d+)(\.|\.\.\.) (\S+) \{ \[%eval (#-?\d+|-?\d+\.\d\d)\] \})");
// A variation as the review writes it: one move and its evaluation.
const std::regex Variation(R"( \( (\d+)(\.|\.\.\.) (\S+) \{ \[%eval (#-?\d+|-?\d+\.\d\d)\] \} \))");

// What one run leaves behind. Both texts have lost their carriage returns, and status is what the
// wait for the child returned: 0 for a finished review, 1 for a game that cannot be read, 2 for
// bad arguments.
struct Review_run {
    std::string output;
    std::string errors;
    int status;
};

// The tests look for "\n\n" between tags and moves and compare whole lines, so a "\r\n" line end
// would break them.
std::string Without_carriage_returns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Gives an empty string for a file that cannot be opened, just as for an empty one.
std::string Read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs tovek-tool with the arguments, its standard output and standard error kept apart.
Review_run Run_tool(const std::vector<std::string>& arguments) {
    // The process id keeps test processes that run side by side apart, and the counter keeps apart
    // the runs within one process, such as the two runs of the repeatability test.
    static int runs = 0;
    const std::string errors = testing::TempDir() + "review_errors_" + std::to_string(getpid()) +
                               "_" + std::to_string(++runs);
    // The shell is there only to send standard error to a file. After "-c" and its script, the
    // next word becomes $0 and the rest "$@", so the tool's own command line passes through with
    // each argument whole, even one that holds a space.
    std::vector<std::string> argv = {"/bin/sh", "-c", "\"$0\" \"$@\" 2>'" + errors + "'"};
    const std::vector<std::string> command = Tool_command(arguments);
    argv.insert(argv.end(), command.begin(), command.end());
    Child_process tool(argv);
    // With its input closed, a child that reads standard input meets the end of it instead of
    // waiting.
    tool.Close_input();
    Review_run run;
    // The output is read to its end before the wait, since a child that blocks on a full pipe
    // would never exit. The error file is read after the wait, when nothing more can be added to
    // it.
    run.output = Without_carriage_returns(tool.Read_all(Timeout_ms));
    run.status = tool.Wait(Timeout_ms);
    run.errors = Without_carriage_returns(Read_file(errors));
    std::remove(errors.c_str());
    return run;
}

// A PGN file of the text in the tests' temporary directory, removed when the test is done.
struct Pgn_file {
    // Made of the name and the process id alone, so two files alive at once in one test process
    // need different names. The loops that reuse a name destroy each file before they make the
    // next.
    std::string path;
    Pgn_file(const std::string& name, const std::string& text)
        : path(testing::TempDir() + name + "_" + std::to_string(getpid()) + ".pgn") {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before any tool is started on it.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~Pgn_file() { std::remove(path.c_str()); }
    // A copy would hold the same path, and the first of the two to be destroyed would remove the
    // file under the other.
    Pgn_file(const Pgn_file&) = delete;
    Pgn_file& operator=(const Pgn_file&) = delete;
};

// Movetext is wrapped, so a line break may stand where the patterns expect a single space. Joining
// the lines first lets one pattern match wherever the wrap fell.
std::string One_line(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

struct Judged {
    std::string number;  // "5." or "5..."
    std::string san;     // with its sign, if any
    std::string eval;
};

// The moves of the main line of a review's movetext, variations left out.
std::vector<Judged> Main_line(const std::string& movetext) {
    // The inside of a variation has the form of a judged move too and would be counted as played,
    // so variations go first. The pattern starts with the space before the bracket, which leaves a
    // single space between the moves around the gap.
    const std::string line = std::regex_replace(One_line(movetext), Variation, "");
    std::vector<Judged> moves;
    // The iterator points into the line and to the pattern, so both must outlive the loop. Text
    // that doesn't match is passed over silently, which is why callers compare the number of moves
    // found with the number played.
    for (auto m = std::sregex_iterator(line.begin(), line.end(), Judged_move);
         m != std::sregex_iterator(); ++m)
        moves.push_back({(*m)[1].str() + (*m)[2].str(), (*m)[3].str(), (*m)[4].str()});
    return moves;
}

std::string Without_sign(const std::string& san) {
    return san.substr(0, san.find_first_of("!?"));
}

std::string Sign_of(const std::string& san) {
    const std::size_t at = san.find_first_of("!?");
    return at == std::string::npos ? "" : san.substr(at);
}

// If a tag appears twice, the later value stands. Callers read with at(), so a missing tag throws
// and fails the test instead of passing for an empty value.
std::map<std::string, std::string> Tags_of(const Pgn_game& game) {
    std::map<std::string, std::string> tags;
    for (const Pgn_tag& tag : game.tags)
        tags[tag.name] = tag.value;
    return tags;
}

// The games of a review's output; each must read back as PGN.
std::vector<Pgn_game> Games_of(const std::string& output) {
    // The check is an EXPECT because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    std::vector<Pgn_game> games;
    std::string error;
    EXPECT_TRUE(Pgn_read(output, games, error)) << error;
    return games;
}

// The text after the tags of the output's game number `index`, up to its blank line.
std::string Movetext_of(const std::string& output, int index) {
    // Tags end in "]" and a blank line, while the "]" of an evaluation is followed by " }", so
    // each find lands on the end of one game's tags. For index 1 the loop runs twice and stops
    // behind the second game's tags; with too few games the result is empty.
    std::size_t at = 0;
    for (int k = 0; k <= index; ++k) {
        at = output.find("]\n\n", at);
        if (at == std::string::npos) return {};
        at += 3;
    }
    // If no blank line follows, the length wraps to a huge number and substr takes all that is
    // left.
    return output.substr(at, output.find("\n\n", at) - at);
}

// Builds the line expected on standard error from the counts in the output's own tags, so that the
// two reports are held to each other. Counts of 0, 0 and 1 for White give "White: 0 inaccuracies,
// 0 mistakes, 1 blunder"; only "1" takes the singular.
std::string Summary(const char* side, const std::map<std::string, std::string>& tags) {
    const std::string prefix = side;
    const auto counted = [&](const char* kind, const char* one, const char* many) {
        const std::string n = tags.at(prefix + kind);
        return n + " " + (n == "1" ? one : many);
    };
    return prefix + ": " + counted("Inaccuracies", "inaccuracy", "inaccuracies") + ", " +
           counted("Mistakes", "mistake", "mistakes") + ", " +
           counted("Blunders", "blunder", "blunders");
}

// Black walks into the mate in one: from about even to lost, a blunder whatever the search,
// though the file calls it good.
const char* const Blunder_game =
    "[Event \"Casual game\"]\n"
    "[Site \"?\"]\n"
    "[Date \"2024.05.01\"]\n"
    "[Round \"-\"]\n"
    "[White \"Anna\"]\n"
    "[Black \"Boris\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. e4 e5 2. Bc4 { the bishop first } Nc6 3. Qh5 Nf6! (3... g6 4. Qf3) 4. Qxf7# 1-0\n";

// The moves as played, without the file's "!" and without its variation 3... g6 4. Qf3. Even
// indexes are White's moves and odd ones Black's, so index 5 is Black's third move.
const char* const Blunder_moves[] = {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"};

TEST(ReviewCommand, MarksTheBlunderAndScoresEveryMove) {
    const Pgn_file game("blunder", Blunder_game);
    const Review_run run = Run_tool({"review", game.path, "--nodes", "100000"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<Pgn_game> games = Games_of(run.output);
    ASSERT_EQ(games.size(), 1u);
    const std::map<std::string, std::string> tags = Tags_of(games[0]);
    EXPECT_EQ(tags.at("Event"), "Casual game");
    EXPECT_EQ(tags.at("White"), "Anna");
    EXPECT_EQ(tags.at("Annotator"), "Tovek");
    EXPECT_EQ(games[0].result, "1-0");

    const std::vector<Judged> moves = Main_line(Movetext_of(run.output, 0));
    ASSERT_EQ(moves.size(), std::size(Blunder_moves));
    std::map<std::string, int> marks;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        // Black's moves carry their number too, since an evaluation stands before each of them: k
        // = 5 gives 5 / 2 + 1 = 3 and "3...".
        EXPECT_EQ(moves[k].number, std::to_string(k / 2 + 1) + (k % 2 ? "..." : "."));
        EXPECT_EQ(Without_sign(moves[k].san), Blunder_moves[k]);
        const std::string sign = Sign_of(moves[k].san);
        if (!sign.empty()) ++marks[std::string(k % 2 ? "Black" : "White") + sign];
    }
    EXPECT_EQ(moves[5].san, "Nf6??");
    // White mates at once after it, and the game ends in White's mate.
    EXPECT_EQ(moves[5].eval, "#1");
    EXPECT_EQ(moves[6].eval, "#0");

    // The better move follows the blunder's evaluation as a variation.
    std::smatch better;
    // The match below keeps iterators into this string, so it must be a named object that lives as
    // long as the match is read.
    const std::string movetext = One_line(Movetext_of(run.output, 0));
    const std::regex blunder(R"(3\.\.\. Nf6\?\? \{ \[%eval #1\] \} \( 3\.\.\. (\S+) \{)");
    ASSERT_TRUE(std::regex_search(movetext, better, blunder)) << movetext;
    EXPECT_NE(Without_sign(better[1].str()), "Nf6");
    // One variation for each marked move, and the counts add up to the marks.
    int marked = 0;
    // Looking up a key that isn't in marks adds it with 0, so a side without marks is compared
    // with "0".
    for (const char* side : {"White", "Black"}) {
        EXPECT_EQ(tags.at(std::string(side) + "Inaccuracies"),
                  std::to_string(marks[std::string(side) + "?!"]));
        EXPECT_EQ(tags.at(std::string(side) + "Mistakes"),
                  std::to_string(marks[std::string(side) + "?"]));
        EXPECT_EQ(tags.at(std::string(side) + "Blunders"),
                  std::to_string(marks[std::string(side) + "??"]));
        marked += marks[std::string(side) + "?!"] + marks[std::string(side) + "?"] +
                  marks[std::string(side) + "??"];
    }
    // Counts the variations in the whole movetext, so one written after an unmarked move would
    // show up as a surplus here.
    EXPECT_EQ(std::distance(std::sregex_iterator(movetext.begin(), movetext.end(), Variation),
                            std::sregex_iterator()),
              marked);
    // The whole of standard error is compared, so any further line there, such as a progress
    // message, fails the test.
    EXPECT_EQ(run.errors, Summary("White", tags) + "\n" + Summary("Black", tags) + "\n");

    // The limit of 80 columns holds for the tag lines as well as for the moves.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_TRUE(run.output.ends_with(" 1-0\n\n")) << run.output;
}

TEST(ReviewCommand, ReviewsEachGameInOrderFromItsStart) {
    // Neither game has a Result tag, so the results checked below can come only from the markers
    // that end the moves. The second game starts with Black to move, which makes index 0 of its
    // main line a move by Black.
    const Pgn_file game(
        "two_games",
        // A stalemate given away instead of a mate in one.
        "[Event \"First\"]\n[SetUp \"1\"]\n[FEN \"k7/8/2K5/8/8/8/8/1Q6 w - - 0 60\"]\n\n"
        "60. Qb6 1/2-1/2\n\n"
        "[Event \"Second\"]\n[SetUp \"1\"]\n"
        "[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n\n"
        "1... e5 2. Nf3 *\n");
    const Review_run run = Run_tool({"review", game.path, "--nodes", "20000"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<Pgn_game> games = Games_of(run.output);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(Tags_of(games[0]).at("Event"), "First");
    EXPECT_EQ(Tags_of(games[1]).at("Event"), "Second");

    const std::string first = One_line(Movetext_of(run.output, 0));
    const std::vector<Judged> stalemate = Main_line(first);
    ASSERT_EQ(stalemate.size(), 1u);
    EXPECT_EQ(stalemate[0].number, "60.");
    EXPECT_EQ(stalemate[0].san, "Qb6??");
    // Stalemate is a draw, hence 0.00, although White was a move away from mate. The queen on b6
    // leaves the king on a8 no square and gives no check.
    EXPECT_EQ(stalemate[0].eval, "0.00");
    std::smatch better;
    ASSERT_TRUE(std::regex_search(first, better, Variation)) << first;
    EXPECT_EQ(better[1].str() + better[2].str(), "60.");
    EXPECT_TRUE(better[3].str().ends_with("#")) << better[3];
    // The variation's mate is counted from the position before its move, so a mating move reads
    // "#1" here, while one in the main line reads "#0".
    EXPECT_EQ(better[4].str(), "#1");
    EXPECT_EQ(Tags_of(games[0]).at("WhiteBlunders"), "1");
    EXPECT_EQ(games[0].result, "1/2-1/2");

    const std::vector<Judged> black_first = Main_line(Movetext_of(run.output, 1));
    ASSERT_EQ(black_first.size(), 2u);
    EXPECT_EQ(black_first[0].number, "1...");
    EXPECT_EQ(Without_sign(black_first[0].san), "e5");
    EXPECT_EQ(black_first[1].number, "2.");
    EXPECT_EQ(games[1].result, "*");

    // One summary for each side of each game, in the games' order.
    std::istringstream errors(run.errors);
    std::vector<std::string> summaries;
    for (std::string line; std::getline(errors, line);)
        summaries.push_back(line);
    // The order is White then Black of the first game, then the same for the second, so indexes 2
    // and 3 belong to the second game.
    ASSERT_EQ(summaries.size(), 4u) << run.errors;
    EXPECT_EQ(summaries[0], "White: 0 inaccuracies, 0 mistakes, 1 blunder");
    EXPECT_TRUE(summaries[2].starts_with("White: "));
    EXPECT_TRUE(summaries[3].starts_with("Black: "));
}

// White gives the queen and mates in seven moves more. A search of the position before the
// sacrifice alone, within so few nodes, sees only the queen lost; a review that has already
// searched the positions after it, which the game plays out to the mate, sees the mate.
TEST(ReviewCommand, ASacrificeTheGameMatesWithIsSeenThroughTheMovesAfterIt) {
    const Pgn_file game("sacrifice",
                        "[Event \"London\"]\n[White \"Lasker, Edward\"]\n"
                        "[Black \"Thomas, George Alan\"]\n[Result \"1-0\"]\n\n"
                        "1. d4 e6 2. Nf3 f5 3. Nc3 Nf6 4. Bg5 Be7 5. Bxf6 Bxf6 6. e4 fxe4 "
                        "7. Nxe4 b6 8. Ne5 O-O 9. Bd3 Bb7 10. Qh5 Qe7 11. Qxh7+ Kxh7 "
                        "12. Nxf6+ Kh6 13. Neg4+ Kg5 14. h4+ Kf4 15. g3+ Kf3 16. Be2+ Kg2 "
                        "17. Rh2+ Kg1 18. Kd2# 1-0\n");
    const Review_run run = Run_tool({"review", game.path, "--nodes", "2000", "--search", "deep"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<Judged> moves = Main_line(Movetext_of(run.output, 0));
    // Eighteen moves by White and seventeen by Black. Index 20 is White's move 20 / 2 + 1 = 11,
    // the sacrifice.
    ASSERT_EQ(moves.size(), 35u) << run.output;
    EXPECT_EQ(moves[20].san, "Qxh7+") << run.output;
    // A "#" without a minus sign means that White is the one who mates; a search that sees only
    // the lost queen would give a plain number.
    EXPECT_TRUE(moves[20].eval.starts_with("#") && moves[20].eval[1] != '-') << moves[20].eval;
    EXPECT_EQ(Tags_of(Games_of(run.output)[0]).at("WhiteBlunders"), "0");
}

// The limit is in nodes because a limit in time would let the speed of the machine change the
// result. The game has no tags of its own, yet Movetext_of needs tags to find the moves, so the
// review has to write some.
TEST(ReviewCommand, TheSameNodesGiveTheSameReview) {
    const Pgn_file game("same", "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 *\n");
    const std::string& path = game.path;
    const Review_run once = Run_tool({"review", path, "--nodes", "30000"});
    const Review_run again = Run_tool({"review", path, "--nodes", "30000"});
    EXPECT_EQ(once.status, 0);
    EXPECT_EQ(Main_line(Movetext_of(once.output, 0)).size(), 8u);
    EXPECT_EQ(once.output, again.output);
    EXPECT_EQ(once.errors, again.errors);
}

TEST(ReviewCommand, EachSearchAndLimitScoresEveryMove) {
    const Pgn_file game("limits", "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n");
    const std::string& path = game.path;
    // Both searches and both kinds of limit, with the options in different orders. The second word
    // of each list serves as its label in failure messages.
    const std::vector<std::vector<std::string>> limits = {
        {"--search", "classic", "--nodes", "20000"},
        {"--search", "deep", "--movetime", "20", "--hash", "4"},
        {"--movetime", "20", "--search", "classic", "--hash", "4"},
    };
    for (const std::vector<std::string>& limit : limits) {
        std::vector<std::string> arguments = {"review", path};
        arguments.insert(arguments.end(), limit.begin(), limit.end());
        const Review_run run = Run_tool(arguments);
        EXPECT_EQ(run.status, 0) << limit[1];
        const std::vector<Judged> moves = Main_line(Movetext_of(run.output, 0));
        // Guards the indexes below. Only the two mate scores are compared, because the other
        // evaluations may differ from one search or time limit to another.
        ASSERT_EQ(moves.size(), 7u) << limit[1] << "\n" << run.output;
        // Before the mate White mates in one; after it the game is won.
        EXPECT_EQ(moves[5].eval, "#1") << limit[1];
        EXPECT_EQ(moves[6].eval, "#0") << limit[1];
    }
}

TEST(ReviewCommand, BadArgumentsOrAnUnreadableFileGiveUsageAndStatusTwo) {
    const Pgn_file file("arguments", "1. e4 *\n");
    const std::string& game = file.path;
    const std::string missing = testing::TempDir() + "no_such_game.pgn";
    // In turn: no file, an option without its value, values that are zero, not a number or
    // negative, both limits at once, an unknown search, hash sizes out of range at either end, an
    // unknown option, two files, a missing file, and a directory in place of a file.
    const std::vector<std::vector<std::string>> cases = {
        {"review"},
        {"review", game, "--nodes"},
        {"review", game, "--nodes", "0"},
        {"review", game, "--nodes", "many"},
        {"review", game, "--nodes", "10", "--movetime", "10"},
        {"review", game, "--movetime", "-5"},
        {"review", game, "--search", "fast"},
        {"review", game, "--hash", "0"},
        {"review", game, "--hash", "5000"},
        {"review", game, "--depth", "3"},
        {"review", game, game},
        {"review", missing},
        {"review", testing::TempDir()},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const std::string shown = One_line(arguments.back());
        const Review_run run = Run_tool(arguments);
        EXPECT_EQ(run.status, 2) << shown;
        // Nothing may reach standard output, so a caller that saves it never takes the usage text
        // for a game.
        EXPECT_EQ(run.output, "") << shown;
        EXPECT_NE(run.errors.find("usage: tovek-tool"), std::string::npos) << shown;
        EXPECT_NE(run.errors.find("review"), std::string::npos) << shown;
    }
    EXPECT_NE(Run_tool({"review", missing}).errors.find("cannot read"), std::string::npos);
}

// The first case has a sound game before the bad one and still expects no output, so every game
// must be read and replayed before the first review is written. Status 1 sets a bad game apart
// from the 2 of bad arguments.
TEST(ReviewCommand, AGameItCannotReadStopsItBeforeAnySearch) {
    struct Case {
        const char* text;
        // The message gives the game's number, counted from 1, and the players only where the tags
        // name them.
        const char* named;  // in the message
    };
    const Case cases[] = {
        {"[White \"Ann\"]\n[Black \"Bob\"]\n1. e4 e5 *\n\n[White \"Cid\"]\n[Black \"Dee\"]\n"
         "1. e4 e5 2. Ke3 *\n",
         "game 2 (Cid - Dee): illegal or unreadable move 2. Ke3"},
        {"1. e4 e5 2. Nf3 Nf3 *\n", "game 1: illegal or unreadable move 2... Nf3"},
        {"1. e4 { a comment never closed\n", "game 1: a comment is not closed"},
        {"1. e4 (1. d4 d5 *\n", "game 1: a variation is not closed"},
    };
    for (const Case& c : cases) {
        const Pgn_file game("unreadable", c.text);
        const Review_run run = Run_tool({"review", game.path, "--nodes", "1000"});
        EXPECT_EQ(run.status, 1) << c.named;
        EXPECT_EQ(run.output, "") << c.named;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
}

struct San_case {
    const char* fen;
    const char* text;
    const char* uci;
    const char* written;  // as SAN writes the move back
};

// The positions below are picked for what their moves need in order to be told apart.
const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// The knights on b1 and f3 both reach d2, so the file names the one that moves; the bishop reaches
// it too and needs nothing more.
const char* const Knights = "rnbqkbnr/ppp1pppp/8/3p4/3P4/5N2/PPP1PPPP/RNBQKB1R w KQkq - 0 3";
// Both rooks stand on the h-file and reach h3, so only the rank tells them apart.
const char* const Rooks = "4k3/8/8/7R/8/8/8/4K2R w - - 0 1";
// All three queens reach e1. The one on h4 shares its rank with e4 and its file with h1, so it
// needs its full square, while "Qee1" and "Q1e1" are enough for the others.
const char* const Queens = "2k5/8/8/8/4Q2Q/8/8/K6Q w - - 0 1";
const char* const Castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// The pawn can promote on e8 or by taking on d8.
const char* const Promotions = "3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1";

TEST(SanMove, ReadsAndWritesEachKindOfMove) {
    // Reading is looser than writing: signs, a "P" for the pawn, zeros in castling, a promotion
    // without "=" or in lower case, and missing capture or check marks are all accepted, but the
    // move is written back in one form, so "Qf7" becomes "Qxf7#".
    const San_case cases[] = {
        {Start, "e4", "e2e4", "e4"},
        {Start, "Nf3!?", "g1f3", "Nf3"},
        {Start, "Pe4", "e2e4", "e4"},
        {Knights, "Nbd2", "b1d2", "Nbd2"},
        {Knights, "Nfd2", "f3d2", "Nfd2"},
        {Knights, "Bd2", "c1d2", "Bd2"},
        {Rooks, "R1h3", "h1h3", "R1h3"},
        {Rooks, "R5h3", "h5h3", "R5h3"},
        {Rooks, "Rg1", "h1g1", "Rg1"},
        {Queens, "Qh4e1", "h4e1", "Qh4e1"},
        {Queens, "Qee1", "e4e1", "Qee1"},
        {Queens, "Q1e1", "h1e1", "Q1e1"},
        {Castles, "O-O", "e1g1", "O-O"},
        {Castles, "O-O-O", "e1c1", "O-O-O"},
        {Castles, "0-0", "e1g1", "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", "e8c8", "O-O-O"},
        {Castles, "Rxa8+", "a1a8", "Rxa8+"},
        {Promotions, "e8=Q", "e7e8q", "e8=Q"},
        {Promotions, "e8N", "e7e8n", "e8=N"},
        {Promotions, "e8=q", "e7e8q", "e8=Q"},
        {Promotions, "exd8=R", "e7d8r", "exd8=R"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "exd6", "e5d6", "exd6"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "Bb5", "f1b5", "Bb5+"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "Qxf7#", "h5f7",
         "Qxf7#"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "Qf7", "h5f7",
         "Qxf7#"},
    };
    for (const San_case& c : cases) {
        Bitboard b = Position_from_fen(c.fen);
        const Move move = San_move(b, c.text);
        ASSERT_NE(move, 0u) << c.fen << " " << c.text;
        EXPECT_EQ(Move_text(move), c.uci) << c.fen << " " << c.text;
        // The text depends on the position before the move, for the capture, the other pieces that
        // could go there and the check, so b must not have been moved on.
        EXPECT_EQ(San_text(b, move), c.written) << c.fen << " " << c.text;
    }
}

TEST(SanMove, RefusesWhatNamesNoSingleLegalMove) {
    // Besides malformed text, these are moves that fit more than one piece, promotions that name
    // no piece or a king, a king that promotes, a pinned knight (e2, between the rook on e7 and
    // its king), and castling across f1, which the rook on f2 attacks.
    const struct {
        const char* fen;
        const char* text;
    } cases[] = {
        {Start, ""},
        {Start, "e5"},
        {Start, "Nd2"},
        {Start, "Ke2"},
        {Start, "Zz9"},
        {Start, "e9"},
        {Start, "O-O"},
        {Knights, "Nd2"},
        {Rooks, "Rh3"},
        {Queens, "Qhe1"},
        {Promotions, "e8"},
        {Promotions, "e8=K"},
        {Promotions, "Ke2=Q"},
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "Nc3"},
        {"4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "O-O"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O-O-O"},
    };
    for (const auto& c : cases) {
        Bitboard b = Position_from_fen(c.fen);
        // A move of 0 stands for "no such move"; an ambiguous text gets it too, not the first
        // piece that fits.
        EXPECT_EQ(San_move(b, c.text), 0u) << c.fen << " " << c.text;
    }
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST(PgnRead, KeepsTheMainLineWithoutNumbersCommentsAndVariations) {
    // Brackets inside a comment count for nothing, variations may nest, and ";" hides the rest of
    // its line, 2. Nf3 included. Without a marker at the end the Result tag decides, and without
    // that tag the result is "*". The "0-0" of castling must not be taken for the start of a
    // result such as "0-1".
    const struct {
        const char* text;
        const char* moves;
        const char* result;
    } cases[] = {
        {"[Event \"E\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n", "e4 e5 Nf3", "1-0"},
        {"1.e4 1...e5 2.Nf3 *", "e4 e5 Nf3", "*"},
        {"1. e4! e5?? 2. Nf3!? $1 Nc6 $14 3. Bb5?! a6!! 1/2-1/2", "e4 e5 Nf3 Nc6 Bb5 a6",
         "1/2-1/2"},
        {"{start} 1. e4 {a (b) comment} e5 ; to the end of the line 2. Nf3\n2... Nc6 0-1",
         "e4 e5 Nc6", "0-1"},
        {"1. e4 e5 (1... c5 2. Nf3 (2. c3 d5) d6) (1... e6 {)}) 2. Nf3 { ( } Nc6 *",
         "e4 e5 Nf3 Nc6", "*"},
        {"[Result \"0-1\"]\n1. f3 e5 2. g4 Qh4#", "f3 e5 g4 Qh4#", "0-1"},
        {"1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. 0-0 0-0 0-1", "e4 e5 Nf3 Nf6 Bc4 Bc5 0-0 0-0", "0-1"},
        {"\xEF\xBB\xBF% an escaped line\r\n1. d4 *\r\n", "d4", "*"},
        {"1. e4 e5 2. Nf3", "e4 e5 Nf3", "*"},
    };
    for (const auto& c : cases) {
        std::vector<Pgn_game> games;
        std::string error;
        ASSERT_TRUE(Pgn_read(c.text, games, error)) << c.text << ": " << error;
        ASSERT_EQ(games.size(), 1u) << c.text;
        // Moves are kept as the file spells them, less their signs: "0-0" stays as it is, since
        // turning text into moves is left to the replay.
        EXPECT_EQ(Joined(games[0].moves), c.moves) << c.text;
        EXPECT_EQ(games[0].result, c.result) << c.text;
    }
}

TEST(PgnRead, ReadsEachGameOfATextInOrder) {
    const char* const text =
        "[Event \"One\"]\n[White \"A \\\"B\\\" C\\\\D\"]\n\n1. e4 *\n\n"
        "[Event \"Two\"]\n1. d4 d5\n"  // no termination marker: the next tags end it
        "[Event \"Three\"]\n1. c4 1-0\n";
    std::vector<Pgn_game> games;
    std::string error;
    ASSERT_TRUE(Pgn_read(text, games, error)) << error;
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(Pgn_tag_value(games[0], "Event"), "One");
    EXPECT_EQ(Pgn_tag_value(games[0], "White"), "A \"B\" C\\D");
    EXPECT_EQ(Pgn_tag_value(games[0], "Black"), "");
    EXPECT_EQ(Joined(games[1].moves), "d4 d5");
    EXPECT_EQ(games[1].result, "*");
    EXPECT_EQ(Pgn_tag_value(games[2], "Event"), "Three");
    EXPECT_EQ(games[2].result, "1-0");
    // The vector still holds three games here: a text without games succeeds and must clear them.
    EXPECT_TRUE(Pgn_read("  \n", games, error));
    EXPECT_TRUE(games.empty());
}

TEST(PgnRead, RefusesTextItCannotRead) {
    // The errors are compared in full. The number counts games from 1, so a fault after one
    // complete game is reported as game 2.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1. e4 { never closed", "game 1: a comment is not closed"},
        {"1. e4 (1. d4 d5 *", "game 1: a variation is not closed"},
        {"1. e4 ) e5 *", "game 1: a variation is closed that was not opened"},
        {"[Event \"open]\n1. e4 *", "game 1: a tag pair cannot be read"},
        {"[Event open]\n1. e4 *", "game 1: a tag pair cannot be read"},
        {"1. e4 *\n\n[Event \"Two\"]\n1. d4 } *", "game 2: unexpected \"}\""},
    };
    for (const auto& c : cases) {
        std::vector<Pgn_game> games;
        std::string error;
        EXPECT_FALSE(Pgn_read(c.text, games, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

Pgn_game Game_of(const std::string& text) {
    std::vector<Pgn_game> games;
    std::string error;
    EXPECT_TRUE(Pgn_read(text, games, error)) << error;
    // If the read fails, an empty game is returned so that the vector isn't indexed while empty;
    // the EXPECT above has already failed the test.
    return games.empty() ? Pgn_game{} : games[0];
}

TEST(PgnReplay, PlaysTheMovesFromTheStartOrTheFen) {
    // The clock and move number are those of the starting position, not of the end: after 2. Nf3
    // the first case still expects 0 and 1. A FEN tag counts even without a SetUp tag.
    const struct {
        const char* text;
        const char* start;
        int halfmove_clock;
        int first_move_number;
        const char* moves;
    } cases[] = {
        {"1. e4 e5 2. Nf3", Start, 0, 1, "e2e4 e7e5 g1f3"},
        {"1. e4 Nf6 2. e5 d5 3. exd6 *", Start, 0, 1, "e2e4 g8f6 e4e5 d7d5 e5d6"},
        {"[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 3 7\"]\n"
         "7... c5 8. Nf3 *",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 3 7", 3, 7, "c7c5 g1f3"},
        {"[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 50\"]\n50. a8=Q+ Kd7 51. Qb7+ *",
         "4k3/P7/8/8/8/8/8/4K3 w - - 0 50", 0, 50, "a7a8q e8d7 a8b7"},
        // An explicit "0" leaves the FEN aside.
        {"[SetUp \"0\"]\n[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 50\"]\n1. d4 *", Start, 0, 1, "d2d4"},
    };
    for (const auto& c : cases) {
        Pgn_line line;
        std::string error;
        ASSERT_TRUE(Pgn_replay(Game_of(c.text), line, error)) << c.text << ": " << error;
        // Both sides go through Fen_of, so the positions are compared in one spelling.
        EXPECT_EQ(Fen_of(line.start), Fen_of(Position_from_fen(c.start))) << c.text;
        EXPECT_EQ(line.halfmove_clock, c.halfmove_clock) << c.text;
        EXPECT_EQ(line.first_move_number, c.first_move_number) << c.text;
        std::vector<std::string> moves;
        for (const Move move : line.moves)
            moves.push_back(Move_text(move));
        EXPECT_EQ(Joined(moves), c.moves) << c.text;
    }
}

TEST(PgnReplay, NamesTheMoveOrStartItCannotPlay) {
    // The numbers go on from the FEN, as in "12...". The refusals cover a move after mate, a
    // knight move that fits two knights, a board without kings, and a start where the side not to
    // move is in check (rook e1, king e8, White to move).
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1. e4 e5 2. Ke3 *", "illegal or unreadable move 2. Ke3"},
        {"1. e4 e5 2. Nf3 Nf3 *", "illegal or unreadable move 2... Nf3"},
        {"1. f3 e5 2. g4 Qh4# 3. a3 *", "illegal or unreadable move 3. a3"},
        {"1. d4 d5 2. Nf3 Nf6 3. Nd2 *", "illegal or unreadable move 3. Nd2"},
        {"[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 12\"]\n12... Qz9 *",
         "illegal or unreadable move 12... Qz9"},
        {"[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n*",
         "its FEN is not a position to play from: 8/8/8/8/8/8/8/8 w - - 0 1"},
        {"[FEN \"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1\"]\n*",
         "its FEN is not a position to play from: 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1"},
    };
    for (const auto& c : cases) {
        Pgn_line line;
        std::string error;
        EXPECT_FALSE(Pgn_replay(Game_of(c.text), line, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(PgnWrite, WhatItWritesReadsBack) {
    const Pgn_tag tag{"White", "Ann \"the rook\" \\ Lee"};
    EXPECT_EQ(Pgn_tag_text(tag), "[White \"Ann \\\"the rook\\\" \\\\ Lee\"]");
    std::vector<std::string> pieces;
    std::vector<std::string> moves;
    // Thirty rounds give 60 moves and, with the result, 121 pieces. The same knight moves over and
    // over cannot be played, which is no matter here, because reading PGN does not check that
    // moves are legal.
    for (int number = 1; number <= 30; ++number) {
        pieces.push_back(Pgn_move_number(number, true) + " Nf3");
        pieces.push_back("{ [%eval 0.25] }");
        pieces.push_back(Pgn_move_number(number, false) + " Nf6");
        pieces.push_back("{ [%eval -0.25] }");
        moves.insert(moves.end(), {"Nf3", "Nf6"});
    }
    pieces.push_back("*");
    const std::string movetext = Pgn_wrap(pieces, 80);
    std::istringstream lines(movetext);
    std::size_t line_count = 0;
    for (std::string line; std::getline(lines, line); ++line_count) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.back(), ' ');
    }
    // More than one line shows that the text was really wrapped, so the checks in the loop had
    // something to test.
    EXPECT_GT(line_count, 1u);

    std::vector<Pgn_game> games;
    std::string error;
    ASSERT_TRUE(Pgn_read(Pgn_tag_text(tag) + "\n\n" + movetext, games, error)) << error;
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(Pgn_tag_value(games[0], "White"), tag.value);
    EXPECT_EQ(games[0].moves, moves);
    EXPECT_EQ(games[0].result, "*");
}

}  // namespace
