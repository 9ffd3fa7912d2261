// Milliseconds per solve_equation run, the wait between OK in the Equation dialog and the
// graph, at the dialog's default grid (500 x 500) and its largest (2000 x 2000), on 1, 2, 4,
// 8 and 16 threads (the second argument; 0 is the machine's own count); and the equation
// tooltip's hit test over the largest grid's solutions, as every mouse move over the graph
// runs it, where a whole column of the window is solutions (x = 0.5).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/equation_solver.h"
#include "formula/formula_store.h"
#include "view2d/equation_hit_test.h"
#include "view2d/graph_view.h"

namespace {

// The equation slot compiled and the grid and ranges set, as the Equation dialog's OK does.
bool prepare(FormulaStore& store, CurveData& curves, const char* formula, double low, double high, int points) {
    char text[kMaxTypedLength + 1];
    std::strcpy(text, formula);
    if (!store.validate(text, ValidationMode::equation)) return false;
    store.compile(SlotId::equation);
    store.equation_points_x = store.equation_points_y = points;
    curves.eq_x_begin = curves.eq_y_begin = low;
    curves.eq_x_end = curves.eq_y_end = high;
    return true;
}

void solve(benchmark::State& state, const char* formula, double low, double high) {
    auto store = std::make_unique<FormulaStore>();
    CurveData curves;
    if (!prepare(*store, curves, formula, low, high, static_cast<int>(state.range(0)))) {
        state.SkipWithError(store->validation_message);
        return;
    }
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

void tooltip(benchmark::State& state, const char* formula, double x, double y) {
    auto store = std::make_unique<FormulaStore>();
    EquationSolutions result;
    AtomicFlag running(1);
    if (!prepare(*store, g_curves, formula, -2, 2, 2000) ||
        !solve_equation(*store, g_curves, ProgressSink{}, result, running)) {
        state.SkipWithError(store->validation_message);
        return;
    }
    install_solutions(g_curves, std::move(result));
    // A view of its own, 1920 by 1080, without surface or fonts: the test reads the
    // window's colour through the reader, which finds the equation colour everywhere.
    static GraphView view(ViewKind::screen);
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.screen_width_minus_one = 1920 + t - 1;
    view.on_resize(1920 + t, 1080 + t);
    view.graph_shown = 1;
    view.setup_new_graph();
    const WindowPixelReader everywhere = [](int, int) { return kEquationColour; };
    const int mx = pixel_int(view.to_pixel_x(x)), my = pixel_int(view.to_pixel_y(y));
    std::string text;
    bool hit = false;
    for (auto _ : state) {
        hit = hit_test_equation(view, mx, my, everywhere, text);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit ? 1 : 0;
    state.counters["solutions"] = static_cast<double>(g_curves.solutions.size());
}

BENCHMARK_CAPTURE(tooltip, circle, "x^2+y^2-1", 0.6, 0.8);
BENCHMARK_CAPTURE(tooltip, column_of_solutions, "x-0.5", 0.5, 0.3);

}  // namespace
