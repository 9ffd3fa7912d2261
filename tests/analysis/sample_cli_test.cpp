// quorvane-cli's sample verb, run as a separate process.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_runner.h"

namespace {

// Splits the sample verb's output into lines and tab-separated fields, so that the tests can
// address a value by row and column. Row 0 is the count line and the points follow from row 1,
// which is why the table has one row more than the count. The error test does not use the table:
// it captures standard error and compares whole messages and exit statuses.
std::vector<std::vector<std::string>> rows(const std::string& output) {
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        // An empty field between two tabs is kept, but one after a final tab is lost, because
        // getline finds nothing left to read.
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        result.push_back(fields);
    }
    return result;
}

TEST(SampleCli, PrintsTheCountLineThenEveryPoint) {
    int status = -1;
    auto table = rows(run(cli() + " sample 'sin(x)' 0 '2*pi' --points 10000", &status));
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(table.empty());
    // 10000 points were asked for and 10003 are reported. Then come the sine's least and greatest
    // values and the ends of the range.
    EXPECT_EQ(table[0], (std::vector<std::string>{"count", "10003", "-1", "1", "0", "6.2831853071795862"}));
    ASSERT_EQ(table.size(), 10004u);
    EXPECT_EQ(table[1], (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
    int maxima = 0, minima = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        // Stops the test before column 5 of a short row is read.
        ASSERT_EQ(table[i].size(), 6u);
        maxima += table[i][5] == "1";
        minima += table[i][5] == "2";
    }
    // One period has a single maximum and a single minimum, but each turn is marked on two
    // neighbouring points.
    EXPECT_EQ(maxima, 2);
    EXPECT_EQ(minima, 2);
    // The sine of the double nearest to 2*pi is not quite 0, and the text has to show that.
    EXPECT_EQ(table.back(),
              (std::vector<std::string>{"6.2831853071795862", "-2.4492935982947064e-16", "0", "0", "1", "0"}));
}

TEST(SampleCli, DerivativeAndIntegralCurves) {
    auto function = rows(run(cli() + " sample 'x^2' 1 3 --points 100"));
    auto derivative = rows(run(cli() + " sample 'x^2' 1 3 --points 100 --curve derivative"));
    ASSERT_EQ(derivative.size(), function.size() - 1);  // one record less than the function
    EXPECT_EQ(derivative[0][1], std::to_string(derivative.size() - 1));
    EXPECT_EQ(derivative[1][0], "1");
    EXPECT_NEAR(std::stod(derivative[1][1]), 2, 1e-6);

    // The step is 0.02, so the first sample at or after 0.5 lies below 0.52.
    auto integral = rows(run(cli() + " sample 1 0 2 --points 100 --curve integral --integral 0.5 'pi/2'"));
    ASSERT_GT(integral.size(), 2u);
    EXPECT_EQ(integral[0][4], "0.5");
    EXPECT_EQ(integral[0][5], "1.5707963267948966");
    EXPECT_GE(std::stod(integral[1][0]), 0.5);  // the first sample at or after a, with the integral 0
    EXPECT_LT(std::stod(integral[1][0]), 0.52);
    EXPECT_EQ(integral[1][1], "0");
    EXPECT_EQ(integral[0][1], std::to_string(integral.size() - 1));
}

TEST(SampleCli, ErrorsInTheTextsPrintTheProgramsMessages) {
    struct Case {
        const char* arguments;
        const char* message;
        int status;
    };
    // 170! is about 7.26e306, so 20*170! is still finite at 1.45e308, but the width of the range,
    // twice that, overflows a double. Cases without a message check only the exit status.
    const Case cases[] = {
        {"'sin(x)' '2*' 1", "ERROR IN X_BEG EDIT BOX:\nTWO OPERATORS TOGETHER\n", 1},
        {"'sin(x)' 0 'x'", "ERROR IN X_END EDIT BOX:\nNUMBER IS NOT A CONSTANT\n", 1},
        {"'sin(x' 0 1", "ERROR IN FORMULA EDIT BOX:\nBRACKETS DO NOT MATCH\n", 1},
        {"x 1 1", "X_BEG MUST BE LESS THAN X_END\n", 1},
        {"'sin(x)' '171!-171!' 1", "X_BEG IS NOT A FINITE NUMBER\n", 1},
        {"'sin(x)' 0 '171!'", "X_END IS NOT A FINITE NUMBER\n", 1},
        {"'sin(x)' '-20*170!' '20*170!'", "X_END - X_BEG IS TOO LARGE\n", 1},
        {"x 0 1 --curve integral --integral '171!-171!' 1", "X_BEGIN IS NOT A FINITE NUMBER\n", 1},
        {"x 0 1 --curve integral --integral -1 1", "X_BEGIN IS OUTSIDE THE RANGE OF FUNCTION\n", 1},
        {"x 0 1 --curve integral --integral 0 2", "X_END IS OUTSIDE THE RANGE OF FUNCTION\n", 1},
        {"x 0 1 --curve integral --integral 0.5 0.5", "X_END MUST BE GREATER THAN X_BEGIN\n", 1},
        {"x 0 1 --points 0", nullptr, 2},
        {"x 0 1 --integral 0 1", nullptr, 2},  // limits only for the integral curve
        {"x 0", nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        // Redirected in this order, only standard error is captured; the other way round both
        // streams would be discarded.
        std::string errors = run(cli() + " sample " + c.arguments + " 2>&1 >/dev/null", &status);
        EXPECT_EQ(status, c.status);
        if (c.message) {
            EXPECT_EQ(errors, c.message);
        }
    }
    // A formula longer than the box holds is refused, not cut to its first 99 characters.
    int status = -1;
    // The formula has 3 + 97 = 100 characters; the quotes are for the shell. Cut to 99 it would
    // still be valid, as x plus 1e96 instead of 1e97, so a silent cut would give a wrong curve
    // without a message.
    const std::string too_long = "'x+1" + std::string(97, '0') + "'";
    EXPECT_EQ(run(cli() + " sample " + too_long + " 0 1 2>&1 >/dev/null", &status),
              "ERROR IN FORMULA EDIT BOX:\nINVALID ENTRY\n");
    EXPECT_EQ(status, 1);
}

}  // namespace
