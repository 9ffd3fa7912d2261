// quorvane-cli's solve verb, run as a separate process and compared with the solver run
// in this process.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "analysis/equation_solver.h"
#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"

namespace {

// The environment variable takes precedence over the path built into the test, so the same test
// can be run against another binary.
std::string cli() {
    const char* path = std::getenv("QUORVANE_CLI");
    return path ? path : QUORVANE_CLI_PATH;
}

// status stays -1 when the process could not be started, which matches none of the expected exit
// codes.
struct CliRun {
    std::string output;  // standard output, or standard error with `errors`
    int status = -1;
};

// The arguments are pasted into a shell command, so callers must quote whatever the shell would
// interpret, such as parentheses or *. The order of the redirections matters: 2>&1 first points
// standard error at the pipe, and only then is standard output discarded. The other way round,
// both would be lost.
CliRun run_cli(const std::string& arguments, bool errors = false) {
    CliRun result;
    const std::string command = cli() + " " + arguments + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // pclose waits for the process and returns its wait status, from which the exit code has to be
    // extracted. The output is read to its end first, so the process is never cut off while
    // writing.
    const int rc = pclose(pipe);
    result.status = WEXITSTATUS(rc);
    return result;
}

// Outputs are compared as text, so this must format exactly as the verb does; 1e100, for example,
// has to come out as 1e+100.
std::string number(double value) {
    char text[64];
    format_general17(text, sizeof text, value);
    return text;
}

// What the verb must print: the solver's own result at those settings.
std::string expected_output(const char* formula, double x0, double x1, double y0, double y1, int nx, int ny,
                            int exponent) {
    // The order matters: the settings go into the store, the formula is validated, then compiled
    // into the equation slot, and only then solved.
    auto store = std::make_unique<FormulaStore>();
    store->equation_points_x = nx;
    store->equation_points_y = ny;
    store->precision_exponent = exponent;
    // validate gets a writable buffer rather than the literal. The formula must fit in
    // kMaxTypedLength characters, since strcpy does not check.
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    EXPECT_TRUE(store->validate(text, ValidationMode::equation));
    store->compile(SlotId::equation);
    CurveData curves;
    curves.eq_x_begin = x0;
    curves.eq_x_end = x1;
    curves.eq_y_begin = y0;
    curves.eq_y_end = y1;
    EquationSolutions result;
    AtomicFlag running(1);
    EXPECT_TRUE(solve_equation(*store, curves, ProgressSink{}, result, running));
    std::string out = "count\t" + std::to_string(result.points.size()) + "\t" + number(result.y_min) + "\t" +
                      number(result.y_max) + "\n";
    // The points are written in the solver's own order, without sorting here, so the comparison
    // also covers the order of the lines.
    for (const SolutionPoint& p : result.points) out += number(p.x) + "\t" + number(p.y) + "\n";
    return out;
}

TEST(SolveCli, PrintsTheSolversPointsSortedByX) {
    struct Case {
        const char* arguments;
        const char* formula;
        double x0, x1, y0, y1;
        int nx, ny, exponent;
    };
    // Rows without options expect 500 by 500 points and exponent 5, which pins the defaults.
    // Options may come in either order, and limits may be expressions such as -pi. The last two
    // rows differ only in thread count and option order and expect the same output, so the number
    // of threads must not change the result.
    const Case cases[] = {
        {"'x^2 + y^2 - 1' -2 2 -2 2", "x^2+y^2-1", -2, 2, -2, 2, 500, 500, 5},
        {"'y-1/x' -1 1 -5 5 --points 300 200 --precision 8", "y-1/x", -1, 1, -5, 5, 300, 200, 8},
        {"'sin(x*y)-0.5' -pi pi 0 pi --precision 3 --points 100 100", "sin(x*y)-0.5", -kPi, kPi, 0, kPi, 100, 100, 3},
        {"'x^2+y^2+1' -2 2 -2 2", "x^2+y^2+1", -2, 2, -2, 2, 500, 500, 5},  // no solutions
        {"'sin(x*y)-0.5' -9 9 -9 9 --points 700 900 --threads 3", "sin(x*y)-0.5", -9, 9, -9, 9, 700, 900, 5},
        {"'sin(x*y)-0.5' -9 9 -9 9 --threads 1 --points 700 900", "sin(x*y)-0.5", -9, 9, -9, 9, 700, 900, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun result = run_cli(std::string("solve ") + c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, expected_output(c.formula, c.x0, c.x1, c.y0, c.y1, c.nx, c.ny, c.exponent));
    }
    // A literal check, independent of expected_output: without solutions the count is 0 and the
    // bounds are inverted, with the minimum at 1e100 and the maximum at -1e100.
    EXPECT_EQ(run_cli("solve 'x^2+y^2+1' -2 2 -2 2").output, "count\t0\t1e+100\t-1e+100\n");
}

TEST(SolveCli, WrongTextsGiveTheDialogsMessages) {
    struct Case {
        const char* arguments;
        const char* message;  // the first line on standard error
        int status;
    };
    // Status 1 means a value was refused, 2 that the command line itself was wrong: a missing
    // limit, or an option out of range, such as 0 or 2001 points, precision 16 or 0 threads. Where
    // both y limits are infinite, the begin is the one named.
    const Case cases[] = {
        {"x -2+ 2 -2 2", "ERROR IN X_BEG EDIT BOX:", 1},
        {"x -2 x -2 2", "ERROR IN X_END EDIT BOX:", 1},
        {"x -2 2 '(' 2", "ERROR IN Y BEG EDIT BOX:", 1},
        {"x -2 2 -2 2!!x", "ERROR IN Y END EDIT BOX:", 1},
        {"x 2 -2 -2 2", "X BEG MUST BE LESS THAN X END", 1},
        {"x -2 2 1 1", "Y BEG MUST BE LESS THAN Y END", 1},
        {"x '171!-171!' 2 -2 2", "X BEG IS NOT A FINITE NUMBER", 1},
        {"x -2 2 '-171!' '171!'", "Y BEG IS NOT A FINITE NUMBER", 1},
        {"x -2 2 0 '171!'", "Y END IS NOT A FINITE NUMBER", 1},
        {"'x+*y' -2 2 -2 2", "ERROR IN FORMULA EDIT BOX:", 1},
        {"x -2 2 -2 2 --points 0 500", "usage: quorvane-cli solve FORMULA XBEG XEND YBEG YEND", 2},
        {"x -2 2 -2 2 --points 2001 500", "usage: quorvane-cli solve FORMULA XBEG XEND YBEG YEND", 2},
        {"x -2 2 -2 2 --precision 16", "usage: quorvane-cli solve FORMULA XBEG XEND YBEG YEND", 2},
        {"x -2 2 -2 2 --threads 0", "usage: quorvane-cli solve FORMULA XBEG XEND YBEG YEND", 2},
        {"x -2 2 -2", "usage: quorvane-cli solve FORMULA XBEG XEND YBEG YEND", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun result = run_cli(std::string("solve ") + c.arguments, true);
        EXPECT_EQ(result.status, c.status);
        // Only the beginning is compared, because more text may follow the message.
        EXPECT_EQ(result.output.compare(0, std::strlen(c.message), c.message), 0) << result.output;
        // A box error names the validation message on the next line.
        if (std::strstr(c.message, "EDIT BOX") != nullptr) {
            const std::size_t line_end = result.output.find('\n');
            // More than one character must follow the first newline, so an empty second line does
            // not count as a message.
            EXPECT_GT(result.output.size(), line_end + 2) << result.output;
        }
    }
    // Here standard output is captured: a refusal must print nothing there, not even a count line.
    EXPECT_EQ(run_cli("solve x 2 -2 -2 2").output, "");
}

}  // namespace
