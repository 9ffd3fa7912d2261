// The Coordinate Information finders: x values of the curve for a y, and the equation's
// solutions along one axis.

#include "analysis/coordinate_finders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis_fixture.h"
#include "formula/number_display.h"

namespace {

// Joins the sampling helpers to the gtest base, so each test body calls sample() and uses store
// and curves directly, on a fresh object.
struct FinderFixture : AnalysisFixture, testing::Test {};

TEST_F(FinderFixture, CurveFinderListsEveryCrossingInOrder) {
    ASSERT_TRUE(sample("sin(x)", 0, 4 * kPi, 100000));
    // 1 lets the search run; the cancel test below starts it with 0.
    AtomicFlag running(1);
    auto found = find_x_on_curve(*store, curves, 0.5, ProgressSink{}, running);
    const double expected[] = {kPi / 6, 5 * kPi / 6, 13 * kPi / 6, 17 * kPi / 6};
    ASSERT_EQ(found.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(found[i], expected[i], 1e-10) << i;

    EXPECT_TRUE(find_x_on_curve(*store, curves, 1.5, ProgressSink{}, running).empty());
    // The maxima have no sign change: found only where a sample lies within 1e-10 of 1.
    for (double x : find_x_on_curve(*store, curves, 1, ProgressSink{}, running)) {
        // An empty result passes too, since no sample need fall that close to a maximum.
        EXPECT_NEAR(std::sin(x), 1, 1e-10);
    }
}

TEST_F(FinderFixture, CurveFinderGivesTheSameXOnEveryNumberOfThreads) {
    // Thousands of crossings, and a curve flat at the target where every other sample is taken.
    struct Case {
        const char* formula;
        double target;
        std::size_t at_least;
    };
    // sin(500*x) has about 3183 periods over 40 units and crosses 0.3 twice in each, some 6366
    // times. Sqr(x^2)-x is 0 for every x from 0 up and -2x below.
    for (const Case& c : {Case{"sin(500*x)", 0.3, 6000}, Case{"Sqr(x^2)-x", 0, 1000}}) {
        SCOPED_TRACE(c.formula);
        ASSERT_TRUE(sample(c.formula, -20, 20, 400000));
        AtomicFlag running(1);
        // The run on one thread is the reference; the others must match it exactly, in order and
        // to the last bit.
        const auto one = find_x_on_curve(*store, curves, c.target, ProgressSink{}, running, 1);
        ASSERT_GE(one.size(), c.at_least);
        EXPECT_TRUE(std::is_sorted(one.begin(), one.end()));
        for (int threads : {3, 16})
            EXPECT_EQ(find_x_on_curve(*store, curves, c.target, ProgressSink{}, running, threads), one);
    }
}

TEST_F(FinderFixture, CurveFinderStopsWhenCancelled) {
    ASSERT_TRUE(sample("sin(x)", 0, 4 * kPi, 10000));
    // The target 0.5 has four crossings on this range, so an empty result can come only from the
    // flag.
    AtomicFlag running(0);
    EXPECT_TRUE(find_x_on_curve(*store, curves, 0.5, ProgressSink{}, running).empty());
}

TEST_F(FinderFixture, CurveFinderSkipsPoles) {
    ASSERT_TRUE(sample("1/x", -1, 1, 10000));
    AtomicFlag running(1);
    auto found = find_x_on_curve(*store, curves, 0, ProgressSink{}, running);
    EXPECT_TRUE(found.empty());
    // The jump at 0 passes over 2 as well, so a single result shows that the pole was not taken
    // for a crossing.
    auto two = find_x_on_curve(*store, curves, 2, ProgressSink{}, running);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_NEAR(two[0], 0.5, 1e-9);
}

TEST_F(FinderFixture, EquationFinderAlongBothAxes) {
    char text[kMaxTypedLength + 1] = "x^2+y^2-1";
    ASSERT_TRUE(store->validate(text, ValidationMode::equation));
    store->compile(SlotId::equation);
    curves.eq_x_begin = -2;
    curves.eq_x_end = 2;
    curves.eq_y_begin = -2;
    curves.eq_y_end = 2;
    // At x = 0.6, y^2 = 1 - 0.36 = 0.64, so y is -0.8 or 0.8.
    auto ys = find_on_equation(*store, curves, EquationAxis::y_at_x, 0.6, ProgressSink{});
    // More than two results are accepted; only the first and the last are checked, as the outer
    // solutions.
    ASSERT_GE(ys.size(), 2u);
    EXPECT_NEAR(ys.front(), -0.8, 1e-5);
    EXPECT_NEAR(ys.back(), 0.8, 1e-5);
    auto xs = find_on_equation(*store, curves, EquationAxis::x_at_y, 0, ProgressSink{});
    ASSERT_GE(xs.size(), 2u);
    EXPECT_NEAR(xs.front(), -1, 1e-5);
    EXPECT_NEAR(xs.back(), 1, 1e-5);
    // At y = 1.5, x^2 would have to be -1.25, so there is no solution though 1.5 lies inside the y
    // range.
    EXPECT_TRUE(find_on_equation(*store, curves, EquationAxis::x_at_y, 1.5, ProgressSink{}).empty());
}

}  // namespace
