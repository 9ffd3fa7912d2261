// The 2D paint of a 400000-point curve into a 1920 x 1080 screen view: the whole picture
// (plot area, curve, frame, titles), as every paint of the main window draws it; on a
// HiDPI window (pixel ratio 1.5 or 2) with the picture drawn again in device pixels.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "bench/bench_support.h"
#include "formula/formula_store.h"
#include "platform/surface.h"
#include "view2d/graph_view.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Samples the formula with 400000 samples and lets the screen view take it.
bool prepare(const char* formula, double x0, double x1) {
    start_application();
    g_curves = CurveData{};
    if (!sample_first_function(formula, x0, x1, 400000)) return false;

    GraphView& view = g_screen_view;
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.create_surface(kWidth + t, kHeight + t);
    view.on_resize(kWidth + t, kHeight + t);
    view.graph_shown = 1;
    view.grid_on = 0;
    view.integral_shown = 0;
    view.indefinite_marked = 0;
    view.setup_new_graph();
    view.reset_display_order();
    view.update_title_font();
    return true;
}

void paint(benchmark::State& state, const char* formula, double x0, double x1, bool extras, double ratio = 1) {
    if (!prepare(formula, x0, x1)) {
        state.SkipWithError(g_formula.validation_message);
        return;
    }
    GraphView& view = g_screen_view;
    if (extras) {
        view.refresh_grid(true);
        view.indefinite_marked = 1;
        g_curves.defined_begin = x0;
        g_curves.defined_end = x1;
        std::strcpy(g_curves.integral_title, "S(-100, 100) =  0.000000000000000");
        view.set_integral_shown(1);
        view.update_title_font();
    }
    // Scrolled to the middle of the canvas, where the curve crosses the plot area.
    view.scroll_y = view.canvas_height / 2 - kHeight / 2;
    view.clamp_scroll();
    // The window's backing store, in device pixels at the ratio.
    QImage backing(static_cast<int>(std::ceil(kWidth * ratio)), static_cast<int>(std::ceil(kHeight * ratio)),
                   QImage::Format_RGB32);
    backing.setDevicePixelRatio(ratio);
    Surface window;
    window.begin_device(&backing);
    for (auto _ : state) {
        view.paint_2d(window);
        benchmark::DoNotOptimize(window.pixel(kWidth / 2, kHeight / 2));
    }
    state.counters["points"] = g_curves.function_count;
    state.SetItemsProcessed(state.iterations() * g_curves.function_count);
}

BENCHMARK_CAPTURE(paint, sin_x_times_x, "sin(x)*x", -100, 100, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, sin_x_times_x_grid_area, "sin(x)*x", -100, 100, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, sin_of_10x, "sin(10*x)", -100, 100, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, tan_x, "tan(x)", -100, 100, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, sin_x_times_x_grid_area_ratio_1_5, "sin(x)*x", -100, 100, true, 1.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, sin_x_times_x_grid_area_ratio_2, "sin(x)*x", -100, 100, true, 2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
