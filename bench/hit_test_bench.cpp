// The 2D tooltip's hit test on a 400000-point curve, as every mouse move over the graph
// runs it: a pointer on the curve (found by its value), one beside it (every curve's
// scan, then the grid), and one on a steep part (found by the scan).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "analysis/derivative_integral.h"
#include "bench/bench_support.h"
#include "formula/formula_store.h"
#include "view2d/graph_view.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A view of its own, so the paint benchmark's screen view is left alone. The hit test
// needs no surface and no fonts (and so no application object).
GraphView& prepared_view(const char* formula, double x0, double x1, bool with_derivative) {
    static GraphView view(ViewKind::screen);
    g_curves = CurveData{};
    if (!sample_first_function(formula, x0, x1, 400000)) return view;
    if (with_derivative) {
        AtomicFlag running = 1;
        build_derivative_curve(g_formula, g_curves, ProgressSink{}, running);
    }

    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.screen_width_minus_one = kWidth + t - 1;
    view.on_resize(kWidth + t, kHeight + t);
    view.graph_shown = 1;
    view.setup_new_graph();
    view.reset_display_order();
    view.compute_visible_extents();
    return view;
}

void hit_test(benchmark::State& state, const char* formula, double x0, double x1, double x, double dy_pixels,
              bool with_derivative) {
    GraphView& view = prepared_view(formula, x0, x1, with_derivative);
    if (g_curves.function_count == 0) {
        state.SkipWithError(g_formula.validation_message);
        return;
    }
    const int mx = static_cast<int>(view.to_pixel_x(x));
    const double wx = view.to_world_x(mx - view.origin_x);
    const int my = static_cast<int>(view.to_pixel_y(g_formula.evaluate(wx, SlotId::first_function)) + dy_pixels);
    std::string text;
    bool hit = false;
    for (auto _ : state) {
        hit = view.hit_test_2d(mx, my, text);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit ? 1 : 0;
    state.counters["points"] = g_curves.function_count;
}

BENCHMARK_CAPTURE(hit_test, on_the_curve, "sin(x)*x", -100, 100, 31.0, 0.0, false);
BENCHMARK_CAPTURE(hit_test, beside_the_curve, "sin(x)*x", -100, 100, 31.0, 40.0, false);
BENCHMARK_CAPTURE(hit_test, beside_the_curve_and_derivative, "sin(x)*x", -100, 100, 31.0, 40.0, true);
BENCHMARK_CAPTURE(hit_test, steep_part_of_tan, "tan(x)", -100, 100, 1.5607, 3.0, false);

}  // namespace
