// quorvane-cli's formula verbs and its batch protocol, run as a separate process.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/cli_runner.h"

namespace {

// Each test its own input file: ctest runs the tests of this file side by side.
std::string batch(const std::string& input) {
    std::string path = testing::TempDir() + "quorvane_batch_input_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    std::ofstream(path) << input;
    return run(cli() + " batch < " + path);
}

TEST(Cli, BatchSharesOneStoreAcrossLines) {
    // Order matters, as one store serves all lines: base 2 holds for log(8), and after the refused
    // -1 log(100) is 2, base ten again. The NUL is joined as a one-character string because a
    // literal would be cut there. "x+1" with 97 zeros is 100 characters, one too many.
    const std::string input =
        "validate\tfunction\tsin(x) + 2*pi\n"
        "validate\tequation\tx^2+y^2-1\n"
        "eval\tfunction\tx^2\t-3\t0\n"
        "eval\tequation\tx*y\t2\t3.5\n"
        "eval\tfunction\tSqr(x)\t0\t0\n"
        "eval\tfunction\tx/0\t1\t0\n"
        "validate\tfunction\tsin(x\n"
        "number\tpi\n"
        "number\t\n"
        "logbase\t2\n"
        "eval\tfunction\tlog(x)\t8\t0\n"
        "logbase\t-1\n"
        "eval\tfunction\tlog(x)\t100\t0\n"
        "logbase\tten\n"
        "trim\t2.500000\n"
        "label\t6.283185307\tx\t1\n"
        "label\t123456.7891\ty\t0\n"
        "prompt\tfunction\ta\tas\t1\n"
        "prompt\tfunction\tx\txs\t1\n"
        "eval\tfunction\tx\tfoo\t0\n"
        "frobnicate\n"
        "validate\tfunction\n"
        "number\t1" +
        std::string(120, '0') +
        "\n"
        "validate\tfunction\tx+1" +
        std::string(97, '0') +
        "\n"
        "validate\tfunction\tx" +
        std::string(1, '\0') +
        "+1\n"
        "prompt\tfunction\t" +
        std::string(99, ' ') + "\t" + std::string(99, ' ') + "s\t1\n";
    // One result line for each input line, in the same order, errors included, so a bad line does
    // not end the batch.
    const std::string expected =
        "valid\ts(x)+2*p\t(s(x)+(k*k))\n"
        "valid\tx^2+y^2-1\t((x^k)+(y^k)-k)\n"
        "value\t9\n"
        "value\t7\n"
        "indefinite\n"
        "value\t10000000000\n"
        "invalid\tBRACKETS DO NOT MATCH\n"
        "value\t3.1415926535897931\n"
        "invalid\tBOX IS EMPTY\n"
        "ok\n"
        "value\t2.9999999999999996\n"  // log10(8) times the factor 1/log10(2)
        "invalid\tLOG BASE MUST BE A POSITIVE NUMBER\n"
        "value\t2\n"
        "invalid\tENTER A VALID NUMBER\n"
        "text\t2.5\n"
        "text\tpi*2\n"
        "text\t123456.789\n"
        "caret\t5\tasin()\n"
        "caret\t0\txsin()\n"
        "error\tX and Y must be numbers\n"
        "error\tunknown command 'frobnicate'\n"
        "error\texpected: validate MODE TEXT\n"
        "invalid\tINVALID ENTRY\n"  // longer than a box holds, not cut to 1e+98
        "invalid\tINVALID ENTRY\n"
        "error\ta field holds a NUL byte\n"
        "invalid\tINVALID ENTRY\n";
    EXPECT_EQ(batch(input), expected);
}

// The batch's prompt lines share the completion state of one box, as a dialog's typing does.
TEST(Cli, BatchPromptLinesFollowOneBox) {
    const std::string input =
        "prompt\tfunction\tln()\tln(()\t1\n"  // a "(" typed after the completed name goes over its "("
        "prompt\tfunction\tl\tln\t1\n"
        "prompt\tfunction\tln()\tln(()\t1\n"
        "prompt\tfunction\tln()\tln(()\t1\n"  // a second one stays
        "prompt\tfunction\t((\t((c\t1\n"
        "prompt\tfunction\t12*x+lg(x)\t12*x+log(x)\t1\n";  // not the "o" of "cos(" typed over
    const std::string expected =
        "caret\t3\tln()\n"
        "caret\t3\tln()\n"
        "caret\t3\tln()\n"
        "caret\t0\tln(()\n"
        "caret\t6\t((cos()\n"
        "caret\t9\t12*x+log()g(x)\n";
    EXPECT_EQ(batch(input), expected);
}

TEST(Cli, SingleVerbsPrintOneResultLine) {
    int status = -1;
    EXPECT_EQ(run(cli() + " validate number 'x+1'", &status), "invalid\tNUMBER IS NOT A CONSTANT\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run(cli() + " eval equation 'x^2+y^2' 3 4"), "value\t25\n");
    EXPECT_EQ(run(cli() + " eval function 'sin(x)' pi/2"), "value\t1\n");
    EXPECT_EQ(run(cli() + " number '5!'"), "value\t120\n");
    EXPECT_EQ(run(cli() + " label -3.14159265 x --pi"), "text\t-pi*1\n");
    // No label of the program shows a value that is not a finite number.
    for (const char* value : {"nan", "inf", "-inf", "0x10"})
        EXPECT_EQ(run(cli() + " label " + value + " x --pi"), "error\tVALUE is not a number\n") << value;
    run(cli() + " eval nonsense x 1 2>/dev/null", &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
