// The Math dialog's computations: the quick and the precise integral, the integrability
// check, the integral label and the extreme-value list.

#include "analysis/math_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "analysis_fixture.h"
#include "formula/number_display.h"

namespace {

// Samples formulas into a curve set and checks the integrals, the integrability check and the
// extreme list computed from it against values known in closed form. sample() has to succeed
// first, since the analysis calls read the store and curves it fills, and a later sample() in the
// same test replaces what they see. The label and question texts need no sample and are tested
// without the fixture.
struct MathFixture : AnalysisFixture, testing::Test {};

TEST_F(MathFixture, QuickIntegralIsExactForLinesAndCloseForSquares) {
    ASSERT_TRUE(sample("x", 0, 1, 100000));
    QuickIntegral line = quick_integral(*store, curves, 0, 1);
    EXPECT_NEAR(line.value, 0.5, 1e-14);
    EXPECT_TRUE(line.good_enough);

    ASSERT_TRUE(sample("x^2", 0, 1, 100000));
    QuickIntegral square = quick_integral(*store, curves, 0, 1);
    // Trapezoids of width h miss the integral of x^2 over 0 to 1 by h*h/6; with h = 1/100000 that
    // is about 1.7e-11, inside the tolerance.
    EXPECT_NEAR(square.value, 1.0 / 3, 1e-10);

    // With an integrand of zero the error ratio is 0/0, and comparing that with a limit gives
    // false, so this case has to be accepted separately.
    ASSERT_TRUE(sample("0*x", -2, 2, 10000));
    QuickIntegral zero = quick_integral(*store, curves, -1, 1);
    EXPECT_EQ(zero.value, 0);
    EXPECT_TRUE(zero.good_enough);  // E/A is not a number
}

TEST_F(MathFixture, QuickEstimateAsksForThePreciseStageOnCoarseSamples) {
    // The step is 0.001 and a hump of the squared sine is about 0.314 wide, so some 314 samples
    // per hump are still too coarse for the quick stage.
    ASSERT_TRUE(sample("sin(10*x)^2*x^3", 0, 10, 10000));
    QuickIntegral quick = quick_integral(*store, curves, 0.3, 9.7);
    EXPECT_FALSE(quick.good_enough) << quick.estimate_ratio;
}

TEST_F(MathFixture, PreciseIntegralAgreesWithTheExactValueAndStops) {
    ASSERT_TRUE(sample("sin(x)", 0, 2 * kPi, 10000));
    AtomicFlag running(1);
    PreciseIntegral precise;
    ASSERT_TRUE(precise_integral(*store, curves, 0, kPi, ProgressSink{}, running, precise));
    EXPECT_NEAR(precise.value, 2, 1e-6);
    EXPECT_GT(precise.finished_segments, 0);

    // A flag of 0 means stop. The result object still holds about 2 from the run above, so the 0
    // below shows that a stopped call resets the value.
    AtomicFlag stopped(0);
    EXPECT_FALSE(precise_integral(*store, curves, 0, kPi, ProgressSink{}, stopped, precise));
    EXPECT_EQ(precise.value, 0);
}

// sin(1/x)^2 changes ever faster towards 0: the bisection would go on for some 1e16
// evaluations. It ends within its budget, with the value reached and saying so; the
// segments away from 0 are still integrated precisely. A smooth function stays far inside
// the budget.
TEST_F(MathFixture, PreciseIntegralEndsWithinItsBudget) {
    ASSERT_TRUE(sample("(sin(1/(x)))^2", -3.29, 3.15, 1000));
    AtomicFlag running(1);
    PreciseIntegral precise;
    // The last argument caps the evaluations, here at 65536. Running out is not a failure: the
    // call still returns true, and only budget_spent tells the difference.
    ASSERT_TRUE(precise_integral(*store, curves, -0.072, 1.595, ProgressSink{}, running, precise, 1 << 16));
    EXPECT_TRUE(precise.budget_spent);
    EXPECT_LE(precise.evaluations, 1 << 16);
    ASSERT_TRUE(precise_integral(*store, curves, -0.072, 1.595, ProgressSink{}, running, precise));
    EXPECT_TRUE(precise.budget_spent);
    EXPECT_LE(precise.evaluations, kPreciseEvaluationBudget);
    // sin^2(c)/c + pi/2 - Si(2c) at c = 1/0.072 and c = 1/1.595 (mpmath).
    EXPECT_NEAR(precise.value, 1.0070692268443417, 2e-5);

    ASSERT_TRUE(sample("sin(x)", 0, 2 * kPi, 10000));
    ASSERT_TRUE(precise_integral(*store, curves, 0, kPi, ProgressSink{}, running, precise));
    // The same result object was marked as spent above, so this also checks that a new run clears
    // the mark.
    EXPECT_FALSE(precise.budget_spent);
    EXPECT_LT(precise.evaluations, kPreciseEvaluationBudget / 100);
}

TEST_F(MathFixture, IntegrabilityRefusesGapsAndPoles) {
    ASSERT_TRUE(sample("1/x", -1, 1, 10000));
    EXPECT_FALSE(interval_integrable(*store, curves, -0.5, 0.5));
    // The sample still contains the pole at 0; only the part between the limits counts.
    EXPECT_TRUE(interval_integrable(*store, curves, 0.1, 0.9));
    ASSERT_TRUE(sample("Sqr(x)", -1, 1, 10000));
    EXPECT_FALSE(interval_integrable(*store, curves, -0.5, 0.5));
    EXPECT_FALSE(interval_integrable(*store, curves, 0, 0.5));  // Sqr(0) is indefinite
    EXPECT_TRUE(interval_integrable(*store, curves, 0.25, 0.5));
}

TEST_F(MathFixture, TheDefinedRangeTheDialogProposesIsIntegrable) {
    // The integral covers only the part of x0 to x1 where the formula is defined: ln(x) sampled
    // from -1 to 2 counts from 0 to 2, which gives 2*ln(2) - 2, about -0.614.
    struct Case {
        const char* formula;
        double x0, x1;
        double integral;  // over the defined range
    };
    // The range starts (or ends) on the border point, right beside an undefined sample.
    const Case cases[] = {
        {"Sqr(x)", -5, 5, 2.0 / 3 * std::pow(5, 1.5)},
        {"ln(x)", -1, 2, 2 * std::log(2) - 2},
        {"asin(x)", 0, 2, kPi / 2 - 1},
        {"Sqr(1-x^2)", -2, 2, kPi / 2},
    };
    for (const Case& c : cases) {
        // With 10 points the step for ln(x) is 0.3 and the samples around the border lie near -0.1
        // and 0.2, so the border at 0 has to be found between them.
        for (int n : {10, 10000, 100000}) {
            SCOPED_TRACE(std::string(c.formula) + " N = " + std::to_string(n));
            ASSERT_TRUE(sample(c.formula, c.x0, c.x1, n));
            const double a = curves.defined_begin, b = curves.defined_end;
            ASSERT_TRUE(interval_integrable(*store, curves, a, b)) << a << " .. " << b;
            AtomicFlag running(1);
            PreciseIntegral precise;
            ASSERT_TRUE(precise_integral(*store, curves, a, b, ProgressSink{}, running, precise));
            EXPECT_NEAR(precise.value, c.integral, 1e-4);
        }
    }
}

TEST(MathTexts, IntegralLabelAndQuestion) {
    char text[256];
    // The limits are shortened to six significant digits, while the value has 15 decimals and a
    // blank in place of a minus sign.
    format_integral_label(text, sizeof text, 0, 3.141592653589793, 2);
    EXPECT_STREQ(text, "S(0, 3.14159) =  2.000000000000000");
    format_integral_label(text, sizeof text, -1, 1, -0.25);
    EXPECT_STREQ(text, "S(-1, 1) = -0.250000000000000");
    format_precise_question(text, sizeof text, 1.5);
    EXPECT_STREQ(text, "Integral Is                1.5. \n  Do You Want To Calculate It More Precisely?");
    format_extreme_value(text, sizeof text, kPi / 2, true);
    EXPECT_STREQ(text, "pi*0.500000000000000");
    format_extreme_value(text, sizeof text, 1, false);
    EXPECT_STREQ(text, "1.000000000000000");
}

TEST_F(MathFixture, ExtremeListReducesEachPairOnceForGood) {
    ASSERT_TRUE(sample("sin(x)", 0, 4 * kPi, 100000));
    auto both = collect_extremes(curves, ExtremeType::both);
    // Two periods have four turns. Each is sampled as a pair of marked points, and the list keeps
    // one index per pair, in order of x.
    ASSERT_EQ(both.size(), 4u);
    EXPECT_NEAR(point(both[0]).x, kPi / 2, 1e-6);
    EXPECT_NEAR(point(both[1]).x, 3 * kPi / 2, 1e-6);
    EXPECT_EQ(collect_extremes(curves, ExtremeType::both), both);  // filling twice
    auto maxima = collect_extremes(curves, ExtremeType::maxima);
    auto minima = collect_extremes(curves, ExtremeType::minima);
    ASSERT_EQ(maxima.size(), 2u);
    ASSERT_EQ(minima.size(), 2u);
    for (int i : maxima) EXPECT_NEAR(point(i).y, 1, 1e-12);
    for (int i : minima) EXPECT_NEAR(point(i).y, -1, 1e-12);
}

}  // namespace
