// Milliseconds per solve_equation run, the wait between OK in the Equation dialog and the
// graph, at the dialog's default grid (500 x 500) and its largest (2000 x 2000), on 1, 2, 4,
// 8 and 16 threads (the second argument; 0 is the machine's own count).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "analysis/curve_data.h"
#include "analysis/equation_solver.h"
#include "formula/formula_store.h"

namespace {

void solve(benchmark::State& state, const char* formula, double low, double high) {
    auto store = std::make_unique<FormulaStore>();
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    if (!store->validate(text, ValidationMode::equation)) {
        state.SkipWithError(store->validation_message);
        return;
    }
    store->compile(SlotId::equation);
    store->equation_points_x = store->equation_points_y = static_cast<std::int32_t>(state.range(0));
    CurveData curves;
    curves.eq_x_begin = curves.eq_y_begin = low;
    curves.eq_x_end = curves.eq_y_end = high;
    AtomicFlag running(1);
    EquationSolutions result;
    for (auto _ : state) {
        bool finished =
            solve_equation(*store, curves, ProgressSink{}, result, running, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(finished);
    }
    state.counters["solutions"] = static_cast<double>(result.points.size());
}

void grids_and_threads(benchmark::internal::Benchmark* b) {
    b->ArgNames({"points", "threads"})->Args({500, 1})->Args({500, 0});
    for (int threads : {1, 2, 4, 8, 16}) b->Args({2000, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(solve, circle, "x^2+y^2-1", -2.0, 2.0)->Apply(grids_and_threads);
BENCHMARK_CAPTURE(solve, sin_xy, "sin(x*y)-0.5", -5.0, 5.0)->Apply(grids_and_threads);

}  // namespace
