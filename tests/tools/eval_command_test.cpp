/*
 * Runs the tool as a child process and checks the exit status and output of eval and eval-bench.
 * Run_tool carries one run from start to end. The tests compare the line of eval exactly, expect
 * status 2 and no output for bad arguments, and look only for the labels of the benchmark, since
 * its timings vary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

struct Tool_run {
    std::string output;
    int status;
};

Tool_run Run_tool(const std::vector<std::string>& arguments) {
    Child_process tool(Tool_command(arguments));
    // Ends the tool's input first, then reads before waiting, so that a tool with much to write is
    // not left blocked on its output.
    tool.Close_input();
    Tool_run run;
    run.output = tool.Read_all(60000);
    run.status = tool.Wait(60000);
    return run;
}

TEST(EvalCommand, PrintsMaterialPositionalAndTotal) {
    const struct {
        const char* fen;
        const char* line;
    } cases[] = {
        {"startpos", "material 0 positional 0 total 0\n"},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", "material 100 positional 250 total 350\n"},
        {"7k/8/8/8/8/8/4p3/K7 b - - 0 1", "material -100 positional -250 total -350\n"},
        // Black to move changes nothing: the score is white's point of view.
        {"qk6/1r6/8/8/8/8/5PPP/5RK1 b - - 0 1", "material -800 positional 15 total -785\n"},
    };
    // Each total is the sum of its two parts, as in -800 + 15 = -785.
    for (const auto& c : cases) {
        const Tool_run run = Run_tool({"eval", c.fen});
        EXPECT_EQ(run.status, 0) << c.fen;
        EXPECT_EQ(run.output, c.line) << c.fen;
    }
}

TEST(EvalCommand, BadArgumentsGiveUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"eval"},
        {"eval", ""},
        {"eval", "startpos", "extra"},
        {"eval-bench", "many"},
        {"eval-bench", "0"},
        {"eval-bench", "-5"},
        {"eval-bench", "10", "20"},
    };
    for (const auto& arguments : bad) {
        const Tool_run run = Run_tool(arguments);
        // back() names the failing case, so no list in bad may be empty.
        EXPECT_EQ(run.status, 2) << arguments.back();
        EXPECT_EQ(run.output, "") << arguments.back();
    }
}

TEST(EvalCommand, BenchReportsTimePerCall) {
    const Tool_run run = Run_tool({"eval-bench", "20000"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("calls 20000 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ns/call "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("calls/s "), std::string::npos) << run.output;
}

}  // namespace
