// The equation graph's grid solver and the solutions for one given coordinate.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/equation_solutions.h"
#include "analysis/equation_solver.h"
#include "formula/formula_store.h"

namespace {

// Solves f(x, y) = 0 on a grid and checks the points found, their order, stopping, progress and
// the lookup for one coordinate. set_equation validates and compiles the formula into the store
// and puts the region into curves; the grid size may be changed after that, then solve runs
// solve_equation. The solver writes to a separate EquationSolutions, which install_solutions moves
// into curves only after a finished run. The lookup tests call find_equation_solutions after
// solve, on the same store and curves.
struct EquationFixture : testing::Test {
    FormulaStore store;
    CurveData curves;

    void set_equation(const char* typed, double x0, double x1, double y0, double y1) {
        // Room for kMaxTypedLength characters and the terminator; strcpy checks no length, so
        // typed must not be longer.
        char text[kMaxTypedLength + 1];
        std::strcpy(text, typed);
        // On a refused formula the ASSERT returns from this helper, and neither compile nor the
        // new region takes effect.
        ASSERT_TRUE(store.validate(text, ValidationMode::equation)) << store.validation_message;
        store.compile(SlotId::equation);
        curves.eq_x_begin = x0;
        curves.eq_x_end = x1;
        curves.eq_y_begin = y0;
        curves.eq_y_end = y1;
    }

    bool solve(int threads = 0) {
        EquationSolutions result;
        AtomicFlag running(1);
        bool finished = solve_equation(store, curves, ProgressSink{}, result, running, threads);
        // A stopped run leaves the graph already in curves as it was.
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
        // The limit is on the value of f, not on the distance. The gradient on the unit circle has
        // length 2, so 1e-5 allows a point to be about 5e-6 off the circle.
        ASSERT_LT(std::fabs(f(p.x, p.y)), 1e-5) << p.x << " " << p.y;
    }
    // Equal x values pass this check, which matters here because the circle has an upper and a
    // lower point for the same x.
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
        // Across x = 0 the sign of y-1/x changes without a zero, so a sign change alone is no
        // solution. The factor 30 covers the steepness of 1/x: an x that is off by 1e-5 near 0.19
        // moves 1/x by 1e-5/0.19^2, about 28e-5.
        ASSERT_LT(std::fabs(p.y - 1 / p.x), 1e-5 * 30);
        left |= p.x < 0;
        right |= p.x > 0;
    }
    EXPECT_TRUE(left && right);
}

TEST_F(EquationFixture, NoSolutionsGiveAnEmptyGraph) {
    set_equation("x^2+y^2+1", -2, 2, -2, 2);
    // The left side is at least 1, so nothing can be found, yet the run counts as finished; false
    // is kept for a stopped one.
    ASSERT_TRUE(solve());
    EXPECT_EQ(curves.solution_count, 0);
}

TEST_F(EquationFixture, ClearedRunningFlagStopsTheSolverWithinARow) {
    // One row of the widest grid, then Stop: every thread ends inside its current row.
    set_equation("sin(x*y)-0.5", -20, 20, -20, 20);
    store.equation_points_x = 2000;
    store.equation_points_y = 2000;
    // A marker value: solve_equation is called directly here, without install_solutions, so it
    // must still be -1 after the stop.
    curves.solution_count = -1;
    for (int threads : {1, 8}) {
        AtomicFlag running(1);
        EquationSolutions result;
        struct Stopper {
            AtomicFlag* running;
            // Atomic because the callback may run on several solver threads at once.
            std::atomic<int> calls{0};
        } stopper{&running};
        // The first percent after 0 clears the flag, from the solver's own thread.
        ProgressSink sink{[](void* context, int percent) {
                              auto& s = *static_cast<Stopper*>(context);
                              ++s.calls;
                              if (percent > 0) *s.running = 0;
                          },
                          &stopper};
        bool finished = true;
        std::thread worker([&] { finished = solve_equation(store, curves, sink, result, running, threads); });
        // The join comes before finished is read, as the worker writes it.
        worker.join();
        EXPECT_FALSE(finished) << threads;
        EXPECT_LE(stopper.calls.load(), 2 + threads) << threads;  // no thread went on to further rows
        EXPECT_EQ(curves.solution_count, -1);
    }
}

TEST_F(EquationFixture, HorizontalBisectionStartsFromThePreviousColumnsX) {
    // x is a running sum, so the previous column's x and x - dx differ in the last bits; the
    // bisection between them starts from the former.
    set_equation("x^2+y^2-1", -2, 2, -2, 2);
    // Twenty steps over 4 units are 0.2 each, so the grid has a row at y = 0.8, where the circle
    // passes through x = 0.6.
    store.equation_points_x = store.equation_points_y = 20;
    ASSERT_TRUE(solve(1));
    const SolutionPoint* near = nullptr;
    for (const SolutionPoint& p : curves.solutions) {
        // y is taken from the grid row and is nearly exact, while x comes from the bisection and
        // needs the wider window.
        if (std::fabs(p.x - 0.6) < 1e-4 && std::fabs(p.y - 0.8) < 1e-12) near = &p;
    }
    ASSERT_NE(near, nullptr);
    // Compared exactly, since the starting point shows only in the last bits. The value is
    // 0.2/2^15, about 6.1e-6, above 0.6: what fifteen halvings leave of a 0.2 wide interval.
    EXPECT_EQ(near->x, 0.60000610351562478);
}

