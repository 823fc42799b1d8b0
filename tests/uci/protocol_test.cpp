// The engine as a front end sees it: a child process fed on standard input, its standard
// output compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/child_process.h"
#include "support/uci_answer.h"
#include "support/uci_grammar.h"

namespace {

const std::string Uci_answer = Uci_answer_text();
const std::string Readyok = "readyok \n\n";
const std::string Unknown = "WARNING ! Unknown command\n";
const std::string Moves_error = "WARNING ! moves error\n";

struct Session_case {
    std::string input;
    std::string output;
    int status;
};

void Expect_session(const Session_case& c) {
    const Engine_run run = Run_engine(c.input);
    EXPECT_EQ(run.output, c.output) << "input: " << testing::PrintToString(c.input);
    EXPECT_EQ(run.status, c.status) << "input: " << testing::PrintToString(c.input);
    EXPECT_EQ(run.line_end_faults, 0);
    EXPECT_EQ(Describe(Grammar_faults(run.output)), "");
}

TEST(Protocol, UciAndIsready) {
    Expect_session({"uci\n", Uci_answer, 0});
    Expect_session({"isready\n", Readyok, 0});
    Expect_session({"uci\nisready\nuci\n", Uci_answer + Readyok + Uci_answer, 0});
}

// Every row of the command table, with the near misses of each word. Each line is followed by
// "isready", so an answer in the wrong place or a stopped loop shows.
TEST(Protocol, CommandTable) {
    const Session_case cases[] = {
        {"setoption name Hash value 64\n", "", 0},
        {"setoption\n", Unknown, 0},
        {"setoption \n", "", 0},
        {"position startpos\n", "", 0},
        {"position \n", "", 0},
        {"position\n", Unknown, 0},
        {"position startpos moves e2e5\n", Moves_error, 0},
        {"ucinewgame\n", "", 0},
        {"ucinewgame \n", Unknown, 0},
        {"debug on\n", "", 0},
        {"debug \n", "", 0},
        {"debug\n", Unknown, 0},
        {"ponderhit\n", "", 0},
        {"stop\n", "", 0},
        {"stop \n", Unknown, 0},
        {"uci \n", Unknown, 0},
        {" uci\n", Unknown, 0},
        {"UCI\n", Unknown, 0},
        {"isready \n", Unknown, 0},
        {"quit \n", Unknown, 0},
        {"\n", Unknown, 0},
        {" \n", Unknown, 0},
        {"hello world\n", Unknown, 0},
        {"ucinewgamex\n", Unknown, 0},
    };
    for (Session_case c : cases) {
        c.input += "isready\n";
        c.output += Readyok;
        Expect_session(c);
    }
}

TEST(Protocol, QuitEndsWithStatusOne) {
    Expect_session({"quit\n", "", 1});
    Expect_session({"uci\nquit\nisready\n", Uci_answer, 1});
    Expect_session({"isready\nquit", Readyok, 1});
}

TEST(Protocol, EndOfInputEndsWithStatusZero) {
    Expect_session({"", "", 0});
    Expect_session({"uci\n", Uci_answer, 0});
}

TEST(Protocol, HashOption) {
    // 64, -1 and another option after "uci"; then before any "uci", where the table is built
    // without a word.
    Expect_session({"uci\nsetoption name Hash value 64\nisready\n", Uci_answer + Readyok, 0});
    Expect_session({"uci\nsetoption name Hash value -1\nisready\n", Uci_answer + Readyok, 0});
    Expect_session({"uci\nsetoption name Ponder value true\nisready\n", Uci_answer + Readyok, 0});
    Expect_session({"setoption name Hash value 64\nisready\n", Readyok, 0});
    Expect_session(
        {"setoption name Hash value 0\nuci\nsetoption name Hash value 1\n", Uci_answer, 0});
}

// The largest table is ready at once and starts every search empty without a walk over its
// gigabyte: a rebuild and a shallow search answer within moments, again and again. (A walk
// over the whole table takes a fifth of a second and more.)
TEST(Protocol, LargestTableAnswersAtOnce) {
    Child_process engine({TOVEK_ENGINE_PATH});
    ASSERT_TRUE(engine.Started());
    const auto answer_ms = [&](const std::string& input, const char* answer) {
        const auto start = std::chrono::steady_clock::now();
        engine.Write(input);
        std::string line;
        while (engine.Read_line(line, 60000))
            if (line.rfind(answer, 0) == 0) break;
        EXPECT_EQ(line.rfind(answer, 0), 0u) << input;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    answer_ms("uci\n", "uciok");
    [[maybe_unused]] double rebuild_ms = 0;
    for (int rebuild = 0; rebuild < 3; ++rebuild)
        rebuild_ms += answer_ms("setoption name Hash value 1024\nisready\n", "readyok");
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer itself marks a released and a new gigabyte in its shadow memory.
    EXPECT_LT(rebuild_ms, 1000);
#endif

    double search_ms = 0;
    for (const char* position : {"position startpos\n", "position startpos moves e2e4\n"})
        for (int search = 0; search < 5; ++search)
            search_ms += answer_ms(std::string(position) + "go depth 1\n", "bestmove ");
    EXPECT_LT(search_ms, 1000);
    engine.Close_input();
    EXPECT_EQ(engine.Wait(60000), 0);
}

// The line ends the reader accepts: "\r\n", a last line without a line feed, and a NUL byte,
// which ends the text of its line.
TEST(Protocol, LineEnds) {
    Expect_session({"isready\r\nuci\r\n", Readyok + Uci_answer, 0});
    Expect_session({"isready\nisready", Readyok + Readyok, 0});
    Expect_session({std::string("isready\0junk\nisready\n", 21), Readyok + Readyok, 0});
    Expect_session({"\r\n", Unknown, 0});
    Expect_session({"isready\r\r\n", Unknown, 0});
}

// A line of 65,535 characters is still a command; one more character ends the engine with
// status 0, and nothing after it is read.
TEST(Protocol, OverLongLine) {
    const std::string longest(65535, 'x');
    Expect_session({"isready\n" + longest + "\nisready\n", Readyok + Unknown + Readyok, 0});
    Expect_session({"isready\n" + longest + "\r\nisready\n", Readyok + Unknown + Readyok, 0});
    Expect_session({"isready\n" + longest + "x\nisready\n", Readyok, 0});
    Expect_session({"isready\n" + longest + "xxxxxxxxxx", Readyok, 0});
    Expect_session({"isready\n" + std::string(200000, 'y') + "\nisready\n", Readyok, 0});
}

// Whatever the search writes before, "go" ends with the one legal move of the position.
TEST(Protocol, GoIsMatchedOnTwoLetters) {
    const std::string position = "position fen k7/8/8/8/8/8/1q6/K7 w - - 0 1\n";
    for (const char* go : {"go\n", "go depth 1\n", "gopher\n"}) {
        // Before any "uci", and after it.
        for (const std::string& prefix : {std::string(), std::string("uci\n")}) {
            const Engine_run run = Run_engine(prefix + position + go + "isready\n");
            EXPECT_EQ(run.status, 0) << go;
            EXPECT_EQ(run.line_end_faults, 0);
            EXPECT_EQ(Describe(Grammar_faults(run.output)), "") << go;
            const std::string ending = "bestmove a1b2\n" + Readyok;
            ASSERT_GE(run.output.size(), ending.size()) << go;
            EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending)
                << go << run.output;
            EXPECT_EQ(run.output.substr(0, prefix.empty() ? 0 : Uci_answer.size()),
                      prefix.empty() ? "" : Uci_answer);
        }
    }
}

// Without memory for the table the engine says so, in the Windows-1251 code page, and ends
// with status 1.
TEST(Protocol, NoMemoryForTheTable) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address limit this test sets does not leave AddressSanitizer room";
#else
    const std::string shell = Find_program("sh");
    ASSERT_FALSE(shell.empty());
    Child_process engine(
        {shell, "-c", std::string("ulimit -v 400000 && exec ") + TOVEK_ENGINE_PATH});
    ASSERT_TRUE(engine.Started());
    engine.Write("isready\nsetoption name Hash value 1024\nisready\n");
    engine.Close_input();
    const std::string output = engine.Read_all(20000);
    EXPECT_EQ(output, Readyok + "\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 \n");
    EXPECT_EQ(Describe(Grammar_faults(output)), "");
    EXPECT_EQ(engine.Wait(20000), 1);
#endif
}

}  // namespace
