// A whole 2D run as the Function dialog's OK drives it, without the dialog's window:
// validate and compile, allocate the arrays, sample 400000 points, let the screen view take
// the new data, and paint the picture into a 1920 x 1080 window surface.

#include <QByteArray>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstring>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "bench/bench_support.h"
#include "formula/formula_store.h"
#include "platform/surface.h"
#include "view2d/graph_view.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void ok_to_painted_graph(benchmark::State& state, const char* formula, double x0, double x1) {
    start_application();
    GraphView& view = g_screen_view;
    const int t = view.scroll_bar_thickness;
    view.toolbar_shown = 0;
    view.create_surface(kWidth + t, kHeight + t);
    view.on_resize(kWidth + t, kHeight + t);
    Surface window;
    window.create_bitmap(kWidth, kHeight);
    for (auto _ : state) {
        if (!sample_first_function(formula, x0, x1, 400000)) {
            state.SkipWithError(g_formula.validation_message);
            return;
        }
        view.graph_shown = 1;
        view.setup_new_graph();
        view.reset_display_order();
        view.update_title_font();
        view.paint_2d(window);
        benchmark::DoNotOptimize(window.pixel(kWidth / 2, kHeight / 2));
    }
}

BENCHMARK_CAPTURE(ok_to_painted_graph, sinc_80, "sin(x)/x*80", -20, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ok_to_painted_graph, tan_x, "tan(x)", -20, 20)->Unit(benchmark::kMillisecond);

}  // namespace
