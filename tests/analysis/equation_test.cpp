// The equation graph's grid solver and the solutions for one given coordinate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "analysis/equation_solutions.h"
#include "analysis/equation_solver.h"
#include "formula/formula_store.h"

namespace {

struct EquationFixture : testing::Test {
    FormulaStore store;
    CurveData curves;

    void set_equation(const char* typed, double x0, double x1, double y0, double y1) {
        char text[kMaxTypedLength + 1];
        std::strcpy(text, typed);
        ASSERT_TRUE(store.validate(text, ValidationMode::equation)) << store.validation_message;
        store.compile(SlotId::equation);
        curves.eq_x_begin = x0;
        curves.eq_x_end = x1;
        curves.eq_y_begin = y0;
        curves.eq_y_end = y1;
    }

    bool solve() {
        EquationSolutions result;
        AtomicFlag running(1);
        bool finished = solve_equation(store, curves, ProgressSink{}, result, running);
        if (finished) install_solutions(curves, std::move(result));
        return finished;
    }

    double f(double x, double y) { return store.evaluate(x, SlotId::equation, y); }
};

TEST_F(EquationFixture, UnitCircleSolutionsLieOnItAndAreSortedByX) {
    set_equation("x^2+y^2-1", -2, 2, -2, 2);
    ASSERT_TRUE(solve());
    ASSERT_GT(curves.solution_count, 500);
    EXPECT_EQ(curves.solution_count, static_cast<int>(curves.solutions.size()));
    for (const SolutionPoint& p : curves.solutions) {
        ASSERT_LT(std::fabs(f(p.x, p.y)), 1e-5) << p.x << " " << p.y;
    }
    EXPECT_TRUE(std::is_sorted(curves.solutions.begin(), curves.solutions.end(),
                               [](const SolutionPoint& a, const SolutionPoint& b) { return a.x < b.x; }));
    EXPECT_NEAR(curves.solution_y_min, -1, 1e-3);
    EXPECT_NEAR(curves.solution_y_max, 1, 1e-3);
}

TEST_F(EquationFixture, HyperbolaHasNoPointAtThePole) {
    set_equation("y-1/x", -1, 1, -5, 5);
    ASSERT_TRUE(solve());
    ASSERT_GT(curves.solution_count, 100);
    bool left = false, right = false;
    for (const SolutionPoint& p : curves.solutions) {
        ASSERT_GT(std::fabs(p.x), 0.19) << p.x << " " << p.y;  // |1/x| <= 5 inside the region
        ASSERT_LT(std::fabs(p.y - 1 / p.x), 1e-5 * 30);
        left |= p.x < 0;
        right |= p.x > 0;
    }
    EXPECT_TRUE(left && right);
}

TEST_F(EquationFixture, NoSolutionsGiveAnEmptyGraph) {
    set_equation("x^2+y^2+1", -2, 2, -2, 2);
    ASSERT_TRUE(solve());
    EXPECT_EQ(curves.solution_count, 0);
}

TEST_F(EquationFixture, ClearedRunningFlagStopsTheSolver) {
    set_equation("sin(x*y)-0.5", -20, 20, -20, 20);
    store.equation_points_x = 2000;
    store.equation_points_y = 2000;
    curves.solution_count = -1;
    AtomicFlag running(1);
    EquationSolutions result;
    bool finished = true;
    std::thread worker([&] { finished = solve_equation(store, curves, ProgressSink{}, result, running); });
    running = 0;
    worker.join();
    EXPECT_FALSE(finished);
    EXPECT_EQ(curves.solution_count, -1);
}

TEST_F(EquationFixture, SolutionsForAGivenCoordinate) {
    set_equation("x^2+y^2-1", -2, 2, -2, 2);
    ASSERT_TRUE(solve());
    auto at_y0 = find_equation_solutions(store, curves, SolveDirection::x_by_y, 0, 5);
    ASSERT_EQ(at_y0.size(), 2u);
    EXPECT_NEAR(at_y0[0].x, -1, 1e-5);
    EXPECT_NEAR(at_y0[1].x, 1, 1e-5);
    EXPECT_EQ(at_y0[0].y, 0);

    auto at_y1 = find_equation_solutions(store, curves, SolveDirection::x_by_y, 1, 5);
    ASSERT_FALSE(at_y1.empty());
    for (const SolutionPoint& p : at_y1) EXPECT_NEAR(p.x, 0, 0.01);
    EXPECT_TRUE(find_equation_solutions(store, curves, SolveDirection::x_by_y, 1.5, 5).empty());

    auto at_x0 = find_equation_solutions(store, curves, SolveDirection::y_by_x, 0, 5);
    ASSERT_EQ(at_x0.size(), 2u);
    EXPECT_NEAR(at_x0[0].y, -1, 1e-5);
    EXPECT_NEAR(at_x0[1].y, 1, 1e-5);
    EXPECT_TRUE(given_value_in_range(curves, SolveDirection::x_by_y, 2));
    EXPECT_FALSE(given_value_in_range(curves, SolveDirection::y_by_x, 2.5));
}

TEST_F(EquationFixture, HigherPrecisionGivesMoreExactSolutions) {
    set_equation("x^2+y^2-1", -2, 2, -2, 2);
    ASSERT_TRUE(solve());
    double y = 0.3;
    double exact = std::sqrt(1 - y * y);
    auto coarse = find_equation_solutions(store, curves, SolveDirection::x_by_y, y, 5);
    auto fine = find_equation_solutions(store, curves, SolveDirection::x_by_y, y, 10);
    ASSERT_EQ(coarse.size(), 2u);
    ASSERT_EQ(fine.size(), 2u);
    EXPECT_LT(std::fabs(fine[1].x - exact), 1e-9);
    EXPECT_LE(std::fabs(fine[1].x - exact), std::fabs(coarse[1].x - exact));
}

}  // namespace