// The same solutions in the same order whatever the number of threads, on grids whose rows
// do not divide evenly, with undefined regions, poles and many solutions per row.
TEST_F(EquationFixture, ThreadsGiveTheSameSolutionsAsOne) {
    struct Case {
        const char* formula;
        double x0, x1, y0, y1;
        int nx, ny;
    };
    // None of these grid sizes is a multiple of 16, so with 16 threads the shares cannot all be
    // equal: 900 / 16 is 56.25.
    const Case cases[] = {
        {"sin(x*y)-0.5", -20, 20, -20, 20, 700, 900},
        {"y-1/x", -1, 1, -5, 5, 300, 1100},
        {"Sqr(x^2+y^2-1)-0.5+ln(y+1)", -2, 2, -2, 2, 500, 700},
        {"tan(x+y)", -10, 10, -10, 10, 1300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        set_equation(c.formula, c.x0, c.x1, c.y0, c.y1);
        store.equation_points_x = c.nx;
        store.equation_points_y = c.ny;
        ASSERT_TRUE(solve(1));
        // A copy, because the next solve replaces curves.solutions.
        const std::vector<SolutionPoint> one = curves.solutions;
        const double y_min = curves.solution_y_min, y_max = curves.solution_y_max;
        ASSERT_GT(one.size(), 500u);
        for (int threads : {2, 5, 16}) {
            ASSERT_TRUE(solve(threads));
            // The sizes must agree before the loop below indexes both vectors.
            ASSERT_EQ(curves.solutions.size(), one.size()) << threads << " threads";
            for (std::size_t i = 0; i < one.size(); ++i) {
                // Exact equality: splitting the work must change neither the last bits of a point
                // nor the order of points with the same x.
                ASSERT_EQ(curves.solutions[i].x, one[i].x) << i << " of " << threads << " threads";
                ASSERT_EQ(curves.solutions[i].y, one[i].y) << i << " of " << threads << " threads";
            }
            EXPECT_EQ(curves.solution_y_min, y_min);
            EXPECT_EQ(curves.solution_y_max, y_max);
        }
    }
}

TEST_F(EquationFixture, ProgressRisesToTheEndOnEveryThread) {
    set_equation("sin(x*y)-0.5", -5, 5, -5, 5);
    store.equation_points_x = store.equation_points_y = 400;
    struct Seen {
        std::mutex lock;
        std::vector<int> percents;
    } seen;
    ProgressSink sink{[](void* context, int percent) {
                          auto& s = *static_cast<Seen*>(context);
                          // Eight solver threads may report at once, and push_back on a shared
                          // vector needs the lock.
                          std::lock_guard guard(s.lock);
                          s.percents.push_back(percent);
                      },
                      &seen};
    EquationSolutions result;
    AtomicFlag running(1);
    ASSERT_TRUE(solve_equation(store, curves, sink, result, running, 8));
    ASSERT_FALSE(seen.percents.empty());
    // Repeated percents are allowed, but no thread may report a lower one after a higher one has
    // been stored.
    EXPECT_TRUE(std::is_sorted(seen.percents.begin(), seen.percents.end()));
    EXPECT_EQ(seen.percents.back(), 100);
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
    // The line y = 1 only touches the circle at x = 0. There f is x^2, so any |x| below about
    // 0.003 keeps it under 1e-5; several close points may come back, and x is less sharp than y.
    for (const SolutionPoint& p : at_y1) EXPECT_NEAR(p.x, 0, 0.01);
    // 1.5 lies inside the region but above the circle, which gives an empty list.
    EXPECT_TRUE(find_equation_solutions(store, curves, SolveDirection::x_by_y, 1.5, 5).empty());

    auto at_x0 = find_equation_solutions(store, curves, SolveDirection::y_by_x, 0, 5);
    ASSERT_EQ(at_x0.size(), 2u);
    EXPECT_NEAR(at_x0[0].y, -1, 1e-5);
    EXPECT_NEAR(at_x0[1].y, 1, 1e-5);
    // The end of the region itself still counts as inside.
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
    // Index 1 is the positive root, as the solutions come in rising x: here the square root of
    // 0.91, about 0.954.
    EXPECT_LT(std::fabs(fine[1].x - exact), 1e-9);
    EXPECT_LE(std::fabs(fine[1].x - exact), std::fabs(coarse[1].x - exact));
}

}  // namespace
