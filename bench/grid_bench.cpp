// Nanoseconds per grid point of the equation solver's grid and the surface grid on one
// thread, beside native C++ evaluating the same formula at the same points: the cost of
// everything a grid does around the formula. bench_main.cpp prints the ratios per formula.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "analysis/curve_data.h"
#include "analysis/equation_solver.h"
#include "formula/formula_store.h"
#include "view3d/surface_grid.h"

namespace {

struct GridFormula {
    const char* typed;
    double low, high;  // the x and the y range
    double (*native)(double x, double y);
};

const GridFormula kCircle{"x^2+y^2-1", -2, 2, [](double x, double y) { return x * x + y * y - 1; }};
const GridFormula kSincXY{"sin(x*y)/(x*y)", -5, 5, [](double x, double y) { return std::sin(x * y) / (x * y); }};

constexpr int kIntervals = 500;  // the surface's largest grid, and the equation's default
constexpr double kPoints = (kIntervals + 1.0) * (kIntervals + 1.0);

bool compile(FormulaStore& store, const char* typed) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, typed);
    if (!store.validate(text, ValidationMode::equation)) return false;
    store.compile(SlotId::equation);
    return true;
}

void grid_equation(benchmark::State& state, const GridFormula& formula) {
    auto store = std::make_unique<FormulaStore>();
    if (!compile(*store, formula.typed)) return state.SkipWithError("formula");
    store->equation_points_x = store->equation_points_y = kIntervals;
    CurveData curves;
    curves.eq_x_begin = curves.eq_y_begin = formula.low;
    curves.eq_x_end = curves.eq_y_end = formula.high;
    const AtomicFlag running(1);
    EquationSolutions result;
    for (auto _ : state) {
        bool finished = solve_equation(*store, curves, ProgressSink{}, result, running, 1);
        benchmark::DoNotOptimize(finished);
    }
    state.counters["points"] = kPoints;
}

void grid_surface(benchmark::State& state, const GridFormula& formula) {
    auto store = std::make_unique<FormulaStore>();
    if (!compile(*store, formula.typed)) return state.SkipWithError("formula");
    view3d::SurfaceGrid grid;
    grid.allocate(kIntervals, kIntervals, formula.low, formula.high, formula.low, formula.high);
    const AtomicFlag running(1);
    for (auto _ : state) {
        auto outcome = view3d::compute_surface(grid, *store, ProgressSink{}, running, 1);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["points"] = kPoints;
}

// The formula compiled into the program, row by row into a buffer, through a pointer as a
// compiled formula must be called.
void grid_native(benchmark::State& state, const GridFormula& formula) {
    double (*volatile native)(double, double) = formula.native;
    const double step = (formula.high - formula.low) / kIntervals;
    std::vector<double> row(kIntervals + 1);
    for (auto _ : state) {
        double y = formula.low;
        for (int i = 0; i <= kIntervals; ++i, y += step) {
            double x = formula.low;
            for (double& value : row) {
                value = native(x, y);
                x += step;
            }
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.counters["points"] = kPoints;
}

#define QUORVANE_GRID_BENCH(name, formula)           \
    BENCHMARK_CAPTURE(grid_equation, name, formula); \
    BENCHMARK_CAPTURE(grid_surface, name, formula);  \
    BENCHMARK_CAPTURE(grid_native, name, formula)

QUORVANE_GRID_BENCH(circle, kCircle);
QUORVANE_GRID_BENCH(sinc_xy, kSincXY);

}  // namespace
