// quorvane-cli's integral verb, run as a separate process.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_runner.h"

namespace {

// Starts the program through the shell with an integral command line and checks its two result
// lines, its exit status and its messages. integral() reads the normal output into these fields,
// and read stays false unless both lines came in the expected form. The budget test parses the
// output itself, because there standard error goes to a file. The refusal test discards standard
// output and compares the messages.
struct IntegralLines {
    double quick = 0, estimate = 0, absolute = 0, precise = 0;
    std::string good;
    bool read = false;
};

IntegralLines integral(const std::string& arguments, int* status) {
    std::istringstream output(run(cli() + " integral " + arguments, status));
    IntegralLines lines;
    std::string quick, precise;
    // Extraction skips tabs and line ends alike, so one chain reads both lines; a missing or
    // non-numeric field returns early with read still false.
    if (!(output >> quick >> lines.quick >> lines.estimate >> lines.absolute >> lines.good >> precise >> lines.precise))
        return lines;
    lines.read = quick == "quick" && precise == "precise";
    return lines;
}

TEST(IntegralCli, PrintsTheQuickAndThePreciseStage) {
    struct Case {
        const char* arguments;
        double exact;
        const char* good;
        double quick_error, precise_error;
    };
    // The arguments are the formula, the sampled range and then the limits of the integral. Sqr(x)
    // is sampled from -5 to 5 but integrated only from 0.001, since a limit of 0 is refused; the
    // exact value is about 7.4535.
    const Case cases[] = {
        {"x 0 1 0 1", 0.5, "1", 1e-14, 1e-14},  // the trapezoids are exact on a line
        {"'x^2' 0 1 0 1", 1.0 / 3, "1", 1e-10, 1e-10},
        {"'sin(x)' 0 '2*pi' 0 pi --points 1000", 2, "0", 1e-4, 1e-6},  // coarse: the precise stage is needed
        {"'Sqr(x)' -5 5 0.001 5", 2.0 / 3 * (std::pow(5, 1.5) - std::pow(0.001, 1.5)), "1", 1e-7, 1e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        const IntegralLines lines = integral(c.arguments, &status);
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(lines.read);
        EXPECT_NEAR(lines.quick, c.exact, c.quick_error);
        EXPECT_NEAR(lines.precise, c.exact, c.precise_error);
        EXPECT_EQ(lines.good, c.good);
        EXPECT_GT(lines.absolute, 0);
        // Ties the printed flag to the printed numbers: 1 must go with a ratio of at most 1e-6, 0
        // with a larger one.
        EXPECT_EQ(c.good == std::string("1"), std::fabs(lines.estimate / lines.absolute) <= 1e-6);
    }
}

// sin(1/x)^2 changes ever faster towards 0; the precise stage once ran for years on it.
// Now it ends with the value it reached, and says so on standard error.
TEST(IntegralCli, APreciseStageThatSpendsItsBudgetEndsAndSaysSo) {
    const std::string errors = testing::TempDir() + "quorvane_integral_errors.txt";
    int status = -1;
    std::istringstream output(
        run("timeout 120 " + cli() + " integral '(sin(1/(x)))^2' -3.29 3.15 -0.072 1.595 --points 1000 2>" + errors,
            &status));
    EXPECT_EQ(status, 0);  // not 124: timeout did not have to end it
    std::string quick_line, precise;
    double value = 0;
    std::getline(output, quick_line);
    EXPECT_EQ(quick_line.rfind("quick\t", 0), 0u);
    ASSERT_TRUE(output >> precise >> value);
    EXPECT_EQ(precise, "precise");
    EXPECT_GT(value, 0);
    // The integrand lies between 0 and 1, so the integral cannot exceed the interval's length,
    // 1.667.
    EXPECT_LT(value, 1.595 + 0.072);
    std::ifstream in(errors);
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string heading =
        "INTEGRAL CANNOT BE CALCULATED MORE PRECISELY, \nSINCE THE FUNCTION CHANGES TOO FAST\nIN THIS INTERVAL. THE "
        "VALUE REACHED IS ";
    // Has to stop the test on a mismatch, because substr below throws if the message is shorter
    // than the heading.
    ASSERT_EQ(message.rfind(heading, 0), 0u) << message;
    EXPECT_NEAR(std::stod(message.substr(heading.size())), value, 1e-13);
}

TEST(IntegralCli, RefusesWhatTheMathDialogRefuses) {
    struct Case {
        const char* arguments;
        const char* message;
        int status;
    };
    // 171! exceeds the largest double and becomes infinite, and the difference of two infinities
    // is not a number. A null message means that only the exit status is checked.
    const Case cases[] = {
        {"x 0 1 '171!-171!' 1", "X_BEGIN IS NOT A FINITE NUMBER\n", 1},
        {"x 0 1 0 '171!'", "X_END IS NOT A FINITE NUMBER\n", 1},
        {"x 0 1 0 2", "X_END IS OUTSIDE THE RANGE OF FUNCTION\n", 1},
        {"x 0 1 0.5 0.5", "X_END MUST BE GREATER THAN X_BEGIN\n", 1},
        {"x 0 1 0 1+", "ERROR IN X_END EDIT BOX:\nTWO OPERATORS TOGETHER\n", 1},
        {"x '171!-171!' 1 0 1", "X_BEG IS NOT A FINITE NUMBER\n", 1},
        {"'Sqr(x)' -5 5 0 5",  // Sqr(0) is indefinite
         "INTEGRAL CANNOT BE CALCULATED, \nSINCE THIS INTERVAL CONTAINS\nINDEFINITE AND/OR INFINITE NUMBERS\n", 1},
        {"'1/x' -1 1 -0.5 0.5",
         "INTEGRAL CANNOT BE CALCULATED, \nSINCE THIS INTERVAL CONTAINS\nINDEFINITE AND/OR INFINITE NUMBERS\n", 1},
        {"x 0 1 0", nullptr, 2},
        {"x 0 1 0 1 --points 400001", nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        // The order matters: standard error first joins the captured output, then standard output
        // alone is discarded.
        const std::string errors = run(cli() + " integral " + c.arguments + " 2>&1 >/dev/null", &status);
        EXPECT_EQ(status, c.status);
        if (c.message) {
            EXPECT_EQ(errors, c.message);
        }
    }
}

}  // namespace
